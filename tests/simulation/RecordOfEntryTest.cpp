// Tests of the record lookup by position-map entry (NeighbourRows.h): the record an entry names is the one its
// index gives, whatever element bits the entry carries, through to the last slot of the array.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "simulation/NeighbourRows.h"

namespace
{
const Particle* RecordAt(const Particle* parts, uint64_t offset)
{
	return reinterpret_cast<const Particle*>(reinterpret_cast<const char*>(parts) + offset);
}

TEST(RecordOfEntry, NamesTheRecordOfTheEntrysIndex)
{
	auto parts = std::make_unique<Particle[]>(MAX_PARTICLES);
	struct Case
	{
		int index;
		int type;
	};
	const Case cases[] = {
		{0, 1},
		{1, PMAPMASK},
		{XRES, 7},
		{MAX_PARTICLES / 2, 0},
		{MAX_PARTICLES - 1, PMAPMASK},
	};
	for (const Case& c : cases)
	{
		uint64_t offset = RecordOffset<Particle>(PmapEntry(c.index, c.type));
		EXPECT_EQ(RecordAt(parts.get(), offset), &parts[c.index]) << "index " << c.index << ", type " << c.type;
	}
}

// The heat step looks up eight neighbours at once: each lookup must find its own record.
TEST(RecordOfEntry, NeighbouringLookupsStayApart)
{
	auto parts = std::make_unique<Particle[]>(MAX_PARTICLES);
	const int indices[] = {5, MAX_PARTICLES - 1, 0, 612, 611, 613, 42, 100000};
	uint64_t offsets[8];
	for (int n = 0; n < 8; n++)
	{
		offsets[n] = RecordOffset<Particle>(PmapEntry(indices[n], n + 1));
	}
	for (int n = 0; n < 8; n++)
	{
		EXPECT_EQ(RecordAt(parts.get(), offsets[n]), &parts[indices[n]]) << "lookup " << n;
	}
}
}

// Tests of water's neighbour scan when a neighbour's element in the position map and its particle disagree.
#include <gtest/gtest.h>

#include "ElementUpdateSupport.h"
#include "simulation/elements/WATR.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;

struct StaleCase
{
	const char* name;
	int mapType;       // the element the position map shows for the neighbour
	int particleType;  // the element the neighbour's particle really is
	bool quenched;     // the neighbour is put out as fire
	int draws;         // draws the scan makes when its first Chance fails
};

// Salt, rubidium and salt water are found by their map element; fire by the particle's own element.
const StaleCase STALE_CASES[] = {
	{"FireBehindAWaterEntryIsPutOut", PT_WATR, PT_FIRE, true, 1},
	{"WaterBehindAFireEntryIsLeftAlone", PT_FIRE, PT_WATR, false, 0},
	{"FireBehindASaltEntryDissolvesAsSalt", PT_SALT, PT_FIRE, false, 1},
	{"FireBehindARubidiumEntryFlaresAsRubidium", PT_RBDM, PT_FIRE, false, 1},
	{"FireBehindASaltWaterEntryIsPutOutFirst", PT_SLTW, PT_FIRE, true, 1},
	{"SaltBehindAWaterEntryIsLeftAlone", PT_WATR, PT_SALT, false, 0},
};

class WaterStaleMap : public testing::TestWithParam<StaleCase>
{
protected:
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_P(WaterStaleMap, ReactsAsTheRowsOrderSays)
{
	const StaleCase& c = GetParam();
	int self = support::Place(*sim, PT_WATR, X, Y);
	sim->parts[self].temp = 300.0f;
	int other = support::Place(*sim, c.mapType, X + 1, Y);
	sim->parts[other].type = c.particleType;
	// The first step fails Chance(1, n) for each n water draws with.
	int32_t seed = support::SeedWhere([](RandomGenerator& r) {
		uint64_t step = r.Next64();
		return step % 50 && step % 30 && step % 100 && step % 2000;
	});
	RandomGenerator expected = support::SeedInstance(seed);
	for (int n = 0; n < c.draws; n++)
	{
		expected.Next64();
	}

	EXPECT_EQ(support::RunUpdate(*sim, self, &Element_WATR::update), 0);

	EXPECT_EQ(sim->parts[other].type, c.quenched ? 0 : c.particleType);
	EXPECT_EQ(sim->parts[self].type, PT_WATR);
	EXPECT_EQ(RandomGenerator::Instance(), expected);
}

INSTANTIATE_TEST_SUITE_P(Scan, WaterStaleMap, testing::ValuesIn(STALE_CASES),
	[](const testing::TestParamInfo<StaleCase>& info) { return std::string(info.param.name); });
}

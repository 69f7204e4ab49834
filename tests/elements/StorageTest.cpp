// Tests of STOR: what it captures and keeps, the PSCN spark that lets it out, its pause and its filter.
#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/STOR.h"

namespace
{
namespace support = test::element;

// The storage particle stands here in every test, and its neighbours are placed by offsets of at
// most two pixels.
constexpr int X = 100;
constexpr int Y = 100;

TEST(StorageRecord, MatchesTheDefinitionBlock)
{
	const support::DefinitionRow row = { PT_STOR, &Element::Element_STOR, "DEFAULT_PT_STOR", "STOR",
		"Storage. Captures and stores a single particle. Releases when charged with PSCN, also passes to PIPE.",
		0x50DFDF, SC_POWERED, 1, 1, TYPE_SOLID | PROP_NOCTYPEDRAW, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
		0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 0, IPL, NT, IPH, NT, ITL, NT, ITH, NT };
	// The shared row has no callback fields, so the three callbacks and the temperature are
	// compared separately below.
	const Element& element = GetElementTable()[PT_STOR];
	support::ExpectDefinedFields(element, row);
	EXPECT_EQ(element.Update, &Element_STOR::update);
	EXPECT_EQ(element.Graphics, &Element_STOR::graphics);
	EXPECT_EQ(element.CtypeDraw, &Element_STOR::ctypeDraw);
	EXPECT_EQ(element.DefaultProperties.temp, 295.15f);
}

class Storage : public testing::Test
{
protected:
	// In a storage particle tmp is the number of the held element, with 0 for empty, life is the
	// pause and ctype the filter. The defaults give an empty storage that is ready and takes any
	// element it may hold.
	int PlaceStorage(int tmp = 0, int life = 0, int ctype = 0)
	{
		int i = support::Place(*sim, PT_STOR, X, Y);
		sim->parts[i].tmp = tmp;
		sim->parts[i].life = life;
		sim->parts[i].ctype = ctype;
		return i;
	}

	// A spark on a conductor of element conductor at (x, y).
	void PlaceSpark(int x, int y, int conductor, int life)
	{
		// The conductor is placed first and then turned into a spark by hand, with ctype recording
		// what it was.
		int i = support::Place(*sim, conductor, x, y);
		sim->parts[i].type = PT_SPRK;
		sim->parts[i].ctype = conductor;
		sim->parts[i].life = life;
		// The position map stores the type beside the index, so without this line it would still
		// report the conductor.
		sim->pmap[y][x] = PmapEntry(i, PT_SPRK);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

struct CaptureCase
{
	const char* name;
	int element;
	// 0 stands for no filter.
	int filter;
	int life;
	bool captured;
};

TEST_F(Storage, CapturesOneAllowedNonSolidWithinTwoPixels)
{
	const CaptureCase cases[] = {
		{ "any liquid without a filter", PT_WATR, 0, 0, true },
		{ "the filter's element", PT_WATR, PT_WATR, 0, true },
		{ "not another element than the filter", PT_SAND, PT_WATR, 0, false },
		{ "not a solid", PT_METL, 0, 0, false },
		{ "not another storage", PT_STOR, 0, 0, false },
		{ "not while pausing", PT_WATR, 0, 2, false },
		{ "not with a negative pause", PT_WATR, 0, -3, false },
	};
	for (const CaptureCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		int storage = PlaceStorage(0, c.life, c.filter);
		// The offered particle sits at (98, 102), the corner of the two-pixel range, so a shorter
		// reach would miss it.
		int q = support::Place(*sim, c.element, X - 2, Y + 2);
		sim->parts[q].temp = 350.0f;
		sim->parts[q].life = 21;
		// 16777217 is 2^24 + 1, the first whole number a float cannot hold, so storing it in pavg0
		// gives 16777216.
		sim->parts[q].tmp = 16777217;
		sim->parts[q].ctype = -5;
		support::RunUpdate(*sim, storage);
		const Particle& stor = sim->parts[storage];
		// A captured particle leaves the field, so its type becomes 0; a refused one keeps its
		// type.
		EXPECT_EQ(sim->parts[q].type == 0, c.captured);
		if (c.captured)
		{
			EXPECT_EQ(stor.tmp, c.element);
			EXPECT_EQ(stor.temp, 350.0f);
			EXPECT_EQ(stor.tmp2, 21);
			EXPECT_EQ(stor.pavg0, 16777216.0f) << "tmp is kept as the nearest float";
			EXPECT_EQ(stor.pavg1, -5.0f);
		}
		else
		{
			EXPECT_EQ(stor.tmp, 0);
			// A pause of 2 becomes 1 and 0 stays 0, but -3 becomes -4: any non-zero pause blocks
			// capture, even a negative one.
			EXPECT_EQ(stor.life, c.life ? c.life - 1 : 0) << "the pause counts down while empty";
		}
		// The next case uses the same pixels and needs them empty.
		sim->ClearSim();
	}
}

struct ReleaseCase
{
	const char* name;
	int conductor;
	int life;
	bool released;
};

TEST_F(Storage, APscnSparkOfLifeOneToThreeReleasesBelow)
{
	const ReleaseCase cases[] = {
		{ "PSCN life 1", PT_PSCN, 1, true },
		{ "PSCN life 3", PT_PSCN, 3, true },
		{ "PSCN life 4", PT_PSCN, 4, false },
		{ "NSCN life 3", PT_NSCN, 3, false },
	};
	for (const ReleaseCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Each case starts with water held and no pause, so only the spark decides whether it gets
		// out.
		int storage = PlaceStorage(PT_WATR);
		Particle& stor = sim->parts[storage];
		stor.temp = 290.0f;
		stor.tmp2 = 8;
		// The literal already rounds to 16777216 as a float, which is the tmp expected back.
		stor.pavg0 = 16777217.0f;
		stor.pavg1 = -2.5f;
		PlaceSpark(X + 2, Y - 2, c.conductor, c.life);
		support::RunUpdate(*sim, storage);
		// The pixel straight below the storage is the first place a release tries.
		uint32_t r = sim->pmap[Y + 1][X];
		EXPECT_EQ(PmapType(r) == PT_WATR, c.released);
		if (c.released)
		{
			const Particle& out = sim->parts[PmapIndex(r)];
			EXPECT_EQ(out.temp, 290.0f);
			EXPECT_EQ(out.life, 8);
			EXPECT_EQ(out.tmp, 16777216);
			// Going back to an integer cuts off the fraction, so -2.5 gives -2 and not -3.
			EXPECT_EQ(out.ctype, -2);
			EXPECT_EQ(stor.tmp, 0);
			// A release starts a pause of 10, during which the storage cannot capture again, so it
			// does not swallow what it just let out.
			EXPECT_EQ(stor.life, 10);
		}
		else
		{
			EXPECT_EQ(stor.tmp, PT_WATR);
		}
		sim->ClearSim();
	}
}

TEST_F(Storage, ReleaseTriesThePlacesInTurnAndKeepsTheParticleWhenAllAreTaken)
{
	int storage = PlaceStorage(PT_WATR);
	// Metal blocks the pixel below, so the water has to appear at the next place tried, one to the
	// right.
	support::Place(*sim, PT_METL, X, Y + 1);
	PlaceSpark(X + 2, Y, PT_PSCN, 2);
	support::RunUpdate(*sim, storage);
	EXPECT_EQ(support::TypeAt(*sim, X + 1, Y + 1), PT_WATR);
	sim->ClearSim();

	storage = PlaceStorage(PT_WATR);
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			// The centre is skipped because the storage itself stands there.
			if (dx || dy)
			{
				support::Place(*sim, PT_METL, X + dx, Y + dy);
			}
		}
	}
	// The spark is two pixels away, outside the ring of metal and still within reach.
	PlaceSpark(X + 2, Y, PT_PSCN, 2);
	support::RunUpdate(*sim, storage);
	EXPECT_EQ(sim->parts[storage].tmp, PT_WATR);
	// A release that finds no room starts no pause, so a later spark can try again.
	EXPECT_EQ(sim->parts[storage].life, 0);
}

TEST_F(Storage, AnInvalidOrDisabledHeldElementIsDropped)
{
	// 600 and -4 are not usable element numbers; DUST is a real element that the next lines
	// disable.
	for (int held : { 600, -4, int(PT_DUST) })
	{
		SCOPED_TRACE(held);
		sim->elements[PT_DUST].Enabled = 0;
		int storage = PlaceStorage(held, 5);
		support::RunUpdate(*sim, storage);
		EXPECT_EQ(sim->parts[storage].tmp, 0);
		// The same update that drops the held element also counts the pause from 5 to 4, though
		// counting happens only while the storage is empty. The drop therefore has to come first.
		EXPECT_EQ(sim->parts[storage].life, 4);
		sim->ClearSim();
	}
}

TEST_F(Storage, DrawingANonSolidSetsTheFilterAndASolidLeavesIt)
{
	int storage = PlaceStorage();
	EXPECT_TRUE(Element_STOR::ctypeDraw(sim.get(), storage, PT_WATR, 0));
	EXPECT_EQ(sim->parts[storage].ctype, PT_WATR);
	// The refused metal must leave the water filter in place, not clear it.
	EXPECT_FALSE(Element_STOR::ctypeDraw(sim.get(), storage, PT_METL, 0));
	EXPECT_EQ(sim->parts[storage].ctype, PT_WATR);
}
}

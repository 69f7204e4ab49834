// Tests of TNT: its record, arming by heat and by touch, lighting the connected block, the explosion's outcomes
// and a lit block going off.
#include <cstddef>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "ChainTestSupport.h"
#include "RandomStates.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/BANG.h"
#include "simulation/elements/FIRE.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;

TEST(TntRecord, MatchesTheDefinitionTable)
{
	support::ExpectRecords({
		{ PT_BANG, &Element::Element_BANG, "DEFAULT_PT_BANG", "TNT", "TNT, explodes all at once.", 0xC05050,
			SC_EXPLOSIVE, 1, 1, TYPE_SOLID | PROP_NEUTPENETRATE, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0,
			0, 0, 0, 1, 0x3FFFFFFF, 100, 88, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_BANG::update,
			&Element::defaultGraphics, nullptr, 295.15f, 0, 0 },
	});
}

// Stand-ins for the elements TNT meets or becomes that are not built here.
class Tnt : public testing::Test
{
protected:
	// Runs before each test, so these types exist before anything is placed. The tests clear the
	// particles between cases and go on using the same definitions.
	void SetUp() override
	{
		test::DefineElement(*sim, PT_PLSM, TYPE_GAS, 1);
		test::DefineElement(*sim, PT_SPRK, TYPE_SOLID, 100);
		test::DefineElement(*sim, PT_LIGH, TYPE_SOLID, 100);
		test::DefineElement(*sim, PT_SMKE, TYPE_GAS, 1);
		test::DefineElement(*sim, PT_WOOD, TYPE_SOLID, 100);
	}

	// tmp is the fuse. A heated or touched particle goes from 0 to 1, an armed one lights its
	// block to 2, a lit one goes to 3, and the update after that explodes.
	int PlaceTnt(int x, int y, int tmp)
	{
		int i = support::Place(*sim, PT_BANG, x, y);
		sim->parts[i].tmp = tmp;
		return i;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

struct ArmingCase
{
	const char* name;
	float temp;
	// 0 means that nothing is placed beside the TNT.
	int neighbour;
	int expectedTmp;
};

// The first two rows close in on the limit: 673.0 arms and 672.9 does not. The others stay at room
// temperature, so only the neighbour can arm them, and wood shows that not every neighbour does.
const ArmingCase ARMING_CASES[] = {
	{ "hot enough", 673.0f, 0, 1 },
	{ "just too cold", 672.9f, 0, 0 },
	{ "beside fire", 295.15f, PT_FIRE, 1 },
	{ "beside plasma", 295.15f, PT_PLSM, 1 },
	{ "beside a spark", 295.15f, PT_SPRK, 1 },
	{ "beside lightning", 295.15f, PT_LIGH, 1 },
	{ "beside wood", 295.15f, PT_WOOD, 0 },
};

TEST_F(Tnt, ArmsByHeatOrByTouchingFireSparksOrLightning)
{
	for (const ArmingCase& row : ARMING_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int i = PlaceTnt(X, Y, 0);
		sim->parts[i].temp = row.temp;
		if (row.neighbour)
		{
			// The neighbour is diagonal, so contact at a corner has to count. A spark is made by
			// placing wood and then changing its type; for the other elements the change below
			// asks for the type they already have.
			int n = support::Place(*sim, row.neighbour == PT_SPRK ? PT_WOOD : row.neighbour, X + 1, Y - 1);
			sim->ChangePartType(n, X + 1, Y - 1, row.neighbour);
		}
		// 0 means that the particle is still there after its update; arming alone never explodes
		// it.
		EXPECT_EQ(support::RunUpdate(*sim, i), 0);
		EXPECT_EQ(sim->parts[i].tmp, row.expectedTmp);
	}
}

TEST_F(Tnt, ArmedParticleLightsItsWholeConnectedBlock)
{
	// Becomes the index of the centre particle, the only one that is armed and updated. The other
	// eight can therefore only be lit by its update.
	int armed = -1;
	for (int dx = 0; dx < 3; dx++)
	{
		for (int dy = 0; dy < 3; dy++)
		{
			int i = PlaceTnt(X + dx, Y + dy, 0);
			armed = dx == 1 && dy == 1 ? i : armed;
		}
	}
	// The block ends at X + 2, so two empty columns separate this particle from it and the spread
	// must not jump them.
	int apart = PlaceTnt(X + 5, Y, 0);
	sim->parts[armed].tmp = 1;
	EXPECT_EQ(support::RunUpdate(*sim, armed), 0);
	for (int dx = 0; dx < 3; dx++)
	{
		for (int dy = 0; dy < 3; dy++)
		{
			EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[Y + dy][X + dx])].tmp, 2);
		}
	}
	EXPECT_EQ(sim->parts[apart].tmp, 0);
}

TEST_F(Tnt, ArmedParticleNotInThePositionMapLightsOnlyItself)
{
	int i = PlaceTnt(X, Y, 1);
	int neighbour = PlaceTnt(X + 1, Y, 0);
	int other = support::Place(*sim, PT_WOOD, X + 2, Y);
	// The map entry at the TNT's pixel now names a piece of wood, so the spread finds no TNT to
	// start from there. The armed particle must still light itself, while its TNT neighbour stays
	// at 0.
	sim->pmap[Y][X] = PmapEntry(other, PT_WOOD);
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].tmp, 2);
	EXPECT_EQ(sim->parts[neighbour].tmp, 0);
}

TEST_F(Tnt, LitParticleExplodesOnItsSecondUpdate)
{
	int i = PlaceTnt(X, Y, 2);
	EXPECT_EQ(support::RunUpdate(*sim, i), 0);
	EXPECT_EQ(sim->parts[i].tmp, 3);
	// The return value 1 reports that the particle is no longer the TNT that was updated, unlike
	// the 0 of the update before.
	EXPECT_EQ(support::RunUpdate(*sim, i), 1);
	EXPECT_NE(sim->parts[i].type, PT_BANG);
}

struct ExplosionCase
{
	const char* name;
	// The wanted results of the random draws. flame is a chance of 1 in 3; after it comes fire, 1
	// in 2, if it succeeded, or ember, 1 in 15, if it failed. The value that does not apply is
	// left false.
	bool flame, fire, ember;
	int tmp;
	float temp;
	int expectedElement;
	float expectedTemp;
};

// The heat is added to the particle's own temperature and then capped: 9000 + 2225.85 would be
// 11225.85, so 9999 is expected. An ember gets more, 3059.85. The last row has a fuse of -4 and
// shows that negative values explode as well.
const ExplosionCase EXPLOSION_CASES[] = {
	{ "fire", true, true, false, 3, 295.15f, PT_FIRE, 295.15f + 2225.85f },
	{ "very hot fire stops at 9999 K", true, true, false, 3, 9000.0f, PT_FIRE, 9999.0f },
	{ "smoke", true, false, false, 3, 295.15f, PT_SMKE, 295.15f + 2225.85f },
	{ "ember", false, false, true, 3, 295.15f, PT_EMBR, 295.15f + 3059.85f },
	{ "vanishes", false, false, false, 3, 295.15f, 0, 0.0f },
	{ "negative fuse explodes too", false, false, false, -4, 295.15f, 0, 0.0f },
};

TEST_F(Tnt, ExplosionBecomesFireSmokeOrAnEmberOrVanishes)
{
	for (const ExplosionCase& row : EXPLOSION_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int i = PlaceTnt(X, Y, row.tmp);
		sim->parts[i].temp = row.temp;
		// Picks a generator state whose first two draws give the outcome of the row. The draws
		// must stand in the same order and with the same odds as in the explosion, or another
		// outcome would be selected.
		RandomGenerator replay = test::random::UseGeneratorWhere([&](RandomGenerator& random) {
			if (random.Chance(1, 3) != row.flame)
			{
				return false;
			}
			return row.flame ? random.Chance(1, 2) == row.fire : random.Chance(1, 15) == row.ember;
		});
		EXPECT_EQ(support::RunUpdate(*sim, i), 1);
		const Particle& result = sim->parts[i];
		EXPECT_EQ(result.type, row.expectedElement);
		EXPECT_EQ(sim->pressureMap[Y / CELL][X / CELL], 0.5f);
		// A vanished particle has only its type and the pressure to check.
		if (!row.expectedElement)
		{
			continue;
		}
		EXPECT_EQ(result.temp, row.expectedTemp);
		// The copy has to skip the two draws that chose the outcome, so that its next numbers are
		// the ones the explosion used for life or speed.
		replay.Chance(1, 3);
		row.flame ? replay.Chance(1, 2) : replay.Chance(1, 15);
		if (row.expectedElement == PT_FIRE)
		{
			EXPECT_EQ(result.life, replay.Between(120, 169)) << "FIRE's own create callback";
		}
		if (row.expectedElement == PT_SMKE)
		{
			EXPECT_EQ(result.life, replay.Between(500, 549));
		}
		if (row.expectedElement == PT_EMBR)
		{
			EXPECT_EQ(result.life, 50);
			EXPECT_EQ(result.tmp, 0);
			// The horizontal speed is drawn before the vertical one; swapping these two lines
			// would compare the wrong numbers.
			EXPECT_EQ(result.vx, float(replay.Between(-10, 10)));
			EXPECT_EQ(result.vy, float(replay.Between(-10, 10)));
		}
	}
}

TEST_F(Tnt, LitBlockGoesOffWithinTwoFramesOfLighting)
{
	constexpr int SIDE = 40;
	for (int dx = 0; dx < SIDE; dx++)
	{
		for (int dy = 0; dy < SIDE; dy++)
		{
			PlaceTnt(X + dx, Y + dy, 0);
		}
	}
	// Arms the particle at (120, 120), in the middle of 1600, so the lighting has to spread in
	// every direction within one update.
	sim->parts[PmapIndex(sim->pmap[Y + SIDE / 2][X + SIDE / 2])].tmp = 1;
	// The condition accepts any state, as the frame count must not depend on what each particle
	// turns into.
	test::random::UseGeneratorWhere([](RandomGenerator&) { return true; });
	int frames = test::chain::RunChain(*sim, 10, [&] { return support::CountOf(*sim, PT_BANG) == 0; });
	// The armed particle sets the pace: its fuse goes from 1 to 2 in the first frame, to 3 in the
	// second, and it explodes in the third. No other particle may take longer.
	EXPECT_EQ(frames, 3);
	// The pressure is summed over the cells of the block, so the test asks for a net rise and not
	// for a value in one cell.
	float pressure = 0.0f;
	for (int cy = Y / CELL; cy < (Y + SIDE) / CELL; cy++)
	{
		for (int cx = X / CELL; cx < (X + SIDE) / CELL; cx++)
		{
			pressure += sim->pressureMap[cy][cx];
		}
	}
	EXPECT_GT(pressure, 0.0f);
}
}

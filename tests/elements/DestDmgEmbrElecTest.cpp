// Tests of the destructive bomb, the damage bomb, embers and electrons: their records and their updates.
#include <cmath>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "ChainTestSupport.h"
#include "RandomStates.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/DEST.h"
#include "simulation/elements/DMG.h"
#include "simulation/elements/ELEC.h"
#include "simulation/elements/EMBR.h"

namespace
{
namespace support = test::element;

// The tests place the particle being updated at this point and everything else at offsets from it,
// so a distance in a test reads straight off its coordinates.
constexpr int X = 100;
constexpr int Y = 100;

// Rows are matched to the record type by position, so a field added there has to go into the same
// place in all four rows. ELEC is the one row with a create function: its default life is 0 here,
// yet a placed electron starts with life 680, which comes from that function.
TEST(DestDmgEmbrElecRecords, MatchTheDefinitionTables)
{
	support::ExpectRecords({
		{ PT_DEST, &Element::Element_DEST, "DEFAULT_PT_DEST", "DEST",
			"More destructive Bomb, can break through virtually anything.", 0xFF3311, SC_EXPLOSIVE, 1, 1,
			TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, -0.05f, 0.0f, 0.95f, 0.95f, -0.1f, 0.4f, 1.0f, 0.0f, 0.0f, 1,
			0, 0, 0, 0, 0x3FFFFFFF, 101, 150, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_DEST::update,
			&Element_DEST::graphics, nullptr, 295.15f, 0, 0 },
		{ PT_DMG, &Element::Element_DMG, "DEFAULT_PT_DMG", "DMG",
			"Generates damaging pressure and breaks any elements it hits.", 0x88FF88, SC_FORCE, 1, 1,
			TYPE_PART | PROP_SPARKSETTLE, 0.0f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 1, 0, 0, 0, 20,
			0x3FFFFFFF, 30, 29, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_DMG::update,
			&Element_DMG::graphics, nullptr, 293.15f, 0, 0 },
		{ PT_EMBR, &Element::Element_EMBR, "DEFAULT_PT_EMBR", "EMBR", "Sparks. Formed by explosions.", 0xFFF288,
			SC_EXPLOSIVE, 0, 1, TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL | PROP_SPARKSETTLE, 0.4f, 0.001f, 0.99f, 0.9f,
			0.0f, 0.07f, 1.0f, 0.0f, 0.0f, 1, 0, 0, 0, 20, 0x3FFFFFFF, 30, 29, -257.0f, NT, 257.0f, NT, -1.0f, NT,
			10000.0f, NT, &Element_EMBR::update, &Element_EMBR::graphics, nullptr, 773.15f, 50, 0 },
		{ PT_ELEC, &Element::Element_ELEC, "DEFAULT_PT_ELEC", "ELEC",
			"Electrons. Sparks electronics, reacts with NEUT and WATR.", 0xDFEFFF, SC_NUCLEAR, 1, 1,
			TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 0.0f, 0.0f, 1.0f, 1.0f, -0.99f, 0.0f, 1.0f, 0.0f, 0.0f, 0,
			0, 0, 0, 0, 0x3FFFFFFF, -1, 251, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_ELEC::update,
			&Element_ELEC::graphics, &Element_ELEC::create, 495.15f, 0, 0 },
	});
}

// Stand-ins for the neutron and liquid crystal, which are not built here.
class Energetic : public testing::Test
{
protected:
	// The member initialiser of sim runs before this, so both elements can be added to a
	// simulation that already exists. Tests that loop over cases call ClearSim between them and
	// count on these definitions outliving it.
	void SetUp() override
	{
		test::DefineElement(*sim, PT_NEUT, TYPE_ENERGY, -1);
		test::DefineElement(*sim, PT_LCRY, TYPE_SOLID, 100);
	}

	// Air is kept per cell of CELL by CELL pixels and indexed row first, so pixels of one cell
	// share a value and the two coordinates swap places in the lookup.
	float Pressure(int x, int y) const
	{
		return sim->pressureMap[y / CELL][x / CELL];
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

// The generator for a DEST update that aims at (+1, 0), draws the timer when asked and then makes the kill
// draw (or, for PLUT and DEUT, the neutron draw) come out as wanted.
RandomGenerator AimRight(bool drawsTimer, bool chance, int chanceDenominator)
{
	// The predicate has to make the same draws as the update, with the same ranges and in the same
	// order, or the generator it accepts would lead the update elsewhere. The returned copy still
	// stands before the first draw, which lets a test repeat the draws and learn the values used.
	return test::random::UseGeneratorWhere([=](RandomGenerator& random) {
		if (random.Between(-2, 2) != 1 || random.Between(-2, 2) != 0)
		{
			// Leaving early skips the remaining draws, and after a wrong first draw the second one
			// too. That does no harm, since this candidate is rejected anyway.
			return false;
		}
		if (drawsTimer)
		{
			// The value is dropped; the draw only moves the generator on, so that the next one
			// lines up with the update's kill draw.
			random.Between(30, 49);
		}
		return random.Chance(1, chanceDenominator) == chance;
	});
}

// The bomb starts with life 0, which makes the update draw a timer. The pressure of 140 is 60 for
// starting the timer plus the 80 that a strike gives without one, as the kill test below shows.
TEST_F(Energetic, FreshDestStartsItsTimerAndHeatsWhatItDoesNotKill)
{
	int bomb = support::Place(*sim, PT_DEST, X, Y);
	int target = support::Place(*sim, PT_METL, X + 1, Y);
	RandomGenerator replay = AimRight(true, false, 3);
	EXPECT_EQ(support::RunUpdate(*sim, bomb), 0);
	// These two draws repeat the aim and are thrown away, so that the third one yields the timer
	// value the update stored.
	replay.Between(-2, 2);
	replay.Between(-2, 2);
	EXPECT_EQ(sim->parts[bomb].life, replay.Between(30, 49));
	EXPECT_EQ(sim->parts[bomb].temp, 9999.0f);
	EXPECT_EQ(sim->parts[target].type, PT_METL);
	EXPECT_EQ(sim->parts[target].temp, 9999.0f);
	EXPECT_EQ(Pressure(X, Y), 140.0f);
}

// The price is taken from the bomb's life and the result is held at 1 or more: 35 - 12 = 23 for
// metal, 35 - 4 = 31 for sand, while 2 - 4 and 5 - 12 would fall below zero and give 1.
TEST_F(Energetic, DestKillsCostTwelveForSolidsFourOtherwiseNeverBelowOne)
{
	struct Case
	{
		const char* name;
		int target, life, expectedLife;
	};
	for (Case row : { Case{ "solid", PT_METL, 35, 23 }, Case{ "powder", PT_SAND, 35, 31 },
			 Case{ "liquid", PT_WATR, 2, 1 }, Case{ "solid near the end", PT_METL, 5, 1 } })
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int bomb = support::Place(*sim, PT_DEST, X, Y);
		// All the lives in the table lie in the range where a running timer is kept, so the update
		// draws no new one and AimRight is told to leave that draw out.
		sim->parts[bomb].life = row.life;
		int target = support::Place(*sim, row.target, X + 1, Y);
		// Called for its effect of installing the generator; nothing is replayed here, so the
		// returned copy is dropped.
		AimRight(false, true, 3);
		support::RunUpdate(*sim, bomb);
		EXPECT_EQ(sim->parts[target].type, 0);
		EXPECT_EQ(sim->parts[bomb].life, row.expectedLife);
		EXPECT_EQ(Pressure(X, Y), 80.0f);
	}
}

TEST_F(Energetic, DestRedrawsATimerAboveThirtySevenAndSparesTheIndestructible)
{
	int bomb = support::Place(*sim, PT_DEST, X, Y);
	// This is the first value above the limit of 37, so the timer counts as not running: it is
	// drawn anew and adds its 60 to the 80 of the strike.
	sim->parts[bomb].life = 38;
	support::Place(*sim, PT_METL, X + 1, Y);
	RandomGenerator replay = AimRight(true, false, 3);
	support::RunUpdate(*sim, bomb);
	replay.Between(-2, 2);
	replay.Between(-2, 2);
	EXPECT_EQ(sim->parts[bomb].life, replay.Between(30, 49));
	EXPECT_EQ(Pressure(X, Y), 140.0f);

	sim->ClearSim();
	bomb = support::Place(*sim, PT_DEST, X, Y);
	int diamond = support::Place(*sim, PT_DMND, X + 1, Y);
	// The diamond is judged before the timer. The bomb therefore keeps life 0 and the pressure
	// stays 0, although a fresh bomb would otherwise have started its timer.
	AimRight(false, true, 3);
	support::RunUpdate(*sim, bomb);
	EXPECT_EQ(sim->parts[diamond].type, PT_DMND);
	EXPECT_EQ(sim->parts[bomb].life, 0);
	EXPECT_EQ(Pressure(X, Y), 0.0f);
}

TEST_F(Energetic, DestTurnsNuclearFuelIntoHotNeutronsHalfOfTheTimeAndInsulatorIntoPlasma)
{
	struct Case
	{
		const char* name;
		int target;
		bool neutron;
		int expectedType, expectedLife;
		float expectedPressure;
	};
	// Against the plain 80 of a strike, heavy water adds 20, and a neutron adds another 10 and
	// costs the bomb 4 life: 35 - 4 = 31 with 110 pressure. Without the neutron the fuel stays as
	// it was and the bomb keeps its 35. Insulator turns to plasma at no cost in life and with no
	// extra pressure.
	for (Case row : { Case{ "heavy water, neutron", PT_DEUT, true, PT_NEUT, 31, 110.0f },
			 Case{ "heavy water, none", PT_DEUT, false, PT_DEUT, 35, 100.0f },
			 Case{ "insulator", PT_INSL, false, PT_PLSM, 35, 80.0f } })
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int bomb = support::Place(*sim, PT_DEST, X, Y);
		sim->parts[bomb].life = 35;
		int target = support::Place(*sim, row.target, X + 1, Y);
		// Insulator makes no draw after the aim: a certain chance stands for nothing.
		AimRight(false, row.neutron || row.target == PT_INSL, row.target == PT_INSL ? 1 : 2);
		support::RunUpdate(*sim, bomb);
		EXPECT_EQ(sim->parts[target].type, row.expectedType);
		EXPECT_EQ(sim->parts[bomb].life, row.expectedLife);
		EXPECT_EQ(Pressure(X, Y), row.expectedPressure);
		if (row.neutron)
		{
			EXPECT_EQ(sim->parts[target].temp, 9999.0f);
		}
	}
}

// Diamond, an ember and another DMG all touch the bomb, and none of them sets it off. The stone
// added afterwards is the only difference between the two updates, so it must be the trigger. A
// return of 1 goes together with the updated particle being gone.
TEST_F(Energetic, DmgTouchingOnlyImmuneParticlesWaits)
{
	int bomb = support::Place(*sim, PT_DMG, X, Y);
	support::Place(*sim, PT_DMND, X - 1, Y);
	support::Place(*sim, PT_EMBR, X + 1, Y);
	support::Place(*sim, PT_DMG, X, Y + 1);
	EXPECT_EQ(support::RunUpdate(*sim, bomb), 0);
	EXPECT_EQ(sim->parts[bomb].type, PT_DMG);
	support::Place(*sim, PT_STNE, X + 1, Y + 1);
	EXPECT_EQ(support::RunUpdate(*sim, bomb), 1);
	EXPECT_EQ(sim->parts[bomb].type, 0);
}

// The distance is cut to a whole number before it is compared with 25. The offset (18, 18) gives
// 25.46, which becomes 25 and is reached; (18, 19) gives 26.17, which becomes 26 and is not. The
// push is 7 along the unit vector from the bomb whatever the distance, so the stone next to it
// gets the same 7 as the one at the edge.
TEST_F(Energetic, DmgBlastReachesTruncatedDistanceTwentyFiveAndPushesOutward)
{
	support::Place(*sim, PT_DMG, X, Y);
	int trigger = support::Place(*sim, PT_STNE, X, Y + 1);
	int left = support::Place(*sim, PT_STNE, X - 25, Y);
	int diagonal = support::Place(*sim, PT_STNE, X + 18, Y + 18);
	int outside = support::Place(*sim, PT_STNE, X + 18, Y + 19);
	// The bomb's index is read back from the particle map, since the result of placing it was not
	// kept.
	int bomb = PmapIndex(sim->pmap[Y][X]);
	EXPECT_EQ(support::RunUpdate(*sim, bomb), 1);
	EXPECT_NEAR(sim->parts[left].vx, -7.0f, 1e-6f);
	EXPECT_NEAR(sim->parts[left].vy, 0.0f, 1e-5f);
	EXPECT_NEAR(sim->parts[diagonal].vx, 7.0f * std::sqrt(0.5f), 1e-5f);
	EXPECT_NEAR(sim->parts[diagonal].vy, 7.0f * std::sqrt(0.5f), 1e-5f);
	EXPECT_EQ(sim->parts[outside].vx, 0.0f);
	EXPECT_EQ(sim->parts[outside].vy, 0.0f);
	// One particle stands in this cell, so the air there shows a single push: one unit of pressure
	// and the same -7 that the stone received.
	EXPECT_EQ(Pressure(X - 25, Y), 1.0f);
	EXPECT_NEAR(sim->velocityXMap[Y / CELL][(X - 25) / CELL], -7.0f, 1e-6f);
	EXPECT_EQ(sim->parts[trigger].vy, 7.0f);
}

TEST_F(Energetic, DmgBreaksByPressureTransitionOrItsOwnList)
{
	struct Case
	{
		// A ctype of 0 means that the field is not checked; only tungsten has to remember what it
		// was after breaking.
		int element, broken, ctype;
	};
	const Case cases[] = {
		{ PT_COAL, PT_BCOL, 0 },
		{ PT_BRCK, PT_STNE, 0 },
		{ PT_WOOD, PT_SAWD, 0 },
		{ PT_BMTL, PT_BRMT, 0 },
		{ PT_GLAS, PT_BGLA, 0 },
		{ PT_QRTZ, PT_PQRT, 0 },
		{ PT_TUNG, PT_BRMT, PT_TUNG },
		{ PT_STNE, PT_STNE, 0 },
		{ PT_METL, PT_METL, 0 },
	};
	int bomb = support::Place(*sim, PT_DMG, X, Y);
	int slots[std::size(cases)];
	for (size_t k = 0; k < std::size(cases); k++)
	{
		// The row runs from X - 8 to X + 8 in steps of two, one pixel below the bomb. Only the
		// glass, at k = 4, lands on X and touches the bomb, so it alone sets off the blast; the
		// other entries are reached by the blast itself. Adding or reordering entries must leave a
		// trigger at that place.
		slots[k] = support::Place(*sim, cases[k].element, X - 8 + 2 * int(k), Y + 1);
	}
	EXPECT_EQ(support::RunUpdate(*sim, bomb), 1);
	for (size_t k = 0; k < std::size(cases); k++)
	{
		SCOPED_TRACE(cases[k].element);
		EXPECT_EQ(sim->parts[slots[k]].type, cases[k].broken);
		if (cases[k].ctype)
		{
			EXPECT_EQ(sim->parts[slots[k]].ctype, cases[k].ctype);
		}
	}
}

// Whether an ember dies depends on the neighbour's type flags. EMBR and DMG are particles like
// sand, but their records carry PROP_SPARKSETTLE, which exempts them, and ELEC is exempt as
// energy. A neighbour of 0 stands for an empty surrounding.
TEST_F(Energetic, EmberDiesOnGrainsLiquidsAndSolidsButNotOnGasesEnergyOrSettlingSparks)
{
	struct Case
	{
		int neighbour;
		bool dies;
	};
	for (Case row : { Case{ PT_SAND, true }, Case{ PT_WATR, true }, Case{ PT_METL, true }, Case{ PT_SMKE, false },
			 Case{ PT_EMBR, false }, Case{ PT_DMG, false }, Case{ PT_ELEC, false }, Case{ 0, false } })
	{
		SCOPED_TRACE(row.neighbour);
		sim->ClearSim();
		int ember = support::Place(*sim, PT_EMBR, X, Y);
		if (row.neighbour)
		{
			support::Place(*sim, row.neighbour, X - 1, Y + 1);
		}
		EXPECT_EQ(support::RunUpdate(*sim, ember), row.dies ? 1 : 0);
		EXPECT_EQ(sim->parts[ember].type, row.dies ? 0 : PT_EMBR);
	}
}

// An ember inside a cloud of embers: sand on any one of its eight neighbours stops it, sand two pixels off does not,
// and neither do the embers unless a script has made embers stop each other.
TEST_F(Energetic, EmberInACloudDiesOnlyOnANeighbourThatStopsIt)
{
	struct Case
	{
		int sandX;
		int sandY;
		bool embersStop;
		bool dies;
	};
	// The offset (0, 0) stands for no sand at all, because that pixel belongs to the ember under
	// test. Offsets with a 2 lie just outside the eight neighbours.
	const Case cases[] = {{-1, -1, false, true}, {0, -1, false, true}, {1, -1, false, true}, {-1, 0, false, true},
		{1, 0, false, true}, {-1, 1, false, true}, {0, 1, false, true}, {1, 1, false, true}, {2, 0, false, false},
		{2, 1, false, false}, {0, 2, false, false}, {0, 0, false, false}, {0, 0, true, true}};
	for (const Case& row : cases)
	{
		SCOPED_TRACE(testing::Message() << row.sandX << ", " << row.sandY << (row.embersStop ? " stopping" : ""));
		sim->ClearSim();
		// The element table is not reset between cases, so the flags are written every time, also
		// when they are the usual ones from the EMBR record.
		sim->elements[PT_EMBR].Properties =
			row.embersStop ? TYPE_PART : TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL | PROP_SPARKSETTLE;
		for (int dy = -1; dy <= 1; dy++)
		{
			for (int dx = -1; dx <= 1; dx++)
			{
				// Leaves the centre free for the ember under test and, when the sand goes on a
				// neighbour, that pixel free for the sand.
				if ((dx || dy) && (dx != row.sandX || dy != row.sandY))
				{
					support::Place(*sim, PT_EMBR, X + dx, Y + dy);
				}
			}
		}
		if (row.sandX || row.sandY)
		{
			support::Place(*sim, PT_SAND, X + row.sandX, Y + row.sandY);
		}
		int ember = support::Place(*sim, PT_EMBR, X, Y);
		EXPECT_EQ(support::RunUpdate(*sim, ember), row.dies ? 1 : 0);
		EXPECT_EQ(sim->parts[ember].type, row.dies ? 0 : PT_EMBR);
	}
}

TEST_F(Energetic, ElectronStartsWithSpeedTwoInAWholeDegreeDirection)
{
	// The direction is drawn while the electron is being created, so the generator has to be in
	// place before Place is called.
	RandomGenerator replay = test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Between(0, 359) == 120;
	});
	int electron = support::Place(*sim, PT_ELEC, X, Y);
	(void)replay;
	// The factor is slightly smaller than pi / 180. The exact comparison of vx at the end depends
	// on this very value; the two checks with a tolerance of 1e-5 would not notice the difference.
	float angle = 120.0f * 0.017453279f;
	EXPECT_EQ(sim->parts[electron].life, 680);
	EXPECT_NEAR(sim->parts[electron].vx, -1.0f, 1e-5f);
	EXPECT_NEAR(sim->parts[electron].vy, std::sqrt(3.0f), 1e-5f);
	EXPECT_EQ(sim->parts[electron].vx, 2.0f * std::cos(angle));
}

// The expected type, life and tmp2 describe the neighbour, not the electron. The electron's own
// fate follows from expectedReturn: 1 means it was used up. An expectedLife of -1 skips the life
// check, and oxygen is the outcome wanted from the one-in-three draw that splits water.
struct ElectronCase
{
	const char* name;
	int neighbour;
	float electronTemp;
	int neighbourTmp2, neighbourLife;
	bool oxygen;
	int expectedReturn, expectedType, expectedLife, expectedTmp2;
};

// Being used up and changing the neighbour are separate things. Heavy water at 6000 life takes the
// electron but gains nothing, while exotic matter gains 5 tmp2 (4 to 9) and 1000 life and lets the
// electron go on.
const ElectronCase ELECTRON_CASES[] = {
	{ "water to oxygen", PT_WATR, 495.15f, 0, 0, true, 1, PT_O2, 0, 0 },
	{ "salt water to hydrogen", PT_SLTW, 495.15f, 0, 0, false, 1, PT_H2, 0, 0 },
	{ "neutron to hydrogen", PT_NEUT, 495.15f, 0, 7, false, 1, PT_H2, 0, 0 },
	{ "proton to hydrogen", PT_PROT, 495.15f, 2, 7, false, 1, PT_H2, 0, 2 },
	{ "inert proton passed over", PT_PROT, 495.15f, 3, 7, false, 0, PT_PROT, 7, 3 },
	{ "heavy water fed", PT_DEUT, 495.15f, 0, 10, false, 1, PT_DEUT, 11, 0 },
	{ "full heavy water", PT_DEUT, 495.15f, 0, 6000, false, 1, PT_DEUT, 6000, 0 },
	{ "exotic matter excited", PT_EXOT, 495.15f, 4, 0, false, 0, PT_EXOT, 1000, 9 },
	{ "metal sparked", PT_METL, 495.15f, 0, 0, false, 1, PT_SPRK, -1, 0 },
	{ "noble gas sparked", PT_NBLE, 2273.0f, 0, 0, false, 1, PT_SPRK, -1, 0 },
	// 2273.15f widens to 2273.1499..., still below the limit in double precision.
	{ "noble gas just below the limit", PT_NBLE, 2273.15f, 0, 0, false, 1, PT_SPRK, -1, 0 },
	{ "hot noble gas not sparked", PT_NBLE, 2273.2f, 0, 0, false, 0, PT_NBLE, 0, 0 },
	{ "stone ignored", PT_STNE, 495.15f, 0, 0, false, 0, PT_STNE, 0, 0 },
};

TEST_F(Energetic, ElectronReactsByNeighbourTable)
{
	for (const ElectronCase& row : ELECTRON_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int electron = support::Place(*sim, PT_ELEC, X, Y);
		sim->parts[electron].temp = row.electronTemp;
		// Two columns away, so the neighbour does not touch the electron and the reaction has to
		// reach past the eight nearest pixels.
		int n = support::Place(*sim, row.neighbour, X + 2, Y - 1);
		sim->parts[n].tmp2 = row.neighbourTmp2;
		sim->parts[n].life = row.neighbourLife;
		// A marker: a reaction that resets ctype turns it into 0, and a spark overwrites it with
		// the conductor's type.
		sim->parts[n].ctype = 5;
		// Installed after the particles are placed, because creating the electron draws its
		// direction from the same generator.
		test::random::UseGeneratorWhere([&](RandomGenerator& random) { return random.Chance(1, 3) == row.oxygen; });
		EXPECT_EQ(support::RunUpdate(*sim, electron), row.expectedReturn);
		EXPECT_EQ(sim->parts[electron].type, row.expectedReturn ? 0 : PT_ELEC);
		EXPECT_EQ(sim->parts[n].type, row.expectedType);
		EXPECT_EQ(sim->parts[n].tmp2, row.expectedTmp2);
		if (row.expectedLife >= 0)
		{
			EXPECT_EQ(sim->parts[n].life, row.expectedLife);
		}
		if (row.expectedType == PT_H2 && row.neighbour != PT_SLTW)
		{
			EXPECT_EQ(sim->parts[n].ctype, 0);
		}
		if (row.neighbour == PT_DEUT)
		{
			// The heavy water ends at temperature 0 in both rows, also when it was already full.
			EXPECT_EQ(sim->parts[n].temp, 0.0f);
		}
		if (row.expectedType == PT_SPRK)
		{
			EXPECT_EQ(sim->parts[n].ctype, row.neighbour);
		}
	}
}

// The crystal lies at the lower x and is visited first. It takes the first draw, 5 to 9, for its
// tmp2 without using up the electron, and the water then takes the one-in-three draw, whose
// failure gives hydrogen. The predicate therefore makes both draws in that order.
TEST_F(Energetic, ElectronExcitesLiquidCrystalAndGoesOnToTheNextReaction)
{
	int electron = support::Place(*sim, PT_ELEC, X, Y);
	int crystal = support::Place(*sim, PT_LCRY, X - 2, Y);
	int water = support::Place(*sim, PT_WATR, X + 2, Y);
	RandomGenerator replay = test::random::UseGeneratorWhere([](RandomGenerator& random) {
		random.Between(5, 9);
		return !random.Chance(1, 3);
	});
	EXPECT_EQ(support::RunUpdate(*sim, electron), 1);
	EXPECT_EQ(sim->parts[crystal].tmp2, replay.Between(5, 9));
	EXPECT_EQ(sim->parts[water].type, PT_H2);
}

TEST_F(Energetic, ElectronStopsAtTheFirstReaction)
{
	int electron = support::Place(*sim, PT_ELEC, X, Y);
	// The scan starts at the lowest corner, so the neutron there comes before the water in the
	// opposite one and uses up the electron.
	int neutron = support::Place(*sim, PT_NEUT, X - 2, Y - 2);
	int water = support::Place(*sim, PT_WATR, X + 2, Y + 2);
	EXPECT_EQ(support::RunUpdate(*sim, electron), 1);
	EXPECT_EQ(sim->parts[neutron].type, PT_H2);
	EXPECT_EQ(sim->parts[water].type, PT_WATR);
}

TEST_F(Energetic, ElectronShattersGlassIntoEmbersAroundIt)
{
	int electron = support::Place(*sim, PT_ELEC, X, Y);
	sim->parts[electron].temp = 1000.0f;
	int glass = support::Place(*sim, PT_GLAS, X + 1, Y);
	EXPECT_EQ(support::RunUpdate(*sim, electron), 1);
	EXPECT_EQ(sim->parts[electron].type, 0);
	EXPECT_EQ(sim->parts[glass].type, PT_GLAS);
	int embers = 0;
	// The counted square is centred on the glass, not on the electron. Its nine pixels less the
	// glass give the 8 embers expected, so one of them sits where the electron was.
	for (int ex = X; ex <= X + 2; ex++)
	{
		for (int ey = Y - 1; ey <= Y + 1; ey++)
		{
			uint32_t entry = sim->pmap[ey][ex];
			if (PmapType(entry) != PT_EMBR)
			{
				continue;
			}
			const Particle& ember = sim->parts[PmapIndex(entry)];
			embers++;
			EXPECT_EQ(ember.tmp, 0);
			EXPECT_EQ(ember.life, 50);
			// Four fifths of the electron's 1000.
			EXPECT_EQ(ember.temp, 800.0f);
			EXPECT_LE(std::fabs(ember.vx), 10.0f);
			// The speed is a whole number between -10 and 10.
			EXPECT_EQ(ember.vx, std::trunc(ember.vx));
		}
	}
	EXPECT_EQ(embers, 8);
}

TEST_F(Energetic, LoneElectronFliesUntilItsLifeRunsOut)
{
	int electron = support::Place(*sim, PT_ELEC, X, Y);
	// With no speed the electron stays where it is for all the frames, so only its life can end
	// it.
	sim->parts[electron].vx = 0.0f;
	sim->parts[electron].vy = 0.0f;
	// Life starts at 680 and loses one each frame, so 679 frames leave 1.
	for (int frame = 1; frame < 680; frame++)
	{
		test::chain::StepFrame(*sim);
	}
	EXPECT_EQ(sim->parts[electron].type, PT_ELEC);
	EXPECT_EQ(sim->parts[electron].life, 1);
	// Two more frames are run before the check, so the test requires the electron to be gone after
	// both and does not fix which of them removes it.
	test::chain::StepFrame(*sim);
	test::chain::StepFrame(*sim);
	EXPECT_EQ(sim->parts[electron].type, 0);
}
}

// Tests of vibranium and broken vibranium: their records, charging, the countdown with its sparks, heat and
// explosion, defusing, the neighbour and sharing passes, and a block counting down to the end.
#include <climits>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "ChainTestSupport.h"
#include "RandomStates.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/VIBR.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;

TEST(VibraniumRecords, MatchTheDefinitionBlocks)
{
	support::ExpectRecords({
		{ PT_VIBR, &Element::Element_VIBR, "DEFAULT_PT_VIBR", "VIBR",
			"Vibranium. Stores energy and releases it in violent explosions.", 0x005000, SC_NUCLEAR, 1, 1,
			TYPE_SOLID | PROP_LIFE_DEC, 0.0f, 0.0f, 0.85f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0,
			0x3FFFFFFF, 100, 251, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_VIBR::update,
			&Element_VIBR::graphics, nullptr, 273.15f, 0, 0 },
		{ PT_BVBR, &Element::Element_BVBR, "DEFAULT_PT_BVBR", "BVBR", "Broken vibranium.", 0x005000, SC_NUCLEAR, 1, 1,
			TYPE_PART | PROP_LIFE_DEC, 0.3f, 0.02f, 0.95f, 0.8f, 0.0f, 0.15f, 1.0f, 0.0f, 0.0f, 1, 0, 0, 0, 0,
			0x3FFFFFFF, 67, 164, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_VIBR::update,
			&Element_VIBR::graphics, nullptr, 273.15f, 0, 0 },
	});
}

// Stand-ins of the right kinds for the elements vibranium meets that are not built here. ELEC stays a stand-in:
// the real electron sparks the metal, and a spark made in place leaves the element counts as they were, which the
// countdown chain's exact counts would not allow.
class Vibranium : public testing::Test
{
protected:
	void SetUp() override
	{
		test::DefineElement(*sim, PT_METL, TYPE_SOLID | PROP_CONDUCTS, 100);
		// BREC must conduct here, or the case in which it gets no spark would pass merely because
		// it is an insulator.
		test::DefineElement(*sim, PT_BREC, TYPE_PART | PROP_CONDUCTS, 90);
		test::DefineElement(*sim, PT_SPRK, TYPE_SOLID, 100);
		// Energy particles are kept in the photon map and not in pmap, which is where the
		// explosion test looks for the electron.
		test::DefineElement(*sim, PT_ELEC, TYPE_ENERGY, -1);
		test::DefineElement(*sim, PT_PHOT, TYPE_ENERGY, -1);
		test::DefineElement(*sim, PT_EXOT, TYPE_LIQUID, 46);
		test::DefineElement(*sim, PT_HFLM, TYPE_GAS, 1);
		test::DefineElement(*sim, PT_ANAR, TYPE_PART, 85);
		test::DefineElement(*sim, PT_HSWC, TYPE_SOLID, 100);
	}

	// The stored energy is in tmp. A life of 0 means the particle is charging, and a life above 0
	// is what remains of its countdown.
	int PlaceVibranium(int t, int x, int y, int tmp, int life)
	{
		int i = support::Place(*sim, t, x, y);
		sim->parts[i].tmp = tmp;
		sim->parts[i].life = life;
		return i;
	}

	float& Pressure(int x, int y)
	{
		return sim->pressureMap[y / CELL][x / CELL];
	}

	// Every pixel of the 7 x 7 square around (X, Y) but the centre holds element t.
	void Surround(int t)
	{
		// Fills 48 pixels and leaves the centre to the particle under test, which may be placed
		// before or after.
		for (int dx = -3; dx <= 3; dx++)
		{
			for (int dy = -3; dy <= 3; dy++)
			{
				if (dx || dy)
				{
					support::Place(*sim, t, X + dx, Y + dy);
				}
			}
		}
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

struct ChargingCase
{
	const char* name;
	float temp, pressure;
	int tmp;
	float expectedTemp, expectedPressure;
	int expectedTmp, expectedLife;
};

// Heat and pressure both act in one update: 993 + 1 + 7 = 1001 passes the limit of 1000 and starts
// a countdown of 750, while 993 + 7 = 1000 does not. Losses add up as well, 1 − 1 − 2 = −2, which
// is raised to 0. Near INT_MAX the sum must stop at the maximum instead of overflowing.
const ChargingCase CHARGING_CASES[] = {
	{ "warm gains one and cools by 3 K", 300.0f, 0.0f, 10, 297.0f, 0.0f, 11, 0 },
	{ "at the warm limit nothing", 274.65f, 0.0f, 10, 274.65f, 0.0f, 10, 0 },
	{ "between the limits nothing", 273.15f, 0.0f, 10, 273.15f, 0.0f, 10, 0 },
	{ "at the cold limit nothing", 271.65f, 0.0f, 10, 271.65f, 0.0f, 10, 0 },
	{ "cold loses one and warms by 3 K", 250.0f, 0.0f, 10, 253.0f, 0.0f, 9, 0 },
	{ "high pressure gives seven and is drained", 273.15f, 3.0f, 10, 273.15f, 2.0f, 17, 0 },
	{ "pressure 2.5 gives nothing", 273.15f, 2.5f, 10, 273.15f, 2.5f, 10, 0 },
	{ "low pressure takes two and is filled", 273.15f, -3.0f, 10, 273.15f, -2.0f, 8, 0 },
	{ "energy never stays below 0", 250.0f, -3.0f, 1, 253.0f, -2.0f, 0, 0 },
	{ "1000 does not start the countdown", 273.15f, 3.0f, 993, 273.15f, 2.0f, 1000, 0 },
	{ "1001 starts the countdown", 300.0f, 3.0f, 993, 297.0f, 2.0f, 1001, 750 },
	{ "a saved extreme energy saturates", 300.0f, 3.0f, INT_MAX - 3, 297.0f, 2.0f, INT_MAX, 750 },
};

TEST_F(Vibranium, ChargesFromHeatAndPressure)
{
	for (const ChargingCase& row : CHARGING_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int i = PlaceVibranium(PT_VIBR, X, Y, row.tmp, 0);
		// Set after placing, since a new particle gets the default temperature of its element.
		sim->parts[i].temp = row.temp;
		Pressure(X, Y) = row.pressure;
		EXPECT_EQ(support::RunUpdate(*sim, i), 0);
		EXPECT_EQ(sim->parts[i].temp, row.expectedTemp);
		EXPECT_EQ(Pressure(X, Y), row.expectedPressure);
		EXPECT_EQ(sim->parts[i].tmp, row.expectedTmp);
		EXPECT_EQ(sim->parts[i].life, row.expectedLife);
	}
}

// The countdown's draw picks the conductor to spark (life up to 299) and the particle to heat (up to 499).
TEST_F(Vibranium, CountdownSparksAndHeatsWhatTheDrawPicks)
{
	// 299 and 300 lie on either side of the limit for sparking, 499 and 500 on either side of the
	// limit for heating.
	for (int life : {299, 200, 300, 499, 500})
	{
		SCOPED_TRACE(life);
		sim->ClearSim();
		int i = PlaceVibranium(PT_VIBR, X, Y, 10, life);
		Surround(PT_METL);
		// One draw picks both targets. While sparking is on, its low four bits go to the spark and
		// the rest to the heating; otherwise the heating uses all of it. Draws that point either
		// pass at the vibranium itself are turned down, since there would be no metal to check.
		RandomGenerator replay = test::random::UseGeneratorWhere([&](RandomGenerator& random) {
			int r = random();
			int heat = life <= 299 ? r >> 4 : r;
			bool sparksOwnCell = r % 3 == 1 && (r >> 2) % 3 == 1;
			return !sparksOwnCell && (heat % 7 != 3 || (heat >> 3) % 7 != 3);
		});
		EXPECT_EQ(support::RunUpdate(*sim, i), 0);
		int r = replay();
		int sparked = 0;
		int heated = 0;
		for (int dx = -3; dx <= 3; dx++)
		{
			for (int dy = -3; dy <= 3; dy++)
			{
				const Particle& p = sim->parts[PmapIndex(sim->pmap[Y + dy][X + dx])];
				sparked += p.type == PT_SPRK;
				// Metal starts at 295.15 K, so any other temperature shows it was heated. One
				// particle may be both sparked and heated, which is why the two are counted apart.
				heated += p.temp != 295.15f && p.type != PT_VIBR;
			}
		}
		if (life > 499)
		{
			EXPECT_EQ(sparked, 0);
			EXPECT_EQ(heated, 0);
			// With neither pass running, the energy is not spent.
			EXPECT_EQ(sim->parts[i].tmp, 10);
			continue;
		}
		int heat = r;
		if (life <= 299)
		{
			// For example, r = 38 sparks at dx = 38 % 3 − 1 = 1 and dy = 9 % 3 − 1 = −1. The
			// heating then uses 38 >> 4 = 2, which gives dx = 2 % 7 − 3 = −1 and dy = 0 − 3 = −3.
			const Particle& spark = sim->parts[PmapIndex(sim->pmap[Y + (r >> 2) % 3 - 1][X + r % 3 - 1])];
			EXPECT_EQ(spark.type, PT_SPRK);
			EXPECT_EQ(spark.life, 4);
			EXPECT_EQ(spark.ctype, PT_METL);
			heat = r >> 4;
		}
		EXPECT_EQ(sparked, life <= 299 ? 1 : 0);
		EXPECT_EQ(heated, 1);
		// Each unit of stored energy heats by 3 K, so 10 units give 30 K, and the store is empty
		// afterwards.
		EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[Y + (heat >> 3) % 7 - 3][X + heat % 7 - 3])].temp, 295.15f + 30.0f);
		EXPECT_EQ(sim->parts[i].tmp, 0);
	}
}

struct SparkTargetCase
{
	const char* name;
	int element, life;
	bool sparked;
};

// A life above 0 marks a conductor that has not recovered from its last spark, so it can't be
// sparked again yet.
const SparkTargetCase SPARK_TARGET_CASES[] = {
	{ "idle conductor", PT_METL, 0, true },
	{ "conductor still sparked", PT_METL, 2, false },
	{ "BREC never", PT_BREC, 0, false },
	{ "insulator never", PT_EXOT, 0, false },
};

TEST_F(Vibranium, SparksOnlyIdleConductorsOtherThanBrec)
{
	for (const SparkTargetCase& row : SPARK_TARGET_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		// With no energy stored, the heating pass of the same update adds nothing, and only the
		// spark is tested.
		int i = PlaceVibranium(PT_VIBR, X, Y, 0, 100);
		int n = support::Place(*sim, row.element, X + 1, Y);
		sim->parts[n].life = row.life;
		test::random::UseGeneratorWhere([](RandomGenerator& random) {
			int r = random();
			// Points the spark at dx = 2 − 1 = 1 and dy = 1 − 1 = 0, where the target stands.
			return r % 3 == 2 && (r >> 2) % 3 == 1;
		});
		support::RunUpdate(*sim, i);
		EXPECT_EQ(sim->parts[n].type == PT_SPRK, row.sparked);
	}
}

struct HeatTargetCase
{
	const char* name;
	int element, life, heatConduct;
	bool heated;
};

// HSWC counts as switched on from life 10. Other vibranium is refused although its heat conduction
// is not 0.
const HeatTargetCase HEAT_TARGET_CASES[] = {
	{ "conducting neighbour", PT_METL, 0, 128, true },
	{ "neighbour without heat conduction", PT_METL, 0, 0, false },
	{ "HSWC switched on", PT_HSWC, 10, 128, true },
	{ "HSWC switching off", PT_HSWC, 9, 128, false },
	{ "other vibranium", PT_BVBR, 1, 164, false },
};

TEST_F(Vibranium, HeatsConductingParticlesButNotVibraniumOrASwitchedOffHswc)
{
	for (const HeatTargetCase& row : HEAT_TARGET_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		// Written in every row because two rows use METL with different values.
		sim->elements[row.element].HeatConduct = uint8_t(row.heatConduct);
		// A life of 400 lies above the spark limit, so the draw is used unshifted and only the
		// heating runs.
		int i = PlaceVibranium(PT_VIBR, X, Y, 20, 400);
		int n = support::Place(*sim, row.element, X + 2, Y - 3);
		sim->parts[n].life = row.life;
		sim->parts[n].temp = 9000.0f;
		test::random::UseGeneratorWhere([](RandomGenerator& random) {
			int r = random();
			// Points the heating at dx = 5 − 3 = 2 and dy = 0 − 3 = −3, where the target stands.
			return r % 7 == 5 && (r >> 3) % 7 == 0;
		});
		support::RunUpdate(*sim, i);
		// Vibranium heats without the clamp of the core.
		EXPECT_EQ(sim->parts[n].temp, row.heated ? 9060.0f : 9000.0f);
		// The energy is only spent when the target takes the heat. A refused target leaves all 20
		// units in store.
		EXPECT_EQ(sim->parts[i].tmp, row.heated ? 0 : 20);
	}
}

TEST_F(Vibranium, ExplodesAtTheEndOfTheCountdown)
{
	int i = PlaceVibranium(PT_VIBR, X, Y, 0, 1);
	// The first draw belongs to the sparks and heat that still run on the last frame, and the
	// explosion uses the next two. States that would put the BREC at offset (0, 0) are turned
	// down, because the vibranium's own pixel is taken by the exotic matter.
	RandomGenerator replay = test::random::UseGeneratorWhere([](RandomGenerator& random) {
		random();
		int r2 = random();
		int r3 = random();
		return ((r2 >> 12) & 3) != 2 || r3 % 3 != 1;
	});
	EXPECT_EQ(support::RunUpdate(*sim, i), 1);
	replay();
	int r2 = replay();
	int r3 = replay();
	const Particle& exot = sim->parts[i];
	EXPECT_EQ(exot.type, PT_EXOT);
	EXPECT_EQ(exot.tmp2, (r3 >> 2) % 1000);
	EXPECT_EQ(exot.temp, 9000.0f);
	EXPECT_EQ(Pressure(X, Y), 50.0f);
	// Each electron offset is two bits less one, so from −1 to 2. The BREC below uses other bits
	// and lies from −2 to 1 across and −1 to 1 down.
	const Particle& elec =
		sim->parts[PmapIndex(sim->photons[Y + ((r2 >> 6) & 3) - 1][X + ((r2 >> 4) & 3) - 1])];
	EXPECT_EQ(elec.type, PT_ELEC);
	EXPECT_EQ(elec.temp, 7000.0f);
	EXPECT_EQ(support::CountOf(*sim, PT_PHOT), 1);
	const Particle& brec = sim->parts[PmapIndex(sim->pmap[Y + r3 % 3 - 1][X + ((r2 >> 12) & 3) - 2])];
	EXPECT_EQ(brec.type, PT_BREC);
	EXPECT_EQ(brec.temp, 7000.0f);
}

TEST_F(Vibranium, DefusedCountdownReturnsToCharging)
{
	int i = PlaceVibranium(PT_VIBR, X, Y, 500, 1);
	// A tmp2 of 1 marks the countdown as defused. When it runs out, the particle goes back to
	// charging with no energy and at 273.15 K instead of exploding.
	sim->parts[i].tmp2 = 1;
	sim->parts[i].temp = 800.0f;
	EXPECT_EQ(support::RunUpdate(*sim, i), 0);
	EXPECT_EQ(sim->parts[i].type, PT_VIBR);
	EXPECT_EQ(sim->parts[i].tmp2, 0);
	EXPECT_EQ(sim->parts[i].tmp, 0);
	EXPECT_EQ(sim->parts[i].temp, 273.15f);
	EXPECT_EQ(support::CountOf(*sim, PT_EXOT), 0);
}

TEST_F(Vibranium, ColdFlameDefusesACountdown)
{
	// A life of 600 is above the heating limit, so the energy falling from 500 to 0 can't have
	// been spent on heat.
	int i = PlaceVibranium(PT_VIBR, X, Y, 500, 600);
	support::Place(*sim, PT_HFLM, X, Y + 1);
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].tmp2, 1);
	EXPECT_EQ(sim->parts[i].tmp, 0);
}

TEST_F(Vibranium, OnlyACountdownGivesEnergyToChargingNeighbours)
{
	// The same scene runs once with the giver counting down and once with it charging. Its own
	// energy is 0, so the 45 units the neighbour gains don't come out of its store and can't be
	// ordinary sharing.
	for (int life : {600, 0})
	{
		SCOPED_TRACE(life);
		sim->ClearSim();
		int i = PlaceVibranium(PT_VIBR, X, Y, 0, life);
		int charging = PlaceVibranium(PT_BVBR, X - 1, Y - 1, 5, 0);
		// This neighbour is counting down itself and must stay at 5 in both runs.
		int counting = PlaceVibranium(PT_VIBR, X + 1, Y + 1, 5, 700);
		support::RunUpdate(*sim, i);
		EXPECT_EQ(sim->parts[charging].tmp, life ? 50 : 5);
		EXPECT_EQ(sim->parts[counting].tmp, 5);
	}
}

TEST_F(Vibranium, DefusedCountdownPassesItsDefusingOn)
{
	int i = PlaceVibranium(PT_VIBR, X, Y, 300, 600);
	sim->parts[i].tmp2 = 1;
	int neighbour = PlaceVibranium(PT_VIBR, X, Y - 1, 0, 700);
	// The first draw of the update has no part in this, and the second decides with a chance of 1
	// in 2 whether the defusing passes on.
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		random();
		return random.Chance(1, 2);
	});
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[neighbour].tmp2, 1);
	EXPECT_EQ(sim->parts[i].tmp, 0);
}

TEST_F(Vibranium, ChargingVibraniumBesideExoticMatterMayBecomeIt)
{
	int i = PlaceVibranium(PT_VIBR, X, Y, 0, 0);
	support::Place(*sim, PT_EXOT, X + 1, Y);
	// The chance of 1 in 25 is the update's first draw here. The return value of 1 tells that the
	// particle changed its type.
	test::random::UseGeneratorWhere([](RandomGenerator& random) { return random.Chance(1, 25); });
	EXPECT_EQ(support::RunUpdate(*sim, i), 1);
	EXPECT_EQ(sim->parts[i].type, PT_EXOT);
}

TEST_F(Vibranium, AnarBreaksVibraniumButNotBrokenVibranium)
{
	for (int t : {PT_VIBR, PT_BVBR})
	{
		SCOPED_TRACE(t);
		sim->ClearSim();
		int i = PlaceVibranium(t, X, Y, 0, 0);
		support::Place(*sim, PT_ANAR, X - 1, Y);
		EXPECT_EQ(support::RunUpdate(*sim, i), 0);
		EXPECT_EQ(sim->parts[i].type, PT_BVBR);
		// Only the break itself lowers the pressure by 1. Vibranium that is already broken stays
		// as it is and leaves the pressure alone.
		EXPECT_EQ(Pressure(X, Y), t == PT_VIBR ? -1.0f : 0.0f);
	}
}

// Half the difference, rounded down, goes to the first vibranium particle the draws find that holds less.
TEST_F(Vibranium, SharesHalfItsSurplusWithAPoorerNeighbour)
{
	for (int tmp : {100, 101})
	{
		SCOPED_TRACE(tmp);
		sim->ClearSim();
		// Every neighbour is vibranium with no energy, so whichever one the draws find is poorer
		// and the test needs no chosen state.
		Surround(PT_VIBR);
		int i = PlaceVibranium(PT_VIBR, X, Y, tmp, 0);
		support::SeedInstance(7);
		support::RunUpdate(*sim, i);
		// From 100 the particle keeps 50 and from 101 it keeps 51, since half of 101 is rounded
		// down to 50.
		EXPECT_EQ(sim->parts[i].tmp, tmp - 50);
		EXPECT_EQ(support::CountOf(*sim, PT_VIBR), 49);
		int given = 0;
		// Adds up the energy of all the others, because the draws decide which of them received
		// it.
		for (int slot = 0; slot <= sim->lastParticleIndex; slot++)
		{
			given += slot != i ? sim->parts[slot].tmp : 0;
		}
		EXPECT_EQ(given, 50);
	}
}

TEST_F(Vibranium, BlockCountingDownEndsAsExoticMatter)
{
	constexpr int SIDE = 10;
	for (int dx = 0; dx < SIDE; dx++)
	{
		for (int dy = 0; dy < SIDE; dy++)
		{
			PlaceVibranium(PT_VIBR, X + dx, Y + dy, 0, 0);
		}
	}
	// One corner starts just past the limit of 1000 and begins its countdown. The rest hold
	// nothing and only reach theirs through the energy that spreads from it.
	sim->parts[PmapIndex(sim->pmap[Y][X])].tmp = 1001;
	support::SeedInstance(3);
	// Runs until no vibranium of either kind is left, or for 3000 frames at most. A result of 3000
	// would therefore mean the chain never finished.
	int frames = test::chain::RunChain(*sim, 3000, [&] {
		return support::CountOf(*sim, PT_VIBR) + support::CountOf(*sim, PT_BVBR) == 0;
	});
	// The first countdown alone takes 750 frames, and the neighbours start theirs after it.
	EXPECT_GT(frames, 750);
	EXPECT_LT(frames, 3000);
	// Each of the 100 particles turns into exotic matter in its place, so none may be lost and no
	// extra one made.
	EXPECT_EQ(support::CountOf(*sim, PT_EXOT), SIDE * SIDE);
}
}

// Tests of the fuses and fireworks: their records, burning and crumbling, launching and bursting.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "ChainTestSupport.h"
#include "RandomStates.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/FIRW.h"
#include "simulation/elements/FSEP.h"
#include "simulation/elements/FUSE.h"
#include "simulation/elements/FWRK.h"
#include "simulation/elements/FireworkColours.h"
#include "simulation/elements/SPRK.h"

namespace
{
namespace support = test::element;

// Runs updates on fuses and fireworks in their various stages and checks the fields that carry a
// stage from one update to the next: life and tmp for the fuses, life, ctype and tmp for the
// fireworks. The Fireworks fixture builds on Fuses, so its tests use the same kind of simulation,
// new for each test, and the same pressure cell. A test with several cases clears the simulation
// between them or moves 50 pixels aside, because the helpers place particles at (X, Y) by default.
// Random outcomes come from a seeded replay or from a generator chosen by its first draws.
constexpr int X = 100;
constexpr int Y = 100;
constexpr int GRAVITY_MODE_OFF = 1;
// An unused element number for particles that only take up slots.
constexpr int FILLER = 400;

TEST(FuseAndFireworkRecords, MatchTheDefinitionTables)
{
	support::ExpectRecords({
		{ PT_FSEP, &Element::Element_FSEP, "DEFAULT_PT_FSEP", "FSEP", "Fuse Vuzido. Burns slowly like FUSE.", 0x63AD5F,
			SC_EXPLOSIVE, 1, 1, TYPE_PART, 0.7f, 0.02f, 0.96f, 0.8f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 1, 0, 0, 0, 30,
			0x3FFFFFFF, 70, 70, IPL, NT, IPH, NT, ITL, NT, ITH, NT, &Element_FSEP::update, &Element::defaultGraphics,
			nullptr, 295.15f, 50, 0 },
		{ PT_FUSE, &Element::Element_FUSE, "DEFAULT_PT_FUSE", "FUSE",
			"Burns slowly. Ignites at somewhat high temperatures or with electricity.", 0x0A5706, SC_EXPLOSIVE, 1, 1,
			TYPE_SOLID, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 20, 0x3FFFFFFF, 100, 200, IPL,
			NT, IPH, NT, ITL, NT, ITH, NT, &Element_FUSE::update, &Element::defaultGraphics, nullptr, 295.15f, 50, 50 },
		{ PT_FWRK, &Element::Element_FWRK, "DEFAULT_PT_FWRK", "FWRK",
			"Original version of fireworks, activated by heat/neutrons.", 0x666666, SC_EXPLOSIVE, 1, 1,
			TYPE_PART | PROP_LIFE_DEC, 0.4f, 0.01f, 0.99f, 0.95f, 0.0f, 0.4f, 1.0f, 0.0f, 0.0f, 1, 0, 0, 0, 1,
			0x3FFFFFFF, 97, 100, IPL, NT, IPH, NT, ITL, NT, ITH, NT, &Element_FWRK::update, &Element::defaultGraphics,
			nullptr, 295.15f, 0, 0 },
		{ PT_FIRW, &Element::Element_FIRW, "DEFAULT_PT_FIRW", "FIRW", "Fireworks! Colorful, set off by fire.", 0xFFA040,
			SC_EXPLOSIVE, 1, 1, TYPE_PART | PROP_LIFE_DEC, 0.2f, 0.01f, 0.96f, 0.95f, -0.1f, 0.1f, 1.0f, 0.0f, 0.0f, 1,
			0, 0, 0, 30, 0x3FFFFFFF, 55, 70, IPL, NT, IPH, NT, ITL, NT, ITH, NT, &Element_FIRW::update,
			&Element_FIRW::graphics, nullptr, 295.15f, 0, 0 },
	});
}

class Fuses : public testing::Test
{
protected:
	// Life is the stage of a fuse: in these tests 50 is whole, 40 does not light, below 40 burns
	// and 0 is burnt out. It is written after Place, so it overrides whatever life the element
	// starts with.
	int Fuse(int t, int life, float temp = 295.15f)
	{
		int i = support::Place(*sim, t, X, Y);
		sim->parts[i].life = life;
		sim->parts[i].temp = temp;
		return i;
	}
	void Spark(int x, int y)
	{
		int i = support::Place(*sim, PT_METL, x, y);
		Element_SPRK::sparkPlain(sim.get(), i, x, y);
	}
	// A generator whose first draws fail any chance of 1 in 10 or less.
	RandomGenerator NoLuck()
	{
		return test::random::UseGeneratorWhere([](RandomGenerator& random) {
			return !random.Chance(1, 10) && !random.Chance(1, 10) && !random.Chance(1, 10);
		});
	}
	// The map is coarser than the pixel grid, so this is the pressure of the whole cell around (X,
	// Y), indexed row first. The reference lets a test set it before an update and read it after a
	// burst.
	float& Pressure()
	{
		return sim->pressureMap[Y / CELL][X / CELL];
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(Fuses, BurntOutFuseAndGrainsBecomePlasmaInTheirOwnSlot)
{
	for (int t : { PT_FUSE, PT_FSEP })
	{
		SCOPED_TRACE(t);
		sim->ClearSim();
		int i = Fuse(t, 0);
		EXPECT_EQ(support::RunUpdate(*sim, i), 1);
		EXPECT_EQ(sim->parts[i].type, PT_PLSM);
		EXPECT_EQ(sim->parts[i].life, 50);
	}
}

TEST_F(Fuses, SparkLightsFuseAtOnceWithoutADraw)
{
	int i = Fuse(PT_FUSE, 50);
	Spark(X + 2, Y - 2);
	RandomGenerator before = RandomGenerator::Instance();
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].life, 39);
	EXPECT_EQ(RandomGenerator::Instance()(), before()) << "no number drawn";
}

TEST_F(Fuses, GrainsIgniteOnADrawPerCountingNeighbourAndNeverAtFortyOrAlone)
{
	struct Case
	{
		const char* name;
		int life;
		float temp;
		bool spark, neighbour;
		int expected;
	};
	for (Case row : { Case{ "spark", 41, 295.15f, true, false, 39 }, Case{ "inert", 40, 1000.0f, true, true, 40 },
			 Case{ "hot beside stone", 50, 673.15f, false, true, 39 }, Case{ "cool beside stone", 50, 673.0f, false, true, 50 },
			 Case{ "hot alone", 50, 5000.0f, false, false, 50 } })
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int i = Fuse(PT_FSEP, row.life, row.temp);
		if (row.spark)
		{
			Spark(X - 1, Y);
		}
		if (row.neighbour)
		{
			support::Place(*sim, PT_STNE, X + 1, Y + 2);
		}
		// The 1 in 15 draw is made to succeed in every row, so a row that keeps its life was
		// barred by a rule and not by luck: life 40 is inert, 673.0 K is below the ignition point
		// that 673.15 K reaches, and hot grains alone have no neighbour to draw for.
		test::random::UseGeneratorWhere([](RandomGenerator& random) {
			return random.Chance(1, 15);
		});
		support::RunUpdate(*sim, i);
		EXPECT_EQ(sim->parts[i].life, row.expected);
	}
}

TEST_F(Fuses, BurningCountsDownAndIsNotRelit)
{
	int i = Fuse(PT_FSEP, 20);
	Spark(X - 1, Y);
	NoLuck();
	EXPECT_EQ(support::RunUpdate(*sim, i), 0);
	EXPECT_EQ(sim->parts[i].life, 19);
	int fuse = support::Place(*sim, PT_FUSE, X + 50, Y);
	// A life of 1 only drops to 0 here; the change to plasma waits for an update that starts at 0.
	sim->parts[fuse].life = 1;
	support::RunUpdate(*sim, fuse);
	EXPECT_EQ(sim->parts[fuse].life, 0);
}

TEST_F(Fuses, PressureCrumblesFuseIntoGrainsFortyFramesLater)
{
	int i = Fuse(PT_FUSE, 50);
	Pressure() = 3.0f;
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].tmp, 39);
	Pressure() = 0.0f;
	// The first update set tmp to 39 and is already counted. The next 39 take it to 0 and one more
	// turns the fuse, so the loop ends at 1 + 40 = 41. The bound of 100 keeps a fuse that never
	// crumbles from hanging the test.
	int frames = 1;
	while (sim->parts[i].type == PT_FUSE && frames < 100)
	{
		support::RunUpdate(*sim, i);
		frames++;
	}
	EXPECT_EQ(frames, 41) << "the 40th update after the pressure turns it";
	EXPECT_EQ(sim->parts[i].type, PT_FSEP);
	EXPECT_EQ(sim->parts[i].life, 50);

	int whole = support::Place(*sim, PT_FUSE, X + 50, Y);
	// A tmp of 40 is inert for crumbling as a life of 40 is for lighting. Pressure() reaches the
	// cell at (X, Y) alone, so the cell of this second fuse is indexed directly.
	sim->parts[whole].tmp = 40;
	sim->pressureMap[Y / CELL][(X + 50) / CELL] = 3.0f;
	support::RunUpdate(*sim, whole);
	EXPECT_EQ(sim->parts[whole].tmp, 40);
}

class Fireworks : public Fuses
{
protected:
	int Firework(int t, int x = X, int y = Y)
	{
		return support::Place(*sim, t, x, y);
	}
	int FreeSlots() const
	{
		int free = 0;
		// Free slots form a list linked through the life field of the empty particles and ended by
		// a negative index, so writing life on a freed slot would break the chain.
		for (int slot = sim->firstFreeParticle; slot >= 0; slot = sim->parts[slot].life)
		{
			free++;
		}
		return free;
	}
	// Occupies every slot but keep of them with particles far from (X, Y).
	void Crowd(int keep)
	{
		test::DefineElement(*sim, FILLER, TYPE_ENERGY, -1);
		// Particles placed earlier already hold their slots, so a firework has to be placed before
		// this call. If fewer than keep slots are free, nothing is created and the assertion below
		// fails.
		int fill = FreeSlots() - keep;
		for (int k = 0; k < fill; k++)
		{
			sim->CreatePart(-3, 300 + k % 300, 300 + (k / 300) % 70, FILLER);
		}
		ASSERT_EQ(FreeSlots(), keep);
	}
	std::vector<int> Embers() const
	{
		std::vector<int> embers;
		for (int slot = 0; slot <= sim->lastParticleIndex; slot++)
		{
			if (sim->parts[slot].type == PT_EMBR)
			{
				embers.push_back(slot);
			}
		}
		return embers;
	}
};

TEST_F(Fireworks, FwrkWaitsWhenCoolAndLaunchesOnRequestAgainstGravity)
{
	int i = Firework(PT_FWRK);
	sim->parts[i].temp = 300.0f;
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].life, 0);
	sim->parts[i].ctype = 1;
	RandomGenerator replay = support::SeedInstance(11);
	support::RunUpdate(*sim, i);
	// Gravity (0, 0.4) straight down: a kick of 15 against it, scaled by 1 + 0.002 r and turned by 0.005 s.
	float r = float(replay.Between(-100, 100));
	// With r = 100 and s = 100, gy starts at 0.48, gx becomes -0.24 and gy then 0.48 - 0.12 =
	// 0.36, which gives a velocity of (9, -13.5). gy is turned with the new gx, so the order of
	// these lines matters. The 37.5 below is the kick of 15 over gravity's 0.4.
	float s = float(replay.Between(-100, 100));
	float gy = 0.4f + 0.4f * 0.002f * r;
	float gx = -gy * 0.005f * s;
	gy += gx * 0.005f * s;
	const Particle& firework = sim->parts[i];
	EXPECT_EQ(firework.life, replay.Between(18, 27));
	EXPECT_EQ(firework.ctype, 0);
	EXPECT_NEAR(firework.vx, -gx * 37.5f, 1e-3);
	EXPECT_NEAR(firework.vy, -gy * 37.5f, 1e-3);
}

TEST_F(Fireworks, FwrkStaysWaitingWhenItsWayIsBlockedOrGravityIsZero)
{
	int i = Firework(PT_FWRK);
	sim->parts[i].ctype = 1;
	support::Place(*sim, PT_DMND, X, Y - 1);
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].life, 0);

	sim->ClearSim();
	// For FIRW the mode alone still gives a launch in a random direction. Here the element's own
	// gravity is zero as well, which leaves no direction to launch in.
	sim->gravityMode = GRAVITY_MODE_OFF;
	sim->elements[PT_FWRK].Gravity = 0.0f;
	i = Firework(PT_FWRK);
	sim->parts[i].ctype = 1;
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].life, 0);
	EXPECT_EQ(sim->parts[i].vx, 0.0f);
	EXPECT_EQ(sim->parts[i].vy, 0.0f);
}

TEST_F(Fireworks, HotFwrkLaunchesOnlyOnItsDrawAndFlightLivesAreReset)
{
	int i = Firework(PT_FWRK);
	sim->parts[i].temp = 1000.0f;
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(34, 100000);
	});
	support::RunUpdate(*sim, i);
	EXPECT_GE(sim->parts[i].life, 18);
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return !random.Chance(34, 100000);
	});
	int other = Firework(PT_FWRK, X + 50);
	sim->parts[other].temp = 1000.0f;
	support::RunUpdate(*sim, other);
	EXPECT_EQ(sim->parts[other].life, 0);
	sim->parts[other].life = 50;
	support::RunUpdate(*sim, other);
	EXPECT_EQ(sim->parts[other].life, 0);
}

TEST_F(Fireworks, FwrkBurstsIntoFortyEmbersOfOneColour)
{
	int i = Firework(PT_FWRK);
	// A life of 2 makes the next update the burst. The embers take on half the firework's
	// velocity, so vx = 4 shifts them by 2, and that is taken off below before their own speed of
	// 2 to 4.95 is measured.
	sim->parts[i].life = 2;
	sim->parts[i].vx = 4.0f;
	sim->parts[i].dcolour = 0x80FF0000;
	EXPECT_EQ(support::RunUpdate(*sim, i), 1);
	EXPECT_EQ(support::CountOf(*sim, PT_FWRK), 0);
	EXPECT_EQ(Pressure(), 8.0f);
	std::vector<int> embers = Embers();
	ASSERT_EQ(embers.size(), 40u);
	std::set<int> colours;
	for (int e : embers)
	{
		const Particle& ember = sim->parts[e];
		colours.insert(ember.ctype);
		int red = ember.ctype >> 16, green = (ember.ctype >> 8) & 0xFF, blue = ember.ctype & 0xFF;
		EXPECT_TRUE(red >= 11 && green >= 11 && blue >= 11);
		EXPECT_EQ(ember.tmp, 1);
		EXPECT_GE(ember.life, 70);
		EXPECT_LE(ember.life, 109);
		EXPECT_GE(ember.temp, 5750.0f);
		EXPECT_LE(ember.temp, 6249.0f);
		EXPECT_EQ(ember.dcolour, 0x80FF0000u);
		float own = std::hypot(ember.vx - 2.0f, ember.vy);
		EXPECT_GE(own, 2.0f - 1e-4f);
		EXPECT_LE(own, 4.95f + 1e-4f);
	}
	EXPECT_EQ(colours.size(), 1u);
}

TEST_F(Fireworks, FirwLaunchesUpwardBesideFire)
{
	int i = Firework(PT_FIRW);
	support::Place(*sim, PT_FIRE, X + 1, Y + 1);
	EXPECT_EQ(support::RunUpdate(*sim, i), 0);
	const Particle& firework = sim->parts[i];
	EXPECT_EQ(firework.tmp, 1);
	ASSERT_GE(firework.life, 20);
	ASSERT_LE(firework.life, 29);
	EXPECT_NEAR(firework.vy, -(firework.life + 20) * 0.2f, 1e-4);
	EXPECT_EQ(firework.vx, 0.0f);
}

TEST_F(Fireworks, FirwWithoutGravityLaunchesInARandomDirectionAndWithZeroGravityNotAtAll)
{
	sim->gravityMode = GRAVITY_MODE_OFF;
	int i = Firework(PT_FIRW);
	support::Place(*sim, PT_PLSM, X - 1, Y);
	RandomGenerator replay = support::SeedInstance(3);
	support::RunUpdate(*sim, i);
	// The angle is the first draw, in thousandths of a radian, so 0 to 6283 spans a full turn; 0
	// points straight up.
	float angle = float(replay.Between(0, 6283)) * 0.001f;
	const Particle& firework = sim->parts[i];
	float speed = float(firework.life + 20) * 0.2f;
	EXPECT_NEAR(firework.vx, -speed * std::sin(angle), 1e-3);
	EXPECT_NEAR(firework.vy, -speed * std::cos(angle), 1e-3);

	sim->ClearSim();
	// With zero gravity the speed is 0 but the firework still counts as launched, with tmp 1 and a
	// flight life, unlike FWRK, which goes on waiting.
	sim->elements[PT_FIRW].Gravity = 0.0f;
	i = Firework(PT_FIRW);
	support::Place(*sim, PT_PLSM, X - 1, Y);
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].tmp, 1);
	EXPECT_GE(sim->parts[i].life, 20);
	EXPECT_EQ(sim->parts[i].vx, 0.0f);
	EXPECT_EQ(sim->parts[i].vy, 0.0f);
}

TEST_F(Fireworks, RisingFirwClearsItsStagnantFlagThenBursts)
{
	int i = Firework(PT_FIRW);
	sim->parts[i].tmp = 1;
	sim->parts[i].life = 3;
	sim->parts[i].flags = FLAG_STAGNANT | 0x4;
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].flags, 0x4u);
	EXPECT_EQ(sim->parts[i].tmp, 1);
	// tmp is the stage: 1 while rising, 2 when due to burst. A life of 0 only moves it to 2, and
	// the burst takes a further update.
	sim->parts[i].life = 0;
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].tmp, 2);
	EXPECT_EQ(support::RunUpdate(*sim, i), 1);
	std::vector<int> embers = Embers();
	ASSERT_EQ(embers.size(), 40u);
	std::set<int> colours;
	for (int e : embers)
	{
		colours.insert(sim->parts[e].ctype);
	}
	ASSERT_EQ(colours.size(), 1u);
	bool inTable = false;
	for (int k = 0; k < FIREWORK_COLOUR_COUNT; k++)
	{
		inTable |= int(FireworkColour(k)) == *colours.begin();
	}
	EXPECT_TRUE(inTable);
	EXPECT_EQ(Pressure(), 8.0f);
}

TEST_F(Fireworks, BurstsInACrowdedFieldMakeFewerSparksAndStillEnd)
{
	for (int t : { PT_FIRW, PT_FWRK })
	{
		SCOPED_TRACE(t);
		sim->ClearSim();
		int i = Firework(t);
		sim->parts[i].tmp = t == PT_FIRW ? 2 : 0;
		sim->parts[i].life = t == PT_FWRK ? 1 : 0;
		// The firework holds its slot before the field is filled, so exactly five others are free.
		// The burst makes five of its forty embers, frees the firework's own slot without using it
		// for an ember, and still leaves the pressure at 8.
		Crowd(5);
		EXPECT_EQ(support::RunUpdate(*sim, i), 1);
		EXPECT_EQ(Embers().size(), 5u);
		EXPECT_EQ(sim->parts[i].type, 0);
		EXPECT_EQ(Pressure(), 8.0f);
		std::vector<int> offList;
		EXPECT_EQ(test::chain::CheckParticleTable(*sim, offList), "");
	}
}

// Sparks die by their life rules while the slot table is rebuilt; the table must stay whole through it.
TEST_F(Fireworks, LitFireworksBurstWithinBoundedFramesWithFewFreeSlots)
{
	support::SeedInstance(7);
	for (int k = 0; k < 8; k++)
	{
		int i = Firework(PT_FIRW, 60 + 60 * k, 300);
		sim->parts[i].tmp = 1;
		sim->parts[i].life = 25;
		sim->parts[i].vy = -8.0f;
	}
	// Eight bursts want 8 * 40 = 320 embers, far more than the 100 free slots and the eight the
	// fireworks give back, so embers are made and die while the table is nearly full.
	Crowd(100);
	int frames = test::chain::RunChain(*sim, 200, [&] {
		return support::CountOf(*sim, PT_FIRW) == 0 && support::CountOf(*sim, PT_EMBR) == 0;
	});
	EXPECT_GT(frames, 0);
}
}

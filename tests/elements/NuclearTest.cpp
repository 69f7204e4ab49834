// Tests of plutonium, polonium and protons: their records, decay, emission, absorption, what a proton does to the
// particle it flies through, its fusion products and a fusion chain.
#include <cmath>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "ChainTestSupport.h"
#include "RandomStates.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/PLUT.h"
#include "simulation/elements/POLO.h"
#include "simulation/elements/PROT.h"
#include "simulation/elements/SPRK.h"

namespace
{
namespace support = test::element;

constexpr int X = 200;
constexpr int Y = 100;

TEST(NuclearRecords, MatchTheDefinitionTables)
{
	// The proton's record has a default life of 75, yet a created proton starts with 680, because
	// its create callback overrides the default; NewProtonFliesAtSpeedTwoWithItsLife checks the
	// latter.
	support::ExpectRecords({
		{ PT_PLUT, &Element::Element_PLUT, "DEFAULT_PT_PLUT", "PLUT",
			"Plutonium. Heavy, fissile particles. Generates neutrons under pressure.", 0x407020, SC_NUCLEAR, 1, 1,
			TYPE_PART | PROP_NEUTPASS | PROP_RADIOACTIVE, 0.4f, 0.01f, 0.99f, 0.95f, 0.0f, 0.4f, 1.0f, 0.0f, 0.0f, 1,
			0, 0, 0, 0, 0x1FCE00, 90, 251, IPL, NT, IPH, NT, ITL, NT, ITH, NT, &Element_PLUT::update,
			&Element::defaultGraphics, nullptr, 299.15f, 0, 0 },
		{ PT_POLO, &Element::Element_POLO, "DEFAULT_PT_POLO", "POLO",
			"Polonium, highly radioactive. Decays into NEUT and heats up.", 0x506030, SC_NUCLEAR, 1, 1,
			TYPE_PART | PROP_NEUTPASS | PROP_DEADLY | PROP_RADIOACTIVE | PROP_LIFE_DEC, 0.4f, 0.01f, 0.99f, 0.95f,
			0.0f, 0.4f, 1.0f, 0.0f, 0.0f, 1, 0, 0, 1, 0, 0xFF200, 90, 251, IPL, NT, IPH, NT, ITL, NT, 526.95f, PT_LAVA,
			&Element_POLO::update, &Element_POLO::graphics, nullptr, 388.15f, 0, 0 },
		{ PT_PROT, &Element::Element_PROT, "DEFAULT_PT_PROT", "PROT",
			"Protons. Transfer heat to materials, and removes sparks.", 0x990000, SC_NUCLEAR, 1, 1, TYPE_ENERGY, 0.0f,
			0.0f, 1.0f, 1.0f, -0.99f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF, -1, 61, IPL, NT, IPH, NT, ITL,
			NT, ITH, NT, &Element_PROT::update, &Element_PROT::graphics, &Element_PROT::create, 295.15f, 75, 0 },
	});
}

class Nuclear : public testing::Test
{
protected:
	// Returns a reference, so tests both set and read the pressure through it. It covers just the
	// cell holding (X, Y); tests that work 40 pixels to the right index the map themselves.
	float& Pressure()
	{
		return sim->pressureMap[Y / CELL][X / CELL];
	}
	// Creating a proton draws its direction, so tests that need a certain outcome from the update
	// choose their seed after calling this.
	int Proton(float temp = 295.15f, int x = X, int y = Y)
	{
		int i = support::Place(*sim, PT_PROT, x, y);
		sim->parts[i].temp = temp;
		return i;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(Nuclear, PlutoniumDecaysOnlyUnderPositivePressure)
{
	int i = support::Place(*sim, PT_PLUT, X, Y);
	Pressure() = 2.0f;
	// Two draws must both succeed, and at pressure 2 the second is 10 in 1000. The plutonium then
	// becomes the neutron in its own slot.
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(1, 100) && random.Chance(10, 1000);
	});
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].type, PT_NEUT);

	int j = support::Place(*sim, PT_PLUT, X + 40, Y);
	sim->pressureMap[Y / CELL][(X + 40) / CELL] = -3.0f;
	// The first draw is made to succeed here, so the negative pressure is what keeps the plutonium
	// from decaying.
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(1, 100);
	});
	support::RunUpdate(*sim, j);
	EXPECT_EQ(sim->parts[j].type, PT_PLUT);
}

TEST_F(Nuclear, PoloniumEmitsNeutronsThatFlyOnWithTheEnergyParticleOnItsPixel)
{
	int polonium = support::Place(*sim, PT_POLO, X, Y);
	int proton = Proton(1000.0f);
	sim->parts[proton].vx = 3.0f;
	sim->parts[proton].vy = -1.0f;
	// Losing the first draw rules out the rare spontaneous emission, one in 10000. The second, one
	// in 100, is the emission set off by the proton on the pixel.
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return !random.Chance(1, 10000) && random.Chance(1, 100);
	});
	EXPECT_EQ(support::RunUpdate(*sim, polonium), 0);
	// The proton's 1000 K counts twice, next to the polonium's 388.15 K and a fixed 600: 2988.15 /
	// 3 is about 996.05. The grouping of the sum matters, because the result is compared exactly.
	float expected = ((1000.0f + 1000.0f) + (600.0f + 388.15f)) * 0.33333334f;
	// The emission sets life to 15 and counts itself in tmp, while tmp2 counts absorbed protons.
	// The new neutron takes over the proton's velocity and the polonium's new temperature.
	EXPECT_EQ(sim->parts[polonium].life, 15);
	EXPECT_EQ(sim->parts[polonium].tmp, 1);
	EXPECT_EQ(sim->parts[polonium].tmp2, 1) << "and the proton on its pixel is absorbed";
	EXPECT_EQ(sim->parts[proton].type, 0);
	EXPECT_EQ(sim->parts[polonium].temp, expected) << "already above 388.15 K, so no warming";
	ASSERT_EQ(support::CountOf(*sim, PT_NEUT), 1);
	for (int slot = 0; slot <= sim->lastParticleIndex; slot++)
	{
		if (sim->parts[slot].type == PT_NEUT)
		{
			EXPECT_EQ(sim->parts[slot].temp, expected);
			EXPECT_EQ(sim->parts[slot].vx, 3.0f);
			EXPECT_EQ(sim->parts[slot].vy, -1.0f);
		}
	}
}

TEST_F(Nuclear, PoloniumWarmsAndAfterTenProtonsBecomesPlutonium)
{
	int i = support::Place(*sim, PT_POLO, X, Y);
	sim->parts[i].temp = 300.0f;
	// With life left and an empty pixel nothing is emitted, so the change in temperature is the
	// warming of 0.2 K per update alone.
	sim->parts[i].life = 5;
	support::RunUpdate(*sim, i);
	EXPECT_FLOAT_EQ(sim->parts[i].temp, 300.2f);
	sim->parts[i].tmp2 = 10;
	EXPECT_EQ(support::RunUpdate(*sim, i), 1);
	EXPECT_EQ(sim->parts[i].type, PT_PLUT);
	// The mean is taken from 300.2, not 300.4, so the change to plutonium comes before another
	// warming step and ends the update: (300.2 + 600) / 2 = 450.1.
	EXPECT_FLOAT_EQ(sim->parts[i].temp, (300.2f + 600.0f) * 0.5f);
}

TEST_F(Nuclear, NewProtonFliesAtSpeedTwoWithItsLife)
{
	// The seed is set before the proton is made because the launch itself is under test. One draw
	// picks one of 36 directions about ten degrees apart; speed and life are fixed.
	RandomGenerator replay = support::SeedInstance(6);
	int i = Proton();
	float angle = float(replay.Between(0, 35)) * 0.17453f;
	EXPECT_EQ(sim->parts[i].life, 680);
	EXPECT_EQ(sim->parts[i].vx, 2.0f * std::cos(angle));
	EXPECT_EQ(sim->parts[i].vy, 2.0f * std::sin(angle));
}

// Over an empty pixel life falls by one per update, and the proton is removed when it reaches 0,
// reported by the return value 1. Over stone, life stays at 2 and the stone moves a quarter of the
// gap: 300 + (700 - 300) / 4 = 400.
TEST_F(Nuclear, ProtonAgesOnlyOverEmptyPixels)
{
	int i = Proton();
	sim->parts[i].life = 2;
	EXPECT_EQ(support::RunUpdate(*sim, i), 0);
	EXPECT_EQ(sim->parts[i].life, 1);
	EXPECT_FLOAT_EQ(Pressure(), -0.003f);
	EXPECT_EQ(support::RunUpdate(*sim, i), 1);
	EXPECT_EQ(sim->parts[i].type, 0);

	int stone = support::Place(*sim, PT_STNE, X + 40, Y);
	sim->parts[stone].temp = 300.0f;
	int j = Proton(700.0f, X + 40, Y);
	sim->parts[j].life = 2;
	support::RunUpdate(*sim, j);
	EXPECT_EQ(sim->parts[j].life, 2);
	EXPECT_EQ(sim->parts[stone].temp, 400.0f) << "a quarter of the way to the proton's temperature";
}

// A negative expected life or temperature means that the row does not check it. Each update lowers
// the pressure by 0.003, and burning wood adds 1, hence 0.997. A spark turns back into metal with
// 44 added to its life, 3 to 47, and an idle conductor gains 40, 2 to 42. Wireless skips the
// quarter-way heat exchange and moves in steps of 100 or 1000 that depend on the proton's
// temperature.
TEST_F(Nuclear, ProtonActsOnWhatItFliesThrough)
{
	struct Case
	{
		const char* name;
		int target;
		int life;
		float protonTemp, targetTemp;
		int expectedType, expectedLife;
		float expectedTemp, expectedPressure;
	};
	for (Case row : {
			 Case{ "spark back to metal", PT_SPRK, 3, 295.15f, 295.15f, PT_METL, 47, 295.15f, -0.003f },
			 Case{ "idle conductor energised", PT_METL, 2, 295.15f, 295.15f, PT_METL, 42, 295.15f, -0.003f },
			 Case{ "busy conductor not", PT_METL, 5, 295.15f, 295.15f, PT_METL, 5, 295.15f, -0.003f },
			 Case{ "hot proton burns wood", PT_WOOD, 0, 773.2f, 295.15f, PT_FIRE, -1, -1.0f, 0.997f },
			 Case{ "at 773.15 K it does not", PT_WOOD, 0, 773.15f, 373.15f, PT_WOOD, 0, 473.15f, -0.003f },
			 Case{ "cold wireless cooled", PT_WIFI, 0, 200.0f, 500.0f, PT_WIFI, 0, 400.0f, -0.003f },
			 Case{ "colder wireless cooled more", PT_WIFI, 0, 100.0f, 5000.0f, PT_WIFI, 0, 4000.0f, -0.003f },
			 Case{ "warm wireless left", PT_WIFI, 0, 300.0f, 500.0f, PT_WIFI, 0, 500.0f, -0.003f },
			 Case{ "warm wireless warmed", PT_WIFI, 0, 400.0f, 500.0f, PT_WIFI, 0, 600.0f, -0.003f },
			 Case{ "hot wireless heated", PT_WIFI, 0, 500.0f, 500.0f, PT_WIFI, 0, 1500.0f, -0.003f },
		 })
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int target = support::Place(*sim, row.target == PT_SPRK ? PT_METL : row.target, X, Y);
		// A spark has to sit on a conductor, so metal is placed first and then sparked. Life and
		// temperature are written afterwards so that the row's values stand.
		if (row.target == PT_SPRK)
		{
			Element_SPRK::sparkPlain(sim.get(), target, X, Y);
		}
		sim->parts[target].life = row.life;
		sim->parts[target].temp = row.targetTemp;
		int i = Proton(row.protonTemp);
		EXPECT_EQ(support::RunUpdate(*sim, i), 0);
		EXPECT_EQ(sim->parts[target].type, row.expectedType);
		if (row.expectedLife >= 0)
		{
			EXPECT_EQ(sim->parts[target].life, row.expectedLife);
			EXPECT_EQ(sim->parts[target].ctype, 0);
		}
		if (row.expectedTemp >= 0.0f)
		{
			EXPECT_FLOAT_EQ(sim->parts[target].temp, row.expectedTemp);
		}
		EXPECT_FLOAT_EQ(Pressure(), row.expectedPressure);
	}
}

TEST_F(Nuclear, ProtonMarksExoticMatterAndMayTurnIntoLightInLiquidCrystal)
{
	int exotic = support::Place(*sim, PT_EXOT, X, Y);
	support::RunUpdate(*sim, Proton());
	EXPECT_EQ(sim->parts[exotic].ctype, PT_PROT);

	sim->ClearSim();
	int crystal = support::Place(*sim, PT_LCRY, X, Y);
	// A crystal with this life lets the proton turn into light at one in ten. The change happens
	// in the proton's own slot and doubles its life, 100 to 200.
	sim->parts[crystal].life = 6;
	int i = Proton();
	sim->parts[i].life = 100;
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(1, 10);
	});
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].type, PT_PHOT);
	EXPECT_EQ(sim->parts[i].life, 200);
	EXPECT_EQ(sim->parts[i].ctype, 0x3FFFFFFF);
}

TEST_F(Nuclear, DeuteriumFusesIntoHotProtons)
{
	int deuterium = support::Place(*sim, PT_DEUT, X, Y);
	sim->parts[deuterium].life = 150;
	int i = Proton();
	// Cut to a whole number, 1.5 supplies the 1 that is taken from 4 below, so higher pressure
	// works against this fusion.
	Pressure() = 1.5f;
	// numerator 150 / 100 + (4 - 1) = 4
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(4, 200);
	});
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[deuterium].type == PT_DEUT, false);
	EXPECT_EQ(support::CountOf(*sim, PT_DEUT), 0);
	// Life 150 gives 150 / 50 = 3 protons, and the one that started the fusion survives. Where the
	// neutron burst raises the pressure, this one lowers it by 6 per proton, 18 in all.
	EXPECT_EQ(support::CountOf(*sim, PT_PROT), 1 + 3);
	for (int slot = 0; slot <= sim->lastParticleIndex; slot++)
	{
		if (sim->parts[slot].type == PT_PROT && slot != i)
		{
			EXPECT_EQ(sim->parts[slot].temp, 9999.0f);
		}
	}
	EXPECT_FLOAT_EQ(Pressure(), 1.5f - 0.003f - 18.0f);
}

// The proton's tmp picks the product and also sets its temperature, 100 K per unit held between 0
// and 9999: 51 gives 5100, -5 gives 0 and 101 already reaches the top.
TEST_F(Nuclear, GatheredEnergyChoosesTheFusionProduct)
{
	struct Case
	{
		int tmp, product;
		float temp;
	};
	for (Case row : { Case{ 10, PT_NBLE, 1000.0f }, Case{ -5, PT_NBLE, 0.0f }, Case{ 51, PT_CO2, 5100.0f },
			 Case{ 101, PT_O2, 9999.0f }, Case{ 300, PT_PLSM, 9999.0f }, Case{ 311, PT_POLO, 9999.0f },
			 Case{ 421, PT_URAN, 9999.0f }, Case{ 701, PT_PLUT, 9999.0f }, Case{ 500001, PT_SING, 9999.0f } })
	{
		SCOPED_TRACE(row.tmp);
		sim->ClearSim();
		int i = Proton();
		sim->parts[i].tmp = row.tmp;
		RandomGenerator replay = support::SeedInstance(row.tmp + 1000);
		EXPECT_EQ(support::RunUpdate(*sim, i), 1);
		// The row offset is drawn before the column offset; swapping the two would look at the
		// wrong pixel. Energy particles are listed in photons and others in pmap, so the lookup
		// tries both.
		int dy = replay.Between(-1, 1);
		int dx = replay.Between(-1, 1);
		uint32_t entry = sim->photons[Y + dy][X + dx] ? sim->photons[Y + dy][X + dx] : sim->pmap[Y + dy][X + dx];
		ASSERT_EQ(PmapType(entry), row.product);
		if (row.product != PT_SING)
		{
			EXPECT_EQ(sim->parts[PmapIndex(entry)].temp, row.temp);
		}
		EXPECT_EQ(support::CountOf(*sim, PT_PROT), 0);
	}
}

// The squared speeds are added: 2.0 against 2.0 gives 8, too little, while 2.5 against 2.0 gives
// 10.25 and fuses. The updated proton disappears and the other keeps the sum, cut to 10, in its
// tmp, the value from which the product test above makes noble gas.
TEST_F(Nuclear, ProtonsMeetingHeadOnFuseOnlyWithEnoughEnergy)
{
	struct Case
	{
		float speed;
		bool fuses;
	};
	for (Case row : { Case{ 2.0f, false }, Case{ 2.5f, true } })
	{
		SCOPED_TRACE(row.speed);
		sim->ClearSim();
		int i = Proton();
		sim->parts[i].vx = row.speed;
		sim->parts[i].vy = 0.0f;
		int other = Proton();
		sim->parts[other].vx = -2.0f;
		sim->parts[other].vy = 0.0f;
		EXPECT_EQ(support::RunUpdate(*sim, i), row.fuses ? 1 : 0);
		EXPECT_EQ(sim->parts[other].tmp, row.fuses ? 10 : 0);
		EXPECT_EQ(sim->parts[i].type, row.fuses ? 0 : PT_PROT);
	}
}

TEST_F(Nuclear, ProtonFusionChainEndsWithinBoundedFrames)
{
	// Seeding comes before the protons are launched, so their directions and the whole run repeat
	// exactly.
	support::SeedInstance(21);
	for (int x = X; x < X + 10; x++)
	{
		for (int y = Y; y < Y + 10; y++)
		{
			// At one proton per 50 of life, as in the fusion test above, a life of 2000 can
			// release 40 protons, so the reaction feeds itself. The run has 1500 frames to reach a
			// state with no proton left.
			sim->parts[support::Place(*sim, PT_DEUT, x, y)].life = 2000;
		}
	}
	for (int k = 0; k < 10; k++)
	{
		Proton(295.15f, X + k, Y + 5);
	}
	int frames = test::chain::RunChain(*sim, 1500, [&] { return support::CountOf(*sim, PT_PROT) == 0; });
	EXPECT_GT(frames, 0);
}
}

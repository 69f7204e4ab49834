// Tests of the neutron NEUT: its record, launch and look, its reaction table and the two fissions.
#include <cmath>

#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/NEUT.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;

TEST(NeutRecord, MatchesTheDefinitionTable)
{
	test::element::ExpectRecords({
		test::element::ElementRow{{PT_NEUT, &Element::Element_NEUT, "DEFAULT_PT_NEUT", "NEUT",
									  "Neutrons. Interact with matter in odd ways.", 0x20E0FF, SC_NUCLEAR, 1, 1,
									  TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 0, 0, 1, 1, -0.99f, 0, 1, 0.01f,
									  0.002f, 0, 0, 0, 0, 0, 0x3FFFFFFF, -1, 60, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			&Element_NEUT::update, &Element_NEUT::graphics, &Element_NEUT::create, 299.15f, 0, 0},
	});
}

// The simulation pointer is null and the particle zeroed, so the callback must work from its
// reference arguments alone. FIRE_ADD is added to the mode it was handed and the particle's own
// green stays as it was.
TEST(NeutGraphics, AddsACyanGlowKeptForTheElement)
{
	Particle neutron = {};
	int mode = PMODE_FLAT, cola = 255, colr = 0x20, colg = 0xE0, colb = 0xFF, firea = 0, firer = 0, fireg = 0, fireb = 0;
	EXPECT_EQ(Element_NEUT::graphics(nullptr, &neutron, 0, 0, mode, cola, colr, colg, colb, firea, firer, fireg, fireb), 1);
	EXPECT_EQ(mode, PMODE_FLAT | FIRE_ADD);
	EXPECT_EQ(firea, 120);
	EXPECT_EQ(firer, 10);
	EXPECT_EQ(fireg, 80);
	EXPECT_EQ(fireb, 120);
	EXPECT_EQ(colg, 0xE0);
}

class Neutrons : public Circuit
{
protected:
	void SetUp() override
	{
		Circuit::SetUp();
		for (int t : {PT_FWRK, PT_DSTW, PT_GAS, PT_GOO, PT_ICEI, PT_SNOW, PT_OIL, PT_DESL, PT_GUNP, PT_NITR, PT_PLEX,
				 PT_PLUT, PT_PLNT, PT_ACID, PT_ISOZ, PT_YEST, PT_WOOD, PT_TTAN, PT_EXOT, PT_RFRG, PT_CAUS, PT_BCOL,
				 PT_DEUT, PT_LAVA, PT_URAN})
		{
			test::DefineElement(*sim, t, TYPE_PART | PROP_NEUTPASS, 90);
		}
		sim->InitCanMove();
	}
	int Neutron(int x, int y)
	{
		int i = sim->CreatePart(-3, x, y, PT_NEUT);
		// A non-fatal check, because GoogleTest's ASSERT macros cannot be used in a function that
		// returns a value.
		EXPECT_GE(i, 0);
		return i;
	}
	// Seeds the generator so that the first chance drawn comes out as wanted and returns a replaying copy.
	RandomGenerator SeedChance(int numerator, int denominator, bool wanted)
	{
		// The predicate must draw with the same numerator and denominator as the update will, or
		// the seed proves nothing about that reaction. The search uses up draws, so the generator
		// is seeded afresh afterwards.
		int32_t seed = test::element::SeedWhere(
			[&](RandomGenerator& random) { return random.Chance(numerator, denominator) == wanted; });
		return test::element::SeedInstance(seed);
	}
};

TEST_F(Neutrons, StartInARandomDirectionAtARandomSpeed)
{
	// Creation draws speed, angle and life in that order, and the replay must follow it. Speed
	// runs from 128 * 0.007874016, about 1.01, to about 2.01; the angle is whole degrees turned
	// into radians. The final comparison of generators shows that creation makes no further draw.
	RandomGenerator replay = test::element::SeedInstance(11);
	const Particle& neutron = sim->parts[Neutron(X, Y)];
	float speed = replay.Between(128, 255) * 0.007874016f;
	float angle = replay.Between(0, 359) * 0.01745328f;
	EXPECT_EQ(neutron.life, replay.Between(480, 959));
	EXPECT_EQ(neutron.vx, speed * std::cos(angle));
	EXPECT_EQ(neutron.vy, speed * std::sin(angle));
	EXPECT_EQ(RandomGenerator::Instance(), replay);
}

TEST_F(Neutrons, TransmuteNeighboursByTheirRowsChance)
{
	// Each row gives the chance as numerator in denominator, so 3 in 200 is 1.5 percent, and the
	// type the neighbour has after a success.
	struct Row
	{
		int element, numerator, denominator, becomes;
	} rows[] = {
		{PT_DUST, 1, 20, PT_FWRK},
		{PT_WATR, 3, 20, PT_DSTW},
		{PT_OIL, 3, 200, PT_GAS},
		{PT_DESL, 3, 200, PT_GAS},
		{PT_GUNP, 3, 200, PT_DUST},
		{PT_NITR, 3, 200, PT_DESL},
		{PT_PLEX, 3, 200, PT_GOO},
		{PT_PLNT, 1, 20, PT_WOOD},
		{PT_COAL, 1, 20, PT_WOOD},
		{PT_ACID, 1, 20, PT_ISOZ},
		{PT_DYST, 3, 200, PT_YEST},
		{PT_BCOL, 1, 20, PT_SAWD},
	};
	for (const Row& row : rows)
	{
		for (bool succeeds : {true, false})
		{
			sim->ClearSim();
			int neutron = Neutron(X, Y);
			int target = Place(row.element, X + 1, Y - 1);
			// Seeding comes after the neutron is made, because its launch draws from the same
			// generator and would use up the chosen chance.
			SeedChance(row.numerator, row.denominator, succeeds);
			EXPECT_EQ(Update(neutron), 0);
			EXPECT_EQ(sim->parts[target].type, succeeds ? row.becomes : row.element) << row.element << " " << succeeds;
		}
	}
}

TEST_F(Neutrons, AlwaysTurnYeastAndRefrigerantAndSetFireworksAndExotic)
{
	int neutron = Neutron(X, Y);
	int yeast = Place(PT_YEST, X - 1, Y);
	test::element::SeedInstance(1);
	Update(neutron);
	EXPECT_EQ(sim->parts[yeast].type, PT_DYST);

	sim->ClearSim();
	neutron = Neutron(X, Y);
	// The refrigerant shares the neutron's own pixel, so this also covers the centre of the
	// scanned square. Losing the one in two draw gives PT_CAUS; the winning side is not tested
	// here.
	int refrigerant = Place(PT_RFRG, X, Y);
	test::circuit::SeedMixed(
		test::circuit::MixedSeedWhere([](RandomGenerator& random) { return !random.Chance(1, 2); }));
	Update(neutron);
	EXPECT_EQ(sim->parts[refrigerant].type, PT_CAUS);

	sim->ClearSim();
	neutron = Neutron(X, Y);
	int firework = Place(PT_FWRK, X + 1, Y);
	int exotic = Place(PT_EXOT, X + 1, Y + 1);
	// Both neighbours react with one chance in twenty, so two successes in a row serve them
	// whichever is scanned first.
	int32_t seed = test::circuit::MixedSeedWhere(
		[](RandomGenerator& random) { return random.Chance(1, 20) && random.Chance(1, 20); });
	test::circuit::SeedMixed(seed);
	Update(neutron);
	EXPECT_EQ(sim->parts[firework].ctype, PT_DUST);
	EXPECT_EQ(sim->parts[exotic].life, 1500);
}

TEST_F(Neutrons, WaterIceAndSnowSlowThemOncePerNeighbour)
{
	int neutron = Neutron(X, Y);
	sim->parts[neutron].vx = 2.0f;
	sim->parts[neutron].vy = -1.0f;
	Place(PT_WATR, X - 1, Y - 1);
	Place(PT_ICEI, X, Y + 1);
	// The water's own chance of 3 in 20 has to fail, so that it stays water and the test sees just
	// the slowing. Two neighbours then take 2.0 to 1.99 and on to 1.98005. Each step is rounded to
	// float separately, as the comparison is exact.
	SeedChance(3, 20, false);
	Update(neutron);
	float once = float(2.0f * 0.995);
	EXPECT_EQ(sim->parts[neutron].vx, float(once * 0.995));
	EXPECT_EQ(sim->parts[neutron].vy, float(float(-1.0f * 0.995) * 0.995));
}

// The neutron reacts with all nine pixels around and under it, and with no pixel further off.
TEST_F(Neutrons, IceSlowsThemOnAnyOfTheNinePixelsButNotFromTwoAway)
{
	for (const test::element::OffsetFromCentre& row : test::element::SQUARE_OF_ONE_AND_BEYOND)
	{
		SCOPED_TRACE(testing::Message() << row.dx << ", " << row.dy);
		sim->ClearSim();
		Place(PT_ICEI, X + row.dx, Y + row.dy);
		int neutron = Neutron(X, Y);
		sim->parts[neutron].vx = 2.0f;
		sim->parts[neutron].vy = -1.0f;
		Update(neutron);
		EXPECT_EQ(sim->parts[neutron].vx, row.inSquareOfOne ? float(2.0f * 0.995) : 2.0f);
		EXPECT_EQ(sim->parts[neutron].vy, row.inSquareOfOne ? float(-1.0f * 0.995) : -1.0f);
	}
}

TEST_F(Neutrons, TitaniumAbsorbsAfterEarlierNeighboursReacted)
{
	int neutron = Neutron(X, Y);
	int yeast = Place(PT_YEST, X - 1, Y);
	Place(PT_TTAN, X + 1, Y);
	// Yeast turns without a chance, so the first draw belongs to the titanium. The yeast lies at
	// the lower x and has already changed when the neutron is absorbed, and the return value 1
	// reports that the neutron is gone.
	SeedChance(1, 20, true);
	EXPECT_EQ(Update(neutron), 1);
	EXPECT_EQ(sim->parts[neutron].type, 0);
	EXPECT_EQ(sim->parts[yeast].type, PT_DYST);
}

// The fission chance is 3 plus the pressure cut to a whole number, in 1000. At -3.5 that is 3 - 3
// = 0, a draw that cannot succeed; at -4 it is -1 and nothing is drawn. Comparing generator states
// tells the two apart, since the plutonium survives in both.
TEST_F(Neutrons, PlutoniumFissionsByPressure)
{
	struct Case
	{
		float pressure;
		bool draws;
	} cases[] = {{-3.5f, true}, {-4.0f, false}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int neutron = Neutron(X, Y);
		int plutonium = Place(PT_PLUT, X + 1, Y);
		Pressure(X, Y) = c.pressure;
		RandomGenerator before = test::element::SeedInstance(3);
		Update(neutron);
		EXPECT_EQ(sim->parts[plutonium].type, PT_PLUT);
		EXPECT_EQ(RandomGenerator::Instance() != before, c.draws) << c.pressure;
	}
}

TEST_F(Neutrons, PlutoniumMeltsBackIntoItselfOrSplitsOffANeutron)
{
	int neutron = Neutron(X, Y);
	int plutonium = Place(PT_PLUT, X + 1, Y);
	// Pressure 994 gives a numerator of 3 + 994 = 997. The seed then wins three draws: the fission
	// itself, one in three for melting, and two in three for lava that remembers plutonium in its
	// ctype.
	Pressure(X, Y) = 997.0f - 3.0f;
	float pressureBefore = Pressure(X, Y);
	int32_t seed = test::circuit::MixedSeedWhere([](RandomGenerator& random) {
		return random.Chance(997, 1000) && random.Chance(1, 3) && random.Chance(2, 3);
	});
	test::circuit::SeedMixed(seed);
	Update(neutron);
	const Particle& lava = sim->parts[plutonium];
	EXPECT_EQ(lava.type, PT_LAVA);
	EXPECT_EQ(lava.ctype, PT_PLUT);
	EXPECT_EQ(lava.tmp, 100);
	EXPECT_EQ(lava.temp, 9999.0f);
	EXPECT_EQ(Pressure(X, Y), pressureBefore + 10.0f);

	sim->ClearSim();
	neutron = Neutron(X, Y);
	sim->parts[neutron].vx = 1.0f;
	sim->parts[neutron].vy = 0.5f;
	plutonium = Place(PT_PLUT, X + 1, Y);
	Pressure(X, Y) = 997.0f - 3.0f;
	seed = test::circuit::MixedSeedWhere(
		[](RandomGenerator& random) { return random.Chance(997, 1000) && !random.Chance(1, 3); });
	// Losing the one in three draw turns the plutonium's slot into a neutron. It launches with the
	// usual speed and angle draws, keeps a quarter of that velocity and adds the velocity of the
	// neutron that hit it. The life draw that follows is not replayed, as the generators are not
	// compared here.
	RandomGenerator replay = test::circuit::SeedMixed(seed);
	Update(neutron);
	replay.Chance(997, 1000);
	replay.Chance(1, 3);
	float speed = replay.Between(128, 255) * 0.007874016f;
	float angle = replay.Between(0, 359) * 0.01745328f;
	const Particle& split = sim->parts[plutonium];
	EXPECT_EQ(split.type, PT_NEUT);
	EXPECT_EQ(split.vx, speed * std::cos(angle) * 0.25f + 1.0f);
	EXPECT_EQ(split.vy, speed * std::sin(angle) * 0.25f + 0.5f);
}

// The burst gives one neutron per 50 of life in whole numbers, and at least one: 99 gives 1, 150
// gives 3, 17000 gives 340. Life also heats them, so life 0 keeps the deuterium's 300 K while the
// other cases end at 9999.
TEST_F(Neutrons, DeuteriumBurstsIntoHotNeutronsByItsLife)
{
	struct Case
	{
		int life;
		float temp;
		int neutrons;
		float neutronTemp;
	} cases[] = {{0, 300.0f, 1, 300.0f}, {99, 300.0f, 1, 9999.0f}, {150, 10.0f, 3, 9999.0f}, {17000, 300.0f, 340, 9999.0f}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int neutron = Neutron(X, Y);
		int deuterium = Place(PT_DEUT, X + 1, Y + 1);
		sim->parts[deuterium].life = c.life;
		sim->parts[deuterium].temp = c.temp;
		Pressure(X, Y) = 2000.0f;
		// Read at the deuterium's pixel, where the burst adds 6 per neutron: three neutrons add
		// 18.
		float pressureBefore = Pressure(X + 1, Y + 1);
		test::element::SeedInstance(1);
		Update(neutron);
		// The freed slot may be taken by one of the new neutrons, so the check asks just that it
		// is no longer deuterium.
		EXPECT_EQ(sim->parts[deuterium].type == PT_DEUT, false);
		EXPECT_EQ(test::element::CountOf(*sim, PT_NEUT), 1 + c.neutrons) << c.life;
		EXPECT_EQ(Pressure(X + 1, Y + 1), pressureBefore + c.neutrons * 6.0f) << c.life;
		uint32_t entry = sim->photons[Y + 1][X + 1];
		ASSERT_EQ(PmapType(entry), PT_NEUT);
		EXPECT_EQ(sim->parts[PmapIndex(entry)].temp, c.neutronTemp) << c.life;
	}
}
}

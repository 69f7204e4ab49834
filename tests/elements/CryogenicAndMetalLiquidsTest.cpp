// Tests of liquid nitrogen, liquid oxygen, liquid rubidium, mercury and molten wax: their records and mercury's
// volume that follows its temperature.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "MatterRecordRows.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/MERC.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;

// Mercury's is the only row with an update callback; the other four depend on their table values
// alone. Nitrogen's high transition is PT_NONE, which is why it disappears on boiling, while
// oxygen turns into O2.
TEST(CryogenicAndMetalLiquidRecords, MatchTheDefinitionTables)
{
	test::matter::ExpectRecords({
		{ PT_LNTG, &Element::Element_LNTG, "DEFAULT_PT_LNTG", "LN2",
			"Liquid Nitrogen. Very cold, disappears whenever it touches anything warmer.", 0x80A0DF, SC_LIQUID, 1, 1,
			TYPE_LIQUID, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 2, 0, 0, 0, 0, 0x3FFFFFFF, 30, 70,
			-257.0f, NT, 257.0f, NT, 63.0f, PT_NICE, 77.0f, PT_NONE, nullptr, &Element::defaultGraphics, nullptr,
			70.15f, 0, 0, 0 },
		{ PT_LO2, &Element::Element_LO2, "DEFAULT_PT_LO2", "LOXY", "Liquid Oxygen. Very cold. Reacts with fire.",
			0x80A0EF, SC_LIQUID, 1, 1, TYPE_LIQUID, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 2, 5000, 0,
			0, 0, 0x3FFFFFFF, 30, 70, -257.0f, NT, 257.0f, NT, -1.0f, NT, 90.1f, PT_O2, nullptr,
			&Element::defaultGraphics, nullptr, 80.0f, 0, 0, 0 },
		{ PT_LRBD, &Element::Element_LRBD, "DEFAULT_PT_LRBD", "LRBD", "Liquid Rubidium.", 0xAAAAAA, SC_EXPLOSIVE, 1, 1,
			TYPE_LIQUID | PROP_CONDUCTS | PROP_LIFE_DEC, 0.3f, 0.02f, 0.95f, 0.8f, 0.0f, 0.15f, 1.0f, 0.0f, 0.000001f,
			2, 1000, 1, 0, 2, 0x3FFFFFFF, 45, 170, -257.0f, NT, 257.0f, NT, 311.0f, PT_RBDM, 961.0f, PT_FIRE, nullptr,
			&Element::defaultGraphics, nullptr, 340.15f, 0, 0, 0 },
		{ PT_MERC, &Element::Element_MERC, "DEFAULT_PT_MERC", "MERC",
			"Mercury. Volume changes with temperature, Conductive.", 0x736B6D, SC_LIQUID, 1, 1,
			TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTABSORB | PROP_LIFE_DEC, 0.4f, 0.04f, 0.94f, 0.8f, 0.0f, 0.3f, 1.0f,
			0.0f, 0.0f, 2, 0, 0, 0, 20, 0x3FFFFFFF, 91, 251, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT,
			&Element_MERC::update, &Element::defaultGraphics, nullptr, 295.15f, 0, 0, 10 },
		{ PT_MWAX, &Element::Element_MWAX, "DEFAULT_PT_MWAX", "MWAX", "Liquid Wax. Hardens into WAX at 45 degrees.",
			0xE0E0AA, SC_LIQUID, 1, 1, TYPE_LIQUID, 0.3f, 0.02f, 0.95f, 0.8f, 0.0f, 0.15f, 1.0f, 0.0f, 0.000001f, 2, 5,
			0, 0, 2, 0x3FFFFFFF, 25, 44, -257.0f, NT, 257.0f, NT, 318.0f, PT_WAX, 673.0f, PT_FIRE, nullptr,
			&Element::defaultGraphics, nullptr, 323.15f, 0, 0, 0 },
	});
}

struct BoilingCase
{
	float temperature, pressure;
	bool boils;
};

// Liquid nitrogen's boiling point rises with pressure: the core tests temp - 2 x pressure against 77 K, in the frames
// in which the particle's heat step runs (chance 70 in 250), so a few dozen frames settle it.
TEST(LiquidNitrogen, BoilsAwayFrom77KelvinLessTwiceThePressure)
{
	// The rows sit on either side of the limit: 76 + 2 = 78 boils, 78 - 2 = 76 does not, exactly
	// 77 boils and 76 without pressure does not.
	for (const BoilingCase& row : { BoilingCase{ 76.0f, -1.0f, true }, BoilingCase{ 78.0f, 1.0f, false },
			 BoilingCase{ 77.0f, 0.0f, true }, BoilingCase{ 76.0f, 0.0f, false } })
	{
		SCOPED_TRACE(testing::Message() << row.temperature << " K at pressure " << row.pressure);
		std::unique_ptr<Simulation> sim = test::MakeSimulation();
		int nitrogen = support::Place(*sim, PT_LNTG, X, Y);
		sim->parts[nitrogen].temp = row.temperature;
		// Every cell gets the same pressure, so the liquid meets it in whichever cell it drifts
		// into.
		for (int cy = 0; cy < YCELLS; cy++)
		{
			for (int cx = 0; cx < XCELLS; cx++)
			{
				sim->pressureMap[cy][cx] = row.pressure;
			}
		}
		support::SeedInstance(1);
		// The chance that the heat step is missed 40 times running is 0.72 to the power of 40,
		// about two in a million, and the fixed seed makes the result repeatable.
		for (int frame = 0; frame < 40; frame++)
		{
			sim->BeginFrame();
			sim->UpdateParticles(0, MAX_PARTICLES);
			sim->EndFrame();
		}
		EXPECT_EQ(sim->parts[nitrogen].type, row.boils ? 0 : PT_LNTG);
	}
}

// A mercury particle walled in by diamond on every side but those the test opens.
class Mercury : public testing::Test
{
protected:
	void SetUp() override
	{
		mercury = support::Place(*sim, PT_MERC, X, Y);
	}

	// With the eight neighbours filled, mercury has no empty pixel to release into. Tests that
	// need this call it themselves; SetUp leaves the surroundings open.
	void WallIn()
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				if (dx || dy)
				{
					support::Place(*sim, PT_DMND, X + dx, Y + dy);
				}
			}
		}
	}

	Particle& Self()
	{
		return sim->parts[mercury];
	}

	// Member initialisers run before SetUp, so the simulation is ready when the mercury is placed,
	// and each test gets its own.
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	int mercury = -1;
};

// At 9999 K the capacity is 10000 / 10000 - 1 = 0, so the whole store of 10 is surplus. Eight
// empty neighbours take one particle each, giving nine in all.
TEST_F(Mercury, At9999KelvinItReleasesOneParticlePerEmptyNeighbour)
{
	Self().temp = 9999.0f;
	Self().tmp = 10;
	Self().dcolour = 0x80FF0000;
	support::SeedInstance(1);
	EXPECT_EQ(support::RunUpdate(*sim, mercury), 0);
	EXPECT_EQ(support::CountOf(*sim, PT_MERC), 9);
	int units = 0;
	for (int i = 0; i <= sim->lastParticleIndex; i++)
	{
		const Particle& p = sim->parts[i];
		if (p.type == PT_MERC)
		{
			// A particle counts as one unit plus its store. At the start that is 1 + 10 = 11, and
			// the sum must stay the same however the units are spread over the nine.
			units += 1 + p.tmp;
		}
		if (p.type == PT_MERC && i != mercury)
		{
			EXPECT_EQ(p.temp, 9999.0f);
			EXPECT_EQ(p.dcolour, 0x80FF0000u);
		}
	}
	EXPECT_EQ(units, 11) << "releasing moves units, it makes none";
}

TEST_F(Mercury, AWalledInParticleKeepsItsSurplus)
{
	WallIn();
	Self().temp = 9999.0f;
	Self().tmp = 10;
	support::RunUpdate(*sim, mercury);
	EXPECT_EQ(Self().tmp, 10);
	EXPECT_EQ(support::CountOf(*sim, PT_MERC), 1);
}

struct StoreCase
{
	const char* what;
	float temperature;
	int tmp;
	float temperatureAfter;
	int tmpAfter;
};

// A temperature of -1 would make the divisor t + 1 zero, and one that is not a number has no whole
// value to divide by, so both have to become 0 before the capacity is worked out. The wall keeps
// the overfull store from being released, so what is left shows the limit alone.
TEST_F(Mercury, TheStoreIsKeptWithin0To10000AndColdOrBrokenTemperaturesCountAsZero)
{
	WallIn();
	for (const StoreCase& row : {
			 StoreCase{ "a negative store", 295.15f, -5, 295.15f, 0 },
			 StoreCase{ "an overfull store", 295.15f, 20000, 295.15f, 10000 },
			 StoreCase{ "temperature -1", -1.0f, 3, 0.0f, 3 },
			 StoreCase{ "temperature -5", -5.0f, 3, 0.0f, 3 },
			 StoreCase{ "temperature not a number", std::numeric_limits<float>::quiet_NaN(), 3, 0.0f, 3 },
		 })
	{
		SCOPED_TRACE(row.what);
		Self().temp = row.temperature;
		Self().tmp = row.tmp;
		support::RunUpdate(*sim, mercury);
		EXPECT_EQ(Self().temp, row.temperatureAfter);
		EXPECT_EQ(Self().tmp, row.tmpAfter);
	}
}

// The capacity at a temperature t is 10000 / (t + 1) - 1, rounded up with chance (10000 mod (t + 1)) / (t + 1): a
// store at the capacity neither releases nor swallows, one below swallows.
struct CapacityCase
{
	float temperature;
	int tmp;
	// The whole part of t + 1, so 295.15 K gives 296.
	uint32_t roundingDenominator;
	bool releasesWhenNotRoundedUp;
};

// The rows come in pairs, a store at the capacity and one above it. For 295.15 K, 10000 / 296 is
// 33, so the capacity is 32: a store of 32 stays and 33 releases.
TEST_F(Mercury, ItReleasesOnlyAboveTheCapacityOfItsTemperature)
{
	for (const CapacityCase& row : { CapacityCase{ 9.0f, 999, 10, false }, CapacityCase{ 9.0f, 1000, 10, true },
			 CapacityCase{ 295.15f, 32, 296, false }, CapacityCase{ 295.15f, 33, 296, true },
			 CapacityCase{ 1000.0f, 8, 1001, false }, CapacityCase{ 1000.0f, 9, 1001, true },
			 CapacityCase{ 0.0f, 9999, 1, false }, CapacityCase{ 0.0f, 10000, 1, true } })
	{
		SCOPED_TRACE(testing::Message() << row.temperature << " K, store " << row.tmp);
		std::unique_ptr<Simulation> fresh = test::MakeSimulation();
		int i = support::Place(*fresh, PT_MERC, X, Y);
		fresh->parts[i].temp = row.temperature;
		fresh->parts[i].tmp = row.tmp;
		uint32_t denominator = row.roundingDenominator;
		int numerator = 10000 % int(denominator);
		// The rounding chance is the first draw of the update. The seed makes it miss, because
		// rounding up would raise the capacity by one and the second row of a pair would not
		// release. At 1000 K the chance is 991 in 1001, so an ordinary seed would nearly always
		// round up.
		support::SeedInstance(
			support::SeedWhere([=](RandomGenerator& r) { return !r.Chance(numerator, denominator); }));
		support::RunUpdate(*fresh, i);
		EXPECT_EQ(support::CountOf(*fresh, PT_MERC) > 1, row.releasesWhenNotRoundedUp);
	}
}

TEST_F(Mercury, AtZeroKelvinItSwallowsNeighboursOneInThree)
{
	Self().temp = 0.0f;
	Self().tmp = 4;
	int left = support::Place(*sim, PT_MERC, X - 1, Y);
	int right = support::Place(*sim, PT_MERC, X + 1, Y);
	sim->parts[left].tmp = 6;
	sim->parts[right].tmp = 2;
	// At 0 K the divisor is 1 and the rounding chance 0 in 1, but it is still drawn and has to be
	// stepped over. The next two draws belong to the left and right neighbours in that order: the
	// first is swallowed, the second kept.
	support::SeedInstance(support::SeedWhere([](RandomGenerator& r) {
		r.Chance(0, 1);
		return r.Chance(1, 3) && !r.Chance(1, 3);
	}));
	support::RunUpdate(*sim, mercury);
	EXPECT_EQ(sim->parts[left].type, 0);
	EXPECT_EQ(sim->parts[right].type, PT_MERC);
	EXPECT_GE(Self().tmp, 4 + 6 + 1 - 2) << "levelling may hand some on to the right-hand particle";
	// A swallowed particle adds its store and one more for itself, so nothing is lost: 4 + 6 + 1
	// here and 2 on the right make 13.
	EXPECT_EQ(Self().tmp + sim->parts[right].tmp, 4 + 6 + 1 + 2);
}

// At 9 K the capacity is 999, and swallowing would give 500 + 499 + 1 = 1000. The seed lets the 1
// in 3 chance succeed, so only the capacity can be the reason for the refusal. Levelling may still
// move units between the two, hence the check on the sum.
TEST_F(Mercury, ASwallowThatWouldReachTheCapacityIsRefused)
{
	Self().temp = 9.0f;
	Self().tmp = 500;
	int right = support::Place(*sim, PT_MERC, X + 1, Y);
	sim->parts[right].tmp = 499;
	support::SeedInstance(support::SeedWhere([](RandomGenerator& r) {
		r.Chance(0, 10);
		return r.Chance(1, 3);
	}));
	support::RunUpdate(*sim, mercury);
	EXPECT_EQ(sim->parts[right].type, PT_MERC);
	EXPECT_EQ(Self().tmp + sim->parts[right].tmp, 999);
}

struct LevellingCase
{
	int own, theirs, ownAfter, theirsAfter;
};

// Half the difference is rounded down but is at least 1: 11 and 2 differ by 9, so 4 move and 7 and
// 6 remain, while 5 and 4 simply trade places. Nothing flows from a poorer particle to a richer
// one, and an empty store hands on nothing, even to a neighbour at -5.
TEST_F(Mercury, LevellingHandsHalfTheDifferenceToAPoorerNeighbour)
{
	for (const LevellingCase& row : { LevellingCase{ 5, 4, 4, 5 }, LevellingCase{ 10, 2, 6, 6 },
			 LevellingCase{ 11, 2, 7, 6 }, LevellingCase{ 10, 10, 10, 10 }, LevellingCase{ 3, 7, 3, 7 },
			 LevellingCase{ 3, -5, -1, -1 }, LevellingCase{ 0, -5, 0, -5 } })
	{
		SCOPED_TRACE(testing::Message() << row.own << " and " << row.theirs);
		std::unique_ptr<Simulation> fresh = test::MakeSimulation();
		int i = support::Place(*fresh, PT_MERC, X, Y);
		// Two pixels away the neighbour is out of reach for swallowing, so no 1 in 3 chance is
		// drawn, but it is still inside the 5 × 5 square that levelling picks from.
		int n = support::Place(*fresh, PT_MERC, X + 2, Y - 1);
		fresh->parts[i].temp = 9.0f;
		fresh->parts[i].tmp = row.own;
		fresh->parts[n].tmp = row.theirs;
		// Levelling picks four random pixels, x before y, and the seed lets exactly one hit the
		// neighbour. A second hit would level again: 7 and 6 would become 6 and 7.
		support::SeedInstance(support::SeedWhere([](RandomGenerator& r) {
			r.Chance(0, 10);
			int hits = 0;
			for (int k = 0; k < 4; k++)
			{
				int rx = r.Between(-2, 2);
				int ry = r.Between(-2, 2);
				hits += rx == 2 && ry == -1;
			}
			return hits == 1;
		}));
		support::RunUpdate(*fresh, i);
		EXPECT_EQ(fresh->parts[i].tmp, row.ownAfter);
		EXPECT_EQ(fresh->parts[n].tmp, row.theirsAfter);
	}
}
}

// Tests of uranium and tungsten: their records, uranium's heating under pressure, tungsten breaking up past its
// melting point or beside oxygen, and cracking on a pressure jump.
#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "RandomStates.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/TUNG.h"
#include "simulation/elements/URAN.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;

TEST(UraniumAndTungstenRecords, MatchTheDefinitionBlocks)
{
	support::ExpectRecords({
		{ PT_URAN, &Element::Element_URAN, "DEFAULT_PT_URAN", "URAN",
			"Uranium. Heavy particles. Generates heat under pressure.", 0x707020, SC_NUCLEAR, 1, 1,
			TYPE_PART | PROP_RADIOACTIVE, 0.4f, 0.01f, 0.99f, 0.95f, 0.0f, 0.4f, 1.0f, 0.0f, 0.0f, 1, 0, 0, 0, 0,
			0x3FC000, 90, 251, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_URAN::update,
			&Element::defaultGraphics, nullptr, 325.15f, 0, 0 },
		{ PT_TUNG, &Element::Element_TUNG, "DEFAULT_PT_TUNG", "TUNG",
			"Tungsten. Brittle metal with a very high melting point.", 0x505050, SC_ELEC, 1, 1,
			TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 1,
			1, 0x3FFFFFFF, 100, 251, -257.0f, NT, 257.0f, NT, -1.0f, NT, 3695.0f, NT, &Element_TUNG::update,
			&Element_TUNG::graphics, nullptr, 295.15f, 0, 0 },
	});
}

// Stand-ins for what tungsten meets or becomes that is not built here.
class UraniumAndTungsten : public testing::Test
{
protected:
	void SetUp() override
	{
		test::DefineElement(*sim, PT_O2, TYPE_GAS, 1);
		test::DefineElement(*sim, PT_LAVA, TYPE_LIQUID, 45);
		test::DefineElement(*sim, PT_BRMT, TYPE_PART | PROP_CONDUCTS, 90);
	}

	// Returns a reference, so the tests both set and read the pressure through it. The value
	// belongs to the whole cell around the pixel.
	float& Pressure(int x, int y)
	{
		return sim->pressureMap[y / CELL][x / CELL];
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

struct UraniumCase
{
	const char* name;
	float temp, pressure;
	int legacy;
	float expectedTemp;
};

// The first row gains 2 × 0.0005 × 400 = 0.4 K. It is written as a formula because the
// temperatures are compared exactly. A share of 0 K would be nothing, hence the jump to 0.01 K,
// and at 9999 K the share of about 250 K is not added.
const UraniumCase URANIUM_CASES[] = {
	{ "positive pressure heats by a share", 400.0f, 2.0f, 0, 400.0f + 2.0f * 0.0005f * 400.0f },
	{ "0 K jumps to 0.01 K", 0.0f, 2.0f, 0, 0.01f },
	{ "no pressure nothing", 400.0f, 0.0f, 0, 400.0f },
	{ "negative pressure nothing", 400.0f, -3.0f, 0, 400.0f },
	{ "legacy mode nothing", 400.0f, 2.0f, 1, 400.0f },
	{ "the top stays", 9999.0f, 50.0f, 0, 9999.0f },
};

TEST_F(UraniumAndTungsten, UraniumHeatsUnderPositivePressure)
{
	for (const UraniumCase& row : URANIUM_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int i = support::Place(*sim, PT_URAN, X, Y);
		sim->parts[i].temp = row.temp;
		Pressure(X, Y) = row.pressure;
		// Set in every row, 0 included, so that no row depends on the setting of the one before.
		sim->legacyEnable = row.legacy;
		EXPECT_EQ(support::RunUpdate(*sim, i), 0);
		EXPECT_EQ(sim->parts[i].temp, row.expectedTemp);
	}
}

// Thrown tungsten stays tungsten but gets a random velocity and raises the pressure. The other two
// outcomes change its type.
enum class Breaking
{
	Thrown,
	Fire,
	Lava,
};

struct BreakingCase
{
	const char* name;
	float temp;
	bool oxygen;
	Breaking outcome;
};

// 3000 K lies above the 2400 K from which oxygen counts but below the melting point of 3695 K, so
// only the oxygen can set those rows off. 3700 K is past the melting point and needs none.
const BreakingCase BREAKING_CASES[] = {
	{ "hot beside oxygen is thrown", 3000.0f, true, Breaking::Thrown },
	{ "hot beside oxygen burns", 3000.0f, true, Breaking::Fire },
	{ "hot beside oxygen melts", 3000.0f, true, Breaking::Lava },
	{ "past the melting point is thrown", 3700.0f, false, Breaking::Thrown },
	{ "past the melting point melts", 3700.0f, false, Breaking::Lava },
};

TEST_F(UraniumAndTungsten, TungstenBreaksUpBesideOxygenOrPastItsMeltingPoint)
{
	for (const BreakingCase& row : BREAKING_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int i = support::Place(*sim, PT_TUNG, X, Y);
		sim->parts[i].temp = row.temp;
		if (row.oxygen)
		{
			support::Place(*sim, PT_O2, X + 1, Y + 1);
		}
		// Makes the update's own draws in the update's order, to find a generator state that leads
		// to the wanted outcome: 1 in 20 to start at all when there is no oxygen, 1 in 50 to be
		// thrown, then 1 in 100 to burn instead of melting. A draw added to or moved in the update
		// has to be changed here too.
		RandomGenerator replay = test::random::UseGeneratorWhere([&](RandomGenerator& random) {
			if (!row.oxygen && !random.Chance(1, 20))
			{
				return false;
			}
			bool thrown = random.Chance(1, 50);
			if (row.outcome == Breaking::Thrown || thrown)
			{
				// Turns down a state that throws when another outcome is wanted, and one that
				// doesn't throw when it should.
				return thrown == (row.outcome == Breaking::Thrown);
			}
			return random.Chance(1, 100) == (row.outcome == Breaking::Fire);
		});
		EXPECT_EQ(support::RunUpdate(*sim, i), 1);
		const Particle& self = sim->parts[i];
		// The replay starts before the update's first draw, so the draws that chose the outcome
		// are skipped first. The 1 in 20 draw only exists without oxygen.
		if (!row.oxygen)
		{
			replay.Chance(1, 20);
		}
		replay.Chance(1, 50);
		switch (row.outcome)
		{
		case Breaking::Thrown:
		{
			EXPECT_EQ(self.type, PT_TUNG);
			EXPECT_EQ(Pressure(X, Y), 50.0f);
			// Beside oxygen a new temperature from 3895 K to 4494 K is drawn before the two
			// velocities. Without oxygen that draw isn't made, and making it here would shift the
			// velocities that follow.
			float temp = row.oxygen ? 3695.0f + float(replay.Between(200, 799)) : row.temp;
			EXPECT_EQ(self.temp, temp);
			EXPECT_EQ(self.vx, float(replay.Between(-50, 50)));
			EXPECT_EQ(self.vy, float(replay.Between(-50, 50)));
			break;
		}
		case Breaking::Fire:
			// The draw that chose fire comes before the one for its life and has to be used up.
			replay.Chance(1, 100);
			EXPECT_EQ(self.type, PT_FIRE);
			EXPECT_EQ(self.life, replay.Between(0, 499));
			break;
		case Breaking::Lava:
			EXPECT_EQ(self.type, PT_LAVA);
			// The lava keeps in ctype the metal it came from.
			EXPECT_EQ(self.ctype, PT_TUNG);
			break;
		}
	}
}

TEST_F(UraniumAndTungsten, TungstenLooksForOxygenOnlyAbove2400K)
{
	int i = support::Place(*sim, PT_TUNG, X, Y);
	// Exactly 2400 K is still too cold, so the result doesn't depend on the generator and no seed
	// is set.
	sim->parts[i].temp = 2400.0f;
	support::Place(*sim, PT_O2, X - 1, Y);
	EXPECT_EQ(support::RunUpdate(*sim, i), 0);
	EXPECT_EQ(sim->parts[i].type, PT_TUNG);
}

TEST_F(UraniumAndTungsten, ScriptedMeltingPointMovesTheBreakingUp)
{
	// The update has to take the melting point from the element's record: 1200 K is far below the
	// usual 3695 K and also below the oxygen limit, so only the changed value can explain the
	// lava.
	sim->elements[PT_TUNG].HighTemperature = 1000.0f;
	int i = support::Place(*sim, PT_TUNG, X, Y);
	sim->parts[i].temp = 1200.0f;
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(1, 20) && !random.Chance(1, 50) && !random.Chance(1, 100);
	});
	EXPECT_EQ(support::RunUpdate(*sim, i), 1);
	EXPECT_EQ(sim->parts[i].type, PT_LAVA);
}

struct CrackingCase
{
	float before, now;
	bool cracks;
};

const CrackingCase CRACKING_CASES[] = {
	{ 0.0f, 0.5f, false },
	{ 0.0f, 0.51f, true },
	{ 1.0f, 0.49f, true },
	{ 3.0f, 2.5f, false },
};

TEST_F(UraniumAndTungsten, TungstenCracksIntoBrmtOnAPressureJump)
{
	for (const CrackingCase& row : CRACKING_CASES)
	{
		SCOPED_TRACE(row.now);
		sim->ClearSim();
		int i = support::Place(*sim, PT_TUNG, X, Y);
		// The pressure seen by the previous update is kept in pavg1, and the jump is measured from
		// it to the pressure of the cell now.
		sim->parts[i].pavg1 = row.before;
		Pressure(X, Y) = row.now;
		EXPECT_EQ(support::RunUpdate(*sim, i), row.cracks ? 1 : 0);
		EXPECT_EQ(sim->parts[i].type, row.cracks ? PT_BRMT : PT_TUNG);
		EXPECT_EQ(sim->parts[i].ctype, row.cracks ? PT_TUNG : 0);
		// The two readings move along whether or not the tungsten cracks: the old pavg1 goes to
		// pavg0 and the current pressure to pavg1.
		EXPECT_EQ(sim->parts[i].pavg0, row.before);
		EXPECT_EQ(sim->parts[i].pavg1, row.now);
	}
}
}

// Tests of fog, freeze vuzido and freeze water: their records and updates.
#include <vector>

#include <gtest/gtest.h>

#include "MatterDraws.h"
#include "MatterRecordRows.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/FOG.h"
#include "simulation/elements/FRZW.h"
#include "simulation/elements/FRZZ.h"

namespace
{
namespace support = test::element;
using test::matter::InstallWhere;

// Checks the definition rows of three elements, then runs single updates on hand-placed particles
// and looks at what they became. The update tests build a simulation, place particles around (X,
// Y) and let InstallWhere pick a generator whose first draws satisfy a predicate. It returns a
// generator in the same state as the installed one, so stepping that past the expected draws and
// comparing the two shows how many numbers the update took.
constexpr int X = 100;
constexpr int Y = 100;
constexpr int SECOND_HIDDEN_SECTION = 17;

TEST(FogAndFreezeRecords, MatchTheDefinitionTables)
{
	test::matter::ExpectRecords({
		{ PT_FOG, &Element::Element_FOG, "DEFAULT_PT_FOG", "FOG",
			"Fog, created when an electric current is passed through RIME.", 0xAAAAAA, SC_GAS, 1, 1,
			TYPE_GAS | PROP_LIFE_DEC, 0.8f, 0.0f, 0.4f, 0.7f, -0.1f, 0.0f, 1.0f, 0.99f, 0.0f, 0, 0, 0, 0, 30,
			0x3FFFFFFF, 1, 100, -257.0f, NT, 257.0f, NT, -1.0f, NT, 373.15f, PT_WTRV, &Element_FOG::update,
			&Element::defaultGraphics, nullptr, 243.15f, 0, 0, 0 },
		{ PT_FRZZ, &Element::Element_FRZZ, "DEFAULT_PT_FRZZ", "FRZZ",
			"Freeze vuzido. When melted, forms ice that always cools. Spreads with regular water.", 0xC0E0FF,
			SC_VUZIDOS, 1, 1, TYPE_PART, 0.7f, 0.01f, 0.96f, 0.9f, -0.1f, 0.05f, 1.0f, 0.01f, -0.00005f, 1, 0, 0, 0, 20,
			0x3FFFFFFF, 50, 46, -257.0f, NT, 1.8f, PT_SNOW, 50.0f, PT_ICEI, 273.15f, PT_FRZW, &Element_FRZZ::update,
			&Element::defaultGraphics, nullptr, 253.15f, 0, 0, 0 },
		{ PT_FRZW, &Element::Element_FRZW, "DEFAULT_PT_FRZW", "FRZW",
			"Freeze water. Hybrid liquid formed when Freeze vuzido melts.", 0x1020C0, SECOND_HIDDEN_SECTION, 1, 1,
			TYPE_LIQUID | PROP_LIFE_DEC, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 2, 0, 0, 0, 20,
			0x3FFFFFFF, 30, 29, -257.0f, NT, 257.0f, NT, 53.0f, PT_ICEI, 10000.0f, NT, &Element_FRZW::update,
			&Element::defaultGraphics, nullptr, 120.0f, 100, 0, 0 },
	});
}

// These types have to be solids because fog draws for solid neighbours. Without TYPE_SOLID the
// clone rows would stay fog for the wrong reason and their count of one draw would fail.
std::unique_ptr<Simulation> MakeSimulationWithStandIns()
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	for (int t : { PT_RIME, PT_CLNE, PT_PCLN, PT_SPRK })
	{
		test::DefineElement(*sim, t, TYPE_SOLID, 100);
	}
	return sim;
}

// settles is the outcome forced on the 1 in 10 draw, not the outcome of the update. Stirred fog
// with life 5 wins that draw, pays for it and still stays fog.
struct FogCase
{
	const char* what;
	int neighbour, life;
	bool settles;
	int becomes;
};

TEST(Fog, SettlesIntoRimeOnSolidsOnlyWhileUnstirred)
{
	for (const FogCase& row : {
			 FogCase{ "diamond, unstirred", PT_DMND, 0, true, PT_RIME },
			 FogCase{ "diamond, draw failing", PT_DMND, 0, false, PT_FOG },
			 FogCase{ "diamond, stirred", PT_DMND, 5, true, PT_FOG },
			 FogCase{ "a clone", PT_CLNE, 0, true, PT_FOG },
			 FogCase{ "a powered clone", PT_PCLN, 0, true, PT_FOG },
		 })
	{
		SCOPED_TRACE(row.what);
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int fog = support::Place(*sim, PT_FOG, X, Y);
		sim->parts[fog].life = row.life;
		support::Place(*sim, row.neighbour, X - 1, Y - 1);
		bool settles = row.settles;
		RandomGenerator replay = InstallWhere([=](RandomGenerator& r) { return r.Chance(1, 10) == settles; });
		EXPECT_EQ(support::RunUpdate(*sim, fog), 0);
		replay.Next64();
		EXPECT_EQ(RandomGenerator::Instance(), replay) << "one draw for the one solid";
		EXPECT_EQ(sim->parts[fog].type, row.becomes);
	}
}

TEST(Fog, ASparkBesideItStirsIt)
{
	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int fog = support::Place(*sim, PT_FOG, X, Y);
	sim->parts[fog].life = 3;
	int spark = support::Place(*sim, PT_STNE, X + 1, Y);
	sim->ChangePartType(spark, X + 1, Y, PT_SPRK);
	// The spark is a solid here, so the 1 in 10 draw comes first and the amount of stirring
	// second, which takes life from 3 to between 3 and 22. The first draw is made to succeed, so a
	// lost draw is not what keeps the fog from settling.
	RandomGenerator replay = InstallWhere([](RandomGenerator& r) { return r.Chance(1, 10); });
	support::RunUpdate(*sim, fog);
	replay.Chance(1, 10);
	EXPECT_EQ(sim->parts[fog].life, 3 + replay.Between(0, 19));
	EXPECT_EQ(sim->parts[fog].type, PT_FOG);
}

// Fog amid fog and empty pixels draws nothing and stays; a solid at any one place of the square draws and settles
// it; fog made a solid settles on fog, with a draw for each fog neighbour.
TEST(Fog, AmidFogAndEmptyPixelsOnlyASolidNeighbourActs)
{
	struct Square
	{
		int solidAt;  // index of the neighbour that is diamond, or -1
		bool fogIsSolid;
		int draws;
		int becomes;
	};
	std::vector<Square> rows;
	rows.push_back({ -1, false, 0, PT_FOG });
	for (int k = 0; k < 8; k++)
	{
		rows.push_back({ k, false, 1, PT_RIME });
	}
	// Places k = 2 and k = 5 are empty, which leaves six fog neighbours and six draws. The first
	// draw already succeeds, so the count also shows that the scan goes on after a win.
	rows.push_back({ -1, true, 6, PT_RIME });
	for (const Square& row : rows)
	{
		SCOPED_TRACE(testing::Message() << "diamond at " << row.solidAt << (row.fogIsSolid ? ", fog a solid" : ""));
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		if (row.fogIsSolid)
		{
			sim->elements[PT_FOG].Properties |= TYPE_SOLID;
		}
		int fog = support::Place(*sim, PT_FOG, X, Y);
		sim->parts[fog].life = 0;
		// k counts the places column by column without the centre: 0 is (-1, -1), 2 is (-1, 1), 5
		// is (1, -1). The row's diamond is tested first, so it can also fill a place that would be
		// empty.
		int k = 0;
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				if (!dx && !dy)
				{
					continue;
				}
				// Every third neighbour is left empty; the others are fog, or diamond at the row's place.
				int t = k == row.solidAt ? PT_DMND : k % 3 == 2 ? PT_NONE : PT_FOG;
				if (t)
				{
					support::Place(*sim, t, X + dx, Y + dy);
				}
				k++;
			}
		}
		RandomGenerator replay = InstallWhere([](RandomGenerator& r) { return r.Chance(1, 10); });
		EXPECT_EQ(support::RunUpdate(*sim, fog), 0);
		for (int draw = 0; draw < row.draws; draw++)
		{
			replay.Next64();
		}
		EXPECT_EQ(RandomGenerator::Instance(), replay) << row.draws << " draws";
		EXPECT_EQ(sim->parts[fog].type, row.becomes);
	}
}

TEST(FreezeVuzido, ConvertsOneWaterNeighbourIntoFreshFreezeWaterAndIsUsedUp)
{
	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int vuzido = support::Place(*sim, PT_FRZZ, X, Y);
	int first = support::Place(*sim, PT_WATR, X - 1, Y);
	int second = support::Place(*sim, PT_WATR, X + 1, Y);
	sim->parts[second].life = 7;
	// The left water is scanned first and loses its 1 in 20 draw, the right one wins. Its life
	// goes from 7 to 100, so it is made afresh, unlike water that freeze water spreads into.
	RandomGenerator replay = InstallWhere([](RandomGenerator& r) { return !r.Chance(1, 20) && r.Chance(1, 20); });
	EXPECT_EQ(support::RunUpdate(*sim, vuzido), 1);
	replay.Next64();
	replay.Next64();
	EXPECT_EQ(RandomGenerator::Instance(), replay);
	EXPECT_EQ(sim->parts[first].type, PT_WATR);
	EXPECT_EQ(sim->parts[second].type, PT_FRZW);
	EXPECT_EQ(sim->parts[second].life, 100);
	EXPECT_EQ(sim->parts[vuzido].type, 0);
}

TEST(FreezeWater, SpreadsIntoWaterKeepingTheWatersLife)
{
	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int freeze = support::Place(*sim, PT_FRZW, X, Y);
	int first = support::Place(*sim, PT_WATR, X - 1, Y + 1);
	int second = support::Place(*sim, PT_WATR, X + 1, Y - 1);
	sim->parts[first].life = 3;
	// Both waters win their 1 in 14 draw in the same update. The third draw is the freezing
	// chance, 100 - life in 50000, so 0 in 50000 at life 100; a win there would turn the source to
	// ice.
	InstallWhere([](RandomGenerator& r) { return r.Chance(1, 14) && r.Chance(1, 14) && !r.Chance(0, 50000); });
	support::RunUpdate(*sim, freeze);
	EXPECT_EQ(sim->parts[first].type, PT_FRZW);
	EXPECT_EQ(sim->parts[first].life, 3);
	EXPECT_EQ(sim->parts[second].type, PT_FRZW);
	EXPECT_EQ(sim->parts[freeze].type, PT_FRZW);
}

// firstDraw is the 1 in 192 chance, taken at life 0 alone. A row with a higher life must leave it
// false, or the predicate below would accept any generator.
struct FreezingCase
{
	const char* what;
	int life;
	bool firstDraw, secondDraw;
	bool freezes;
};

TEST(FreezeWater, FreezesIntoColderIceAsItAges)
{
	for (const FreezingCase& row : {
			 FreezingCase{ "stale, first draw", 0, true, false, true },
			 FreezingCase{ "stale, second draw", 0, false, true, true },
			 FreezingCase{ "stale, neither", 0, false, false, false },
			 FreezingCase{ "ageing", 40, false, true, true },
			 FreezingCase{ "fresh", 100, false, false, false },
		 })
	{
		SCOPED_TRACE(row.what);
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int freeze = support::Place(*sim, PT_FRZW, X, Y);
		sim->parts[freeze].life = row.life;
		sim->parts[freeze].temp = 150.0f;
		int life = row.life;
		RandomGenerator replay = InstallWhere([=](RandomGenerator& r) {
			if (life == 0 && r.Chance(1, 192) != row.firstDraw)
			{
				return false;
			}
			// A won first draw leaves no second one. Otherwise the odds grow as life runs down: 0
			// in 50000 at 100, 60 in 50000 at 40, 100 in 50000 at 0.
			return row.firstDraw || r.Chance(100 - life, 50000) == row.secondDraw;
		});
		support::RunUpdate(*sim, freeze);
		replay.Next64();
		if (row.life == 0 && !row.firstDraw)
		{
			replay.Next64();
		}
		EXPECT_EQ(RandomGenerator::Instance(), replay);
		EXPECT_EQ(sim->parts[freeze].type, row.freezes ? PT_ICEI : PT_FRZW);
		if (row.freezes)
		{
			EXPECT_EQ(sim->parts[freeze].ctype, PT_FRZW);
			EXPECT_EQ(sim->parts[freeze].temp, 0.0f) << "200 K colder, clamped at 0";
		}
	}
}

TEST(FreezeWater, IceMadeFromWarmFreezeWaterIs200KelvinColder)
{
	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int freeze = support::Place(*sim, PT_FRZW, X, Y);
	sim->parts[freeze].life = 0;
	// Here 260 - 200 = 60 stays above zero, so the size of the drop shows; 150 K in the rows above
	// ends at the clamp and would hide it.
	sim->parts[freeze].temp = 260.0f;
	InstallWhere([](RandomGenerator& r) { return r.Chance(1, 192); });
	support::RunUpdate(*sim, freeze);
	EXPECT_EQ(sim->parts[freeze].type, PT_ICEI);
	EXPECT_EQ(sim->parts[freeze].temp, 60.0f);
}
}

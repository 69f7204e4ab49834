// Tests of broken coal, broken glass, brick, concrete and clay: their records, and clay's clumping and reactions.
#include <bit>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "MatterRecordRows.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/BRCK.h"
#include "simulation/elements/CLST.h"
#include "simulation/elements/COAL.h"

namespace
{
namespace support = test::element;

// Literal definition rows are compared with the registered elements first; the other tests drive
// the update of a particle at (X, Y). The Clay fixture puts one grain there, and its tests add
// neighbours, set the shared random generator, run the grain's update and look at speeds, types
// and the generator's state. Order matters: creating clay draws its shade from that same
// generator, so a test of an update sets the seed after the particles are placed. A generator that
// still equals the copy taken at seeding proves that the update drew nothing.
constexpr int X = 100;
constexpr int Y = 100;

TEST(BrokenAndBuildingMaterialRecords, MatchTheDefinitionTables)
{
	// The rows spell the values out, so a changed definition has to be changed here too. Broken
	// coal names the update of Element_COAL, and clay's row is the one of the five with a creation
	// function.
	test::matter::ExpectRecords({
		{ PT_BCOL, &Element::Element_BCOL, "DEFAULT_PT_BCOL", "BCOL", "Broken Coal. Heavy particles, burns slowly.",
			0x333333, SC_VUZIDOS, 1, 1, TYPE_PART, 0.4f, 0.04f, 0.94f, 0.95f, -0.1f, 0.3f, 1.0f, 0.0f, 0.0f, 1, 0, 0, 0,
			2, 0x0, 90, 150, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_COAL::update,
			&Element_COAL::graphics, nullptr, 295.15f, 110, 0, 0 },
		{ PT_BGLA, &Element::Element_BGLA, "DEFAULT_PT_BGLA", "BGLA",
			"Broken Glass, heavy particles formed when glass breaks under pressure. Meltable. Bagels.", 0x606060,
			SC_VUZIDOS, 1, 1, TYPE_PART | PROP_HOT_GLOW, 0.4f, 0.04f, 0.94f, 0.95f, -0.1f, 0.3f, 1.0f, 0.0f, 0.0f, 1, 0,
			0, 5, 0, 0x3FFFFFFF, 90, 150, -257.0f, NT, 257.0f, NT, -1.0f, NT, 1973.0f, PT_LAVA, nullptr,
			&Element::defaultGraphics, nullptr, 295.15f, 0, 0, 0 },
		{ PT_BRCK, &Element::Element_BRCK, "DEFAULT_PT_BRCK", "BRCK", "Brick, breakable building material.", 0x808080,
			SC_SOLIDS, 1, 1, TYPE_SOLID | PROP_HOT_GLOW, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0,
			0, 1, 0x3FFFFFFF, 100, 251, -257.0f, NT, 8.8f, PT_STNE, -1.0f, NT, 1223.0f, PT_LAVA, nullptr,
			&Element_BRCK::graphics, nullptr, 295.15f, 0, 0, 0 },
		{ PT_CNCT, &Element::Element_CNCT, "DEFAULT_PT_CNCT", "CNCT", "Concrete, stronger than stone.", 0xC0C0C0,
			SC_VUZIDOS, 1, 1, TYPE_PART | PROP_HOT_GLOW, 0.4f, 0.04f, 0.94f, 0.95f, -0.1f, 0.3f, 1.0f, 0.0f, 0.0f, 1, 0,
			0, 2, 2, 0x3FFFFFFF, 55, 100, -257.0f, NT, 257.0f, NT, -1.0f, NT, 1123.0f, PT_LAVA, nullptr,
			&Element::defaultGraphics, nullptr, 295.15f, 0, 0, 0 },
		{ PT_CLST, &Element::Element_CLST, "DEFAULT_PT_CLST", "CLST",
			"Clay dust. Produces paste when mixed with water.", 0xE4A4A4, SC_VUZIDOS, 1, 1, TYPE_PART, 0.7f, 0.02f,
			0.94f, 0.95f, 0.0f, 0.2f, 1.0f, 0.0f, 0.0f, 1, 0, 0, 2, 2, 0x3FFFFFFF, 55, 70, -257.0f, NT, 257.0f, NT,
			-1.0f, NT, 1256.0f, PT_LAVA, &Element_CLST::update, &Element_CLST::graphics, &Element_CLST::create, 295.15f,
			0, 0, 0 },
	});
}

class Clay : public testing::Test
{
protected:
	void SetUp() override
	{
		// The nitroglycerin test turns particles into PT_BANG, so this simulation gets a record
		// for it before an update runs.
		test::DefineElement(*sim, PT_BANG, TYPE_SOLID, 100);
		clay = support::Place(*sim, PT_CLST, X, Y);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	int clay = -1;
};

struct StickinessCase
{
	float temperature, stickiness;
};

// Each axis gets a single nonzero pull, offset times stickiness, so exact float comparison holds:
// at 295.15 the speeds are 2 × 0.01 = 0.02 across and -0.01 down the screen. The rows sit on both
// sides of the steps at 195 and 350 and show that the step value itself belongs to the warmer
// band.
TEST_F(Clay, GrainsTwoPixelsApartPullByTheStickinessOfTheirTemperature)
{
	support::Place(*sim, PT_CLST, X + 2, Y);
	support::Place(*sim, PT_CLST, X, Y - 1);
	for (const StickinessCase& row : { StickinessCase{ 100.0f, 0.05f }, StickinessCase{ 194.9f, 0.05f },
			 StickinessCase{ 195.0f, 0.015f }, StickinessCase{ 295.15f, 0.01f }, StickinessCase{ 349.9f, 0.01f },
			 StickinessCase{ 350.0f, 0.005f } })
	{
		SCOPED_TRACE(row.temperature);
		Particle& self = sim->parts[clay];
		// Pulls add to the speed the grain already has, and one grain serves all the rows, so the
		// speed goes back to zero first.
		self.vx = 0.0f;
		self.vy = 0.0f;
		self.temp = row.temperature;
		RandomGenerator before = support::SeedInstance(3);
		EXPECT_EQ(support::RunUpdate(*sim, clay), 0);
		EXPECT_EQ(self.vx, 2.0f * row.stickiness);
		EXPECT_EQ(self.vy, -1.0f * row.stickiness);
		EXPECT_EQ(RandomGenerator::Instance(), before) << "clumping draws nothing";
	}
}

struct ClumpingCase
{
	const char* name;
	// The square's kinds, row by row from the top; '#' is clay, 's' stone, '.' empty; the centre is the grain.
	const char* square[5];
	float vx, vy;
};

// Each clay neighbour adds its own pull in turn, column by column from the left and down each column, with floats
// rounding after every sum; a neighbour straight above or below adds a pull of +0 across, which makes a -0 speed +0.
TEST_F(Clay, EveryClayNeighbourAddsItsPullInScanOrderAndOthersAddNothing)
{
	// In the last case five clays pull and the stone does not: vx becomes 0.01 + 4 × 0.02 = 0.09
	// and vy becomes -0.01 - 0.02 - 0.01 + 0 + 0.02 = -0.02, up to rounding.
	const ClumpingCase cases[] = {
		{ "walled in by clay", { "#####", "#####", "##.##", "#####", "#####" }, 0.3f, -0.7f },
		{ "clay only in its own column", { "..#..", "..#..", ".....", "..#..", "..#.." }, -0.0f, -0.0f },
		{ "clay and stone in turn", { "#s#s#", "s#s#s", "#s.s#", "s#s#s", "#s#s#" }, 0.1f, 0.2f },
		{ "clay on one side", { "....#", "...##", "....#", "....s", "....#" }, -0.0f, 0.0f },
	};
	for (const ClumpingCase& row : cases)
	{
		SCOPED_TRACE(row.name);
		std::unique_ptr<Simulation> field = test::MakeSimulation();
		int grain = support::Place(*field, PT_CLST, X, Y);
		Particle& self = field->parts[grain];
		self.vx = row.vx;
		self.vy = row.vy;
		// The stickiness that the temperature table above gives at 295.15, the temperature in
		// clay's record.
		float stickiness = 0.01f;
		float vx = row.vx;
		float vy = row.vy;
		// Columns outside and rows inside, as the update scans: another order could round
		// differently and fail the bit comparison below.
		for (int rx = -2; rx <= 2; rx++)
		{
			for (int ry = -2; ry <= 2; ry++)
			{
				// The drawing is indexed row first and shifted by 2, so rx = -2, ry = 1 reads
				// square[3][0]. Its centre stays '.', because the grain already holds that pixel.
				char kind = row.square[ry + 2][rx + 2];
				if (kind == '#')
				{
					support::Place(*field, PT_CLST, X + rx, Y + ry);
					vx += float(rx) * stickiness;
					vy += float(ry) * stickiness;
				}
				else if (kind == 's')
				{
					support::Place(*field, PT_STNE, X + rx, Y + ry);
				}
			}
		}
		RandomGenerator before = support::SeedInstance(9);
		EXPECT_EQ(support::RunUpdate(*field, grain), 0);
		// Comparing the bits tells -0 from +0, which == on floats would accept as equal.
		EXPECT_EQ(std::bit_cast<uint32_t>(self.vx), std::bit_cast<uint32_t>(vx));
		EXPECT_EQ(std::bit_cast<uint32_t>(self.vy), std::bit_cast<uint32_t>(vy));
		EXPECT_EQ(RandomGenerator::Instance(), before) << "clumping draws nothing";
	}
}

TEST_F(Clay, NitroglycerinTurnsBothIntoBangWithoutADraw)
{
	// A corner of the 5 × 5 square, so the reaction has to reach two pixels diagonally.
	int nitro = support::Place(*sim, PT_NITR, X - 2, Y + 2);
	RandomGenerator before = support::SeedInstance(5);
	EXPECT_EQ(support::RunUpdate(*sim, clay), 0);
	EXPECT_EQ(sim->parts[clay].type, PT_BANG);
	EXPECT_EQ(sim->parts[nitro].type, PT_BANG);
	EXPECT_EQ(support::TypeAt(*sim, X - 2, Y + 2), PT_BANG);
	EXPECT_EQ(RandomGenerator::Instance(), before);
}

TEST_F(Clay, WaterTurnsItIntoPasteOnlyByChanceAndIsUsedUp)
{
	int water = support::Place(*sim, PT_WATR, X + 1, Y + 1);
	// The predicate must make the same draw as the update, 1 in 1500, or the seed found says
	// nothing about the outcome. The failing run leaves both particles as they were, so the second
	// run can use them again.
	int32_t failing = support::SeedWhere([](RandomGenerator& r) { return !r.Chance(1, 1500); });
	support::SeedInstance(failing);
	support::RunUpdate(*sim, clay);
	EXPECT_EQ(sim->parts[clay].type, PT_CLST);
	EXPECT_EQ(sim->parts[water].type, PT_WATR);

	int32_t succeeding = support::SeedWhere([](RandomGenerator& r) { return r.Chance(1, 1500); });
	support::SeedInstance(succeeding);
	support::RunUpdate(*sim, clay);
	EXPECT_EQ(sim->parts[clay].type, PT_PSTE);
	EXPECT_EQ(sim->parts[water].type, 0);
	EXPECT_EQ(support::TypeAt(*sim, X + 1, Y + 1), 0);
}

TEST_F(Clay, CreationPicksAShadeFromZeroToSix)
{
	for (int32_t seed : { 1, 2, 3, 4, 5, 6, 7, 8 })
	{
		// The copy is taken before the grain is created, so its Between(0, 6) repeats the draw
		// that creation makes.
		RandomGenerator replay = support::SeedInstance(seed);
		int grain = support::Place(*sim, PT_CLST, X + 3, Y + 3);
		EXPECT_EQ(sim->parts[grain].tmp, replay.Between(0, 6));
		sim->KillPart(grain);
	}
}

TEST(BrokenCoal, DoesNotCrumbleUnderPressure)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	int coal = support::Place(*sim, PT_BCOL, X, Y);
	// The pressure map holds one value for each CELL × CELL block of pixels, row first, hence the
	// divisions.
	sim->pressureMap[Y / CELL][X / CELL] = 10.0f;
	support::SeedInstance(1);
	EXPECT_EQ(support::RunUpdate(*sim, coal), 0);
	EXPECT_EQ(sim->parts[coal].type, PT_BCOL);
}
}

// Tests of the Game-of-Life cell and the two shape elements: their records, a cell's starting state, its colours
// and the cells under the simulation's Life and shape passes.
#include <gtest/gtest.h>

#include "../simulation/FrameTestSupport.h"
#include "MatterRecordRows.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/LIFE.h"

namespace
{
namespace support = test::element;

TEST(LifeAndShapeRecords, MatchTheDefinitionTables)
{
	// None of the three has an update callback, so their behaviour comes from the simulation's own
	// passes. LIFE adds a create callback, which sets the cell's starting state, and a graphics
	// callback, which picks its colour.
	test::matter::ExpectRecords({
		{ PT_LIFE, &Element::Element_LIFE, "DEFAULT_PT_LIFE", "LIFE", "Game Of Life! B3/S23", 0x0CAC00, SC_LIFE, 0, 1,
			TYPE_SOLID | PROP_LIFE, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF, 100,
			40, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, nullptr, &Element_LIFE::graphics,
			&Element_LIFE::create, 9000.0f, 0, 0, 0 },
		{ PT_LOLZ, &Element::Element_LOLZ, "DEFAULT_PT_LOLZ", "LOLZ", "Lolz", 0x569212, 17, 1, 1, TYPE_SOLID, 0.0f,
			0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF, 100, 40, -257.0f, NT, 257.0f, NT,
			-1.0f, NT, 10000.0f, NT, nullptr, &Element::defaultGraphics, nullptr, 373.0f, 0, 0, 0 },
		{ PT_LOVE, &Element::Element_LOVE, "DEFAULT_PT_LOVE", "LOVE", "Love...", 0xFF30FF, 17, 1, 1, TYPE_SOLID, 0.0f,
			0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF, 100, 40, -257.0f, NT, 257.0f, NT,
			-1.0f, NT, 10000.0f, NT, nullptr, &Element::defaultGraphics, nullptr, 373.0f, 0, 0, 0 },
	});
}

// The Life type names the number of states; a cell starts with tmp one below it.
TEST(LifeCell, StartsInTheFullStateOfItsType)
{
	// value is what the caller asks for. Types 0 to 23 are kept: type 19 has four states and
	// starts at 3, and type 21 has six and starts at 5. A value outside that range falls back to
	// ctype 0 with tmp 0, which differs from a real type 0 cell, whose tmp is 1.
	struct Case
	{
		int value;
		int ctype;
		int tmp;
	} cases[] = {
		{ 0, 0, 1 }, { 5, 5, 1 }, { 18, 18, 1 }, { 19, 19, 3 }, { 20, 20, 2 }, { 21, 21, 5 }, { 22, 22, 2 },
		{ 23, 23, 2 }, { 24, 0, 0 }, { -1, 0, 0 }, { 1000, 0, 0 },
	};
	auto sim = test::MakeSimulation();
	// Each case gets its own column, because all the cells stay in the same simulation.
	int x = 10;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.value);
		int i = support::Place(*sim, PT_LIFE, x++, 10, c.value);
		EXPECT_EQ(sim->parts[i].ctype, c.ctype);
		EXPECT_EQ(sim->parts[i].tmp, c.tmp);
		EXPECT_EQ(sim->parts[i].temp, 9000.0f);
	}
}

TEST(LifeCell, DrawingALifeToolGivesItsType)
{
	auto sim = test::MakeSimulation();
	// The tool code packs two values: the Life type above the PMAPBITS low bits and the element in
	// them. Creation has to split them, giving ctype 21 and its starting tmp of 5.
	sim->CreatePartFlags(50, 50, (21 << PMAPBITS) | PT_LIFE, 0);
	int i = PmapIndex(sim->pmap[50][50]);
	ASSERT_EQ(sim->parts[i].type, PT_LIFE);
	EXPECT_EQ(sim->parts[i].ctype, 21);
	EXPECT_EQ(sim->parts[i].tmp, 5);
}

TEST(LifeCell, ColourFollowsTypeAndState)
{
	// Types 19, 21 and 23 show state 0 in the same colour as their full state. The last three rows
	// use types outside 0 to 23 and must leave the preset 1, 2, 3 untouched.
	struct Case
	{
		int ctype;
		int tmp;
		int red, green, blue;
	} cases[] = {
		{ 0, 1, 0x0C, 0xAC, 0x00 },
		{ 1, 0, 0xFF, 0x00, 0x00 },
		{ 6, 7, 0xFF, 0xFF, 0xFF },
		{ 12, 1, 0xFB, 0xEC, 0x7D },
		{ 18, 1, 0x0C, 0x3C, 0x00 },
		{ 19, 3, 255, 0, 0 },
		{ 19, 2, 255, 128, 0 },
		{ 19, 1, 255, 255, 0 },
		{ 19, 0, 255, 0, 0 },
		{ 20, 2, 0, 100, 50 },
		{ 20, 1, 0, 255, 90 },
		{ 21, 5, 0, 0, 70 },
		{ 21, 4, 0, 0, 128 },
		{ 21, 3, 0, 0, 150 },
		{ 21, 2, 0, 0, 190 },
		{ 21, 1, 0, 0, 230 },
		{ 21, 0, 0, 0, 70 },
		{ 22, 2, 0, 100, 0 },
		{ 22, 1, 0, 255, 0 },
		{ 23, 2, 255, 255, 0 },
		{ 23, 1, 150, 150, 0 },
		{ 23, 0, 255, 255, 0 },
		{ 24, 1, 1, 2, 3 },
		{ 30, 1, 1, 2, 3 },
		{ -1, 1, 1, 2, 3 },
	};
	// No simulation is created in this test, so the element table is requested here before the
	// graphics function runs. The returned value itself is not needed.
	GetElementTable();
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.ctype << " state " << c.tmp);
		// The cell belongs to no simulation and starts zeroed. Only the type, ctype and tmp set
		// below tell the cases apart.
		Particle cell{};
		cell.type = PT_LIFE;
		cell.ctype = c.ctype;
		cell.tmp = c.tmp;
		// A preset that is not the element's colour shows which cases keep it.
		int mode = PMODE_FLAT, cola = 255, colr = 1, colg = 2, colb = 3, firea = 0, firer = 0, fireg = 0, fireb = 0;
		EXPECT_EQ(Element_LIFE::graphics(nullptr, &cell, 0, 0, mode, cola, colr, colg, colb, firea, firer, fireg,
					  fireb),
			0);
		EXPECT_EQ(colr, c.red);
		EXPECT_EQ(colg, c.green);
		EXPECT_EQ(colb, c.blue);
		// Apart from the colour, nothing may change: the draw mode, the alpha and the fire values
		// keep their presets.
		EXPECT_EQ(mode, PMODE_FLAT);
		EXPECT_EQ(cola, 255);
		EXPECT_EQ(firea + firer + fireg + fireb, 0);
	}
}

// A vertical blinker of B3/S23 turns horizontal and back, one generation per frame.
TEST(LifeCell, ABlinkerOscillatesUnderTheLifePass)
{
	auto sim = test::MakeSimulation();
	for (int y = 99; y <= 101; y++)
	{
		// No type is packed above the element bits, so these are type 0 cells, which follow
		// B3/S23.
		sim->CreatePartFlags(100, y, PT_LIFE, 0);
	}
	auto row = [&](int y) {
		return support::TypeAt(*sim, 99, y) == PT_LIFE && support::TypeAt(*sim, 100, y) == PT_LIFE &&
			support::TypeAt(*sim, 101, y) == PT_LIFE;
	};
	// The empty pixels at (99, 100) and (101, 100) each touch three live cells, so cells are born
	// there. The two ends touch only one and die, and the middle touches two and survives.
	test::Tick(*sim);
	EXPECT_TRUE(row(100));
	EXPECT_EQ(support::TypeAt(*sim, 100, 99), 0);
	EXPECT_EQ(support::CountOf(*sim, PT_LIFE), 3);
	// lastParticleIndex is itself a valid slot, hence the <=. Slots left by dead cells can lie in
	// between and are passed over by the type check.
	for (int i = 0; i <= sim->lastParticleIndex; i++)
	{
		if (sim->parts[i].type == PT_LIFE)
		{
			EXPECT_EQ(sim->parts[i].ctype, 0);
			EXPECT_EQ(sim->parts[i].tmp, 1) << "newborn cells start alive";
		}
	}
	test::Tick(*sim);
	EXPECT_EQ(support::TypeAt(*sim, 100, 99), PT_LIFE);
	EXPECT_EQ(support::TypeAt(*sim, 100, 101), PT_LIFE);
	EXPECT_FALSE(row(100));
}

// One particle is enough for a whole shape, drawn with its top-left corner at the block's corner; the particle
// itself goes when the shape has no pixel where it lies.
TEST(Shapes, ASingleParticleBecomesItsShape)
{
	struct Case
	{
		int element;
		const char* rows[9];
	} cases[] = {
		{ PT_LOVE,
			{ "..##.##..", ".#..#..#.", "#.......#", "#.......#", ".#.....#.", ".#.....#.", "..#...#..", "...#.#...",
				"....#...." } },
		{ PT_LOLZ,
			{ ".........", "#.....#..", "#.....#..", "#..##..#.", "#.#..#.#.", "#.#..#.#.", ".#.##..#.", ".#.....#.",
				".#.....#." } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.element);
		auto sim = test::MakeSimulation();
		// The blocks are 9 by 9 and start at multiples of 9, so (20, 30) lies in the block with
		// its corner at (18, 27), at column 2 and row 3. Both shapes are empty there, so the
		// placed particle itself must disappear.
		support::Place(*sim, c.element, 20, 30);
		test::Tick(*sim);
		int expected = 0;
		for (int row = 0; row < 9; row++)
		{
			for (int column = 0; column < 9; column++)
			{
				bool shaped = c.rows[row][column] == '#';
				expected += shaped;
				EXPECT_EQ(support::TypeAt(*sim, 18 + column, 27 + row), shaped ? c.element : 0) << column << ", " << row;
			}
		}
		// The count covers the whole simulation, so it also catches pixels drawn outside the
		// block. The heart has 20 pixels and the other shape 24.
		EXPECT_EQ(support::CountOf(*sim, c.element), expected);
	}
}
}

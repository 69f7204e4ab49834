// Tests of NONE, the empty element and the eraser's record with its icon, and of the white hole NWHL.
#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "graphics/PixelBuffer.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/NONE.h"
#include "simulation/elements/NWHL.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
using test::element::ElementRow;

// Checks two special elements that share little but this place. For the empty element, the tests
// compare its record, confirm that no particle can be created from it, and count the pixels of the
// generated eraser icon at several sizes. For the white hole, they run its update and read the
// gravity mass of the cell it lies in, which it lowers by an amount taken from its tmp. That mass
// map adds up over updates, so it is cleared between measurements.
TEST(EmptyElementRecord, IsTheErasersEntry)
{
	const Element& element = GetElementTable()[PT_NONE];
	test::element::ExpectDefinedFields(element, {PT_NONE, &Element::Element_NONE, "DEFAULT_PT_NONE", "",
		"Erases particles.", 0x000000, SC_SPECIAL, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF,
		100, 0, IPL, NT, IPH, NT, ITL, NT, ITH, NT});
	EXPECT_EQ(element.Update, nullptr);
	EXPECT_EQ(element.Graphics, &Element::defaultGraphics);
	EXPECT_EQ(element.IconDraw, &Element_NONE::iconGenerator);
}

TEST(EmptyElementRecord, CreationStillRefusesIt)
{
	auto sim = test::MakeSimulation();
	EXPECT_EQ(sim->CreatePart(-1, X, Y, PT_NONE), -1);
	EXPECT_EQ(sim->pmap[Y][X], 0u);
}

TEST(EmptyElementIcon, RedCrossOfTwoStrokes)
{
	auto icon = Element_NONE::iconGenerator(0, 26, 14);
	ASSERT_EQ(icon->Width(), 26);
	ASSERT_EQ(icon->Height(), 14);
	auto pixel = [&](int x, int y) { return icon->Pixels()[y * 26 + x]; };
	int red = 0;
	for (int y = 0; y < 14; y++)
	{
		for (int x = 0; x < 26; x++)
		{
			red += pixel(x, y) == 0xFE0000u;
			EXPECT_TRUE(pixel(x, y) == 0u || pixel(x, y) == 0xFE0000u);
		}
	}
	// Each stroke is two pixels wide and moves one pixel sideways per row. In row 6 the left one
	// covers 12 and 13 and the right one 13 and 14; in row 7 they have swapped, so x = 13 is
	// shared both times.
	EXPECT_EQ(red, 8 * 4 - 2) << "rows 3 to 10, four pixels a row, the strokes sharing one pixel in rows 6 and 7";
	for (int y : {3, 10})
	{
		for (int x : {9, 10, 16, 17})
		{
			EXPECT_EQ(pixel(x, y), 0xFE0000u) << x << ", " << y;
		}
	}
	EXPECT_EQ(pixel(13, 6), 0xFE0000u);
	EXPECT_EQ(pixel(13, 2), 0u);
	EXPECT_EQ(pixel(9, 11), 0u);
}

TEST(EmptyElementIcon, SmallIconsStayBlankOrShort)
{
	// Widths up to 11 leave no room for a row of the cross. At width 0 there are no pixels to
	// compare, and the call just has to return.
	for (int width : {11, 4, 0})
	{
		auto icon = Element_NONE::iconGenerator(0, width, 14);
		for (int k = 0; k < width * 14; k++)
		{
			EXPECT_EQ(icon->Pixels()[k], 0u) << width;
		}
	}
	auto icon = Element_NONE::iconGenerator(0, 12, 5);
	int red = 0;
	for (int k = 0; k < 12 * 5; k++)
	{
		red += icon->Pixels()[k] == 0xFE0000u;
	}
	// The left stroke fills x = 9 and 10, while the right one would start at 16, past the last
	// column, 11.
	EXPECT_EQ(red, 2) << "a width of 12 draws row 3 only, whose right stroke lies outside";
	EXPECT_EQ(icon->Pixels()[3 * 12 + 9], 0xFE0000u);
	// The cross begins at row 3, so an image of two rows has to come back without any of it being
	// written.
	EXPECT_EQ(Element_NONE::iconGenerator(0, 26, 2)->Height(), 2) << "rows below the image are skipped";
}

TEST(WhiteHoleRecord, MatchesTheDefinitionTable)
{
	test::element::ExpectRecords({
		ElementRow{{PT_NWHL, &Element::Element_NWHL, "DEFAULT_PT_NWHL", "WHOL",
					   "White hole, pushes away other particles with gravity. (Requires Newtonian gravity)", 0xFFFFFF,
					   SC_SPECIAL, 1, 1, TYPE_SOLID, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x3FFFFFFF, 100, 186, IPL,
					   NT, IPH, NT, ITL, NT, ITH, NT},
			&Element_NWHL::update, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
	});
}

using WhiteHole = Circuit;

TEST_F(WhiteHole, TakesMassFromItsCellByItsStrength)
{
	int i = Place(PT_NWHL, X, Y);
	// The rows fit a thousandth of tmp held between 0.1 and 51.2: 1 would give 0.001 and is
	// raised, 1000 gives 1.0, and 100000 would give 100 and is cut.
	for (auto [tmp, mass] : {std::pair{0, 0.1f}, {1, 0.1f}, {1000, 1.0f}, {100000, 51.2f}})
	{
		sim->gravityMassMap[Y / CELL][X / CELL] = 0;
		sim->parts[i].tmp = tmp;
		EXPECT_EQ(Update(i), 0);
		EXPECT_FLOAT_EQ(sim->gravityMassMap[Y / CELL][X / CELL], -mass) << tmp;
	}
	sim->gravityMassMap[Y / CELL][X / CELL] = 0;
	// One pixel to the right is still the same gravity cell, so both updates take their 0.1 from
	// one entry.
	int second = Place(PT_NWHL, X + 1, Y);
	sim->parts[i].tmp = 0;
	Update(i);
	Update(second);
	EXPECT_FLOAT_EQ(sim->gravityMassMap[Y / CELL][X / CELL], -0.2f) << "white holes in one cell add up";
}
}

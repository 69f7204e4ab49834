// Bitmaps and outlines of the rectangle, ellipse and triangle brushes, and how a radius change regenerates them.
#include "MaskText.h"

#include "gui/game/Brush.h"
#include "gui/game/EllipseBrush.h"
#include "gui/game/TriangleBrush.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using Rows = std::vector<std::string>;

// make is a factory, not a finished brush, so each brush is built inside the test loop and a
// subclass is reached through a Brush pointer. The bitmap rows run from top to bottom, as
// BitmapRows returns them.
struct ShapeCase
{
	const char *name;
	std::function<std::unique_ptr<Brush>()> make;
	Rows bitmap;
};

// Takes radii, not sizes: a side is 2 * radius + 1 pixels, so (2, 1) gives a mask of 5 by 3 and
// (0, 0) a single pixel.
std::unique_ptr<Brush> Rectangle(int32_t rx, int32_t ry)
{
	return std::make_unique<Brush>(ui::Point(rx, ry));
}

// perfectCircle picks the wider of two row rules for the same radii: at (4, 4) the top row has 5
// set pixels with it and 1 without.
std::unique_ptr<Brush> Ellipse(int32_t rx, int32_t ry, bool perfectCircle)
{
	return std::make_unique<EllipseBrush>(ui::Point(rx, ry), perfectCircle);
}

std::unique_ptr<Brush> Triangle(int32_t rx, int32_t ry)
{
	return std::make_unique<TriangleBrush>(ui::Point(rx, ry));
}

// Worked by hand from each shape's rule; the (4, 4) ellipses have the row widths 1 5 7 7 9 7 7 5 1 (plain)
// and 5 7 9 9 9 9 9 7 5 (perfect circle).
const ShapeCase shapeCases[] = {
	{"rectangle 2x1", [] { return Rectangle(2, 1); }, {"#####", "#####", "#####"}},
	{"rectangle 0x0", [] { return Rectangle(0, 0); }, {"#"}},
	{"ellipse 4x4", [] { return Ellipse(4, 4, false); },
		{"....#....", "..#####..", ".#######.", ".#######.", "#########", ".#######.", ".#######.", "..#####..",
			"....#...."}},
	{"perfect circle 4x4", [] { return Ellipse(4, 4, true); },
		{"..#####..", ".#######.", "#########", "#########", "#########", "#########", "#########", ".#######.",
			"..#####.."}},
	{"ellipse 1x1", [] { return Ellipse(1, 1, false); }, {".#.", "###", ".#."}},
	{"perfect circle 1x1", [] { return Ellipse(1, 1, true); }, {"###", "###", "###"}},
	{"ellipse 3x2", [] { return Ellipse(3, 2, false); }, {"...#...", ".#####.", "#######", ".#####.", "...#..."}},
	{"perfect circle 3x2", [] { return Ellipse(3, 2, true); },
		{".#####.", "#######", "#######", "#######", ".#####."}},
	{"ellipse 2x3", [] { return Ellipse(2, 3, false); },
		{"..#..", ".###.", ".###.", "#####", ".###.", ".###.", "..#.."}},
	{"ellipse 0x2 is a vertical line", [] { return Ellipse(0, 2, false); }, {"#", "#", "#", "#", "#"}},
	{"ellipse 2x0 is a horizontal line", [] { return Ellipse(2, 0, false); }, {"#####"}},
	{"perfect circle 2x0", [] { return Ellipse(2, 0, true); }, {"#####"}},
	{"ellipse 0x0", [] { return Ellipse(0, 0, true); }, {"#"}},
	{"triangle 2x2", [] { return Triangle(2, 2); }, {"..#..", "..#..", ".###.", ".###.", "#####"}},
	{"triangle 3x1", [] { return Triangle(3, 1); }, {"...#...", "..###..", "#######"}},
	{"triangle 1x3", [] { return Triangle(1, 3); }, {".#.", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
	{"triangle 0x2 is a vertical line", [] { return Triangle(0, 2); }, {"#", "#", "#", "#", "#"}},
	{"triangle 2x0 is a horizontal line", [] { return Triangle(2, 0); }, {"#####"}},
	{"triangle 0x0", [] { return Triangle(0, 0); }, {"#"}},
};

// The loop continues after a failed EXPECT, so one run can report several shapes; a failed ASSERT
// ends the whole test.
TEST(BrushShape, BitmapMatchesHandDrawnMask)
{
	for (const ShapeCase &shape : shapeCases)
	{
		SCOPED_TRACE(shape.name);
		const auto brush = shape.make();
		const ui::Point size = brush->GetSize();
		// The size is derived from the radius the brush reports, so this also catches a brush
		// whose two getters disagree.
		EXPECT_EQ(size.X, 2 * brush->GetRadius().X + 1);
		EXPECT_EQ(size.Y, 2 * brush->GetRadius().Y + 1);
		// This must stop the test on failure, because BitmapRows indexes one byte for each cell of
		// GetSize() and would read past a shorter bitmap.
		ASSERT_EQ(brush->GetBitmap().size(), static_cast<size_t>(size.X) * size.Y);
		EXPECT_EQ(BitmapRows(*brush), shape.bitmap);
	}
}

// MaskRows draws any nonzero byte as '#', so the table above can't tell 1 from 255. The exact
// value is therefore checked here on the raw bytes.
TEST(BrushShape, RectangleBytesAreAll255)
{
	const Brush brush(ui::Point(3, 2));
	for (unsigned char value : brush.GetBitmap())
	{
		EXPECT_EQ(value, 255);
	}
}

// Has the same layout as ShapeCase, but the rows hold the expected outline. In "rectangle 2x1" the
// three inner pixels of the middle row have four set neighbours and are clear; "rectangle 1x0" is
// one row, so its pixels are all on the border and stay set.
struct OutlineCase
{
	const char *name;
	std::function<std::unique_ptr<Brush>()> make;
	Rows outline;
};

// A set pixel is on the outline when it lies on the mask's border or has a clear 4-neighbour.
const OutlineCase outlineCases[] = {
	{"rectangle 2x1", [] { return Rectangle(2, 1); }, {"#####", "#...#", "#####"}},
	{"rectangle 1x0", [] { return Rectangle(1, 0); }, {"###"}},
	{"ellipse 4x4", [] { return Ellipse(4, 4, false); },
		{"....#....", "..##.##..", ".#.....#.", ".#.....#.", "#.......#", ".#.....#.", ".#.....#.", "..##.##..",
			"....#...."}},
	{"triangle 2x2", [] { return Triangle(2, 2); }, {"..#..", "..#..", ".#.#.", ".#.#.", "#####"}},
};

TEST(BrushOutline, EdgePixelsOfTheBitmap)
{
	for (const OutlineCase &shape : outlineCases)
	{
		SCOPED_TRACE(shape.name);
		const auto brush = shape.make();
		EXPECT_EQ(OutlineRows(*brush), shape.outline);
		// Looks at the raw bytes, because OutlineRows would accept any nonzero value as set.
		for (unsigned char value : brush->GetOutline())
		{
			EXPECT_TRUE(value == 0 || value == 255);
		}
	}
}

// Shrinks the brush and then enlarges it. The masks must follow both changes and keep the ellipse
// rule; a plain rectangle would fill the corners.
TEST(BrushRadius, SetRadiusRegeneratesTheSubclassShape)
{
	EllipseBrush brush(ui::Point(4, 4), false);
	brush.SetRadius(ui::Point(1, 1));
	EXPECT_EQ(brush.GetSize().X, 3);
	EXPECT_EQ(brush.GetSize().Y, 3);
	EXPECT_EQ(BitmapRows(brush), (Rows{".#.", "###", ".#."}));
	// The centre pixel has four set neighbours, so it leaves the outline although it is set in the
	// bitmap.
	EXPECT_EQ(OutlineRows(brush), (Rows{".#.", "#.#", ".#."}));

	// Grows the masks from 9 to 35 bytes, which fails if either buffer keeps the size of the
	// previous radius. The rows equal those of "ellipse 3x2" in the table, so the result doesn't
	// depend on earlier radii.
	brush.SetRadius(ui::Point(3, 2));
	EXPECT_EQ(BitmapRows(brush), (Rows{"...#...", ".#####.", "#######", ".#####.", "...#..."}));
	EXPECT_EQ(OutlineRows(brush), (Rows{"...#...", ".##.##.", "#.....#", ".##.##.", "...#..."}));
}

// Starts from a single pixel, where nothing of the triangle shows yet, so the slope has to come
// from the new radius.
TEST(BrushRadius, TriangleFollowsRadiusChanges)
{
	TriangleBrush brush(ui::Point(0, 0));
	brush.SetRadius(ui::Point(3, 1));
	EXPECT_EQ(BitmapRows(brush), (Rows{"...#...", "..###..", "#######"}));
	EXPECT_EQ(OutlineRows(brush), (Rows{"...#...", "..#.#..", "#######"}));
}

// Pairs a radius passed in with the one the brush must report afterwards.
struct ClampCase
{
	ui::Point requested;
	ui::Point expected;
};

// Components below 0 become 0, those above MAX_RADIUS become MAX_RADIUS, each on its own.
const ClampCase clampCases[] = {
	{ui::Point(-3, 5), ui::Point(0, 5)},
	{ui::Point(5000, -1), ui::Point(Brush::MAX_RADIUS, 0)},
	{ui::Point(INT32_MIN, INT32_MAX), ui::Point(0, Brush::MAX_RADIUS)},
	{ui::Point(Brush::MAX_RADIUS, Brush::MAX_RADIUS), ui::Point(Brush::MAX_RADIUS, Brush::MAX_RADIUS)},
	{ui::Point(200, 0), ui::Point(200, 0)},
};

TEST(BrushRadius, OutOfRangeComponentsAreClamped)
{
	for (const ClampCase &clamp : clampCases)
	{
		SCOPED_TRACE(testing::Message() << clamp.requested.X << ", " << clamp.requested.Y);
		// Computed from the clamped radius: with a requested INT32_MAX, 2 * X + 1 would overflow.
		const ui::Point expectedSize(2 * clamp.expected.X + 1, 2 * clamp.expected.Y + 1);
		// The rectangle receives the requested radius in its constructor. The other two start at
		// (4, 4) and receive it through SetRadius, so both ways of setting a radius are covered.
		std::unique_ptr<Brush> brushes[] = {
			Rectangle(clamp.requested.X, clamp.requested.Y),
			Ellipse(4, 4, true),
			Triangle(4, 4),
		};
		brushes[1]->SetRadius(clamp.requested);
		brushes[2]->SetRadius(clamp.requested);
		for (const auto &brush : brushes)
		{
			EXPECT_EQ(brush->GetRadius().X, clamp.expected.X);
			EXPECT_EQ(brush->GetRadius().Y, clamp.expected.Y);
			EXPECT_EQ(brush->GetSize().X, expectedSize.X);
			EXPECT_EQ(brush->GetSize().Y, expectedSize.Y);
			// The cast makes the multiplication run in size_t instead of int32_t.
			EXPECT_EQ(brush->GetBitmap().size(), static_cast<size_t>(expectedSize.X) * expectedSize.Y);
			EXPECT_EQ(brush->GetOutline().size(), brush->GetBitmap().size());
		}
	}
}

// Pixel (x, y) is byte x + y * size.X. With a radius of 4 the size would be 9 and the four side
// midpoints would be bytes 4, 76, 36 and 44.
TEST(BrushRadius, LargestEllipseTouchesAllFourSides)
{
	EllipseBrush brush(ui::Point(Brush::MAX_RADIUS, Brush::MAX_RADIUS), false);
	const ui::Point size = brush.GetSize();
	const auto bitmap = brush.GetBitmap();
	// A side has 2 * radius + 1 pixels, so the index of the middle one equals the radius.
	const int32_t centre = Brush::MAX_RADIUS;
	EXPECT_NE(bitmap[centre], 0);
	EXPECT_NE(bitmap[centre + (size.Y - 1) * size.X], 0);
	EXPECT_NE(bitmap[centre * size.X], 0);
	EXPECT_NE(bitmap[size.X - 1 + centre * size.X], 0);
	// The clear corner tells the ellipse from a filled rectangle, which would pass the four checks
	// above.
	EXPECT_EQ(bitmap[0], 0);
}
}

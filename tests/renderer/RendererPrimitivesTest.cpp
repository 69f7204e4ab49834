// The renderer's drawing primitives against their Canvas twins, the blob, and the brush cursors drawn with them.
#include "RendererTestSupport.h"

#include "graphics/PixelBuffer.h"
#include "gui/game/Brush.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Draws the same thing through the renderer and through a second canvas, both over the same background.
void ExpectSameAsCanvas(const char *name, const std::function<void(Renderer &)> &throughRenderer,
	const std::function<void(Canvas &)> &throughCanvas)
{
	test::Scene scene;
	Canvas twin;
	for (int i = 0; i < WINDOWW * WINDOWH; ++i)
	{
		// The unsigned product wraps, which gives neighbouring pixels unlike colours: 0 for i = 0,
		// 0x3779B1 for i = 1. Over a plain background, a primitive that read the wrong pixel while
		// blending could still match. The mask keeps the 24 colour bits.
		uint32_t background = uint32_t(i * 2654435761u) & 0xFFFFFF;
		scene.canvas->Pixels()[i] = background;
		twin.Pixels()[i] = background;
	}
	throughRenderer(*scene.renderer);
	throughCanvas(twin);
	int differences = 0;
	for (int i = 0; i < WINDOWW * WINDOWH; ++i)
	{
		// Differences are summed over the whole window and checked once, so a mismatch gives one
		// failure with a count instead of one for each pixel.
		differences += scene.canvas->Pixels()[i] != twin.Pixels()[i];
	}
	EXPECT_EQ(differences, 0) << name;
}

// Many of the shapes start outside the window or end near its edges, so clipping is compared along
// with colour. The contrast rectangle and bitmap straddle the field's corner at (611, 383), where
// a limit applied by only one of the two sides would show.
TEST(RendererPrimitives, SameAsTheCanvas)
{
	// Mask and image are both 3 wide and 2 high, stored row by row. Their contents are not
	// symmetric, so swapped rows or columns change the picture.
	const unsigned char mask[] = { 1, 0, 1, 0, 1, 1 };
	const uint32_t image[] = { 0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203 };
	PixelBuffer buffer(image, 3, 2);
	// The literal is split after \x03 because a hex escape takes in as many hex digits as follow,
	// and the c would become part of it. The text covers a colour change (\x0F with three colour
	// bytes) and a line break.
	String text = ByteString("Ab\x0F\x01\x02\x03" "c\nd").WidenToString();
	ExpectSameAsCanvas(
		"BlendPixel", [](Renderer &r) { r.BlendPixel(5, 5, 10, 20, 30, 100); },
		[](Canvas &c) { c.BlendPixel(5, 5, 10, 20, 30, 100); });
	ExpectSameAsCanvas(
		"AddPixel", [](Renderer &r) { r.AddPixel(628, 423, 10, 20, 30, 100); },
		[](Canvas &c) { c.AddPixel(628, 423, 10, 20, 30, 100); });
	ExpectSameAsCanvas(
		"unchecked pixels",
		[](Renderer &r) {
			// The canvas side uses its ordinary calls, so at positions inside the window both
			// kinds have to give the same pixels.
			r.BlendPixelUnchecked(3, 4, 200, 100, 50, 77);
			r.AddPixelUnchecked(3, 5, 200, 100, 50, 77);
		},
		[](Canvas &c) {
			c.BlendPixel(3, 4, 200, 100, 50, 77);
			c.AddPixel(3, 5, 200, 100, 50, 77);
		});
	ExpectSameAsCanvas(
		"DrawLine", [](Renderer &r) { r.DrawLine(-20, 5, 700, 300, 1, 2, 3, 128); },
		[](Canvas &c) { c.DrawLine(-20, 5, 700, 300, 1, 2, 3, 128); });
	ExpectSameAsCanvas(
		"DrawRect", [](Renderer &r) { r.DrawRect(620, 400, 30, 40, 200, 0, 0, 255); },
		[](Canvas &c) { c.DrawRect(620, 400, 30, 40, 200, 0, 0, 255); });
	ExpectSameAsCanvas(
		"FillRect", [](Renderer &r) { r.FillRect(-3, -3, 10, 12, 0, 200, 0, 60); },
		[](Canvas &c) { c.FillRect(-3, -3, 10, 12, 0, 200, 0, 60); });
	ExpectSameAsCanvas(
		"ClearRect", [](Renderer &r) { r.ClearRect(600, 410, 50, 50); },
		[](Canvas &c) { c.ClearRect(600, 410, 50, 50); });
	ExpectSameAsCanvas(
		"ContrastDottedRect", [](Renderer &r) { r.ContrastDottedRect(605, 380, 11, 7); },
		[](Canvas &c) { c.ContrastDottedRect(605, 380, 11, 7); });
	ExpectSameAsCanvas(
		"ContrastBitmap", [&](Renderer &r) { r.ContrastBitmap(mask, 610, 382, 3, 2); },
		[&](Canvas &c) { c.ContrastBitmap(mask, 610, 382, 3, 2); });
	ExpectSameAsCanvas(
		"DrawPixels", [&](Renderer &r) { r.DrawPixels(image, 627, 422, 3, 2, 128); },
		[&](Canvas &c) { c.DrawPixels(image, 627, 422, 3, 2, 128); });
	ExpectSameAsCanvas(
		"DrawImage", [&](Renderer &r) { r.DrawImage(&buffer, -1, -1, 255); },
		[&](Canvas &c) { c.DrawImage(&buffer, -1, -1, 255); });
	// DrawText hands back the x it was called with, even for text of two lines, while DrawChar
	// below returns a position further right.
	ExpectSameAsCanvas(
		"DrawText", [&](Renderer &r) { EXPECT_EQ(r.DrawText(10, 10, text, 255, 255, 0, 200), 10); },
		[&](Canvas &c) { c.DrawText(10, 10, text, 255, 255, 0, 200); });
	ExpectSameAsCanvas(
		"DrawChar", [](Renderer &r) { EXPECT_GT(r.DrawChar(620, 0, 0xE00D, 255, 255, 255, 128), 620); },
		[](Canvas &c) { c.DrawChar(620, 0, 0xE00D, 255, 255, 255, 128); });
}

// DrawBlob paints the eight neighbours and leaves the centre as it was, unlike the blob of a
// particle, whose centre has the full colour. At (0, 0) five neighbours lie off the canvas and
// three remain. Neighbours along the axes get weight 112 and diagonal ones 64; without colour
// arguments each channel is 36.
TEST(RendererPrimitives, Blob)
{
	test::Scene scene;
	scene.Fill(0);
	scene.renderer->DrawBlob(0, 0, 255, 255, 255);
	EXPECT_EQ(scene.Changed(0), (test::PixelSet{ { 1, 0 }, { 0, 1 }, { 1, 1 } }));
	EXPECT_EQ(scene.Pixel(1, 0), 0x6F6F6Fu);   // (255 · 112) >> 8
	EXPECT_EQ(scene.Pixel(1, 1), 0x3F3F3Fu);   // (255 · 64) >> 8

	scene.Fill(0);
	scene.renderer->DrawBlob(20, 20);
	EXPECT_EQ(scene.Changed(0).size(), 8u);
	EXPECT_EQ(scene.Pixel(20, 20), 0u);
	EXPECT_EQ(scene.Pixel(20, 21), 0x0F0F0Fu);   // (36 · 112) >> 8
	EXPECT_EQ(scene.Pixel(19, 19), 0x090909u);   // (36 · 64) >> 8
}

// The line is asked to run to 620 but ends at 611, the field's last column, although the canvas
// goes on to the right.
TEST(RendererPrimitives, ContrastLineKeepsToTheField)
{
	test::Scene scene;
	scene.Fill(0);
	scene.renderer->ContrastLine(600, 10, 620, 10);
	test::PixelSet expected;
	for (int x = 600; x <= 611; ++x)
	{
		expected.insert({ x, 10 });
	}
	EXPECT_EQ(scene.Changed(0), expected);
	EXPECT_EQ(scene.Pixel(600, 10), 0xC0C0C0u);
}

TEST(RendererPrimitives, ImageAtTheBottomEdge)
{
	test::Scene scene;
	scene.Fill(0);
	std::vector<uint32_t> rows(10);
	for (int row = 0; row < 10; ++row)
	{
		// Numbering from 1 keeps the first row distinct from the cleared canvas, where Changed(0)
		// would miss a 0.
		rows[row] = uint32_t(row + 1);
	}
	PixelBuffer image(rows.data(), 1, 10);
	scene.renderer->DrawImage(&image, 0, 420, 255);
	// Of ten rows only four fit, from 420 to 423. The value 4 in the last one shows that the image
	// is cut off at the bottom, not shifted or squeezed.
	EXPECT_EQ(scene.Changed(0), (test::PixelSet{ { 0, 420 }, { 0, 421 }, { 0, 422 }, { 0, 423 } }));
	EXPECT_EQ(scene.Pixel(0, 423), 4u);
}

// Contrast pixels over black are light grey; a pixel touched twice would turn dark again.
test::PixelSet Cursor(const std::function<void(Renderer &)> &draw)
{
	test::Scene scene;
	scene.Fill(0);
	draw(*scene.renderer);
	test::PixelSet pixels = scene.Changed(0);
	// A pixel touched twice is caught here if it ends in another colour; if it returns to black it
	// is missing from the set, and the caller's comparison fails.
	for (auto [x, y] : pixels)
	{
		EXPECT_EQ(scene.Pixel(x, y), 0xC0C0C0u) << x << ", " << y;
	}
	return pixels;
}

// Both corners are included, so Block(10, 11, 10, 12) is a column of two pixels.
test::PixelSet Block(int x1, int y1, int x2, int y2)
{
	test::PixelSet pixels;
	for (int x = x1; x <= x2; ++x)
	{
		for (int y = y1; y <= y2; ++y)
		{
			pixels.insert({ x, y });
		}
	}
	return pixels;
}

// Overlaps vanish in a set, so the union cannot tell how often a pixel was drawn; that is left to
// the colour check in Cursor.
test::PixelSet Union(std::initializer_list<test::PixelSet> sets)
{
	test::PixelSet all;
	for (const test::PixelSet &set : sets)
	{
		all.insert(set.begin(), set.end());
	}
	return all;
}

// The first case gives its corners in reverse, so the cursor must sort them. The sides cover rows
// 11 and 12 only, because the corner pixels already belong to the top and bottom rows and a second
// touch would undo their contrast. For the same reason a rectangle one pixel high or wide is drawn
// as a single line, and one of two rows has no sides at all.
TEST(BrushCursors, Rectangle)
{
	Brush brush(ui::Point(2, 2));
	const struct
	{
		ui::Point first, second;
		test::PixelSet pixels;
	} cases[] = {
		{ { 14, 13 }, { 10, 10 }, Union({ Block(10, 10, 14, 10), Block(10, 13, 14, 13), Block(10, 11, 10, 12), Block(14, 11, 14, 12) }) },
		{ { 10, 10 }, { 14, 10 }, Block(10, 10, 14, 10) },
		{ { 10, 10 }, { 14, 11 }, Union({ Block(10, 10, 14, 10), Block(10, 11, 14, 11) }) },
		{ { 10, 10 }, { 10, 14 }, Block(10, 10, 10, 14) },
	};
	for (const auto &entry : cases)
	{
		EXPECT_EQ(Cursor([&](Renderer &r) { brush.RenderRect(&r, entry.first, entry.second); }), entry.pixels);
	}
}

// The brush's radii of 2 and 1 shape only the point cursor, 2 · 2 + 1 by 2 · 1 + 1 pixels. The
// line stays one pixel thick and may run from right to left.
TEST(BrushCursors, LinePointAndFill)
{
	Brush brush(ui::Point(2, 1));
	EXPECT_EQ(Cursor([&](Renderer &r) { brush.RenderLine(&r, ui::Point(30, 5), ui::Point(20, 5)); }),
		Block(20, 5, 30, 5));
	// The rectangle brush's outline is its border: a 5 × 3 ring centred on the point.
	EXPECT_EQ(Cursor([&](Renderer &r) { brush.RenderPoint(&r, ui::Point(50, 40)); }),
		Union({ Block(48, 39, 52, 39), Block(48, 41, 52, 41), Block(48, 40, 48, 40), Block(52, 40, 52, 40) }));
	// The fill cursor is a cross with arms of five pixels and a gap at the point itself.
	EXPECT_EQ(Cursor([&](Renderer &r) { brush.RenderFill(&r, ui::Point(50, 40)); }),
		Union({ Block(45, 40, 49, 40), Block(51, 40, 55, 40), Block(50, 35, 50, 39), Block(50, 41, 50, 45) }));
	// Uncut, the ring would span 609 to 613 and 382 to 384. Inside the field that leaves three
	// pixels of its top row and one of its left side; (610, 383) and (611, 383) are the ring's
	// empty interior.
	EXPECT_EQ(Cursor([&](Renderer &r) { brush.RenderPoint(&r, ui::Point(611, 383)); }),
		Union({ Block(609, 382, 611, 382), Block(609, 383, 609, 383) }))
		<< "outside the field nothing is drawn";
}
}

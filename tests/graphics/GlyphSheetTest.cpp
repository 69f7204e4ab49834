// Renders every glyph of the built-in font and every icon into one PNG for a person to look at.
#include "common/ImageWriters.h"
#include "graphics/Canvas.h"
#include "graphics/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
// Lays out the font's glyphs, the icons in both variants and some sample text on a Canvas, then
// copies the used corner into a PixelBuffer, magnifies it and saves it as a PNG. Judging the
// picture is left to the person who opens it; the test itself checks that the sheet fits, samples
// three pixels around the 'A' and makes sure the file exists.
constexpr int CELL_WIDTH = 14;
constexpr int CELL_HEIGHT = 14;
constexpr int COLUMNS = 16;
constexpr int ZOOM = 3;
constexpr int ICONS_PER_ROW = 13;
constexpr int ICON_SPACING = 24;
constexpr int SHEET_WIDTH = 340;

// Writes to a temporary name and renames it afterwards, so that an interrupted write doesn't leave
// a partial file under the final name.
void WriteFile(const std::filesystem::path &path, const std::vector<char> &bytes)
{
	std::filesystem::path temporary = path;
	temporary += ".tmp";
	{
		// The inner block closes the stream before the rename, which flushes the data and releases
		// the file.
		std::ofstream file(temporary, std::ios::binary);
		file.write(bytes.data(), std::streamsize(bytes.size()));
		ASSERT_TRUE(file.good());
	}
	std::filesystem::rename(temporary, path);
}

// Maps a table index to a code point: the first 128 are the codes themselves, the next 128 start
// at 0xE000 (index 200 is 0xE048), and the rest is the replacement glyph.
uint32_t GlyphAt(int index)
{
	if (index < 128)
	{
		return uint32_t(index);
	}
	return index < 256 ? uint32_t(0xE000 + index - 128) : 0xFFFD;
}

TEST(GlyphSheet, AllGlyphsAndIconsGoIntoOnePicture)
{
	Canvas canvas;
	canvas.Clear();
	canvas.FillRect(0, 0, WINDOWW, WINDOWH, 40, 40, 48, 255);
	// Rounds up, so a last row that is only partly filled still gets its height.
	int glyphRows = (FONT_GLYPH_COUNT + COLUMNS - 1) / COLUMNS;
	for (int index = 0; index < FONT_GLYPH_COUNT; ++index)
	{
		int x = 4 + (index % COLUMNS) * CELL_WIDTH, y = 4 + (index / COLUMNS) * CELL_HEIGHT;
		canvas.FillRect(x, y, Canvas::CharWidth(GlyphAt(index)), FONT_ROWS, 0, 0, 0, 255);
		// DrawChar starts two rows above its y, so y + 2 puts the glyph exactly on the black box.
		canvas.DrawChar(x, y + 2, GlyphAt(index), 255, 255, 255, 255);
	}
	int iconTop = 8 + glyphRows * CELL_HEIGHT;
	for (int icon = 0; icon < ICON_COUNT; ++icon)
	{
		int x = 16 + (icon % ICONS_PER_ROW) * ICON_SPACING, y = iconTop + (icon / ICONS_PER_ROW) * 36;
		canvas.FillRect(x - 12, y - 4, 24, 15, 0, 0, 0, 255);
		canvas.DrawIcon(x, y, Icon(icon), 255, false);
		canvas.FillRect(x - 12, y + 14, 24, 15, 230, 230, 230, 255);
		canvas.DrawIcon(x, y + 18, Icon(icon), 255, true);
	}
	// Room for three icon rows, that is 39 icons. With more, the text would run into them.
	int textTop = iconTop + 3 * 36 + 4;
	canvas.DrawText(4, textTop, "The quick brown fox jumps over the lazy dog. 0123456789", 255, 255, 255, 255);
	canvas.DrawText(4, textTop + 12, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG! @#$%&*()[]{}<>?", 255, 255, 255,
		255);
	// The literal is split because a hex escape takes as many hex digits as follow, and the 'C' of
	// "Colour" would become part of \x01.
	const char escapes[] = "\bo\x0f\xff\x01\x01" "Colour \bttext\x0e and \bwescapes\n a new line, ~_^`|\\/\"'";
	canvas.DrawText(4, textTop + 24, escapes, 255, 255, 255, 255);

	int sheetWidth = SHEET_WIDTH;
	int sheetHeight = textTop + 52;
	ASSERT_LE(sheetHeight, WINDOWH);
	std::unique_ptr<PixelBuffer> screen = canvas.CopyScreen();
	PixelBuffer sheet(sheetWidth, sheetHeight);
	for (int y = 0; y < sheetHeight; ++y)
	{
		// Rows are copied one at a time because the screen and the sheet have different widths.
		std::copy_n(screen->Pixels() + y * WINDOWW, sheetWidth, sheet.Pixels() + y * sheetWidth);
	}
	sheet.Resize(sheetWidth * ZOOM, sheetHeight * ZOOM, false, false);
	ASSERT_EQ(sheet.Width(), sheetWidth * ZOOM);
	ASSERT_EQ(sheet.Height(), sheetHeight * ZOOM);

	// The apex of the magnified 'A' (coverage 3) sits on its cell's third row, beside coverage 1 (85 blended onto
	// black with the shift by 8).
	int ax = 4 + ('A' % COLUMNS) * CELL_WIDTH, ay = 4 + ('A' / COLUMNS) * CELL_HEIGHT;
	// 'A' is 65, so column 1 and row 4 put its cell at (18, 60) and its apex at (20, 62) before
	// magnifying.
	EXPECT_EQ(sheet.Pixels()[((ay + 2) * ZOOM) * sheet.Width() + (ax + 2) * ZOOM], 0xFFFFFFu);
	EXPECT_EQ(sheet.Pixels()[((ay + 2) * ZOOM) * sheet.Width() + (ax + 1) * ZOOM], 0x545454u);
	EXPECT_EQ(sheet.Pixels()[((ay + 1) * ZOOM) * sheet.Width() + (ax + 2) * ZOOM], 0x000000u);

	std::vector<char> png = EncodePng(sheet);
	ASSERT_FALSE(png.empty());
	std::filesystem::create_directories(QUARZEL_TEST_DATA_DIR);
	WriteFile(std::filesystem::path(QUARZEL_TEST_DATA_DIR) / "font_sheet.png", png);
	EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(QUARZEL_TEST_DATA_DIR) / "font_sheet.png"));
}
}

// The graphics table: its size fields, colour packing, and drawing with lenient coordinates and clamped colours.
#include "ScriptTestSupport.h"

#include "graphics/Canvas.h"

#include <initializer_list>
#include <string>

namespace
{
struct LineCase
{
	const char *line;
	const char *text;
};

class GraphicsTableTest : public ScriptTest
{
protected:
	// Each pair is a script line and the exact text of its results. A failed pair is named by the
	// trace and does not stop those after it.
	void ExpectLines(std::initializer_list<LineCase> cases)
	{
		for (const LineCase &line : cases)
		{
			SCOPED_TRACE(line.line);
			EXPECT_EQ(Run(line.line), line.text);
		}
	}
	// Pixels lie row by row: in a canvas 629 wide, (4, 5) is at 5 * 629 + 4 = 3149. The mask drops
	// the top byte, so only red, green and blue are compared. The position is not checked and must
	// lie inside the canvas.
	uint32_t Pixel(int x, int y)
	{
		return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF;
	}
	// The pixels of the colour, as a list of "x,y" entries, to compare two drawings.
	std::string PixelsOf(uint32_t colour)
	{
		std::string list;
		for (int y = 0; y < WINDOWH; y++)
		{
			for (int x = 0; x < WINDOWW; x++)
			{
				if (Pixel(x, y) == colour)
				{
					list += std::to_string(x) + "," + std::to_string(y) + " ";
				}
			}
		}
		return list;
	}
};

TEST_F(GraphicsTableTest, SizeFieldsAndColourPacking)
{
	// Alpha is the top byte, then red, green and blue: (1, 2, 3, 4) gives 4 * 16777216 + 65536 +
	// 512 + 3 = 67174915. Parts are not clamped, so a red of 256 spills into alpha, and the result
	// is a signed 32-bit number, so an alpha of 128 turns negative. Text of one line is 10 high,
	// and a second line adds 12.
	ExpectLines({
		{ "return gfx == graphics, gfx.WIDTH, gfx.HEIGHT", "true, 629, 424" },
		{ "return gfx.getHexColor(255, 0, 0), gfx.getHexColor(255, 255, 255, 255), gfx.getHexColor(256, 0, 0)",
			"16711680, -1, 16777216" },
		{ "return gfx.getHexColor(1, 2, 3, 4), gfx.getHexColor(), gfx.getHexColor('x', {}, 0/0)", "67174915, 0, 0" },
		{ "return gfx.getHexColor(-1, 0, 0, 0), gfx.getHexColor(0, 0, 0, 128)", "-65536, -2147483648" },
		{ "return gfx.getColors(-1)", "255, 255, 255, 255" },
		{ "return gfx.getColors(16711680)", "255, 0, 0, 0" },
		{ "return gfx.getColors(0x80102030)", "16, 32, 48, 128" },
		{ "return gfx.getColors()", "0, 0, 0, 0" },
		{ "return gfx.getColors({})", "0, 0, 0, 0" },
		{ "local w, h = gfx.textSize() return w == gfx.textSize(''), h", "true, 10" },
		{ "local w, h = gfx.textSize('ab\\ncd') return w > 0, h", "true, 22" },
		{ "return gfx.textSize(12) == gfx.textSize('12')", "true" },
	});
}

TEST_F(GraphicsTableTest, DrawingClampsColoursAndTakesAbsoluteRadii)
{
	canvas->Clear();
	// Red 300 is clamped to 255 and green -4 to 0, which gives FF00FF at both ends of the line.
	Run("gfx.drawLine(0, 5, 4, 5, 300, -4, 255)");
	EXPECT_EQ(Pixel(0, 5), 0xFF00FFu);
	EXPECT_EQ(Pixel(4, 5), 0xFF00FFu);
	canvas->Clear();
	Run("gfx.drawCircle(100, 100, 5, 5, 0, 255, 0)");
	std::string positive = PixelsOf(0x00FF00);
	canvas->Clear();
	Run("gfx.drawCircle(100, 100, -5, -5, 0, 255, 0)");
	EXPECT_EQ(PixelsOf(0x00FF00), positive);
	EXPECT_FALSE(positive.empty());
	canvas->Clear();
	// The 'x' and nil coordinates count as 0, so the 3 by 2 rectangle fills six pixels from the
	// corner. The outline from 10 to 12 colours its corner (12, 12) and leaves its middle (11, 11)
	// black.
	Run("gfx.fillRect('x', nil, 3, 2, 0, 0, 255) gfx.drawRect(10, 10, 3, 3, 1, 2, 3)");
	EXPECT_EQ(PixelsOf(0x0000FF), "0,0 1,0 2,0 0,1 1,1 2,1 ");
	EXPECT_EQ(Pixel(11, 11), 0u);
	EXPECT_EQ(Pixel(12, 12), 0x010203u);
	canvas->Clear();
	Run("gfx.fillCircle(50, 50, 2, -2, 9, 9, 9)");
	// Both points lie 2 from the centre, so the radius of -2 was taken as 2.
	EXPECT_EQ(Pixel(50, 48), 0x090909u);
	EXPECT_EQ(Pixel(52, 50), 0x090909u);
	canvas->Clear();
	Run("gfx.drawText(5, 5, 'A', 255, 255, 255)");
	EXPECT_NE(PixelsOf(0xFFFFFF), "");
	// Infinities, not-a-number and sums past the 32-bit range, such as 600 + 2^31 - 1, must
	// neither raise an error nor return a value.
	ExpectLines({
		{ "gfx.drawText(-2^31, 2^31, 'x') gfx.drawText(1/0, 0/0, '\\255\\15') gfx.fillRect(-2^31, -2^31, 2^31 - 1, -1)",
			"" },
		{ "gfx.drawRect(0, 0, 2^31 - 1, 2^31 - 1) gfx.fillRect(600, 400, 2^31 - 1, 2^31 - 1)", "" },
		{ "gfx.drawCircle(10, 10, -100000, 0) gfx.fillCircle(0/0, 1/0, 0, 3)", "" },
		{ "gfx.drawLine(0, 0, 1, 1, 1, 1, 1, 1, 'extra')", "" },
	});
	// Coordinates are lenient, but text and colours are not: a value of the wrong type there
	// raises an error.
	for (const char *line : {
			 "gfx.drawText(0, 0, {})",
			 "gfx.drawLine(0, 0, 1, 1, {})",
			 "gfx.drawRect(0, 0, 1, 1, 0, 'x')",
			 "gfx.fillRect(0, 0, 1, 1, 0, 0, true)",
			 "gfx.drawCircle(0, 0, 1, 1, 0, 0, 0, {})",
			 "gfx.textSize({})",
		 })
	{
		SCOPED_TRACE(line);
		EXPECT_NE(Run(line).find("bad argument #"), std::string::npos);
	}
}
}

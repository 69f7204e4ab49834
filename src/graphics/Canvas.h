// Canvas, the 629 × 424 screen surface: raster primitives, text in the built-in font, icons and images.
#pragma once

#include "common/String.h"
#include "graphics/Icon.h"
#include "graphics/PixelBuffer.h"
#include "graphics/WindowSize.h"

#include <cstdint>
#include <memory>

class Canvas
{
public:
	Canvas();
	~Canvas();
	Canvas(const Canvas &) = delete;
	Canvas &operator=(const Canvas &) = delete;

	// The array every operation draws into: the surface's own screen unless pointed elsewhere.
	uint32_t *Pixels()
	{
		return target;
	}
	const uint32_t *Pixels() const
	{
		return target;
	}
	// Points the drawing at another WINDOWW × WINDOWH array (which stays the caller's); null goes back to the
	// surface's own screen.
	void SetTarget(uint32_t *newTarget);

	void Clear();
	// The engine's end-of-frame hook; nothing to do.
	void FinishFrame();
	std::unique_ptr<PixelBuffer> CopyScreen() const;

	// Raster primitives. Every pixel is tested against the screen as it is drawn; with alpha 255 a pixel becomes
	// the colour exactly, otherwise it is blended.
	void BlendPixel(int x, int y, int r, int g, int b, int a);
	void AddPixel(int x, int y, int r, int g, int b, int a);
	void DrawLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a);
	void DrawRect(int x, int y, int width, int height, int r, int g, int b, int a);
	void FillRect(int x, int y, int width, int height, int r, int g, int b, int a);
	void DrawCircle(int x, int y, int rx, int ry, int r, int g, int b, int a);
	void FillCircle(int x, int y, int rx, int ry, int r, int g, int b, int a);
	// Clears from (x + 1, y + 1) up to the right and bottom edges (x + width − 1, y + height − 1).
	void ClearRect(int x, int y, int width, int height);

	// Text measuring. Colour escapes take no room: a unit whose low byte is 8 skips itself and the next unit, a
	// unit 15 itself and the next three; an escape cut short by the text's end ends the measurement.
	static int CharWidth(uint32_t c);
	// The sum of the glyph widths minus 1; −1 for an empty text.
	static int TextWidth(const String &text);
	static int TextPrefixWidth(const String &text, int count);
	// How many glyphs lie left of x, a glyph counting once x passes its middle.
	static int CharIndexAtPosition(const String &text, int x);
	// The widest line (without the − 1 of TextWidth) and 10 + 12 per line break.
	static void TextSize(const String &text, int &width, int &height);
	// Height (12 per line) of the text wrapped into a box of the given width, breaking after " .,!?\n".
	static int TextWrapHeight(const String &text, int width);
	// Where the first count glyphs of the wrapped text end: x as the line's running width minus 1, y as 12 per
	// completed line.
	static void TextWrapPosition(const String &text, int count, int width, int &x, int &y);

	int DrawChar(int x, int y, uint32_t c, int r, int g, int b, int a);
	int AddChar(int x, int y, uint32_t c, int r, int g, int b, int a);
	// Draws the text with its colour escapes; returns x, or 0 for an empty text.
	int DrawText(int x, int y, const String &text, int r, int g, int b, int a);
	// Four black copies at alpha 120 offset diagonally by one pixel, then the text itself.
	int DrawTextOutlined(int x, int y, const String &text, int r, int g, int b, int a);

	// Values beyond the enumeration draw as NoIcon; invert picks the colours for a light background.
	void DrawIcon(int x, int y, Icon icon, uint8_t alpha, bool invert);

	void DrawImage(const PixelBuffer *image, int x, int y, int a);
	void DrawPixels(const uint32_t *pixels, int x, int y, int width, int height, int a);
	// Adds a picture stored as width and height bytes followed by width × height RGBA records.
	void AddRgbaImage(const unsigned char *picture, int x, int y, float alphaScale);
	// Contrast overlays: the touched pixels inside the field (612 × 384) become the contrast grey of their value.
	void ContrastLine(int x1, int y1, int x2, int y2);
	void ContrastDottedRect(int x, int y, int width, int height);
	void ContrastBitmap(const unsigned char *mask, int x, int y, int width, int height);
	// A calloc'd table of entries × 3 bytes (red, green, blue) interpolated between count stops; the stops are
	// sorted by position in the caller's arrays. The caller frees the table.
	static unsigned char *GenerateGradient(uint32_t *colours, float *positions, int count, int entries);

	// A malloc'd array of width × height pixels from a headerless bzip2 stream of interleaved red, green and blue
	// bytes, or null. The caller frees it.
	static uint32_t *DecompressRgbPixels(const char *data, int width, int height, int length);

	// Set to 1 by the constructor; no drawing operation reads it.
	int32_t scale = 1;

private:
	std::unique_ptr<uint32_t[]> screen;
	uint32_t *target;

	// Paints (blends, or copies at alpha 255) one pixel that is already known to be on the screen.
	void Paint(int x, int y, int r, int g, int b, int a);
	void PaintChecked(int64_t x, int64_t y, int r, int g, int b, int a);
	void ContrastPixel(int64_t x, int64_t y);
};

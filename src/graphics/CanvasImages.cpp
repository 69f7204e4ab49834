// Images on the Canvas (pixel buffers, raw arrays, RGBA pictures), the contrast overlays and gradient tables.
#include "graphics/Canvas.h"

#include "graphics/Pixel.h"
#include "simulation/SimulationConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace
{
bool OnScreen(int64_t x, int64_t y)
{
	// The unsigned casts turn a negative coordinate into a huge one (-1 becomes 2^64 - 1), so one
	// comparison per axis covers both edges.
	return uint64_t(x) < uint64_t(WINDOWW) && uint64_t(y) < uint64_t(WINDOWH);
}

// Mixes one channel, from low at factor 0 to high at factor 1. A factor below 0 extrapolates,
// which the clamp catches: high 255, low 0 and factor -0.5 give -127, stored as 0.
unsigned char GradientChannel(int high, int low, float factor)
{
	float value = float(high) * factor + float(low) * (1.0f - factor);
	return static_cast<unsigned char>(std::clamp(int(value), 0, 255));
}
}

void Canvas::DrawImage(const PixelBuffer *image, int x, int y, int a)
{
	if (image)
	{
		DrawPixels(image->Pixels(), x, y, image->Width(), image->Height(), a);
	}
}

void Canvas::DrawPixels(const uint32_t *pixels, int x, int y, int width, int height, int a)
{
	if (!pixels)
	{
		return;
	}
	for (int row = 0; row < height; ++row)
	{
		// Screen positions are summed in 64 bits, so a position near the limits of int cannot
		// overflow before the screen test.
		int64_t screenY = int64_t(y) + row;
		for (int column = 0; column < width; ++column)
		{
			int64_t screenX = int64_t(x) + column;
			if (!OnScreen(screenX, screenY))
			{
				continue;
			}
			// The source index comes from row and column alone, so clipping at the left or top
			// does not shift the picture.
			uint32_t source = pixels[int64_t(row) * width + column];
			uint32_t &pixel = target[screenY * WINDOWW + screenX];
			if (a >= 255)
			{
				pixel = source;
				continue;
			}
			pixel = PixelRgb(BlendChannel(PixelRed(source), PixelRed(pixel), a),
				BlendChannel(PixelGreen(source), PixelGreen(pixel), a),
				BlendChannel(PixelBlue(source), PixelBlue(pixel), a));
		}
	}
}

void Canvas::AddRgbaImage(const unsigned char *picture, int x, int y, float alphaScale)
{
	if (!picture)
	{
		return;
	}
	int width = picture[0];
	int height = picture[1];
	const unsigned char *record = picture + 2;
	for (int row = 0; row < height; ++row)
	{
		for (int column = 0; column < width; ++column, record += 4)
		{
			// The product is truncated: a stored alpha of 101 at scale 0.5 becomes 50. The record
			// pointer advances for off-screen pixels too, which keeps colours and positions in
			// step.
			int alpha = int(float(record[3]) * alphaScale);
			AddPixel(x + column, y + row, record[0], record[1], record[2], alpha);
		}
	}
}

void Canvas::ContrastDottedRect(int x, int y, int width, int height)
{
	// Exactly the outline pixels whose offset from the top-left corner (dx + dy) is even, each once.
	for (int64_t column = x; column < int64_t(x) + width; column += 2)
	{
		ContrastPixel(column, y);
	}
	// With a height of 1 the bottom edge is the top edge, and a second conversion would work on
	// the contrast grey instead of the picture.
	if (height != 1)
	{
		int64_t bottom = int64_t(y) + height - 1;
		// The bottom edge lies height - 1 rows down, so an even height needs odd columns. An odd
		// height starts at 2 because the corner at column 0 belongs to the left edge below.
		int start = height % 2 ? 2 : 1;
		if (start < width)
		{
			for (int64_t column = int64_t(x) + start; column < int64_t(x) + width; column += 2)
			{
				ContrastPixel(column, bottom);
			}
		}
		if (height > 2)
		{
			for (int64_t row = int64_t(y) + 2; row <= bottom; row += 2)
			{
				ContrastPixel(x, row);
			}
		}
	}
	if (width != 1)
	{
		int64_t right = int64_t(x) + width - 1;
		// The same parity rule for the right edge, whose corners belong to the top and bottom
		// edges. A 4 × 3 rectangle gets (0, 0), (2, 0), (2, 2), (0, 2) and, from here, (3, 1).
		int start = width % 2 ? 2 : 1;
		for (int64_t row = int64_t(y) + start; row <= int64_t(y) + height - 2; row += 2)
		{
			ContrastPixel(right, row);
		}
	}
}

void Canvas::ContrastBitmap(const unsigned char *mask, int x, int y, int width, int height)
{
	if (!mask || width <= 0 || height <= 0)
	{
		return;
	}
	for (int row = 0; row < height; ++row)
	{
		for (int column = 0; column < width; ++column)
		{
			if (mask[int64_t(row) * width + column])
			{
				ContrastPixel(int64_t(x) + column, int64_t(y) + row);
			}
		}
	}
}

unsigned char *Canvas::GenerateGradient(uint32_t *colours, float *positions, int count, int entries)
{
	// Two stops are the minimum, since the first pair is read unconditionally below.
	if (!colours || !positions || count < 2 || entries < 1)
	{
		return nullptr;
	}
	// A bubble sort swapping only strictly greater neighbours, so stops at equal positions keep their order.
	for (int pass = 0; pass < count - 1; ++pass)
	{
		for (int i = 0; i < count - 1 - pass; ++i)
		{
			if (positions[i] > positions[i + 1])
			{
				std::swap(positions[i], positions[i + 1]);
				std::swap(colours[i], colours[i + 1]);
			}
		}
	}
	auto *table = static_cast<unsigned char *>(std::calloc(size_t(entries), 3));
	if (!table)
	{
		return nullptr;
	}
	int low = 0, high = 1;
	float start = positions[0], end = positions[1];
	float step = 1.0f / float(entries);
	for (int i = 0; i < entries; ++i)
	{
		float t = float(i) * step;
		// Once the last pair is reached it stays, and the cap on factor holds the final colour.
		// With stops at 0, 0.5 and 1 and four entries, t = 0.5 still uses the first pair at factor
		// 1, and t = 0.75 the second at 0.5.
		if (t > end && high + 1 < count)
		{
			++low;
			++high;
			start = positions[low];
			end = positions[high];
		}
		float factor = (t - start) / (end - start);
		// Stops at one position make 0 / 0 at the stop itself: the later stop's colour applies there.
		factor = std::isnan(factor) ? 1.0f : std::min(factor, 1.0f);
		uint32_t lowColour = colours[low], highColour = colours[high];
		table[3 * i] = GradientChannel(PixelRed(highColour), PixelRed(lowColour), factor);
		table[3 * i + 1] = GradientChannel(PixelGreen(highColour), PixelGreen(lowColour), factor);
		table[3 * i + 2] = GradientChannel(PixelBlue(highColour), PixelBlue(lowColour), factor);
	}
	return table;
}

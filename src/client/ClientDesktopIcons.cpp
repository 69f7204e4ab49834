// Desktop icons: a heap of sand under a dark sky in a rounded square, on a page for the save file type; drawn
// at any size and written as 8-bit RGBA PNG.
#include "client/ClientDesktopIcons.h"

#include <cmath>
#include <cstdint>
#include <zlib.h>

namespace
{
struct Rgba
{
	uint8_t red, green, blue, alpha;
};

constexpr Rgba transparent = { 0, 0, 0, 0 };
constexpr Rgba sky = { 24, 26, 40, 255 };
constexpr Rgba sand = { 255, 224, 160, 255 };
constexpr Rgba page = { 236, 236, 228, 255 };
constexpr Rgba pageEdge = { 120, 120, 112, 255 };

// Inside a square of the size whose corners are rounded by the radius.
bool InsideRoundedSquare(float x, float y, float left, float size, float radius)
{
	float cornerX = std::fmax(std::fmax(left + radius - x, x - (left + size - radius)), 0.0f);
	float cornerY = std::fmax(std::fmax(left + radius - y, y - (left + size - radius)), 0.0f);
	return x >= left && y >= left && x < left + size && y < left + size &&
		cornerX * cornerX + cornerY * cornerY <= radius * radius;
}

// The field: a parabolic heap of sand whose grains vary a little in brightness.
Rgba FieldPixel(int x, int y, float left, float size)
{
	float across = (static_cast<float>(x) + 0.5f - left) / size * 2.0f - 1.0f;
	float heapTop = left + size * (0.45f + 0.4f * across * across);
	if (static_cast<float>(y) + 0.5f < heapTop)
	{
		return sky;
	}
	int grain = ((x * 7 + y * 13) % 5) * 6;
	return { static_cast<uint8_t>(sand.red - grain), static_cast<uint8_t>(sand.green - grain),
		static_cast<uint8_t>(sand.blue - grain), 255 };
}

Rgba IconPixel(DesktopIcon icon, int x, int y, int size)
{
	float side = static_cast<float>(size);
	float px = static_cast<float>(x) + 0.5f;
	float py = static_cast<float>(y) + 0.5f;
	if (icon == DesktopIcon::Application)
	{
		return InsideRoundedSquare(px, py, 0.0f, side, side / 6.0f) ? FieldPixel(x, y, 0.0f, side) : transparent;
	}
	float margin = side / 8.0f;
	if (!InsideRoundedSquare(px, py, margin / 2.0f, side - margin, side / 16.0f))
	{
		return transparent;
	}
	if (!InsideRoundedSquare(px, py, margin / 2.0f + 1.0f, side - margin - 2.0f, side / 16.0f))
	{
		return pageEdge;
	}
	float field = side - 3.0f * margin;
	bool inField = px >= 1.5f * margin && py >= 1.5f * margin && px < 1.5f * margin + field && py < 1.5f * margin + field;
	return inField ? FieldPixel(x, y, 1.5f * margin, field) : page;
}

void AppendBigEndian(std::vector<char> &bytes, uint32_t value)
{
	for (int shift = 24; shift >= 0; shift -= 8)
	{
		bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
	}
}

void AppendChunk(std::vector<char> &png, const char *name, const std::vector<unsigned char> &data)
{
	AppendBigEndian(png, static_cast<uint32_t>(data.size()));
	size_t start = png.size();
	png.insert(png.end(), name, name + 4);
	png.insert(png.end(), data.begin(), data.end());
	uLong crc = crc32(0, reinterpret_cast<const Bytef *>(png.data() + start), static_cast<uInt>(png.size() - start));
	AppendBigEndian(png, static_cast<uint32_t>(crc));
}
}

std::vector<char> DesktopIconPng(DesktopIcon icon, int size)
{
	// Each row: filter type 0, then red, green, blue and alpha per pixel.
	std::vector<unsigned char> rows;
	for (int y = 0; y < size; y++)
	{
		rows.push_back(0);
		for (int x = 0; x < size; x++)
		{
			Rgba pixel = IconPixel(icon, x, y, size);
			rows.insert(rows.end(), { pixel.red, pixel.green, pixel.blue, pixel.alpha });
		}
	}
	uLongf compressedSize = compressBound(static_cast<uLong>(rows.size()));
	std::vector<unsigned char> compressed(compressedSize);
	if (compress2(compressed.data(), &compressedSize, rows.data(), static_cast<uLong>(rows.size()), 9) != Z_OK)
	{
		return {};
	}
	compressed.resize(compressedSize);

	std::vector<unsigned char> header;
	for (int dimension = 0; dimension < 2; dimension++)
	{
		for (int shift = 24; shift >= 0; shift -= 8)
		{
			header.push_back(static_cast<unsigned char>((size >> shift) & 0xFF));
		}
	}
	// 8 bits per channel, colour type 6 (RGBA), deflate, filter method 0, no interlace.
	header.insert(header.end(), { 8, 6, 0, 0, 0 });

	std::vector<char> png = { '\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n' };
	AppendChunk(png, "IHDR", header);
	AppendChunk(png, "IDAT", compressed);
	AppendChunk(png, "IEND", {});
	return png;
}

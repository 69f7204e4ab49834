// Image file encoders for PixelBuffers (PNG, BMP, binary PPM), the QZi wrappers, and the PNG chunk CRC.
#pragma once

#include "common/String.h"
#include "graphics/PixelBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// One chunk of a PNG file while it is built: its data start zeroed.
struct PngChunk
{
	int32_t length;
	char name[4];
	std::unique_ptr<unsigned char[]> data;

	// Throws std::runtime_error "Invalid chunk name" unless the name has exactly four bytes.
	PngChunk(int32_t length, const ByteString &name);
};

void BuildCrcTable();
// The running CRC-32 after the bytes, without initial or final inversion.
uint32_t UpdateCrc(uint32_t crc, const unsigned char *bytes, int32_t length);
// The CRC-32 of the bytes; 0 for a length of 0 or less.
uint32_t ComputeCrc(const unsigned char *bytes, int32_t length);

// A truecolour PNG (every row with the Up filter, deflated at level 9 with a 1 KiB window and memory level 1);
// empty when zlib fails.
std::vector<char> EncodePng(const PixelBuffer &image);
// A 24-bit BMP, rows bottom up, each padded to a multiple of 4 bytes.
std::vector<char> EncodeBmp(const PixelBuffer &image);
// "P6\n<width> <height>\n255\n" and the red, green and blue bytes of each pixel, rows top down.
std::vector<char> EncodePpm(const PixelBuffer &image);

// Kept inline so that the common library itself needs nothing of the graphics library's code.
inline std::vector<char> EncodeQZi(const PixelBuffer &image)
{
	unsigned length = 0;
	char *packed = PixelBuffer::PackQZi(image.Pixels(), image.Width(), image.Height(), length);
	if (!packed)
	{
		return {};
	}
	std::vector<char> bytes(packed, packed + length);
	std::free(packed);
	return bytes;
}

// Null when the bytes are not a QZi image (the reader says why on standard output); an image without pixels is a
// buffer with a side of 0.
inline std::unique_ptr<PixelBuffer> DecodeQZi(const std::vector<char> &bytes)
{
	int width = 0, height = 0;
	int length = int(std::min<size_t>(bytes.size(), 0x7FFFFFFF));
	uint32_t *pixels = PixelBuffer::UnpackQZi(bytes.data(), length, width, height);
	if (!pixels)
	{
		return nullptr;
	}
	auto image = std::make_unique<PixelBuffer>(pixels, width, height);
	std::free(pixels);
	return image;
}

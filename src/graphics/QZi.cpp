// The QZi image format ("QZi", version, 16-bit width and height, bzip2 stream of the red, green and blue planes)
// and its headerless interleaved variant.
#include "graphics/Canvas.h"
#include "graphics/Pixel.h"
#include "graphics/PixelBuffer.h"

#include <bzlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace
{
constexpr int HEADER_SIZE = 8;
constexpr int MINIMUM_IMAGE_SIZE = 16;
constexpr int MAXIMUM_SIDE = 0xFFFF;
constexpr int BLOCK_SIZE_900K = 9;
constexpr size_t FIRST_OUTPUT_CHUNK = 1 << 16;

struct Decoded
{
	// BZ_OK, or the library's error code that the one-call decoder would have reported.
	int code;
	std::vector<unsigned char> bytes;
};

// Decodes exactly one bzip2 stream taking up all of the input into at most limit bytes. The output grows as
// data arrives, so a header that claims a huge image costs memory only for what the stream really holds.
// Bytes after the end of the stream are refused as a data error.
Decoded DecompressStream(const char *data, unsigned length, size_t limit)
{
	Decoded result{ BZ_OK, {} };
	bz_stream stream{};
	int status = BZ2_bzDecompressInit(&stream, 0, 0);
	if (status != BZ_OK)
	{
		result.code = status;
		return result;
	}
	stream.next_in = const_cast<char *>(data);
	stream.avail_in = length;
	try
	{
		result.bytes.resize(std::min(limit, FIRST_OUTPUT_CHUNK));
		for (;;)
		{
			size_t produced = size_t(stream.total_out_hi32) << 32 | stream.total_out_lo32;
			stream.next_out = reinterpret_cast<char *>(result.bytes.data() + produced);
			stream.avail_out = unsigned(result.bytes.size() - produced);
			status = BZ2_bzDecompress(&stream);
			produced = size_t(stream.total_out_hi32) << 32 | stream.total_out_lo32;
			if (status == BZ_STREAM_END)
			{
				result.bytes.resize(produced);
				result.code = stream.avail_in ? BZ_DATA_ERROR : BZ_OK;
				break;
			}
			if (status != BZ_OK)
			{
				result.code = status;
				break;
			}
			if (stream.avail_out == 0)
			{
				if (result.bytes.size() == limit)
				{
					result.code = BZ_OUTBUFF_FULL;
					break;
				}
				result.bytes.resize(std::min(limit, result.bytes.size() * 2));
				continue;
			}
			if (stream.avail_in == 0)
			{
				result.code = BZ_UNEXPECTED_EOF;
				break;
			}
		}
	}
	catch (const std::bad_alloc &)
	{
		result.code = BZ_MEM_ERROR;
	}
	BZ2_bzDecompressEnd(&stream);
	return result;
}

// The pixel count of a real image: positive, and within what a PixelBuffer can hold.
bool PlausiblePixelCount(int64_t count)
{
	return count > 0 && count <= MAX_PIXEL_COUNT;
}
}

char *PixelBuffer::PackQZi(const uint32_t *pixels, int width, int height, unsigned &length)
{
	length = 0;
	if (!pixels || width < 0 || height < 0 || width > MAXIMUM_SIDE || height > MAXIMUM_SIDE)
	{
		return nullptr;
	}
	size_t count = size_t(width) * size_t(height);
	if (!PlausiblePixelCount(int64_t(count)))
	{
		return nullptr;
	}
	std::vector<char> payload;
	try
	{
		payload.resize(count * 3);
	}
	catch (const std::bad_alloc &)
	{
		return nullptr;
	}
	for (size_t i = 0; i < count; ++i)
	{
		payload[i] = char(PixelRed(pixels[i]));
		payload[count + i] = char(PixelGreen(pixels[i]));
		payload[2 * count + i] = char(PixelBlue(pixels[i]));
	}
	auto *output = static_cast<char *>(std::malloc(count * 3 + HEADER_SIZE));
	if (!output)
	{
		return nullptr;
	}
	const char header[HEADER_SIZE] = { 'Q', 'Z', 'i', 1, char(width & 0xFF), char((width >> 8) & 0xFF),
		char(height & 0xFF), char((height >> 8) & 0xFF) };
	std::memcpy(output, header, HEADER_SIZE);
	unsigned compressedLength = unsigned(count * 3);
	if (BZ2_bzBuffToBuffCompress(output + HEADER_SIZE, &compressedLength, payload.data(), unsigned(count * 3),
			BLOCK_SIZE_900K, 0, 0) != BZ_OK)
	{
		std::free(output);
		return nullptr;
	}
	length = compressedLength + HEADER_SIZE;
	return output;
}

uint32_t *PixelBuffer::UnpackQZi(const char *data, int length, int &width, int &height)
{
	if (!data || length < MINIMUM_IMAGE_SIZE)
	{
		std::printf("Image empty\n");
		return nullptr;
	}
	if (data[0] != 'Q' || data[1] != 'Z' || data[2] != 'i')
	{
		std::printf("Image header invalid\n");
		return nullptr;
	}
	auto byte = [data](int index) { return int(static_cast<unsigned char>(data[index])); };
	int imageWidth = byte(4) | byte(5) << 8;
	int imageHeight = byte(6) | byte(7) << 8;
	int64_t count = int64_t(imageWidth) * imageHeight;
	// A side of 0 is an image without pixels, whose stream must then hold nothing.
	if (count > MAX_PIXEL_COUNT)
	{
		std::printf("Image header invalid\n");
		return nullptr;
	}
	size_t payloadSize = size_t(count) * 3;
	Decoded decoded = DecompressStream(data + HEADER_SIZE, unsigned(length - HEADER_SIZE), payloadSize);
	if (decoded.code != BZ_OK)
	{
		std::printf("Decompression failure, %d\n", decoded.code);
		return nullptr;
	}
	if (decoded.bytes.size() != payloadSize)
	{
		std::printf("Result buffer size mismatch, %d != %d\n", int(decoded.bytes.size()), int(payloadSize));
		return nullptr;
	}
	// Never less than one pixel's room, so that an image without pixels still comes back as a pointer and only a
	// failure as null.
	auto *pixels = static_cast<uint32_t *>(std::calloc(size_t(std::max<int64_t>(count, 1)), sizeof(uint32_t)));
	if (!pixels)
	{
		return nullptr;
	}
	const unsigned char *red = decoded.bytes.data();
	const unsigned char *green = red + count;
	const unsigned char *blue = green + count;
	for (int64_t i = 0; i < count; ++i)
	{
		pixels[i] = PixelRgb(red[i], green[i], blue[i]);
	}
	width = imageWidth;
	height = imageHeight;
	return pixels;
}

uint32_t *Canvas::DecompressRgbPixels(const char *data, int width, int height, int length)
{
	int64_t count = int64_t(width) * int64_t(height);
	if (!data || length < 0 || width < 0 || height < 0 || !PlausiblePixelCount(count))
	{
		return nullptr;
	}
	size_t payloadSize = size_t(count) * 3;
	Decoded decoded = DecompressStream(data, unsigned(length), payloadSize);
	if (decoded.code != BZ_OK || decoded.bytes.size() != payloadSize)
	{
		return nullptr;
	}
	auto *pixels = static_cast<uint32_t *>(std::malloc(size_t(count) * sizeof(uint32_t)));
	if (!pixels)
	{
		return nullptr;
	}
	for (int64_t i = 0; i < count; ++i)
	{
		const unsigned char *rgb = decoded.bytes.data() + 3 * i;
		pixels[i] = PixelRgb(rgb[0], rgb[1], rgb[2]);
	}
	return pixels;
}

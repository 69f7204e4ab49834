// The PNG, BMP and PPM encoders and the CRC-32 of PNG chunks.
#include "common/ImageWriters.h"
#include "graphics/Pixel.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace
{
// Entry n is the remainder that the single byte n leaves after eight shift steps, so UpdateCrc can
// take a whole byte per lookup. The table is filled on the first UpdateCrc call.
std::array<uint32_t, 256> crcTable;
bool crcTableBuilt = false;

// The CRC-32 polynomial in reflected form, lowest bit first, which is why the code below shifts
// right.
constexpr uint32_t CRC_POLYNOMIAL = 0xEDB88320;
constexpr unsigned char PNG_SIGNATURE[8] = { 137, 80, 78, 71, 13, 10, 26, 10 };
constexpr unsigned char PNG_UP_FILTER = 2;
constexpr int PNG_LEVEL = 9;
constexpr int PNG_WINDOW_BITS = 10;
constexpr int PNG_MEMORY_LEVEL = 1;
// The 14-byte file header plus the 40-byte info header; also the offset at which the pixels start.
constexpr int BMP_HEADER_SIZE = 54;
constexpr int BMP_INFO_HEADER_SIZE = 40;
constexpr int BMP_PIXELS_PER_METRE = 2835;

void AppendBigEndian(std::vector<char> &bytes, uint32_t value)
{
	for (int shift = 24; shift >= 0; shift -= 8)
	{
		bytes.push_back(char((value >> shift) & 0xFF));
	}
}

void PutBigEndian(unsigned char *bytes, uint32_t value)
{
	for (int i = 0; i < 4; ++i)
	{
		bytes[i] = (value >> (24 - 8 * i)) & 0xFF;
	}
}

// Writes the lowest size bytes of the value, lowest first: 24 with size 2 becomes 24, 0.
void AppendLittleEndian(std::vector<char> &bytes, uint32_t value, int size)
{
	for (int i = 0; i < size; ++i)
	{
		bytes.push_back(char((value >> (8 * i)) & 0xFF));
	}
}

// The length field counts the data alone, while the CRC covers name and data. Those two are
// therefore joined in one buffer and summed in one pass; a chunk without data takes 12 bytes.
void AppendChunk(std::vector<char> &file, const PngChunk &chunk)
{
	AppendBigEndian(file, uint32_t(chunk.length));
	std::vector<unsigned char> named(4 + size_t(chunk.length));
	std::memcpy(named.data(), chunk.name, 4);
	// A chunk of length 0 holds a null data pointer, which must not reach memcpy.
	if (chunk.length)
	{
		std::memcpy(named.data() + 4, chunk.data.get(), size_t(chunk.length));
	}
	file.insert(file.end(), named.begin(), named.end());
	AppendBigEndian(file, ComputeCrc(named.data(), int32_t(named.size())));
}

// Each row as red, green, blue bytes after the Up filter byte: the difference to the row above, modulo 256.
std::vector<unsigned char> FilterRows(const PixelBuffer &image)
{
	size_t rowBytes = size_t(image.Width()) * 3;
	std::vector<unsigned char> filtered;
	filtered.reserve((rowBytes + 1) * size_t(image.Height()));
	// The row above the first counts as all zeros, so the first row is stored unchanged.
	std::vector<unsigned char> previous(rowBytes, 0), current(rowBytes);
	for (int y = 0; y < image.Height(); ++y)
	{
		const uint32_t *row = image.Pixels() + size_t(y) * image.Width();
		for (int x = 0; x < image.Width(); ++x)
		{
			current[3 * x] = PixelRed(row[x]);
			current[3 * x + 1] = PixelGreen(row[x]);
			current[3 * x + 2] = PixelBlue(row[x]);
		}
		filtered.push_back(PNG_UP_FILTER);
		for (size_t i = 0; i < rowBytes; ++i)
		{
			// The cast wraps the difference: 10 below 250 gives -240, stored as 16, and a reader
			// gets 250 + 16 = 266, which is 10 modulo 256.
			filtered.push_back((unsigned char)(current[i] - previous[i]));
		}
		// The row just read becomes the one above; the other buffer is overwritten in full by the
		// next row.
		std::swap(previous, current);
	}
	return filtered;
}

// The zlib stream of the data, or false when zlib fails. The output is sized by zlib's own bound, so it
// always fits.
bool Deflate(std::vector<unsigned char> &data, std::vector<unsigned char> &compressed)
{
	// Zeroed allocator fields make zlib use its default allocation functions.
	z_stream stream{};
	if (deflateInit2(&stream, PNG_LEVEL, Z_DEFLATED, PNG_WINDOW_BITS, PNG_MEMORY_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
	{
		return false;
	}
	// The bound depends on the window and memory level, so it is asked for only after
	// deflateInit2.
	compressed.resize(deflateBound(&stream, uLong(data.size())));
	stream.next_in = data.data();
	stream.avail_in = uInt(data.size());
	stream.next_out = compressed.data();
	stream.avail_out = uInt(compressed.size());
	// All input and enough output space are present, so a single finishing call completes the
	// stream; any result but Z_STREAM_END counts as failure.
	int result = deflate(&stream, Z_FINISH);
	compressed.resize(stream.total_out);
	deflateEnd(&stream);
	return result == Z_STREAM_END;
}
}

// The name is copied without a terminating zero, and data stays null unless the length is
// positive.
PngChunk::PngChunk(int32_t length, const ByteString &chunkName) : length(length)
{
	if (chunkName.size() != 4)
	{
		throw std::runtime_error("Invalid chunk name");
	}
	std::memcpy(name, chunkName.data(), 4);
	if (length > 0)
	{
		data = std::make_unique<unsigned char[]>(size_t(length));
	}
}

void BuildCrcTable()
{
	for (uint32_t n = 0; n < 256; ++n)
	{
		uint32_t value = n;
		for (int bit = 0; bit < 8; ++bit)
		{
			// One step per bit: 128 is shifted seven times down to 1, and the eighth step then
			// yields the polynomial itself as entry 128.
			value = value & 1 ? CRC_POLYNOMIAL ^ (value >> 1) : value >> 1;
		}
		crcTable[n] = value;
	}
	crcTableBuilt = true;
}

// Passing the returned value back in as crc continues the sum over a further piece of data.
uint32_t UpdateCrc(uint32_t crc, const unsigned char *bytes, int32_t length)
{
	if (!crcTableBuilt)
	{
		BuildCrcTable();
	}
	for (int32_t i = 0; i < length; ++i)
	{
		crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
	}
	return crc;
}

uint32_t ComputeCrc(const unsigned char *bytes, int32_t length)
{
	if (length <= 0)
	{
		return 0;
	}
	return UpdateCrc(0xFFFFFFFF, bytes, length) ^ 0xFFFFFFFF;
}

std::vector<char> EncodePng(const PixelBuffer &image)
{
	constexpr int IHDR_LENGTH = 13;
	constexpr unsigned char BIT_DEPTH = 8;
	constexpr unsigned char TRUECOLOUR = 2;
	PngChunk header(IHDR_LENGTH, "IHDR");
	PutBigEndian(header.data.get(), uint32_t(image.Width()));
	PutBigEndian(header.data.get() + 4, uint32_t(image.Height()));
	// The last three of the 13 bytes keep their zeros: deflate compression, the standard filter
	// set and no interlacing.
	header.data[8] = BIT_DEPTH;
	header.data[9] = TRUECOLOUR;

	std::vector<unsigned char> filtered = FilterRows(image);
	std::vector<unsigned char> compressed;
	// A chunk length must fit 31 bits, both in the format and in PngChunk's int32_t.
	if (!Deflate(filtered, compressed) || compressed.size() > 0x7FFFFFFF)
	{
		return {};
	}
	PngChunk imageData(int32_t(compressed.size()), "IDAT");
	std::copy(compressed.begin(), compressed.end(), imageData.data.get());
	PngChunk end(0, "IEND");

	std::vector<char> file(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE));
	for (const PngChunk *chunk : { &header, &imageData, &end })
	{
		AppendChunk(file, *chunk);
	}
	return file;
}

std::vector<char> EncodeBmp(const PixelBuffer &image)
{
	int width = image.Width(), height = image.Height();
	// Fills the row up to a multiple of 4: width 1 gives 3 - 6 % 4 = 1 (4 bytes), width 4 gives 3
	// - 15 % 4 = 0 (12 bytes).
	int padding = 3 - ((3 * width + 3) % 4);
	uint32_t rowSize = uint32_t(3 * width + padding);
	uint32_t pixelBytes = rowSize * uint32_t(height);
	std::vector<char> file{ 'B', 'M' };
	file.reserve(BMP_HEADER_SIZE + pixelBytes);
	AppendLittleEndian(file, BMP_HEADER_SIZE + pixelBytes, 4);
	AppendLittleEndian(file, 0, 4);
	AppendLittleEndian(file, BMP_HEADER_SIZE, 4);
	AppendLittleEndian(file, BMP_INFO_HEADER_SIZE, 4);
	AppendLittleEndian(file, uint32_t(width), 4);
	// A positive height declares the rows bottom up, so the loop below has to start at the last
	// row.
	AppendLittleEndian(file, uint32_t(height), 4);
	AppendLittleEndian(file, 1, 2);
	AppendLittleEndian(file, 24, 2);
	AppendLittleEndian(file, 0, 4);
	AppendLittleEndian(file, pixelBytes, 4);
	AppendLittleEndian(file, BMP_PIXELS_PER_METRE, 4);
	AppendLittleEndian(file, BMP_PIXELS_PER_METRE, 4);
	AppendLittleEndian(file, 0, 4);
	AppendLittleEndian(file, 0, 4);
	for (int y = height - 1; y >= 0; --y)
	{
		const uint32_t *row = image.Pixels() + size_t(y) * width;
		for (int x = 0; x < width; ++x)
		{
			file.push_back(char(PixelBlue(row[x])));
			file.push_back(char(PixelGreen(row[x])));
			file.push_back(char(PixelRed(row[x])));
		}
		file.insert(file.end(), size_t(padding), 0);
	}
	return file;
}

std::vector<char> EncodePpm(const PixelBuffer &image)
{
	char header[256];
	int headerLength = std::snprintf(header, sizeof(header), "P6\n%d %d\n255\n", image.Width(), image.Height());
	// snprintf's count leaves out the terminating zero, so the pixel bytes follow the last newline
	// directly.
	std::vector<char> file(header, header + headerLength);
	size_t count = size_t(image.Width()) * size_t(image.Height());
	file.reserve(file.size() + count * 3);
	for (size_t i = 0; i < count; ++i)
	{
		uint32_t pixel = image.Pixels()[i];
		file.push_back(char(PixelRed(pixel)));
		file.push_back(char(PixelGreen(pixel)));
		file.push_back(char(PixelBlue(pixel)));
	}
	return file;
}

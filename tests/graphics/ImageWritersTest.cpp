// The PNG, BMP and PPM encoders, the CRC of PNG chunks and the QZi wrappers, checked against an independent
// PNG reader built on zlib's inflate and crc32.
#include "common/ImageWriters.h"
#include "graphics/Pixel.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

namespace
{
// Encodes small images and takes the resulting bytes apart again with readers written for this
// test. For PNG, ReadChunks splits the file and checks each CRC with zlib, Inflate unpacks the
// joined data, and DecodePng undoes the row filters to get pixels that can be compared with the
// source. The BMP and PPM tests look at header fields and bytes at fixed offsets through
// LittleEndian and plain comparisons. QZi images go through their own decoder, including input
// that it must reject.
uint32_t BigEndian(const std::vector<char> &bytes, size_t offset)
{
	uint32_t value = 0;
	for (int i = 0; i < 4; ++i)
	{
		// The cast matters where char is signed: a byte of 0xFF would otherwise extend to
		// 0xFFFFFFFF and overwrite the higher bytes.
		value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
	}
	return value;
}

uint32_t LittleEndian(const std::vector<char> &bytes, size_t offset, int size)
{
	uint32_t value = 0;
	// Starts at the last byte, which is the most significant one, so the same loop serves fields
	// of two and four bytes.
	for (int i = size - 1; i >= 0; --i)
	{
		value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
	}
	return value;
}

struct Chunk
{
	std::string name;
	std::vector<unsigned char> data;
	uint32_t storedCrc;
};

std::vector<Chunk> ReadChunks(const std::vector<char> &file)
{
	std::vector<Chunk> chunks;
	// Skips the eight signature bytes, which DecodePng compares separately.
	size_t offset = 8;
	// Twelve bytes is the smallest chunk: four each for length, name and CRC, with no data.
	while (offset + 12 <= file.size())
	{
		uint32_t length = BigEndian(file, offset);
		Chunk chunk{ std::string(file.begin() + offset + 4, file.begin() + offset + 8),
			std::vector<unsigned char>(file.begin() + offset + 8, file.begin() + offset + 8 + length),
			BigEndian(file, offset + 8 + length) };
		// The CRC covers the name and the data but not the length field, so it starts 4 bytes in
		// and runs over length + 4.
		uLong crc = crc32(0, reinterpret_cast<const Bytef *>(file.data() + offset + 4), uInt(length + 4));
		EXPECT_EQ(chunk.storedCrc, uint32_t(crc)) << chunk.name;
		chunks.push_back(std::move(chunk));
		offset += 12 + length;
	}
	// Fails when bytes are left over after the last complete chunk.
	EXPECT_EQ(offset, file.size());
	return chunks;
}

std::vector<unsigned char> Inflate(const std::vector<unsigned char> &compressed, size_t expected)
{
	// The 16 spare bytes let a stream that is slightly too long unpack, so that the caller sees
	// its real size instead of a bare zlib error.
	std::vector<unsigned char> output(expected + 16);
	uLongf length = uLongf(output.size());
	EXPECT_EQ(uncompress(output.data(), &length, compressed.data(), uLong(compressed.size())), Z_OK);
	output.resize(length);
	return output;
}

// Picks whichever of left, up and upper left is nearest to a + b - c, with ties going to a, then
// b. For 10, 20 and 15 the estimate is 15, so c is chosen.
int Paeth(int a, int b, int c)
{
	int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
	return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Decodes an 8-bit truecolour PNG with any of the five row filters into 0x00RRGGBB pixels.
std::vector<uint32_t> DecodePng(const std::vector<char> &file, int &width, int &height)
{
	const unsigned char signature[] = { 137, 80, 78, 71, 13, 10, 26, 10 };
	EXPECT_EQ(std::memcmp(file.data(), signature, 8), 0);
	std::vector<Chunk> chunks = ReadChunks(file);
	EXPECT_EQ(chunks.front().name, "IHDR");
	EXPECT_EQ(chunks.back().name, "IEND");
	std::vector<unsigned char> compressed;
	// One zlib stream may be spread over several IDAT chunks, so their data has to be joined
	// before inflating.
	for (const Chunk &chunk : chunks)
	{
		if (chunk.name == "IDAT")
		{
			compressed.insert(compressed.end(), chunk.data.begin(), chunk.data.end());
		}
	}
	const std::vector<unsigned char> &header = chunks.front().data;
	width = int(header[0] << 24 | header[1] << 16 | header[2] << 8 | header[3]);
	height = int(header[4] << 24 | header[5] << 16 | header[6] << 8 | header[7]);
	EXPECT_EQ(header[8], 8);
	EXPECT_EQ(header[9], 2);
	size_t stride = size_t(width) * 3;
	// Each row starts with a filter byte, so a 2 by 2 image unpacks to (6 + 1) * 2 = 14 bytes.
	std::vector<unsigned char> raw = Inflate(compressed, (stride + 1) * height);
	EXPECT_EQ(raw.size(), (stride + 1) * height);
	// The row above the first one counts as zero.
	std::vector<unsigned char> previous(stride, 0), current(stride);
	std::vector<uint32_t> pixels;
	for (int y = 0; y < height; ++y)
	{
		const unsigned char *row = raw.data() + y * (stride + 1);
		for (size_t i = 0; i < stride; ++i)
		{
			// Prediction uses bytes that are already decoded. The left neighbour is three bytes
			// back, the same channel of the previous pixel.
			int left = i >= 3 ? current[i - 3] : 0, up = previous[i], upLeft = i >= 3 ? previous[i - 3] : 0;
			// Indexed by the row's filter byte, 0 to 4: none, left, up, average and Paeth.
			int predictor[] = { 0, left, up, (left + up) / 2, Paeth(left, up, upLeft) };
			// The sum wraps at 256, which undoes the encoder's subtraction when that went below
			// zero.
			current[i] = (unsigned char)(row[1 + i] + predictor[row[0]]);
		}
		for (int x = 0; x < width; ++x)
		{
			pixels.push_back(PixelRgb(current[3 * x], current[3 * x + 1], current[3 * x + 2]));
		}
		std::swap(previous, current);
	}
	return pixels;
}

TEST(Crc, MatchesTheStandardCrc32)
{
	const unsigned char text[] = "123456789";
	EXPECT_EQ(ComputeCrc(text, 9), 0xCBF43926u);
	EXPECT_EQ(ComputeCrc(text, 0), 0u);
	// A negative length counts as empty input.
	EXPECT_EQ(ComputeCrc(text, -4), 0u);
	// UpdateCrc works on the raw running value, so the caller supplies the all-ones start and the
	// final inversion that ComputeCrc includes.
	EXPECT_EQ(UpdateCrc(0xFFFFFFFF, text, 9) ^ 0xFFFFFFFF, 0xCBF43926u);
	const unsigned char iend[] = "IEND";
	EXPECT_EQ(ComputeCrc(iend, 4), 0xAE426082u);
}

TEST(PngChunk, NamesMustHaveFourBytes)
{
	PngChunk chunk(3, "IDAT");
	EXPECT_EQ(chunk.data[0] | chunk.data[1] | chunk.data[2], 0);
	PngChunk empty(0, "IEND");
	EXPECT_EQ(empty.data, nullptr);
	for (const char *name : { "IDA", "IDATA", "" })
	{
		try
		{
			PngChunk bad(1, name);
			// Reached when the constructor accepts a name of the wrong length without throwing.
			ADD_FAILURE() << name;
		}
		catch (const std::runtime_error &error)
		{
			EXPECT_STREQ(error.what(), "Invalid chunk name");
		}
	}
}

TEST(EncodePng, TwoByTwoImageHasUpFilteredRows)
{
	const uint32_t pixels[] = { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF };
	std::vector<char> file = EncodePng(PixelBuffer(pixels, 2, 2));
	std::vector<Chunk> chunks = ReadChunks(file);
	ASSERT_EQ(chunks.size(), 3u);
	EXPECT_EQ(chunks[0].name, "IHDR");
	EXPECT_EQ(chunks[0].data, (std::vector<unsigned char>{ 0, 0, 0, 2, 0, 0, 0, 2, 8, 2, 0, 0, 0 }));
	EXPECT_EQ(chunks[1].name, "IDAT");
	EXPECT_EQ(chunks[1].data[0], 0x28);
	EXPECT_EQ(chunks[1].data[1], 0xCF);
	// Both rows use filter 2. The first stays as it is, since the row above it is zero; the second
	// holds differences modulo 256, so its first byte is 0 - 255 = 1.
	EXPECT_EQ(Inflate(chunks[1].data, 14),
		(std::vector<unsigned char>{ 2, 255, 0, 0, 0, 255, 0, 2, 1, 0, 255, 255, 0, 255 }));
	EXPECT_EQ(chunks[2].name, "IEND");
	EXPECT_TRUE(chunks[2].data.empty());
	EXPECT_EQ(chunks[2].storedCrc, 0xAE426082u);
	// Signature, header chunk of 13 bytes, pixel data and the empty end chunk, with 12 bytes
	// around each chunk's data.
	EXPECT_EQ(file.size(), 8 + (13 + 12) + (chunks[1].data.size() + 12) + 12);
	int width = 0, height = 0;
	EXPECT_EQ(DecodePng(file, width, height), std::vector<uint32_t>(pixels, pixels + 4));
}

TEST(EncodePng, IndependentDecoderGetsThePixelsBack)
{
	// The fixed seed makes the noise the same in each run, so a failure can be repeated.
	std::mt19937 random(3);
	for (auto [width, height] : { std::pair{ 1, 1 }, std::pair{ 629, 424 }, std::pair{ 37, 5 }, std::pair{ 3, 90 } })
	{
		PixelBuffer image(width, height);
		for (int i = 0; i < width * height; ++i)
		{
			// Noise, smooth areas and a top byte that must not matter.
			image.Pixels()[i] = (i % 7 ? uint32_t(random()) : PixelRgb(i % 256, 0, 40)) | 0x5A000000u;
		}
		std::vector<char> file = EncodePng(image);
		ASSERT_FALSE(file.empty()) << width << "x" << height;
		int decodedWidth = 0, decodedHeight = 0;
		std::vector<uint32_t> decoded = DecodePng(file, decodedWidth, decodedHeight);
		ASSERT_EQ(decodedWidth, width);
		ASSERT_EQ(decodedHeight, height);
		for (int i = 0; i < width * height; ++i)
		{
			// The source pixels carry 0x5A in their top byte, which PNG has no place for, so it is
			// masked off here.
			ASSERT_EQ(decoded[i], image.Pixels()[i] & 0xFFFFFF) << width << "x" << height << " at " << i;
		}
	}
}

TEST(EncodeBmp, HeaderAndPaddedRowsBottomUp)
{
	const uint32_t pixels[] = { 0x112233, 0x445566 };
	std::vector<char> file = EncodeBmp(PixelBuffer(pixels, 2, 1));
	// The 54 header bytes are followed by one row of 6 bytes, padded to 8.
	ASSERT_EQ(file.size(), 62u);
	EXPECT_EQ(file[0], 'B');
	EXPECT_EQ(file[1], 'M');
	const std::pair<size_t, uint32_t> fields[] = { { 2, 62 }, { 6, 0 }, { 10, 54 }, { 14, 40 }, { 18, 2 }, { 22, 1 },
		{ 30, 0 }, { 34, 8 }, { 38, 2835 }, { 42, 2835 }, { 46, 0 }, { 50, 0 } };
	for (auto [offset, value] : fields)
	{
		EXPECT_EQ(LittleEndian(file, offset, 4), value) << offset;
	}
	EXPECT_EQ(LittleEndian(file, 26, 2), 1u);
	EXPECT_EQ(LittleEndian(file, 28, 2), 24u);
	// Pixels are stored blue first, and the two zeros at the end are the padding.
	EXPECT_EQ(std::vector<char>(file.begin() + 54, file.end()), (std::vector<char>{ 0x33, 0x22, 0x11, 0x66, 0x55,
																	0x44, 0, 0 }));

	// Row sizes are 3 * width rounded up to a multiple of 4: width 5 needs 15 and gets 16, while
	// width 4 needs no padding.
	for (auto [width, rowSize] : { std::pair{ 1, 4 }, std::pair{ 4, 12 }, std::pair{ 3, 12 }, std::pair{ 5, 16 } })
	{
		std::vector<char> rows = EncodeBmp(PixelBuffer(width, 3));
		EXPECT_EQ(rows.size(), size_t(54 + rowSize * 3)) << width;
		EXPECT_EQ(LittleEndian(rows, 34, 4), uint32_t(rowSize * 3)) << width;
	}

	const uint32_t column[] = { 0x0000FF, 0x00FF00 };
	std::vector<char> tall = EncodeBmp(PixelBuffer(column, 1, 2));
	// The bottom pixel is green and comes first, so its middle byte is 0xFF. The blue top pixel
	// starts one padded row later, at 58.
	EXPECT_EQ(static_cast<unsigned char>(tall[54 + 1]), 0xFF);
	EXPECT_EQ(static_cast<unsigned char>(tall[58]), 0xFF);
}

TEST(EncodePpm, HeaderThenRgbRowsTopDown)
{
	std::vector<char> field = EncodePpm(PixelBuffer(612, 384));
	EXPECT_EQ(std::string(field.begin(), field.begin() + 15), "P6\n612 384\n255\n");
	// 15 header bytes plus 612 * 384 * 3 = 705024 pixel bytes.
	EXPECT_EQ(field.size(), 705039u);
	const uint32_t pixels[] = { 0xAA112233, 0x445566 };
	std::vector<char> small = EncodePpm(PixelBuffer(pixels, 1, 2));
	EXPECT_EQ(std::string(small.begin(), small.end()), std::string("P6\n1 2\n255\n\x11\x22\x33\x44\x55\x66"));
}

TEST(QZiWrappers, RoundTripAndFailures)
{
	PixelBuffer image(40, 30);
	for (int i = 0; i < 40 * 30; ++i)
	{
		image.Pixels()[i] = PixelRgb(i % 40, i / 40, 7);
	}
	std::vector<char> bytes = EncodeQZi(image);
	ASSERT_GT(bytes.size(), 8u);
	EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "QZi");
	std::unique_ptr<PixelBuffer> decoded = DecodeQZi(bytes);
	ASSERT_NE(decoded, nullptr);
	ASSERT_EQ(decoded->Width(), 40);
	ASSERT_EQ(decoded->Height(), 30);
	EXPECT_TRUE(std::equal(decoded->Pixels(), decoded->Pixels() + 1200, image.Pixels()));

	// An image of one pixel can't be encoded, and the failure shows as an empty result.
	EXPECT_TRUE(EncodeQZi(PixelBuffer(1, 1)).empty());
	// A header with width 0 and height 3, followed by a bzip2 stream without content. It decodes
	// to an image without pixels, not to null.
	const std::vector<char> empty = { 'Q', 'Z', 'i', 1, 0, 0, 3, 0, 'B', 'Z', 'h', '9', 0x17, 0x72, 0x45, 0x38, 0x50,
		char(0x90), 0, 0, 0, 0 };
	std::unique_ptr<PixelBuffer> withoutPixels = DecodeQZi(empty);
	ASSERT_NE(withoutPixels, nullptr);
	EXPECT_EQ(withoutPixels->Width(), 0);
	EXPECT_EQ(withoutPixels->Height(), 3);
	// The decoder reports rejected input on standard output, so capturing must start before the
	// two calls; each of them prints one line.
	testing::internal::CaptureStdout();
	EXPECT_EQ(DecodeQZi(std::vector<char>(15, 'Q')), nullptr);
	EXPECT_EQ(DecodeQZi({}), nullptr);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "Image empty\nImage empty\n");
}
}

// The QZi image format: the writer's bytes, round trips, the reader's checks and messages, and the headerless
// interleaved variant.
#include "graphics/Canvas.h"
#include "graphics/Pixel.h"
#include "graphics/PixelBuffer.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// Checks the format from both ends. Compress and Image build files by hand, independent of the
// project's writer, so reader faults are not masked by matching writer faults; Unpack runs the
// reader and gathers its pixels, size and printed message in one value. Round trips instead feed
// PackQZi's output to Unpack. Pixel arrays and packed files come from functions whose results are
// released with std::free, which this deleter lets unique_ptr do, also when an assertion leaves a
// test early.
struct FreeDeleter
{
	void operator()(void *pointer) const
	{
		std::free(pointer);
	}
};

std::vector<char> Compress(const std::vector<char> &payload)
{
	// One percent plus 600 bytes is the room bzip2 asks for to hold even incompressible input, so
	// the call cannot fail for lack of space.
	std::vector<char> compressed(payload.size() + payload.size() / 100 + 600);
	unsigned length = unsigned(compressed.size());
	// The bzip2 call takes a non-const source pointer, hence the copy.
	std::vector<char> source = payload;
	// An empty vector may return a null pointer, which bzip2 rejects as a bad parameter even for
	// length 0; the address of this byte stands in for it.
	char nothing = 0;
	EXPECT_EQ(BZ2_bzBuffToBuffCompress(compressed.data(), &length, source.empty() ? &nothing : source.data(),
				  unsigned(source.size()), 9, 0, 0),
		BZ_OK);
	// The call replaced length, which held the capacity, with the number of bytes written.
	compressed.resize(length);
	return compressed;
}

// Builds an eight-byte header, with each side stored low byte first, followed by the compressed
// payload: width 300 is written as 0x2C, 0x01. The payload is not compared with the size, so that
// tests can make files whose header and content disagree.
std::vector<char> Image(int width, int height, const std::vector<char> &payload, char version = 1)
{
	std::vector<char> image = { 'Q', 'Z', 'i', version, char(width & 0xFF), char(width >> 8), char(height & 0xFF),
		char(height >> 8) };
	std::vector<char> stream = Compress(payload);
	image.insert(image.end(), stream.begin(), stream.end());
	return image;
}

struct Unpacked
{
	std::unique_ptr<uint32_t, FreeDeleter> pixels;
	// Starting at -1, which no header can hold, shows whether the reader wrote the size at all.
	int width = -1, height = -1;
	std::string output;
};

Unpacked Unpack(const std::vector<char> &bytes)
{
	Unpacked result;
	// The reader reports its failures on standard output. The capture must end before the next one
	// starts, since the test library allows only one at a time.
	testing::internal::CaptureStdout();
	result.pixels.reset(PixelBuffer::UnpackQZi(bytes.data(), int(bytes.size()), result.width, result.height));
	result.output = testing::internal::GetCapturedStdout();
	return result;
}

TEST(QZi, BlackImageIsWrittenWithItsHeaderAndReadsBack)
{
	std::vector<uint32_t> black(100 * 100, 0);
	unsigned length = 0;
	std::unique_ptr<char, FreeDeleter> packed(PixelBuffer::PackQZi(black.data(), 100, 100, length));
	ASSERT_NE(packed, nullptr);
	const char header[] = { 'Q', 'Z', 'i', 1, 100, 0, 100, 0 };
	EXPECT_TRUE(std::equal(header, header + 8, packed.get()));
	// The raw planes take 100 * 100 * 3 = 30000 bytes; a black picture must shrink to under a
	// tenth of that.
	EXPECT_LT(length, 30000u / 10);
	EXPECT_EQ(packed.get()[8], 'B');
	EXPECT_EQ(packed.get()[9], 'Z');
	// The fourth byte of a bzip2 stream is its block size digit, so this pins the largest block
	// size.
	EXPECT_EQ(packed.get()[11], '9');

	Unpacked unpacked = Unpack(std::vector<char>(packed.get(), packed.get() + length));
	ASSERT_NE(unpacked.pixels, nullptr);
	EXPECT_EQ(unpacked.width, 100);
	EXPECT_EQ(unpacked.height, 100);
	EXPECT_EQ(std::count(unpacked.pixels.get(), unpacked.pixels.get() + 10000, 0u), 10000);
	EXPECT_EQ(unpacked.output, "");
}

TEST(QZi, ImagesRoundTripWithoutTheTopByte)
{
	// A fixed seed gives the same picture on every run, so a failure can be repeated.
	std::mt19937 random(7);
	// The width is above 255, so the high byte of the header's width field is used too: 300 is
	// 0x012C.
	const int width = 300, height = 70;
	std::vector<uint32_t> pixels(width * height);
	for (int y = 0; y < height; ++y)
	{
		for (int x = 0; x < width; ++x)
		{
			// Smooth enough to compress, with a noisy top byte and a few random pixels.
			uint32_t pixel = PixelRgb(x % 256, (x + y) % 256, (3 * y) % 256) | (random() & 0xFF000000u);
			pixels[y * width + x] = random() % 50 ? pixel : random();
		}
	}
	unsigned length = 0;
	std::unique_ptr<char, FreeDeleter> packed(PixelBuffer::PackQZi(pixels.data(), width, height, length));
	ASSERT_NE(packed, nullptr);
	Unpacked unpacked = Unpack(std::vector<char>(packed.get(), packed.get() + length));
	ASSERT_NE(unpacked.pixels, nullptr);
	ASSERT_EQ(unpacked.width, width);
	ASSERT_EQ(unpacked.height, height);
	for (int i = 0; i < width * height; ++i)
	{
		// The file stores three planes only, so the top byte comes back as zero whatever it was.
		ASSERT_EQ(unpacked.pixels.get()[i], pixels[i] & 0xFFFFFF) << i;
	}
}

TEST(QZi, WriterRefusesWhatDoesNotFit)
{
	const uint32_t one = 0xFFFFFF;
	// A value other than zero, so that the check at the end shows the writer resets the length
	// when it refuses.
	unsigned length = 123;
	// Three bytes of colour come out longer after bzip2, whose headers alone need more than that.
	EXPECT_EQ(PixelBuffer::PackQZi(&one, 1, 1, length), nullptr);
	EXPECT_EQ(PixelBuffer::PackQZi(&one, 0, 0, length), nullptr);
	// The array really holds 70000 easily compressed pixels, so only the two-byte width field,
	// which ends at 65535, stands in the way.
	std::vector<uint32_t> wide(70000, 0);
	EXPECT_EQ(PixelBuffer::PackQZi(wide.data(), 70000, 1, length), nullptr);
	EXPECT_EQ(PixelBuffer::PackQZi(wide.data(), -1, 1, length), nullptr);
	EXPECT_EQ(PixelBuffer::PackQZi(nullptr, 10, 10, length), nullptr);
	EXPECT_EQ(length, 0u);
}

TEST(QZi, ImageFromAnotherWriterReads)
{
	// The reader accepts any of these values in the fourth byte. The picture is one PackQZi
	// refuses to write, but reading it must work.
	for (char version : { char(1), char(7) })
	{
		Unpacked unpacked = Unpack(Image(1, 1, { char(0xFF), char(0xFF), char(0xFF) }, version));
		ASSERT_NE(unpacked.pixels, nullptr) << unpacked.output;
		EXPECT_EQ(unpacked.width, 1);
		EXPECT_EQ(unpacked.height, 1);
		EXPECT_EQ(unpacked.pixels.get()[0], 0x00FFFFFFu);
	}
	// The payload is plane by plane, not pixel by pixel: red 1, 2, then green 3, 4, then blue 5,
	// 6, so the first pixel takes 1, 3 and 5.
	Unpacked planes = Unpack(Image(2, 1, { 1, 2, 3, 4, 5, 6 }));
	ASSERT_NE(planes.pixels, nullptr);
	EXPECT_EQ(planes.pixels.get()[0], 0x010305u);
	EXPECT_EQ(planes.pixels.get()[1], 0x020406u);
}

TEST(QZi, ReaderReportsEachFailure)
{
	std::vector<char> valid = Image(2, 2, std::vector<char>(12, 9));
	// Sixteen bytes is the shortest input that gets past the length check; the header is made
	// valid for 2x2, so that the failure comes from the stream.
	std::vector<char> broken(16, 'x');
	broken[0] = 'Q';
	broken[1] = 'Z';
	broken[2] = 'i';
	broken[4] = 2;
	broken[5] = 0;
	broken[6] = 2;
	broken[7] = 0;
	std::vector<char> truncated(valid.begin(), valid.begin() + 8 + (valid.size() - 8) / 2);
	std::vector<char> trailing = valid;
	trailing.push_back('!');
	std::vector<char> badMagic = valid;
	badMagic[2] = 'I';
	struct Case
	{
		const char *name;
		std::vector<char> bytes;
		std::string output;
	};
	// A 2x2 picture needs 3 * 2 * 2 = 12 bytes. Eleven decompress cleanly and fail the comparison
	// afterwards, while thirteen overflow the output limit inside bzip2. With zero width the limit
	// is 0, so any payload byte is too many.
	const Case cases[] = {
		{ "fifteen bytes", std::vector<char>(15, 'Q'), "Image empty\n" },
		{ "nothing", {}, "Image empty\n" },
		{ "bad magic", badMagic, "Image header invalid\n" },
		{ "broken stream", broken, "Decompression failure, " + std::to_string(BZ_DATA_ERROR_MAGIC) + "\n" },
		{ "truncated stream", truncated, "Decompression failure, " + std::to_string(BZ_UNEXPECTED_EOF) + "\n" },
		{ "junk after the stream", trailing, "Decompression failure, " + std::to_string(BZ_DATA_ERROR) + "\n" },
		{ "too few bytes", Image(2, 2, std::vector<char>(11, 9)), "Result buffer size mismatch, 11 != 12\n" },
		{ "too many bytes", Image(2, 2, std::vector<char>(13, 9)),
			"Decompression failure, " + std::to_string(BZ_OUTBUFF_FULL) + "\n" },
		{ "zero width with pixels", Image(0, 5, { 1, 2, 3 }),
			"Decompression failure, " + std::to_string(BZ_OUTBUFF_FULL) + "\n" },
		{ "huge size", Image(65535, 65535, std::vector<char>(30, 0)), "Image header invalid\n" },
	};
	for (const Case &c : cases)
	{
		Unpacked unpacked = Unpack(c.bytes);
		EXPECT_EQ(unpacked.pixels, nullptr) << c.name;
		EXPECT_EQ(unpacked.output, c.output) << c.name;
		// The size may be handed out only on success; a failing reader leaves the caller's
		// variables alone.
		EXPECT_EQ(unpacked.width, -1) << c.name;
	}
	// The unaltered file reads without a message, so the failures above come from the changes made
	// to it.
	EXPECT_EQ(Unpack(valid).output, "");
}

// An image without pixels is no failure: its array is not null, so callers can tell the two apart.
TEST(QZi, ImageWithoutPixelsReads)
{
	struct Case
	{
		int width, height;
	};
	for (const Case &test : { Case{ 0, 5 }, Case{ 5, 0 }, Case{ 0, 0 } })
	{
		Unpacked unpacked = Unpack(Image(test.width, test.height, {}));
		EXPECT_NE(unpacked.pixels, nullptr) << test.width << " x " << test.height;
		EXPECT_EQ(unpacked.width, test.width);
		EXPECT_EQ(unpacked.height, test.height);
		EXPECT_EQ(unpacked.output, "");
	}
}

TEST(QZi, LargeClaimedSizeWithASmallStreamFailsCheaply)
{
	// 60000 × 8000 pixels fit the limit, but the stream holds only a few bytes: the decoder stops at what the
	// stream really holds instead of reserving 1.4 GB up front.
	Unpacked unpacked = Unpack(Image(60000, 8000, std::vector<char>(3000, 1)));
	EXPECT_EQ(unpacked.pixels, nullptr);
	EXPECT_EQ(unpacked.output, "Result buffer size mismatch, 3000 != 1440000000\n");
}

TEST(QZi, HeaderlessInterleavedPixels)
{
	std::vector<char> stream = Compress({ 1, 2, 3, 4, 5, 6 });
	std::unique_ptr<uint32_t, FreeDeleter> pixels(
		Canvas::DecompressRgbPixels(stream.data(), 2, 1, int(stream.size())));
	ASSERT_NE(pixels, nullptr);
	EXPECT_EQ(pixels.get()[0], 0x010203u);
	EXPECT_EQ(pixels.get()[1], 0x040506u);
	// The stream holds six bytes: one pixel expects 3, three pixels expect 9, and both mismatches
	// must fail.
	EXPECT_EQ(Canvas::DecompressRgbPixels(stream.data(), 1, 1, int(stream.size())), nullptr);
	EXPECT_EQ(Canvas::DecompressRgbPixels(stream.data(), 3, 1, int(stream.size())), nullptr);
	EXPECT_EQ(Canvas::DecompressRgbPixels(stream.data(), 2, 1, int(stream.size()) - 4), nullptr);
	// The product of the two negative sides is a matching 2, so the signs need their own check.
	EXPECT_EQ(Canvas::DecompressRgbPixels(stream.data(), -2, -1, int(stream.size())), nullptr);
	const char garbage[] = "not a bzip2 stream";
	EXPECT_EQ(Canvas::DecompressRgbPixels(garbage, 2, 1, int(sizeof(garbage))), nullptr);
}
}

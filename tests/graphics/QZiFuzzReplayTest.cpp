// Replays the QZi fuzz target's seed corpus and every crash input kept for it, and checks that the seeds are what
// their names say: images the writer made, their uncompressed forms, an image without pixels, and headers each
// failing at its own check.
#include "fuzz/QZiFuzzTarget.h"
#include "tests/FuzzCorpusReplay.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
using FuzzCorpusReplay::Contents;
using FuzzCorpusReplay::SeedFiles;

struct Unpacked
{
	FuzzTargets::Freed<uint32_t> pixels;
	int width = -1;
	int height = -1;
	std::string output;
};

Unpacked Unpack(const std::vector<uint8_t> &bytes)
{
	Unpacked result;
	testing::internal::CaptureStdout();
	result.pixels.reset(PixelBuffer::UnpackQZi(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()),
		result.width, result.height));
	result.output = testing::internal::GetCapturedStdout();
	return result;
}

int HeaderSide(const std::vector<uint8_t> &bytes, size_t offset)
{
	return bytes[offset] | bytes[offset + 1] << 8;
}

bool StartsWith(const std::string &text, const std::string &start)
{
	return text.compare(0, start.size(), start) == 0;
}

TEST(QZiCorpusReplay, QZiTarget)
{
	testing::internal::CaptureStdout();
	FuzzCorpusReplay::Replay("QZiFuzz", &FuzzTargets::QZiInput);
	testing::internal::GetCapturedStdout();
}

// The written seeds read at the size in their header, and the uncompressed forms hold exactly three planes of
// that size, so that the target's own compression takes them through to the pixels.
TEST(QZiCorpusReplay, WrittenSeedsAreImagesOfTheirHeaderSize)
{
	int images = 0;
	for (const auto &path : SeedFiles("QZiFuzz"))
	{
		std::string name = path.filename().string();
		if (!StartsWith(name, "written-"))
		{
			continue;
		}
		SCOPED_TRACE(name);
		std::vector<uint8_t> bytes = Contents(path);
		ASSERT_GE(bytes.size(), 16u);
		int width = HeaderSide(bytes, 4);
		int height = HeaderSide(bytes, 6);
		if (name.find("-open") != std::string::npos)
		{
			EXPECT_EQ(bytes.size() - 8, size_t(3) * width * height);
			continue;
		}
		Unpacked unpacked = Unpack(bytes);
		EXPECT_NE(unpacked.pixels, nullptr) << unpacked.output;
		EXPECT_EQ(unpacked.width, width);
		EXPECT_EQ(unpacked.height, height);
		images++;
	}
	EXPECT_GT(images, 0);
}

TEST(QZiCorpusReplay, EmptySeedReadsWithoutPixels)
{
	const auto seed = std::filesystem::path(QUARZEL_FUZZ_DIR) / "corpus" / "QZiFuzz" / "empty-zero-width.qzi";
	Unpacked unpacked = Unpack(Contents(seed));
	EXPECT_NE(unpacked.pixels, nullptr) << unpacked.output;
	EXPECT_EQ(unpacked.width, 0);
	EXPECT_EQ(unpacked.height, 5);
}

TEST(QZiCorpusReplay, BadSeedsFailEachAtItsOwnCheck)
{
	const std::string failure = "Decompression failure, ";
	const std::map<std::string, std::string> expected = {
		{ "bad-short.qzi", "Image empty\n" },
		{ "bad-magic.qzi", "Image header invalid\n" },
		{ "bad-zero-width-with-pixels.qzi", failure + std::to_string(BZ_OUTBUFF_FULL) + "\n" },
		{ "bad-huge.qzi", "Image header invalid\n" },
		{ "bad-truncated.qzi", failure + std::to_string(BZ_UNEXPECTED_EOF) + "\n" },
		{ "bad-trailing.qzi", failure + std::to_string(BZ_DATA_ERROR) + "\n" },
		{ "bad-too-many.qzi", failure + std::to_string(BZ_OUTBUFF_FULL) + "\n" },
		{ "bad-too-few.qzi", "Result buffer size mismatch, 11 != 12\n" },
		{ "bad-large-claim.qzi", "Result buffer size mismatch, 3000 != 1440000000\n" },
	};
	std::map<std::string, std::string> found;
	for (const auto &path : SeedFiles("QZiFuzz"))
	{
		std::string name = path.filename().string();
		if (!StartsWith(name, "bad-"))
		{
			continue;
		}
		Unpacked unpacked = Unpack(Contents(path));
		EXPECT_EQ(unpacked.pixels, nullptr) << name;
		found[name] = unpacked.output;
	}
	EXPECT_EQ(found, expected);
}
}

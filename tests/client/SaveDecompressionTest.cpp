// Tests of the bounded bzip2 decompression that both save readers use: its limits and its result codes, checked
// against bzip2's own buffer-to-buffer decompression.
#include "SaveFileBuilders.h"

#include "client/SaveDecompression.h"

#include <gtest/gtest.h>

namespace
{
// The low byte of i * 7 repeats every 256 bytes; the XOR with i >> 8 makes neighbouring 256-byte
// runs differ, so a misplaced chunk shows up in a comparison.
FileBytes Pattern(size_t length)
{
	FileBytes bytes(length);
	for (size_t i = 0; i < length; i++)
	{
		bytes[i] = static_cast<char>((i * 7) ^ (i >> 8));
	}
	return bytes;
}

// The two limits act differently: output beyond outputLimit is an error, while output beyond
// fieldLimit is cut and still reported as BZ_OK.
DecompressedBody Decompress(const FileBytes &stream, size_t outputLimit, size_t fieldLimit)
{
	return DecompressBounded(stream.data(), stream.size(), outputLimit, fieldLimit);
}

int BufferToBufferResult(const FileBytes &stream, unsigned int limit)
{
	// The extra byte keeps the buffer non-empty for a limit of 0; bzip2 is still told only the
	// limit itself. The call overwrites its local copy of limit with the output length.
	FileBytes output(limit + 1);
	return BZ2_bzBuffToBuffDecompress(output.data(), &limit, const_cast<char *>(stream.data()),
		static_cast<unsigned int>(stream.size()), 0, 0);
}

TEST(SaveDecompression, OutputLargerThanTheFirstBufferArrivesWholeAndTerminated)
{
	FileBytes original = Pattern(300 * 1024);
	DecompressedBody body = Decompress(Bzip2(original), original.size(), original.size());
	ASSERT_EQ(body.result, BZ_OK);
	EXPECT_FALSE(body.truncated);
	ASSERT_EQ(body.length, original.size());
	EXPECT_EQ(FileBytes(body.data.get(), body.data.get() + body.length), original);
	// The terminator lies one past the counted length, so it is not part of the data.
	EXPECT_EQ(body.data[body.length], 0);
}

TEST(SaveDecompression, ResultCodesMatchBufferToBufferDecompression)
{
	FileBytes original = Pattern(5000);
	FileBytes stream = Bzip2(original);
	FileBytes cut(stream.begin(), stream.begin() + stream.size() / 2);
	FileBytes garbage = stream;
	// Spoils the first byte of the "BZ" signature, so the stream is rejected at its header.
	garbage[0] = 'X';
	struct Case
	{
		const char *name;
		const FileBytes &stream;
		unsigned int limit;
	};
	const Case cases[] = {
		{ "ExactFit", stream, 5000 },
		{ "Roomy", stream, 9000 },
		{ "OneByteShort", stream, 4999 },
		{ "CutStream", cut, 5000 },
		{ "NotBzip2", garbage, 5000 },
	};
	for (const Case &test : cases)
	{
		// A field limit of 1048576 is far above 5000 bytes, which leaves the output limit alone to
		// decide the result.
		DecompressedBody body = Decompress(test.stream, test.limit, 1 << 20);
		EXPECT_EQ(body.result, BufferToBufferResult(test.stream, test.limit)) << test.name;
		EXPECT_FALSE(body.truncated) << test.name;
	}
	// The loop proves only that both sides agree; these two lines pin down which code a full
	// buffer and a cut stream give.
	EXPECT_EQ(Decompress(stream, 4999, 1 << 20).result, BZ_OUTBUFF_FULL);
	EXPECT_EQ(Decompress(cut, 5000, 1 << 20).result, BZ_UNEXPECTED_EOF);
}

TEST(SaveDecompression, FieldLimitBelowTheAnnouncedLengthCutsTheOutput)
{
	FileBytes original = Pattern(5000);
	DecompressedBody body = Decompress(Bzip2(original), 1 << 20, 1000);
	EXPECT_EQ(body.result, BZ_OK);
	// The flag is what reveals the 4000 dropped bytes, since the result code still reports
	// success.
	EXPECT_TRUE(body.truncated);
	ASSERT_EQ(body.length, 1000u);
	EXPECT_EQ(FileBytes(body.data.get(), body.data.get() + 1000), FileBytes(original.begin(), original.begin() + 1000));
}

TEST(SaveDecompression, StreamThatFitsTheFieldLimitExactlyIsWhole)
{
	FileBytes original = Pattern(1000);
	DecompressedBody body = Decompress(Bzip2(original), 1 << 20, 1000);
	EXPECT_EQ(body.result, BZ_OK);
	// A completely filled field is not by itself a cut: the stream ends at byte 1000 with nothing
	// left over.
	EXPECT_FALSE(body.truncated);
	EXPECT_EQ(body.length, 1000u);
}
}

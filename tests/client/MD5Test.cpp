// Tests of the MD5 digest against the RFC 1321 test suite, padding boundaries and piecewise feeding.
#include "client/MD5.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// The length goes in explicitly, so zero bytes inside the message are hashed too. An empty message
// would pass 0, which makes Md5HexDigest look for a terminating zero instead. The buffer holds 32
// hex digits and the terminator.
std::string HexDigest(const std::string &message)
{
	char out[33];
	Md5HexDigest(out, message.data(), static_cast<unsigned>(message.size()));
	return out;
}

// Passes length 0 so that Md5HexDigest finds the end by itself; the text must therefore be
// zero-terminated.
std::string HexOfText(const char *text)
{
	char out[33];
	Md5HexDigest(out, text, 0);
	return out;
}

struct Vector
{
	std::string message;
	const char *digest;
};

// The test suite of RFC 1321, appendix A.5.
const std::vector<Vector> rfcVectors = {
	{ "", "d41d8cd98f00b204e9800998ecf8427e" },
	{ "a", "0cc175b9c0f1b6a831c399e269772661" },
	{ "abc", "900150983cd24fb0d6963f7d28e17f72" },
	{ "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
	{ "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b" },
	{ "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f" },
	{ "12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57edf4a22be3c955ac49da2e2107b67a" },
};

// Runs of "a" around the block and padding boundaries; digests from the system's md5sum.
const std::vector<Vector> boundaryVectors = {
	{ std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65" },
	{ std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218" },
	{ std::string(63, 'a'), "b06521f39153d618550606be297466d5" },
	{ std::string(64, 'a'), "014842d480b571495a4a0363793f7367" },
	{ std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435" },
	{ std::string(127, 'a'), "020406e1d05cdc2aa287641f7ae2cc39" },
	{ std::string(128, 'a'), "e510683b3f5ffe4093d021808bc6ff70" },
};

TEST(MD5, RfcTestSuite)
{
	for (const Vector &v : rfcVectors)
	{
		SCOPED_TRACE(v.message);
		EXPECT_EQ(HexOfText(v.message.c_str()), v.digest);
		// The empty vector is skipped here because its length of 0 would select the same
		// zero-terminated reading as the call above.
		if (!v.message.empty())
		{
			EXPECT_EQ(HexDigest(v.message), v.digest);
		}
	}
}

TEST(MD5, PaddingBoundaries)
{
	// MD5 padding adds one marker byte and an 8-byte length. With 55 bytes that makes 55 + 1 + 8 =
	// 64, exactly one block; 56 bytes already spill into a second.
	for (const Vector &v : boundaryVectors)
	{
		SCOPED_TRACE(v.message.size());
		EXPECT_EQ(HexDigest(v.message), v.digest);
	}
}

TEST(MD5, ZeroLengthMeansAZeroTerminatedText)
{
	// The zero in the middle separates the two readings: length 0 hashes only "ab", length 5
	// hashes all five bytes including the zero.
	const char bytes[] = { 'a', 'b', 0, 'c', 'd' };
	char out[33];
	Md5HexDigest(out, bytes, 0);
	EXPECT_STREQ(out, "187ef4436122d1cc2f40dc2b92f0eba0");
	Md5HexDigest(out, bytes, 5);
	EXPECT_STREQ(out, "5d622b3d4d8cc07754fd386e7f29326e");
}

// Feeds the message through Md5Update in pieces whose sizes repeat in a cycle. The list must not
// be empty and needs a nonzero size, or the loop would never reach the end.
std::string DigestInPieces(const std::string &message, const std::vector<unsigned> &pieces)
{
	Md5Context context;
	Md5Init(context);
	size_t position = 0;
	for (size_t i = 0; position < message.size(); i++)
	{
		// The last piece is cut to what is left. With { 3, 0, 61 } and 1000 bytes, fifteen cycles
		// feed 960, then come 3, 0 and 37.
		unsigned length = std::min<unsigned>(pieces[i % pieces.size()], static_cast<unsigned>(message.size() - position));
		Md5Update(context, message.data() + position, length);
		position += length;
	}
	unsigned char digest[16];
	Md5Final(digest, context);
	static const char hexDigits[] = "0123456789abcdef";
	std::string hex;
	for (unsigned char byte : digest)
	{
		hex += hexDigits[byte >> 4];
		hex += hexDigits[byte & 15];
	}
	return hex;
}

TEST(MD5, PiecewiseFeedingGivesTheSameDigest)
{
	std::string message;
	for (int i = 0; i < 1000; i++)
	{
		// Steps of 7 pass through all 256 byte values before repeating, so the message contains
		// zero bytes and must be hashed by length.
		message += static_cast<char>((i * 7 + 3) & 255);
	}
	// The sizes cover single bytes, an empty update, one below, exactly and just above a 64-byte
	// block, several blocks at once, and the whole message.
	const std::vector<std::vector<unsigned>> splits = { { 1 }, { 3, 0, 61 }, { 63 }, { 64 }, { 65, 7 }, { 200, 1, 1 }, { 1000 } };
	for (const std::vector<unsigned> &pieces : splits)
	{
		SCOPED_TRACE(testing::PrintToString(pieces));
		EXPECT_EQ(DigestInPieces(message, pieces), "10046f077f2082ac19676b8079f1cb1a");
	}
	EXPECT_EQ(HexDigest(message), "10046f077f2082ac19676b8079f1cb1a");
}

TEST(MD5, BitCountCarriesIntoTheHighWord)
{
	Md5Context context;
	Md5Init(context);
	// Presetting the low word avoids feeding about 512 MB: one more byte adds 8 bits, 0xFFFFFFF8 +
	// 8 wraps to 0, and the carry makes the high word 1.
	context.bitCount[0] = 0xFFFFFFF8u;
	const unsigned char byte = 'x';
	Md5Update(context, &byte, 1);
	EXPECT_EQ(context.bitCount[0], 0u);
	EXPECT_EQ(context.bitCount[1], 1u);
}

TEST(MD5, FinalWipesTheContext)
{
	Md5Context context;
	Md5Init(context);
	Md5Update(context, "secret", 6);
	unsigned char digest[16];
	Md5Final(digest, context);
	const auto *bytes = reinterpret_cast<const unsigned char *>(&context);
	// The count equals the object's size only if every byte is zero, the bit counters and buffered
	// input included.
	EXPECT_EQ(std::count(bytes, bytes + sizeof(context), 0), static_cast<std::ptrdiff_t>(sizeof(context)));
}
} // namespace

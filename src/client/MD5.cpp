// MD5 message digest (RFC 1321): compression step, streaming context and hexadecimal digest.
#include "client/MD5.h"

#include <cstring>

namespace
{
// floor(|sin(i + 1)| * 2^32) for i from 0 to 63.
constexpr uint32_t sineTable[64] = {
	0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
	0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
	0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
	0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
	0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
	0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
	0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
	0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left rotations of each round, four per round, repeating over its sixteen operations.
constexpr int shiftTable[4][4] = {
	{ 7, 12, 17, 22 },
	{ 5, 9, 14, 20 },
	{ 4, 11, 16, 23 },
	{ 6, 10, 15, 21 },
};

// Bits must be from 1 to 31, as a shift by 32 is undefined; shiftTable holds 4 to 23.
uint32_t RotateLeft(uint32_t value, int bits)
{
	return value << bits | value >> (32 - bits);
}

// The round function of operation i and the message word it takes.
uint32_t RoundFunction(int i, uint32_t b, uint32_t c, uint32_t d, int &word)
{
	// Each group of sixteen operations visits every block word once, in its own order: operations
	// 16, 17 and 18 take words 1, 6 and 11.
	switch (i / 16)
	{
	case 0:
		word = i;
		return (b & c) | (~b & d);
	case 1:
		word = (5 * i + 1) % 16;
		return (b & d) | (c & ~d);
	case 2:
		word = (3 * i + 5) % 16;
		return b ^ c ^ d;
	default:
		word = (7 * i) % 16;
		return c ^ (b | ~d);
	}
}

// Built byte by byte in little-endian order, so neither the host's byte order nor the alignment of
// the input matters.
void DecodeBlock(uint32_t words[16], const unsigned char *bytes)
{
	for (int i = 0; i < 16; i++)
	{
		const unsigned char *b = bytes + 4 * i;
		words[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
	}
}

// The inverse of DecodeBlock; it writes 4 * count bytes.
void EncodeWords(unsigned char *bytes, const uint32_t *words, int count)
{
	for (int i = 0; i < count; i++)
	{
		for (int j = 0; j < 4; j++)
		{
			bytes[4 * i + j] = static_cast<unsigned char>(words[i] >> (8 * j));
		}
	}
}

void TransformBytes(uint32_t chaining[4], const unsigned char *block)
{
	uint32_t words[16];
	DecodeBlock(words, block);
	Md5Transform(chaining, words);
}

// A plain memset of a context about to die may be optimised away.
void Wipe(void *memory, size_t size)
{
	// Writes through a volatile pointer must be carried out even if nothing reads the memory
	// again.
	auto *bytes = static_cast<volatile unsigned char *>(memory);
	for (size_t i = 0; i < size; i++)
	{
		bytes[i] = 0;
	}
}
} // namespace

// Must run before the first Md5Update. The buffer needs no clearing, since a zero bit count marks
// it as empty.
void Md5Init(Md5Context &context)
{
	context.chaining[0] = 0x67452301;
	context.chaining[1] = 0xefcdab89;
	context.chaining[2] = 0x98badcfe;
	context.chaining[3] = 0x10325476;
	context.bitCount[0] = 0;
	context.bitCount[1] = 0;
}

void Md5Transform(uint32_t chaining[4], const uint32_t block[16])
{
	uint32_t a = chaining[0];
	uint32_t b = chaining[1];
	uint32_t c = chaining[2];
	uint32_t d = chaining[3];
	for (int i = 0; i < 64; i++)
	{
		int word;
		// Also sets word, so it has to run before block[word] is read below.
		uint32_t f = RoundFunction(i, b, c, d, word);
		uint32_t rotated = RotateLeft(a + f + sineTable[i] + block[word], shiftTable[i / 16][i % 4]);
		// The order matters: each variable takes its neighbour's value before that neighbour is
		// overwritten, and b still holds its old value when rotated is added.
		a = d;
		d = c;
		c = b;
		b += rotated;
	}
	chaining[0] += a;
	chaining[1] += b;
	chaining[2] += c;
	chaining[3] += d;
}

void Md5Update(Md5Context &context, const void *data, unsigned length)
{
	const auto *input = static_cast<const unsigned char *>(data);
	// Bytes waiting in the buffer, taken from the total so far and therefore computed before the
	// count changes.
	unsigned buffered = (context.bitCount[0] >> 3) & 63;
	uint32_t addedBits = static_cast<uint32_t>(length) << 3;
	context.bitCount[0] += addedBits;
	// A sum smaller than what was added means that the low word wrapped, so one is carried.
	if (context.bitCount[0] < addedBits)
	{
		context.bitCount[1]++;
	}
	// Adds the three top bits that the shift by 3 dropped: a length of 0x20000000 adds 0 to the
	// low word and 1 here.
	context.bitCount[1] += static_cast<uint32_t>(length) >> 29;

	unsigned consumed = 0;
	unsigned room = 64 - buffered;
	// With 60 bytes buffered and 70 new ones, 4 complete the buffer, 64 are hashed straight from
	// the input and the last 2 are buffered.
	if (length >= room)
	{
		std::memcpy(context.buffer + buffered, input, room);
		TransformBytes(context.chaining, context.buffer);
		for (consumed = room; length - consumed >= 64; consumed += 64)
		{
			TransformBytes(context.chaining, input + consumed);
		}
		buffered = 0;
	}
	if (length > consumed)
	{
		std::memcpy(context.buffer + buffered, input + consumed, length - consumed);
	}
}

void Md5Final(unsigned char digest[16], Md5Context &context)
{
	static const unsigned char padding[64] = { 0x80 };
	unsigned char bitCount[8];
	// Saved before padding, because Md5Update counts the padding bytes as well.
	EncodeWords(bitCount, context.bitCount, 2);
	unsigned buffered = (context.bitCount[0] >> 3) & 63;
	// Leaves exactly 8 bytes free in the last block for the bit count: 55 buffered bytes need 1
	// byte of padding, while 56 need 64, the whole array.
	unsigned paddingLength = buffered < 56 ? 56 - buffered : 120 - buffered;
	Md5Update(context, padding, paddingLength);
	Md5Update(context, bitCount, 8);
	EncodeWords(digest, context.chaining, 4);
	// The context must go through Md5Init before it is used again.
	Wipe(&context, sizeof(context));
}

// A length of 0 means that the data is NUL-terminated text to be measured here, and a null pointer
// with length 0 gives the digest of empty input. The 33 characters are 32 digits and a terminator.
void Md5HexDigest(char out[33], const void *data, unsigned length)
{
	static const char hexDigits[] = "0123456789abcdef";
	if (!data)
	{
		data = "";
	}
	if (length == 0)
	{
		length = static_cast<unsigned>(std::strlen(static_cast<const char *>(data)));
	}
	Md5Context context;
	Md5Init(context);
	Md5Update(context, data, length);
	unsigned char digest[16];
	Md5Final(digest, context);
	for (int i = 0; i < 16; i++)
	{
		// High half first, so the byte 0xd4 is written as "d4".
		out[2 * i] = hexDigits[digest[i] >> 4];
		out[2 * i + 1] = hexDigits[digest[i] & 15];
	}
	out[32] = 0;
	Wipe(digest, sizeof(digest));
}

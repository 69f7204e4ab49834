// MD5 message digest (RFC 1321): a streaming context and a one-call hexadecimal digest of a buffer.
#pragma once

#include <cstdint>

struct Md5Context
{
	// The running A, B, C and D.
	uint32_t chaining[4];
	// Message bits fed so far, low word first.
	uint32_t bitCount[2];
	// Bytes of the block not yet processed; there are (bitCount[0] / 8) % 64 of them.
	unsigned char buffer[64];
};

void Md5Init(Md5Context &context);
void Md5Update(Md5Context &context, const void *data, unsigned length);
// One compression step over a block given as sixteen words read little-endian.
void Md5Transform(uint32_t chaining[4], const uint32_t block[16]);
// Pads, writes the digest and wipes the context, which may hold a password's bytes.
void Md5Final(unsigned char digest[16], Md5Context &context);
// Writes 32 lower-case hexadecimal digits and a zero byte to out. A length of 0 digests data as a zero-terminated
// text, so byte strings that may hold zero bytes must pass their true length.
void Md5HexDigest(char out[33], const void *data, unsigned length);

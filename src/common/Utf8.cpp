// Strict UTF-8 conversion between String and ByteString.
#include "common/ConversionError.h"
#include "common/String.h"
#include "common/StringBuilder.h"

#include <algorithm>

namespace
{
constexpr char32_t MaximumCodePoint = 0x10FFFF;
constexpr size_t MaximumSequenceLength = 4;

// The narrower bounds are for a second byte, whose range depends on the lead byte.
bool IsContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF)
{
	return byte >= low && byte <= high;
}

// The caller must have ruled out units above U+10FFFF, as the last branch takes whatever is left.
// U+20AC falls in the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string &bytes, char32_t unit)
{
	auto push = [&bytes](char32_t byte) { bytes.push_back(static_cast<char>(byte)); };
	if (unit <= 0x7F)
	{
		push(unit);
		return;
	}
	if (unit <= 0x7FF)
	{
		push(0xC0 | (unit >> 6));
		push(0x80 + (unit & 0x3F));
		return;
	}
	if (unit <= 0xFFFF)
	{
		push(0xE0 | (unit >> 12));
		push(0x80 + ((unit >> 6) & 0x3F));
		push(0x80 + (unit & 0x3F));
		return;
	}
	push(0xF0 | (unit >> 18));
	push(0x80 + ((unit >> 12) & 0x3F));
	push(0x80 + ((unit >> 6) & 0x3F));
	push(0x80 + (unit & 0x3F));
}

// The length of the well-formed sequence starting at bytes[0], or 0 when it is malformed or cut short.
// Overlong forms and values above U+10FFFF are malformed; surrogates are not, as the encoder writes them.
size_t DecodeSequence(const unsigned char *bytes, size_t available, char32_t &codePoint)
{
	unsigned char lead = bytes[0];
	if (lead <= 0x7F)
	{
		codePoint = lead;
		return 1;
	}
	size_t length;
	unsigned char secondLow = 0x80;
	unsigned char secondHigh = 0xBF;
	// 0xC0 and 0xC1 are left out because they could start only overlong forms of ASCII.
	if (lead >= 0xC2 && lead <= 0xDF)
	{
		length = 2;
		codePoint = lead & 0x1F;
	}
	else if (lead >= 0xE0 && lead <= 0xEF)
	{
		length = 3;
		codePoint = lead & 0x0F;
		// E0 A0 80 is U+0800, the first value that needs three bytes; a lower second byte would be
		// overlong.
		secondLow = lead == 0xE0 ? 0xA0 : 0x80;
	}
	else if (lead >= 0xF0 && lead <= 0xF4)
	{
		length = 4;
		codePoint = lead & 0x07;
		// Likewise F0 90 starts at U+10000, and F4 8F ends at U+10FFFF.
		secondLow = lead == 0xF0 ? 0x90 : 0x80;
		secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
	}
	else
	{
		return 0;
	}
	// The length is tested first so that bytes[1] is not read past the end. On failure codePoint
	// may hold a partial value, so it counts only with a nonzero result.
	if (available < length || !IsContinuation(bytes[1], secondLow, secondHigh))
	{
		return 0;
	}
	for (size_t i = 1; i < length; ++i)
	{
		if (!IsContinuation(bytes[i]))
		{
			return 0;
		}
		// For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
		codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
	}
	return length;
}

[[noreturn]] void ThrowMalformed(const unsigned char *bytes, size_t available)
{
	ByteStringBuilder message;
	// Hex appended on its own stays in force for all the bytes that follow.
	message << "Could not convert sequence to UTF-8:" << Format::Hex();
	for (size_t i = 0; i < std::min(available, MaximumSequenceLength); ++i)
	{
		message << ' ' << unsigned(bytes[i]);
	}
	throw ConversionError(message.Build());
}
}

ByteString String::EncodeUtf8() const
{
	std::string bytes;
	bytes.reserve(size() * 2);
	for (char32_t unit : *this)
	{
		if (unit > MaximumCodePoint)
		{
			throw ConversionError("Could not convert to UTF-8");
		}
		AppendUtf8(bytes, unit);
	}
	return bytes;
}

String ByteString::DecodeUtf8(bool ignoreErrors) const
{
	std::u32string units;
	// Each round uses at least one byte and appends one unit, so this is enough.
	units.reserve(size());
	auto bytes = reinterpret_cast<const unsigned char *>(data());
	for (size_t i = 0; i < size();)
	{
		char32_t codePoint;
		size_t length = DecodeSequence(bytes + i, size() - i, codePoint);
		if (length)
		{
			units.push_back(codePoint);
			i += length;
			continue;
		}
		if (!ignoreErrors)
		{
			ThrowMalformed(bytes + i, size() - i);
		}
		// Only one byte is passed over, so decoding resumes right after it: C3 41 gives U+00C3 and
		// then "A".
		units.push_back(bytes[i]);
		i += 1;
	}
	return units;
}

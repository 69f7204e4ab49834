// Percent-encoding of query values.
#include "common/UrlEncode.h"

namespace
{
// Plain ranges do not depend on the locale, and bytes above 0x7F fail them all.
bool IsKeptAsIs(char byte)
{
	return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}
}

ByteString UrlEncode(const ByteString &text)
{
	static constexpr char hexDigits[] = "0123456789ABCDEF";
	ByteString encoded;
	encoded.reserve(text.size() * 3);
	for (char byte : text)
	{
		if (byte == '\0')
		{
			break;
		}
		if (IsKeptAsIs(byte))
		{
			encoded.push_back(byte);
			continue;
		}
		// Unsigned, so that the shift gives an index from 0 to 15: 0xE9 becomes "%E9".
		auto value = static_cast<unsigned char>(byte);
		encoded.push_back('%');
		encoded.push_back(hexDigits[value >> 4]);
		encoded.push_back(hexDigits[value & 0x0F]);
	}
	return encoded;
}

// The builders' appends; numbers go through the calling thread's streams with the builder's format.
#include "common/StringBuilder.h"
#include "common/ThreadStreams.h"

#include <stdexcept>

namespace
{
// Sets the whole format for each number, because the stream is shared by everything on the thread
// and still holds the last user's settings. The width has to be set each time anyway, as a stream
// drops it to 0 after writing a number.
template<class Stream, class Fill, class Number>
void WriteNumber(Stream &stream, std::ios_base::fmtflags flags, Fill fill, int32_t width, int32_t precision,
	Number number)
{
	stream.flags(flags);
	stream.width(width);
	stream.precision(precision);
	stream.fill(static_cast<typename Stream::char_type>(fill));
	// A failure or end-of-text state left by an earlier use would make the insertion below write
	// nothing.
	stream.clear();
	stream << number;
}

// Called before the pointer reaches a string constructor or append, where null is undefined
// behaviour.
void CheckNotNull(const void *text)
{
	if (!text)
	{
		throw std::logic_error("null text pointer appended to a builder");
	}
}
}

String StringBuilder::Build() const
{
	return text;
}

StringBuilder &StringBuilder::operator<<(const String &units)
{
	text.append(units);
	return *this;
}

StringBuilder &StringBuilder::operator<<(const char *utf8)
{
	CheckNotNull(utf8);
	// The text ends at its first NUL, and a malformed byte becomes the code point of its own value
	// instead of throwing.
	return *this << ByteString(utf8).DecodeUtf8(true);
}

StringBuilder &StringBuilder::operator<<(const char32_t *units)
{
	CheckNotNull(units);
	text.append(units);
	return *this;
}

StringBuilder &StringBuilder::operator<<(char32_t unit)
{
	text.push_back(unit);
	return *this;
}

StringBuilder &StringBuilder::operator<<(char character)
{
	text.push_back(static_cast<unsigned char>(character));
	// A single char is taken as Latin-1, unlike a char pointer, whose text is decoded as UTF-8.
	// The unsigned cast keeps byte 0xE9 as U+00E9 rather than a sign-extended value.
	return *this;
}

// The count ends the run, not a terminator, so zero units inside it are appended too.
StringBuilder &StringBuilder::AppendRun(const char32_t *units, size_t count)
{
	text.append(units, count);
	return *this;
}

// Formats in the thread's wide stream, then copies the result over. The builder's own fields
// supply the format, so numbers of different builders can alternate on one stream.
template<class Number>
StringBuilder &StringBuilder::AppendNumber(Number number)
{
	auto &stream = ThreadStreams::ForThisThread().wide;
	WriteNumber(stream, flags, fill, width, precision, number);
	std::wstring written = stream.str();
	// Emptied for the next user; otherwise the next number's text would still contain this one.
	stream.str(std::wstring());
	// wchar_t is 32 bits here, so each wide character is one code unit of the same value.
	text.append(written.begin(), written.end());
	return *this;
}

// The template body is visible in this file alone, so these overloads are what other files link
// to.
StringBuilder &StringBuilder::operator<<(short number) { return AppendNumber(number); }
StringBuilder &StringBuilder::operator<<(int number) { return AppendNumber(number); }
StringBuilder &StringBuilder::operator<<(long number) { return AppendNumber(number); }
StringBuilder &StringBuilder::operator<<(long long number) { return AppendNumber(number); }
StringBuilder &StringBuilder::operator<<(unsigned short number) { return AppendNumber(number); }
StringBuilder &StringBuilder::operator<<(unsigned int number) { return AppendNumber(number); }
StringBuilder &StringBuilder::operator<<(unsigned long number) { return AppendNumber(number); }
StringBuilder &StringBuilder::operator<<(unsigned long long number) { return AppendNumber(number); }
// Widening to double is exact, so enough digits show the float's own value: 0.1f can print as
// 0.100000001490116.
StringBuilder &StringBuilder::operator<<(float number) { return AppendNumber(double(number)); }
StringBuilder &StringBuilder::operator<<(double number) { return AppendNumber(number); }

ByteString ByteStringBuilder::Build() const
{
	return text;
}

ByteStringBuilder &ByteStringBuilder::operator<<(const ByteString &bytes)
{
	text.append(bytes);
	return *this;
}

ByteStringBuilder &ByteStringBuilder::operator<<(const char *bytes)
{
	CheckNotNull(bytes);
	// Stops at the first NUL; the ByteString overload and AppendRun keep zero bytes.
	text.append(bytes);
	return *this;
}

ByteStringBuilder &ByteStringBuilder::operator<<(char byte)
{
	text.push_back(byte);
	return *this;
}

ByteStringBuilder &ByteStringBuilder::AppendRun(const char *bytes, size_t count)
{
	text.append(bytes, count);
	return *this;
}

// Same steps as the wide version, but the stream's characters are already bytes and need no
// conversion.
template<class Number>
ByteStringBuilder &ByteStringBuilder::AppendNumber(Number number)
{
	auto &stream = ThreadStreams::ForThisThread().narrow;
	WriteNumber(stream, flags, fill, width, precision, number);
	text.append(stream.str());
	stream.str(std::string());
	return *this;
}

ByteStringBuilder &ByteStringBuilder::operator<<(short number) { return AppendNumber(number); }
ByteStringBuilder &ByteStringBuilder::operator<<(int number) { return AppendNumber(number); }
ByteStringBuilder &ByteStringBuilder::operator<<(long number) { return AppendNumber(number); }
ByteStringBuilder &ByteStringBuilder::operator<<(long long number) { return AppendNumber(number); }
ByteStringBuilder &ByteStringBuilder::operator<<(unsigned short number) { return AppendNumber(number); }
ByteStringBuilder &ByteStringBuilder::operator<<(unsigned int number) { return AppendNumber(number); }
ByteStringBuilder &ByteStringBuilder::operator<<(unsigned long number) { return AppendNumber(number); }
ByteStringBuilder &ByteStringBuilder::operator<<(unsigned long long number) { return AppendNumber(number); }
ByteStringBuilder &ByteStringBuilder::operator<<(float number) { return AppendNumber(double(number)); }
ByteStringBuilder &ByteStringBuilder::operator<<(double number) { return AppendNumber(number); }

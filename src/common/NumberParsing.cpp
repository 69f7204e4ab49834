// Number reading of String and ByteString through the calling thread's streams.
#include "common/NumberCharacters.h"
#include "common/String.h"
#include "common/ThreadStreams.h"

namespace
{
template<class StringType>
size_t RunEnd(const StringType &text, const StringType &characters, size_t position)
{
	size_t end = position;
	while (end < text.size() && characters.find(text[end]) != StringType::npos)
	{
		++end;
	}
	return end;
}

template<class Stream, class StringType>
void SetText(Stream &stream, const StringType &text, size_t from, size_t to)
{
	using Text = std::basic_string<typename Stream::char_type>;
	stream.str(Text(text.begin() + from, text.begin() + to));
}

// The stream sees only the run of number characters at position; how much of it forms the number is the
// standard formatted input's decision, and what it leaves unread stays in the part after the split.
template<class StringType, class Stream, class Value>
SplitRecord<StringType> ReadNumber(const StringType &text, const StringType &characters, Stream &stream, Value &value,
	size_t position, Format::FlagModifier modifier)
{
	stream.flags(modifier.ApplyTo(std::ios_base::dec));
	size_t end = position < text.size() ? RunEnd(text, characters, position) : position;
	SetText(stream, text, position, end);
	stream.clear();
	stream >> value;
	if (stream.fail())
	{
		stream.str({});
		return { text, position, StringType::npos, StringType::npos, false };
	}
	// Reading up to the end of the run sets end-of-file, which would hide the read position.
	stream.clear();
	size_t consumed = size_t(stream.tellg());
	stream.str({});
	return { text, position, position + consumed, position + consumed, false };
}
}

[[noreturn]] void StringDetail::ThrowNotANumber()
{
	throw std::runtime_error("Not a number");
}

ByteString::Split ByteString::SplitNumber(long long &value, size_t position, Format::FlagModifier modifier) const
{
	return ReadNumber(*this, NumberCharacters.bytes, ThreadStreams::ForThisThread().narrow, value, position, modifier);
}

ByteString::Split ByteString::SplitNumber(unsigned long long &value, size_t position,
	Format::FlagModifier modifier) const
{
	return ReadNumber(*this, NumberCharacters.bytes, ThreadStreams::ForThisThread().narrow, value, position, modifier);
}

ByteString::Split ByteString::SplitNumber(double &value, size_t position, Format::FlagModifier modifier) const
{
	return ReadNumber(*this, NumberCharacters.bytes, ThreadStreams::ForThisThread().narrow, value, position, modifier);
}

String::Split String::SplitNumber(long long &value, size_t position, Format::FlagModifier modifier) const
{
	return ReadNumber(*this, NumberCharacters.units, ThreadStreams::ForThisThread().wide, value, position, modifier);
}

String::Split String::SplitNumber(unsigned long long &value, size_t position, Format::FlagModifier modifier) const
{
	return ReadNumber(*this, NumberCharacters.units, ThreadStreams::ForThisThread().wide, value, position, modifier);
}

String::Split String::SplitNumber(double &value, size_t position, Format::FlagModifier modifier) const
{
	return ReadNumber(*this, NumberCharacters.units, ThreadStreams::ForThisThread().wide, value, position, modifier);
}

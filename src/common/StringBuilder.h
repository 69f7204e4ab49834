// StringBuilder and ByteStringBuilder: text put together from strings, characters and formatted numbers.
#pragma once

#include "common/Format.h"
#include "common/String.h"

#include <cstdint>
#include <ios>
#include <string>
#include <utility>

namespace BuilderDetail
{
template<class Builder>
void Apply(Builder &builder, Format::FlagModifier modifier)
{
	builder.flags = modifier.ApplyTo(builder.flags);
}

template<class Builder>
void Apply(Builder &builder, Format::WidthModifier modifier)
{
	builder.width = modifier.width;
	// A width without a chosen fill means leading zeros; a fill set by the caller is kept.
	if (builder.fill == ' ')
	{
		builder.fill = '0';
	}
}

template<class Builder>
void Apply(Builder &builder, Format::PrecisionModifier modifier)
{
	builder.precision = modifier.precision;
	if (!(builder.flags & std::ios_base::floatfield))
	{
		builder.flags |= std::ios_base::fixed;
	}
}

template<class Builder, class Value>
void AppendAround(Builder &builder, const Value &value, Format::FlagModifier modifier)
{
	Apply(builder, modifier);
	builder << value;
	builder.flags = modifier.ResetIn(builder.flags);
}

template<class Builder, class Value>
void AppendAround(Builder &builder, const Value &value, Format::WidthModifier modifier)
{
	auto oldWidth = builder.width;
	auto oldFill = builder.fill;
	Apply(builder, modifier);
	builder << value;
	builder.width = oldWidth;
	builder.fill = oldFill;
}

template<class Builder, class Value>
void AppendAround(Builder &builder, const Value &value, Format::PrecisionModifier modifier)
{
	auto oldPrecision = builder.precision;
	auto oldFlags = builder.flags;
	Apply(builder, modifier);
	builder << value;
	builder.precision = oldPrecision;
	builder.flags = oldFlags;
}
}

class StringBuilder
{
	std::u32string text;

public:
	std::ios_base::fmtflags flags = Format::DefaultFlags;
	char32_t fill = U' ';
	int32_t width = 0;
	int32_t precision = 6;

	// The text so far; the builder is unchanged and may go on appending.
	String Build() const;

	StringBuilder &operator<<(const String &units);
	// Decoded from UTF-8 with errors ignored; a null pointer throws std::logic_error.
	StringBuilder &operator<<(const char *utf8);
	// Zero-terminated code units; a null pointer throws std::logic_error.
	StringBuilder &operator<<(const char32_t *units);
	StringBuilder &operator<<(char32_t unit);
	StringBuilder &operator<<(char character);
	StringBuilder &AppendRun(const char32_t *units, size_t count);

	StringBuilder &operator<<(short number);
	StringBuilder &operator<<(int number);
	StringBuilder &operator<<(long number);
	StringBuilder &operator<<(long long number);
	StringBuilder &operator<<(unsigned short number);
	StringBuilder &operator<<(unsigned int number);
	StringBuilder &operator<<(unsigned long number);
	StringBuilder &operator<<(unsigned long long number);
	StringBuilder &operator<<(float number);
	StringBuilder &operator<<(double number);

	// A modifier appended on its own changes the format of every later number.
	StringBuilder &operator<<(Format::FlagModifier modifier)
	{
		BuilderDetail::Apply(*this, modifier);
		return *this;
	}
	StringBuilder &operator<<(Format::WidthModifier modifier)
	{
		BuilderDetail::Apply(*this, modifier);
		return *this;
	}
	StringBuilder &operator<<(Format::PrecisionModifier modifier)
	{
		BuilderDetail::Apply(*this, modifier);
		return *this;
	}

	// A modified value changes the format around that value only.
	template<class Value, class Modifier>
	StringBuilder &operator<<(const Format::Modified<Value, Modifier> &modified)
	{
		BuilderDetail::AppendAround(*this, modified.value, modified.modifier);
		return *this;
	}

private:
	template<class Number>
	StringBuilder &AppendNumber(Number number);
};

class ByteStringBuilder
{
	std::string text;

public:
	std::ios_base::fmtflags flags = Format::DefaultFlags;
	char fill = ' ';
	int32_t width = 0;
	int32_t precision = 6;

	// The text so far; the builder is unchanged and may go on appending.
	ByteString Build() const;

	ByteStringBuilder &operator<<(const ByteString &bytes);
	// Bytes taken as they are; a null pointer throws std::logic_error.
	ByteStringBuilder &operator<<(const char *bytes);
	ByteStringBuilder &operator<<(char byte);
	ByteStringBuilder &AppendRun(const char *bytes, size_t count);

	ByteStringBuilder &operator<<(short number);
	ByteStringBuilder &operator<<(int number);
	ByteStringBuilder &operator<<(long number);
	ByteStringBuilder &operator<<(long long number);
	ByteStringBuilder &operator<<(unsigned short number);
	ByteStringBuilder &operator<<(unsigned int number);
	ByteStringBuilder &operator<<(unsigned long number);
	ByteStringBuilder &operator<<(unsigned long long number);
	ByteStringBuilder &operator<<(float number);
	ByteStringBuilder &operator<<(double number);

	// A modifier appended on its own changes the format of every later number.
	ByteStringBuilder &operator<<(Format::FlagModifier modifier)
	{
		BuilderDetail::Apply(*this, modifier);
		return *this;
	}
	ByteStringBuilder &operator<<(Format::WidthModifier modifier)
	{
		BuilderDetail::Apply(*this, modifier);
		return *this;
	}
	ByteStringBuilder &operator<<(Format::PrecisionModifier modifier)
	{
		BuilderDetail::Apply(*this, modifier);
		return *this;
	}

	// A modified value changes the format around that value only.
	template<class Value, class Modifier>
	ByteStringBuilder &operator<<(const Format::Modified<Value, Modifier> &modified)
	{
		BuilderDetail::AppendAround(*this, modified.value, modified.modifier);
		return *this;
	}

private:
	template<class Number>
	ByteStringBuilder &AppendNumber(Number number);
};

template<class... Values>
String String::Build(Values &&...values)
{
	StringBuilder builder;
	(builder << ... << std::forward<Values>(values));
	return builder.Build();
}

template<class... Values>
ByteString ByteString::Build(Values &&...values)
{
	ByteStringBuilder builder;
	(builder << ... << std::forward<Values>(values));
	return builder.Build();
}

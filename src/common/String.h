// The two string classes, String (32-bit code units) and ByteString (bytes), with their split records.
#pragma once

#include "common/Format.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class String;
class ByteString;

// The result of searching a string for a separator. It holds positions only and refers to its parent,
// so it must not outlive it. Number reading returns it too, with an empty separator at the number's end.
template<class StringType>
struct SplitRecord
{
	const StringType &parent;
	// Where the search started; for a search from the end, the exclusive end of the searched region.
	size_t posFrom;
	// Start of the separator, npos when nothing was found.
	size_t posBefore;
	// Just after the separator, npos when nothing was found.
	size_t posAfter;
	bool reverse;

	explicit operator bool() const
	{
		return posBefore != StringType::npos;
	}

	StringType Before(bool includeSeparator = false) const;
	StringType After() const;
};

class ByteString : public std::string
{
public:
	using Split = SplitRecord<ByteString>;

	using std::string::basic_string;
	ByteString(const std::string &other) : std::string(other)
	{
	}
	ByteString(std::string &&other) : std::string(std::move(other))
	{
	}

	// One code unit per byte, no decoding.
	String WidenToString() const;
	// Throws ConversionError at the first malformed sequence unless ignoreErrors, which keeps such a byte as
	// the code point of its own value.
	String DecodeUtf8(bool ignoreErrors) const;

	Split SplitBy(char separator, size_t from = 0) const;
	Split SplitFromEndBy(char separator, size_t from = npos) const;
	std::vector<ByteString> SplitAll(const ByteString &separator, bool includeEmpty) const;
	std::vector<ByteString> SplitAll(char separator, bool includeEmpty) const;
	std::vector<ByteString> SplitAllByAny(const ByteString &separators, bool includeEmpty) const;
	ByteString &ReplaceAll(const ByteString &from, const ByteString &to);

	// Reads the number starting at position; the split is not found when no number could be read.
	Split SplitNumber(long long &value, size_t position = 0, Format::FlagModifier modifier = {}) const;
	Split SplitNumber(unsigned long long &value, size_t position = 0, Format::FlagModifier modifier = {}) const;
	Split SplitNumber(double &value, size_t position = 0, Format::FlagModifier modifier = {}) const;
	// The whole string as one number; otherwise std::runtime_error "Not a number", or 0 with noThrow.
	template<class Number>
	Number ToNumber(Format::FlagModifier modifier, bool noThrow = false) const;
	template<class Number>
	Number ToNumber(bool noThrow = false) const
	{
		return ToNumber<Number>(Format::FlagModifier{}, noThrow);
	}

	// Appends every value to a fresh ByteStringBuilder (defined in common/StringBuilder.h).
	template<class... Values>
	static ByteString Build(Values &&...values);
};

class String : public std::u32string
{
public:
	using Split = SplitRecord<String>;

	using std::u32string::basic_string;
	String(const std::u32string &other) : std::u32string(other)
	{
	}
	String(std::u32string &&other) : std::u32string(std::move(other))
	{
	}
	// A narrow literal is taken as Latin-1: one unit per byte of the array except its terminating NUL.
	template<size_t Size>
	String(const char (&literal)[Size]) : std::u32string(Size - 1, U'\0')
	{
		for (size_t i = 0; i + 1 < Size; ++i)
		{
			(*this)[i] = static_cast<unsigned char>(literal[i]);
		}
	}
	explicit String(char character) : std::u32string(1, static_cast<unsigned char>(character))
	{
	}

	// Throws ConversionError "Could not convert to UTF-8" for a code unit above U+10FFFF.
	ByteString EncodeUtf8() const;

	Split SplitBy(value_type separator, size_t from = 0) const;
	Split SplitFromEndBy(value_type separator, size_t from = npos) const;
	std::vector<String> SplitAll(const String &separator, bool includeEmpty) const;
	std::vector<String> SplitAll(value_type separator, bool includeEmpty) const;
	std::vector<String> SplitAllByAny(const String &separators, bool includeEmpty) const;
	String &ReplaceAll(const String &from, const String &to);

	// Reads the number starting at position; the split is not found when no number could be read.
	Split SplitNumber(long long &value, size_t position = 0, Format::FlagModifier modifier = {}) const;
	Split SplitNumber(unsigned long long &value, size_t position = 0, Format::FlagModifier modifier = {}) const;
	Split SplitNumber(double &value, size_t position = 0, Format::FlagModifier modifier = {}) const;
	// The whole string as one number; otherwise std::runtime_error "Not a number", or 0 with noThrow.
	template<class Number>
	Number ToNumber(Format::FlagModifier modifier, bool noThrow = false) const;
	template<class Number>
	Number ToNumber(bool noThrow = false) const
	{
		return ToNumber<Number>(Format::FlagModifier{}, noThrow);
	}

	// Appends every value to a fresh StringBuilder (defined in common/StringBuilder.h); narrow texts are
	// decoded from UTF-8 with errors ignored.
	template<class... Values>
	static String Build(Values &&...values);
};

extern template struct SplitRecord<ByteString>;
extern template struct SplitRecord<String>;

// The literal's bytes up to its first NUL, widened one unit per byte.
String operator+(const char *literal, const String &text);
String operator+(const String &text, const char *literal);

template<size_t Size>
bool operator==(const String &text, const char (&literal)[Size])
{
	return text == String(literal);
}

namespace StringDetail
{
[[noreturn]] void ThrowNotANumber();

template<class Number>
using ReadType = std::conditional_t<std::is_floating_point_v<Number>, double,
	std::conditional_t<std::is_signed_v<Number>, long long, unsigned long long>>;

// An integer result keeps the low bits of the 64-bit value read; a float is the float nearest the double.
template<class Number, class StringType>
Number ToNumber(const StringType &text, Format::FlagModifier modifier, bool noThrow)
{
	static_assert(std::is_arithmetic_v<Number>, "ToNumber reads built-in number types only");
	ReadType<Number> value = 0;
	if (text.SplitNumber(value, 0, modifier).posBefore == text.size())
	{
		return static_cast<Number>(value);
	}
	if (noThrow)
	{
		return Number(0);
	}
	ThrowNotANumber();
}
}

template<class Number>
Number ByteString::ToNumber(Format::FlagModifier modifier, bool noThrow) const
{
	return StringDetail::ToNumber<Number>(*this, modifier, noThrow);
}

template<class Number>
Number String::ToNumber(Format::FlagModifier modifier, bool noThrow) const
{
	return StringDetail::ToNumber<Number>(*this, modifier, noThrow);
}

// String::Build and ByteString::Build need the builders, which need the complete string classes above.
#include "common/StringBuilder.h"

// Format modifiers: changes to a builder's number format, kept for the rest of the builder or made around one value.
#pragma once

#include <cstdint>
#include <ios>

namespace Format
{
// The flags of a freshly made standard stream: what every builder starts with and what a flag modifier
// puts back after a single value.
inline constexpr std::ios_base::fmtflags DefaultFlags = std::ios_base::skipws | std::ios_base::dec;

// Clears one set of stream flags and sets another (the set flags are always among the cleared ones).
struct FlagModifier
{
	std::ios_base::fmtflags clear{};
	std::ios_base::fmtflags set{};

	std::ios_base::fmtflags ApplyTo(std::ios_base::fmtflags flags) const
	{
		return (flags & ~clear) | set;
	}

	// A flag modifier remembers no old flags: after one value the fields it touched take their defaults.
	std::ios_base::fmtflags ResetIn(std::ios_base::fmtflags flags) const
	{
		return (flags & ~clear) | (DefaultFlags & clear);
	}
};

struct WidthModifier
{
	int32_t width;
};

struct PrecisionModifier
{
	int32_t precision;
};

// One value appended under a modifier; the value may itself be a Modified, which combines modifiers.
template<class Value, class Modifier>
struct Modified
{
	Value value;
	Modifier modifier;
};

inline FlagModifier Hex()
{
	return { std::ios_base::basefield, std::ios_base::hex };
}

inline FlagModifier Uppercase()
{
	return { std::ios_base::uppercase, std::ios_base::uppercase };
}

inline FlagModifier ShowPoint()
{
	return { std::ios_base::showpoint, std::ios_base::showpoint };
}

inline FlagModifier Fixed()
{
	return { std::ios_base::floatfield, std::ios_base::fixed };
}

inline WidthModifier Width(int32_t width)
{
	return { width };
}

inline PrecisionModifier Precision(int32_t precision)
{
	return { precision };
}

template<class Value>
Modified<Value, FlagModifier> Hex(Value value)
{
	return { value, Hex() };
}

template<class Value>
Modified<Value, FlagModifier> Uppercase(Value value)
{
	return { value, Uppercase() };
}

template<class Value>
Modified<Value, FlagModifier> ShowPoint(Value value)
{
	return { value, ShowPoint() };
}

template<class Value>
Modified<Value, FlagModifier> Fixed(Value value)
{
	return { value, Fixed() };
}

template<class Value>
Modified<Value, WidthModifier> Width(Value value, int32_t width)
{
	return { value, Width(width) };
}

template<class Value>
Modified<Value, PrecisionModifier> Precision(Value value, int32_t precision)
{
	return { value, Precision(precision) };
}
}

// ui::Point: a position or size on the screen or the field, in whole pixels.
#pragma once

#include <cstdint>

namespace ui
{
// A plain value type: the operators work on X and Y separately in 32-bit integers, and results
// must stay within that range.
struct Point
{
	int32_t X = 0;
	int32_t Y = 0;

	constexpr Point() = default;
	constexpr Point(int32_t x, int32_t y) : X(x), Y(y)
	{
	}

	constexpr Point operator+(Point other) const
	{
		return Point(X + other.X, Y + other.Y);
	}
	constexpr Point operator-(Point other) const
	{
		return Point(X - other.X, Y - other.Y);
	}
	constexpr Point operator-() const
	{
		return Point(-X, -Y);
	}
	constexpr Point operator*(int32_t factor) const
	{
		return Point(X * factor, Y * factor);
	}
	// Rounds each coordinate towards zero, so (-3, 3) / 2 is (-1, 1); the divisor must not be 0.
	constexpr Point operator/(int32_t divisor) const
	{
		return Point(X / divisor, Y / divisor);
	}
	constexpr Point &operator+=(Point other)
	{
		X += other.X;
		Y += other.Y;
		return *this;
	}
	constexpr Point &operator-=(Point other)
	{
		X -= other.X;
		Y -= other.Y;
		return *this;
	}
	constexpr bool operator==(const Point &other) const = default;
};
}

// Remainders by a divisor fixed at compile time, for the hot loops that draw a random word and reduce it.
#pragma once

#include <cstdint>
#include <limits>

// x % divisor for every 32-bit x: the fraction x / divisor left in 64 bits by a fixed-point reciprocal rounded up,
// scaled back by the divisor. Two multiplications, where the compiler's division by a constant takes its fix-up
// steps (about nine instructions).
template<uint32_t divisor>
constexpr uint32_t RemainderOf(uint32_t x)
{
	static_assert(divisor > 0);
	constexpr uint64_t RECIPROCAL = std::numeric_limits<uint64_t>::max() / divisor + 1;
	uint64_t fraction = RECIPROCAL * x;
	return uint32_t((static_cast<unsigned __int128>(fraction) * divisor) >> 64);
}

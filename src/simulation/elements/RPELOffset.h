// The repeller's trial offsets, drawn as RandomGenerator::Between(-reach, reach) draws them, from the draw's word.
#pragma once

#include <cstdint>
#include <limits>

namespace repeller
{
// low + draw % span, as Between gives it; the remainder comes from two multiplications by a fixed-point reciprocal,
// exact for every 32-bit draw, where the compiler's division by a constant takes nine instructions. The repeller
// draws 22 offsets a frame.
template<int32_t reach>
constexpr int32_t OffsetOfDraw(uint32_t draw)
{
	static_assert(reach > 0 && reach < 1000);
	constexpr uint32_t SPAN = 2 * uint32_t(reach) + 1;
	constexpr uint64_t RECIPROCAL = std::numeric_limits<uint64_t>::max() / SPAN + 1;
	uint64_t fraction = RECIPROCAL * draw;
	uint32_t remainder = uint32_t((static_cast<unsigned __int128>(fraction) * SPAN) >> 64);
	return int32_t(uint32_t(-reach) + remainder);
}
}

// The repeller's trial offsets, drawn as RandomGenerator::Between(-reach, reach) draws them, from the draw's word.
#pragma once

#include <cstdint>

#include "common/ConstantRemainder.h"

namespace repeller
{
// low + draw % span, as Between gives it, with the remainder by multiplications: the repeller draws 22 offsets a
// frame.
template<int32_t reach>
constexpr int32_t OffsetOfDraw(uint32_t draw)
{
	static_assert(reach > 0 && reach < 1000);
	constexpr uint32_t SPAN = 2 * uint32_t(reach) + 1;
	return int32_t(uint32_t(-reach) + RemainderOf<SPAN>(draw));
}
}

// A row of blurred particles drawn as one: particles one after another at neighbouring pixels of one row, left to
// right, each a flat pixel of one colour and then its blur, with no other draw between them.
#pragma once

#include "graphics/RendererEffectQuads.h"

#include <cstdint>

namespace renderer
{
// Each pixel near the row takes the blends of up to seven of its particles' blurs (and, on the row itself, the flat
// pixel of the particle there), and within the row nothing else, so that each row of the blur is drawn a few pixels
// at a time, each pixel's blends in the order of the particles, and each pixel loaded and stored once instead of
// once for each particle around it.
//
// The flat pixels and blurs of count particles (count of 1 or more) at the pixels first .. first + count − 1 of a row
// of rows WINDOWW pixels long, the colour's channels in 0..255: what a flat pixel and BlurInLanes for each in turn
// draw. Every particle must lie where BlurInLanes may take it: at least BLUR_REACH pixels inside the screen's left,
// top and bottom edges, and BLUR_REACH + QUAD_OVERHANG inside its right edge. wide takes AVX2's lanes.
void DrawBlurredRow(uint32_t *first, int count, int r, int g, int b, bool wide);

// Whether a particle at (x, y) lies where DrawBlurredRow may take it, on a screen of width × height pixels.
constexpr bool BlurredRowFits(int x, int y, int width, int height)
{
	return x >= BLUR_REACH && y >= BLUR_REACH && x + BLUR_REACH + QUAD_OVERHANG < width && y + BLUR_REACH < height;
}
}

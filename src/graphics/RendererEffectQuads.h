// The blur and the glow ring of the particle pass in pixel lanes, for particles whose effect lies wholly on the
// screen, with the offsets and alphas that the edge-tested drawing shares.
#pragma once

#include <array>
#include <cstdint>

namespace renderer
{
constexpr int BLUR_REACH = 3;
constexpr int GLOW_RING_REACH = 5;
constexpr int GLOW_RING_SPAN = 7;

struct BlurStep
{
	int dx, dy, alpha;
};

constexpr int BLUR_STEP_COUNT = 37;

// The blends of a blurred pixel in their order: offsets dx (outer) and dy from −3 to 3, with s = |dx| + |dy|:
// alpha 30 where s < 2, then 20 where 0 < s ≤ 3, then 10 where s = 2.
constexpr std::array<BlurStep, BLUR_STEP_COUNT> BuildBlurSteps()
{
	std::array<BlurStep, BLUR_STEP_COUNT> steps{};
	int count = 0;
	for (int dx = -BLUR_REACH; dx <= BLUR_REACH; ++dx)
	{
		for (int dy = -BLUR_REACH; dy <= BLUR_REACH; ++dy)
		{
			int distance = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
			if (distance < 2)
			{
				steps[count++] = { dx, dy, 30 };
			}
			if (distance > 0 && distance <= 3)
			{
				steps[count++] = { dx, dy, 20 };
			}
			if (distance == 2)
			{
				steps[count++] = { dx, dy, 10 };
			}
		}
	}
	return steps;
}

inline constexpr std::array<BlurStep, BLUR_STEP_COUNT> blurSteps = BuildBlurSteps();
static_assert(blurSteps.back().alpha != 0, "every step of the blur is filled");

// The ring of a glowing pixel: the arms of its cross out to 5, and the pixels off the arms up to 5 away on each
// axis and 7 in sum. Each is added once, at one alpha.
constexpr bool InGlowRing(int dx, int dy)
{
	int x = dx < 0 ? -dx : dx, y = dy < 0 ? -dy : dy;
	return (x || y) && x <= GLOW_RING_REACH && y <= GLOW_RING_REACH && (!x || !y || x + y <= GLOW_RING_SPAN);
}

// The alphas a glow adds at its centre, its four sides and its ring, for a particle's alpha a in 0..255.
struct GlowAlphas
{
	int centre, side, ring;
};

// a · 192 / 255, a · 96 / 255 and a / 51 without division: 192 / 255 = 64 / 85, and 197380 / 2^24 and 1286 / 2^16
// exceed 1 / 85 and 1 / 51 by so little over this range that no quotient moves.
constexpr GlowAlphas SplitGlowAlpha(int alpha)
{
	uint32_t a = uint32_t(alpha);
	return { int((a * 64u * 197380u) >> 24), int((a * 32u * 197380u) >> 24), int((a * 1286u) >> 16) };
}

// The quads read, and write back unchanged, up to this many pixels right of an effect's reach; with those the
// effect must lie inside its rows of the screen.
constexpr int QUAD_OVERHANG = 3;

// Every step of blurSteps around centre, each pixel's steps in their order; the colour's channels in 0..255.
void BlurInLanes(uint32_t *centre, int r, int g, int b);

// BlendedPixel of the four sides of centre at sideAlpha, then of its four corners at cornerAlpha (both 0..254),
// the colour's channels in 0..255.
void BlendNeighboursInLanes(uint32_t *centre, int r, int g, int b, int sideAlpha, int cornerAlpha);

// AddedPixel of one pixel at alpha (0..255), the colour's channels in 0..255.
void AddInLanes(uint32_t &pixel, int r, int g, int b, int alpha);

// The glow around centre, the colour's channels in 0..255: AddedPixel of the centre at alphas.centre and of its four
// sides at alphas.side, then of every pixel of the glow ring at alphas.ring.
void AddGlow(uint32_t *centre, int r, int g, int b, GlowAlphas alphas);

// Whether the processor has AVX2, whose 256-bit integer lanes take eight pixels at a time (asked once), and they
// are allowed.
bool HasWideIntegerLanes();

// Allowed by default. Turned off, every pass takes its 128-bit lanes, so that those are checked on any processor.
void AllowWideIntegerLanes(bool allowed);
}

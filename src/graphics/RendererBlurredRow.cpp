// A row of flat, blurred particles in pixel lanes, row by row of the blur: tables of each row's blends in the order
// the particles give them, built from the blur's own steps.
#include "graphics/RendererBlurredRow.h"

#include "graphics/WindowSize.h"

#include <array>
#include <cstring>

namespace renderer
{
namespace
{
constexpr int BLUR_ROWS = 2 * BLUR_REACH + 1;
// The most blends a pixel of one row of the blur takes from a long row of particles: those on the particles' own row.
constexpr int ROW_SLOT_COUNT = 12;
// The alpha of a slot that stands for the particle's flat pixel rather than a blend.
constexpr int FLAT_SLOT = 0;

// One blend a pixel takes, at offset dx (pixel minus particle) from the particle that gives it.
struct RowSlot
{
	int dx;
	int alpha;
};

struct BlurRow
{
	int count;
	std::array<RowSlot, ROW_SLOT_COUNT> slots;
};

// For each row dy of the blur (index dy + BLUR_REACH), what one pixel takes from the particles of a row, left to
// right: particle x reaches the pixel at offset dx = pixel − x, so that dx falls from the reach to minus the reach,
// and each particle gives its flat pixel (on its own pixel), then its steps at that offset in the blur's order.
constexpr std::array<BlurRow, BLUR_ROWS> BuildBlurRows()
{
	std::array<BlurRow, BLUR_ROWS> rows{};
	for (int dy = -BLUR_REACH; dy <= BLUR_REACH; ++dy)
	{
		BlurRow &row = rows[dy + BLUR_REACH];
		for (int dx = BLUR_REACH; dx >= -BLUR_REACH; --dx)
		{
			if (!dx && !dy)
			{
				row.slots[row.count++] = { dx, FLAT_SLOT };
			}
			for (const BlurStep &step : blurSteps)
			{
				if (step.dx == dx && step.dy == dy)
				{
					row.slots[row.count++] = { dx, step.alpha };
				}
			}
		}
	}
	return rows;
}

constexpr std::array<BlurRow, BLUR_ROWS> blurRows = BuildBlurRows();

constexpr bool RowsHoldEveryStep()
{
	int slots = 0;
	for (const BlurRow &row : blurRows)
	{
		slots += row.count;
		for (int slot = 0; slot < row.count; ++slot)
		{
			if (row.slots[slot].alpha % 10 || row.slots[slot].alpha > 30)
			{
				return false;
			}
		}
	}
	return slots == BLUR_STEP_COUNT + 1;
}
static_assert(RowsHoldEveryStep(), "the rows hold every step of the blur and the flat pixel, at alphas of tens");

// Two or four pixels of a row in 16-bit lanes, each pixel as the lanes blue, green, red and its top byte.
template<int Pixels>
struct LaneTypes;

template<>
struct LaneTypes<2>
{
	typedef uint16_t Words __attribute__((vector_size(16)));
	typedef int16_t Signed __attribute__((vector_size(16)));
	typedef uint8_t Bytes __attribute__((vector_size(8)));
};

template<>
struct LaneTypes<4>
{
	typedef uint16_t Words __attribute__((vector_size(32)));
	typedef int16_t Signed __attribute__((vector_size(32)));
	typedef uint8_t Bytes __attribute__((vector_size(16)));
};

template<int Pixels>
struct Lanes
{
	using Words = typename LaneTypes<Pixels>::Words;
	using Signed = typename LaneTypes<Pixels>::Signed;
	using Bytes = typename LaneTypes<Pixels>::Bytes;

	// Per slot alpha / 10 (FLAT_SLOT 0): the colour times the alpha, and the factor that keeps the pixel, so that
	// (product + old · keep) >> 8 is BlendChannel, or the flat pixel (the colour times 256, nothing kept, top byte 0).
	Words products[4];
	Words keeps[4];
	// Each lane's pixel within the lanes.
	Words pixelOfLane;

	Lanes(int r, int g, int b)
	{
		for (int lane = 0; lane < Pixels * 4; ++lane)
		{
			int channel = lane % 4;
			int colour = channel == 0 ? b : channel == 1 ? g : channel == 2 ? r : 0;
			products[0][lane] = uint16_t(colour << 8);
			keeps[0][lane] = 0;
			for (int tens = 1; tens < 4; ++tens)
			{
				products[tens][lane] = uint16_t(colour * tens * 10);
				keeps[tens][lane] = uint16_t(channel == 3 ? 0 : 255 - tens * 10);
			}
			pixelOfLane[lane] = uint16_t(lane / 4);
		}
	}

	// The blends of one row of the blur on Pixels pixels from pixels[0], the first at position (from the row's first
	// particle); Masked leaves alone every lane whose particle for a slot lies outside the count particles.
	template<bool Masked>
	[[gnu::always_inline]] void Blend(uint32_t *pixels, const BlurRow &row, int position, int count) const
	{
		Bytes bytes;
		std::memcpy(&bytes, pixels, sizeof bytes);
		Words lanes = __builtin_convertvector(bytes, Words);
#pragma GCC unroll 12
		for (int slot = 0; slot < row.count; ++slot)
		{
			const RowSlot &step = row.slots[slot];
			Words product = products[step.alpha / 10];
			Words keep = keeps[step.alpha / 10];
			if (Masked)
			{
				Signed particle = Signed(pixelOfLane) + int16_t(position - step.dx);
				Signed present = (particle >= 0) & (particle < int16_t(count));
				product = present ? product : Words{};
				keep = present ? keep : Words{} + uint16_t(256);
			}
			lanes = (product + lanes * keep) >> 8;
		}
		bytes = __builtin_convertvector(lanes, Bytes);
		std::memcpy(pixels, &bytes, sizeof bytes);
	}
};

template<int Pixels>
[[gnu::always_inline]] inline void DrawRowIn(uint32_t *first, int count, int r, int g, int b)
{
	const Lanes<Pixels> lanes(r, g, b);
#pragma GCC unroll 7
	for (int dy = -BLUR_REACH; dy <= BLUR_REACH; ++dy)
	{
		const BlurRow &row = blurRows[dy + BLUR_REACH];
		int reach = BLUR_REACH - (dy < 0 ? -dy : dy);
		uint32_t *pixels = first + dy * WINDOWW;
		for (int position = -reach; position < count + reach; position += Pixels)
		{
			if (position - reach >= 0 && position + Pixels - 1 + reach < count)
			{
				lanes.template Blend<false>(pixels + position, row, position, count);
			}
			else
			{
				lanes.template Blend<true>(pixels + position, row, position, count);
			}
		}
	}
}

__attribute__((target("avx2"))) void DrawRowWide(uint32_t *first, int count, int r, int g, int b)
{
	DrawRowIn<4>(first, count, r, g, b);
}

void DrawRowNarrow(uint32_t *first, int count, int r, int g, int b)
{
	DrawRowIn<2>(first, count, r, g, b);
}
}

void DrawBlurredRow(uint32_t *first, int count, int r, int g, int b, bool wide)
{
	if (wide)
	{
		DrawRowWide(first, count, r, g, b);
		return;
	}
	DrawRowNarrow(first, count, r, g, b);
}
}

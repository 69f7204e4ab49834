// The fire planes: the kernel that spreads each cell over 12 × 12 pixels, and the spreading and cooling pass.
#include "graphics/Renderer.h"

#include "graphics/Pixel.h"
#include "graphics/PixelQuads.h"
#include "graphics/RendererEffectQuads.h"
#include "graphics/WindowSize.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>

namespace
{
// 255 / 16: the kernel sums the bumps of a cell's 16 pixels.
constexpr float KERNEL_SCALE = 15.9375f;
constexpr float KERNEL_FALLOFF = -0.1f;
// The kernel's top-left pixel lies this far above and left of its cell's top-left pixel.
constexpr int KERNEL_REACH = 4;
constexpr int COOLING_LOSS = 4;
constexpr int COOLING_CENTRE_WEIGHT = 8;
// Scripts choose the intensity freely. At this weight (halved too, under a highlighted element) any colour of 1
// or more already adds up to full, so saturating there changes no pixel and keeps the blend's products, up to
// 255 times it, inside an int.
constexpr float MAX_KERNEL_WEIGHT = 4194304.0f;

int SaturatedWeight(float weight)
{
	if (std::isnan(weight))
	{
		return 0;
	}
	return int(std::clamp(weight, -MAX_KERNEL_WEIGHT, MAX_KERNEL_WEIGHT));
}
constexpr int KERNEL_QUADS = FIRE_KERNEL_SIZE / 4;
// The kernel of a cell below and right of the first row and column of cells lies wholly on the screen.
static_assert(XRES - KERNEL_REACH + FIRE_KERNEL_SIZE <= WINDOWW && YRES - KERNEL_REACH + FIRE_KERNEL_SIZE <= WINDOWH);

// The kernel's weights in the colour lanes of pixel quads (top-byte lanes 0), row by row, four pixels a quad.
struct KernelLanes
{
	alignas(16) uint16_t weights[FIRE_KERNEL_SIZE][KERNEL_QUADS][2][8];
};

// False when a weight lies outside 0..255, where the lanes' products would not fit in 16 bits.
bool FillKernelLanes(const int (&kernel)[FIRE_KERNEL_SIZE][FIRE_KERNEL_SIZE], bool halved, KernelLanes &lanes)
{
	for (int row = 0; row < FIRE_KERNEL_SIZE; ++row)
	{
		for (int column = 0; column < FIRE_KERNEL_SIZE; ++column)
		{
			int weight = kernel[row][column];
			if (weight < 0 || weight > 255)
			{
				return false;
			}
			weight = halved ? weight / 2 : weight;
			uint16_t *pixel = &lanes.weights[row][column / 4][(column % 4) / 2][(column % 2) * 4];
			pixel[0] = pixel[1] = pixel[2] = uint16_t(weight);
			pixel[3] = 0;
		}
	}
	return true;
}

// AddedPixel of the cell's colour at each kernel weight over the 12 × 12 pixels from corner.
void AddKernel(uint32_t *corner, const KernelLanes &lanes, int red, int green, int blue)
{
	const __m128i colour = pixelquads::ColourLanes(red, green, blue);
	const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
	for (int row = 0; row < FIRE_KERNEL_SIZE; ++row)
	{
		uint32_t *line = corner + row * WINDOWW;
		for (int quad = 0; quad < KERNEL_QUADS; ++quad)
		{
			const uint16_t(&weights)[2][8] = lanes.weights[row][quad];
			pixelquads::Lanes pixels = pixelquads::Load(line + 4 * quad);
			__m128i low = _mm_load_si128(reinterpret_cast<const __m128i *>(weights[0]));
			__m128i high = _mm_load_si128(reinterpret_cast<const __m128i *>(weights[1]));
			pixels.low = pixelquads::AddEvery(pixels.low, _mm_mullo_epi16(colour, low));
			pixels.high = pixelquads::AddEvery(pixels.high, _mm_mullo_epi16(colour, high));
			pixelquads::Store(line + 4 * quad, pixels, colourBytes);
		}
	}
}

// The same weights for registers of sixteen lanes: per pair of rows, each row's first eight pixels, then the last four
// of both rows together (the first row's in the low half). Each as the lanes that the 256-bit byte unpacks give,
// which work each 128-bit half apart: low takes pixels 0, 1 and 4, 5 of the eight, high pixels 2, 3 and 6, 7.
static_assert(KERNEL_QUADS == 3 && FIRE_KERNEL_SIZE % 2 == 0, "a kernel row is eight pixels and four");
struct WideKernelLanes
{
	struct Lanes
	{
		alignas(32) uint16_t low[16];
		alignas(32) uint16_t high[16];
	};
	Lanes heads[FIRE_KERNEL_SIZE];
	Lanes tails[FIRE_KERNEL_SIZE / 2];
};

void CopyHalf(const uint16_t (&from)[8], uint16_t *to)
{
	std::copy(std::begin(from), std::end(from), to);
}

void FillWideKernelLanes(const KernelLanes &lanes, WideKernelLanes &wide)
{
	for (int row = 0; row < FIRE_KERNEL_SIZE; ++row)
	{
		for (int quad = 0; quad < 2; ++quad)
		{
			CopyHalf(lanes.weights[row][quad][0], wide.heads[row].low + 8 * quad);
			CopyHalf(lanes.weights[row][quad][1], wide.heads[row].high + 8 * quad);
		}
		CopyHalf(lanes.weights[row][2][0], wide.tails[row / 2].low + 8 * (row % 2));
		CopyHalf(lanes.weights[row][2][1], wide.tails[row / 2].high + 8 * (row % 2));
	}
}

// pixelquads::AddEvery and the stores of AddKernel, sixteen lanes at a time.
__attribute__((target("avx2"))) __m256i AddEveryWide(__m256i bytes, const WideKernelLanes::Lanes &weights,
	__m256i colour)
{
	const __m256i zero = _mm256_setzero_si256();
	const __m256i unchanged = _mm256_set1_epi16(256);
	const __m256i one = _mm256_set1_epi16(1);
	__m256i halves[2] = { _mm256_unpacklo_epi8(bytes, zero), _mm256_unpackhi_epi8(bytes, zero) };
	const uint16_t *lanes[2] = { weights.low, weights.high };
	for (int half = 0; half < 2; ++half)
	{
		__m256i old = halves[half];
		__m256i product = _mm256_mullo_epi16(colour, _mm256_load_si256(reinterpret_cast<const __m256i *>(lanes[half])));
		__m256i shifted = _mm256_add_epi16(_mm256_sub_epi16(product, old), unchanged);
		halves[half] = _mm256_sub_epi16(_mm256_add_epi16(old, _mm256_srli_epi16(shifted, 8)), one);
	}
	return _mm256_and_si256(_mm256_packus_epi16(halves[0], halves[1]), _mm256_set1_epi32(0x00FFFFFF));
}

// AddKernel with registers of sixteen lanes: the same lane arithmetic on the same pixels, a cell's pixels being
// distinct.
__attribute__((target("avx2"))) void AddKernelWide(uint32_t *corner, const WideKernelLanes &lanes, int red,
	int green, int blue)
{
	const __m256i colour = _mm256_set_epi16(0, short(red), short(green), short(blue), 0, short(red), short(green),
		short(blue), 0, short(red), short(green), short(blue), 0, short(red), short(green), short(blue));
	for (int row = 0; row < FIRE_KERNEL_SIZE; row += 2)
	{
		uint32_t *first = corner + row * WINDOWW, *second = first + WINDOWW;
		for (int line = 0; line < 2; ++line)
		{
			__m256i *head = reinterpret_cast<__m256i *>(line ? second : first);
			_mm256_storeu_si256(head, AddEveryWide(_mm256_loadu_si256(head), lanes.heads[row + line], colour));
		}
		__m128i *firstTail = reinterpret_cast<__m128i *>(first + 8), *secondTail = reinterpret_cast<__m128i *>(second + 8);
		__m256i tails = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(firstTail)),
			_mm_loadu_si128(secondTail), 1);
		__m256i added = AddEveryWide(tails, lanes.tails[row / 2], colour);
		_mm_storeu_si128(firstTail, _mm256_castsi256_si128(added));
		_mm_storeu_si128(secondTail, _mm256_extracti128_si256(added, 1));
	}
}

// One plane's cell after cooling: its own old value weighted 8 and its neighbours 1 each, over 16, less 4.
// Neighbours above and to the left have been cooled already in this pass; the caller passes them so.
void CoolCell(uint8_t (*plane)[XCELLS], int cx, int cy, int old)
{
	int sum = COOLING_CENTRE_WEIGHT * old;
	for (int dy = -1; dy <= 1; ++dy)
	{
		int y = cy + dy;
		if (y < 0 || y >= YCELLS)
		{
			continue;
		}
		for (int dx = -1; dx <= 1; ++dx)
		{
			int x = cx + dx;
			if ((dx == 0 && dy == 0) || x < 0 || x >= XCELLS)
			{
				continue;
			}
			sum += plane[y][x];
		}
	}
	plane[cy][cx] = uint8_t(std::max((sum >> 4) - COOLING_LOSS, 0));
}

// CoolCell for a cell whose eight neighbours all lie in the plane.
void CoolInnerCell(uint8_t (*plane)[XCELLS], int cx, int cy, int old)
{
	const uint8_t *above = plane[cy - 1] + cx, *row = plane[cy] + cx, *below = plane[cy + 1] + cx;
	int sum = COOLING_CENTRE_WEIGHT * old + above[-1] + above[0] + above[1] + row[-1] + row[1] + below[-1] + below[0] +
		below[1];
	plane[cy][cx] = uint8_t(std::max((sum >> 4) - COOLING_LOSS, 0));
}

// AddKernel for a kernel that may reach over the screen's top or left edge, or whose weights do not fit the lanes.
void AddKernelClipped(uint32_t *pixels, int top, int left, const int (&kernel)[FIRE_KERNEL_SIZE][FIRE_KERNEL_SIZE],
	bool halved, int red, int green, int blue)
{
	for (int row = std::max(0, -top); row < FIRE_KERNEL_SIZE; ++row)
	{
		uint32_t *line = pixels + (top + row) * WINDOWW;
		for (int column = std::max(0, -left); column < FIRE_KERNEL_SIZE; ++column)
		{
			int alpha = kernel[row][column];
			if (halved)
			{
				alpha /= 2;
			}
			uint32_t &pixel = line[left + column];
			pixel = AddedPixel(pixel, red, green, blue, alpha);
		}
	}
}
}

void Renderer::PrepareAlpha(int, float intensity)
{
	float bumps[FIRE_KERNEL_SIZE][FIRE_KERNEL_SIZE] = {};
	for (int cx = 4; cx < 8; ++cx)
	{
		for (int cy = 4; cy < 8; ++cy)
		{
			for (int dx = -4; dx < 4; ++dx)
			{
				for (int dy = -4; dy < 4; ++dy)
				{
					bumps[cy + dy][cx + dx] += std::exp(KERNEL_FALLOFF * float(dx * dx + dy * dy));
				}
			}
		}
	}
	float scale = KERNEL_SCALE * intensity;
	for (int row = 0; row < FIRE_KERNEL_SIZE; ++row)
	{
		for (int column = 0; column < FIRE_KERNEL_SIZE; ++column)
		{
			fireKernel[row][column] = SaturatedWeight(bumps[row][column] * scale);
		}
	}
}

void Renderer::RenderFire()
{
	if (!(renderFlags & uint32_t(FIREMODE)))
	{
		return;
	}
	uint32_t *pixels = TargetPixels();
	// Built from the kernel each frame, since the kernel is open to change between frames.
	KernelLanes lanes;
	bool quads = FillKernelLanes(fireKernel, highlightElement != 0, lanes);
	bool wide = quads && renderer::HasWideIntegerLanes();
	WideKernelLanes wideLanes;
	if (wide)
	{
		FillWideKernelLanes(lanes, wideLanes);
	}
	for (int cy = 0; cy < YCELLS; ++cy)
	{
		for (int cx = 0; cx < XCELLS; ++cx)
		{
			int red = fireRed[cy][cx], green = fireGreen[cy][cx], blue = fireBlue[cy][cx];
			if (red || green || blue)
			{
				int top = cy * CELL - KERNEL_REACH, left = cx * CELL - KERNEL_REACH;
				if (wide && top >= 0 && left >= 0)
				{
					AddKernelWide(pixels + top * WINDOWW + left, wideLanes, red, green, blue);
				}
				else if (quads && top >= 0 && left >= 0)
				{
					AddKernel(pixels + top * WINDOWW + left, lanes, red, green, blue);
				}
				else
				{
					AddKernelClipped(pixels, top, left, fireKernel, highlightElement != 0, red, green, blue);
				}
			}
			if (cx > 0 && cy > 0 && cx < XCELLS - 1 && cy < YCELLS - 1)
			{
				CoolInnerCell(fireRed, cx, cy, red);
				CoolInnerCell(fireGreen, cx, cy, green);
				CoolInnerCell(fireBlue, cx, cy, blue);
				continue;
			}
			CoolCell(fireRed, cx, cy, red);
			CoolCell(fireGreen, cx, cy, green);
			CoolCell(fireBlue, cx, cy, blue);
		}
	}
}

// A run of blobs along one row of pixels, blended pixel pair by pixel pair in SSE2 lanes.
#include "graphics/RendererBlobRun.h"

#include "graphics/PixelQuads.h"
#include "graphics/WindowSize.h"

#include <immintrin.h>

namespace renderer
{
namespace
{
// A pixel's step that changes nothing: (0 + old · 256) >> 8.
constexpr uint16_t UNCHANGED = 256;

void StoreLanes(uint16_t (&entry)[4], __m128i lanes)
{
	_mm_storel_epi64(reinterpret_cast<__m128i *>(entry), lanes);
}

// An entry and the one after it.
__m128i LoadPairOfEntries(const uint16_t (&entry)[4])
{
	return _mm_loadu_si128(reinterpret_cast<const __m128i *>(entry));
}
}

BlobRun::BlobRun(int sideAlpha, int cornerAlpha) : sideAlpha(sideAlpha), cornerAlpha(cornerAlpha)
{
	for (int place = -PAD; place < ENTRIES - PAD; ++place)
	{
		SetEntry(place, place >= 0);
	}
}

void BlobRun::SetEntry(int place, bool blob)
{
	int entry = place + PAD;
	// Lanes blue, green, red and the top byte, which a blend and a flat pixel both leave 0. The flat pixel is a blend
	// that keeps nothing of the old one: (colour · 256 + old · 0) >> 8.
	const int keeps[3] = { 255 - sideAlpha, 255 - cornerAlpha, 0 };
	Step *steps[3] = { &side, &corner, &flat };
	for (int step = 0; step < 3; ++step)
	{
		for (int lane = 0; lane < 4; ++lane)
		{
			steps[step]->product[entry][lane] = 0;
			steps[step]->keep[entry][lane] = blob ? uint16_t(lane < 3 ? keeps[step] : 0) : UNCHANGED;
		}
	}
}

void BlobRun::Start(int x, int y)
{
	count = 0;
	left = x;
	row = y;
}

BlobRun::Products BlobRun::ProductsOf(int r, int g, int b) const
{
	// Channels of 0..255 fill their words of two moves: blue, green, red, then zeros.
	const __m128i colour = _mm_unpacklo_epi32(_mm_cvtsi32_si128(b | (g << 16)), _mm_cvtsi32_si128(r));
	Products products;
	StoreLanes(products.side, _mm_mullo_epi16(colour, _mm_set1_epi16(short(sideAlpha))));
	StoreLanes(products.corner, _mm_mullo_epi16(colour, _mm_set1_epi16(short(cornerAlpha))));
	StoreLanes(products.flat, _mm_slli_epi16(colour, 8));
	return products;
}

void BlobRun::Append(int r, int g, int b)
{
	Append(ProductsOf(r, g, b));
}

void BlobRun::DrawRow(uint32_t *line, const Step &first, const Step &middle, const Step &last) const
{
	// Pixel k of the run at line[k]; pairs from k = −1 up to k = count, the last pair's second pixel possibly one
	// beyond, whose steps all leave it as it was.
	for (int k = -1; k <= count; k += 2)
	{
		uint32_t *pixels = line + k;
		__m128i lanes = pixelquads::LoadPair(pixels);
		lanes = pixelquads::Blend(lanes, LoadPairOfEntries(first.product[k - 1 + PAD]),
			LoadPairOfEntries(first.keep[k - 1 + PAD]));
		lanes = pixelquads::Blend(lanes, LoadPairOfEntries(middle.product[k + PAD]),
			LoadPairOfEntries(middle.keep[k + PAD]));
		lanes = pixelquads::Blend(lanes, LoadPairOfEntries(last.product[k + 1 + PAD]),
			LoadPairOfEntries(last.keep[k + 1 + PAD]));
		pixelquads::StorePair(pixels, lanes);
	}
}

namespace
{
// pixelquads::Blend in sixteen lanes, with an entry and the three after it.
__attribute__((target("avx2"))) __m256i BlendWide(__m256i old, const uint16_t (&product)[4],
	const uint16_t (&keep)[4])
{
	__m256i products = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(product));
	__m256i keeps = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(keep));
	return _mm256_srli_epi16(_mm256_add_epi16(products, _mm256_mullo_epi16(old, keeps)), 8);
}
}

__attribute__((target("avx2"))) void BlobRun::DrawRowWide(uint32_t *line, const Step &first, const Step &middle,
	const Step &last) const
{
	for (int k = -1; k <= count; k += 4)
	{
		__m128i *pixels = reinterpret_cast<__m128i *>(line + k);
		// Four pixels' bytes widened in order: pixel k + i in lanes 4i to 4i + 3, as the entries lie.
		__m256i lanes = _mm256_cvtepu8_epi16(_mm_loadu_si128(pixels));
		lanes = BlendWide(lanes, first.product[k - 1 + PAD], first.keep[k - 1 + PAD]);
		lanes = BlendWide(lanes, middle.product[k + PAD], middle.keep[k + PAD]);
		lanes = BlendWide(lanes, last.product[k + 1 + PAD], last.keep[k + 1 + PAD]);
		_mm_storeu_si128(pixels, _mm_packus_epi16(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1)));
	}
}

void BlobRun::Draw(uint32_t *pixels, bool wideLanes)
{
	if (!count)
	{
		return;
	}
	for (int place = count; place < count + TAIL; ++place)
	{
		SetEntry(place, false);
	}
	uint32_t *centre = pixels + row * WINDOWW + left;
	// Above and below: blob k − 1's corner, blob k's side, blob k + 1's corner. Through the blobs: blob k − 1's side
	// (lost under the flat pixel where blob k is one), blob k's flat pixel, blob k + 1's side.
	if (wideLanes)
	{
		DrawRowWide(centre - WINDOWW, corner, side, corner);
		DrawRowWide(centre, side, flat, side);
		DrawRowWide(centre + WINDOWW, corner, side, corner);
	}
	else
	{
		DrawRow(centre - WINDOWW, corner, side, corner);
		DrawRow(centre, side, flat, side);
		DrawRow(centre + WINDOWW, corner, side, corner);
	}
	for (int place = count; place < count + TAIL; ++place)
	{
		SetEntry(place, true);
	}
	count = 0;
}
}

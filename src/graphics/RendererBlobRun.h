// A run of blobs drawn as one: particles drawn one after another as blobs at neighbouring pixels of one row, left to
// right, with no other draw between them.
#pragma once

#include <algorithm>
#include <cstdint>

namespace renderer
{
// Each pixel around the run is blended by up to three of its blobs, and within the run by nothing else, so that the
// run is drawn pixel pair by pixel pair, each pixel's blends in the order of the blobs, and each pixel loaded and
// stored once instead of once per blob around it.
class BlobRun
{
public:
	static constexpr int CAPACITY = 64;

	// Every blob of the run blends its four sides at sideAlpha and its four corners at cornerAlpha (both 0..254).
	BlobRun(int sideAlpha, int cornerAlpha);

	bool Empty() const
	{
		return count == 0;
	}
	// Whether a blob at (x, y) extends the run by one pixel to the right.
	bool Continues(int x, int y) const
	{
		return count > 0 && count < CAPACITY && y == row && x == left + count;
	}
	// A blob's products for the side, corner and flat steps, which its colour alone decides: worked out once for a
	// colour, appended to any number of runs.
	struct Products
	{
		uint16_t side[4];
		uint16_t corner[4];
		uint16_t flat[4];
	};
	Products ProductsOf(int r, int g, int b) const;

	// Empties the run; its first blob will lie at (x, y).
	void Start(int x, int y);
	// The next blob: a flat pixel of the colour (channels 0..255) with its neighbours blended.
	void Append(int r, int g, int b);
	// The same for the colour that products are of.
	void Append(const Products &products)
	{
		int entry = count + PAD;
		std::copy_n(products.side, 4, side.product[entry]);
		std::copy_n(products.corner, 4, corner.product[entry]);
		std::copy_n(products.flat, 4, flat.product[entry]);
		++count;
	}
	// Draws the run into pixels (rows of WINDOWW) and empties it. Its blobs must lie one pixel or more inside the
	// screen's top, left and bottom edges, and QUAD_OVERHANG pixels inside its right edge. Four pixels at a time in
	// AVX2's lanes where wideLanes, else two in SSE2's, with the same results.
	void Draw(uint32_t *pixels, bool wideLanes);

private:
	// The blobs' steps in the lanes of pixelquads::Blend, by the blob's place k in the run at entry k + PAD; the
	// entries of the PAD places before the run and of the TAIL places after it leave a pixel as it was.
	static constexpr int PAD = 2;
	static constexpr int TAIL = 5;
	static constexpr int ENTRIES = PAD + CAPACITY + TAIL;
	struct Step
	{
		uint16_t product[ENTRIES][4];
		uint16_t keep[ENTRIES][4];
	};
	// Entries of blobs hold their steps' keep factors all the time: Append writes only the products.
	void SetEntry(int place, bool blob);
	// Blends the pixel pairs of one row from the pixel left of the run to the one right of it: pixel k takes
	// first's step of blob k − 1, then middle's of blob k, then last's of blob k + 1.
	void DrawRow(uint32_t *line, const Step &first, const Step &middle, const Step &last) const;
	// The same four pixels at a time, up to three beyond the one right of the run.
	void DrawRowWide(uint32_t *line, const Step &first, const Step &middle, const Step &last) const;

	Step side, corner, flat;
	int sideAlpha, cornerAlpha;
	int count = 0;
	int left = 0, row = 0;
};
}

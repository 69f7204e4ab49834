// A run of glows drawn as one: particles glowing one after another at neighbouring pixels of one row, left to right,
// with no other draw between them.
#pragma once

#include <cstdint>

namespace renderer
{
// Each pixel near the run takes the adds of up to eleven of its glows, and within the run nothing else, so that the
// run is drawn eight pixels at a time, each pixel's adds in the order of the glows, and each pixel loaded and
// stored once for each row instead of once per glow around it.
class GlowRun
{
public:
	static constexpr int CAPACITY = 64;
	// How far a run's glows must lie inside the screen's left and bottom edges, and inside its right edge (the lanes
	// read and write back up to seven pixels beyond the run's right reach). Rows above the screen's top are left out.
	static constexpr int EDGE_MARGIN = 5;
	static constexpr int RIGHT_MARGIN = EDGE_MARGIN + 7;

	GlowRun();

	bool Empty() const
	{
		return count == 0;
	}
	// Whether a glow at (x, y) extends the run by one pixel to the right.
	bool Continues(int x, int y) const
	{
		return count > 0 && count < CAPACITY && y == row && x == left + count;
	}
	// Whether a glow at (x, y) lies far enough inside the screen (rows of width pixels, height of them) to start a
	// run.
	static bool Fits(int x, int y, int width, int height)
	{
		return x >= EDGE_MARGIN && y >= 0 && x + RIGHT_MARGIN < width && y + EDGE_MARGIN < height;
	}
	// A glow's words in the run, which its colour, alpha and added pixel alone decide: worked out once for a look,
	// appended to any number of runs.
	struct Glow
	{
		uint32_t colour, alpha, addedAlpha, unadded;
	};
	// The glow of the colour (channels 0..255) at alpha (0..255): AddGlow's adds, after an added pixel at alpha on its
	// centre where added.
	static Glow GlowOf(int r, int g, int b, int alpha, bool added)
	{
		return { uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b), uint32_t(alpha), added ? uint32_t(alpha) : 0u,
			added ? 0u : 0xFFFFFFFFu };
	}

	// Empties the run; its first glow will lie at (x, y).
	void Start(int x, int y);
	// The next glow.
	void Append(const Glow &glow)
	{
		int place = count++;
		colours[place] = glow.colour;
		alphas[place] = glow.alpha;
		addedAlphas[place] = glow.addedAlpha;
		unadded[place] = glow.unadded;
	}
	void Append(int r, int g, int b, int alpha, bool added)
	{
		Append(GlowOf(r, g, b, alpha, added));
	}
	// Draws the run into pixels (rows of WINDOWW) in AVX2's lanes and empties it. Its glows must be Fits.
	void Draw(uint32_t *pixels);

private:
	// The adds of a glow in their order on one pixel: the added pixel, then the cross's centre or side, then the
	// ring.
	enum Step
	{
		ADDED,
		CENTRE,
		SIDE,
		RING,
		STEP_COUNT,
	};
	// The glows' adds as the quotient and remainder words of pixelquads::AddBytes, by the glow's place k in the run
	// at entry k + PAD; the PAD places before the run and the TAIL places after it (and those of a glow that adds
	// no pixel first) leave a pixel as it was. Draw works them out from the glows' colours and alphas, eight places
	// at a time.
	static constexpr int PAD = 2 * EDGE_MARGIN;
	static constexpr int TAIL = 2 * EDGE_MARGIN + 7;
	// FillEntries fills the places of the run and of its tail eight at a time, so up to seven more.
	static constexpr int PLACES = CAPACITY + TAIL + 7;
	static constexpr int ENTRIES = PAD + PLACES;
	struct Words
	{
		uint32_t quotient[ENTRIES];
		uint32_t remainder[ENTRIES];
	};
	// Fills the entries of the run's places from its colours and alphas, and those of its tail, which Draw reads
	// too, with the entries that change nothing.
	void FillEntries();

	Words steps[STEP_COUNT];
	// By place: the colour, the glow's alpha, the added pixel's alpha (0 without one), and all ones where the glow
	// adds no pixel first.
	uint32_t colours[PLACES] = {};
	uint32_t alphas[PLACES] = {};
	uint32_t addedAlphas[PLACES] = {};
	uint32_t unadded[PLACES] = {};
	int count = 0;
	int left = 0, row = 0;
};
}

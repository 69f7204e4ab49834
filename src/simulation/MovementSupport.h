// Shared pieces of the movement code: the loop-edge wrap, the inner area where particles live, the plain
// refusal of a move by the move matrix, the direct take of a free slot for photons that elements give off,
// and the row scan of the liquid spread.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

#include "simulation/Simulation.h"
#include "simulation/WallType.h"

namespace movement
{
constexpr int EDGE_LOOP = 2;

// The move classes of the move matrix (can_move) and of a move's evaluation.
constexpr int BLOCKED = 0;
constexpr int SWAP = 1;
constexpr int SHARE = 2;
constexpr int DECIDED_AT_MOVE_TIME = 3;

constexpr int FIRST_INNER_X = CELL;
constexpr int LAST_INNER_X = XRES - CELL - 1;
constexpr int FIRST_INNER_Y = CELL;
constexpr int LAST_INNER_Y = YRES - CELL - 1;

// Loop edges wrap positions within the field less its border ring: x from 3.5 to 607.5, y to 379.5.
constexpr float WRAP_ORIGIN = 3.5f;
constexpr float WRAP_PERIOD_X = float(XRES - 2 * CELL);
constexpr float WRAP_PERIOD_Y = float(YRES - 2 * CELL);

constexpr int PHOTON_LIFE = 680;

inline bool IsInner(int px, int py)
{
	return px >= FIRST_INNER_X && px <= LAST_INNER_X && py >= FIRST_INNER_Y && py <= LAST_INNER_Y;
}

// fmod keeps the sign of the dividend, so a position below the origin needs one more period.
inline float Wrap(float position, float period)
{
	float wrapped = std::fmod(position - WRAP_ORIGIN, period) + WRAP_ORIGIN;
	if (position < WRAP_ORIGIN)
	{
		wrapped += period;
	}
	return wrapped;
}

inline bool IsOnField(uint64_t px, uint64_t py)
{
	return px < uint64_t(XRES) && py < uint64_t(YRES);
}

// Whether the plain paths of a move can decide the pixel: on the field, where no loop edge wraps it.
inline bool IsPlainTarget(const Simulation& sim, uint64_t px, uint64_t py)
{
	return IsOnField(px, py) && (sim.edgeMode != EDGE_LOOP || IsInner(int(px), int(py)));
}

// The offset of the wall-map row of each pixel row.
inline constexpr std::array<uint16_t, YRES> WALL_ROW_OFFSETS = []
{
	std::array<uint16_t, YRES> offsets{};
	for (int y = 0; y < YRES; y++)
	{
		offsets[y] = uint16_t(y / CELL * XCELLS);
	}
	return offsets;
}();

// The wall map read as the one run of cells it is laid out as, row after row.
inline int WallAt(const Simulation& sim, uint64_t px, uint64_t py)
{
	const uint8_t* cells = &sim.wallMap[0][0];
	return cells[WALL_ROW_OFFSETS[py] + px / CELL];
}

// The element of the particle in a pixel on the field, 0 for none, as a 64-bit value that indexes without widening.
inline uint64_t OccupantElement(const Simulation& sim, uint64_t px, uint64_t py)
{
	// Taken as 64 bits, the entry's index and the type's bits need no widening before they index.
	uint64_t r = sim.pmap[py][px];
	// In a packed field the pixel is seldom empty.
	if (r) [[likely]]
	{
		return uint32_t(sim.parts[r >> PMAPBITS].type) & uint64_t(PMAPMASK);
	}
	return 0;
}

// Whether the matrix blocks t (within the table) outright at the occupant k of a pixel without walls, and wood
// in the way does not make the meeting act.
inline bool MatrixBlocksPlainly(const Simulation& sim, uint64_t t, uint64_t k)
{
	if (k == PT_WOOD)
	{
		return false;
	}
	return sim.can_move[t][k] == BLOCKED;
}

// Whether an empty pixel of the plain wall refuses a mover of element t (within the table) with nothing
// happening, as MoveParticle finds it: the matrix does not leave the meeting to move time and t is no energy.
// Loop edges wrap such pixels and take the full way.
inline bool EmptyWallRefusesPlainly(const Simulation& sim, int t)
{
	return sim.edgeMode != EDGE_LOOP && sim.can_move[t][0] != DECIDED_AT_MOVE_TIME && t != PT_PHOT &&
		!(sim.elements[t].Properties & TYPE_ENERGY);
}

inline bool IsGlass(int t)
{
	return (t & 0x1FD) == PT_GLAS;
}

// The head of the free list, taken without the creation callbacks or the element count; the caller has
// checked that the list is not empty.
inline int TakeFreeSlot(Simulation& sim)
{
	int j = sim.firstFreeParticle;
	sim.firstFreeParticle = sim.parts[j].life;
	sim.lastParticleIndex = std::max(sim.lastParticleIndex, j);
	return j;
}

// One row of the pixel and wall maps; a row outside the field holds nothing.
struct RowView
{
	const uint32_t* pixels;
	const uint8_t* walls;

	// px must lie within the field.
	bool HoldsOwn(int px, int t) const
	{
		return pixels && PmapType(pixels[px]) == t;
	}

	int Wall(int px) const
	{
		return walls[unsigned(px) / CELL];
	}

	bool IsOwnOpen(int px, int t) const
	{
		return HoldsOwn(px, t) && Wall(px) == WL_ERASE;
	}

	bool IsOwnInOpenOrStream(int px, int t) const
	{
		return HoldsOwn(px, t) && (Wall(px) == WL_ERASE || Wall(px) == WL_STRM);
	}

	bool IsEmptyWall(int px) const
	{
		return pixels && Wall(px) == WL_WALL && !pixels[px];
	}
};

// The row py of the maps, or an empty one outside the field.
inline RowView RowOf(const Simulation& sim, int py)
{
	unsigned row = unsigned(py);
	if (row >= unsigned(YRES))
	{
		return {nullptr, nullptr};
	}
	return {sim.pmap[row], &sim.wallMap[0][0] + WALL_ROW_OFFSETS[row]};
}

// The scan tests a block of four cells at a time: the four pixels of a cell share one wall entry, so a
// block is one 4-byte test of the walls of each row and four 4-lane tests of the pixel entries. A row of
// XRES pixels is a whole number of cells, and blocks are placed within the row.
class OpenPairScan
{
public:
	OpenPairScan(int own, RowView a, RowView b) :
		a(a), b(b), own(_mm_set1_epi32(own)), typeMask(_mm_set1_epi32(PMAPMASK))
	{
	}

	// From j within [first, end) to the right: the first closed pixel, or end.
	int Right(int j, int end) const
	{
		for (unsigned from = unsigned(j);;)
		{
			unsigned block = std::min(from / CELL, unsigned(XCELLS - BLOCK_CELLS));
			unsigned closed = ClosedLanes(block) & (ALL_LANES << (from - block * CELL));
			if (closed)
			{
				return std::min(int(block * CELL) + std::countr_zero(closed), end);
			}
			from = (block + BLOCK_CELLS) * CELL;
			if (int(from) >= end)
			{
				return end;
			}
		}
	}

	// From j within [first, end) to the left: the first closed pixel, or first - 1.
	int Left(int j, int first) const
	{
		for (unsigned from = unsigned(j);;)
		{
			unsigned block = std::max(from / CELL, unsigned(BLOCK_CELLS - 1)) - (BLOCK_CELLS - 1);
			unsigned closed = ClosedLanes(block) & (ALL_LANES >> (BLOCK_PIXELS - 1 - (from - block * CELL)));
			if (closed)
			{
				return std::max(int(block * CELL) + int(std::bit_width(closed)) - 1, first - 1);
			}
			if (int(block * CELL) <= first)
			{
				return first - 1;
			}
			from = block * CELL - 1;
		}
	}

	// Whether every pixel of [first, end), a range within the field, is such a pair.
	bool AllOpen(int first, int end) const
	{
		for (int from = first; from < end;)
		{
			unsigned block = std::min(unsigned(from) / CELL, unsigned(XCELLS - BLOCK_CELLS));
			int base = int(block * CELL);
			int past = std::min(end - base, int(BLOCK_PIXELS));
			unsigned lanes = (ALL_LANES << (from - base)) & (ALL_LANES >> (int(BLOCK_PIXELS) - past));
			if (ClosedLanes(block) & lanes)
			{
				return false;
			}
			from = base + int(BLOCK_PIXELS);
		}
		return true;
	}

	// AllOpen for the range of count pixels from first, which lies within the field; the common case. Three
	// 4-lane tests per row, overlapping where the range is shorter, and one 4-byte test of the walls of each row.
	// The count is a value, not a constant, so that both sides of a spread take the same code: which side a
	// spread looks to is drawn at random, and a branch on it would be guessed wrong half the time.
	[[gnu::always_inline]] bool AllOpenShort(int first, int count) const
	{
		assert(count >= CELL && count <= SHORT_RANGE);
		int middle = std::min(CELL, count - CELL);
		__m128i differences = _mm_or_si128(_mm_or_si128(Differences(first), Differences(first + middle)),
			Differences(first + count - CELL));
		// Shifted up, only the type bits are left, nonzero in a lane where a pixel is not its own; signed
		// saturation keeps such lanes nonzero, so the four packed into 64 bits are zero just where all are own.
		__m128i types = _mm_slli_epi32(differences, 32 - PMAPBITS);
		bool ownEverywhere = _mm_cvtsi128_si64(_mm_packs_epi32(types, types)) == 0;
		return ownEverywhere & !AnyWalledCell(first, first + count);
	}

	// The short spread of a liquid at rest reaches 9 or 10 pixels to one side; up to three cells' worth of
	// pixels lie within four cells.
	static constexpr int SHORT_RANGE = 3 * CELL;

private:
	static constexpr int BLOCK_CELLS = 4;
	static constexpr unsigned BLOCK_PIXELS = BLOCK_CELLS * CELL;
	static constexpr unsigned ALL_LANES = (1u << BLOCK_PIXELS) - 1;
	static constexpr unsigned CELL_LANES = (1u << CELL) - 1;
	static constexpr int SHORT_RANGE_CELLS = 4;
	static_assert(CELL == 4, "a cell is one 4-lane vector of pixel entries");
	static_assert(XRES % CELL == 0 && XCELLS >= BLOCK_CELLS, "blocks lie within the row");
	static_assert(WL_ERASE == 0, "open cells of both rows are tested in one go");
	static_assert(std::endian::native == std::endian::little, "the wall bytes of a row load in cell order");

	// The entries of four pixels of both rows from px on, each lane's type bits zero where both hold the
	// own element.
	__m128i Differences(int px) const
	{
		__m128i entriesA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a.pixels + px));
		__m128i entriesB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.pixels + px));
		return _mm_or_si128(_mm_xor_si128(entriesA, own), _mm_xor_si128(entriesB, own));
	}

	// Whether either row walls a cell under [first, end), which lies within SHORT_RANGE_CELLS cells; the
	// load is placed within the row.
	[[gnu::always_inline]] bool AnyWalledCell(int first, int end) const
	{
		unsigned firstCell = unsigned(first) / CELL;
		unsigned lastCell = unsigned(end - 1) / CELL;
		unsigned from = std::min(firstCell, unsigned(XCELLS - SHORT_RANGE_CELLS));
		uint32_t cellsA;
		uint32_t cellsB;
		std::memcpy(&cellsA, a.walls + from, sizeof cellsA);
		std::memcpy(&cellsB, b.walls + from, sizeof cellsB);
		uint32_t walled = cellsA | cellsB;
		return walled && WalledWithin(walled, firstCell - from, lastCell - from);
	}

	// Whether one of the loaded cells from..to (within 0..3) is walled.
	static bool WalledWithin(uint32_t walled, unsigned from, unsigned to)
	{
		uint32_t fromFirst = walled >> (8 * from);
		return (fromFirst << (8 * (SHORT_RANGE_CELLS - 1 - (to - from)))) != 0;
	}

	// The pixels of the block of cells from block on where either row does not hold an open pixel of its
	// own, as bits 0..15.
	unsigned ClosedLanes(unsigned block) const
	{
		__m128i cells[BLOCK_CELLS];
		for (int k = 0; k < BLOCK_CELLS; k++)
		{
			cells[k] = OtherTypes(int((block + k) * CELL));
		}
		// Signed saturation keeps every nonzero lane nonzero, so the packed bytes are zero just where the
		// pixel pair is its own.
		__m128i packed =
			_mm_packs_epi16(_mm_packs_epi32(cells[0], cells[1]), _mm_packs_epi32(cells[2], cells[3]));
		unsigned open = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(packed, _mm_setzero_si128())));
		return (~open & ALL_LANES) | WalledLanes(a.walls + block, b.walls + block);
	}

	// The type bits of four pixel pairs from px on, each lane zero where both hold the own element.
	__m128i OtherTypes(int px) const
	{
		return _mm_and_si128(Differences(px), typeMask);
	}

	static unsigned WalledLanes(const uint8_t* wallsA, const uint8_t* wallsB)
	{
		uint32_t cellsA;
		uint32_t cellsB;
		std::memcpy(&cellsA, wallsA, sizeof cellsA);
		std::memcpy(&cellsB, wallsB, sizeof cellsB);
		if (!(cellsA | cellsB))
		{
			return 0;
		}
		unsigned walled = 0;
		for (int k = 0; k < BLOCK_CELLS; k++)
		{
			if (wallsA[k] | wallsB[k])
			{
				walled |= CELL_LANES << (k * CELL);
			}
		}
		return walled;
	}

	RowView a;
	RowView b;
	__m128i own;
	__m128i typeMask;
};

// Where both rows hold open pixels of its own the liquid spread only goes on, so those are passed in one
// tight scan: from j by step (+1 or -1), the first j that is not such a pair or lies outside [first, end),
// a range within the field.
inline int SkipOpenPairs(int j, int step, int first, int end, int own, RowView a, RowView b)
{
	if (!a.pixels || !b.pixels || unsigned(own) >= unsigned(PT_NUM) || j < first || j >= end)
	{
		return j;
	}
	// Most walks stop at their first pixel, which is tested on its own before a scan is set up.
	if (!a.IsOwnOpen(j, own) || !b.IsOwnOpen(j, own))
	{
		return j;
	}
	OpenPairScan scan(own, a, b);
	return step > 0 ? scan.Right(j, end) : scan.Left(j, first);
}
}

// The Game-of-Life pass: one generation of every LIFE cell inside the wrapping Life area.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "simulation/Simulation.h"
#include "simulation/WallType.h"

namespace
{
// The Life area keeps one cell of border on every side and wraps around inside it.
constexpr int LIFE_LEFT = CELL;
constexpr int LIFE_RIGHT = XRES - CELL - 1;
constexpr int LIFE_TOP = CELL;
constexpr int LIFE_BOTTOM = YRES - CELL - 1;

constexpr int LIFE_SURVIVE = 1;
constexpr int LIFE_BIRTH = 2;
constexpr int STATES_ENTRY = 9;
constexpr int TOTAL_WORD = 0;
constexpr int FIRST_SLOT = 1;
constexpr int LAST_SLOT = 8;
// A slot holds (rule row << SLOT_ROW_SHIFT) | that row's share of the total; the rule row is the type + 1.
constexpr int SLOT_ROW_SHIFT = 4;
constexpr uint16_t SLOT_SHARE_MASK = 0xF;
constexpr int NO_NEWBORN = 255;
// An electricity value above this powers a stasis wall cell and releases the cells inside.
constexpr int STASIS_HOLD_LIMIT = 7;

int WrapX(int x)
{
	if (x < LIFE_LEFT)
	{
		return LIFE_RIGHT;
	}
	return x > LIFE_RIGHT ? LIFE_LEFT : x;
}

int WrapY(int y)
{
	if (y < LIFE_TOP)
	{
		return LIFE_BOTTOM;
	}
	return y > LIFE_BOTTOM ? LIFE_TOP : y;
}

bool IsHeldByStasis(const Simulation& sim, int x, int y)
{
	return sim.wallMap[y / CELL][x / CELL] == WL_STASIS &&
		sim.electricityMap[y / CELL][x / CELL] <= STASIS_HOLD_LIMIT;
}

// The first slot that is empty or holds the row takes the neighbour; when all eight slots hold other rows only the
// total grows. A slot never holds row 0, so an empty slot never matches.
void AddToLaterSlots(uint16_t* words, int row)
{
	words[TOTAL_WORD]++;
	for (int slot = FIRST_SLOT + 1; slot <= LAST_SLOT; slot++)
	{
		uint16_t word = words[slot];
		if (!word || word >> SLOT_ROW_SHIFT == row)
		{
			words[slot] = word ? uint16_t(word + 1) : uint16_t(row << SLOT_ROW_SHIFT | 1);
			return;
		}
	}
}

// Adds one neighbour of the row when it counts. Whether a pixel counts is as random as the field, so the usual case,
// where the first slot takes the row, adds the flag instead of branching on it.
void AddToWords(uint16_t* words, int row, bool counts)
{
	uint16_t first = words[FIRST_SLOT];
	bool firstEmpty = first == 0;
	// The first slot's row is 0 when it is empty.
	int firstRow = first >> SLOT_ROW_SHIFT;
	if (firstRow * (firstRow - row) == 0)
	{
		uint16_t added = uint16_t(counts) * uint16_t(1 + uint16_t(firstEmpty) * uint16_t(row << SLOT_ROW_SHIFT));
		words[TOTAL_WORD] = uint16_t(words[TOTAL_WORD] + uint16_t(counts));
		words[FIRST_SLOT] = uint16_t(first + added);
		return;
	}
	if (counts)
	{
		AddToLaterSlots(words, row);
	}
}

void ClearWords(uint16_t* words)
{
	std::fill(words, words + LIFE_NEIGHBOUR_WORDS, uint16_t(0));
}

// A full-state cell counts for every pixel of its 3 x 3 block that is empty or holds a cell, itself included.
void SpreadCount(Simulation& sim, int x, int y, int row)
{
	const int columns[] = {WrapX(x - 1), x, WrapX(x + 1)};
	const int rows[] = {WrapY(y - 1), y, WrapY(y + 1)};
	for (int nx : columns)
	{
		for (int ny : rows)
		{
			uint32_t entry = sim.pmap[ny][nx];
			bool counts = (entry == 0) | (PmapType(entry) == PT_LIFE);
			AddToWords(sim.lifeNeighbourCounts[ny][nx], row, counts);
		}
	}
}

// Dying cells count down here and count for nobody.
void CountCell(Simulation& sim, int i, int x, int y)
{
	Particle& cell = sim.parts[i];
	if (cell.ctype < 0 || cell.ctype >= NGOL)
	{
		sim.KillPart(i);
		return;
	}
	int row = cell.ctype + 1;
	sim.lifeMap[y][x] = uint8_t(row);
	if (cell.tmp != sim.lifeRules[row][STATES_ENTRY] - 1)
	{
		cell.tmp--;
		return;
	}
	SpreadCount(sim, x, y, row);
}

// Pixels go in runs of up to 64: empty pixels clear their Life map entry and the run's cells are collected in a mask,
// both without a branch per pixel, and the cells are then counted in order. A cell's count changes the position
// map only at its own pixel, which the run has already read.
constexpr int RUN_LENGTH = 64;

void CountRun(Simulation& sim, int y, int first, int last)
{
	uint64_t cells = 0;
	for (int x = first; x <= last; x++)
	{
		uint32_t entry = sim.pmap[y][x];
		sim.lifeMap[y][x] &= uint8_t(-int(entry != 0));
		cells |= uint64_t(PmapType(entry) == PT_LIFE) << (x - first);
	}
	for (; cells; cells &= cells - 1)
	{
		int x = first + std::countr_zero(cells);
		CountCell(sim, PmapIndex(sim.pmap[y][x]), x, y);
	}
}

void CountNeighbours(Simulation& sim)
{
	for (int y = LIFE_TOP; y <= LIFE_BOTTOM; y++)
	{
		for (int x = LIFE_LEFT; x <= LIFE_RIGHT; x += RUN_LENGTH)
		{
			CountRun(sim, y, x, std::min(x + RUN_LENGTH - 1, LIFE_RIGHT));
		}
	}
}

// The total includes the cell itself, so the rule is read at total - 1.
void UpdateCell(Simulation& sim, int i, int x, int y)
{
	uint16_t* words = sim.lifeNeighbourCounts[y][x];
	int total = words[TOTAL_WORD];
	Particle& cell = sim.parts[i];
	if (total && !IsHeldByStasis(sim, x, y))
	{
		const LifeNeighbourRule& rule = sim.lifeRules[sim.lifeMap[y][x]];
		int states = rule[STATES_ENTRY];
		if (!(rule[total - 1] & LIFE_SURVIVE) && cell.tmp == states - 1)
		{
			cell.tmp = states - 2;
		}
	}
	ClearWords(words);
	if (cell.tmp <= 0)
	{
		sim.KillPart(i);
	}
}

// Among the rows with a birth at the total that hold at least half of it, the lowest; NO_NEWBORN when none.
int NewbornRow(const std::vector<LifeNeighbourRule>& rules, const uint16_t* words)
{
	int total = words[TOTAL_WORD];
	int best = NO_NEWBORN;
	for (int slot = FIRST_SLOT; slot <= LAST_SLOT && words[slot]; slot++)
	{
		int row = words[slot] >> SLOT_ROW_SHIFT;
		int share = words[slot] & SLOT_SHARE_MASK;
		if ((rules[row][total] & LIFE_BIRTH) && 2 * share >= total && row < best)
		{
			best = row;
		}
	}
	return best;
}

void UpdateEmptyPixel(Simulation& sim, int x, int y)
{
	uint16_t* words = sim.lifeNeighbourCounts[y][x];
	if (!words[TOTAL_WORD])
	{
		return;
	}
	if (!IsHeldByStasis(sim, x, y))
	{
		int row = NewbornRow(sim.lifeRules, words);
		if (row != NO_NEWBORN)
		{
			sim.CreatePart(-1, x, y, PT_LIFE, row - 1);
		}
	}
	ClearWords(words);
}

// Each pixel reads only its own particle and words, so births and deaths do not affect this generation.
void ApplyGeneration(Simulation& sim)
{
	for (int y = LIFE_TOP; y <= LIFE_BOTTOM; y++)
	{
		for (int x = LIFE_LEFT; x <= LIFE_RIGHT; x++)
		{
			uint32_t entry = sim.pmap[y][x];
			if (!entry)
			{
				UpdateEmptyPixel(sim, x, y);
			}
			else if (PmapType(entry) == PT_LIFE)
			{
				UpdateCell(sim, PmapIndex(entry), x, y);
			}
		}
	}
}
}

void Simulation::UpdateLife()
{
	lifeFrameCounter = 0;
	CountNeighbours(*this);
	ApplyGeneration(*this);
}

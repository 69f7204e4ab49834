// The Game-of-Life pass: one generation of every LIFE cell inside the wrapping Life area.
//
// The first phase marks each cell's state in its Life map entry; the second counts a pixel's full-state
// neighbours from three rows of those marks. That is the total, and for a birth the share of each type, that adding
// every full-state cell into the words of its 3 x 3 block would give, so the neighbour words are never filled and
// stay zero. The cells of a soup live, die and are born as randomly as the soup itself, so both phases decide
// without a branch per pixel and branch only to kill or create, in pixel order.
#include <algorithm>
#include <array>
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
constexpr int NO_NEWBORN = 255;
// An electricity value above this powers a stasis wall cell and releases the cells inside.
constexpr int STASIS_HOLD_LIMIT = 7;

// During a pass a Life map entry of a cell holds its rule row in the low bits and these marks above them; every
// entry is at most NGOL outside a pass, so the marks are free there. COUNTS: the cell was in its full state when
// counted and counts for its block. LOOKS_FULL and SPENT: after the first phase its "tmp" is the full state, or
// 0 or less.
constexpr uint8_t ROW_BITS = 0x1F;
constexpr uint8_t SPENT = 0x20;
constexpr uint8_t LOOKS_FULL = 0x40;
constexpr int COUNTS_SHIFT = 7;
constexpr int TABLE_ROWS = ROW_BITS + 1;

// The rule rows as bit sets over the total n of the 3 x 3 block, taken at the start of a pass, with n = 0 standing
// for a pixel that is not judged (no full-state cell around it, or held by stasis): a cell there survives and no
// cell is born. Rows the table does not have stay empty, so that a row read from another element's stale Life map
// entry is harmless.
struct PassRules
{
	// Bit n: a cell with the total n, itself included, survives (the action for n - 1 neighbours).
	std::array<uint16_t, TABLE_ROWS> survivals{};
	// Bit n: an empty pixel with the total n gets a cell of the row.
	std::array<uint16_t, TABLE_ROWS> births{};
	std::array<int32_t, TABLE_ROWS> states{};
};

constexpr uint16_t NOT_JUDGED = 1;

PassRules TakeRules(const std::vector<LifeNeighbourRule>& rules)
{
	PassRules taken;
	taken.survivals.fill(NOT_JUDGED);
	int rows = std::min(int(rules.size()), TABLE_ROWS);
	for (int row = 0; row < rows; row++)
	{
		for (int n = 1; n <= STATES_ENTRY; n++)
		{
			taken.births[row] |= uint16_t(bool(rules[row][n] & LIFE_BIRTH) << n);
			taken.survivals[row] |= uint16_t(bool(rules[row][n - 1] & LIFE_SURVIVE) << n);
		}
		taken.states[row] = rules[row][STATES_ENTRY];
	}
	return taken;
}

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

// The lowest and highest rows of the full-state cells counted: when they agree every birth is of that row.
struct CountedRows
{
	int lowest = NO_NEWBORN;
	int highest = 0;
};

// Dying cells count down here and count for nobody.
void MarkCell(Simulation& sim, const PassRules& rules, int i, uint8_t& mark, CountedRows& counted)
{
	Particle& cell = sim.parts[i];
	if (cell.ctype < 0 || cell.ctype >= NGOL)
	{
		sim.KillPart(i);
		return;
	}
	int row = cell.ctype + 1;
	int full = rules.states[row] - 1;
	bool counts = cell.tmp == full;
	cell.tmp -= int(!counts);
	mark = uint8_t(row | int(counts) << COUNTS_SHIFT | (cell.tmp == full ? LOOKS_FULL : 0) |
		(cell.tmp <= 0 ? SPENT : 0));
	counted.lowest = std::min(counted.lowest, counts ? row : NO_NEWBORN);
	counted.highest = std::max(counted.highest, counts ? row : 0);
}

// Pixels go in runs of up to 64, one bit each in a mask, so that only the pixels with something to do cost a
// branch, and those in order. A cell's marking changes the position map only at its own pixel, which the run has
// already read.
constexpr int RUN_LENGTH = 64;

void MarkRun(Simulation& sim, const PassRules& rules, int y, int first, int last, CountedRows& counted)
{
	const uint32_t* entries = sim.pmap[y];
	uint8_t* marks = sim.lifeMap[y];
	uint64_t cells = 0;
	for (int x = first; x <= last; x++)
	{
		marks[x] &= uint8_t(-int(entries[x] != 0));
		cells |= uint64_t(PmapType(entries[x]) == PT_LIFE) << (x - first);
	}
	for (; cells; cells &= cells - 1)
	{
		int x = first + std::countr_zero(cells);
		MarkCell(sim, rules, PmapIndex(entries[x]), marks[x], counted);
	}
}

CountedRows MarkCells(Simulation& sim, const PassRules& rules)
{
	CountedRows counted;
	for (int y = LIFE_TOP; y <= LIFE_BOTTOM; y++)
	{
		for (int x = LIFE_LEFT; x <= LIFE_RIGHT; x += RUN_LENGTH)
		{
			MarkRun(sim, rules, y, x, std::min(x + RUN_LENGTH - 1, LIFE_RIGHT), counted);
		}
	}
	return counted;
}

// By x, the number of full-state cells in the pixel's 3 x 3 block; one entry of wrap-around on each side.
using RowTotals = std::array<uint8_t, XRES + 1>;

RowTotals CountRow(const Simulation& sim, int y)
{
	const uint8_t* above = sim.lifeMap[WrapY(y - 1)];
	const uint8_t* middle = sim.lifeMap[y];
	const uint8_t* below = sim.lifeMap[WrapY(y + 1)];
	RowTotals columns, totals;
	for (int x = LIFE_LEFT; x <= LIFE_RIGHT; x++)
	{
		columns[x] = uint8_t((above[x] >> COUNTS_SHIFT) + (middle[x] >> COUNTS_SHIFT) + (below[x] >> COUNTS_SHIFT));
	}
	columns[LIFE_LEFT - 1] = columns[LIFE_RIGHT];
	columns[LIFE_RIGHT + 1] = columns[LIFE_LEFT];
	for (int x = LIFE_LEFT; x <= LIFE_RIGHT; x++)
	{
		totals[x] = uint8_t(columns[x - 1] + columns[x] + columns[x + 1]);
	}
	return totals;
}

// Among the rows of the full-state neighbours with a birth at the total that hold at least half of it, the lowest;
// NO_NEWBORN when none. The empty pixel itself never counts, so at most eight rows meet here, as many as the
// neighbour words have slots. The rows around a pixel are as random as the soup, so each is weighed without a
// branch.
int MixedNewbornRow(const Simulation& sim, const PassRules& rules, int x, int y, int total)
{
	std::array<uint8_t, 9> rows;
	std::array<uint8_t, TABLE_ROWS> shares{};
	int count = 0;
	for (int nx : {WrapX(x - 1), x, WrapX(x + 1)})
	{
		for (int ny : {WrapY(y - 1), y, WrapY(y + 1)})
		{
			uint8_t entry = sim.lifeMap[ny][nx];
			uint8_t row = entry & ROW_BITS & uint8_t(-(entry >> COUNTS_SHIFT));
			rows[count++] = row;
			shares[row]++;
		}
	}
	int best = NO_NEWBORN;
	for (int row : rows)
	{
		bool qualifies = (row != 0) & bool(rules.births[row] >> total & 1) & (2 * shares[row] >= total);
		best = std::min(best, qualifies ? row : NO_NEWBORN);
	}
	return best;
}

// What the second phase needs beyond the rules: the row of every birth when all counted cells are of one row.
struct Generation
{
	Simulation& sim;
	const PassRules& rules;
	CountedRows counted;

	bool SingleRow() const
	{
		return counted.lowest == counted.highest;
	}

	// Bit n: an empty pixel with the total n gets a cell, or with several rows counted, may get one.
	uint16_t BirthTotals() const
	{
		return SingleRow() ? rules.births[counted.lowest] : uint16_t(~NOT_JUDGED);
	}
};

// By cell column, the wall cells of one row of cells that hold their pixels by stasis: 0 or 1.
using HeldCells = std::array<uint8_t, XCELLS>;

HeldCells FindHeldCells(const Simulation& sim, int y)
{
	const uint8_t* walls = sim.wallMap[y / CELL];
	const uint8_t* charges = sim.electricityMap[y / CELL];
	HeldCells held;
	for (int cx = 0; cx < XCELLS; cx++)
	{
		held[cx] = uint8_t((walls[cx] == WL_STASIS) & (charges[cx] <= STASIS_HOLD_LIMIT));
	}
	return held;
}

// What one row's pass reads besides the pixels' own entries.
struct RowCounts
{
	RowTotals totals;
	HeldCells held;
};

// The pixels of a run that change, and of those the cells that fail to survive in their full state.
struct RunChanges
{
	uint64_t changes = 0;
	uint64_t failures = 0;
};

// A cell that is not judged only ends when spent; one that fails to survive in its full state drops to the state
// below, which ends a two-state cell. An empty pixel that is judged gets a cell where the rule has a birth.
RunChanges JudgeRun(const Generation& generation, const RowCounts& counts, int y, int first, int last)
{
	const uint32_t* entries = generation.sim.pmap[y];
	const uint8_t* marks = generation.sim.lifeMap[y];
	const PassRules& rules = generation.rules;
	uint16_t birthTotals = generation.BirthTotals();
	RunChanges run;
	for (int x = first; x <= last; x++)
	{
		uint32_t entry = entries[x];
		uint8_t mark = marks[x];
		int total = counts.totals[x] & -int(!counts.held[unsigned(x) / CELL]);
		bool isCell = PmapType(entry) == PT_LIFE;
		bool fails = isCell & bool(mark & LOOKS_FULL) & !(rules.survivals[mark & ROW_BITS] >> total & 1);
		bool born = (entry == 0) & bool(birthTotals >> total & 1);
		run.changes |= uint64_t((isCell & (fails | bool(mark & SPENT))) | born) << (x - first);
		run.failures |= uint64_t(fails) << (x - first);
	}
	return run;
}

void ChangeCell(Simulation& sim, const PassRules& rules, int i, int x, int y, bool fails)
{
	Particle& cell = sim.parts[i];
	cell.tmp = fails ? rules.states[sim.lifeMap[y][x] & ROW_BITS] - 2 : cell.tmp;
	if (cell.tmp <= 0)
	{
		sim.KillPart(i);
	}
}

void BearCell(const Generation& generation, const RowCounts& counts, int x, int y)
{
	int row = generation.SingleRow() ? generation.counted.lowest
									 : MixedNewbornRow(generation.sim, generation.rules, x, y, counts.totals[x]);
	if (row != NO_NEWBORN)
	{
		generation.sim.CreatePart(-1, x, y, PT_LIFE, row - 1);
	}
}

// Each pixel changes only its own particle, so births and deaths do not affect this generation.
void ApplyRun(const Generation& generation, const RowCounts& counts, int y, int first, int last)
{
	RunChanges run = JudgeRun(generation, counts, y, first, last);
	for (uint64_t changes = run.changes; changes; changes &= changes - 1)
	{
		int offset = std::countr_zero(changes);
		int x = first + offset;
		uint32_t entry = generation.sim.pmap[y][x];
		if (entry)
		{
			ChangeCell(generation.sim, generation.rules, PmapIndex(entry), x, y, run.failures >> offset & 1);
		}
		else
		{
			BearCell(generation, counts, x, y);
		}
	}
}

void ClearMarks(Simulation& sim, int y)
{
	uint8_t* marks = sim.lifeMap[y];
	for (int x = LIFE_LEFT; x <= LIFE_RIGHT; x++)
	{
		marks[x] &= ROW_BITS;
	}
}

// A row's marks are last read by the row below it, and the top row's by the bottom row.
void ApplyGeneration(const Generation& generation)
{
	for (int y = LIFE_TOP; y <= LIFE_BOTTOM; y++)
	{
		RowCounts counts{CountRow(generation.sim, y), FindHeldCells(generation.sim, y)};
		for (int x = LIFE_LEFT; x <= LIFE_RIGHT; x += RUN_LENGTH)
		{
			ApplyRun(generation, counts, y, x, std::min(x + RUN_LENGTH - 1, LIFE_RIGHT));
		}
		if (y - 1 > LIFE_TOP)
		{
			ClearMarks(generation.sim, y - 1);
		}
	}
	ClearMarks(generation.sim, LIFE_BOTTOM);
	ClearMarks(generation.sim, LIFE_TOP);
}
}

void Simulation::UpdateLife()
{
	lifeFrameCounter = 0;
	PassRules rules = TakeRules(lifeRules);
	CountedRows counted = MarkCells(*this, rules);
	ApplyGeneration(Generation{*this, rules, counted});
}

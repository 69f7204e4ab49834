// The heat colour table, interpolated per channel between its documented rows (every 32nd entry and the last).
#include "graphics/HeatColours.h"

namespace
{
// Expands a short list of colour rows into the full table of RGB bytes. BuildTable walks the
// entries in ascending order, moves along to the pair of rows enclosing each one and interpolates
// the three channels separately. The rows must therefore be sorted by entry, start at 0 and end at
// the last table entry.
struct HeatRow
{
	int entry;
	uint8_t red, green, blue;
};

constexpr HeatRow rows[] = {
	{ 0, 43, 0, 255 }, { 32, 0, 135, 255 }, { 64, 0, 222, 251 }, { 96, 0, 255, 212 }, { 128, 0, 255, 140 },
	{ 160, 0, 255, 78 }, { 192, 0, 255, 25 }, { 224, 28, 255, 6 }, { 256, 70, 255, 1 }, { 288, 106, 255, 0 },
	{ 320, 142, 255, 0 }, { 352, 176, 255, 0 }, { 384, 204, 251, 0 }, { 416, 227, 242, 0 }, { 448, 245, 227, 0 },
	{ 480, 255, 207, 0 }, { 512, 255, 182, 0 }, { 544, 255, 152, 0 }, { 576, 255, 123, 0 }, { 608, 255, 94, 0 },
	{ 640, 255, 65, 0 }, { 672, 255, 37, 0 }, { 704, 255, 11, 0 }, { 736, 255, 0, 4 }, { 768, 255, 0, 23 },
	{ 800, 255, 0, 48 }, { 832, 255, 0, 76 }, { 864, 255, 0, 102 }, { 896, 255, 0, 126 }, { 928, 255, 0, 152 },
	{ 960, 255, 0, 177 }, { 992, 255, 0, 198 }, { 1023, 255, 0, 212 },
};

// The value at entry between two rows, rounded to the nearest byte.
constexpr uint8_t Interpolate(int from, int to, int fromEntry, int toEntry, int entry)
{
	int span = toEntry - fromEntry;
	// Adding half the span makes the truncating division round to nearest: halfway from 43 to 0
	// over 32 entries, (688 + 0 + 16) / 32 = 22.
	return uint8_t((from * (toEntry - entry) + to * (entry - fromEntry) + span / 2) / span);
}

constexpr std::array<uint8_t, HEAT_COLOUR_ENTRIES * 3> BuildTable()
{
	std::array<uint8_t, HEAT_COLOUR_ENTRIES * 3> table{};
	int row = 0;
	for (int entry = 0; entry < HEAT_COLOUR_ENTRIES; ++entry)
	{
		// The strict comparison keeps an entry that equals a row as the upper end of its pair, so
		// entry 1023 never looks past the last row.
		while (rows[row + 1].entry < entry)
		{
			++row;
		}
		const HeatRow &low = rows[row], &high = rows[row + 1];
		table[3 * entry] = Interpolate(low.red, high.red, low.entry, high.entry, entry);
		table[3 * entry + 1] = Interpolate(low.green, high.green, low.entry, high.entry, entry);
		table[3 * entry + 2] = Interpolate(low.blue, high.blue, low.entry, high.entry, entry);
	}
	return table;
}
}

const std::array<uint8_t, HEAT_COLOUR_ENTRIES * 3> heatColourTable = BuildTable();

// The stack tool: selects particles under the brush, along a line or in a rectangle, then stacks them onto one
// pixel or, when they already form a stack, spreads them downwards.
#include "gui/game/InterfaceTools.h"

#include "common/Truncation.h"
#include "gui/game/Brush.h"
#include "gui/game/GameModel.h"
#include "gui/game/LineWalk.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationConfig.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr int MOST_STACKED_WITHOUT_WARNING = 5;

// The pixel a particle is on; a position off the int range lies on none.
int Rounded(float coordinate)
{
	// Adding a half before truncating gives the nearest pixel for positions in the field: 10.4
	// becomes 10.9 and then 10, while 10.6 becomes 11.1 and then 11.
	return TruncateAsX86(coordinate + 0.5f);
}

bool InField(int64_t x, int64_t y)
{
	return x >= 0 && x < XRES && y >= 0 && y < YRES;
}

// Pixels ordered by row, then column, for the binary search of the line's pixels.
int64_t PixelKey(int64_t x, int64_t y)
{
	// A signed 32-bit column can't reach the next row's range, so keys stay unique and a negative
	// column still sorts before column 0 of its row. Row 2, column 5 gives 2 * 4294967296 + 5 =
	// 8589934597.
	return (y << 32) + x;
}

// Scans the particle array rather than the maps, because a map cell holds one entry and would hide
// the other particles of a stack. The indices come out in ascending order, which Stack and Unstack
// both rely on.
template<class Selected>
std::vector<int> Select(const Simulation &simulation, Selected &&selected)
{
	std::vector<int> selection;
	for (int index = 0; index <= simulation.lastParticleIndex; index++)
	{
		const Particle &particle = simulation.parts[index];
		if (particle.type && selected(Rounded(particle.x), Rounded(particle.y)))
		{
			selection.push_back(index);
		}
	}
	return selection;
}

// Makes the particle the entry of its pixel, replacing what was there; energy types have a map of
// their own.
void EnterIntoMap(Simulation *simulation, int index)
{
	const Particle &particle = simulation->parts[index];
	int x = Rounded(particle.x), y = Rounded(particle.y);
	if (!InField(x, y))
	{
		return;
	}
	bool energy = simulation->elements[particle.type].Properties & TYPE_ENERGY;
	(energy ? simulation->photons : simulation->pmap)[y][x] = PmapEntry(index, particle.type);
}
}

StackTool::StackTool(GameModel *model)
	: ModelTool(model, "STCK", "Stack or unstack particles.", 255, 255, 0, "DEFAULT_UI_STACK")
{
}

void StackTool::Draw(Simulation *simulation, Brush *brush, ui::Point position)
{
	if (!brush)
	{
		return;
	}
	ui::Point radius = brush->GetRadius();
	ui::Point size = brush->GetSize();
	auto bitmap = brush->GetBitmap();
	ProcessSelection(simulation, Select(*simulation, [&](int x, int y) {
		// The sums are done in 64 bits because a particle far off the field can round to an
		// extreme int, which would overflow here.
		int64_t column = int64_t(x) - position.X + radius.X;
		int64_t row = int64_t(y) - position.Y + radius.Y;
		return column >= 0 && column < size.X && row >= 0 && row < size.Y && bitmap[column + row * size.X];
	}));
}

void StackTool::DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2, bool)
{
	// The brush matters only for this flag: the selection is the walked pixels themselves, not the
	// brush's shape around them.
	bool singlePixel = brush && brush->GetRadius().X == 0 && brush->GetRadius().Y == 0;
	std::vector<int64_t> pixels;
	for (ui::Point point : LineWalk(position1, position2, singlePixel))
	{
		pixels.push_back(PixelKey(point.X, point.Y));
	}
	// The binary search below needs the keys sorted.
	std::sort(pixels.begin(), pixels.end());
	ProcessSelection(simulation, Select(*simulation, [&](int x, int y) {
		return std::binary_search(pixels.begin(), pixels.end(), PixelKey(x, y));
	}));
}

void StackTool::DrawRect(Simulation *simulation, Brush *, ui::Point position1, ui::Point position2)
{
	int left = std::min(position1.X, position2.X), right = std::max(position1.X, position2.X);
	int top = std::min(position1.Y, position2.Y), bottom = std::max(position1.Y, position2.Y);
	ProcessSelection(simulation, Select(*simulation, [&](int x, int y) {
		return x >= left && x <= right && y >= top && y <= bottom;
	}));
}

void StackTool::ProcessSelection(Simulation *simulation, const std::vector<int> &selection)
{
	if (selection.empty())
	{
		return;
	}
	const Particle &first = simulation->parts[selection.front()];
	int column = TruncateAsX86(first.x), row = TruncateAsX86(first.y);
	bool isStack = true;
	int left = column, top = row;
	for (int index : selection)
	{
		const Particle &particle = simulation->parts[index];
		// The comparison is exact, so a stack means whole-number coordinates shared by all. Two
		// particles at (10.3, 20) are not one yet: the first use puts both on (10, 20), and the
		// next use spreads them.
		isStack = isStack && particle.x == float(column) && particle.y == float(row);
		// Column and row minima are taken separately, so the target may be a pixel none of the
		// particles was on: (10, 20) and (12, 18) stack on (10, 18).
		left = std::min(left, TruncateAsX86(particle.x));
		top = std::min(top, TruncateAsX86(particle.y));
	}
	if (selection.size() == 1)
	{
		EnterIntoMap(simulation, selection.front());
	}
	else if (isStack)
	{
		Unstack(simulation, selection, column, row);
	}
	else
	{
		Stack(simulation, selection, left, top);
	}
	simulation->particleOrderDirty = 1;
}

void StackTool::Unstack(Simulation *simulation, const std::vector<int> &selection, int column, int row)
{
	size_t n = selection.size();
	// Starts at one for the stack's own pixel, then counts free pixels straight below until every
	// particle has a place, the field ends or a pixel is occupied in either map.
	size_t usable = 1;
	for (int64_t y = int64_t(row) + 1; usable < n && InField(column, y); y++)
	{
		if (simulation->pmap[y][column] || simulation->photons[y][column])
		{
			break;
		}
		usable++;
	}
	if (usable < n)
	{
		gameModel->Log("Warning: Not enough space to unstack fully.", false);
	}
	for (size_t j = 0; j < usable; j++)
	{
		// With too little room the lowest indices stay stacked and the last ones are spread. For
		// five particles and three usable pixels, selection[2], [3] and [4] move down by 0, 1 and
		// 2 rows.
		int index = selection[n - usable + j];
		simulation->parts[index].y += float(j);
		EnterIntoMap(simulation, index);
	}
}

// The particle maps are left alone: the next frame rebuilds them.
void StackTool::Stack(Simulation *simulation, const std::vector<int> &selection, int left, int top)
{
	if (selection.size() > MOST_STACKED_WITHOUT_WARNING)
	{
		gameModel->Log("Warning: More than 5 stacked particles.", false);
	}
	// Copies are needed because the loop below overwrites the very slots they come from.
	std::vector<Particle> records;
	for (int index : selection)
	{
		records.push_back(simulation->parts[index]);
	}
	// Selected particles lie on pixels near the field, so their positions are finite and the order is strict.
	std::stable_sort(records.begin(), records.end(), [](const Particle &a, const Particle &b) {
		return a.y < b.y || (a.y == b.y && a.x < b.x);
	});
	// The sorted records go back into the same slots, so the lowest index gets the topmost, then
	// leftmost particle. Unstack moves by index and so keeps that order from top to bottom. A
	// particle can change its index here.
	for (size_t k = 0; k < selection.size(); k++)
	{
		Particle &particle = simulation->parts[selection[k]];
		particle = records[k];
		particle.x = float(left);
		particle.y = float(top);
	}
}

// Walls on the cell grid: blocking, the edge mode, drawing and flood-filling walls, clearing an area,
// and the spread of electricity through conductive walls.
#include "simulation/Simulation.h"
#include "simulation/WallType.h"

#include "gui/game/Brush.h"

#include <cstdlib>
#include <utility>

namespace
{
// ElectrifyWalls sets a powered cell's timer to this; electricity enters only cells at or below OPEN_TIMER.
constexpr uint8_t POWERED_TIMER = 16;
constexpr uint8_t OPEN_TIMER = 7;

bool InCellGrid(int cellX, int cellY)
{
	return cellX >= 0 && cellX < XCELLS && cellY >= 0 && cellY < YCELLS;
}

bool IsConductiveCell(const Simulation& sim, int cellX, int cellY)
{
	return InCellGrid(cellX, cellY) && IsConductiveWall(sim.wallMap[cellY][cellX]);
}

bool IsOpenCell(const Simulation& sim, int cellX, int cellY)
{
	return IsConductiveCell(sim, cellX, cellY) && sim.electricityMap[cellY][cellX] <= OPEN_TIMER;
}

// Sign anchors inside the pixel rectangle, both ends included, are removed from the end of the list.
void RemoveSignsIn(Simulation& sim, int left, int top, int right, int bottom, bool keepEmpty)
{
	for (int index = int(sim.signs.size()) - 1; index >= 0; index--)
	{
		const Sign& sign = sim.signs[index];
		if (keepEmpty && sign.text.empty())
		{
			continue;
		}
		if (sign.x >= left && sign.x <= right && sign.y >= top && sign.y <= bottom)
		{
			sim.signs.erase(sim.signs.begin() + index);
		}
	}
}

// Removes one particle from each pixel of the cell, a photon in preference to the particle under it,
// and the signs anchored on the cell or up to its right and bottom neighbours' first pixel.
void EraseAllInCell(Simulation& sim, int cellX, int cellY)
{
	for (int y = cellY * CELL; y < (cellY + 1) * CELL; y++)
	{
		for (int x = cellX * CELL; x < (cellX + 1) * CELL; x++)
		{
			if (sim.photons[y][x])
			{
				sim.KillPart(PmapIndex(sim.photons[y][x]));
			}
			else if (sim.pmap[y][x])
			{
				sim.KillPart(PmapIndex(sim.pmap[y][x]));
			}
		}
	}
	sim.particlesChanged = 1;
	RemoveSignsIn(sim, cellX * CELL, cellY * CELL, cellX * CELL + CELL, cellY * CELL + CELL, false);
	sim.wallMap[cellY][cellX] = WL_ERASE;
}

// The one-cell rules without the streamline rule: fan reset, gravity flag, erase-all effects, store.
// The stored value is a byte, so the fan line tool's marker 255 is stored as it is.
void SetWallCell(Simulation& sim, int cellX, int cellY, int wall)
{
	if (wall == WL_FAN)
	{
		sim.fanVelocityX[cellY][cellX] = 0.0f;
		sim.fanVelocityY[cellY][cellX] = 0.0f;
	}
	if (wall == WL_GRVTY || sim.wallMap[cellY][cellX] == WL_GRVTY)
	{
		sim.gravWallChanged = 1;
	}
	if (wall == WL_ERASEA)
	{
		EraseAllInCell(sim, cellX, cellY);
		return;
	}
	sim.wallMap[cellY][cellX] = uint8_t(wall);
}

// A streamline drawing places at most one streamline, at the operation's centre cell, and none within
// one cell of an existing one. Returns false when the operation must stop.
bool PlaceStreamline(Simulation& sim, int centreCellX, int centreCellY)
{
	for (int y = centreCellY - 1; y <= centreCellY + 1; y++)
	{
		for (int x = centreCellX - 1; x <= centreCellX + 1; x++)
		{
			if (InCellGrid(x, y) && sim.wallMap[y][x] == WL_STRM)
			{
				return false;
			}
		}
	}
	if (InCellGrid(centreCellX, centreCellY))
	{
		if (sim.wallMap[centreCellY][centreCellX] == WL_GRVTY)
		{
			sim.gravWallChanged = 1;
		}
		sim.wallMap[centreCellY][centreCellX] = WL_STRM;
	}
	return true;
}

// The drawing rules for one cell of an operation centred on pixel (x, y). Returns false when the
// operation must stop.
bool DrawWallCell(Simulation& sim, int cellX, int cellY, int wall, int x, int y)
{
	if (wall == WL_STRM)
	{
		return PlaceStreamline(sim, x / CELL, y / CELL);
	}
	SetWallCell(sim, cellX, cellY, wall);
	return true;
}

void SetBorderCells(Simulation& sim, uint8_t wall)
{
	for (int x = 0; x < XCELLS; x++)
	{
		sim.wallMap[0][x] = wall;
		sim.wallMap[YCELLS - 1][x] = wall;
	}
	for (int y = 1; y < YCELLS - 1; y++)
	{
		sim.wallMap[y][0] = wall;
		sim.wallMap[y][XCELLS - 1] = wall;
	}
}
}

bool Simulation::IsWallBlocking(int x, int y, int type) const
{
	int properties = elements[type].Properties;
	switch (wallMap[y / CELL][x / CELL])
	{
	case WL_CNDTW:
	case WL_WALL:
	case WL_AIR:
		return true;
	case WL_EWALL:
		return !electricityMap[y / CELL][x / CELL];
	case WL_LIQD:
		return !(properties & TYPE_LIQUID);
	case WL_POWDR:
		return !(properties & TYPE_PART);
	case WL_GAS:
		return !(properties & TYPE_GAS);
	case WL_ENRGY:
		return !(properties & TYPE_ENERGY);
	default:
		return false;
	}
}

void Simulation::SetEdgeMode(int mode)
{
	edgeMode = (mode == 1 || mode == 2) ? mode : 0;
	SetBorderCells(*this, edgeMode == 1 ? WL_WALL : WL_ERASE);
}

int Simulation::CreateWall(int x, int y, int wall)
{
	if (InBounds(x, y))
	{
		DrawWallCell(*this, x / CELL, y / CELL, wall, x, y);
	}
	return 1;
}

// The radius is divided by the cell size per axis, so radii 0 to 3 give one cell.
int Simulation::CreateWalls(int x, int y, int rx, int ry, int wall, Brush* brush)
{
	if (brush)
	{
		rx = brush->GetRadius().X;
		ry = brush->GetRadius().Y;
	}
	int centreX = x / CELL;
	int centreY = y / CELL;
	for (int cellX = centreX - rx / CELL; cellX <= centreX + rx / CELL; cellX++)
	{
		for (int cellY = centreY - ry / CELL; cellY <= centreY + ry / CELL; cellY++)
		{
			if (!InCellGrid(cellX, cellY))
			{
				continue;
			}
			if (!DrawWallCell(*this, cellX, cellY, wall, x, y))
			{
				return 1;
			}
		}
	}
	return 1;
}

// Steps along the major axis; whenever the minor coordinate steps, the point after the step is drawn
// too, so the line is 4-connected.
void Simulation::CreateWallLine(int x1, int y1, int x2, int y2, int rx, int ry, int wall, Brush* brush)
{
	bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
	if (steep)
	{
		std::swap(x1, y1);
		std::swap(x2, y2);
	}
	if (x1 > x2)
	{
		std::swap(x1, x2);
		std::swap(y1, y2);
	}
	float slope = x1 == x2 ? 0.0f : float(std::abs(y2 - y1)) / float(x2 - x1);
	int step = y1 < y2 ? 1 : -1;
	auto draw = [&](int major, int minor) {
		if (steep)
		{
			CreateWalls(minor, major, rx, ry, wall, brush);
		}
		else
		{
			CreateWalls(major, minor, rx, ry, wall, brush);
		}
	};
	float error = 0.0f;
	int minor = y1;
	for (int major = x1; major <= x2; major++)
	{
		draw(major, minor);
		error += slope;
		if (error >= 0.5f)
		{
			minor += step;
			bool passed = step > 0 ? minor > y2 : minor < y2;
			if (!passed)
			{
				draw(major, minor);
			}
			error -= 1.0f;
		}
	}
}

void Simulation::CreateWallBox(int x1, int y1, int x2, int y2, int wall)
{
	if (x1 > x2)
	{
		std::swap(x1, x2);
	}
	if (y1 > y2)
	{
		std::swap(y1, y2);
	}
	for (int y = y1; y <= y2; y++)
	{
		for (int x = x1; x <= x2; x++)
		{
			CreateWall(x, y, wall);
		}
	}
}

// One call per row segment of cells holding the matched wall; children are started from every pixel
// column of the segment whose cell above or below still holds it.
int Simulation::FloodWalls(int x, int y, int wall, int match)
{
	bool erasing = wall == WL_ERASE || wall == WL_ERASEA;
	if (!InBounds(x, y))
	{
		return (erasing && match == -1) ? 0 : 1;
	}
	int cellX = x / CELL;
	int cellY = y / CELL;
	int current = wallMap[cellY][cellX];
	if (match == -1)
	{
		if (!erasing && current != WL_ERASE)
		{
			return 1;
		}
		if (erasing && current == WL_ERASE)
		{
			return 0;
		}
	}
	else if (current != match)
	{
		return 1;
	}
	// Filling with what the cells already hold would find the same cells again without end.
	uint8_t stored = wall == WL_ERASEA ? uint8_t(WL_ERASE) : uint8_t(wall);
	if (stored == current)
	{
		return 1;
	}

	int left = cellX;
	int right = cellX;
	while (left > 0 && wallMap[cellY][left - 1] == current)
	{
		left--;
	}
	while (right < XCELLS - 1 && wallMap[cellY][right + 1] == current)
	{
		right++;
	}
	for (int column = left; column <= right; column++)
	{
		SetWallCell(*this, column, cellY, wall);
	}

	for (int rowOffset : { -CELL, CELL })
	{
		int childY = y + rowOffset;
		if (childY < 0 || childY >= YRES)
		{
			continue;
		}
		for (int pixelX = left * CELL; pixelX < (right + 1) * CELL; pixelX++)
		{
			if (wallMap[childY / CELL][pixelX / CELL] == current)
			{
				FloodWalls(pixelX, childY, wall, current);
			}
		}
	}
	return 1;
}

void Simulation::ClearArea(int x, int y, int w, int h)
{
	float left = float(x) - 0.5f;
	float right = float(x + w) + 0.5f;
	float top = float(y) - 0.5f;
	float bottom = float(y + h) + 0.5f;
	for (int index = 0; index <= lastParticleIndex; index++)
	{
		const Particle& particle = parts[index];
		if (particle.type && particle.x >= left && particle.x <= right && particle.y >= top && particle.y <= bottom)
		{
			KillPart(index);
		}
	}
	for (int cellX = x / CELL; cellX <= (x + w) / CELL; cellX++)
	{
		for (int cellY = y / CELL; cellY <= (y + h) / CELL; cellY++)
		{
			if (!InCellGrid(cellX, cellY))
			{
				continue;
			}
			if (wallMap[cellY][cellX] == WL_GRVTY)
			{
				gravWallChanged = 1;
			}
			wallMap[cellY][cellX] = WL_ERASE;
			electricityMap[cellY][cellX] = 0;
		}
	}
	RemoveSignsIn(*this, x, y, x + w, y + h, true);
}

// A scan-line fill over open conductive cells. One-cell-wide lines that cross in a plus shape stay
// apart: a run along the horizontal line does not descend into the vertical one, and a one-cell run
// of the vertical line jumps over the horizontal line's row.
void Simulation::ElectrifyWalls(int cx, int cy)
{
	if (!IsOpenCell(*this, cx, cy))
	{
		return;
	}
	int left = cx;
	int right = cx;
	while (IsOpenCell(*this, left - 1, cy))
	{
		left--;
	}
	while (IsOpenCell(*this, right + 1, cy))
	{
		right++;
	}
	for (int column = left; column <= right; column++)
	{
		electricityMap[cy][column] = POWERED_TIMER;
	}

	auto conductive = [this](int cellX, int cellY) { return IsConductiveCell(*this, cellX, cellY); };
	for (int direction : { -1, 1 })
	{
		int next = cy + direction;
		int beyond = cy + 2 * direction;
		int behind = cy - direction;
		if (!InCellGrid(cx, next))
		{
			continue;
		}
		bool crossing = InCellGrid(cx, beyond) && left == right && conductive(left - 1, next) && conductive(left, next) &&
			conductive(left + 1, next) && conductive(left, beyond) && !conductive(left - 1, beyond) &&
			!conductive(left + 1, beyond);
		if (crossing)
		{
			ElectrifyWalls(left, beyond);
			continue;
		}
		for (int column = left; column <= right; column++)
		{
			if (!IsOpenCell(*this, column, next))
			{
				continue;
			}
			bool verticalLineCrossing = left < column && column < right && InCellGrid(column, behind) &&
				!conductive(column - 1, next) && !conductive(column + 1, next) && !conductive(column - 1, behind) &&
				!conductive(column + 1, behind) && conductive(column, behind);
			if (!verticalLineCrossing)
			{
				ElectrifyWalls(column, next);
			}
		}
	}
}

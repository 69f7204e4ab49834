// PSTN: the piston. A line of base pistons grows an arm of PSTN particles that pushes what lies in front of
// it, or takes the arm back and pulls what sticks to its end; lines of FRME move as one block.
#include "simulation/elements/PSTN.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Registers the piston and moves its line when a base piston, one with life 0, finds a trigger
// spark. Act measures the line with WalkLine and hands the cell past the arm to moveStructure,
// which sends frames to MoveFrameBlock and other columns to Push or Pull. countMovable leaves its
// column in the shared stackEntries, so Push has to use it up before anything counts again. Each
// MoveParticle rewrites pmap, so later steps of the same update see the new positions.
void Element::Element_PSTN()
{
	Identifier = "DEFAULT_PT_PSTN";
	Name = "PSTN";
	Colour = 0xAA9999;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Piston, extends and pushes particles.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 0;
	DefaultProperties.temp = 283.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_PSTN::update;
	Graphics = &Element_PSTN::graphics;
	CtypeDraw = &Element_PSTN::ctypeDraw;
}

namespace
{
constexpr int DEFAULT_PUSH_LIMIT = 31;
constexpr int DEFAULT_ARM_LIMIT = 255;
constexpr int TRIGGER_LIFE = 3;
constexpr int MAX_ENTRIES = XRES - 1;
constexpr int FRAME_REACH = 15;
constexpr double STROKE_BASE_TEMPERATURE = 268.15;
constexpr double STROKE_PER_KELVIN = 0.1;
constexpr int ARM_DIMMING = 0x3C;
constexpr int ARM_SHADE = 60;
constexpr int TRIGGER_DX[8] = {-2, -1, 0, 0, 0, 0, 1, 2};
constexpr int TRIGGER_DY[8] = {0, 0, -2, -1, 1, 2, 0, 0};
constexpr int DIRECTION_DX[4] = {-1, 0, 0, 1};
constexpr int DIRECTION_DY[4] = {0, -1, 1, 0};

// One entry per column of the field, shared by the routines: a particle index, or -1 for a free cell. The
// simulation steps on one thread, and every call consumes what it recorded before the next.
int stackEntries[XRES];

enum class Mode
{
	None,
	Extend,
	Retract,
};

bool Outside(int x, int y)
{
	// The cast turns -1 into a huge number, so one comparison per axis rejects negative and too
	// large coordinates alike.
	return unsigned(x) >= unsigned(XRES) || unsigned(y) >= unsigned(YRES);
}

const Particle* ParticleAt(const Simulation& sim, int x, int y)
{
	// The cell is read unchecked, so coordinates that may leave the field have to pass Outside
	// first.
	uint32_t r = sim.pmap[y][x];
	return r ? &sim.parts[PmapIndex(r)] : nullptr;
}

int TypeAt(const Simulation& sim, int x, int y)
{
	return PmapType(sim.pmap[y][x]);
}

// A frame with tmp 0 drags what sticks to its front.
bool IsStickyFrame(const Simulation& sim, int x, int y)
{
	const Particle* frame = ParticleAt(sim, x, y);
	return frame && !frame->tmp;
}

// Moves particle i by (ox, oy) cells from its rounded position, keeping everything else.
void MoveParticle(Simulation& sim, int i, int ox, int oy)
{
	Particle& particle = sim.parts[i];
	int x = int(particle.x + 0.5f);
	int y = int(particle.y + 0.5f);
	// The old cell is emptied before the new one is written, so a move by zero cells keeps its
	// entry. The target's entry is overwritten, which is why callers move particles in an order
	// that has vacated it.
	sim.pmap[y][x] = 0;
	x += ox;
	y += oy;
	particle.x = float(x);
	particle.y = float(y);
	sim.pmap[y][x] = PmapEntry(i, particle.type);
}

void KillAt(Simulation& sim, int x, int y)
{
	uint32_t r = sim.pmap[y][x];
	if (r)
	{
		sim.KillPart(PmapIndex(r));
	}
}

// Removes the last amount cells of the arm behind (x, y).
void RemoveArmEnd(Simulation& sim, int x, int y, int dx, int dy, int amount)
{
	for (int k = 1; k <= amount; k++)
	{
		KillAt(sim, x - k * dx, y - k * dy);
	}
}

Mode TriggerMode(const Simulation& sim, int x, int y)
{
	Mode mode = Mode::None;
	for (int k = 0; k < 8; k++)
	{
		const Particle* spark = ParticleAt(sim, x + TRIGGER_DX[k], y + TRIGGER_DY[k]);
		if (spark && spark->type == PT_SPRK && spark->life == TRIGGER_LIFE)
		{
			// The loop does not stop at a match: with several trigger sparks the last in table
			// order decides, so one at x + 2 overrides one at x - 2.
			mode = spark->ctype == PT_PSCN ? Mode::Extend : Mode::Retract;
		}
	}
	return mode;
}

// What one base piston adds to the stroke; temperatures from saves and scripts may be anything.
int64_t StrokeOf(float temperature)
{
	// The default 283.15 K gives floor(1.5) = 1 cell and 293.15 K gives 2; below 268.15 K the
	// result is negative and shortens the stroke.
	double stroke = std::floor((double(temperature) - STROKE_BASE_TEMPERATURE) * STROKE_PER_KELVIN);
	// NaN alone differs from itself. It has to leave here, because converting it to an integer is
	// undefined.
	if (!(stroke == stroke))
	{
		return 0;
	}
	return int64_t(std::clamp(stroke, double(std::numeric_limits<int32_t>::min()),
		double(std::numeric_limits<int32_t>::max())));
}

struct Line
{
	int64_t strokeSum;
	int armCount;
	int endX, endY;
};

// Walks the base pistons and the arm from (x, y) along (dx, dy); false when the walk runs off the field.
bool WalkLine(const Simulation& sim, int x, int y, int dx, int dy, const Particle& piston, Line& line)
{
	// The sum starts at -1, so three base pistons at the default temperature give -1 + 3 = 2
	// cells.
	line = {-1, 0, x, y};
	for (int offset = 0;; offset++)
	{
		const Particle* particle = ParticleAt(sim, line.endX, line.endY);
		bool isPiston = particle && particle->type == PT_PSTN;
		if (isPiston && particle->life)
		{
			line.armCount++;
		}
		else if (isPiston && line.armCount > 0)
		{
			// A base piston met after arm cells ends the line: its temperature is not added, and
			// its cell counts as the one past the arm.
			return true;
		}
		else if (isPiston)
		{
			line.strokeSum += StrokeOf(particle->temp);
		}
		else if (!offset)
		{
			// If pmap shows something else on the starting cell, the triggered piston still adds
			// its own stroke.
			line.strokeSum += StrokeOf(piston.temp);
		}
		else
		{
			return true;
		}
		line.endX += dx;
		line.endY += dy;
		if (Outside(line.endX, line.endY))
		{
			return false;
		}
	}
}

uint32_t DimmedColour(uint32_t colour)
{
	// The top byte is kept and the other three are dimmed separately: 0xFF804020 becomes
	// 0xFF440400, the last byte stopping at 0 instead of borrowing from its neighbour.
	uint32_t result = colour & 0xFF000000;
	for (int shift = 0; shift < 24; shift += 8)
	{
		int byte = int((colour >> shift) & 0xFF);
		result |= uint32_t(std::max(byte - ARM_DIMMING, 0)) << shift;
	}
	return result;
}

void GrowArm(Simulation& sim, const Particle& piston, const Line& line, int dx, int dy, int length)
{
	for (int m = 0; m < length; m++)
	{
		int segment = sim.CreatePart(-3, line.endX + m * dx, line.endY + m * dy, PT_PSTN);
		if (segment < 0)
		{
			continue;
		}
		// Nonzero life marks an arm cell: WalkLine counts it as arm, and update returns at once
		// for it.
		sim.parts[segment].life = 1;
		if (piston.dcolour)
		{
			sim.parts[segment].dcolour = DimmedColour(piston.dcolour);
		}
	}
}

// True when the line in this direction acted.
bool Act(Simulation& sim, const Particle& piston, int x, int y, int dx, int dy, Mode mode)
{
	int pushLimit = piston.tmp ? piston.tmp : DEFAULT_PUSH_LIMIT;
	int armLimit = piston.tmp2 ? piston.tmp2 : DEFAULT_ARM_LIMIT;
	Line line;
	if (!WalkLine(sim, x, y, dx, dy, piston, line))
	{
		return false;
	}
	if (mode == Mode::Retract)
	{
		// The arm gives back at most its own length: a stroke of 7 on an arm of 5 removes 5. With
		// no arm or no positive stroke, update goes on to the next direction.
		int64_t amount = std::min<int64_t>(line.strokeSum, line.armCount);
		if (!line.armCount || amount <= 0)
		{
			return false;
		}
		Element_PSTN::moveStructure(&sim, line.endX, line.endY, dx, dy, pushLimit, int(amount), true, piston.ctype,
			true, 0);
		return true;
	}
	// With a limit of 255, an arm of 250 and a stroke of 10, only 5 cells are added. An arm
	// already past its limit gives a negative amount and does not act.
	int64_t amount = line.strokeSum + line.armCount <= armLimit ? line.strokeSum : int64_t(armLimit) - line.armCount;
	if (amount <= 0)
	{
		return false;
	}
	int moved = Element_PSTN::moveStructure(&sim, line.endX, line.endY, dx, dy, pushLimit, int(amount), false,
		piston.ctype, true, 0);
	if (!moved)
	{
		return false;
	}
	// The arm grows after the push and only by the distance moved, since the new segments fill the
	// cells the push has freed.
	GrowArm(sim, piston, line, dx, dy, moved);
	return true;
}

// The frame line through (x, y) across the arm moves by the least room any of its cells has.
int MoveFrameBlock(Simulation& sim, int x, int y, int dx, int dy, int pushLimit, int amount, bool retract, int block)
{
	int mx = retract ? -dx : dx;
	int my = retract ? -dy : dy;
	int px = dx ? 0 : 1;
	int py = dx ? 1 : 0;
	int sides[2] = {};
	for (int side = 0; side < 2; side++)
	{
		int sign = side ? -1 : 1;
		// The centre column is measured once, with the first side. Retraction leaves it out,
		// because the arm still stands behind it and would make its room 0.
		int c = side || retract ? 1 : 0;
		for (; c < FRAME_REACH; c++)
		{
			int cx = x + sign * c * px;
			int cy = y + sign * c * py;
			if (Outside(cx, cy) || TypeAt(sim, cx, cy) != PT_FRME)
			{
				break;
			}
			if (amount > 0)
			{
				// The tightest column sets the distance for the whole frame, which keeps it
				// straight: rooms of 4, 2 and 3 cells give 2.
				amount = std::min(amount,
					Element_PSTN::countMovable(&sim, cx, cy, mx, my, pushLimit, amount, retract, block).freeCells);
			}
		}
		sides[side] = c;
	}
	// Moving waits until both sides are measured, because each move changes the pmap that
	// measuring reads. Depth 1 keeps moveStructure from entering this routine again and Pull from
	// removing arm cells.
	for (int side = 0; side < 2; side++)
	{
		int sign = side ? -1 : 1;
		for (int c = 1; c < sides[side]; c++)
		{
			int cx = x + sign * c * px;
			int cy = y + sign * c * py;
			Element_PSTN::moveStructure(&sim, cx, cy, dx, dy, pushLimit, amount, retract, block,
				IsStickyFrame(sim, cx, cy), 1);
		}
	}
	// The arm end goes first, since the centre column moves back into those cells.
	if (retract && amount > 0)
	{
		RemoveArmEnd(sim, x, y, dx, dy, amount);
	}
	return Element_PSTN::moveStructure(&sim, x, y, dx, dy, pushLimit, amount, retract, block, IsStickyFrame(sim, x, y),
		1);
}

int Pull(Simulation& sim, int x, int y, int dx, int dy, int pushLimit, int amount, int block, bool sticky, int depth)
{
	// This comes before the checks below, so the arm shortens even when there is nothing to pull.
	if (!depth && amount > 0)
	{
		RemoveArmEnd(sim, x, y, dx, dy, amount);
	}
	if (pushLimit <= 0 || Outside(x, y) || !sim.pmap[y][x])
	{
		return 0;
	}
	int chainLimit = std::min(pushLimit, MAX_ENTRIES);
	int taken = 0;
	for (int cx = x, cy = y; taken < chainLimit && !Outside(cx, cy); cx += dx, cy += dy)
	{
		uint32_t r = sim.pmap[cy][cx];
		if (!r || PmapType(r) == block || (PmapType(r) != PT_FRME && !sticky))
		{
			break;
		}
		stackEntries[taken++] = PmapIndex(r);
	}
	if (!taken)
	{
		return 0;
	}
	// The nearest particle moves first, so each one lands on a cell left by the arm or by a
	// particle moved before it.
	for (int k = 0; k < taken; k++)
	{
		MoveParticle(sim, stackEntries[k], -amount * dx, -amount * dy);
	}
	return amount;
}

int Push(Simulation& sim, int x, int y, int dx, int dy, int pushLimit, int amount, int block)
{
	// Without this return, countMovable would still record one free cell for an amount of 0, and
	// the column would move by one.
	if (amount <= 0)
	{
		return 0;
	}
	Element_PSTN::MovableCount count = Element_PSTN::countMovable(&sim, x, y, dx, dy, pushLimit, amount, false, block);
	int freeCells = 0;
	// From the far end back, each particle moves by the free cells found beyond it, which closes
	// the gaps. For A, free, B, free and an amount of 2, B moves 1 and A moves 2.
	for (int k = count.particles + count.freeCells - 1; k >= 0; k--)
	{
		if (stackEntries[k] < 0)
		{
			freeCells++;
		}
		else if (freeCells)
		{
			MoveParticle(sim, stackEntries[k], freeCells * dx, freeCells * dy);
		}
	}
	return freeCells;
}
}

int Element_PSTN::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	const Particle& piston = parts[i];
	if (piston.life)
	{
		return 0;
	}
	Mode mode = TriggerMode(*sim, x, y);
	if (mode == Mode::None)
	{
		return 0;
	}
	for (int d = 0; d < 4; d++)
	{
		int dx = DIRECTION_DX[d];
		int dy = DIRECTION_DY[d];
		const Particle* next = ParticleAt(*sim, x + dx, y + dy);
		// A line needs a second base piston next to the triggered one. The first direction that
		// acts ends the update.
		if (!next || next->type != PT_PSTN || next->life)
		{
			continue;
		}
		if (Act(*sim, piston, x, y, dx, dy, mode))
		{
			return 0;
		}
	}
	return 0;
}

Element_PSTN::MovableCount Element_PSTN::countMovable(Simulation* sim, int x, int y, int dx, int dy, int pushLimit,
	int amount, bool retract, int block)
{
	int64_t reach = int64_t(pushLimit) + amount;
	if (reach <= 0 || Outside(x, y))
	{
		return {0, 0};
	}
	int k = 0;
	int freeCells = 0;
	for (int cx = x, cy = y;; cx += dx, cy += dy)
	{
		if (Outside(cx, cy) || sim->IsWallBlocking(cx, cy, 0))
		{
			break;
		}
		uint32_t r = sim->pmap[cy][cx];
		if (block && r && PmapType(r) == block)
		{
			break;
		}
		if (!r)
		{
			stackEntries[k++] = -1;
			if (++freeCells >= amount)
			{
				break;
			}
		}
		else
		{
			// With a push limit of 2, a column of three particles stops at the third with no free
			// cell recorded, so Push moves nothing.
			if (k - freeCells >= pushLimit)
			{
				break;
			}
			// Retraction measures only the room behind a frame: the frame on the starting cell is
			// accepted, and any other particle ends the count.
			if (retract && !(PmapType(r) == PT_FRME && cx == x && cy == y))
			{
				break;
			}
			stackEntries[k++] = PmapIndex(r);
		}
		// The first limit keeps the index inside stackEntries, whatever push limit and amount the
		// piston's fields ask for.
		if (k >= MAX_ENTRIES || k >= reach)
		{
			break;
		}
	}
	return {k - freeCells, freeCells};
}

int Element_PSTN::moveStructure(Simulation* sim, int x, int y, int dx, int dy, int pushLimit, int amount,
	bool retract, int block, bool sticky, int depth)
{
	if (!depth && !Outside(x, y) && TypeAt(*sim, x, y) == PT_FRME)
	{
		return MoveFrameBlock(*sim, x, y, dx, dy, pushLimit, amount, retract, block);
	}
	if (retract)
	{
		return Pull(*sim, x, y, dx, dy, pushLimit, amount, block, sticky, depth);
	}
	return Push(*sim, x, y, dx, dy, pushLimit, amount, block);
}

int Element_PSTN::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int&, int&,
	int&, int&, int&)
{
	if (particle->life)
	{
		colr -= ARM_SHADE;
		colg -= ARM_SHADE;
	}
	return 0;
}

bool Element_PSTN::ctypeDraw(Simulation* sim, int i, int t, int v)
{
	if (t == PT_FRME)
	{
		return false;
	}
	return Element::ctypeDrawPlain(sim, i, t, v);
}

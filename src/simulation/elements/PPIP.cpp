// PPIP: the powered pipe, which shares PIPE's callbacks, and the flood of its power-state marks.
#include "simulation/elements/PPIP.h"

#include <array>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/PIPE.h"

void Element::Element_PPIP()
{
	Identifier = "DEFAULT_PT_PPIP";
	Name = "PPIP";
	Colour = 0x444466;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_LIFE_DEC;
	Description = "Powered version of PIPE, use PSCN/NSCN to Activate/Deactivate.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.95f;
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
	DefaultProperties.temp = 273.15f;
	DefaultProperties.life = 60;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_PIPE::update;
	Graphics = &Element_PIPE::graphics;
}

namespace
{
constexpr uint32_t PSCN_MARK = 0x80000000;
constexpr uint32_t NSCN_MARK = 0x40000000;
constexpr uint32_t INST_MARK = 0x20000000;
constexpr int LEFTMOST_SPAN_X = 3;
constexpr int RIGHTMOST_SPAN_X = 608;
constexpr int TOP_SPAN_Y = 4;
constexpr int BOTTOM_SPAN_Y = 378;

uint32_t MarkOf(int ct)
{
	switch (ct)
	{
	case PT_PSCN:
		return PSCN_MARK;
	case PT_NSCN:
		return NSCN_MARK;
	case PT_INST:
		return INST_MARK;
	default:
		return 0;
	}
}

class Flood
{
public:
	Flood(Simulation& sim, uint32_t mark) : sim(sim), mark(mark), stack(sim.pipeFloodStack.get())
	{
	}

	bool IsUnmarkedPipe(int x, int y) const
	{
		uint32_t entry = sim.pmap[y][x];
		return PmapType(entry) == PT_PPIP && !(uint32_t(sim.parts[PmapIndex(entry)].tmp) & mark);
	}

	// Marks the region span by span; a full stack ends it with the marks set so far. A pixel goes on the stack only
	// while unmarked, and marks are set span by span, so a popped pixel that is marked already lies in a span marked
	// whole (the span from any pixel lies inside the span of every pixel it was marked with): marking it again would
	// change nothing. Its rows are still pushed, as they decide when the stack is full.
	void Run(int x, int y)
	{
		while (true)
		{
			bool marked = uint32_t(sim.parts[PmapIndex(sim.pmap[y][x])].tmp) & mark;
			int x1;
			int x2;
			FindSpan(x, y, x1, x2);
			if (!marked)
			{
				MarkSpan(x1, x2, y);
			}
			if (y > TOP_SPAN_Y && !PushRow(x1, x2, y - 1))
			{
				return;
			}
			if (y <= BOTTOM_SPAN_Y && !PushRow(x1, x2, y + 1))
			{
				return;
			}
			if (size == 0)
			{
				return;
			}
			size--;
			x = stack[size][0];
			y = stack[size][1];
		}
	}

	bool changed = false;

private:
	// Pixels of a row, from first to last; empty when first > last.
	struct Range
	{
		int first = 1;
		int last = 0;

		bool Holds(int x1, int x2) const
		{
			return first <= x1 && x2 <= last;
		}
	};

	// The map does not change during a flood, so the span from a pixel inside the span bounds is the run of pipe
	// around it within those bounds, the same for every pixel of the run: each row keeps the last one found.
	void FindSpan(int x, int y, int& x1, int& x2)
	{
		bool inside = x >= LEFTMOST_SPAN_X && x <= RIGHTMOST_SPAN_X;
		if (inside && spans[y].Holds(x, x))
		{
			x1 = spans[y].first;
			x2 = spans[y].last;
			return;
		}
		x1 = x;
		x2 = x;
		while (x1 > LEFTMOST_SPAN_X && PmapType(sim.pmap[y][x1 - 1]) == PT_PPIP)
		{
			x1--;
		}
		while (x2 < RIGHTMOST_SPAN_X && PmapType(sim.pmap[y][x2 + 1]) == PT_PPIP)
		{
			x2++;
		}
		if (inside)
		{
			spans[y] = {x1, x2};
		}
	}

	void MarkSpan(int x1, int x2, int y)
	{
		for (int xx = x1; xx <= x2; xx++)
		{
			Particle& pipe = sim.parts[PmapIndex(sim.pmap[y][xx])];
			if (!(uint32_t(pipe.tmp) & mark))
			{
				changed = true;
			}
			pipe.tmp = int32_t(uint32_t(pipe.tmp) | mark);
		}
	}

	// Every qualifying pixel is pushed by itself; false once the stack holds more than it may. Marks are only ever
	// added, so a stretch of row that held no unmarked pipe holds none later in the flood: each row keeps the last.
	bool PushRow(int x1, int x2, int y)
	{
		if (settled[y].Holds(x1 - 1, x2 + 1))
		{
			return true;
		}
		int pushed = size;
		for (int xx = x1 - 1; xx <= x2 + 1; xx++)
		{
			if (!IsUnmarkedPipe(xx, y))
			{
				continue;
			}
			stack[size][0] = uint16_t(xx);
			stack[size][1] = uint16_t(y);
			size++;
			if (size >= Element_PPIP::FLOOD_STACK_ENTRIES)
			{
				return false;
			}
		}
		if (size == pushed)
		{
			settled[y] = {x1 - 1, x2 + 1};
		}
		return true;
	}

	Simulation& sim;
	uint32_t mark;
	uint16_t (*stack)[2];
	int size = 0;
	std::array<Range, YRES> spans;
	std::array<Range, YRES> settled;
};
}

void Element_PPIP::floodPowerState(Simulation* sim, int x, int y, int ct)
{
	uint32_t mark = MarkOf(ct);
	if (!mark || !Simulation::InBounds(x, y))
	{
		return;
	}
	Flood flood(*sim, mark);
	if (!flood.IsUnmarkedPipe(x, y))
	{
		return;
	}
	flood.Run(x, y);
	if (flood.changed)
	{
		sim->powerStateChanged = 1;
	}
}

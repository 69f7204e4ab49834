// The FILT lines that carry numbers between devices.
#include "simulation/elements/FilterLine.h"

#include "simulation/Simulation.h"

// Follows each neighbouring FILT outwards in its own direction, overwriting ctype along the way.
// Only the walk checks bounds, so (x, y) itself must lie off the field's edge.
void WriteFilterLines(Simulation* sim, int x, int y, int32_t number)
{
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if ((!dx && !dy) || PmapType(sim->pmap[y + dy][x + dx]) != PT_FILT)
			{
				continue;
			}
			for (int px = x + dx, py = y + dy; Simulation::InBounds(px, py) && PmapType(sim->pmap[py][px]) == PT_FILT;
				px += dx, py += dy)
			{
				sim->parts[PmapIndex(sim->pmap[py][px])].ctype = number;
			}
		}
	}
}

// The NGRV tool: puts a short-lasting negative mass into the Newtonian gravity field.
#include "simulation/Simulation.h"
#include "simulation/SimulationTool.h"

namespace Tool_NGRV
{
// Mass per cell at strength 1. The core empties the mass map at every gravity exchange, so the well
// lasts only while the tool is applied, and every pixel of a cell writes the same value.
constexpr float MASS = -5.0f;

static int perform(Simulation* sim, Particle*, int x, int y, int, int, float strength)
{
	sim->gravityMassMap[y / CELL][x / CELL] = MASS * strength;
	return 1;
}
}

void SimulationTool::Tool_NGRV()
{
	Identifier = "DEFAULT_TOOL_NGRV";
	Name = "NGRV";
	Colour = 0xAACCFF;
	Description = "Creates a short-lasting negative gravity well.";
	Perform = &::Tool_NGRV::perform;
}

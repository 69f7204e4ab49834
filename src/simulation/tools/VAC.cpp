// The VAC tool: lowers the air pressure of the cell under each pixel of the brush.
#include "simulation/Simulation.h"
#include "simulation/SimulationTool.h"
#include "simulation/tools/ToolLimits.h"

namespace Tool_VAC
{
// Pressure per pixel and application at strength 1.
constexpr float PRESSURE_STEP = 0.05f;

static int perform(Simulation* sim, Particle*, int x, int y, int, int, float strength)
{
	float& pressure = sim->pressureMap[y / CELL][x / CELL];
	pressure = ClampToAirLimit(pressure - PRESSURE_STEP * strength);
	return 1;
}
}

void SimulationTool::Tool_VAC()
{
	Identifier = "DEFAULT_TOOL_VAC";
	Name = "VAC";
	Colour = 0x303030;
	Description = "Vacuum, reduces air pressure.";
	Perform = &::Tool_VAC::perform;
}

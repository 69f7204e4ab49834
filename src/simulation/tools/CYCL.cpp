// The CYCL tool: turns the air around the centre of the application, clockwise on screen.
#include "simulation/Simulation.h"
#include "simulation/SimulationTool.h"
#include "simulation/tools/ToolLimits.h"

#include <cmath>

namespace Tool_CYCL
{
// Length of the velocity added to a cell per application at strength 1.
constexpr float PUSH = 0.0625f;

// Only the top-left pixel of each cell acts, so a cell is pushed once per application however many
// of its pixels the brush covers. The push (dy, -dx) / d is perpendicular to the line to the centre.
static int perform(Simulation* sim, Particle*, int x, int y, int relX, int relY, float strength)
{
	if ((x | y) & (CELL - 1))
	{
		return 1;
	}
	if (x == relX && y == relY)
	{
		return 1;
	}
	float dx = float(relX - x);
	float dy = float(relY - y);
	float distance = std::sqrt(dx * dx + dy * dy);
	float push = PUSH * strength;
	float& velocityX = sim->velocityXMap[y / CELL][x / CELL];
	float& velocityY = sim->velocityYMap[y / CELL][x / CELL];
	velocityX += push * dy / distance;
	velocityY -= push * dx / distance;
	velocityX = ClampToAirLimit(velocityX);
	velocityY = ClampToAirLimit(velocityY);
	return 1;
}
}

void SimulationTool::Tool_CYCL()
{
	Identifier = "DEFAULT_TOOL_CYCL";
	Name = "CYCL";
	Colour = 0x132F5B;
	Description = "Cyclone, produces swirling air currents";
	Perform = &::Tool_CYCL::perform;
}

// The HEAT tool: heats the particle under the brush.
#include "simulation/SimulationTool.h"
#include "simulation/tools/ToolLimits.h"

namespace Tool_HEAT
{
// Raises a particle's temperature by twice the strength, or a tenth of it for PUMP and GPMP,
// within the temperature limits; without a particle it returns 0.
static int perform(Simulation*, Particle* cpart, int, int, int, int, float strength)
{
	if (!cpart)
	{
		return 0;
	}
	SetToolTemperature(*cpart, cpart->temp + TemperatureToolStep(cpart->type, strength));
	return 1;
}
}

void SimulationTool::Tool_HEAT()
{
	Identifier = "DEFAULT_TOOL_HEAT";
	Name = "HEAT";
	Colour = 0xFFDD00;
	Description = "Heats the targeted element.";
	Perform = &::Tool_HEAT::perform;
}

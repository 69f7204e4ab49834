// The graphics routines whose inputs the routine memo knows.
#include "graphics/RendererRoutineMemo.h"

#include "simulation/elements/FIRE.h"
#include "simulation/elements/GLOW.h"
#include "simulation/elements/LIFE.h"
#include "simulation/elements/PLSM.h"

namespace renderer
{
// Fire and plasma take their colour from the renderer's gradient tables by life alone; those tables do not
// change during a frame.
RoutineInputs InputsOfRoutine(GraphicsCallback routine)
{
	if (routine == &Element_FIRE::graphics || routine == &Element_PLSM::graphics)
	{
		return RoutineInputs::Life;
	}
	if (routine == &Element_LIFE::graphics)
	{
		return RoutineInputs::RuleAndState;
	}
	if (routine == &Element_GLOW::graphics)
	{
		return RoutineInputs::TemperaturePressureAndSpeed;
	}
	return RoutineInputs::Unknown;
}
}

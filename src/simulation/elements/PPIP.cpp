// PPIP: the per-thread power-state flag and the sparks' entry point. The element's definition and callbacks
// are not written yet, so no pipe can be in the field and the flood has nothing to mark.
#include "simulation/elements/PPIP.h"

thread_local int Element_PPIP::powerStateChanged = 0;

void Element_PPIP::floodPowerState(Simulation*, int, int, int)
{
}

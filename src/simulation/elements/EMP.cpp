// EMP: the pulse entry point. The element itself is not defined yet, so no EMP particle can be set off and
// the pulse has nothing to act on.
#include "simulation/elements/EMP.h"

void Element_EMP::applyPulse(Simulation*, int)
{
}

// PPIP: the process-wide power-state flag. The element's definition and callbacks are not written yet.
#include "simulation/elements/PPIP.h"

thread_local int Element_PPIP::powerStateChanged = 0;

// The update hooks: the new executable replaced the old one whole, so nothing is left to finish or undo.
#include "client/UpdateHooks.h"

int FinishUpdate()
{
	return 0;
}

void CleanUpUpdate()
{
}

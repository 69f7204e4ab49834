/*
 * Supplies the default key handler, which lets every key through.
 */
#include "debug/DebugInfo.h"

bool DebugInfo::KeyPress(int, int, bool, bool, bool, ui::Point)
{
	return true;
}

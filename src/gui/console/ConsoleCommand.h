// ConsoleCommand: one line entered in the console with what running it gave.
#pragma once

#include "common/String.h"

struct ConsoleCommand
{
	String command;
	// The interpreter's result code; 0 for lines loaded from the preferences.
	int returnStatus = 0;
	// The result text; empty for loaded lines.
	String returnValue;
};

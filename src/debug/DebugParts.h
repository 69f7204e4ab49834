// The map of particle slots in use, one pixel per slot over the field, with a cross at the highest one.
#pragma once

#include "debug/DebugInfo.h"

class Simulation;

class DebugParts : public DebugInfo
{
public:
	DebugParts(int id, Simulation *sim);
	void Draw() override;

private:
	Simulation *sim;
};

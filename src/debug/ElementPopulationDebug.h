// Bars of the population of every enabled element, scaled to a slowly following maximum.
#pragma once

#include "debug/DebugInfo.h"

class Simulation;

class ElementPopulationDebug : public DebugInfo
{
public:
	ElementPopulationDebug(int id, Simulation *sim);
	void Draw() override;

	float GetMaxAverage() const
	{
		return maxAverage;
	}

private:
	Simulation *sim;
	float maxAverage = 255.0f;
};

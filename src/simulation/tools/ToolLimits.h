// The limits and the temperature step that several simulation tools share.
#pragma once

#include "simulation/ElementNumbers.h"
#include "simulation/Particle.h"
#include "simulation/SimulationConfig.h"

// Pressure and air velocities stay within plus and minus this.
constexpr float TOOL_AIR_LIMIT = 256.0f;

inline float ClampToAirLimit(float value)
{
	if (value > TOOL_AIR_LIMIT)
	{
		return TOOL_AIR_LIMIT;
	}
	if (value < -TOOL_AIR_LIMIT)
	{
		return -TOOL_AIR_LIMIT;
	}
	return value;
}

// PUMP and GPMP use their temperature as a setting, so the temperature tools move it in tenths for them.
inline float TemperatureToolStep(int type, float strength)
{
	constexpr float SETTING_STEP = 0.1f;
	if (type == PT_PUMP || type == PT_GPMP)
	{
		return strength * SETTING_STEP;
	}
	return strength + strength;
}

inline void SetToolTemperature(Particle &particle, float temperature)
{
	if (temperature > MAX_TEMP)
	{
		particle.temp = MAX_TEMP;
	}
	else if (temperature < MIN_TEMP)
	{
		particle.temp = MIN_TEMP;
	}
	else
	{
		particle.temp = temperature;
	}
}

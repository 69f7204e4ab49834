// PSNS: the pressure sensor, comparing its cell's pressure with its temperature in degrees Celsius.
#include "simulation/elements/PSNS.h"

#include <cmath>

#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/FilterLine.h"
#include "simulation/elements/SensorSpark.h"

// Registers the sensor and, on each update, reads the pressure of the air cell that holds it. The
// field tmp picks what follows: sparking nearby conductors when the pressure is above or below the
// threshold, or writing the pressure as a number into FILT lines. Other tmp values do nothing.
void Element::Element_PSNS()
{
	Identifier = "DEFAULT_PT_PSNS";
	Name = "PSNS";
	Description = "Pressure sensor, creates a spark when the pressure is greater than its temperature.";
	Colour = 0xDB2020;
	MenuSection = SC_SENSOR;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.96f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_PSNS::update;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 277.15f;
}

namespace
{
constexpr int FIRE_WHEN_GREATER = 0;
constexpr int WRITE_TO_FILT = 1;
constexpr int FIRE_WHEN_SMALLER = 2;
constexpr float CELSIUS_OFFSET = 273.15f;
// Pressures -256..256 become FILT numbers 0..512.
constexpr uint32_t PRESSURE_NUMBER_BASE = 0x10000100;
}

int Element_PSNS::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& self = parts[i];
	float pressure = sim->pressureMap[y / CELL][x / CELL];
	// The default 277.15 K gives a threshold of about 4. Both comparisons are strict, so a
	// pressure equal to the threshold does not fire in either mode.
	float threshold = self.temp - CELSIUS_OFFSET;
	bool fires = (self.tmp == FIRE_WHEN_GREATER && pressure > threshold) ||
		(self.tmp == FIRE_WHEN_SMALLER && pressure < threshold);
	if (fires)
	{
		self.life = 0;
		SparkConductorsAround(sim, i, x, y);
	}
	if (self.tmp == WRITE_TO_FILT)
	{
		self.life = 0;
		// Rounding comes before truncation, so 3.6 is written as 4, giving 0x10000104. A negative
		// pressure wraps in unsigned arithmetic and still lands right: -256 gives 0x10000000.
		WriteFilterLines(sim, x, y, int32_t(PRESSURE_NUMBER_BASE + uint32_t(TruncateToInt(std::round(pressure)))));
	}
	return 0;
}

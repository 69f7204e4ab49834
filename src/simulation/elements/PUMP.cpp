// PUMP: the powered pump; life 10 is on, 1..9 switching off, 0 off.
#include "simulation/elements/PUMP.h"

#include <algorithm>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Registers the pump and drives the air pressure while its life is 10, either from its own
// temperature or, with tmp 1, from numbers held by adjacent FILT. Each running pump then looks at
// the pumps within two cells and passes the switching state on through life, so a connected group
// turns on or off as a wave.
void Element::Element_PUMP()
{
	Identifier = "DEFAULT_PT_PUMP";
	Name = "PUMP";
	Description = "Pressure pump. Changes pressure to its temp when activated. (use HEAT/COOL).";
	Colour = 0x0A0A3B;
	MenuSection = SC_POWERED;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 10;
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
	Update = &Element_PUMP::update;
	Graphics = &Element_PUMP::graphics;
	DefaultProperties.life = 10;
	DefaultProperties.temp = 273.15f;
}

namespace
{
constexpr int POWER_ON = 10;
constexpr int TURNING_OFF = 9;
constexpr float TEMPERATURE_MAX = 529.15f;
constexpr float TEMPERATURE_MIN = 17.15f;
constexpr int FILT_MODE = 1;
constexpr int32_t FILT_NUMBER_MIN = 0x10000000;
constexpr int32_t FILT_NUMBER_MAX = 0x10000000 + 512;
constexpr int32_t PRESSURE_NUMBER_ZERO = 0x10000100;
constexpr double CELSIUS_OFFSET = 273.15;
constexpr double PUMPING_SHARE = 0.1;
constexpr int SPREAD_RADIUS = 2;
constexpr int GLOW_STEP = 19;

void PressureFromFilt(Simulation* sim, int x, int y)
{
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			uint32_t entry = sim->pmap[y + dy][x + dx];
			if (PmapType(entry) != PT_FILT)
			{
				continue;
			}
			int32_t number = sim->parts[PmapIndex(entry)].ctype;
			// These are the numbers PSNS writes: 0x10000105 stands for pressure 5. The comparison
			// is signed, so a ctype with its top bit set is negative and is skipped.
			if (number >= FILT_NUMBER_MIN && number <= FILT_NUMBER_MAX)
			{
				// The pressure is set at the FILT's own position, which may lie in a different air
				// cell from the pump.
				sim->pressureMap[(y + dy) / CELL][(x + dx) / CELL] = float(number - PRESSURE_NUMBER_ZERO);
			}
		}
	}
}

void PumpToward(float& pressure, float temperature)
{
	// Each call closes a tenth of the gap to the temperature in Celsius: at 283.15 K, pressure 0
	// becomes 1, then 1.9.
	pressure = float(double(pressure) + (double(temperature) - double(pressure) - CELSIUS_OFFSET) * PUMPING_SHARE);
}

void PressureFromTemperature(Simulation* sim, int x, int y, float temperature)
{
	int cx = x / CELL;
	int cy = y / CELL;
	// The air cell and its four direct neighbours are pumped, so the pump must not stand in an
	// outermost air cell.
	PumpToward(sim->pressureMap[cy][cx - 1], temperature);
	PumpToward(sim->pressureMap[cy - 1][cx], temperature);
	PumpToward(sim->pressureMap[cy][cx], temperature);
	PumpToward(sim->pressureMap[cy + 1][cx], temperature);
	PumpToward(sim->pressureMap[cy][cx + 1], temperature);
}
}

int Element_PUMP::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	if (self.life != POWER_ON)
	{
		if (self.life > 0)
		{
			self.life--;
		}
		return 0;
	}
	// The two limits keep the target pressure between -256 and 256.
	if (self.temp >= TEMPERATURE_MAX)
	{
		self.temp = TEMPERATURE_MAX;
	}
	if (self.temp <= TEMPERATURE_MIN)
	{
		self.temp = TEMPERATURE_MIN;
	}
	if (self.tmp == FILT_MODE)
	{
		PressureFromFilt(sim, x, y);
	}
	else
	{
		PressureFromTemperature(sim, x, y, self.temp);
	}
	for (int dx = -SPREAD_RADIUS; dx <= SPREAD_RADIUS; dx++)
	{
		for (int dy = -SPREAD_RADIUS; dy <= SPREAD_RADIUS; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((!dx && !dy) || PmapType(entry) != PT_PUMP)
			{
				continue;
			}
			Particle& other = parts[PmapIndex(entry)];
			// A neighbour that is switching off pulls this pump down to 9, while one at 0 is
			// switched on. A pump counting down cannot be switched on again until it reaches 0, so
			// the off wave is not undone at once by pumps still running.
			if (other.life >= 1 && other.life <= TURNING_OFF)
			{
				self.life = TURNING_OFF;
			}
			else if (other.life == 0)
			{
				other.life = POWER_ON;
			}
		}
	}
	return 0;
}

int Element_PUMP::graphics(Renderer*, Particle* particle, int, int, int&, int&, int&, int&, int& colb, int&, int&,
	int&, int&)
{
	// A running pump adds 190 to its blue of 59, giving 249; the cap keeps a life above 10 from
	// adding more.
	colb += std::min(particle->life, POWER_ON) * GLOW_STEP;
	return 0;
}

// RFRG: refrigerant gas, which heats up under pressure and liquefies into RFGL.
#include "simulation/elements/RFRG.h"

#include <bit>

#include "common/Maths.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_RFRG()
{
	Identifier = "DEFAULT_PT_RFRG";
	Name = "RFRG";
	Description = "Refrigerant. Heats up and liquefies under pressure.";
	Colour = 0x72D2D4;
	MenuSection = SC_GAS;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_GAS | PROP_DEADLY;
	Advection = 1.2f;
	AirDrag = 0.0f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Gravity = 0.0f;
	NewtonianGravity = 1.0f;
	Diffusion = 1.3f;
	HotAir = 0.0001f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 1;
	HeatConduct = 3;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = 2.0f;
	HighPressureTransition = PT_RFGL;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_RFRG::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
// The pressure offset that makes the ratio of two pressures positive over the whole range of the air model.
constexpr float PRESSURE_OFFSET = 257.0f;
}

int Element_RFRG::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& self = parts[i];
	float pressure = sim->pressureMap[y / CELL][x / CELL];
	float previous = std::bit_cast<float>(self.tmp);
	self.temp = ClampFloat((pressure + PRESSURE_OFFSET) / (previous + PRESSURE_OFFSET) * self.temp, MIN_TEMP, MAX_TEMP);
	self.tmp = std::bit_cast<int32_t>(pressure);
	return 0;
}

// NBLE: noble gas, a conducting gas that fuses into carbon dioxide under extreme heat and pressure.
#include "simulation/elements/NBLE.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Makes noble gas fuse when it is both hot and under pressure enough. The update tests the two
// limits, marks the gas and lets one update in five go on to the fusion, which remakes the
// particle as carbon dioxide in its own slot and throws out a neutron, a photon, sometimes an
// electron and, if there is room, plasma. The heat and pressure it adds can drive the gas nearby
// to fuse as well.
void Element::Element_NBLE()
{
	Identifier = "DEFAULT_PT_NBLE";
	Name = "NBLE";
	Colour = 0xEB4917;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;
	Properties = TYPE_GAS | PROP_CONDUCTS | PROP_LIFE_DEC;
	Description = "Noble Gas. Diffuses and conductive. Ionizes into plasma when introduced to electricity.";
	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Gravity = 0.0f;
	Diffusion = 0.75f;
	HotAir = 0.001f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	Weight = 1;
	HeatConduct = 106;
	DefaultProperties.temp = 297.15f;
	PhotonReflectWavelengths = 0x3FFF8000;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_NBLE::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
// In kelvin, which is 5000 °C.
constexpr double FUSION_TEMPERATURE = 5273.15;
constexpr float FUSION_PRESSURE = 100.0f;
constexpr int FUSING = 0x1;
constexpr int FUSION_PLASMA = 0x4;
constexpr int FUSION_CHANCE_DENOMINATOR = 5;
constexpr int ELECTRON_CHANCE_DENOMINATOR = 25;
// Bands 23 to 27: a red photon.
constexpr int FUSION_PHOTON_WAVELENGTHS = 0xF800000;
constexpr int FUSION_PHOTON_TMP = 1;
constexpr float FUSION_HEAT = 1750.0f;
constexpr int FUSION_HEAT_SPREAD = 499;
constexpr float FUSION_PRESSURE_RISE = 50.0f;

void Fuse(Simulation* sim, int i, int x, int y, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle* parts = sim->parts.get();
	// Read before the slot is remade below, since the products take the temperature of the gas and
	// not that of a fresh particle.
	float temperature = parts[i].temp;
	sim->CreatePart(i, x, y, PT_CO2);
	int neutron = sim->CreatePart(-3, x, y, PT_NEUT);
	if (neutron != -1)
	{
		parts[neutron].temp = temperature;
	}
	if (random.Chance(1, ELECTRON_CHANCE_DENOMINATOR))
	{
		int electron = sim->CreatePart(-3, x, y, PT_ELEC);
		if (electron != -1)
		{
			parts[electron].temp = temperature;
		}
	}
	int photon = sim->CreatePart(-3, x, y, PT_PHOT);
	if (photon != -1)
	{
		parts[photon].temp = temperature;
		parts[photon].ctype = FUSION_PHOTON_WAVELENGTHS;
		parts[photon].tmp = FUSION_PHOTON_TMP;
	}
	int dx = random.Between(-1, 1);
	int dy = random.Between(-1, 1);
	// One of nine pixels, as both offsets may be 0. Plasma is tried only where it could move to or
	// where noble gas lies.
	int occupant = PmapType(pmap[y + dy][x + dx]);
	if (sim->can_move[PT_PLSM][occupant] || occupant == PT_NBLE)
	{
		int plasma = sim->CreatePart(-3, x + dx, y + dy, PT_PLSM);
		if (plasma != -1)
		{
			parts[plasma].temp = temperature;
			// Set with OR to leave any other bits of tmp as they are.
			parts[plasma].tmp |= FUSION_PLASMA;
		}
	}
	// Gas at 6000 K leaves carbon dioxide at 7750 to 8249 K.
	parts[i].temp = (temperature + FUSION_HEAT) + float(random.Between(0, FUSION_HEAT_SPREAD));
	// The whole cell gets the rise, so one just above 100 goes to just above 150.
	sim->pressureMap[y / CELL][x / CELL] += FUSION_PRESSURE_RISE;
}
}

int Element_NBLE::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	bool fusing = double(parts[i].temp) > FUSION_TEMPERATURE && sim->pressureMap[y / CELL][x / CELL] > FUSION_PRESSURE;
	if (!fusing)
	{
		return 0;
	}
	// Marked before the draw, so gas that loses the draw carries the bit too.
	parts[i].tmp |= FUSING;
	if (RandomGenerator::Instance().Chance(1, FUSION_CHANCE_DENOMINATOR))
	{
		Fuse(sim, i, x, y, pmap);
	}
	return 0;
}

// DTEC: the detector. It watches a square for its element and passes the colour of light it sees to FILT lines.
#include "simulation/elements/DTEC.h"

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/FilterLine.h"
#include "simulation/elements/SensorSpark.h"

void Element::Element_DTEC()
{
	Identifier = "DEFAULT_PT_DTEC";
	Name = "DTEC";
	Colour = 0xFE720F;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Detector, creates a spark when something with its ctype is nearby.";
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
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_DTEC::update;
	CtypeDraw = &Element::ctypeDrawVariantInTmp;
	DefaultProperties.tmp2 = 2;
}

namespace
{
constexpr int RANGE_MAX = 25;
constexpr int ERASING_RAY = 2;

bool Matches(const Particle& detector, const Particle& found)
{
	if (found.type != detector.ctype)
	{
		return false;
	}
	return found.type != PT_LIFE || !detector.tmp || found.ctype == detector.tmp;
}

bool CarriesLight(const Particle& found)
{
	return found.type == PT_PHOT || (found.type == PT_BRAY && found.tmp != ERASING_RAY);
}
}

int Element_DTEC::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	if (self.tmp2 > RANGE_MAX)
	{
		self.tmp2 = RANGE_MAX;
	}
	int range = self.tmp2;
	if (self.life)
	{
		self.life = 0;
		SparkConductorsAround(sim, i, x, y);
	}
	bool sawLight = false;
	int wavelengths = 0;
	for (int dx = -range; dx <= range; dx++)
	{
		for (int dy = -range; dy <= range; dy++)
		{
			if ((!dx && !dy) || !Simulation::InBounds(x + dx, y + dy))
			{
				continue;
			}
			uint32_t entry = pmap[y + dy][x + dx];
			if (!entry)
			{
				entry = sim->photons[y + dy][x + dx];
			}
			if (!entry)
			{
				continue;
			}
			const Particle& found = parts[PmapIndex(entry)];
			if (Matches(self, found))
			{
				self.life = 1;
			}
			if (CarriesLight(found))
			{
				sawLight = true;
				wavelengths = found.ctype;
			}
		}
	}
	if (sawLight)
	{
		WriteFilterLines(sim, x, y, wavelengths);
	}
	return 0;
}

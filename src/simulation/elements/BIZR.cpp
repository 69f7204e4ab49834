// BIZR: the bizarre liquid. It becomes the gas BIZRG below 100 K and the solid BIZRS above 400 K.
#include "simulation/elements/BIZR.h"

#include <cmath>
#include <cstdint>

#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/WavelengthColour.h"

// A liquid that paints its surroundings and draws itself from its own state. When dcolour is set,
// the update passes it to Paint, which mixes a little into each neighbour that isn't bizarre
// itself. The graphics callback turns ctype into the base colour and speed into a glow of that
// colour.
void Element::Element_BIZR()
{
	Identifier = "DEFAULT_PT_BIZR";
	Name = "BIZR";
	Colour = 0x00FF77;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;
	Properties = TYPE_LIQUID;
	Description = "Bizarre... contradicts the normal state changes. Paints other elements with its deco color.";
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	Weight = 30;
	HeatConduct = 29;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = 100.0f;
	LowTemperatureTransition = PT_BIZRG;
	HighTemperature = 400.0f;
	HighTemperatureTransition = PT_BIZRS;
	Update = &Element_BIZR::update;
	Graphics = &Element_BIZR::graphics;
	// The graphics callback reads this as wavelength bits, so a new particle is drawn in the
	// colour they give, not in Colour.
	DefaultProperties.ctype = 0x47FFFF;
}

namespace
{
constexpr int PAINT_REACH = 2;
// Each channel keeps 95% of its own value and takes the rest, 1 - 0.95 in single precision, from the painter.
constexpr float KEPT = 0.95f;
constexpr float TAKEN = 1.0f - KEPT;
constexpr uint32_t WAVELENGTHS = 0x3FFFFFFF;
constexpr float GLOW_PER_SPEED = 0.2f;
constexpr int GLOW_ALPHA = 255;

bool IsBizarre(int t)
{
	return t == PT_BIZR || t == PT_BIZRG || t == PT_BIZRS;
}

// All four bytes mix alike, and as the weights add up to 1 no byte spills into the next. A 255
// painted over 0 gives 12, then 24; truncation ends the climb at 236, where 12.75 + 224.2 is again
// cut to 236.
uint32_t Blend(uint32_t paint, uint32_t painted)
{
	uint32_t result = 0;
	for (int shift = 0; shift < 32; shift += 8)
	{
		float own = float((paint >> shift) & 0xFF);
		float theirs = float((painted >> shift) & 0xFF);
		result |= uint32_t(own * TAKEN + theirs * KEPT) << shift;
	}
	return result;
}

int Glow(int colour, float glow)
{
	return TruncateToInt(float(colour) * glow);
}
}

namespace
{
// Painted bizarre matter colours its neighbours, out of line: the registers that needs are not saved for the unpainted.
[[gnu::noinline]] int Paint(uint32_t paint, int x, int y, Particle* parts, PositionMapRows pmap)
{
	for (int rx = -PAINT_REACH; rx <= PAINT_REACH; rx++)
	{
		for (int ry = -PAINT_REACH; ry <= PAINT_REACH; ry++)
		{
			// Needs x and y at least two pixels inside the map, as nothing here checks the bounds.
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !entry || IsBizarre(PmapType(entry)))
			{
				continue;
			}
			Particle& painted = parts[PmapIndex(entry)];
			painted.dcolour = Blend(paint, painted.dcolour);
		}
	}
	return 0;
}
}

int Element_BIZR::update(Simulation*, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	uint32_t paint = parts[i].dcolour;
	if (!paint)
	{
		return 0;
	}
	return Paint(paint, x, y, parts, pmap);
}

int Element_BIZR::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int& colr, int& colg,
	int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	float speed = std::fabs(particle->vx) + std::fabs(particle->vy);
	uint32_t wavelengths = uint32_t(particle->ctype) & WAVELENGTHS;
	if (wavelengths)
	{
		WavelengthColour colour = WavelengthColourOf(wavelengths);
		colr = colour.red;
		colg = colour.green;
		colb = colour.blue;
	}
	if (speed > 0.0f)
	{
		// At speed 2 the factor is 0.4 and a channel of 255 glows at 102; above speed 5 the glow
		// exceeds the base colour. This must follow the wavelength step, which may replace colr,
		// colg and colb.
		float glow = speed * GLOW_PER_SPEED;
		firea = GLOW_ALPHA;
		firer = Glow(colr, glow);
		fireg = Glow(colg, glow);
		fireb = Glow(colb, glow);
		pixelMode |= FIRE_ADD;
	}
	pixelMode |= PMODE_BLUR;
	// Not kept, since speed and ctype can differ by the next frame.
	return 0;
}

// VRSG: the gas form of the virus, above 673 K.
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/VIRS.h"

// Configures the hot virus form, which runs the same Element_VIRS::update as the other two, so
// infecting, curing and ageing work alike in all three. Its lower limit matches the upper limit of
// VIRS, so the two must change together, along with GAS_ABOVE.
void Element::Element_VRSG()
{
	Identifier = "DEFAULT_PT_VRSG";
	Name = "VRSG";
	Description = "Gas Virus. Turns everything it touches into virus.";
	Colour = 0xFE68FE;
	MenuSection = SC_GAS;
	MenuVisible = 0;
	Enabled = 1;
	Properties = TYPE_GAS | PROP_DEADLY;
	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Gravity = 0.0f;
	Diffusion = 0.75f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 500;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 251;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = 673.0f;
	LowTemperatureTransition = PT_VIRS;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_VIRS::update;
	Graphics = &Element_VRSG::graphics;
	DefaultProperties.temp = 795.15f;
	// Ageing takes one off in about one update in eight, so 250 lasts roughly 2000 updates; 0
	// means no ageing.
	DefaultProperties.pavg1 = 250.0f;
}

namespace
{
constexpr int GAS_GLOW_ALPHA = 125;
}

int Element_VRSG::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int& colr, int& colg, int& colb,
	int& firea, int& firer, int& fireg, int& fireb)
{
	pixelMode = (pixelMode & ~PMODE) | FIRE_BLEND | NO_DECO;
	firea = GAS_GLOW_ALPHA;
	// With the base colour 0xFE68FE the glow is 127, 52, 127.
	firer = colr / 2;
	fireg = colg / 2;
	fireb = colb / 2;
	return 1;
}

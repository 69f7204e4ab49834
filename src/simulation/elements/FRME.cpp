// FRME: the frame that pistons move as a block; a marked frame is drawn brighter.
#include "simulation/elements/FRME.h"

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Defines an immovable solid that has no update of its own, so all it does here is choose its
// brightness when drawn. The graphics callback reads tmp as a plain flag and never changes it.
void Element::Element_FRME()
{
	Identifier = "DEFAULT_PT_FRME";
	Name = "FRME";
	Colour = 0x999988;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Frame, can be used with pistons to push many particles.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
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
	Graphics = &Element_FRME::graphics;
}

namespace
{
constexpr int HIGHLIGHT = 30;
}

int Element_FRME::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb,
	int&, int&, int&, int&)
{
	// Any nonzero tmp counts, negative ones too. The three channels rise by the same amount: the
	// element's own colour 0x999988 becomes 0xB7B7A6.
	if (particle->tmp)
	{
		colr += HIGHLIGHT;
		colg += HIGHLIGHT;
		colb += HIGHLIGHT;
	}
	return 0;
}

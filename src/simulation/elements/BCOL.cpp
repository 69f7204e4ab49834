// BCOL: broken coal, falling grains that burn like coal through coal's own callbacks.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/COAL.h"

// Registers coal's loose form as a powder with no callbacks of its own: Update and Graphics point
// at COAL's, so a change there alters both elements, and those callbacks must cope with a BCOL
// particle.
void Element::Element_BCOL()
{
	Identifier = "DEFAULT_PT_BCOL";
	Name = "BCOL";
	Colour = 0x333333;
	MenuVisible = 1;
	MenuSection = SC_VUZIDOS;
	Enabled = 1;
	Properties = TYPE_PART;
	Description = "Broken Coal. Heavy particles, burns slowly.";
	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.3f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 2;
	Weight = 90;
	HeatConduct = 150;
	DefaultProperties.temp = 295.15f;
	// No wavelength bit is set, so it reflects no photon colour.
	PhotonReflectWavelengths = 0x0;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_COAL::update;
	Graphics = &Element_COAL::graphics;
	DefaultProperties.life = 110;
}

// The element record's defaults, the default graphics routine and the shared ctype-draw routines.
#include "simulation/Element.h"

#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

// Gives a new record its defaults, draws particles by their element's property bits, and stores a
// drawn element in an existing particle's ctype. A default record is disabled, with
// defaultGraphics as its only callback. The three ctype-draw routines share one refusal test and
// differ in where a PT_LIFE variant goes: ignored, into tmp, or packed into ctype.
Element::Element() :
	Identifier("DEFAULT_INVALID"),
	Colour(0xFF00FF),
	MenuVisible(0),
	MenuSection(0),
	Enabled(0),
	Advection(0.0f),
	AirDrag(-0.0f),
	AirLoss(1.0f),
	Loss(1.0f),
	Collision(0.0f),
	Gravity(0.0f),
	NewtonianGravity(1.0f),
	Diffusion(0.0f),
	HotAir(0.0f),
	Falldown(0),
	Flammable(0),
	Explosive(0),
	Meltable(0),
	Hardness(30),
	PhotonReflectWavelengths(0x3FFFFFFF),
	Weight(50),
	HeatConduct(128),
	Description("No description"),
	Properties(TYPE_SOLID),
	LowPressure(IPL),
	LowPressureTransition(NT),
	HighPressure(IPH),
	HighPressureTransition(NT),
	LowTemperature(ITL),
	LowTemperatureTransition(NT),
	HighTemperature(ITH),
	HighTemperatureTransition(NT),
	Update(nullptr),
	Graphics(&Element::defaultGraphics),
	Create(nullptr),
	CreateAllowed(nullptr),
	ChangeType(nullptr),
	CtypeDraw(nullptr),
	IconDraw(nullptr),
	DefaultProperties()
{
	DefaultProperties.temp = R_TEMP + 273.15f;
}

Simulation* (*Element::rendererSimulation)(Renderer* renderer) = nullptr;

int Element::defaultGraphics(Renderer* renderer, Particle* particle, int, int, int& pixelMode, int&, int& colr,
	int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	const Simulation* sim = rendererSimulation ? rendererSimulation(renderer) : nullptr;
	int properties = sim ? sim->elements[particle->type].Properties : GetElementTable()[particle->type].Properties;
	if (properties & PROP_RADIOACTIVE)
	{
		pixelMode |= PMODE_GLOW;
	}
	if (properties & TYPE_LIQUID)
	{
		pixelMode |= PMODE_BLUR;
	}
	if (properties & TYPE_GAS)
	{
		pixelMode = (pixelMode & ~PMODE) | FIRE_BLEND;
		firer = colr / 2;
		fireg = colg / 2;
		fireb = colb / 2;
		firea = 125;
		pixelMode |= DECO_FIRE;
	}
	// The result may be kept because it rests only on the type's properties and the preset
	// outputs.
	return 1;
}

namespace
{
// The shared refusal of the three ctype-draw routines.
bool RefusesCtypeDraw(const Simulation* sim, int i, int t)
{
	// The first test keeps a particle from holding its own element as ctype.
	return sim->parts[i].type == t || (sim->elements[t].Properties & PROP_NOCTYPEDRAW);
}

constexpr unsigned LAST_LIFE_VARIANT = 23;
}

bool Element::ctypeDrawPlain(Simulation* sim, int i, int t, int)
{
	if (RefusesCtypeDraw(sim, i, t))
	{
		return false;
	}
	sim->parts[i].ctype = t;
	return true;
}

bool Element::ctypeDrawVariantInTmp(Simulation* sim, int i, int t, int v)
{
	if (RefusesCtypeDraw(sim, i, t))
	{
		return false;
	}
	sim->parts[i].ctype = t;
	// As unsigned, a negative v becomes huge, so one comparison admits just 0 to 23; otherwise tmp
	// keeps its old value.
	if (t == PT_LIFE && unsigned(v) <= LAST_LIFE_VARIANT)
	{
		sim->parts[i].tmp = v;
	}
	return true;
}

bool Element::ctypeDrawVariantInCtype(Simulation* sim, int i, int t, int v)
{
	if (RefusesCtypeDraw(sim, i, t))
	{
		return false;
	}
	if (t == PT_LIFE && unsigned(v) <= LAST_LIFE_VARIANT)
	{
		// The variant sits above the element number: v = 2 gives 2 * PT_NUM + 78, and division by
		// PT_NUM returns 2, remainder 78.
		sim->parts[i].ctype = v * PT_NUM + PT_LIFE;
		return true;
	}
	// An out-of-range variant of PT_LIFE ends up here as plain 78, the same value as variant 0.
	sim->parts[i].ctype = t;
	return true;
}

// STKM: the first player's stick figure, its life cycle, its starting pose and the emitted-element rule that every
// figure kind shares.
#include "simulation/elements/STKM.h"

#include <algorithm>

#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/StickFigure.h"

namespace
{
// Joint offsets from the figure's pixel: first knee, first foot, second knee, second foot.
constexpr int LEG_OFFSETS[4][2] = {{-1, 6}, {-3, 12}, {1, 6}, {3, 12}};
// Creation without the occupancy checks: the spawn point goes under the figure.
constexpr int UNCHECKED_CREATION = -3;

// Accepts elements that fall and those marked liquid, gas or energy. LOLZ and LOVE are let in by
// name, whatever their properties.
bool IsEmittable(const Element& element, int t)
{
	return element.Falldown != 0 || (element.Properties & (TYPE_LIQUID | TYPE_GAS | TYPE_ENERGY)) || t == PT_LOLZ ||
		t == PT_LOVE;
}
}

void Element::Element_STKM()
{
	Identifier = "DEFAULT_PT_STKM";
	Name = "STKM";
	Colour = 0xFFE0A0;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;
	Properties = PROP_NOCTYPEDRAW;
	Description = "Stickman. Don't kill him! Control with the arrow keys.";
	Advection = 0.5f;
	AirDrag = 0.0f;
	AirLoss = 0.2f;
	Loss = 1.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	NewtonianGravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 50;
	HeatConduct = 0;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 620.0f;
	HighTemperatureTransition = PT_FIRE;
	Update = &Element_STKM::update;
	Graphics = &Element_STKM::graphics;
	Create = &Element_STKM::create;
	CreateAllowed = &Element_STKM::createAllowed;
	ChangeType = &Element_STKM::changeType;
	DefaultProperties.life = 100;
	DefaultProperties.temp = 309.75f;
}

// The figure's state lives in sim->player and not in the particle, so this update can serve only
// one figure. The result is 0 whatever stickmanRun does.
int Element_STKM::update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap)
{
	stickmanRun(sim->player, sim, i, x, y, s, nt, parts, pmap);
	return 0;
}

int Element_STKM::graphics(Renderer*, Particle*, int, int, int& pixelMode, int& cola, int& colr, int& colg,
	int& colb, int&, int&, int&, int&)
{
	cola = 0;
	colr = 0;
	colg = 0;
	colb = 0;
	pixelMode = PSPEC_STICKMAN;
	return 1;
}

void Element_STKM::create(Simulation* sim, int, int x, int y, int, int)
{
	int spawn = sim->CreatePart(UNCHECKED_CREATION, x, y, PT_SPAWN);
	// A failed creation gives a negative index, and the spawn index already stored then stays in
	// place.
	if (spawn >= 0)
	{
		sim->player.spawnIndex = spawn;
	}
}

// Both tests must pass: no STKM particle is counted, and the player's flag, which changeType sets
// and clears, is off.
bool Element_STKM::createAllowed(Simulation* sim, int, int, int, int)
{
	return sim->elementCount[PT_STKM] <= 0 && !sim->player.present;
}

void Element_STKM::changeType(Simulation* sim, int i, int, int, int, int to)
{
	if (to == PT_STKM)
	{
		// initLegs clears the present flag along with the rest of the state, so the flag has to be
		// set after it. In the other order the figure would count as absent.
		initLegs(*sim, sim->player, i);
		sim->player.present = 1;
		return;
	}
	sim->player.present = 0;
}

// Puts the figure in its starting pose and clears its motion and controls; the emitted element is
// not reset. Each joint takes four floats, two x and y pairs that start equal. For a figure at
// pixel (100, 100) the first foot is at (97, 112) and the second at (103, 112).
void Element_STKM::initLegs(Simulation& sim, StickFigure& figure, int i)
{
	int px = PixelOf(sim.parts[i].x);
	int py = PixelOf(sim.parts[i].y);
	for (int joint = 0; joint < 4; joint++)
	{
		float jointX = float(px + LEG_OFFSETS[joint][0]);
		float jointY = float(py + LEG_OFFSETS[joint][1]);
		float* point = &figure.joints[joint * 4];
		point[0] = jointX;
		point[1] = jointY;
		point[2] = jointX;
		point[3] = jointY;
	}
	std::fill(std::begin(figure.jointAccel), std::end(figure.jointAccel), 0.0f);
	figure.framesSinceEmit = 0;
	figure.present = 0;
	figure.controls = 0;
	figure.lastControls = 0;
	figure.fan = 0;
	figure.rocketBoots = 0;
}

// An element that is refused leaves the earlier choice and the fan setting as they were, while an
// accepted one also switches the fan off. The range is checked first because t indexes the element
// table.
void Element_STKM::setEmittedElement(Simulation& sim, StickFigure& figure, int t)
{
	if (t < 0 || t >= PT_NUM)
	{
		return;
	}
	// A figure in rocket boots would otherwise pick up its own exhaust.
	if (IsEmittable(sim.elements[t], t) && !(figure.rocketBoots == 1 && t == PT_PLSM))
	{
		figure.emitElement = t;
		figure.fan = 0;
	}
	// Runs after the general rule and overrides it: touching either LIGH or TESC makes the figure
	// emit LIGH.
	if (t == PT_LIGH || t == PT_TESC)
	{
		figure.emitElement = PT_LIGH;
		figure.fan = 0;
	}
}

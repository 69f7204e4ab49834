// LCRY: the liquid crystal. Sparks start its cycle; the states then spread from crystal to crystal.
#include "simulation/elements/LCRY.h"
#include "simulation/DecorationSwitches.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

// Sets up a crystal that cycles through four states in tmp, with its charge in life and a copy of
// it in tmp2 for drawing. Each update steps the particle's own charge, then pushes its direction
// onto touching crystals: an off or discharging one starts neighbours that are on discharging, and
// an on or charging one starts neighbours that are off charging. A change made to one crystal thus
// runs through the whole body. Drawing shows tmp2 as a grey level or as the strength of the
// decoration colour.
void Element::Element_LCRY()
{
	Identifier = "DEFAULT_PT_LCRY";
	Name = "LCRY";
	Colour = 0x505050;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Liquid Crystal. Changes colour when charged. (PSCN Charges, NSCN Discharges)";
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
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 1273.0f;
	HighTemperatureTransition = PT_BGLA;
	Update = &Element_LCRY::update;
	Graphics = &Element_LCRY::graphics;
}


namespace
{
enum State
{
	OFF = 0,
	DISCHARGING = 1,
	CHARGING = 2,
	ON = 3,
};
constexpr int FULL_CHARGE = 10;
constexpr int CHARGE_STEP = 2;
constexpr int GREY_BASE = 80;
constexpr int GREY_STEP = 10;
constexpr int GREY_FULL = 180;
constexpr uint32_t NEAR_BLACK_ALPHA = 250;
constexpr uint32_t NEAR_BLACK_CHANNEL = 5;

// Advances the particle's own charge; false for a state outside the cycle.
bool StepCharge(Particle& self)
{
	switch (self.tmp)
	{
	case OFF:
	case ON:
		return true;
	case DISCHARGING:
		if (self.life < 1)
		{
			// Reaching 0 and turning OFF take separate calls: life 2 becomes 0 in one, and the
			// next changes the state.
			self.tmp = OFF;
			return true;
		}
		self.life = self.life - CHARGE_STEP < 0 ? 0 : self.life - CHARGE_STEP;
		self.tmp2 = self.life;
		return true;
	case CHARGING:
		if (self.life >= FULL_CHARGE)
		{
			self.tmp = ON;
			return true;
		}
		// From 0 the charge is full after five calls and the sixth sets ON; an odd 9 is held at
		// 10.
		self.life = self.life + CHARGE_STEP > FULL_CHARGE ? FULL_CHARGE : self.life + CHARGE_STEP;
		self.tmp2 = self.life;
		return true;
	default:
		return false;
	}
}

bool NearBlack(uint32_t colour)
{
	// The top byte is alpha, then red, green and blue: 0xFF050505 passes and 0xFF060000 does not.
	return (colour >> 24) >= NEAR_BLACK_ALPHA && ((colour >> 16) & 0xFF) <= NEAR_BLACK_CHANNEL &&
		((colour >> 8) & 0xFF) <= NEAR_BLACK_CHANNEL && (colour & 0xFF) <= NEAR_BLACK_CHANNEL;
}

bool ShowsDecoration(Renderer* renderer, const Particle& particle)
{
	// A colour with zero alpha counts as no decoration, whatever its other bytes hold.
	if (!particle.dcolour || !(particle.dcolour >> 24))
	{
		return false;
	}
	DecorationSwitches switches = RendererDecorationSwitches(renderer);
	return switches.decorationsShown && (!switches.blackDecorationsOnly || NearBlack(particle.dcolour));
}
}

int Element_LCRY::update(Simulation*, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	// StepCharge moves only from DISCHARGING to OFF or from CHARGING to ON, so this answer still
	// holds after it.
	bool spreadsOff = self.tmp == OFF || self.tmp == DISCHARGING;
	if (!StepCharge(self))
	{
		self.tmp = OFF;
		self.life = 0;
		return 0;
	}
	// Only a neighbour settled in the opposite state is changed; one in mid-change finishes first.
	int wanted = spreadsOff ? ON : OFF;
	int next = spreadsOff ? DISCHARGING : CHARGING;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((!dx && !dy) || PmapType(entry) != PT_LCRY)
			{
				continue;
			}
			Particle& neighbour = parts[PmapIndex(entry)];
			if (neighbour.tmp == wanted)
			{
				neighbour.tmp = next;
			}
		}
	}
	return 0;
}

int Element_LCRY::graphics(Renderer* renderer, Particle* particle, int, int, int& pixelMode, int&, int& colr,
	int& colg, int& colb, int&, int&, int&, int&)
{
	// Set on both paths, because this callback applies the decoration colour itself.
	pixelMode |= NO_DECO;
	if (ShowsDecoration(renderer, *particle))
	{
		uint32_t colour = particle->dcolour;
		colr = int((colour >> 16) & 0xFF);
		colg = int((colour >> 8) & 0xFF);
		colb = int(colour & 0xFF);
		if (particle->tmp2 < FULL_CHARGE)
		{
			// The test above keeps the divisor at 1 or more: a channel of 200 shows as 20 at
			// charge 0, 100 at 8 and 200 at 9.
			int64_t divisor = int64_t(FULL_CHARGE) - particle->tmp2;
			colr = int(colr / divisor);
			colg = int(colg / divisor);
			colb = int(colb / divisor);
		}
		return 0;
	}
	// A charge far below 0 from a save only has to stay dark; the renderer limits the colour to 0..255.
	int64_t shade = GREY_BASE + GREY_STEP * int64_t(particle->tmp2);
	// Charge 0 gives 80, 4 gives 120 and 10 gives 180, where higher charges stay.
	int grey = particle->tmp2 <= FULL_CHARGE ? int(std::max<int64_t>(shade, std::numeric_limits<int>::min())) : GREY_FULL;
	colr = grey;
	colg = grey;
	colb = grey;
	return 0;
}

// PRTI: the portal entrance. Particles beside it move into the portal store of its channel, under the side
// they came from, until a PRTO of the same channel gives them out.
#include "simulation/elements/PRTI.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/PIPE.h"
#include "simulation/elements/SOAP.h"
#include "simulation/elements/WIFI.h"

void Element::Element_PRTI()
{
	Identifier = "DEFAULT_PT_PRTI";
	Name = "PRTI";
	Colour = 0xEB5917;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Portal IN. Particles go in here. Also has temperature dependent channels. (same as WIFI)";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = -0.005f;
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
	Update = &Element_PRTI::update;
	Graphics = &Element_PRTI::graphics;
}

namespace
{
constexpr int MOVABLE = TYPE_PART | TYPE_LIQUID | TYPE_GAS | TYPE_ENERGY;
constexpr int DOT_RESTART_DISTANCE = 1;
constexpr int DOT_DISTANCE_MIN = 128;
constexpr int DOT_DISTANCE_MAX = 255;
constexpr int DOT_ANGLE_MAX = 254;
constexpr int DOT_FALL = 12;
constexpr int DOT_TURN = 2;
constexpr int DOT_ANGLES = 255;
constexpr int FIRE_ALPHA = 8;
constexpr int FIRE_RED = 255;

bool IsMovable(const Simulation& sim, int t)
{
	return sim.elements[t].Properties & MOVABLE;
}

// The stored element of a STOR counts only when it is a real, enabled and movable element.
bool HoldsStorable(const Simulation& sim, const Particle& storage)
{
	if (unsigned(storage.tmp) >= unsigned(PT_NUM) || !sim.elements[storage.tmp].Enabled)
	{
		return false;
	}
	return IsMovable(sim, storage.tmp);
}

Particle* FreeSlot(Simulation& sim, int channel, int direction)
{
	for (Particle& slot : sim.portalParticles[channel][direction])
	{
		if (!slot.type)
		{
			return &slot;
		}
	}
	return nullptr;
}

// Copies particle r into slot and takes it off the field; a spark leaves its conductor behind, and one whose
// conductor cannot come back goes as a whole, so that it never stays beside its stored copy.
void StoreWhole(Simulation& sim, Particle& slot, int r, int x, int y)
{
	Particle& particle = sim.parts[r];
	slot = particle;
	if (particle.type == PT_SPRK && (sim.ChangePartType(r, x, y, particle.ctype) || particle.type != PT_SPRK))
	{
		return;
	}
	sim.KillPart(r);
}

// The entry to take in at (x, y) and whether the side keeps the portal busy; 0 when nothing is there.
uint32_t EntryToTake(const Simulation& sim, int x, int y, bool& busy)
{
	uint32_t r = sim.pmap[y][x];
	if (!r)
	{
		busy = true;
		return sim.photons[y][x];
	}
	int t = PmapType(r);
	if (t == PT_STOR)
	{
		busy = true;
		return r;
	}
	if (!IsMovable(sim, t) && t != PT_SPRK)
	{
		return sim.photons[y][x];
	}
	return r;
}

// Stores what lies in direction d into the channel; true when a particle moved into the store.
bool TakeIn(Simulation& sim, int channel, int d, int x, int y, bool& busy)
{
	uint32_t r = EntryToTake(sim, x, y, busy);
	if (!r)
	{
		return false;
	}
	int t = PmapType(r);
	if (IsStickFigure(t))
	{
		return false;
	}
	int index = PmapIndex(r);
	if (t == PT_SOAP)
	{
		Element_SOAP::detachLinks(&sim, index);
	}
	Particle* slot = FreeSlot(sim, channel, d);
	if (!slot)
	{
		return false;
	}
	if (t == PT_STOR)
	{
		if (HoldsStorable(sim, sim.parts[index]))
		{
			Element_PIPE::unpackStored(&sim, sim.parts[index], *slot, true);
		}
		return false;
	}
	StoreWhole(sim, *slot, index, x, y);
	return true;
}

void TurnDots(Particle& portal)
{
	RandomGenerator& random = RandomGenerator::Instance();
	if (!portal.life)
	{
		portal.life = random();
	}
	if (!portal.ctype)
	{
		portal.ctype = random();
	}
	int distance[4];
	int angle[4];
	Simulation::UnpackByteQuads(uint32_t(portal.life), uint32_t(portal.ctype), distance, angle);
	for (int j = 0; j < 4; j++)
	{
		if (distance[j] > DOT_RESTART_DISTANCE)
		{
			distance[j] -= DOT_FALL;
			if (distance[j] > 0)
			{
				angle[j] = (angle[j] + DOT_TURN) % DOT_ANGLES;
				continue;
			}
		}
		distance[j] = random.Between(DOT_DISTANCE_MIN, DOT_DISTANCE_MAX);
		angle[j] = random.Between(0, DOT_ANGLE_MAX);
	}
	uint32_t life = 0;
	uint32_t ctype = 0;
	Simulation::PackByteQuads(&life, &ctype, distance, angle);
	portal.life = int32_t(life);
	portal.ctype = int32_t(ctype);
}
}

int Element_PRTI::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& portal = parts[i];
	int channel = Element_WIFI::channelOf(portal.temp);
	portal.tmp = channel;
	bool busy = false;
	for (int d = 0; d < PORTAL_DIRECTIONS; d++)
	{
		int dx = sim->portalDirectionX[d];
		int dy = sim->portalDirectionY[d];
		if (!dx && !dy)
		{
			continue;
		}
		if (TakeIn(*sim, channel, d, x + dx, y + dy, busy))
		{
			busy = true;
		}
	}
	if (!busy)
	{
		portal.life = 0;
		portal.ctype = 0;
		return 0;
	}
	TurnDots(portal);
	return 0;
}

int Element_PRTI::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int&, int&, int&, int& firea,
	int& firer, int& fireg, int& fireb)
{
	firea = FIRE_ALPHA;
	firer = FIRE_RED;
	fireg = 0;
	fireb = 0;
	pixelMode = (pixelMode & ~PMODE) | PMODE_ADD | EFFECT_GRAVIN | EFFECT_DBGLINES;
	return 1;
}

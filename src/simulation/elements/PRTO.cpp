// PRTO: the portal exit. Each free side takes a particle from the far sides of its channel's store, so what
// went into a PRTI on one side comes out of a PRTO on the other.
#include "simulation/elements/PRTO.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/WIFI.h"

void Element::Element_PRTO()
{
	Identifier = "DEFAULT_PT_PRTO";
	Name = "PRTO";
	Colour = 0x0020EB;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Portal OUT. Particles come out here. Also has temperature dependent channels. (same as WIFI)";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.005f;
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
	Update = &Element_PRTO::update;
	Graphics = &Element_PRTO::graphics;
}

namespace
{
constexpr int OPPOSITE_SIDE = 4;
constexpr int DOT_STEP = 16;
constexpr int DOT_LIMIT = 254;
constexpr int DOT_ANGLE_MAX = 254;
constexpr int DOT_ANGLES = 255;
constexpr int FIRE_ALPHA = 8;
constexpr int FIRE_BLUE = 255;
constexpr int FIGHTER_RECORD_MASK = 0xFF;
// The cells around the portal that a stored spark sparks, in this order.
constexpr int SPARK_DX[8] = {1, 1, 1, 0, 0, -1, -1, -1};
constexpr int SPARK_DY[8] = {0, 1, -1, -1, 1, 1, 0, -1};

// The fighter record a stored FIGH names; -1 when its number lies outside the records.
int FighterRecordOf(const Particle& fighter)
{
	int record = fighter.tmp & FIGHTER_RECORD_MASK;
	return record < MAX_FIGHTERS ? record : -1;
}

// Marks the figure record of stored particle stored as present or not, so that its element allows creation.
void SetFigurePresent(Simulation& sim, const Particle& stored, bool present)
{
	if (stored.type == PT_STKM)
	{
		sim.player.present = present;
		return;
	}
	if (stored.type == PT_STKM2)
	{
		sim.player2.present = present;
		return;
	}
	if (stored.type != PT_FIGH)
	{
		return;
	}
	if (!present && sim.fighterCount)
	{
		sim.fighterCount--;
	}
	int record = FighterRecordOf(stored);
	if (record >= 0)
	{
		sim.fighters[record].present = present;
	}
}

// A fighter whose creation claimed a lower free record gives that back and takes its own again.
void ReclaimFighterRecord(Simulation& sim, const Particle& created, const Particle& stored)
{
	int claimed = FighterRecordOf(created);
	int own = FighterRecordOf(stored);
	if (claimed >= 0)
	{
		sim.fighters[claimed].present = 0;
	}
	if (own >= 0)
	{
		sim.fighters[own].present = 1;
	}
}

void SparkAround(Simulation& sim, int x, int y)
{
	for (int k = 0; k < 8; k++)
	{
		sim.CreatePart(-1, x + SPARK_DX[k], y + SPARK_DY[k], PT_SPRK);
	}
}

// Gives out one particle of the far sides of side s at (x, y); the draws pick one of the three far sides per try.
void GiveOut(Simulation& sim, int channel, int s, int portalX, int portalY, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	for (int k = 0; k < PORTAL_SLOTS; k++)
	{
		int d = (s + OPPOSITE_SIDE + random.Between(-1, 1)) % PORTAL_DIRECTIONS;
		Particle& entry = sim.portalParticles[channel][d][k];
		if (!entry.type)
		{
			continue;
		}
		if (entry.type == PT_SPRK)
		{
			SparkAround(sim, portalX, portalY);
			entry = Particle{};
			return;
		}
		if (Element_PRTO::release(&sim, entry, x, y) >= 0)
		{
			entry = Particle{};
			return;
		}
	}
}

void TurnSwirl(Particle& portal)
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
	for (int q = 0; q < 4; q++)
	{
		if (distance[q] < DOT_LIMIT)
		{
			distance[q] += DOT_STEP;
			if (distance[q] <= DOT_LIMIT)
			{
				angle[q] = (angle[q] + 1) % DOT_ANGLES;
				continue;
			}
		}
		distance[q] = 0;
		angle[q] = random.Between(0, DOT_ANGLE_MAX);
	}
	uint32_t life = 0;
	uint32_t ctype = 0;
	Simulation::PackByteQuads(&life, &ctype, distance, angle);
	portal.life = int32_t(life);
	portal.ctype = int32_t(ctype);
}
}

int Element_PRTO::release(Simulation* sim, const Particle& stored, int x, int y)
{
	uint8_t fighterCount = sim->fighterCount;
	SetFigurePresent(*sim, stored, false);
	int p = sim->CreatePart(-1, x, y, stored.type);
	if (p < 0)
	{
		SetFigurePresent(*sim, stored, true);
		sim->fighterCount = fighterCount;
		return -1;
	}
	Particle& created = sim->parts[p];
	if (created.type == PT_FIGH)
	{
		ReclaimFighterRecord(*sim, created, stored);
	}
	float vx = created.vx;
	float vy = created.vy;
	created = stored;
	if (stored.vx == 0.0f && stored.vy == 0.0f)
	{
		created.vx = vx;
		created.vy = vy;
	}
	created.x = float(x);
	created.y = float(y);
	return p;
}

int Element_PRTO::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& portal = parts[i];
	int channel = Element_WIFI::channelOf(portal.temp);
	portal.tmp = channel;
	bool done = false;
	for (int s = 0; s < PORTAL_DIRECTIONS; s++)
	{
		int nx = x + sim->portalDirectionX[s];
		int ny = y + sim->portalDirectionY[s];
		if (pmap[ny][nx])
		{
			continue;
		}
		done = true;
		GiveOut(*sim, channel, s, x, y, nx, ny);
	}
	if (!done)
	{
		portal.life = 0;
		portal.ctype = 0;
		return 0;
	}
	TurnSwirl(portal);
	return 0;
}

int Element_PRTO::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int&, int&, int&, int& firea,
	int& firer, int& fireg, int& fireb)
{
	firea = FIRE_ALPHA;
	firer = 0;
	fireg = 0;
	fireb = FIRE_BLUE;
	pixelMode = (pixelMode & ~PMODE) | PMODE_ADD | EFFECT_GRAVOUT | EFFECT_DBGLINES;
	return 1;
}

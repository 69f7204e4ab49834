// SPNG: a fixed sponge that holds water in its life, evens it out with other sponges and lets it out again.
#include "simulation/elements/SPNG.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/TypesAround.h"

void Element::Element_SPNG()
{
	Identifier = "DEFAULT_PT_SPNG";
	Name = "SPNG";
	Description = "Sponge, absorbs water. Is not a moving solid.";
	Colour = 0xFFBE30;
	MenuSection = SC_SOLIDS;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.0f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 20;
	Explosive = 0;
	Meltable = 0;
	Hardness = 30;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 100;
	HeatConduct = 251;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 2730.0f;
	HighTemperatureTransition = PT_FIRE;
	Update = &Element_SPNG::update;
	Graphics = &Element_SPNG::graphics;
}

namespace
{
constexpr int FULL = 50;
constexpr float ABSORBING_PRESSURE_LIMIT = 3.0f;
constexpr float BOILING_TEMPERATURE = 374.0f;
constexpr float STEAM_COOLING = 20.0f;

// The chance denominator of absorption grows with the water held: 500 + 200 × life.
constexpr int64_t ABSORPTION_BASE = 500;
constexpr int64_t ABSORPTION_PER_UNIT = 200;
constexpr int WATER_CHANCE = 500;
constexpr int SALT_WATER_CHANCE = 50;
constexpr int SALT_USED_UP_CHANCE = 3;
constexpr int SALT_USED_UP_DENOMINATOR = 4;
constexpr int BUBBLY_WATER_CHANCE = 100;
constexpr int PASTE_CHANCE = 20;

constexpr int SHARING_TRIES = 9;
constexpr int SHARING_REACH = 2;

constexpr int LONG_FLAME_LIFE = 60;
constexpr int SHORT_FLAME_LIFE = 2;
constexpr int FIRE_BOILS_OFF_DIVISOR = 3;
constexpr int FIRE_BOILS_OFF_ABOVE = 3;

constexpr int DARKENING_PER_UNIT = 15;
constexpr int DARKEST_RED = 50;
constexpr int DARKEST_GREEN = 50;
constexpr int DARKEST_BLUE = 20;

// The eight neighbours column by column from the left, each from the top.
constexpr int NEIGHBOURS = 8;
constexpr int NEIGHBOUR_X[NEIGHBOURS] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int NEIGHBOUR_Y[NEIGHBOURS] = {-1, 0, 1, -1, 1, -1, 0, 1};

// Moves water from sponge a to sponge b, which holds less: one unit when they differ by one, else half the
// difference rounded down. Stored lives may be anything, so the difference is taken in 64 bits.
void Share(int32_t& a, int32_t& b)
{
	int64_t difference = int64_t(a) - int64_t(b);
	int64_t moved = difference == 1 ? 1 : difference / 2;
	b = int32_t(b + moved);
	a = int32_t(a - moved);
}

void AbsorbNeighbour(Simulation* sim, Particle& self, uint32_t chanceDenominator, uint32_t entry, int nx, int ny)
{
	RandomGenerator& random = RandomGenerator::Instance();
	int n = PmapIndex(entry);
	switch (PmapType(entry))
	{
	case PT_WATR:
	case PT_DSTW:
	case PT_FRZW:
		if (random.Chance(WATER_CHANCE, chanceDenominator))
		{
			self.life++;
			sim->KillPart(n);
		}
		break;
	case PT_SLTW:
		if (random.Chance(SALT_WATER_CHANCE, chanceDenominator))
		{
			self.life++;
			if (random.Chance(SALT_USED_UP_CHANCE, SALT_USED_UP_DENOMINATOR))
			{
				sim->KillPart(n);
			}
			else
			{
				sim->ChangePartType(n, nx, ny, PT_SALT);
			}
		}
		break;
	case PT_CBNW:
		if (random.Chance(BUBBLY_WATER_CHANCE, chanceDenominator))
		{
			self.life++;
			sim->ChangePartType(n, nx, ny, PT_CO2);
		}
		break;
	case PT_PSTE:
		if (random.Chance(PASTE_CHANCE, chanceDenominator))
		{
			self.life++;
			sim->CreatePart(n, nx, ny, PT_CLST);
		}
		break;
	default:
		break;
	}
}

void Absorb(Simulation* sim, Particle& self, int x, int y, PositionMapRows pmap)
{
	if (!neighbourhood::AnyTypeInSquareOfOne(pmap, x, y, {PT_WATR, PT_DSTW, PT_FRZW, PT_SLTW, PT_CBNW, PT_PSTE}))
	{
		return;
	}
	// Taken modulo 2^32 like the generator takes its denominator; it is never 0.
	auto chanceDenominator = uint32_t(ABSORPTION_BASE + ABSORPTION_PER_UNIT * int64_t(self.life));
	for (int k = 0; k < NEIGHBOURS && self.life < FULL; k++)
	{
		int nx = x + NEIGHBOUR_X[k];
		int ny = y + NEIGHBOUR_Y[k];
		if (uint32_t entry = pmap[ny][nx])
		{
			AbsorbNeighbour(sim, self, chanceDenominator, entry, nx, ny);
		}
	}
}

void Release(Simulation* sim, Particle& self, int x, int y, PositionMapRows pmap)
{
	for (int k = 0; k < NEIGHBOURS && self.life >= 1; k++)
	{
		int nx = x + NEIGHBOUR_X[k];
		int ny = y + NEIGHBOUR_Y[k];
		if (!pmap[ny][nx] && sim->CreatePart(-1, nx, ny, PT_WATR) >= 0)
		{
			self.life--;
		}
	}
}

// A sponge that holds no water gives none, but its tries draw all the same: one draw per offset.
void ShareWithDrierSponge(Particle* parts, Particle& self, int x, int y, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	if (self.life <= 0)
	{
		for (int draw = 0; draw < 2 * SHARING_TRIES; draw++)
		{
			random.Next64();
		}
		return;
	}
	for (int attempt = 0; attempt < SHARING_TRIES; attempt++)
	{
		int rx = random.Between(-SHARING_REACH, SHARING_REACH);
		int ry = random.Between(-SHARING_REACH, SHARING_REACH);
		uint32_t entry = pmap[y + ry][x + rx];
		if ((!rx && !ry) || PmapType(entry) != PT_SPNG)
		{
			continue;
		}
		Particle& other = parts[PmapIndex(entry)];
		if (std::max(other.life, 0) < self.life)
		{
			Share(self.life, other.life);
			return;
		}
	}
}

// Shortens the flames among the neighbours and tells how many there are.
int QuenchFlames(Particle* parts, int x, int y, PositionMapRows pmap)
{
	int fires = 0;
	for (int k = 0; k < NEIGHBOURS; k++)
	{
		uint32_t entry = pmap[y + NEIGHBOUR_Y[k]][x + NEIGHBOUR_X[k]];
		if (PmapType(entry) != PT_FIRE)
		{
			continue;
		}
		fires++;
		Particle& fire = parts[PmapIndex(entry)];
		if (fire.life > LONG_FLAME_LIFE)
		{
			fire.life -= fire.life / LONG_FLAME_LIFE;
		}
		else if (fire.life > SHORT_FLAME_LIFE)
		{
			fire.life--;
		}
	}
	return fires;
}

// Steam into free neighbouring pixels while water is held; of the count that must leave, what found no room
// boils away all the same.
void EmitSteam(Simulation* sim, Particle& self, int count, int x, int y, PositionMapRows pmap)
{
	for (int k = 0; k < NEIGHBOURS && self.life >= 1; k++)
	{
		int nx = x + NEIGHBOUR_X[k];
		int ny = y + NEIGHBOUR_Y[k];
		if (pmap[ny][nx])
		{
			continue;
		}
		int steam = sim->CreatePart(-1, nx, ny, PT_WTRV);
		if (steam < 0)
		{
			continue;
		}
		sim->parts[steam].temp = self.temp;
		self.life--;
		self.temp -= STEAM_COOLING;
		count--;
	}
	if (count >= 1)
	{
		self.life = self.life > count ? self.life - count : 0;
	}
}
}

int Element_SPNG::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	float pressure = sim->pressureMap[y / CELL][x / CELL];
	bool absorbs = self.life < FULL && pressure >= -ABSORBING_PRESSURE_LIMIT && pressure <= ABSORBING_PRESSURE_LIMIT &&
		self.temp <= BOILING_TEMPERATURE;
	if (absorbs)
	{
		Absorb(sim, self, x, y, pmap);
	}
	else
	{
		Release(sim, self, x, y, pmap);
	}
	ShareWithDrierSponge(parts, self, x, y, pmap);
	int fires = self.life >= 1 ? QuenchFlames(parts, x, y, pmap) : 0;
	if (fires)
	{
		if (self.life > FIRE_BOILS_OFF_ABOVE)
		{
			self.life -= self.life / FIRE_BOILS_OFF_DIVISOR;
		}
		EmitSteam(sim, self, fires == 1 ? 1 : fires / 2, x, y, pmap);
		return 0;
	}
	if (self.temp >= BOILING_TEMPERATURE)
	{
		EmitSteam(sim, self, 0, x, y, pmap);
	}
	return 0;
}

int Element_SPNG::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb, int&,
	int&, int&, int&)
{
	int64_t darkening = int64_t(DARKENING_PER_UNIT) * particle->life;
	auto darken = [darkening](int& component, int darkest) {
		component = int(std::clamp(component - darkening, int64_t(darkest), int64_t(std::numeric_limits<int>::max())));
	};
	darken(colr, DARKEST_RED);
	darken(colg, DARKEST_GREEN);
	darken(colb, DARKEST_BLUE);
	return 0;
}

// FIRE: the burning gas, and the burning routine by which everything hot sets its surroundings alight.
#include "simulation/elements/FIRE.h"

#include <algorithm>

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"
#include "simulation/elements/KindsAround.h"

void Element::Element_FIRE()
{
	Identifier = "DEFAULT_PT_FIRE";
	Name = "FIRE";
	Colour = 0xFF1000;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
	Properties = TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL;
	Description = "Ignites flammable materials. Heats air.";
	Advection = 0.9f;
	AirDrag = 0.04f;
	AirLoss = 0.97f;
	Loss = 0.2f;
	Collision = 0.0f;
	Gravity = -0.1f;
	Diffusion = 0.0f;
	HotAir = 0.001f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	Weight = 2;
	HeatConduct = 88;
	DefaultProperties.temp = 695.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 2773.0f;
	HighTemperatureTransition = PT_PLSM;
	Update = &Element_FIRE::update;
	Graphics = &Element_FIRE::graphics;
	Create = &Element_FIRE::create;
}

const uint8_t* (*Element_FIRE::flameTableOf)(Renderer* renderer) = nullptr;

namespace
{
constexpr int NEW_FLAME_LIFE_MIN = 120;
constexpr int NEW_FLAME_LIFE_MAX = 169;
constexpr int IGNITED_LIFE_MIN = 180;
constexpr int IGNITED_LIFE_MAX = 259;
constexpr int SMOKE_LIFE_MIN = 250;
constexpr int SMOKE_LIFE_MAX = 269;
constexpr int MOLTEN_LIFE_MIN = 240;
constexpr int MOLTEN_LIFE_MAX = 359;
// Bit 0 marks a hydrogen flame, bit 1 an oxygen flame; both together burn to water.
constexpr int WATER_FORMING_FLAME = 3;
constexpr float SMOKE_TEMPERATURE_LIMIT = 625.0f;

constexpr float THERMITE_TEMPERATURE = 3500.0f;
constexpr float THERMITE_BLAST = 50.0f;
constexpr int THERMITE_LAVA_LIFE = 400;
constexpr int THERMITE_LAVA_TMP = 20;
constexpr int REACTION_CHANCE_DENOMINATOR = 500;

constexpr int COAL_IDLE_LIFE = 100;
constexpr int COAL_BURNING_LIFE = 99;
constexpr float QUARTZ_CLAY_PRESSURE_FACTOR = 10.0f;
constexpr float QUARTZ_CLAY_MARGIN = 50.0f;

constexpr float IGNITION_PRESSURE_FACTOR = 10.0f;
constexpr int IGNITION_CHANCE_DENOMINATOR = 1000;
constexpr float EXPLOSIVE_IGNITION_PRESSURE = 0.25f;
constexpr int MELTING_CHANCE_DENOMINATOR = 1000;

constexpr int SCAN_RADIUS = 2;
constexpr int FLAME_TABLE_LAST_ENTRY = 200;
constexpr float FLAME_TABLE_LAST_OFFSET = 597.0f;

float& PressureAt(Simulation* sim, int x, int y)
{
	return sim->pressureMap[y / CELL][x / CELL];
}

// Changes particle n at (x, y) to t and tells whether it still exists. A change into a disabled element
// removes it, and a removed slot's "life" links the free list, so its fields must not be written then.
bool ChangeAndKeep(Simulation* sim, int n, int x, int y, int t)
{
	sim->ChangePartType(n, x, y, t);
	return sim->parts[n].type != 0;
}

bool IsCoal(int t)
{
	return t == PT_COAL || t == PT_BCOL;
}

bool IsFlame(int t)
{
	return t == PT_FIRE || t == PT_PLSM;
}

bool IsHotCore(int t)
{
	return t == PT_FIRE || t == PT_LAVA || t == PT_PLSM;
}

// Conductors and salt that a flame never melts in legacy mode; lava still does.
bool ResistsFlame(int t)
{
	switch (t)
	{
	case PT_METL:
	case PT_IRON:
	case PT_ETRD:
	case PT_PSCN:
	case PT_NSCN:
	case PT_NTCT:
	case PT_PTCT:
	case PT_BMTL:
	case PT_BRMT:
	case PT_SALT:
	case PT_INWR:
		return true;
	default:
		return false;
	}
}

bool RefusesIgnition(int t, int rt, const Particle& neighbour)
{
	if (t == PT_SPRK && (rt == PT_RBDM || rt == PT_LRBD || rt == PT_INSL))
	{
		return true;
	}
	if (t == PT_PHOT && rt == PT_INSL)
	{
		return true;
	}
	return rt == PT_SPNG && neighbour.life != 0;
}

int MoltenCtype(int t)
{
	if (t == PT_BRMT)
	{
		return PT_BMTL;
	}
	return t == PT_SAND ? PT_GLAS : t;
}

void EndOfLife(Simulation* sim, int i, int x, int y, int t)
{
	Particle& self = sim->parts[i];
	if (self.life > 1 || !IsFlame(t))
	{
		return;
	}
	if (t == PT_PLSM && self.ctype == PT_NBLE)
	{
		if (ChangeAndKeep(sim, i, x, y, PT_NBLE))
		{
			self.life = 0;
		}
		return;
	}
	if ((self.tmp & WATER_FORMING_FLAME) == WATER_FORMING_FLAME)
	{
		if (ChangeAndKeep(sim, i, x, y, PT_DSTW))
		{
			self.life = 0;
			self.ctype = PT_FIRE;
		}
		return;
	}
	if (t == PT_FIRE && self.temp < SMOKE_TEMPERATURE_LIMIT)
	{
		bool kept = ChangeAndKeep(sim, i, x, y, PT_SMKE);
		int life = RandomGenerator::Instance().Between(SMOKE_LIFE_MIN, SMOKE_LIFE_MAX);
		if (kept)
		{
			self.life = life;
		}
	}
}

void Thermite(Simulation* sim, int n, int nx, int ny)
{
	Particle& neighbour = sim->parts[n];
	bool blast = RandomGenerator::Instance().Chance(1, REACTION_CHANCE_DENOMINATOR);
	bool kept = ChangeAndKeep(sim, n, nx, ny, PT_LAVA);
	if (blast)
	{
		if (kept)
		{
			neighbour.temp = THERMITE_TEMPERATURE;
			neighbour.ctype = PT_BMTL;
		}
		PressureAt(sim, nx, ny) += THERMITE_BLAST;
		return;
	}
	if (kept)
	{
		neighbour.life = THERMITE_LAVA_LIFE;
		neighbour.ctype = PT_THRM;
		neighbour.temp = THERMITE_TEMPERATURE;
		neighbour.tmp = THERMITE_LAVA_TMP;
	}
}

// Molten iron smelted by coal, molten quartz fired with molten clay into ceramic, and molten heat conductor
// melting hot heat conductor. True when the neighbour was used up and the ignition test is skipped.
bool LavaReactions(Simulation* sim, int i, int x, int y, int n, int rt, int nx, int ny)
{
	Particle& self = sim->parts[i];
	Particle& neighbour = sim->parts[n];
	if (IsCoal(rt) && self.ctype == PT_IRON && RandomGenerator::Instance().Chance(1, REACTION_CHANCE_DENOMINATOR))
	{
		self.ctype = PT_METL;
		sim->KillPart(n);
		return true;
	}
	if (rt == PT_LAVA && self.ctype == PT_QRTZ)
	{
		float threshold = std::max(QUARTZ_CLAY_PRESSURE_FACTOR * PressureAt(sim, x, y), 0.0f) +
			sim->elements[PT_CRMC].HighTemperature + QUARTZ_CLAY_MARGIN;
		if (neighbour.ctype == PT_CLST && self.temp >= threshold)
		{
			self.ctype = PT_CRMC;
			neighbour.ctype = PT_CRMC;
		}
	}
	else if (rt == PT_HEAC && self.ctype == PT_HEAC && neighbour.temp > sim->elements[PT_HEAC].HighTemperature)
	{
		if (ChangeAndKeep(sim, n, nx, ny, PT_LAVA))
		{
			neighbour.ctype = PT_HEAC;
		}
	}
	return false;
}

void IgnitionTest(Simulation* sim, int x, int y, int t, int s, int n, int rt, int nx, int ny)
{
	const Element& fuel = sim->elements[rt];
	if (!fuel.Flammable || !(s > 0 || fuel.Explosive))
	{
		return;
	}
	RandomGenerator& random = RandomGenerator::Instance();
	int numerator = int(IGNITION_PRESSURE_FACTOR * PressureAt(sim, nx, ny) + float(fuel.Flammable));
	if (!random.Chance(numerator, IGNITION_CHANCE_DENOMINATOR) || RefusesIgnition(t, rt, sim->parts[n]))
	{
		return;
	}
	Particle& neighbour = sim->parts[n];
	float temperature =
		ClampFloat(float(fuel.Flammable / 2) + sim->elements[PT_FIRE].DefaultProperties.temp, MIN_TEMP, MAX_TEMP);
	bool kept = ChangeAndKeep(sim, n, nx, ny, PT_FIRE);
	int life = random.Between(IGNITED_LIFE_MIN, IGNITED_LIFE_MAX);
	if (kept)
	{
		neighbour.temp = temperature;
		neighbour.life = life;
		neighbour.ctype = 0;
		neighbour.tmp = 0;
	}
	if (fuel.Explosive)
	{
		PressureAt(sim, x, y) += EXPLOSIVE_IGNITION_PRESSURE;
	}
}

void BurnNeighbour(Simulation* sim, int i, int x, int y, int t, int s, int n, int rt, int nx, int ny)
{
	if (rt == PT_THRM && IsHotCore(t))
	{
		Thermite(sim, n, nx, ny);
		return;
	}
	if (IsCoal(rt) && IsFlame(t))
	{
		Particle& coal = sim->parts[n];
		if (coal.life > COAL_IDLE_LIFE && RandomGenerator::Instance().Chance(1, REACTION_CHANCE_DENOMINATOR))
		{
			coal.life = COAL_BURNING_LIFE;
		}
	}
	else if (t == PT_LAVA && LavaReactions(sim, i, x, y, n, rt, nx, ny))
	{
		return;
	}
	IgnitionTest(sim, x, y, t, s, n, rt, nx, ny);
}

// Whether the ignition test of a neighbour of type rt may draw.
bool MayIgnite(const Simulation* sim, int s, int rt)
{
	const Element& fuel = sim->elements[rt];
	return fuel.Flammable && (s > 0 || fuel.Explosive);
}

// False only for neighbours that BurnNeighbour leaves alone without a draw: most of a flame's neighbours are air,
// flames and other things that do not burn, and the full test is not worth its call for them.
bool MayBurn(const Simulation* sim, int t, int s, int rt)
{
	if (rt == PT_THRM || IsCoal(rt) || t == PT_LAVA)
	{
		return true;
	}
	return MayIgnite(sim, s, rt);
}

// MayBurn narrowed for lava to the reactions its molten ctype allows: false only where BurnNeighbour neither draws
// nor changes anything. Lava's ctype changes only in those reactions, so the ctype before the scan settles it.
bool MayReact(const Simulation* sim, int t, int s, int ctype, int rt)
{
	if (t != PT_LAVA)
	{
		return MayBurn(sim, t, s, rt);
	}
	bool molten = (IsCoal(rt) && ctype == PT_IRON) || (rt == PT_LAVA && ctype == PT_QRTZ) ||
		(rt == PT_HEAC && ctype == PT_HEAC);
	return rt == PT_THRM || molten || MayIgnite(sim, s, rt);
}

// Each neighbour in the square, in the order of columns and then rows, for which BurnNeighbour may act.
void BurnNeighbours(Simulation* sim, int i, int x, int y, int t, int s, PositionMapRows pmap)
{
	for (int rx = -SCAN_RADIUS; rx <= SCAN_RADIUS; rx++)
	{
		for (int ry = -SCAN_RADIUS; ry <= SCAN_RADIUS; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((rx || ry) && entry && MayBurn(sim, t, s, PmapType(entry)))
			{
				BurnNeighbour(sim, i, x, y, t, s, PmapIndex(entry), PmapType(entry), x + rx, y + ry);
			}
		}
	}
}

// Lava that has melted or quenched enough cools to stone where it stands.
void CoolToStone(Simulation* sim, int i, int x, int y, bool clearCtype)
{
	Particle& self = sim->parts[i];
	if (!self.type)
	{
		return;
	}
	self.life = 0;
	if (clearCtype)
	{
		self.ctype = 0;
	}
	sim->ChangePartType(i, x, y, PT_STNE);
}

// The legacy melting and quenching of one neighbour by burning element w. True when particle i is done.
bool LegacyBurnNeighbour(Simulation* sim, int i, int x, int y, int w, int n, int rt, int nx, int ny)
{
	const Element& neighbourElement = sim->elements[rt];
	Particle& self = sim->parts[i];
	Particle& neighbour = sim->parts[n];
	if (neighbourElement.Meltable && !(IsFlame(w) && ResistsFlame(rt)))
	{
		int pressureFactor = std::max(int(PressureAt(sim, nx, ny)), 1);
		RandomGenerator& random = RandomGenerator::Instance();
		if (random.Chance(pressureFactor * neighbourElement.Meltable, MELTING_CHANCE_DENOMINATOR))
		{
			if (w == PT_LAVA && self.life <= 0)
			{
				CoolToStone(sim, i, x, y, true);
				return true;
			}
			neighbour.ctype = MoltenCtype(rt);
			bool kept = ChangeAndKeep(sim, n, nx, ny, PT_LAVA);
			int life = random.Between(MOLTEN_LIFE_MIN, MOLTEN_LIFE_MAX);
			if (kept)
			{
				neighbour.life = life;
			}
		}
	}
	bool frozenWater = rt == PT_ICEI || rt == PT_SNOW;
	if (!frozenWater && rt != PT_WATR && rt != PT_DSTW && rt != PT_SLTW)
	{
		return false;
	}
	if (frozenWater)
	{
		sim->ChangePartType(n, nx, ny, PT_WATR);
	}
	else
	{
		sim->KillPart(n);
	}
	if (w == PT_FIRE)
	{
		sim->KillPart(i);
		return true;
	}
	if (w == PT_LAVA)
	{
		CoolToStone(sim, i, x, y, !frozenWater);
	}
	return false;
}

void LegacyBurning(Simulation* sim, int i, int x, int y, PositionMapRows pmap)
{
	int w = sim->parts[i].type;
	for (int rx = -SCAN_RADIUS; rx <= SCAN_RADIUS; rx++)
	{
		for (int ry = -SCAN_RADIUS; ry <= SCAN_RADIUS; ry++)
		{
			int nx = x + rx;
			int ny = y + ry;
			uint32_t entry = pmap[ny][nx];
			if ((!rx && !ry) || !entry)
			{
				continue;
			}
			int wall = sim->wallMap[ny / CELL][nx / CELL];
			if (wall != WL_ERASE && wall != WL_STRM)
			{
				continue;
			}
			if (LegacyBurnNeighbour(sim, i, x, y, w, PmapIndex(entry), PmapType(entry), nx, ny))
			{
				return;
			}
		}
	}
}
}

namespace
{
// Whether the routine leaves the particle as it is without a look at each kind around: its life goes on, legacy
// mode is off for it, and the square holds nothing but its own kind, which it leaves alone. Most of a cloud of fire
// or plasma is so.
bool LeftAloneAmidItsKind(const Simulation* sim, const Particle& self, int x, int y, int t, int s,
	PositionMapRows pmap)
{
	bool lifeGoesOn = self.life > 1 || !IsFlame(t);
	bool legacy = sim->legacyEnable && t != PT_SPRK;
	return lifeGoesOn && !legacy && !MayReact(sim, t, s, self.ctype, t) &&
		neighbourhood::OnlyKindInSquareOfTwo(pmap, x, y, t);
}

// The routine in full, out of line: the registers it needs are not saved for the test most of a cloud ends with.
[[gnu::noinline]] void Burn(Simulation* sim, int i, int x, int y, int t, int s, PositionMapRows pmap)
{
	EndOfLife(sim, i, x, y, t);
	// Most squares hold only kinds that nothing here burns: one look per kind there spares the scan of them.
	int ctype = sim->parts[i].ctype;
	if (neighbourhood::AnyKindInSquareOfTwo(pmap, x, y, [&](int rt) { return MayReact(sim, t, s, ctype, rt); }))
	{
		BurnNeighbours(sim, i, x, y, t, s, pmap);
	}
	if (sim->legacyEnable && t != PT_SPRK)
	{
		LegacyBurning(sim, i, x, y, pmap);
	}
}
}

int Element_FIRE::update(Simulation* sim, int i, int x, int y, int s, int, Particle* parts, PositionMapRows pmap)
{
	int t = parts[i].type;
	if (!LeftAloneAmidItsKind(sim, parts[i], x, y, t, s, pmap))
	{
		Burn(sim, i, x, y, t, s, pmap);
	}
	return 0;
}

int Element_FIRE::graphics(Renderer* renderer, Particle* particle, int, int, int& pixelMode, int&, int& colr,
	int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	if (const uint8_t* table = flameTableOf ? flameTableOf(renderer) : nullptr)
	{
		int entry = std::min(std::max(particle->life, 0), FLAME_TABLE_LAST_ENTRY);
		int offset = int(ClampFloat(float(entry) * 3.0f, 0.0f, FLAME_TABLE_LAST_OFFSET));
		colr = table[offset];
		colg = table[offset + 1];
		colb = table[offset + 2];
	}
	firea = 255;
	firer = colr;
	fireg = colg;
	fireb = colb;
	pixelMode = FIRE_ADD;
	return 0;
}

void Element_FIRE::create(Simulation* sim, int i, int, int, int, int)
{
	sim->parts[i].life = RandomGenerator::Instance().Between(NEW_FLAME_LIFE_MIN, NEW_FLAME_LIFE_MAX);
}

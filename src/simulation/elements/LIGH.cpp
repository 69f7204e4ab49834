// LIGH: a lightning bolt that grows in straight forking segments, heating, igniting and sparking what it passes.
#include "simulation/elements/LIGH.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SaturatedSum.h"

// Drives a bolt as a chain of short-lived points whose stage is kept in tmp2. create aims the
// first point along gravity; each update then strikes the surroundings and moves the point one
// stage on. An origin or segment end with life above 1 lays the next segments through Grow and
// createLine, which give the new end about two thirds of the life, so the bolt dies out by itself.
// Life and temperature together set the strength of the strike, tmp holds the direction in
// degrees, and a spent point strikes once more before it is removed.
void Element::Element_LIGH()
{
	Identifier = "DEFAULT_PT_LIGH";
	Name = "LIGH";
	Colour = 0xFFFFC0;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Lightning. Change the brush size to set the size of the lightning.";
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
	Update = &Element_LIGH::update;
	Graphics = &Element_LIGH::graphics;
	Create = &Element_LIGH::create;
}

namespace
{
// The states in tmp2.
constexpr int BODY = 0;
constexpr int END = 1;
constexpr int FORKING_END = 2;
constexpr int DELAYED_BODY = 3;
constexpr int ORIGIN = 4;
constexpr int SPENT = -1;

constexpr int DEFAULT_POWER = 30;
constexpr int MAX_POWER = 55;
constexpr float KELVIN_PER_POWER = 150.0f;
// This is RANDOM_AIM squared, since create compares it with the squared length of the pull.
constexpr float WEAK_GRAVITY = 0.0016f;
constexpr float RANDOM_AIM = 0.04f;
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;
constexpr float EXPLOSIVE_PRESSURE = 0.25f;
constexpr int POWERED_VOID = 10;

// Truncation toward zero, saturating outside the int range; NaN gives 0.
int TruncateDouble(double value)
{
	// NaN would pass through the clamp unchanged, and casting it to int is undefined.
	if (!(value == value))
	{
		return 0;
	}
	return int(std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// The remainder of an angle in degrees, with the sign of the dividend.
int Degrees(int64_t angle)
{
	return int(angle % 360);
}

// The strength of one strike and its fixed fractions. The divisions are done on ints, so the float
// members hold whole numbers and a weak bolt can have a p400 of 0.
struct Power
{
	int power;
	float p400, p100, p50, p35, p10;
	double pd;
};

Power PowerOf(const Particle& bolt)
{
	Power result;
	// life / 40 is an int division: life below 40 gives a factor of 1, and 40 to 79 gives 2. A
	// default bolt with life 30 at 4500 degrees has a power of about 2925, hence a p400 of 7 and a
	// p100 of 29.
	result.power = TruncateToInt(float(bolt.life / 40 + 1) * (0.65f * bolt.temp));
	result.p400 = float(result.power / 400);
	result.p100 = float(result.power / 100);
	result.p50 = float(result.power / 50);
	result.p35 = float(result.power / 35);
	result.p10 = float(result.power / 10);
	result.pd = double(result.power) * 0.7692307692307692;
	return result;
}

// Whether a VOID or a powered PVOD at the segment's point stops it.
bool Absorbs(const Particle& hole)
{
	if (!hole.ctype)
	{
		return true;
	}
	// With the bit clear, ctype names the one element swallowed; with it set, ctype names the one
	// let through.
	bool sparesListed = hole.tmp & 1;
	return hole.ctype == PT_LIGH ? !sparesListed : sparesListed;
}

bool EndsSegment(const Simulation* sim, int x, int y)
{
	uint32_t entry = sim->pmap[y][x];
	const Particle& particle = sim->parts[PmapIndex(entry)];
	switch (PmapType(entry))
	{
	case PT_VOID:
		return Absorbs(particle);
	case PT_PVOD:
		return particle.life >= POWERED_VOID && Absorbs(particle);
	case PT_BHOL:
	case PT_NBHL:
		return true;
	default:
		return false;
	}
}

bool EmitsLightning(const Simulation* sim, int t)
{
	const StickFigure& figure = t == PT_STKM ? sim->player : sim->player2;
	return figure.emitElement == PT_LIGH;
}

// The steps after the ignition chance that the neighbour's element takes, as the bolt's table gives them.
enum class Next
{
	EFFECT,
	SPARK,
	HEAT,
};

// Rolls for ignition and tells Strike where to go on. SPNG takes its own path: with life left it
// is only heated, otherwise it goes on to the spark and skips Affect.
Next Ignite(Simulation* sim, int p, int nx, int ny, int t, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	const Element& element = sim->elements[t];
	Particle& neighbour = sim->parts[p];
	if (t == PT_SPNG)
	{
		if (neighbour.life)
		{
			return Next::HEAT;
		}
		if (!element.Flammable)
		{
			return Next::SPARK;
		}
	}
	else if (!element.Flammable)
	{
		return Next::EFFECT;
	}
	// The chance in 1000 rises with the pressure at the neighbour: a Flammable of 200 at pressure
	// 5 gives 250.
	int n = TruncateToInt(10.0f * sim->pressureMap[ny / CELL][nx / CELL] + float(element.Flammable));
	if (!random.Chance(n, 1000))
	{
		return t == PT_SPNG ? Next::SPARK : Next::EFFECT;
	}
	sim->ChangePartType(p, nx, ny, PT_FIRE);
	// The change may leave no particle in the slot, so the fire's fields are set only if one is
	// there.
	if (neighbour.type)
	{
		neighbour.temp = ClampFloat(float(element.Flammable / 2) + sim->elements[PT_FIRE].DefaultProperties.temp, 0.0f,
			MAX_TEMP);
		neighbour.life = random.Between(180, 259);
		neighbour.ctype = 0;
		neighbour.tmp = 0;
	}
	if (element.Explosive)
	{
		// The kick goes to the bolt's own pressure cell, not the neighbour's.
		sim->pressureMap[y / CELL][x / CELL] += EXPLOSIVE_PRESSURE;
	}
	return t == PT_SPNG ? Next::SPARK : Next::EFFECT;
}

// The effect of the neighbour's element; false when the bolt is done with this neighbour.
bool Affect(Simulation* sim, const Power& power, int p, int nx, int ny, int t, int x, int y, Next& next)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& neighbour = sim->parts[p];
	float& ownPressure = sim->pressureMap[y / CELL][x / CELL];
	switch (t)
	{
	case PT_COAL:
	case PT_BCOL:
		if (neighbour.life > 100)
		{
			// t is the type read before ignition, so coal that has just become fire also comes
			// here and has its new life cut to 99.
			neighbour.life = 99;
			next = Next::HEAT;
		}
		return true;
	case PT_FIRE:
	case PT_CLNE:
	case PT_DMND:
	case PT_THDR:
		neighbour.temp = ClampFloat(neighbour.temp + power.p10, 0.0f, MAX_TEMP);
		// False makes Strike skip the spark, the pressure and the general heating, so these
		// elements get the p10 warming alone.
		return false;
	case PT_LIGH:
	case PT_TESC:
		return false;
	case PT_STKM:
	case PT_STKM2:
		// A figure that emits lightning itself loses no life to the bolt.
		if (!EmitsLightning(sim, t))
		{
			neighbour.life = SaturatedSum(neighbour.life, -int64_t(power.p100));
		}
		return true;
	case PT_HEAC:
		neighbour.temp = ClampFloat(neighbour.temp + power.p10, 0.0f, MAX_TEMP);
		if (neighbour.temp > sim->elements[PT_HEAC].HighTemperature)
		{
			sim->ChangePartType(p, nx, ny, PT_LAVA);
			if (neighbour.type)
			{
				neighbour.ctype = PT_HEAC;
			}
		}
		return true;
	case PT_DEUT:
	case PT_PLUT:
		neighbour.temp = ClampFloat(neighbour.temp + float(power.power), 0.0f, MAX_TEMP);
		ownPressure += power.p35;
		if (random.Chance(1, 3))
		{
			sim->ChangePartType(p, nx, ny, PT_NEUT);
			if (neighbour.type)
			{
				neighbour.life = random.Between(480, 959);
				neighbour.vx = float(random.Between(-5, 5));
				neighbour.vy = float(random.Between(-5, 5));
			}
		}
		return true;
	default:
		return true;
	}
}

// Works through the 5 by 5 square around the point in a fixed order: ignition, element effect,
// spark, pressure, heat. The map is read up to two pixels away, so the point must lie at least
// that far inside the field.
void Strike(Simulation* sim, const Power& power, int x, int y, int s)
{
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			uint32_t entry = sim->pmap[y + ry][x + rx];
			if ((!rx && !ry) || !entry)
			{
				continue;
			}
			int t = PmapType(entry);
			int p = PmapIndex(entry);
			int nx = x + rx;
			int ny = y + ry;
			const Element& element = sim->elements[t];
			Next next = Next::EFFECT;
			// Explosive elements get their ignition roll even when s is 0.
			if (s > 0 || element.Explosive)
			{
				next = Ignite(sim, p, nx, ny, t, x, y);
			}
			if (next == Next::EFFECT)
			{
				next = Next::SPARK;
				if (!Affect(sim, power, p, nx, ny, t, x, y, next))
				{
					continue;
				}
			}
			Particle& neighbour = sim->parts[p];
			// The element is the one read at the start, while type and life are read afresh, so a
			// neighbour that was removed or given a life by the steps above is not sparked.
			if (next == Next::SPARK && (element.Properties & PROP_CONDUCTS) && neighbour.type && !neighbour.life)
			{
				sim->CreatePart(p, nx, ny, PT_SPRK);
			}
			sim->pressureMap[y / CELL][x / CELL] += power.p400;
			if (element.HeatConduct && neighbour.type)
			{
				neighbour.temp = ClampFloat(float(double(neighbour.temp) + power.pd), 0.0f, MAX_TEMP);
			}
		}
	}
}

void Grow(Simulation* sim, Particle& bolt, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	float angle = float(Degrees(int64_t(bolt.tmp) + random.Between(-30, 30)));
	// The length is 1.5 to 2.5 times the life: 45 to 75 pixels for a life of 30.
	int length = TruncateDouble(double(bolt.life) * 1.5 + double(random.Between(0, bolt.life)));
	double radians = double(angle) * RADIANS_PER_DEGREE;
	int64_t endX = int64_t(x) + TruncateDouble(double(length) * std::cos(radians));
	// The sine is negated because rows count downward while angles turn counter-clockwise.
	int64_t endY = int64_t(y) + TruncateDouble(-(std::sin(radians) * double(length)));
	int temperature = TruncateToInt(bolt.temp);
	int state = bolt.tmp2;
	int life = bolt.life;
	Element_LIGH::createLine(sim, x, y, endX, endY, temperature, life, TruncateToInt(angle), state);
	if (state == FORKING_END)
	{
		// The fork swings up to 100 degrees either way from the already bent angle and keeps the
		// same length.
		int forkAngle = Degrees(int64_t(TruncateToInt(angle)) + random.Between(-100, 100));
		double forkRadians = double(forkAngle) * RADIANS_PER_DEGREE;
		int64_t forkX = int64_t(x) + TruncateDouble(double(length) * std::cos(forkRadians));
		int64_t forkY = int64_t(y) + TruncateDouble(-(std::sin(forkRadians) * double(length)));
		Element_LIGH::createLine(sim, x, y, forkX, forkY, temperature, life, forkAngle, state);
	}
}
}

void Element_LIGH::create(Simulation* sim, int i, int x, int y, int, int v)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& bolt = sim->parts[i];
	if (v < 0)
	{
		bolt.life = DEFAULT_POWER;
	}
	else
	{
		bolt.life = std::min(v, MAX_POWER);
	}
	bolt.temp = v < 0 ? DEFAULT_POWER * KELVIN_PER_POWER : float(bolt.life) * KELVIN_PER_POWER;
	float gx = 0.0f;
	float gy = 0.0f;
	sim->GetGravityField(x, y, 1.0f, 1.0f, &gx, &gy);
	if (gx * gx + gy * gy < WEAK_GRAVITY)
	{
		float a = float(random.Between(0, 6283)) * 0.001f;
		// The random part fills up what gravity lacks to reach 0.04, so the aim turns gradually
		// from random to directed as the pull grows.
		float k = RANDOM_AIM - std::sqrt(gx * gx + gy * gy);
		gx += k * std::cos(a);
		gy += k * std::sin(a);
	}
	int degrees = TruncateDouble(double(std::atan2(-gy, gx)) * DEGREES_PER_RADIAN);
	bolt.tmp2 = ORIGIN;
	// atan2 can give a negative angle; adding 360 keeps the remainder within 0 to 359. A pull
	// straight down gives -90 and ends between 250 and 290.
	bolt.tmp = (degrees + random.Between(-20, 20) + 360) % 360;
}

int Element_LIGH::update(Simulation* sim, int i, int x, int y, int s, int, Particle* parts, PositionMapRows)
{
	Particle& bolt = parts[i];
	Power power = PowerOf(bolt);
	if (sim->aheatEnable)
	{
		float& heat = sim->ambientHeatMap[y / CELL][x / CELL];
		heat = ClampFloat(heat + power.p50, 0.0f, MAX_TEMP);
	}
	// The strike comes before the change of stage, so a body point strikes in two updates: as BODY
	// and again as SPENT.
	Strike(sim, power, x, y, s);
	if (bolt.tmp2 == DELAYED_BODY)
	{
		bolt.tmp2 = BODY;
	}
	else if (bolt.tmp2 < 0)
	{
		sim->KillPart(i);
	}
	else if (bolt.tmp2 > 0 && bolt.life > 1)
	{
		Grow(sim, bolt, x, y);
		bolt.tmp2 = SPENT;
	}
	else
	{
		bolt.tmp2 = SPENT;
	}
	return 1;
}

void Element_LIGH::createLine(Simulation* sim, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int temperature,
	int life, int tmp, int parentState)
{
	RandomGenerator& random = RandomGenerator::Instance();
	bool steep = std::llabs(y2 - y1) > std::llabs(x2 - x1);
	int64_t majorStart = steep ? y1 : x1;
	int64_t majorEnd = steep ? y2 : x2;
	int64_t minorStart = steep ? x1 : y1;
	int64_t minorEnd = steep ? x2 : y2;
	int64_t majorDistance = majorEnd - majorStart;
	// The slope takes the sign of the major direction, so the error runs negative on a backward
	// line and needs its own branch below. From (0, 0) to (-4, 2) it is -0.5, and the row changes
	// at the first and third steps.
	float slope = majorDistance ? float(std::llabs(minorEnd - minorStart)) / float(majorDistance) : 0.0f;
	int64_t minorStep = minorEnd > minorStart ? 1 : -1;
	int64_t majorStep = majorStart <= majorEnd ? 1 : -1;
	double endLife = double(life) * 0.6666666666666666;
	// An origin gives 16 / 10 + 60 = 61 and the other growing ends give 60, so a roll of 62 or
	// more forks either way.
	int64_t threshold = int64_t(parentState) * parentState / 10 + 60;
	float error = 0.0f;
	int64_t minor = minorStart;
	for (int64_t major = majorStart;; major += majorStep)
	{
		int64_t px = steep ? minor : major;
		int64_t py = steep ? major : minor;
		bool inside = px >= 0 && px < XRES && py >= 0 && py < YRES;
		int n = inside ? sim->CreatePart(-1, int(px), int(py), PT_LIGH) : -1;
		if (n >= 0)
		{
			Particle& point = sim->parts[n];
			// Replaces the values that create gives a fresh bolt, so the point carries its
			// parent's heat and direction.
			point.temp = float(temperature);
			point.tmp = tmp;
			if (major == majorEnd)
			{
				point.tmp2 = random.Between(0, 199) > threshold ? FORKING_END : END;
				// A life of 30 leaves 20 or 19 at the end point, then 13 or 12 after a 20.
				point.life = TruncateDouble(endLife - double(random.Between(0, 1)));
			}
			else
			{
				point.tmp2 = BODY;
				point.life = life;
			}
		}
		else if (!inside || EndsSegment(sim, int(px), int(py)))
		{
			return;
		}
		if (major == majorEnd)
		{
			return;
		}
		error += slope;
		if (majorStep > 0 && error >= 0.5f)
		{
			error -= 1.0f;
			minor += minorStep;
		}
		else if (majorStep < 0 && error <= -0.5f)
		{
			error += 1.0f;
			minor += minorStep;
		}
	}
}

int Element_LIGH::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int& colr, int& colg, int& colb,
	int& firea, int& firer, int& fireg, int& fireb)
{
	// Adds to the preset modes instead of replacing them.
	pixelMode |= PMODE_GLOW | FIRE_ADD;
	colr = firer = 235;
	colg = fireg = 245;
	colb = fireb = 255;
	firea = 120;
	return 1;
}

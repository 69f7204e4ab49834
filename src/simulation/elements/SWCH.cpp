// SWCH: the switch; life 10 is on, 11..14 switching on, 1..9 switching off and 0 off.
#include "simulation/elements/SWCH.h"

#include <emmintrin.h>

#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SPRK.h"
#include "simulation/elements/TypesAround.h"

void Element::Element_SWCH()
{
	Identifier = "DEFAULT_PT_SWCH";
	Name = "SWCH";
	Description = "Only conducts when switched on. (PSCN switches on, NSCN switches off)";
	Colour = 0x103B11;
	MenuSection = SC_ELEC;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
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
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_SWCH::update;
	Graphics = &Element_SWCH::graphics;
}

namespace
{
constexpr int SWITCH_ON = 10;
constexpr int SWITCH_TURNING_OFF = 9;
constexpr int RAY_SWITCHED_ON = 14;
constexpr int RAY_SWITCHES_ON_BELOW = 6;
constexpr int SCAN_RADIUS = 2;
// BRAY's tmp for the rays an ARAY sparked from PSCN emits.
constexpr int SILICON_RAY = 2;
constexpr int GLOW_RED = 17;
constexpr int GLOW_GREEN = 217;
constexpr int GLOW_BLUE = 24;

bool Insulated(const Simulation* sim, int i, int n)
{
	return sim->TypeBetween(i, n, PT_INSL) == PT_INSL;
}

bool TouchChangesSwitch(const Particle& self, const Particle& other)
{
	if (self.life < SWITCH_ON)
	{
		return self.life == 0 && other.life > SWITCH_TURNING_OFF;
	}
	return other.life >= 1 && other.life <= SWITCH_TURNING_OFF;
}

// Called where the touch changes the switch: an off switch takes a turning-on neighbour's life, an on one starts
// turning off beside one that does.
void TouchSwitch(Particle& self, const Particle& other)
{
	self.life = self.life < SWITCH_ON ? other.life : SWITCH_TURNING_OFF;
}

bool IsSiliconRay(const Simulation* sim, int x, int y)
{
	uint32_t entry = sim->pmap[y][x];
	return PmapType(entry) == PT_BRAY && sim->parts[PmapIndex(entry)].tmp == SILICON_RAY;
}

// Each neighbour sees the life that the neighbours before it left.
void TouchAround(Simulation* sim, int i, int x, int y, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	for (int dx = -SCAN_RADIUS; dx <= SCAN_RADIUS; dx++)
	{
		for (int dy = -SCAN_RADIUS; dy <= SCAN_RADIUS; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((!dx && !dy) || !entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			Particle& other = parts[n];
			int nt = PmapType(entry);
			// The insulator test reads the neighbour's position: it is left for the neighbours that would act.
			if (nt == PT_SWCH)
			{
				if (TouchChangesSwitch(self, other) && !Insulated(sim, i, n))
				{
					TouchSwitch(self, other);
				}
			}
			else if (nt == PT_SPRK && self.life == SWITCH_ON && other.life > 0 && other.ctype != PT_PSCN &&
				other.ctype != PT_NSCN && !Insulated(sim, i, n))
			{
				Element_SPRK::sparkPlain(sim, i, x, y);
			}
		}
	}
}

// Whether the scan of the square may change the switch, read from its neighbours' types and lives: an off switch
// turns only beside a switch turning on, an on one only beside a switch turning off or (while fully on) a spark,
// and one turning off meets nothing that changes it. While nothing changes, every neighbour sees the life the switch
// has now, so that one decides. The own pixel is looked at too, whose life never changes itself, and an empty entry
// is of no type that acts.
bool AnyNeighbourMayAct(const Particle* parts, PositionMapRows pmap, int x, int y, int life)
{
	static_assert(SCAN_RADIUS == 2);
	if (life != 0 && life < SWITCH_ON)
	{
		return false;
	}
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	const __m128i sparks = life == SWITCH_ON ? _mm_set1_epi32(-1) : _mm_setzero_si128();
	return neighbourhood::AnyLaneOfTheSquareOfTwo(pmap, x, y, [&](__m128i entries) {
		__m128i types = _mm_and_si128(entries, typeMask);
		__m128i lives = neighbourhood::LivesOfFour(parts, entries);
		__m128i turning = life == 0 ? _mm_cmpgt_epi32(lives, _mm_set1_epi32(SWITCH_TURNING_OFF))
									: _mm_and_si128(_mm_cmpgt_epi32(lives, _mm_setzero_si128()),
										  _mm_cmplt_epi32(lives, _mm_set1_epi32(SWITCH_ON)));
		__m128i switches = _mm_and_si128(_mm_cmpeq_epi32(types, _mm_set1_epi32(PT_SWCH)), turning);
		__m128i spark = _mm_and_si128(_mm_cmpeq_epi32(types, _mm_set1_epi32(PT_SPRK)), sparks);
		return _mm_or_si128(switches, spark);
	});
}

void CrossingRays(Simulation* sim, Particle& self, int x, int y)
{
	PositionMapRows pmap = sim->pmap.get();
	if (pmap[y - 1][x - 1] || pmap[y - 1][x + 1])
	{
		return;
	}
	bool vertical = IsSiliconRay(sim, x, y - 1) || IsSiliconRay(sim, x, y + 1);
	bool horizontal = IsSiliconRay(sim, x + 1, y) || IsSiliconRay(sim, x - 1, y);
	if (!vertical || !horizontal)
	{
		return;
	}
	if (self.life == SWITCH_ON)
	{
		self.life = SWITCH_TURNING_OFF;
	}
	else if (self.life < RAY_SWITCHES_ON_BELOW)
	{
		self.life = RAY_SWITCHED_ON;
	}
}
}

int Element_SWCH::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	if (self.life != SWITCH_ON && self.life > 0)
	{
		self.life--;
	}
	if (AnyNeighbourMayAct(parts, pmap, x, y, self.life))
	{
		TouchAround(sim, i, x, y, parts, pmap);
	}
	if (self.type == PT_SWCH)
	{
		CrossingRays(sim, self, x, y);
	}
	return 0;
}

int Element_SWCH::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int& colr, int& colg,
	int& colb, int&, int&, int&, int&)
{
	if (particle->life > SWITCH_TURNING_OFF)
	{
		colr = GLOW_RED;
		colg = GLOW_GREEN;
		colb = GLOW_BLUE;
		pixelMode |= PMODE_GLOW;
	}
	return 0;
}

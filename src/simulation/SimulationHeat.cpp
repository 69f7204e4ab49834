// Heat conduction, temperature and pressure transitions of the particle loop, with the element rules the loop
// applies itself, and the legacy heat rules.
//
// Sections: conduction; temperature transitions (special high, low and LAVA rules); applying a temperature
// target; pressure; legacy rules.
#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/RandomGenerator.h"
#include "simulation/AirModel.h"
#include "simulation/NeighbourRows.h"
#include "simulation/OutOfLine.h"
#include "simulation/Simulation.h"

namespace
{
constexpr int NO_TARGET = -2;
constexpr int HEAT_SWITCH_CONDUCTING_LIFE = 10;
constexpr int FILTER_HEAT_SWITCH_TMP = 1;
constexpr int CONDUCTION_RANGE = 250;
constexpr float GEL_CONDUCTION_PER_TMP = 2.55f;
constexpr int GEL_CONVECTION_ROLL = 254;
constexpr int CONVECTION_DISTANCE = 2;
constexpr float LIFE_LEGACY_COOLING = 50.0f;
constexpr double AMBIENT_EXCHANGE = 0.04;
constexpr double AMBIENT_EXCHANGE_LIMIT = MAX_TEMP - MIN_TEMP;
constexpr float BOILING_PRESSURE_FACTOR = 2.0f;

constexpr float MELTING_POINT = 273.15f;
constexpr float RIME_LIMIT = 273.0f;
constexpr float STONE_SOLIDIFICATION = 973.0f;
constexpr int SALT_CHANCE_DENOMINATOR = 4;
constexpr int CERAMIC_PRESSURE_DISTANCE = 2;
constexpr float CERAMIC_PRESSURE_FACTOR = 2.0f;

constexpr float MOLTEN_LIFE_BASE = 700.0f;
constexpr float MOLTEN_LIFE_PER_KELVIN = 0.14285715f;
constexpr float MOLTEN_LIFE_MAX = 400.0f;
constexpr float THERMITE_BURN_TEMP = 3500.0f;

constexpr int FLAME_LIFE_MIN = 120;
constexpr int FLAME_LIFE_MAX = 169;
constexpr int EXPLOSION_LIFE_MIN = 180;
constexpr int EXPLOSION_LIFE_MAX = 259;
constexpr int EXPLOSIVE_UNDER_PRESSURE = 0x2;
constexpr float EXPLOSION_PRESSURE = 2.5f;
constexpr float EXPLOSION_PRESSURE_RISE = 0.25f;
constexpr float GAS_TRANSITION_PRESSURE_RISE = 0.5f;
constexpr float GRAVITY_PRESSURE_FACTOR = 0.25f;

constexpr float METAL_BREAK_PRESSURE = 2.5f;
constexpr float WEAK_METAL_BREAK_PRESSURE = 1.0f;
constexpr double METAL_BREAK_GRAVITY = 0.625;
constexpr double WEAK_METAL_BREAK_GRAVITY = 0.25;
constexpr int WEAK_METAL_TMP = 1;

constexpr int LEGACY_RADIUS = 2;
constexpr int LEGACY_BOIL_CHANCE = 10;
constexpr int LEGACY_FREEZE_CHANCE = 1000;
constexpr int LEGACY_SNOW_MELT_NUMERATOR = 3;
constexpr int LEGACY_SNOW_MELT_DENOMINATOR = 200;
constexpr float LEGACY_CONDENSE_PRESSURE = 4.0f;
constexpr float LEGACY_OIL_PRESSURE = -6.0f;
constexpr float LEGACY_GAS_PRESSURE = 6.0f;
constexpr float LEGACY_DIESEL_PRESSURE = 12.0f;

// The elements whose heat step has rules of its own: GEL conducts by its tmp, HSWC only when switched on, LIFE
// cools as it keeps its heat, ICEI and SNOW mend their ctype and LAVA takes its molten life. The heat step of every
// other element spares the tests of these rules.
constexpr std::array<bool, PT_NUM> OWN_HEAT_RULES = [] {
	std::array<bool, PT_NUM> own{};
	for (int t : {PT_GEL, PT_HSWC, PT_LIFE, PT_ICEI, PT_SNOW, PT_LAVA})
	{
		own[t] = true;
	}
	return own;
}();

bool HasOwnHeatRules(int t)
{
	assert(t >= 0 && t < PT_NUM);
	return OWN_HEAT_RULES[t];
}

// The bits of Simulation::HeatSteps. Found once per call of the loop, they spare each particle the reads of the
// legacy switch, the own rules and its record's properties; the common particle has none of them.
constexpr uint8_t HEAT_LEGACY = 0x1;  // the legacy rules stand in for conduction
constexpr uint8_t HEAT_OWN_RULES = 0x2;
constexpr uint8_t HEAT_CONVECTS = 0x4;  // a liquid

// A temperature transition: the target element, and whether it takes the plain target's ctype and life rules.
struct Target
{
	int element = NO_TARGET;
	bool throughGeneral = false;
};

// A temperature the clamp keeps as it is: +0 to MAX_TEMP. Positive floats order as their bit patterns, so one
// unsigned test does; -0, the negatives, NaN and the larger values fail it.
bool IsWithinTemperatureRange(float temp)
{
	static_assert(std::bit_cast<uint32_t>(MIN_TEMP) == 0);
	return std::bit_cast<uint32_t>(temp) <= std::bit_cast<uint32_t>(MAX_TEMP);
}

// A stored temperature tested as it lies in memory, which spares moving it between register files.
bool IsStoredWithinTemperatureRange(const float& temp)
{
	uint32_t bits;
	std::memcpy(&bits, &temp, sizeof bits);
	return bits <= std::bit_cast<uint32_t>(MAX_TEMP);
}

// As std::clamp, by value so that the temperature stays in its register: NaN and -0 come back as they are.
float ClampTemperature(float temp)
{
	if (IsWithinTemperatureRange(temp))
	{
		return temp;
	}
	if (temp < MIN_TEMP)
	{
		return MIN_TEMP;
	}
	return MAX_TEMP < temp ? MAX_TEMP : temp;
}

bool IsEnabledElement(const Simulation& sim, int t)
{
	return t > 0 && t < PT_NUM && sim.elements[t].Enabled;
}

bool IsEnabledWith(const Simulation& sim, int t, int property)
{
	return IsEnabledElement(sim, t) && (sim.elements[t].Properties & property);
}

// The cell of a pixel of the field, whose coordinates are never negative.
int CellOf(int pixel)
{
	return int(unsigned(pixel) / CELL);
}

float CellPressure(const Simulation& sim, int x, int y)
{
	return sim.pressureMap[CellOf(y)][CellOf(x)];
}

void CoolLegacyLife(Particle& part, int t)
{
	if (t == PT_LIFE)
	{
		part.temp = ClampTemperature(part.temp - LIFE_LEGACY_COOLING);
	}
}

// CRMC melts higher under the pressure around it.
float CeramicThreshold(const Simulation& sim, int x, int y)
{
	constexpr int d = CERAMIC_PRESSURE_DISTANCE;
	float around = CellPressure(sim, x, y - d) + CellPressure(sim, x, y + d) + CellPressure(sim, x - d, y) +
		CellPressure(sim, x, y) + CellPressure(sim, x + d, y);
	return sim.elements[PT_CRMC].HighTemperature + std::max(0.0f, CERAMIC_PRESSURE_FACTOR * around);
}

void ApplyMoltenRule(Particle& lava)
{
	float life = std::clamp((lava.temp - MOLTEN_LIFE_BASE) * MOLTEN_LIFE_PER_KELVIN, 0.0f, MOLTEN_LIFE_MAX);
	lava.life = int(life);
	if (lava.ctype == PT_THRM && lava.tmp > 0)
	{
		lava.tmp--;
		lava.temp = THERMITE_BURN_TEMP;
	}
	if (lava.ctype == PT_PLUT && lava.tmp > 0)
	{
		lava.tmp--;
		lava.temp = MAX_TEMP;
	}
}

// Ice and snow that hold no valid other element melt into water.
void RepairFrozenCtype(const Simulation& sim, Particle& part)
{
	int c = part.ctype;
	if (!IsEnabledElement(sim, c) || c == PT_ICEI || c == PT_SNOW)
	{
		part.ctype = PT_WATR;
	}
}

// ICEI and SNOW melt into their ctype, at its freezing point when it freezes into ice or snow.
Target MeltFrozen(const Simulation& sim, Particle& part, float pt)
{
	int c = part.ctype;
	const Element& melted = sim.elements[c];
	bool freezesToIce = melted.LowTemperatureTransition == PT_ICEI || melted.LowTemperatureTransition == PT_SNOW;
	float threshold = freezesToIce ? melted.LowTemperature : MELTING_POINT;
	if (pt < threshold)
	{
		return {};
	}
	part.ctype = 0;
	part.life = 0;
	return {c, true};
}

Target SpecialHighTarget(Simulation& sim, Particle& part, int t, int x, int y, float pt, float ctemph)
{
	switch (t)
	{
	case PT_ICEI:
	case PT_SNOW:
		return MeltFrozen(sim, part, pt);
	case PT_SLTW:
		part.life = 0;
		return {RandomGenerator::Instance().Chance(1, SALT_CHANCE_DENOMINATOR) ? PT_SALT : PT_WTRV};
	case PT_BRMT:
		if (part.ctype != PT_TUNG)
		{
			part.ctype = PT_BRMT;
			return {PT_LAVA};
		}
		if (ctemph < sim.elements[PT_TUNG].HighTemperature)
		{
			return {};
		}
		part.type = PT_TUNG;
		return {PT_LAVA};
	case PT_CRMC:
		if (ctemph < CeramicThreshold(sim, x, y))
		{
			return {};
		}
		part.ctype = PT_CRMC;
		return {PT_LAVA};
	default:
		return {};
	}
}

// The general rule of molten material c: it solidifies below its melting point (973 K unless c melts
// into LAVA, or is HEAC). Molten PLUT decays into plain LAVA instead.
Target SolidifyGeneral(const Simulation& sim, Particle& lava, int c, float pt)
{
	const Element& solid = sim.elements[c];
	bool ownMeltingPoint = solid.HighTemperatureTransition == PT_LAVA || c == PT_HEAC;
	float threshold = ownMeltingPoint ? solid.HighTemperature : STONE_SOLIDIFICATION;
	if (pt >= threshold)
	{
		return {};
	}
	if (c == PT_PLUT)
	{
		lava.ctype = PT_LAVA;
		lava.tmp = 0;
		return {};
	}
	lava.ctype = 0;
	return {c, true};
}

Target SolidifyLava(const Simulation& sim, Particle& lava, int x, int y, float pt, float ctemph)
{
	int c = lava.ctype;
	if (!IsEnabledElement(sim, c) || c == PT_LAVA)
	{
		return pt < STONE_SOLIDIFICATION ? Target{PT_STNE} : Target{};
	}
	switch (c)
	{
	case PT_THRM:
	{
		if (pt >= sim.elements[PT_BMTL].HighTemperature)
		{
			return {};
		}
		Target target = SolidifyGeneral(sim, lava, c, pt);
		if (target.element == PT_THRM)
		{
			target.element = PT_BMTL;
			lava.tmp = 0;
			lava.life = 0;
		}
		return target;
	}
	case PT_VIBR:
	case PT_BVBR:
		return pt >= MELTING_POINT ? Target{} : SolidifyGeneral(sim, lava, c, pt);
	case PT_TUNG:
		if (pt >= sim.elements[PT_TUNG].HighTemperature)
		{
			return {};
		}
		lava.ctype = 0;
		lava.life = 0;
		return {PT_TUNG};
	case PT_CRMC:
		if (ctemph >= CeramicThreshold(sim, x, y))
		{
			return {};
		}
		lava.ctype = 0;
		return {PT_CRMC};
	default:
		return SolidifyGeneral(sim, lava, c, pt);
	}
}

Target SpecialLowTarget(const Simulation& sim, Particle& part, int t, int x, int y, float pt, float ctemph)
{
	switch (t)
	{
	case PT_WTRV:
		part.life = 0;
		return {pt < RIME_LIMIT ? PT_RIME : PT_DSTW};
	case PT_LAVA:
		return SolidifyLava(sim, part, x, y, pt, ctemph);
	default:
		return {};
	}
}

// False when both transitions are negative, which sets the sign bit of both.
bool HasTemperatureTransition(const Element& element)
{
	return (element.HighTemperatureTransition & element.LowTemperatureTransition) >= 0;
}

// The rules compare either pt or underPressure with each bound; when neither reaches a transition, which one a
// rule picks does not matter, and the tests of what the element boils or condenses into are spared.
bool MayReachTransition(const Element& element, float pt, float underPressure)
{
	float high = element.HighTemperature;
	float low = element.LowTemperature;
	bool reachesHigh = element.HighTemperatureTransition >= 0 && (pt >= high || underPressure >= high);
	bool reachesLow = element.LowTemperatureTransition >= 0 && (pt < low || underPressure < low);
	return reachesHigh || reachesLow;
}

// TemperatureTarget once pt or underPressure reaches a transition. Out of line: most particles are far from every
// transition, and this path's registers would crowd the particle loop.
[[gnu::noinline, gnu::cold]] Target ReachedTemperatureTarget(Simulation& sim, const Element& element, Particle& part,
	int t, int x, int y, float pt, float underPressure)
{
	float ctemph = pt;
	float ctempl = pt;
	bool boilsUnderPressure = ((element.Properties & TYPE_LIQUID) &&
		IsEnabledWith(sim, element.HighTemperatureTransition, TYPE_GAS)) || t == PT_LNTG || t == PT_SLTW;
	bool condensesUnderPressure = ((element.Properties & TYPE_GAS) &&
		IsEnabledWith(sim, element.LowTemperatureTransition, TYPE_LIQUID)) || t == PT_WTRV;
	if (boilsUnderPressure)
	{
		ctemph = underPressure;
	}
	else if (condensesUnderPressure)
	{
		ctempl = underPressure;
	}

	if (element.HighTemperatureTransition >= 0 && ctemph >= element.HighTemperature)
	{
		if (element.HighTemperatureTransition != ST)
		{
			return {element.HighTemperatureTransition, true};
		}
		return SpecialHighTarget(sim, part, t, x, y, pt, ctemph);
	}
	if (element.LowTemperatureTransition >= 0 && ctempl < element.LowTemperature)
	{
		if (element.LowTemperatureTransition != ST)
		{
			return {element.LowTemperatureTransition, true};
		}
		return SpecialLowTarget(sim, part, t, x, y, pt, ctemph);
	}
	return {};
}

// The temperature the boiling rules compare: pt lowered by the pressure of the cell of (x, y).
float UnderPressure(const Simulation& sim, float pt, int x, int y)
{
	return pt - BOILING_PRESSURE_FACTOR * CellPressure(sim, x, y);
}

// element is the record of t; ownRules as in ConductHeat.
template<bool ownRules>
Target TemperatureTarget(Simulation& sim, const Element& element, Particle& part, int t, int x, int y, float pt)
{
	if (ownRules && (t == PT_ICEI || t == PT_SNOW))
	{
		RepairFrozenCtype(sim, part);
	}
	if (!HasTemperatureTransition(element))
	{
		return {};
	}
	float underPressure = UnderPressure(sim, pt, x, y);
	if (!MayReachTransition(element, pt, underPressure))
	{
		return {};
	}
	return ReachedTemperatureTarget(sim, element, part, t, x, y, pt, underPressure);
}

// The elements whose own exchange with some neighbours is excluded. No exclusion pairs an element with itself.
bool HasExchangeExclusions(int t)
{
	switch (t)
	{
	case PT_ELEC:
	case PT_DEUT:
	case PT_FILT:
	case PT_BRAY:
	case PT_PHOT:
	case PT_BIZR:
	case PT_BIZRG:
	case PT_HSWC:
		return true;
	default:
		return false;
	}
}

// Out of line: most neighbours are of the particle's own element and need none of these tests.
[[gnu::noinline]] bool TakesPartInExchange(const Simulation& sim, const Particle& part, int t, uint32_t entry)
{
	int other = PmapType(entry);
	if (!entry || !sim.elements[other].HeatConduct)
	{
		return false;
	}
	const Particle& neighbour = sim.parts[PmapIndex(entry)];
	if (other == PT_HSWC && neighbour.life != HEAT_SWITCH_CONDUCTING_LIFE)
	{
		return false;
	}
	if (!HasExchangeExclusions(t))
	{
		return true;
	}
	if ((t == PT_ELEC && other == PT_DEUT) || (t == PT_DEUT && other == PT_ELEC))
	{
		return false;
	}
	if (t == PT_FILT && (other == PT_BIZR || other == PT_BIZRG || other == PT_BRAY ||
		(other == PT_HSWC && neighbour.tmp == FILTER_HEAT_SWITCH_TMP)))
	{
		return false;
	}
	return !(other == PT_FILT && (t == PT_BRAY || t == PT_PHOT || t == PT_BIZR || t == PT_BIZRG ||
		(t == PT_HSWC && part.tmp == FILTER_HEAT_SWITCH_TMP)));
}

// The element whose neighbours pass TakesPartInExchange by their element alone, -1 for none. A particle that won
// the conduction roll is of a conducting element t, and no exclusion pairs an element with itself; only HSWC
// neighbours depend on more than their element. ownRules as in ConductHeat.
template<bool ownRules>
int ElementSharingFreely([[maybe_unused]] const Element& element, int t)
{
	assert(t > 0 && element.HeatConduct);
	return ownRules && t == PT_HSWC ? -1 : t;
}
}

namespace
{
// Liquids swap heat with colder liquid of their element two pixels above.
void Convect(Simulation& sim, Particle& part, int t, int x, int y)
{
	uint32_t above = MapEntry(sim.pmap.get(), x, y)[-CONVECTION_DISTANCE * XRES];
	if (PmapType(above) != t)
	{
		return;
	}
	float& aboveTemp = sim.parts[PmapIndex(above)].temp;
	if (aboveTemp < part.temp)
	{
		std::swap(part.temp, aboveTemp);
	}
}

// GEL conducts in proportion to its tmp, and convects only when that scale beats a roll.
int GelConductionChance(Simulation& sim, const Element& element, Particle& gel, int x,
	int y, RandomGenerator& random)
{
	float scale = float(gel.tmp) * GEL_CONDUCTION_PER_TMP;
	if ((element.Properties & TYPE_LIQUID) && scale > float(random.Between(0, GEL_CONVECTION_ROLL) + 1))
	{
		Convect(sim, gel, PT_GEL, x, y);
	}
	return int(float(element.HeatConduct) * scale);
}

// The chance in CONDUCTION_RANGE that a particle of an element with rules of its own conducts this frame; liquids
// convect first. heat is HeatSteps(t).
int ConductionChanceWithOwnRules(Simulation& sim, const Element& element, Particle& part, int t, int x, int y,
	uint8_t heat, RandomGenerator& random)
{
	if (t == PT_GEL)
	{
		return GelConductionChance(sim, element, part, x, y, random);
	}
	if (heat & HEAT_CONVECTS)
	{
		Convect(sim, part, t, x, y);
	}
	return element.HeatConduct;
}

// The count of particles keeping their heat in a cell after one more: up by one until the stopping bit is set.
constexpr std::array<uint8_t, 256> HELD_HEAT_AFTER_ONE_MORE = [] {
	std::array<uint8_t, 256> after{};
	for (int held = 0; held < 256; held++)
	{
		after[held] = uint8_t(held + ((held & BLOCK_AIR_HEAT_BIT) == 0));
	}
	return after;
}();

// A particle that keeps its heat counts toward its cell stopping ambient heat, up to the stopping bit. cell
// indexes the cell map read as one run of cells, row after row; ownRules as in ConductHeat.
template<bool ownRules>
void HoldHeat(Simulation& sim, Particle& part, int t, int cell)
{
	// Counted without a branch, by one look in a table: whether a cell has reached the bit yet follows no pattern
	// a guess could learn.
	uint8_t& heldHeat = Cells(sim.air->blockAirHeat)[cell];
	heldHeat = HELD_HEAT_AFTER_ONE_MORE[heldHeat];
	// Most held temperatures are within range; those stay untouched.
	if (!IsStoredWithinTemperatureRange(part.temp))
	{
		part.temp = ClampTemperature(part.temp);
	}
	if (ownRules)
	{
		CoolLegacyLife(part, t);
	}
}

// The ambient air takes 4 % of the difference, in double precision. Always inline: the particle loop and its
// out-of-line copy both take it, and left to itself the compiler would call it from the copy.
[[gnu::always_inline]] inline void ExchangeAmbientHeat(Simulation& sim, Particle& part, int x, int y)
{
	float& ambient = sim.ambientHeatMap[CellOf(y)][CellOf(x)];
	double exchange =
		std::clamp((ambient - part.temp) * AMBIENT_EXCHANGE, -AMBIENT_EXCHANGE_LIMIT, AMBIENT_EXCHANGE_LIMIT);
	part.temp = float(part.temp + exchange);
	ambient = float(ambient - exchange);
}

// The mean of a particle and the count neighbours that share its heat, whose temperatures sum to neighbourHeat.
float MeanTemperature(float own, float neighbourHeat, int count)
{
	return ClampTemperature((own + neighbourHeat) / float(count + 1));
}

constexpr int NEIGHBOURS = 8;

// Where the eight neighbours of a pixel lie in the position map from its own entry, in the order their heat is
// summed: column by column from the left and each column from the top.
constexpr int HEAT_ORDER_OFFSETS[NEIGHBOURS] = {-XRES - 1, -1, XRES - 1, -XRES, XRES, -XRES + 1, 1, XRES + 1};

// The temperatures of the particles in the eight neighbour pixels of (x, y), in heat order; every neighbour holds
// one. Each is found from its own map entry by scalar loads: the sum waits on them, and this is its shortest way
// there (building the particles' offsets four at a time took fewer instructions but made the sum wait longer).
void NeighbourTemperatures(Particle* parts, PositionMapRows pmap, int x, int y, float* (&temps)[NEIGHBOURS])
{
	const uint32_t* centre = MapEntry(pmap, x, y);
	for (int n = 0; n < NEIGHBOURS; n++)
	{
		temps[n] = &parts[centre[HEAT_ORDER_OFFSETS[n]] >> PMAPBITS].temp;
	}
}

// ShareHeat when every neighbour takes part. Always inline: both copies of the heat step take it, and left to
// itself the compiler would then call it from the particle loop.
[[gnu::always_inline]] inline float ShareHeatWithAll(Particle* parts, Particle& part, PositionMapRows pmap, int x,
	int y)
{
	float* temps[NEIGHBOURS];
	NeighbourTemperatures(parts, pmap, x, y, temps);
	float neighbourHeat = 0.0f;
	for (float* temp : temps)
	{
		neighbourHeat += *temp;
	}
	float pt = MeanTemperature(part.temp, neighbourHeat, NEIGHBOURS);
	part.temp = pt;
	for (float* temp : temps)
	{
		*temp = pt;
	}
	return pt;
}

// ShareHeat when some neighbours may not take part. Out of line: in a field of one element every neighbour does,
// and this path's registers would crowd the particle loop.
[[gnu::noinline]] float ShareHeatWithSome(Simulation& sim, Particle& part, int t, int x, int y, int sharingFreely)
{
	Particle* parts = sim.parts.get();
	const uint32_t* centre = MapEntry(sim.pmap.get(), x, y);
	float* shared[NEIGHBOURS];
	int count = 0;
	float neighbourHeat = 0.0f;
	for (int offset : HEAT_ORDER_OFFSETS)
	{
		uint32_t entry = centre[offset];
		if (PmapType(entry) == sharingFreely || (entry && TakesPartInExchange(sim, part, t, entry)))
		{
			float& temp = parts[PmapIndex(entry)].temp;
			shared[count++] = &temp;
			neighbourHeat += temp;
		}
	}
	float pt = MeanTemperature(part.temp, neighbourHeat, count);
	part.temp = pt;
	for (int n = 0; n < count; n++)
	{
		*shared[n] = pt;
	}
	return pt;
}

// Whether the eight neighbours of (x, y) are all empty pixels, as they always are for a photon among photons.
bool NeighboursAllEmpty(PositionMapRows pmap, int x, int y)
{
	const __m128i outerNeighbours = _mm_set_epi32(0, -1, -1, -1);
	const __m128i ownNeighbours = _mm_set_epi32(0, -1, 0, -1);
	NeighbourRows rows = ReadNeighbourRows(pmap, x, y);
	__m128i any = _mm_or_si128(_mm_and_si128(_mm_or_si128(rows.above, rows.below), outerNeighbours),
		_mm_and_si128(rows.own, ownNeighbours));
	return _mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xFFFF;
}

// The particle at (x, y) and its conducting neighbours all take their mean temperature, which is returned. The sum
// runs in heat order; every write is the same value, so their order does not matter. surrounded: all eight
// neighbours are of element t. ownRules as in ConductHeat.
template<bool ownRules>
float ShareHeat(Simulation& sim, Particle& part, const Element& element, int t, int x, int y, bool surrounded)
{
	int sharingFreely = ElementSharingFreely<ownRules>(element, t);
	if (surrounded && sharingFreely == t)
	{
		return ShareHeatWithAll(sim.parts.get(), part, sim.pmap.get(), x, y);
	}
	// With no neighbour to share with, the mean is the particle's own temperature, with -0 made +0 and clamped.
	if (NeighboursAllEmpty(sim.pmap.get(), x, y))
	{
		float pt = MeanTemperature(part.temp, 0.0f, 0);
		part.temp = pt;
		return pt;
	}
	return ShareHeatWithSome(sim, part, t, x, y, sharingFreely);
}

// The heat step of a particle of element t, whose record is element, at (x, y) in the given cell, while heat
// conducts: it keeps its heat or, when it conducts this frame, shares it, and returns the temperature transition that
// sharing reached. ownRules: t may have rules of its own (HasOwnHeatRules); false spares their tests.
template<bool ownRules>
Target ConductHeat(Simulation& sim, const Element& element, Particle& part, int t, int x, int y, int cell,
	bool surrounded, bool conducts)
{
	if (!conducts)
	{
		HoldHeat<ownRules>(sim, part, t, cell);
		return {};
	}

	if (sim.aheatEnable && !(element.Properties & PROP_NOAMBHEAT))
	{
		ExchangeAmbientHeat(sim, part, x, y);
	}
	float pt = ShareHeat<ownRules>(sim, part, element, t, x, y, surrounded);
	Target target = TemperatureTarget<ownRules>(sim, element, part, t, x, y, pt);
	// ShareHeat left the mean, clamped, in part.temp, and the rules that find no target keep it.
	if (ownRules && target.element == NO_TARGET && t == PT_LAVA)
	{
		ApplyMoltenRule(part);
	}
	return target;
}

// Out of line: few particles have rules of their own, and this path's registers would crowd the particle loop.
// These elements draw for conduction here, after the draws of their own chance.
[[gnu::noinline]] Target ConductHeatWithOwnRules(Simulation& sim, int i, int t, int x, int y, int cell,
	uint8_t heat, bool surrounded, RandomGenerator& random)
{
	Particle& part = sim.parts[i];
	const Element& element = sim.elements[t];
	int chance = ConductionChanceWithOwnRules(sim, element, part, t, x, y, heat, random);
	bool switchedOff = t == PT_HSWC && part.life != HEAT_SWITCH_CONDUCTING_LIFE;
	bool conducts = !switchedOff && random.Chance(chance, CONDUCTION_RANGE);
	return ConductHeat<true>(sim, element, part, t, x, y, cell, surrounded, conducts);
}
}

bool Simulation::DrawConduction(const Element& element, uint8_t heat, RandomGenerator& random)
{
	return !(heat & (HEAT_LEGACY | HEAT_OWN_RULES)) && random.Chance(element.HeatConduct, CONDUCTION_RANGE);
}

uint8_t Simulation::HeatSteps(int t) const
{
	return uint8_t((legacyEnable ? HEAT_LEGACY : 0) | (HasOwnHeatRules(t) ? HEAT_OWN_RULES : 0) |
		((elements[t].Properties & TYPE_LIQUID) ? HEAT_CONVECTS : 0));
}

namespace
{
// Whether a particle takes the plain heat step, which calls no function: no legacy or rules of its own, and when
// it conducts, eight neighbours of its own element (surrounded).
bool TakesPlainHeatStep(uint8_t heat, bool conducts, bool surrounded)
{
	return !(heat & (HEAT_LEGACY | HEAT_OWN_RULES)) && (!conducts || surrounded);
}

// The plain heat step of UpdateHeat up to the temperature transition; true when its temperature may have reached
// one, which ReachTemperatureTarget then finds. Always inline: both the particle loop and UpdateHeat take it, and
// left to itself the compiler would then call it from the loop.
[[gnu::always_inline]] inline bool UpdateHeatPlainly(Simulation& sim, Particle& part, const Element& element, int x,
	int y, int cell, int t, uint8_t heat, bool conducts)
{
	if (heat & HEAT_CONVECTS)
	{
		Convect(sim, part, t, x, y);
	}
	if (!conducts)
	{
		HoldHeat<false>(sim, part, t, cell);
		return false;
	}
	if (sim.aheatEnable && !(element.Properties & PROP_NOAMBHEAT))
	{
		ExchangeAmbientHeat(sim, part, x, y);
	}
	float pt = ShareHeatWithAll(sim.parts.get(), part, sim.pmap.get(), x, y);
	return HasTemperatureTransition(element) && MayReachTransition(element, pt, UnderPressure(sim, pt, x, y));
}
}

bool Simulation::ApplyHeatTarget(int i, int x, int y, int& t, int target, bool throughGeneral,
	NeighbourCounts& around, bool& transitioned)
{
	if (target == NO_TARGET)
	{
		return false;
	}
	transitioned = true;
	// The transition's callbacks may change the position map, whose neighbours the updates take as they were.
	CountEmptyNeighbours(around, x, y);
	return ApplyTemperatureTarget(i, x, y, t, target, throughGeneral);
}

bool Simulation::ReachTemperatureTarget(int i, int x, int y, int& t, NeighbourCounts& around, bool& transitioned)
{
	transitioned = false;
	Particle& part = parts[i];
	// The plain step left the mean, clamped, in the particle's temperature.
	Target target = TemperatureTarget<false>(*this, elements[t], part, t, x, y, part.temp);
	return ApplyHeatTarget(i, x, y, t, target.element, target.throughGeneral, around, transitioned);
}

// Step 10 of the particle loop, for the particle at (x, y) in the given cell. True when the particle was removed.
bool Simulation::UpdateHeat(int i, Particle& part, const Element& element, int x, int y, int cell, int& t,
	uint8_t heat, bool conducts, NeighbourCounts& around, bool& transitioned, RandomGenerator& random)
{
	transitioned = false;
	bool surrounded = around.other == 0;
	if (TakesPlainHeatStep(heat, conducts, surrounded))
	{
		return UpdateHeatPlainly(*this, part, element, x, y, cell, t, heat, conducts) &&
			ReachTemperatureTarget(i, x, y, t, around, transitioned);
	}
	Target target;
	if (heat & HEAT_LEGACY)
	{
		CoolLegacyLife(part, t);
		return false;
	}
	if (heat & HEAT_OWN_RULES)
	{
		target = ConductHeatWithOwnRules(*this, i, t, x, y, cell, heat, surrounded, random);
	}
	else
	{
		if (heat & HEAT_CONVECTS)
		{
			Convect(*this, part, t, x, y);
		}
		target = ConductHeat<false>(*this, element, part, t, x, y, cell, surrounded, conducts);
	}
	return ApplyHeatTarget(i, x, y, t, target.element, target.throughGeneral, around, transitioned);
}

void Simulation::UpdateFromOwnHeat(int i, int x, int y, int cell, int t, bool conducts, NeighbourCounts around,
	float ownX, float ownY, const ElementSteps* steps, RandomGenerator& random)
{
	if (t != PT_GEL || (steps[t].heat & HEAT_LEGACY))
	{
		UpdateFromHeat<false>(i, x, y, cell, t, conducts, around, ownX, ownY, steps, random);
		return;
	}
	// GEL's own rules as ConductHeatWithOwnRules takes them; no rule of its own acts on a gel that keeps its heat.
	Particle& gel = parts[i];
	const Element& element = elements[PT_GEL];
	int chance = GelConductionChance(*this, element, gel, x, y, random);
	bool transitioned = false;
	if (!random.Chance(chance, CONDUCTION_RANGE))
	{
		HoldHeat<false>(*this, gel, PT_GEL, cell);
	}
	else
	{
		Target target = ConductHeat<true>(*this, element, gel, PT_GEL, x, y, cell, around.other == 0, true);
		if (ApplyHeatTarget(i, x, y, t, target.element, target.throughGeneral, around, transitioned))
		{
			return;
		}
	}
	UpdateFromMiddle<false>(i, x, y, t, around, transitioned, ownX, ownY, steps, random);
}

template<bool inLoop>
void Simulation::UpdateFromHeat(int i, int x, int y, int cell, int t, bool conducts, NeighbourCounts around,
	float ownX, float ownY, const ElementSteps* steps, RandomGenerator& random)
{
	Particle& part = parts[i];
	uint8_t heat = steps[t].heat;
	bool transitioned = false;
	if constexpr (inLoop)
	{
		if (!TakesPlainHeatStep(heat, conducts, around.other == 0)) [[unlikely]]
		{
			simulation::OutOfLine([=, this, &random] {
				UpdateFromOwnHeat(i, x, y, cell, t, conducts, around, ownX, ownY, steps, random);
			});
			return;
		}
		if (UpdateHeatPlainly(*this, part, elements[t], x, y, cell, t, heat, conducts)) [[unlikely]]
		{
			HandOverAtTemperatureTarget(i, x, y, t, around, ownX, ownY, steps, random);
			return;
		}
	}
	else if (UpdateHeat(i, part, elements[t], x, y, cell, t, heat, conducts, around, transitioned, random))
	{
		return;
	}
	UpdateFromMiddle<inLoop>(i, x, y, t, around, transitioned, ownX, ownY, steps, random);
}

void Simulation::HandOverAtTemperatureTarget(int i, int x, int y, int t, NeighbourCounts around, float ownX,
	float ownY, const ElementSteps* steps, RandomGenerator& random)
{
	bool transitioned = false;
	if (!ReachTemperatureTarget(i, x, y, t, around, transitioned))
	{
		UpdateFromMiddle<false>(i, x, y, t, around, transitioned, ownX, ownY, steps, random);
	}
}

template void Simulation::UpdateFromHeat<true>(int i, int x, int y, int cell, int t, bool conducts,
	NeighbourCounts around, float ownX, float ownY, const ElementSteps* steps, RandomGenerator& random);
template void Simulation::UpdateFromHeat<false>(int i, int x, int y, int cell, int t, bool conducts,
	NeighbourCounts around, float ownX, float ownY, const ElementSteps* steps, RandomGenerator& random);

// True when the particle was removed. t becomes the particle's new element.
bool Simulation::ApplyTemperatureTarget(int i, int x, int y, int& t, int target, bool throughGeneral)
{
	Particle& part = parts[i];
	int old = t;
	if (throughGeneral)
	{
		if (target == PT_ICEI || target == PT_LAVA)
		{
			part.ctype = old;
			if (target != PT_ICEI || old != PT_FRZW)
			{
				part.life = 0;
			}
		}
		else if (target == PT_SNOW)
		{
			part.ctype = old;
			part.life = 0;
		}
		else
		{
			part.life = 0;
			if (target == PT_FIRE)
			{
				part.tmp = 0;
			}
		}
	}
	if ((elements[target].Properties & TYPE_GAS) && !(elements[old].Properties & TYPE_GAS))
	{
		pressureMap[y / CELL][x / CELL] += GAS_TRANSITION_PRESSURE_RISE;
	}
	if (target == 0)
	{
		KillPart(i);
		return true;
	}
	if (ChangePartType(i, x, y, target))
	{
		return true;
	}
	t = part.type;
	if (target == PT_FIRE || target == PT_HFLM || target == PT_PLSM)
	{
		part.life = RandomGenerator::Instance().Between(FLAME_LIFE_MIN, FLAME_LIFE_MAX);
	}
	else if (target == PT_LAVA)
	{
		if (part.ctype == PT_BRMT)
		{
			part.ctype = PT_BMTL;
		}
		else if (part.ctype == PT_SAND || part.ctype == PT_BGLA)
		{
			part.ctype = PT_GLAS;
		}
		else if (part.ctype == PT_PQRT)
		{
			part.ctype = PT_QRTZ;
		}
		ApplyMoltenRule(part);
	}
	else
	{
		part.temp = ClampTemperature(part.temp);
	}
	return false;
}

namespace
{
// BMTL breaks into BRMT under pressure or gravity; tmp 1 marks a weakened metal.
bool MetalBreaks(const Particle& part, bool byPressure, float pressure, double gravity)
{
	bool weak = part.tmp == WEAK_METAL_TMP;
	if (byPressure)
	{
		return pressure > METAL_BREAK_PRESSURE || (pressure > WEAK_METAL_BREAK_PRESSURE && weak);
	}
	return gravity > METAL_BREAK_GRAVITY || (gravity > WEAK_METAL_BREAK_GRAVITY && weak);
}

int HighPressureTarget(const Element& element, int t, const Particle& part, bool byPressure, float pressure,
	double gravity)
{
	if (element.HighPressureTransition != ST)
	{
		return element.HighPressureTransition;
	}
	return t == PT_BMTL && MetalBreaks(part, byPressure, pressure, gravity) ? PT_BRMT : NO_TARGET;
}
}

// Step 12 of the particle loop. True when the particle was removed.
bool Simulation::UpdatePressure(int i, int x, int y, int& t, bool& transitioned)
{
	Particle& part = parts[i];
	int cx = x / CELL;
	int cy = y / CELL;
	float& pressure = pressureMap[cy][cx];
	RandomGenerator& random = RandomGenerator::Instance();
	if ((elements[t].Explosive & EXPLOSIVE_UNDER_PRESSURE) && pressure > EXPLOSION_PRESSURE)
	{
		part.life = random.Between(EXPLOSION_LIFE_MIN, EXPLOSION_LIFE_MAX);
		part.temp = ClampTemperature(float(elements[t].Flammable / 2) + elements[PT_FIRE].DefaultProperties.temp);
		if (ChangePartType(i, x, y, PT_FIRE))
		{
			return true;
		}
		pressure += EXPLOSION_PRESSURE_RISE;
		t = part.type;
	}

	const Element& element = elements[t];
	if (element.HighPressureTransition < 0 && element.LowPressureTransition < 0)
	{
		return false;
	}
	float p = pressure;
	double gravity = double(std::fabs(gravityFieldX[cy][cx])) + double(std::fabs(gravityFieldY[cy][cx]));
	int target = NO_TARGET;
	if (element.HighPressureTransition >= 0 && p > element.HighPressure)
	{
		target = HighPressureTarget(element, t, part, true, p, gravity);
	}
	else if (element.LowPressureTransition >= 0 && p < element.LowPressure &&
		gravity <= element.LowPressure * GRAVITY_PRESSURE_FACTOR)
	{
		target = element.LowPressureTransition == ST ? NO_TARGET : element.LowPressureTransition;
	}
	else if (element.HighPressureTransition >= 0 && gravity > element.HighPressure * GRAVITY_PRESSURE_FACTOR)
	{
		target = HighPressureTarget(element, t, part, false, p, gravity);
	}
	if (target == NO_TARGET)
	{
		return false;
	}

	part.life = 0;
	if (target == 0)
	{
		KillPart(i);
		return true;
	}
	if (ChangePartType(i, x, y, target))
	{
		return true;
	}
	transitioned = true;
	t = part.type;
	if (target == PT_FIRE)
	{
		part.life = random.Between(FLAME_LIFE_MIN, FLAME_LIFE_MAX);
	}
	return false;
}

namespace
{
// Visits the 5 x 5 pixels around (x, y) without the centre, columns outer, with their pmap entries.
template<typename Visit>
void ForEachLegacyNeighbour(Simulation& sim, int x, int y, Visit visit)
{
	for (int nx = x - LEGACY_RADIUS; nx <= x + LEGACY_RADIUS; nx++)
	{
		for (int ny = y - LEGACY_RADIUS; ny <= y + LEGACY_RADIUS; ny++)
		{
			if ((nx == x && ny == y) || nx < 0 || nx >= XRES || ny < 1 || ny >= YRES)
			{
				continue;
			}
			if (uint32_t entry = sim.pmap[ny][nx])
			{
				visit(PmapType(entry), PmapIndex(entry), nx, ny);
			}
		}
	}
}

bool IsHeatSource(int t)
{
	return t == PT_FIRE || t == PT_LAVA;
}

bool IsPlainWater(int t)
{
	return t == PT_WATR || t == PT_DSTW;
}

bool IsFrozen(int t)
{
	return t == PT_ICEI || t == PT_SNOW;
}

// WATR, DSTW and SLTW next to fire or lava boil, SLTW into salt one time in four.
void LegacyBoil(Simulation& sim, int i, int x, int y, bool salty, RandomGenerator& random)
{
	ForEachLegacyNeighbour(sim, x, y, [&](int other, int, int, int) {
		if (!IsHeatSource(other) || !random.Chance(1, LEGACY_BOIL_CHANCE))
		{
			return;
		}
		int target = PT_WTRV;
		if (salty && random.Chance(1, SALT_CHANCE_DENOMINATOR))
		{
			target = PT_SALT;
		}
		sim.ChangePartType(i, x, y, target);
	});
}

// WTRV condenses with the water it touches and melts ice; compressed it condenses alone.
void LegacyVapour(Simulation& sim, int i, int x, int y, float pressure, RandomGenerator& random)
{
	ForEachLegacyNeighbour(sim, x, y, [&](int other, int index, int nx, int ny) {
		if ((IsPlainWater(other) || other == PT_SLTW) && random.Chance(1, LEGACY_FREEZE_CHANCE))
		{
			sim.ChangePartType(i, x, y, PT_WATR);
			sim.ChangePartType(index, nx, ny, PT_WATR);
		}
		if (IsFrozen(other) && random.Chance(1, LEGACY_FREEZE_CHANCE))
		{
			sim.ChangePartType(i, x, y, PT_WATR);
			if (random.Chance(1, LEGACY_FREEZE_CHANCE))
			{
				sim.ChangePartType(index, nx, ny, PT_WATR);
			}
		}
	});
	if (pressure > LEGACY_CONDENSE_PRESSURE)
	{
		sim.ChangePartType(i, x, y, PT_DSTW);
	}
}

// ICEI and SNOW freeze the water they touch; SNOW also melts in it.
void LegacyFreeze(Simulation& sim, int i, int x, int y, bool snow, RandomGenerator& random)
{
	ForEachLegacyNeighbour(sim, x, y, [&](int other, int index, int nx, int ny) {
		if (!IsPlainWater(other))
		{
			return;
		}
		if (random.Chance(1, LEGACY_FREEZE_CHANCE))
		{
			sim.ChangePartType(i, x, y, PT_ICEI);
			sim.ChangePartType(index, nx, ny, PT_ICEI);
		}
		if (snow && random.Chance(LEGACY_SNOW_MELT_NUMERATOR, LEGACY_SNOW_MELT_DENOMINATOR))
		{
			sim.ChangePartType(i, x, y, PT_WATR);
		}
	});
}
}

// Without heat conduction, water boils next to fire, vapour and ice spread by contact, and oil, gas and
// diesel follow the pressure. Every rule reads the element the particle had when the rules began.
void Simulation::UpdateLegacy(int i, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	int t = parts[i].type;
	float pressure = CellPressure(*this, x, y);
	switch (t)
	{
	case PT_WATR:
	case PT_DSTW:
	case PT_SLTW:
		LegacyBoil(*this, i, x, y, t == PT_SLTW, random);
		break;
	case PT_WTRV:
		LegacyVapour(*this, i, x, y, pressure, random);
		break;
	case PT_ICEI:
	case PT_SNOW:
		LegacyFreeze(*this, i, x, y, t == PT_SNOW, random);
		break;
	case PT_OIL:
		if (pressure < LEGACY_OIL_PRESSURE)
		{
			ChangePartType(i, x, y, PT_GAS);
		}
		break;
	case PT_GAS:
		if (pressure > LEGACY_GAS_PRESSURE)
		{
			ChangePartType(i, x, y, PT_OIL);
		}
		break;
	case PT_DESL:
		if (pressure > LEGACY_DIESEL_PRESSURE && !ChangePartType(i, x, y, PT_FIRE))
		{
			parts[i].life = random.Between(FLAME_LIFE_MIN, FLAME_LIFE_MAX);
		}
		break;
	default:
		break;
	}
}

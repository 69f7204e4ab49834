// GEL: a liquid that soaks up water, shares it with gels and sponges and pulls nearby particles towards itself.
#include "simulation/elements/GEL.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <emmintrin.h>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/ParticleOffsets.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/StoredUnits.h"

void Element::Element_GEL()
{
	Identifier = "DEFAULT_PT_GEL";
	Name = "GEL";
	Colour = 0xFF9900;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_LIFE_DEC;
	Description = "Gel. A liquid with variable viscosity and heat conductivity.";
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	Weight = 35;
	HeatConduct = 29;
	DefaultProperties.temp = 293.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_GEL::update;
	Graphics = &Element_GEL::graphics;
}

namespace
{
constexpr int SCAN_RADIUS = 2;
constexpr int DRY = 0;
constexpr int FULL = 100;
constexpr int ODDS_BASE = 500;
constexpr int ODDS_PER_UNIT = 10;
constexpr int WATER_ODDS = 500;
constexpr int SALT_WATER_ODDS = 50;
constexpr int SALT_WATER_KILL_NUMERATOR = 3;
constexpr int SALT_WATER_KILL_DENOMINATOR = 4;
constexpr int CARBONATED_WATER_ODDS = 100;
constexpr int PASTE_ODDS = 20;
constexpr int SPONGE_HOLDING_LIMIT = 99;

constexpr float PULL_MIN_DISTANCE_SQUARED = 1.5f;
constexpr int PULL_STRENGTH = 5;
constexpr double LIQUID_PULL_FACTOR = 0.1;

constexpr int RED_DRY = 255;
constexpr int GREEN_DRY = 186;
constexpr int RED_PER_UNIT = -223;
constexpr int GREEN_PER_UNIT = -138;
constexpr int BLUE_PER_UNIT = 208;
constexpr int COLOUR_UNITS = 120;

// Water taken from neighbour n of element rt, with odds against the gel's denominator.
void Soak(Simulation* sim, Particle& gel, int n, int rt, int nx, int ny, int denominator, RandomGenerator& random)
{
	switch (rt)
	{
	case PT_WATR:
	case PT_DSTW:
	case PT_FRZW:
		if (random.Chance(WATER_ODDS, denominator))
		{
			gel.tmp++;
			sim->KillPart(n);
		}
		break;
	case PT_SLTW:
		if (random.Chance(SALT_WATER_ODDS, denominator))
		{
			gel.tmp++;
			if (random.Chance(SALT_WATER_KILL_NUMERATOR, SALT_WATER_KILL_DENOMINATOR))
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
		if (random.Chance(CARBONATED_WATER_ODDS, denominator))
		{
			gel.tmp++;
			sim->ChangePartType(n, nx, ny, PT_CO2);
		}
		break;
	case PT_PSTE:
		if (random.Chance(PASTE_ODDS, denominator))
		{
			gel.tmp++;
			sim->CreatePart(n, nx, ny, PT_CLST);
		}
		break;
	default:
		break;
	}
}

// Moves one unit between the gel and a sponge (whose life holds its water) or a drier gel.
void Share(Particle& gel, Particle& neighbour, int rt)
{
	if (rt == PT_SPNG)
	{
		int64_t sponge = neighbour.life;
		if (sponge > 0 && std::min<int64_t>(sponge, SPONGE_HOLDING_LIMIT) >= gel.tmp)
		{
			neighbour.life--;
			gel.tmp++;
		}
		else if (gel.tmp > 0 && sponge + 1 < gel.tmp)
		{
			neighbour.life++;
			gel.tmp--;
		}
	}
	else if (rt == PT_GEL && int64_t(neighbour.tmp) + 1 < gel.tmp)
	{
		neighbour.tmp++;
		gel.tmp--;
	}
}

// The gel is pulled towards the neighbour and pulls it back when it is a grain or goo, also when the soaking has
// just removed or changed it. Falling and flowing elements other than gel act only from the inner ring.
void Pull(Simulation* sim, Particle& gel, Particle& neighbour, int rt, int rx, int ry)
{
	const Element& element = sim->elements[rt];
	float dx = gel.x - neighbour.x;
	float dy = gel.y - neighbour.y;
	float distanceSquared = dx * dx + dy * dy;
	if (distanceSquared <= PULL_MIN_DISTANCE_SQUARED)
	{
		return;
	}
	if (rt != PT_GEL && element.Falldown != 0 && (std::abs(rx) >= SCAN_RADIUS || std::abs(ry) >= SCAN_RADIUS))
	{
		return;
	}
	float fraction = (distanceSquared - 0.5f) / (2.0f * distanceSquared - 0.5f);
	int strength = PULL_STRENGTH - PULL_STRENGTH * (gel.tmp / FULL);
	float pull = float((double(fraction) - 0.5) * strength);
	if (element.Properties & TYPE_LIQUID)
	{
		pull = float(double(pull) * LIQUID_PULL_FACTOR);
	}
	gel.vx += dx * pull;
	gel.vy += dy * pull;
	if (rt == PT_GOO || (element.Properties & TYPE_PART))
	{
		neighbour.vx -= dx * pull;
		neighbour.vy -= dy * pull;
	}
}
}

namespace
{
// The neighbours an update reaches, in the order it visits them: column by column from the left, each from the top,
// the gel's own pixel left out.
constexpr int NEIGHBOURS = (2 * SCAN_RADIUS + 1) * (2 * SCAN_RADIUS + 1) - 1;

// A gel whose neighbours are all other gels, the usual case inside a blob and the heaviest, soaks nothing: no particle
// moves and the map stays as it is while the update runs, and every neighbour has the same record. Its update then
// runs in sweeps over all neighbours with the same results as the scan: the sharing, which sets the strength each
// pull sees; the offsets and pulls side by side; the gel's velocity summed in the scan's order; the pulls back.
struct Blob
{
	std::array<int, NEIGHBOURS> index;
	std::array<int, NEIGHBOURS> strength;
	std::array<float, NEIGHBOURS> dx, dy, pull;
	// All bits set where the neighbour is far enough to pull, else none.
	std::array<uint32_t, NEIGHBOURS> pulls;
};

bool GatherBlob(Blob& blob, int i, int x, int y, PositionMapRows pmap)
{
	bool allGel = true;
	int k = 0;
	for (int rx = -SCAN_RADIUS; rx <= SCAN_RADIUS; rx++)
	{
		for (int ry = -SCAN_RADIUS; ry <= SCAN_RADIUS; ry++)
		{
			if (!rx && !ry)
			{
				continue;
			}
			uint32_t entry = pmap[y + ry][x + rx];
			blob.index[k] = PmapIndex(entry);
			allGel &= PmapType(entry) == PT_GEL && blob.index[k] != i;
			k++;
		}
	}
	return allGel;
}

void ShareInBlob(Blob& blob, Particle& gel, Particle* parts)
{
	for (int k = 0; k < NEIGHBOURS; k++)
	{
		Share(gel, parts[blob.index[k]], PT_GEL);
		blob.strength[k] = PULL_STRENGTH - PULL_STRENGTH * (gel.tmp / FULL);
	}
}

// The pull of Pull for a neighbour gel, which is never of the inner-ring-only kind.
void PullInBlob(Simulation* sim, Blob& blob, Particle& gel, Particle* parts)
{
	const Element& element = sim->elements[PT_GEL];
	bool liquid = element.Properties & TYPE_LIQUID;
	for (int k = 0; k < NEIGHBOURS; k++)
	{
		const Particle& neighbour = parts[blob.index[k]];
		blob.dx[k] = gel.x - neighbour.x;
		blob.dy[k] = gel.y - neighbour.y;
	}
	for (int k = 0; k < NEIGHBOURS; k++)
	{
		float distanceSquared = blob.dx[k] * blob.dx[k] + blob.dy[k] * blob.dy[k];
		blob.pulls[k] = distanceSquared <= PULL_MIN_DISTANCE_SQUARED ? 0u : ~0u;
		float fraction = (distanceSquared - 0.5f) / (2.0f * distanceSquared - 0.5f);
		float pull = float((double(fraction) - 0.5) * blob.strength[k]);
		blob.pull[k] = liquid ? float(double(pull) * LIQUID_PULL_FACTOR) : pull;
	}
	// Which neighbours pull is as random as the gel's jitter, so each sum is taken and kept or dropped by mask.
	__m128 velocity = _mm_setr_ps(gel.vx, gel.vy, 0.0f, 0.0f);
	for (int k = 0; k < NEIGHBOURS; k++)
	{
		__m128 term = _mm_mul_ps(_mm_setr_ps(blob.dx[k], blob.dy[k], 0.0f, 0.0f), _mm_set1_ps(blob.pull[k]));
		__m128 pulls = _mm_castsi128_ps(_mm_set1_epi32(int(blob.pulls[k])));
		velocity = _mm_or_ps(_mm_and_ps(pulls, _mm_add_ps(velocity, term)), _mm_andnot_ps(pulls, velocity));
	}
	gel.vx = _mm_cvtss_f32(velocity);
	gel.vy = _mm_cvtss_f32(_mm_shuffle_ps(velocity, velocity, _MM_SHUFFLE(1, 1, 1, 1)));
	if (!(element.Properties & TYPE_PART))
	{
		return;
	}
	for (int k = 0; k < NEIGHBOURS; k++)
	{
		if (blob.pulls[k])
		{
			parts[blob.index[k]].vx -= blob.dx[k] * blob.pull[k];
			parts[blob.index[k]].vy -= blob.dy[k] * blob.pull[k];
		}
	}
}
}

namespace
{
// A blob gel in which no water moves, the common case once a blob has evened out its water (and always in a dry
// one), pulls with one strength throughout. Its sweeps then take four neighbours at a time, in lanes: rows y - 2,
// y - 1, y + 1 and y + 2 over x - 2 .. x + 1, then row y, then column x + 2. Only the sums run in the scan's order.
constexpr int LANES = NEIGHBOURS;
constexpr int LANE_GROUPS = LANES / 4;
constexpr int ROW_LANES = 16;
constexpr int MIDDLE_ROW_LANES = 16;
constexpr int RIGHT_COLUMN_LANES = 20;

constexpr int LaneOf(int rx, int ry)
{
	int outerRow = ry < 0 ? ry + SCAN_RADIUS : ry + SCAN_RADIUS - 1;
	if (ry == 0)
	{
		return MIDDLE_ROW_LANES + (rx < 0 ? rx + SCAN_RADIUS : rx + SCAN_RADIUS - 1);
	}
	if (rx == SCAN_RADIUS)
	{
		return RIGHT_COLUMN_LANES + outerRow;
	}
	return 4 * outerRow + rx + SCAN_RADIUS;
}

constexpr std::array<int, NEIGHBOURS> LanesInScanOrder()
{
	std::array<int, NEIGHBOURS> lanes{};
	int k = 0;
	for (int rx = -SCAN_RADIUS; rx <= SCAN_RADIUS; rx++)
	{
		for (int ry = -SCAN_RADIUS; ry <= SCAN_RADIUS; ry++)
		{
			if (rx || ry)
			{
				lanes[k++] = LaneOf(rx, ry);
			}
		}
	}
	return lanes;
}

constexpr std::array<int, NEIGHBOURS> SCAN_LANES = LanesInScanOrder();
static_assert(LaneOf(SCAN_RADIUS - 1, SCAN_RADIUS) == ROW_LANES - 1);

// The sums add every lane's term, so that no branch waits on which neighbours pull: a lane that does not pull holds
// -0.0, which added leaves any sum as it is, -0.0 included. A signalling NaN would come out quiet, as it does from
// the first term that pulls; when no neighbour pulls, no sum is taken.
constexpr float NO_TERM = -0.0f;

struct SettledBlob
{
	// Where each neighbour's record lies, as ParticleWordOffsets makes it.
	alignas(16) std::array<uint32_t, LANES> offset;
	// Each lane's terms of the gel's velocity, x then y, or NO_TERM.
	alignas(16) std::array<float, 2 * LANES> terms;
	alignas(16) std::array<int32_t, LANES> pulls;
	bool anyPulls;
};

__m128i PairOfPairs(const uint32_t* left, const uint32_t* right)
{
	return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(left)),
		_mm_loadl_epi64(reinterpret_cast<const __m128i*>(right)));
}

// False unless every neighbour is another gel.
bool GatherSettledBlob(SettledBlob& blob, int i, int x, int y, PositionMapRows pmap)
{
	const __m128i entries[LANE_GROUPS] = {
		_mm_loadu_si128(reinterpret_cast<const __m128i*>(&pmap[y - 2][x - 2])),
		_mm_loadu_si128(reinterpret_cast<const __m128i*>(&pmap[y - 1][x - 2])),
		_mm_loadu_si128(reinterpret_cast<const __m128i*>(&pmap[y + 1][x - 2])),
		_mm_loadu_si128(reinterpret_cast<const __m128i*>(&pmap[y + 2][x - 2])),
		PairOfPairs(&pmap[y][x - 2], &pmap[y][x + 1]),
		_mm_setr_epi32(int(pmap[y - 2][x + 2]), int(pmap[y - 1][x + 2]), int(pmap[y + 1][x + 2]),
			int(pmap[y + 2][x + 2])),
	};
	__m128i gel = _mm_set1_epi32(PT_GEL);
	__m128i mask = _mm_set1_epi32(PMAPMASK);
	__m128i self = _mm_set1_epi32(i);
	__m128i allGel = _mm_set1_epi32(-1);
	for (int g = 0; g < LANE_GROUPS; g++)
	{
		allGel = _mm_and_si128(allGel, _mm_cmpeq_epi32(_mm_and_si128(entries[g], mask), gel));
		allGel = _mm_andnot_si128(_mm_cmpeq_epi32(_mm_srli_epi32(entries[g], PMAPBITS), self), allGel);
		_mm_store_si128(reinterpret_cast<__m128i*>(&blob.offset[4 * g]), ParticleWordOffsets(entries[g]));
	}
	return _mm_movemask_epi8(allGel) == 0xFFFF;
}

// x and y of a record, side by side in the low half.
__m128 Position(const Particle& particle)
{
	static_assert(offsetof(Particle, y) == offsetof(Particle, x) + sizeof(float));
	return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&particle.x)));
}

__m128 TermOrNone(__m128 term, __m128 pulls, __m128 none)
{
	return _mm_or_ps(_mm_and_ps(pulls, term), none);
}

// What Pull's steps multiply fraction - 0.5 by, as one single-precision multiply that rounds the same. Where a
// neighbour pulls (distance squared above 1.5, or NaN), the fraction lies in [0.4, 0.5] or is NaN, so
// q = fraction - 0.5 is exact in single precision, and so is q times the strength, which is 5 (or 0, at tmp 100).
// For a liquid, 5q times 0.1 in double precision is exactly q / 2 × (1 + 2^-54), which rounds to q / 2, exact in
// single precision; 0q times 0.1 stays 0q. So the factor is 0.5 or 0.0, NaN and sign included.
float PullFactor(int strength, bool liquid)
{
	if (!liquid)
	{
		return float(strength);
	}
	return strength ? 0.5f : 0.0f;
}

// Pull's arithmetic, four lanes at a time. False when a neighbour is drier by more than one unit, so that the gel
// shares water and the pulls are not used.
bool SettledPulls(SettledBlob& blob, const Particle& gel, const Particle* parts, float factor)
{
	__m128 gelX = _mm_set1_ps(gel.x);
	__m128 gelY = _mm_set1_ps(gel.y);
	__m128 half = _mm_set1_ps(0.5f);
	__m128 two = _mm_set1_ps(2.0f);
	__m128 nearest = _mm_set1_ps(PULL_MIN_DISTANCE_SQUARED);
	__m128 factors = _mm_set1_ps(factor);
	__m128 anyPulls = _mm_setzero_ps();
	__m128i wetter = _mm_set1_epi32(gel.tmp - 1);
	__m128i drier = _mm_setzero_si128();
	for (int lane = 0; lane < LANES; lane += 4)
	{
		const Particle& first = ParticleAtWords(parts, blob.offset[lane]);
		const Particle& second = ParticleAtWords(parts, blob.offset[lane + 1]);
		const Particle& third = ParticleAtWords(parts, blob.offset[lane + 2]);
		const Particle& fourth = ParticleAtWords(parts, blob.offset[lane + 3]);
		__m128i water = _mm_setr_epi32(first.tmp, second.tmp, third.tmp, fourth.tmp);
		drier = _mm_or_si128(drier, _mm_cmplt_epi32(water, wetter));
		__m128 low = _mm_movelh_ps(Position(first), Position(second));
		__m128 high = _mm_movelh_ps(Position(third), Position(fourth));
		__m128 dx = _mm_sub_ps(gelX, _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
		__m128 dy = _mm_sub_ps(gelY, _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
		__m128 distanceSquared = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
		__m128 fraction =
			_mm_div_ps(_mm_sub_ps(distanceSquared, half), _mm_sub_ps(_mm_mul_ps(two, distanceSquared), half));
		__m128 pull = _mm_mul_ps(_mm_sub_ps(fraction, half), factors);
		__m128 pulls = _mm_cmpnle_ps(distanceSquared, nearest);
		__m128 none = _mm_andnot_ps(pulls, _mm_set1_ps(NO_TERM));
		anyPulls = _mm_or_ps(anyPulls, pulls);
		_mm_store_si128(reinterpret_cast<__m128i*>(&blob.pulls[lane]), _mm_castps_si128(pulls));
		__m128 termX = TermOrNone(_mm_mul_ps(dx, pull), pulls, none);
		__m128 termY = TermOrNone(_mm_mul_ps(dy, pull), pulls, none);
		_mm_store_ps(&blob.terms[2 * lane], _mm_unpacklo_ps(termX, termY));
		_mm_store_ps(&blob.terms[2 * lane + 4], _mm_unpackhi_ps(termX, termY));
	}
	blob.anyPulls = _mm_movemask_ps(anyPulls) != 0;
	return _mm_movemask_epi8(drier) == 0;
}

// Every lane's terms summed in the scan's order, x and y side by side.
void SumSettledPulls(const SettledBlob& blob, Particle& gel)
{
	static_assert(offsetof(Particle, vy) == offsetof(Particle, vx) + sizeof(float));
	__m128 velocity = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&gel.vx)));
#pragma GCC unroll 24
	for (int lane : SCAN_LANES)
	{
		velocity = _mm_add_ps(velocity,
			_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&blob.terms[2 * lane]))));
	}
	_mm_storel_epi64(reinterpret_cast<__m128i*>(&gel.vx), _mm_castps_si128(velocity));
}

bool UpdateInSettledBlob(Simulation* sim, Particle& gel, int i, int x, int y, Particle* parts, PositionMapRows pmap)
{
	SettledBlob blob;
	if (!GatherSettledBlob(blob, i, x, y, pmap))
	{
		return false;
	}
	const Element& element = sim->elements[PT_GEL];
	float factor = PullFactor(PULL_STRENGTH - PULL_STRENGTH * (gel.tmp / FULL), element.Properties & TYPE_LIQUID);
	if (!SettledPulls(blob, gel, parts, factor))
	{
		return false;
	}
	if (!blob.anyPulls)
	{
		return true;
	}
	SumSettledPulls(blob, gel);
	if (!(element.Properties & TYPE_PART))
	{
		return true;
	}
	for (int lane : SCAN_LANES)
	{
		if (blob.pulls[lane])
		{
			Particle& neighbour = ParticleAtWords(parts, blob.offset[lane]);
			neighbour.vx -= blob.terms[2 * lane];
			neighbour.vy -= blob.terms[2 * lane + 1];
		}
	}
	return true;
}
}

int Element_GEL::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& gel = parts[i];
	gel.tmp = std::clamp(gel.tmp, DRY, FULL);
	if (UpdateInSettledBlob(sim, gel, i, x, y, parts, pmap))
	{
		return 0;
	}
	Blob blob;
	if (GatherBlob(blob, i, x, y, pmap))
	{
		ShareInBlob(blob, gel, parts);
		PullInBlob(sim, blob, gel, parts);
		return 0;
	}
	int denominator = ODDS_BASE + ODDS_PER_UNIT * gel.tmp;
	for (int rx = -SCAN_RADIUS; rx <= SCAN_RADIUS; rx++)
	{
		for (int ry = -SCAN_RADIUS; ry <= SCAN_RADIUS; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			int rt = PmapType(entry);
			if (gel.tmp < FULL)
			{
				Soak(sim, gel, n, rt, x + rx, y + ry, denominator, random);
			}
			Share(gel, parts[n], rt);
			Pull(sim, gel, parts[n], rt, rx, ry);
		}
	}
	return 0;
}

int Element_GEL::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int& colr, int& colg,
	int& colb, int&, int&, int&, int&)
{
	// In 64 bits: a save may hold any tmp, which the gel's next update would clamp.
	int64_t water = particle->tmp;
	colr = units::Saturated(RED_DRY + (RED_PER_UNIT * water) / COLOUR_UNITS);
	colg = units::Saturated(GREEN_DRY + (GREEN_PER_UNIT * water) / COLOUR_UNITS);
	colb = units::Saturated((BLUE_PER_UNIT * water) / COLOUR_UNITS);
	pixelMode |= PMODE_BLUR;
	return 0;
}

// EXOT: exotic matter, a nuclear liquid that imitates, charges up, shares its charge and turns into WARP.
#include "simulation/elements/EXOT.h"

#include <cmath>

#include <emmintrin.h>

#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SaturatedSum.h"

// Runs a liquid whose state sits in four fields: life tells plain from excited, ctype may mark a
// proton, tmp is an excitation that counts down in a loop and tmp2 is a charge. An update first
// meets the neighbours, which may remove or replace the particle, then steps both counters, and
// then lets the charge raise the pressure, spread or turn the particle into WARP. Paths that do
// not warp end in cooling. When a helper reports the particle gone or changed, update returns 1 at
// once, because the record no longer describes exotic matter.
void Element::Element_EXOT()
{
	Identifier = "DEFAULT_PT_EXOT";
	Name = "EXOT";
	Colour = 0x247BFE;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_NEUTPASS;
	Description = "Exotic matter. Explodes with excess exposure to electrons. Has many other odd reactions.";
	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.95f;
	Loss = 0.8f;
	Collision = 0.0f;
	Gravity = 0.15f;
	Diffusion = 0.0f;
	HotAir = 0.0003f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 2;
	Weight = 46;
	HeatConduct = 250;
	DefaultProperties.temp = 293.15f;
	// New matter starts plain, as 1000 is not above PLAIN_LIFE, and its tmp of 244 lies just under
	// the imitation threshold.
	DefaultProperties.life = 1000;
	DefaultProperties.tmp = 244;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_EXOT::update;
	Graphics = &Element_EXOT::graphics;
}

namespace
{
constexpr int EXCITED_LIFE = 1500;
constexpr int PLAIN_LIFE = 1000;
constexpr int IMITATING_LIFE = 1337;
// Since tmp runs from 250 down to 1, only the values 246 to 250 allow imitation: five frames in
// each round, or fewer below freezing, where tmp falls faster.
constexpr int IMITATING_EXCITATION = 245;
constexpr int MAX_EXCITATION = 250;
constexpr int CHARGED_WARP = 2000;
constexpr int WARP_CHARGE = 100;
constexpr int OVERCHARGE = 6000;
constexpr int FULL_CHARGE = 10000;
constexpr int SHARED_CHARGE = 100;
constexpr int WARPING_CHARGE = 200;
constexpr float WARPING_PRESSURE = 200.0f;
constexpr float WARPING_TEMPERATURE = 9000.0f;
constexpr float CHARGE_PRESSURE = 6.25e-6f;
constexpr int SHARING_TRIES = 9;
constexpr float PROTON_COLD = 50.0f;
constexpr float FREEZING = 273.15f;
constexpr float FROZEN_PRESSURE_DRAIN = 0.01f;

bool Imitable(int t)
{
	switch (t)
	{
	case PT_EXOT:
	case PT_BREC:
	case PT_DMND:
	case PT_CLNE:
	case PT_PRTI:
	case PT_PRTO:
	case PT_VOID:
	case PT_NBHL:
	case PT_PCLN:
	case PT_WARP:
		return false;
	default:
		return true;
	}
}

// Tells the scan what to do after a meeting: test whether to imitate this neighbour, go on to the
// next one, or stop because the particle is gone.
enum class Outcome
{
	IMITATION_TEST,
	NEXT,
	REMOVED,
};

Outcome Meet(Simulation* sim, int i, Particle& exotic, Particle& neighbour)
{
	RandomGenerator& random = RandomGenerator::Instance();
	switch (neighbour.type)
	{
	case PT_WARP:
		// Both charges assigned before warping, 6000 and 10000, lie above this limit.
		if (neighbour.tmp2 > CHARGED_WARP && random.Chance(1, 100))
		{
			exotic.tmp2 = SaturatedSum(exotic.tmp2, WARP_CHARGE);
		}
		return Outcome::IMITATION_TEST;
	case PT_EXOT:
		// The proton mark spreads on contact without a draw, while excitation passes on with one
		// chance in 1000 per meeting.
		if (neighbour.ctype == PT_PROT)
		{
			exotic.ctype = PT_PROT;
		}
		if (neighbour.life == EXCITED_LIFE && random.Chance(1, 1000))
		{
			exotic.life = EXCITED_LIFE;
			return Outcome::NEXT;
		}
		return Outcome::IMITATION_TEST;
	case PT_LAVA:
		if (neighbour.ctype == PT_GOLD || neighbour.ctype == PT_TTAN)
		{
			if (random.Chance(1, 10))
			{
				// The lava takes the particle in. REMOVED has to be returned right after the kill,
				// since exotic then refers to a dead record.
				neighbour.ctype = PT_VIBR;
				sim->KillPart(i);
				return Outcome::REMOVED;
			}
		}
		else if (neighbour.ctype == PT_VIBR && random.Chance(1, 1000))
		{
			sim->KillPart(i);
			return Outcome::REMOVED;
		}
		return Outcome::IMITATION_TEST;
	default:
		return Outcome::IMITATION_TEST;
	}
}

void ShareCharge(Simulation* sim, Particle& exotic, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	for (int tries = 0; tries < SHARING_TRIES; tries++)
	{
		// A draw may hit the centre or repeat a cell and still uses up a try, so a call can end
		// without sharing anything.
		int dx = random.Between(-2, 2);
		int dy = random.Between(-2, 2);
		if (!dx && !dy)
		{
			continue;
		}
		uint32_t entry = sim->pmap[y + dy][x + dx];
		if (PmapType(entry) != PT_EXOT)
		{
			continue;
		}
		Particle& other = sim->parts[PmapIndex(entry)];
		// Leaves only partners with a charge from 0 to just below this one, so the difference is
		// at least 1 and cannot overflow.
		if (other.tmp2 < 0 || other.tmp2 >= exotic.tmp2)
		{
			continue;
		}
		int difference = exotic.tmp2 - other.tmp2;
		// Moves half, rounded down: 10 and 3 become 7 and 6. A difference of 1 would round to 0,
		// so it is moved whole and the two swap values. The sum is unchanged.
		int moved = difference == 1 ? 1 : difference / 2;
		exotic.tmp2 -= moved;
		other.tmp2 += moved;
		return;
	}
}

// Meeting a plain exotic particle, one neither carrying a proton nor excited, changes nothing, draws nothing and
// never imitates: a square of only those, the common case inside a body of exotic matter, needs no scan. The map's
// type and the record's are both tested, since the imitation reads the one and the meeting the other.
bool AmongPlainExotics(const Particle* parts, PositionMapRows pmap, int x, int y)
{
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	const __m128i exoticType = _mm_set1_epi32(PT_EXOT);
	// The record opens with type, life and ctype: a plain exotic matches the first and neither other.
	const __m128i plainHead = _mm_setr_epi32(PT_EXOT, EXCITED_LIFE, PT_PROT, 0);
	// The comparison result of a plain exotic: type equal, life and ctype different. The XOR below
	// turns each lane that agrees with it to zero, so a neighbour with life 1500 leaves lane 1
	// set.
	const __m128i plainMatch = _mm_setr_epi32(-1, 0, 0, 0);
	__m128i mapped = _mm_set1_epi32(-1);
	__m128i stirred = _mm_setzero_si128();
	for (int dy = -2; dy <= 2; dy++)
	{
		const uint32_t* row = &pmap[y + dy][x - 2];
		// Two loads of four, one cell apart, cover the five cells of the row; testing the middle
		// three twice does no harm.
		__m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
		__m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 1));
		mapped = _mm_and_si128(mapped, _mm_cmpeq_epi32(_mm_and_si128(left, typeMask), exoticType));
		mapped = _mm_and_si128(mapped, _mm_cmpeq_epi32(_mm_and_si128(right, typeMask), exoticType));
		for (int dx = 0; dx < 5; dx++)
		{
			if (!dy && dx == 2)
			{
				continue;
			}
			// Reads the first 16 bytes of the record, so type, life and ctype must stay its first
			// three fields, each 32 bits wide.
			__m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&parts[PmapIndex(row[dx])]));
			stirred = _mm_or_si128(stirred, _mm_xor_si128(_mm_cmpeq_epi32(head, plainHead), plainMatch));
		}
	}
	// The mask 7 drops lane 3, which holds a field that has no part in the test.
	return _mm_movemask_ps(_mm_castsi128_ps(mapped)) == 0xF && !(_mm_movemask_ps(_mm_castsi128_ps(stirred)) & 7);
}

int Cool(Simulation* sim, int i, Particle& exotic, int x, int y)
{
	if (exotic.ctype == PT_PROT)
	{
		if (exotic.temp < PROTON_COLD)
		{
			sim->CreatePart(i, x, y, PT_HFLM);
			return 1;
		}
		// A proton carrier loses a degree per call whatever its surroundings: from 293.15 it is
		// below 50 after 244 calls, and the next one turns it into PT_HFLM.
		exotic.temp -= 1.0f;
		return 0;
	}
	if (exotic.temp < FREEZING)
	{
		exotic.vx = 0.0f;
		exotic.vy = 0.0f;
		sim->pressureMap[y / CELL][x / CELL] -= FROZEN_PRESSURE_DRAIN;
		// Comes on top of the step in update, so tmp falls by 2 a frame while the matter is
		// frozen.
		exotic.tmp = SaturatedSum(exotic.tmp, -1);
	}
	return 0;
}

int Warp(Simulation* sim, int i, int x, int y)
{
	// The callers write tmp2 first, so it is already in the record when the type changes.
	sim->ChangePartType(i, x, y, PT_WARP);
	return 1;
}

// Meets each neighbour in scan order; true when the exotic particle was removed or became another element.
bool MeetNeighbours(Simulation* sim, int i, Particle& exotic, int x, int y, Particle* parts, PositionMapRows pmap)
{
	for (int dx = -2; dx <= 2; dx++)
	{
		for (int dy = -2; dy <= 2; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((!dx && !dy) || !entry)
			{
				continue;
			}
			int rt = PmapType(entry);
			Outcome outcome = Meet(sim, i, exotic, parts[PmapIndex(entry)]);
			if (outcome == Outcome::REMOVED)
			{
				return true;
			}
			if (outcome == Outcome::IMITATION_TEST && exotic.tmp > IMITATING_EXCITATION &&
				exotic.life > IMITATING_LIFE && Imitable(rt))
			{
				sim->CreatePart(i, x, y, rt);
				return true;
			}
		}
	}
	return false;
}
}

int Element_EXOT::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& exotic = parts[i];
	// The shortcut only skips a scan that would have no effect, so update continues below exactly
	// as after a scan that returned false.
	if (!AmongPlainExotics(parts, pmap, x, y) && MeetNeighbours(sim, i, exotic, x, y, parts, pmap))
	{
		return 1;
	}
	exotic.tmp = SaturatedSum(exotic.tmp, -1);
	exotic.tmp2 = SaturatedSum(exotic.tmp2, -1);
	if (exotic.tmp < 1 || exotic.tmp > MAX_EXCITATION)
	{
		// Restarts the round: 1 steps to 0 and becomes 250. Values above 250 are brought into
		// range here too.
		exotic.tmp = MAX_EXCITATION;
	}
	float& pressure = sim->pressureMap[y / CELL][x / CELL];
	if (exotic.tmp2 <= 0)
	{
		// An uncharged particle rests at 1: the next update steps it to 0 and comes back here.
		exotic.tmp2 = 1;
		return Cool(sim, i, exotic, x, y);
	}
	bool hotAndPressed = pressure > WARPING_PRESSURE && exotic.temp > WARPING_TEMPERATURE;
	if (exotic.tmp2 > OVERCHARGE)
	{
		// Passing 6000 fills the charge up to 10000. Plain matter then warps at once; excited
		// matter warps only when hot and pressed, and otherwise shares from the full amount,
		// giving 5000 to a neighbour at 0.
		exotic.tmp2 = FULL_CHARGE;
		if (exotic.life <= PLAIN_LIFE)
		{
			return Warp(sim, i, x, y);
		}
		if (hotAndPressed)
		{
			exotic.tmp2 = OVERCHARGE;
			return Warp(sim, i, x, y);
		}
		ShareCharge(sim, exotic, x, y);
		return Cool(sim, i, exotic, x, y);
	}
	if (exotic.life <= PLAIN_LIFE)
	{
		// Writes through the reference into the pressure map, where particles in the same CELL
		// block add up. A charge of 1600 adds 0.01.
		pressure += float(exotic.tmp2) * CHARGE_PRESSURE;
	}
	// Tested afresh instead of using hotAndPressed, because the line above may just have lifted
	// the pressure past 200.
	if (pressure > WARPING_PRESSURE && exotic.temp > WARPING_TEMPERATURE && exotic.tmp2 > WARPING_CHARGE)
	{
		exotic.tmp2 = OVERCHARGE;
		return Warp(sim, i, x, y);
	}
	if (exotic.tmp2 > SHARED_CHARGE)
	{
		ShareCharge(sim, exotic, x, y);
	}
	return Cool(sim, i, exotic, x, y);
}

int Element_EXOT::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int& cola, int& colr, int& colg,
	int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	int q = TruncateToInt(particle->temp);
	int c = particle->tmp;
	int charge = particle->tmp2;
	if (particle->life > PLAIN_LIFE)
	{
		int v = int(std::sin(double(float(q) * 0.013f) + 6.0) * 127.0 + double(c) * 0.3448275862068966 + 80.0);
		colr = colg = colb = v;
	}
	else if (RandomGenerator::Instance().Chance(SaturatedSum(charge, -1), 1000))
	{
		// Reached with a chance of charge - 1 in 1000: a resting charge of 1 gives no flare, 101
		// gives one in about ten frames, and from 1001 on plain matter flares each frame.
		float h = float(charge) * 0.04045f;
		colr = int(std::sin(double(h + 4.0f)) * 127.0 + 150.0);
		colg = int(std::sin(double(h + 6.0f)) * 127.0 + 150.0);
		colb = int(std::sin(double(h + 8.0f)) * 127.0 + 150.0);
		firea = 100;
		firer = fireg = fireb = 0;
		pixelMode |= PMODE_FLAT | PMODE_FLARE;
		// Returns before the shared ending, which would overwrite the black fire colour and the
		// fire strength of 100.
		return 0;
	}
	else
	{
		float h = float(q) * 0.00045f;
		double b = double(c) * 0.5882352941176471;
		colr = int(std::sin(double(h + 4.0f)) * 127.0 + b);
		colg = int(std::sin(double(h + 6.0f)) * 127.0 + b);
		colb = int(std::sin(double(h + 8.0f)) * 127.0 + b);
	}
	// The opacity follows the excitation: tmp 250 gives 41, and it fades towards 0 until the round
	// restarts.
	cola = firea = c / 6;
	firer = colr;
	fireg = colg;
	fireb = colb;
	pixelMode |= PMODE_BLUR | FIRE_ADD;
	return 0;
}

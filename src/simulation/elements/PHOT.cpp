// PHOT: the photon. How it moves into other particles belongs to the movement step; here are its own effects.
#include "simulation/elements/PHOT.h"

#include <cmath>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/NeighbourRows.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/WavelengthColour.h"
#include "simulation/elements/FILT.h"
#include "simulation/elements/FIRE.h"

// Registers an energy particle whose "ctype" is a set of 30 wavelength bits, and supplies its
// launch, its effects and its look. Creation sets a velocity of length 3 and lets a FILT
// underneath change the set. Each update removes a photon with an empty set, may ignite its
// surroundings, and then scans the nine pixels around it for isotopes, quartz, broken glass and
// filters, which change its velocity, set or life. Graphics derives the drawn colour from the same
// set.
void Element::Element_PHOT()
{
	Identifier = "DEFAULT_PT_PHOT";
	Name = "PHOT";
	Colour = 0xFFFFFF;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;
	Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
	Description = "Photons. Refracts through glass, scattered by quartz, and color-changed by different elements. "
		"Ignites flammable materials.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 1.0f;
	Loss = 1.0f;
	Collision = -0.99f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = -1;
	HeatConduct = 251;
	DefaultProperties.temp = 1195.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_PHOT::update;
	Graphics = &Element_PHOT::graphics;
	Create = &Element_PHOT::create;
	DefaultProperties.life = 680;
	DefaultProperties.ctype = 0x3FFFFFFF;
}

namespace
{
constexpr uint32_t WAVELENGTHS = 0x3FFFFFFF;
constexpr float IGNITION_TEMPERATURE = 506.0f;
constexpr int IGNITION_CHANCE_DENOMINATOR = 10;
// Slightly below pi / 180; the directions of new photons are multiples of a rounded pi / 4.
constexpr float RADIANS_PER_DEGREE = 0.01745328f;
constexpr float CREATION_DIRECTION_STEP = 0.7854f;
constexpr float SPEED = 3.0f;
constexpr int SPLIT_CHANCE_DENOMINATOR = 400;
constexpr double SPLIT_SLOWDOWN = 0.9;
constexpr float SPLIT_SPEED_STEP = 0.007874016f;  // 1 / 127
constexpr int SPLIT_SPEED_MIN = 128;
constexpr int ISOZ_SPLIT_SPEED_MAX = 255;
constexpr int ISZS_SPLIT_SPEED_MAX = 355;
constexpr float SPLIT_PRESSURE_DROP = 15.0f;
constexpr uint32_t QUARTZ_BAND = 31;
constexpr int QUARTZ_LAST_BAND_SHIFT = 25;
constexpr float GLASS_BEND_STEP = 0.001f;
constexpr int GLASS_BEND_MAX = 50;
constexpr int SCATTERING_FILTER_MODE = 9;
constexpr float FILTER_JITTER_STEP = 0.001f;
constexpr int FILTER_JITTER_MAX = 500;
constexpr int GLOW_ALPHA = 100;

float RandomDirection()
{
	return RandomGenerator::Instance().Between(0, 359) * RADIANS_PER_DEGREE;
}

// Passing the isotope's own index n creates the new photon in the isotope's slot, replacing it.
// The passing photon slows to nine tenths at each split, and the pressure drops at its pixel, not
// the isotope's, even when the creation failed.
void SplitIsotope(Simulation* sim, Particle& photon, int n, int rt, int x, int y, int nx, int ny)
{
	photon.vx = float(photon.vx * SPLIT_SLOWDOWN);
	photon.vy = float(photon.vy * SPLIT_SLOWDOWN);
	int created = sim->CreatePart(n, nx, ny, PT_PHOT);
	float angle = RandomDirection();
	int speedMax = rt == PT_ISOZ ? ISOZ_SPLIT_SPEED_MAX : ISZS_SPLIT_SPEED_MAX;
	// The draw times 1 / 127 gives a speed from about 1.01 up to 2.01 for PT_ISOZ or 2.80 for
	// PT_ISZS.
	float speed = RandomGenerator::Instance().Between(SPLIT_SPEED_MIN, speedMax) * SPLIT_SPEED_STEP;
	if (created >= 0)
	{
		sim->parts[created].vx = speed * std::cos(angle);
		sim->parts[created].vy = speed * std::sin(angle);
	}
	sim->pressureMap[y / CELL][x / CELL] -= SPLIT_PRESSURE_DROP;
}

// Quartz sends the photon off in a random direction and gives white light five adjacent bands; its life holds.
void ScatterInQuartz(Particle& photon)
{
	float angle = RandomDirection();
	photon.vx = SPEED * std::cos(angle);
	photon.vy = SPEED * std::sin(angle);
	if (uint32_t(photon.ctype) == WAVELENGTHS)
	{
		// 31 is five set bits; the largest shift, 25, puts them at bits 25 to 29, the top of the
		// 30-bit set, so no band is lost. Light already narrowed keeps its set.
		photon.ctype = int(QUARTZ_BAND << RandomGenerator::Instance().Between(0, QUARTZ_LAST_BAND_SHIFT));
	}
	// A life of zero is left alone, as raising it to 1 would give the photon a lifetime to count
	// down.
	if (photon.life)
	{
		photon.life++;
	}
}

void BendInBrokenGlass(Particle& photon)
{
	float angle = RandomGenerator::Instance().Between(-GLASS_BEND_MAX, GLASS_BEND_MAX) * GLASS_BEND_STEP;
	// Both components are computed from the old velocity, hence the copies. This is a rotation by
	// at most 0.05 radians, which keeps the speed: (3, 0) at 0.05 becomes about (2.996, -0.150).
	float vx = photon.vx;
	float vy = photon.vy;
	photon.vx = vx * std::cos(angle) + vy * std::sin(angle);
	photon.vy = vy * std::cos(angle) - vx * std::sin(angle);
}

// Whether the photon's pixel or any of its neighbours holds a particle; in open space a photon meets nothing.
bool AnyParticleAround(PositionMapRows pmap, int x, int y)
{
	NeighbourRows rows = ReadNeighbourRows(pmap, x, y);
	// The square has three columns but a vector four lanes, so the highest lane is cleared and
	// counts as empty in the comparison below.
	const __m128i square = _mm_set_epi32(0, -1, -1, -1);
	__m128i any = _mm_and_si128(_mm_or_si128(_mm_or_si128(rows.above, rows.own), rows.below), square);
	return _mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF;
}

// The two components are shifted independently by up to 0.5, so the speed may change as well as
// the direction.
void JitterByFilter(Particle& photon)
{
	RandomGenerator& random = RandomGenerator::Instance();
	photon.vx += random.Between(-FILTER_JITTER_MAX, FILTER_JITTER_MAX) * FILTER_JITTER_STEP;
	photon.vy += random.Between(-FILTER_JITTER_MAX, FILTER_JITTER_MAX) * FILTER_JITTER_STEP;
}
}

int Element_PHOT::update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap)
{
	Particle& photon = parts[i];
	// Bits above the 30 wavelengths do not count: a set of 0x40000000 is empty here.
	if (!(uint32_t(photon.ctype) & WAVELENGTHS))
	{
		sim->KillPart(i);
		return 1;
	}
	if (photon.temp > IGNITION_TEMPERATURE && RandomGenerator::Instance().Chance(1, IGNITION_CHANCE_DENOMINATOR))
	{
		Element_FIRE::update(sim, i, x, y, s, nt, parts, pmap);
	}
	// Every effect in the scan needs a non-zero map entry, so leaving early changes no result.
	if (!AnyParticleAround(pmap, x, y))
	{
		return 0;
	}
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if (!entry)
			{
				continue;
			}
			int rt = PmapType(entry);
			// Quartz and broken glass act only from the photon's own pixel, while isotopes and
			// scattering filters act from any of the nine, each on its own: three such filters
			// jitter the photon three times in one update.
			bool underPhoton = !rx && !ry;
			if (rt == PT_ISOZ || rt == PT_ISZS)
			{
				// Drawn per isotope, so nine of them give about a 2.2 percent chance of at least
				// one split per update.
				if (RandomGenerator::Instance().Chance(1, SPLIT_CHANCE_DENOMINATOR))
				{
					SplitIsotope(sim, photon, PmapIndex(entry), rt, x, y, x + rx, y + ry);
				}
			}
			else if ((rt == PT_QRTZ || rt == PT_PQRT) && underPhoton)
			{
				ScatterInQuartz(photon);
			}
			else if (rt == PT_BGLA && underPhoton)
			{
				BendInBrokenGlass(photon);
			}
			else if (rt == PT_FILT && parts[PmapIndex(entry)].tmp == SCATTERING_FILTER_MODE)
			{
				JitterByFilter(photon);
			}
		}
	}
	return 0;
}

void Element_PHOT::create(Simulation* sim, int i, int x, int y, int, int)
{
	Particle& photon = sim->parts[i];
	// A draw of 3 gives about 135 degrees, a velocity near (-2.12, 2.12).
	float angle = RandomGenerator::Instance().Between(0, 7) * CREATION_DIRECTION_STEP;
	photon.vx = SPEED * std::cos(angle);
	photon.vy = SPEED * std::sin(angle);
	uint32_t entry = sim->pmap[y][x];
	if (PmapType(entry) == PT_FILT)
	{
		// If the filter leaves no wavelength, the photon's next update removes it.
		photon.ctype = Element_FILT::transformWavelengths(sim->parts[PmapIndex(entry)], photon.ctype);
	}
}

int Element_PHOT::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int& colr, int& colg,
	int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	WavelengthColour colour = WavelengthColourOf(uint32_t(particle->ctype));
	colr = colour.red;
	colg = colour.green;
	colb = colour.blue;
	firea = GLOW_ALPHA;
	firer = colr;
	fireg = colg;
	fireb = colb;
	// Both modes add the photon's light and glow to the picture; the flag decides whether NO_DECO
	// is cleared or set.
	if (particle->flags & FLAG_PHOTDECO)
	{
		pixelMode = ((pixelMode & ~PMODE_FLAT & ~NO_DECO) | PMODE_ADD | FIRE_ADD);
		return 0;
	}
	pixelMode = (pixelMode & ~PMODE_FLAT) | PMODE_ADD | NO_DECO | FIRE_ADD;
	return 0;
}

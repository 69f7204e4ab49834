// VIBR: vibranium, which soaks up heat and pressure as energy and releases it in a violent explosion.
#include "simulation/elements/VIBR.h"

#include <array>
#include <cmath>
#include <cstdint>

#include <emmintrin.h>

#include "common/ConstantRemainder.h"
#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/NeighbourRows.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SaturatedSum.h"

void Element::Element_VIBR()
{
	Identifier = "DEFAULT_PT_VIBR";
	Name = "VIBR";
	Description = "Vibranium. Stores energy and releases it in violent explosions.";
	Colour = 0x005000;
	MenuSection = SC_NUCLEAR;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_LIFE_DEC;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.85f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	PhotonReflectWavelengths = 0x3FFFFFFF;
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
	Update = &Element_VIBR::update;
	Graphics = &Element_VIBR::graphics;
	DefaultProperties.temp = 273.15f;
}

namespace
{
constexpr float WARM_LIMIT = 274.65f;
constexpr float COLD_LIMIT = 271.65f;
constexpr float TEMPERATURE_DRAIN = 3.0f;
constexpr float PRESSURE_LIMIT = 2.5f;
constexpr int HIGH_PRESSURE_ENERGY = 7;
constexpr int LOW_PRESSURE_ENERGY = 2;
constexpr int CHARGED_ENERGY = 1000;

constexpr int COUNTDOWN = 750;
constexpr int LAST_QUIET_LIFE = 499;
constexpr int LAST_HEATING_ONLY_LIFE = 299;
constexpr int SPARK_LIFE = 4;
constexpr int HSWC_ON_LIFE = 10;
constexpr int HEAT_PER_ENERGY = 3;
constexpr int COUNTDOWN_SHARE = 45;
constexpr int DEFUSE_PASSING_LIFE = 75;
constexpr int EXOT_CHANCE = 25;

constexpr float DEFUSED_TEMPERATURE = 273.15f;
constexpr float BLAST_PARTICLE_TEMPERATURE = 7000.0f;
constexpr float EXOT_TEMPERATURE = 9000.0f;
constexpr int EXOT_TMP2_RANGE = 1000;
constexpr float BLAST_PRESSURE = 50.0f;
constexpr float ANAR_PRESSURE_DROP = 1.0f;

constexpr int SHARING_ATTEMPTS = 9;
constexpr int SHARING_RADIUS = 3;

constexpr int NEIGHBOURS = 8;
constexpr int NEIGHBOUR_X[NEIGHBOURS] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int NEIGHBOUR_Y[NEIGHBOURS] = {-1, 0, 1, -1, 1, -1, 0, 1};

constexpr float FLASH_PHASE_STEP = 0.005882353f;
constexpr double FLASH_BRIGHTNESS = 200.0;
constexpr int FLASH_ENERGY_LEVEL = 99;
constexpr int FLASH_FIRE_ALPHA = 90;
constexpr float GLOW_FIRE_ALPHA_FACTOR = 0.6f;
constexpr float GLOW_FIRE_ALPHA_LIMIT = 60.0f;
constexpr float GLOW_GREEN_LIMIT = 175.0f;

// The pixel lies on the field, so its cell is found by shifts.
float& PressureAt(Simulation* sim, int x, int y)
{
	return sim->pressureMap[unsigned(y) / CELL][unsigned(x) / CELL];
}

// The two kinds have neighbouring numbers, so one unsigned comparison tells them.
static_assert(PT_BVBR == PT_VIBR + 1);
bool IsVibranium(int t)
{
	return unsigned(t - PT_VIBR) <= 1u;
}

void Charge(Simulation* sim, Particle& self, int x, int y)
{
	if (self.temp > WARM_LIMIT)
	{
		self.tmp = SaturatedSum(self.tmp, 1);
		self.temp -= TEMPERATURE_DRAIN;
	}
	else if (self.temp < COLD_LIMIT)
	{
		self.tmp = SaturatedSum(self.tmp, -1);
		self.temp += TEMPERATURE_DRAIN;
	}
	float& pressure = PressureAt(sim, x, y);
	if (pressure > PRESSURE_LIMIT)
	{
		self.tmp = SaturatedSum(self.tmp, HIGH_PRESSURE_ENERGY);
		pressure -= 1.0f;
	}
	else if (pressure < -PRESSURE_LIMIT)
	{
		self.tmp = SaturatedSum(self.tmp, -LOW_PRESSURE_ENERGY);
		pressure += 1.0f;
	}
	if (self.tmp > CHARGED_ENERGY)
	{
		self.life = COUNTDOWN;
	}
}

// Sparks the conductor in the cell r picks, and returns what is left of r for the heating.
int SparkAround(Simulation* sim, int x, int y, int r, PositionMapRows pmap)
{
	int nx = x + r % 3 - 1;
	int ny = y + (r >> 2) % 3 - 1;
	uint32_t entry = pmap[ny][nx];
	if (entry)
	{
		int n = PmapIndex(entry);
		Particle& neighbour = sim->parts[n];
		int t = PmapType(entry);
		if ((sim->elements[t].Properties & PROP_CONDUCTS) && t != PT_BREC && neighbour.life == 0)
		{
			neighbour.life = SPARK_LIFE;
			neighbour.ctype = t;
			sim->ChangePartType(n, nx, ny, PT_SPRK);
		}
	}
	return r >> 4;
}

// The stored energy, three kelvin a unit, goes into one heat-conducting particle the draw picks.
void HeatAround(Simulation* sim, Particle& self, int x, int y, int r, PositionMapRows pmap)
{
	uint32_t entry = pmap[y + (r >> 3) % 7 - 3][x + r % 7 - 3];
	if (!entry)
	{
		return;
	}
	int t = PmapType(entry);
	Particle& neighbour = sim->parts[PmapIndex(entry)];
	if (IsVibranium(t) || sim->elements[t].HeatConduct == 0 || (t == PT_HSWC && neighbour.life != HSWC_ON_LIFE))
	{
		return;
	}
	neighbour.temp += float(int64_t(self.tmp) * HEAT_PER_ENERGY);
	self.tmp = 0;
}

void SetTemperatureOf(Simulation* sim, int n, float temperature)
{
	if (n >= 0)
	{
		sim->parts[n].temp = temperature;
	}
}

void Explode(Simulation* sim, int i, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	int r2 = random();
	int elec = sim->CreatePart(-3, x + ((r2 >> 4) & 3) - 1, y + ((r2 >> 6) & 3) - 1, PT_ELEC);
	SetTemperatureOf(sim, elec, BLAST_PARTICLE_TEMPERATURE);
	int phot = sim->CreatePart(-3, x + ((r2 >> 8) & 3) - 1, y + ((r2 >> 10) & 3) - 1, PT_PHOT);
	SetTemperatureOf(sim, phot, BLAST_PARTICLE_TEMPERATURE);
	int r3 = random();
	int brec = sim->CreatePart(-1, x + ((r2 >> 12) & 3) - 2, y + r3 % 3 - 1, PT_BREC);
	SetTemperatureOf(sim, brec, BLAST_PARTICLE_TEMPERATURE);
	if (sim->CreatePart(i, x, y, PT_EXOT) == i)
	{
		sim->parts[i].tmp2 = (r3 >> 2) % EXOT_TMP2_RANGE;
		sim->parts[i].temp = EXOT_TEMPERATURE;
	}
	PressureAt(sim, x, y) += BLAST_PRESSURE;
}

// The countdown's sparking, heating and its end; true when the particle exploded.
bool CountDown(Simulation* sim, int i, int x, int y, PositionMapRows pmap)
{
	Particle& self = sim->parts[i];
	int r = RandomGenerator::Instance()();
	if (self.life > LAST_QUIET_LIFE)
	{
		return false;
	}
	if (self.life <= LAST_HEATING_ONLY_LIFE)
	{
		r = SparkAround(sim, x, y, r, pmap);
	}
	HeatAround(sim, self, x, y, r, pmap);
	if (self.life != 1)
	{
		return false;
	}
	if (self.tmp2)
	{
		self.tmp2 = 0;
		self.temp = DEFUSED_TEMPERATURE;
		self.tmp = 0;
		return false;
	}
	Explode(sim, i, x, y);
	return true;
}

void ShareCountdown(Particle& self, Particle& neighbour)
{
	if (neighbour.life == 0)
	{
		neighbour.tmp = SaturatedSum(neighbour.tmp, COUNTDOWN_SHARE);
	}
	else if (self.tmp2 && self.life > DEFUSE_PASSING_LIFE && RandomGenerator::Instance().Chance(1, 2))
	{
		neighbour.tmp2 = 1;
		self.tmp = 0;
	}
}

// Whether an EXOT or ANAR lies among the neighbours, the only ones that act on a particle without a countdown. The
// rows take in the own pixel and column x + 2 as well, which only ever makes a needless yes.
bool ExoticOrAntiAirAround(PositionMapRows pmap, int x, int y)
{
	NeighbourRows rows = ReadNeighbourRows(pmap, x, y);
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	const __m128i exotic = _mm_set1_epi32(PT_EXOT);
	const __m128i antiAir = _mm_set1_epi32(PT_ANAR);
	__m128i found = _mm_setzero_si128();
	for (__m128i row : {rows.above, rows.own, rows.below})
	{
		__m128i types = _mm_and_si128(row, typeMask);
		found = _mm_or_si128(found, _mm_or_si128(_mm_cmpeq_epi32(types, exotic), _mm_cmpeq_epi32(types, antiAir)));
	}
	return _mm_movemask_epi8(found);
}

// True when the particle became EXOT (or left the field in a change into a disabled element).
bool NeighbourPass(Simulation* sim, int i, int x, int y, PositionMapRows pmap)
{
	Particle& self = sim->parts[i];
	if (self.life == 0 && !ExoticOrAntiAirAround(pmap, x, y))
	{
		return false;
	}
	for (int k = 0; k < NEIGHBOURS; k++)
	{
		uint32_t entry = pmap[y + NEIGHBOUR_Y[k]][x + NEIGHBOUR_X[k]];
		if (!entry)
		{
			continue;
		}
		int t = PmapType(entry);
		if (self.life != 0 && IsVibranium(t))
		{
			ShareCountdown(self, sim->parts[PmapIndex(entry)]);
		}
		else if (self.life != 0 && t == PT_HFLM)
		{
			self.tmp2 = 1;
			self.tmp = 0;
		}
		else if (self.life == 0 && t == PT_EXOT)
		{
			if (RandomGenerator::Instance().Chance(1, EXOT_CHANCE))
			{
				sim->ChangePartType(i, x, y, PT_EXOT);
				return true;
			}
		}
		else if (t == PT_ANAR && self.type != PT_BVBR)
		{
			sim->ChangePartType(i, x, y, PT_BVBR);
			PressureAt(sim, x, y) -= ANAR_PRESSURE_DROP;
			if (!self.type)
			{
				return true;
			}
		}
	}
	return false;
}

// A try picks the pixel (r >> 3) % 7 - 3 rows down and r % 7 - 3 columns across. As 56 is a multiple of both 7
// and 8, both remainders are those of r % 56 (whose bits from the fourth on are below 7 already), so one remainder
// and a look-up give the pixel's offset.
constexpr int SHARING_SIDE = 2 * SHARING_RADIUS + 1;
constexpr uint32_t SHARING_PERIOD = SHARING_SIDE * 8;
constexpr std::array<int32_t, SHARING_PERIOD> SHARING_OFFSETS = [] {
	std::array<int32_t, SHARING_PERIOD> offsets{};
	for (uint32_t k = 0; k < SHARING_PERIOD; k++)
	{
		int dx = int(k % SHARING_SIDE) - SHARING_RADIUS;
		int dy = int(k >> 3) - SHARING_RADIUS;
		offsets[k] = dy * XRES + dx;
	}
	return offsets;
}();

constexpr int32_t SharingOffset(uint32_t r)
{
	return SHARING_OFFSETS[RemainderOf<SHARING_PERIOD>(r)];
}

constexpr bool SharingOffsetsMatchTheRemainders()
{
	auto matches = [](uint32_t r) {
		int32_t direct = (int32_t(r >> 3) % 7 - SHARING_RADIUS) * XRES + int32_t(r % 7) - SHARING_RADIUS;
		return SharingOffset(r) == direct && RemainderOf<SHARING_PERIOD>(r) == r % SHARING_PERIOD;
	};
	for (uint32_t r = 0; r < 1024; r++)
	{
		if (!matches(r) || !matches(0x7FFFFFFFu - r))
		{
			return false;
		}
	}
	return true;
}
static_assert(SharingOffsetsMatchTheRemainders());

// Tries the pixel within reach that r picks: true when it held vibranium with less energy, which then got half the
// difference. The own pixel counts as empty.
[[gnu::always_inline]] inline bool GiveHalfTheSurplus(
	Particle* parts, Particle& self, const uint32_t* centre, uint32_t r)
{
	int offset = SharingOffset(r);
	// An empty pixel's type is 0, which is no vibranium.
	uint32_t entry = offset ? centre[offset] : 0;
	if (!IsVibranium(PmapType(entry)))
	{
		return false;
	}
	Particle& other = parts[PmapIndex(entry)];
	if (other.tmp >= self.tmp)
	{
		return false;
	}
	int32_t half = int32_t((int64_t(self.tmp) - other.tmp) / 2);
	other.tmp += half;
	self.tmp -= half;
	return true;
}

// Half the difference goes to the first vibranium particle within reach that holds less energy. A draw serves two
// tries, its bits from the seventh on the second; the ninth try takes a draw of its own.
void ShareEnergy(Simulation* sim, Particle& self, int x, int y, PositionMapRows pmap)
{
	static_assert(SHARING_ATTEMPTS == 9);
	RandomGenerator& random = RandomGenerator::Instance();
	const uint32_t* centre = MapEntry(pmap, x, y);
	Particle* parts = sim->parts.get();
	for (int pair = 0; pair < SHARING_ATTEMPTS / 2; pair++)
	{
		uint32_t r = uint32_t(random());
		if (GiveHalfTheSurplus(parts, self, centre, r) || GiveHalfTheSurplus(parts, self, centre, r >> 6))
		{
			return;
		}
	}
	GiveHalfTheSurplus(parts, self, centre, uint32_t(random()));
}
}

int Element_VIBR::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	if (!self.life)
	{
		Charge(sim, self, x, y);
	}
	else if (CountDown(sim, i, x, y, pmap))
	{
		return 1;
	}
	if (NeighbourPass(sim, i, x, y, pmap))
	{
		return 1;
	}
	ShareEnergy(sim, self, x, y, pmap);
	if (self.tmp < 0)
	{
		self.tmp = 0;
	}
	return 0;
}

int Element_VIBR::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int& colr, int& colg,
	int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	int energyLevel = particle->tmp / 10;
	if (energyLevel > FLASH_ENERGY_LEVEL || particle->life != 0)
	{
		float phase = float(int64_t(COUNTDOWN) - particle->life) * FLASH_PHASE_STEP;
		double flash = std::fabs(std::sin(std::exp(double(phase)))) * FLASH_BRIGHTNESS;
		// A life far below 0 (from a save) overflows the exponential, and the sine of infinity is NaN.
		int brightness = flash == flash ? int(flash) : 0;
		colr = brightness;
		colg = particle->tmp2 ? brightness : 255;
		colb = particle->tmp2 ? 255 : brightness;
		firea = FLASH_FIRE_ALPHA;
		firer = colr;
		fireg = colg;
		fireb = colb;
		pixelMode = FIRE_BLEND;
		return 0;
	}
	float glow = float(2 * energyLevel);
	colr += int(ClampFloat(glow, 0.0f, 255.0f));
	colg += int(ClampFloat(glow, 0.0f, GLOW_GREEN_LIMIT));
	colb += int(ClampFloat(glow, 0.0f, 255.0f));
	firea = int(ClampFloat(GLOW_FIRE_ALPHA_FACTOR * float(energyLevel), 0.0f, GLOW_FIRE_ALPHA_LIMIT));
	firer = colr / 2;
	fireg = colg / 2;
	fireb = colb / 2;
	pixelMode |= FIRE_BLEND;
	return 0;
}

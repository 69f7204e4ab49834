// SPRK: the electric current, a conductor particle turned into a spark for a few frames.
#include "simulation/elements/SPRK.h"

#include <algorithm>
#include <cmath>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/SparkWarming.h"
#include "simulation/elements/ETRD.h"
#include "simulation/elements/FIRE.h"
#include "simulation/elements/NTCT.h"
#include "simulation/elements/PPIP.h"

// Registers the electric spark and runs its frame: a conductor becomes a spark for a few steps of
// life, hands the current on and turns back. The spark keeps its source element in ctype and its
// remaining time in life, and the rules below read both. After the source element's own behaviour,
// update sends the occupied pixels within two of the spark through Touch, which applies a device's
// rule or goes on through TouchConductor and Conduct to Spark or Pass. Conductors take current
// only at life 0, so the life that EndSpark leaves behind is a rest that stops current from
// running straight back.
void Element::Element_SPRK()
{
	Identifier = "DEFAULT_PT_SPRK";
	Name = "SPRK";
	Description = "Electricity. The basis of all electronics in QZL, travels along wires and other conductive elements.";
	Colour = 0xFFFF80;
	MenuSection = SC_ELEC;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_LIFE_DEC;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.001f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	PhotonReflectWavelengths = 0x000000;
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
	Update = &Element_SPRK::update;
	Graphics = &Element_SPRK::graphics;
}

namespace
{
// Serves both as the life of a fresh spark and as the default rest of the conductor afterwards. It
// must stay above 3, the highest life at which a spark passes current, or a new spark could
// conduct in the frame it was made.
constexpr int SPARK_LIFE = 4;
constexpr int SCAN_RADIUS = 2;
constexpr float ROOM_TEMPERATURE = 295.15f;
constexpr int WATER_COOL_DOWN = 64;
constexpr int SALT_WATER_COOL_DOWN = 54;
constexpr int SWITCH_COOL_DOWN = 14;
constexpr int WATER_SPARK_LIFE = 6;
constexpr int SALT_WATER_SPARK_LIFE = 5;

// An arc leaves its source electrode resting at 20 and its target sparking at 9. The target stays
// idle until its life reaches 5, when Spark lets it hand the current to one neighbour.
constexpr int ARC_SOURCE_LIFE = 20;
constexpr int ARC_TARGET_LIFE = 9;
constexpr int ARC_HAND_OFF_LIFE = 5;

constexpr int PLASMA_LIFE_MIN = 50;
constexpr int PLASMA_LIFE_MAX = 199;
constexpr int NOBLE_BURST_BLOCKED = 0x1;
constexpr int NOBLE_BURST_WAS_HOT = 0x4;
constexpr float NOBLE_HOT_LIMIT = 5273.15f;
constexpr float PLASMA_TEMPERATURE = 3500.0f;
constexpr float PLASMA_BURST_PRESSURE = 1.0f;

constexpr int COIL_STRENGTH_MAX = 300;
constexpr int COIL_STRENGTH_MIN = 4;
constexpr int BOLT_LIFE_MAX = 60;
constexpr float BOLT_TEMPERATURE_FACTOR = 0.4f;
// 360 / pi: the bolt's direction is kept as twice its angle in degrees.
constexpr double BOLT_DIRECTION_SCALE = 114.59155902616465;
constexpr float COIL_COOLING_SHARE = 0.2f;
constexpr float COIL_PRESSURE_RELIEF = 0.5f;

constexpr float TUNGSTEN_SPARK_LIMIT = 3595.0f;
constexpr int TUNGSTEN_WARMING_MIN = -4;
constexpr int TUNGSTEN_WARMING_MAX = 15;

constexpr int ELECTROLYSIS_CHANCES = 100;

constexpr float SEMICONDUCTOR_SWITCH_TEMPERATURE = 373.0f;
constexpr float SEMICONDUCTOR_HEATING = 473.0f;
constexpr float QUARTZ_COLD_LIMIT = 173.15f;
constexpr float QUARTZ_PRESSURE_LIMIT = 8.0f;

constexpr int SWITCH_ON = 10;
constexpr int SWITCH_TURNING_OFF = 9;
constexpr int CRYSTAL_OFF = 0;
constexpr int CRYSTAL_TURNING_ON = 2;
constexpr int CRYSTAL_ON = 3;
constexpr int CRYSTAL_TURNING_OFF = 1;
constexpr int EMP_GLOW = 220;
constexpr int EMP_FLASH_STEP = 3;
constexpr int EMP_FLASH_MAX = 40;
constexpr int PIPE_POWER_LIFE = 3;

// Returns a reference into the map, so callers change the pressure in place. The integer division
// makes all pixels of one CELL by CELL block share a value.
float& PressureAt(Simulation* sim, int x, int y)
{
	return sim->pressureMap[y / CELL][x / CELL];
}

// Changes particle n at (x, y) to t and tells whether it still exists: a change into a disabled element removes
// it, and a removed slot's fields must be left alone.
bool ChangeAndKeep(Simulation* sim, int n, int x, int y, int t)
{
	sim->ChangePartType(n, x, y, t);
	return sim->parts[n].type != 0;
}

bool IsWater(int t)
{
	return t == PT_WATR || t == PT_SLTW;
}

bool IsSemiconductor(int t)
{
	return t == PT_NTCT || t == PT_PTCT;
}

bool IsSilicon(int t)
{
	return t == PT_PSCN || t == PT_NSCN;
}

// The life a conductor gets when its spark ends. Spark and Pass refuse a neighbour whose life is
// not 0, so a larger value means a longer wait before it can carry current again: 64 for water
// against 4 for metal.
int CoolDownAfter(int t)
{
	switch (t)
	{
	case PT_WATR:
		return WATER_COOL_DOWN;
	case PT_SLTW:
		return SALT_WATER_COOL_DOWN;
	case PT_SWCH:
		return SWITCH_COOL_DOWN;
	default:
		return SPARK_LIFE;
	}
}

bool CoolsToRoomTemperature(int t)
{
	return IsWater(t) || IsSilicon(t) || t == PT_ETRD || t == PT_INWR;
}

// Turns the spark back into the element kept in ctype. An index outside the element table, or a
// disabled element, becomes METL instead; the range is tested first because ct indexes the table.
// The fields are written before the type change, since the change may remove the particle and its
// slot must not be touched afterwards.
int EndSpark(Simulation* sim, int i, int x, int y, int ct)
{
	Particle& spark = sim->parts[i];
	if (CoolsToRoomTemperature(ct))
	{
		spark.temp = ROOM_TEMPERATURE;
	}
	int target = PT_METL;
	int life = SPARK_LIFE;
	if (ct > 0 && ct < PT_NUM && sim->elements[ct].Enabled)
	{
		target = ct;
		life = CoolDownAfter(ct);
	}
	spark.ctype = 0;
	spark.life = life;
	return sim->ChangePartType(i, x, y, target);
}

// The arc of an electrode's spark to the nearest ready electrode; true when it was drawn.
bool Arc(Simulation* sim, int i, int x, int y)
{
	int e = Element_ETRD::nearestElectrode(sim, i);
	if (e == -1 || sim->TypeBetween(i, e, PT_INSL) == PT_INSL)
	{
		return false;
	}
	Particle& target = sim->parts[e];
	int ex = PixelOf(target.x);
	int ey = PixelOf(target.y);
	sim->CreatePartsAlongLine(x, y, ex, ey, PT_PLSM);
	Particle& spark = sim->parts[i];
	spark.life = ARC_SOURCE_LIFE;
	if (ChangeAndKeep(sim, i, x, y, PT_ETRD))
	{
		spark.ctype = 0;
	}
	// The target's life and ctype are set only if it survived the change. The arc still counts as
	// drawn if either electrode was removed, because the plasma is already there.
	if (ChangeAndKeep(sim, e, ex, ey, PT_SPRK))
	{
		target.life = ARC_TARGET_LIFE;
		target.ctype = PT_ETRD;
	}
	return true;
}

void Electrolysis(Simulation* sim, int x, int y, PositionMapRows pmap)
{
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			int t = PmapType(entry);
			if ((!dx && !dy) || !entry || !(IsWater(t) || t == PT_DSTW))
			{
				continue;
			}
			// One roll decides for each watery neighbour: 0 of 0 to 99 gives oxygen, 1 or 2 gives
			// hydrogen. That is 1% and 2% per update, the two to one ratio of water's own hydrogen
			// and oxygen.
			int r = RandomGenerator::Instance()() % ELECTROLYSIS_CHANCES;
			if (r == 0)
			{
				sim->ChangePartType(PmapIndex(entry), x + dx, y + dy, PT_O2);
			}
			else if (r == 1 || r == 2)
			{
				sim->ChangePartType(PmapIndex(entry), x + dx, y + dy, PT_H2);
			}
		}
	}
}

// The plasma burst of a noble-gas spark; true when it happened (the particle is plasma then, or removed).
bool NobleBurst(Simulation* sim, int i, int x, int y)
{
	Particle& spark = sim->parts[i];
	// Bursts only at life 1, the spark's last step before EndSpark would restore the gas. The
	// blocking bit in tmp prevents it; SparkTmpAllowsNoble reads the same bit before letting the
	// spark into more gas.
	if (spark.life != 1 || (spark.tmp & NOBLE_BURST_BLOCKED))
	{
		return false;
	}
	spark.life = RandomGenerator::Instance().Between(PLASMA_LIFE_MIN, PLASMA_LIFE_MAX);
	if (ChangeAndKeep(sim, i, x, y, PT_PLSM))
	{
		spark.ctype = PT_NBLE;
		// The heat test has to come before the temperature is overwritten with 3500 K, which lies
		// below the limit and would leave the flag unset every time.
		if (spark.temp > NOBLE_HOT_LIMIT)
		{
			spark.tmp |= NOBLE_BURST_WAS_HOT;
		}
		spark.temp = PLASMA_TEMPERATURE;
	}
	PressureAt(sim, x, y) += PLASMA_BURST_PRESSURE;
	return true;
}

// Moves the pressure 0.5 towards zero without crossing it: 2.0 becomes 1.5, -2.0 becomes -1.5 and
// 0.3 becomes 0.
void RelievePressure(float& pressure)
{
	if (std::fabs(pressure) <= COIL_PRESSURE_RELIEF)
	{
		pressure = 0.0f;
	}
	else if (pressure > 0.0f)
	{
		pressure -= COIL_PRESSURE_RELIEF;
	}
	else if (pressure < 0.0f)
	{
		pressure += COIL_PRESSURE_RELIEF;
	}
}

// May throw one lightning bolt towards (dx, dy), starting two pixels out. The coil's strength sits
// in the spark's tmp; TeslaCoil calls this only with values from 5 to 300, which keeps the odds'
// divisor positive and the square small.
void ThrowBolt(Simulation* sim, int i, int x, int y, int dx, int dy)
{
	Particle& spark = sim->parts[i];
	int strength = spark.tmp;
	RandomGenerator& random = RandomGenerator::Instance();
	// Stronger coils fire less often but harder: strength 5 gives one chance in 7 (25 / 20 + 6 in
	// integers), strength 300 one in 4506.
	if (!random.Chance(1, strength * strength / 20 + 6))
	{
		return;
	}
	// A failed creation returns before the coil pays for the bolt, so its heat, life and pressure
	// stay as they were.
	int bolt = sim->CreatePart(-1, x + 2 * dx, y + 2 * dy, PT_LIGH);
	if (bolt == -1)
	{
		return;
	}
	Particle& lightning = sim->parts[bolt];
	lightning.life = random.Between(0, strength / 15 + 2) + strength / 7;
	spark.life = std::min(spark.life, BOLT_LIFE_MAX);
	lightning.tmp2 = 1;
	lightning.temp = float(lightning.life * strength) * BOLT_TEMPERATURE_FACTOR;
	// The y axis of the screen points down, hence the minus sign. A bolt to the left has an angle
	// of pi and is stored as about 360, twice 180 degrees.
	lightning.tmp = int(std::atan2(double(-dy), double(dx)) * BOLT_DIRECTION_SCALE);
	// The coil pays a fifth of its temperature plus twice its strength. At 1000 K and strength 100
	// that is 200 + 200, leaving 600 K.
	spark.temp = spark.temp - COIL_COOLING_SHARE * spark.temp - float(2 * strength);
	RelievePressure(PressureAt(sim, x, y));
}

void TeslaCoil(Simulation* sim, int i, int x, int y, PositionMapRows pmap)
{
	Particle& spark = sim->parts[i];
	spark.tmp = std::min(spark.tmp, COIL_STRENGTH_MAX);
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			// Only an empty neighbouring pixel can let a bolt out. Several directions may fire in
			// one update, and each bolt cools the coil again.
			if ((dx || dy) && !pmap[y + dy][x + dx] && spark.tmp > COIL_STRENGTH_MIN)
			{
				ThrowBolt(sim, i, x, y, dx, dy);
			}
		}
	}
}

// The behaviour of the spark's source element; true when the update ends here with the particle no spark.
bool SourceBehaviour(Simulation* sim, int i, int x, int y, int ct, int s, int nt, PositionMapRows pmap)
{
	Particle& spark = sim->parts[i];
	switch (ct)
	{
	case PT_ETRD:
		// The electrode tries its arc only at life 1. If no arc is drawn, the result is false and
		// the update goes on to the ordinary neighbour pass.
		return spark.life == 1 && Arc(sim, i, x, y);
	case PT_NTCT:
	case PT_PTCT:
		Element_NTCT::update(sim, i, x, y, s, nt, sim->parts.get(), pmap);
		return false;
	case PT_IRON:
		Electrolysis(sim, x, y, pmap);
		return false;
	case PT_NBLE:
		return NobleBurst(sim, i, x, y);
	case PT_TESC:
		TeslaCoil(sim, i, x, y, pmap);
		return false;
	case PT_TUNG:
		// The random step can cool as well as warm, but its range of -4 to 15 leans towards
		// heating. The limit is tested before the step, so a spark just under 3595 K can end
		// slightly above it.
		if (spark.temp < TUNGSTEN_SPARK_LIMIT)
		{
			spark.temp += float(RandomGenerator::Instance().Between(TUNGSTEN_WARMING_MIN, TUNGSTEN_WARMING_MAX));
		}
		return false;
	default:
		return false;
	}
}

// What one neighbour pass needs of the spark: its index, pixel and source element.
struct Source
{
	Simulation* sim;
	int i;
	int x;
	int y;
	int ct;

	Particle& spark() const
	{
		return sim->parts[i];
	}
	bool Insulated(int n) const
	{
		return sim->TypeBetween(n, i, PT_INSL) == PT_INSL;
	}
};

// Sparks neighbour n if it is ready. A source at life 3 or less makes an ordinary spark; an arc's
// target electrode at life 5 makes one too but gives up its own spark in exchange. The new spark
// stores nt in ctype, which is what EndSpark later restores.
void Spark(const Source& source, int n, int nt, int nx, int ny)
{
	Simulation* sim = source.sim;
	Particle& neighbour = sim->parts[n];
	if (neighbour.life != 0)
	{
		return;
	}
	int life = source.spark().life;
	if (life <= 3)
	{
		neighbour.life = SPARK_LIFE;
		neighbour.ctype = nt;
		bool kept = ChangeAndKeep(sim, n, nx, ny, PT_SPRK);
		// A removed particle must not be warmed, so the result of the type change is tested first.
		if (kept && neighbour.temp < SPARK_WARMING_LIMIT && !sim->legacyEnable && WarmsWhenSparked(nt))
		{
			neighbour.temp += SPARK_WARMING;
		}
		return;
	}
	// The electrode goes back to ETRD with life 20, so the rest of the same pass finds its life
	// too high to conduct. The hand-off therefore reaches a single neighbour.
	if (source.ct == PT_ETRD && life == ARC_HAND_OFF_LIFE)
	{
		Particle& spark = source.spark();
		spark.ctype = 0;
		spark.life = ARC_SOURCE_LIFE;
		sim->ChangePartType(source.i, source.x, source.y, PT_ETRD);
		neighbour.life = SPARK_LIFE;
		neighbour.ctype = nt;
		sim->ChangePartType(n, nx, ny, PT_SPRK);
	}
}

// Water needs the source at life 2 or less, one step later than other conductors, and its sparks
// start at 6 or 5 instead of 4. From water to water the current waits while life falls from 6 to
// 2, whereas a metal spark passes it on as soon as 4 has become 3.
void Pass(const Source& source, int n, int nt, int nx, int ny)
{
	if (!IsWater(nt))
	{
		Spark(source, n, nt, nx, ny);
		return;
	}
	Particle& neighbour = source.sim->parts[n];
	if (neighbour.life != 0 || source.spark().life > 2)
	{
		return;
	}
	if (ChangeAndKeep(source.sim, n, nx, ny, PT_SPRK))
	{
		neighbour.ctype = nt;
		neighbour.life = nt == PT_WATR ? WATER_SPARK_LIFE : SALT_WATER_SPARK_LIFE;
	}
}

bool SparkTmpAllowsNoble(const Source& source)
{
	return !(source.spark().tmp & NOBLE_BURST_BLOCKED);
}

// The conduction from a switch's spark, which never enters the silicons, water or the special conductors.
void ConductFromSwitch(const Source& source, int n, int nt, int nx, int ny)
{
	switch (nt)
	{
	case PT_PSCN:
	case PT_NSCN:
	case PT_WATR:
	case PT_SLTW:
	case PT_NTCT:
	case PT_PTCT:
	case PT_INWR:
	case PT_INST:
	case PT_QRTZ:
		return;
	case PT_NBLE:
		if (SparkTmpAllowsNoble(source))
		{
			Spark(source, n, nt, nx, ny);
		}
		return;
	default:
		// Both waters have returned above, so Pass goes straight on to Spark here.
		Pass(source, n, nt, nx, ny);
	}
}

void ConductFromOther(const Source& source, int n, int nt, int nx, int ny)
{
	int ct = source.ct;
	const Particle& neighbour = source.sim->parts[n];
	bool sparks = false;
	switch (nt)
	{
	case PT_NBLE:
		sparks = SparkTmpAllowsNoble(source);
		break;
	case PT_NTCT:
		// NSCN sparks the semiconductor at any temperature, PSCN only on the right side of 373 K:
		// NTCT above it, PTCT below it. At 400 K a PSCN spark enters NTCT but not PTCT; at exactly
		// 373 K it enters neither.
		sparks = ct == PT_NSCN || (ct == PT_PSCN && neighbour.temp > SEMICONDUCTOR_SWITCH_TEMPERATURE);
		break;
	case PT_PTCT:
		sparks = ct == PT_NSCN || (ct == PT_PSCN && neighbour.temp < SEMICONDUCTOR_SWITCH_TEMPERATURE);
		break;
	case PT_PSCN:
		// This is the diode rule. NSCN cannot spark PSCN, while PSCN reaches NSCN through the
		// default case.
		sparks = ct != PT_NSCN;
		break;
	case PT_INST:
		if (ct == PT_PSCN && neighbour.life == 0 && source.spark().life <= 3)
		{
			source.sim->FloodINST(nx, ny);
		}
		return;
	case PT_QRTZ:
		// Quartz needs both a fitting source and a suitable state, either colder than 173.15 K or
		// under a pressure above 8. At 295 K and no pressure it stays dark.
		sparks = (ct == PT_METL || IsSilicon(ct) || ct == PT_QRTZ) &&
			(neighbour.temp < QUARTZ_COLD_LIMIT || PressureAt(source.sim, nx, ny) > QUARTZ_PRESSURE_LIMIT);
		break;
	case PT_INWR:
		sparks = IsSilicon(ct);
		break;
	default:
		Pass(source, n, nt, nx, ny);
		return;
	}
	if (sparks)
	{
		Spark(source, n, nt, nx, ny);
	}
}

bool ConductsFromElectrode(int nt)
{
	switch (nt)
	{
	case PT_METL:
	case PT_BMTL:
	case PT_BRMT:
	case PT_PSCN:
	case PT_NSCN:
	case PT_RBDM:
	case PT_LRBD:
		return true;
	default:
		return false;
	}
}

// Whether current flows from the spark into neighbour n of element nt, and how.
void Conduct(const Source& source, int n, int nt, int nx, int ny)
{
	int ct = source.ct;
	// Like conducts to like before any other rule is asked. INST and QRTZ are left out: quartz
	// must still meet its cold or pressure condition, and INST is lit as a whole by FloodINST, so
	// its sparks only pass on to NSCN.
	if (ct == nt && nt != PT_INST && nt != PT_QRTZ)
	{
		Pass(source, n, nt, nx, ny);
		return;
	}
	// When the semiconductor is the source, the spark's own temperature decides. ConductFromOther
	// reads the neighbour's instead, so in both directions it is the semiconductor that is
	// measured.
	float sparkTemperature = source.spark().temp;
	switch (ct)
	{
	case PT_ETRD:
		if (ConductsFromElectrode(nt))
		{
			Pass(source, n, nt, nx, ny);
		}
		return;
	case PT_NTCT:
		if (nt == PT_PSCN || (nt == PT_NSCN && sparkTemperature > SEMICONDUCTOR_SWITCH_TEMPERATURE))
		{
			Spark(source, n, nt, nx, ny);
		}
		return;
	case PT_PTCT:
		if (nt == PT_PSCN || (nt == PT_NSCN && sparkTemperature < SEMICONDUCTOR_SWITCH_TEMPERATURE))
		{
			Spark(source, n, nt, nx, ny);
		}
		return;
	case PT_INWR:
		if (IsSilicon(nt))
		{
			Spark(source, n, nt, nx, ny);
		}
		return;
	case PT_INST:
		if (nt == PT_NSCN)
		{
			Spark(source, n, nt, nx, ny);
		}
		return;
	case PT_SWCH:
		ConductFromSwitch(source, n, nt, nx, ny);
		return;
	default:
		ConductFromOther(source, n, nt, nx, ny);
	}
}

// Handles a neighbour that is already a spark, where ctype tells what it was. An NSCN spark turns
// a sparking switch back into a switch at life 9, and a METL spark sets a sparking NTCT or PTCT to
// 473 K.
void TouchSpark(const Source& source, int n, int nx, int ny)
{
	Simulation* sim = source.sim;
	Particle& neighbour = sim->parts[n];
	bool switchOff = neighbour.ctype == PT_SWCH && source.ct == PT_NSCN;
	bool heat = IsSemiconductor(neighbour.ctype) && source.ct == PT_METL;
	// Most sparks touch sparks of neither kind; the midpoint is looked at only when something may happen.
	if ((!switchOff && !heat) || source.spark().life > 3 || source.Insulated(n))
	{
		return;
	}
	if (switchOff)
	{
		if (ChangeAndKeep(sim, n, nx, ny, PT_SWCH))
		{
			neighbour.ctype = 0;
			neighbour.life = SWITCH_TURNING_OFF;
		}
	}
	else if (IsSemiconductor(neighbour.ctype) && source.ct == PT_METL)
	{
		neighbour.temp = SEMICONDUCTOR_HEATING;
	}
}

void TouchSwitch(const Source& source, int n, int nx, int ny)
{
	Simulation* sim = source.sim;
	Particle& neighbour = sim->parts[n];
	if (source.Insulated(n))
	{
		return;
	}
	if (source.spark().life <= 3)
	{
		// PSCN lifts the switch to 10 unless it is already there, and NSCN puts it at 9. Conduct
		// below then leaves such a switch unsparked, because Spark accepts only life 0.
		if (source.ct == PT_PSCN && neighbour.life <= SWITCH_TURNING_OFF)
		{
			neighbour.life = SWITCH_ON;
		}
		else if (source.ct == PT_NSCN)
		{
			neighbour.ctype = 0;
			neighbour.life = SWITCH_TURNING_OFF;
		}
	}
	if (sim->elements[PT_SWCH].Properties & PROP_CONDUCTS)
	{
		Conduct(source, n, PT_SWCH, nx, ny);
	}
}

// Only the settled states react: 0 moves to 2 and 3 moves to 1. A crystal at 1 or 2 is already
// changing and is left alone, so repeated sparks cannot restart it.
void TouchCrystal(const Source& source, Particle& crystal)
{
	if (source.spark().life > 3)
	{
		return;
	}
	if (source.ct == PT_PSCN && crystal.tmp == CRYSTAL_OFF)
	{
		crystal.tmp = CRYSTAL_TURNING_ON;
	}
	else if (source.ct == PT_NSCN && crystal.tmp == CRYSTAL_ON)
	{
		crystal.tmp = CRYSTAL_TURNING_OFF;
	}
}

// Each ready EMP particle adds one to the trigger count and 3 to the flash, capped at 40, so 38
// becomes 40 and not 41. Its life of 220 then keeps it from triggering again until it is back at
// 0.
void TriggerPulse(const Source& source, Particle& emp)
{
	int life = source.spark().life;
	if (emp.life != 0 || life < 1 || life > 3)
	{
		return;
	}
	Simulation* sim = source.sim;
	sim->empTriggerCount++;
	sim->empFlash = std::min(sim->empFlash + EMP_FLASH_STEP, EMP_FLASH_MAX);
	emp.life = EMP_GLOW;
}

void SwitchPowered(const Source& source, Particle& device)
{
	if (source.spark().life > 3)
	{
		return;
	}
	if (source.ct == PT_PSCN)
	{
		device.life = SWITCH_ON;
	}
	else if (source.ct == PT_NSCN && device.life > SWITCH_TURNING_OFF)
	{
		// Lowers only a device that is fully on; one at 9 or less keeps its value, so repeated
		// NSCN sparks do not raise it again.
		device.life = SWITCH_TURNING_OFF;
	}
}

void PowerPipes(const Source& source, int n, int nx, int ny)
{
	int ct = source.ct;
	bool signal = IsSilicon(ct) || ct == PT_INST;
	// The test is for life exactly 3 rather than 3 or less, so one spark does not flood the pipe
	// again at 2 and 1.
	if (source.spark().life == PIPE_POWER_LIFE && signal && !source.Insulated(n))
	{
		Element_PPIP::floodPowerState(source.sim, nx, ny, ct);
	}
}

// The burning routine acts on a spark's neighbours only through their flammability and draws nothing without
// it; most sparks have no flammable neighbour, so they are spared the call.
bool AnyFlammableAround(const Simulation* sim, int x, int y, PositionMapRows pmap)
{
	const Element* elements = sim->elements.data();
	for (int dy = -SCAN_RADIUS; dy <= SCAN_RADIUS; dy++)
	{
		const uint32_t* row = pmap[y + dy];
		for (int dx = -SCAN_RADIUS; dx <= SCAN_RADIUS; dx++)
		{
			if (elements[PmapType(row[x + dx])].Flammable)
			{
				return true;
			}
		}
	}
	return false;
}

bool IsCorner(int dx, int dy)
{
	return (dx == -SCAN_RADIUS || dx == SCAN_RADIUS) && (dy == -SCAN_RADIUS || dy == SCAN_RADIUS);
}

// Every rule of the neighbour pass needs a spark with life 3 or less, or the hand-off of an arc's receiving
// electrode; a fresh spark, and an arc's target while it waits, skip the pass.
bool PassesCurrent(int life, int ct)
{
	// An arc's target is idle from 9 to 6, may hand off at 5, skips 4 and conducts normally from 3
	// down.
	return life <= 3 || (ct == PT_ETRD && life == ARC_HAND_OFF_LIFE);
}

// Whether the conduction decision can act at all: every action in it needs a ready neighbour and a spark that
// passes current, or the hand-off of an arc's receiving electrode.
bool MayConduct(const Source& source, const Particle& neighbour)
{
	return neighbour.life == 0 && PassesCurrent(source.spark().life, source.ct);
}

void TouchConductor(const Source& source, int n, int nt, int dx, int dy)
{
	Simulation* sim = source.sim;
	bool conductor = (sim->elements[nt].Properties & PROP_CONDUCTS) || nt == PT_INST || nt == PT_QRTZ;
	// The four outermost corners of the 5 by 5 square conduct only to or from a switch. The
	// insulation lookup stands last so that the cheaper tests can spare it.
	if (!conductor || (IsCorner(dx, dy) && source.ct != PT_SWCH && nt != PT_SWCH) ||
		!MayConduct(source, sim->parts[n]) || source.Insulated(n))
	{
		return;
	}
	Conduct(source, n, nt, source.x + dx, source.y + dy);
}

void Touch(const Source& source, uint32_t entry, int dx, int dy)
{
	Simulation* sim = source.sim;
	int n = PmapIndex(entry);
	int nt = PmapType(entry);
	int nx = source.x + dx;
	int ny = source.y + dy;
	Particle& neighbour = sim->parts[n];
	switch (nt)
	{
	case PT_SPRK:
		TouchSpark(source, n, nx, ny);
		return;
	case PT_SWCH:
		TouchSwitch(source, n, nx, ny);
		return;
	case PT_LCRY:
		if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1)
		{
			TouchCrystal(source, neighbour);
		}
		return;
	case PT_EMP:
		TriggerPulse(source, neighbour);
		return;
	case PT_HSWC:
	case PT_PUMP:
	case PT_PBCN:
	case PT_GPMP:
		SwitchPowered(source, neighbour);
		return;
	case PT_PPIP:
		PowerPipes(source, n, nx, ny);
		return;
	case PT_NTCT:
	case PT_PTCT:
	case PT_INWR:
		// METL heats these three to 473 K and returns, so it never sparks them. Sparks of other
		// elements go on to the conduction rules.
		if (source.ct == PT_METL)
		{
			if (source.spark().life <= 3 && !source.Insulated(n))
			{
				neighbour.temp = SEMICONDUCTOR_HEATING;
			}
			return;
		}
		break;
	default:
		break;
	}
	TouchConductor(source, n, nt, dx, dy);
}
}

// Tests neither the particle's life nor whether it conducts; that is up to the caller. The type
// must be copied to ctype before the change overwrites it.
void Element_SPRK::sparkPlain(Simulation* sim, int n, int x, int y)
{
	Particle& particle = sim->parts[n];
	particle.life = SPARK_LIFE;
	particle.ctype = particle.type;
	sim->ChangePartType(n, x, y, PT_SPRK);
}

int Element_SPRK::update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap)
{
	int ct = parts[i].ctype;
	if (AnyFlammableAround(sim, x, y, pmap))
	{
		Element_FIRE::update(sim, i, x, y, s, nt, parts, pmap);
	}
	if (parts[i].life <= 0)
	{
		return EndSpark(sim, i, x, y, ct);
	}
	if (ct == PT_SPRK)
	{
		sim->KillPart(i);
		return 1;
	}
	if (SourceBehaviour(sim, i, x, y, ct, s, nt, pmap))
	{
		// The particle may have become plasma or an electrode, or be gone; type 0 means removed,
		// which is reported as 1.
		return parts[i].type ? 0 : 1;
	}
	if (!PassesCurrent(parts[i].life, ct))
	{
		return 0;
	}
	// ct is a copy taken at the start of the update, so the pass keeps the same source element
	// even after a hand-off has cleared the particle's ctype.
	Source source{sim, i, x, y, ct};
	for (int dx = -SCAN_RADIUS; dx <= SCAN_RADIUS; dx++)
	{
		for (int dy = -SCAN_RADIUS; dy <= SCAN_RADIUS; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((dx || dy) && entry)
			{
				Touch(source, entry, dx, dy);
			}
		}
	}
	return 0;
}

int Element_SPRK::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int& colr, int& colg, int& colb,
	int& firea, int& firer, int& fireg, int& fireb)
{
	// The halo comes from the incoming colour by integer halving: 255, 255, 128 gives 127, 127,
	// 64.
	firea = 60;
	firer = colr / 2;
	fireg = colg / 2;
	fireb = colb / 2;
	pixelMode |= FIRE_FAINT;
	return 1;
}

// Single moves of a particle into a pixel: wrapping, the meeting of two elements, the portal store and the
// effects of the elements a photon crosses.
//
// Sections: [meeting helpers] [photon effects] [the three move classes] [MoveParticle and AttemptMove]
// [glow photons]
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "simulation/MovementSupport.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"
#include "simulation/elements/FILT.h"

using namespace movement;

namespace
{
constexpr int32_t ALL_WAVELENGTHS = 0x3FFFFFFF;
constexpr int32_t LOW_WAVELENGTHS = 0x3F;
constexpr float SAWING_SPEED = 5.0f;
constexpr int HEAT_SWITCH_OPEN_LIFE = 10;
constexpr int DEFAULT_INVIS_PRESSURE = 4;
constexpr int GLOW_RECHARGE_LIFE = 120;
constexpr int DEUTERIUM_LIFE_LIMIT = 5999;
constexpr int VIBRANIUM_ENERGY = 20;
constexpr float WHITE_HOLE_COLD = 9999.0f;
constexpr float C5_LOW_HALF_SCALE = 255.0f;
constexpr float C5_HIGH_HALF_SCALE = 16711680.0f;  // 255 * 65536: the value times 255 in the high 16 bits
constexpr float C5_UNSCALE = 0.003921569f;         // 1 / 255
constexpr float PORTAL_CHANNEL_ZERO = 73.15f;
constexpr float PORTAL_CHANNEL_STEP = 0.01f;
constexpr int LAST_PORTAL_CHANNEL = CHANNELS - 1;
constexpr double GLOW_PHOTON_OFFSET = 0.3;
constexpr float GLOW_BAND_ZERO = 273.0f;
constexpr float GLOW_BAND_STEPS_PER_KELVIN = 0.25f;
constexpr int32_t GLOW_BAND = 0x1F;
constexpr int LAST_GLOW_BAND_SHIFT = 25;
constexpr float CELSIUS_ZERO = 273.15f;

// ---------------------------------------------------------------------------------------------------------
// [meeting helpers]

bool IsClone(int t)
{
	return t == PT_CLNE || t == PT_PCLN || t == PT_BCLN || t == PT_PBCN;
}

bool HoldsAt(const Simulation& sim, int x, int y, int t)
{
	return Simulation::InBounds(x, y) && PmapType(sim.pmap[y][x]) == t;
}

bool IsClosedEnergyHole(const Simulation& sim, int x, int y)
{
	return sim.wallMap[y / CELL][x / CELL] == WL_EHOLE && !sim.electricityMap[y / CELL][x / CELL];
}

// Float to int32 as the x86 conversion gives it: out of range (and NaN) becomes INT32_MIN.
int32_t TruncateToInt32(float value)
{
	if (!(value >= -2147483648.0f && value < 2147483648.0f))
	{
		return INT32_MIN;
	}
	return int32_t(value);
}

// A value times 255 in the low half of the word and another in the high half, as C5 stores them.
int32_t PackHalves(float low, float high)
{
	uint32_t lowHalf = uint32_t(TruncateToInt32(low * C5_LOW_HALF_SCALE)) & 0xFFFFu;
	uint32_t highHalf = uint32_t(TruncateToInt32(high * C5_HIGH_HALF_SCALE)) & 0xFFFF0000u;
	return int32_t(lowHalf | highHalf);
}

// The portal keeps the particle in the channel of its temperature, in the slot of the side it came from.
void EnterPortal(Simulation& sim, int i, int x, int y, int nx, int ny, int portal)
{
	int sideX = SignOf(float(x - nx));
	int sideY = SignOf(float(y - ny));
	int direction = 0;
	for (int d = 0; d < PORTAL_DIRECTIONS; d++)
	{
		if (sideX == SignOf(float(sim.portalDirectionX[d])) && sideY == SignOf(float(sim.portalDirectionY[d])))
		{
			direction = d;
			break;
		}
	}
	int channel = int((sim.parts[portal].temp - PORTAL_CHANNEL_ZERO) * PORTAL_CHANNEL_STEP + 1.0f);
	channel = std::clamp(channel, 0, LAST_PORTAL_CHANNEL);
	sim.parts[portal].tmp = channel;

	Particle* slots = sim.portalParticles[channel][direction];
	Particle* freeSlot = std::find_if(slots, slots + PORTAL_SLOTS, [](const Particle& p) { return p.type == 0; });
	if (freeSlot == slots + PORTAL_SLOTS)
	{
		return;
	}
	// The mover's map entry, the free list and the element count are left to the next map rebuild.
	*freeSlot = sim.parts[i];
	sim.parts[i].type = 0;
}

// Holes, voids and vibranium take the mover in instead of swapping places with it.
bool AbsorbedByOccupant(Simulation& sim, int i, int k, int o)
{
	Particle& mover = sim.parts[i];
	Particle& occupant = sim.parts[o];
	int m = mover.type;
	switch (k)
	{
	case PT_VOID:
	case PT_PVOD:
		break;
	case PT_BHOL:
	case PT_NBHL:
		if (!sim.legacyEnable)
		{
			occupant.temp = ClampFloat(occupant.temp + mover.temp * 0.5f, MIN_TEMP, MAX_TEMP);
		}
		break;
	case PT_WHOL:
	case PT_NWHL:
		if (m != PT_ANAR)
		{
			return false;
		}
		if (!sim.legacyEnable)
		{
			occupant.temp = ClampFloat(occupant.temp + (mover.temp - WHITE_HOLE_COLD) * 0.5f, MIN_TEMP, MAX_TEMP);
		}
		break;
	case PT_DEUT:
		if (m != PT_ELEC)
		{
			return false;
		}
		if (occupant.life <= DEUTERIUM_LIFE_LIMIT)
		{
			occupant.life++;
		}
		mover.temp = 0.0f;
		break;
	case PT_VIBR:
	case PT_BVBR:
		if (!(sim.elements[m].Properties & TYPE_ENERGY))
		{
			return false;
		}
		occupant.tmp += VIBRANIUM_ENERGY;
		break;
	default:
		return false;
	}
	sim.KillPart(i);
	return true;
}

// A neutron passes through the occupant: the occupant goes back to the neutron's pixel, and a penetrable
// particle sharing the neutron's pixel is carried forward into the occupant's.
int NeutronPasses(Simulation& sim, int x, int y, int nx, int ny, int o)
{
	uint32_t own = sim.pmap[y][x];
	int wall = sim.wallMap[y / CELL][x / CELL];
	if (own)
	{
		if (!(sim.elements[PmapType(own)].Properties & PROP_NEUTPENETRATE) || wall == WL_ENRGY)
		{
			return 1;
		}
		int carried = PmapIndex(own);
		sim.pmap[ny][nx] = PmapEntry(carried, sim.parts[carried].type);
		sim.parts[carried].x = float(nx);
		sim.parts[carried].y = float(ny);
	}
	else
	{
		if (wall == WL_ENRGY)
		{
			return 1;
		}
		sim.pmap[ny][nx] = 0;
	}
	sim.parts[o].x = float(x);
	sim.parts[o].y = float(y);
	sim.pmap[y][x] = PmapEntry(o, sim.parts[o].type);
	return 1;
}

// The occupant steps back by the mover's offset; the caller then moves the mover into its pixel.
int SwapWithOccupant(Simulation& sim, int x, int y, int nx, int ny, int o)
{
	Particle& occupant = sim.parts[o];
	if (sim.pmap[ny][nx] && PmapIndex(sim.pmap[ny][nx]) == o)
	{
		sim.pmap[ny][nx] = 0;
	}
	occupant.x += float(x - nx);
	occupant.y += float(y - ny);
	int ox = PixelOf(occupant.x);
	int oy = PixelOf(occupant.y);
	if (Simulation::InBounds(ox, oy))
	{
		sim.pmap[oy][ox] = PmapEntry(o, occupant.type);
	}
	return 1;
}

// ---------------------------------------------------------------------------------------------------------
// [photon effects]

// A charged C5 particle bends a photon of a shared wavelength by the velocity it stored; an empty one
// absorbs the photon and stores its wavelengths, its velocity and its offset within the pixel.
void PhotonMeetsC5(Simulation& sim, int i, int x, int y, int o)
{
	Particle& photon = sim.parts[i];
	Particle& c5 = sim.parts[o];
	if (c5.life > 0 && (photon.ctype & c5.ctype & ~LOW_WAVELENGTHS))
	{
		float storedX = float(int16_t(c5.tmp & 0xFFFF)) * C5_UNSCALE;
		float storedY = float(c5.tmp >> 16) * C5_UNSCALE;
		float u = photon.vx + storedX;
		float w = photon.vy + storedY;
		if (u == 0 && w == 0)
		{
			photon.vx = storedY;
			photon.vy = -storedX;
		}
		else
		{
			photon.ctype = (photon.ctype & c5.ctype) >> 6;
			float scale = std::sqrt((photon.vx * photon.vx + photon.vy * photon.vy) / (u * u + w * w));
			photon.vx = u * scale;
			photon.vy = w * scale;
		}
		c5.life = 0;
		c5.ctype = 0;
		return;
	}
	if (c5.ctype == 0 && (photon.ctype & ~LOW_WAVELENGTHS))
	{
		c5.life = 1;
		c5.ctype = photon.ctype;
		c5.tmp = PackHalves(photon.vx, photon.vy);
		c5.tmp2 = PackHalves(photon.x - float(x), photon.y - float(y));
		sim.KillPart(i);
	}
}

// What the element of the occupant does to photon i, which stays on its pixel (x, y) for the changes.
int PhotonEffects(Simulation& sim, int i, int x, int y, int nx, int ny, unsigned occupant)
{
	Particle& photon = sim.parts[i];
	int o = PmapIndex(occupant);
	Particle& other = sim.parts[o];
	switch (PmapType(occupant))
	{
	case PT_GLOW:
		if (other.life == 0 && RandomGenerator::Instance().Chance(29, 30))
		{
			other.life = GLOW_RECHARGE_LIFE;
			sim.EmitGlowPhoton(i);
		}
		break;
	case PT_BIZR:
	case PT_BIZRG:
	case PT_BIZRS:
		sim.ChangePartType(i, x, y, PT_ELEC);
		photon.ctype = 0;
		break;
	case PT_INVIS:
	{
		float limit = float(other.tmp > 0 ? other.tmp : DEFAULT_INVIS_PRESSURE);
		float pressure = sim.pressureMap[ny / CELL][nx / CELL];
		if (pressure >= -limit && pressure <= limit)
		{
			sim.ChangePartType(i, x, y, PT_NEUT);
			photon.ctype = 0;
		}
		break;
	}
	case PT_FILT:
		photon.ctype = Element_FILT::transformWavelengths(other, photon.ctype);
		break;
	case PT_C5:
		PhotonMeetsC5(sim, i, x, y, o);
		break;
	case PT_H2:
		if (!(photon.tmp & 1))
		{
			sim.ChangePartType(i, x, y, PT_PROT);
			photon.ctype = 0;
			photon.tmp2 = 1;
			sim.CreatePart(o, x, y, PT_ELEC, -1);
		}
		break;
	case PT_GPMP:
		if (other.life == 0)
		{
			sim.ChangePartType(i, x, y, PT_GRVT);
			photon.tmp = int(other.temp - CELSIUS_ZERO);
		}
		break;
	default:
		break;
	}
	return 1;
}

// ---------------------------------------------------------------------------------------------------------
// [the three move classes]

// The movers that meet what they share a pixel with; every other mover only takes the pixel.
bool HasSharedEffects(int m)
{
	return m == PT_BIZR || m == PT_BIZRG || m == PT_ELEC || m == PT_PROT || m == PT_NEUT || m == PT_PHOT;
}

int SharedMove(Simulation& sim, int i, int x, int y, int nx, int ny, unsigned occupant)
{
	Particle& mover = sim.parts[i];
	if (!HasSharedEffects(mover.type))
	{
		return 1;
	}
	int k = PmapType(occupant);
	switch (mover.type)
	{
	case PT_BIZR:
	case PT_BIZRG:
		if (k == PT_FILT)
		{
			mover.ctype = Element_FILT::transformWavelengths(sim.parts[PmapIndex(occupant)], mover.ctype);
		}
		return 1;
	case PT_ELEC:
		if (k == PT_GLOW)
		{
			sim.ChangePartType(i, x, y, PT_PHOT);
			mover.ctype = ALL_WAVELENGTHS;
		}
		return 1;
	case PT_PROT:
		if (k == PT_INVIS)
		{
			sim.ChangePartType(i, x, y, PT_NEUT);
		}
		return 1;
	case PT_NEUT:
		if (IsGlass(k) && RandomGenerator::Instance().Chance(9, 10))
		{
			sim.EmitGlassPhoton(i);
		}
		return 1;
	case PT_PHOT:
		return PhotonEffects(sim, i, x, y, nx, ny, occupant);
	default:
		return 1;
	}
}

// Photons in metal heat what they touch; energy particles teach clones their element or enter portals.
int BlockedMove(Simulation& sim, int i, int x, int y, int nx, int ny, unsigned occupant)
{
	Particle& mover = sim.parts[i];
	int m = mover.type;
	int k = PmapType(occupant);
	int o = PmapIndex(occupant);
	if (m == PT_PHOT)
	{
		if (k == PT_BMTL)
		{
			if (RandomGenerator::Instance().Chance(1, 2) || HoldsAt(sim, x, y, PT_BMTL))
			{
				return SharedMove(sim, i, x, y, nx, ny, occupant);
			}
		}
		else if (HoldsAt(sim, x, y, PT_BMTL))
		{
			return PhotonEffects(sim, i, x, y, nx, ny, occupant);
		}
	}
	if (k == PT_WOOD && std::sqrt(mover.vx * mover.vx + mover.vy * mover.vy) > SAWING_SPEED)
	{
		sim.ChangePartType(o, nx, ny, PT_SAWD);
	}
	if (!(sim.elements[m].Properties & TYPE_ENERGY))
	{
		return 0;
	}
	if (m == PT_PHOT && !sim.legacyEnable && occupant)
	{
		Particle& target = sim.parts[o];
		if (k == PT_COAL || k == PT_BCOL)
		{
			target.temp = mover.temp;
		}
		if (sim.elements[k].HeatConduct)
		{
			if ((k == PT_HSWC && target.life != HEAT_SWITCH_OPEN_LIFE) || k == PT_FILT)
			{
				return 0;
			}
			float average = ClampFloat((target.temp + mover.temp) * 0.5f, MIN_TEMP, MAX_TEMP);
			target.temp = average;
			mover.temp = average;
		}
	}
	else if ((m == PT_NEUT || m == PT_ELEC) && IsClone(k) && !sim.parts[o].ctype)
	{
		sim.parts[o].ctype = m;
	}
	if (k == PT_PRTI)
	{
		EnterPortal(sim, i, x, y, nx, ny, o);
	}
	return 0;
}

int SwappedMove(Simulation& sim, int i, int x, int y, int nx, int ny, unsigned occupant)
{
	Particle& mover = sim.parts[i];
	int m = mover.type;
	int k = PmapType(occupant);
	int o = PmapIndex(occupant);
	if (occupant && AbsorbedByOccupant(sim, i, k, o))
	{
		return 0;
	}
	if (m == PT_CNCT && ny > y && HoldsAt(sim, x, y + 1, PT_CNCT))
	{
		return 0;
	}
	if (m == PT_GBMB && mover.life > 0)
	{
		return 0;
	}
	if (m == PT_NEUT && (sim.elements[k].Properties & PROP_NEUTABSORB))
	{
		sim.KillPart(i);
		return 0;
	}
	if (IsClosedEnergyHole(sim, x, y) && !IsClosedEnergyHole(sim, nx, ny))
	{
		return 0;
	}
	if (!occupant)
	{
		return 1;
	}
	if (m == PT_NEUT)
	{
		return NeutronPasses(sim, x, y, nx, ny, o);
	}
	return SwapWithOccupant(sim, x, y, nx, ny, o);
}

// The entry of the pixel's particle with the element it has now, as EvalMoveInBounds reads it.
uint32_t OccupantAt(const Simulation& sim, int x, int y)
{
	uint32_t r = sim.pmap[y][x];
	return r ? PmapEntry(PmapIndex(r), sim.parts[PmapIndex(r)].type) : 0;
}

// EvalMoveInBounds read straight from the move matrix when neither the occupant nor a wall has a say;
// the rest is left to EvalMoveInBounds, which reads the same maps again.
int PlainMoveClass(const Simulation& sim, int t, int nx, int ny, unsigned& occupant)
{
	uint32_t r = OccupantAt(sim, nx, ny);
	occupant = r;
	if (unsigned(t) >= unsigned(PT_NUM) || sim.wallMap[ny / CELL][nx / CELL])
	{
		return sim.EvalMoveInBounds(t, nx, ny, &occupant);
	}
	int moveClass = sim.can_move[t][PmapType(r)];
	if (moveClass == DECIDED_AT_MOVE_TIME)
	{
		return sim.EvalMoveInBounds(t, nx, ny, &occupant);
	}
	return moveClass;
}

// A blocked mover that is neither a photon nor energy and is not sawing wood does nothing more. A type outside
// the table has no record, so it is no energy.
bool HasBlockedEffects(const Simulation& sim, int m, unsigned occupant)
{
	bool energy = unsigned(m) < unsigned(PT_NUM) && (sim.elements[m].Properties & TYPE_ENERGY);
	return m == PT_PHOT || PmapType(occupant) == PT_WOOD || energy;
}

// A move of t (within the table) into a pixel without walls that AttemptMove refuses with nothing happening: the
// matrix blocks the mover outright and the meeting has no effects. The same tests as HasBlockedEffects, the
// mover's record last since most meetings that get that far need it.
bool IsPlainlyBlocked(const Simulation& sim, uint64_t t, uint64_t px, uint64_t py)
{
	return MatrixBlocksPlainly(sim, t, OccupantElement(sim, px, py)) && t != PT_PHOT &&
		(sim.elements[t].Properties & TYPE_ENERGY) == 0;
}

// A wall that stops t (within the table) whatever is in the pixel refuses it with nothing happening when the
// meeting has no effects, unless the matrix leaves the meeting to move time. False leaves it to EvalMoveInBounds.
// The plain wall, which stops everything, is the one at the edges of most fields; it needs no further look.
bool WallStopsPlainly(const Simulation& sim, int wall, int t, int px, int py)
{
	unsigned occupant = OccupantAt(sim, px, py);
	if (sim.can_move[t][PmapType(occupant)] == DECIDED_AT_MOVE_TIME)
	{
		return false;
	}
	if (wall != WL_WALL && !sim.IsWallBlocking(px, py, t))
	{
		return false;
	}
	return !HasBlockedEffects(sim, t, occupant);
}
}

// ---------------------------------------------------------------------------------------------------------
// [MoveParticle and AttemptMove]

namespace
{
// Whether (px, py) is the pixel (x, y), by one branch: energy particles going straight up or down keep their column
// and leave the row, and a test of the column first would guess wrong for them at random.
bool IsSamePixel(int px, int py, int x, int y)
{
	return ((px ^ x) | (py ^ y)) == 0;
}

// The elements whose swap with an empty pixel has rules of their own (SwappedMove).
bool HasOwnSwap(const Simulation& sim, int t)
{
	return t == PT_CNCT || t == PT_GBMB || (t == PT_NEUT && (sim.elements[0].Properties & PROP_NEUTABSORB));
}

// AttemptMove into a pixel with neither a wall nor a particle, where no meeting has anything to do: a shared
// pixel takes the mover, and so does a swap with nobody, but for a particle leaving a closed energy hole. -1
// leaves the move to AttemptMove: a pixel that is not open, a matrix that refuses or decides at move time, and
// the elements whose swap has rules of its own.
int MoveIntoOpenPixel(const Simulation& sim, int i, int x, int y, int px, int py)
{
	if (IsSamePixel(px, py, x, y) || !Simulation::InBounds(px, py))
	{
		return 1;
	}
	if (sim.pmap[py][px] || WallAt(sim, uint32_t(px), uint32_t(py)))
	{
		return -1;
	}
	int t = sim.parts[i].type;
	if (unsigned(t) >= unsigned(PT_NUM))
	{
		return -1;
	}
	int moveClass = sim.can_move[t][0];
	if (moveClass == SHARE)
	{
		return 1;
	}
	if (moveClass != SWAP || HasOwnSwap(sim, t))
	{
		return -1;
	}
	return IsClosedEnergyHole(sim, x, y) ? 0 : 1;
}

[[gnu::noinline]] int CompleteMove(Simulation& sim, int i, int x, int y, float nx, float ny, int result);

// MoveParticle for every case: wrapping, the meetings of AttemptMove and the map updates. Kept out of line so
// that the common moves do not pay for the registers this one saves.
[[gnu::noinline]] int MoveWithEverythingInFull(Simulation& sim, int i, int x, int y, float nx, float ny)
{
	int px = PixelOf(nx);
	int py = PixelOf(ny);
	if (sim.edgeMode == EDGE_LOOP)
	{
		if (px < FIRST_INNER_X || px > LAST_INNER_X)
		{
			nx = Wrap(nx, WRAP_PERIOD_X);
			px = PixelOf(nx);
		}
		if (py < FIRST_INNER_Y || py > LAST_INNER_Y)
		{
			ny = Wrap(ny, WRAP_PERIOD_Y);
			py = PixelOf(ny);
		}
	}
	if (!sim.parts[i].type)
	{
		return 0;
	}
	return CompleteMove(sim, i, x, y, nx, ny, MoveIntoOpenPixel(sim, i, x, y, px, py));
}

// The map entries particle i leaves at (x, y), where each still names it.
[[gnu::always_inline]] inline void LeavePixel(Simulation& sim, int i, int x, int y)
{
	// Whether another particle has taken the pixel since is a toss-up in a crowd that passes through itself, and so
	// is whether another energy particle has: each entry is written back either way, cleared when it is still the
	// mover's, which takes no branch. An empty entry names slot 0 and is written back empty.
	uint32_t own = sim.pmap[y][x];
	sim.pmap[y][x] = PmapIndex(own) == i ? 0 : own;
	uint32_t photon = sim.photons[y][x];
	sim.photons[y][x] = PmapIndex(photon) == i ? 0 : photon;
}

// The entry particle i takes at (px, py), in the map of its kind.
[[gnu::always_inline]] inline void EnterPixel(Simulation& sim, int i, int px, int py)
{
	int e = sim.parts[i].type;
	if (sim.elements[e].Properties & TYPE_ENERGY)
	{
		sim.photons[py][px] = PmapEntry(i, e);
	}
	else if (e)
	{
		sim.pmap[py][px] = PmapEntry(i, e);
	}
}

// The move of particle i from (x, y) to (nx, ny), wrapped already, of which MoveIntoOpenPixel found result.
[[gnu::noinline]] int CompleteMove(Simulation& sim, int i, int x, int y, float nx, float ny, int result)
{
	int px = PixelOf(nx);
	int py = PixelOf(ny);
	if (result < 0)
	{
		result = sim.AttemptMove(i, x, y, px, py);
	}
	if (!result)
	{
		return 0;
	}
	sim.parts[i].x = nx;
	sim.parts[i].y = ny;
	if (IsSamePixel(px, py, x, y))
	{
		return result;
	}
	if (Simulation::InBounds(x, y))
	{
		LeavePixel(sim, i, x, y);
	}
	if (!IsInner(px, py))
	{
		sim.KillPart(i);
		return -1;
	}
	EnterPixel(sim, i, px, py);
	return result;
}

// MoveWithEverything for a move between pixels within the inner field where no edge wraps and the target is open
// or the mover's own (MoveIntoOpenPixel): the map updates of the full way, none of which calls a function, so that
// this way saves no registers. Every other move goes the full way; nothing has changed here before it does.
[[gnu::noinline]] int MoveWithEverything(Simulation& sim, int i, int x, int y, float nx, float ny)
{
	int px = PixelOf(nx);
	int py = PixelOf(ny);
	if (sim.edgeMode == EDGE_LOOP || !sim.parts[i].type || !IsInner(px, py) || !Simulation::InBounds(x, y))
	{
		return MoveWithEverythingInFull(sim, i, x, y, nx, ny);
	}
	int result = MoveIntoOpenPixel(sim, i, x, y, px, py);
	if (result < 0)
	{
		return CompleteMove(sim, i, x, y, nx, ny, result);
	}
	if (!result)
	{
		return 0;
	}
	sim.parts[i].x = nx;
	sim.parts[i].y = ny;
	if (IsSamePixel(px, py, x, y))
	{
		return result;
	}
	LeavePixel(sim, i, x, y);
	EnterPixel(sim, i, px, py);
	return result;
}

// A wall cell decides through EvalMoveInBounds, which only reads.
[[gnu::noinline]] bool WallCellRefuses(const Simulation& sim, int wall, int t, int px, int py)
{
	if (WallStopsPlainly(sim, wall, t, px, py))
	{
		return true;
	}
	unsigned occupant = 0;
	int moveClass = sim.EvalMoveInBounds(t, px, py, &occupant);
	return moveClass == BLOCKED && !HasBlockedEffects(sim, t, occupant);
}

// Whether a move of t (within the table) from (x, y) on the field into a pixel of the inner field, which has no wall
// and the map entry r, only takes the pixel, as the full way finds it: the matrix lets a mover without shared effects
// share it, empty or not, or swaps the mover into an empty pixel by no rules of its own and from outside a closed
// energy hole.
bool OnlyTakesPixel(const Simulation& sim, int t, int x, int y, uint32_t r, int moveClass)
{
	if (moveClass == SHARE)
	{
		return !HasSharedEffects(t);
	}
	return moveClass == SWAP && !r && !HasOwnSwap(sim, t) && !IsClosedEnergyHole(sim, x, y);
}

// A move that OnlyTakesPixel, as the full way completes it. Out of line, so that the refusals decided before it save
// no registers.
[[gnu::noinline]] int TakePixel(Simulation& sim, int i, int x, int y, float nx, float ny)
{
	sim.parts[i].x = nx;
	sim.parts[i].y = ny;
	LeavePixel(sim, i, x, y);
	EnterPixel(sim, i, PixelOf(nx), PixelOf(ny));
	return 1;
}
}

// Most moves in a packed field stay within the mover's own pixel or meet a particle or a wall that blocks them
// with nothing happening; those are decided here from a few loads. Everything else takes the whole way, which
// settles by itself whatever is left open here, and so do positions off the field and those that loop edges wrap.
int Simulation::MoveParticle(int i, int x, int y, float nx, float ny)
{
	uint64_t px = WidePixelOf(nx);
	uint64_t py = WidePixelOf(ny);
	if (!IsPlainTarget(*this, px, py))
	{
		return MoveWithEverything(*this, i, x, y, nx, ny);
	}
	int t = parts[i].type;
	if (!t)
	{
		return 0;
	}
	// AttemptMove lets a particle stay on its pixel; one branch tests both coordinates.
	if (((uint32_t(px) ^ uint32_t(x)) | (uint32_t(py) ^ uint32_t(y))) == 0)
	{
		parts[i].x = nx;
		parts[i].y = ny;
		return 1;
	}
	// An element the move matrix does not hold.
	if (unsigned(t) >= unsigned(PT_NUM))
	{
		return MoveWithEverything(*this, i, x, y, nx, ny);
	}
	if (int wall = WallAt(*this, px, py))
	{
		if (WallStopsPlainly(*this, wall, t, int(px), int(py)))
		{
			return 0;
		}
		return MoveWithEverything(*this, i, x, y, nx, ny);
	}
	// IsPlainlyBlocked on the class read once.
	uint32_t r = pmap[py][px];
	uint64_t k = OccupantElement(*this, px, py);
	int moveClass = can_move[t][k];
	if (moveClass == BLOCKED)
	{
		if (k != PT_WOOD && t != PT_PHOT && !(elements[t].Properties & TYPE_ENERGY))
		{
			return 0;
		}
	}
	// Thunder passes through thunder and gases into the empty pixels of their cloud: most such moves only take the
	// pixel.
	else if (IsInner(int(px), int(py)) && InBounds(x, y) && OnlyTakesPixel(*this, t, x, y, r, moveClass))
	{
		return TakePixel(*this, i, x, y, nx, ny);
	}
	return MoveWithEverything(*this, i, x, y, nx, ny);
}

// Out of line: the falling moves of the movement stage decide their common case themselves and come here
// for the rest, which would keep that stage's registers busy.
[[gnu::noinline]] bool Simulation::RefusesMovePlainly(int i, int x, int y, float nx, float ny) const
{
	uint64_t px = WidePixelOf(nx);
	uint64_t py = WidePixelOf(ny);
	if (!IsPlainTarget(*this, px, py))
	{
		return false;
	}
	if (((uint32_t(px) ^ uint32_t(x)) | (uint32_t(py) ^ uint32_t(y))) == 0)
	{
		return false;
	}
	// No particle (0) and elements the table does not hold both wrap to at least PT_NUM - 1.
	uint64_t t = uint32_t(parts[i].type);
	if (t - 1u >= uint64_t(PT_NUM - 1))
	{
		return false;
	}
	if (int wall = WallAt(*this, px, py))
	{
		return WallCellRefuses(*this, wall, int(t), int(px), int(py));
	}
	return IsPlainlyBlocked(*this, t, px, py);
}

int Simulation::AttemptMove(int i, int x, int y, int nx, int ny)
{
	if ((nx == x && ny == y) || !InBounds(nx, ny))
	{
		return 1;
	}
	unsigned occupant = 0;
	int t = parts[i].type;
	int moveClass = PlainMoveClass(*this, t, nx, ny, occupant);
	if (moveClass == BLOCKED)
	{
		if (!HasBlockedEffects(*this, t, occupant))
		{
			return 0;
		}
		return BlockedMove(*this, i, x, y, nx, ny, occupant);
	}
	if (moveClass == SHARE)
	{
		return SharedMove(*this, i, x, y, nx, ny, occupant);
	}
	return SwappedMove(*this, i, x, y, nx, ny, occupant);
}

// ---------------------------------------------------------------------------------------------------------
// [glow photons]

// The second photon appears 0.3 of the velocity to one side, only where that point is GLOW too.
void Simulation::EmitGlowPhoton(int i)
{
	if (firstFreeParticle == -1)
	{
		return;
	}
	int side = RandomGenerator::Instance().Between(0, 1);
	double offset = side == 0 ? GLOW_PHOTON_OFFSET : -GLOW_PHOTON_OFFSET;
	const Particle& photon = parts[i];
	float newX = float(double(photon.x) + offset * double(photon.vy));
	float newY = float(double(photon.y) - offset * double(photon.vx));
	int px = PixelOf(newX);
	int py = PixelOf(newY);
	if (!InBounds(px, py) || PmapType(pmap[py][px]) != PT_GLOW)
	{
		return;
	}
	float glowTemperature = parts[PmapIndex(pmap[py][px])].temp;
	int j = TakeFreeSlot(*this);
	Particle& emitted = parts[j];
	emitted.type = PT_PHOT;
	emitted.life = PHOTON_LIFE;
	emitted.x = newX;
	emitted.y = newY;
	emitted.vx = photon.vx;
	emitted.vy = photon.vy;
	emitted.temp = glowTemperature;
	emitted.tmp = 0;
	emitted.pavg0 = 0.0f;
	emitted.pavg1 = 0.0f;
	int bandShift = std::clamp(int((glowTemperature - GLOW_BAND_ZERO) * GLOW_BAND_STEPS_PER_KELVIN), 0,
		LAST_GLOW_BAND_SHIFT);
	emitted.ctype = GLOW_BAND << bandShift;
	photons[py][px] = PmapEntry(j, PT_PHOT);
}

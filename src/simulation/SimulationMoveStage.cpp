// The movement stage of the particle loop: tracing the velocity, then moving stick figures, energy
// particles, falling elements and the rest each by their own rules; and the photon a neutron gives off
// in glass.
//
// Sections: [trace] [stage values] [stick figures] [energy particles] [falling elements] [liquid spreads]
// [straight moves] [elements without falldown] [glass photons]
#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

#include "common/RandomGenerator.h"
#include "simulation/Gravity.h"
#include "simulation/MovementSupport.h"
#include "simulation/NeighbourRows.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"

using namespace movement;

namespace
{
constexpr float TRACE_STEP = 2.0f;
constexpr uint32_t TOP_EXPONENT_BIT = 0x40000000;
constexpr uint32_t SIGN_BIT = 0x80000000;
constexpr float MAX_SPEED = 10000.0f;
constexpr uint8_t DETECTOR_OPEN_TIMER = 8;  // a detector cell below this timer is electrified by passing particles
constexpr int LIQUID_FALLDOWN = 2;
constexpr int GRANULAR_FALLDOWN = 1;
// The bits of Simulation::MovementClass.
constexpr uint8_t MOVEMENT_NOT_FALLING = 0x1;  // stick figures, energy particles and elements without falldown
constexpr uint8_t MOVEMENT_EQUALISES = 0x2;  // a liquid while water equalisation is on
constexpr uint8_t MOVEMENT_GRANULAR = 0x4;
// A liquid other than GEL while, for as long as the class is used, gravity pulls straight down and the Newtonian
// field is off: its straight spread runs along the rows wherever it falls faster than it slides.
constexpr uint8_t MOVEMENT_SPREADS_ALONG_ROWS = 0x8;
constexpr float RESTING_SPEED = 0.01f;
constexpr int SHORT_SPREAD = 10;
constexpr int LONG_SPREAD = 30;
constexpr float GEL_SPREAD_PER_TMP = 0.2f;
constexpr float GEL_SPREAD_BASE = 5.0f;
constexpr float LEAST_GRAVITY = 0.0001f;
constexpr int RADIAL_CENTRE_X = XRES / 2;
constexpr int RADIAL_CENTRE_Y = YRES / 2;
constexpr float RADIAL_SOFTENING = 0.01f;
constexpr int GRAVITY_OFF = 1;
constexpr int GRAVITY_RADIAL = 2;
constexpr int GRAVITY_DOWN = 0;
constexpr int EQUALISATION_CHANCE = 200;
constexpr int NEUTRON_LOSS_CHANCE = 10;
constexpr float FIGURE_WRAP_DAMPING = 0.95f;
constexpr int FIGURE_JOINT_POINTS = 8;
constexpr int PIPE_CARRIED_ELEMENT = 0x1FF;
constexpr int32_t ALL_WAVELENGTHS = 0x3FFFFFFF;
// A negative element argument asks the surface routines for glass surfaces.
constexpr int GLASS_SURFACES = int(uint32_t(PT_PHOT) | 0x80000000u);
constexpr double GLASS_REFRACTIVE_INDEX = 1.9;
constexpr double GLASS_DISPERSION = 0.0023333333333333335;
constexpr int GLASS_DISPERSION_CENTRE = 30;
constexpr float CERAMIC_SCATTER_STEP = 0.01f;
constexpr int CERAMIC_SCATTER_RANGE = 50;
constexpr float GLASS_PHOTON_MIN_SPEED = 1.44f;
constexpr double GLASS_PHOTON_SPEED = 1.269;
constexpr float GLASS_PHOTON_TURN = 2.5f;
constexpr int32_t GLASS_PHOTON_WAVELENGTHS = 0xF80;

// The settings under which a liquid spreads straight along the rows: plain downward gravity.
bool GravityPullsStraightDown(const Simulation& sim)
{
	return !sim.gravity->IsEnabled() && sim.gravityMode == GRAVITY_DOWN;
}

// A liquid spreads straight along the rows under plain downward gravity, while it falls faster than it slides.
bool SpreadsStraight(const Simulation& sim, float vx, float vy)
{
	return GravityPullsStraightDown(sim) && vy > std::fabs(vx);
}

// How far the straight spread of a particle of element t reaches to either side: GEL's reach grows with its water,
// every other liquid's is the one its state gives.
int StraightReach(const Particle& p, int t, int stateReach)
{
	return t == PT_GEL ? int(float(p.tmp) * GEL_SPREAD_PER_TMP + GEL_SPREAD_BASE) : stateReach;
}

// ---------------------------------------------------------------------------------------------------------
// [trace]

// Where a trace ends: the target (tx, ty) and the last free point before it (fx, fy); onPixel when that point is
// known to lie on the pixel (x, y) the particle started on.
struct TracePoints
{
	float tx;
	float ty;
	float fx;
	float fy;
	bool onPixel = false;

	// Whether the free point lies off the pixel (x, y).
	bool FreePointMoved(int x, int y) const
	{
		return !onPixel && (PixelOf(fx) != x || PixelOf(fy) != y);
	}

	// Whether the free point lies in the column x of that pixel.
	bool FreeColumnIs(int x) const
	{
		return onPixel || PixelOf(fx) == x;
	}
};

// Fast particles are traced two pixels at a time up to the first point they may not enter.
class FastTrace
{
public:
	FastTrace(Simulation& sim, Particle& p, int x, int y, int t) : sim(sim), p(p), x(x), y(y), t(t)
	{
	}

	// Out of line: most particles are slow, and the trace loop would crowd the registers of the caller.
	[[gnu::noinline]] TracePoints Run(float vx, float vy, float m)
	{
		if (m > MAX_SPEED)
		{
			vx = vx * MAX_SPEED / m;
			vy = vy * MAX_SPEED / m;
			p.vx = vx;
			p.vy = vy;
			m = MAX_SPEED;
		}
		float dx = TRACE_STEP * vx / m;
		float dy = TRACE_STEP * vy / m;
		bool closedStart = Simulation::InBounds(x, y) && IsClosedEnergyHole(x, y);
		bool loops = sim.edgeMode == EDGE_LOOP;
		float ax = p.x;
		float ay = p.y;
		// The point of the last step is never looked at: the target takes its place. A NaN speed steps once.
		for (; !(m <= TRACE_STEP); m -= TRACE_STEP)
		{
			ax = WrapTracePointX(ax + dx, loops);
			ay = WrapTracePointY(ay + dy, loops);
			int px = PixelOf(ax);
			int py = PixelOf(ay);
			if (StopsTrace(px, py, closedStart))
			{
				return {ax, ay, ax - dx, ay - dy};
			}
		}
		float targetX = WrapTracePointX(p.x + vx, loops);
		float targetY = WrapTracePointY(p.y + vy, loops);
		return {targetX, targetY, targetX - dx, targetY - dy};
	}

private:
	static float WrapTracePointX(float a, bool loops)
	{
		return loops && (a < WRAP_ORIGIN || a >= WRAP_ORIGIN + WRAP_PERIOD_X) ? Wrap(a, WRAP_PERIOD_X) : a;
	}

	static float WrapTracePointY(float a, bool loops)
	{
		return loops && (a < WRAP_ORIGIN || a >= WRAP_ORIGIN + WRAP_PERIOD_Y) ? Wrap(a, WRAP_PERIOD_Y) : a;
	}

	// A particle in a closed energy hole travels only within closed holes; one outside never enters one. A pixel
	// on the field without a wall or a particle stops the trace only where the move matrix refuses an empty pixel
	// or leaves it to move time (which swaps, as EvalMoveInBounds finds an empty pixel), or where the trace
	// started in a closed hole.
	bool StopsTrace(int px, int py, bool closedStart) const
	{
		if (!Simulation::InBounds(px, py))
		{
			return true;
		}
		bool open = sim.pmap[py][px] == 0 && WallAt(sim, uint32_t(px), uint32_t(py)) == WL_ERASE;
		if (open && unsigned(t) < unsigned(PT_NUM))
		{
			int emptyClass = sim.can_move[t][0];
			return emptyClass == BLOCKED || emptyClass == DECIDED_AT_MOVE_TIME || closedStart;
		}
		return StopsTraceAt(px, py, closedStart);
	}

	// StopsTrace in full for a pixel on the field; it also electrifies a detector wall the trace passes.
	[[gnu::noinline]] bool StopsTraceAt(int px, int py, bool closedStart) const
	{
		int moveClass = sim.EvalMoveInBounds(t, px, py);
		if (moveClass == BLOCKED)
		{
			return true;
		}
		if (sim.can_move[t][PmapType(sim.pmap[py][px])] == DECIDED_AT_MOVE_TIME && moveClass == SWAP)
		{
			return true;
		}
		if (t == PT_PHOT && sim.pmap[py][px])
		{
			return true;
		}
		int wall = sim.wallMap[py / CELL][px / CELL];
		if (wall == WL_ABSRB)
		{
			return true;
		}
		if (wall == WL_EHOLE && IsClosedEnergyHole(px, py) != closedStart)
		{
			return true;
		}
		if (wall != WL_EHOLE && closedStart)
		{
			return true;
		}
		if (wall == WL_DTECT && sim.electricityMap[py / CELL][px / CELL] < DETECTOR_OPEN_TIMER)
		{
			sim.ElectrifyWalls(px / CELL, py / CELL);
		}
		return false;
	}

	// For a pixel on the field, whose cell is found by shifts.
	bool IsClosedEnergyHole(int px, int py) const
	{
		unsigned cx = unsigned(px) / CELL;
		unsigned cy = unsigned(py) / CELL;
		return sim.wallMap[cy][cx] == WL_EHOLE && !sim.electricityMap[cy][cx];
	}

	Simulation& sim;
	Particle& p;
	int x;
	int y;
	int t;
};

// Slow particles aim straight at their position plus velocity; fast ones are traced.
// velocityBits holds the bits of both components or-ed together. onPixel: the position is known to lie on (x, y).
TracePoints Trace(Simulation& sim, Particle& p, int x, int y, int t, float vx, float vy, uint32_t velocityBits,
	bool onPixel)
{
	// Both components lie below TRACE_STEP (2) exactly when neither has the top exponent bit, which also
	// leaves out infinities and NaN: one test of the bits for the common case.
	static_assert(TRACE_STEP == 2.0f);
	if ((velocityBits & TOP_EXPONENT_BIT) != 0) [[unlikely]]
	{
		// The full test, which takes the first component whenever either is NaN, as std::max does.
		float m = std::max(std::fabs(vx), std::fabs(vy));
		if (!(m < TRACE_STEP))
		{
			return FastTrace(sim, p, x, y, t).Run(vx, vy, m);
		}
	}
	// The free point of a slow particle is its position.
	return {p.x + vx, p.y + vy, p.x, p.y, onPixel};
}

// ---------------------------------------------------------------------------------------------------------
// [stage values]

void DampVelocity(Particle& p, const Element& element)
{
	p.vx *= element.Collision;
	p.vy *= element.Collision;
}

// The working values of one particle's movement stage after its trace. The straight moves of falling
// elements, the common case of a full field, run before it on plain values (MoveFalling below).
// The two diagonal targets on either side of the velocity, the side r first, one pixel along the larger axis: the
// sideways tries and the test that tells they would be refused take them from this one arithmetic.
struct DiagonalTargets
{
	float firstX, firstY, secondX, secondY;

	DiagonalTargets(const Particle& p, float fx, float fy, int r)
	{
		float side = float(r);
		float a = p.vx * side + p.vy;
		float b = p.vx - side * p.vy;
		float h = std::max(std::fabs(a), std::fabs(b));
		a = a / h;
		b = b / h;
		firstX = fx + b;
		firstY = fy + a;
		secondX = fx + side * a;
		secondY = fy - side * b;
	}
};

class MovementStage
{
public:
	MovementStage(Simulation& sim, int i, int x, int y, int t, int nt, float gx, float gy, TracePoints trace,
		bool stagnant) :
		sim(sim), p(sim.parts[i]), element(sim.elements[t]), i(i), x(x), y(y), t(t), nt(nt), gx(gx), gy(gy),
		tx(trace.tx), ty(trace.ty), nx(PixelOf(trace.tx)), ny(PixelOf(trace.ty)), fx(trace.fx), fy(trace.fy),
		qx(PixelOf(trace.fx)), qy(PixelOf(trace.fy)), moved(qx != x || qy != y), stagnant(stagnant)
	{
	}

	// ---------------------------------------------------------------------------------------------------
	// [stick figures]

	// The figures steer themselves; here they only follow their velocity, wrapping with their legs.
	void MoveStickFigure()
	{
		p.x += p.vx;
		p.y += p.vy;
		int ex = PixelOf(p.x);
		int ey = PixelOf(p.y);
		if (sim.edgeMode == EDGE_LOOP)
		{
			WrapStickFigure(ex, ey);
		}
		if (ex == x && ey == y)
		{
			return;
		}
		ClearOwnEntry(x, y);
		if (!IsInner(ex, ey))
		{
			sim.KillPart(i);
			return;
		}
		uint32_t entry = PmapEntry(i, t);
		if (element.Properties & TYPE_ENERGY)
		{
			sim.photons[ey][ex] = entry;
		}
		else
		{
			sim.pmap[ey][ex] = entry;
		}
	}

private:
	void WrapStickFigure(int& ex, int& ey)
	{
		int beforeX = ex;
		int beforeY = ey;
		bool wrapped = false;
		if (ex < FIRST_INNER_X || ex > LAST_INNER_X)
		{
			p.x = Wrap(p.x, WRAP_PERIOD_X);
			ex = PixelOf(p.x);
			wrapped = true;
		}
		if (ey < FIRST_INNER_Y || ey > LAST_INNER_Y)
		{
			p.y = Wrap(p.y, WRAP_PERIOD_Y);
			ey = PixelOf(p.y);
			wrapped = true;
		}
		if (!wrapped)
		{
			return;
		}
		if (StickFigure* figure = FigureRecord())
		{
			for (int point = 0; point < FIGURE_JOINT_POINTS; point++)
			{
				figure->joints[2 * point] += float(ex - beforeX);
				figure->joints[2 * point + 1] += float(ey - beforeY);
				figure->jointAccel[point] *= FIGURE_WRAP_DAMPING;
			}
		}
		p.vx *= FIGURE_WRAP_DAMPING;
		p.vy *= FIGURE_WRAP_DAMPING;
	}

	StickFigure* FigureRecord() const
	{
		if (t == PT_STKM)
		{
			return &sim.player;
		}
		if (t == PT_STKM2)
		{
			return &sim.player2;
		}
		if (p.tmp >= 0 && p.tmp < MAX_FIGHTERS)
		{
			return &sim.fighters[p.tmp];
		}
		return nullptr;
	}

	void ClearOwnEntry(int px, int py)
	{
		if (!Simulation::InBounds(px, py))
		{
			return;
		}
		if (sim.pmap[py][px] && PmapIndex(sim.pmap[py][px]) == i)
		{
			sim.pmap[py][px] = 0;
		}
		else if (sim.photons[py][px] && PmapIndex(sim.photons[py][px]) == i)
		{
			sim.photons[py][px] = 0;
		}
	}

	// ---------------------------------------------------------------------------------------------------
	// [energy particles]

public:
	void MoveEnergy(uint32_t initialFlags, RandomGenerator& random)
	{
		if (t == PT_PHOT && (initialFlags & FLAG_SKIPMOVE))
		{
			p.flags &= ~(FLAG_STAGNANT | FLAG_SKIPMOVE);
			return;
		}
		// The move's evaluation only reads, so the cheaper test of a glass surface goes first.
		if (t == PT_PHOT && IsGlassAt(nx, ny) != IsGlassAt(x, y) && sim.EvalMove(PT_PHOT, nx, ny) && !Refract())
		{
			return;
		}
		if (stagnant)
		{
			if (!Move(float(nx), float(ny)) && Exists())
			{
				sim.KillPart(i);
			}
			return;
		}
		if (Move(tx, ty) || !Exists())
		{
			return;
		}
		p.flags |= FLAG_STAGNANT;
		if (t == PT_NEUT && random.Chance(1, NEUTRON_LOSS_CHANCE))
		{
			sim.KillPart(i);
			return;
		}
		uint32_t blocker = Simulation::InBounds(nx, ny) ? sim.pmap[ny][nx] : 0;
		int k = PmapType(blocker);
		if ((k == PT_PIPE || k == PT_PPIP) && !(sim.parts[PmapIndex(blocker)].ctype & PIPE_CARRIED_ELEMENT))
		{
			EnterPipe(sim.parts[PmapIndex(blocker)]);
			return;
		}
		Reflect(k, random);
	}

private:
	bool IsGlassAt(int px, int py) const
	{
		return Simulation::InBounds(px, py) && IsGlass(PmapType(sim.pmap[py][px]));
	}

	// Snell's law with a refractive index that falls with the wavelength; false when the photon is gone.
	bool Refract()
	{
		float normalX;
		float normalY;
		if (!sim.SurfaceNormalAlongPath(GLASS_SURFACES, p.x, p.y, p.vx, p.vy, &normalX, &normalY))
		{
			sim.KillPart(i);
			return false;
		}
		int band = sim.NarrowWavelengthBand(&p.ctype);
		if (band == -1)
		{
			sim.KillPart(i);
			return false;
		}
		float ux = -normalX;
		float uy = -normalY;
		float eta = float(GLASS_REFRACTIVE_INDEX - (band - GLASS_DISPERSION_CENTRE) * GLASS_DISPERSION);
		eta = eta * eta;
		if (!IsGlassAt(x, y) && IsGlassAt(nx, ny))
		{
			eta = 1.0f / eta;
		}
		float vx = p.vx;
		float vy = p.vy;
		float d = vx * ux + vy * uy;
		float k = eta * eta * (d * d - 1.0f);
		if (k < -1.0f)
		{
			p.vx = vx - 2.0f * d * ux;
			p.vy = vy - 2.0f * d * uy;
			tx = p.x;
			ty = p.y;
			nx = x;
			ny = y;
			return true;
		}
		float along = std::sqrt(1.0f + k) - eta * d;
		p.vx = eta * vx + along * ux;
		p.vy = eta * vy + along * uy;
		return true;
	}

	// An empty pipe takes the blocked particle in, keeping what it needs to release it again.
	void EnterPipe(Particle& pipe)
	{
		pipe.ctype = t;
		pipe.temp = p.temp;
		pipe.tmp2 = p.life;
		pipe.pavg0 = float(p.tmp);
		pipe.pavg1 = float(p.ctype);
		sim.KillPart(i);
	}

	void Reflect(int k, RandomGenerator& random)
	{
		if (k)
		{
			p.ctype &= int32_t(sim.elements[k].PhotonReflectWavelengths);
		}
		float normalX;
		float normalY;
		if (!sim.SurfaceNormalAlongPath(t, p.x, p.y, p.vx, p.vy, &normalX, &normalY))
		{
			if (t != PT_NEUT)
			{
				sim.KillPart(i);
			}
			return;
		}
		if (k == PT_CRMC)
		{
			// Ceramic is rough: the normal turns by a small random angle, small angles much more likely.
			float u = float(random.Between(-CERAMIC_SCATTER_RANGE, CERAMIC_SCATTER_RANGE)) * CERAMIC_SCATTER_STEP;
			float theta = u * u * u;
			float turnedX = normalX * std::cos(theta) + normalY * std::sin(theta);
			float turnedY = normalY * std::cos(theta) - normalX * std::sin(theta);
			normalX = turnedX;
			normalY = turnedY;
		}
		float w = p.vx * normalX + p.vy * normalY;
		p.vx -= 2.0f * w * normalX;
		p.vy -= 2.0f * w * normalY;
		if (t == PT_PHOT && !(p.ctype & ALL_WAVELENGTHS))
		{
			sim.KillPart(i);
		}
	}

public:
	// ---------------------------------------------------------------------------------------------------
	// [falling elements]

	// What a falling element tries when neither the target nor either axis alone was free, going to the
	// side r first; a granular one that has not moved and has only its own kind around has rested already.
	void MoveSideways(int side)
	{
		r = side;
		if (moved || nt)
		{
			if ((std::fabs(p.vx) > RESTING_SPEED || std::fabs(p.vy) > RESTING_SPEED) && TryDiagonals())
			{
				Damp();
				return;
			}
			if (!Exists())
			{
				return;
			}
			if (IsLiquid())
			{
				SpreadLiquid();
			}
			else
			{
				LastResort();
			}
			return;
		}
		SpreadLiquid();
	}

private:
	bool IsLiquid() const
	{
		return element.Falldown != GRANULAR_FALLDOWN;
	}

	// The two diagonals on either side of the velocity, the side r first, one pixel along the larger axis.
	bool TryDiagonals()
	{
		DiagonalTargets targets(p, fx, fy, r);
		if (Move(targets.firstX, targets.firstY))
		{
			return true;
		}
		return Exists() && Move(targets.secondX, targets.secondY);
	}

	void LastResort()
	{
		if (!(moved && Move(fx, fy)))
		{
			if (!Exists())
			{
				return;
			}
			p.flags |= FLAG_STAGNANT;
		}
		Damp();
	}

	// ---------------------------------------------------------------------------------------------------
	// [liquid spreads]

	void SpreadLiquid()
	{
		int rt = stagnant && nt == 0 ? SHORT_SPREAD : LONG_SPREAD;
		float vx = p.vx;
		float vy = p.vy;
		if (SpreadsStraight(sim, vx, vy))
		{
			StraightSpread(rt);
		}
		else if (std::fabs(gx * vx + gy * vy) > std::fabs(gy * vx - gx * vy))
		{
			SpreadAlongGravity(rt);
		}
		else
		{
			LastResort();
		}
	}

	// A row search to the side r of the free pixel, in the target row and the free row.
	void StraightSpread(int rt)
	{
		rt = StraightReach(p, t, rt);
		// Every j of the walk lies within the field, so only the two rows need a bounds check.
		RowView targetRow = Row(ny);
		RowView freeRow = Row(qy);
		bool wallsRefuse = WallsRefusePlainly();
		int first = std::max(qx - rt, 0);
		int end = std::min(qx + rt, XRES);
		for (int j = qx + r;; j += r)
		{
			j = SkipOpenPairs(j, r, first, end, t, targetRow, freeRow);
			if (wallsRefuse)
			{
				j = SkipWalledEdge(j, first, end, targetRow, freeRow);
			}
			if (j < first || j >= end)
			{
				break;
			}
			if (!targetRow.IsOwnOpen(j, t) && !(wallsRefuse && IsEmptyWallPixel(targetRow, j, ny)))
			{
				if (int result = Move(float(j), ty))
				{
					DropAfterSidewaysMove(result, rt);
					return;
				}
				if (!Exists())
				{
					return;
				}
			}
			if (qy != ny)
			{
				// An open pixel of its own is also one of the pixels the walk may go on through.
				if (freeRow.IsOwnOpen(j, t))
				{
					continue;
				}
				if (!(wallsRefuse && IsEmptyWallPixel(freeRow, j, qy)))
				{
					if (int result = Move(float(j), fy))
					{
						DropAfterSidewaysMove(result, rt);
						return;
					}
					if (!Exists())
					{
						return;
					}
				}
			}
			if (!freeRow.IsOwnInOpenOrStream(j, t))
			{
				break;
			}
		}
		LastResort();
	}

	RowView Row(int py) const
	{
		return RowOf(sim, py);
	}

	// A walk along a walled edge meets the plain wall at every step, which may refuse t plainly.
	bool WallsRefusePlainly() const
	{
		return EmptyWallRefusesPlainly(sim, t);
	}

	// Whether pixel px of the row py, within the field, is an empty pixel of the plain wall for the particle,
	// still of element t and somewhere else.
	bool IsEmptyWallPixel(RowView row, int px, int py) const
	{
		return row.IsEmptyWall(px) && p.type == t && (px != x || py != y);
	}

	// Along a walled edge the walk goes on wherever the target row is such an empty wall pixel and the free
	// row an open pixel of its own: from j within [first, end), the first j that is not such a pair or lies
	// outside. The target row, away from the particle's own row, never holds its pixel.
	int SkipWalledEdge(int j, int first, int end, RowView targetRow, RowView freeRow) const
	{
		if (!targetRow.pixels || !freeRow.pixels || p.type != t || ny == y)
		{
			return j;
		}
		while (j >= first && j < end && targetRow.IsEmptyWall(j) && freeRow.IsOwnOpen(j, t))
		{
			j += r;
		}
		return j;
	}

	// After a sideways move the particle falls through its own liquid in the direction of its vy.
	void DropAfterSidewaysMove(int result, int rt)
	{
		if (result == 1 && Exists())
		{
			int x2 = PixelOf(p.x);
			int y2 = PixelOf(p.y);
			int e = p.vy > 0 ? 1 : -1;
			for (int k = y2 + e; k >= y2 - rt && k < y2 + rt && k >= 0 && k < YRES; k += e)
			{
				if (IsOwnOpen(x2, k))
				{
					continue;
				}
				bool passable = IsOwnInOpenOrStream(x2, k);
				if (sim.MoveParticle(i, x2, y2, float(x2), float(k)) || !passable || !Exists())
				{
					break;
				}
			}
		}
		Damp();
	}

	// A walk across the local gravity from the free point, then a drop along it.
	void SpreadAlongGravity(int rt)
	{
		float ax = fx;
		float ay = fy;
		int px = qx;
		int py = qy;
		float previousX = 0.0f;
		float previousY = 0.0f;
		float side = float(r);
		for (int step = 0; step < rt; step++)
		{
			float ux;
			float uy;
			if (!Simulation::InBounds(px, py) || !GravityDirection(px, py, ux, uy))
			{
				break;
			}
			if (step == 0)
			{
				ax += side * uy;
				ay -= side * ux;
			}
			else
			{
				ax += side * (2.0f * uy - previousY);
				ay -= side * (2.0f * ux - previousX);
			}
			previousX = ux;
			previousY = uy;
			px = PixelOf(ax);
			py = PixelOf(ay);
			if (!Simulation::InBounds(px, py))
			{
				break;
			}
			if (IsOwnOpen(px, py))
			{
				continue;
			}
			bool ownInStream = HoldsOwn(px, py) && Wall(px, py) == WL_STRM;
			int result = Move(ax, ay);
			if (result)
			{
				if (result == 1)
				{
					DropAlongGravity(ax, ay, rt);
				}
				Damp();
				return;
			}
			if (!Exists())
			{
				return;
			}
			if (!ownInStream)
			{
				break;
			}
		}
		LastResort();
	}

	void DropAlongGravity(float ax, float ay, int rt)
	{
		int x2 = PixelOf(p.x);
		int y2 = PixelOf(p.y);
		int px = x2;
		int py = y2;
		for (int step = 0; step < rt && Exists(); step++)
		{
			float ux;
			float uy;
			if (!GravityDirection(px, py, ux, uy))
			{
				return;
			}
			ax += ux;
			px = PixelOf(ax);
			if (px < 0 || px >= XRES)
			{
				return;
			}
			ay += uy;
			py = PixelOf(ay);
			if (py < 0 || py >= YRES)
			{
				return;
			}
			if (IsOwnOpen(px, py))
			{
				continue;
			}
			bool ownInStream = HoldsOwn(px, py) && Wall(px, py) == WL_STRM;
			if (sim.MoveParticle(i, x2, y2, ax, ay) || !ownInStream)
			{
				return;
			}
		}
	}

	// The unit direction (larger component 1) of the gravity at a pixel in the field; false when there
	// is next to none. The Newtonian field counts without the element's own factor.
	bool GravityDirection(int px, int py, float& ux, float& uy) const
	{
		float lx = 0.0f;
		float ly = 0.0f;
		if (sim.gravityMode == GRAVITY_RADIAL)
		{
			float dx = float(px - RADIAL_CENTRE_X);
			float dy = float(py - RADIAL_CENTRE_Y);
			float d = std::hypot(dx, dy);
			lx = dx / (RADIAL_SOFTENING - d) * element.Gravity;
			ly = dy / (RADIAL_SOFTENING - d) * element.Gravity;
		}
		else if (sim.gravityMode != GRAVITY_OFF)
		{
			ly = element.Gravity;
		}
		lx += sim.gravityFieldX[py / CELL][px / CELL];
		ly += sim.gravityFieldY[py / CELL][px / CELL];
		float h = std::max(std::fabs(lx), std::fabs(ly));
		if (h < LEAST_GRAVITY)
		{
			return false;
		}
		ux = lx / h;
		uy = ly / h;
		return true;
	}

	// Pixels outside the field hold nothing and count as walled.
	bool HoldsOwn(int px, int py) const
	{
		return Simulation::InBounds(px, py) && PmapType(sim.pmap[py][px]) == t;
	}

	int Wall(int px, int py) const
	{
		return sim.wallMap[py / CELL][px / CELL];
	}

	bool IsOwnOpen(int px, int py) const
	{
		return HoldsOwn(px, py) && Wall(px, py) == WL_ERASE;
	}

	bool IsOwnInOpenOrStream(int px, int py) const
	{
		return HoldsOwn(px, py) && (Wall(px, py) == WL_ERASE || Wall(px, py) == WL_STRM);
	}

	int Move(float a, float b)
	{
		return sim.MoveParticle(i, x, y, a, b);
	}

	bool Exists() const
	{
		return p.type != 0;
	}

	void Damp()
	{
		DampVelocity(p, element);
	}

	Simulation& sim;
	Particle& p;
	const Element& element;
	int i;
	int x;
	int y;
	int t;
	int nt;
	float gx;
	float gy;

	float tx;
	float ty;
	int nx;
	int ny;
	float fx;
	float fy;
	int qx;
	int qy;
	bool moved;
	bool stagnant;
	int r = 1;
};

// ---------------------------------------------------------------------------------------------------------
// [straight moves]

// The local gravity of the particle loop, handed on as one pair so that the calls pass it as it is kept.
struct LocalGravity
{
	float gx;
	float gy;
};

// The walks of the straight spread reach at most LONG_SPREAD pixels to one side. Those of one row are told as the
// bits of one 32-pixel window, found from eight 4-lane loads, so that a walk past several pixels reads the map once.
// Most walks end within a few pixels, or reach no further than a liquid at rest does: a window of the 16 pixels
// next to the particle, half the loads, tells those.
constexpr int WINDOW_PIXELS = 32;
constexpr int NEAR_WINDOW_PIXELS = 16;
static_assert(LONG_SPREAD <= WINDOW_PIXELS && XRES >= WINDOW_PIXELS && XRES % CELL == 0);
static_assert(SHORT_SPREAD <= NEAR_WINDOW_PIXELS && NEAR_WINDOW_PIXELS % (4 * CELL) == 0);

// The window of width pixels for a walk over [first, end), at most that long and within the field: placed within
// the row.
template<int width = WINDOW_PIXELS>
int WindowBase(int first)
{
	return std::min(first, XRES - width);
}

// The bits of [first, end) in the window from base.
uint32_t WindowSpan(int base, int first, int end)
{
	uint64_t below = (uint64_t(1) << (end - base)) - 1;
	return uint32_t(below & ~((uint64_t(1) << (first - base)) - 1));
}

// Each of eight cells' bits spread over its four pixels.
constexpr std::array<uint32_t, 256> CELL_PIXELS = []
{
	std::array<uint32_t, 256> pixels{};
	for (unsigned cells = 0; cells < 256; cells++)
	{
		for (int k = 0; k < 8; k++)
		{
			pixels[cells] |= ((cells >> k) & 1u) * (((1u << CELL) - 1) << (CELL * k));
		}
	}
	return pixels;
}();

// The pixels of the window of width pixels from base where a cell wall stands in either of the rows whose walls
// are a and b, as bits. The window covers width / CELL cells, and one more where it does not start at a cell's edge.
template<int width>
[[gnu::always_inline]] inline uint32_t WalledPixels(const uint8_t* a, const uint8_t* b, int base)
{
	using Cells = std::conditional_t<width == WINDOW_PIXELS, uint64_t, uint32_t>;
	constexpr unsigned CELLS = width / CELL;
	static_assert(CELLS == sizeof(Cells), "the whole cells of the window load as one word");
	unsigned firstCell = unsigned(base) / CELL;
	unsigned lastCell = unsigned(base + width - 1) / CELL;
	Cells cellsA;
	Cells cellsB;
	std::memcpy(&cellsA, a + firstCell, sizeof cellsA);
	std::memcpy(&cellsB, b + firstCell, sizeof cellsB);
	Cells cells = cellsA | cellsB;
	unsigned last = a[lastCell] | b[lastCell];
	// Walls are rare inside a field.
	if (!cells && !last) [[likely]]
	{
		return 0;
	}
	__m128i open = _mm_cmpeq_epi8(_mm_cvtsi64_si128(int64_t(cells)), _mm_setzero_si128());
	unsigned walledCells = ~unsigned(_mm_movemask_epi8(open)) & ((1u << CELLS) - 1);
	uint64_t beyond = lastCell == firstCell + CELLS && last ? uint64_t((1u << CELL) - 1) << width : 0;
	return uint32_t((CELL_PIXELS[walledCells] | beyond) >> (unsigned(base) % CELL));
}

// All ones in each lane of the four pixels from px on where both rows hold element t (own, in every lane) by
// their map entries' type bits.
[[gnu::always_inline]] inline __m128i OwnInBoth(const uint32_t* a, const uint32_t* b, int px, __m128i own)
{
	__m128i entriesA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + px));
	__m128i entriesB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + px));
	__m128i differences = _mm_or_si128(_mm_xor_si128(entriesA, own), _mm_xor_si128(entriesB, own));
	return _mm_cmpeq_epi32(_mm_and_si128(differences, _mm_set1_epi32(PMAPMASK)), _mm_setzero_si128());
}

// The pixels of the window of width pixels from base that are not open pixels of element t in both rows a and b
// (which may be one row), as bits: the map's type bits, as RowView::IsOwnOpen reads them. own holds t in every
// lane. The bits above the window's width are set.
template<int width = WINDOW_PIXELS>
[[gnu::always_inline]] inline uint32_t ClosedPixels(RowView a, RowView b, int base, __m128i own)
{
	const uint32_t* pa = a.pixels + base;
	const uint32_t* pb = b.pixels + base;
	// Signed saturation keeps each lane's all ones or zero, so the packed bytes stand for the pixels in order.
	__m128i low = _mm_packs_epi16(_mm_packs_epi32(OwnInBoth(pa, pb, 0, own), OwnInBoth(pa, pb, 4, own)),
		_mm_packs_epi32(OwnInBoth(pa, pb, 8, own), OwnInBoth(pa, pb, 12, own)));
	uint32_t ownPixels = uint32_t(_mm_movemask_epi8(low));
	if constexpr (width == WINDOW_PIXELS)
	{
		__m128i high = _mm_packs_epi16(_mm_packs_epi32(OwnInBoth(pa, pb, 16, own), OwnInBoth(pa, pb, 20, own)),
			_mm_packs_epi32(OwnInBoth(pa, pb, 24, own), OwnInBoth(pa, pb, 28, own)));
		ownPixels |= uint32_t(_mm_movemask_epi8(high)) << 16;
	}
	return ~ownPixels | WalledPixels<width>(a.walls, b.walls, base);
}

// The first closed pixel a walk by step r meets in the bits closed of its window, -1 or WINDOW_PIXELS for none.
int FirstClosed(uint32_t closed, int r)
{
	return r > 0 ? std::countr_zero(closed) : int(std::bit_width(closed)) - 1;
}

// The closed bits a walk by step r passes before it reaches bit stop.
uint32_t ClosedBefore(uint32_t closed, int stop, int r)
{
	uint64_t below = (uint64_t(1) << (stop + 1)) - 1;
	return r > 0 ? uint32_t(closed & ((uint64_t(1) << stop) - 1)) : uint32_t(closed & ~below);
}

// The long scan of SpreadsNowhere, out of line as its loop is. The rows come as plain values and the scan is set up
// here: set up by the caller, the scan would be stored for the call on the way of every liquid at rest, the short
// scan's too.
[[gnu::noinline]] bool AllOpenPairs(int t, RowView a, RowView b, int first, int end)
{
	if (end - first > WINDOW_PIXELS)
	{
		return OpenPairScan(t, a, b).AllOpen(first, end);
	}
	int base = WindowBase(first);
	__m128i own = _mm_set1_epi32(t);
	return (ClosedPixels(a, b, base, own) & WindowSpan(base, first, end)) == 0;
}

// Whether the straight spread of reach rt from x finds only open pixels of t's own on its side r in both rows, by
// the walk that takes any reach and the field's edges.
[[gnu::always_inline]] inline bool AllOpenOnItsSide(int t, RowView targetRow, RowView ownRow, int x, int r, int rt)
{
	if (unsigned(x) >= unsigned(XRES))
	{
		return false;
	}
	int first = r > 0 ? x + 1 : std::max(x - rt, 0);
	int end = r > 0 ? std::min(x + rt, XRES) : x;
	return AllOpenPairs(t, targetRow, ownRow, first, end);
}

// SpreadsNowhere for GEL, whose reach, from its water, is the same at rest and in motion. Most gels are dry or
// hold little water, so their reach lies within the short test's range: 4 pixels to the right and 5 to the left
// when dry. Out of line, as the rule of one element.
[[gnu::noinline]] bool GelSpreadsNowhere(const Particle& p, int x, int r, RowView targetRow, RowView ownRow)
{
	int rt = StraightReach(p, PT_GEL, 0);
	if (rt > CELL && rt <= OpenPairScan::SHORT_RANGE && unsigned(x - rt) <= unsigned(XRES - 2 * rt))
	{
		int right = int(r > 0);
		return OpenPairScan(PT_GEL, targetRow, ownRow).AllOpenShort(x - rt + right * (rt + 1), rt - right);
	}
	return AllOpenOnItsSide(PT_GEL, targetRow, ownRow, x, r, rt);
}

// The short spread of a liquid at rest away from the field's edges reaches SHORT_SPREAD pixels to the left and one
// fewer to the right. Its pixels in a row are read by three 4-pixel loads, the middle one a cell after the first, and
// the walls under them as the four cells from one load; each side's offsets from the particle's column are kept
// in one record, so that the random side leaves no branch to guess.
struct ShortSide
{
	int first;  // the first pixel
	int lastLoad;  // the start of the last load of pixels
	int wallLoad;  // a pixel of the first of the four cells loaded: the side's first cell on the left, so that the
				   // four lie within the row, and its last cell less three on the right
	uint32_t wallBytes[CELL];  // the bytes of those cells that lie under the side, by the column's place in its cell
};
constexpr int SHORT_SIDE_CELLS = 4;
static_assert(SHORT_SPREAD > CELL && SHORT_SPREAD <= 3 * CELL, "three loads cover either side");
static_assert(WL_ERASE == 0, "open cells of both rows are tested in one go");

constexpr ShortSide MakeShortSide(int first, int last, int wallLoad)
{
	ShortSide side{first, last - CELL + 1, wallLoad, {}};
	for (int place = 0; place < CELL; place++)
	{
		// Any column of that place far enough from the edges stands for all.
		int x = SHORT_SPREAD * CELL + place;
		int loaded = (x + wallLoad) / CELL;
		for (int k = 0; k < SHORT_SIDE_CELLS; k++)
		{
			if (loaded + k >= (x + first) / CELL && loaded + k <= (x + last) / CELL)
			{
				side.wallBytes[place] |= 0xFFu << (8 * k);
			}
		}
	}
	return side;
}

// Indexed by r + 1: the left side (r = -1) and the right one (r = 1).
constexpr ShortSide SHORT_SIDES[3] = {MakeShortSide(-SHORT_SPREAD, -1, -SHORT_SPREAD), {},
	MakeShortSide(1, SHORT_SPREAD - 1, SHORT_SPREAD - 1 - (SHORT_SIDE_CELLS - 1) * CELL)};

// The entries of four pixels from pixel on, each lane's type bits zero where it holds the element of own.
[[gnu::always_inline]] inline __m128i TypeDifferences(const uint32_t* pixel, __m128i own)
{
	return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel)), own);
}

// Whether the short spread of reach SHORT_SPREAD from x (SHORT_SPREAD to XRES - SHORT_SPREAD) to the side r finds only
// open pixels of t's own in the rows ny and y, both within the field: the test OpenPairScan::AllOpenShort makes for the
// same range, with the side's offsets from tables, so that the random side leaves no branch to guess.
[[gnu::always_inline]] inline bool ShortSideOpen(const Simulation& sim, int t, int x, int y, int ny, int r)
{
	const ShortSide& side = SHORT_SIDES[r + 1];
	const uint32_t* target = MapEntry(sim.pmap.get(), x, ny);
	const uint32_t* own = MapEntry(sim.pmap.get(), x, y);
	int first = side.first;
	int lastLoad = side.lastLoad;
	__m128i element = _mm_set1_epi32(t);
	__m128i differences = _mm_or_si128(
		_mm_or_si128(_mm_or_si128(TypeDifferences(target + first, element), TypeDifferences(own + first, element)),
			_mm_or_si128(TypeDifferences(target + first + CELL, element), TypeDifferences(own + first + CELL, element))),
		_mm_or_si128(TypeDifferences(target + lastLoad, element), TypeDifferences(own + lastLoad, element)));
	// Shifted up, only the type bits are left; signed saturation keeps nonzero lanes nonzero when packed.
	__m128i types = _mm_slli_epi32(differences, 32 - PMAPBITS);
	if (_mm_cvtsi128_si64(_mm_packs_epi32(types, types)) != 0)
	{
		return false;
	}
	const uint8_t* cells = &sim.wallMap[0][0] + unsigned(x + side.wallLoad) / CELL;
	uint32_t cellsTarget;
	uint32_t cellsOwn;
	std::memcpy(&cellsTarget, cells + WALL_ROW_OFFSETS[unsigned(ny)], sizeof cellsTarget);
	std::memcpy(&cellsOwn, cells + WALL_ROW_OFFSETS[unsigned(y)], sizeof cellsOwn);
	return ((cellsTarget | cellsOwn) & side.wallBytes[unsigned(x) % CELL]) == 0;
}

// A liquid at rest amid its own kind, the common case of a full field: when the straight spread would find
// only open pixels of its own on its side in both rows, it ends in the last resort without a move, which is
// checked here on plain values before any stage is set up. Anything else goes the full way. The stage has read
// the record of t, so t lies within the table and its type bits. movement is the class of t, whose bit for the
// spread along rows spares the look at the settings and at GEL.
[[gnu::always_inline]] inline bool SpreadsNowhere(const Simulation& sim, const Particle& p, int x, int y, int t, int r,
	int ny, bool stagnant, uint8_t movement)
{
	bool alongRows = movement & MOVEMENT_SPREADS_ALONG_ROWS;
	if (!(alongRows ? p.vy > std::fabs(p.vx) : SpreadsStraight(sim, p.vx, p.vy)))
	{
		return false;
	}
	// An update may have left the particle's pixel off the field; the full way handles such rows.
	if (unsigned(y) >= unsigned(YRES) || unsigned(ny) >= unsigned(YRES))
	{
		return false;
	}
	if (!alongRows && t == PT_GEL)
	{
		return GelSpreadsNowhere(p, x, r, RowOf(sim, ny), RowOf(sim, y));
	}
	// At rest and away from the edges the reach is whole and short: 9 pixels to the right, 10 to the left. Both
	// sides take one table, so that the random side leaves no branch to guess.
	if (stagnant && unsigned(x - SHORT_SPREAD) <= unsigned(XRES - 2 * SHORT_SPREAD))
	{
		return ShortSideOpen(sim, t, x, y, ny, r);
	}
	return AllOpenOnItsSide(t, RowOf(sim, ny), RowOf(sim, y), x, r, stagnant ? SHORT_SPREAD : LONG_SPREAD);
}

// Whether plain values tell if the falling element t of the stage is refused the pixel (px, py) of its target, as
// RefusesMovePlainly would find; refused holds the answer where they do. The stage has read the record of t and
// found no energy in it, so a mover still of that element needs no look at its type or record; one whose update
// changed its element, a photon made matter by a script, and a target in a wall cell need RefusesMovePlainly.
// typeKnown: no element code has run since the loop read the mover's type, so it is still t and need not be read.
template<bool typeKnown>
[[gnu::always_inline]] inline bool TellsRefusalPlainly(const Simulation& sim, const Particle& p, int x, int y, int t,
	int px, int py, bool& refused)
{
	if ((!typeKnown && p.type != t) || t == PT_PHOT)
	{
		return false;
	}
	// SSE converts a position whose pixel does not fit an int to the lowest int, which lies off the field.
	uint32_t column = uint32_t(px);
	uint32_t row = uint32_t(py);
	refused = false;
	if (!IsPlainTarget(sim, column, row))
	{
		return true;
	}
	// A falling mover seldom aims at its own row.
	if (row == uint32_t(y) && column == uint32_t(x))
	{
		return true;
	}
	if (WallAt(sim, column, row))
	{
		return false;
	}
	refused = MatrixBlocksPlainly(sim, uint32_t(t), OccupantElement(sim, column, row));
	return true;
}

bool IsOpenEmpty(RowView row, int px)
{
	return !row.pixels[px] && row.Wall(px) == WL_ERASE;
}

// Whether a move of the particle at (x, y), still of the falling element t its stage found, to the position (a, b)
// is refused with nothing happening, as MoveParticle would find: on plain values where they tell, as the target
// tests of the straight moves do. Always inline: the walks below call it for many pixels, and a call would have
// their callers keep the trace on the stack around each.
[[gnu::always_inline]] inline bool RefusesPlainly(const Simulation& sim, const Particle& p, int i, int x, int y, int t,
	float a, float b)
{
	bool refused;
	if (TellsRefusalPlainly<true>(sim, p, x, y, t, PixelOf(a), PixelOf(b), refused))
	{
		return refused;
	}
	return sim.RefusesMovePlainly(i, x, y, a, b);
}

// Whether the straight spread of a liquid whose free point lies on its pixel (x, y), from x to the side r with the
// reach its state gives, ends without a move: every pixel it tries refuses it with nothing happening, and it ends
// at the range's end or where its own row does not let it go on. Where its own row is open it goes on past a try
// of the target row's pixel; at the walled edges of a field it passes the empty plain wall without a try where that
// refuses plainly. The last resort then rests the particle.
bool WalkEndsPlainly(const Simulation& sim, const Particle& p, int i, int x, int y, int t, int r, float ty, float fy,
	int reach)
{
	if (!SpreadsStraight(sim, p.vx, p.vy))
	{
		return false;
	}
	int ny = PixelOf(ty);
	RowView targetRow = RowOf(sim, ny);
	RowView freeRow = RowOf(sim, y);
	int rt = StraightReach(p, t, reach);
	int first = std::max(x - rt, 0);
	int end = std::min(x + rt, XRES);
	int from = x + r;
	if (!targetRow.pixels || !freeRow.pixels || from < first || from >= end || rt > LONG_SPREAD)
	{
		return false;
	}
	// Where the liquid has room, the first pixel of the walk is often empty and takes it.
	if (IsOpenEmpty(targetRow, from) || IsOpenEmpty(freeRow, from))
	{
		return false;
	}
	int sideFirst = r > 0 ? from : first;
	int sideEnd = r > 0 ? end : from + 1;
	__m128i own = _mm_set1_epi32(t);
	// The near window holds the walk's first pixels. Where the free row stops the walk within them, or the walk
	// ends there, the pixels before the stop lie in it too, and the far window is not needed.
	int nearFirst = r > 0 ? sideFirst : std::max(sideFirst, sideEnd - NEAR_WINDOW_PIXELS);
	int nearEnd = r > 0 ? std::min(sideEnd, sideFirst + NEAR_WINDOW_PIXELS) : sideEnd;
	int base = WindowBase<NEAR_WINDOW_PIXELS>(nearFirst);
	uint32_t span = WindowSpan(base, nearFirst, nearEnd);
	uint32_t freeClosed = ClosedPixels<NEAR_WINDOW_PIXELS>(freeRow, freeRow, base, own) & span;
	uint32_t targetClosed;
	if (freeClosed || (nearFirst == sideFirst && nearEnd == sideEnd))
	{
		targetClosed =
			ny == y ? freeClosed : ClosedPixels<NEAR_WINDOW_PIXELS>(targetRow, targetRow, base, own) & span;
	}
	else
	{
		base = WindowBase(sideFirst);
		span = WindowSpan(base, sideFirst, sideEnd);
		freeClosed = ClosedPixels(freeRow, freeRow, base, own) & span;
		targetClosed = ny == y ? freeClosed : ClosedPixels(targetRow, targetRow, base, own) & span;
	}
	int stop = FirstClosed(freeClosed, r);
	// Empty wall pixels are rare within a field, so whether the wall refuses t plainly is asked only where one is met.
	auto refuses = [&](RowView row, int j, float position) __attribute__((always_inline))
	{
		return (row.IsEmptyWall(j) && EmptyWallRefusesPlainly(sim, t)) ||
			RefusesPlainly(sim, p, i, x, y, t, float(j), position);
	};
	for (uint32_t passed = ClosedBefore(targetClosed, stop, r); passed; passed &= passed - 1)
	{
		if (!refuses(targetRow, base + std::countr_zero(passed), ty))
		{
			return false;
		}
	}
	if (stop < 0 || stop >= WINDOW_PIXELS)
	{
		return true;
	}
	int j = base + stop;
	if (((targetClosed >> stop) & 1) && !refuses(targetRow, j, ty))
	{
		return false;
	}
	if (ny != y && !refuses(freeRow, j, fy))
	{
		return false;
	}
	return !freeRow.IsOwnInOpenOrStream(j, t);
}

// Whether both diagonal tries of the sideways moves, to the side r first, are refused with nothing happening:
// the targets of MovementStage::TryDiagonals, from the same arithmetic.
bool DiagonalsRefusePlainly(const Simulation& sim, const Particle& p, int i, int x, int y, int t, float fx, float fy,
	int r)
{
	DiagonalTargets targets(p, fx, fy, r);
	return RefusesPlainly(sim, p, i, x, y, t, targets.firstX, targets.firstY) &&
		RefusesPlainly(sim, p, i, x, y, t, targets.secondX, targets.secondY);
}

// Whether the sideways moves of a liquid whose free point lies on its pixel end without a move, as its stage would
// find: next to other elements (nt) the diagonals first, then the straight spread, which reaches further next to
// other elements or in motion. The last resort then rests the particle.
bool SidewaysEndPlainly(const Simulation& sim, int i, int x, int y, int t, int nt, float ty, float fx, float fy,
	bool stagnant, int r)
{
	const Particle& p = sim.parts[i];
	if (p.type != t || sim.elements[t].Falldown == GRANULAR_FALLDOWN || PixelOf(fx) != x || PixelOf(fy) != y)
	{
		return false;
	}
	bool tryDiagonals = nt && (std::fabs(p.vx) > RESTING_SPEED || std::fabs(p.vy) > RESTING_SPEED);
	if (tryDiagonals && !DiagonalsRefusePlainly(sim, p, i, x, y, t, fx, fy, r))
	{
		return false;
	}
	return WalkEndsPlainly(sim, p, i, x, y, t, r, ty, fy, stagnant && nt == 0 ? SHORT_SPREAD : LONG_SPREAD);
}

// The sideways moves are rare in a full field; out of line, setting up their stage does not weigh on the
// straight moves. The trace comes as plain floats, which the call passes in registers unpacked. A liquid whose
// moves would all be refused with nothing happening is rested here, as the stage's last resort would.
[[gnu::noinline]] void MoveSideways(Simulation& sim, int i, int x, int y, int t, int nt, LocalGravity g,
	float tx, float ty, float fx, float fy, bool stagnant, int r)
{
	if (SidewaysEndPlainly(sim, i, x, y, t, nt, ty, fx, fy, stagnant, r))
	{
		Particle& p = sim.parts[i];
		p.flags |= FLAG_STAGNANT;
		DampVelocity(p, sim.elements[t]);
		return;
	}
	MovementStage(sim, i, x, y, t, nt, g.gx, g.gy, {tx, ty, fx, fy}, stagnant).MoveSideways(r);
}

template<bool inLoop>
void FallFromTest(Simulation& sim, uint8_t movement, int i, int x, int y, int t, int nt, LocalGravity g,
	TracePoints trace, bool stagnant, RandomGenerator& random);
template<bool inLoop>
[[gnu::always_inline]] inline void FallAfterTest(Simulation& sim, uint8_t movement, int i, int x, int y, int t,
	int nt, LocalGravity g, TracePoints trace, bool stagnant, RandomGenerator& random, bool refused);

// FallFromTest and FallAfterTest the general way, for the particle loop to hand its particles over to (see
// Simulation::UpdateParticle). The trace comes as plain values, which the call passes in registers: as one record,
// or in a closure as simulation::OutOfLine takes it, it would be kept on the stack for every particle.
[[gnu::noinline]] void FallFromTestOutOfLine(Simulation& sim, uint8_t movement, int i, int x, int y, int t, int nt,
	LocalGravity g, float tx, float ty, float fx, float fy, bool onPixel, bool stagnant, RandomGenerator& random)
{
	FallFromTest<false>(sim, movement, i, x, y, t, nt, g, {tx, ty, fx, fy, onPixel}, stagnant, random);
}

[[gnu::noinline]] void FallAfterTestOutOfLine(Simulation& sim, uint8_t movement, int i, int x, int y, int t, int nt,
	LocalGravity g, float tx, float ty, float fx, float fy, bool onPixel, bool stagnant, RandomGenerator& random,
	bool refused)
{
	FallAfterTest<false>(sim, movement, i, x, y, t, nt, g, {tx, ty, fx, fy, onPixel}, stagnant, random, refused);
}

// The straight moves of a falling element from the test of its target: to the target, then each axis alone; then
// the sideways moves or the rest. They are most of the stage in a full field, so they run on plain values, which
// stay in registers across the moves as long as this is inlined. In the particle loop (inLoop) a particle whose
// test or move would call a function is handed over to the general way, which starts again where the test or the
// moves start: the tests before a call change nothing.
template<bool inLoop>
void FallFromTest(Simulation& sim, uint8_t movement, int i, int x, int y, int t, int nt, LocalGravity g,
	TracePoints trace, bool stagnant, RandomGenerator& random)
{
	bool refused;
	// In the loop the particle comes straight from stages that run no element code.
	if (!TellsRefusalPlainly<inLoop>(sim, sim.parts[i], x, y, t, PixelOf(trace.tx), PixelOf(trace.ty), refused))
	{
		if constexpr (inLoop)
		{
			FallFromTestOutOfLine(sim, movement, i, x, y, t, nt, g, trace.tx, trace.ty, trace.fx, trace.fy,
				trace.onPixel, stagnant, random);
			return;
		}
		refused = sim.RefusesMovePlainly(i, x, y, trace.tx, trace.ty);
	}
	FallAfterTest<inLoop>(sim, movement, i, x, y, t, nt, g, trace, stagnant, random, refused);
}

// The moves of FallFromTest once the test has told whether the target refuses the particle. The record of t is
// read where the velocity is damped: found at the start, it would be kept on the stack through the whole stage.
// Always inline: out of line, its callers would pass the trace through the stack.
template<bool inLoop>
[[gnu::always_inline]] inline void FallAfterTest(Simulation& sim, uint8_t movement, int i, int x, int y, int t,
	int nt, LocalGravity g, TracePoints trace, bool stagnant, RandomGenerator& random, bool refused)
{
	Particle& p = sim.parts[i];
	// In the loop: true when the particle was handed over, which then ends its stage here.
	auto handedOver = [&] {
		if constexpr (inLoop)
		{
			FallAfterTestOutOfLine(sim, movement, i, x, y, t, nt, g, trace.tx, trace.ty, trace.fx, trace.fy,
				trace.onPixel, stagnant, random, refused);
			return true;
		}
		return false;
	};
	// The stagnant flag is cleared before anything that may act on the particle. A particle that comes to
	// rest without any such call has it set again at the end, so on that path, the common one in a settled
	// field, it is left as it is.
	auto unsettle = [&p] { p.flags &= ~FLAG_STAGNANT; };
	// In a settled heap the pixel below refuses most grains twice in a row, first at the target and then
	// straight below; a refusal with nothing happening spares the second try at the same pixel.
	int targetX = PixelOf(trace.tx);
	int targetY = PixelOf(trace.ty);
	if (!refused)
	{
		if (handedOver())
		{
			return;
		}
		unsettle();
		if (sim.MoveParticle(i, x, y, trace.tx, trace.ty) || !p.type)
		{
			return;
		}
	}
	// True when the move succeeded (and damped) or the particle is gone.
	auto moveAndDamp = [&](float a, float b)
	{
		unsettle();
		if (sim.MoveParticle(i, x, y, a, b))
		{
			DampVelocity(p, sim.elements[t]);
			return true;
		}
		return !p.type;
	};
	if (targetX != x && (handedOver() || moveAndDamp(trace.tx, trace.fy)))
	{
		return;
	}
	bool sameTargetAgain = refused && targetX == x && trace.FreeColumnIs(x);
	if (targetY != y && !sameTargetAgain && (handedOver() || moveAndDamp(trace.fx, trace.ty)))
	{
		return;
	}
	auto moveSideways = [&](int r)
	{
		unsettle();
		MoveSideways(sim, i, x, y, t, nt, g, trace.tx, trace.ty, trace.fx, trace.fy, stagnant, r);
	};
	if (trace.FreePointMoved(x, y) || nt)
	{
		moveSideways(2 * random.Between(0, 1) - 1);
		return;
	}
	// With only its own kind around and the free point on its pixel, a granular element has rested already
	// (the side is drawn all the same), and a liquid that finds nowhere to spread ends the same way. It still
	// exists: every failed move that removed it has returned above.
	if (movement & MOVEMENT_GRANULAR)
	{
		random.Between(0, 1);
		p.flags |= FLAG_STAGNANT;
		DampVelocity(p, sim.elements[t]);
		return;
	}
	int r = 2 * random.Between(0, 1) - 1;
	if (SpreadsNowhere(sim, p, x, y, t, r, targetY, stagnant, movement))
	{
		p.flags |= FLAG_STAGNANT;
		DampVelocity(p, sim.elements[t]);
		return;
	}
	unsettle();
	MoveSideways(sim, i, x, y, t, 0, g, trace.tx, trace.ty, trace.fx, trace.fy, stagnant, r);
}

// Equalisation is a setting few fields use; out of line, its call does not weigh on the straight moves. The trace
// comes as plain values, as in FallFromTestOutOfLine.
[[gnu::noinline]] void EqualiseThenFall(Simulation& sim, uint8_t movement, int i, int x, int y, int t, int nt,
	LocalGravity g, float tx, float ty, float fx, float fy, bool onPixel, bool stagnant, RandomGenerator& random)
{
	sim.parts[i].flags &= ~FLAG_STAGNANT;
	if (sim.EqualiseWater(x, y, i))
	{
		return;
	}
	FallFromTest<false>(sim, movement, i, x, y, t, nt, g, {tx, ty, fx, fy, onPixel}, stagnant, random);
}

template<bool inLoop>
void MoveFalling(Simulation& sim, uint8_t movement, int i, int x, int y, int t, int nt, LocalGravity g,
	TracePoints trace, bool stagnant, RandomGenerator& random)
{
	if ((movement & MOVEMENT_EQUALISES) && random.Chance(1, EQUALISATION_CHANCE))
	{
		EqualiseThenFall(sim, movement, i, x, y, t, nt, g, trace.tx, trace.ty, trace.fx, trace.fy, trace.onPixel,
			stagnant, random);
		return;
	}
	FallFromTest<inLoop>(sim, movement, i, x, y, t, nt, g, trace, stagnant, random);
}

// ---------------------------------------------------------------------------------------------------------
// [elements without falldown]

// Whether a move of the particle p at (x, y), of the element t that is no energy as its stage found, to the pixel
// (px, py) is refused with nothing happening, as MoveParticle would find: the particle is still of that element, the
// pixel lies on the field where no loop edge wraps it, off the particle's own pixel and out of walls, and the matrix
// blocks t at its occupant outright. Plain values tell most of a gas's moves amid its own kind without the call.
[[gnu::always_inline]] inline bool GlanceRefusedPlainly(const Simulation& sim, const Particle& p, int x, int y, int t,
	int px, int py)
{
	// SSE converts a position whose pixel does not fit an int to the lowest int, which lies off the field.
	uint32_t column = uint32_t(px);
	uint32_t row = uint32_t(py);
	if (p.type != t || t == PT_PHOT || !IsPlainTarget(sim, column, row))
	{
		return false;
	}
	if ((row == uint32_t(y) && column == uint32_t(x)) || WallAt(sim, column, row))
	{
		return false;
	}
	return MatrixBlocksPlainly(sim, uint32_t(t), OccupantElement(sim, column, row));
}

// MoveParticle for a particle of element t, which is no energy, as the stage of elements without falldown found
// it, but for the moves plain values refuse; plainlyRefused tells the caller that no call was made.
[[gnu::always_inline]] inline int MoveWithoutEnergy(Simulation& sim, Particle& p, int i, int x, int y, int t, float a,
	float b, bool& plainlyRefused)
{
	plainlyRefused = GlanceRefusedPlainly(sim, p, x, y, t, PixelOf(a), PixelOf(b));
	if (plainlyRefused)
	{
		return 0;
	}
	return sim.MoveParticle(i, x, y, a, b);
}

// Whether the position (a, b) lies on the pixel (px, py).
bool LiesOn(float a, float b, int px, int py)
{
	return PixelOf(a) == px && PixelOf(b) == py;
}

// Solids and gases glance off: the target mirrored in x, then in y, each keeping two pixels at most. Gases are most
// of them and move most frames, so this runs on plain values rather than on a stage. A target in the particle's
// column mirrors in x onto the target's own pixel, and one in its row in y: where plain values refused that pixel
// with nothing happening, they refuse it again, and the try is left out.
[[gnu::always_inline]] inline void GlanceOff(Simulation& sim, int i, int x, int y, int t, TracePoints trace)
{
	Particle& p = sim.parts[i];
	bool targetRefusedPlainly;
	if (MoveWithoutEnergy(sim, p, i, x, y, t, trace.tx, trace.ty, targetRefusedPlainly) || !p.type)
	{
		return;
	}
	int tx = PixelOf(trace.tx);
	int ty = PixelOf(trace.ty);
	int cx = std::clamp(tx, x - 2, x + 2);
	int cy = std::clamp(ty, y - 2, y + 2);
	const Element& element = sim.elements[t];
	bool refusedPlainly;
	float mirroredX = float(2 * x - cx) + 0.25f;
	float keptY = float(cy) + 0.25f;
	if (!(targetRefusedPlainly && tx == x && LiesOn(mirroredX, keptY, tx, ty)))
	{
		if (MoveWithoutEnergy(sim, p, i, x, y, t, mirroredX, keptY, refusedPlainly))
		{
			p.vx *= element.Collision;
			return;
		}
		targetRefusedPlainly &= refusedPlainly;
		if (!p.type)
		{
			return;
		}
	}
	float keptX = float(cx) + 0.25f;
	float mirroredY = float(2 * y - cy) + 0.25f;
	if (!(targetRefusedPlainly && ty == y && LiesOn(keptX, mirroredY, tx, ty)))
	{
		if (MoveWithoutEnergy(sim, p, i, x, y, t, keptX, mirroredY, refusedPlainly))
		{
			p.vy *= element.Collision;
			return;
		}
		if (!p.type)
		{
			return;
		}
	}
	DampVelocity(p, element);
}

// Stick figures, energy particles and elements without falldown are rare in a full field; out of line,
// their stages do not weigh on the falling elements.
[[gnu::noinline]] void MoveNotFalling(Simulation& sim, int i, int x, int y, int t, int nt, LocalGravity g,
	TracePoints trace, bool stagnant, RandomGenerator& random)
{
	bool figure = IsStickFigure(t);
	if (!figure && !(sim.elements[t].Properties & TYPE_ENERGY))
	{
		GlanceOff(sim, i, x, y, t, trace);
		return;
	}
	MovementStage stage(sim, i, x, y, t, nt, g.gx, g.gy, trace, stagnant);
	if (figure)
	{
		stage.MoveStickFigure();
		return;
	}
	// Only the stagnant flag has been cleared: the skip flag is still the one the particle came with.
	stage.MoveEnergy(sim.parts[i].flags, random);
}
}

uint8_t Simulation::MovementClass(int t) const
{
	const Element& element = elements[t];
	if (IsStickFigure(t) || (element.Properties & TYPE_ENERGY) || !element.Falldown)
	{
		return MOVEMENT_NOT_FALLING;
	}
	if (element.Falldown == GRANULAR_FALLDOWN)
	{
		return MOVEMENT_GRANULAR;
	}
	return waterEqualisation && element.Falldown == LIQUID_FALLDOWN ? MOVEMENT_EQUALISES : 0;
}

uint8_t Simulation::MovementClassForCall(int t, bool settingsHold) const
{
	uint8_t movement = MovementClass(t);
	bool liquid = !(movement & (MOVEMENT_NOT_FALLING | MOVEMENT_GRANULAR));
	bool alongRows = settingsHold && liquid && t != PT_GEL && GravityPullsStraightDown(*this);
	return uint8_t(movement | (alongRows ? MOVEMENT_SPREADS_ALONG_ROWS : 0));
}

namespace
{
template<bool inLoop>
void RunMovementStage(Simulation& sim, int i, int x, int y, int t, int nt, LocalGravity g, RandomGenerator& random,
	bool onPixel, uint8_t movement);

// The movement stage the general way, for the particle loop to hand a fast particle over to.
[[gnu::noinline]] void RunMovementStageOutOfLine(Simulation& sim, int i, int x, int y, int t, int nt, LocalGravity g,
	RandomGenerator& random, bool onPixel, uint8_t movement)
{
	RunMovementStage<false>(sim, i, x, y, t, nt, g, random, onPixel, movement);
}

// inLoop as in FallFromTest: a fast particle, which a call traces, goes the general way out of line.
template<bool inLoop>
void RunMovementStage(Simulation& sim, int i, int x, int y, int t, int nt, LocalGravity g, RandomGenerator& random,
	bool onPixel, uint8_t movement)
{
	Particle& p = sim.parts[i];
	float vx = p.vx;
	float vy = p.vy;
	// Both components are zero, of either sign, just when their bits or-ed together are, the sign aside.
	uint32_t velocityBits = std::bit_cast<uint32_t>(vx) | std::bit_cast<uint32_t>(vy);
	if ((velocityBits & ~SIGN_BIT) == 0)
	{
		return;
	}
	if constexpr (inLoop)
	{
		if ((velocityBits & TOP_EXPONENT_BIT) != 0) [[unlikely]]
		{
			RunMovementStageOutOfLine(sim, i, x, y, t, nt, g, random, onPixel, movement);
			return;
		}
	}
	TracePoints trace = Trace(sim, p, x, y, t, vx, vy, velocityBits, onPixel);
	bool stagnant = p.flags & FLAG_STAGNANT;
	if (movement & MOVEMENT_NOT_FALLING)
	{
		p.flags &= ~FLAG_STAGNANT;
		MoveNotFalling(sim, i, x, y, t, nt, g, trace, stagnant, random);
		return;
	}
	MoveFalling<inLoop>(sim, movement, i, x, y, t, nt, g, trace, stagnant, random);
}
}

void Simulation::UpdateMovement(int i, int x, int y, int t, int nt, float gx, float gy)
{
	UpdateMovement<false>(i, x, y, t, nt, gx, gy, RandomGenerator::Instance(), false, MovementClass(t));
}

template<bool inLoop>
void Simulation::UpdateMovement(int i, int x, int y, int t, int nt, float gx, float gy, RandomGenerator& random,
	bool onPixel, uint8_t movement)
{
	RunMovementStage<inLoop>(*this, i, x, y, t, nt, {gx, gy}, random, onPixel, movement);
}

template void Simulation::UpdateMovement<true>(int i, int x, int y, int t, int nt, float gx, float gy,
	RandomGenerator& random, bool onPixel, uint8_t movement);
template void Simulation::UpdateMovement<false>(int i, int x, int y, int t, int nt, float gx, float gy,
	RandomGenerator& random, bool onPixel, uint8_t movement);

// ---------------------------------------------------------------------------------------------------------
// [glass photons]

// A fast neutron in glass gives off light turned about 68 degrees to one side: Cherenkov radiation.
void Simulation::EmitGlassPhoton(int i)
{
	if (firstFreeParticle == -1)
	{
		return;
	}
	const Particle& neutron = parts[i];
	int px = PixelOf(neutron.x);
	int py = PixelOf(neutron.y);
	if (!InBounds(px, py) || !IsGlass(PmapType(pmap[py][px])))
	{
		return;
	}
	if (std::hypot(neutron.vx, neutron.vy) < GLASS_PHOTON_MIN_SPEED)
	{
		return;
	}
	int j = TakeFreeSlot(*this);
	int side = RandomGenerator::Instance().Between(0, 1);
	Particle& photon = parts[j];
	photon.type = PT_PHOT;
	photon.ctype = GLASS_PHOTON_WAVELENGTHS;
	photon.life = PHOTON_LIFE;
	photon.x = neutron.x;
	photon.y = neutron.y;
	photon.temp = parts[PmapIndex(pmap[py][px])].temp;
	photon.tmp = 0;
	photon.pavg0 = 0.0f;
	photon.pavg1 = 0.0f;
	float turn = side == 0 ? GLASS_PHOTON_TURN : -GLASS_PHOTON_TURN;
	float vx = neutron.vx + turn * neutron.vy;
	float vy = neutron.vy - turn * neutron.vx;
	float scale = float(GLASS_PHOTON_SPEED / std::hypot(double(vx), double(vy)));
	photon.vx = vx * scale;
	photon.vy = vy * scale;
	photons[py][px] = PmapEntry(j, PT_PHOT);
}

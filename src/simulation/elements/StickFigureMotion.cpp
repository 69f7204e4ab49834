// One frame of a stick figure (STKM, STKM2 and FIGH): health, death, the legs as four points on springs, walking,
// jumping and rocket flight, touching, emitting, and what a touched cell does to the figure.
#include "simulation/elements/STKM.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"
#include "simulation/elements/StickFigure.h"

namespace
{
// [section] constants
constexpr int CONTROL_LEFT = 1;
constexpr int CONTROL_RIGHT = 2;
constexpr int CONTROL_UP = 4;
constexpr int CONTROL_ACTION = 8;

// Points of the legs, in the order of StickFigure::joints.
constexpr int FIRST_KNEE = 0;
constexpr int FIRST_FOOT = 1;
constexpr int SECOND_KNEE = 2;
constexpr int SECOND_FOOT = 3;

constexpr float COLD_LIMIT = 243.0f;
constexpr float HOT_LIMIT = 323.0f;
constexpr float BODY_TEMPERATURE = 309.6f;
constexpr float CRUSHING_PRESSURE = 4.5f;
constexpr int RING_SIDE = 4;

// The simulation's gravity modes other than the plain downward one.
constexpr int GRAVITY_OFF = 1;
constexpr int GRAVITY_RADIAL = 2;
constexpr float FIELD_CENTRE_X = 306.0f;
constexpr float FIELD_CENTRE_Y = 192.0f;
constexpr float RADIAL_SOFTENING = 0.01f;
// Below this size in both components, gravity or velocity counts as none when DownDirection picks
// a direction.
constexpr float NEGLIGIBLE = 0.001f;
constexpr float LIFT = 0.9f;
// The leg step's damping of accelerations: 0.9 × 0.9 in single precision.
constexpr float LEG_DAMPING = 0.80999994f;

constexpr float SIDE_THRUST = 0.35f;
constexpr float SIDE_FOOT_THRUST = 0.15f;
constexpr float SIDE_EXHAUST_SPEED = 25.0f;
constexpr int SIDE_EXHAUST_LIFE = 30;
constexpr float UP_EXHAUST_SPEED = 30.0f;
constexpr int UP_EXHAUST_LIFE = 10;
constexpr float JUMP = 4.0f;
constexpr float BRAKE = 0.5f;

constexpr int FACING_OFFSET = 3;
constexpr int UNSTEERED_RAISE = 3;
constexpr int GUST_REACH = 4;
constexpr float GUST_PRESSURE = 0.03f;
// A gust also reaches the next cell down and right, up to these rows and columns.
constexpr int GUST_LAST_ROW = YRES - CELL - 1;
constexpr int GUST_LAST_COLUMN = XRES - CELL - 1;
constexpr int LIGHTNING_INTERVAL = 29;
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
constexpr int LIGHTNING_LIFE_MIN = 14;
constexpr int LIGHTNING_LIFE_SPREAD = 7;
constexpr float LIGHTNING_TEMPERATURE_PER_LIFE = 0.4f;
constexpr int PHOTON_SPEED = 3;
constexpr int EMISSION_SPEED = 5;
constexpr float RECOIL_PER_WEIGHT = 0.001f;

constexpr double FOOT_REST = 25.0;  // leg length 5, squared
constexpr double KNEE_REST = 36.0;  // thigh length 6, squared
// Compared with a squared distance, so points nearer than 4 pixels count as crowded.
constexpr float CROWDING_DISTANCE = 16.0f;
constexpr double CROWDING_PUSH = 0.2;

constexpr int PLANT_HEALING = 5;
constexpr int FULL_HEALTH = 100;
constexpr float NEUTRON_DAMAGE_FACTOR = 0.9f;
constexpr int NEUTRON_DAMAGE_BASE = 102;
constexpr int SPARK_DAMAGE_MIN = 32;
constexpr int SPARK_DAMAGE_MAX = 51;
constexpr int HEAT_DAMAGE = 2;
constexpr int ACID_DAMAGE = 5;
constexpr int POWERED_ON = 10;

constexpr int PORTAL_ENTRY_DIRECTION = 1;
constexpr int LAST_CHANNEL = CHANNELS - 1;

// [section] the figure's points
float& PointX(StickFigure& figure, int point)
{
	// Each point owns four consecutive floats: point 3, the second foot, uses joints[12] to
	// joints[15], and its acceleration is in jointAccel[6] and [7].
	return figure.joints[4 * point];
}

float& PointY(StickFigure& figure, int point)
{
	return figure.joints[4 * point + 1];
}

float& PreviousX(StickFigure& figure, int point)
{
	return figure.joints[4 * point + 2];
}

float& PreviousY(StickFigure& figure, int point)
{
	return figure.joints[4 * point + 3];
}

float& AccelX(StickFigure& figure, int point)
{
	return figure.jointAccel[2 * point];
}

float& AccelY(StickFigure& figure, int point)
{
	return figure.jointAccel[2 * point + 1];
}

double Squared(float dx, float dy)
{
	return double(dx) * dx + double(dy) * dy;
}

// The integer part of v + 0.5 in double precision, saturating like TruncateToInt.
int32_t Rounded(float v)
{
	double sum = double(v) + 0.5;
	// Only NaN differs from itself. It must be caught here, because the clamp would let it through
	// to the integer conversion.
	if (!(sum == sum))
	{
		return 0;
	}
	// Clamping comes before the cast, since converting a value outside the int32 range is
	// undefined.
	sum = std::clamp(sum, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
	return int32_t(sum);
}

bool InField(float x, float y)
{
	// NaN fails these comparisons too, so a broken coordinate counts as outside.
	return x >= 0.0f && x < float(XRES) && y >= 0.0f && y < float(YRES);
}

// A foot stands on something the figure cannot walk into.
bool Planted(const Simulation& sim, int t, StickFigure& figure, int point)
{
	float x = PointX(figure, point);
	float y = PointY(figure, point);
	// The field test comes first so that the casts and EvalMove only see pixels of the field; a
	// foot beyond the edge is never planted.
	return InField(x, y) && sim.EvalMove(t, int(x), int(y)) == 0;
}

struct Vector
{
	float x, y;
};

// [section] the frame's steps
void DropRing(Simulation& sim, int x, int y, int element)
{
	// Four runs of four pixels close the border of a 5 × 5 square with each corner used once.
	// Around (100, 100) the top run covers x 98 to 101 and the right run y 98 to 101, while the
	// bottom and left runs start at 99.
	for (int k = 0; k < RING_SIDE; k++)
	{
		sim.CreatePart(-1, x - 2 + k, y - 2, element);
		sim.CreatePart(-1, x - 1 + k, y + 2, element);
		sim.CreatePart(-1, x - 2, y - 1 + k, element);
		sim.CreatePart(-1, x + 2, y - 2 + k, element);
	}
}

Vector GravityAt(const Simulation& sim, const Particle& self)
{
	Vector g{0.0f, 1.0f};
	if (sim.gravityMode == GRAVITY_OFF)
	{
		g = {0.0f, 0.0f};
	}
	else if (sim.gravityMode == GRAVITY_RADIAL)
	{
		float dx = self.x - FIELD_CENTRE_X;
		float dy = self.y - FIELD_CENTRE_Y;
		float distance = std::hypot(dx, dy);
		// The divisor is negative away from the centre, which turns the vector inwards: 100 pixels
		// to the right gives about -1 in x. At the centre itself the softening makes it 0 / 0.01 =
		// 0.
		g = {dx / (RADIAL_SOFTENING - distance), dy / (RADIAL_SOFTENING - distance)};
	}
	int cellX = int(self.x) / CELL;
	int cellY = int(self.y) / CELL;
	// The field's own gravity is added in every mode, so a figure can have a direction of fall
	// even with gravity switched off.
	g.x += sim.gravityFieldX[cellY][cellX];
	g.y += sim.gravityFieldY[cellY][cellX];
	return g;
}

// Gravity's direction, or against the motion when there is no gravity, and the two thrusts that go with it.
struct Down
{
	Vector direction;
	float headThrust, footThrust;
};

Down DownDirection(Vector g, const Particle& self)
{
	// The threshold also keeps the division below away from a zero length.
	if (std::max(std::fabs(g.x), std::fabs(g.y)) >= NEGLIGIBLE)
	{
		float length = std::hypot(g.x, g.y);
		return {{g.x / length, g.y / length}, 0.3f, 0.45f};
	}
	if (std::max(std::fabs(self.vx), std::fabs(self.vy)) >= NEGLIGIBLE)
	{
		float length = std::hypot(self.vx, self.vy);
		// Down points against the motion, so the upward thrust, which is subtracted along it,
		// speeds the figure on in the direction it already drifts.
		return {{-self.vx / length, -self.vy / length}, 0.35f, 0.15f};
	}
	return {{0.0f, 1.0f}, 0.35f, 0.15f};
}

// Velocity is implied by the last two positions: at 10, before that at 9, with an acceleration of
// 1, a point moves to 20 - 9 + 0.81 = 11.81. Gravity pulls on the feet alone; the knees follow
// through PullSprings.
void StepLegs(StickFigure& figure, Vector g)
{
	for (int point = 0; point < 4; point++)
	{
		bool foot = point == FIRST_FOOT || point == SECOND_FOOT;
		float ax = AccelX(figure, point) + (foot ? g.x : 0.0f);
		float ay = AccelY(figure, point) + (foot ? g.y : 0.0f);
		float x = PointX(figure, point);
		float y = PointY(figure, point);
		PointX(figure, point) = 2.0f * x - PreviousX(figure, point) + LEG_DAMPING * ax;
		PointY(figure, point) = 2.0f * y - PreviousY(figure, point) + LEG_DAMPING * ay;
		PreviousX(figure, point) = x;
		PreviousY(figure, point) = y;
	}
	// Pending pushes act once. Whatever Walk, SpreadLegs and the touches add later in the frame
	// waits for the next step.
	std::fill(std::begin(figure.jointAccel), std::end(figure.jointAccel), 0.0f);
}

// Rocket exhaust: plasma at the point, thrown off with the head's velocity and the given push, living longer.
void Exhaust(Simulation& sim, float x, float y, const Particle& self, Vector push, int extraLife)
{
	// The new plasma can fail to appear, for instance where the pixel is taken; the thrust has
	// been applied by then and does not depend on it.
	int n = sim.CreatePart(-1, TruncateToInt(x), TruncateToInt(y), PT_PLSM);
	if (n < 0)
	{
		return;
	}
	sim.parts[n].vx = self.vx + push.x;
	sim.parts[n].vy = self.vy + push.y;
	sim.parts[n].life += extraLife;
}

void ExhaustAtFoot(Simulation& sim, StickFigure& figure, int foot, const Particle& self, Vector push)
{
	Exhaust(sim, PointX(figure, foot), PointY(figure, foot), self, push, SIDE_EXHAUST_LIFE);
}

void PushFeet(StickFigure& figure, float x, float y)
{
	for (int foot : {FIRST_FOOT, SECOND_FOOT})
	{
		AccelX(figure, foot) += x;
		AccelY(figure, foot) += y;
	}
}

void Walk(Simulation& sim, StickFigure& figure, Particle& self, int t, Vector g, const Down& down)
{
	Vector gd = down.direction;
	// The reference point lies one gravity length to the left of the feet's middle. With gravity
	// (0, 1) and feet at x 10 and 14 it is at 11, so the squared distances are 1 and 9. Walking
	// left then moves the second foot and walking right the first: the trailing foot in both
	// cases.
	float middleX = (PointX(figure, FIRST_FOOT) + PointX(figure, SECOND_FOOT)) / 2.0f - g.y;
	float middleY = (PointY(figure, FIRST_FOOT) + PointY(figure, SECOND_FOOT)) / 2.0f + g.x;
	double toFirst = Squared(PointX(figure, FIRST_FOOT) - middleX, PointY(figure, FIRST_FOOT) - middleY);
	double toSecond = Squared(PointX(figure, SECOND_FOOT) - middleX, PointY(figure, SECOND_FOOT) - middleY);
	bool rocketBoots = figure.rocketBoots == 1;

	if (figure.controls & CONTROL_LEFT)
	{
		int stepping = toFirst > toSecond ? FIRST_FOOT : SECOND_FOOT;
		if (Planted(sim, t, figure, stepping))
		{
			// These assignments replace pending acceleration instead of adding to it. With gravity
			// (0, 1) the knee gets (-1, 0) and the stepping foot (-3, -3), which is left and up.
			AccelX(figure, FIRST_KNEE) = -g.y;
			AccelY(figure, FIRST_KNEE) = g.x;
			AccelX(figure, stepping) = -3.0f * g.y - 3.0f * g.x;
			AccelY(figure, stepping) = 3.0f * g.x - 3.0f * g.y;
		}
		else if (rocketBoots)
		{
			// Boots push sideways only when the stepping foot has no ground. With down at (0, 1)
			// the head gains -0.35 in x while the exhaust is thrown the other way at +25.
			self.vx += SIDE_THRUST * -gd.y;
			self.vy += SIDE_THRUST * gd.x;
			PushFeet(figure, SIDE_FOOT_THRUST * -gd.y, SIDE_FOOT_THRUST * gd.x);
			Vector push{SIDE_EXHAUST_SPEED * gd.y, SIDE_EXHAUST_SPEED * -gd.x};
			ExhaustAtFoot(sim, figure, FIRST_FOOT, self, push);
			// With both keys held each foot fires for one direction only, the first for left and
			// the second for right.
			if (!(figure.controls & CONTROL_RIGHT))
			{
				ExhaustAtFoot(sim, figure, SECOND_FOOT, self, push);
			}
		}
	}
	if (figure.controls & CONTROL_RIGHT)
	{
		int stepping = toSecond > toFirst ? FIRST_FOOT : SECOND_FOOT;
		if (Planted(sim, t, figure, stepping))
		{
			// The mirror image of the step to the left: gravity (0, 1) gives the knee (1, 0) and
			// the foot (3, -3).
			AccelX(figure, FIRST_KNEE) = g.y;
			AccelY(figure, FIRST_KNEE) = -g.x;
			AccelX(figure, stepping) = 3.0f * g.y - 3.0f * g.x;
			AccelY(figure, stepping) = -3.0f * g.x - 3.0f * g.y;
		}
		else if (rocketBoots)
		{
			self.vx += SIDE_THRUST * gd.y;
			self.vy += SIDE_THRUST * -gd.x;
			PushFeet(figure, SIDE_FOOT_THRUST * gd.y, SIDE_FOOT_THRUST * -gd.x);
			Vector push{SIDE_EXHAUST_SPEED * -gd.y, SIDE_EXHAUST_SPEED * gd.x};
			if (!(figure.controls & CONTROL_LEFT))
			{
				ExhaustAtFoot(sim, figure, FIRST_FOOT, self, push);
			}
			ExhaustAtFoot(sim, figure, SECOND_FOOT, self, push);
		}
	}
	if (rocketBoots)
	{
		// Both direction keys together brake. This must follow the two branches above, so that it
		// halves the velocity they changed and discards the pushes they gave the feet.
		if ((figure.controls & (CONTROL_LEFT | CONTROL_RIGHT)) == (CONTROL_LEFT | CONTROL_RIGHT))
		{
			self.vx *= BRAKE;
			self.vy *= BRAKE;
			for (int foot : {FIRST_FOOT, SECOND_FOOT})
			{
				AccelX(figure, foot) = 0.0f;
				AccelY(figure, foot) = 0.0f;
			}
		}
		if (figure.controls & CONTROL_UP)
		{
			// Thrust needs no ground under the feet and repeats in each frame the key is held,
			// unlike the jump below.
			self.vx -= down.headThrust * gd.x;
			self.vy -= down.headThrust * gd.y;
			PushFeet(figure, -down.footThrust * gd.x, -down.footThrust * gd.y);
			Vector push{UP_EXHAUST_SPEED * gd.x, UP_EXHAUST_SPEED * gd.y};
			for (int foot : {FIRST_FOOT, SECOND_FOOT})
			{
				Exhaust(sim, PointX(figure, foot), PointY(figure, foot) + 1.0f, self, push, UP_EXHAUST_LIFE);
			}
		}
		// Boots replace the jump, so the planted-foot test below is for figures without them.
		return;
	}
	if ((figure.controls & CONTROL_UP) &&
		(Planted(sim, t, figure, FIRST_FOOT) || Planted(sim, t, figure, SECOND_FOOT)))
	{
		// Uses gravity itself and not its direction, so the jump grows with the pull: gravity (0,
		// 1) takes 4 from vy, and without gravity nothing happens.
		self.vx -= JUMP * g.x;
		self.vy -= JUMP * g.y;
		PushFeet(figure, -g.x, -g.y);
	}
}

void TouchDetectorWalls(Simulation& sim, StickFigure& figure)
{
	for (int foot : {FIRST_FOOT, SECOND_FOOT})
	{
		float x = PointX(figure, foot);
		float y = PointY(figure, foot);
		int cellX = Rounded(x) / CELL;
		int cellY = Rounded(y) / CELL;
		// Nothing holds the feet inside the field, so the cell is checked before the wall map is
		// read.
		if (cellX >= 0 && cellX < XCELLS && cellY >= 0 && cellY < YCELLS && sim.wallMap[cellY][cellX] == WL_DTECT)
		{
			sim.ElectrifyWalls(TruncateToInt(x) / CELL, TruncateToInt(y) / CELL);
		}
	}
}

// The weaker the figure, the harder the hit: 100 drops to 99, but 50 drops by 26 to 24. Health
// above 100 loses a tenth instead, so 200 becomes 180.
void TakeNeutron(Particle& self)
{
	if (self.life > FULL_HEALTH)
	{
		self.life = TruncateToInt(float(self.life) * NEUTRON_DAMAGE_FACTOR);
		return;
	}
	self.life -= (NEUTRON_DAMAGE_BASE - self.life) / 2;
}

void ApplyWall(StickFigure& figure, int wall)
{
	// Fan and boots are switches that outlast the contact: other walls leave them alone, and no
	// wall here takes the fan away.
	switch (wall)
	{
	case WL_FAN:
		figure.fan = 1;
		break;
	case WL_EHOLE:
		figure.rocketBoots = 0;
		break;
	case WL_GRVTY:
		figure.rocketBoots = 1;
		break;
	default:
		break;
	}
}

// The 5 × 5 square around the figure, row 0 of the field excepted. True when the figure was removed.
bool Touch(Simulation& sim, StickFigure& figure, int i, int x, int y)
{
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int cx = x + rx;
			int cy = y + ry;
			if ((!rx && !ry) || cx < 0 || cx >= XRES || cy < 1 || cy >= YRES)
			{
				continue;
			}
			// The energy particle is looked at only where no ordinary particle covers it.
			uint32_t entry = sim.pmap[cy][cx] ? sim.pmap[cy][cx] : sim.photons[cy][cx];
			int wall = sim.wallMap[cy / CELL][cx / CELL];
			// Walls count even without a particle, so a cell is passed over only when it has
			// neither a particle nor a wall that matters.
			if (!entry && wall == WL_ERASE)
			{
				continue;
			}
			int touched = PmapType(entry);
			if (entry)
			{
				Element_STKM::setEmittedElement(sim, figure, touched);
				Particle& self = sim.parts[i];
				if (touched == PT_PLNT && self.life < FULL_HEALTH)
				{
					// Capped at full health, so 97 becomes 100. A figure at 100 or more leaves the
					// plant standing.
					self.life = std::min(self.life + PLANT_HEALING, FULL_HEALTH);
					sim.KillPart(PmapIndex(entry));
				}
				if (touched == PT_NEUT)
				{
					TakeNeutron(self);
					sim.KillPart(PmapIndex(entry));
				}
			}
			ApplyWall(figure, wall);
			// Portals are the only particles handed on at this reach; sparks, heat, voids and the
			// rest act through the feet in TouchWithFeet.
			if (entry && touched == PT_PRTI)
			{
				Element_STKM::interactWithCell(&sim, figure, i, cx, cy);
			}
			// Entering a portal kills particle i, so the scan must stop before it touches the
			// emptied slot again.
			if (!sim.parts[i].type)
			{
				return true;
			}
		}
	}
	return false;
}

bool IsSolidParticleAt(const Simulation& sim, int x, int y)
{
	if (!Simulation::InBounds(x, y) || !sim.pmap[y][x])
	{
		return false;
	}
	return sim.elements[PmapType(sim.pmap[y][x])].Properties & TYPE_SOLID;
}

void AddPressure(Simulation& sim, int cellX, int cellY)
{
	if (cellX >= 0 && cellX < XCELLS && cellY >= 0 && cellY < YCELLS)
	{
		sim.pressureMap[cellY][cellX] += GUST_PRESSURE;
	}
}

// A fan-wearing figure blows a 9 × 9 gust centred two facing offsets from its head.
void Blow(Simulation& sim, int ax, int ay, int facing)
{
	// Each of the 81 pixels adds pressure to its own cell and to the next ones right, below and
	// diagonal, so overlapping pixels pile up. Well inside the field the whole gust adds 81 × 4 ×
	// 0.03 = 9.72.
	for (int j = -GUST_REACH; j <= GUST_REACH; j++)
	{
		for (int row = ay - GUST_REACH; row <= ay + GUST_REACH; row++)
		{
			int column = ax + facing + j;
			int cellX = column / CELL;
			int cellY = row / CELL;
			bool below = row <= GUST_LAST_ROW;
			bool right = column <= GUST_LAST_COLUMN;
			AddPressure(sim, cellX, cellY);
			if (below)
			{
				AddPressure(sim, cellX, cellY + 1);
			}
			if (right)
			{
				AddPressure(sim, cellX + 1, cellY);
			}
			if (below && right)
			{
				AddPressure(sim, cellX + 1, cellY + 1);
			}
		}
	}
}

// Gives -1 for left, 1 for right, and 0 when neither or both bits are set. It reads lastControls,
// so the facing survives the release of the keys.
int FacingStep(const StickFigure& figure)
{
	return ((figure.lastControls & CONTROL_RIGHT) ? 1 : 0) - ((figure.lastControls & CONTROL_LEFT) ? 1 : 0);
}

void LaunchLightning(Particle& bolt, const StickFigure& figure, Vector g, RandomGenerator& random)
{
	double angle;
	if (g.x == 0.0f && g.y == 0.0f)
	{
		angle = random.Between(0, 359);
	}
	else
	{
		// With x passed first, the angle is measured from straight down: gravity (0, 1) gives 0
		// and (1, 0) gives 90. Facing left then turns it by 180.
		angle = std::atan2(double(g.x), double(g.y)) * DEGREES_PER_RADIAN;
	}
	if (figure.lastControls & CONTROL_LEFT)
	{
		angle += 180.0;
	}
	if (angle > 360.0)
	{
		angle -= 360.0;
	}
	if (angle < 0.0)
	{
		angle += 360.0;
	}
	// The two corrections above leave 0 to 360: a random 300 turned left becomes 480 and then 120,
	// while -90 becomes 270.
	bolt.tmp = int(angle);
	bolt.life = random.Between(0, LIGHTNING_LIFE_SPREAD) + LIGHTNING_LIFE_MIN;
	bolt.tmp2 = 1;
	// Life runs from 14 to 21, so the temperature lies between 560 and 840.
	bolt.temp = float(bolt.life * 100) * LIGHTNING_TEMPERATURE_PER_LIFE;
}

void Emit(Simulation& sim, StickFigure& figure, Particle& self, int ax, int ay, Vector g, RandomGenerator& random)
{
	int n = sim.CreatePart(-1, ax, ay, figure.emitElement);
	if (n < 0)
	{
		return;
	}
	// Reset only after a particle was made, so a blocked lightning shot may be tried again in the
	// next frame.
	figure.framesSinceEmit = 0;
	Particle& made = sim.parts[n];
	int facing = FacingStep(figure);
	switch (figure.emitElement)
	{
	case PT_PHOT:
	{
		// One draw in three is 0, and that photon is removed again; the others travel at 3.
		int speed = std::abs(random.Between(-1, 1)) * PHOTON_SPEED;
		if (!speed)
		{
			sim.KillPart(n);
			return;
		}
		made.vy = 0.0f;
		// Without a facing bit the photon goes right.
		made.vx = float((figure.lastControls & (CONTROL_LEFT | CONTROL_RIGHT)) ? speed * facing : speed);
		return;
	}
	case PT_LIGH:
		LaunchLightning(made, figure, g, random);
		return;
	default:
	{
		// Facing both ways gives no sideways throw: the two facing bits cancel.
		float k = float(EMISSION_SPEED * facing);
		// The throw is across gravity: with (0, 1) and facing right, vx gains 5 and vy is
		// unchanged. An element of weight 100 that started at rest then pushes the figure back by
		// 100 × 0.001 × 5 = 0.5, in x alone.
		made.vx += g.y * k;
		made.vy -= g.x * k;
		self.vx = self.vx - float(sim.elements[figure.emitElement].Weight) * RECOIL_PER_WEIGHT * made.vx;
		return;
	}
	}
}

void Act(Simulation& sim, StickFigure& figure, Particle& self, int x, int y, Vector g, RandomGenerator& random)
{
	int facing = FacingStep(figure) * FACING_OFFSET;
	int ax = x + facing;
	// The spot is 1 or 3 pixels above the head at random, and 4 or 6 while no direction key has
	// yet left its mark in lastControls.
	int ay = (figure.lastControls ? y : y - UNSTEERED_RAISE) - (2 * random.Between(0, 1) + 1);
	// Anything solid in front is sparked instead, ahead of both the fan and the emission.
	if (IsSolidParticleAt(sim, ax, ay))
	{
		sim.CreatePart(-1, ax, ay, PT_SPRK);
		figure.framesSinceEmit = 0;
		return;
	}
	if (figure.fan == 1)
	{
		Blow(sim, ax, ay, facing);
		return;
	}
	// The counter was already raised in this frame, so lightning comes again once it reaches 30.
	if (figure.emitElement == PT_LIGH && figure.framesSinceEmit <= LIGHTNING_INTERVAL)
	{
		return;
	}
	Emit(sim, figure, self, ax, ay, g, random);
}

// Each foot is held at its leg's length from its knee and each knee at the thigh's length from the head; the head
// takes the thighs' reaction as velocity.
void PullSprings(StickFigure& figure, Particle& self)
{
	for (int knee : {FIRST_KNEE, SECOND_KNEE})
	{
		// Relies on the order of the points: knee 0 has foot 1 and knee 2 has foot 3.
		int foot = knee + 1;
		float kneeX = PointX(figure, knee);
		float kneeY = PointY(figure, knee);
		float footX = PointX(figure, foot);
		float footY = PointY(figure, foot);
		// Zero at the rest length and negative when stretched: a squared distance of 75 gives 25 /
		// 100 - 0.5 = -0.25, which draws the foot a quarter of the way to the knee. The knee is
		// then moved using the foot's new place.
		double k = FOOT_REST / (Squared(kneeX - footX, kneeY - footY) + FOOT_REST) - 0.5;
		PointX(figure, foot) = float(footX + double(footX - kneeX) * k);
		PointY(figure, foot) = float(footY + double(footY - kneeY) * k);
		PointX(figure, knee) = float(kneeX + double(kneeX - PointX(figure, foot)) * k);
		PointY(figure, knee) = float(kneeY + double(kneeY - PointY(figure, foot)) * k);
	}
	float px = self.x;
	float py = self.y;
	// The reactions of both thighs are summed before being written back. The head's position is
	// not changed here, so both knees are measured against the same point.
	double headX = self.vx;
	double headY = self.vy;
	for (int knee : {FIRST_KNEE, SECOND_KNEE})
	{
		float kneeX = PointX(figure, knee);
		float kneeY = PointY(figure, knee);
		double k = KNEE_REST / (Squared(kneeX - px, kneeY - py) + KNEE_REST) - 0.5;
		PointX(figure, knee) = float(kneeX + double(kneeX - px) * k);
		PointY(figure, knee) = float(kneeY + double(kneeY - py) * k);
		headX += double(px - kneeX) * k;
		headY += double(py - kneeY) * k;
	}
	self.vx = float(headX);
	self.vy = float(headY);
}

// Runs after the springs, which may have pulled a foot into something. The previous position is
// where the foot was before StepLegs, and restoring it also stops the foot, as both positions are
// then equal.
void HoldBlockedFeet(const Simulation& sim, StickFigure& figure, int t)
{
	for (int foot : {FIRST_FOOT, SECOND_FOOT})
	{
		if (Planted(sim, t, figure, foot))
		{
			PointX(figure, foot) = PreviousX(figure, foot);
			PointY(figure, foot) = PreviousY(figure, foot);
		}
	}
}

// Feet and knees that come too close are pushed apart across gravity.
void SpreadLegs(StickFigure& figure, Vector g)
{
	// Without gravity there is no sideways direction, and the length below would be a zero
	// divisor.
	if (g.x == 0.0f && g.y == 0.0f)
	{
		return;
	}
	double length = std::hypot(double(-g.y), double(g.x));
	// Gravity (0, 1) gives b = -0.2 and a = 0, so the first point is pushed right by 0.2 and the
	// second left by as much. The push takes effect in the next StepLegs.
	double b = -CROWDING_PUSH * g.y / length;
	double a = CROWDING_PUSH * g.x / length;
	for (int first : {FIRST_FOOT, FIRST_KNEE})
	{
		int second = first + 2;
		float dx = PointX(figure, first) - PointX(figure, second);
		float dy = PointY(figure, first) - PointY(figure, second);
		if (Squared(dx, dy) < CROWDING_DISTANCE)
		{
			AccelX(figure, first) = float(AccelX(figure, first) - b);
			AccelY(figure, first) = float(AccelY(figure, first) - a);
			AccelX(figure, second) = float(AccelX(figure, second) + b);
			AccelY(figure, second) = float(AccelY(figure, second) + a);
		}
	}
}

void TouchWithFeet(Simulation& sim, StickFigure& figure, int i)
{
	// Each foot reaches two rows in one column: y = 50.7 touches rows 51 and 50, whereas 50.3
	// touches row 50 twice and takes its effects twice. If one call removes the figure, the later
	// calls return at once.
	int firstX = Rounded(PointX(figure, FIRST_FOOT));
	int secondX = Rounded(PointX(figure, SECOND_FOOT));
	Element_STKM::interactWithCell(&sim, figure, i, firstX, Rounded(PointY(figure, FIRST_FOOT)));
	Element_STKM::interactWithCell(&sim, figure, i, secondX, Rounded(PointY(figure, SECOND_FOOT)));
	Element_STKM::interactWithCell(&sim, figure, i, firstX, TruncateToInt(PointY(figure, FIRST_FOOT)));
	Element_STKM::interactWithCell(&sim, figure, i, secondX, TruncateToInt(PointY(figure, SECOND_FOOT)));
}

// [section] touched cells
void EnterPortal(Simulation& sim, StickFigure& figure, int i, Particle& portal)
{
	// One channel per 100 degrees: 295.15 gives 222 × 0.01 + 1 = 3.22, so channel 3. Extreme
	// temperatures end in the first or last channel.
	int channel = TruncateToInt((portal.temp - 73.15f) * 0.01f + 1.0f);
	channel = std::clamp(channel, 0, LAST_CHANNEL);
	portal.tmp = channel;
	Particle* places = sim.portalParticles[channel][PORTAL_ENTRY_DIRECTION];
	Particle* free = std::find_if(places, places + PORTAL_SLOTS, [](const Particle& place) { return !place.type; });
	// A full channel leaves the figure where it is, unharmed by the portal.
	if (free == places + PORTAL_SLOTS)
	{
		return;
	}
	*free = sim.parts[i];
	// Only after the copy, which is all that remains of the figure; the type test below reads the
	// copy for the same reason.
	sim.KillPart(i);
	// The figure waits in the portal: it may not be drawn again, and a fighter keeps its slot.
	figure.present = 1;
	if (free->type == PT_FIGH)
	{
		sim.fighterCount++;
	}
}

// A void spares a figure only when its ctype names the figure's element and the void is not set to invert.
bool SparedByVoid(const Particle& hole, int t)
{
	// A ctype of 0 spares nobody. With bit 0 of tmp clear, a void naming another element spares
	// the figure and one naming its own takes it; with the bit set, it is the other way round.
	return hole.ctype != 0 && (hole.ctype == t) == bool(hole.tmp & 1);
}
}

int Element_STKM::stickmanRun(StickFigure& figure, Simulation* sim, int i, int x, int y, int, int, Particle* parts,
	PositionMapRows)
{
	Particle& self = parts[i];
	int t = self.type;
	// A ctype set on the particle from outside becomes the emitted element, unless the figure
	// wears a fan. The range test comes before the table lookup.
	if (!figure.fan && self.ctype > 0 && self.ctype < PT_NUM && sim->elements[self.ctype].Enabled)
	{
		setEmittedElement(*sim, figure, self.ctype);
	}
	figure.framesSinceEmit++;

	// Below 243 the figure loses one health a frame and does not warm up; from there to 309.6 it
	// gains one degree a frame.
	if (self.temp < COLD_LIMIT)
	{
		self.life--;
	}
	else if (self.temp < BODY_TEMPERATURE)
	{
		self.temp += 1.0f;
	}
	// Tested before this frame's touches, so damage from them kills in the next frame. The fan
	// also protects against crushing pressure.
	if (self.life < 1 || (sim->pressureMap[y / CELL][x / CELL] >= CRUSHING_PRESSURE && !figure.fan))
	{
		DropRing(*sim, x, y, figure.emitElement);
		sim->KillPart(i);
		return 1;
	}

	Vector g = GravityAt(*sim, self);
	Down down = DownDirection(g, self);
	// The head is driven against gravity while the feet are pulled along it, and the springs
	// between them keep the figure upright.
	self.vx -= LIFT * g.x;
	self.vy -= LIFT * g.y;
	StepLegs(figure, g);
	Walk(*sim, figure, self, t, g, down);
	TouchDetectorWalls(*sim, figure);
	if (Touch(*sim, figure, i, x, y))
	{
		return 1;
	}
	RandomGenerator& random = RandomGenerator::Instance();
	if (figure.controls & CONTROL_ACTION)
	{
		Act(*sim, figure, self, x, y, g, random);
	}
	// The order matters: springs move the feet, blocked feet are put back, and only then are
	// distances and touched cells taken from the final positions.
	PullSprings(figure, self);
	HoldBlockedFeet(*sim, figure, t);
	SpreadLegs(figure, g);
	TouchWithFeet(*sim, figure, i);
	// A foot may have met a portal, black hole or void; without this test the line below would
	// write into a removed particle.
	if (!self.type)
	{
		return 1;
	}
	self.ctype = figure.emitElement;
	return 0;
}

void Element_STKM::interactWithCell(Simulation* sim, StickFigure& figure, int i, int cx, int cy)
{
	// The type test lets callers make several calls in a row without checking whether an earlier
	// one removed the figure.
	if (!Simulation::InBounds(cx, cy) || !sim->parts[i].type || !sim->pmap[cy][cx])
	{
		return;
	}
	Particle& self = sim->parts[i];
	uint32_t entry = sim->pmap[cy][cx];
	int touched = PmapType(entry);
	Particle& other = sim->parts[PmapIndex(entry)];
	const Element& element = sim->elements[touched];
	bool emitsLightning = figure.emitElement == PT_LIGH;

	if (touched == PT_SPRK && !emitsLightning)
	{
		// Takes 32 to 51, so a figure at full health survives one spark, and two can be enough to
		// kill it.
		self.life -= RandomGenerator::Instance().Between(SPARK_DAMAGE_MIN, SPARK_DAMAGE_MAX);
	}
	if (element.HeatConduct && !(touched == PT_HSWC && other.life != POWERED_ON))
	{
		// Emitting lightning protects against heat but not against cold.
		bool harmful = (other.temp >= HOT_LIMIT && !emitsLightning) || other.temp <= COLD_LIMIT;
		// Boots make plasma harmless, which is what their own exhaust consists of.
		if (harmful && !(figure.rocketBoots == 1 && touched == PT_PLSM))
		{
			self.life -= HEAT_DAMAGE;
			AccelY(figure, FIRST_FOOT) -= 1.0f;
		}
	}
	if (element.Properties & PROP_DEADLY)
	{
		// The losses add up: a neighbour that is hot, deadly and radioactive costs 2, 1 and 1 in a
		// single call.
		self.life -= touched == PT_ACID ? ACID_DAMAGE : 1;
	}
	if (element.Properties & PROP_RADIOACTIVE)
	{
		self.life -= 1;
	}
	if (touched == PT_PRTI)
	{
		EnterPortal(*sim, figure, i, other);
		return;
	}
	if (touched == PT_BHOL || touched == PT_NBHL)
	{
		if (!sim->legacyEnable)
		{
			// The hole takes up half the figure's temperature: at 300 it rises to 455 from a
			// figure at 310. This is read before the figure is killed.
			other.temp = ClampFloat(other.temp + 0.5f * self.temp, MIN_TEMP, MAX_TEMP);
		}
		sim->KillPart(i);
		return;
	}
	// PVOD acts only while powered, at life 10, whereas VOID needs no power.
	if ((touched == PT_VOID || (touched == PT_PVOD && other.life == POWERED_ON)) && !SparedByVoid(other, self.type))
	{
		sim->KillPart(i);
	}
}

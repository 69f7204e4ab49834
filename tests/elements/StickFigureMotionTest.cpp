// Tests of a stick figure's frame: health and warmth, death, the legs, walking, jumping and flight, what it touches,
// what it emits, and what a touched cell does to it.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "../simulation/FrameTestSupport.h"
#include "MatterDraws.h"
#include "simulation/WallType.h"
#include "simulation/elements/STKM.h"

namespace
{
namespace support = test::element;
using test::matter::InstallWhere;

// The default pixel of the head; the leg points in the tests are given relative to it.
constexpr int X = 100;
constexpr int Y = 100;
constexpr int GRAVITY_DOWN = 0;
constexpr int GRAVITY_OFF = 1;
constexpr int GRAVITY_RADIAL = 2;
// The point numbers index the figure's joints, four floats to a point, and its jointAccel, two
// floats to a point.
constexpr int FIRST_KNEE = 0;
constexpr int FIRST_FOOT = 1;
constexpr int SECOND_KNEE = 2;
constexpr int SECOND_FOOT = 3;
// An id without a fixed meaning here: each test that uses it first defines it with the properties
// it needs.
constexpr int TEST_ELEMENT = 300;

// The position is written to both pairs of the point's four floats. With no difference between the
// pairs the point starts at rest, which tests of exact leg positions need.
void SetPoint(StickFigure& figure, int point, float x, float y)
{
	float* joint = &figure.joints[4 * point];
	joint[0] = x;
	joint[1] = y;
	joint[2] = x;
	joint[3] = y;
}

// Knees at the thigh's length of 6 beside the head at (X, Y) and feet at the leg's length of 5 below them: no spring
// pulls.
void SetRestingPose(StickFigure& figure)
{
	SetPoint(figure, FIRST_KNEE, X - 6, Y);
	SetPoint(figure, FIRST_FOOT, X - 6, Y + 5);
	SetPoint(figure, SECOND_KNEE, X + 6, Y);
	SetPoint(figure, SECOND_FOOT, X + 6, Y + 5);
}

// The first player's figure at a pixel, run straight through its routine so that its result is seen.
class Figure : public testing::Test
{
protected:
	void SetUp() override
	{
		// Without gravity a figure in its resting pose stays put, so one test can run it several
		// times from the same place.
		sim->gravityMode = GRAVITY_OFF;
	}

	// The record in sim->player belongs to the created particle, so it is adjusted afterwards.
	// Sand as the emitted element gives tests a known material to count.
	int Make(int x = X, int y = Y)
	{
		figure = support::Place(*sim, PT_STKM, x, y);
		sim->player.emitElement = PT_SAND;
		return figure;
	}

	// Looks the particle up anew on each call, because several tests replace the simulation; a
	// reference kept across such a replacement would dangle.
	Particle& Self()
	{
		return sim->parts[figure];
	}

	StickFigure& Record()
	{
		return sim->player;
	}

	// Returns the routine's own result: 1 when the figure died in this frame, 0 when it goes on.
	int Run()
	{
		return support::RunUpdate(*sim, figure, [](Simulation* s, int i, int x, int y, int e, int nt, Particle* parts,
													PositionMapRows pmap) {
			return Element_STKM::stickmanRun(s->player, s, i, x, y, e, nt, parts, pmap);
		});
	}

	// The leading :: in the body is required: this member hides the free function of the same
	// name, and an unqualified call would not reach it.
	void SetPoint(int point, float x, float y)
	{
		::SetPoint(Record(), point, x, y);
	}

	float PointX(int point)
	{
		return Record().joints[4 * point];
	}

	float PointY(int point)
	{
		return Record().joints[4 * point + 1];
	}

	void RestingPose()
	{
		SetRestingPose(Record());
	}

	// A 3 × 3 block of DMND around a pixel: solid ground that no rule of the figure changes.
	void Ground(int x, int y)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				// The centre pixel is filled too, so a foot placed exactly at (x, y) is inside the
				// solid.
				sim->CreatePart(-1, x + dx, y + dy, PT_DMND);
			}
		}
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	int figure = -1;
};

// Below some point between 240 and 243 the figure loses 1 health and is not warmed. From 243 up it
// warms by 1 a frame until 309.6, and a body hotter than that is left alone.
TEST_F(Figure, ColdHurtsAndTheBodyWarmsItself)
{
	struct Case
	{
		float temperature;
		int life;
		float afterTemperature;
		int afterLife;
	} cases[] = {
		{ 240.0f, 50, 240.0f, 49 },
		{ 243.0f, 50, 244.0f, 50 },
		{ 300.0f, 50, 301.0f, 50 },
		{ 309.5f, 50, 310.5f, 50 },
		{ 309.6f, 50, 309.6f, 50 },
		{ 500.0f, 50, 500.0f, 50 },
	};
	Make();
	RestingPose();
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.temperature);
		// One figure serves all cases, so temperature and life are both set anew before each run.
		Self().temp = c.temperature;
		Self().life = c.life;
		EXPECT_EQ(Run(), 0);
		EXPECT_EQ(Self().temp, c.afterTemperature);
		EXPECT_EQ(Self().life, c.afterLife);
	}
}

TEST_F(Figure, DyingDropsARingOfItsElement)
{
	struct Case
	{
		const char* name;
		int life;
		float pressure;
		int fan;
		bool dies;
	} cases[] = {
		{ "no health", 0, 0.0f, 0, true },
		{ "crushed", 100, 4.5f, 0, true },
		{ "just below crushing", 100, 4.49f, 0, false },
		{ "fan", 100, 9.0f, 1, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		sim = test::MakeSimulation();
		// The new simulation does not go through SetUp, so gravity has to be switched off again by
		// hand.
		sim->gravityMode = GRAVITY_OFF;
		Make();
		RestingPose();
		Self().life = c.life;
		Record().fan = c.fan;
		// Crushing begins at exactly 4.5, as the neighbouring case at 4.49 shows; with a fan even
		// 9 is survived.
		sim->pressureMap[Y / CELL][X / CELL] = c.pressure;
		EXPECT_EQ(Run(), c.dies ? 1 : 0);
		EXPECT_EQ(Self().type, c.dies ? 0 : PT_STKM);
		EXPECT_EQ(Record().present, c.dies ? 0 : 1);
		// The ring is the border of a 5 × 5 square: 25 - 9 = 16 particles.
		EXPECT_EQ(support::CountOf(*sim, PT_SAND), c.dies ? 16 : 0);
		if (!c.dies)
		{
			continue;
		}
		for (int dx = -2; dx <= 2; dx++)
		{
			for (int dy = -2; dy <= 2; dy++)
			{
				bool ring = std::abs(dx) == 2 || std::abs(dy) == 2;
				// Parsed as (dx || dy) ? 0 : PT_SPAWN. The eight cells between centre and ring
				// stay empty, and the figure's own pixel shows PT_SPAWN once the figure is gone.
				int inside = dx || dy ? 0 : PT_SPAWN;
				EXPECT_EQ(support::TypeAt(*sim, X + dx, Y + dy), ring ? PT_SAND : inside) << dx << ", " << dy;
			}
		}
	}
}

// Comparisons are exact on purpose: at rest length a spring's factor is 25 / (25 + 25) - 0.5 = 0,
// so not even a rounding error should appear.
TEST_F(Figure, AtRestLengthsInZeroGravityNothingMoves)
{
	Make();
	RestingPose();
	EXPECT_EQ(Run(), 0);
	const float expected[4][2] = { { X - 6, Y }, { X - 6, Y + 5 }, { X + 6, Y }, { X + 6, Y + 5 } };
	for (int point = 0; point < 4; point++)
	{
		EXPECT_EQ(PointX(point), expected[point][0]) << point;
		EXPECT_EQ(PointY(point), expected[point][1]) << point;
	}
	EXPECT_EQ(Self().vx, 0.0f);
	EXPECT_EQ(Self().vy, 0.0f);
	EXPECT_EQ(Self().ctype, PT_SAND) << "the ctype shows the emitted element";
}

// A foot 10 from its knee is pulled to 7 (k = 25 / 125 - 0.5 = -0.3); the knee follows by 0.3 of the new gap.
TEST_F(Figure, AStretchedLegIsPulledTogether)
{
	Make();
	RestingPose();
	// Only the first leg is stretched. The second keeps its length of 5 and serves as the control
	// that must not move.
	SetPoint(FIRST_FOOT, X - 6, Y + 10);
	Run();
	EXPECT_EQ(PointX(FIRST_FOOT), float(X - 6));
	EXPECT_EQ(PointY(FIRST_FOOT), float(Y + 7));
	EXPECT_EQ(PointX(SECOND_FOOT), float(X + 6));
	EXPECT_EQ(PointY(SECOND_FOOT), float(Y + 5));
}

// How the velocity of a run differs from the same run without the given control bits.
class FigureThrust : public testing::Test
{
protected:
	// Carries the simulation along with the velocity so that a test can still count the particles
	// the run produced.
	struct Outcome
	{
		float vx, vy;
		std::unique_ptr<Simulation> sim;
	};

	static Outcome RunWith(int gravityMode, int controls, bool rocketBoots, float vx, float vy, int x, int y,
		bool ground = true)
	{
		Outcome outcome{ 0, 0, test::MakeSimulation() };
		// The reference stays valid after the outcome is returned: moving the unique_ptr moves the
		// pointer, not the simulation.
		Simulation& sim = *outcome.sim;
		sim.gravityMode = gravityMode;
		int i = support::Place(sim, PT_STKM, x, y);
		// Ground under both feet wherever the first leg step puts them.
		for (int dx = -5; dx <= 5 && ground; dx++)
		{
			for (int dy = 10; dy <= 14; dy++)
			{
				sim.CreatePart(-1, x + dx, y + dy, PT_DMND);
			}
		}
		// The control bits are 1 for left, 2 for right, 4 for up and 8 for acting.
		sim.player.controls = uint8_t(controls);
		sim.player.rocketBoots = rocketBoots;
		sim.parts[i].vx = vx;
		sim.parts[i].vy = vy;
		support::RunUpdate(sim, i);
		outcome.vx = sim.parts[i].vx;
		outcome.vy = sim.parts[i].vy;
		return outcome;
	}

	static void ExpectThrust(int gravityMode, int controls, bool rocketBoots, float dvx, float dvy, float vx = 0.0f,
		float vy = 0.0f, int x = X, int y = Y)
	{
		// Both runs start from the same state and differ only in the controls, so gravity and the
		// other forces cancel out of the difference and the thrust is left.
		Outcome with = RunWith(gravityMode, controls, rocketBoots, vx, vy, x, y);
		Outcome without = RunWith(gravityMode, 0, rocketBoots, vx, vy, x, y);
		EXPECT_NEAR(with.vx - without.vx, dvx, 1e-4);
		EXPECT_NEAR(with.vy - without.vy, dvy, 1e-4);
	}
};

TEST_F(FigureThrust, JumpingPushesAgainstGravity)
{
	{
		SCOPED_TRACE("down");
		ExpectThrust(GRAVITY_DOWN, 4, false, 0.0f, -4.0f);
	}
	{
		SCOPED_TRACE("radial: away from the centre");
		// The head is 100 to the right of the centre and level with it, so the jump points along
		// x. The quotient by 100 - 0.01 makes it about 4.0004, and that 0.0004 is more than the
		// tolerance of 1e-4.
		ExpectThrust(GRAVITY_RADIAL, 4, false, 4.0f * 100.0f / (100.0f - 0.01f), 0.0f, 0.0f, 0.0f, 406, 192);
	}
	{
		SCOPED_TRACE("off: nothing to jump from");
		ExpectThrust(GRAVITY_OFF, 4, false, 0.0f, 0.0f);
	}
}

// Rocket boots: up thrusts against gravity (0.3), or against the motion without gravity (0.35); sideways by 0.35
// across it; both directions halve the velocity.
TEST_F(FigureThrust, RocketBootsThrust)
{
	{
		SCOPED_TRACE("up with gravity");
		ExpectThrust(GRAVITY_DOWN, 4, true, 0.0f, -0.3f);
	}
	{
		SCOPED_TRACE("up against the motion");
		ExpectThrust(GRAVITY_OFF, 4, true, 0.0f, 0.35f, 0.0f, 2.0f);
	}
	{
		SCOPED_TRACE("up at rest without gravity: down is taken as (0, 1)");
		ExpectThrust(GRAVITY_OFF, 4, true, 0.0f, -0.35f);
	}
	// The last argument leaves out the ground, so the sideways thrust is measured with both feet
	// in the air.
	Outcome left = RunWith(GRAVITY_DOWN, 1, true, 0.0f, 0.0f, X, Y, false);
	Outcome none = RunWith(GRAVITY_DOWN, 0, true, 0.0f, 0.0f, X, Y, false);
	EXPECT_NEAR(left.vx - none.vx, -0.35f, 1e-4) << "in the air";
	EXPECT_EQ(support::CountOf(*left.sim, PT_PLSM), 2) << "exhaust at both feet";
	Outcome both = RunWith(GRAVITY_DOWN, 3, true, 1.0f, 0.0f, X, Y, false);
	EXPECT_EQ(support::CountOf(*both.sim, PT_PLSM), 2) << "each direction fires one foot";
}

TEST(FigureExhaust, LeavesWithTheHeadsVelocityAndThePush)
{
	// Gravity keeps the mode of a new simulation, and the expected values take it as pointing
	// down.
	auto sim = test::MakeSimulation();
	int i = support::Place(*sim, PT_STKM, X, Y);
	sim->player.controls = 4;
	sim->player.rocketBoots = 1;
	support::RunUpdate(*sim, i);
	int plasma = 0;
	// lastParticleIndex is itself a valid slot, hence the inclusive bound.
	for (int j = 0; j <= sim->lastParticleIndex; j++)
	{
		if (sim->parts[j].type != PT_PLSM)
		{
			continue;
		}
		plasma++;
		// The head: lift -0.9, thrust -0.3, then 30 along gravity.
		EXPECT_FLOAT_EQ(sim->parts[j].vy, -1.2f + 30.0f);
		EXPECT_EQ(sim->parts[j].vx, 0.0f);
		// The foot starts at Y + 12 = 112, and the exhaust appears one pixel under it.
		EXPECT_EQ(PixelOf(sim->parts[j].y), 113) << "below the foot";
	}
	EXPECT_EQ(plasma, 2);
}

// The stepping foot is the one behind; the first knee is driven in either case, and the close knees are pushed apart.
TEST_F(Figure, WalkingDrivesTheKneeAndTheTrailingFoot)
{
	struct Case
	{
		int controls;
		float firstKneeX;
		float firstFootX, firstFootY, secondFootX, secondFootY;
	} cases[] = {
		{ 1, -1.0f + 0.2f, 0.0f, 0.0f, -3.0f, -3.0f },
		{ 2, 1.0f + 0.2f, 3.0f, -3.0f, 0.0f, 0.0f },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.controls);
		sim = test::MakeSimulation();
		// The figure keeps the pose it was created in, with feet at X - 3 and X + 3 and Y + 12.
		// The two blocks of ground are centred there, since a step needs something to push
		// against.
		Make();
		Ground(X - 3, Y + 12);
		Ground(X + 3, Y + 12);
		Record().controls = uint8_t(c.controls);
		Run();
		// Two floats to a point: 0 and 1 belong to the first knee, 2 and 3 to the first foot, 4
		// and 5 to the second knee, 6 and 7 to the second foot. Walking left, the second foot is
		// behind and is thrown 3 left and 3 up; walking right, the first foot steps.
		const float* accel = Record().jointAccel;
		EXPECT_FLOAT_EQ(accel[0], c.firstKneeX);
		EXPECT_FLOAT_EQ(accel[1], 0.0f);
		EXPECT_FLOAT_EQ(accel[2], c.firstFootX);
		EXPECT_FLOAT_EQ(accel[3], c.firstFootY);
		// The second knee gets only the push between the knees, -0.2. The first gets the opposite
		// 0.2 on top of its drive of 1 to either side.
		EXPECT_FLOAT_EQ(accel[4], -0.2f);
		EXPECT_FLOAT_EQ(accel[6], c.secondFootX);
		EXPECT_FLOAT_EQ(accel[7], c.secondFootY);
	}
}

TEST_F(Figure, AFootInsideSomethingSolidGoesBack)
{
	Make();
	// Only the first foot gets ground. The block is centred on its starting point, so the foot is
	// already inside the solid and has to end the frame where it began.
	Ground(X - 3, Y + 12);
	Run();
	EXPECT_EQ(PointX(FIRST_FOOT), float(X - 3));
	EXPECT_EQ(PointY(FIRST_FOOT), float(Y + 12));
	EXPECT_NE(PointY(SECOND_FOOT), float(Y + 12)) << "the other foot follows its knee";
}

TEST_F(Figure, AFootOnADetectorWallElectrifiesIt)
{
	Make();
	RestingPose();
	// Wall and electricity maps hold one entry per cell, so the foot's pixel is divided by CELL
	// for both.
	sim->wallMap[(Y + 5) / CELL][(X - 6) / CELL] = WL_DTECT;
	Run();
	EXPECT_GT(sim->electricityMap[(Y + 5) / CELL][(X - 6) / CELL], 0);
}

// Plant heals 5 up to a limit of 100 and is left uneaten at full health. Neutrons hurt more the
// weaker the figure is: 1 at a life of 100, but 49 at 3, which takes it below zero. Above 100 they
// cost a tenth, 12 of 120.
TEST_F(Figure, TouchingHealsHurtsAndHandsOverElements)
{
	struct Case
	{
		int element;
		int life;
		int afterLife;
		bool removed;
	} cases[] = {
		{ PT_PLNT, 50, 55, true },
		{ PT_PLNT, 96, 100, true },
		{ PT_PLNT, 98, 100, true },
		{ PT_PLNT, 100, 100, false },
		{ PT_NEUT, 100, 99, true },
		{ PT_NEUT, 120, 108, true },
		{ PT_NEUT, 3, -46, true },
		{ PT_WATR, 80, 80, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.element << " at life " << c.life);
		sim = test::MakeSimulation();
		sim->gravityMode = GRAVITY_OFF;
		Make();
		RestingPose();
		Self().life = c.life;
		// Two pixels off in both directions is still within the figure's reach, so a whole frame
		// has to find the particle by itself.
		int touched = support::Place(*sim, c.element, X + 2, Y - 2);
		Run();
		EXPECT_EQ(Self().life, c.afterLife);
		EXPECT_EQ(sim->parts[touched].type, c.removed ? 0 : c.element);
	}
	// Looks at the record left by the last case, so the water case has to stay at the end of the
	// table.
	EXPECT_EQ(Record().emitElement, PT_WATR) << "a touched liquid is taken up";
}

TEST_F(Figure, NearbyWallsGiveAndTakeEquipment)
{
	struct Case
	{
		int wall;
		int fan, rocketBoots;
	} cases[] = {
		{ WL_FAN, 1, 1 },
		{ WL_GRVTY, 0, 1 },
		{ WL_EHOLE, 0, 0 },
		{ WL_WALL, 0, 1 },
	};
	Make();
	RestingPose();
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.wall);
		// The equipment is reset before each wall: no fan, so that receiving one shows, and boots
		// on, so that losing them shows.
		Record().fan = 0;
		Record().rocketBoots = 1;
		// Each wall overwrites the previous one in the same cell, so nothing has to be cleared
		// between cases.
		sim->wallMap[(Y - 2) / CELL][(X + 2) / CELL] = uint8_t(c.wall);
		Run();
		EXPECT_EQ(Record().fan, c.fan);
		EXPECT_EQ(Record().rocketBoots, c.rocketBoots);
	}
}

// [section] acting

// One frame of a resting figure under downward gravity that faces as given and acts or not, the generator set up
// by the draws; prepare runs on the field and the record just before.
struct ActionRun
{
	std::unique_ptr<Simulation> sim;
	int figure;

	Particle& Self()
	{
		return sim->parts[figure];
	}
	// Energy particles such as photons and lightning are kept in their own map, so that one is
	// consulted when the ordinary map is empty at the pixel.
	int TypeAt(int x, int y) const
	{
		uint32_t entry = sim->pmap[y][x] ? sim->pmap[y][x] : sim->photons[y][x];
		return PmapType(entry);
	}
	// At an empty pixel the entry is 0 and this returns particle 0, so check TypeAt first.
	const Particle& At(int x, int y) const
	{
		uint32_t entry = sim->pmap[y][x] ? sim->pmap[y][x] : sim->photons[y][x];
		return sim->parts[PmapIndex(entry)];
	}
};

ActionRun Act(int emitElement, int lastControls, bool acting, const std::function<bool(RandomGenerator&)>& draws,
	const std::function<void(Simulation&)>& prepare = {})
{
	ActionRun run{ test::MakeSimulation(), -1 };
	Simulation& sim = *run.sim;
	sim.gravityMode = GRAVITY_DOWN;
	run.figure = support::Place(sim, PT_STKM, X, Y);
	SetRestingPose(sim.player);
	sim.player.emitElement = emitElement;
	sim.player.lastControls = uint8_t(lastControls);
	sim.player.controls = acting ? 8 : 0;
	// Long enough since the last emission for any element, including lightning with its wait of 30
	// frames.
	sim.player.framesSinceEmit = 100;
	// Installed after the figure is placed, so draws made by its creation cannot use up the chosen
	// sequence. prepare comes later still and may replace the generator, as the photon test does.
	InstallWhere(draws);
	if (prepare)
	{
		prepare(sim);
	}
	support::RunUpdate(sim, run.figure);
	return run;
}

// The action's first draw picks the row: 1 emits 3 above the head, 0 only 1 above.
bool HighRow(RandomGenerator& r)
{
	return r.Between(0, 1) == 1;
}

void DefineHeavyDust(Simulation& sim)
{
	// A weight of 100 gives an easily seen recoil: 100 × 0.001 × 5 = 0.5.
	test::DefineElement(sim, TEST_ELEMENT, TYPE_PART, 100).Falldown = 1;
}

// Facing right the element leaves 3 right of the head, here 3 rows up, thrown sideways at 5; the head recoils by
// Weight × 0.001 of that speed.
TEST(FigureAction, EmitsSidewaysWithRecoil)
{
	ActionRun acting = Act(TEST_ELEMENT, 2, true, HighRow, DefineHeavyDust);
	ActionRun idle = Act(TEST_ELEMENT, 2, false, HighRow, DefineHeavyDust);
	ASSERT_EQ(acting.TypeAt(X + 3, Y - 3), TEST_ELEMENT);
	EXPECT_EQ(acting.At(X + 3, Y - 3).vx, 5.0f);
	EXPECT_EQ(acting.At(X + 3, Y - 3).vy, 0.0f);
	EXPECT_EQ(acting.sim->player.framesSinceEmit, 0);
	// The counter goes up by one in each frame without an emission, from the 100 set in Act to
	// 101.
	EXPECT_EQ(idle.sim->player.framesSinceEmit, 101);
	// The idle run takes out gravity and the legs, leaving only the recoil, which points left
	// because the element flies right.
	EXPECT_NEAR(acting.Self().vx - idle.Self().vx, -0.5f, 1e-5);
}

// The facing bits of lastControls choose the column and the throw; a figure never steered emits from higher up.
TEST(FigureAction, FacingPlacesTheEmission)
{
	// Bit 1 faces left and bit 2 right. With both set they cancel, and with only bit 4 neither
	// applies: the element then leaves straight above the head without a throw.
	struct Case
	{
		int lastControls;
		int x, y;
		float vx;
	} cases[] = {
		{ 0, X, Y - 6, 0.0f },
		{ 1, X - 3, Y - 3, -5.0f },
		{ 2, X + 3, Y - 3, 5.0f },
		{ 3, X, Y - 3, 0.0f },
		{ 4, X, Y - 3, 0.0f },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.lastControls);
		ActionRun run = Act(PT_SAND, c.lastControls, true, HighRow);
		ASSERT_EQ(run.TypeAt(c.x, c.y), PT_SAND);
		EXPECT_EQ(run.At(c.x, c.y).vx, c.vx);
		EXPECT_EQ(support::CountOf(*run.sim, PT_SAND), 1);
	}
	ActionRun low = Act(PT_SAND, 2, true, [](RandomGenerator& r) { return r.Between(0, 1) == 0; });
	EXPECT_EQ(low.TypeAt(X + 3, Y - 1), PT_SAND);
}

TEST(FigureAction, SparksASolidInsteadOfEmitting)
{
	// The metal sits exactly where the sand would have appeared. Sparking it counts as an emission
	// and resets the counter.
	ActionRun run = Act(PT_SAND, 2, true, HighRow, [](Simulation& sim) {
		sim.CreatePart(-1, X + 3, Y - 3, PT_METL);
	});
	EXPECT_EQ(run.TypeAt(X + 3, Y - 3), PT_SPRK);
	EXPECT_EQ(support::CountOf(*run.sim, PT_SAND), 0);
	EXPECT_EQ(run.sim->player.framesSinceEmit, 0);
}

// Nine columns by nine rows centred 6 right of the head, each point raising its cell and the cells below and right.
TEST(FigureAction, AFanBlowsAGustInstead)
{
	auto withFan = [](Simulation& sim) { sim.player.fan = 1; };
	ActionRun run = Act(PT_SAND, 2, true, HighRow, withFan);
	double total = 0.0;
	for (int cy = 0; cy < YCELLS; cy++)
	{
		for (int cx = 0; cx < XCELLS; cx++)
		{
			total += run.sim->pressureMap[cy][cx];
		}
	}
	// Each of the 81 points raises four cells by 0.03, so the whole gust adds 81 × 4 × 0.03 =
	// 9.72.
	EXPECT_NEAR(total, 81 * 4 * 0.03, 1e-3);
	// Columns 102..110 and rows 93..101: 6 columns and 7 rows reach the cell of (106, 97).
	EXPECT_NEAR(run.sim->pressureMap[(Y - 3) / CELL][(X + 6) / CELL], 0.03 * 42, 1e-5);
	// Points raise cells only to the right and below their own, so the cells to the left of the
	// gust stay at zero.
	EXPECT_EQ(run.sim->pressureMap[Y / CELL][(X - 4) / CELL], 0.0f);
	EXPECT_EQ(support::CountOf(*run.sim, PT_SAND), 0);
	EXPECT_EQ(run.sim->player.framesSinceEmit, 101) << "a gust is no emission";
}

// A bolt at most every 30 frames, aimed along gravity (0 degrees when it points down) and turned round when the
// figure faces left; its energy is 14 to 21.
TEST(FigureAction, LightningWaitsThirtyFramesAndAimsAlongGravity)
{
	struct Case
	{
		int framesSinceEmit;
		int lastControls;
		bool bolt;
		int angle;
	} cases[] = {
		{ 10, 2, false, 0 },
		{ 28, 2, false, 0 },
		{ 29, 2, true, 0 },
		{ 29, 1, true, 180 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.framesSinceEmit << " frames, facing " << c.lastControls);
		// Found with the same condition that Act uses for its own generator, so both start in the
		// same state and the replay can predict the energy.
		RandomGenerator replay = test::matter::GeneratorWhere(HighRow);
		ActionRun run = Act(PT_LIGH, c.lastControls, true, HighRow, [&](Simulation& sim) {
			test::DefineElement(sim, PT_LIGH, TYPE_ENERGY);
			// Replaces the 100 that Act has already set, which would let every case fire.
			sim.player.framesSinceEmit = c.framesSinceEmit;
		});
		int boltX = c.lastControls == 1 ? X - 3 : X + 3;
		ASSERT_EQ(run.TypeAt(boltX, Y - 3), c.bolt ? PT_LIGH : 0);
		if (!c.bolt)
		{
			EXPECT_EQ(run.sim->player.framesSinceEmit, c.framesSinceEmit + 1);
			continue;
		}
		// The draw for the row comes first and has to be skipped before the energy can be read
		// off. An energy of 14 gives a temperature of 560, one of 21 gives 840.
		replay.Between(0, 1);
		int energy = replay.Between(0, 7) + 14;
		const Particle& bolt = run.At(boltX, Y - 3);
		EXPECT_EQ(bolt.tmp, c.angle);
		EXPECT_EQ(bolt.life, energy);
		EXPECT_EQ(bolt.tmp2, 1);
		EXPECT_FLOAT_EQ(bolt.temp, energy * 40.0f);
		EXPECT_EQ(run.sim->player.framesSinceEmit, 0);
	}
}

// One photon in three is taken back; the others fly along the facing at speed 3.
TEST(FigureAction, PhotonsFlyLevelAndOneInThreeIsLost)
{
	int lost = 0;
	int kept = 0;
	for (int seed = 1; seed <= 30; seed++)
	{
		// The condition accepts anything because prepare then seeds the shared generator with the
		// loop's own number, which makes the 30 runs differ yet repeat exactly.
		ActionRun run = Act(PT_PHOT, 1, true, [](RandomGenerator&) { return true; },
			[seed](Simulation&) { RandomGenerator::Instance().Seed(seed); });
		if (support::CountOf(*run.sim, PT_PHOT) == 0)
		{
			lost++;
			EXPECT_EQ(run.sim->player.framesSinceEmit, 0) << "the creation counts";
			continue;
		}
		kept++;
		for (int i = 0; i <= run.sim->lastParticleIndex; i++)
		{
			if (run.sim->parts[i].type == PT_PHOT)
			{
				EXPECT_EQ(run.sim->parts[i].vx, -3.0f);
				EXPECT_EQ(run.sim->parts[i].vy, 0.0f);
			}
		}
	}
	// About 10 of the 30 photons should be lost. The bounds are wide, as they check only that both
	// outcomes occur in roughly that proportion.
	EXPECT_GT(lost, 3);
	EXPECT_GT(kept, 10);
}

// [section] touched cells

class TouchedCell : public Figure
{
protected:
	// Does not call Figure's SetUp, so gravity stays on. That does not matter here because these
	// tests call the touch routine directly and run no frame.
	void SetUp() override
	{
		Make();
		RestingPose();
		Self().life = 100;
	}

	// The touched particle, one pixel right of the figure's reach of its head.
	Particle& Put(int element, float temperature = 295.15f)
	{
		// A spark is made by turning metal into it, since it needs a conductor to sit on.
		int i = support::Place(*sim, element == PT_SPRK ? PT_METL : element, X + 5, Y);
		if (element == PT_SPRK)
		{
			sim->ChangePartType(i, X + 5, Y, PT_SPRK);
		}
		sim->parts[i].temp = temperature;
		return sim->parts[i];
	}

	void Touch()
	{
		// Calls the touch alone, so changes of health and foot pushes come from this one cell and
		// not from the rest of a frame.
		Element_STKM::interactWithCell(sim.get(), Record(), figure, X + 5, Y);
	}
};

TEST_F(TouchedCell, HeatColdAndDeadlyElementsHurt)
{
	// Heat hurts from 323 and cold at 243, both by 2 health and with a push of -1 on the first
	// foot. Carrying lightning protects from heat but not from cold, and rocket boots protect from
	// plasma. Acid costs 5 without a push, and an insulator passes no heat.
	struct Case
	{
		const char* name;
		int element;
		float temperature;
		int emitElement;
		bool rocketBoots;
		int life;
		float firstFootPush;
	} cases[] = {
		{ "hot water", PT_WATR, 323.0f, PT_SAND, false, 98, -1.0f },
		{ "warm water", PT_WATR, 322.0f, PT_SAND, false, 100, 0.0f },
		{ "cold water", PT_WATR, 243.0f, PT_SAND, false, 98, -1.0f },
		{ "hot water, lightning", PT_WATR, 400.0f, PT_LIGH, false, 100, 0.0f },
		{ "cold water, lightning", PT_WATR, 200.0f, PT_LIGH, false, 98, -1.0f },
		{ "plasma", PT_PLSM, 9999.0f, PT_SAND, false, 98, -1.0f },
		{ "plasma in rocket boots", PT_PLSM, 9999.0f, PT_SAND, true, 100, 0.0f },
		{ "acid", PT_ACID, 295.15f, PT_SAND, false, 95, 0.0f },
		{ "an insulator", PT_INSL, 1000.0f, PT_SAND, false, 100, 0.0f },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		sim = test::MakeSimulation();
		SetUp();
		Put(c.element, c.temperature);
		Record().emitElement = c.emitElement;
		Record().rocketBoots = c.rocketBoots;
		Touch();
		EXPECT_EQ(Self().life, c.life);
		EXPECT_EQ(Record().jointAccel[3], c.firstFootPush);
	}
}

TEST_F(TouchedCell, APoweredHeatSwitchPassesHeat)
{
	// Hot enough at 400 to hurt in either state, so only the life of the switch decides: 9 still
	// blocks the heat, 10 lets it through.
	Particle& off = Put(PT_HSWC, 400.0f);
	off.life = 9;
	Touch();
	EXPECT_EQ(Self().life, 100);
	off.life = 10;
	Touch();
	EXPECT_EQ(Self().life, 98);
}

TEST_F(TouchedCell, DeadlyAndRadioactiveElementsHurtByOneEach)
{
	struct Case
	{
		int properties;
		int life;
	} cases[] = {
		{ PROP_DEADLY, 99 },
		{ PROP_RADIOACTIVE, 99 },
		{ PROP_DEADLY | PROP_RADIOACTIVE, 98 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.properties);
		// The same id is redefined in each round, before the particle that uses it is placed.
		test::DefineElement(*sim, TEST_ELEMENT, TYPE_SOLID | c.properties);
		Self().life = 100;
		Put(TEST_ELEMENT);
		Touch();
		EXPECT_EQ(Self().life, c.life);
		// Frees the pixel, which the next round needs for its own particle.
		sim->KillPart(PmapIndex(sim->pmap[Y][X + 5]));
	}
}

TEST_F(TouchedCell, SparksShockUnlessTheFigureCarriesLightning)
{
	Put(PT_SPRK);
	// Drawn from after the spark is in place, so the replay's first number is the damage, 32 to
	// 51.
	RandomGenerator replay = InstallWhere([](RandomGenerator&) { return true; });
	Touch();
	EXPECT_EQ(Self().life, 100 - replay.Between(32, 51));
	Self().life = 100;
	Record().emitElement = PT_LIGH;
	Touch();
	EXPECT_EQ(Self().life, 100);
}

TEST_F(TouchedCell, BlackHolesSwallowTheFigureAndTakeHalfItsHeat)
{
	Particle& hole = Put(PT_NBHL, 5000.0f);
	Self().temp = 300.0f;
	Touch();
	EXPECT_EQ(Self().type, 0);
	EXPECT_EQ(Record().present, 0);
	// Half of the figure's 300 is added: 5000 + 150 = 5150.
	EXPECT_EQ(hole.temp, 5150.0f);

	// The first figure is gone, so a second can be made in the same simulation, beside the same
	// hole.
	SetUp();
	sim->legacyEnable = 1;
	Touch();
	EXPECT_EQ(Self().type, 0);
	EXPECT_EQ(hole.temp, 5150.0f) << "no heat in legacy mode";
}

// A void spares the figure only when its ctype names the figure's element and its tmp bit 0 agrees.
TEST_F(TouchedCell, VoidsRemoveTheFigureUnlessTheySpareIt)
{
	// Without a ctype a void removes the figure. With one, tmp bit 0 turns the choice round: at 0
	// only the named element is removed, at 1 everything but it. A powered void acts from a life
	// of 10.
	struct Case
	{
		int element;
		int ctype, tmp, life;
		bool removed;
	} cases[] = {
		{ PT_VOID, 0, 0, 0, true },
		{ PT_VOID, PT_STKM, 1, 0, false },
		{ PT_VOID, PT_STKM, 0, 0, true },
		{ PT_VOID, PT_WATR, 0, 0, false },
		{ PT_VOID, PT_WATR, 1, 0, true },
		{ PT_PVOD, 0, 0, 10, true },
		{ PT_PVOD, 0, 0, 9, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.element << " ctype " << c.ctype << " tmp " << c.tmp);
		sim = test::MakeSimulation();
		// Makes the figure again, since the new simulation has none.
		SetUp();
		Particle& hole = Put(c.element);
		hole.ctype = c.ctype;
		hole.tmp = c.tmp;
		hole.life = c.life;
		Touch();
		EXPECT_EQ(Self().type, c.removed ? 0 : PT_STKM);
	}
}

// The figure waits in the portal store of the portal's channel, entry direction 1, and stays counted as present.
TEST_F(TouchedCell, AFigureEntersAPortal)
{
	// Without heat conduction the portal's 373.15, above the limit of 323, costs no health, and
	// the stored life can be compared with exactly 77.
	test::DefineElement(*sim, PT_PRTI, TYPE_SOLID).HeatConduct = 0;
	Particle& portal = Put(PT_PRTI, 373.15f);
	Self().life = 77;
	// A copy by value, because the figure's slot is emptied when it enters the portal.
	Particle copy = Self();
	Touch();
	EXPECT_EQ(Self().type, 0);
	EXPECT_EQ(Record().present, 1);
	// The portal's temperature chooses the channel: 373.15 gives channel 4, the first index into
	// the store below.
	EXPECT_EQ(portal.tmp, 4);
	const Particle& stored = sim->portalParticles[4][1][0];
	EXPECT_EQ(stored.type, PT_STKM);
	EXPECT_EQ(stored.life, 77);
	EXPECT_EQ(stored.x, copy.x);
	EXPECT_EQ(sim->CreatePart(-1, 200, 200, PT_STKM), -1) << "no second figure meanwhile";
}

TEST_F(TouchedCell, AFullPortalChannelLeavesTheFigure)
{
	test::DefineElement(*sim, PT_PRTI, TYPE_SOLID).HeatConduct = 0;
	Put(PT_PRTI, 373.15f);
	// Has to iterate by reference to mark the stored places themselves. With each one taken the
	// figure cannot be put away and must not be lost.
	for (Particle& place : sim->portalParticles[4][1])
	{
		place.type = PT_DUST;
	}
	Touch();
	EXPECT_EQ(Self().type, PT_STKM);
}

TEST_F(TouchedCell, CellsOffTheFieldAreIgnored)
{
	// The first coordinates outside on each of the four sides. None may reach the maps, where they
	// would index out of bounds.
	for (auto [x, y] : { std::pair{ -1, 10 }, std::pair{ XRES, 10 }, std::pair{ 10, -1 }, std::pair{ 10, YRES } })
	{
		Element_STKM::interactWithCell(sim.get(), Record(), figure, x, y);
	}
	EXPECT_EQ(Self().type, PT_STKM);
	EXPECT_EQ(Self().life, 100);
}
}

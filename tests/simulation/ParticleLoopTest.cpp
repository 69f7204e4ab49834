// Tests of the particle update loop: the slots it visits, the border, wall rules, air exchange, gravity,
// loss, advection, diffusion, neighbour counts, wall sparks and the order of built-in and script updates.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "simulation/Gravity.h"
#include "simulation/WallType.h"

namespace
{
// Test-only element numbers, above the defined elements.
constexpr int COUNTED = 300;
constexpr int PROBE = 301;
constexpr int OTHER = 302;
constexpr int LIQUID = 303;
constexpr int GASEOUS = 304;
constexpr int ENERGETIC = 305;
constexpr int SOLID = 306;
constexpr int CREATOR = 307;

// The count in tmp tells a test whether the update stage reached a particle and how often. The 0
// returned leaves the particle to the movement stage.
int CountUpdate(Simulation*, int i, int, int, int, int, Particle* parts, PositionMapRows)
{
	parts[i].tmp++;
	return 0;
}

// Keeps the neighbour counts in tmp and tmp2 and ends the particle's frame, so nothing moves it afterwards.
int ProbeUpdate(Simulation*, int i, int, int, int s, int nt, Particle* parts, PositionMapRows)
{
	parts[i].tmp = s;
	parts[i].tmp2 = nt;
	return 1;
}

// Makes one COUNTED particle five pixels to the right, the first time only.
int CreateOnceUpdate(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	// tmp serves as the "already created" flag, and tmp2 hands the new slot's index to the test,
	// which looks the created particle up by it.
	if (!parts[i].tmp)
	{
		parts[i].tmp = 1;
		parts[i].tmp2 = sim->CreatePartSimple(x + 5, y, COUNTED);
	}
	return 0;
}

// Fixture with one fresh simulation per test. Slots are filled by hand, so a test knows which
// index each particle has and can reason about the order in which the loop visits them.
class ParticleLoop : public testing::Test
{
protected:
	void SetUp() override
	{
		RandomGenerator::Instance().Seed(23);
		// The real elements among these are redefined too, so that their tmp counts updates like
		// that of the test elements. PT_STKM becomes a plain TYPE_PART here, so whatever sets it
		// apart in the wall tests comes from its element number and not from its properties.
		for (auto [t, properties] : {std::pair{COUNTED, TYPE_PART}, {OTHER, TYPE_PART}, {LIQUID, TYPE_LIQUID},
				 {GASEOUS, TYPE_GAS}, {ENERGETIC, TYPE_ENERGY}, {SOLID, TYPE_SOLID}, {PT_STKM, TYPE_PART},
				 {PT_METL, TYPE_SOLID | PROP_CONDUCTS}, {PT_SPRK, TYPE_SOLID}, {PT_WOOD, TYPE_SOLID}})
		{
			test::DefineElement(*sim, t, properties).Update = &CountUpdate;
		}
		test::DefineElement(*sim, PROBE, TYPE_PART).Update = &ProbeUpdate;
		test::DefineElement(*sim, CREATOR, TYPE_SOLID).Update = &CreateOnceUpdate;
	}

	void TearDown() override
	{
		// The script trampoline and the update modes are static, not part of the simulation, so
		// without this reset they would leak into the next test.
		test::ResetElementScripts();
	}

	// One particle in slot 0, the maps rebuilt, one pass of the loop.
	Particle& RunOne(int t, float x, float y)
	{
		// The reference stays bound to slot 0 across the pass, so the caller reads the result
		// through it, including type 0 when the loop removed the particle.
		Particle& particle = Put(0, t, x, y);
		Run();
		return particle;
	}

	Particle& Put(int i, int t, float x, float y)
	{
		return test::PutParticle(*sim, i, t, x, y);
	}

	void Run()
	{
		// The maps must be rebuilt first, since particles placed by hand become known to the
		// neighbour scan only through them.
		sim->RecalcParticleMaps(false);
		sim->UpdateParticles(0, MAX_PARTICLES);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

// Positions are rounded to a pixel before the border check: 3.4 becomes pixel 3 in cell 0 and is
// removed, 3.5 becomes 4 in cell 1 and stays. At the far side 607.4 is still pixel 607, while
// 607.5 becomes 608, the start of the last cell column.
TEST_F(ParticleLoop, ParticlesOnTheOutermostCellRingAreRemovedFirst)
{
	struct Case
	{
		float x, y;
		bool processed;
	};
	const Case cases[] = {{3.6f, 100.0f, true}, {3.4f, 100.0f, false}, {607.4f, 100.0f, true},
		{607.5f, 100.0f, false}, {100.0f, 3.4f, false}, {100.0f, 3.5f, true}, {100.0f, 379.4f, true},
		{100.0f, 379.5f, false}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		const Particle& particle = RunOne(COUNTED, c.x, c.y);
		EXPECT_EQ(particle.type != 0, c.processed) << c.x << ", " << c.y;
		// A count of 0 shows that the removal comes before the update stage, not after it.
		EXPECT_EQ(particle.tmp, c.processed ? 1 : 0) << c.x << ", " << c.y;
	}
}

// Besides lowering framerender by one, a call that visits no slot still clears particlesChanged.
// Both kinds of empty range are tried: an end below the start, and a start above slot 7, the last
// one in use.
TEST_F(ParticleLoop, EmptyRangeOnlyLowersFramerender)
{
	Put(7, COUNTED, 50.0f, 50.0f);
	sim->RecalcParticleMaps(false);
	sim->framerender = 2;
	sim->particlesChanged = 1;
	sim->UpdateParticles(10, 5);
	EXPECT_EQ(sim->parts[7].tmp, 0);
	EXPECT_EQ(sim->framerender, 1);
	EXPECT_EQ(sim->particlesChanged, 0);

	sim->UpdateParticles(8, MAX_PARTICLES);
	EXPECT_EQ(sim->parts[7].tmp, 0) << "start beyond lastParticleIndex";
	EXPECT_EQ(sim->framerender, 0);
	// framerender is already 0 here and must stay there instead of going negative.
	sim->UpdateParticles(8, MAX_PARTICLES);
	EXPECT_EQ(sim->framerender, 0);
}

TEST_F(ParticleLoop, RangeIncludesBothEnds)
{
	for (int i = 0; i < 6; i++)
	{
		Put(i, COUNTED, 20.0f + i, 20.0f);
	}
	sim->RecalcParticleMaps(false);
	sim->UpdateParticles(2, 4);
	for (int i = 0; i < 6; i++)
	{
		EXPECT_EQ(sim->parts[i].tmp, i >= 2 && i <= 4 ? 1 : 0) << "slot " << i;
	}
}

// Slot 1 lies beyond the last used slot when the call begins, yet its particle must be updated.
// The loop therefore has to follow the last used index as it grows, not fix its end at the start.
TEST_F(ParticleLoop, ParticleCreatedAboveIsUpdatedInTheSameCall)
{
	Put(0, CREATOR, 50.0f, 50.0f);
	Run();
	int created = sim->parts[0].tmp2;
	EXPECT_EQ(created, 1);
	EXPECT_EQ(sim->parts[created].tmp, 1);
}

TEST_F(ParticleLoop, ParticleCreatedPastTheRangesEndWaitsForTheNextCall)
{
	Put(0, CREATOR, 50.0f, 50.0f);
	sim->RecalcParticleMaps(false);
	// The range ends at slot 0, so the particle created in slot 1 is out of reach even though it
	// lies above its creator.
	sim->UpdateParticles(0, 0);
	int created = sim->parts[0].tmp2;
	EXPECT_EQ(created, 1);
	EXPECT_EQ(sim->parts[created].tmp, 0);
}

// The lowest free slot is taken, here 0, which the pass has already left behind when slot 5
// creates the particle.
TEST_F(ParticleLoop, ParticleCreatedBelowWaitsForTheNextFrame)
{
	Put(5, CREATOR, 50.0f, 50.0f);
	Run();
	int created = sim->parts[5].tmp2;
	EXPECT_EQ(created, 0);
	EXPECT_EQ(sim->parts[created].tmp, 0);
}

// timer is the electricity value of the wall's cell. passes means that the particle both survives
// and gets its update.
struct WallCase
{
	int wall;
	int timer;
	int element;
	bool passes;
};

class WallRules : public ParticleLoop, public testing::WithParamInterface<WallCase>
{
};

TEST_P(WallRules, KillOrLetThrough)
{
	const WallCase& c = GetParam();
	// Wall and timer go in before RunOne, because that call places the particle and runs the loop
	// in one go.
	sim->wallMap[100 / CELL][100 / CELL] = uint8_t(c.wall);
	sim->electricityMap[100 / CELL][100 / CELL] = uint8_t(c.timer);
	const Particle& particle = RunOne(c.element, 100.0f, 100.0f);
	EXPECT_EQ(particle.type != 0, c.passes);
	EXPECT_EQ(particle.tmp, c.passes ? 1 : 0);
}

// PT_STKM passes walls that kill COUNTED, though both are TYPE_PART here. WL_EWALL depends on its
// timer: 1 lets the powder through, 0 kills it. WL_DTECT removes the conducting PT_METL and also
// PT_SPRK, which has no conducting property in this fixture, but spares PT_WOOD. WL_STASIS is open
// at timer 9; the closed case, at 5, has its own test.
INSTANTIATE_TEST_SUITE_P(Loop, WallRules,
	testing::Values(WallCase{WL_ERASE, 0, SOLID, true}, WallCase{WL_CNDTW, 0, COUNTED, false},
		WallCase{WL_CNDTW, 0, ENERGETIC, false}, WallCase{WL_CNDTW, 0, PT_STKM, true},
		WallCase{WL_ABSRB, 0, ENERGETIC, false}, WallCase{WL_WALL, 0, GASEOUS, false},
		WallCase{WL_WALL, 0, PT_STKM, true}, WallCase{WL_AIR, 0, LIQUID, false},
		WallCase{WL_LIQD, 0, LIQUID, true}, WallCase{WL_LIQD, 0, COUNTED, false}, WallCase{WL_LIQD, 0, PT_STKM, true},
		WallCase{WL_POWDR, 0, COUNTED, true}, WallCase{WL_POWDR, 0, LIQUID, false},
		WallCase{WL_GAS, 0, GASEOUS, true}, WallCase{WL_GAS, 0, SOLID, false},
		WallCase{WL_ENRGY, 0, ENERGETIC, true}, WallCase{WL_ENRGY, 0, COUNTED, false},
		WallCase{WL_EWALL, 1, COUNTED, true}, WallCase{WL_EWALL, 0, COUNTED, false},
		WallCase{WL_EWALL, 0, PT_STKM, true}, WallCase{WL_DTECT, 0, PT_METL, false},
		WallCase{WL_DTECT, 0, PT_SPRK, false}, WallCase{WL_DTECT, 0, PT_WOOD, true},
		WallCase{WL_STRM, 0, SOLID, true}, WallCase{WL_FAN, 0, COUNTED, true}, WallCase{WL_CNDTR, 0, LIQUID, true},
		WallCase{WL_EHOLE, 0, GASEOUS, true}, WallCase{WL_GRVTY, 0, COUNTED, true},
		WallCase{WL_NOAIR, 0, SOLID, true}, WallCase{WL_ERASEA, 0, COUNTED, true},
		WallCase{WL_STASIS, 9, COUNTED, true}));

TEST_F(ParticleLoop, DetectorWallIsElectrifiedByTheParticlesInIt)
{
	// Column and row differ, so that swapping them shows.
	constexpr int cx = 100 / CELL;
	// With cells of four pixels, (100, 60) is column 25, row 15. The particle is PT_WOOD because a
	// detector cell would remove a conductor.
	constexpr int cy = 60 / CELL;
	sim->wallMap[cy][cx] = WL_DTECT;
	RunOne(PT_WOOD, 100.0f, 60.0f);
	EXPECT_EQ(sim->electricityMap[cy][cx], 16);

	sim->ClearSim();
	sim->wallMap[cy][cx] = WL_DTECT;
	// A timer of 8 would jump to 16 if the loop recharged a cell that is still powered.
	sim->electricityMap[cy][cx] = 8;
	RunOne(PT_WOOD, 100.0f, 60.0f);
	EXPECT_EQ(sim->electricityMap[cy][cx], 8) << "a detector still powered is left alone";
}

// PT_STKM is included because the other walls let it through, while closed stasis must hold it as
// well.
TEST_F(ParticleLoop, ClosedStasisHoldsEverythingForTheFrame)
{
	for (int t : {COUNTED, PT_STKM})
	{
		sim->ClearSim();
		// Each stage that could run by mistake would leave a trace: loss would halve the velocity,
		// movement would change x, and the hot neighbour placed below would warm the particle.
		sim->elements[t].Loss = 0.5f;
		sim->wallMap[100 / CELL][100 / CELL] = WL_STASIS;
		sim->electricityMap[100 / CELL][100 / CELL] = 5;
		Particle& held = Put(0, t, 100.0f, 100.0f);
		held.vx = 1.5f;
		held.vy = -1.0f;
		held.temp = 300.0f;
		Put(1, SOLID, 101.0f, 100.0f).temp = 1000.0f;
		sim->wallMap[100 / CELL][104 / CELL] = WL_STASIS;
		Run();
		EXPECT_EQ(held.tmp, 0) << "element " << t;
		EXPECT_EQ(held.vx, 1.5f);
		EXPECT_EQ(held.vy, -1.0f);
		EXPECT_EQ(held.x, 100.0f);
		EXPECT_EQ(held.temp, 300.0f);
	}
}

// The cell keeps AirLoss of its own velocity and gains AirDrag of the particle's: 3 x 0.5 + 2 x
// 0.25 = 2 across, and 1 x 0.5 - 2 x 0.25 = 0 down.
TEST_F(ParticleLoop, AirTakesUpTheParticlesVelocity)
{
	Element& element = sim->elements[PROBE];
	element.AirLoss = 0.5f;
	element.AirDrag = 0.25f;
	constexpr int cx = 100 / CELL;
	constexpr int cy = 100 / CELL;
	sim->velocityXMap[cy][cx] = 3.0f;
	sim->velocityYMap[cy][cx] = 1.0f;
	Particle& particle = Put(0, PROBE, 100.0f, 100.0f);
	particle.vx = 2.0f;
	particle.vy = -2.0f;
	Run();
	EXPECT_EQ(sim->velocityXMap[cy][cx], 2.0f);
	EXPECT_EQ(sim->velocityYMap[cy][cx], 0.0f);
}

// The cell of the particle and its right, lower and lower right neighbours each change by their
// own pressure. PROBE adds the full 0.1 to all four, so 4.0 becomes 4.1. PT_GAS and PT_NBLE only
// close a tenth of the gap to 3.5: 3.0 becomes 3.05, -1.0 becomes -0.55, and 4.0, already above
// the limit, stays.
TEST_F(ParticleLoop, HotAirRaisesThePressureOfFourCells)
{
	constexpr float hotAir = 0.1f;
	const float before[4] = {3.0f, 4.0f, -1.0f, 3.4f};
	for (int t : {PT_GAS, PT_NBLE, PROBE})
	{
		sim->ClearSim();
		test::DefineElement(*sim, t, TYPE_GAS).Update = &ProbeUpdate;
		sim->elements[t].HotAir = hotAir;
		constexpr int cx = 100 / CELL;
		constexpr int cy = 100 / CELL;
		float* cells[4] = {&sim->pressureMap[cy][cx], &sim->pressureMap[cy + 1][cx], &sim->pressureMap[cy][cx + 1],
			&sim->pressureMap[cy + 1][cx + 1]};
		for (int n = 0; n < 4; n++)
		{
			*cells[n] = before[n];
		}
		RunOne(t, 100.0f, 100.0f);
		bool limited = t != PROBE;
		for (int n = 0; n < 4; n++)
		{
			float expected = before[n] + hotAir;
			if (limited)
			{
				// The comparison is exact, so this must keep the loop's order of operations; an
				// equal formula arranged differently may round to another float.
				expected = before[n] < 3.5f ? before[n] + hotAir * (3.5f - before[n]) : before[n];
			}
			EXPECT_EQ(*cells[n], expected) << "element " << t << " cell " << n;
		}
	}
}

// Mode 0 pulls down, mode 1 not at all, mode 2 towards the centre at (306, 192). Solids gain no
// velocity in either mode tried, although the element's Gravity is set for them too.
TEST_F(ParticleLoop, OwnGravityFollowsTheGravityMode)
{
	struct Case
	{
		int mode;
		int x, y;
		int properties;
		float vx, vy;
	};
	constexpr float g = 0.5f;
	// (336, 232) lies 30 right of and 40 below the centre, at distance 50, so the pull is about
	// (-0.3, -0.4) for g = 0.5. The 0.01 keeps the divisor from being zero at the centre itself,
	// where the zero offset then gives no pull.
	const float radialX = 30.0f / (0.01f - 50.0f) * g;
	const float radialY = 40.0f / (0.01f - 50.0f) * g;
	const Case cases[] = {{0, 100, 100, TYPE_PART, 0.0f, g}, {1, 100, 100, TYPE_PART, 0.0f, 0.0f},
		{2, 336, 232, TYPE_PART, radialX, radialY}, {2, 306, 192, TYPE_PART, 0.0f, 0.0f},
		{0, 100, 100, TYPE_SOLID, 0.0f, 0.0f}, {2, 336, 232, TYPE_SOLID, 0.0f, 0.0f}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		sim->gravityMode = c.mode;
		sim->elements[PROBE].Properties = c.properties;
		sim->elements[PROBE].Gravity = g;
		const Particle& particle = RunOne(PROBE, float(c.x), float(c.y));
		EXPECT_EQ(particle.vx, c.vx) << "mode " << c.mode << " at " << c.x << ", " << c.y;
		EXPECT_EQ(particle.vy, c.vy) << "mode " << c.mode << " at " << c.x << ", " << c.y;
	}
}

TEST_F(ParticleLoop, NewtonianGravityAddsTheFieldTimesTheElementsFactor)
{
	sim->elements[PROBE].Gravity = 0.5f;
	sim->elements[PROBE].NewtonianGravity = 2.0f;
	// The field only pulls while it runs; while it is off it is zero everywhere.
	sim->gravity->start_grav_async();
	// Pixel 100 lies in cell 25. The field adds 0.25 x 2 = 0.5 across and -1 x 2 = -2 down, and
	// the element's own gravity of 0.5 brings the latter to -1.5.
	sim->gravityFieldX[25][25] = 0.25f;
	sim->gravityFieldY[25][25] = -1.0f;
	const Particle& particle = RunOne(PROBE, 100.0f, 100.0f);
	EXPECT_EQ(particle.vx, 0.5f);
	EXPECT_EQ(particle.vy, -1.5f);
}

// Loss is skipped only for the pair of PT_SPNG and FLAG_MOVABLE. The cases with just one of the
// two guard against a check of the element or the flag alone.
TEST_F(ParticleLoop, LossAndAdvectionShapeTheVelocity)
{
	struct Case
	{
		int t;
		uint32_t flags;
		float vx;
	};
	// vx = air velocity 2 x advection 0.5 + 4 x loss (0.5 unless a movable sponge).
	const Case cases[] = {{PROBE, 0, 3.0f}, {PT_SPNG, 0, 3.0f}, {PT_SPNG, FLAG_MOVABLE, 5.0f},
		{PROBE, FLAG_MOVABLE, 3.0f}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		test::DefineElement(*sim, c.t, TYPE_PART).Update = &ProbeUpdate;
		sim->elements[c.t].Loss = 0.5f;
		sim->elements[c.t].Advection = 0.5f;
		sim->velocityXMap[25][25] = 2.0f;
		Particle& particle = Put(0, c.t, 100.0f, 100.0f);
		particle.vx = 4.0f;
		particle.flags = c.flags;
		Run();
		EXPECT_EQ(particle.vx, c.vx) << "element " << c.t << " flags " << c.flags;
	}
}

TEST_F(ParticleLoop, DiffusionDrawsTwoUniformNumbers)
{
	constexpr float diffusion = 0.75f;
	sim->elements[PROBE].Diffusion = diffusion;
	// The replay yields the same numbers as the shared generator from here on. The test thus also
	// fixes that nothing draws a number before diffusion does, and that x is drawn before y.
	RandomGenerator replay = test::SeedAndReplay(99);
	const Particle& particle = RunOne(PROBE, 100.0f, 100.0f);
	float expectedX = diffusion * (2.0f * replay.Uniform01() - 1.0f);
	float expectedY = diffusion * (2.0f * replay.Uniform01() - 1.0f);
	EXPECT_EQ(particle.vx, expectedX);
	EXPECT_EQ(particle.vy, expectedY);
}

// Two neighbouring pixels are empty and the energy particle's pixel counts as empty too, which
// makes 3. The second count is those 3 plus the two OTHER and the SOLID, so 6; the two PROBE
// neighbours are of the particle's own element and add nothing.
TEST_F(ParticleLoop, NeighbourCountsSkipEnergyParticles)
{
	Put(0, PROBE, 100.0f, 100.0f);
	Put(1, PROBE, 99.0f, 99.0f);
	Put(2, OTHER, 99.0f, 100.0f);
	Put(3, OTHER, 100.0f, 99.0f);
	Put(4, PROBE, 100.0f, 101.0f);
	Put(5, ENERGETIC, 101.0f, 100.0f);
	Put(6, SOLID, 101.0f, 101.0f);
	Run();
	EXPECT_EQ(sim->parts[0].tmp, 3);
	EXPECT_EQ(sim->parts[0].tmp2, 6);
}

// The conductor's pixel and the powered wall cell, which holds at least one of the eight pixels
// around it.
struct SparkCase
{
	int x, y;
	int cellX, cellY;
};

class WallSparks : public ParticleLoop, public testing::WithParamInterface<SparkCase>
{
};

TEST_P(WallSparks, PoweredCellNextToTheConductorSparksIt)
{
	const SparkCase& c = GetParam();
	sim->wallMap[c.cellY][c.cellX] = WL_CNDTW;
	sim->electricityMap[c.cellY][c.cellX] = 12;
	// The probe replaces the counting update, so tmp tells which element's update ran: 8 empty
	// neighbours from the spark's, where the metal's would have left 1.
	sim->elements[PT_SPRK].Update = &ProbeUpdate;
	const Particle& particle = RunOne(PT_METL, float(c.x), float(c.y));
	EXPECT_EQ(particle.type, PT_SPRK);
	EXPECT_EQ(particle.ctype, PT_METL);
	EXPECT_EQ(particle.life, 4);
	EXPECT_EQ(particle.tmp, 8) << "the spark's own update runs in the update stage";
}

// Each pixel sits on the edge of its cell, with the wall to the left, right, above, below and
// diagonally up left in turn. For (24, 52), in cell (6, 13), only pixel (23, 51) reaches cell (5,
// 12). The last case repeats the left side near the far corner of the field.
INSTANTIATE_TEST_SUITE_P(Loop, WallSparks,
	testing::Values(SparkCase{20, 50, 4, 12}, SparkCase{23, 50, 6, 12}, SparkCase{21, 48, 5, 11},
		SparkCase{22, 51, 5, 13}, SparkCase{24, 52, 5, 12}, SparkCase{600, 373, 149, 93}));

// Each case breaks one condition of the sparking: a timer of one less or one more than 12, a metal
// whose life is not 0, or a powered wall of another kind.
TEST_F(ParticleLoop, ConductorStaysWithoutTheExactTimerOrWithLife)
{
	struct Case
	{
		int wall;
		int timer;
		int life;
	};
	const Case cases[] = {{WL_CNDTW, 11, 0}, {WL_CNDTW, 13, 0}, {WL_CNDTW, 12, 1}, {WL_STASIS, 12, 0}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		sim->wallMap[12][4] = uint8_t(c.wall);
		sim->electricityMap[12][4] = uint8_t(c.timer);
		Particle& metal = Put(0, PT_METL, 20.0f, 50.0f);
		metal.life = c.life;
		Run();
		EXPECT_EQ(metal.type, PT_METL) << "wall " << c.wall << " timer " << c.timer << " life " << c.life;
	}
}

// The spark at (20, 50) touches cell (4, 12) through pixel column 19. A wall of the listed kinds
// is charged to 16, while a stasis wall stays at 0.
TEST_F(ParticleLoop, SparkElectrifiesConductiveWallsBesideIt)
{
	for (int wall : {WL_CNDTW, WL_EWALL, WL_DTECT, WL_LIQD, WL_CNDTR, WL_EHOLE})
	{
		sim->ClearSim();
		sim->wallMap[12][4] = uint8_t(wall);
		RunOne(PT_SPRK, 20.0f, 50.0f);
		EXPECT_EQ(sim->electricityMap[12][4], 16) << "wall " << wall;
	}
	sim->ClearSim();
	sim->wallMap[12][4] = WL_STASIS;
	RunOne(PT_SPRK, 20.0f, 50.0f);
	EXPECT_EQ(sim->electricityMap[12][4], 0);
}

// The update stage with scripts: each call appends its kind to the log.
std::string updateLog;
// These steer and record LoggedScript: the value it returns, the element it turns the particle
// into, with 0 for no change, and the x it was called with.
int scriptResult = 0;
int scriptNewType = 0;
int scriptSeenX = 0;

// The x in the log shows that the loop hands over the particle's pixel. The variant below logs no
// x and returns 1, which ends the particle's frame.
int LoggedBuiltIn(Simulation*, int, int x, int, int, int, Particle*, PositionMapRows)
{
	updateLog += 'B';
	updateLog += std::to_string(x);
	return 0;
}

int LoggedBuiltInDone(Simulation*, int, int, int, int, int, Particle*, PositionMapRows)
{
	updateLog += "B";
	return 1;
}

int LoggedScript(Simulation*, int i, int x, int, int, int, Particle* parts)
{
	updateLog += "S";
	scriptSeenX = x;
	if (scriptNewType)
	{
		parts[i].type = scriptNewType;
	}
	return scriptResult;
}

// Warps two pixels to the right, as WARP's own update moves its particle.
int WarpingBuiltIn(Simulation*, int i, int, int, int, int, Particle* parts, PositionMapRows)
{
	// Only the position changes, so the loop learns of the warp only by reading the particle
	// again.
	parts[i].x += 2.0f;
	return 0;
}

// result and newType apply to the script, not to the built-in update. log is the expected order of
// calls.
struct ScriptCase
{
	const char* name;
	int mode;
	UpdateCallback builtIn;
	int result;
	int newType;
	const char* log;
};

class UpdateStage : public ParticleLoop, public testing::WithParamInterface<ScriptCase>
{
protected:
	void SetUp() override
	{
		// The base set-up comes first, as it defines the elements. The log and the script settings
		// are globals and would otherwise carry over from the case before.
		ParticleLoop::SetUp();
		updateLog.clear();
		scriptResult = 0;
		scriptNewType = 0;
		ElementScripts::update = &LoggedScript;
	}
};

TEST_P(UpdateStage, RunsBuiltInAndScriptInTheModesOrder)
{
	const ScriptCase& c = GetParam();
	sim->elements[SOLID].Update = c.builtIn;
	ElementScripts::updateModes[SOLID] = c.mode;
	scriptResult = c.result;
	scriptNewType = c.newType;
	RunOne(SOLID, 100.0f, 100.0f);
	EXPECT_EQ(updateLog, c.log);
}

// In the "Before" mode the built-in update runs only if the script returned 0 and left the type
// alone. In the last case the log lacks a B because SOLID's update is dropped; OTHER's update
// writes nothing to the log, so this case does not tell whether it ran.
INSTANTIATE_TEST_SUITE_P(Loop, UpdateStage,
	testing::Values(ScriptCase{"NoScript", SCRIPT_UPDATE_NONE, &LoggedBuiltIn, 0, 0, "B100"},
		ScriptCase{"After", SCRIPT_UPDATE_AFTER, &LoggedBuiltIn, 0, 0, "B100S"},
		ScriptCase{"AfterSkippedWhenDone", SCRIPT_UPDATE_AFTER, &LoggedBuiltInDone, 0, 0, "B"},
		ScriptCase{"Replace", SCRIPT_UPDATE_REPLACE, &LoggedBuiltIn, 0, 0, "S"},
		ScriptCase{"ReplaceWithoutBuiltIn", SCRIPT_UPDATE_REPLACE, nullptr, 0, 0, "S"},
		ScriptCase{"Before", SCRIPT_UPDATE_BEFORE, &LoggedBuiltIn, 0, 0, "SB100"},
		ScriptCase{"BeforeDone", SCRIPT_UPDATE_BEFORE, &LoggedBuiltIn, 1, 0, "S"},
		ScriptCase{"BeforeChangesType", SCRIPT_UPDATE_BEFORE, &LoggedBuiltIn, 0, OTHER, "S"}),
	[](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// The replace mode still suppresses the built-in update when there is no trampoline. The script
// call then yields 0, so the particle lives on as if its update had done nothing.
TEST_F(UpdateStage, WithoutATrampolineScriptsDoNothing)
{
	ElementScripts::update = nullptr;
	ElementScripts::updateModes[SOLID] = SCRIPT_UPDATE_REPLACE;
	sim->elements[SOLID].Update = &LoggedBuiltIn;
	const Particle& particle = RunOne(SOLID, 100.0f, 100.0f);
	EXPECT_EQ(updateLog, "");
	EXPECT_EQ(LuaElementUpdate(sim.get(), 0, 100, 100, 8, 8, sim->parts.get()), 0);
	EXPECT_EQ(particle.type, SOLID);
}

// The script runs after the built-in update, which moved the particle from 100 to 102. For PT_WARP
// it is given the new x, for another element still the one from before the update.
TEST_F(UpdateStage, WarpPositionIsReadAgainAfterItsUpdate)
{
	for (int t : {PT_WARP, SOLID})
	{
		sim->ClearSim();
		test::DefineElement(*sim, t, TYPE_SOLID).Update = &WarpingBuiltIn;
		ElementScripts::updateModes[t] = SCRIPT_UPDATE_AFTER;
		RunOne(t, 100.0f, 100.0f);
		EXPECT_EQ(scriptSeenX, t == PT_WARP ? 102 : 100) << "element " << t;
	}
}

TEST_F(ParticleLoop, NonzeroUpdateResultStopsTheMovement)
{
	for (bool done : {true, false})
	{
		sim->ClearSim();
		// As a solid the particle would not serve to show movement, so it becomes a powder; with a
		// velocity of 1 it reaches 101 unless the update returned nonzero.
		sim->elements[SOLID].Properties = TYPE_PART;
		sim->elements[SOLID].Update = done ? &LoggedBuiltInDone : &CountUpdate;
		Particle& particle = Put(0, SOLID, 100.0f, 100.0f);
		particle.vx = 1.0f;
		Run();
		EXPECT_EQ(particle.x, done ? 100.0f : 101.0f) << (done ? "done" : "not done");
	}
}

// The pixel (83, 41) falls into cell column 20, row 10. The field is read here without being
// started, unlike in the loop, and the results are assigned, not added: the second call gives 1
// again for gx, not 2.
TEST_F(ParticleLoop, GravityFieldAtAPixel)
{
	sim->gravityFieldX[10][20] = 0.5f;
	sim->gravityFieldY[10][20] = -0.25f;
	float gx = 0.0f;
	float gy = 0.0f;
	sim->GetGravityField(83, 41, 1.5f, 2.0f, &gx, &gy);
	EXPECT_EQ(gx, 1.0f);
	EXPECT_EQ(gy, -0.5f + 1.5f);

	sim->gravityMode = 1;
	sim->GetGravityField(83, 41, 1.5f, 2.0f, &gx, &gy);
	// Mode 1 drops only the element's own 1.5; the field's share remains.
	EXPECT_EQ(gx, 1.0f);
	EXPECT_EQ(gy, -0.5f);

	sim->gravityMode = 2;
	sim->GetGravityField(306, 192, 1.5f, 0.0f, &gx, &gy);
	EXPECT_EQ(gx, 0.0f);
	EXPECT_EQ(gy, 0.0f);
	// (3, 4) from the centre: a pull of strength g along (-0.6, -0.8), to the accuracy of one Newton step.
	sim->GetGravityField(309, 196, 1.5f, 0.0f, &gx, &gy);
	EXPECT_NEAR(gx, -0.9f, 0.9f * 0.002f);
	EXPECT_NEAR(gy, -1.2f, 1.2f * 0.002f);
	// 300 pixels left of the centre the pull points right at full strength. With no vertical
	// offset gy is exactly 0, so it needs no tolerance.
	sim->GetGravityField(6, 192, 2.0f, 0.0f, &gx, &gy);
	EXPECT_NEAR(gx, 2.0f, 2.0f * 0.002f);
	EXPECT_EQ(gy, 0.0f);
}
}

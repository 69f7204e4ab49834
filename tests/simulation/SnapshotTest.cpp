// Tests of snapshots: what a snapshot holds, what restoring puts back and leaves alone, and that a restored
// field steps on exactly as the original did.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/GlobalRandom.h"
#include "common/RandomGenerator.h"
#include "simulation/AirModel.h"
#include "simulation/Gravity.h"
#include "simulation/Simulation.h"
#include "simulation/Snapshot.h"
#include "simulation/WallType.h"
#include "SimulationTestSupport.h"

namespace
{
constexpr int CELLS = XCELLS * YCELLS;
constexpr int PORTAL_RECORDS = CHANNELS * PORTAL_DIRECTIONS * PORTAL_SLOTS;

template<class Value>
std::vector<Value> Copy(const Value* first, int count)
{
	return std::vector<Value>(first, first + count);
}

// Everything a snapshot is to bring back, copied straight from the simulation's arrays.
struct FieldCopy
{
	std::vector<Particle> particles;
	std::vector<float> pressure, velocityX, velocityY, ambientHeat;
	std::vector<float> gravityFieldX, gravityFieldY, gravityValue, gravityMass;
	std::vector<uint8_t> wallMap, electricityMap;
	std::vector<float> fanVelocityX, fanVelocityY;
	std::vector<Particle> portalParticles;
	std::vector<int32_t> wireless;
	std::vector<StickFigure> fighters;
	StickFigure player, player2;
	std::vector<Sign> signs;

	explicit FieldCopy(const Simulation& sim) :
		particles(Copy(sim.parts.get(), sim.lastParticleIndex + 1)),
		pressure(Copy(&sim.pressureMap[0][0], CELLS)),
		velocityX(Copy(&sim.velocityXMap[0][0], CELLS)),
		velocityY(Copy(&sim.velocityYMap[0][0], CELLS)),
		ambientHeat(Copy(&sim.ambientHeatMap[0][0], CELLS)),
		gravityFieldX(Copy(&sim.gravityFieldX[0][0], CELLS)),
		gravityFieldY(Copy(&sim.gravityFieldY[0][0], CELLS)),
		gravityValue(Copy(&sim.gravityValueMap[0][0], CELLS)),
		gravityMass(Copy(&sim.gravityMassMap[0][0], CELLS)),
		wallMap(Copy(&sim.wallMap[0][0], CELLS)),
		electricityMap(Copy(&sim.electricityMap[0][0], CELLS)),
		fanVelocityX(Copy(&sim.fanVelocityX[0][0], CELLS)),
		fanVelocityY(Copy(&sim.fanVelocityY[0][0], CELLS)),
		portalParticles(Copy(&sim.portalParticles[0][0][0], PORTAL_RECORDS)),
		wireless(Copy(&sim.wireless[0][0], CHANNELS * 2)),
		fighters(std::begin(sim.fighters), std::end(sim.fighters)),
		player(sim.player),
		player2(sim.player2),
		signs(sim.signs)
	{
	}
};

// Particle has no padding, so equal records are equal bytes (floats compared bit for bit).
bool SameParticle(const Particle& a, const Particle& b)
{
	return std::memcmp(&a, &b, sizeof(Particle)) == 0;
}

bool SameParticles(const std::vector<Particle>& a, const std::vector<Particle>& b)
{
	return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameParticle);
}

// Field by field: the record has padding bytes, which a copy need not keep.
bool SameFigure(const StickFigure& a, const StickFigure& b)
{
	return a.controls == b.controls && a.lastControls == b.lastControls && a.emitElement == b.emitElement &&
		std::memcmp(a.joints, b.joints, sizeof(a.joints)) == 0 &&
		std::memcmp(a.jointAccel, b.jointAccel, sizeof(a.jointAccel)) == 0 && a.present == b.present &&
		a.framesSinceEmit == b.framesSinceEmit && a.rocketBoots == b.rocketBoots && a.fan == b.fan &&
		a.spawnIndex == b.spawnIndex;
}

bool SameSigns(const std::vector<Sign>& a, const std::vector<Sign>& b)
{
	return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Sign& left, const Sign& right) {
		return left.x == right.x && left.y == right.y && left.justification == right.justification &&
			left.text == right.text;
	});
}

// Occupied slots must come back bit for bit; free slots only need to be free, since the map rebuild
// relinks them.
void ExpectParticlesRestored(const Simulation& sim, const std::vector<Particle>& expected)
{
	int lastOccupied = 0;
	for (size_t i = 0; i < expected.size(); i++)
	{
		if (expected[i].type)
		{
			EXPECT_TRUE(SameParticle(sim.parts[i], expected[i])) << "slot " << i;
			lastOccupied = int(i);
		}
		else
		{
			EXPECT_EQ(sim.parts[i].type, 0) << "slot " << i;
		}
	}
	for (int i = int(expected.size()); i < MAX_PARTICLES; i++)
	{
		ASSERT_EQ(sim.parts[i].type, 0) << "slot " << i << " was drawn after the snapshot";
	}
	EXPECT_EQ(sim.lastParticleIndex, lastOccupied);
}

void ExpectMapsRestored(const Simulation& sim, const FieldCopy& expected)
{
	FieldCopy now(sim);
	EXPECT_EQ(now.pressure, expected.pressure);
	EXPECT_EQ(now.velocityX, expected.velocityX);
	EXPECT_EQ(now.velocityY, expected.velocityY);
	EXPECT_EQ(now.ambientHeat, expected.ambientHeat);
	EXPECT_EQ(now.wallMap, expected.wallMap);
	EXPECT_EQ(now.electricityMap, expected.electricityMap);
	EXPECT_EQ(now.fanVelocityX, expected.fanVelocityX);
	EXPECT_EQ(now.fanVelocityY, expected.fanVelocityY);
	EXPECT_TRUE(SameParticles(now.portalParticles, expected.portalParticles));
	EXPECT_EQ(now.wireless, expected.wireless);
	EXPECT_TRUE(std::equal(now.fighters.begin(), now.fighters.end(), expected.fighters.begin(), SameFigure));
	EXPECT_TRUE(SameFigure(now.player, expected.player));
	EXPECT_TRUE(SameFigure(now.player2, expected.player2));
	EXPECT_TRUE(SameSigns(now.signs, expected.signs));
}

void ExpectGravityMaps(const Simulation& sim, const FieldCopy& expected)
{
	FieldCopy now(sim);
	EXPECT_EQ(now.gravityFieldX, expected.gravityFieldX);
	EXPECT_EQ(now.gravityFieldY, expected.gravityFieldY);
	EXPECT_EQ(now.gravityValue, expected.gravityValue);
	EXPECT_EQ(now.gravityMass, expected.gravityMass);
}

void FillGravityMaps(Simulation& sim, float value)
{
	sim.gravityFieldX[5][6] = value;
	sim.gravityFieldY[7][8] = -value;
	sim.gravityValueMap[9][10] = value * 2;
	sim.gravityMassMap[11][12] = value * 3;
}

// Particles with a free slot among them, walls, air, portal and wireless state, stick figures and signs.
void BuildScene(Simulation& sim)
{
	for (int x = 50; x < 90; x++)
	{
		ASSERT_GE(sim.CreatePart(-1, x, 100, PT_SAND), 0);
		ASSERT_GE(sim.CreatePart(-1, x, 60, PT_WATR), 0);
	}
	sim.parts[7].tmp = 1234;
	sim.parts[8].dcolour = 0xFF102030;
	sim.KillPart(5);
	sim.wallMap[10][10] = WL_WALL;
	sim.wallMap[11][10] = WL_FAN;
	sim.electricityMap[20][20] = 5;
	sim.fanVelocityX[11][10] = 0.25f;
	sim.fanVelocityY[11][10] = -0.5f;
	sim.pressureMap[30][40] = 12.5f;
	sim.velocityXMap[31][41] = -3.0f;
	sim.velocityYMap[32][42] = 4.0f;
	sim.ambientHeatMap[33][43] = 400.0f;
	FillGravityMaps(sim, 1.5f);
	sim.portalParticles[3][2][5].type = PT_DUST;
	sim.portalParticles[3][2][5].temp = 321.0f;
	sim.wireless[7][0] = 1;
	sim.wireless[7][1] = 2;
	sim.fighters[4].present = 1;
	sim.fighters[4].emitElement = PT_DUST;
	sim.fighters[99].joints[3] = 2.5f;
	sim.player.spawnIndex = 3;
	sim.player.emitElement = PT_WATR;
	sim.player2.joints[5] = 1.5f;
	sim.player2.rocketBoots = 1;
	sim.signs.emplace_back(U"{t} C", 70, 90, Sign::Middle);
	sim.signs.emplace_back(U"{b|press}", 10, 10, Sign::Left);
}

// Changes every part of the scene that a snapshot covers.
void ChangeScene(Simulation& sim)
{
	for (int x = 200; x < 260; x++)
	{
		sim.CreatePart(-1, x, 300, PT_DUST);
	}
	sim.KillPart(0);
	sim.parts[7].tmp = 0;
	sim.wallMap[10][10] = WL_ERASE;
	sim.wallMap[50][50] = WL_GRVTY;
	sim.electricityMap[20][20] = 0;
	sim.fanVelocityX[11][10] = 3.0f;
	sim.pressureMap[30][40] = -100.0f;
	sim.velocityXMap[0][0] = 9.0f;
	sim.velocityYMap[32][42] = 0.0f;
	sim.ambientHeatMap[33][43] = 273.15f;
	FillGravityMaps(sim, -7.0f);
	sim.portalParticles[3][2][5].type = 0;
	sim.portalParticles[100][7][79].type = PT_SAND;
	sim.wireless[7][0] = 0;
	sim.wireless[100][1] = 1;
	sim.fighters[4].present = 0;
	sim.fighters[0].emitElement = PT_SAND;
	sim.player.spawnIndex = -1;
	sim.player2.rocketBoots = 0;
	sim.signs.clear();
	sim.signs.emplace_back(U"other", 1, 1, Sign::Right);
}

TEST(Snapshot, HoldsTheFieldAsTaken)
{
	auto sim = test::MakeSimulation();
	BuildScene(*sim);
	sim->debugNextParticle = 17;
	FieldCopy expected(*sim);
	std::unique_ptr<Snapshot> snapshot = sim->TakeSnapshot();

	EXPECT_EQ(snapshot->debugNextParticle, 17);
	EXPECT_EQ(snapshot->particles.size(), size_t(sim->lastParticleIndex + 1));
	EXPECT_TRUE(SameParticles(snapshot->particles, expected.particles));
	EXPECT_EQ(snapshot->pressure, expected.pressure);
	EXPECT_EQ(snapshot->velocityX, expected.velocityX);
	EXPECT_EQ(snapshot->velocityY, expected.velocityY);
	EXPECT_EQ(snapshot->ambientHeat, expected.ambientHeat);
	EXPECT_EQ(snapshot->gravityFieldX, expected.gravityFieldX);
	EXPECT_EQ(snapshot->gravityFieldY, expected.gravityFieldY);
	EXPECT_EQ(snapshot->gravityValue, expected.gravityValue);
	EXPECT_EQ(snapshot->gravityMass, expected.gravityMass);
	EXPECT_EQ(snapshot->wallMap, expected.wallMap);
	EXPECT_EQ(snapshot->electricityMap, expected.electricityMap);
	EXPECT_EQ(snapshot->fanVelocityX, expected.fanVelocityX);
	EXPECT_EQ(snapshot->fanVelocityY, expected.fanVelocityY);
	EXPECT_EQ(snapshot->pressure.size(), size_t(14688));
	EXPECT_EQ(snapshot->portalParticles.size(), size_t(64640));
	EXPECT_TRUE(SameParticles(snapshot->portalParticles, expected.portalParticles));
	EXPECT_EQ(snapshot->wireless.size(), size_t(202));
	EXPECT_EQ(snapshot->wireless, expected.wireless);
	ASSERT_EQ(snapshot->stickFigures.size(), size_t(102));
	for (int i = 0; i < MAX_FIGHTERS; i++)
	{
		EXPECT_TRUE(SameFigure(snapshot->stickFigures[i], expected.fighters[i])) << "fighter " << i;
	}
	EXPECT_TRUE(SameFigure(snapshot->stickFigures[100], expected.player2));
	EXPECT_TRUE(SameFigure(snapshot->stickFigures[101], expected.player));
	EXPECT_TRUE(SameSigns(snapshot->signs, expected.signs));
	EXPECT_TRUE(snapshot->authors.isNull());
}

TEST(Snapshot, TakingChangesNothing)
{
	auto sim = test::MakeSimulation();
	BuildScene(*sim);
	FieldCopy before(*sim);
	int lastParticleIndex = sim->lastParticleIndex;
	int firstFreeParticle = sim->firstFreeParticle;
	std::unique_ptr<Snapshot> snapshot = sim->TakeSnapshot();
	EXPECT_TRUE(SameParticles(FieldCopy(*sim).particles, before.particles));
	ExpectMapsRestored(*sim, before);
	EXPECT_EQ(sim->lastParticleIndex, lastParticleIndex);
	EXPECT_EQ(sim->firstFreeParticle, firstFreeParticle);
}

TEST(Snapshot, IsIndependentOfTheSimulationOnceTaken)
{
	auto sim = test::MakeSimulation();
	BuildScene(*sim);
	std::unique_ptr<Snapshot> snapshot = sim->TakeSnapshot();
	Snapshot copy = *snapshot;
	ChangeScene(*sim);
	sim->ClearSim();
	EXPECT_TRUE(SameParticles(snapshot->particles, copy.particles));
	EXPECT_EQ(snapshot->wallMap, copy.wallMap);
	EXPECT_TRUE(SameSigns(snapshot->signs, copy.signs));
}

TEST(SnapshotRestore, PutsBackEveryFieldAndDropsLaterParticles)
{
	auto sim = test::MakeSimulation();
	BuildScene(*sim);
	sim->debugNextParticle = 17;
	FieldCopy expected(*sim);
	std::unique_ptr<Snapshot> snapshot = sim->TakeSnapshot();
	ChangeScene(*sim);
	sim->debugNextParticle = 0;
	sim->fighterCount = 3;
	sim->forceStackingCheck = 0;
	sim->elementRecount = 0;
	sim->particleOrderDirty = 0;
	sim->gravWallChanged = 0;

	sim->Restore(*snapshot);

	ExpectParticlesRestored(*sim, expected.particles);
	ExpectMapsRestored(*sim, expected);
	EXPECT_EQ(sim->debugNextParticle, 17);
	EXPECT_EQ(sim->fighterCount, 3) << "not part of a snapshot";
	EXPECT_EQ(sim->forceStackingCheck, 1);
	EXPECT_EQ(sim->elementRecount, 1);
	EXPECT_EQ(sim->particleOrderDirty, 1);
	EXPECT_EQ(sim->gravWallChanged, 1);
	EXPECT_EQ(sim->particleCount, 79);
}

TEST(SnapshotRestore, TheNextRunningFrameRecountsTheElements)
{
	auto sim = test::MakeSimulation();
	BuildScene(*sim);
	std::unique_ptr<Snapshot> snapshot = sim->TakeSnapshot();
	ChangeScene(*sim);
	ASSERT_EQ(sim->elementCount[PT_DUST], 60);

	sim->Restore(*snapshot);
	sim->BeginFrame();

	EXPECT_EQ(sim->elementCount[PT_DUST], 0);
	EXPECT_EQ(sim->elementCount[PT_SAND], 40);
	EXPECT_EQ(sim->elementCount[PT_WATR], 39);
}

TEST(SnapshotRestore, RebuildsThePositionMapsAndTheFreeList)
{
	auto sim = test::MakeSimulation();
	BuildScene(*sim);
	std::unique_ptr<Snapshot> snapshot = sim->TakeSnapshot();
	ChangeScene(*sim);
	sim->Restore(*snapshot);

	for (int i = 0; i <= sim->lastParticleIndex; i++)
	{
		const Particle& particle = sim->parts[i];
		if (particle.type)
		{
			EXPECT_EQ(sim->pmap[PixelOf(particle.y)][PixelOf(particle.x)], PmapEntry(i, particle.type)) << i;
		}
	}
	EXPECT_EQ(sim->pmap[300][200], 0u) << "a particle drawn after the snapshot";
	// Slot 5 was the only free slot below the last used one; the rest follow in index order.
	ASSERT_EQ(sim->firstFreeParticle, 5);
	EXPECT_EQ(sim->parts[5].life, sim->lastParticleIndex + 1);
	int lastUsed = sim->lastParticleIndex;
	EXPECT_EQ(sim->CreatePart(-1, 300, 300, PT_DUST), 5);
	EXPECT_EQ(sim->CreatePart(-1, 301, 300, PT_DUST), lastUsed + 1);
}

TEST(SnapshotRestore, OfAnEmptyFieldEmptiesIt)
{
	auto sim = test::MakeSimulation();
	std::unique_ptr<Snapshot> snapshot = sim->TakeSnapshot();
	ASSERT_EQ(snapshot->particles.size(), size_t(1));
	EXPECT_EQ(snapshot->particles[0].type, 0);
	BuildScene(*sim);

	sim->Restore(*snapshot);

	EXPECT_EQ(sim->lastParticleIndex, 0);
	EXPECT_EQ(sim->firstFreeParticle, 0);
	EXPECT_EQ(sim->particleCount, 0);
	for (int i = 0; i < MAX_PARTICLES; i++)
	{
		ASSERT_EQ(sim->parts[i].type, 0) << i;
	}
	EXPECT_EQ(sim->pmap[100][50], 0u);
	EXPECT_TRUE(sim->signs.empty());
	EXPECT_EQ(sim->CreatePart(-1, 10, 10, PT_SAND), 0);
}

TEST(SnapshotRestore, TwiceFromTheSameSnapshotGivesTheSameField)
{
	auto sim = test::MakeSimulation();
	BuildScene(*sim);
	std::unique_ptr<Snapshot> snapshot = sim->TakeSnapshot();
	ChangeScene(*sim);
	sim->Restore(*snapshot);
	FieldCopy first(*sim);
	std::vector<uint32_t> firstPmap = Copy(&sim->pmap[0][0], XRES * YRES);
	int firstFree = sim->firstFreeParticle;

	ChangeScene(*sim);
	sim->Restore(*snapshot);

	EXPECT_TRUE(SameParticles(FieldCopy(*sim).particles, first.particles));
	ExpectMapsRestored(*sim, first);
	EXPECT_EQ(Copy(&sim->pmap[0][0], XRES * YRES), firstPmap);
	EXPECT_EQ(sim->firstFreeParticle, firstFree);
}

TEST(SnapshotRestore, LeavesOptionsPauseAndBlockMapsAlone)
{
	auto sim = test::MakeSimulation();
	std::unique_ptr<Snapshot> snapshot = sim->TakeSnapshot();
	sim->paused = 1;
	sim->gravityMode = 2;
	sim->legacyEnable = 1;
	sim->aheatEnable = 1;
	sim->waterEqualisation = 1;
	sim->SetEdgeMode(2);
	sim->prettyVuzidos = 1;
	sim->frameCount = 55;
	sim->air->airMode = AIR_MODE_VELOCITY_OFF;
	sim->air->ambientAirTemp = 310.0f;
	sim->air->blockAir[3][4] = 1;
	sim->air->blockAirHeat[5][6] = 9;

	sim->Restore(*snapshot);

	EXPECT_EQ(sim->paused, 1);
	EXPECT_EQ(sim->gravityMode, 2);
	EXPECT_EQ(sim->legacyEnable, 1);
	EXPECT_EQ(sim->aheatEnable, 1);
	EXPECT_EQ(sim->waterEqualisation, 1);
	EXPECT_EQ(sim->edgeMode, 2);
	EXPECT_EQ(sim->prettyVuzidos, 1);
	EXPECT_EQ(sim->frameCount, 55);
	EXPECT_EQ(sim->air->airMode, AIR_MODE_VELOCITY_OFF);
	EXPECT_EQ(sim->air->ambientAirTemp, 310.0f);
	EXPECT_EQ(sim->air->blockAir[3][4], 1);
	EXPECT_EQ(sim->air->blockAirHeat[5][6], 9);
}

TEST(SnapshotRestore, WithGravityOffKeepsTheCurrentGravityMaps)
{
	auto sim = test::MakeSimulation();
	std::unique_ptr<Snapshot> snapshot = sim->TakeSnapshot();
	FillGravityMaps(*sim, 4.0f);
	FieldCopy current(*sim);

	sim->Restore(*snapshot);

	ExpectGravityMaps(*sim, current);
}

TEST(SnapshotRestore, WithGravityOnLoadsTheSnapshotsGravityMaps)
{
	auto sim = test::MakeSimulation();
	std::unique_ptr<Snapshot> takenWithGravityOff = sim->TakeSnapshot();
	FieldCopy zeroMaps(*sim);
	sim->gravity->start_grav_async();
	FillGravityMaps(*sim, 4.0f);
	FieldCopy takenMaps(*sim);
	std::unique_ptr<Snapshot> takenWithGravityOn = sim->TakeSnapshot();
	FillGravityMaps(*sim, -9.0f);
	sim->gravity->mask[1][1] = 0;

	sim->Restore(*takenWithGravityOn);
	ExpectGravityMaps(*sim, takenMaps);
	EXPECT_EQ(sim->gravity->mask[1][1], UINT32_MAX) << "the solver was cleared first";

	sim->Restore(*takenWithGravityOff);
	ExpectGravityMaps(*sim, zeroMaps);
	sim->gravity->stop_grav_async();
}

TEST(SnapshotRestore, BoundsVectorsEditedByHand)
{
	auto sim = test::MakeSimulation();
	BuildScene(*sim);
	std::unique_ptr<Snapshot> snapshot = sim->TakeSnapshot();
	snapshot->pressure.resize(10);
	snapshot->wallMap.clear();
	snapshot->stickFigures.resize(1);
	snapshot->particles.resize(MAX_PARTICLES + 5, sim->parts[0]);
	ChangeScene(*sim);

	sim->Restore(*snapshot);

	EXPECT_EQ(sim->lastParticleIndex, MAX_PARTICLES - 1);
	EXPECT_EQ(sim->firstFreeParticle, 5);
	EXPECT_EQ(sim->parts[5].life, -1);
	EXPECT_EQ(sim->pressureMap[0][9], 0.0f);
	EXPECT_EQ(sim->pressureMap[30][40], -100.0f) << "beyond the shortened map nothing is restored";
	EXPECT_EQ(sim->wallMap[50][50], WL_GRVTY) << "an empty map restores nothing";
	EXPECT_EQ(sim->player.spawnIndex, -1) << "too few stick figures restore none";
}

// Everything in the simulation's particle array and air, bit for bit.
struct StepResult
{
	std::vector<Particle> particles;
	std::vector<float> pressure;
	std::vector<float> velocityX;
	std::vector<float> ambientHeat;
};

StepResult StepFrames(Simulation& sim, int frames)
{
	RandomGenerator::Instance() = RandomGenerator(0x1234567887654321ull, 0x0FEDCBA987654321ull);
	GlobalRandom = RandomGenerator(0x1111222233334444ull, 0x5555666677778888ull);
	for (int frame = 0; frame < frames; frame++)
	{
		sim.BeginFrame();
		sim.UpdateParticles(0, MAX_PARTICLES);
		sim.EndFrame();
	}
	return { Copy(sim.parts.get(), MAX_PARTICLES), Copy(&sim.pressureMap[0][0], CELLS),
		Copy(&sim.velocityXMap[0][0], CELLS), Copy(&sim.ambientHeatMap[0][0], CELLS) };
}

// A falling, burning, pressurised scene, run for a while before the snapshot so that particles are moving and
// slots have been freed.
void BuildRunningScene(Simulation& sim)
{
	sim.aheatEnable = 1;
	for (int x = 100; x < 300; x++)
	{
		sim.CreatePart(-1, x, 50, PT_SAND);
		sim.CreatePart(-1, x, 80, PT_WATR);
		sim.CreatePart(-1, x, 350, PT_STNE);
		if (x % 3 == 0)
		{
			sim.CreatePart(-1, x, 200, PT_FIRE);
			sim.CreatePart(-1, x, 120, PT_DUST);
		}
	}
	sim.CreateWallBox(400, 200, 440, 240, WL_WALL);
	sim.pressureMap[20][30] = 50.0f;
	sim.ambientHeatMap[40][60] = 600.0f;
	RandomGenerator::Instance() = RandomGenerator(42, 43);
	GlobalRandom = RandomGenerator(44, 45);
	for (int frame = 0; frame < 30; frame++)
	{
		sim.BeginFrame();
		sim.UpdateParticles(0, MAX_PARTICLES);
		sim.EndFrame();
	}
}

// The generators are not part of a snapshot, so both runs start from the same generator states. Restoring
// forces the stacking check of the next frame (drawing no number for it), so the original run is given the
// same forced check.
TEST(SnapshotRestore, RestoredFieldStepsOnAsTheOriginalDid)
{
	constexpr int frames = 40;
	auto sim = test::MakeSimulation();
	BuildRunningScene(*sim);
	std::unique_ptr<Snapshot> snapshot = sim->TakeSnapshot();

	sim->forceStackingCheck = 1;
	StepResult original = StepFrames(*sim, frames);
	sim->Restore(*snapshot);
	StepResult restored = StepFrames(*sim, frames);
	sim->Restore(*snapshot);
	StepResult restoredAgain = StepFrames(*sim, frames);

	std::vector<Particle> slotsAtSnapshot(original.particles.begin(),
		original.particles.begin() + snapshot->particles.size());
	ASSERT_FALSE(SameParticles(slotsAtSnapshot, snapshot->particles)) << "nothing moved";
	EXPECT_TRUE(SameParticles(restored.particles, original.particles));
	EXPECT_TRUE(SameParticles(restoredAgain.particles, original.particles));
	EXPECT_EQ(restored.pressure, original.pressure);
	EXPECT_EQ(restored.velocityX, original.velocityX);
	EXPECT_EQ(restored.ambientHeat, original.ambientHeat);
}
}

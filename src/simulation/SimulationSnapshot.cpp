// Taking a snapshot of the simulation and restoring one.
#include <algorithm>
#include <iterator>

#include "simulation/Gravity.h"
#include "simulation/Simulation.h"
#include "simulation/Snapshot.h"

namespace
{
constexpr int CELL_COUNT = XCELLS * YCELLS;
constexpr int PORTAL_PARTICLE_COUNT = CHANNELS * PORTAL_DIRECTIONS * PORTAL_SLOTS;
constexpr int WIRELESS_COUNT = CHANNELS * 2;

template<class Value>
std::vector<Value> CopyOut(const Value* source, int count)
{
	return std::vector<Value>(source, source + count);
}

// A snapshot's vectors are only ever made by TakeSnapshot, so they have the sizes of the maps; the bound keeps
// a vector edited by hand from being read past its end.
template<class Value>
void CopyBack(const std::vector<Value>& source, Value* target, int count)
{
	std::copy_n(source.begin(), std::min<size_t>(source.size(), size_t(count)), target);
}

// The records before the last two are fighters, then come player2 and player.
void RestoreStickFigures(const std::vector<StickFigure>& figures, StickFigure (&fighters)[MAX_FIGHTERS],
	StickFigure& player2, StickFigure& player)
{
	if (figures.size() < 2)
	{
		return;
	}
	size_t fighterRecords = std::min<size_t>(figures.size() - 2, MAX_FIGHTERS);
	std::copy_n(figures.begin(), fighterRecords, fighters);
	player2 = figures[figures.size() - 2];
	player = figures.back();
}
}

std::unique_ptr<Snapshot> Simulation::TakeSnapshot() const
{
	auto snapshot = std::make_unique<Snapshot>();
	snapshot->debugNextParticle = debugNextParticle;
	snapshot->pressure = CopyOut(&pressureMap[0][0], CELL_COUNT);
	snapshot->velocityX = CopyOut(&velocityXMap[0][0], CELL_COUNT);
	snapshot->velocityY = CopyOut(&velocityYMap[0][0], CELL_COUNT);
	snapshot->ambientHeat = CopyOut(&ambientHeatMap[0][0], CELL_COUNT);
	snapshot->particles = CopyOut(parts.get(), lastParticleIndex + 1);
	snapshot->gravityFieldX = CopyOut(&gravityFieldX[0][0], CELL_COUNT);
	snapshot->gravityFieldY = CopyOut(&gravityFieldY[0][0], CELL_COUNT);
	snapshot->gravityValue = CopyOut(&gravityValueMap[0][0], CELL_COUNT);
	snapshot->gravityMass = CopyOut(&gravityMassMap[0][0], CELL_COUNT);
	snapshot->wallMap = CopyOut(&wallMap[0][0], CELL_COUNT);
	snapshot->electricityMap = CopyOut(&electricityMap[0][0], CELL_COUNT);
	snapshot->fanVelocityX = CopyOut(&fanVelocityX[0][0], CELL_COUNT);
	snapshot->fanVelocityY = CopyOut(&fanVelocityY[0][0], CELL_COUNT);
	snapshot->portalParticles = CopyOut(&portalParticles[0][0][0], PORTAL_PARTICLE_COUNT);
	snapshot->wireless = CopyOut(&wireless[0][0], WIRELESS_COUNT);
	snapshot->stickFigures.assign(std::begin(fighters), std::end(fighters));
	snapshot->stickFigures.push_back(player2);
	snapshot->stickFigures.push_back(player);
	snapshot->signs = signs;
	return snapshot;
}

void Simulation::Restore(const Snapshot& snapshot)
{
	lastParticleIndex = MAX_PARTICLES - 1;
	elementRecount = 1;
	forceStackingCheck = 1;
	particleOrderDirty = 1;
	debugNextParticle = snapshot.debugNextParticle;

	CopyBack(snapshot.pressure, &pressureMap[0][0], CELL_COUNT);
	CopyBack(snapshot.velocityX, &velocityXMap[0][0], CELL_COUNT);
	CopyBack(snapshot.velocityY, &velocityYMap[0][0], CELL_COUNT);
	CopyBack(snapshot.ambientHeat, &ambientHeatMap[0][0], CELL_COUNT);

	for (int i = 0; i < MAX_PARTICLES; i++)
	{
		parts[i].type = 0;
	}
	CopyBack(snapshot.particles, parts.get(), MAX_PARTICLES);
	// The rebuild relinks every free slot in index order and lowers lastParticleIndex to the last used one.
	lastParticleIndex = MAX_PARTICLES - 1;
	RecalcParticleMaps(false);
	// The rebuild of a running simulation consumes the flag even though it counts nothing; the counts are
	// still those of the field before the restore, so the next frame must recount them.
	elementRecount = 1;

	CopyBack(snapshot.portalParticles, &portalParticles[0][0][0], PORTAL_PARTICLE_COUNT);
	CopyBack(snapshot.wireless, &wireless[0][0], WIRELESS_COUNT);

	// Restored with Newtonian gravity off, the current field stays: the solver's maps are not running.
	if (gravity->IsEnabled())
	{
		gravity->Clear();
		CopyBack(snapshot.gravityFieldX, &gravity->fieldX[0][0], CELL_COUNT);
		CopyBack(snapshot.gravityFieldY, &gravity->fieldY[0][0], CELL_COUNT);
		CopyBack(snapshot.gravityValue, &gravity->fieldStrength[0][0], CELL_COUNT);
		CopyBack(snapshot.gravityMass, &gravity->massMap[0][0], CELL_COUNT);
	}
	gravWallChanged = 1;

	CopyBack(snapshot.wallMap, &wallMap[0][0], CELL_COUNT);
	CopyBack(snapshot.electricityMap, &electricityMap[0][0], CELL_COUNT);
	CopyBack(snapshot.fanVelocityX, &fanVelocityX[0][0], CELL_COUNT);
	CopyBack(snapshot.fanVelocityY, &fanVelocityY[0][0], CELL_COUNT);

	RestoreStickFigures(snapshot.stickFigures, fighters, player2, player);
	signs = snapshot.signs;
}

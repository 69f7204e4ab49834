// Snapshot: an in-memory copy of what drawing and simulating change in a Simulation, put back on undo.
#pragma once

#include <cstdint>
#include <vector>

#include <json/json.h>

#include "simulation/Particle.h"
#include "simulation/Sign.h"
#include "simulation/elements/StickFigure.h"

// Made by Simulation::TakeSnapshot and restored by Simulation::Restore. Cell maps are YCELLS rows of XCELLS,
// row by row.
class Snapshot
{
public:
	Snapshot() = default;
	Snapshot(const Snapshot&) = default;
	Snapshot& operator=(const Snapshot&) = default;
	virtual ~Snapshot() = default;

	int32_t debugNextParticle = 0;
	std::vector<float> pressure;
	std::vector<float> velocityX;
	std::vector<float> velocityY;
	std::vector<float> ambientHeat;
	// Slots 0 to lastParticleIndex, free slots included, so that particles keep their indices.
	std::vector<Particle> particles;
	std::vector<float> gravityFieldX;
	std::vector<float> gravityFieldY;
	std::vector<float> gravityValue;
	std::vector<float> gravityMass;
	std::vector<uint8_t> wallMap;
	std::vector<uint8_t> electricityMap;
	std::vector<float> fanVelocityX;
	std::vector<float> fanVelocityY;
	// [channel][direction][slot], flattened.
	std::vector<Particle> portalParticles;
	// [channel][2], flattened.
	std::vector<int32_t> wireless;
	// The fighters in order, then player2, then player.
	std::vector<StickFigure> stickFigures;
	std::vector<Sign> signs;
	// Null when taken; the game screen keeps the field's authorship record here.
	Json::Value authors;
};

// SimulationSample: what lies at one pixel of the field, as the game screen shows it under the mouse.
#pragma once

#include <cstdint>

#include "simulation/Particle.h"

constexpr int SAMPLE_STACK_COPIES = 5;
constexpr int SAMPLE_CONDUCTION_PIXELS = 9;

// Bits of SimulationSample::conduction.
constexpr int32_t SAMPLE_CONDUCTS = 0x1;
constexpr int32_t SAMPLE_FILTER = 0x2;

struct SimulationSample
{
	Particle particle = {};  // all zero when the pixel is empty
	int32_t stackSize = 0;   // particles whose rounded position is the pixel
	Particle stackParticles[SAMPLE_STACK_COPIES] = {};  // the first of them in index order
	int32_t particleIndex = 0;  // 0 also when there is no particle: particle.type tells
	int32_t stackIndices[SAMPLE_STACK_COPIES] = {};
	int32_t conduction[SAMPLE_CONDUCTION_PIXELS] = {};  // the 3 x 3 pixels around, rows from the upper left
	int32_t positionX = 0;
	int32_t positionY = 0;
	float airPressure = 0.0f;
	float airTemperature = 0.0f;  // kelvin
	float airVelocityX = 0.0f;
	float airVelocityY = 0.0f;
	int32_t wallType = 0;
	float gravityValue = 0.0f;  // the three gravity values stay 0 while Newtonian gravity is off
	float gravityX = 0.0f;
	float gravityY = 0.0f;
	int32_t particleCount = 0;
	bool insideField = true;
};

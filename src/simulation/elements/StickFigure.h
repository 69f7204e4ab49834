// The stick-figure record of the two players and of each fighter.
#pragma once

#include <cstdint>

struct StickFigure
{
	uint8_t controls;        // held control bits: 1 left, 2 right, 4 up, 8 action
	uint8_t lastControls;    // controls when a direction key was last released; bits 1 and 2 give the facing
	int32_t emitElement;     // the element the figure emits
	float joints[16];        // four points (knee, foot, knee, foot), each x, y, previous x, previous y
	float jointAccel[8];     // pending acceleration of the four points, ax and ay each
	uint8_t present;         // 1 while the figure exists or waits in a portal
	int32_t framesSinceEmit;
	uint8_t rocketBoots;
	uint8_t fan;
	int32_t spawnIndex;      // particle index of the spawn point, -1 when none
};

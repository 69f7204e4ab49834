// The particle record: one slot of the simulation's particle array.
#pragma once

#include <cstdint>
#include <vector>

struct PropertyDescriptor;

struct Particle
{
	int32_t type;  // element number; 0 marks a free slot
	int32_t life;  // in a free slot: the index of the next free slot, -1 at the end of the list
	int32_t ctype;
	float x, y;
	float vx, vy;
	float temp;
	float pavg0, pavg1;
	uint32_t flags;
	int32_t tmp;
	int32_t tmp2;
	uint32_t dcolour;

	// The scriptable properties of the record, in the order scripts number them.
	static const std::vector<PropertyDescriptor>& GetProperties();
};

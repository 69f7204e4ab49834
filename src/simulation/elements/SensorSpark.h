// The spark that the sensors fire into the conductors around them.
#pragma once

class Simulation;
struct Particle;

// Conductors that a sensor's spark never enters: water and those that only their own spark rules reach.
bool RefusesSensorSpark(int t);

// Sparks every ready conductor in the 5 × 5 square around sensor i at (x, y), corners included, that no INSL
// midway shields, leaving out water and the conductors that only sparks of their own rules enter.
void SparkConductorsAround(Simulation* sim, int i, int x, int y);

// A sensor's frame starts alike for all three kinds: its range (tmp2) is held to the reach of 25 in the particle
// itself, and the spark its last sighting lit (life) is fired and put out. Returns the range.
int BeginSensorFrame(Simulation* sim, int i, int x, int y, Particle& self);

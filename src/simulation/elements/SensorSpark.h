// The spark that the sensors fire into the conductors around them.
#pragma once

class Simulation;

// Conductors that a sensor's spark never enters: water and those that only their own spark rules reach.
bool RefusesSensorSpark(int t);

// Sparks every ready conductor in the 5 × 5 square around sensor i at (x, y), corners included, that no INSL
// midway shields, leaving out water and the conductors that only sparks of their own rules enter.
void SparkConductorsAround(Simulation* sim, int i, int x, int y);

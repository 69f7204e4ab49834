// The movement class as the particle loop finds it once for a whole call.
#pragma once

#include <cstdint>

class Simulation;

// Simulation::MovementClass(t), and for a liquid other than GEL the bit that its straight spread runs along the rows
// wherever it falls faster than it slides, where the gravity settings give such a spread and settingsHold says that
// nothing changes them while the class is used: scripts may switch them from their updates.
uint8_t MovementClassForCall(const Simulation& sim, int t, bool settingsHold);

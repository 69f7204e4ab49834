// The per-element script update modes and the hook through which the particle loop runs script updates.
#pragma once

#include <cstdint>

#include "simulation/SimulationConfig.h"

class Simulation;
struct Particle;

// When an element's script update runs, relative to the element's own Update callback.
constexpr int SCRIPT_UPDATE_NONE = 0;
constexpr int SCRIPT_UPDATE_AFTER = 1;
constexpr int SCRIPT_UPDATE_REPLACE = 2;
constexpr int SCRIPT_UPDATE_BEFORE = 3;

// Nonzero: the particle was removed or changed and is done for this frame.
using ScriptUpdateCallback = int (*)(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts);

// Process-wide and owned by the scripting interface, which fills the modes and installs its update trampoline.
// Without scripting every mode is SCRIPT_UPDATE_NONE and no trampoline is installed.
class ElementScripts
{
public:
	static int32_t updateModes[PT_NUM];
	static ScriptUpdateCallback update;
};

// Runs the script update function of particle i's element through the installed trampoline; 0 at once
// when none is installed.
int LuaElementUpdate(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts);

// The simulation tool record and the process-wide table of the eight simulation tools.
#pragma once

#include <vector>

#include "common/String.h"

class Simulation;
struct Particle;

constexpr int TOOL_HEAT = 0;
constexpr int TOOL_COOL = 1;
constexpr int TOOL_AIR = 2;
constexpr int TOOL_VAC = 3;
constexpr int TOOL_PGRV = 4;
constexpr int TOOL_NGRV = 5;
constexpr int TOOL_MIX = 6;
constexpr int TOOL_CYCL = 7;

// (simulation, particle at the point or none, x, y, centre of the operation relX and relY, strength)
// -> 1 when the tool acted, 0 when it did nothing.
using ToolPerformCallback = int (*)(Simulation* sim, Particle* cpart, int x, int y, int relX, int relY, float strength);

class SimulationTool
{
public:
	ByteString Identifier;
	String Name;
	uint32_t Colour;
	String Description;
	ToolPerformCallback Perform;

	SimulationTool();

	// Definition functions, one per tool file; each fills all five fields of this record.
	void Tool_HEAT();
	void Tool_COOL();
	void Tool_AIR();
	void Tool_VAC();
	void Tool_PGRV();
	void Tool_NGRV();
	void Tool_MIX();
	void Tool_CYCL();
};

std::vector<SimulationTool> BuildSimToolTable();
// Built on first use; read-only afterwards.
const std::vector<SimulationTool>& GetSimToolTable();

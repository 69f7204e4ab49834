// The simulation tool record's defaults and the process-wide tool table.
#include "simulation/SimulationTool.h"

// Gives a new tool record placeholder values with no callback, then builds the shared table by
// appending such records and letting one definition function overwrite each.
SimulationTool::SimulationTool() :
	Identifier("DEFAULT_TOOL_INVALID"),
	Colour(0xFFFFFF),
	Description("NULL Tool, does NOTHING"),
	Perform(nullptr)
{
}

std::vector<SimulationTool> BuildSimToolTable()
{
	// The position here becomes the table index, so the order must match the constants from
	// TOOL_HEAT = 0 to TOOL_CYCL = 7.
	constexpr void (SimulationTool::*definitions[])() = {
		&SimulationTool::Tool_HEAT,
		&SimulationTool::Tool_COOL,
		&SimulationTool::Tool_AIR,
		&SimulationTool::Tool_VAC,
		&SimulationTool::Tool_PGRV,
		&SimulationTool::Tool_NGRV,
		&SimulationTool::Tool_MIX,
		&SimulationTool::Tool_CYCL,
	};
	std::vector<SimulationTool> table;
	for (auto define : definitions)
	{
		table.emplace_back();
		(table.back().*define)();
	}
	return table;
}

const std::vector<SimulationTool>& GetSimToolTable()
{
	static const std::vector<SimulationTool> table = BuildSimToolTable();
	return table;
}

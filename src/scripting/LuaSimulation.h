// The "simulation" table, also the global "sim": particles, the position maps and the field's constants.
#pragma once

struct lua_State;

// Sets the globals "simulation" and "sim" to the one table.
void RegisterSimulationTable(lua_State *L);

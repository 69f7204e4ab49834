// The element callbacks that call script functions, and the main table's functions that register them the
// older way. The update and graphics trampolines are members of LuaScriptInterface.
#pragma once

struct lua_State;
class Simulation;

// Adds element, element_func and graphics_func to the table on top of the stack.
void RegisterElementFunctions(lua_State *L);

// For the element records' Create, CreateAllowed and ChangeType slots while an element has such a function.
void LuaElementCreate(Simulation *simulation, int i, int x, int y, int t, int v);
bool LuaElementCreateAllowed(Simulation *simulation, int i, int x, int y, int t);
void LuaElementChangeType(Simulation *simulation, int i, int x, int y, int from, int to);
bool LuaElementCtypeDraw(Simulation *simulation, int i, int t, int v);

// The "elements" table, also the global "elem": reading and changing element definitions, script elements and
// their callbacks.
#pragma once

struct lua_State;

// Sets the globals "elements" and "elem" to the one table.
void RegisterElementsTable(lua_State *L);

// The "renderer" table, also the global "ren": render, display and colour modes, the grid, the debug HUD and
// the zoom window.
#pragma once

struct lua_State;

// Sets the globals "renderer" and "ren" to the one table.
void RegisterRendererTable(lua_State *L);

// The "graphics" table, also the global "gfx": text measuring and drawing straight into the screen image.
#pragma once

struct lua_State;

// Sets the globals "graphics" and "gfx" to the one table.
void RegisterGraphicsTable(lua_State *L);

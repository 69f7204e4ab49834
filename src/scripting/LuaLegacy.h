// The legacy functions of the main table "qzl": short lower-case names for particles, cell maps, drawing on the
// screen, game settings, dialogs, screenshots and the script download.
#pragma once

struct lua_State;

// Adds the functions to the table on top of the stack.
void RegisterLegacyFunctions(lua_State *L);

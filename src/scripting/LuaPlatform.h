// The "platform" table, also the global "plat": the build's identity, the executable, restarting, opening links
// and the clipboard.
#pragma once

struct lua_State;

// Sets the globals "platform" and "plat" to the one table.
void RegisterPlatformTable(lua_State *L);

// The "fileSystem" table, also the global "fs": plain access to the local file system, one system call's worth
// per function, paths handed over as they are.
#pragma once

struct lua_State;

// Sets the globals "fileSystem" and "fs" to the one table.
void RegisterFileSystemTable(lua_State *L);

// The "http" table: web requests that scripts start and then poll from later frames, as objects of the class
// "HTTPRequest". The transfers run on the request manager's thread; nothing here waits for the network.
#pragma once

struct lua_State;

// Sets the global "http" and registers the metatable "HTTPRequest".
void RegisterHttpTable(lua_State *L);

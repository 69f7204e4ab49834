// The legacy proxies of the main table "qzl": "parts" (particle fields by index), "el" and "eltransition"
// (element properties and transitions by lower-case element name, under the legacy property names).
#pragma once

struct lua_State;

// Adds "parts", "el" and "eltransition" to the table on top of the stack.
void RegisterLegacyProxies(lua_State *L);

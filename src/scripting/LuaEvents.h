// The script side of events: the "event" table with its functions and constants, and the handler lists kept in
// the registry under "qzlevents-" and the event number.
#pragma once

struct lua_State;

// Sets the globals "event" and "evt" to the one table.
void RegisterEventTable(lua_State *L);
// Pushes the handler list under the key, making an empty one the first time.
void PushEventList(lua_State *L, const char *key);
// Removes entry i of the list at the index, moving the later ones down.
void RemoveEventListEntry(lua_State *L, int list, int i);

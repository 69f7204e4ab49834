// The main table's live properties: the mouse position, the selected tools, the brush and the decoration colour
// space, read and written through the table's metatable as if they were plain fields.
#pragma once

struct lua_State;

// Gives the main table "qzl" a metatable whose handlers serve the live properties; every other key behaves as a
// plain field. The handlers find the game through the current interface, held as their upvalue.
void RegisterMainTableProperties(lua_State *L);

// The exchange between a field of a property table (particles, elements) and a Lua value.
#pragma once

struct lua_State;
struct PropertyDescriptor;

// Pushes the field of record that the descriptor names.
void PushPropertyValue(lua_State *L, const PropertyDescriptor &property, void *record);
// Stores the value at the stack index into the field, raising the engine's argument error for a wrong kind.
void SetPropertyValue(lua_State *L, const PropertyDescriptor &property, void *record, int index);

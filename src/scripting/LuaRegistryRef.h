// LuaRegistryRef: one reference held in the Lua registry, released when the holder goes. Copies share the
// slot, so only unset holders are copied (to fill lists).
#pragma once

struct lua_State;

class LuaRegistryRef
{
public:
	explicit LuaRegistryRef(lua_State *state) : L(state)
	{
	}
	~LuaRegistryRef();

	// Releases the held reference and takes one to the value at the index, which stays on the stack.
	int Assign(int index);
	void Clear();
	// Pushed with lua_rawgeti on the registry.
	int Get() const
	{
		return ref;
	}
	bool IsSet() const
	{
		return ref != -1;
	}

private:
	// -1 while no reference is held.
	int ref = -1;
	lua_State *L;
};

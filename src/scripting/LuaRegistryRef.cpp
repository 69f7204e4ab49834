/*
 * Holds at most one registry slot per object, freeing the old slot before a new reference is taken
 * and again on destruction.
 */
#include "scripting/LuaRegistryRef.h"

#include <lua.hpp>

LuaRegistryRef::~LuaRegistryRef()
{
	Clear();
}

int LuaRegistryRef::Assign(int index)
{
	Clear();
	lua_pushvalue(L, index);
	ref = luaL_ref(L, LUA_REGISTRYINDEX);
	return ref;
}

void LuaRegistryRef::Clear()
{
	if (ref == -1)
	{
		return;
	}
	luaL_unref(L, LUA_REGISTRYINDEX, ref);
	ref = -1;
}

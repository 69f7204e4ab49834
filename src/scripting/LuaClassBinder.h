// LuaClassBinder: binds a wrapper class T to a script class of its own name, whose objects are userdata of one
// pointer to the T they own. The class table is a global: calling it (or its "new") constructs, its entries are
// the methods, and it stands in for the objects' metatable wherever scripts look.
#pragma once

#include "scripting/LuaNative.h"

#include <lua.hpp>

#include <memory>
#include <span>

// One method of a script class: its name and the member operation, which returns how many results it pushed.
// The object stays at index 1 and the arguments follow it, so that the engine's argument errors count them as
// the script wrote them.
template<class T>
struct LuaMethod
{
	const char *name;
	int (T::*member)(lua_State *L);
};

template<class T>
class LuaClassBinder
{
public:
	// Sets the global named after the class to its class table. T is built from a state whose stack holds the
	// constructor's arguments alone.
	static void Register(lua_State *L, const char *className, std::span<const LuaMethod<T>> methods)
	{
		name = className;
		lua_newtable(L);
		int classTable = lua_gettop(L);
		luaL_newmetatable(L, className);
		lua_pushvalue(L, classTable);
		lua_setfield(L, -2, "__metatable");
		lua_pushvalue(L, classTable);
		lua_setfield(L, -2, "__index");
		lua_pushcfunction(L, ToString);
		lua_setfield(L, -2, "__tostring");
		lua_pushcfunction(L, GarbageCollect);
		lua_setfield(L, -2, "__gc");
		lua_pop(L, 1);
		lua_newtable(L);
		lua_pushcfunction(L, Construct);
		lua_setfield(L, -2, "__call");
		lua_setmetatable(L, classTable);
		lua_pushcfunction(L, Construct);
		lua_setfield(L, classTable, "new");
		for (const LuaMethod<T> &method : methods)
		{
			lua_pushlightuserdata(L, const_cast<LuaMethod<T> *>(&method));
			lua_pushcclosure(L, CallMethod, 1);
			lua_setfield(L, classTable, method.name);
		}
		lua_setglobal(L, className);
	}

	// The object's slot when the value is an object of the class, else null; the slot holds null once the
	// object has been collected.
	static T **Check(lua_State *L, int index)
	{
		void *object = lua_touserdata(L, index);
		if (!object || !lua_getmetatable(L, index))
		{
			return nullptr;
		}
		luaL_getmetatable(L, name);
		bool same = lua_rawequal(L, -1, -2);
		lua_pop(L, 2);
		return same ? static_cast<T **>(object) : nullptr;
	}

	// The object at the index; the engine's argument error naming the class for any other value.
	static T *Checked(lua_State *L, int index)
	{
		return *static_cast<T **>(luaL_checkudata(L, index, name));
	}

private:
	static inline const char *name = nullptr;

	// Argument 1 is the class table when the script calls the class or uses "new" with a colon; with a dot it
	// is the first constructor argument, dropped all the same. T reads the rest from index 1 on, and raises its
	// argument errors before it allocates anything.
	static int Construct(lua_State *L)
	{
		if (lua_gettop(L) == 0)
		{
			return 0;
		}
		lua_remove(L, 1);
		std::unique_ptr<T> object;
		LuaNativeCall(L, [L, &object] {
			object = std::make_unique<T>(L);
			return 0;
		});
		auto **slot = static_cast<T **>(lua_newuserdata(L, sizeof(T *)));
		*slot = object.release();
		luaL_getmetatable(L, name);
		lua_setmetatable(L, -2);
		return 1;
	}

	static int CallMethod(lua_State *L)
	{
		T *object = Checked(L, 1);
		auto *method = static_cast<const LuaMethod<T> *>(lua_touserdata(L, lua_upvalueindex(1)));
		if (!object)
		{
			return luaL_error(L, "%s object used after it was collected", name);
		}
		return (object->*(method->member))(L);
	}

	static int ToString(lua_State *L)
	{
		T **slot = Check(L, 1);
		lua_pushfstring(L, "%s (%p)", name, slot ? static_cast<void *>(*slot) : nullptr);
		return 1;
	}

	static int GarbageCollect(lua_State *L)
	{
		T **slot = Check(L, 1);
		if (!slot || !*slot)
		{
			return 0;
		}
		T *object = *slot;
		*slot = nullptr;
		object->Collect();
		return 0;
	}
};

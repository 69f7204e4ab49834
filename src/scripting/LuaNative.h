// The boundary of every program function that Lua calls: arguments are read into plain values first, the work
// runs in a try block, and a C++ failure becomes a Lua error with its text only after the block has unwound.
// Lua's own errors pass through untouched: on x86-64 they unwind C++ frames as foreign exceptions.
#pragma once

#include <lua.hpp>

#include <exception>
#include <string>

// Runs work (which returns how many results it pushed) and turns a std::exception into a Lua error.
template<class Work>
int LuaNativeCall(lua_State *L, Work &&work)
{
	std::string failure;
	try
	{
		return work();
	}
	catch (const std::exception &exception)
	{
		failure = exception.what();
	}
	lua_pushlstring(L, failure.data(), failure.size());
	return lua_error(L);
}

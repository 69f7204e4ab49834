/*
 * Compiles the compatibility script and runs it inside the interface's protected call, so a load
 * or run error ends there instead of reaching the caller.
 */
#include "scripting/LuaEventCompatibility.h"

#include "scripting/LuaEventCompatibilityScript.h"
#include "scripting/LuaScriptInterface.h"

#include <lua.hpp>

void RunEventCompatibilityScript(LuaScriptInterface &interface)
{
	String error;
	interface.RunProtected(
		[](lua_State *L) {
			if (luaL_loadbuffer(L, EVENT_COMPATIBILITY_SCRIPT, sizeof(EVENT_COMPATIBILITY_SCRIPT) - 1,
					"@eventcompat.lua") != 0)
			{
				lua_error(L);
			}
			lua_call(L, 0, 0);
		},
		error);
}

/*
 * Gives scripts one table of functions for identifying the build, restarting the program, opening
 * links and using the clipboard. Each function reads its arguments from the Lua stack and passes
 * the work to Platform or the toolkit, and RegisterPlatformTable publishes them all under two
 * global names.
 */
#include "scripting/LuaPlatform.h"

#include "common/Platform.h"
#include "common/String.h"
#include "gui/toolkit/FrontEnd.h"

#include <lua.hpp>

namespace
{
// Passes the length along so that embedded zero bytes survive, and returns the result count for
// callers to hand straight to Lua.
int PushBytes(lua_State *L, const ByteString &bytes)
{
	lua_pushlstring(L, bytes.data(), bytes.size());
	return 1;
}

int PlatformName(lua_State *L)
{
	lua_pushliteral(L, "LIN32");
	return 1;
}

int Build(lua_State *L)
{
	lua_pushliteral(L, "SSE2");
	return 1;
}

int ReleaseType(lua_State *L)
{
	lua_pushliteral(L, "R");
	return 1;
}

int ExeName(lua_State *L)
{
	ByteString name = Platform::ExecutableName();
	if (name.empty())
	{
		lua_pushliteral(L, "Error, could not get executable name");
		return lua_error(L);
	}
	return PushBytes(L, name);
}

int Restart(lua_State *)
{
	Platform::RestartProgram();
}

int OpenLink(lua_State *L)
{
	size_t length = 0;
	const char *uri = luaL_checklstring(L, 1, &length);
	Platform::OpenUri(ByteString(uri, length));
	return 0;
}

int ClipboardCopy(lua_State *L)
{
	return PushBytes(L, ui::ClipboardPull());
}

int ClipboardPaste(lua_State *L)
{
	// Only a real string is accepted; a number is refused here, although OpenLink would take one
	// in its string form.
	luaL_checktype(L, 1, LUA_TSTRING);
	size_t length = 0;
	const char *text = lua_tolstring(L, 1, &length);
	ui::ClipboardPush(ByteString(text, length));
	return 0;
}

const luaL_Reg FUNCTIONS[] = {
	{ "platform", PlatformName },
	{ "build", Build },
	{ "releaseType", ReleaseType },
	{ "exeName", ExeName },
	{ "restart", Restart },
	{ "openLink", OpenLink },
	{ "clipboardCopy", ClipboardCopy },
	{ "clipboardPaste", ClipboardPaste },
	{ nullptr, nullptr },
};
}

void RegisterPlatformTable(lua_State *L)
{
	// luaL_register sets the global "platform" and leaves the table on the stack; lua_setglobal
	// then pops it, so both names share one table.
	luaL_register(L, "platform", FUNCTIONS);
	lua_setglobal(L, "plat");
}

#include "scripting/LuaHTTP.h"

#include "client/http/Request.h"
#include "scripting/LuaNative.h"

#include <lua.hpp>

#include <map>
#include <optional>

namespace
{
const char CLASS_NAME[] = "HTTPRequest";

// The request is the object's until the answer is collected or the request given up (dead); the request layer
// deletes it from then on.
struct HTTPRequest
{
	http::Request *request;
	bool dead;
};

using TextMap = std::map<ByteString, ByteString>;

// A key or value as the engine converts strings and numbers; nothing for any other value. Read from a copy, as
// converting a number in place would confuse the traversal of its table.
std::optional<ByteString> ReadText(lua_State *L, int index)
{
	int type = lua_type(L, index);
	if (type != LUA_TSTRING && type != LUA_TNUMBER)
	{
		return std::nullopt;
	}
	lua_pushvalue(L, index);
	size_t length = 0;
	const char *text = lua_tolstring(L, -1, &length);
	ByteString value(text, length);
	lua_pop(L, 1);
	return value;
}

// The table's pairs ordered by name; of two keys with the same text the one met first stays.
TextMap ReadTextTable(lua_State *L, int index, const char *what)
{
	TextMap entries;
	if (!lua_istable(L, index))
	{
		return entries;
	}
	lua_pushnil(L);
	while (lua_next(L, index))
	{
		std::optional<ByteString> key = ReadText(L, -2);
		std::optional<ByteString> value = ReadText(L, -1);
		if (!key || !value)
		{
			lua_pushfstring(L, "%s names and values must be strings or numbers", what);
			lua_error(L);
		}
		entries.emplace(*key, *value);
		lua_pop(L, 1);
	}
	return entries;
}

HTTPRequest &CheckRequest(lua_State *L)
{
	return *static_cast<HTTPRequest *>(luaL_checkudata(L, 1, CLASS_NAME));
}

// The object is made before the request, so that a failed allocation leaves no request behind.
int StartRequest(lua_State *L, const ByteString &uri, const TextMap &headers, const std::optional<TextMap> &fields)
{
	auto *object = static_cast<HTTPRequest *>(lua_newuserdata(L, sizeof(HTTPRequest)));
	*object = { nullptr, true };
	luaL_getmetatable(L, CLASS_NAME);
	lua_setmetatable(L, -2);
	return LuaNativeCall(L, [object, &uri, &headers, &fields] {
		auto *request = new http::Request(uri);
		try
		{
			for (const auto &[name, value] : headers)
			{
				request->AddHeader(name, value);
			}
			if (fields)
			{
				request->AddPostData(*fields);
			}
			request->Start();
		}
		catch (...)
		{
			request->Cancel();
			throw;
		}
		*object = { request, false };
		return 1;
	});
}

ByteString CheckUri(lua_State *L)
{
	size_t length = 0;
	const char *uri = luaL_checklstring(L, 1, &length);
	return ByteString(uri, length);
}

int Get(lua_State *L)
{
	ByteString uri = CheckUri(L);
	TextMap headers = ReadTextTable(L, 2, "Header");
	return StartRequest(L, uri, headers, std::nullopt);
}

int Post(lua_State *L)
{
	ByteString uri = CheckUri(L);
	TextMap fields = ReadTextTable(L, 2, "Form field");
	TextMap headers = ReadTextTable(L, 3, "Header");
	return StartRequest(L, uri, headers, fields);
}

int Status(lua_State *L)
{
	HTTPRequest &object = CheckRequest(L);
	if (object.dead)
	{
		lua_pushliteral(L, "dead");
		return 1;
	}
	if (object.request->CheckDone())
	{
		lua_pushliteral(L, "done");
		return 1;
	}
	lua_pushliteral(L, "running");
	return 1;
}

int Progress(lua_State *L)
{
	HTTPRequest &object = CheckRequest(L);
	if (object.dead)
	{
		return 0;
	}
	int total = 0;
	int received = 0;
	object.request->CheckProgress(&total, &received);
	lua_pushinteger(L, total);
	lua_pushinteger(L, received);
	return 2;
}

void GiveUp(HTTPRequest &object)
{
	if (object.dead)
	{
		return;
	}
	object.request->Cancel();
	object.request = nullptr;
	object.dead = true;
}

int Cancel(lua_State *L)
{
	GiveUp(CheckRequest(L));
	return 0;
}

// While the transfer runs the answer is not there yet: an empty body with status 0.
int Finish(lua_State *L)
{
	HTTPRequest &object = CheckRequest(L);
	if (object.dead)
	{
		return 0;
	}
	if (!object.request->CheckDone())
	{
		lua_pushliteral(L, "");
		lua_pushinteger(L, 0);
		return 2;
	}
	http::Request *request = object.request;
	object.request = nullptr;
	object.dead = true;
	int status = 0;
	ByteString body;
	LuaNativeCall(L, [request, &status, &body] {
		body = request->Finish(&status);
		return 0;
	});
	lua_pushlstring(L, body.data(), body.size());
	lua_pushinteger(L, status);
	return 2;
}

int Collect(lua_State *L)
{
	GiveUp(*static_cast<HTTPRequest *>(lua_touserdata(L, 1)));
	return 0;
}

const luaL_Reg METHODS[] = {
	{ "status", Status },
	{ "progress", Progress },
	{ "cancel", Cancel },
	{ "finish", Finish },
	{ nullptr, nullptr },
};

const luaL_Reg FUNCTIONS[] = {
	{ "get", Get },
	{ "post", Post },
	{ nullptr, nullptr },
};
}

void RegisterHttpTable(lua_State *L)
{
	luaL_newmetatable(L, CLASS_NAME);
	lua_pushcfunction(L, Collect);
	lua_setfield(L, -2, "__gc");
	lua_newtable(L);
	luaL_register(L, nullptr, METHODS);
	lua_setfield(L, -2, "__index");
	lua_pop(L, 1);
	luaL_register(L, "http", FUNCTIONS);
	lua_pop(L, 1);
}

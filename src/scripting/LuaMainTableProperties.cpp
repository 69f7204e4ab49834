/*
 * Makes certain keys of the global table "qzl" read and change the running game, while other keys
 * stay ordinary fields. Lua calls Read and Write only for keys the table does not hold itself, so
 * a live property works as long as no raw field of that name exists. Both handlers turn the key
 * into a PropertyKey first and then either use the raw table or go to the model and controller.
 * The interface pointer travels as a light userdata upvalue, which does not keep its object alive,
 * so the interface must outlive the handlers.
 */
#include "scripting/LuaMainTableProperties.h"

#include "gui/game/Brush.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "gui/game/GameView.h"
#include "gui/game/Tool.h"
#include "scripting/LuaInteger.h"
#include "scripting/LuaNative.h"
#include "scripting/LuaScriptInterface.h"

#include <lua.hpp>

#include <cstring>
#include <string>

namespace
{
// "plain" stands for every key that is not a live property and sends the access to the raw table.
enum class Property
{
	mouseX,
	mouseY,
	toolSlot,
	brushX,
	brushY,
	brushID,
	decoSpace,
	plain,
};

// The slot matters only for toolSlot, where it is the number passed to GetActiveTool and
// SetActiveTool; the other rows leave it 0.
struct PropertyKey
{
	Property property;
	int slot;
};

PropertyKey FindProperty(const char *key)
{
	struct Row
	{
		const char *name;
		PropertyKey key;
	};
	static const Row rows[] = {
		{ "mousex", { Property::mouseX, 0 } },
		{ "mousey", { Property::mouseY, 0 } },
		{ "selectedl", { Property::toolSlot, 0 } },
		{ "selectedr", { Property::toolSlot, 1 } },
		{ "selecteda", { Property::toolSlot, 2 } },
		{ "selectedreplace", { Property::toolSlot, 3 } },
		{ "brushx", { Property::brushX, 0 } },
		{ "brushy", { Property::brushY, 0 } },
		{ "brushID", { Property::brushID, 0 } },
		{ "decoSpace", { Property::decoSpace, 0 } },
	};
	for (const Row &row : rows)
	{
		if (!std::strcmp(row.name, key))
		{
			return row.key;
		}
	}
	return { Property::plain, 0 };
}

// Valid only inside Read and Write, the closures registered with this upvalue.
LuaScriptInterface &Interface(lua_State *L)
{
	return *static_cast<LuaScriptInterface *>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The key as a property name; a number counts as its string form, anything else is an argument error. The key
// itself stays as it was, for the plain fields.
PropertyKey ReadKey(lua_State *L)
{
	if (!lua_isstring(L, 2))
	{
		luaL_typerror(L, 2, lua_typename(L, LUA_TSTRING));
	}
	// lua_tostring turns a number into a string in place, so it works on a copy. Without it,
	// qzl[5] = 1 would be stored under "5" and not under 5.
	lua_pushvalue(L, 2);
	PropertyKey key = FindProperty(lua_tostring(L, -1));
	lua_pop(L, 1);
	return key;
}

int Read(lua_State *L)
{
	PropertyKey key = ReadKey(L);
	if (key.property == Property::plain)
	{
		lua_pushvalue(L, 2);
		// Raw access, since a normal read of the missing key would call this handler again without
		// end.
		lua_rawget(L, 1);
		return 1;
	}
	LuaScriptInterface &interface = Interface(L);
	return LuaNativeCall(L, [&] {
		GameModel &model = *interface.GetModel();
		switch (key.property)
		{
		case Property::mouseX:
			lua_pushinteger(L, interface.GetController()->GetView()->GetMousePosition().X);
			break;
		case Property::mouseY:
			lua_pushinteger(L, interface.GetController()->GetView()->GetMousePosition().Y);
			break;
		case Property::toolSlot:
		{
			Tool *tool = model.GetActiveTool(key.slot);
			// A slot without a tool reads as nil.
			if (!tool)
			{
				lua_pushnil(L);
				break;
			}
			ByteString identifier = tool->GetIdentifier();
			lua_pushlstring(L, identifier.data(), identifier.size());
			break;
		}
		case Property::brushX:
			lua_pushinteger(L, model.GetBrush()->GetRadius().X);
			break;
		case Property::brushY:
			lua_pushinteger(L, model.GetBrush()->GetRadius().Y);
			break;
		case Property::brushID:
			lua_pushinteger(L, lua_Integer(model.GetBrushID()));
			break;
		case Property::decoSpace:
			lua_pushinteger(L, model.GetDecoSpace());
			break;
		// Already answered above; the case only completes the switch. The other branches push
		// exactly one value each, which the result count below relies on.
		case Property::plain:
			break;
		}
		return 1;
	});
}

int SelectTool(lua_State *L, LuaScriptInterface &interface, int slot)
{
	size_t length = 0;
	const char *text = luaL_checklstring(L, 3, &length);
	ByteString identifier(text, length);
	// The lambda's bool passes through LuaNativeCall's int as 0 or 1. A C++ exception does not
	// show up as "not found": it leaves this function as a Lua error.
	bool found = LuaNativeCall(L, [&] {
		Tool *tool = interface.GetModel()->GetToolFromIdentifier(identifier);
		if (tool)
		{
			interface.GetController()->SetActiveTool(slot, tool);
		}
		return tool != nullptr;
	});
	if (!found)
	{
		std::string message = "Invalid tool identifier: " + std::string(text, length);
		lua_pushlstring(L, message.data(), message.size());
		return lua_error(L);
	}
	return 0;
}

// The value is checked and converted before the native call, so a wrong type is reported as an
// argument error and changes nothing.
int WriteInteger(lua_State *L, LuaScriptInterface &interface, Property property)
{
	luaL_checknumber(L, 3);
	int32_t value = LuaToInt32(L, 3);
	return LuaNativeCall(L, [&] {
		GameModel &model = *interface.GetModel();
		// The brush takes both radii at once, so the axis not being written is passed back as it
		// was: with a radius of (4, 7), brushx = 10 sets (10, 7).
		ui::Point radius = model.GetBrush()->GetRadius();
		switch (property)
		{
		case Property::brushX:
			interface.GetController()->SetBrushRadius(ui::Point(value, radius.Y));
			break;
		case Property::brushY:
			interface.GetController()->SetBrushRadius(ui::Point(radius.X, value));
			break;
		case Property::brushID:
			model.SetBrushID(unsigned(value));
			break;
		case Property::decoSpace:
			model.SetDecoSpace(value);
			break;
		default:
			break;
		}
		return 0;
	});
}

int Write(lua_State *L)
{
	PropertyKey key = ReadKey(L);
	switch (key.property)
	{
	case Property::toolSlot:
		return SelectTool(L, Interface(L), key.slot);
	case Property::brushX:
	case Property::brushY:
	case Property::brushID:
	case Property::decoSpace:
		return WriteInteger(L, Interface(L), key.property);
	default:
		// The mouse position is stored like any other field, and from then on hides the live one.
		lua_settop(L, 3);
		// Takes the key and value from the top of the stack, which is why it was first cut to
		// three entries. Assigning nil to a stored mouse field removes it, and the live position
		// shows again.
		lua_rawset(L, 1);
		return 0;
	}
}
}

void RegisterMainTableProperties(lua_State *L)
{
	// "qzl" must already be a table and the current interface must be set. The stack ends at the
	// height it had before.
	lua_getglobal(L, "qzl");
	lua_newtable(L);
	lua_pushlightuserdata(L, LuaScriptInterface::Current());
	lua_pushcclosure(L, Read, 1);
	lua_setfield(L, -2, "__index");
	lua_pushlightuserdata(L, LuaScriptInterface::Current());
	lua_pushcclosure(L, Write, 1);
	lua_setfield(L, -2, "__newindex");
	lua_setmetatable(L, -2);
	lua_pop(L, 1);
}

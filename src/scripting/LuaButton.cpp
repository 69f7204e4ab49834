/*
 * Binds a toolkit button to a script object. The constructor reads the script's arguments, creates
 * the button and routes its press through triggerAction to the stored script function. The methods
 * in the table find the object at stack index 1 and their first argument at index 2, and those
 * that read as well as write tell the two apart by the stack height.
 */
#include "scripting/LuaButton.h"

#include "gui/toolkit/Button.h"

const char LuaButton::NAME[] = "Button";

const LuaMethod<LuaButton> LuaButton::METHODS[] = {
	{ "action", &LuaButton::action },
	{ "text", &LuaButton::text },
	{ "position", &LuaButton::position },
	{ "size", &LuaButton::size },
	{ "visible", &LuaButton::visible },
	{ "enabled", &LuaButton::enabled },
};

void LuaButton::Register(lua_State *L)
{
	LuaClassBinder<LuaButton>::Register(L, NAME, METHODS);
}

LuaButton::LuaButton(lua_State *L) : LuaComponent(L), actionFunction(L)
{
	// Arguments start at index 1 here, as there is no object on the stack yet. Omitted ones give a
	// 10 by 10 button at (0, 0).
	int x = LuaOptionalInteger(L, 1, 0);
	int y = LuaOptionalInteger(L, 2, 0);
	int w = LuaOptionalInteger(L, 3, 10);
	int h = LuaOptionalInteger(L, 4, 10);
	String label = LuaOptionalText(L, 5, "");
	String toolTip = LuaOptionalText(L, 6, "");
	button = new ui::Button(ui::Point(x, y), ui::Point(w, h), label, toolTip);
	Own(button);
	button->SetActionCallback({ [this] { triggerAction(); }, nullptr, nullptr });
}

int LuaButton::action(lua_State *L)
{
	actionFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaButton::text(lua_State *L)
{
	if (lua_gettop(L) == 1)
	{
		return LuaPushText(L, button->GetText());
	}
	// Numbers are refused, although Lua's own string conversion would accept them.
	luaL_checktype(L, 2, LUA_TSTRING);
	button->SetText(LuaCheckText(L, 2));
	return 0;
}

int LuaButton::enabled(lua_State *L)
{
	if (lua_gettop(L) == 1)
	{
		lua_pushboolean(L, button->enabled);
		return 1;
	}
	luaL_checktype(L, 2, LUA_TBOOLEAN);
	button->enabled = lua_toboolean(L, 2);
	return 0;
}

void LuaButton::triggerAction()
{
	// The script function gets no values from here: the lambda pushes none and returns 0.
	Trigger(actionFunction, [](lua_State *) { return 0; });
}

void LuaButton::ReleaseCallbacks()
{
	actionFunction.Clear();
}

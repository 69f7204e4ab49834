/*
 * Binds a toolkit checkbox to a script object, so that a change made by the user reaches a script
 * function along with the new state. The tick itself is kept only in the toolkit component, which
 * the checked method reads and writes directly. As with the other methods, a stack height of 1
 * means a read.
 */
#include "scripting/LuaCheckbox.h"

#include "gui/toolkit/Checkbox.h"

const char LuaCheckbox::NAME[] = "Checkbox";

const LuaMethod<LuaCheckbox> LuaCheckbox::METHODS[] = {
	{ "action", &LuaCheckbox::action },
	{ "text", &LuaCheckbox::text },
	{ "position", &LuaCheckbox::position },
	{ "size", &LuaCheckbox::size },
	{ "visible", &LuaCheckbox::visible },
	{ "checked", &LuaCheckbox::checked },
};

void LuaCheckbox::Register(lua_State *L)
{
	LuaClassBinder<LuaCheckbox>::Register(L, NAME, METHODS);
}

LuaCheckbox::LuaCheckbox(lua_State *L) : LuaComponent(L), actionFunction(L)
{
	int x = LuaOptionalInteger(L, 1, 0);
	int y = LuaOptionalInteger(L, 2, 0);
	int w = LuaOptionalInteger(L, 3, 10);
	int h = LuaOptionalInteger(L, 4, 10);
	String shown = LuaOptionalText(L, 5, "");
	checkbox = new ui::Checkbox(ui::Point(x, y), ui::Point(w, h), shown, String());
	Own(checkbox);
	checkbox->SetActionCallback([this] { triggerAction(); });
}

int LuaCheckbox::action(lua_State *L)
{
	actionFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaCheckbox::text(lua_State *L)
{
	if (lua_gettop(L) == 1)
	{
		return LuaPushText(L, checkbox->GetText());
	}
	checkbox->SetText(LuaCheckText(L, 2));
	return 0;
}

int LuaCheckbox::checked(lua_State *L)
{
	if (lua_gettop(L) == 1)
	{
		lua_pushboolean(L, checkbox->ticked);
		return 1;
	}
	// Follows Lua's truth rule without a type check: nil and false clear the tick, while any other
	// value sets it, even 0 or an empty string.
	checkbox->ticked = lua_toboolean(L, 2);
	return 0;
}

void LuaCheckbox::triggerAction()
{
	// Copied first, so the value pushed is the state at the time of the action.
	bool ticked = checkbox->ticked;
	Trigger(actionFunction, [ticked](lua_State *L) {
		lua_pushboolean(L, ticked);
		return 1;
	});
}

void LuaCheckbox::ReleaseCallbacks()
{
	actionFunction.Clear();
}

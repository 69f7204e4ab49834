/*
 * Gives scripts a text box by wrapping a toolkit widget that holds both the text and the read-only
 * flag. The constructor hooks the widget's action callback to triggerOnTextChanged, which calls
 * the stored script function. Each accessor reads when only the object is on the stack and writes
 * when an argument follows it.
 */
#include "scripting/LuaTextbox.h"

#include "gui/toolkit/Textbox.h"

const char LuaTextbox::NAME[] = "Textbox";

const LuaMethod<LuaTextbox> LuaTextbox::METHODS[] = {
	{ "text", &LuaTextbox::text },
	{ "readonly", &LuaTextbox::readonly },
	{ "onTextChanged", &LuaTextbox::onTextChanged },
	{ "position", &LuaTextbox::position },
	{ "size", &LuaTextbox::size },
	{ "visible", &LuaTextbox::visible },
};

void LuaTextbox::Register(lua_State *L)
{
	LuaClassBinder<LuaTextbox>::Register(L, NAME, METHODS);
}

LuaTextbox::LuaTextbox(lua_State *L) : LuaComponent(L), onTextChangedFunction(L)
{
	int x = LuaOptionalInteger(L, 1, 0);
	int y = LuaOptionalInteger(L, 2, 0);
	int w = LuaOptionalInteger(L, 3, 10);
	int h = LuaOptionalInteger(L, 4, 10);
	String shown = LuaOptionalText(L, 5, "");
	String placeholder = LuaOptionalText(L, 6, "");
	textbox = new ui::Textbox(ui::Point(x, y), ui::Point(w, h), shown, placeholder);
	Own(textbox);
	textbox->SetActionCallback([this] { triggerOnTextChanged(); });
}

int LuaTextbox::text(lua_State *L)
{
	if (lua_gettop(L) == 1)
	{
		return LuaPushText(L, textbox->GetText());
	}
	textbox->SetText(LuaCheckText(L, 2));
	return 0;
}

int LuaTextbox::readonly(lua_State *L)
{
	if (lua_gettop(L) == 1)
	{
		lua_pushboolean(L, textbox->readOnly);
		return 1;
	}
	// Raises a Lua error for a number or nil, so the flag changes only for a real boolean.
	luaL_checktype(L, 2, LUA_TBOOLEAN);
	textbox->readOnly = lua_toboolean(L, 2);
	return 0;
}

int LuaTextbox::onTextChanged(lua_State *L)
{
	onTextChangedFunction.CheckAndAssign(L, 2);
	return 0;
}

void LuaTextbox::triggerOnTextChanged()
{
	// No arguments are pushed; the function can ask text() for the new contents.
	Trigger(onTextChangedFunction, [](lua_State *) { return 0; });
}

void LuaTextbox::ReleaseCallbacks()
{
	onTextChangedFunction.Clear();
}

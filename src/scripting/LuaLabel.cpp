/*
 * Wraps a toolkit label for scripts, with defaults for missing constructor arguments.
 */
#include "scripting/LuaLabel.h"

#include "gui/toolkit/Label.h"

const char LuaLabel::NAME[] = "Label";

// Only text is defined here; the other three are inherited from LuaComponent.
const LuaMethod<LuaLabel> LuaLabel::METHODS[] = {
	{ "text", &LuaLabel::text },
	{ "position", &LuaLabel::position },
	{ "size", &LuaLabel::size },
	{ "visible", &LuaLabel::visible },
};

void LuaLabel::Register(lua_State *L)
{
	LuaClassBinder<LuaLabel>::Register(L, NAME, METHODS);
}

LuaLabel::LuaLabel(lua_State *L) : LuaComponent(L)
{
	int x = LuaOptionalInteger(L, 1, 0);
	int y = LuaOptionalInteger(L, 2, 0);
	int w = LuaOptionalInteger(L, 3, 10);
	int h = LuaOptionalInteger(L, 4, 10);
	String shown = LuaOptionalText(L, 5, "");
	label = new ui::Label(ui::Point(x, y), ui::Point(w, h), shown);
	Own(label);
}

int LuaLabel::text(lua_State *L)
{
	// The text is read from index 2, so a count of one means a read.
	if (lua_gettop(L) == 1)
	{
		return LuaPushText(L, label->GetText());
	}
	label->SetText(LuaCheckText(L, 2));
	return 0;
}

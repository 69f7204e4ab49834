/*
 * Lets scripts create and control a ui::ProgressBar. The constructor builds the widget from the
 * script's arguments and hands it to the component base through Own, and the methods then work on
 * that same widget.
 */
#include "scripting/LuaProgressBar.h"

#include "gui/toolkit/ProgressBar.h"
#include "scripting/LuaInteger.h"

const char LuaProgressBar::NAME[] = "ProgressBar";

const LuaMethod<LuaProgressBar> LuaProgressBar::METHODS[] = {
	{ "position", &LuaProgressBar::position },
	{ "size", &LuaProgressBar::size },
	{ "visible", &LuaProgressBar::visible },
	{ "progress", &LuaProgressBar::progress },
	{ "status", &LuaProgressBar::status },
};

void LuaProgressBar::Register(lua_State *L)
{
	LuaClassBinder<LuaProgressBar>::Register(L, NAME, METHODS);
}

LuaProgressBar::LuaProgressBar(lua_State *L) : LuaComponent(L)
{
	// All arguments are read before the widget is allocated. Given only 20 and 30, the bar sits at
	// (20, 30) and is 10 by 10.
	int x = LuaOptionalInteger(L, 1, 0);
	int y = LuaOptionalInteger(L, 2, 0);
	int w = LuaOptionalInteger(L, 3, 10);
	int h = LuaOptionalInteger(L, 4, 10);
	int share = LuaOptionalInteger(L, 5, 0);
	String shown = LuaOptionalText(L, 6, "");
	progressBar = new ui::ProgressBar(ui::Point(x, y), ui::Point(w, h), share, shown);
	Own(progressBar);
}

int LuaProgressBar::progress(lua_State *L)
{
	// The object itself is argument 1, so a count of one means a read. An explicit nil makes two
	// and counts as a write.
	if (lua_gettop(L) == 1)
	{
		lua_pushinteger(L, progressBar->GetProgress());
		return 1;
	}
	progressBar->SetProgress(LuaToInt32(L, 2));
	return 0;
}

int LuaProgressBar::status(lua_State *L)
{
	if (lua_gettop(L) == 1)
	{
		return LuaPushText(L, progressBar->GetStatus());
	}
	progressBar->SetStatus(LuaCheckText(L, 2));
	return 0;
}

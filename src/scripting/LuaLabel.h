// The script class "Label": a text on the screen.
#pragma once

#include "scripting/LuaClassBinder.h"
#include "scripting/LuaComponent.h"

namespace ui
{
class Label;
}

class LuaLabel : public LuaComponent
{
public:
	static const char NAME[];
	static const LuaMethod<LuaLabel> METHODS[];
	// Sets the global "Label" to the class table.
	static void Register(lua_State *L);

	// (x, y, w, h, text)
	explicit LuaLabel(lua_State *L);

	int text(lua_State *L);

private:
	void ReleaseCallbacks() override
	{
	}

	ui::Label *label;
};

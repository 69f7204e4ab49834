// The script class "Button": a push button whose action calls a script function.
#pragma once

#include "scripting/LuaClassBinder.h"
#include "scripting/LuaComponent.h"

namespace ui
{
class Button;
}

class LuaButton : public LuaComponent
{
public:
	static const char NAME[];
	static const LuaMethod<LuaButton> METHODS[];
	// Sets the global "Button" to the class table.
	static void Register(lua_State *L);

	// (x, y, w, h, text, tooltip)
	explicit LuaButton(lua_State *L);

	int action(lua_State *L);
	int text(lua_State *L);
	int enabled(lua_State *L);
	void triggerAction();

private:
	void ReleaseCallbacks() override;

	ui::Button *button;
	LuaComponentCallback actionFunction;
};

// The script class "Checkbox": a box with a text that a click ticks or clears, calling a script function.
#pragma once

#include "scripting/LuaClassBinder.h"
#include "scripting/LuaComponent.h"

namespace ui
{
class Checkbox;
}

class LuaCheckbox : public LuaComponent
{
public:
	static const char NAME[];
	static const LuaMethod<LuaCheckbox> METHODS[];
	// Sets the global "Checkbox" to the class table.
	static void Register(lua_State *L);

	// (x, y, w, h, text)
	explicit LuaCheckbox(lua_State *L);

	int action(lua_State *L);
	int text(lua_State *L);
	int checked(lua_State *L);
	void triggerAction();

private:
	void ReleaseCallbacks() override;

	ui::Checkbox *checkbox;
	LuaComponentCallback actionFunction;
};

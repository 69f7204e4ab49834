// The script class "Slider": a value from 0 to a number of steps, chosen with the mouse; changes call a script
// function.
#pragma once

#include "scripting/LuaClassBinder.h"
#include "scripting/LuaComponent.h"

namespace ui
{
class Slider;
}

class LuaSlider : public LuaComponent
{
public:
	static const char NAME[];
	static const LuaMethod<LuaSlider> METHODS[];
	// Sets the global "Slider" to the class table.
	static void Register(lua_State *L);

	// (x, y, w, h, steps)
	explicit LuaSlider(lua_State *L);

	int onValueChanged(lua_State *L);
	int value(lua_State *L);
	int steps(lua_State *L);
	void triggerOnValueChanged();

private:
	void ReleaseCallbacks() override;

	ui::Slider *slider;
	LuaComponentCallback onValueChangedFunction;
};

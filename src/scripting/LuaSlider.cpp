/*
 * Gives scripts a slider by wrapping a toolkit widget. The constructor builds the widget from the
 * script's arguments and hooks its action callback to triggerOnValueChanged, which passes the
 * value on to the stored script function. The other script methods read or write the widget
 * itself, so no second copy of the value is kept here.
 */
#include "scripting/LuaSlider.h"

#include "gui/toolkit/Slider.h"
#include "scripting/LuaInteger.h"

namespace
{
constexpr int DEFAULT_STEPS = 10;
}

const char LuaSlider::NAME[] = "Slider";

const LuaMethod<LuaSlider> LuaSlider::METHODS[] = {
	{ "onValueChanged", &LuaSlider::onValueChanged },
	{ "position", &LuaSlider::position },
	{ "size", &LuaSlider::size },
	{ "visible", &LuaSlider::visible },
	{ "value", &LuaSlider::value },
	{ "steps", &LuaSlider::steps },
};

void LuaSlider::Register(lua_State *L)
{
	LuaClassBinder<LuaSlider>::Register(L, NAME, METHODS);
}

LuaSlider::LuaSlider(lua_State *L) : LuaComponent(L), onValueChangedFunction(L)
{
	int x = LuaOptionalInteger(L, 1, 0);
	int y = LuaOptionalInteger(L, 2, 0);
	int w = LuaOptionalInteger(L, 3, 10);
	int h = LuaOptionalInteger(L, 4, 10);
	int count = LuaOptionalInteger(L, 5, DEFAULT_STEPS);
	slider = new ui::Slider(ui::Point(x, y), ui::Point(w, h), count);
	Own(slider);
	slider->SetActionCallback([this] { triggerOnValueChanged(); });
}

int LuaSlider::onValueChanged(lua_State *L)
{
	onValueChangedFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaSlider::value(lua_State *L)
{
	// With the object alone on the stack this is a read; a second argument makes it a write.
	if (lua_gettop(L) == 1)
	{
		lua_pushinteger(L, slider->GetValue());
		return 1;
	}
	slider->SetValue(LuaToInt32(L, 2));
	return 0;
}

int LuaSlider::steps(lua_State *L)
{
	if (lua_gettop(L) == 1)
	{
		lua_pushinteger(L, slider->GetSteps());
		return 1;
	}
	slider->SetSteps(LuaToInt32(L, 2));
	return 0;
}

void LuaSlider::triggerOnValueChanged()
{
	// Captured by value, so the function receives the value as it was when the trigger began.
	int now = slider->GetValue();
	Trigger(onValueChangedFunction, [now](lua_State *L) {
		lua_pushinteger(L, now);
		return 1;
	});
}

void LuaSlider::ReleaseCallbacks()
{
	onValueChangedFunction.Clear();
}

// The script class "Textbox": an editable text whose changes call a script function.
#pragma once

#include "scripting/LuaClassBinder.h"
#include "scripting/LuaComponent.h"

namespace ui
{
class Textbox;
}

class LuaTextbox : public LuaComponent
{
public:
	static const char NAME[];
	static const LuaMethod<LuaTextbox> METHODS[];
	// Sets the global "Textbox" to the class table.
	static void Register(lua_State *L);

	// (x, y, w, h, text, placeholder)
	explicit LuaTextbox(lua_State *L);

	int text(lua_State *L);
	int readonly(lua_State *L);
	int onTextChanged(lua_State *L);
	void triggerOnTextChanged();

private:
	void ReleaseCallbacks() override;

	LuaComponentCallback onTextChangedFunction;
	ui::Textbox *textbox;
};

// The script class "ProgressBar": a share from 0 to 100, or a moving bar, with a status text.
#pragma once

#include "scripting/LuaClassBinder.h"
#include "scripting/LuaComponent.h"

namespace ui
{
class ProgressBar;
}

class LuaProgressBar : public LuaComponent
{
public:
	static const char NAME[];
	static const LuaMethod<LuaProgressBar> METHODS[];
	// Sets the global "ProgressBar" to the class table.
	static void Register(lua_State *L);

	// (x, y, w, h, progress, status)
	explicit LuaProgressBar(lua_State *L);

	int progress(lua_State *L);
	int status(lua_State *L);

private:
	void ReleaseCallbacks() override
	{
	}

	ui::ProgressBar *progressBar;
};

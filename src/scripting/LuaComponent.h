// LuaComponent, the base of the wrappers that give scripts the toolkit's widgets, with LuaComponentCallback,
// the script function a widget or a script window calls back, and the map through which a window keeps the
// script objects of the components placed in it alive.
#pragma once

#include "common/String.h"
#include "scripting/LuaDeferredDeletion.h"
#include "scripting/LuaRegistryRef.h"

#include <lua.hpp>

#include <functional>
#include <map>
#include <vector>

class LuaScriptInterface;
class LuaComponent;

namespace ui
{
class Component;
class Window;
}

// The scripting interface reached through the registry key "Luacon_ci".
LuaScriptInterface *LuaInterfaceOf(lua_State *L);
// A number read as an integer when given, else the fallback; any other value is the engine's argument error.
int LuaOptionalInteger(lua_State *L, int index, int fallback);
// A text argument (a string or a number), decoded from UTF-8 with invalid bytes kept as their own values.
String LuaCheckText(lua_State *L, int index);
// The same, with a fallback when absent or nil.
String LuaOptionalText(lua_State *L, int index, const char *fallback);
// Pushes a text as UTF-8; returns 1.
int LuaPushText(lua_State *L, const String &text);

class LuaComponentCallback
{
public:
	explicit LuaComponentCallback(lua_State *L) : function(L)
	{
	}

	// The argument at the index: nil empties the callback, a function becomes it; anything else, or nothing, is
	// the engine's argument error.
	void CheckAndAssign(lua_State *L, int index);
	bool IsSet() const
	{
		return function.IsSet();
	}
	void Clear()
	{
		function.Clear();
	}
	// Calls the function with what pushArguments pushes (it returns their count) in a protected call, logging
	// an error through the interface.
	void Call(LuaScriptInterface *ci, const std::function<int(lua_State *L)> &pushArguments);

private:
	LuaRegistryRef function;
};

// Components placed in a window, each with a reference to its script object.
using GrabbedComponents = std::map<LuaComponent *, LuaRegistryRef>;

// Grabs the component at the stack index into the map (a reference to its script object, also kept in its
// owner_ref) unless the map holds it already.
void GrabComponent(GrabbedComponents &grabbed, LuaComponent *component, lua_State *L, int index);
// Releases the map's reference, if it holds one, and forgets the component.
void ReleaseComponent(GrabbedComponents &grabbed, LuaComponent *component);
// Takes every component out of the window and releases every reference.
void ReleaseAllComponents(GrabbedComponents &grabbed, ui::Window *window);
// The wrapper of the component at the argument index (Button, Label, Textbox, Checkbox, Slider or ProgressBar): null
// when the object was collected; any other value is the engine's argument error naming "Component".
LuaComponent *CheckComponent(lua_State *L, int index);

class LuaComponent : public LuaDeferredDeletion
{
public:
	explicit LuaComponent(lua_State *L);
	~LuaComponent() override;

	int position(lua_State *L);
	int size(lua_State *L);
	int visible(lua_State *L);

	ui::Component *GetComponent() const
	{
		return component;
	}
	// The script side is gone: deleted now, or once the toolkit is out of the component's event.
	void Collect();

	// The registry reference of the script object while a window holds the component, else -1.
	int owner_ref = -1;
	// The maps that hold a reference to the component's script object (the game screen's, windows').
	std::vector<GrabbedComponents *> holders;

protected:
	// Sets the component, created by the widget's wrapper and owned from then on.
	void Own(ui::Component *created)
	{
		component = created;
	}
	// Calls the callback with the script object under owner_ref (nil when no window holds the component) and
	// what pushExtra pushes (it returns their count).
	void Trigger(LuaComponentCallback &callback, const std::function<int(lua_State *L)> &pushExtra);
	// Releases the callbacks' references, which a collected wrapper must not keep.
	virtual void ReleaseCallbacks() = 0;
	bool InEvent() const override
	{
		return eventDepth > 0;
	}

	ui::Component *component = nullptr;
	lua_State *l;
	LuaScriptInterface *ci;

private:
	void ReleaseFromHolders();

	// Callbacks of this component running now, nested.
	int eventDepth = 0;
	bool collected = false;
};

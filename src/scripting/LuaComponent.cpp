/*
 * Keeps three lifetimes in step: the script's userdata, the C++ wrapper and the toolkit widget
 * that the wrapper owns. A window that takes a component records a registry reference in its map,
 * and the wrapper records that map in its holders, so either side can undo the link. When the
 * collector reaches the script object, Collect deletes the wrapper at once, or defers it while one
 * of its callbacks is still running. Widget events go through Trigger to a protected script call
 * whose errors are logged. The text and number helpers serve the argument handling.
 */
#include "scripting/LuaComponent.h"

#include "gui/toolkit/Component.h"
#include "gui/toolkit/Window.h"
#include "scripting/LuaButton.h"
#include "scripting/LuaCheckbox.h"
#include "scripting/LuaClassBinder.h"
#include "scripting/LuaInteger.h"
#include "scripting/LuaLabel.h"
#include "scripting/LuaProgressBar.h"
#include "scripting/LuaScriptInterface.h"
#include "scripting/LuaSlider.h"
#include "scripting/LuaTextbox.h"

LuaScriptInterface *LuaInterfaceOf(lua_State *L)
{
	lua_getfield(L, LUA_REGISTRYINDEX, "Luacon_ci");
	auto *interface = static_cast<LuaScriptInterface *>(lua_touserdata(L, -1));
	lua_pop(L, 1);
	return interface;
}

int LuaOptionalInteger(lua_State *L, int index, int fallback)
{
	if (lua_isnoneornil(L, index))
	{
		return fallback;
	}
	// Called for its argument error alone; the value itself comes from LuaToInt32.
	luaL_checknumber(L, index);
	return LuaToInt32(L, index);
}

String LuaCheckText(lua_State *L, int index)
{
	size_t length = 0;
	const char *text = luaL_checklstring(L, index, &length);
	return ByteString(text, length).DecodeUtf8(true);
}

String LuaOptionalText(lua_State *L, int index, const char *fallback)
{
	if (lua_isnoneornil(L, index))
	{
		return ByteString(fallback).DecodeUtf8(true);
	}
	return LuaCheckText(L, index);
}

int LuaPushText(lua_State *L, const String &text)
{
	ByteString bytes = text.EncodeUtf8();
	lua_pushlstring(L, bytes.data(), bytes.size());
	return 1;
}

void LuaComponentCallback::CheckAndAssign(lua_State *L, int index)
{
	if (lua_isnil(L, index))
	{
		function.Clear();
		return;
	}
	luaL_checktype(L, index, LUA_TFUNCTION);
	function.Assign(index);
}

void LuaComponentCallback::Call(LuaScriptInterface *ci, const std::function<int(lua_State *L)> &pushArguments)
{
	if (!function.IsSet())
	{
		return;
	}
	int reference = function.Get();
	String error;
	int status = ci->RunProtected(
		[reference, &pushArguments](lua_State *L) {
			// The function is on the stack before it runs, so a script that clears or replaces
			// this callback from inside it does not free the running function.
			lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
			int count = pushArguments(L);
			lua_call(L, count, 0);
		},
		error);
	if (status != 0)
	{
		ci->Log(CommandInterface::Error, error);
	}
}

void GrabComponent(GrabbedComponents &grabbed, LuaComponent *component, lua_State *L, int index)
{
	// A second grab would add the map to holders twice, while the map can have one entry for each
	// component.
	if (grabbed.count(component))
	{
		return;
	}
	auto entry = grabbed.emplace(component, LuaRegistryRef(L)).first;
	component->owner_ref = entry->second.Assign(index);
	component->holders.push_back(&grabbed);
}

void ReleaseComponent(GrabbedComponents &grabbed, LuaComponent *component)
{
	// Done before the lookup, so that ReleaseFromHolders, which loops until holders is empty, ends
	// even when the map has no entry.
	std::erase(component->holders, &grabbed);
	auto found = grabbed.find(component);
	if (found == grabbed.end())
	{
		return;
	}
	component->owner_ref = -1;
	grabbed.erase(found);
}

void ReleaseAllComponents(GrabbedComponents &grabbed, ui::Window *window)
{
	// Restarts from begin() each time, because ReleaseComponent erases the entry just visited.
	while (!grabbed.empty())
	{
		LuaComponent *component = grabbed.begin()->first;
		if (window)
		{
			window->RemoveComponent(component->GetComponent());
		}
		ReleaseComponent(grabbed, component);
	}
}

namespace
{
template<class T>
bool Identify(lua_State *L, int index, LuaComponent *&component)
{
	T **slot = LuaClassBinder<T>::Check(L, index);
	if (!slot)
	{
		return false;
	}
	// Null for a collected object, which still counts as a match.
	component = *slot;
	return true;
}
}

LuaComponent *CheckComponent(lua_State *L, int index)
{
	LuaComponent *component = nullptr;
	bool found = Identify<LuaButton>(L, index, component) || Identify<LuaLabel>(L, index, component) ||
		Identify<LuaTextbox>(L, index, component) || Identify<LuaCheckbox>(L, index, component) ||
		Identify<LuaSlider>(L, index, component) || Identify<LuaProgressBar>(L, index, component);
	if (!found)
	{
		luaL_argerror(L, index, "Component");
	}
	return component;
}

LuaComponent::LuaComponent(lua_State *L) : l(L), ci(LuaInterfaceOf(L))
{
}

LuaComponent::~LuaComponent()
{
	// The maps are keyed by this pointer and the window points to the widget, so both must let go
	// before the widget is deleted.
	ReleaseFromHolders();
	if (ui::Window *window = component ? component->GetParentWindow() : nullptr)
	{
		window->RemoveComponent(component);
	}
	delete component;
}

void LuaComponent::Collect()
{
	collected = true;
	// Nothing may touch the object after the delete; the deferred path below detaches it from
	// scripts and window now and leaves the memory for later.
	if (!InEvent())
	{
		delete this;
		return;
	}
	ReleaseCallbacks();
	ReleaseFromHolders();
	if (ui::Window *window = component->GetParentWindow())
	{
		window->RemoveComponent(component);
	}
	Defer(this);
}

void LuaComponent::ReleaseFromHolders()
{
	while (!holders.empty())
	{
		ReleaseComponent(*holders.back(), this);
	}
}

void LuaComponent::Trigger(LuaComponentCallback &callback, const std::function<int(lua_State *L)> &pushExtra)
{
	if (collected)
	{
		return;
	}
	// A counter, since callbacks can nest: an inner event takes it from 1 to 2 and back to 1, and
	// the outer one still counts as running. The protected call returns here even after a script
	// error, so the decrement is reached.
	++eventDepth;
	int owner = owner_ref;
	callback.Call(ci, [owner, &pushExtra](lua_State *L) {
		if (owner == -1)
		{
			lua_pushnil(L);
		}
		else
		{
			lua_rawgeti(L, LUA_REGISTRYINDEX, owner);
		}
		return 1 + pushExtra(L);
	});
	--eventDepth;
}

int LuaComponent::position(lua_State *L)
{
	// The object itself is argument 1, so a count of 1 means a read.
	if (lua_gettop(L) == 1)
	{
		lua_pushinteger(L, component->position.X);
		lua_pushinteger(L, component->position.Y);
		return 2;
	}
	// Both numbers are checked before the assignment, so a bad second one leaves the position
	// unchanged.
	luaL_checknumber(L, 2);
	luaL_checknumber(L, 3);
	component->position = ui::Point(LuaToInt32(L, 2), LuaToInt32(L, 3));
	return 0;
}

int LuaComponent::size(lua_State *L)
{
	if (lua_gettop(L) == 1)
	{
		lua_pushinteger(L, component->size.X);
		lua_pushinteger(L, component->size.Y);
		return 2;
	}
	luaL_checknumber(L, 2);
	luaL_checknumber(L, 3);
	component->size = ui::Point(LuaToInt32(L, 2), LuaToInt32(L, 3));
	component->ResetDrawn();
	return 0;
}

int LuaComponent::visible(lua_State *L)
{
	if (lua_gettop(L) == 1)
	{
		lua_pushboolean(L, component->visible);
		return 1;
	}
	luaL_checktype(L, 2, LUA_TBOOLEAN);
	component->visible = lua_toboolean(L, 2);
	return 0;
}

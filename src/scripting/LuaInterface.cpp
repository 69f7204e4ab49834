/*
 * Lets scripts place components on the game view and show or close their own windows. Each
 * function checks argument 1 through the class binder or CheckComponent, then passes the wrapped
 * toolkit object to the view or the engine. The script interface supplies the view and the list of
 * grabbed components, which adding and removing keep in step.
 */
#include "scripting/LuaInterface.h"

#include "gui/toolkit/Engine.h"
#include "gui/toolkit/Window.h"
#include "scripting/LuaButton.h"
#include "scripting/LuaCheckbox.h"
#include "scripting/LuaLabel.h"
#include "scripting/LuaProgressBar.h"
#include "scripting/LuaScriptInterface.h"
#include "scripting/LuaSlider.h"
#include "scripting/LuaTextbox.h"
#include "scripting/LuaWindow.h"

#include <lua.hpp>

namespace
{
// A window may stand on the stack once only: showing one that lies anywhere on it does nothing.
int ShowWindow(lua_State *L)
{
	LuaWindow *window = LuaClassBinder<LuaWindow>::Checked(L, 1);
	if (!window)
	{
		return 0;
	}
	ui::Engine &engine = ui::Engine::Instance();
	if (!engine.IsShown(window->GetWindow()))
	{
		engine.ShowWindow(window->GetWindow());
	}
	return 0;
}

int CloseWindow(lua_State *L)
{
	LuaWindow *window = LuaClassBinder<LuaWindow>::Checked(L, 1);
	if (window)
	{
		window->GetWindow()->CloseActiveWindow();
	}
	return 0;
}

int AddComponent(lua_State *L)
{
	LuaComponent *component = CheckComponent(L, 1);
	LuaScriptInterface *interface = LuaInterfaceOf(L);
	ui::Window *view = interface->GetView();
	// Leaving here without a view means that nothing is grabbed which no view holds.
	if (!view || !component)
	{
		return 0;
	}
	GrabComponent(interface->GetGrabbedComponents(), component, L, 1);
	view->AddComponent(component->GetComponent());
	return 0;
}

int RemoveComponent(lua_State *L)
{
	LuaComponent *component = CheckComponent(L, 1);
	LuaScriptInterface *interface = LuaInterfaceOf(L);
	ui::Window *view = interface->GetView();
	if (!view || !component)
	{
		return 0;
	}
	view->RemoveComponent(component->GetComponent());
	// Released only after the view has let go of the component, the reverse of the order in
	// AddComponent.
	ReleaseComponent(interface->GetGrabbedComponents(), component);
	return 0;
}

const luaL_Reg FUNCTIONS[] = {
	{ "showWindow", ShowWindow },
	{ "closeWindow", CloseWindow },
	{ "addComponent", AddComponent },
	{ "removeComponent", RemoveComponent },
	{ nullptr, nullptr },
};
}

void RegisterInterfaceTable(lua_State *L)
{
	LuaWindow::Register(L);
	LuaButton::Register(L);
	LuaLabel::Register(L);
	LuaTextbox::Register(L);
	LuaCheckbox::Register(L);
	LuaSlider::Register(L);
	LuaProgressBar::Register(L);
	luaL_register(L, "interface", FUNCTIONS);
	// luaL_register leaves the table on the stack; this pops it into the second name, so both
	// globals share one table.
	lua_setglobal(L, "ui");
}

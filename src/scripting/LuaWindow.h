// The script class "Window": a window of the toolkit that a script fills with its components and shows on
// the engine's stack, and whose events call script functions.
#pragma once

#include "scripting/LuaClassBinder.h"
#include "scripting/LuaComponent.h"

class DrawnWindow;

class LuaWindow : public LuaDeferredDeletion
{
public:
	static const char NAME[];
	static const LuaMethod<LuaWindow> METHODS[];
	// Sets the global "Window" to the class table.
	static void Register(lua_State *L);

	// (x, y, w, h)
	explicit LuaWindow(lua_State *L);
	~LuaWindow() override;

	int position(lua_State *L);
	int size(lua_State *L);
	int addComponent(lua_State *L);
	int removeComponent(lua_State *L);
	int onInitialized(lua_State *L);
	int onExit(lua_State *L);
	int onTick(lua_State *L);
	int onDraw(lua_State *L);
	int onFocus(lua_State *L);
	int onBlur(lua_State *L);
	int onTryExit(lua_State *L);
	int onTryOkay(lua_State *L);
	int onMouseMove(lua_State *L);
	int onMouseDown(lua_State *L);
	int onMouseUp(lua_State *L);
	int onMouseWheel(lua_State *L);
	int onKeyPress(lua_State *L);
	int onKeyRelease(lua_State *L);

	void triggerOnInitialized();
	void triggerOnExit();
	void triggerOnTick(float dt);
	void triggerOnDraw();
	void triggerOnFocus();
	void triggerOnBlur();
	void triggerOnTryExit();
	void triggerOnTryOkay();
	void triggerOnMouseMove(int x, int y, int dx, int dy);
	void triggerOnMouseDown(int x, int y, int button);
	void triggerOnMouseUp(int x, int y, int button);
	void triggerOnMouseWheel(int x, int y, int d);
	void triggerOnKeyPress(int key, int scan, bool shift, bool ctrl, bool alt);
	void triggerOnKeyRelease(int key, int scan, bool shift, bool ctrl, bool alt);

	ui::Window *GetWindow() const;
	// The script side is gone: deleted now, or once the engine is out of the window's dispatch.
	void Collect();

private:
	bool InEvent() const override;
	void ReleaseCallbacks();

	LuaComponentCallback onInitializedFunction;
	LuaComponentCallback onExitFunction;
	LuaComponentCallback onTickFunction;
	LuaComponentCallback onDrawFunction;
	LuaComponentCallback onFocusFunction;
	LuaComponentCallback onBlurFunction;
	LuaComponentCallback onTryExitFunction;
	LuaComponentCallback onTryOkayFunction;
	LuaComponentCallback onMouseMoveFunction;
	LuaComponentCallback onMouseDownFunction;
	LuaComponentCallback onMouseUpFunction;
	LuaComponentCallback onMouseWheelFunction;
	LuaComponentCallback onKeyPressFunction;
	LuaComponentCallback onKeyReleaseFunction;
	GrabbedComponents grabbedComponents;
	DrawnWindow *window;
	lua_State *l;
	LuaScriptInterface *ci;
};

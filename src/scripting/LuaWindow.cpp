/*
 * Connects a toolkit window to script functions. DrawnWindow wraps each dispatch in Counted, and
 * its event handlers forward to the LuaWindow triggers, which call the stored callbacks with a
 * function that pushes the arguments. LuaWindow owns the DrawnWindow, which points back to it. The
 * per-window depth and the shared dispatching count decide when a collected window may be deleted:
 * Collect deletes it at once outside a dispatch and defers it otherwise.
 */
#include "scripting/LuaWindow.h"

#include "graphics/Canvas.h"
#include "gui/toolkit/Component.h"
#include "gui/toolkit/Window.h"
#include "scripting/LuaInteger.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace
{
// The one value below the minimum that ReadPosition lets through unchanged.
constexpr int CENTRED = -1;
constexpr int MINIMUM_POSITION = 1;
constexpr int MINIMUM_SIZE = 10;
// Pixels cleared beyond the window on each side before it is drawn.
constexpr int FRAME_MARGIN = 2;

// Script windows inside a dispatch now, nested; deferred objects are deleted only when the outermost ends.
int dispatching = 0;

// Clamps instead of failing: 0 and -5 become 1, while -1 stays -1.
int ReadPosition(lua_State *L, int index)
{
	int value = LuaOptionalInteger(L, index, MINIMUM_POSITION);
	return value < MINIMUM_POSITION && value != CENTRED ? MINIMUM_POSITION : value;
}

// A size of 4 becomes 10 here, whereas the size method raises an error for it.
int ReadSize(lua_State *L, int index)
{
	int value = LuaOptionalInteger(L, index, MINIMUM_SIZE);
	return value < MINIMUM_SIZE ? MINIMUM_SIZE : value;
}

// The argument pusher for events without arguments: it pushes nothing and reports a count of 0.
int PushNothing(lua_State *)
{
	return 0;
}
}

// The toolkit window of a script window: its events go to the script functions, and its dispatches are counted
// so that a window collected inside one of them lives until the dispatch is over.
class DrawnWindow : public ui::Window
{
public:
	// The owner is only stored here, since LuaWindow's constructor is still running when it passes
	// itself.
	DrawnWindow(ui::Point position, ui::Point size, LuaWindow *owner) : ui::Window(position, size), luaWindow(owner)
	{
	}

	// Tells of this window alone; another window's dispatch does not count.
	bool InDispatch() const
	{
		return depth > 0;
	}

	void DispatchInitialized() override
	{
		Counted(false, [this] { ui::Window::DispatchInitialized(); });
	}
	void DispatchExit() override
	{
		Counted(false, [this] { ui::Window::DispatchExit(); });
	}
	void DispatchTick(float timeStep) override
	{
		Counted(true, [this, timeStep] { ui::Window::DispatchTick(timeStep); });
	}
	void DispatchDraw() override
	{
		Counted(false, [this] { ui::Window::DispatchDraw(); });
	}
	void DispatchFocus() override
	{
		Counted(false, [this] { ui::Window::DispatchFocus(); });
	}
	void DispatchBlur() override
	{
		Counted(false, [this] { ui::Window::DispatchBlur(); });
	}
	void DispatchFileDrop(const ByteString &path) override
	{
		// Capturing the path by reference is enough, because Counted runs the lambda before it
		// returns.
		Counted(false, [this, &path] { ui::Window::DispatchFileDrop(path); });
	}
	void DispatchMouseMove(int x, int y, int dx, int dy) override
	{
		Counted(true, [=, this] { ui::Window::DispatchMouseMove(x, y, dx, dy); });
	}
	void DispatchMouseDown(int x, int y, int button) override
	{
		Counted(true, [=, this] { ui::Window::DispatchMouseDown(x, y, button); });
	}
	void DispatchMouseUp(int x, int y, int button) override
	{
		Counted(true, [=, this] { ui::Window::DispatchMouseUp(x, y, button); });
	}
	void DispatchMouseWheel(int x, int y, int delta) override
	{
		Counted(true, [=, this] { ui::Window::DispatchMouseWheel(x, y, delta); });
	}
	void DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override
	{
		Counted(true, [=, this] { ui::Window::DispatchKeyPress(key, scan, repeat, shift, ctrl, alt); });
	}
	void DispatchKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override
	{
		Counted(true, [=, this] { ui::Window::DispatchKeyRelease(key, scan, repeat, shift, ctrl, alt); });
	}
	void DispatchTextInput(const String &text) override
	{
		Counted(true, [this, &text] { ui::Window::DispatchTextInput(text); });
	}

	void OnInitialized() override
	{
		luaWindow->triggerOnInitialized();
	}
	void OnExit() override
	{
		luaWindow->triggerOnExit();
	}
	void OnTick(float timeStep) override
	{
		luaWindow->triggerOnTick(timeStep);
	}
	void OnDraw() override
	{
		Canvas *canvas = GetCanvas();
		// A window at (10, 20) of size 100 by 50 clears 104 by 54 pixels from (8, 18).
		canvas->ClearRect(position.X - FRAME_MARGIN, position.Y - FRAME_MARGIN, size.X + 2 * FRAME_MARGIN,
			size.Y + 2 * FRAME_MARGIN);
		canvas->DrawRect(position.X, position.Y, size.X, size.Y, 255, 255, 255, 255);
		// Called last, so that what the script draws lies over the cleared area and the frame.
		luaWindow->triggerOnDraw();
	}
	void OnFocus() override
	{
		luaWindow->triggerOnFocus();
	}
	void OnBlur() override
	{
		luaWindow->triggerOnBlur();
	}
	// Escape and Return press no buttons of a script window: they only tell the script.
	void OnTryExit(int) override
	{
		luaWindow->triggerOnTryExit();
	}
	void OnTryOkay(int) override
	{
		luaWindow->triggerOnTryOkay();
	}
	void OnMouseMove(int x, int y, int dx, int dy) override
	{
		luaWindow->triggerOnMouseMove(x, y, dx, dy);
	}
	void OnMouseDown(int x, int y, int button) override
	{
		luaWindow->triggerOnMouseDown(x, y, button);
	}
	void OnMouseUp(int x, int y, int button) override
	{
		luaWindow->triggerOnMouseUp(x, y, button);
	}
	void OnMouseWheel(int x, int y, int delta) override
	{
		luaWindow->triggerOnMouseWheel(x, y, delta);
	}
	void OnKeyPress(int key, int scan, bool, bool shift, bool ctrl, bool alt) override
	{
		// The repeat flag is not passed on, so a script cannot tell a held key from a fresh press
		// by the arguments.
		luaWindow->triggerOnKeyPress(key, scan, shift, ctrl, alt);
	}
	void OnKeyRelease(int key, int scan, bool, bool shift, bool ctrl, bool alt) override
	{
		luaWindow->triggerOnKeyRelease(key, scan, shift, ctrl, alt);
	}

private:
	// Not owned.
	LuaWindow *luaWindow;
	// This window's dispatches in progress, nested.
	int depth = 0;

	// Deferred objects are deleted after the dispatches after which the toolkit itself may delete a window; the
	// others run inside the engine's own stack changes. The window itself may be among them, so nothing of it
	// is used afterwards.
	template<class Dispatch>
	void Counted(bool deleteFinishedAfter, Dispatch &&dispatch)
	{
		// Raised before the dispatch, so that a script function collecting this window finds
		// InEvent true and the deletion is deferred.
		++depth;
		++dispatching;
		dispatch();
		// Lowered before the deletion below, so that this window no longer reports itself as being
		// in a dispatch.
		--depth;
		--dispatching;
		// If one script window's dispatch runs inside another's, the inner one ends with
		// dispatching at 1 and deletes nothing; the outer one brings it to 0. An outermost
		// dispatch that passes false leaves the deletion to a later one that passes true.
		if (deleteFinishedAfter && dispatching == 0)
		{
			LuaDeferredDeletion::DeleteFinished();
		}
	}
};

const char LuaWindow::NAME[] = "Window";

// Pairs the names scripts use with the member functions. The event entries only store a function;
// the matching trigger methods call it and are not listed.
const LuaMethod<LuaWindow> LuaWindow::METHODS[] = {
	{ "position", &LuaWindow::position },
	{ "size", &LuaWindow::size },
	{ "addComponent", &LuaWindow::addComponent },
	{ "removeComponent", &LuaWindow::removeComponent },
	{ "onInitialized", &LuaWindow::onInitialized },
	{ "onExit", &LuaWindow::onExit },
	{ "onTick", &LuaWindow::onTick },
	{ "onDraw", &LuaWindow::onDraw },
	{ "onFocus", &LuaWindow::onFocus },
	{ "onBlur", &LuaWindow::onBlur },
	{ "onTryExit", &LuaWindow::onTryExit },
	{ "onTryOkay", &LuaWindow::onTryOkay },
	{ "onMouseMove", &LuaWindow::onMouseMove },
	{ "onMouseDown", &LuaWindow::onMouseDown },
	{ "onMouseUp", &LuaWindow::onMouseUp },
	{ "onMouseWheel", &LuaWindow::onMouseWheel },
	{ "onKeyPress", &LuaWindow::onKeyPress },
	{ "onKeyRelease", &LuaWindow::onKeyRelease },
};

void LuaWindow::Register(lua_State *L)
{
	LuaClassBinder<LuaWindow>::Register(L, NAME, METHODS);
}

LuaWindow::LuaWindow(lua_State *L)
	: onInitializedFunction(L), onExitFunction(L), onTickFunction(L), onDrawFunction(L), onFocusFunction(L),
	  onBlurFunction(L), onTryExitFunction(L), onTryOkayFunction(L), onMouseMoveFunction(L),
	  onMouseDownFunction(L), onMouseUpFunction(L), onMouseWheelFunction(L), onKeyPressFunction(L),
	  onKeyReleaseFunction(L), window(nullptr), l(L), ci(LuaInterfaceOf(L))
{
	int x = ReadPosition(L, 1);
	int y = ReadPosition(L, 2);
	int w = ReadSize(L, 3);
	int h = ReadSize(L, 4);
	// Created last, from the clamped values, with this object as the receiver of its events.
	window = new DrawnWindow(ui::Point(x, y), ui::Point(w, h), this);
}

// Deleting the toolkit window takes it off the engine's stack wherever it lies.
LuaWindow::~LuaWindow()
{
	// Must come before the delete, because the release is given the window. Collect has done the
	// same for windows that pass through it; here it also covers deletion by another route.
	ReleaseAllComponents(grabbedComponents, window);
	delete window;
}

ui::Window *LuaWindow::GetWindow() const
{
	return window;
}

bool LuaWindow::InEvent() const
{
	return window->InDispatch();
}

// The script side is dropped at once even when the object must live on: components are released
// and callbacks cleared first, so events in the rest of the dispatch find no script function to
// call.
void LuaWindow::Collect()
{
	ReleaseAllComponents(grabbedComponents, window);
	ReleaseCallbacks();
	if (!InEvent())
	{
		// No member may be used after this, hence the immediate return.
		delete this;
		return;
	}
	// Counted has DeleteFinished run once the outermost dispatch is over.
	Defer(this);
}

void LuaWindow::ReleaseCallbacks()
{
	// A callback added to the class must be added to this list too, or it stays set after the
	// window is collected.
	for (LuaComponentCallback *callback : { &onInitializedFunction, &onExitFunction, &onTickFunction,
			 &onDrawFunction, &onFocusFunction, &onBlurFunction, &onTryExitFunction, &onTryOkayFunction,
			 &onMouseMoveFunction, &onMouseDownFunction, &onMouseUpFunction, &onMouseWheelFunction,
			 &onKeyPressFunction, &onKeyReleaseFunction })
	{
		callback->Clear();
	}
}

int LuaWindow::position(lua_State *L)
{
	if (lua_gettop(L) == 1)
	{
		lua_pushinteger(L, window->position.X);
		lua_pushinteger(L, window->position.Y);
		return 2;
	}
	// Raises a Lua error for anything that is neither a number nor a string readable as one,
	// before the conversions below.
	luaL_checknumber(L, 2);
	luaL_checknumber(L, 3);
	int x = LuaToInt32(L, 2);
	int y = LuaToInt32(L, 3);
	// Stricter than the constructor: -1 is refused here, and low values are errors instead of
	// being raised to 1.
	if (x <= 0 || y <= 0)
	{
		lua_pushfstring(L, "Invalid position: '%d,%d'", x, y);
		// lua_error does not return; the return only satisfies the compiler. The old position
		// stays, as it is assigned after the checks.
		return lua_error(L);
	}
	window->position = ui::Point(x, y);
	return 0;
}

int LuaWindow::size(lua_State *L)
{
	if (lua_gettop(L) == 1)
	{
		lua_pushinteger(L, window->size.X);
		lua_pushinteger(L, window->size.Y);
		return 2;
	}
	luaL_checknumber(L, 2);
	luaL_checknumber(L, 3);
	int w = LuaToInt32(L, 2);
	int h = LuaToInt32(L, 3);
	// Both sides must be at least 10: 10 by 10 is accepted, 9 by 50 gives "Invalid size: '9,50'".
	if (w < MINIMUM_SIZE || h < MINIMUM_SIZE)
	{
		lua_pushfstring(L, "Invalid size: '%d,%d'", w, h);
		return lua_error(L);
	}
	window->size = ui::Point(w, h);
	return 0;
}

int LuaWindow::addComponent(lua_State *L)
{
	LuaComponent *component = CheckComponent(L, 2);
	// Without a component the call changes nothing and returns no values to the script.
	if (!component)
	{
		return 0;
	}
	// Grabbed before it is added, and released only after removal in removeComponent, so the
	// component stays in grabbedComponents for as long as the toolkit window holds it.
	GrabComponent(grabbedComponents, component, L, 2);
	window->AddComponent(component->GetComponent());
	return 0;
}

int LuaWindow::removeComponent(lua_State *L)
{
	LuaComponent *component = CheckComponent(L, 2);
	if (!component)
	{
		return 0;
	}
	// The toolkit window lets go first; releasing the component earlier would give up the hold
	// while the window still refers to it.
	window->RemoveComponent(component->GetComponent());
	ReleaseComponent(grabbedComponents, component);
	return 0;
}

int LuaWindow::onInitialized(lua_State *L)
{
	// Index 1 is the window object itself, so the function is at index 2, here and in the setters
	// below.
	onInitializedFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaWindow::onExit(lua_State *L)
{
	onExitFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaWindow::onTick(lua_State *L)
{
	onTickFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaWindow::onDraw(lua_State *L)
{
	onDrawFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaWindow::onFocus(lua_State *L)
{
	onFocusFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaWindow::onBlur(lua_State *L)
{
	onBlurFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaWindow::onTryExit(lua_State *L)
{
	onTryExitFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaWindow::onTryOkay(lua_State *L)
{
	onTryOkayFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaWindow::onMouseMove(lua_State *L)
{
	onMouseMoveFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaWindow::onMouseDown(lua_State *L)
{
	onMouseDownFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaWindow::onMouseUp(lua_State *L)
{
	onMouseUpFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaWindow::onMouseWheel(lua_State *L)
{
	onMouseWheelFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaWindow::onKeyPress(lua_State *L)
{
	onKeyPressFunction.CheckAndAssign(L, 2);
	return 0;
}

int LuaWindow::onKeyRelease(lua_State *L)
{
	onKeyReleaseFunction.CheckAndAssign(L, 2);
	return 0;
}

void LuaWindow::triggerOnInitialized()
{
	// Calls go through the script interface found at construction, not through the state of
	// whichever script call set the function.
	onInitializedFunction.Call(ci, PushNothing);
}

void LuaWindow::triggerOnExit()
{
	onExitFunction.Call(ci, PushNothing);
}

void LuaWindow::triggerOnTick(float dt)
{
	// Pushes onto the state it is handed, which hides the member l; the returned 1 is the number
	// of arguments.
	onTickFunction.Call(ci, [dt](lua_State *L) {
		lua_pushnumber(L, dt);
		return 1;
	});
}

void LuaWindow::triggerOnDraw()
{
	onDrawFunction.Call(ci, PushNothing);
}

void LuaWindow::triggerOnFocus()
{
	onFocusFunction.Call(ci, PushNothing);
}

void LuaWindow::triggerOnBlur()
{
	onBlurFunction.Call(ci, PushNothing);
}

void LuaWindow::triggerOnTryExit()
{
	onTryExitFunction.Call(ci, PushNothing);
}

void LuaWindow::triggerOnTryOkay()
{
	onTryOkayFunction.Call(ci, PushNothing);
}

namespace
{
// Builds a pusher for integer arguments in the order listed. The values are copied into a vector
// owned by the lambda, because the array behind an initializer_list may be gone when the lambda
// runs.
std::function<int(lua_State *L)> PushIntegers(std::initializer_list<int> values)
{
	return [numbers = std::vector<int>(values)](lua_State *L) {
		for (int number : numbers)
		{
			lua_pushinteger(L, number);
		}
		// The count must match the pushes: { x, y, button } gives 3.
		return int(numbers.size());
	};
}

// Pushes the key and scan code as integers and the modifiers as Lua booleans. Integers would not
// do for the modifiers, since 0 counts as true in Lua.
std::function<int(lua_State *L)> PushKey(int key, int scan, bool shift, bool ctrl, bool alt)
{
	return [=](lua_State *L) {
		lua_pushinteger(L, key);
		lua_pushinteger(L, scan);
		lua_pushboolean(L, shift);
		lua_pushboolean(L, ctrl);
		lua_pushboolean(L, alt);
		// Must equal the number of pushes above, or the function would get the wrong arguments.
		return 5;
	};
}
}

void LuaWindow::triggerOnMouseMove(int x, int y, int dx, int dy)
{
	// The script function receives the position first, then the movement.
	onMouseMoveFunction.Call(ci, PushIntegers({ x, y, dx, dy }));
}

void LuaWindow::triggerOnMouseDown(int x, int y, int button)
{
	onMouseDownFunction.Call(ci, PushIntegers({ x, y, button }));
}

void LuaWindow::triggerOnMouseUp(int x, int y, int button)
{
	onMouseUpFunction.Call(ci, PushIntegers({ x, y, button }));
}

void LuaWindow::triggerOnMouseWheel(int x, int y, int d)
{
	onMouseWheelFunction.Call(ci, PushIntegers({ x, y, d }));
}

void LuaWindow::triggerOnKeyPress(int key, int scan, bool shift, bool ctrl, bool alt)
{
	// Press and release share one pusher, so both functions take the same five arguments in the
	// same order.
	onKeyPressFunction.Call(ci, PushKey(key, scan, shift, ctrl, alt));
}

void LuaWindow::triggerOnKeyRelease(int key, int scan, bool shift, bool ctrl, bool alt)
{
	onKeyReleaseFunction.Call(ci, PushKey(key, scan, shift, ctrl, alt));
}

// ui::Window, the base of every screen and dialog: a rectangle on the screen that owns a flat list of
// components, dispatches the engine's events to them by fixed rules and then to its own handlers.
#pragma once

#include "common/Point.h"
#include "common/String.h"

#include <vector>

class Canvas;

namespace ui
{
class Component;
class Button;

class Window
{
public:
	// A position of −1 on either axis centres the window on that axis when it is shown.
	Window(Point position, Point size);
	Window(const Window &) = delete;
	Window &operator=(const Window &) = delete;
	// Deletes the components; a window that the engine still holds leaves its stack first.
	virtual ~Window();

	// A component asks its window to show a tool tip; the game screen shows them.
	virtual void ToolTip(Point position, const String &text);

	// The dispatchers. Mouse coordinates are screen pixels. The tick, mouse, key and text dispatchers end by
	// deleting the window when it was marked for deletion.
	virtual void DispatchInitialized();
	virtual void DispatchExit();
	virtual void DispatchTick(float timeStep);
	virtual void DispatchDraw();
	virtual void DispatchFocus();
	virtual void DispatchBlur();
	virtual void DispatchFileDrop(const ByteString &path);
	virtual void DispatchMouseMove(int x, int y, int dx, int dy);
	virtual void DispatchMouseDown(int x, int y, int button);
	virtual void DispatchMouseUp(int x, int y, int button);
	virtual void DispatchMouseWheel(int x, int y, int delta);
	virtual void DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
	virtual void DispatchKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
	virtual void DispatchTextInput(const String &text);

	// The window's own handlers, run after the components have had the event; all empty here.
	virtual void OnInitialized();
	virtual void OnExit();
	virtual void OnTick(float timeStep);
	// Runs before the components are drawn: the window's background and frame.
	virtual void OnDraw();
	virtual void OnFocus();
	virtual void OnBlur();
	virtual void OnFileDrop(const ByteString &path);
	// exitMethod 1 is Escape, 0 a press outside the window that hit no component.
	virtual void OnTryExit(int exitMethod);
	// Return or keypad Enter; the dispatcher passes 0.
	virtual void OnTryOkay(int okayMethod);
	virtual void OnMouseMove(int x, int y, int dx, int dy);
	virtual void OnMouseDown(int x, int y, int button);
	virtual void OnMouseUp(int x, int y, int button);
	virtual void OnMouseWheel(int x, int y, int delta);
	virtual void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
	virtual void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
	virtual void OnTextInput(const String &text);

	// Takes a component that has no window yet; the window owns it from then on.
	void AddComponent(Component *component);
	// Takes the component out without deleting it; it becomes the caller's.
	void RemoveComponent(Component *component);
	// Takes the child at index out and deletes it.
	void RemoveComponent(int index);
	int GetComponentCount() const
	{
		return int(children.size());
	}
	// Null for an index outside the list.
	Component *GetComponent(int index) const;
	bool IsFocused(const Component *component) const
	{
		return component == keyFocus;
	}
	// Null clears the focus.
	void SetFocusedComponent(Component *component)
	{
		keyFocus = component;
	}
	Component *GetFocusedComponent() const
	{
		return keyFocus;
	}
	Component *GetHoverTarget() const
	{
		return hoverTarget;
	}
	// Shows the window through the engine unless it is the engine's top window already.
	void MakeActiveWindow();
	// Closes the window through the engine when it is the top window, and says whether it was.
	bool CloseActiveWindow();
	// The engine's drawing surface.
	static Canvas *GetCanvas();
	// Stops the walk over the components and skips the window's handlers until the next tick.
	void Halt();
	// Halts, and deletes the window at the end of the dispatch that is running.
	void MarkForDeletion();

	Point position;
	Point size;
	// Draw components even when they lie wholly outside the screen.
	bool drawOffscreen = true;
	// Pressed by Return and keypad Enter; not owned through this field (it is one of the components as well).
	Button *returnButton = nullptr;
	// Pressed by Escape; not owned through this field.
	Button *escapeButton = nullptr;

private:
	// Owned, in the order they were added: later ones lie on top.
	std::vector<Component *> children;
	// Receives key presses, key releases and text input.
	Component *keyFocus = nullptr;
	// Set by mouse moves; drawn after the other components.
	Component *hoverTarget = nullptr;
	// Stop visiting components in this and every later dispatch until the next tick.
	bool haltWalk = false;
	bool deleteAfterDispatch = false;
	// Skip the window's handlers in this and every later dispatch until the next tick.
	bool skipHandler = false;

	// The window-local point of a screen point.
	Point LocalPoint(int x, int y) const;
	// The topmost child that contains a window-local point, live ones only when liveOnly; null when none.
	Component *TopChildAt(Point local, bool liveOnly) const;
	// Whether the child at index is still the given component (a handler may have removed it).
	bool StillChildAt(size_t index, const Component *component) const;
	void MoveOverChild(size_t index, Point local, int dx, int dy);
	void DrawChild(Component *child, bool testOnScreen);
	// Ends the tick, mouse, key and text dispatches.
	void FinishDispatch();
};
}

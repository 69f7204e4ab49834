// ui::Component, the base of every widget: a rectangle in a window or a panel with its style, and the virtual
// operations through which the window's dispatch hands it events.
#pragma once

#include "common/Point.h"
#include "common/String.h"
#include "gui/toolkit/Style.h"

#include <memory>

class Canvas;

namespace ui
{
class Window;
class Panel;
class ContextMenu;

class Component
{
public:
	// Position and size (0, 0), in the given window's care.
	explicit Component(Window *parentWindow);
	// No window yet; the usual constructor of widgets, which a window or a panel then adopts.
	Component(Point position, Point size);
	Component();
	Component(const Component &) = delete;
	Component &operator=(const Component &) = delete;
	virtual ~Component();

	// Places one text by the style: its alignment, margins and icon. Sets textPosition, textSize and
	// iconPosition.
	virtual void LayoutText(const String &text);
	// The chosen item of the component's context menu.
	virtual void OnContextMenuAction(int item);
	// Every child of the active window, every tick.
	virtual void Tick(float timeStep);
	// Marks the component drawn; widgets draw themselves at screenPosition and call it.
	virtual void Draw(const Point &screenPosition);
	// Once a tick, to the topmost enabled component under the mouse; local coordinates.
	virtual void OnMouseHover(int x, int y);
	// Every mouse move, to every live component; local coordinates.
	virtual void OnMouseMoved(int x, int y, int dx, int dy);
	// A move that ends inside the component.
	virtual void OnMouseMovedInside(int x, int y, int dx, int dy);
	virtual void OnMouseEnter(int x, int y);
	virtual void OnMouseLeave(int x, int y);
	// Every press and release, to every live component; window coordinates.
	virtual void OnMouseDown(int x, int y, int button);
	virtual void OnMouseUp(int x, int y, int button);
	// A press on this component, which then holds the keyboard focus; local coordinates.
	virtual void OnMouseClick(int x, int y, int button);
	// A release on this component; local coordinates.
	virtual void OnMouseUnclick(int x, int y, int button);
	// Every wheel step, to every live component; local coordinates.
	virtual void OnMouseWheel(int x, int y, int delta);
	// A wheel step over this component.
	virtual void OnMouseWheelInside(int x, int y, int delta);
	// Keys and text go to the focused component only.
	virtual void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
	virtual void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
	virtual void OnTextInput(const String &text);

	// A widget that lays its text out on its first draw does it again at the next one.
	void ResetDrawn()
	{
		drawn = false;
	}
	// Used by windows and panels as they take a component in or let it go.
	void SetParentWindow(Window *window)
	{
		parentWindow = window;
	}
	Window *GetParentWindow() const
	{
		return parentWindow;
	}
	// The panel that holds the component, if any.
	Panel *GetParentPanel() const
	{
		return parentPanel;
	}
	// False without a window; otherwise whether the window's keyboard focus is this component.
	bool IsFocused() const;
	// The engine's drawing surface, with or without a window.
	static Canvas *GetCanvas();
	// The parent window's position, plus the panel's position and view offset when in a panel, plus the
	// component's own.
	Point GetScreenPos() const;
	// Moves the component out of its window's list into the panel's children.
	void SetParent(Panel *panel);

	// Relative to the parent window, or to the panel's content when in a panel.
	Point position;
	Point size;
	// A disabled component gets no mouse or key events from its window and draws in its disabled colours.
	bool enabled = true;
	// A hidden component is not drawn and gets no mouse or key events, except each tick's hover.
	bool visible = true;
	Style style;
	// Opened by a right-click where the widget offers one; null for none.
	std::unique_ptr<ContextMenu> menu;

protected:
	// Not owned: the window whose list holds the component, or its panel's window.
	Window *parentWindow = nullptr;
	// Not owned.
	Panel *parentPanel = nullptr;
	// Set by the first draw; widgets that lay out lazily test it.
	bool drawn = false;
	// Where the laid-out text starts and how large it measured, relative to the component.
	Point textPosition;
	Point textSize;
	Point iconPosition;
};
}

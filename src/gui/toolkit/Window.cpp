// The window's dispatch: which component gets each event, the halt and deletion flags, and the list of
// components.
#include "gui/toolkit/Window.h"

#include "gui/toolkit/Button.h"
#include "gui/toolkit/Component.h"
#include "gui/toolkit/Engine.h"

#include <algorithm>

namespace ui
{
namespace
{
// The window system's key codes that the dispatcher tests.
constexpr int ESCAPE_KEY = 27;
constexpr int RETURN_KEY = 13;
constexpr int KEYPAD_ENTER_KEY = 0x40000058;
constexpr int EXIT_BY_OUTSIDE_PRESS = 0;
constexpr int EXIT_BY_ESCAPE = 1;

bool IsLive(const Component *component)
{
	return component->enabled && component->visible;
}

// The far edges are excluded: position 10 with size 20 covers 10 to 29, so neighbours that touch
// do not share a pixel.
bool Contains(const Component *component, Point local)
{
	return component->position.X <= local.X && local.X < component->position.X + component->size.X &&
		component->position.Y <= local.Y && local.Y < component->position.Y + component->size.Y;
}

bool IsInside(Point componentLocal, Point size)
{
	return 0 <= componentLocal.X && componentLocal.X < size.X && 0 <= componentLocal.Y && componentLocal.Y < size.Y;
}
}

Window::Window(Point position, Point size) : position(position), size(size)
{
}

Window::~Window()
{
	// Existing may give null, in which case there is no engine to tell. The engine forgets the
	// window before its components are destroyed.
	if (Engine *engine = Engine::Existing())
	{
		engine->ForgetWindow(this);
	}
	// The window owns the components still in its list; one taken out by pointer belongs to the
	// caller.
	for (Component *child : children)
	{
		delete child;
	}
}

void Window::ToolTip(Point, const String &)
{
}

void Window::DispatchInitialized()
{
	OnInitialized();
}

void Window::DispatchExit()
{
	OnExit();
}

void Window::DispatchTick(float timeStep)
{
	// haltWalk may still be set from an earlier event. It then suppresses hover and component
	// ticks for this tick too, until it is cleared below.
	if (!haltWalk)
	{
		const Engine &engine = Engine::Instance();
		Point mouse = LocalPoint(engine.mouseX, engine.mouseY);
		// Later components are drawn over earlier ones, so the search runs from the back of the
		// list and stops at the topmost hit.
		for (size_t i = children.size(); i-- > 0;)
		{
			Component *child = children[i];
			if (child->enabled && Contains(child, mouse))
			{
				child->OnMouseHover(mouse.X - child->position.X, mouse.Y - child->position.Y);
				break;
			}
		}
	}
	// The flag is tested before each step because a Tick may remove a component, which shifts the
	// indexes.
	for (size_t i = 0; !haltWalk && i < children.size(); ++i)
	{
		children[i]->Tick(timeStep);
	}
	// This is the one place where the two flags are cleared, so a halt lasts across events until
	// the next tick. Clearing before OnTick lets a halt raised there carry on to the events that
	// follow.
	haltWalk = false;
	skipHandler = false;
	OnTick(timeStep);
	FinishDispatch();
}

void Window::DispatchDraw()
{
	// The window's own drawing comes first, so the components lie over it.
	OnDraw();
	bool testOnScreen = !drawOffscreen;
	for (size_t i = 0; i < children.size(); ++i)
	{
		Component *child = children[i];
		// The hovered and focused components are held back and drawn after their siblings, the
		// focused one on top. When both are the same component it is drawn once.
		bool drawnLast = (child == keyFocus || child == hoverTarget) && !child->GetParentPanel();
		if (child->visible && !drawnLast)
		{
			DrawChild(child, testOnScreen);
		}
	}
	if (hoverTarget && hoverTarget->visible && !hoverTarget->GetParentPanel())
	{
		DrawChild(hoverTarget, testOnScreen);
	}
	if (keyFocus && keyFocus != hoverTarget && keyFocus->visible && !keyFocus->GetParentPanel())
	{
		DrawChild(keyFocus, testOnScreen);
	}
}

void Window::DrawChild(Component *child, bool testOnScreen)
{
	Point screenPosition = position + child->position;
	if (testOnScreen)
	{
		const Engine &engine = Engine::Instance();
		// A component 40 wide at screen x −50 ends at −10 and is skipped, while one that is partly
		// visible is still drawn.
		bool offScreen = screenPosition.X + child->size.X < 0 || screenPosition.Y + child->size.Y < 0 ||
			screenPosition.X >= engine.screenWidth || screenPosition.Y >= engine.screenHeight;
		if (offScreen)
		{
			return;
		}
	}
	child->Draw(screenPosition);
}

void Window::DispatchFocus()
{
	OnFocus();
}

void Window::DispatchBlur()
{
	OnBlur();
}

void Window::DispatchFileDrop(const ByteString &path)
{
	OnFileDrop(path);
}

void Window::DispatchMouseMove(int x, int y, int dx, int dy)
{
	Point local = LocalPoint(x, y);
	// Each live component hears the move, wherever the mouse is, which is what lets a slider or
	// text box follow a drag beyond its edges.
	for (size_t i = children.size(); !haltWalk && i-- > 0;)
	{
		if (IsLive(children[i]))
		{
			MoveOverChild(i, local, dx, dy);
		}
	}
	if (!skipHandler)
	{
		OnMouseMove(x, y, dx, dy);
	}
	FinishDispatch();
}

// A handler may take the child out of the list (and delete it): such a child hears nothing more of this move.
void Window::MoveOverChild(size_t index, Point local, int dx, int dy)
{
	Component *child = children[index];
	Point now = local - child->position;
	// Entering and leaving are found by comparing this position with the previous one: at x = 5
	// after a move of 10 the mouse was at −5, outside, so it has just entered.
	Point before = now - Point(dx, dy);
	child->OnMouseMoved(now.X, now.Y, dx, dy);
	// Checked after a handler and before the child is touched again.
	if (!StillChildAt(index, child))
	{
		return;
	}
	if (IsInside(now, child->size) && !haltWalk)
	{
		child->OnMouseMovedInside(now.X, now.Y, dx, dy);
		if (!IsInside(before, child->size) && StillChildAt(index, child))
		{
			child->OnMouseEnter(now.X, now.Y);
		}
		if (StillChildAt(index, child) && child->enabled)
		{
			hoverTarget = child;
		}
		return;
	}
	if (IsInside(before, child->size) && !haltWalk)
	{
		child->OnMouseLeave(now.X, now.Y);
	}
}

bool Window::StillChildAt(size_t index, const Component *component) const
{
	// Only the pointer is compared and nothing is read through it, so the test also works for a
	// component that was deleted.
	return index < children.size() && children[index] == component;
}

void Window::DispatchMouseDown(int x, int y, int button)
{
	Point local = LocalPoint(x, y);
	bool clicked = false;
	if (!haltWalk)
	{
		// A press moves the keyboard focus to the topmost live component under the mouse, and a
		// press on empty space takes it away.
		keyFocus = TopChildAt(local, true);
		if (keyFocus)
		{
			// Noted before the call, because the handler may remove the component and so clear
			// keyFocus.
			clicked = true;
			keyFocus->OnMouseClick(local.X - keyFocus->position.X, local.Y - keyFocus->position.Y, button);
		}
	}
	for (size_t i = children.size(); !haltWalk && i-- > 0;)
	{
		if (IsLive(children[i]))
		{
			// OnMouseDown goes to all live components with coordinates relative to the window,
			// while OnMouseClick above gets them relative to the component.
			children[i]->OnMouseDown(local.X, local.Y, button);
		}
	}
	if (!skipHandler)
	{
		OnMouseDown(x, y, button);
	}
	// These are screen coordinates and the far edge counts as inside: with position 10 and size
	// 100, x = 110 is inside and 111 is outside.
	bool outside = x < position.X || y < position.Y || x > position.X + size.X || y > position.Y + size.Y;
	if (!clicked && outside)
	{
		OnTryExit(EXIT_BY_OUTSIDE_PRESS);
	}
	FinishDispatch();
}

void Window::DispatchMouseUp(int x, int y, int button)
{
	Point local = LocalPoint(x, y);
	if (!haltWalk)
	{
		// The component under the release gets this event, even if the press began on another one.
		// The walk below then tells all live components, so that a drag can end anywhere.
		if (Component *target = TopChildAt(local, true))
		{
			target->OnMouseUnclick(local.X - target->position.X, local.Y - target->position.Y, button);
		}
	}
	for (size_t i = children.size(); !haltWalk && i-- > 0;)
	{
		if (IsLive(children[i]))
		{
			children[i]->OnMouseUp(local.X, local.Y, button);
		}
	}
	if (!skipHandler)
	{
		OnMouseUp(x, y, button);
	}
	FinishDispatch();
}

void Window::DispatchMouseWheel(int x, int y, int delta)
{
	Point local = LocalPoint(x, y);
	if (!haltWalk)
	{
		// Dead components are found as well, so a hidden or disabled one on top keeps
		// OnMouseWheelInside from those beneath it. OnMouseWheel still reaches every live one
		// unless the walk is halted.
		Component *hit = TopChildAt(local, false);
		if (hit && IsLive(hit))
		{
			hit->OnMouseWheelInside(local.X - hit->position.X, local.Y - hit->position.Y, delta);
		}
	}
	for (size_t i = children.size(); !haltWalk && i-- > 0;)
	{
		Component *child = children[i];
		if (IsLive(child))
		{
			child->OnMouseWheel(local.X - child->position.X, local.Y - child->position.Y, delta);
		}
	}
	if (!skipHandler)
	{
		OnMouseWheel(x, y, delta);
	}
	FinishDispatch();
}

void Window::DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	// Keys go to the focused component alone, and haltWalk does not hold them back.
	if (keyFocus && IsLive(keyFocus))
	{
		keyFocus->OnKeyPress(key, scan, repeat, shift, ctrl, alt);
	}
	if (!skipHandler)
	{
		OnKeyPress(key, scan, repeat, shift, ctrl, alt);
	}
	// Escape and Enter act after the focused component and the handler have seen the key. Halt
	// does not stop them, since it only covers the walk and the window's own handler.
	if (key == ESCAPE_KEY)
	{
		OnTryExit(EXIT_BY_ESCAPE);
	}
	if (key == RETURN_KEY || key == KEYPAD_ENTER_KEY)
	{
		OnTryOkay(0);
	}
	FinishDispatch();
}

void Window::DispatchKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	if (keyFocus && IsLive(keyFocus))
	{
		keyFocus->OnKeyRelease(key, scan, repeat, shift, ctrl, alt);
	}
	if (!skipHandler)
	{
		OnKeyRelease(key, scan, repeat, shift, ctrl, alt);
	}
	FinishDispatch();
}

void Window::DispatchTextInput(const String &text)
{
	if (keyFocus && IsLive(keyFocus))
	{
		keyFocus->OnTextInput(text);
	}
	if (!skipHandler)
	{
		OnTextInput(text);
	}
	FinishDispatch();
}

void Window::OnInitialized()
{
}

void Window::OnExit()
{
}

void Window::OnTick(float)
{
}

void Window::OnDraw()
{
}

void Window::OnFocus()
{
}

void Window::OnBlur()
{
}

void Window::OnFileDrop(const ByteString &)
{
}

void Window::OnTryExit(int exitMethod)
{
	// A press outside does nothing here; a window that should react to it overrides this method.
	if (exitMethod == EXIT_BY_ESCAPE && escapeButton)
	{
		escapeButton->DoAction();
	}
}

void Window::OnTryOkay(int)
{
	if (returnButton)
	{
		returnButton->DoAction();
	}
}

void Window::OnMouseMove(int, int, int, int)
{
}

void Window::OnMouseDown(int, int, int)
{
}

void Window::OnMouseUp(int, int, int)
{
}

void Window::OnMouseWheel(int, int, int)
{
}

void Window::OnKeyPress(int, int, bool, bool, bool, bool)
{
}

void Window::OnKeyRelease(int, int, bool, bool, bool, bool)
{
}

void Window::OnTextInput(const String &)
{
}

void Window::AddComponent(Component *component)
{
	// A component that already has a window is left there, so it cannot end up in two lists and be
	// deleted twice.
	if (component->GetParentWindow())
	{
		return;
	}
	component->SetParentWindow(this);
	children.push_back(component);
	const Engine &engine = Engine::Instance();
	Point topLeft = position + component->position;
	Point bottomRight = topLeft + component->size;
	bool mouseInside = topLeft.X < engine.mouseX && engine.mouseX < bottomRight.X && topLeft.Y < engine.mouseY &&
		engine.mouseY < bottomRight.Y;
	// The mouse may already be over the new component, and no move would then report its entry.
	if (mouseInside)
	{
		component->OnMouseEnter(engine.mouseX - topLeft.X, engine.mouseY - topLeft.Y);
	}
}

void Window::RemoveComponent(Component *component)
{
	auto found = std::find(children.begin(), children.end(), component);
	if (found == children.end())
	{
		return;
	}
	// A removal during a dispatch shifts the indexes, so the running walk has to stop.
	haltWalk = true;
	// Later events go through these two pointers, so they must not outlive the component's place
	// in the list.
	if (keyFocus == component)
	{
		keyFocus = nullptr;
	}
	if (hoverTarget == component)
	{
		hoverTarget = nullptr;
	}
	children.erase(found);
	// The component is not deleted: it passes to the caller and, without a parent, can be added to
	// a window again.
	component->SetParentWindow(nullptr);
}

void Window::RemoveComponent(int index)
{
	if (index < 0 || size_t(index) >= children.size())
	{
		return;
	}
	haltWalk = true;
	Component *component = children[index];
	if (keyFocus == component)
	{
		keyFocus = nullptr;
	}
	if (hoverTarget == component)
	{
		hoverTarget = nullptr;
	}
	children.erase(children.begin() + index);
	// Unlike the overload that takes a pointer, this one destroys the component.
	delete component;
}

Component *Window::GetComponent(int index) const
{
	if (index < 0 || size_t(index) >= children.size())
	{
		return nullptr;
	}
	return children[index];
}

void Window::MakeActiveWindow()
{
	Engine &engine = Engine::Instance();
	if (engine.GetTopWindow() != this)
	{
		engine.ShowWindow(this);
	}
}

bool Window::CloseActiveWindow()
{
	Engine &engine = Engine::Instance();
	// CloseWindow takes no window to close, so this one must be on top before it is called.
	if (engine.GetTopWindow() != this)
	{
		return false;
	}
	engine.CloseWindow();
	return true;
}

Canvas *Window::GetCanvas()
{
	return Engine::Instance().canvas;
}

void Window::Halt()
{
	// Stops the walk over the components and the window's own handler for this event, and for
	// those that follow until the next tick.
	haltWalk = true;
	skipHandler = true;
}

void Window::MarkForDeletion()
{
	// The window cannot be deleted here, as its own methods may still be running. The flag leaves
	// that to FinishDispatch, so the window must have been created with new.
	haltWalk = true;
	skipHandler = true;
	deleteAfterDispatch = true;
}

Point Window::LocalPoint(int x, int y) const
{
	return Point(x, y) - position;
}

Component *Window::TopChildAt(Point local, bool liveOnly) const
{
	// Searches from the topmost component down. With liveOnly, hidden and disabled ones are passed
	// over and the one beneath can be hit.
	for (size_t i = children.size(); i-- > 0;)
	{
		Component *child = children[i];
		if ((!liveOnly || IsLive(child)) && Contains(child, local))
		{
			return child;
		}
	}
	return nullptr;
}

void Window::FinishDispatch()
{
	// The window may be gone after this, so a dispatch method calls it last and touches no member
	// afterwards.
	if (deleteAfterDispatch)
	{
		delete this;
	}
}
}

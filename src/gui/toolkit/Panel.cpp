// The panel: drawing its children into its own buffer and copying its rectangle out, and the forwarding of
// events to the children through the view offset.
#include "gui/toolkit/Panel.h"

#include "graphics/Canvas.h"
#include "graphics/WindowSize.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/Window.h"

#include <algorithm>
#include <cstring>

namespace ui
{
Panel::Panel(Point position, Point size)
	: Component(position, size), innerSize(size), buffer(std::make_unique<uint32_t[]>(size_t(WINDOWW) * WINDOWH))
{
}

Panel::~Panel()
{
	for (Component *child : children)
	{
		delete child;
	}
}

Point Panel::ChildPoint(const Component *child, int x, int y) const
{
	// With the child at 20 and the view shifted by −30, panel x = 50 is 50 − 20 + 30 = 60 in the
	// child.
	return Point(x, y) - child->position - viewportPosition;
}

bool Panel::Hits(const Component *child, int x, int y) const
{
	Point local = ChildPoint(child, x, y);
	// The far edges are excluded: a width of 10 takes 0 to 9, so children placed side by side do
	// not share a column.
	return 0 <= local.X && local.X < child->size.X && 0 <= local.Y && local.Y < child->size.Y;
}

Component *Panel::TopEnabledChildAt(int x, int y) const
{
	// Runs from the last child to the first, since later ones lie on top; testing before the
	// decrement keeps the unsigned index from wrapping, also with no children.
	for (size_t i = children.size(); i-- > 0;)
	{
		if (children[i]->enabled && Hits(children[i], x, y))
		{
			return children[i];
		}
	}
	return nullptr;
}

void Panel::AddChild(Component *child)
{
	// The child enters the list through SetParent, which calls AppendChild, so nothing is pushed
	// here.
	child->SetParent(this);
	child->SetParentWindow(parentWindow);
}

void Panel::RemoveChild(Component *child)
{
	auto found = std::find(children.begin(), children.end(), child);
	if (found == children.end())
	{
		return;
	}
	children.erase(found);
	// Without this the window would keep a focus pointer to a component that the caller may delete
	// next.
	if (parentWindow && parentWindow->GetFocusedComponent() == child)
	{
		parentWindow->SetFocusedComponent(nullptr);
	}
}

void Panel::RemoveChild(int index, bool deleteChild)
{
	Component *child = children[size_t(index)];
	// Removal comes before deletion so that both the list and the window's focus have let go of
	// the child. The index is not checked and must be in range.
	RemoveChild(child);
	if (deleteChild)
	{
		delete child;
	}
}

void Panel::Tick(float timeStep)
{
	// The hook runs before the loop and may still change the children; a child's own Tick must not
	// add or remove any, as that could invalidate the iteration.
	PanelTick(timeStep);
	for (Component *child : children)
	{
		child->Tick(timeStep);
	}
}

void Panel::Draw(const Point &screenPosition)
{
	PanelDraw(screenPosition);
	Engine &engine = Engine::Instance();
	Canvas *canvas = GetCanvas();
	// Children draw at their position in the panel, as if its corner were the screen's; the copy
	// below moves the result to the panel's place and clips it.
	canvas->SetTarget(buffer.get());
	std::fill_n(buffer.get(), size_t(WINDOWW) * WINDOWH, 0u);
	for (Component *child : children)
	{
		if (!child->visible)
		{
			continue;
		}
		Point shown = child->position + viewportPosition;
		// Skips children wholly off the screen-sized buffer; those that overlap an edge are still
		// drawn.
		bool outside = shown.X + child->size.X < 0 || shown.Y + child->size.Y < 0 || shown.X >= engine.screenWidth ||
			shown.Y >= engine.screenHeight;
		if (!outside)
		{
			child->Draw(shown);
		}
	}
	canvas->SetTarget(nullptr);
	uint32_t *screen = canvas->Pixels();
	// Clips the copy to the panel, the buffer and the screen. A panel 100 wide at x = −15 on a
	// wider screen copies columns 15 to 99, which land from screen column 0.
	int firstColumn = std::max(0, -screenPosition.X);
	int endColumn = std::min({ size.X, WINDOWW, WINDOWW - screenPosition.X });
	int firstRow = std::max(0, -screenPosition.Y);
	int endRow = std::min({ size.Y, WINDOWH, WINDOWH - screenPosition.Y });
	// An empty range must end here, because the negative difference would become a huge size_t in
	// the copy; empty row ranges simply skip the loop.
	if (firstColumn >= endColumn)
	{
		return;
	}
	for (int row = firstRow; row < endRow; ++row)
	{
		// Buffer and screen share the row stride WINDOWW. The copy replaces pixels without
		// blending, so those that no child drew arrive as 0.
		std::memcpy(screen + size_t(screenPosition.Y + row) * WINDOWW + size_t(screenPosition.X + firstColumn),
			buffer.get() + size_t(row) * WINDOWW + size_t(firstColumn),
			size_t(endColumn - firstColumn) * sizeof(uint32_t));
	}
}

void Panel::OnMouseHover(int x, int y)
{
	if (Component *child = TopEnabledChildAt(x, y))
	{
		Point local = ChildPoint(child, x, y);
		child->OnMouseHover(local.X, local.Y);
	}
	PanelMouseHover(x, y);
}

void Panel::OnMouseMoved(int x, int y, int dx, int dy)
{
	PanelMouseMoved(x, y, dx, dy);
	// Moves reach every enabled child, under the pointer or not, so a Label can go on selecting
	// while the mouse is outside it.
	for (Component *child : children)
	{
		if (child->enabled)
		{
			Point local = ChildPoint(child, x, y);
			child->OnMouseMoved(local.X, local.Y, dx, dy);
		}
	}
}

void Panel::OnMouseMovedInside(int x, int y, int dx, int dy)
{
	mouseInside = true;
	for (Component *child : children)
	{
		if (!child->enabled)
		{
			continue;
		}
		Point local = ChildPoint(child, x, y);
		bool insideNow = Hits(child, x, y);
		// The earlier position is recovered from the movement: at x = 12 with dx = 5 the mouse was
		// at 7, so a child spanning 10 to 19 has just been entered. It gets OnMouseMovedInside
		// before OnMouseEnter.
		bool insideBefore = Hits(child, x - dx, y - dy);
		if (insideNow)
		{
			child->OnMouseMovedInside(local.X, local.Y, dx, dy);
			if (!insideBefore)
			{
				child->OnMouseEnter(local.X, local.Y);
			}
		}
		else if (insideBefore)
		{
			child->OnMouseLeave(local.X, local.Y);
		}
	}
	PanelMouseMovedInside(x, y, dx, dy);
}

void Panel::OnMouseEnter(int x, int y)
{
	mouseInside = true;
	PanelMouseEnter(x, y);
}

void Panel::OnMouseLeave(int x, int y)
{
	mouseInside = false;
	PanelMouseLeave(x, y);
}

void Panel::OnMouseDown(int x, int y, int button)
{
	PanelMouseDown(x, y, button);
	// Presses and releases go to every enabled child with the panel's coordinates unchanged,
	// unlike clicks, which are shifted and go to one child.
	for (Component *child : children)
	{
		if (child->enabled)
		{
			child->OnMouseDown(x, y, button);
		}
	}
}

void Panel::OnMouseUp(int x, int y, int button)
{
	PanelMouseUp(x, y, button);
	for (Component *child : children)
	{
		if (child->enabled)
		{
			child->OnMouseUp(x, y, button);
		}
	}
}

void Panel::OnMouseClick(int x, int y, int button)
{
	if (Component *child = TopEnabledChildAt(x, y))
	{
		if (parentWindow)
		{
			// The focus moves before the click is delivered, so a focus change made in the child's
			// handler stands.
			parentWindow->SetFocusedComponent(child);
		}
		Point local = ChildPoint(child, x, y);
		child->OnMouseClick(local.X, local.Y, button);
		// A click taken by a child does not reach the panel's hook; otherwise the hook runs and
		// then the panel takes the focus.
		return;
	}
	PanelMouseClick(x, y, button);
	if (parentWindow)
	{
		parentWindow->SetFocusedComponent(this);
	}
}

void Panel::OnMouseUnclick(int x, int y, int button)
{
	if (Component *child = TopEnabledChildAt(x, y))
	{
		Point local = ChildPoint(child, x, y);
		child->OnMouseUnclick(local.X, local.Y, button);
		return;
	}
	PanelMouseUnclick(x, y, button);
}

// Goes to the hook and every enabled child wherever the pointer is; OnMouseWheelInside picks only
// the topmost child under it.
void Panel::OnMouseWheel(int x, int y, int delta)
{
	PanelMouseWheel(x, y, delta);
	for (Component *child : children)
	{
		if (child->enabled)
		{
			Point local = ChildPoint(child, x, y);
			child->OnMouseWheel(local.X, local.Y, delta);
		}
	}
}

void Panel::OnMouseWheelInside(int x, int y, int delta)
{
	PanelMouseWheelInside(x, y, delta);
	if (Component *child = TopEnabledChildAt(x, y))
	{
		Point local = ChildPoint(child, x, y);
		child->OnMouseWheelInside(local.X, local.Y, delta);
	}
}

void Panel::OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	// Keys stop at the hook; the panel does not pass them on to its children.
	PanelKeyPress(key, scan, repeat, shift, ctrl, alt);
}

void Panel::OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	PanelKeyRelease(key, scan, repeat, shift, ctrl, alt);
}

// The hooks have empty bodies rather than being pure virtual, so a plain Panel can be created and
// a derived class overrides only those it needs.
void Panel::PanelTick(float)
{
}

void Panel::PanelDraw(const Point &)
{
}

void Panel::PanelMouseHover(int, int)
{
}

void Panel::PanelMouseMoved(int, int, int, int)
{
}

void Panel::PanelMouseMovedInside(int, int, int, int)
{
}

void Panel::PanelMouseEnter(int, int)
{
}

void Panel::PanelMouseLeave(int, int)
{
}

void Panel::PanelMouseDown(int, int, int)
{
}

void Panel::PanelMouseUp(int, int, int)
{
}

void Panel::PanelMouseClick(int, int, int)
{
}

// Like PanelMouseClick, runs only when no enabled child lies under the point.
void Panel::PanelMouseUnclick(int, int, int)
{
}

void Panel::PanelMouseWheel(int, int, int)
{
}

void Panel::PanelMouseWheelInside(int, int, int)
{
}

void Panel::PanelKeyPress(int, int, bool, bool, bool, bool)
{
}

void Panel::PanelKeyRelease(int, int, bool, bool, bool, bool)
{
}
}

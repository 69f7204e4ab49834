// The component base: text layout by the style, the screen position and the empty event defaults.
#include "gui/toolkit/Component.h"

#include "graphics/Canvas.h"
#include "gui/toolkit/ContextMenu.h"
#include "gui/toolkit/Panel.h"
#include "gui/toolkit/Window.h"

namespace ui
{
namespace
{
// The icon's width and the gap after it, which the text makes room for.
constexpr int ICON_ROOM = 15;
// The extent that the alignment places: the measured width without the text's trailing pixel column, or with
// an icon the width and 12 more for the icon; the measured height without the descent below the last line.
constexpr int TEXT_RIGHT_TRIM = 1;
constexpr int ICON_EXTRA_WIDTH = 12;
constexpr int TEXT_BOTTOM_TRIM = 3;
constexpr int TOP_ALIGN_OFFSET = 2;
}

Component::Component(Window *parentWindow) : parentWindow(parentWindow)
{
}

Component::Component(Point position, Point size) : position(position), size(size)
{
}

Component::Component() = default;

Component::~Component() = default;

void Component::LayoutText(const String &text)
{
	textPosition = Point(0, 0);
	int width = 0;
	int height = 0;
	Canvas::TextSize(text, width, height);
	textSize = Point(width, height);
	bool hasIcon = style.icon != NoIcon;
	int textWidth = hasIcon ? width + ICON_EXTRA_WIDTH : width - TEXT_RIGHT_TRIM;
	int textHeight = height - TEXT_BOTTOM_TRIM;
	const Border &margin = style.margin;
	int x = 0;
	int y = 0;
	switch (style.verticalAlign)
	{
	case 0:
		y = margin.Top + TOP_ALIGN_OFFSET;
		break;
	case 1:
		y = margin.Top + (size.Y - margin.Top - margin.Bottom - textHeight) / 2;
		break;
	case 2:
		y = size.Y - textHeight - margin.Bottom;
		break;
	}
	switch (style.horizontalAlign)
	{
	case 0:
		x = margin.Left;
		break;
	case 1:
		x = margin.Left + (size.X - margin.Left - margin.Right - textWidth) / 2;
		break;
	case 2:
		x = size.X - textWidth - margin.Right;
		break;
	}
	if (hasIcon)
	{
		iconPosition = Point(x, y - 1);
		x += ICON_ROOM;
	}
	textPosition = Point(x, y);
}

void Component::OnContextMenuAction(int)
{
}

void Component::Tick(float)
{
}

void Component::Draw(const Point &)
{
	drawn = true;
}

void Component::OnMouseHover(int, int)
{
}

void Component::OnMouseMoved(int, int, int, int)
{
}

void Component::OnMouseMovedInside(int, int, int, int)
{
}

void Component::OnMouseEnter(int, int)
{
}

void Component::OnMouseLeave(int, int)
{
}

void Component::OnMouseDown(int, int, int)
{
}

void Component::OnMouseUp(int, int, int)
{
}

void Component::OnMouseClick(int, int, int)
{
}

void Component::OnMouseUnclick(int, int, int)
{
}

void Component::OnMouseWheel(int, int, int)
{
}

void Component::OnMouseWheelInside(int, int, int)
{
}

void Component::OnKeyPress(int, int, bool, bool, bool, bool)
{
}

void Component::OnKeyRelease(int, int, bool, bool, bool, bool)
{
}

void Component::OnTextInput(const String &)
{
}

bool Component::IsFocused() const
{
	return parentWindow && parentWindow->IsFocused(this);
}

Canvas *Component::GetCanvas()
{
	return Window::GetCanvas();
}

Point Component::GetScreenPos() const
{
	Point screenPosition = parentWindow ? parentWindow->position : Point(0, 0);
	if (parentPanel)
	{
		screenPosition = screenPosition + parentPanel->position + parentPanel->viewportPosition;
	}
	return screenPosition + position;
}

void Component::SetParent(Panel *panel)
{
	if (parentWindow)
	{
		parentWindow->RemoveComponent(this);
	}
	panel->AppendChild(this);
	parentPanel = panel;
}
}

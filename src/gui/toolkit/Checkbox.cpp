// The check box: its fixed drawing and the flip on a press.
#include "gui/toolkit/Checkbox.h"

#include "graphics/Canvas.h"
#include "gui/toolkit/Window.h"

namespace ui
{
namespace
{
constexpr int HOVER_ALPHA = 255;
constexpr int NORMAL_ALPHA = 200;
constexpr int HOVER_MARK_ALPHA = 170;
constexpr Point ICON_POSITION(16, 3);
constexpr Point TEXT_OFFSET(18, 4);
}

Checkbox::Checkbox(Point position, Point size, String text, String toolTip)
	: Component(position, size), text(std::move(text)), toolTip(std::move(toolTip))
{
}

Checkbox::~Checkbox() = default;

void Checkbox::SetIcon(Icon icon)
{
	style.icon = icon;
	// The place is fixed here and Draw uses its own text offset, so the box does without
	// LayoutText, which would overwrite iconPosition.
	iconPosition = ICON_POSITION;
}

void Checkbox::Draw(const Point &screenPosition)
{
	Component::Draw(screenPosition);
	Canvas *canvas = GetCanvas();
	int x = screenPosition.X;
	int y = screenPosition.Y;
	if (ticked)
	{
		// The mark starts 3 pixels inside the 12-pixel frame and is 6 wide, which leaves 3 on the
		// other side too.
		canvas->FillRect(x + 5, y + 5, 6, 6, 255, 255, 255, 255);
	}
	int alpha = NORMAL_ALPHA;
	if (mouseInside)
	{
		alpha = HOVER_ALPHA;
		canvas->DrawRect(x + 2, y + 2, 12, 12, 255, 255, 255, 255);
		// Hovering also paints a translucent mark in an unticked box, as a preview of the tick;
		// over a ticked box it is white on white and changes nothing.
		canvas->FillRect(x + 5, y + 5, 6, 6, 255, 255, 255, HOVER_MARK_ALPHA);
	}
	else
	{
		canvas->DrawRect(x + 2, y + 2, 12, 12, 255, 255, 255, NORMAL_ALPHA);
	}
	if (style.icon != NoIcon)
	{
		// The icon replaces the text, and alpha brightens whichever of the two is drawn while the
		// mouse is inside.
		canvas->DrawIcon(x + iconPosition.X, y + iconPosition.Y, style.icon, uint8_t(alpha), false);
		return;
	}
	canvas->DrawText(x + TEXT_OFFSET.X, y + TEXT_OFFSET.Y, text, 255, 255, 255, alpha);
}

void Checkbox::OnMouseHover(int, int)
{
	if (!toolTip.empty() && parentWindow)
	{
		parentWindow->ToolTip(position, toolTip);
	}
}

void Checkbox::OnMouseEnter(int, int)
{
	mouseInside = true;
}

void Checkbox::OnMouseLeave(int, int)
{
	mouseInside = false;
}

void Checkbox::OnMouseUp(int, int, int)
{
}

void Checkbox::OnMouseClick(int, int, int)
{
	// The flip comes before the callback, so the callback reads the new value of ticked.
	ticked = !ticked;
	if (actionCallback)
	{
		actionCallback();
	}
}
}

// The button: text layout with the "..." cut, drawing by state, and the click rules (press and release both on
// the button).
#include "gui/toolkit/Button.h"

#include "graphics/Canvas.h"
#include "gui/toolkit/Window.h"

namespace ui
{
namespace
{
constexpr int LEFT_BUTTON = 1;
constexpr int RIGHT_BUTTON = 3;
// The room an icon takes from the text.
constexpr int ICON_ROOM = 22;
// Where a text too wide for the button is cut, without and with an icon.
constexpr int CUT_ROOM = 22;
constexpr int CUT_ROOM_WITH_ICON = 38;
constexpr uint8_t ICON_ALPHA = 255;
constexpr uint8_t DISABLED_ICON_ALPHA = 180;
// A background brighter than this (2 red + 3 green + blue) gets the inverted icon.
constexpr int LIGHT_BACKGROUND = 544;
}

Button::Button(Point position, Point size, String text, String toolTip)
	: Component(position, size), toolTip(std::move(toolTip)), text(std::move(text))
{
	// The member is reached through this-> because the parameter of the same name has already been
	// moved from.
	Button::LayoutText(this->text);
}

Button::~Button() = default;

// Only displayText is shortened; text keeps the full string, so a later layout can cut it afresh.
// On a button 100 wide without an icon, a text 120 wide exceeds the room of 100 and is cut at 78,
// which leaves 22 pixels for the dots and the margin. With an icon the room is 78 and the cut
// falls at 62.
void Button::LayoutText(const String &newText)
{
	displayText = newText;
	if (!displayText.empty())
	{
		bool hasIcon = style.icon != NoIcon;
		int room = size.X - (hasIcon ? ICON_ROOM : 0);
		if (Canvas::TextWidth(displayText) > room)
		{
			int limit = size.X - (hasIcon ? CUT_ROOM_WITH_ICON : CUT_ROOM);
			int fitting = Canvas::CharIndexAtPosition(displayText, limit);
			displayText = displayText.substr(0, size_t(fitting)) + "...";
		}
	}
	Component::LayoutText(displayText);
}

void Button::Draw(const Point &screenPosition)
{
	// The style is public and is often set after construction, when the text has already been laid
	// out with the default one. The first draw therefore lays it out again, as does the first one
	// after ResetDrawn.
	if (!drawn)
	{
		LayoutText(text);
		drawn = true;
	}
	Colour background = style.backgroundNormal;
	Colour textColour = style.textNormal;
	Colour borderColour = style.borderNormal;
	// The order of the tests sets the precedence: disabled beats pressed or toggled on, which
	// beats hover.
	if (!enabled)
	{
		background = style.backgroundDisabled;
		textColour = style.textDisabled;
		borderColour = style.borderDisabled;
	}
	else if (pressed || (togglable && toggled))
	{
		background = style.backgroundPressed;
		textColour = style.textPressed;
		borderColour = style.borderPressed;
	}
	else if (mouseInside)
	{
		background = style.backgroundHover;
		textColour = style.textHover;
		borderColour = style.borderHover;
	}
	Canvas *canvas = GetCanvas();
	int x = screenPosition.X;
	int y = screenPosition.Y;
	int w = size.X;
	int h = size.Y;
	// The fill stays one pixel inside the rectangle, so a translucent border does not blend with
	// the background colour.
	canvas->FillRect(x + 1, y + 1, w - 2, h - 2, background.Red, background.Green, background.Blue, background.Alpha);
	const Border &border = style.border;
	auto line = [&](int x1, int y1, int x2, int y2) {
		canvas->DrawLine(x1, y1, x2, y2, borderColour.Red, borderColour.Green, borderColour.Blue, borderColour.Alpha);
	};
	// A uniform border of 1 is drawn as a single rectangle. With other values each non-zero side
	// gets a line one pixel thick, whatever its number, and a zero side gets none.
	if (border == Border{ 1, 1, 1, 1 })
	{
		canvas->DrawRect(x, y, w, h, borderColour.Red, borderColour.Green, borderColour.Blue, borderColour.Alpha);
	}
	else
	{
		if (border.Top)
		{
			line(x, y, x + w - 1, y);
		}
		if (border.Bottom)
		{
			line(x, y + h - 1, x + w - 1, y + h - 1);
		}
		if (border.Left)
		{
			line(x, y, x, y + h - 1);
		}
		if (border.Right)
		{
			line(x + w - 1, y, x + w - 1, y + h - 1);
		}
	}
	canvas->DrawText(x + textPosition.X, y + textPosition.Y, displayText, textColour.Red, textColour.Green,
		textColour.Blue, textColour.Alpha);
	if (style.icon != NoIcon)
	{
		// The test uses the background chosen for the current state, so the icon can invert as the
		// mouse enters. A grey of 100 gives 600 and inverts the icon; a grey of 90 gives 540 and
		// does not.
		bool light = 2 * background.Red + 3 * background.Green + background.Blue > LIGHT_BACKGROUND;
		canvas->DrawIcon(x + iconPosition.X, y + iconPosition.Y, style.icon,
			enabled ? ICON_ALPHA : DISABLED_ICON_ALPHA, light);
	}
}

void Button::OnMouseHover(int, int)
{
	if (enabled && !toolTip.empty() && parentWindow)
	{
		parentWindow->ToolTip(position, toolTip);
	}
}

void Button::OnMouseEnter(int, int)
{
	mouseInside = true;
	if (enabled && actionCallback.mouseEnter)
	{
		actionCallback.mouseEnter();
	}
}

void Button::OnMouseLeave(int, int)
{
	mouseInside = false;
	// Leaving drops the press, so dragging off the button and back before the release does not
	// count as a click.
	pressed = false;
}

// A release anywhere ends both kinds of press. OnMouseUnclick needs the flag still set, so a click
// completes only if that call reaches the button before this one.
void Button::OnMouseUp(int, int, int)
{
	pressed = false;
	altPressed = false;
}

void Button::OnMouseClick(int, int, int button)
{
	if (!enabled)
	{
		return;
	}
	if (button == LEFT_BUTTON)
	{
		pressed = true;
	}
	else if (button == RIGHT_BUTTON)
	{
		altPressed = true;
	}
}

void Button::OnMouseUnclick(int, int, int button)
{
	if (button == LEFT_BUTTON && pressed)
	{
		if (togglable)
		{
			// The state flips and the press ends before the callback runs, so the callback reads
			// the new toggle state from GetToggleState.
			toggled = !toggled;
		}
		pressed = false;
		DoAction();
	}
	else if (button == RIGHT_BUTTON && altPressed)
	{
		altPressed = false;
		DoAltAction();
	}
}

void Button::SetText(String newText)
{
	text = std::move(newText);
	LayoutText(text);
}

void Button::SetIcon(Icon icon)
{
	style.icon = icon;
	// The icon changes the room left for the text, so the layout starts again from the full text
	// rather than from the cut one.
	LayoutText(text);
}

void Button::SetTogglable(bool isTogglable)
{
	togglable = isTogglable;
	toggled = false;
}

void Button::DoAction()
{
	if (enabled && actionCallback.action)
	{
		actionCallback.action();
	}
}

void Button::DoAltAction()
{
	if (enabled && actionCallback.altAction)
	{
		actionCallback.altAction();
	}
}

void Button::SetActionCallback(ActionCallback callback)
{
	// All three callbacks are replaced together; one left empty in the new set is gone, not kept
	// from the old.
	actionCallback = std::move(callback);
}
}

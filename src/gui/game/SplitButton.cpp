// The split button: its press remembers the part it began on, and the release runs that part's action.
#include "gui/game/SplitButton.h"

#include "graphics/Canvas.h"
#include "gui/toolkit/Window.h"

namespace
{
// The text sits this far right of where a plain button would put it, clear of the divider.
constexpr int TEXT_SHIFT = 3;
constexpr int DIVIDER_GREY = 180;
}

SplitButton::SplitButton(ui::Point position, ui::Point size, String text, String toolTip, String toolTip2,
	int split)
	: ui::Button(position, size, std::move(text), std::move(toolTip)), splitPosition(split),
	  toolTip2(std::move(toolTip2))
{
}

SplitButton::~SplitButton() = default;

void SplitButton::LayoutText(const String &newText)
{
	ui::Button::LayoutText(newText);
	textPosition.X += TEXT_SHIFT;
}

void SplitButton::Draw(const ui::Point &screenPosition)
{
	ui::Button::Draw(screenPosition);
	if (!showSplit)
	{
		return;
	}
	int x = screenPosition.X + splitPosition;
	GetCanvas()->DrawLine(x, screenPosition.Y + 1, x, screenPosition.Y + size.Y - 2, DIVIDER_GREY, DIVIDER_GREY,
		DIVIDER_GREY, 255);
}

void SplitButton::ShowToolTip(int x)
{
	const String &tip = x < splitPosition && showSplit ? toolTip : toolTip2;
	if (!tip.empty() && parentWindow)
	{
		parentWindow->ToolTip(position, tip);
	}
}

void SplitButton::OnMouseHover(int x, int)
{
	ShowToolTip(x);
}

void SplitButton::OnMouseEnter(int x, int)
{
	mouseInside = true;
	if (enabled)
	{
		ShowToolTip(x);
	}
}

void SplitButton::OnMouseClick(int x, int y, int button)
{
	ui::Button::OnMouseClick(x, y, button);
	rightDown = false;
	leftDown = false;
	if (x < splitPosition)
	{
		leftDown = true;
	}
	else
	{
		rightDown = true;
	}
}

void SplitButton::OnMouseUnclick(int x, int y, int button)
{
	if (pressed)
	{
		if (leftDown && enabled && leftAction)
		{
			leftAction();
		}
		else if (rightDown && enabled && rightAction)
		{
			rightAction();
		}
	}
	ui::Button::OnMouseUnclick(x, y, button);
}

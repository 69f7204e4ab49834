// The drop-down's pop-up: placing the options over the list, choosing one, and leaving without a choice.
#include "gui/toolkit/DropDownWindow.h"

#include "graphics/Canvas.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/DropDown.h"

namespace ui
{
namespace
{
constexpr int OPTION_HEIGHT = 16;
}

DropDownWindow::DropDownWindow(DropDown *dropDown)
	: Window(Point(0, 0), Point(0, 0)), style(dropDown->style), dropDown(dropDown)
{
	int count = int(dropDown->options.size());
	Point screen = dropDown->GetScreenPos();
	int width = dropDown->size.X;
	position = Point(screen.X - 1, screen.Y - 1 - OPTION_HEIGHT * dropDown->optionIndex);
	size = Point(width + 2, OPTION_HEIGHT * count + 1);
	for (int i = 0; i < count; ++i)
	{
		auto *button = new Button(Point(1, OPTION_HEIGHT * i + 1), Point(width, OPTION_HEIGHT),
			dropDown->options[size_t(i)].first, "");
		button->style = style;
		if (i > 0)
		{
			button->style.border = Border{ 0, 1, 1, 1 };
		}
		button->SetActionCallback({ [this, i] { Choose(i); }, nullptr, nullptr });
		AddComponent(button);
	}
	MakeActiveWindow();
}

DropDownWindow::~DropDownWindow() = default;

// Selection goes by text, so of two options with one text the first is chosen.
void DropDownWindow::Choose(int index)
{
	CloseActiveWindow();
	dropDown->SetOption(dropDown->options[size_t(index)].first);
	if (dropDown->actionCallback)
	{
		dropDown->actionCallback();
	}
	MarkForDeletion();
}

void DropDownWindow::OnTryExit(int)
{
	CloseActiveWindow();
	MarkForDeletion();
}

void DropDownWindow::OnDraw()
{
	GetCanvas()->ClearRect(position.X, position.Y, size.X, size.Y);
}
}

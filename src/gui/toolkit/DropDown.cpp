// The drop-down list: its options, the selection, and its box.
#include "gui/toolkit/DropDown.h"

#include "graphics/Canvas.h"
#include "gui/toolkit/DropDownWindow.h"

#include <algorithm>

namespace ui
{
// Keeps a list of text-and-value pairs with the index of the chosen one, and paints that choice in
// a box. Both SetOption overloads search the list and hand the index they find to Select, which
// stores it and lays out its text for Draw. A click opens a DropDownWindow, which reads the
// options and hands the choice back through SetOption; the pop-up, not this code, runs the action
// callback.
DropDown::DropDown(Point position, Point size) : Component(position, size)
{
}

DropDown::~DropDown() = default;

void DropDown::AddOption(Option option)
{
	if (std::find(options.begin(), options.end(), option) == options.end())
	{
		options.push_back(std::move(option));
	}
}

void DropDown::RemoveOption(const String &text)
{
	std::vector<Option> kept;
	int newIndex = -1;
	for (int i = 0; i < int(options.size()); ++i)
	{
		if (options[i].first == text)
		{
			continue;
		}
		if (i == optionIndex)
		{
			// The index is counted among the kept options: with A, B, C and C selected (2),
			// removing A gives 1.
			newIndex = int(kept.size());
		}
		kept.push_back(std::move(options[i]));
	}
	options = std::move(kept);
	optionIndex = newIndex;
}

DropDown::Option DropDown::GetOption() const
{
	if (optionIndex < 0)
	{
		return Option(String(), -1);
	}
	return options[size_t(optionIndex)];
}

void DropDown::Select(int index)
{
	// There is no range check here: both callers pass the position of an option they have just
	// found.
	optionIndex = index;
	LayoutText(options[size_t(index)].first);
}

void DropDown::SetOption(int value)
{
	auto found = std::find_if(options.begin(), options.end(), [value](const Option &option) { return option.second == value; });
	if (found != options.end())
	{
		Select(int(found - options.begin()));
	}
}

void DropDown::SetOption(const String &text)
{
	auto found = std::find_if(options.begin(), options.end(), [&text](const Option &option) { return option.first == text; });
	if (found != options.end())
	{
		Select(int(found - options.begin()));
	}
}

void DropDown::Draw(const Point &screenPosition)
{
	if (!drawn)
	{
		if (optionIndex >= 0)
		{
			LayoutText(options[size_t(optionIndex)].first);
		}
		drawn = true;
	}
	const Colour &background = mouseInside ? style.backgroundHover : style.backgroundNormal;
	const Colour &text = mouseInside ? style.textHover : style.textNormal;
	const Colour &border = mouseInside ? style.borderHover : style.borderNormal;
	Canvas *canvas = GetCanvas();
	int x = screenPosition.X;
	int y = screenPosition.Y;
	// The fill reaches one pixel past the box on each side: a 100 × 16 box at (10, 10) is filled
	// from (9, 9) over 102 × 18.
	canvas->FillRect(x - 1, y - 1, size.X + 2, size.Y + 2, background.Red, background.Green, background.Blue,
		background.Alpha);
	canvas->DrawRect(x, y, size.X, size.Y, border.Red, border.Green, border.Blue, border.Alpha);
	if (optionIndex >= 0)
	{
		canvas->DrawText(x + textPosition.X, y + textPosition.Y, options[size_t(optionIndex)].first, text.Red,
			text.Green, text.Blue, text.Alpha);
	}
}

void DropDown::OnMouseEnter(int, int)
{
	mouseInside = true;
}

void DropDown::OnMouseLeave(int, int)
{
	mouseInside = false;
}

void DropDown::OnMouseClick(int, int, int)
{
	// The pointer is not kept, because the pop-up shows itself and marks itself for deletion when
	// it is left.
	new DropDownWindow(this);
}
}

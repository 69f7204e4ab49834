// The menu column's button: a plain button that carries its menu's number.
#include "gui/game/MenuButton.h"

MenuButton::MenuButton(ui::Point position, ui::Point size, String text, String toolTip)
	: ui::Button(position, size, std::move(text), std::move(toolTip))
{
}

MenuButton::~MenuButton() = default;

// MenuButton: one button of the game screen's menu column; it remembers the menu it opens.
#pragma once

#include "gui/toolkit/Button.h"

class MenuButton : public ui::Button
{
public:
	MenuButton(ui::Point position, ui::Point size, String text, String toolTip);
	~MenuButton() override;

	// The menu's number.
	int menuID = 0;
	// Hovering does not open this menu: only a click does.
	bool needsClick = false;
};

// ui::DropDownWindow, a drop-down list's pop-up: one button per option, placed so that the selected one lies
// over the list's box. It deletes itself when an option is chosen or it is left.
#pragma once

#include "gui/toolkit/Style.h"
#include "gui/toolkit/Window.h"

namespace ui
{
class DropDown;

class DropDownWindow : public Window
{
public:
	// Builds the buttons and shows the pop-up on top.
	explicit DropDownWindow(DropDown *dropDown);
	~DropDownWindow() override;

	void OnDraw() override;
	// Escape, or a press outside that hit no button: the selection stays.
	void OnTryExit(int exitMethod) override;

	Style style;

private:
	// Not owned; it outlives the pop-up.
	DropDown *dropDown;

	void Choose(int index);
};
}

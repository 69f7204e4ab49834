// ui::CopyTextButton, a button that puts its own text on the clipboard when pressed and reports the copy in a
// label; dialogs offer a save's id with it.
#pragma once

#include "gui/toolkit/Button.h"

namespace ui
{
class Label;

class CopyTextButton : public Button
{
public:
	// The label is not owned; its owner keeps it alive as long as the button.
	CopyTextButton(Point position, Point size, String text, Label *label);
	~CopyTextButton() override;

	void OnMouseEnter(int x, int y) override;
	void OnMouseLeave(int x, int y) override;
	// Copies on the press, with any button, also when disabled.
	void OnMouseClick(int x, int y, int button) override;

private:
	Label *copyTextLabel;
};
}

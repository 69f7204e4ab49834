// ToolButton: one tool of the game screen's tool bar (and one result of the element search): the tool's icon or
// name on its colour, a favourite mark, and a border in the colour of the mouse slot that holds the tool.
#pragma once

#include "gui/toolkit/Button.h"

class Tool;

class ToolButton : public ui::Button
{
public:
	ToolButton(ui::Point position, ui::Point size, String text, ByteString toolIdentifier, String toolTip);

	void Draw(const ui::Point &screenPosition) override;
	void OnMouseUp(int x, int y, int button) override;
	void OnMouseClick(int x, int y, int button) override;
	void OnMouseUnclick(int x, int y, int button) override;

	// 0 left, 1 right, 2 middle, 3 replace; -1 none.
	void SetSelectionState(int state);
	int GetSelectionState() const
	{
		return currentSelection;
	}
	const ByteString &GetToolIdentifier() const
	{
		return toolIdentifier;
	}

	// Not owned; set by the creator.
	Tool *tool = nullptr;

private:
	int currentSelection = -1;
	ByteString toolIdentifier;
};

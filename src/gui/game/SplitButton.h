// SplitButton: a button divided at splitPosition pixels from its left edge into two parts, each with its own
// action and tool tip.
#pragma once

#include "gui/toolkit/Button.h"

#include <functional>

class SplitButton : public ui::Button
{
public:
	SplitButton(ui::Point position, ui::Point size, String text, String toolTip, String toolTip2, int split);
	~SplitButton() override;

	void LayoutText(const String &text) override;
	void Draw(const ui::Point &screenPosition) override;
	void OnMouseHover(int x, int y) override;
	void OnMouseEnter(int x, int y) override;
	void OnMouseClick(int x, int y, int button) override;
	void OnMouseUnclick(int x, int y, int button) override;

	void SetShowSplit(bool split)
	{
		showSplit = split;
	}
	bool GetShowSplit() const
	{
		return showSplit;
	}
	void SetToolTip2(String tip)
	{
		toolTip2 = std::move(tip);
	}
	const String &GetToolTip2() const
	{
		return toolTip2;
	}
	void SetLeftAction(std::function<void()> action)
	{
		leftAction = std::move(action);
	}
	void SetRightAction(std::function<void()> action)
	{
		rightAction = std::move(action);
	}

private:
	// The part under the mouse decides which tip is shown.
	void ShowToolTip(int x);

	// Which part the current press began on.
	bool rightDown = false;
	bool leftDown = false;
	// Draw the divider, and give the left part its own tip.
	bool showSplit = true;
	int splitPosition;
	// The right part's tip; the left part uses the button's own.
	String toolTip2;
	std::function<void()> leftAction;
	std::function<void()> rightAction;
};

// ui::Checkbox, a square box with a text or an icon beside it; a click flips it and runs a callback.
#pragma once

#include "gui/toolkit/Component.h"

#include <functional>

namespace ui
{
class Checkbox : public Component
{
public:
	Checkbox(Point position, Point size, String text, String toolTip);
	~Checkbox() override;

	void Draw(const Point &screenPosition) override;
	void OnMouseHover(int x, int y) override;
	void OnMouseEnter(int x, int y) override;
	void OnMouseLeave(int x, int y) override;
	void OnMouseUp(int x, int y, int button) override;
	// Any button flips the box on the press.
	void OnMouseClick(int x, int y, int button) override;

	void SetText(String newText)
	{
		text = std::move(newText);
	}
	const String &GetText() const
	{
		return text;
	}
	// Drawn at (16, 3) instead of the text.
	void SetIcon(Icon icon);
	void SetActionCallback(std::function<void()> callback)
	{
		actionCallback = std::move(callback);
	}

	// Setting it runs no callback.
	bool ticked = false;

private:
	String text;
	String toolTip;
	bool mouseInside = false;
	std::function<void()> actionCallback;
};
}

// ui::Button, the push button and toggle button: a one-line text and an optional icon, colours that follow the
// mouse, a tool tip, and callbacks for left and right clicks and for the mouse entering.
#pragma once

#include "gui/toolkit/Component.h"

#include <functional>

namespace ui
{
class Button : public Component
{
public:
	// Each callback may be empty, and an empty one is skipped.
	struct ActionCallback
	{
		// A completed click with button 1.
		std::function<void()> action;
		// A completed click with button 3.
		std::function<void()> altAction;
		std::function<void()> mouseEnter;
	};

	Button(Point position, Point size, String text, String toolTip);
	~Button() override;

	// Cuts the text with "..." where it is wider than the button, then places it by the style.
	void LayoutText(const String &text) override;
	void Draw(const Point &screenPosition) override;
	void OnMouseHover(int x, int y) override;
	void OnMouseEnter(int x, int y) override;
	void OnMouseLeave(int x, int y) override;
	void OnMouseUp(int x, int y, int button) override;
	void OnMouseClick(int x, int y, int button) override;
	void OnMouseUnclick(int x, int y, int button) override;

	void SetText(String newText);
	const String &GetText() const
	{
		return text;
	}
	const String &GetDisplayText() const
	{
		return displayText;
	}
	// NoIcon for none; the text makes room for it.
	void SetIcon(Icon icon);
	// Clears the toggle state.
	void SetTogglable(bool isTogglable);
	bool GetTogglable() const
	{
		return togglable;
	}
	bool GetToggleState() const
	{
		return toggled;
	}
	// Runs no callback.
	void SetToggleState(bool state)
	{
		toggled = state;
	}
	// Presses the button from code: runs action when the button is enabled.
	void DoAction();
	void DoAltAction();
	void SetActionCallback(ActionCallback callback);
	bool IsPressed() const
	{
		return pressed;
	}
	bool IsMouseInside() const
	{
		return mouseInside;
	}

	String toolTip;

protected:
	String text;
	String displayText;
	bool pressed = false;
	bool altPressed = false;
	bool mouseInside = false;
	bool togglable = false;
	bool toggled = false;
	ActionCallback actionCallback;
};
}

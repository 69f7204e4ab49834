// ui::DropDown, a selector over options of a text and a value: it shows the selected text, and a click opens a
// pop-up listing every option with the selected one lying over the box.
#pragma once

#include "gui/toolkit/Component.h"

#include <functional>
#include <utility>
#include <vector>

namespace ui
{
class DropDown : public Component
{
public:
	using Option = std::pair<String, int>;

	DropDown(Point position, Point size);
	~DropDown() override;

	void Draw(const Point &screenPosition) override;
	void OnMouseEnter(int x, int y) override;
	void OnMouseLeave(int x, int y) override;
	// Any button opens the pop-up.
	void OnMouseClick(int x, int y, int button) override;

	// Appended unless an option with the same text and value exists.
	void AddOption(Option option);
	// Removes every option of that text; the selection stays on the same option, or none when it was removed.
	void RemoveOption(const String &text);
	// ("", −1) when nothing is selected.
	Option GetOption() const;
	// The first option with the value, or with exactly the text; nothing changes when there is none. No callback.
	void SetOption(int value);
	void SetOption(const String &text);
	void SetActionCallback(std::function<void()> callback)
	{
		actionCallback = std::move(callback);
	}
	int GetOptionIndex() const
	{
		return optionIndex;
	}
	const std::vector<Option> &GetOptions() const
	{
		return options;
	}

private:
	friend class DropDownWindow;

	bool mouseInside = false;
	// −1 for none.
	int optionIndex = -1;
	std::function<void()> actionCallback;
	std::vector<Option> options;

	void Select(int index);
};
}

// ui::Textbox, the editable text field: a label that keeps its own text, a cursor and a caret, takes typed text
// and editing keys while focused, holds to an input type and a length limit, may mask its text, and reports
// every edit through one change callback.
#pragma once

#include "gui/toolkit/Label.h"

#include <functional>

namespace ui
{
class Textbox : public Label
{
public:
	enum ValidInput
	{
		// Printable ASCII.
		All = 0,
		// Printable ASCII and the newline.
		Multiline = 1,
		// Digits, and '-' at position 0 of a text that does not begin with one.
		Number = 2,
		// Digits, with leading zeros removed after typing and deleting.
		Numeric = 3,
	};

	Textbox(Point position, Point size, String text, String placeholder);
	~Textbox() override;

	void OnContextMenuAction(int item) override;
	void Tick(float timeStep) override;
	void Draw(const Point &screenPosition) override;
	void OnMouseMoved(int x, int y, int dx, int dy) override;
	void OnMouseUp(int x, int y, int button) override;
	void OnMouseClick(int x, int y, int button) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnTextInput(const String &text) override;
	// Takes the text as it is (neither the input type nor the limit applies); no change callback.
	void SetText(String newText) override;
	// The real text, never the mask.
	String GetText() override;

	virtual void SetPlaceholder(String newPlaceholder);
	// The selection, or without one the whole text, to the clipboard, and out of the box.
	virtual void Cut();
	// The clipboard's text, cleaned for the input type and cut to the limit and the room, at the cursor.
	virtual void Paste();

	void SetInputType(ValidInput type)
	{
		inputType = type;
	}
	ValidInput GetInputType() const
	{
		return inputType;
	}
	// −1 for none.
	void SetLimit(int newLimit)
	{
		limit = newLimit;
	}
	int GetLimit() const
	{
		return limit;
	}
	// The shown text follows at the next SetText or edit.
	void SetHidden(bool hidden);
	void SetActionCallback(std::function<void()> callback)
	{
		actionCallback = std::move(callback);
	}
	bool CharacterValid(char32_t character) const;
	bool StringValid(const String &candidate) const;
	void UpdateCursorPosition();
	void FocusAndSelectAll();
	int GetCursor() const
	{
		return cursor;
	}
	Point GetCaret() const
	{
		return Point(caretX, caretY);
	}

	bool readOnly = false;
	bool showBorder = true;

private:
	ValidInput inputType = All;
	int limit = -1;
	bool masked = false;
	// 0 to the length of backingText.
	int cursor = 0;
	// Relative to the text position.
	int caretX = 0;
	int caretY = 0;
	std::function<void()> actionCallback;
	String backingText;
	String placeholder;
	bool mouseDown = false;

	// The width the text may take on one line.
	int Room() const;
	// backingText, or as many mask glyphs.
	String ShownForm() const;
	void PlaceCaret();
	// Ends typing and every editing key.
	void AfterTextChange(bool changed);
	// Removes the selection from backingText; false when its ends lie outside the text.
	bool DeleteSelection();
	// Backspace and Delete; false when nothing was reached.
	bool DeleteBack(bool word);
	bool DeleteForward(bool word);
	void ResetMenu(bool cutAndCopyEnabled);
	// The after-cut and after-paste step: no leading zeros are removed.
	void AfterClipboardEdit();
	void SetCursorFromPoint(int x, int y);
};
}

// ui::Label, the text widget: a text, optionally wrapped and with a height that follows it, that the user can
// select with the mouse and copy with Ctrl+C, Ctrl+A or the context menu. An optional display text is drawn
// in place of the text.
#pragma once

#include "gui/toolkit/Component.h"
#include "gui/toolkit/LineWrapper.h"

namespace ui
{
class Label : public Component
{
public:
	// A height of −1 lets the height follow the line count.
	Label(Point position, Point size, String text);
	~Label() override;

	void OnContextMenuAction(int item) override;
	void Tick(float timeStep) override;
	void Draw(const Point &screenPosition) override;
	void OnMouseMoved(int x, int y, int dx, int dy) override;
	void OnMouseUp(int x, int y, int button) override;
	void OnMouseClick(int x, int y, int button) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	// Keeps a held selection, clamped to the new text.
	virtual void SetText(String newText);
	// Clears the selection; an empty display text draws the text again.
	virtual void SetDisplayText(String newText);
	virtual String GetText();

	void SetMultiline(bool isMultiline);
	bool GetMultiline() const
	{
		return multiline;
	}
	// Fits the height to the line count once.
	void AutoHeight();
	// Wraps both texts again at the current width and applies the automatic height.
	void WrapText();
	// Clamps the selection into the text and rebuilds what is drawn.
	void UpdateSelection();
	void ClearSelection();
	void SelectAll();
	bool HasSelection() const
	{
		return selectionEnd.rawIndex > selectionStart.rawIndex;
	}
	int GetSelectionStart() const
	{
		return selectionStart.rawIndex;
	}
	int GetSelectionEnd() const
	{
		return selectionEnd.rawIndex;
	}
	// Puts the selected part of the text, without colour codes, on the clipboard.
	void CopySelection();
	// The wrapped display text with the two selection marks.
	const String &GetShownText() const
	{
		return shownText;
	}

	Colour textColour = Colour(255, 255, 255, 255);

protected:
	String shownText;
	String text;
	LineWrapper textWrapper;
	String displayText;
	LineWrapper displayWrapper;
	LineWrapper::Index selectionAnchor;
	LineWrapper::Index selectionPoint;
	LineWrapper::Index selectionStart;
	LineWrapper::Index selectionEnd;
	bool multiline = false;
	bool selecting = false;
	bool autoHeight = false;

	// Both wrappers, at the width inside the margins.
	void WrapBoth();
	void ApplyAutoHeight();
	void LayoutDisplayText();
	// Everything SetText does after replacing the text.
	void Refresh();
	// The selected characters of the text, as the clipboard receives them.
	void PushToClipboard(const String &part);
};
}

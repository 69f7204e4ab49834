// ColourPickerActivity: a small window in which the user picks a colour with its alpha, in a hue and saturation
// field with a value strip, or typed into four number boxes; "Done" hands the colour to its callback.
#pragma once

#include "common/Colour.h"
#include "gui/toolkit/WindowActivity.h"

#include <functional>

namespace ui
{
class Label;
class Textbox;
}

class ColourPickerActivity : public WindowActivity
{
public:
	// Shows itself; it deletes itself when it closes.
	ColourPickerActivity(ui::Colour colour, std::function<void(ui::Colour)> onDone);

	void OnDraw() override;
	void OnMouseDown(int x, int y, int button) override;
	void OnMouseMove(int x, int y, int dx, int dy) override;
	void OnMouseUp(int x, int y, int button) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnTryExit(int exitMethod) override;

	// Writes the four numbers into the boxes and the colour into the read-out.
	void ShowColour(int red, int green, int blue, int newAlpha);
	// The boxes' change action: the typed numbers, at most 255, become the colour.
	void ApplyBoxes();
	// "Done": the callback gets the boxes' colour, then the window closes.
	void ConfirmColour();

private:
	// Degrees 0 to 359.
	int32_t hue = 0;
	// 0 to 255 each.
	int32_t saturation = 0;
	int32_t value = 0;
	int32_t alpha = 0;
	bool draggingField = false;
	bool draggingStrip = false;
	ui::Textbox *redBox;
	ui::Textbox *greenBox;
	ui::Textbox *blueBox;
	ui::Textbox *alphaBox;
	ui::Label *hexLabel;
	std::function<void(ui::Colour)> onDone;

	ui::Textbox *AddBox(int x);
	// The drag's position taken as hue and saturation, or as value, limited to their ranges.
	void ApplyDrag(int x, int y);
	void ShowHsv();
};

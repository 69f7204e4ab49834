// SignWindow, the sign tool's small modal window: a sign's text and pointer, and for an existing sign the moving
// and deleting of it. A move happens inside the window: its controls hide and the sign follows the mouse.
#pragma once

#include "common/Point.h"
#include "gui/toolkit/Window.h"

#include <cstddef>

class Simulation;
class SignTool;
struct Sign;

namespace ui
{
class DropDown;
class Textbox;
class Button;
}

class SignWindow : public ui::Window
{
public:
	// The sign tool adds no sign to a list that holds this many.
	static constexpr size_t MAX_SIGNS = 16;

	// signID -1 opens a new sign at the position; shows itself at once. The tool and the simulation must
	// outlive it.
	SignWindow(SignTool *tool, Simulation *sim, int signID, ui::Point position);

	void DispatchDraw() override;
	void DispatchMouseMove(int x, int y, int dx, int dy) override;
	void DispatchMouseDown(int x, int y, int button) override;
	void DispatchMouseUp(int x, int y, int button) override;
	void DispatchMouseWheel(int x, int y, int delta) override;
	void DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void DispatchKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnDraw() override;
	void OnTryExit(int exitMethod) override;

	// Components of the window; the two buttons exist only for an existing sign.
	ui::DropDown *justification = nullptr;
	ui::Textbox *textField = nullptr;
	ui::Button *moveButton = nullptr;
	ui::Button *deleteButton = nullptr;

private:
	SignTool *tool;
	// Index of the sign being moved, -1 for none; kept as an index because the list may grow and move.
	int movingSign = -1;
	bool signMoving = false;
	Simulation *sim;
	// -1 for a new sign. Checked against the list before every write: a script may have removed signs since.
	int signID;
	// The anchor the sign gets: the click for a new sign, the sign's own for an existing one, moved by a move.
	ui::Point signPosition;

	// The edited sign, or null when it is new or no longer in the list.
	Sign *EditedSign() const;
	int SelectedJustification() const;
	void AddComponents(bool existing);
	void Apply();
	void WriteLiveEdit();
	void StartMove();
	void DeleteSign();
	void DrawSigns() const;
};

// What the standard dialogs share: their frame, the placing of their texts and the order of a button's action.
#pragma once

#include "common/Colour.h"
#include "common/String.h"
#include "gui/toolkit/Window.h"

#include <functional>

namespace ui
{
class Button;
class Label;
}

namespace DialogFrame
{
// Clears the dialog's area and a one-pixel ring around it, then outlines it.
void Draw(const ui::Window &dialog);
// A one-line label, left and middle.
ui::Label *AddTitle(ui::Window &dialog, ui::Point position, ui::Point size, const String &text, ui::Colour colour);
// A wrapping label of automatic height, left and top; added to the window unless a panel will take it.
ui::Label *MakeMessage(ui::Point position, int width, const String &text);
// A button, left and middle, whose action closes the dialog, runs the callback when set and then marks the
// dialog for deletion.
ui::Button *AddButton(ui::Window &dialog, ui::Point position, ui::Point size, const String &text,
	std::function<void()> callback);
}

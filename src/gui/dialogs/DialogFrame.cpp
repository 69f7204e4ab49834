// The standard dialogs' shared frame, texts and button actions.
#include "gui/dialogs/DialogFrame.h"

#include "graphics/Canvas.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Label.h"

namespace DialogFrame
{
namespace
{
constexpr int LEFT = 0;
constexpr int TOP = 0;
constexpr int MIDDLE = 1;
const ui::Colour FRAME_COLOUR(200, 200, 200, 255);
}

void Draw(const ui::Window &dialog)
{
	Canvas *canvas = ui::Window::GetCanvas();
	ui::Point p = dialog.position;
	ui::Point s = dialog.size;
	// The clear covers the outline's own pixels too, so it has to come first.
	canvas->ClearRect(p.X - 2, p.Y - 2, s.X + 3, s.Y + 3);
	canvas->DrawRect(p.X, p.Y, s.X, s.Y, FRAME_COLOUR.Red, FRAME_COLOUR.Green, FRAME_COLOUR.Blue, FRAME_COLOUR.Alpha);
}

ui::Label *AddTitle(ui::Window &dialog, ui::Point position, ui::Point size, const String &text, ui::Colour colour)
{
	auto *title = new ui::Label(position, size, text);
	title->textColour = colour;
	title->style.horizontalAlign = LEFT;
	title->style.verticalAlign = MIDDLE;
	// The alignment was set after construction, so the text is laid out once more with it.
	title->LayoutText(text);
	dialog.AddComponent(title);
	return title;
}

// The dialogs read size.Y of the result straight away to set their own heights, so the text must
// already be wrapped to its final width here. The caller has to hand the label to a window or a
// panel.
ui::Label *MakeMessage(ui::Point position, int width, const String &text)
{
	auto *message = new ui::Label(position, ui::Point(width, -1), text);
	message->style.horizontalAlign = LEFT;
	message->style.verticalAlign = TOP;
	message->SetMultiline(true);
	return message;
}

ui::Button *AddButton(ui::Window &dialog, ui::Point position, ui::Point size, const String &text,
	std::function<void()> callback)
{
	auto *button = new ui::Button(position, size, text, "");
	button->style.horizontalAlign = LEFT;
	button->style.verticalAlign = MIDDLE;
	ui::Window *window = &dialog;
	// Closing first means that a callback which opens another window does not find this one still
	// active. Marking for deletion comes last because a callback may still read the dialog's
	// components, as the one in TextPrompt reads its text box.
	button->SetActionCallback({ [window, callback = std::move(callback)] {
		window->CloseActiveWindow();
		// Calling an empty std::function throws, and InformationMessage and SaveIDMessage pass
		// none.
		if (callback)
		{
			callback();
		}
		window->MarkForDeletion();
	}, nullptr, nullptr });
	dialog.AddComponent(button);
	return button;
}
}

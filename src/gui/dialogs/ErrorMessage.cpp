// The error message: its layout, as tall as its message, and its blocking form.
#include "gui/dialogs/ErrorMessage.h"

#include "common/InterfaceColours.h"
#include "gui/dialogs/DialogFrame.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/FrontEnd.h"
#include "gui/toolkit/Label.h"

namespace
{
constexpr int START_WIDTH = 200;
constexpr int START_HEIGHT = 35;
constexpr int BOTTOM_SPACE = 12;
constexpr int BUTTON_HEIGHT = 16;
}

// There is no scroll panel here, so the window grows with the message without an upper limit. A
// message 30 pixels high gives 35 + 30 + 12 = 77, with the button at y 61, 7 pixels below the end
// of the text at 54.
ErrorMessage::ErrorMessage(String title, String message, DismissCallback dismissCallback)
	: ui::Window(ui::Point(-1, -1), ui::Point(START_WIDTH, START_HEIGHT)), callback(std::move(dismissCallback))
{
	int width = size.X;
	DialogFrame::AddTitle(*this, ui::Point(4, 5), ui::Point(width - 8, 16), title, ErrorTitleColour);
	ui::Label *messageLabel = DialogFrame::MakeMessage(ui::Point(4, 24), width - 8, message);
	AddComponent(messageLabel);
	size.Y = START_HEIGHT + messageLabel->size.Y + BOTTOM_SPACE;
	int height = size.Y;
	returnButton = DialogFrame::AddButton(*this, ui::Point(0, height - BUTTON_HEIGHT), ui::Point(width, BUTTON_HEIGHT),
		"Dismiss", callback.dismiss);
	// Both keys lead to the one button, so either way of leaving runs the same action and the
	// dismiss callback.
	escapeButton = returnButton;
	position.Y = (ui::Engine::Instance().screenHeight - height) / 2;
	MakeActiveWindow();
}

ErrorMessage::~ErrorMessage() = default;

void ErrorMessage::OnDraw()
{
	DialogFrame::Draw(*this);
}

void ErrorMessage::Blocking(String title, String message)
{
	// There is no answer to carry back, so the callback only ends the nested loop; the button's
	// action then marks the message for deletion.
	new ErrorMessage(std::move(title), std::move(message), { [] { ui::Engine::Instance().Break(); } });
	ui::RunMainLoop();
}

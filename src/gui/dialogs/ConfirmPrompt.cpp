// The confirmation prompt: its layout, which shrinks the message panel to a short message, and its blocking form.
#include "gui/dialogs/ConfirmPrompt.h"

#include "common/InterfaceColours.h"
#include "gui/dialogs/DialogFrame.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/FrontEnd.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/ScrollPanel.h"

#include <memory>

namespace
{
constexpr int START_WIDTH = 250;
constexpr int START_HEIGHT = 50;
constexpr int PANEL_HEIGHT = 206;
constexpr int BOTTOM_SPACE = 12;
constexpr int BUTTON_HEIGHT = 16;
constexpr int CONFIRM_WIDTH = 76;
}

// The height is worked out from the inside: the message is laid out first, then the panel, the
// window and last the buttons on its bottom edge. A message 40 pixels high gives a panel of 44, a
// window of 50 + 44 + 12 = 106 and buttons at y 90. resultCallback is moved from in the
// initialiser, so the body has to read the callback member.
ConfirmPrompt::ConfirmPrompt(String title, String message, ResultCallback resultCallback, String buttonText)
	: ui::Window(ui::Point(-1, -1), ui::Point(START_WIDTH, START_HEIGHT)), callback(std::move(resultCallback))
{
	int width = size.X;
	DialogFrame::AddTitle(*this, ui::Point(4, 5), ui::Point(width - 8, 15), title, PromptTitleColour);
	auto *panel = new ui::ScrollPanel(ui::Point(4, 24), ui::Point(width - 8, PANEL_HEIGHT));
	AddComponent(panel);
	// The label is 20 pixels narrower than the panel, so that its text keeps clear of the panel's
	// right edge.
	ui::Label *messageLabel = DialogFrame::MakeMessage(ui::Point(4, 0), width - 28, message);
	panel->AddChild(messageLabel);
	int labelHeight = messageLabel->size.Y;
	panel->innerSize = ui::Point(panel->size.X, labelHeight + 4);
	// A longer message leaves the panel at its full height and is scrolled, innerSize holding the
	// whole text.
	if (labelHeight < PANEL_HEIGHT)
	{
		panel->size.Y = labelHeight + 4;
	}
	size.Y = START_HEIGHT + panel->size.Y + BOTTOM_SPACE;
	int height = size.Y;
	// Cancel covers columns 0 to 174 and the confirm button starts at 174, so the two share one
	// column.
	escapeButton = DialogFrame::AddButton(*this, ui::Point(0, height - BUTTON_HEIGHT),
		ui::Point(width - 75, BUTTON_HEIGHT), "Cancel", callback.cancel);
	returnButton = DialogFrame::AddButton(*this, ui::Point(width - CONFIRM_WIDTH, height - BUTTON_HEIGHT),
		ui::Point(CONFIRM_WIDTH, BUTTON_HEIGHT), buttonText, callback.okay);
	returnButton->style.textNormal = PromptTitleColour;
	// The height passed to the base was only a starting value, so the vertical centre is worked
	// out again here.
	position.Y = (ui::Engine::Instance().screenHeight - height) / 2;
	MakeActiveWindow();
}

ConfirmPrompt::~ConfirmPrompt() = default;

void ConfirmPrompt::OnDraw()
{
	DialogFrame::Draw(*this);
}

bool ConfirmPrompt::Blocking(String title, String message, String buttonText)
{
	// Shared with the callbacks, which the engine may still hold after an unanswered prompt's loop has ended.
	auto confirmed = std::make_shared<bool>(false);
	// No pointer is kept, because the pressed button's own action marks the prompt for deletion.
	new ConfirmPrompt(std::move(title), std::move(message),
		{ [confirmed] {
			 *confirmed = true;
			 ui::Engine::Instance().Break();
		 },
			[confirmed] {
				*confirmed = false;
				ui::Engine::Instance().Break();
			} },
		std::move(buttonText));
	ui::RunMainLoop();
	return *confirmed;
}

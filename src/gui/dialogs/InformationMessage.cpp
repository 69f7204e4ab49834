// The information message: the normal form shrinks its panel to the message, the large form keeps 400 × 250.
#include "gui/dialogs/InformationMessage.h"

#include "common/InterfaceColours.h"
#include "gui/dialogs/DialogFrame.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/ScrollPanel.h"

namespace
{
constexpr int START_WIDTH = 200;
constexpr int START_HEIGHT = 35;
constexpr int LARGE_EXTRA_WIDTH = 200;
constexpr int LARGE_EXTRA_HEIGHT = 215;
constexpr int PANEL_HEIGHT = 206;
constexpr int BOTTOM_SPACE = 12;
constexpr int BUTTON_HEIGHT = 16;
}

// In the large form the size is final from the start: 400 × 250, where the panel runs from y 24 to
// 230 and the button starts at 234. In the normal form the height is settled only after the
// message has been laid out.
InformationMessage::InformationMessage(String title, String message, bool large)
	: ui::Window(ui::Point(-1, -1), ui::Point(START_WIDTH, START_HEIGHT))
{
	if (large)
	{
		size = size + ui::Point(LARGE_EXTRA_WIDTH, LARGE_EXTRA_HEIGHT);
	}
	int width = size.X;
	auto *panel = new ui::ScrollPanel(ui::Point(4, 24), ui::Point(width - 8, PANEL_HEIGHT));
	AddComponent(panel);
	// The normal label takes the panel's full width of 192, while the large one takes 372 of 392.
	int labelWidth = large ? width - 28 : width - 8;
	ui::Label *messageLabel = DialogFrame::MakeMessage(ui::Point(4, 0), labelWidth, message);
	panel->AddChild(messageLabel);
	int labelHeight = messageLabel->size.Y;
	panel->innerSize = ui::Point(panel->size.X, labelHeight + 4);
	// A message 40 pixels high gives a panel of 44 and a window of 35 + 44 + 12 = 91. One of 300
	// keeps the panel at 206, which makes the window 253 high and leaves the rest to scrolling.
	if (!large)
	{
		if (labelHeight < PANEL_HEIGHT)
		{
			panel->size.Y = labelHeight + 4;
		}
		size.Y = START_HEIGHT + panel->size.Y + BOTTOM_SPACE;
		position.Y = (ui::Engine::Instance().screenHeight - size.Y) / 2;
	}
	DialogFrame::AddTitle(*this, ui::Point(4, 5), ui::Point(width - 8, 16), title, InformationTitleColour);
	// This needs the final size.Y, so it must follow the block above. Without a callback the
	// button just closes the window and marks it for deletion.
	returnButton = DialogFrame::AddButton(*this, ui::Point(0, size.Y - BUTTON_HEIGHT), ui::Point(width, BUTTON_HEIGHT),
		"Dismiss", nullptr);
	escapeButton = returnButton;
	MakeActiveWindow();
}

InformationMessage::~InformationMessage() = default;

void InformationMessage::OnDraw()
{
	DialogFrame::Draw(*this);
}

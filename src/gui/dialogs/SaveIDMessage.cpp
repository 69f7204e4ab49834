// The save number message: fixed over the middle of the field, its texts sized by their measured widths.
#include "gui/dialogs/SaveIDMessage.h"

#include "common/InterfaceColours.h"
#include "graphics/Canvas.h"
#include "gui/dialogs/DialogFrame.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/CopyTextButton.h"
#include "gui/toolkit/Label.h"

namespace
{
// Centred over the 612 × 384 field.
constexpr ui::Point POSITION(184, 147);
// POSITION depends on these numbers: (612 - 244) / 2 = 184 and (384 - 90) / 2 = 147. A change of
// size needs a new position as well.
constexpr ui::Point SIZE(244, 90);
constexpr int CENTRE = 1;
constexpr int LEFT = 0;
constexpr int TOP = 0;
const ui::Colour HINT_COLOUR(150, 150, 150, 255);
}

// The window does not adapt to its texts; instead each label's box is the measured text width plus
// 20. No escape button is set, since OnTryExit handles leaving.
SaveIDMessage::SaveIDMessage(int id) : ui::Window(POSITION, SIZE)
{
	int width = size.X;
	String title = "Save ID";
	DialogFrame::AddTitle(*this, ui::Point(4, 5), ui::Point(Canvas::TextWidth(title) + 20, 16), title,
		InformationTitleColour);
	String result = "Saved Successfully!";
	auto *resultLabel = new ui::Label(ui::Point(4, 24), ui::Point(Canvas::TextWidth(result) + 20, 16), result);
	resultLabel->style.horizontalAlign = LEFT;
	resultLabel->style.verticalAlign = TOP;
	resultLabel->LayoutText(result);
	AddComponent(resultLabel);
	String hint = "Click the box below to copy the save id";
	int hintWidth = Canvas::TextWidth(hint);
	// Half of what the padded box leaves free goes on its left: a hint 200 pixels wide gets a box
	// of 220 at x (244 - 220) / 2 = 12.
	auto *hintLabel = new ui::Label(ui::Point((width - hintWidth - 20) / 2, 35), ui::Point(hintWidth + 20, 16), hint);
	hintLabel->textColour = HINT_COLOUR;
	hintLabel->style.horizontalAlign = CENTRE;
	hintLabel->LayoutText(hint);
	AddComponent(hintLabel);
	String number = String::Build(id);
	int numberWidth = Canvas::TextWidth(number);
	// The button is given a pointer to the hint label, so the label has to be made first. A number
	// 30 pixels wide gives a button of 40 at x 102.
	AddComponent(new ui::CopyTextButton(ui::Point((width - numberWidth - 10) / 2, 50), ui::Point(numberWidth + 10, 18),
		number, hintLabel));
	returnButton = DialogFrame::AddButton(*this, ui::Point(0, size.Y - 16), ui::Point(width, 16), "OK", nullptr);
	MakeActiveWindow();
}

SaveIDMessage::~SaveIDMessage() = default;

void SaveIDMessage::OnDraw()
{
	DialogFrame::Draw(*this);
}

// The exit method is ignored, so each kind of attempt takes the same two steps, in the same order,
// as the action that DialogFrame::AddButton gives to OK.
void SaveIDMessage::OnTryExit(int)
{
	CloseActiveWindow();
	MarkForDeletion();
}

// The copying button: its grey look, the copy on the press and the green look that stays afterwards.
#include "gui/toolkit/CopyTextButton.h"

#include "gui/toolkit/FrontEnd.h"
#include "gui/toolkit/Label.h"

namespace ui
{
namespace
{
constexpr int CENTRE = 1;
constexpr int MIDDLE = 1;
const Colour GREY(150, 150, 150, 255);
const Colour PRESSED_GREEN(230, 255, 230, 255);
const Colour HOVER_LABEL(230, 230, 230, 255);
const Colour COPIED_GREEN(180, 230, 180, 255);
}

// The label is not owned and is used without a null check, so it must exist for as long as the
// button receives mouse events.
CopyTextButton::CopyTextButton(Point position, Point size, String text, Label *label)
	: Button(position, size, std::move(text), ""), copyTextLabel(label)
{
	// The base constructor has already laid the text out with the default style; the centring
	// takes effect at the first draw.
	style.horizontalAlign = CENTRE;
	style.verticalAlign = MIDDLE;
	style.textNormal = GREY;
	style.textPressed = PRESSED_GREEN;
	style.borderPressed = PRESSED_GREEN;
	style.backgroundPressed = Colour(0, 0, 0, 255);
}

CopyTextButton::~CopyTextButton() = default;

void CopyTextButton::OnMouseEnter(int x, int y)
{
	Button::OnMouseEnter(x, y);
	copyTextLabel->textColour = HOVER_LABEL;
}

void CopyTextButton::OnMouseLeave(int x, int y)
{
	Button::OnMouseLeave(x, y);
	copyTextLabel->textColour = GREY;
}

void CopyTextButton::OnMouseClick(int x, int y, int button)
{
	Button::OnMouseClick(x, y, button);
	// The full text is copied, even where the button shows it cut with dots, and a press of any
	// mouse button does it.
	ClipboardPush(text.EncodeUtf8());
	copyTextLabel->SetText("Copied!");
	style.textHover = COPIED_GREEN;
	// Changing the normal colours as well as the hover ones keeps the button green after the mouse
	// leaves, though OnMouseLeave still turns the label grey.
	style.textNormal = COPIED_GREEN;
	style.borderHover = COPIED_GREEN;
	style.borderNormal = COPIED_GREEN;
}
}

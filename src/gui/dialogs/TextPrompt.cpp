// The text prompt: its layout, one- or multi-line, the box focused from the start, and its blocking form.
#include "gui/dialogs/TextPrompt.h"

#include "common/InterfaceColours.h"
#include "gui/dialogs/DialogFrame.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/FrontEnd.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Textbox.h"

#include <memory>

namespace
{
constexpr int START_WIDTH = 200;
constexpr int START_HEIGHT = 65;
constexpr int MULTILINE_EXTRA_WIDTH = 100;
constexpr int MULTILINE_EXTRA_HEIGHT = 45;
constexpr int BOX_HEIGHT = 16;
constexpr int MULTILINE_BOX_HEIGHT = 60;
constexpr int BUTTON_HEIGHT = 16;
constexpr int LEFT = 0;
constexpr int TOP = 0;
constexpr int MIDDLE = 1;
constexpr int RIGHT = 2;
}

// The height is added up as the parts are placed. With a message 14 pixels high, the one-line form
// is 65 + 18 = 83 high, with the box from y 46 to 62 and the buttons at 67. The multi-line form
// adds 45 to reach 128, with the box from 46 to 106 and the buttons at 112.
TextPrompt::TextPrompt(String title, String message, String text, String placeholder, bool multiline,
	TextDialogueCallback textCallback)
	: ui::Window(ui::Point(-1, -1), ui::Point(START_WIDTH, START_HEIGHT)), callback(std::move(textCallback))
{
	// The width must be final before the message is made, because the message wraps to it and its
	// height moves everything below.
	if (multiline)
	{
		size.X += MULTILINE_EXTRA_WIDTH;
	}
	int width = size.X;
	DialogFrame::AddTitle(*this, ui::Point(4, 5), ui::Point(width - 8, 18), title, PromptTitleColour);
	ui::Label *messageLabel = DialogFrame::MakeMessage(ui::Point(4, 25), width - 8, message);
	AddComponent(messageLabel);
	int labelHeight = messageLabel->size.Y;
	size.Y += labelHeight + 4;
	textField = new ui::Textbox(ui::Point(4, 25 + labelHeight + 7),
		ui::Point(width - 8, multiline ? MULTILINE_BOX_HEIGHT : BOX_HEIGHT), std::move(text), std::move(placeholder));
	textField->style.horizontalAlign = LEFT;
	textField->style.verticalAlign = multiline ? TOP : MIDDLE;
	if (multiline)
	{
		textField->SetMultiline(true);
		size.Y += MULTILINE_EXTRA_HEIGHT;
	}
	// Alignment and the multi-line setting came after construction, so the starting text is laid
	// out again to follow them.
	textField->LayoutText(textField->GetText());
	AddComponent(textField);
	SetFocusedComponent(textField);
	int height = size.Y;
	// At a width of 200 Cancel covers columns 0 to 100 and Okay starts at 100, so they share one
	// column.
	escapeButton = DialogFrame::AddButton(*this, ui::Point(0, height - BUTTON_HEIGHT),
		ui::Point(width / 2 + 1, BUTTON_HEIGHT), "Cancel", callback.cancel);
	std::function<void()> okay;
	// The wrapping lambda would never count as empty, so AddButton's check could not catch a
	// missing text callback. Leaving okay empty in that case lets the button simply close the
	// prompt.
	if (callback.text)
	{
		// The text is read when the button is pressed, not now. The plain pointer to the box still
		// holds then, since the prompt is marked for deletion only after the callback.
		okay = [entered = callback.text, field = textField] { entered(field->GetText()); };
	}
	returnButton = DialogFrame::AddButton(*this, ui::Point(width / 2, height - BUTTON_HEIGHT),
		ui::Point(width / 2, BUTTON_HEIGHT), "Okay", okay);
	returnButton->style.horizontalAlign = RIGHT;
	returnButton->style.textNormal = PromptTitleColour;
	MakeActiveWindow();
}

TextPrompt::~TextPrompt() = default;

void TextPrompt::OnDraw()
{
	DialogFrame::Draw(*this);
}

String TextPrompt::Blocking(String title, String message, String text, String placeholder, bool multiline)
{
	// Shared with the callbacks, which the engine may still hold after an unanswered prompt's loop has ended.
	auto entered = std::make_shared<String>();
	// Cancel stores nothing, so the result stays empty and a caller cannot tell it from Okay
	// pressed on an empty box.
	new TextPrompt(std::move(title), std::move(message), std::move(text), std::move(placeholder), multiline,
		{ [entered](const String &value) {
			 *entered = value;
			 ui::Engine::Instance().Break();
		 },
			[] { ui::Engine::Instance().Break(); } });
	ui::RunMainLoop();
	return *entered;
}

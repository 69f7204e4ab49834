// TextPrompt, which asks for a line or a block of text: a title, a message, a text box and Cancel and Okay. It
// shows itself when built and deletes itself once answered.
#pragma once

#include "common/String.h"
#include "gui/toolkit/Window.h"

#include <functional>

namespace ui
{
class Textbox;
}

class TextPrompt : public ui::Window
{
public:
	// Either may be empty.
	struct TextDialogueCallback
	{
		// Gets the entered text when Okay is pressed.
		std::function<void(const String &)> text;
		std::function<void()> cancel;
	};

	TextPrompt(String title, String message, String text, String placeholder, bool multiline,
		TextDialogueCallback callback);
	~TextPrompt() override;

	// Shows the prompt and runs the main loop nested until it is answered: the entered text after Okay, the empty
	// text after Cancel or when the engine stopped first.
	static String Blocking(String title, String message, String text, String placeholder, bool multiline);

	void OnDraw() override;

private:
	TextDialogueCallback callback;
	// One of the window's components.
	ui::Textbox *textField = nullptr;
};

// ConfirmPrompt, the yes/no question: a title, a message that scrolls when long, Cancel and a confirm button.
// It shows itself when built and deletes itself once answered.
#pragma once

#include "common/String.h"
#include "gui/toolkit/Window.h"

#include <functional>

class ConfirmPrompt : public ui::Window
{
public:
	// Either may be empty.
	struct ResultCallback
	{
		std::function<void()> okay;
		std::function<void()> cancel;
	};

	ConfirmPrompt(String title, String message, ResultCallback callback, String buttonText);
	~ConfirmPrompt() override;

	// Shows the prompt and runs the main loop nested until it is answered; true when confirmed, false when
	// cancelled or when the engine stopped first.
	static bool Blocking(String title, String message, String buttonText);

	void OnDraw() override;

private:
	ResultCallback callback;
};

// ErrorMessage, an error with one Dismiss button; it shows itself when built and deletes itself once dismissed.
#pragma once

#include "common/String.h"
#include "gui/toolkit/Window.h"

#include <functional>

class ErrorMessage : public ui::Window
{
public:
	// May be empty.
	struct DismissCallback
	{
		std::function<void()> dismiss;
	};

	ErrorMessage(String title, String message, DismissCallback callback);
	~ErrorMessage() override;

	// Shows the message and runs the main loop nested until it is dismissed or the engine stops.
	static void Blocking(String title, String message);

	void OnDraw() override;

private:
	DismissCallback callback;
};

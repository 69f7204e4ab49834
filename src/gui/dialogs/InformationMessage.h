// InformationMessage, a message with one Dismiss button, in a normal size that fits a short message and a large
// one for long texts; it shows itself when built and deletes itself once dismissed.
#pragma once

#include "common/String.h"
#include "gui/toolkit/Window.h"

class InformationMessage : public ui::Window
{
public:
	InformationMessage(String title, String message, bool large);
	~InformationMessage() override;

	void OnDraw() override;
};

// SaveIDMessage tells the number of a save just uploaded, with a button that copies it. Any exit attempt closes
// it, as its OK button does.
#pragma once

#include "gui/toolkit/Window.h"

class SaveIDMessage : public ui::Window
{
public:
	explicit SaveIDMessage(int id);
	~SaveIDMessage() override;

	void OnDraw() override;
	void OnTryExit(int exitMethod) override;
};

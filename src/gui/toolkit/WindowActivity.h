// WindowActivity, a window that is an activity: shown and hidden through the engine, and deleting itself at the
// end of the dispatch in which it exits.
#pragma once

#include "gui/toolkit/Activity.h"
#include "gui/toolkit/Window.h"

class WindowActivity : public ui::Window, public Activity
{
public:
	// Does not show the window: subclasses call Show at the end of their constructors, or leave it to their
	// creator.
	WindowActivity(ui::Point position, ui::Point size);

	// Hides the window (through the subclass's Hide) and deletes it when the running dispatch ends; call it
	// only from inside one of the window's own dispatches, and use no pointer to it afterwards.
	void Exit() override;
	// Puts the window on top unless it is there already.
	void Show() override;
	// Takes the window off the screen if it is on top.
	void Hide() override;
};

// Showing, hiding and ending a window activity.
#include "gui/toolkit/WindowActivity.h"

WindowActivity::WindowActivity(ui::Point position, ui::Point size) : ui::Window(position, size)
{
}

void WindowActivity::Exit()
{
	Hide();
	MarkForDeletion();
}

void WindowActivity::Show()
{
	MakeActiveWindow();
}

void WindowActivity::Hide()
{
	CloseActiveWindow();
}

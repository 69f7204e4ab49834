// ChildScreen: a screen that the game screen opens and later deletes. It shows one window and reports when
// that window has closed; the game controller deletes it through the virtual destructor.
#pragma once

namespace ui
{
class Window;
}

class ChildScreen
{
public:
	virtual ~ChildScreen() = default;
	// The window to show on the engine's stack.
	virtual ui::Window *GetView() const = 0;
	// True once the window has closed.
	bool HasExited = false;
};

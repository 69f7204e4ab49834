// Helpers of the save tile and avatar tests: colours as the canvas stores them, pixels of the engine's canvas,
// and events sent through the engine to a window holding one widget.
#pragma once

#include "GuiTestSupport.h"

#include "common/Colour.h"

#include <cstdint>

inline uint32_t Rgb(int red, int green, int blue)
{
	return uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
}

class WidgetTest : public EngineTest
{
protected:
	// Shows a window at (0, 0) holding the widget, and ticks once so that the engine takes input again.
	template<class Widget>
	Widget *Show(Widget *widget)
	{
		window = new ui::Window(ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH));
		window->AddComponent(widget);
		Engine().ShowWindow(window);
		Engine().Tick();
		return widget;
	}
	void Move(int x, int y)
	{
		Engine().onMouseMove(x, y);
	}
	void Press(int x, int y, int button)
	{
		Engine().onMouseMove(x, y);
		Engine().onMouseDown(x, y, button);
	}
	void Release(int x, int y, int button)
	{
		Engine().onMouseMove(x, y);
		Engine().onMouseUp(x, y, button);
	}
	void Click(int x, int y, int button)
	{
		Press(x, y, button);
		Release(x, y, button);
	}
	uint32_t Pixel(int x, int y) const
	{
		return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF;
	}

	ui::Window *window = nullptr;
};

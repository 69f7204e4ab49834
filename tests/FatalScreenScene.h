// What the fatal-error screen's helper program shows before it fails, shared with the tests that redraw it.
#pragma once

#include "graphics/Canvas.h"
#include "graphics/WindowSize.h"

inline constexpr const char FATAL_SCREEN_WEB_ADDRESS[] = "https://quarzel.example/";

inline void DrawFatalScreenScene(Canvas &canvas)
{
	canvas.FillRect(0, 0, WINDOWW, WINDOWH, 40, 80, 120, 255);
	canvas.FillRect(100, 100, 200, 50, 200, 30, 30, 255);
	canvas.DrawText(20, 300, "The game as it was", 255, 255, 0, 255);
}

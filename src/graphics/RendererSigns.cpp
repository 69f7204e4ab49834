// Sign drawing of the Renderer: each sign's box with its frame, its shown text and the pointer to its anchor.
#include "graphics/Renderer.h"

#include "graphics/WindowSize.h"
#include "simulation/Simulation.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr int FRAME_GREY = 192;
constexpr int TEXT_INSET = 3;
constexpr int POINTER_PIXELS = 4;
// Anchors above this row have their box below them, and their pointer runs down.
constexpr int LOWEST_ROW_POINTING_DOWN = 19;
// Signs placed by scripts may sit anywhere in the 32-bit range. Text farther out than this is off the screen
// and is not walked, so that no glyph position overflows.
constexpr int64_t FARTHEST_TEXT = int64_t(1) << 30;

bool OnScreen(int64_t x, int64_t y)
{
	return x >= 0 && x < WINDOWW && y >= 0 && y < WINDOWH;
}

bool Reachable(int64_t coordinate)
{
	return coordinate > -FARTHEST_TEXT && coordinate < FARTHEST_TEXT;
}
}

void Renderer::DrawSigns()
{
	// A copy: the placeholders read the simulation, and nothing they touch may disturb the list being walked.
	std::vector<Sign> signs = simulation->signs;
	for (const Sign &sign : signs)
	{
		if (sign.text.empty())
		{
			continue;
		}
		int x0 = 0, y0 = 0, width = 0, height = 0;
		String text = sign.GetDisplayText(simulation, x0, y0, width, height, true, nullptr, &Canvas::TextWidth);
		ClearRect(x0, y0, width + 1, height);
		DrawRect(x0, y0, width + 1, height, FRAME_GREY, FRAME_GREY, FRAME_GREY, 255);
		int64_t textX = int64_t(x0) + TEXT_INSET, textY = int64_t(y0) + TEXT_INSET;
		if (!text.empty() && Reachable(textX) && Reachable(textY))
		{
			DrawText(int(textX), int(textY), text, 255, 255, 255, 255);
		}
		if (sign.justification == Sign::None)
		{
			continue;
		}
		// Left-justified signs point right, right-justified ones left, centred ones straight up or down.
		int64_t dx = 1 - int64_t(sign.justification);
		int64_t dy = sign.y < LOWEST_ROW_POINTING_DOWN ? 1 : -1;
		for (int step = 0; step < POINTER_PIXELS; ++step)
		{
			int64_t px = sign.x + step * dx, py = sign.y + step * dy;
			if (OnScreen(px, py))
			{
				BlendPixel(int(px), int(py), FRAME_GREY, FRAME_GREY, FRAME_GREY, 255);
			}
		}
	}
}

// The sign tool: a click on a sign opens it in the sign window, a click elsewhere opens a new sign there.
#include "gui/game/InterfaceTools.h"

#include "graphics/Canvas.h"
#include "graphics/PixelBuffer.h"
#include "gui/game/SignWindow.h"
#include "simulation/Simulation.h"

namespace
{
// 0xA0 per channel scaled by 255/256, truncated.
constexpr uint32_t FRAME_GREY = 0x9F9F9F;
constexpr uint32_t SIGN_BACK_GLYPH = 0xE021;
constexpr uint32_t SIGN_FRONT_GLYPH = 0xE020;

// The first sign whose rectangle holds the point strictly inside, -1 when none does.
int SignUnder(Simulation *simulation, ui::Point position)
{
	for (size_t index = 0; index < simulation->signs.size(); index++)
	{
		int x = 0, y = 0, width = 0, height = 0;
		simulation->signs[index].GetDisplayText(simulation, x, y, width, height, true, nullptr, &Canvas::TextWidth);
		if (x < position.X && position.X < x + width && y < position.Y && position.Y < y + height)
		{
			return int(index);
		}
	}
	return -1;
}
}

SignTool::SignTool(GameModel *model)
	: ModelTool(model, "SIGN",
		  "Sign. Displays text. Click on a sign to edit it or anywhere else to place a new one.", 0, 0, 0,
		  "DEFAULT_UI_SIGN", &SignTool::GetIcon)
{
}

void SignTool::Click(Simulation *simulation, Brush *, ui::Point position)
{
	int signID = SignUnder(simulation, position);
	if (signID == -1 && simulation->signs.size() >= SignWindow::MAX_SIGNS)
	{
		return;
	}
	new SignWindow(this, simulation, signID, position);
}

std::unique_ptr<PixelBuffer> SignTool::GetIcon(int, int width, int height)
{
	auto icon = std::make_unique<PixelBuffer>(width, height);
	for (int y = 0; y < height; y++)
	{
		for (int x = 0; x < width; x++)
		{
			bool edge = y == 0 || y == height - 1 || x == 0 || x == width - 1;
			icon->Pixels()[y * width + x] = edge ? FRAME_GREY : 0;
		}
	}
	icon->AddCharacter(width / 2 - 5, height / 2 - 5, SIGN_BACK_GLYPH, 32, 64, 128, 255);
	icon->BlendCharacter(width / 2 - 5, height / 2 - 5, SIGN_FRONT_GLYPH, 255, 255, 255, 255);
	return icon;
}

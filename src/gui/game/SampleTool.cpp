// The sample tool: picks up the element, the Life rule or, while decorating, the screen colour under the cursor.
#include "gui/game/InterfaceTools.h"

#include "graphics/PixelBuffer.h"
#include "graphics/Renderer.h"
#include "gui/game/GameModel.h"
#include "gui/game/Menu.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationConfig.h"

namespace
{
// Position in the model's menu list; SelectLifeRule finds the Life tools only while they stay in
// that menu.
constexpr int LIFE_MENU = 12;
constexpr int LEFT_SLOT = 0;
// 0xA0 per channel scaled by 255/256, truncated.
constexpr uint32_t FRAME_GREY = 0x9F9F9F;
constexpr uint32_t SAMPLE_GLYPH = 0xE066;
constexpr uint32_t DROP_COLOUR = 0x64B4FF;

bool InField(ui::Point position)
{
	return position.X >= 0 && position.X < XRES && position.Y >= 0 && position.Y < YRES;
}

void SetPixelInside(PixelBuffer &icon, int x, int y, uint32_t colour)
{
	if (x >= 0 && x < icon.Width() && y >= 0 && y < icon.Height())
	{
		icon.Pixels()[y * icon.Width() + x] = colour;
	}
}
}

SampleTool::SampleTool(GameModel *model)
	: ModelTool(model, "SMPL", "Sample an element on the screen.", 0, 0, 0, "DEFAULT_UI_SAMPLE",
		  &SampleTool::GetIcon)
{
}

void SampleTool::Draw(Simulation *simulation, Brush *, ui::Point position)
{
	// With the colour selector open, no element is picked and the position is not used: the colour
	// comes from the renderer's sampledColour.
	if (gameModel->GetColourSelectorVisibility())
	{
		uint32_t sampled = gameModel->GetRenderer()->sampledColour;
		// Splits the packed colour into its channels: 0x64B4FF gives red 100, green 180 and blue
		// 255.
		gameModel->SetColourSelectorColour(
			ui::Colour(int((sampled >> 16) & 0xFF), int((sampled >> 8) & 0xFF), int(sampled & 0xFF), 255));
		return;
	}
	if (!InField(position))
	{
		return;
	}
	// Photons come first here, the reverse of the property tool's order, so a photon above another
	// particle is the one picked.
	uint32_t entry = simulation->photons[position.Y][position.X];
	if (!entry)
	{
		entry = simulation->pmap[position.Y][position.X];
	}
	if (!entry)
	{
		return;
	}
	const Particle &particle = simulation->parts[PmapIndex(entry)];
	if (particle.type == 0)
	{
		return;
	}
	// All Life cells share one element number, so the rule in the ctype has to choose the tool.
	if (particle.type == PT_LIFE)
	{
		SelectLifeRule(particle.ctype);
		return;
	}
	if (Tool *elementTool = gameModel->GetElementTool(particle.type))
	{
		gameModel->SetActiveTool(LEFT_SLOT, elementTool);
	}
}

void SampleTool::SelectLifeRule(int rule)
{
	for (Tool *tool : gameModel->GetMenuList()[LIFE_MENU]->GetToolList())
	{
		// The rule sits above the low PMAPBITS bits of the tool's number, and the shift drops
		// those bits. The loop does not stop at a match, so among tools with the same rule the
		// last one is set last.
		if ((tool->toolID >> PMAPBITS) == rule)
		{
			gameModel->SetActiveTool(LEFT_SLOT, tool);
		}
	}
}

std::unique_ptr<PixelBuffer> SampleTool::GetIcon(int, int width, int height)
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
	icon->AddCharacter(width / 2 - 5, height / 2 - 5, SAMPLE_GLYPH, 255, 255, 255, 255);
	// These three pixels have fixed positions that ignore the icon's size, hence the bounds check:
	// in an icon 12 pixels wide, the one at x = 12 is skipped.
	SetPixelInside(*icon, 10, 9, DROP_COLOUR);
	SetPixelInside(*icon, 11, 8, DROP_COLOUR);
	SetPixelInside(*icon, 12, 7, DROP_COLOUR);
	return icon;
}

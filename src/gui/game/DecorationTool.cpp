/*
 * Turns brush strokes into the simulation's decoration calls and paints the tool's icon. Points,
 * lines and boxes pass colour, alpha and toolID on, while a fill first reads the rendered frame to
 * learn which colour to follow. Strokes and icons use Red, Green, Blue and Alpha as they stand at
 * the call, so a colour change affects only later ones.
 */
#include "gui/game/DecorationTool.h"

#include "graphics/PixelBuffer.h"
#include "graphics/Renderer.h"
#include "simulation/DrawingModes.h"
#include "simulation/Simulation.h"

// The colour arguments go to the base class only; the tool's own Red, Green, Blue and Alpha start
// at zero until they are set.
DecorationTool::DecorationTool(Renderer *ren, int mode, String toolName, String toolDescription, int colRed,
	int colGreen, int colBlue, ByteString identifier)
	: Tool(mode, std::move(toolName), std::move(toolDescription), colRed, colGreen, colBlue, std::move(identifier)),
	  ren(ren)
{
}

void DecorationTool::Draw(Simulation *simulation, Brush *brush, ui::Point position)
{
	simulation->ApplyDecorationBrush(position.X, position.Y, Red, Green, Blue, Alpha, toolID, brush);
}

void DecorationTool::DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2, bool)
{
	simulation->ApplyDecorationLine(position1.X, position1.Y, position2.X, position2.Y, Red, Green, Blue, Alpha,
		toolID, brush);
}

void DecorationTool::DrawRect(Simulation *simulation, Brush *, ui::Point position1, ui::Point position2)
{
	simulation->ApplyDecorationBox(position1.X, position1.Y, position2.X, position2.Y, Red, Green, Blue, Alpha,
		toolID);
}

void DecorationTool::DrawFill(Simulation *simulation, Brush *, ui::Point position)
{
	// The position indexes the frame below, so a point outside the field must be turned away
	// first.
	if (!Simulation::InBounds(position.X, position.Y))
	{
		return;
	}
	const uint32_t *frame = ren->TargetPixels();
	uint32_t pixel = frame[position.Y * Simulation::RENDERED_FRAME_WIDTH + position.X];
	int followRed = int((pixel >> 16) & 0xFF);
	int followGreen = int((pixel >> 8) & 0xFF);
	int followBlue = int(pixel & 0xFF);
	// The fill call has no mode argument, so clearing is expressed as zero colour and alpha, and
	// the other modes fill with the plain colour.
	bool clear = toolID == DECO_CLEAR;
	simulation->ApplyDecorationFill(frame, position.X, position.Y, clear ? 0 : Red, clear ? 0 : Green,
		clear ? 0 : Blue, clear ? 0 : Alpha, followRed, followGreen, followBlue);
}

std::unique_ptr<PixelBuffer> DecorationTool::GetIcon(int mode, int width, int height) const
{
	auto icon = std::make_unique<PixelBuffer>(width, height);
	uint32_t *pixels = icon->Pixels();
	for (int y = 0; y < height; y++)
	{
		for (int x = 0; x < width; x++)
		{
			uint32_t background = 0x313131;
			if (mode == DECO_SMUDGE)
			{
				// Smudge fades from green to blue: column 0 has green 254 and blue 0, column 10
				// has 204 and 49, and green reaches 0 at column 51.
				background = (uint32_t(65025 - 1275 * x) & ~0xFFu) | (uint32_t(1275 * x) >> 8);
			}
			else if (mode == DECO_DRAW || mode == DECO_CLEAR)
			{
				// Scales each channel by alpha: red 200 at alpha 128 gives 25600 >> 8 = 100.
				background = uint32_t((Red * Alpha) >> 8) << 16 | uint32_t((Green * Alpha) >> 8) << 8 |
					uint32_t((Blue * Alpha) >> 8);
			}
			pixels[y * width + x] = background;
		}
	}
	switch (mode)
	{
	case DECO_CLEAR:
		DrawClearMark(*icon);
		break;
	case DECO_ADD:
		icon->AddCharacter(11, 4, '+', Red, Green, Blue, 255);
		break;
	case DECO_SUBTRACT:
		icon->AddCharacter(11, 4, '-', Red, Green, Blue, 255);
		break;
	case DECO_MULTIPLY:
		icon->AddCharacter(11, 3, 'x', Red, Green, Blue, 255);
		break;
	case DECO_DIVIDE:
		icon->AddCharacter(11, 4, '/', Red, Green, Blue, 255);
		break;
	default:
		break;
	}
	return icon;
}

void DecorationTool::DrawClearMark(PixelBuffer &icon) const
{
	// Shifts the channel half way round its range so the mark stands out from the background: 0
	// becomes 126 and 200 becomes 70.
	auto opposite = [](int channel) { return uint32_t(((channel + 127) % 256) * 255 >> 8); };
	uint32_t colour = opposite(Red) << 16 | opposite(Green) << 8 | opposite(Blue);
	for (int i = 9; i <= 16; i++)
	{
		int row = i - 6;
		// Two strokes, each two pixels wide, cross between rows 3 and 10: row 3 gets columns 9,
		// 10, 16 and 17, row 6 gets 12, 13 and 14.
		for (int column : { i, i + 1, 25 - i, 26 - i })
		{
			// The mark has fixed coordinates, so a smaller icon simply loses the pixels that fall
			// outside it.
			if (column >= 0 && column < icon.Width() && row >= 0 && row < icon.Height())
			{
				icon.Pixels()[row * icon.Width() + column] = colour;
			}
		}
	}
}

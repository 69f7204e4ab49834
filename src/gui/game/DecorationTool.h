// Decoration tools paint, blend, smudge or clear the decoration colour of particles.
#pragma once

#include "gui/game/Tool.h"

#include <cstdint>

class Renderer;

class DecorationTool : public Tool
{
public:
	// The mode is the tool id: DECO_DRAW, DECO_CLEAR, DECO_ADD, DECO_SUBTRACT, DECO_MULTIPLY, DECO_DIVIDE or
	// DECO_SMUDGE.
	DecorationTool(Renderer *ren, int mode, String toolName, String toolDescription, int colRed, int colGreen,
		int colBlue, ByteString identifier);

	// The icon of the tool's mode in its current colour; the caller owns it.
	std::unique_ptr<PixelBuffer> GetIcon(int mode, int width, int height) const;

	void Draw(Simulation *simulation, Brush *brush, ui::Point position) override;
	void DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2,
		bool dragging) override;
	void DrawRect(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2) override;
	void DrawFill(Simulation *simulation, Brush *brush, ui::Point position) override;

	uint8_t Red = 0;
	uint8_t Green = 0;
	uint8_t Blue = 0;
	uint8_t Alpha = 0;
	Renderer *ren;

private:
	void DrawClearMark(PixelBuffer &icon) const;
};

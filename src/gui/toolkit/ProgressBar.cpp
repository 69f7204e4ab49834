// The progress bar: its fill or sweeping block, and the status text in a colour that stays readable on it.
#include "gui/toolkit/ProgressBar.h"

#include "common/InterfaceColours.h"
#include "common/Truncation.h"
#include "graphics/Canvas.h"

#include <algorithm>

namespace ui
{
namespace
{
constexpr int MAX_PROGRESS = 100;
// Draw multiplies the sweep position by 0.01, so this end value means the whole inner width.
constexpr float SWEEP_END = 100;
constexpr int BLOCK_WIDTH = 40;
// The status is drawn black on the fill beyond this.
constexpr int DARK_TEXT_ABOVE = 49;
}

ProgressBar::ProgressBar(Point position, Point size, int progress, String status)
	: Component(position, size), progress(std::min(progress, MAX_PROGRESS)), status(std::move(status))
{
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::SetProgress(int newProgress)
{
	progress = std::min(newProgress, MAX_PROGRESS);
}

void ProgressBar::Tick(float timeStep)
{
	sweepPosition += timeStep;
	// The overshoot is dropped, so each sweep starts again exactly at the left edge.
	if (sweepPosition > SWEEP_END)
	{
		sweepPosition = 0;
	}
}

void ProgressBar::Draw(const Point &screenPosition)
{
	Component::Draw(screenPosition);
	Canvas *canvas = GetCanvas();
	int x = screenPosition.X;
	int y = screenPosition.Y;
	int w = size.X;
	int h = size.Y;
	const Colour &bar = PromptTitleColour;
	float inner = float(w - 4);
	canvas->DrawRect(x, y, w, h, 255, 255, 255, 255);
	// Only −1 sweeps. Any other value below 1 fills nothing and leaves just the frame and the
	// text.
	if (progress == -1)
	{
		float offset = 0.01f * sweepPosition * inner;
		// A block that would cross the right edge is split, and the rest enters on the left. With
		// w = 104 the inner width is 100; at offset 80 the first piece is 101 − 80 = 21 wide and
		// the second 40 − 21 = 19.
		if (offset + 39 > inner)
		{
			int first = TruncateToInt(inner + 1 - offset);
			canvas->FillRect(TruncateToInt(float(x + 2) + offset), y + 2, first, h - 4, bar.Red, bar.Green, bar.Blue, 255);
			canvas->FillRect(x + 2, y + 2, BLOCK_WIDTH - first, h - 4, bar.Red, bar.Green, bar.Blue, 255);
		}
		else
		{
			canvas->FillRect(TruncateToInt(float(x + 2) + offset), y + 2, BLOCK_WIDTH, h - 4, bar.Red, bar.Green,
				bar.Blue, 255);
		}
	}
	else if (progress > 0)
	{
		progress = std::min(progress, MAX_PROGRESS);
		// At 100 the fraction is exactly 1, so rounding in the 0.01 product cannot shorten a full
		// bar.
		float fraction = progress == MAX_PROGRESS ? 1.0f : float(progress) * 0.01f;
		int width = TruncateToInt(std::clamp(fraction * inner, 0.0f, inner));
		canvas->FillRect(x + 2, y + 2, width, h - 4, bar.Red, bar.Green, bar.Blue, 255);
	}
	// While sweeping, progress is −1, so the text is white.
	int shade = progress > DARK_TEXT_ABOVE ? 0 : 255;
	canvas->DrawText(x + (w - Canvas::TextWidth(status)) / 2, y + (h - 8) / 2, status, shade, shade, shade, 255);
}
}

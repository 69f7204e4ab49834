// Drawing the preview window: the save's picture, its frame and vote bars, the lines between comments, and the
// veil over the window while the save is being opened.
#include "gui/preview/PreviewView.h"

#include "graphics/Canvas.h"
#include "graphics/PixelBuffer.h"
#include "gui/preview/PreviewController.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/ScrollPanel.h"

#include <algorithm>

namespace
{
constexpr int PREVIEW_WIDTH = 306;
constexpr int PREVIEW_HEIGHT = 192;
constexpr int LONGEST_BAR = 50;
// The shared colour of information titles.
const ui::Colour TITLE_COLOUR(140, 140, 255, 255);

// Both bars share one scale, taken from the larger count and never finer than that of ten votes. A count below
// zero, which only a broken answer holds, draws no bar.
int BarLength(int count, int larger)
{
	float scale = float(std::max(larger, 10));
	int length = larger < LONGEST_BAR ? int(float(count) * (50.0f / scale)) : int(float(count) / (scale * 0.02f));
	return std::clamp(length, 0, LONGEST_BAR);
}
}

void PreviewView::OnDraw()
{
	Canvas *canvas = GetCanvas();
	int x = position.X;
	int y = position.Y;
	canvas->ClearRect(x - 2, y - 2, size.X + 4, size.Y + 4);
	if (savePreview && savePreview->Pixels())
	{
		canvas->DrawImage(savePreview.get(), x + 1 + (PREVIEW_WIDTH - savePreview->Width()) / 2,
			y + 1 + (PREVIEW_HEIGHT - savePreview->Height()) / 2, 255);
	}
	canvas->DrawRect(x, y, PREVIEW_WIDTH + 1, PREVIEW_HEIGHT + 1, 255, 255, 255, 100);
	canvas->DrawLine(x + PREVIEW_WIDTH, y + 1, x + PREVIEW_WIDTH, y + size.Y - 2, 200, 200, 200, 255);
	if (votesUp || votesDown)
	{
		DrawVoteBars(x, y);
	}
}

void PreviewView::DrawVoteBars(int x, int y)
{
	Canvas *canvas = GetCanvas();
	int larger = std::max(votesUp, votesDown);
	int up = BarLength(votesUp, larger);
	int down = BarLength(votesDown, larger);
	canvas->FillRect(x + 251, y + 195, 53, 7, 0, 107, 10, 255);
	canvas->FillRect(x + 251, y + 201, 53, 7, 107, 10, 0, 255);
	canvas->DrawRect(x + 251, y + 195, 53, 7, 128, 128, 128, 255);
	canvas->DrawRect(x + 251, y + 201, 53, 7, 128, 128, 128, 255);
	if (up)
	{
		canvas->FillRect(x + 302 - up, y + 197, up, 3, 57, 187, 57, 255);
	}
	if (down)
	{
		canvas->FillRect(x + 302 - down, y + 203, down, 3, 187, 57, 57, 255);
	}
}

void PreviewView::DispatchDraw()
{
	ui::Window::DispatchDraw();
	Canvas *canvas = GetCanvas();
	int x = position.X;
	int y = position.Y;
	for (ui::Label *text : commentTextComponents)
	{
		int line = text->position.Y + commentsPanel->viewportPosition.Y + text->size.Y + 4;
		if (line > 0 && line < size.Y - commentBoxHeight)
		{
			canvas->DrawLine(x + 307, y + line, x + size.X - 2, y + line, 255, 255, 255, 100);
		}
	}
	if (controller->IsOpenRequested())
	{
		int middleX = x + size.X / 2;
		int middleY = y + size.Y / 2;
		canvas->FillRect(middleX - 101, middleY - 26, 202, 52, 0, 0, 0, 210);
		canvas->DrawRect(middleX - 100, middleY - 25, 200, 50, 255, 255, 255, 180);
		String loading = "Loading save...";
		canvas->DrawText(middleX - Canvas::TextWidth(loading) / 2, middleY - 5, loading, TITLE_COLOUR.Red,
			TITLE_COLOUR.Green, TITLE_COLOUR.Blue, TITLE_COLOUR.Alpha);
	}
	canvas->DrawRect(x, y, size.X, size.Y, 255, 255, 255, 255);
}

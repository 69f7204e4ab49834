// The view's draw: the field, the brush and selection overlays, the zoom window, the captures, then the log,
// the HUD, the tips and the intro text over it, and the cleared strips that the buttons are drawn on.
#include "gui/game/GameView.h"

#include "graphics/Canvas.h"
#include "graphics/PixelBuffer.h"
#include "graphics/Renderer.h"
#include "gui/game/Brush.h"
#include "gui/game/GameController.h"
#include "gui/game/InterfaceTools.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int FIELD_WIDTH = 612;
constexpr int FIELD_HEIGHT = 384;
constexpr int LINE_MODE = 1;
constexpr int RECTANGLE_MODE = 2;
constexpr int FILL_MODE = 3;
constexpr int PLACING_SAVE = 4;
constexpr int PLACED_ALPHA = 128;
constexpr int DARKENED = 100;
constexpr int LOG_TOP = 364;
constexpr int LOG_LINE = 14;
constexpr int LOG_FADE_STEP = 3;
constexpr int OPAQUE = 255;
constexpr int INFO_TIP_Y = 190;
constexpr int INFO_TIP_FADE = 50;
constexpr int TIP_FADE = 51;
constexpr int TIP_ALPHA_STEP = 5;
constexpr int BUTTON_TIP_X = 16;
constexpr int BUTTON_TIP_ROW_OFFSET = 64;
constexpr int TIP_ROW_OFFSET = 50;
// This equals 2 * 51, so the dark backdrop begins to fade on the same count as the intro text.
constexpr int INTRO_DARKEST = 102;
const ui::Point INTRO_POSITION(16, 20);

// Whole wall cells, towards zero.
int ToCell(int value)
{
	return value / CELL * CELL;
}

ui::Point ToCell(ui::Point point)
{
	return ui::Point(ToCell(point.X), ToCell(point.Y));
}

int FadingAlpha(int counter)
{
	// The two branches meet without a jump, since 5 * 51 is 255. A counter of 50 gives 250, and 10
	// gives 50.
	return counter > TIP_FADE ? OPAQUE : TIP_ALPHA_STEP * counter;
}

bool AreaSelection(int selectMode)
{
	return selectMode >= 1 && selectMode <= 3;
}
}

ConfigTool *GameView::ActiveConfigTool() const
{
	// The cast gives null for any other tool, and callers use that as the test for whether the
	// configurator is active.
	return dynamic_cast<ConfigTool *>(c->GetActiveConfigTool());
}

void GameView::UpdateConfigTool()
{
	ConfigTool *configTool = ActiveConfigTool();
	if (!configTool)
	{
		return;
	}
	configTool->Update(c->TranslatePoint(currentMouse), sample.particle, sample.particleIndex);
	configTool->UpdateFromSample(sample);
}

void GameView::OnDraw()
{
	// The configurator is updated before anything is drawn, because DrawBrushOverlay later asks it
	// to draw its selection.
	UpdateConfigTool();
	if (ren)
	{
		ui::Point mouse = c->TranslatePoint(currentMouse);
		ren->ClearScreen();
		ren->RenderSimulation();
		// This stands between the field and the overlays, at a point where the brush is not yet on
		// the picture.
		ren->UpdateSampleColour(mouse.X, mouse.Y);
		DrawBrushOverlay();
		DrawSelectionOverlay();
		// The zoom window follows the overlays and precedes the captures. The log, HUD and tips
		// are drawn later still, so moving a capture down would change what has been drawn by the
		// time it is taken.
		ren->RenderZoom();
		// Each capture checks its own switch: a screenshot asked for, a recording running.
		TakeScreenshot();
		RecordFrame();
	}
	DrawLog();
	// A running recording calls for the HUD's drawing even when the HUD is switched off.
	if (recording || showHud)
	{
		DrawHud();
	}
	DrawTips();
	Canvas *canvas = GetCanvas();
	uint32_t *pixels = canvas->Pixels();
	// Rows 384 to 423 are blanked in one run, which relies on canvas rows being exactly WIDTH
	// pixels long. It comes last so that text or the intro's darkening reaching into the strips is
	// wiped before the buttons are drawn.
	std::memset(pixels + FIELD_HEIGHT * WIDTH, 0, sizeof(uint32_t) * WIDTH * (HEIGHT - FIELD_HEIGHT));
	canvas->ClearRect(FIELD_WIDTH, 1, WIDTH - FIELD_WIDTH, FIELD_HEIGHT - 1);
}

void GameView::DrawBrushOverlay()
{
	// The unsigned cast turns a negative coordinate into a huge one, so a single comparison
	// catches both sides of the field.
	bool mouseOutside = unsigned(currentMouse.X) >= unsigned(FIELD_WIDTH) ||
		unsigned(currentMouse.Y) >= unsigned(FIELD_HEIGHT);
	// Outside the field the brush is hidden, except while the mouse is held, when the stroke's
	// guide stays visible.
	if (selectMode || IsZoomFollowing() || !activeBrush || (!isMouseDown && mouseOutside))
	{
		return;
	}
	ui::Point p = c->TranslatePoint(currentMouse);
	ui::Point s = c->TranslatePoint(drawPoint1);
	if (wallBrush)
	{
		p = ToCell(p);
		s = ToCell(s);
	}
	if (drawMode == RECTANGLE_MODE && isMouseDown)
	{
		if (drawSnap)
		{
			p = RectSnapCoords(s, p);
		}
		// Snapped corners are the top left pixels of their cells. On each axis the greater
		// coordinate moves to the last pixel of its cell, so the cells at both ends are covered
		// whichever way the mouse was dragged. Square snapping has to come before this.
		if (wallBrush)
		{
			(s.X > p.X ? s.X : p.X) += CELL - 1;
			(s.Y > p.Y ? s.Y : p.Y) += CELL - 1;
		}
		activeBrush->RenderRect(ren, c->TranslatePoint(s), p);
		return;
	}
	// Unlike the rectangle and the fill, a line does not return: the brush is also drawn at its
	// end, at the snapped point.
	if (drawMode == LINE_MODE && isMouseDown)
	{
		if (drawSnap)
		{
			p = LineSnapCoords(s, p);
		}
		activeBrush->RenderLine(ren, s, p);
	}
	else if (drawMode == FILL_MODE)
	{
		if (!decoBrush)
		{
			activeBrush->RenderFill(ren, p);
		}
		return;
	}
	if (!wallBrush)
	{
		if (ConfigTool *configTool = ActiveConfigTool())
		{
			configTool->DrawSelection(ren);
			return;
		}
		activeBrush->RenderPoint(ren, p);
		return;
	}
	// The radius is cut to whole cells, so one smaller than a cell still outlines the single cell
	// under the mouse.
	ui::Point radius = ToCell(activeBrush->GetRadius());
	int left = p.X - radius.X;
	int right = p.X + radius.X + CELL - 1;
	int top = p.Y - radius.Y;
	int bottom = p.Y + radius.Y + CELL - 1;
	ren->ContrastLine(left, top, right, top);
	ren->ContrastLine(left, bottom, right, bottom);
	// The sides start below the top line and stop above the bottom one, so no corner pixel is
	// drawn twice.
	ren->ContrastLine(left, top + 1, left, bottom - 1);
	ren->ContrastLine(right, top + 1, right, bottom - 1);
}

void GameView::DrawSelectionOverlay()
{
	if (selectMode == PLACING_SAVE)
	{
		// An X of -1 means that no position has been set for the save yet.
		if (placeSaveThumb && selectPoint2.X != -1)
		{
			// The image is centred on the point, and the offset shifts it by half its value: for a
			// width of 100 at x 300, an offset of 0 gives 252 and one of 10 gives 257, before the
			// cut to whole cells.
			int x = selectPoint2.X - (placeSaveThumb->Width() - placeSaveOffset.X) / 2 + 2;
			int y = selectPoint2.Y - (placeSaveThumb->Height() - placeSaveOffset.Y) / 2 + 2;
			ren->DrawImage(placeSaveThumb.get(), ToCell(x), ToCell(y), PLACED_ALPHA);
		}
		return;
	}
	if (!AreaSelection(selectMode))
	{
		return;
	}
	// Until the first corner is chosen, the whole field is dark.
	if (selectPoint1.X == -1)
	{
		ren->FillRect(0, 0, FIELD_WIDTH, FIELD_HEIGHT, 0, 0, 0, DARKENED);
		return;
	}
	// The corners may be dragged in any direction, so they are sorted first; the far ones are held
	// to the last column and row, 611 and 383.
	int x1 = std::min(selectPoint1.X, selectPoint2.X);
	int y1 = std::min(selectPoint1.Y, selectPoint2.Y);
	int x2 = std::min(std::max(selectPoint1.X, selectPoint2.X), FIELD_WIDTH - 1);
	int y2 = std::min(std::max(selectPoint1.Y, selectPoint2.Y), FIELD_HEIGHT - 1);
	// Four bands darken all but the selection without overlapping, since an overlap would be
	// darkened twice. For corners 100,50 and 199,149 they are 50 rows above, 234 below, and 100
	// columns left and 412 right over the 100 rows between.
	ren->FillRect(0, 0, FIELD_WIDTH, y1, 0, 0, 0, DARKENED);
	ren->FillRect(0, y2 + 1, FIELD_WIDTH, FIELD_HEIGHT - 1 - y2, 0, 0, 0, DARKENED);
	ren->FillRect(0, y1, x1, y2 - y1 + 1, 0, 0, 0, DARKENED);
	ren->FillRect(x2 + 1, y1, FIELD_WIDTH - 1 - x2, y2 - y1 + 1, 0, 0, 0, DARKENED);
	ren->ContrastDottedRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
}

void GameView::DrawLog()
{
	Canvas *canvas = GetCanvas();
	int y = LOG_TOP;
	for (auto entry = logEntries.begin(); entry != logEntries.end();)
	{
		if (entry->second <= 0)
		{
			// Erasing already yields the next entry, so the loop skips its own step. A dead line
			// takes up no row.
			entry = logEntries.erase(entry);
			continue;
		}
		y -= LOG_LINE;
		canvas->FillRect(17, y - 3, Canvas::TextWidth(entry->first) + 6, LOG_LINE, 0, 0, 0, DARKENED);
		// A life above 255 is drawn opaque; below that it fades over 85 draws. The life falls with
		// each draw, not with each tick.
		canvas->DrawText(20, y, entry->first, 255, 255, 255, std::min(entry->second, OPAQUE));
		entry->second -= LOG_FADE_STEP;
		++entry;
	}
}

void GameView::DrawTips()
{
	Canvas *canvas = GetCanvas();
	if (infoTipPresence)
	{
		// The cap of 50 holds the information tip at an alpha of 250.
		int alpha = TIP_ALPHA_STEP * std::min(infoTipPresence, INFO_TIP_FADE);
		canvas->DrawTextOutlined((FIELD_WIDTH - Canvas::TextWidth(infoTip)) / 2, INFO_TIP_Y, infoTip, 255, 255, 255,
			alpha);
	}
	if (toolTipPresence && toolTipPosition != ui::Point(-1, -1) && !toolTip.empty())
	{
		int alpha = FadingAlpha(toolTipPresence);
		if (toolTipPosition.Y == HEIGHT - TIP_ROW_OFFSET)
		{
			canvas->DrawTextOutlined(toolTipPosition.X, toolTipPosition.Y, toolTip, 255, 255, 255, alpha);
		}
		else
		{
			canvas->DrawText(toolTipPosition.X, toolTipPosition.Y, toolTip, 255, 255, 255, alpha);
		}
	}
	if (buttonTipShow > 0)
	{
		canvas->DrawText(BUTTON_TIP_X, HEIGHT - BUTTON_TIP_ROW_OFFSET, buttonTip, 255, 255, 255,
			FadingAlpha(buttonTipShow));
	}
	if (introText)
	{
		// The intro is drawn over the log, HUD and tips, so its backdrop dims them too: 2048 gives
		// 102, and 10 gives 20.
		canvas->FillRect(0, 0, WIDTH, HEIGHT, 0, 0, 0, std::min(2 * introText, INTRO_DARKEST));
		canvas->DrawText(INTRO_POSITION.X, INTRO_POSITION.Y, introTextMessage, 255, 255, 255, FadingAlpha(introText));
	}
}

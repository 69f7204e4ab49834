// The mouse over the field: strokes in the four draw modes, area selections, placing a save and the zoom window.
#include "gui/game/GameView.h"

#include "graphics/Renderer.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "gui/game/Tool.h"
#include "scripting/Event.h"
#include "simulation/SimulationConfig.h"

#include <algorithm>

namespace
{
// Turns mouse events over the field into strokes, area selections, save placement and zoom
// changes. A press picks the tool slot and draw mode; moves extend point and fill strokes through
// ContinueStrokeOnMove; the release ends in EndStroke or EndSelection. While selectMode is
// nonzero, presses and moves only set selection points and draw nothing. isMouseDown links press,
// moves and release, and a zoom window that still follows the cursor takes precedence over both on
// press and release.
constexpr int POINTS_MODE = 0;
constexpr int LINE_MODE = 1;
constexpr int RECTANGLE_MODE = 2;
constexpr int FILL_MODE = 3;
constexpr int STAMP_SELECTION = 1;
constexpr int COPY_SELECTION = 2;
constexpr int CUT_SELECTION = 3;
constexpr int PLACING = 4;
constexpr int LEFT_BUTTON = 1;
constexpr int MIDDLE_BUTTON = 2;
constexpr int RIGHT_BUTTON = 3;
// Below this the bottom button row starts: a release there places nothing.
constexpr int LAST_PLACING_ROW = 407;
const ui::Point UNSET(-1, -1);

// The window point lies on the field; negative coordinates are outside as well.
bool OnField(int x, int y)
{
	// A negative coordinate wraps to a huge unsigned value, so one comparison per axis checks both
	// bounds.
	return unsigned(x) < unsigned(XRES) && unsigned(y) < unsigned(YRES);
}

bool IsSimulationTool(const Tool *tool)
{
	return tool && tool->GetIdentifier().starts_with("DEFAULT_TOOL_");
}
}

bool GameView::ZoomEnabled() const
{
	return c->GetModel()->GetZoomEnabled();
}

void GameView::UpdateDrawMode()
{
	if (ctrlBehaviour && shiftBehaviour)
	{
		// Simulation tools do not fill, so Ctrl+Shift gives them point strokes. The answer depends
		// on the model's last tool, which must therefore be current.
		drawMode = IsSimulationTool(c->GetModel()->GetLastTool()) ? POINTS_MODE : FILL_MODE;
	}
	else if (ctrlBehaviour)
	{
		drawMode = RECTANGLE_MODE;
	}
	else if (shiftBehaviour)
	{
		drawMode = LINE_MODE;
	}
	else
	{
		drawMode = POINTS_MODE;
	}
}

void GameView::OnMouseDown(int x, int y, int button)
{
	currentMouse = ui::Point(x, y);
	if (IsZoomFollowing())
	{
		return;
	}
	if (selectMode != 0)
	{
		// Set for other buttons too: their release must reach EndSelection, which then cancels the
		// selection.
		isMouseDown = true;
		bool altAlone = altBehaviour && !shiftBehaviour && !ctrlBehaviour;
		// A second press keeps the first corner, because the start is taken only while it is still
		// unset.
		if (button == LEFT_BUTTON && selectPoint1 == UNSET && !altAlone)
		{
			selectPoint1 = selectPoint2 = c->TranslatePoint(currentMouse);
		}
		return;
	}
	if (!OnField(x, y))
	{
		return;
	}
	// Alt alone is tested before the buttons, so it selects the middle slot whichever button was
	// pressed.
	if (altBehaviour && !shiftBehaviour && !ctrlBehaviour)
	{
		toolIndex = GameController::SLOT_MIDDLE;
	}
	else if (button == LEFT_BUTTON)
	{
		toolIndex = GameController::SLOT_LEFT;
	}
	else if (button == RIGHT_BUTTON)
	{
		toolIndex = GameController::SLOT_RIGHT;
	}
	else if (button == MIDDLE_BUTTON)
	{
		toolIndex = GameController::SLOT_MIDDLE;
	}
	else
	{
		return;
	}
	// Has to precede UpdateDrawMode, which reads this tool to choose between filling and points.
	c->SetLastTool(c->GetActiveTool(toolIndex));
	UpdateDrawMode();
	isMouseDown = true;
	// Taken once per press, before the first drawing call of the stroke.
	c->HistorySnapshot();
	c->SetHasUnsavedChanges();
	ui::Point point = c->TranslatePoint(currentMouse);
	// Lines and rectangles only note their start here; EndStroke draws them on release.
	if (drawMode == LINE_MODE || drawMode == RECTANGLE_MODE)
	{
		drawPoint1 = point;
	}
	else if (drawMode == POINTS_MODE)
	{
		currentPoint = lastPoint = point;
		c->DrawPoints(toolIndex, point, point, false);
	}
	else
	{
		c->DrawFill(toolIndex, point);
	}
}

void GameView::OnMouseMove(int x, int y, int, int)
{
	ui::Point window(x, y);
	bool overZoom = c->MouseInZoom(window);
	ui::Point point = c->TranslatePoint(window);
	currentMouse = window;
	mousePosition = point;
	if (selectMode != 0)
	{
		if (selectMode == PLACING)
		{
			// A save being placed has no fixed corner: both points follow the cursor, and setting
			// this one also lets the second be updated below.
			selectPoint1 = point;
		}
		if (selectPoint1 != UNSET)
		{
			selectPoint2 = point;
		}
	}
	else if (isMouseDown)
	{
		// Compares with the side stored by the previous move, so mouseInZoom may be updated only
		// afterwards.
		ContinueStrokeOnMove(point, overZoom == mouseInZoom);
	}
	mouseInZoom = overZoom;
	if (delayedActiveMenu != -1)
	{
		c->SetActiveMenu(delayedActiveMenu);
		delayedActiveMenu = -1;
	}
	UpdateToolButtonScroll();
}

void GameView::ContinueStrokeOnMove(ui::Point point, bool sameSideOfZoom)
{
	if (!sameSideOfZoom)
	{
		// Crossing the zoom window's edge would join two unrelated places of the field.
		if (drawMode == POINTS_MODE || drawMode == FILL_MODE)
		{
			isMouseDown = false;
			drawMode = POINTS_MODE;
			c->MouseUp(currentMouse.X, currentMouse.Y, 0, MouseUpEvent::LEFT_ZOOM);
		}
		return;
	}
	if (drawMode == POINTS_MODE)
	{
		currentPoint = point;
		c->DrawPoints(toolIndex, lastPoint, currentPoint, true);
		// ContinueStroke skips its next turn, so this movement is not drawn a second time by the
		// frame's tick.
		skipDraw = true;
		lastPoint = currentPoint;
	}
	else if (drawMode == FILL_MODE)
	{
		c->DrawFill(toolIndex, point);
		skipDraw = true;
	}
}

void GameView::OnMouseUp(int x, int y, int button)
{
	currentMouse = ui::Point(x, y);
	if (IsZoomFollowing())
	{
		// The release pins the zoom window and drops any stroke without drawing its end.
		zoomCursorFixed = true;
		drawMode = POINTS_MODE;
		isMouseDown = false;
	}
	else if (isMouseDown && selectMode != 0)
	{
		EndSelection(button);
		return;
	}
	else if (isMouseDown)
	{
		// The stroke ends in the mode it was drawn in; the draw mode is recomputed from the held
		// keys only after this.
		EndStroke(c->TranslatePoint(currentMouse));
	}
	else if (selectMode != 0 && button != LEFT_BUTTON)
	{
		selectMode = 0;
	}
	UpdateDrawMode();
}

void GameView::EndSelection(int button)
{
	isMouseDown = false;
	// Remembered before clearing, since every way out of here must leave selection mode.
	int mode = selectMode;
	selectMode = 0;
	if (button != LEFT_BUTTON || selectPoint1 == UNSET || selectPoint2 == UNSET)
	{
		return;
	}
	if (mode == PLACING)
	{
		// Compared in window coordinates, not in the translated ones used for the position.
		if (placeSaveThumb && currentMouse.Y <= LAST_PLACING_ROW)
		{
			// Centres the thumbnail on the cursor, less its offset: with X 200, width 100 and
			// offset 4 the left edge is 200 - 96 / 2 = 152.
			c->PlaceSave(ui::Point(selectPoint2.X - (placeSaveThumb->Width() - placeSaveOffset.X) / 2,
				selectPoint2.Y - (placeSaveThumb->Height() - placeSaveOffset.Y) / 2));
		}
		return;
	}
	// The drag may run in any direction: (50, 20) to (10, 60) becomes (10, 20) and (50, 60).
	ui::Point topLeft(std::min(selectPoint1.X, selectPoint2.X), std::min(selectPoint1.Y, selectPoint2.Y));
	ui::Point bottomRight(std::max(selectPoint1.X, selectPoint2.X), std::max(selectPoint1.Y, selectPoint2.Y));
	if (mode == COPY_SELECTION)
	{
		c->CopyRegion(topLeft, bottomRight);
	}
	else if (mode == CUT_SELECTION)
	{
		c->CutRegion(topLeft, bottomRight);
	}
	else if (mode == STAMP_SELECTION)
	{
		c->StampRegion(topLeft, bottomRight);
	}
}

void GameView::EndStroke(ui::Point release)
{
	isMouseDown = false;
	if (drawMode == LINE_MODE || drawMode == RECTANGLE_MODE)
	{
		drawPoint2 = release;
		ui::Point end = release;
		if (drawSnap)
		{
			ui::Point start = c->TranslatePoint(drawPoint1);
			// From (10, 10) to (30, 15) a line snaps flat to (30, 10), while a rectangle becomes a
			// square ending at (22, 22).
			end = drawMode == LINE_MODE ? LineSnapCoords(start, release) : RectSnapCoords(start, release);
		}
		if (drawMode == RECTANGLE_MODE)
		{
			c->DrawRect(toolIndex, c->TranslatePoint(drawPoint1), end);
		}
		else
		{
			c->DrawLine(toolIndex, c->TranslatePoint(drawPoint1), end);
		}
	}
	else if (drawMode == POINTS_MODE)
	{
		c->DrawPoints(toolIndex, lastPoint, release, true);
		c->ToolClick(toolIndex, release);
	}
	else
	{
		c->DrawFill(toolIndex, release);
	}
}

void GameView::OnMouseWheel(int, int, int delta)
{
	if (delta == 0 || selectMode != 0)
	{
		return;
	}
	if (IsZoomFollowing())
	{
		c->AdjustZoomSize(delta, false);
		return;
	}
	c->AdjustBrushSize(delta, false, shiftBehaviour, ctrlBehaviour);
}

// The view's part of each frame before the draw: its timers and tips, the stroke under way, then the controller's
// frame.
#include "gui/game/GameView.h"

#include "graphics/Canvas.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "simulation/Sign.h"

#include <algorithm>

namespace
{
// Advances the view by one frame: it moves a following zoom window, continues a held stroke, ages
// the intro and the tips, and finally runs the controller's update. Tips work by request: ToolTip
// stores the text and raises a flag, and FadeTip consumes that flag once per frame, so a tip fades
// unless it is requested again. Log and info entries arrive through the model's notifications.
constexpr int PLACING_SAVE = 4;
constexpr int TIP_FULL = 120;
constexpr int INFO_TIP_FRAMES = 120;
constexpr int LOG_LINES = 20;
constexpr int LOG_LIFE = 600;
constexpr int INTRO_FASTEST_STEP = 5;
// Tips beside the right-hand column stay clear of the bottom strip.
constexpr int COLUMN_WIDTH = 16;
constexpr int TIP_GAP = 27;
constexpr int TIP_ROW_OFFSET = 50;
constexpr int TIP_Y_SHIFT = 3;
constexpr int TEXT_HEIGHT = 9;
constexpr int BOTTOM_STRIP = 40;
// A link sign's target follows its opening "{c:", "{t:" or "{s:".
constexpr int LINK_TARGET_START = 3;

bool AreaSelection(int selectMode)
{
	return selectMode >= 1 && selectMode <= 3;
}
}

void GameView::OnTick(float timeStep)
{
	// Placing cannot go on without a thumbnail, so the mode is dropped.
	if (selectMode == PLACING_SAVE && !placeSaveThumb)
	{
		selectMode = 0;
	}
	if (IsZoomFollowing())
	{
		c->SetZoomPosition(currentMouse);
	}
	ContinueStroke();
	// Before the FadeTip calls, so that a sign's request counts in this same frame.
	ShowSignTip();
	int frames = int(timeStep);
	if (introText)
	{
		if (timeStep < 1)
		{
			introText -= 1;
		}
		else if (timeStep >= INTRO_FASTEST_STEP)
		{
			introText -= INTRO_FASTEST_STEP;
		}
		else
		{
			// Truncates towards zero: 50 less a step of 1.5 becomes 48. Slower and faster frames
			// take fixed steps of 1 and 5.
			introText = int(float(introText) - timeStep);
		}
		introText = std::max(introText, 0);
	}
	if (infoTipPresence > 0)
	{
		infoTipPresence = std::max(infoTipPresence - std::max(1, frames), 0);
	}
	// An area selection keeps its instructions visible without repeated requests.
	FadeTip(buttonTipShow, isButtonTipFadingIn, AreaSelection(selectMode), timeStep);
	FadeTip(toolTipPresence, isToolTipFadingIn, false, timeStep);
	c->Update();
}

void GameView::ShowSignTip()
{
	int sign = c->GetSignAt(mousePosition);
	if (sign < 0)
	{
		return;
	}
	String text = c->GetSignText(sign);
	auto [split, kind] = c->GetSignSplit(sign);
	// A split at 6 takes the three characters from index 3; a split at 3 or less gives an empty
	// target.
	String target = split > LINK_TARGET_START ? text.substr(LINK_TARGET_START, split - LINK_TARGET_START) : String();
	String tip;
	switch (kind)
	{
	case LinkSave:
		tip = "Go to save ID:" + target;
		break;
	case LinkThread:
		tip = "Open forum thread " + target + " in browser";
		break;
	case LinkSearch:
		tip = "Search for " + target;
		break;
	default:
		break;
	}
	if (!tip.empty())
	{
		// HEIGHT as the row sends the text to the button tip instead of the tool tip.
		ToolTip(ui::Point(0, HEIGHT), tip);
	}
}

void GameView::FadeTip(int &presence, bool &fadingIn, bool keepShown, float timeStep)
{
	if (fadingIn || keepShown)
	{
		fadingIn = false;
		if (presence < TIP_FULL)
		{
			// Rises about twice as fast as it falls: a step of 1.5 adds 3 but takes away 1. The
			// minimum of 1 keeps short frames moving.
			presence = std::min(presence + std::max(1, int(2 * timeStep)), TIP_FULL);
		}
		return;
	}
	if (presence > 0)
	{
		presence = std::max(presence - std::max(1, int(timeStep)), 0);
	}
}

void GameView::ToolTip(ui::Point position, const String &text)
{
	if (position.Y < HEIGHT - COLUMN_WIDTH)
	{
		toolTip = text;
		isToolTipFadingIn = true;
		int x = WIDTH - Canvas::TextWidth(text) - TIP_GAP;
		int y = HEIGHT - TIP_ROW_OFFSET;
		// Beside the column the tip lines up with the pointed row, unless its text would reach the
		// bottom strip.
		if (position.X >= WIDTH - COLUMN_WIDTH && position.Y + TIP_Y_SHIFT + TEXT_HEIGHT < HEIGHT - BOTTOM_STRIP)
		{
			y = position.Y + TIP_Y_SHIFT;
		}
		toolTipPosition = ui::Point(x, y);
		return;
	}
	// Otherwise the selection's instructions would be overwritten.
	if (!AreaSelection(selectMode))
	{
		buttonTip = text;
		isButtonTipFadingIn = true;
	}
}

void GameView::NotifyLogChanged(GameModel *, String entry)
{
	// Newest first, so the entry dropped beyond 20 is the oldest.
	logEntries.emplace_front(std::move(entry), LOG_LIFE);
	if (logEntries.size() > LOG_LINES)
	{
		logEntries.pop_back();
	}
}

void GameView::NotifyInfoTipChanged(GameModel *sender)
{
	infoTip = sender->GetInfoTip();
	infoTipPresence = INFO_TIP_FRAMES;
}

void GameView::NotifyToolTipChanged(GameModel *sender)
{
	toolTip = sender->GetToolTip();
}

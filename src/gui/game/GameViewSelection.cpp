// Starting the area selections.
#include "gui/game/GameView.h"

namespace
{
// Puts the view into area selection, with no corners set and a tip on show, for the mouse handlers
// to complete.
constexpr int STAMP_SELECTION = 1;
constexpr int TIP_FRAMES = 120;
}

void GameView::BeginStampSelection()
{
	BeginAreaSelection(STAMP_SELECTION, "Click-and-drag to specify an area to create a stamp (right click = cancel)");
}

void GameView::BeginAreaSelection(int mode, const char *tip)
{
	selectMode = mode;
	// Ends any stroke under way, so a button still held cannot go on drawing.
	isMouseDown = false;
	selectPoint1 = ui::Point(-1, -1);
	selectPoint2 = ui::Point(-1, -1);
	// The selection tips are shown in yellow.
	buttonTip = String::Build(U'\x0F', char32_t(239), char32_t(239), char32_t(16), tip);
	buttonTipShow = TIP_FRAMES;
}

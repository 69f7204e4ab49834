// Screenshots and recordings of the drawn field.
#include "gui/game/GameView.h"

int GameView::Record(bool, bool)
{
	return 0;
}

void GameView::TakeScreenshot()
{
}

void GameView::RecordFrame()
{
}

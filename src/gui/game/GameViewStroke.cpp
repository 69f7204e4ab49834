// Strokes that go on while the mouse is held.
#include "gui/game/GameView.h"

void GameView::ContinueStroke()
{
}

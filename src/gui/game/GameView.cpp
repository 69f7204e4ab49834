#include "gui/game/GameView.h"

#include "graphics/Renderer.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"

GameView::GameView() : ui::Window(ui::Point(0, 0), ui::Point(WIDTH, HEIGHT))
{
}

void GameView::SetDebugHUD(bool mode)
{
	showDebug = mode;
	if (ren)
	{
		ren->debugMode = mode;
	}
}

void GameView::NotifyRendererChanged(GameModel *sender)
{
	ren = sender->GetRenderer();
}

void GameView::NotifySimulationChanged(GameModel *)
{
}

void GameView::NotifyPausedChanged(GameModel *)
{
}

void GameView::NotifySaveChanged(GameModel *)
{
}

void GameView::NotifyBrushChanged(GameModel *sender)
{
	activeBrush = sender->GetBrush();
}

void GameView::NotifyMenuListChanged(GameModel *)
{
}

void GameView::NotifyToolListChanged(GameModel *)
{
}

void GameView::NotifyActiveToolsChanged(GameModel *)
{
}

void GameView::NotifyLastToolChanged(GameModel *)
{
}

void GameView::NotifyUserChanged(GameModel *)
{
}

void GameView::NotifyZoomChanged(GameModel *)
{
}

void GameView::NotifyPlaceSaveChanged(GameModel *)
{
}

void GameView::NotifyLogChanged(GameModel *, String)
{
}

void GameView::NotifyInfoTipChanged(GameModel *)
{
}

void GameView::NotifyToolTipChanged(GameModel *)
{
}

void GameView::NotifyColourSelectorVisibilityChanged(GameModel *)
{
}

void GameView::NotifyColourSelectorColourChanged(GameModel *)
{
}

void GameView::NotifyColourPresetsChanged(GameModel *)
{
}

void GameView::NotifyColourActivePresetChanged(GameModel *)
{
}

void GameView::NotifyQuickOptionsChanged(GameModel *)
{
}

void GameView::NotifyNotificationsChanged(GameModel *)
{
}

void GameView::OnTick(float)
{
	if (c)
	{
		c->Update();
	}
}

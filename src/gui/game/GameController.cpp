// The controller's object: construction, the per-frame work, the child screens and teardown.
#include "gui/game/GameController.h"

#include "client/Client.h"
#include "debug/DebugLines.h"
#include "debug/DebugParts.h"
#include "debug/ElementPopulationDebug.h"
#include "debug/ParticleDebug.h"
#include "gui/ChildScreen.h"
#include "gui/game/GameModel.h"
#include "gui/game/GameView.h"
#include "gui/game/Notification.h"
#include "gui/game/QuickOption.h"
#include "gui/game/Tool.h"
#include "graphics/Renderer.h"
#include "scripting/LuaScriptInterface.h"
#include "scripting/Event.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationSample.h"
#include "simulation/Snapshot.h"
#include "simulation/elements/STKM.h"

#include <algorithm>

namespace
{
// The last field pixel.
constexpr int FIELD_RIGHT = XRES - 1;
constexpr int FIELD_BOTTOM = YRES - 1;

// Takes the pointer by reference so that the owner's field is nulled too; an empty field is fine,
// as deleting null does nothing.
void DeleteScreen(ChildScreen *&screen)
{
	delete screen;
	screen = nullptr;
}

void DeleteIfExited(ChildScreen *&screen)
{
	if (screen && screen->HasExited)
	{
		DeleteScreen(screen);
	}
}
}

GameController::GameController()
{
	view = new GameView();
	model = new GameModel();
	model->BuildQuickOptionMenu(this);
	view->AttachController(this);
	model->AddObserver(view);
	view->SetDebugHUD(Client::Instance().LookUpPrefBool("Renderer.DebugMode", false));
	interpreter = new LuaScriptInterface(this, model);
	Client::Instance().AddListener(this);
	Simulation *simulation = model->GetSimulation();
	// The ids are single bits, so that debugFlags can switch on several overlays at once: 5 shows
	// those with ids 1 and 4. A new overlay needs an unused bit.
	overlays.push_back(new DebugParts(1, simulation));
	overlays.push_back(new ElementPopulationDebug(2, simulation));
	overlays.push_back(new DebugLines(4, view, this));
	overlays.push_back(new ParticleDebug(8, simulation, model));
}

// Listening stops first, so no client notice reaches a half-destroyed controller. Snapshots,
// options and notifications are reached through the model and must go before it, as must the
// interpreter, which was given the model.
GameController::~GameController()
{
	Client::Instance().RemoveListener(this);
	for (DebugInfo *overlay : overlays)
	{
		delete overlay;
	}
	for (ChildScreen **screen : { &searchScreen, &renderOptionsScreen, &loginScreen, &tagsScreen, &consoleScreen,
			 &previewScreen, &stampsScreen, &optionsScreen })
	{
		DeleteScreen(*screen);
	}
	for (ChildScreen *preview : replacedPreviews)
	{
		delete preview;
	}
	for (Snapshot *snapshot : model->GetHistory())
	{
		delete snapshot;
	}
	for (QuickOption *option : model->GetQuickOptions())
	{
		delete option;
	}
	for (Notification *notification : model->GetNotifications())
	{
		delete notification;
	}
	delete interpreter;
	delete model;
	// A view that the engine still holds beneath another window leaves its stack when deleted.
	view->CloseActiveWindow();
	delete view;
}

// Runs one frame: pointer and sample, particle reload, simulation, then stick figures and closed
// screens. BeginFrame runs even while paused, but EndFrame follows only a full particle pass.
void GameController::Update()
{
	Simulation *simulation = model->GetSimulation();
	ui::Point mouse = view->GetMousePosition();
	ui::Point translated = TranslatePoint(mouse);
	model->GetRenderer()->pointerX = translated.X;
	model->GetRenderer()->pointerY = translated.Y;
	// Outside the field the raw mouse position is sampled, inside it the translated one.
	if (mouse.X > FIELD_RIGHT || mouse.Y > FIELD_BOTTOM)
	{
		view->SetSample(simulation->GetSample(mouse.X, mouse.Y));
	}
	else
	{
		view->SetSample(simulation->GetSample(std::max(translated.X, 0), translated.Y));
	}

	// A paused simulation still runs while framerender is non-zero.
	bool running = !simulation->paused || simulation->framerender;
	// The reload waits for a frame that may move particles and comes before that pass; until then
	// the flag stays set.
	if (autoReload && simulation->particlesChanged && (running || simulation->debugStepMode))
	{
		model->ReloadParticleOrder();
		simulation->particlesChanged = 0;
	}
	simulation->BeginFrame();
	if (running)
	{
		simulation->UpdateParticles(0, MAX_PARTICLES);
		simulation->EndFrame();
	}
	else if (model->GetDebugStepping())
	{
		StepParticles();
		EndParticleRecording();
	}
	SetStickFigureElements();
	DeleteExitedScreens();
}

// Gives absent stick figures the element of the right-hand tool, or dust when that tool is no
// valid element. A figure already present keeps its own.
void GameController::SetStickFigureElements()
{
	Simulation *simulation = model->GetSimulation();
	if (simulation->player.present && simulation->player2.present)
	{
		return;
	}
	int element = PT_DUST;
	Tool *rightTool = GetActiveTool(SLOT_RIGHT);
	// The range test comes before IsValidElement, so ids outside the element range are not looked
	// up.
	if (rightTool && rightTool->GetIdentifier().starts_with("DEFAULT_PT_") && rightTool->toolID > 0 &&
		rightTool->toolID < PT_NUM)
	{
		element = IsValidElement(rightTool->toolID) ? rightTool->toolID : PT_DUST;
	}
	for (StickFigure *figure : { &simulation->player, &simulation->player2 })
	{
		if (!figure->present)
		{
			Element_STKM::setEmittedElement(*simulation, *figure, element);
		}
	}
}

// Runs once per frame from Update, so a screen only has to set HasExited to be deleted later. The
// tags, console and options screens are not swept here; the destructor deletes them if they are
// still set.
void GameController::DeleteExitedScreens()
{
	DeleteIfExited(renderOptionsScreen);
	DeleteIfExited(searchScreen);
	DeleteIfExited(previewScreen);
	// The predicate deletes the preview itself, and returning true drops the pointer in the same
	// pass.
	std::erase_if(replacedPreviews, [](ChildScreen *preview) {
		if (!preview->HasExited)
		{
			return false;
		}
		delete preview;
		return true;
	});
	DeleteIfExited(loginScreen);
	DeleteIfExited(stampsScreen);
}

// Takes ownership of the new preview. The previous one may still be open, so it is set aside until
// it has exited instead of being deleted here.
void GameController::HoldPreview(ChildScreen *preview)
{
	if (previewScreen)
	{
		replacedPreviews.push_back(previewScreen);
	}
	previewScreen = preview;
}

void GameController::AfterDraw()
{
	// One-time start-up work waits for the first drawn frame; the autorun script loads before the
	// first FrameTick.
	if (firstFrame)
	{
		if (Client::Instance().IsFirstRun())
		{
			Install();
		}
		firstFrame = false;
		LuaScriptInterface::LoadAutorun();
	}
	interpreter->FrameTick();
	for (DebugInfo *overlay : overlays)
	{
		if (debugFlags & overlay->ID)
		{
			overlay->Draw();
		}
	}
}

// Steps the overlay with id 8 whether or not it is shown. The cast relies on the constructor
// giving that id to ParticleDebug alone.
void GameController::StepParticles()
{
	for (DebugInfo *overlay : overlays)
	{
		if (overlay->ID == 8)
		{
			static_cast<ParticleDebug *>(overlay)->Debug(0, 0, 0);
		}
	}
}

// Offers the key to each visible overlay that takes keys, even after one has claimed it; false
// means at least one did.
bool GameController::OverlaysKeyPress(int key, int scan, bool shift, bool ctrl, bool alt)
{
	bool goOn = true;
	for (DebugInfo *overlay : overlays)
	{
		if ((debugFlags & overlay->ID) && overlay->TakesKeys()
			&& !overlay->KeyPress(key, scan, shift, ctrl, alt, view->GetMousePosition()))
		{
			goOn = false;
		}
	}
	return goOn;
}

void GameController::Exit()
{
	// Scripts hear of the close while the window is still open; the handler's result is ignored,
	// so they cannot stop it here.
	CloseEvent event;
	interpreter->HandleEvent(int(EventType::close), event);
	view->CloseActiveWindow();
}

void GameController::NotifyAuthUserChanged(Client *client)
{
	model->SetUser(client->GetSignedInUser());
}

void GameController::NotifyNewNotification(Client *, std::pair<String, ByteString> notification)
{
	// The pair holds text first and ByteString second, while the constructor takes them the other
	// way round. The destructor deletes notifications still in the model.
	model->AddNotification(new LinkNotification(notification.second, notification.first));
}

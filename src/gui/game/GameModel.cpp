// The model as a whole: construction and destruction with the preferences, observers and notifications,
// and the switches and settings that are simple state.
#include "gui/game/GameModel.h"

#include "client/Client.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "client/SaveInfo.h"
#include "graphics/RenderModes.h"
#include "graphics/Renderer.h"
#include "gui/game/Brush.h"
#include "gui/game/DecorationTool.h"
#include "gui/game/FavoriteList.h"
#include "gui/game/GameView.h"
#include "gui/game/Menu.h"
#include "gui/game/Notification.h"
#include "gui/game/QuickOptions.h"
#include "gui/toolkit/Engine.h"
#include "simulation/Gravity.h"
#include "simulation/Simulation.h"
#include "simulation/Snapshot.h"

#include <algorithm>
#include <iostream>

namespace
{
// In bytes, 512 MiB; used when the preference is not set.
constexpr uint64_t DEFAULT_UNDO_HISTORY_BYTES = uint64_t(512) * 1024 * 1024;

// Larger values are taken as 255; the channel keeps the low eight bits.
uint8_t DecorationChannel(const Client &client, const char *key, int defaultValue)
{
	return uint8_t(std::min(client.LookUpPrefInteger(key, defaultValue), 255));
}

std::vector<Json::Value> ModeList(const std::vector<uint32_t> &modes)
{
	// Each number is converted to a Json::Value by the range constructor, since StorePrefArray
	// takes JSON values.
	return std::vector<Json::Value>(modes.begin(), modes.end());
}
}

GameModel::GameModel()
{
	// Set before ReadPreferences, which builds the menus, so the pointer is valid as soon as tools
	// are handled.
	activeTools = &regularToolset;
	simulation = new Simulation();
	renderer = new Renderer(ui::Engine::Instance().canvas, simulation);
	// These modes are defaults that ReadPreferences replaces if the user has stored others, so
	// they must be set before it runs.
	renderer->SetRenderModes({ RENDER_FIRE, RENDER_EFFE, RENDER_BASC });
	renderer->SetDisplayModes({});
	renderer->SetColourMode(0);
	ReadPreferences();
}

// Loads the stored settings into the renderer, the simulation and the model. Both objects must
// exist by now, and several steps depend on earlier ones.
void GameModel::ReadPreferences()
{
	Client &client = Client::Instance();
	renderer->SetColourMode(client.LookUpPrefUInteger("Renderer.ColourMode", 0));
	std::vector<uint32_t> displayModes = client.LookUpPrefUIntegerArray("Renderer.DisplayModes");
	// A missing or empty list leaves the modes from the constructor in place.
	if (!displayModes.empty())
	{
		renderer->SetDisplayModes(displayModes);
	}
	std::vector<uint32_t> renderModes = client.LookUpPrefUIntegerArray("Renderer.RenderModes");
	if (!renderModes.empty())
	{
		renderer->SetRenderModes(renderModes);
	}
	renderer->showGravityField = client.LookUpPrefBool("Renderer.GravityField", false);
	renderer->decorationsShown = client.LookUpPrefBool("Renderer.Decorations", true);
	edgeMode = client.LookUpPrefInteger("Simulation.EdgeMode", 0);
	simulation->SetEdgeMode(edgeMode);
	decoSpace = client.LookUpPrefInteger("Simulation.DecoSpace", 0);
	simulation->SetDecoSpace(decoSpace);
	// Gravity is started here and not through SetNewtonianGravity, so no info tip appears while
	// the model is being built.
	if (client.LookUpPrefInteger("Simulation.NewtonianGravity", 0))
	{
		simulation->gravity->start_grav_async();
	}
	simulation->aheatEnable = client.LookUpPrefInteger("Simulation.AmbientHeat", 0);
	simulation->prettyVuzidos = client.LookUpPrefInteger("Simulation.PrettyVuzido", 0);

	// Loaded before BuildMenus, so the favourites are known when the menus are made.
	FavoriteList::Instance().LoadFavoritesFromPrefs();
	User signedIn = client.GetSignedInUser();
	// A UserID of 0 means that nobody is signed in, and currentUser keeps its default.
	if (signedIn.UserID)
	{
		currentUser = signedIn;
	}
	BuildMenus();

	// BuildBrushList follows at once, so the shape setting has to be read before it.
	perfectCircle = client.LookUpPrefBool("PerfectCircleBrush", true);
	BuildBrushList();

	// Comes after BuildMenus because it also copies the colour into the tools of the decoration
	// menu.
	SetColourSelectorColour(ui::Colour(DecorationChannel(client, "Decoration.Red", 200),
		DecorationChannel(client, "Decoration.Green", 100), DecorationChannel(client, "Decoration.Blue", 50),
		DecorationChannel(client, "Decoration.Alpha", 255)));
	colourPresets = {
		ui::Colour(255, 255, 255, 255),
		ui::Colour(0, 255, 255, 255),
		ui::Colour(255, 0, 255, 255),
		ui::Colour(255, 255, 0, 255),
		ui::Colour(255, 0, 0, 255),
		ui::Colour(0, 255, 0, 255),
		ui::Colour(0, 0, 255, 255),
		ui::Colour(0, 0, 0, 255),
	};

	// Compared as unsigned: a negative limit is a huge one.
	double storedLimit = client.LookUpPrefNumber("Simulation.UndoHistoryLimit", 5);
	// The range is tested on the double, since converting a negative or too large double to
	// unsigned is undefined. A stored -1 gives the maximum, and 5.7 is cut to 5.
	undoHistoryLimit = storedLimit < 0 || storedLimit > UNDO_HISTORY_MAXIMUM ? UNDO_HISTORY_MAXIMUM : unsigned(storedLimit);
	undoHistoryByteLimit = uint64_t(client.LookUpPrefNumber("Simulation.UndoHistoryBytes",
		double(DEFAULT_UNDO_HISTORY_BYTES)));
	mouseClickRequired = client.LookUpPrefBool("MouseClickRequired", false);
	includePressure = client.LookUpPrefBool("Simulation.IncludePressure", true);
}

GameModel::~GameModel()
{
	// Must run first: it reads the renderer and the simulation, which are deleted further down.
	StorePreferences();
	FavoriteList::Instance().SaveFavoritesToPrefs();
	DeleteMenus();
	for (Brush *brush : brushList)
	{
		delete brush;
	}
	delete simulation;
	delete renderer;
	// The saves, the clipboard and the redo snapshot may be null, and deleting a null pointer does
	// nothing.
	delete placeSave;
	delete clipboard;
	delete currentSave;
	delete currentFile;
	delete redoHistory;
}

void GameModel::StorePreferences() const
{
	Client &client = Client::Instance();
	client.StorePref("Renderer.ColourMode", renderer->GetColourMode());
	client.StorePrefArray("Renderer.DisplayModes", ModeList(renderer->GetDisplayModes()));
	client.StorePrefArray("Renderer.RenderModes", ModeList(renderer->GetRenderModes()));
	client.StorePref("Renderer.GravityField", renderer->showGravityField);
	client.StorePref("Renderer.Decorations", bool(renderer->decorationsShown));
	client.StorePref("Renderer.DebugMode", renderer->debugMode);
	client.StorePref("Simulation.EdgeMode", edgeMode);
	// Read from the objects themselves where they hold the live value, so changes made without
	// going through the model are stored too.
	client.StorePref("Simulation.NewtonianGravity", simulation->gravity->IsEnabled());
	client.StorePref("Simulation.AmbientHeat", simulation->aheatEnable);
	client.StorePref("Simulation.PrettyVuzido", simulation->prettyVuzidos);
	client.StorePref("Simulation.DecoSpace", simulation->decoSpace);
	client.StorePref("Decoration.Red", int(colour.Red));
	client.StorePref("Decoration.Green", int(colour.Green));
	client.StorePref("Decoration.Blue", int(colour.Blue));
	client.StorePref("Decoration.Alpha", int(colour.Alpha));
	client.StorePref("Simulation.UndoHistoryLimit", undoHistoryLimit);
	client.StorePref("MouseClickRequired", mouseClickRequired);
	client.StorePref("Simulation.IncludePressure", includePressure);
}

// Registers a view and at once replays the current state to it, so it need not wait for the first
// change. The pointer is stored as given, so the view has to stay alive as long as notifications
// are sent.
void GameModel::AddObserver(GameView *observer)
{
	observers.push_back(observer);
	observer->NotifySimulationChanged(this);
	observer->NotifyRendererChanged(this);
	observer->NotifyPausedChanged(this);
	observer->NotifySaveChanged(this);
	observer->NotifyBrushChanged(this);
	observer->NotifyMenuListChanged(this);
	observer->NotifyToolListChanged(this);
	observer->NotifyUserChanged(this);
	observer->NotifyZoomChanged(this);
	observer->NotifyColourSelectorVisibilityChanged(this);
	observer->NotifyColourSelectorColourChanged(this);
	observer->NotifyColourPresetsChanged(this);
	observer->NotifyColourActivePresetChanged(this);
	observer->NotifyQuickOptionsChanged(this);
	observer->NotifyLastToolChanged(this);
	// Runs after NotifyQuickOptionsChanged, so that listeners which the view adds there receive
	// the current values.
	UpdateQuickOptions();
}

void GameModel::BuildQuickOptionMenu(GameController *controller)
{
	// The model owns the options. The old ones are deleted before the list is replaced, so
	// pointers to them must not be used afterwards.
	for (QuickOption *option : quickOptions)
	{
		delete option;
	}
	quickOptions = {
		new SandEffectOption(this),
		new DrawGravOption(this),
		new DecorationsOption(this),
		new NGravityOption(this),
		new AHeatOption(this),
		new ConsoleShowOption(this, controller),
	};
	// Views learn of the new options first; the values then reach the listeners attached to them.
	notifyQuickOptionsChanged();
	UpdateQuickOptions();
}

void GameModel::UpdateQuickOptions()
{
	for (QuickOption *option : quickOptions)
	{
		for (QuickOptionListener *listener : option->GetListeners())
		{
			listener->OnValueChanged(option);
		}
	}
}

// Sets the pause state and, when unpausing in the middle of a stepped frame, first completes that
// frame so that the remaining particles are not skipped.
void GameModel::SetPaused(bool pause)
{
	// A debugNextParticle of 1 or more means that a frame has been partly updated. With 120, the
	// particles from 120 to the end are updated and the frame is closed before normal running
	// resumes.
	if (!pause && simulation->debugNextParticle >= 1)
	{
		// Built before the counter is reset to 0, since the message quotes it.
		String message = String::Build("Updated particles from #", simulation->debugNextParticle,
			" to end due to unpause");
		simulation->UpdateParticles(simulation->debugNextParticle, MAX_PARTICLES);
		simulation->EndFrame();
		simulation->debugNextParticle = 0;
		Log(message, false);
	}
	simulation->paused = pause;
	notifyPausedChanged();
}

bool GameModel::GetPaused() const
{
	return simulation->paused != 0;
}

void GameModel::SetDebugStepping(bool stepping)
{
	// Changing the mode in either direction pauses a running simulation, so a caller that wants to
	// unpause has to call SetPaused afterwards.
	if (!GetPaused())
	{
		SetPaused(true);
	}
	simulation->debugStepMode = stepping;
	notifyPausedChanged();
}

bool GameModel::GetDebugStepping() const
{
	return simulation->debugStepMode != 0;
}

void GameModel::FrameStep(int frames)
{
	// Adds to the count, so several requests made before the frames run are summed and none is
	// lost.
	simulation->framerender += frames;
}

void GameModel::SetDecoration(bool decoration)
{
	// An unchanged state returns early, so no info tip appears for a setting that was already in
	// force.
	if (bool(renderer->decorationsShown) == decoration)
	{
		return;
	}
	renderer->decorationsShown = decoration;
	UpdateQuickOptions();
	SetInfoTip(decoration ? String("Decorations Layer: On") : String("Decorations Layer: Off"));
}

bool GameModel::GetDecoration() const
{
	return renderer->decorationsShown != 0;
}

void GameModel::SetNewtonianGravity(bool newtonianGravity)
{
	if (newtonianGravity)
	{
		simulation->gravity->start_grav_async();
	}
	else
	{
		simulation->gravity->stop_grav_async();
	}
	SetInfoTip(newtonianGravity ? String("Newtonian Gravity: On") : String("Newtonian Gravity: Off"));
	UpdateQuickOptions();
}

bool GameModel::GetNewtonianGravity() const
{
	// Asks the gravity object and keeps no flag of its own, so the answer also holds when gravity
	// was started elsewhere.
	return simulation->gravity->IsEnabled();
}

void GameModel::SetAHeatEnable(bool ambientHeat)
{
	simulation->aheatEnable = ambientHeat;
	UpdateQuickOptions();
	SetInfoTip(ambientHeat ? String("Ambient Heat: On") : String("Ambient Heat: Off"));
}

bool GameModel::GetAHeatEnable() const
{
	return simulation->aheatEnable != 0;
}

void GameModel::SetGravityGrid(bool gravityGrid)
{
	renderer->showGravityField = gravityGrid;
	SetInfoTip(gravityGrid ? String("Gravity Grid: On") : String("Gravity Grid: Off"));
}

bool GameModel::GetGravityGrid() const
{
	return renderer->showGravityField;
}

void GameModel::SetEdgeMode(int mode)
{
	edgeMode = mode;
	simulation->SetEdgeMode(mode);
}

void GameModel::SetDecoSpace(int space)
{
	simulation->SetDecoSpace(space);
	// Read back from the simulation, so the model's copy matches what was really stored there.
	decoSpace = simulation->decoSpace;
}

void GameModel::SetPerfectCircle(bool perfect)
{
	if (perfect == perfectCircle)
	{
		return;
	}
	perfectCircle = perfect;
	// The brushes are built for one circle style, so a new style needs a new list. The early
	// return above avoids that work when nothing changes.
	BuildBrushList();
}

void GameModel::SetZoomEnabled(bool enabled)
{
	// The zoom state lives in the renderer and the model has no copy. Each zoom setter notifies
	// separately, so changing position and window means two notifications.
	renderer->zoomEnabled = enabled;
	notifyZoomChanged();
}

bool GameModel::GetZoomEnabled() const
{
	return renderer->zoomEnabled;
}

void GameModel::SetZoomPosition(ui::Point position)
{
	renderer->zoomScopeX = position.X;
	renderer->zoomScopeY = position.Y;
	notifyZoomChanged();
}

ui::Point GameModel::GetZoomPosition() const
{
	return ui::Point(renderer->zoomScopeX, renderer->zoomScopeY);
}

void GameModel::SetZoomWindowPosition(ui::Point position)
{
	renderer->zoomWindowX = position.X;
	renderer->zoomWindowY = position.Y;
	notifyZoomChanged();
}

ui::Point GameModel::GetZoomWindowPosition() const
{
	return ui::Point(renderer->zoomWindowX, renderer->zoomWindowY);
}

void GameModel::SetZoomSize(int size)
{
	renderer->zoomScopeSize = size;
	notifyZoomChanged();
}

int GameModel::GetZoomSize() const
{
	return renderer->zoomScopeSize;
}

void GameModel::SetZoomFactor(int factor)
{
	renderer->zoomFactor = factor;
	notifyZoomChanged();
}

int GameModel::GetZoomFactor() const
{
	return renderer->zoomFactor;
}

bool GameModel::MouseInZoom(ui::Point position) const
{
	if (!renderer->zoomEnabled)
	{
		return false;
	}
	// The window's side on screen: a scope of 32 at factor 8 covers 256 pixels.
	int extent = renderer->zoomScopeSize * renderer->zoomFactor;
	return position.X >= renderer->zoomWindowX && position.X <= renderer->zoomWindowX + extent &&
		position.Y >= renderer->zoomWindowY && position.Y <= renderer->zoomWindowY + extent;
}

ui::Point GameModel::AdjustZoomCoords(ui::Point position) const
{
	// Points outside the window, and all points while zoom is off, come back unchanged.
	if (!MouseInZoom(position))
	{
		return position;
	}
	// Undoes the magnification: with the window at X 0, factor 8 and the scope at 100, X 20 gives
	// 20 / 8 = 2 and so field position 102. The factor must not be 0.
	return ui::Point((position.X - renderer->zoomWindowX) / renderer->zoomFactor + renderer->zoomScopeX,
		(position.Y - renderer->zoomWindowY) / renderer->zoomFactor + renderer->zoomScopeY);
}

void GameModel::SetColourSelectorColour(ui::Colour newColour)
{
	colour = newColour;
	// Before the menus exist there is nothing to update, and the index would be out of range.
	if (menuList.size() > MENU_DECORATION)
	{
		for (Tool *tool : menuList[MENU_DECORATION]->GetToolList())
		{
			auto *decorationTool = dynamic_cast<DecorationTool *>(tool);
			// The menu may hold other kinds of tools, which have no colour to set.
			if (!decorationTool)
			{
				continue;
			}
			decorationTool->Red = colour.Red;
			decorationTool->Green = colour.Green;
			decorationTool->Blue = colour.Blue;
			decorationTool->Alpha = colour.Alpha;
		}
	}
	notifyColourSelectorColourChanged();
}

void GameModel::SetColourSelectorVisibility(bool visible)
{
	if (colourSelector == visible)
	{
		return;
	}
	colourSelector = visible;
	notifyColourSelectorVisibilityChanged();
}

void GameModel::SetActiveColourPreset(unsigned index)
{
	// The active preset is stored as index + 1, so that 0 can mean none. Choosing index 2 stores
	// 3; choosing 2 again finds 3 - 1 equal and puts the decoration tool into the left slot.
	if (activeColourPreset - 1 == int(index))
	{
		(*activeTools)[0] = GetToolFromIdentifier("DEFAULT_DECOR_SET");
		notifyActiveToolsChanged();
	}
	else
	{
		activeColourPreset = int(index) + 1;
	}
	notifyColourActivePresetChanged();
}

void GameModel::SetPresetColour(ui::Colour newColour)
{
	// With no active preset, or one beyond the list, the colour has nowhere to go and is dropped.
	if (activeColourPreset <= 0 || activeColourPreset > int(colourPresets.size()))
	{
		return;
	}
	colourPresets[activeColourPreset - 1] = newColour;
	notifyColourPresetsChanged();
}

void GameModel::SetUser(User user)
{
	currentUser = std::move(user);
	notifyUserChanged();
}

void GameModel::Log(String message, bool printToStdout)
{
	// The newest line is at the front, so the oldest is dropped from the back. One removal is
	// enough, as each call adds one line.
	consoleLog.push_front(message);
	if (consoleLog.size() > LOG_LINES)
	{
		consoleLog.pop_back();
	}
	notifyLogChanged(message);
	if (printToStdout)
	{
		std::cout << message.EncodeUtf8() << std::endl;
	}
}

// The model takes ownership; RemoveNotification deletes the object.
void GameModel::AddNotification(Notification *notification)
{
	notifications.push_back(notification);
	notifyNotificationsChanged();
}

void GameModel::RemoveNotification(Notification *notification)
{
	auto found = std::find(notifications.begin(), notifications.end(), notification);
	// A pointer that is not in the list is left alone and not deleted. After a match the caller's
	// pointer is no longer valid.
	if (found != notifications.end())
	{
		delete *found;
		notifications.erase(found);
	}
	notifyNotificationsChanged();
}

void GameModel::SetInfoTip(String tip)
{
	infoTip = std::move(tip);
	// Sent even if the text is the same as before, so a repeated action can show its tip again.
	notifyInfoTipChanged();
}

void GameModel::SetToolTip(String tip)
{
	toolTip = std::move(tip);
	notifyToolTipChanged();
}

// Calls one member function of GameView on every observer, with the model as first argument. A
// handler must not add observers, because growing the list can invalidate the loop over it.
template<class Handler, class... Arguments>
void GameModel::NotifyObservers(Handler handler, Arguments &&...arguments)
{
	// The arguments are passed on by name and not forwarded: with several observers, a forwarded
	// string could be moved into the first handler and reach the next one empty.
	for (GameView *observer : observers)
	{
		(observer->*handler)(this, arguments...);
	}
}

void GameModel::notifyNotificationsChanged()
{
	NotifyObservers(&GameView::NotifyNotificationsChanged);
}

void GameModel::notifyColourPresetsChanged()
{
	NotifyObservers(&GameView::NotifyColourPresetsChanged);
}

void GameModel::notifyColourActivePresetChanged()
{
	NotifyObservers(&GameView::NotifyColourActivePresetChanged);
}

void GameModel::notifyColourSelectorColourChanged()
{
	NotifyObservers(&GameView::NotifyColourSelectorColourChanged);
}

void GameModel::notifyColourSelectorVisibilityChanged()
{
	NotifyObservers(&GameView::NotifyColourSelectorVisibilityChanged);
}

void GameModel::notifyRendererChanged()
{
	NotifyObservers(&GameView::NotifyRendererChanged);
}

void GameModel::notifySaveChanged()
{
	NotifyObservers(&GameView::NotifySaveChanged);
}

void GameModel::notifySimulationChanged()
{
	NotifyObservers(&GameView::NotifySimulationChanged);
}

void GameModel::notifyPausedChanged()
{
	NotifyObservers(&GameView::NotifyPausedChanged);
}

void GameModel::notifyBrushChanged()
{
	NotifyObservers(&GameView::NotifyBrushChanged);
}

void GameModel::notifyMenuListChanged()
{
	NotifyObservers(&GameView::NotifyMenuListChanged);
}

void GameModel::notifyToolListChanged()
{
	NotifyObservers(&GameView::NotifyToolListChanged);
}

// Concerns which tool sits in which slot; a change in the set of tools on offer goes out through
// notifyToolListChanged.
void GameModel::notifyActiveToolsChanged()
{
	NotifyObservers(&GameView::NotifyActiveToolsChanged);
}

void GameModel::notifyUserChanged()
{
	NotifyObservers(&GameView::NotifyUserChanged);
}

void GameModel::notifyZoomChanged()
{
	NotifyObservers(&GameView::NotifyZoomChanged);
}

void GameModel::notifyPlaceSaveChanged()
{
	NotifyObservers(&GameView::NotifyPlaceSaveChanged);
}

// Passes the new line along, so views can append it without reading the whole log again.
void GameModel::notifyLogChanged(String entry)
{
	NotifyObservers(&GameView::NotifyLogChanged, entry);
}

void GameModel::notifyInfoTipChanged()
{
	NotifyObservers(&GameView::NotifyInfoTipChanged);
}

void GameModel::notifyToolTipChanged()
{
	NotifyObservers(&GameView::NotifyToolTipChanged);
}

// Says that the list of options was replaced. A changed value of an existing option goes to its
// listeners through UpdateQuickOptions instead.
void GameModel::notifyQuickOptionsChanged()
{
	NotifyObservers(&GameView::NotifyQuickOptionsChanged);
}

void GameModel::notifyLastToolChanged()
{
	NotifyObservers(&GameView::NotifyLastToolChanged);
}

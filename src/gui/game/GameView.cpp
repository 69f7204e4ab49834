// The game view's window: the fixed buttons of the bottom row and the right-hand column, and the notifications
// that only take the model's state in.
#include "gui/game/GameView.h"

#include "client/Client.h"
#include "graphics/PixelBuffer.h"
#include "graphics/Renderer.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "gui/game/SplitButton.h"
#include "gui/game/Tool.h"
#include "gui/game/ToolButton.h"
#include "simulation/SaveRenderer.h"
#include "simulation/Simulation.h"

namespace
{
constexpr int BUTTON_HEIGHT = 15;
// The bottom row lies this far above the window's lower edge.
constexpr int BOTTOM_ROW_OFFSET = 16;
constexpr int SCROLL_BAR_Y = 405;
constexpr int SCROLL_BAR_HEIGHT = 2;
constexpr int FIELD_WIDTH = 612;
// The width at which a split button divides into its left and right parts, each with its own
// action.
constexpr int SPLIT_POSITION = 19;
constexpr int COLUMN_X = 613;
constexpr int ELEMENT_SEARCH_Y = 392;
constexpr char32_t SEARCH_GLYPH = 0xE065;
const ui::Point COLOUR_PICKER_POSITION(298, 385);
const ui::Point COLOUR_PICKER_SIZE(16, 16);
// The value of selectMode while a save is being placed; 0 means that no selection is under way.
constexpr int PLACING_SAVE = 4;

// Builds a button without text at the common height. It isn't added to the window, so the caller
// must do that.
ui::Button *IconButton(int x, int y, int width, Icon icon, String toolTip)
{
	auto *button = new ui::Button(ui::Point(x, y), ui::Point(width, BUTTON_HEIGHT), String(), std::move(toolTip));
	button->SetIcon(icon);
	return button;
}

// The icon sits a little further right (and, for the vote buttons, up or down) than a button would place it.
void ShiftMargins(ui::Button *button, int top, int bottom)
{
	button->style.margin.Left += 2;
	button->style.margin.Top += top;
	button->style.margin.Bottom += bottom;
	// Writing to the style fields runs no code of the button, so the same icon is set again after
	// the margins have changed.
	button->SetIcon(button->style.icon);
}

// Fills the first two callbacks and leaves the third empty. Without altAction the second is empty
// as well.
void Act(ui::Button *button, std::function<void()> action, std::function<void()> altAction = {})
{
	button->SetActionCallback({ std::move(action), std::move(altAction), {} });
}
}

// The buttons' actions read the controller only when clicked, so it need not be set yet. The
// renderer arrives later, through NotifyRendererChanged.
GameView::GameView() : ui::Window(ui::Point(0, 0), ui::Point(WIDTH, HEIGHT))
{
	wavelengthGfx = Client::Instance().LookUpPrefUInteger("Renderer.WavelengthGfxMode", 0);
	introTextMessage = BuildIntroText();
	CreateFixedButtons();
}

GameView::~GameView()
{
	// Presets and the colour picker aren't always part of the window. Those with a parent are left
	// to it, and the rest are deleted here.
	for (ToolButton *preset : colourPresets)
	{
		if (!preset->GetParentWindow())
		{
			delete preset;
		}
	}
	if (!colourPicker->GetParentWindow())
	{
		delete colourPicker;
	}
}

void GameView::CreateFixedButtons()
{
	CreateBottomRow();

	auto *elementSearch = new ui::Button(ui::Point(COLUMN_X, ELEMENT_SEARCH_Y), ui::Point(15, BUTTON_HEIGHT),
		String(1, SEARCH_GLYPH), "Search for elements");
	elementSearch->style.margin = ui::Border{ 0, 2, 3, 2 };
	// Setting the unchanged text again makes the button take up the margin written above.
	elementSearch->SetText(elementSearch->GetText());
	Act(elementSearch, [this] { c->OpenElementSearch(); });
	AddComponent(elementSearch);

	// Created but not added to the window here, which is why the destructor has to check for a
	// parent.
	colourPicker = new ui::Button(COLOUR_PICKER_POSITION, COLOUR_PICKER_SIZE, String(), "Pick Colour");
	Act(colourPicker, [this] { c->OpenColourPicker(); });
}

// Lays the row out from both ends: the left group has fixed positions, the right group counts back
// from WIDTH. Neighbours mostly leave one pixel free: reload covers 19 to 35 and the save button
// starts at 37.
void GameView::CreateBottomRow()
{
	int y = HEIGHT - BOTTOM_ROW_OFFSET;
	scrollBar = new ui::Button(ui::Point(0, SCROLL_BAR_Y), ui::Point(FIELD_WIDTH, SCROLL_BAR_HEIGHT), String(),
		String());
	// The hover and pressed borders are made equal to the normal one, so the bar doesn't react
	// visibly to the mouse.
	scrollBar->style.borderHover = scrollBar->style.borderNormal;
	scrollBar->style.borderPressed = scrollBar->style.borderNormal;
	AddComponent(scrollBar);

	searchButton = IconButton(1, y, 17, IconOpen, "Find & open a simulation. Hold Ctrl to load offline saves.");
	Act(searchButton, [this] { SearchAction(); });
	AddComponent(searchButton);

	reloadButton = IconButton(19, y, 17, IconReload, "Reload the simulation");
	ShiftMargins(reloadButton, 0, 0);
	// The main action reloads the simulation; the alternative one opens the save's preview.
	Act(reloadButton, [this] { c->ReloadSim(); }, [this] { c->OpenSavePreview(); });
	AddComponent(reloadButton);

	saveSimulationButton = new SplitButton(ui::Point(37, y), ui::Point(150, BUTTON_HEIGHT),
		"[untitled simulation]", String(), String(), SPLIT_POSITION);
	saveSimulationButton->style.horizontalAlign = 0;
	saveSimulationButton->SetIcon(IconSave);
	saveSimulationButton->SetLeftAction([this] { SaveLeftAction(); });
	saveSimulationButton->SetRightAction([this] { SaveRightAction(); });
	AddComponent(saveSimulationButton);

	upVoteButton = IconButton(188, y, 39, IconVoteUp, "Like this save");
	ShiftMargins(upVoteButton, 2, 0);
	Act(upVoteButton, [this] { c->Vote(1); });
	AddComponent(upVoteButton);

	// The up button spans 188 to 226 and this one starts at 226, so the two share one column of
	// pixels and look joined.
	downVoteButton = IconButton(226, y, 15, IconVoteDown, "Dislike this save");
	ShiftMargins(downVoteButton, 0, 2);
	Act(downVoteButton, [this] { c->Vote(-1); });
	AddComponent(downVoteButton);

	tagSimulationButton = new ui::Button(ui::Point(242, y), ui::Point(227, BUTTON_HEIGHT), "[no tags set]",
		"Add simulation tags");
	tagSimulationButton->style.horizontalAlign = 0;
	tagSimulationButton->SetIcon(IconTag);
	Act(tagSimulationButton, [this] { c->OpenTags(); });
	AddComponent(tagSimulationButton);

	clearSimButton = IconButton(WIDTH - 159, y, 17, IconNew, "Erase everything");
	ShiftMargins(clearSimButton, 0, 0);
	Act(clearSimButton, [this] { c->ClearSim(); });
	AddComponent(clearSimButton);

	loginButton = new SplitButton(ui::Point(WIDTH - 141, y), ui::Point(92, BUTTON_HEIGHT), "[sign in]",
		"Sign into simulation server", "Edit Profile", SPLIT_POSITION);
	loginButton->style.horizontalAlign = 0;
	loginButton->SetIcon(IconLogin);
	loginButton->SetLeftAction([this] { c->OpenLogin(); });
	loginButton->SetRightAction([this] { c->OpenProfile(); });
	AddComponent(loginButton);

	simulationOptionButton = IconButton(WIDTH - 48, y, 15, IconSimSettings, "Simulation options");
	ShiftMargins(simulationOptionButton, 0, 0);
	Act(simulationOptionButton, [this] { c->OpenOptions(); });
	AddComponent(simulationOptionButton);

	displayModeButton = IconButton(WIDTH - 32, y, 15, IconRenderSettings, "Renderer options");
	ShiftMargins(displayModeButton, 0, 0);
	Act(displayModeButton, [this] { c->OpenRenderOptions(); });
	AddComponent(displayModeButton);

	pauseButton = IconButton(WIDTH - 16, y, 15, IconPause, "Pause/Resume the simulation");
	pauseButton->SetTogglable(true);
	// Sends the button's own toggle state to the controller. NotifyPausedChanged later sets the
	// button from the model, so the two agree even if the pause changes elsewhere.
	Act(pauseButton, [this] { c->SetPaused(pauseButton->GetToggleState()); });
	AddComponent(pauseButton);
}

// Before the renderer is known, only the view's own flag is set.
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
	// The renderer belongs to the model. NotifyPlaceSaveChanged uses this pointer without a check,
	// so this notification must come before a save is placed.
	ren = sender->GetRenderer();
}

// The view keeps no pointer to the simulation; NotifyPausedChanged, for one, asks the model for
// it.
void GameView::NotifySimulationChanged(GameModel *)
{
}

void GameView::NotifyPausedChanged(GameModel *sender)
{
	// While frames are being stepped, framerender is non-zero and the button shows as running
	// although the model is paused.
	pauseButton->SetToggleState(sender->GetPaused() && !sender->GetSimulation()->framerender);
}

void GameView::NotifyBrushChanged(GameModel *sender)
{
	// The brush stays the model's. Rebuilding the brush list deletes it, so the pointer has to be
	// replaced at every notification.
	activeBrush = sender->GetBrush();
}

void GameView::NotifyLastToolChanged(GameModel *sender)
{
	Tool *tool = sender->GetLastTool();
	// With no last tool, both flags keep their previous values.
	if (!tool)
	{
		return;
	}
	wallBrush = tool->blocky;
	// Goes by the identifier's prefix, so the wind tool, DEFAULT_UI_WIND, doesn't count although
	// it is in the same menu.
	toolBrush = tool->GetIdentifier().starts_with("DEFAULT_TOOL_");
}

// The view reads the model's zoom state wherever it needs it.
void GameView::NotifyZoomChanged(GameModel *)
{
}

void GameView::NotifyPlaceSaveChanged(GameModel *sender)
{
	// The old thumbnail and offset go first in every case, so nothing of the previous save remains
	// when placing ends or another save takes over.
	placeSaveThumb.reset();
	placeSaveOffset = ui::Point(0, 0);
	GameSave *save = sender->GetPlaceSave();
	if (!save)
	{
		selectMode = 0;
		return;
	}
	// The thumbnail renderer is shared, so it takes over the view's display modes before drawing,
	// to match what the field shows.
	SaveRenderer::Instance().CopyModes(*ren);
	placeSaveThumb = SaveRenderer::Instance().Render(save, true, true);
	selectMode = PLACING_SAVE;
	// Placement starts at the mouse's present position, without waiting for it to move.
	selectPoint2 = mousePosition;
}

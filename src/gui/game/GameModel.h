// GameModel: the state of the game screen. It owns the simulation and the renderer, the menus and tools, the
// brushes, the toolsets, the current save and file, the place save and clipboard, the log, the tips and the
// undo history's snapshots in store, and tells every registered view of each change.
#pragma once

#include "client/User.h"
#include "common/Colour.h"
#include "common/Point.h"
#include "common/String.h"

#include <json/json.h>

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

class Brush;
class GameController;
class GameSave;
class GameView;
class Menu;
class Notification;
class QuickOption;
class Renderer;
class SaveFile;
class SaveInfo;
class Simulation;
class Snapshot;
class Tool;

class GameModel
{
public:
	static constexpr int MENU_COUNT = 16;
	static constexpr int LOG_LINES = 100;
	static constexpr unsigned UNDO_HISTORY_MAXIMUM = 200;
	// The menus with a role of their own.
	static constexpr int MENU_WALLS = 0;
	static constexpr int MENU_VUZIDOS = 8;
	static constexpr int MENU_LIFE = 12;
	static constexpr int MENU_TOOLS = 13;
	static constexpr int MENU_FAVORITES = 14;
	static constexpr int MENU_DECORATION = 15;
	using Toolset = std::array<Tool *, 4>;

	// Needs the engine, whose drawing surface the renderer draws into.
	GameModel();
	// Stores the preferences and the favourites, then releases what the model owns.
	~GameModel();
	GameModel(const GameModel &) = delete;
	GameModel &operator=(const GameModel &) = delete;

	// Observers: registering replays fifteen notifications to the new view.
	void AddObserver(GameView *observer);

	Simulation *GetSimulation() const
	{
		return simulation;
	}
	Renderer *GetRenderer() const
	{
		return renderer;
	}

	// Quick options
	void BuildQuickOptionMenu(GameController *controller);
	std::vector<QuickOption *> GetQuickOptions() const
	{
		return quickOptions;
	}
	void UpdateQuickOptions();

	// Simulation switches
	void SetPaused(bool pause);
	bool GetPaused() const;
	void SetDebugStepping(bool stepping);
	bool GetDebugStepping() const;
	void FrameStep(int frames);
	void SetDecoration(bool decoration);
	bool GetDecoration() const;
	void SetNewtonianGravity(bool newtonianGravity);
	bool GetNewtonianGravity() const;
	void SetAHeatEnable(bool ambientHeat);
	bool GetAHeatEnable() const;
	void SetGravityGrid(bool gravityGrid);
	bool GetGravityGrid() const;
	void SetEdgeMode(int mode);
	int GetEdgeMode() const
	{
		return edgeMode;
	}
	void SetDecoSpace(int space);
	int GetDecoSpace() const
	{
		return decoSpace;
	}

	// Preferences the options screen changes
	void SetMouseClickRequired(bool required)
	{
		mouseClickRequired = required;
	}
	bool GetMouseClickRequired() const
	{
		return mouseClickRequired;
	}
	void SetIncludePressure(bool include)
	{
		includePressure = include;
	}
	bool GetIncludePressure() const
	{
		return includePressure;
	}
	void SetPerfectCircle(bool perfect);
	bool GetPerfectCircle() const
	{
		return perfectCircle;
	}

	// Zoom
	void SetZoomEnabled(bool enabled);
	bool GetZoomEnabled() const;
	void SetZoomPosition(ui::Point position);
	ui::Point GetZoomPosition() const;
	void SetZoomWindowPosition(ui::Point position);
	ui::Point GetZoomWindowPosition() const;
	void SetZoomSize(int size);
	int GetZoomSize() const;
	void SetZoomFactor(int factor);
	int GetZoomFactor() const;
	bool MouseInZoom(ui::Point position) const;
	ui::Point AdjustZoomCoords(ui::Point position) const;

	// Decoration colour and presets
	void SetColourSelectorColour(ui::Colour colour);
	ui::Colour GetColourSelectorColour() const
	{
		return colour;
	}
	void SetColourSelectorVisibility(bool visible);
	bool GetColourSelectorVisibility() const
	{
		return colourSelector;
	}
	std::vector<ui::Colour> GetColourPresets() const
	{
		return colourPresets;
	}
	void SetActiveColourPreset(unsigned index);
	// -1 when none is active.
	int GetActiveColourPreset() const
	{
		return activeColourPreset - 1;
	}
	void SetPresetColour(ui::Colour newColour);

	void SetToolStrength(float strength)
	{
		toolStrength = strength;
	}
	float GetToolStrength() const
	{
		return toolStrength;
	}

	// Menus, tools and toolsets
	void BuildMenus();
	void BuildFavoritesMenu();
	std::vector<Menu *> GetMenuList() const
	{
		return menuList;
	}
	std::vector<Tool *> GetToolList() const
	{
		return toolList;
	}
	void SetActiveMenu(int menu);
	int GetActiveMenu() const
	{
		return activeMenu;
	}
	Tool *GetToolFromIdentifier(const ByteString &identifier) const;
	Tool *GetElementTool(int elementID) const;
	std::vector<Tool *> GetExtraElementTools() const
	{
		return extraElementTools;
	}
	Tool *GetActiveTool(int slot) const
	{
		return (*activeTools)[slot];
	}
	void SetActiveTool(int slot, Tool *tool);
	void UseRegularToolset();
	bool UsingConfigurationToolset() const
	{
		return activeTools == &configToolset;
	}
	Tool *GetLastTool() const
	{
		return lastTool;
	}
	void SetLastTool(Tool *tool);

	// Brushes
	void BuildBrushList();
	Brush *GetBrush() const
	{
		return brushList[currentBrush];
	}
	std::vector<Brush *> GetBrushList() const
	{
		return brushList;
	}
	unsigned GetBrushID() const
	{
		return currentBrush;
	}
	void SetBrushID(unsigned id);

	// Saves
	void SetSave(SaveInfo *save, bool invertIncludePressure);
	void SetSaveFile(SaveFile *file, bool invertIncludePressure);
	SaveInfo *GetSave() const
	{
		return currentSave;
	}
	SaveFile *GetSaveFile() const
	{
		return currentFile;
	}
	void ClearSimulation();
	// Leaves the field as it was when saving or reading back fails.
	void ReloadParticleOrder();
	void SetHasUnsavedChanges(bool unsaved)
	{
		hasUnsavedChanges = unsaved;
	}
	bool GetHasUnsavedChanges() const
	{
		return hasUnsavedChanges;
	}

	// Place save and clipboard
	void SetPlaceSave(GameSave *save);
	GameSave *GetPlaceSave() const
	{
		return placeSave;
	}
	// Takes ownership.
	void SetClipboard(GameSave *save);
	GameSave *GetClipboard() const
	{
		return clipboard;
	}

	// Undo history storage; the controller takes and drops the snapshots.
	std::deque<Snapshot *> GetHistory() const
	{
		return history;
	}
	void SetHistory(std::deque<Snapshot *> newHistory)
	{
		history = std::move(newHistory);
	}
	unsigned GetHistoryPosition() const
	{
		return historyPosition;
	}
	void SetHistoryPosition(unsigned position)
	{
		historyPosition = position;
	}
	Snapshot *GetRedoHistory() const
	{
		return redoHistory;
	}
	void SetRedoHistory(Snapshot *snapshot)
	{
		redoHistory = snapshot;
	}
	unsigned GetUndoHistoryLimit() const
	{
		return undoHistoryLimit;
	}
	void SetUndoHistoryLimit(unsigned limit)
	{
		undoHistoryLimit = limit;
	}
	// The most memory the history's snapshots may take together, in bytes.
	uint64_t GetUndoHistoryByteLimit() const
	{
		return undoHistoryByteLimit;
	}
	void SetUndoHistoryByteLimit(uint64_t limit)
	{
		undoHistoryByteLimit = limit;
	}

	// User and votes
	void SetUser(User user);
	User GetUser() const
	{
		return currentUser;
	}
	// Throws GameModelException when the server refuses the vote.
	void SetVote(int direction);

	// Log, notifications and tips
	void Log(String message, bool printToStdout);
	std::deque<String> GetLog() const
	{
		return consoleLog;
	}
	// Takes ownership.
	void AddNotification(Notification *notification);
	void RemoveNotification(Notification *notification);
	std::vector<Notification *> GetNotifications() const
	{
		return notifications;
	}
	void SetInfoTip(String tip);
	String GetInfoTip() const
	{
		return infoTip;
	}
	void SetToolTip(String tip);
	String GetToolTip() const
	{
		return toolTip;
	}

private:
	void ReadPreferences();
	void StorePreferences() const;
	void DeleteMenus();
	void AddElementTools();
	void AddLifeTools();
	void AddWallTools();
	void AddSimulationTools();
	void AddInterfaceTools();
	void AddDecorationTools();
	void FillToolsets(const std::array<ByteString, 4> &regularIdentifiers);
	// Applies a loaded save's settings and particles; 0 when the simulation loaded it.
	int ApplySave(GameSave *save, bool invertIncludePressure, bool forceGravity);
	void ClearField();
	void FillAuthorship(const SaveInfo &save, Json::Value &authors) const;

	template<class Handler, class... Arguments>
	void NotifyObservers(Handler handler, Arguments &&...arguments);
	void notifyNotificationsChanged();
	void notifyColourPresetsChanged();
	void notifyColourActivePresetChanged();
	void notifyColourSelectorColourChanged();
	void notifyColourSelectorVisibilityChanged();
	void notifyRendererChanged();
	void notifySaveChanged();
	void notifySimulationChanged();
	void notifyPausedChanged();
	void notifyBrushChanged();
	void notifyMenuListChanged();
	void notifyToolListChanged();
	void notifyActiveToolsChanged();
	void notifyUserChanged();
	void notifyZoomChanged();
	void notifyPlaceSaveChanged();
	void notifyLogChanged(String entry);
	void notifyInfoTipChanged();
	void notifyToolTipChanged();
	void notifyQuickOptionsChanged();
	void notifyLastToolChanged();

	std::vector<Notification *> notifications;
	GameSave *clipboard = nullptr;
	GameSave *placeSave = nullptr;
	std::deque<String> consoleLog;
	std::vector<GameView *> observers;
	std::vector<Tool *> toolList;
	std::vector<Tool *> elementTools;
	std::vector<Tool *> extraElementTools;
	Simulation *simulation = nullptr;
	Renderer *renderer = nullptr;
	std::vector<Menu *> menuList;
	std::vector<QuickOption *> quickOptions;
	int activeMenu = -1;
	unsigned currentBrush = 0;
	std::vector<Brush *> brushList;
	SaveInfo *currentSave = nullptr;
	SaveFile *currentFile = nullptr;
	Tool *lastTool = nullptr;
	Toolset *activeTools = nullptr;
	Toolset decoToolset = {};
	Toolset regularToolset = {};
	Toolset configToolset = {};
	User currentUser;
	float toolStrength = 1.0f;
	std::deque<Snapshot *> history;
	bool hasUnsavedChanges = false;
	Snapshot *redoHistory = nullptr;
	unsigned historyPosition = 0;
	unsigned undoHistoryLimit = 5;
	uint64_t undoHistoryByteLimit = 0;
	bool mouseClickRequired = false;
	bool includePressure = true;
	bool perfectCircle = true;
	int activeColourPreset = 0;
	std::vector<ui::Colour> colourPresets;
	bool colourSelector = false;
	ui::Colour colour = ui::Colour(255, 0, 0, 255);
	int edgeMode = 0;
	int decoSpace = 0;
	String infoTip;
	String toolTip;
};

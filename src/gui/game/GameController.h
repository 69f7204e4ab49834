// GameController: the controller of the game screen. It owns the model, the view, the interpreter and the
// screens the game screen opens; it runs one simulation step per drawn frame and carries out every request
// of the view, the quick options and scripts.
#pragma once

#include "client/ClientListener.h"
#include "common/Colour.h"
#include "common/Matrix2d.h"
#include "common/Point.h"
#include "common/String.h"

#include <cstdint>
#include <vector>

class ChildScreen;
class DebugInfo;
class CommandInterface;
class GameModel;
class GameSave;
class GameView;
class Menu;
class Notification;
class SaveFile;
class SaveInfo;
class Snapshot;
class Tool;
struct Particle;

class GameController : public ClientListener
{
public:
	// The first slots of a toolset: the mouse buttons, then the element replace mode replaces.
	static constexpr int SLOT_LEFT = 0;
	static constexpr int SLOT_RIGHT = 1;
	static constexpr int SLOT_MIDDLE = 2;
	static constexpr int SLOT_REPLACE = 3;
	// Bits of the replace-mode flags.
	static constexpr int REPLACE_MODE = 1;
	static constexpr int SPECIFIC_DELETE = 2;
	static constexpr int STACK_MODE = 4;

	GameController();
	~GameController() override;
	GameController(const GameController &) = delete;
	GameController &operator=(const GameController &) = delete;

	GameView *GetView() const
	{
		return view;
	}
	// Read by scripts and tests; the controller keeps ownership.
	GameModel *GetModel() const
	{
		return model;
	}
	CommandInterface *GetInterpreter() const
	{
		return interpreter;
	}

	// The frame
	void Update();
	void AfterDraw();
	void Exit();

	// Client listener
	void NotifyUpdateAvailable(Client *client) override;
	void NotifyAuthUserChanged(Client *client) override;
	void NotifyNewNotification(Client *client, std::pair<String, ByteString> notification) override;

	// Tools and drawing
	Tool *GetActiveTool(int slot) const;
	void SetActiveTool(int slot, Tool *tool);
	void SetActiveToolByIdentifier(int slot, const ByteString &identifier);
	void SetLastTool(Tool *tool);
	Tool *GetActiveConfigTool() const;
	void ToggleConfigTool();
	void DrawPoints(int slot, ui::Point oldPosition, ui::Point newPosition, bool held);
	void DrawLine(int slot, ui::Point position1, ui::Point position2);
	void DrawRect(int slot, ui::Point position1, ui::Point position2);
	void DrawFill(int slot, ui::Point position);
	void ToolClick(int slot, ui::Point position);
	void SetToolStrength(float strength);

	// Brushes and zoom
	void AdjustBrushSize(int delta, bool proportional, bool xOnly, bool yOnly);
	void SetBrushRadius(ui::Point radius);
	void ChangeBrush();
	void SetZoomEnabled(bool enabled);
	void SetZoomPosition(ui::Point position);
	void AdjustZoomSize(int delta, bool proportional);
	bool MouseInZoom(ui::Point position) const;
	ui::Point TranslatePoint(ui::Point position) const;
	static ui::Point NormaliseBlockCoord(ui::Point position);
	int GetReplaceModeFlags() const;
	void SetReplaceModeFlags(int flags);

	// Undo history
	void HistorySnapshot();
	void Undo();
	void Redo();

	// Saves, stamps, clipboard and placing
	void LoadSave(SaveInfo *save);
	void LoadSaveFile(SaveFile *file);
	void ReloadSim();
	void ClearSim();
	void OpenLocalSaveWindow(bool asCurrent);
	void CopyRegion(ui::Point position1, ui::Point position2);
	void CutRegion(ui::Point position1, ui::Point position2);
	// The stamp's name, empty when it could not be made.
	ByteString StampRegion(ui::Point position1, ui::Point position2);
	bool LoadClipboard();
	void LoadStamp(GameSave *stamp);
	void TranslateSave(ui::Point vector);
	void TransformSave(Matrix2d transform);
	void PlaceSave(ui::Point position);
	// The stamp browser's result: the chosen stamp (none when nothing was chosen) and whether it moves to the
	// front of the stamp list.
	void StampChosen(SaveFile *stamp, bool moveToFront);
	// The local save dialog's result: the file just written.
	void LocalSaveDone(SaveFile *file);

	// Screens and online actions
	void OpenSearch(String query);
	void OpenSavePreview(int saveID, int saveDate, bool instant);
	void OpenSavePreview();
	void OpenLogin();
	void OpenProfile();
	void OpenTags();
	void OpenStamps();
	void OpenOptions();
	void OpenRenderOptions();
	void ShowConsole();
	void HideConsole();
	void OpenLocalBrowse();
	void OpenColourPicker();
	void OpenElementSearch();
	void OpenSaveWindow();
	void SaveAsCurrent();
	// The results of the screens: a save chosen in the browser or the preview, a local file, a colour, the
	// options screen closed, an upload done (with the record as the server has it).
	void OpenChosenSave(SaveInfo *save);
	void LocalFileChosen(SaveFile *file);
	void ColourPicked(ui::Colour colour);
	void OptionsClosed();
	void SaveUploaded(SaveInfo *save, bool votedUp);
	// The tool list that the element search offers: every menu's tools, then the element tools in no menu.
	std::vector<Tool *> ElementSearchTools() const;
	void Vote(int direction);
	void RemoveNotification(Notification *notification);
	// Asks whether to run the offered update.
	void ConfirmUpdate();
	void RunUpdater();
	void Install();

	// Pause and stepping
	void SetPaused(bool paused);
	void TogglePaused();
	void FrameStep();
	void SetDebugStepping(bool stepping);
	void ToggleDebugStepping();

	// Simulation switches
	void ResetSpark();
	void ResetAir();
	void InvertAirSim();
	void SwitchGravity();
	void SwitchAir();
	void ToggleAHeat();
	bool GetAHeatEnable() const;
	void ToggleNewtonianGravity();
	void ReloadParticleOrder();

	// Display settings
	void SetDecoration(bool decoration);
	void ToggleDecoration();
	void ToggleGravityGrid();
	void AdjustGridSize(int direction);
	void LoadRenderPreset(int preset);
	void SetHudEnable(bool hudState);
	bool GetHudEnable() const;
	void SetDebugHUD(bool mode);
	bool GetDebugHUD() const;

	// Menus, colour and model flags
	void SetActiveMenu(int menu);
	std::vector<Menu *> GetMenuList() const;
	int GetNumMenus(bool onlyVisible) const;
	void RebuildFavoritesMenu();
	void SetColour(ui::Colour colour);
	void SetActiveColourPreset(int preset);
	bool GetMouseClickRequired() const;
	bool GetHasUnsavedChanges() const;
	void SetHasUnsavedChanges();

	// HUD queries
	String ElementResolve(int type, int ctype) const;
	String BasicParticleInfo(const Particle &particle) const;
	bool IsValidElement(int type) const;
	String WallName(int type) const;

	// Set by scripts: which debug overlays are shown, and whether the field is renumbered before stepping.
	uint32_t debugFlags = 0;
	bool autoReload = false;
	// Keys reach scripts first; false swallows the key.
	bool KeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
	bool KeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
	// Offers a key to the overlays shown: false when any of them consumed it.
	bool OverlaysKeyPress(int key, int scan, bool shift, bool ctrl, bool alt);
	// Mouse, text and focus events reach scripts first; false swallows the event. Window coordinates.
	bool MouseMove(int x, int y, int dx, int dy);
	bool MouseDown(int x, int y, int button);
	// reason: 0 a real release, 1 the focus was lost, 2 a stroke left the zoom window.
	bool MouseUp(int x, int y, int button, int reason);
	bool MouseWheel(int x, int y, int delta);
	bool TextInput(String text);
	void Blur();
	// The last sign whose box holds the field point, -1 when none.
	int GetSignAt(ui::Point position) const;
	// The bar that ends the sign's link target and the link's kind; (0, 0) for no link.
	std::pair<int, int> GetSignSplit(int index) const;
	String GetSignText(int index) const;

	// Recording of drawn frames, carried out by the view.
	int Record(bool record, bool particles);
	int GetRecordInterval() const;
	void SetRecordInterval(int interval);

private:
	bool IncludePressureOnSave() const;
	bool ShiftHeld() const;
	void ShowError(String title, String message);
	// A snapshot of the field with the client's authorship record; none when it cannot be made.
	Snapshot *TakeSnapshot() const;
	void RestoreSnapshot(const Snapshot &snapshot);
	void SetStickFigureElements();
	// W, D and S while no second stick figure is in the field, or with Ctrl.
	void SecondKeyMeaning(int scan, bool shift);
	// The sign tool on the left button keeps left clicks for itself.
	bool SignToolHeld(int button) const;
	// True when a release followed a sign link.
	bool FollowSignLink(int x, int y, int button);
	// A particle-mode recording ends with the simulation frame it recorded.
	void EndParticleRecording();
	// A paused frame with particle stepping on advances by the stepper's passes instead.
	void StepParticles();
	void DeleteExitedScreens();
	// A preview opened while another is held replaces it; the one replaced stays until it has exited.
	void HoldPreview(ChildScreen *preview);
	// Builds the field into a save for the upload dialog; none (after the error dialog) when it cannot.
	GameSave *BuildUploadSave();

	bool firstFrame = true;
	ChildScreen *previewScreen = nullptr;
	GameView *view = nullptr;
	GameModel *model = nullptr;
	ChildScreen *searchScreen = nullptr;
	ChildScreen *renderOptionsScreen = nullptr;
	ChildScreen *loginScreen = nullptr;
	ChildScreen *consoleScreen = nullptr;
	ChildScreen *tagsScreen = nullptr;
	ChildScreen *stampsScreen = nullptr;
	ChildScreen *optionsScreen = nullptr;
	CommandInterface *interpreter = nullptr;
	std::vector<ChildScreen *> replacedPreviews;
	std::vector<DebugInfo *> overlays;
	// The sign under the last press inside the field, -1 when none.
	int pressedSign = -1;

	// Tests hand the controller child screens of their own.
	friend class GameControllerTestAccess;
};

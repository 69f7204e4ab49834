// GameView: the window of the game screen. The model tells it of every change through the Notify handlers;
// it hands its frame to the controller and keeps the input state that the controller reads.
#pragma once

#include "common/Point.h"
#include "common/String.h"
#include "gui/toolkit/Window.h"
#include "simulation/SimulationSample.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Brush;
class ConfigTool;
class MenuButton;
class PixelBuffer;
class SplitButton;
class StringBuilder;
class ToolButton;
namespace ui
{
class Button;
}
class GameController;
class GameModel;
class Renderer;

class GameView : public ui::Window
{
public:
	static constexpr int WIDTH = 629;
	static constexpr int HEIGHT = 424;

	GameView();
	// Deletes the colour row's buttons while they are out of the window.
	~GameView() override;

	// Set once by the controller that owns the view, before the model first notifies it.
	void AttachController(GameController *controller)
	{
		c = controller;
	}

	// Where the mouse is, in window pixels.
	ui::Point GetMousePosition() const
	{
		return currentMouse;
	}
	void SetMousePosition(ui::Point position)
	{
		currentMouse = position;
	}
	// What lies under the mouse, for the HUD.
	void SetSample(const SimulationSample &newSample)
	{
		sample = newSample;
	}
	const SimulationSample &GetSample() const
	{
		return sample;
	}

	void SetHudEnable(bool hudState)
	{
		showHud = hudState;
	}
	bool GetHudEnable() const
	{
		return showHud;
	}
	// Also the renderer's debug flag, once a renderer is known.
	void SetDebugHUD(bool mode);
	bool GetDebugHUD() const
	{
		return showDebug;
	}

	// Shift held: saves taken and pasted invert the include-pressure preference.
	bool ShiftBehaviour() const
	{
		return shiftBehaviour;
	}
	void SetShiftBehaviour(bool held)
	{
		shiftBehaviour = held;
	}
	bool CtrlBehaviour() const
	{
		return ctrlBehaviour;
	}
	bool AltBehaviour() const
	{
		return altBehaviour;
	}

	// Where the save being placed is drawn, relative to the mouse.
	ui::Point GetPlaceSaveOffset() const
	{
		return placeSaveOffset;
	}
	void SetPlaceSaveOffset(ui::Point offset)
	{
		placeSaveOffset = offset;
	}

	// The stroke under way, for the line guides: 0 points, 1 line, 2 rectangle, 3 flood fill.
	int GetDrawMode() const
	{
		return drawMode;
	}
	bool IsMouseDown() const
	{
		return isMouseDown;
	}
	// The start of a line or rectangle, in field coordinates.
	ui::Point GetDrawPoint1() const
	{
		return drawPoint1;
	}
	// Alt held: lines snap to 0, 45 or 90 degrees, rectangles to squares.
	bool GetDrawSnap() const
	{
		return drawSnap;
	}
	static ui::Point LineSnapCoords(ui::Point point1, ui::Point point2);

	// A stamp (1), copy (2), cut (3) or placing (4) selection is under way; 0 none.
	bool IsSelecting() const
	{
		return selectMode != 0;
	}
	// The stamp key: a fresh stamp selection, with its tip shown for a while.
	void BeginStampSelection();
	// The hint above the bottom row and how many frames it stays.
	const String &GetButtonTip() const
	{
		return buttonTip;
	}
	int GetButtonTipShow() const
	{
		return buttonTipShow;
	}
	static ui::Point RectSnapCoords(ui::Point point1, ui::Point point2);

	Renderer *GetRenderer() const
	{
		return ren;
	}
	Brush *GetActiveBrush() const
	{
		return activeBrush;
	}

	// The model's notifications.
	virtual void NotifyRendererChanged(GameModel *sender);
	virtual void NotifySimulationChanged(GameModel *sender);
	virtual void NotifyPausedChanged(GameModel *sender);
	virtual void NotifySaveChanged(GameModel *sender);
	virtual void NotifyBrushChanged(GameModel *sender);
	virtual void NotifyMenuListChanged(GameModel *sender);
	virtual void NotifyToolListChanged(GameModel *sender);
	virtual void NotifyActiveToolsChanged(GameModel *sender);
	virtual void NotifyLastToolChanged(GameModel *sender);
	virtual void NotifyUserChanged(GameModel *sender);
	virtual void NotifyZoomChanged(GameModel *sender);
	virtual void NotifyPlaceSaveChanged(GameModel *sender);
	virtual void NotifyLogChanged(GameModel *sender, String entry);
	virtual void NotifyInfoTipChanged(GameModel *sender);
	virtual void NotifyToolTipChanged(GameModel *sender);
	virtual void NotifyColourSelectorVisibilityChanged(GameModel *sender);
	virtual void NotifyColourSelectorColourChanged(GameModel *sender);
	virtual void NotifyColourPresetsChanged(GameModel *sender);
	virtual void NotifyColourActivePresetChanged(GameModel *sender);
	virtual void NotifyQuickOptionsChanged(GameModel *sender);
	virtual void NotifyNotificationsChanged(GameModel *sender);

	// The frame: the controller's step after the view's own tick, its overlays after the window is drawn.
	void OnTick(float timeStep) override;
	void DispatchDraw() override;

	// Layout and buttons.
	// The save button's two tips, from who is signed in, Ctrl and the divider.
	void SetSaveButtonTooltips();
	// Slides the tool strip under the mouse and tells its buttons whether the mouse is over them.
	void UpdateToolButtonScroll();
	// The save and open buttons' look for the Ctrl state just set (white while Ctrl is held).
	void UpdateCtrlButtonLook();
	// The menu chosen by hovering, for the next mouse move to open; -1 none.
	int GetDelayedActiveMenu() const
	{
		return delayedActiveMenu;
	}
	void ClearDelayedActiveMenu()
	{
		delayedActiveMenu = -1;
	}
	// The last-used tool is a simulation tool: Ctrl+Shift then draws points rather than flood-filling.
	bool ToolBrush() const
	{
		return toolBrush;
	}
	// The wind tool is in the left slot: a line with it blows every frame.
	bool WindTool() const
	{
		return windTool;
	}

	// Drawing and the per-frame tick.
	void OnDraw() override;
	// Every component's tip comes here: the right-column and field tips beside the column, the bottom row's
	// (and a sign's) above the bottom row.
	void ToolTip(ui::Point position, const String &text) override;
	// Appends a 30-bit wavelength in the chosen notation (hexadecimal, signed or plain decimal).
	void FormatWavelength(StringBuilder &builder, int value) const;
	// Counts down from 2048; the intro shows while it is non-zero and fades from 51 on.
	int GetIntroText() const
	{
		return introText;
	}
	void SetIntroText(int frames)
	{
		introText = frames;
	}

	// Mouse, keys and dispatch.
	// Goes on drawing the stroke under way while the mouse is held, once per tick.
	void ContinueStroke();
	// The zoom window follows the mouse until a click fixes it.
	bool IsZoomFollowing() const;
	// The draw mode that the held modifiers select.
	void UpdateDrawMode();
	void UpdateToolStrength();
	void EnableShiftBehaviour();
	void DisableShiftBehaviour();
	void EnableCtrlBehaviour();
	void DisableCtrlBehaviour();
	void EnableAltBehaviour();
	void DisableAltBehaviour();
	// Every event goes to the controller, and through it to scripts, before the window sees it.
	void DispatchMouseMove(int x, int y, int dx, int dy) override;
	void DispatchMouseDown(int x, int y, int button) override;
	void DispatchMouseUp(int x, int y, int button) override;
	void DispatchMouseWheel(int x, int y, int delta) override;
	void DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void DispatchKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void DispatchTextInput(const String &text) override;
	void DispatchExit() override;
	void OnMouseMove(int x, int y, int dx, int dy) override;
	void OnMouseDown(int x, int y, int button) override;
	void OnMouseUp(int x, int y, int button) override;
	void OnMouseWheel(int x, int y, int delta) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnBlur() override;
	void OnFileDrop(const ByteString &path) override;

	// Recording and screenshots.
	// Starts or stops a recording; the folder number, 0 when none runs.
	int Record(bool record, bool particles);
	// The captures, taken inside the draw after the field and its overlays.
	void TakeScreenshot();
	void RecordFrame();
	int GetRecordInterval() const
	{
		return recordInterval;
	}
	void SetRecordInterval(int interval)
	{
		recordInterval = interval;
	}
	bool IsRecordingParticles() const
	{
		return recordingParticles;
	}
	// The next capture's number.
	int GetScreenshotIndex() const
	{
		return screenshotIndex;
	}
	// Seconds since the epoch that name a new recording's folder; the system clock unless a test sets one.
	void SetRecordingClock(std::function<int64_t()> clock)
	{
		recordingClock = std::move(clock);
	}

private:
	GameController *c = nullptr;
	Renderer *ren = nullptr;
	Brush *activeBrush = nullptr;
	bool showHud = true;
	bool showDebug = false;
	bool shiftBehaviour = false;
	bool ctrlBehaviour = false;
	bool altBehaviour = false;
	ui::Point currentMouse;
	int drawMode = 0;
	bool isMouseDown = false;
	bool drawSnap = false;
	ui::Point drawPoint1;
	int selectMode = 0;
	ui::Point selectPoint1;
	ui::Point selectPoint2;
	String buttonTip;
	int buttonTipShow = 0;
	ui::Point placeSaveOffset;
	SimulationSample sample;

	// Layout and buttons.
	class OptionListener;
	void CreateFixedButtons();
	void CreateBottomRow();
	// A tool button's click: a favourites edit with Ctrl+Shift, else the tool for the slot its button chose.
	void ToolButtonAction(ToolButton *button);
	void ShowOrHideColourRow(bool visible);
	void MarkActiveColourPreset(GameModel *sender);
	void ShowOnlineSave(GameModel *sender);
	void ShowLocalFile(GameModel *sender);
	void ShowNoSave();
	void DisableVoting();
	void SaveLeftAction();
	void SaveRightAction();
	void SearchAction();
	// Owned through the window while they are in it; the lists keep creation order.
	std::vector<ui::Button *> quickOptionButtons;
	std::vector<MenuButton *> menuButtons;
	std::vector<ToolButton *> toolButtons;
	std::vector<ui::Button *> notificationComponents;
	// In the window only while the colour selector is shown; deleted by the view otherwise.
	std::vector<ToolButton *> colourPresets;
	ui::Button *scrollBar = nullptr;
	ui::Button *searchButton = nullptr;
	ui::Button *reloadButton = nullptr;
	SplitButton *saveSimulationButton = nullptr;
	ui::Button *downVoteButton = nullptr;
	ui::Button *upVoteButton = nullptr;
	ui::Button *tagSimulationButton = nullptr;
	ui::Button *clearSimButton = nullptr;
	SplitButton *loginButton = nullptr;
	ui::Button *simulationOptionButton = nullptr;
	ui::Button *displayModeButton = nullptr;
	ui::Button *pauseButton = nullptr;
	// Like the preset buttons, in the window only while the colour selector is shown.
	ui::Button *colourPicker = nullptr;
	bool saveSimulationButtonEnabled = false;
	bool saveSimulationAllowed = true;
	// 0 no save, 1 an online save, 2 a local file.
	int currentSaveType = 0;
	// The last active menu other than the decoration menu; -1 none yet.
	int lastMenu = -1;
	int delayedActiveMenu = -1;
	// The last-used tool works on whole wall cells.
	bool wallBrush = false;
	// The last-used tool is a simulation tool.
	bool toolBrush = false;
	// A decoration tool is in the left or right slot.
	bool decoBrush = false;
	bool windTool = false;

	// Drawing and the per-frame tick.
	static String BuildIntroText();
	// The configurator when it is the left tool, else null.
	ConfigTool *ActiveConfigTool() const;
	// The configurator follows the cursor and the sample under it, frame by frame.
	void UpdateConfigTool();
	void DrawBrushOverlay();
	void DrawSelectionOverlay();
	void DrawLog();
	void DrawHud();
	// hudAlpha: the HUD's alpha, lowered while a tip near the top is shown; boxes take half, texts three quarters.
	void DrawRecordingIndicator(int hudAlpha);
	// The lines about the particles under the mouse; returns the y of the last line drawn.
	int DrawParticleLines(int hudAlpha);
	// configuring: the line is the configurator's particle, whose name and edited field are bracketed.
	void DrawParticleLine(const Particle &particle, int y, int hudAlpha, bool configuring = false);
	String ParticleText(const Particle &particle, bool configuring = false) const;
	String DebugNamePart(const Particle &particle) const;
	void DrawSpectrum(int bits, int width, int y, int alpha);
	void DrawDebugLine(int y0, int hudAlpha);
	void DrawStatusLine();
	void DrawTips();
	// A link sign under the mouse says where it leads, above the bottom row.
	void ShowSignTip();
	// Counts a tip's presence up while it is renewed and down otherwise.
	static void FadeTip(int &presence, bool &fadingIn, bool keepShown, float timeStep);
	// Newest first, at most LOG_LINES; the number is the line's remaining life in drawn frames times 3.
	std::deque<std::pair<String, int>> logEntries;
	String toolTip;
	ui::Point toolTipPosition = ui::Point(-1, -1);
	int toolTipPresence = 0;
	bool isToolTipFadingIn = false;
	String infoTip;
	int infoTipPresence = 0;
	bool isButtonTipFadingIn = false;
	unsigned int wavelengthGfx = 0;
	int introText = 2048;
	String introTextMessage;
	friend class GameViewScreenTestAccess;

	// Mouse, keys and dispatch.
	// currentMouse in field coordinates, through the zoom window.
	ui::Point mousePosition;
	// A click has fixed the zoom window where it is.
	bool zoomCursorFixed = false;
	// The save being placed, drawn at full size; null when none.
	std::unique_ptr<PixelBuffer> placeSaveThumb;
	// A mouse move drew this frame: the tick does not continue the stroke once more.
	bool skipDraw = false;
	// Whether the previous mouse move was over the zoom window.
	bool mouseInZoom = false;
	// The mouse slot whose tool the stroke uses.
	int toolIndex = 0;
	ui::Point drawPoint2;
	// The newest and the previous point of a free-hand stroke, in field coordinates.
	ui::Point currentPoint;
	ui::Point lastPoint;
	bool StrokeDrawing() const
	{
		return isMouseDown && selectMode == 0;
	}
	void BeginAreaSelection(int mode, const char *tip);
	void PlaceUnderMouse();
	void ContinueStrokeOnMove(ui::Point point, bool sameSideOfZoom);
	void EndSelection(int button);
	void EndStroke(ui::Point release);
	bool PlacingKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl);
	void TableKeyPress(int key, int scan, bool shift, bool ctrl, bool alt);
	void LetterKeyPress(int scan, bool shift, bool ctrl);
	void ZoomKeyPress(bool shift, bool ctrl);
	void OtherKeyPress(int key, int scan, bool shift, bool ctrl, bool alt);
	// Delete, Insert and Tab, which the scan-code table does not name.
	void UnlistedKeyPress(int key, bool ctrl);
	void RenderPresetKey(int key, bool shift);
	// Shown to administrators, moderators and the configured reader only.
	void ShowAuthorship();
	void ToggleReplaceModeFlag(int flag);
	void AdjustSize(int delta, bool alt);
	void HighlightLeftElement();
	// F1 and Ctrl+H: the intro off, or shown again from the start.
	void ToggleIntroText();
	void SwitchWavelengthGfx();
	// The first stamp of the list becomes the save being placed; with no stamp the stamp browser opens.
	void LoadNewestStamp();

	// Recording and screenshots.
	bool doScreenshot = false;
	// The number of the next capture, shared by screenshots and recorded frames; never reset.
	int screenshotIndex = 0;
	bool recording = false;
	bool recordingParticles = false;
	// The running recording's folder number, 0 when none.
	int64_t recordingFolder = 0;
	int recordInterval = 1;
	int recordFrameCounter = 0;
	std::function<int64_t()> recordingClock;
	void StartParticleRecording();
	// The capture number for a file name; numbers whose file exists are passed over.
	int NextCaptureIndex(const std::function<ByteString(int)> &fileName);

	friend class GameViewTestAccess;
};

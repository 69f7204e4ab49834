// GameView: the window of the game screen. The model tells it of every change through the Notify handlers;
// it hands its frame to the controller and keeps the input state that the controller reads.
#pragma once

#include "common/Point.h"
#include "common/String.h"
#include "gui/toolkit/Window.h"
#include "simulation/SimulationSample.h"

class Brush;
class GameController;
class GameModel;
class Renderer;

class GameView : public ui::Window
{
public:
	static constexpr int WIDTH = 629;
	static constexpr int HEIGHT = 424;

	GameView();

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

	// Layout and buttons (GameView.cpp).

	// Drawing and the per-frame tick.

	// Mouse, keys and dispatch.
	// Goes on drawing the stroke under way while the mouse is held, once per tick.
	void ContinueStroke();

	// Recording and screenshots.
	// Starts or stops a recording; the folder number, 0 when none runs.
	int Record(bool record, bool particles);
	// The captures, taken inside the draw after the field and its overlays.
	void TakeScreenshot();
	void RecordFrame();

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

	// Drawing and the per-frame tick.

	// Mouse, keys and dispatch.

	// Recording and screenshots.

	friend class GameViewTestAccess;
};

// The game screen's keys, looked up by scan code (the key's position), with a few by key code; what reaches
// them has passed the controller and scripts.
#include "gui/game/GameView.h"

#include "client/Client.h"
#include "client/ClientSettings.h"
#include "client/SaveFile.h"
#include "graphics/Renderer.h"
#include "gui/dialogs/InformationMessage.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "gui/game/Tool.h"
#include "gui/toolkit/Engine.h"

#include <json/json.h>

#include <algorithm>

namespace
{
// Turns a key press on the game screen into an action. A press first shortens the intro, then is
// offered to the save being placed; autorepeat is dropped only after that, so a held arrow keeps
// moving the save. What remains goes to the letter table or the table of other keys and then,
// separately, to the digit presets. Many branches just call the controller, while others change
// the view's own state, such as the selection points, the HUD flags and the intro countdown.
enum Scan
{
	SCAN_A = 4,
	SCAN_B = 5,
	SCAN_C = 6,
	SCAN_E = 8,
	SCAN_F = 9,
	SCAN_G = 10,
	SCAN_H = 11,
	SCAN_I = 12,
	SCAN_J = 13,
	SCAN_K = 14,
	SCAN_L = 15,
	SCAN_N = 17,
	SCAN_P = 19,
	SCAN_Q = 20,
	SCAN_R = 21,
	SCAN_U = 24,
	SCAN_V = 25,
	SCAN_X = 27,
	SCAN_Y = 28,
	SCAN_Z = 29,
	SCAN_ESCAPE = 41,
	SCAN_SPACE = 44,
	SCAN_EQUALS = 46,
	SCAN_LEFT_BRACKET = 47,
	SCAN_RIGHT_BRACKET = 48,
	SCAN_SEMICOLON = 51,
	SCAN_GRAVE = 53,
	SCAN_F1 = 58,
	SCAN_F2 = 59,
	SCAN_F3 = 60,
	SCAN_F5 = 62,
};

constexpr int KEY_TAB = '\t';
constexpr int KEY_DELETE = 127;
constexpr int KEY_INSERT = 0x40000049;
constexpr int KEY_RIGHT = 0x4000004F;
constexpr int KEY_LEFT = 0x40000050;
constexpr int KEY_DOWN = 0x40000051;
constexpr int KEY_UP = 0x40000052;

constexpr int COPY_SELECTION = 2;
constexpr int CUT_SELECTION = 3;
constexpr int PLACING = 4;
constexpr int DECORATION_MENU = 15;
constexpr int TIP_FRAMES = 120;
// Input cuts the intro short: it fades out over these frames.
constexpr int INTRO_SHORTENED = 50;
// The intro's full countdown when it is asked for again.
constexpr int INTRO_AGAIN = 8047;
constexpr unsigned WAVELENGTH_GFX_MODES = 3;
// Indexed by wavelengthGfx, so the order must match the cases in FormatWavelength.
const char *const WAVELENGTH_GFX_TIPS[WAVELENGTH_GFX_MODES] = {
	"Wavelength Gfx Mode: Hex",
	"Wavelength Gfx Mode: Decimal (with 30th-bit handling)",
	"Wavelength Gfx Mode: Decimal (no 30th-bit handling)",
};
// Presets 0 to 9 are on the digit keys; the debug HUD puts preset 10 on Shift+1.
constexpr int DEBUG_RENDER_PRESET = 10;
const ui::Point UNSET(-1, -1);

// A zero vector means that the key is no arrow, which PlacingKeyPress uses as its test. Y grows
// downwards.
ui::Point ArrowVector(int key)
{
	switch (key)
	{
	case KEY_RIGHT:
		return ui::Point(1, 0);
	case KEY_LEFT:
		return ui::Point(-1, 0);
	case KEY_DOWN:
		return ui::Point(0, 1);
	case KEY_UP:
		return ui::Point(0, -1);
	default:
		return ui::Point(0, 0);
	}
}
}

void GameView::OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	// Runs before any key is handled, so ToggleIntroText sees at most 50: a press of F1 during a
	// long intro ends it, and one with no intro showing starts it again.
	introText = std::min(introText, INTRO_SHORTENED);
	if (selectMode == PLACING && PlacingKeyPress(key, scan, repeat, shift, ctrl))
	{
		return;
	}
	if (repeat)
	{
		return;
	}
	TableKeyPress(key, scan, shift, ctrl, alt);
	RenderPresetKey(key, shift);
}

void GameView::OnKeyRelease(int, int scan, bool repeat, bool, bool, bool alt)
{
	// Letting Z go before a click has fixed the zoom window puts the zoom away again.
	if (scan == SCAN_Z && !repeat && !zoomCursorFixed && !alt)
	{
		c->SetZoomEnabled(false);
	}
}

// Returns true when the key has been used up. That keeps R from also reloading the simulation or
// starting a recording while a save is being placed.
bool GameView::PlacingKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl)
{
	if (ui::Point vector = ArrowVector(key); vector != ui::Point(0, 0))
	{
		c->TranslateSave(vector);
		return true;
	}
	if (scan != SCAN_R || repeat)
	{
		return false;
	}
	// Ctrl+Shift has to be tested before Shift alone. It negates y, Shift negates x, and R with
	// neither or with Ctrl alone makes a quarter turn.
	if (ctrl && shift)
	{
		c->TransformSave(Matrix2d(1, 0, 0, -1));
	}
	else if (shift)
	{
		c->TransformSave(Matrix2d(-1, 0, 0, 1));
	}
	else
	{
		c->TransformSave(Matrix2d(0, 1, -1, 0));
	}
	return true;
}

void GameView::TableKeyPress(int key, int scan, bool shift, bool ctrl, bool alt)
{
	// Scans in this range without a case of their own end in LetterKeyPress and do nothing; they
	// don't fall through to the other table.
	if (scan >= SCAN_A && scan <= SCAN_Z)
	{
		LetterKeyPress(scan, shift, ctrl);
		return;
	}
	OtherKeyPress(key, scan, shift, ctrl, alt);
}

// Called once a clipboard or stamp has loaded. Clearing isMouseDown drops a press begun before the
// load, and both corners start at the mouse.
void GameView::PlaceUnderMouse()
{
	isMouseDown = false;
	selectPoint1 = selectPoint2 = mousePosition;
}

void GameView::LetterKeyPress(int scan, bool shift, bool ctrl)
{
	GameModel *model = c->GetModel();
	switch (scan)
	{
	case SCAN_A:
		if (ctrl)
		{
			ShowAuthorship();
		}
		break;
	case SCAN_B:
		if (ctrl)
		{
			c->ToggleDecoration();
		}
		else if (model->GetColourSelectorVisibility())
		{
			// lastMenu is the last menu shown that wasn't the decoration menu, so a second B
			// returns to where the first one started.
			c->SetActiveMenu(lastMenu);
		}
		else
		{
			c->SetDecoration(true);
			c->SetPaused(true);
			c->SetActiveMenu(DECORATION_MENU);
		}
		break;
	case SCAN_C:
		if (ctrl)
		{
			BeginAreaSelection(COPY_SELECTION, "Click-and-drag to specify an area to copy (right click = cancel)");
		}
		else
		{
			c->ToggleConfigTool();
		}
		break;
	case SCAN_E:
		c->OpenElementSearch();
		break;
	case SCAN_F:
		if (ctrl)
		{
			HighlightLeftElement();
		}
		else
		{
			c->FrameStep();
		}
		break;
	case SCAN_G:
		if (ctrl)
		{
			c->ToggleGravityGrid();
		}
		else
		{
			c->AdjustGridSize(shift ? -1 : 1);
		}
		break;
	case SCAN_H:
		if (ctrl)
		{
			ToggleIntroText();
		}
		else
		{
			showHud = !showHud;
		}
		break;
	case SCAN_I:
		if (ctrl)
		{
			c->Install();
		}
		else
		{
			c->InvertAirSim();
		}
		break;
	case SCAN_J:
		if (ctrl)
		{
			SwitchWavelengthGfx();
		}
		break;
	case SCAN_K:
		// An unfinished area selection is dropped before the stamp browser opens.
		selectMode = 0;
		selectPoint1 = selectPoint2 = UNSET;
		c->OpenStamps();
		break;
	case SCAN_L:
		LoadNewestStamp();
		break;
	case SCAN_N:
		c->ToggleNewtonianGravity();
		break;
	case SCAN_P:
		c->SetActiveToolByIdentifier(shift ? GameController::SLOT_RIGHT : GameController::SLOT_LEFT,
			"DEFAULT_UI_PROPERTY");
		break;
	case SCAN_Q:
		ui::Engine::Instance().ConfirmExit(c->GetHasUnsavedChanges());
		break;
	case SCAN_R:
		// Both modifiers together must be checked first, or Ctrl+Shift+R would reload instead of
		// recording. Plain R does nothing here.
		if (ctrl && shift)
		{
			Record(!recording, false);
		}
		else if (ctrl)
		{
			c->ReloadSim();
		}
		else if (shift)
		{
			Record(!recording, true);
		}
		break;
	case SCAN_U:
		c->ToggleAHeat();
		break;
	case SCAN_V:
		// The clipboard is loaded only with Ctrl held, and the selection is left alone if the load
		// reports failure.
		if (ctrl && c->LoadClipboard())
		{
			PlaceUnderMouse();
		}
		break;
	case SCAN_X:
		if (ctrl)
		{
			BeginAreaSelection(CUT_SELECTION,
				"Click-and-drag to specify an area to copy then cut (right click = cancel)");
		}
		break;
	case SCAN_Y:
		if (ctrl)
		{
			c->Redo();
		}
		else
		{
			c->SwitchAir();
		}
		break;
	case SCAN_Z:
		ZoomKeyPress(shift, ctrl);
		break;
	default:
		break;
	}
}

void GameView::ZoomKeyPress(bool shift, bool ctrl)
{
	// A held selection press keeps its meaning; Ctrl+Z during a free-hand stroke turns the zoom on instead.
	if (isMouseDown && selectMode != 0)
	{
		return;
	}
	if (ctrl && !isMouseDown)
	{
		shift ? c->Redo() : c->Undo();
		return;
	}
	// Ends the stroke in progress and unpins the zoom window. While it stays unpinned,
	// OnKeyRelease turns the zoom off when Z is let go.
	isMouseDown = false;
	zoomCursorFixed = false;
	c->SetZoomEnabled(true);
}

void GameView::OtherKeyPress(int key, int scan, bool shift, bool ctrl, bool alt)
{
	switch (scan)
	{
	case SCAN_ESCAPE:
		ui::Engine::Instance().ConfirmExit(c->GetHasUnsavedChanges());
		break;
	case SCAN_SPACE:
		shift ? c->ToggleDebugStepping() : c->TogglePaused();
		break;
	case SCAN_EQUALS:
		ctrl ? c->ResetSpark() : c->ResetAir();
		break;
	case SCAN_LEFT_BRACKET:
		AdjustSize(-1, alt);
		break;
	case SCAN_RIGHT_BRACKET:
		AdjustSize(1, alt);
		break;
	case SCAN_SEMICOLON:
		if (ctrl)
		{
			ToggleReplaceModeFlag(GameController::SPECIFIC_DELETE);
		}
		else if (shift)
		{
			// The particle order is reloaded on every toggle of stack mode, when switching off as
			// well as on.
			c->ReloadParticleOrder();
			ToggleReplaceModeFlag(GameController::STACK_MODE);
		}
		else
		{
			ToggleReplaceModeFlag(GameController::REPLACE_MODE);
		}
		break;
	case SCAN_GRAVE:
		c->ShowConsole();
		break;
	case SCAN_F1:
		ToggleIntroText();
		break;
	case SCAN_F2:
		if (ctrl)
		{
			c->SetActiveToolByIdentifier(shift ? GameController::SLOT_RIGHT : GameController::SLOT_LEFT,
				"DEFAULT_UI_PROPERTY");
		}
		else
		{
			// Only sets a request; no picture is taken while the key is handled.
			doScreenshot = true;
		}
		break;
	case SCAN_F3:
		SetDebugHUD(!showDebug);
		break;
	case SCAN_F5:
		shift ? c->ReloadParticleOrder() : c->ReloadSim();
		break;
	default:
		UnlistedKeyPress(key, ctrl);
		break;
	}
}

// These keys are matched by key code, having found no scan in the table above.
void GameView::UnlistedKeyPress(int key, bool ctrl)
{
	if (key == KEY_DELETE)
	{
		ToggleReplaceModeFlag(GameController::SPECIFIC_DELETE);
	}
	else if (key == KEY_INSERT)
	{
		ToggleReplaceModeFlag(ctrl ? GameController::SPECIFIC_DELETE : GameController::REPLACE_MODE);
	}
	else if (key == KEY_TAB)
	{
		c->ChangeBrush();
	}
}

void GameView::RenderPresetKey(int key, bool shift)
{
	// Must precede the digit range, which '1' also satisfies. With the debug HUD off, Shift+1
	// falls through to preset 1.
	if (shift && showDebug && key == '1')
	{
		c->LoadRenderPreset(DEBUG_RENDER_PRESET);
	}
	else if (key >= '0' && key <= '9')
	{
		c->LoadRenderPreset(key - '0');
	}
}

void GameView::ToggleReplaceModeFlag(int flag)
{
	// XOR flips the given flag and leaves the others as they are, so the modes can be on at the
	// same time.
	c->SetReplaceModeFlags(c->GetReplaceModeFlags() ^ flag);
}

void GameView::AdjustSize(int delta, bool alt)
{
	// While the zoom window follows the mouse, the brackets resize it instead of the brush.
	if (IsZoomFollowing())
	{
		c->AdjustZoomSize(delta, !alt);
		return;
	}
	c->AdjustBrushSize(delta, !alt, shiftBehaviour, ctrlBehaviour);
}

// Works as a toggle: asking again for the highlighted element clears it. So does a left tool that
// is empty or whose identifier lacks "_PT_", since its toolID isn't taken as an element number.
void GameView::HighlightLeftElement()
{
	Tool *leftTool = c->GetActiveTool(GameController::SLOT_LEFT);
	if (!ren)
	{
		return;
	}
	if (leftTool && leftTool->GetIdentifier().find("_PT_") != ByteString::npos
		&& leftTool->toolID != ren->highlightElement)
	{
		ren->highlightElement = leftTool->toolID;
		return;
	}
	ren->highlightElement = 0;
}

void GameView::LoadNewestStamp()
{
	Client &client = Client::Instance();
	std::vector<ByteString> stamps = client.GetStamps(0, 1);
	// With no stamp to load, L behaves like K and opens the browser.
	if (stamps.empty())
	{
		selectMode = 0;
		selectPoint1 = selectPoint2 = UNSET;
		c->OpenStamps();
		return;
	}
	std::unique_ptr<SaveFile> stamp = client.LoadStamp(stamps[0]);
	// A stamp that can't be read is dropped without a message, and the current selection stays
	// untouched.
	if (!stamp || !stamp->GetGameSave())
	{
		return;
	}
	c->LoadStamp(stamp->GetGameSave());
	PlaceUnderMouse();
}

void GameView::ToggleIntroText()
{
	introText = introText ? 0 : INTRO_AGAIN;
}

void GameView::SwitchWavelengthGfx()
{
	// Cycles 0, 1, 2 and back to 0, which keeps the value valid as an index for the tip below.
	wavelengthGfx = (wavelengthGfx + 1) % WAVELENGTH_GFX_MODES;
	infoTip = ByteString(WAVELENGTH_GFX_TIPS[wavelengthGfx]).DecodeUtf8(false);
	infoTipPresence = TIP_FRAMES;
	Client::Instance().StorePref("Renderer.WavelengthGfxMode", Json::Value(wavelengthGfx));
}

void GameView::ShowAuthorship()
{
	User user = c->GetModel()->GetUser();
	ByteString allowedName = ClientSettings::Current().authorshipReader;
	bool elevated = user.UserElevation == User::ElevationAdmin || user.UserElevation == User::ElevationModerator;
	// The check for an empty setting matters: without it, a user with an empty name would match.
	// Anyone who is neither elevated nor named gets no dialog.
	bool named = !allowedName.empty() && user.Username == allowedName;
	if (!elevated && !named)
	{
		return;
	}
	Json::StreamWriterBuilder writer;
	ByteString text = Json::writeString(writer, Client::Instance().GetAuthorInfo());
	new InformationMessage("Save authorship info", text.DecodeUtf8(true), true);
}

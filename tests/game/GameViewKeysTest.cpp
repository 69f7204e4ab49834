// The game view's keys: the key table as (scan code, modifiers) → effect, repeats, the held-modifier state,
// losing the focus, scripts that refuse keys, and dropped files.
#include "GameTestSupport.h"

#include "client/GameSave.h"
#include "graphics/Renderer.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/game/Brush.h"
#include "gui/game/Tool.h"
#include "scripting/CommandInterface.h"
#include "simulation/AirModel.h"

#include <functional>

namespace
{
// One row of the key table. The test runs prepare, sends a single press built from key, scan and
// the modifiers, then runs check, so a row passes only if that one press leaves the expected
// state.
struct KeyCase
{
	const char *name;
	// For keys that print a character this is the character itself. For F2, F3 and Insert it is
	// 0x40000000 plus the scan code: F2 has scan 59, which is 0x3B, hence 0x4000003B.
	int key;
	int scan;
	// Same order as the last three arguments of onKeyPress, so a row can be passed straight
	// through.
	bool shift, ctrl, alt;
	std::function<void(GameController &)> prepare;
	std::function<void(GameController &)> check;
};

ui::Engine &Engine()
{
	return ui::Engine::Instance();
}

GameModel &ModelOf(GameController &c)
{
	return *c.GetModel();
}

Simulation &SimOf(GameController &c)
{
	return *c.GetModel()->GetSimulation();
}

// An empty slot gives an empty identifier, so a comparison fails with a readable message instead
// of dereferencing null.
ByteString ToolIn(GameController &c, int slot)
{
	Tool *tool = c.GetActiveTool(slot);
	return tool ? tool->GetIdentifier() : ByteString();
}

// The tip starts with U+000F and the three characters 239, 239 and 16, and the text follows. The
// casts pass those values as characters, not as plain ints.
String YellowTip(const char *text)
{
	return String::Build(U'\x0F', char32_t(239), char32_t(239), char32_t(16), text);
}

// Counted over the particle list, which every operation keeps, unlike the per-element counts.
int CountType(GameController &c, int type)
{
	Simulation &simulation = SimOf(c);
	int count = 0;
	// The bound is inclusive because lastParticleIndex is an index and not a count. Each
	// comparison adds 1 or 0.
	for (int i = 0; i <= simulation.lastParticleIndex; i++)
	{
		count += simulation.parts[i].type == type;
	}
	return count;
}

// Fills the prepare slot of rows that start from the default state. An empty std::function there
// would throw when the test calls it.
void NoPreparation(GameController &)
{
}

void ExpectExitPrompt(GameController &)
{
	// The cast gives null both for a missing window and for a window of another type, so either
	// one fails the check.
	EXPECT_NE(dynamic_cast<ConfirmPrompt *>(Engine().GetTopWindow()), nullptr);
}

// The expected text is read from the renderer's own preset table, so this checks which preset was
// chosen and not how it is worded. Shift+1 gives preset 1, but preset 10 once the debug HUD is on.
void ExpectPresetTip(GameController &c, int preset)
{
	EXPECT_EQ(ModelOf(c).GetInfoTip(), c.GetModel()->GetRenderer()->presets[preset].name);
}

// Rows that share a key differ in modifiers or in prepare, and their checks tell the branches
// apart. With the semicolon key the replace flags become 1 when plain, 2 with Ctrl and 4 with
// Shift. Alt with the left bracket must shrink the radius by exactly one, from 4 to 3, while the
// plain right bracket only has to grow it. The lambdas capture nothing; everything they need comes
// through the controller.
const KeyCase KEY_CASES[] = {
	{ "CtrlB", 'b', 5, false, true, false, [](GameController &c) { c.SetDecoration(false); },
		[](GameController &c) { EXPECT_TRUE(ModelOf(c).GetDecoration()); } },
	{ "B", 'b', 5, false, false, false, NoPreparation,
		[](GameController &c) {
			// Without Ctrl the key does more than switch the decorations on: it also pauses and
			// opens menu 15.
			EXPECT_TRUE(ModelOf(c).GetDecoration());
			EXPECT_TRUE(ModelOf(c).GetPaused());
			EXPECT_EQ(ModelOf(c).GetActiveMenu(), 15);
		} },
	{ "CtrlC", 'c', 6, false, true, false, NoPreparation,
		[](GameController &c) {
			EXPECT_TRUE(c.GetView()->IsSelecting());
			EXPECT_EQ(c.GetView()->GetButtonTip(),
				YellowTip("Click-and-drag to specify an area to copy (right click = cancel)"));
			// Read straight after the press, with no tick in between, so this is the starting
			// value.
			EXPECT_EQ(c.GetView()->GetButtonTipShow(), 120);
		} },
	{ "C", 'c', 6, false, false, false, NoPreparation,
		[](GameController &c) { EXPECT_EQ(ToolIn(c, 0), "DEFAULT_UI_CONFIG"); } },
	{ "CtrlF", 'f', 9, false, true, false,
		[](GameController &c) { c.SetActiveToolByIdentifier(0, "DEFAULT_PT_DUST"); },
		[](GameController &c) {
			EXPECT_EQ(ModelOf(c).GetRenderer()->highlightElement, PT_DUST);
			// The same press again, with the repeat flag still false, must switch the highlight
			// off; 0 stands for no highlighted element.
			Engine().onKeyPress('f', 9, false, false, true, false);
			EXPECT_EQ(ModelOf(c).GetRenderer()->highlightElement, 0);
		} },
	{ "F", 'f', 9, false, false, false, NoPreparation,
		[](GameController &c) {
			EXPECT_TRUE(ModelOf(c).GetPaused());
			// No tick follows the press, so the request for one frame is still pending here.
			EXPECT_EQ(SimOf(c).framerender, 1);
		} },
	{ "CtrlG", 'g', 10, false, true, false, NoPreparation,
		[](GameController &c) { EXPECT_TRUE(ModelOf(c).GetGravityGrid()); } },
	{ "G", 'g', 10, false, false, false, NoPreparation,
		[](GameController &c) { EXPECT_EQ(ModelOf(c).GetRenderer()->gridSize, 1); } },
	{ "ShiftG", 'g', 10, true, false, false,
		[](GameController &c) { ModelOf(c).GetRenderer()->gridSize = 3; },
		[](GameController &c) { EXPECT_EQ(ModelOf(c).GetRenderer()->gridSize, 2); } },
	{ "H", 'h', 11, false, false, false, NoPreparation,
		[](GameController &c) { EXPECT_FALSE(c.GetView()->GetHudEnable()); } },
	{ "I", 'i', 12, false, false, false,
		[](GameController &c) { SimOf(c).air->pressure[10][10] = 5.0f; },
		[](GameController &c) { EXPECT_EQ(SimOf(c).air->pressure[10][10], -5.0f); } },
	{ "N", 'n', 17, false, false, false, NoPreparation,
		[](GameController &c) { EXPECT_TRUE(ModelOf(c).GetNewtonianGravity()); } },
	{ "P", 'p', 19, false, false, false, NoPreparation,
		[](GameController &c) { EXPECT_EQ(ToolIn(c, 0), "DEFAULT_UI_PROPERTY"); } },
	{ "ShiftP", 'p', 19, true, false, false, NoPreparation,
		[](GameController &c) { EXPECT_EQ(ToolIn(c, 1), "DEFAULT_UI_PROPERTY"); } },
	{ "CtrlF2", 0x4000003B, 59, false, true, false, NoPreparation,
		[](GameController &c) { EXPECT_EQ(ToolIn(c, 0), "DEFAULT_UI_PROPERTY"); } },
	{ "CtrlShiftF2", 0x4000003B, 59, true, true, false, NoPreparation,
		[](GameController &c) { EXPECT_EQ(ToolIn(c, 1), "DEFAULT_UI_PROPERTY"); } },
	{ "Q", 'q', 20, false, false, false, NoPreparation,
		ExpectExitPrompt },
	{ "Escape", 27, 41, false, false, false, NoPreparation,
		ExpectExitPrompt },
	{ "U", 'u', 24, false, false, false, NoPreparation,
		[](GameController &c) { EXPECT_TRUE(ModelOf(c).GetAHeatEnable()); } },
	{ "CtrlV", 'v', 25, false, true, false,
		[](GameController &c) {
			// The stone at (20, 20) lies inside the copied region from (10, 10) to (30, 30), so
			// the save being placed must hold exactly one particle.
			SimOf(c).CreatePart(-1, 20, 20, PT_STNE);
			c.CopyRegion(ui::Point(10, 10), ui::Point(30, 30));
		},
		[](GameController &c) {
			// An assertion, since the next line dereferences the pointer.
			ASSERT_NE(ModelOf(c).GetPlaceSave(), nullptr);
			EXPECT_EQ(ModelOf(c).GetPlaceSave()->particlesCount, 1);
		} },
	{ "CtrlX", 'x', 27, false, true, false, NoPreparation,
		[](GameController &c) {
			EXPECT_TRUE(c.GetView()->IsSelecting());
			EXPECT_EQ(c.GetView()->GetButtonTip(),
				YellowTip("Click-and-drag to specify an area to copy then cut (right click = cancel)"));
		} },
	{ "Y", 'y', 28, false, false, false, NoPreparation,
		[](GameController &c) { EXPECT_EQ(SimOf(c).air->airMode, 1); } },
	{ "CtrlZ", 'z', 29, false, true, false,
		[](GameController &c) {
			// The snapshot is taken before the stone exists, so undoing to it must remove the
			// stone.
			c.HistorySnapshot();
			SimOf(c).CreatePart(-1, 20, 20, PT_STNE);
		},
		[](GameController &c) {
			EXPECT_EQ(CountType(c, PT_STNE), 0);
			// The same key has a zoom function as well, so this makes sure that Ctrl chose the
			// undo alone.
			EXPECT_FALSE(ModelOf(c).GetZoomEnabled());
			// Both redo keys are tried in turn. The stone count starts at 1, drops to 0 by the
			// undo, returns to 1 by Ctrl+Shift+Z, is undone again, and returns to 1 by Ctrl+Y.
			Engine().onKeyPress('z', 29, false, true, true, false);
			EXPECT_EQ(CountType(c, PT_STNE), 1);
			Engine().onKeyPress('z', 29, false, false, true, false);
			Engine().onKeyPress('y', 28, false, false, true, false);
			EXPECT_EQ(CountType(c, PT_STNE), 1);
		} },
	{ "Space", ' ', 44, false, false, false, NoPreparation,
		[](GameController &c) { EXPECT_TRUE(ModelOf(c).GetPaused()); } },
	{ "ShiftSpace", ' ', 44, true, false, false, NoPreparation,
		[](GameController &c) { EXPECT_TRUE(ModelOf(c).GetDebugStepping()); } },
	{ "Equals", '=', 46, false, false, false,
		[](GameController &c) { SimOf(c).air->pressure[10][10] = 5.0f; },
		[](GameController &c) { EXPECT_EQ(SimOf(c).air->pressure[10][10], 0.0f); } },
	{ "CtrlEquals", '=', 46, false, true, false,
		[](GameController &c) {
			// Builds a spark by hand: metal first, then life and ctype, and the change of type
			// last. The check only asks that no PT_SPRK is left, not what has replaced it.
			int i = SimOf(c).CreatePart(-1, 20, 20, PT_METL);
			SimOf(c).parts[i].life = 4;
			SimOf(c).parts[i].ctype = PT_METL;
			SimOf(c).ChangePartType(i, 20, 20, PT_SPRK);
		},
		[](GameController &c) { EXPECT_EQ(CountType(c, PT_SPRK), 0); } },
	{ "RightBracket", ']', 48, false, false, false,
		[](GameController &c) { c.SetBrushRadius(ui::Point(4, 4)); },
		[](GameController &c) { EXPECT_GT(ModelOf(c).GetBrush()->GetRadius().X, 4); } },
	{ "AltLeftBracket", '[', 47, false, false, true,
		[](GameController &c) { c.SetBrushRadius(ui::Point(4, 4)); },
		[](GameController &c) { EXPECT_EQ(ModelOf(c).GetBrush()->GetRadius(), ui::Point(3, 3)); } },
	{ "Semicolon", ';', 51, false, false, false, NoPreparation,
		[](GameController &c) { EXPECT_EQ(c.GetReplaceModeFlags(), 1); } },
	{ "CtrlSemicolon", ';', 51, false, true, false, NoPreparation,
		[](GameController &c) { EXPECT_EQ(c.GetReplaceModeFlags(), 2); } },
	{ "ShiftSemicolon", ';', 51, true, false, false, NoPreparation,
		[](GameController &c) { EXPECT_EQ(c.GetReplaceModeFlags(), 4); } },
	{ "Delete", 127, 76, false, false, false, NoPreparation,
		[](GameController &c) { EXPECT_EQ(c.GetReplaceModeFlags(), 2); } },
	{ "Insert", 0x40000049, 73, false, false, false, NoPreparation,
		[](GameController &c) { EXPECT_EQ(c.GetReplaceModeFlags(), 1); } },
	{ "CtrlInsert", 0x40000049, 73, false, true, false, NoPreparation,
		[](GameController &c) { EXPECT_EQ(c.GetReplaceModeFlags(), 2); } },
	{ "Tab", '\t', 43, false, false, false, NoPreparation,
		[](GameController &c) { EXPECT_EQ(ModelOf(c).GetBrushID(), 1u); } },
	{ "F3", 0x4000003C, 60, false, false, false, NoPreparation,
		[](GameController &c) {
			// One press has to switch two separate flags, the view's HUD and the renderer's debug
			// mode.
			EXPECT_TRUE(c.GetView()->GetDebugHUD());
			EXPECT_TRUE(ModelOf(c).GetRenderer()->debugMode);
		} },
	{ "Digit", '3', 32, false, false, false, NoPreparation, [](GameController &c) { ExpectPresetTip(c, 3); } },
	{ "ShiftOne", '1', 30, true, false, false, NoPreparation, [](GameController &c) { ExpectPresetTip(c, 1); } },
	{ "ShiftOneWithDebugHud", '1', 30, true, false, false, [](GameController &c) { c.SetDebugHUD(true); },
		[](GameController &c) { ExpectPresetTip(c, 10); } },
};

// TEST_P needs a fixture that also carries the parameter, so this joins the controller set-up with
// the KeyCase interface and adds nothing else.
class GameViewKeyTableTest : public ControllerTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(GameViewKeyTableTest, TheKeyHasItsEffect)
{
	const KeyCase &c = GetParam();
	c.prepare(*controller);
	// The third argument is the repeat flag, false for a fresh press. Neither a release nor a tick
	// follows, so check sees the immediate effect.
	Engine().onKeyPress(c.key, c.scan, false, c.shift, c.ctrl, c.alt);
	c.check(*controller);
}

// The row's name becomes the end of the test's name, so names must be unique and made of letters
// and digits. A failing row can then be run alone by its name.
INSTANTIATE_TEST_SUITE_P(Keys, GameViewKeyTableTest, ::testing::ValuesIn(KEY_CASES),
	[](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

using GameViewKeysTest = ControllerTest;

TEST_F(GameViewKeysTest, RepeatedKeysAndKeysAScriptRefusesDoNothing)
{
	// Only the repeat flag differs from the press in the table that turns ambient heat on.
	Engine().onKeyPress('u', 24, true, false, false, false);
	EXPECT_FALSE(Model().GetAHeatEnable());
	// The handler returns false for scan code 24 alone and nothing for the rest. The U key is
	// therefore refused, while N, with scan code 17, still works below.
	controller->GetInterpreter()->Command(
		"evt.register(evt.keypress, function(key, scan) if scan == 24 then return false end end)");
	Engine().onKeyPress('u', 24, false, false, false, false);
	EXPECT_FALSE(Model().GetAHeatEnable());
	Engine().onKeyPress('n', 17, false, false, false, false);
	EXPECT_TRUE(Model().GetNewtonianGravity());
}

TEST_F(GameViewKeysTest, HeldModifiersFollowEveryKeyEventAndTheFocusLossClearsThem)
{
	GameView &view = *controller->GetView();
	// A script that swallows keys does not keep the modifiers from following them.
	controller->GetInterpreter()->Command("evt.register(evt.keypress, function() return false end)");
	// The letter itself does not matter here; the modifier flags that come with the event do. Ctrl
	// alone gives draw mode 2 and a tool strength of 0.1.
	Engine().onKeyPress('a', 4, false, false, true, false);
	EXPECT_TRUE(view.CtrlBehaviour());
	EXPECT_EQ(view.GetDrawMode(), 2);
	EXPECT_FLOAT_EQ(Model().GetToolStrength(), 0.1f);
	// Shift and Ctrl together give draw mode 3, and Alt adds the snapping.
	Engine().onKeyPress('a', 4, false, true, true, true);
	EXPECT_TRUE(view.GetDrawSnap());
	EXPECT_EQ(view.GetDrawMode(), 3);

	// The focus lost in the middle of a stroke ends it.
	Engine().onMouseMove(50, 50);
	Engine().onMouseDown(50, 50, 1);
	ASSERT_TRUE(view.IsMouseDown());
	// Called on the view directly. It has to end the stroke and reset everything derived from the
	// modifiers, so the draw mode returns to 0 and the strength to 1.
	view.DispatchBlur();
	EXPECT_FALSE(view.IsMouseDown());
	EXPECT_FALSE(view.ShiftBehaviour() || view.CtrlBehaviour() || view.AltBehaviour() || view.GetDrawSnap());
	EXPECT_EQ(view.GetDrawMode(), 0);
	EXPECT_FLOAT_EQ(Model().GetToolStrength(), 1.0f);
}

TEST_F(GameViewKeysTest, ZDuringASelectionPressDoesNothingAndCtrlZDuringAStrokeZooms)
{
	Engine().onKeyPress('c', 6, false, false, true, false);
	// The release carries no Ctrl, so the Z press below comes with a plain selection in progress.
	Engine().onKeyRelease('c', 6, false, false, false, false);
	Engine().onMouseMove(20, 20);
	Engine().onMouseDown(20, 20, 1);
	Engine().onKeyPress('z', 29, false, false, false, false);
	EXPECT_FALSE(Model().GetZoomEnabled());
	// Ends the selection, so that the next mouse press begins an ordinary stroke.
	Engine().onMouseUp(30, 30, 1);

	controller->HistorySnapshot();
	// Created after the snapshot and far from the stroke at (100, 100). If Ctrl+Z undid instead of
	// zooming, the count at the end would be 0.
	Sim().CreatePart(-1, 300, 300, PT_STNE);
	Engine().onMouseMove(100, 100);
	Engine().onMouseDown(100, 100, 1);
	Engine().onKeyPress('z', 29, false, false, true, false);
	EXPECT_TRUE(Model().GetZoomEnabled());
	EXPECT_EQ(Sim().elementCount[PT_STNE], 1);
}

// Adds a way to produce a real save file from the running simulation, for the one drop that has to
// succeed.
class GameViewFileDropTest : public ControllerTest
{
protected:
	void WriteSave(const std::string &path)
	{
		Sim().CreatePart(-1, 30, 30, PT_DUST);
		// The bytes must be taken before the field is cleared. Clearing it afterwards means that
		// any dust found later came from the dropped file.
		std::vector<char> bytes = Sim().Save(true)->Serialise();
		WriteFile(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
		controller->ClearSim();
	}
};

TEST_F(GameViewFileDropTest, OnlySavesThatLoadChangeTheField)
{
	struct Case
	{
		const char *path;
		std::vector<unsigned char> content;
		const char *message;
	};
	// Three ways to fail: another extension, a name that is just "qzs" with no dot before it, and
	// an accepted extension with unreadable content. The last message ends at the colon because
	// the reason after it is not fixed here; the text is searched, not compared whole.
	const std::vector<Case> cases = {
		{ "picture.png", { 0x89, 'P', 'N', 'G' }, "Dropped file is not a QZL save file (.qzs or .stm format)" },
		{ "qzs", { 1, 2, 3 }, "Dropped file is not a QZL save file (.qzs or .stm format)" },
		{ "broken.stm", { 'n', 'o', 't' }, "Dropped save file could not be loaded: " },
	};
	for (const Case &c : cases)
	{
		WriteFile(c.path, c.content);
		Engine().onFileDrop(c.path);
		std::string text = TopWindowText();
		EXPECT_NE(text.find("Error loading save"), std::string::npos) << c.path;
		EXPECT_NE(text.find(c.message), std::string::npos) << c.path << ": " << text;
		// Closed before the next drop, so the next round reads its own error window.
		DismissTopWindow();
		EXPECT_EQ(Model().GetSaveFile(), nullptr);
	}
	// A missing file gives nothing at all.
	Engine().onFileDrop("missing.qzs");
	EXPECT_EQ(TopWindowText(), "");

	WriteSave("dropped.qzs");
	// The field must start empty, or the count of 1 below would prove nothing.
	ASSERT_EQ(Sim().elementCount[PT_DUST], 0);
	Engine().onFileDrop("dropped.qzs");
	EXPECT_EQ(TopWindowText(), "");
	EXPECT_EQ(Sim().elementCount[PT_DUST], 1);
	ASSERT_NE(Model().GetSaveFile(), nullptr);
}
}

// The controller's tool slots, drawing, brush and zoom arithmetic, replace flags and undo history.
#include "GameTestSupport.h"

#include "graphics/Renderer.h"
#include "gui/game/Brush.h"
#include "gui/game/Menu.h"
#include "gui/game/Tool.h"
#include "simulation/Snapshot.h"

namespace
{
using ControllerToolsTest = ControllerTest;

// An empty slot gives "(none)", so a comparison with a null tool fails with readable text instead
// of dereferencing the pointer.
ByteString Identifier(Tool *tool)
{
	return tool ? tool->GetIdentifier() : ByteString("(none)");
}

TEST_F(ControllerToolsTest, ToolsLandInTheirSlots)
{
	// Slot 1 is asked for, but the configurator is expected in slot 0: it does not follow the
	// requested slot.
	controller->SetActiveToolByIdentifier(1, "DEFAULT_UI_CONFIG");
	EXPECT_EQ(Identifier(controller->GetActiveTool(0)), "DEFAULT_UI_CONFIG");
	EXPECT_NE(controller->GetActiveConfigTool(), nullptr);
	// Toggling while the configurator is active ends it, and slot 0 shows the regular tool again.
	controller->ToggleConfigTool();
	EXPECT_EQ(controller->GetActiveConfigTool(), nullptr);
	EXPECT_EQ(Identifier(controller->GetActiveTool(0)), "DEFAULT_PT_DUST");

	controller->SetActiveMenu(15);
	EXPECT_TRUE(Model().GetColourSelectorVisibility());
	// Decoration tools go to slot 0 too, whichever slot is asked for. Slot 2 keeps the sampler.
	controller->SetActiveToolByIdentifier(2, "DEFAULT_DECOR_ADD");
	EXPECT_EQ(Identifier(controller->GetActiveTool(0)), "DEFAULT_DECOR_ADD");
	EXPECT_EQ(Identifier(controller->GetActiveTool(2)), "DEFAULT_UI_SAMPLE");
	controller->SetActiveMenu(8);
	EXPECT_FALSE(Model().GetColourSelectorVisibility());

	// A tool put into slot 3 also sets the element used for replacing, and becomes the last tool.
	controller->SetActiveToolByIdentifier(3, "DEFAULT_PT_WATR");
	EXPECT_EQ(Sim().replaceModeElement, PT_WATR);
	EXPECT_EQ(Identifier(Model().GetLastTool()), "DEFAULT_PT_WATR");
	// An unknown identifier changes nothing: the slot keeps its dust tool.
	controller->SetActiveToolByIdentifier(0, "DEFAULT_PT_NOSUCH");
	EXPECT_EQ(Identifier(controller->GetActiveTool(0)), "DEFAULT_PT_DUST");
}

TEST_F(ControllerToolsTest, TheGravityWallShowsTheGravityZones)
{
	Renderer &renderer = *Model().GetRenderer();
	controller->SetActiveToolByIdentifier(1, "DEFAULT_WL_GRVTY");
	EXPECT_TRUE(renderer.showGravityZones);
	// The zones stay visible as long as one slot still holds the gravity wall. Changing slot 0
	// does not hide them, while replacing the wall in slot 1 does.
	controller->SetActiveToolByIdentifier(0, "DEFAULT_PT_WATR");
	EXPECT_TRUE(renderer.showGravityZones);
	controller->SetActiveToolByIdentifier(1, "DEFAULT_WL_WALL");
	EXPECT_FALSE(renderer.showGravityZones);
}

TEST_F(ControllerToolsTest, BrushSizeSteps)
{
	struct Case
	{
		ui::Point start;
		int delta;
		bool proportional, xOnly, yOnly;
		ui::Point expected;
	};
	// Restricting to X and to Y at once leaves no axis to change. A proportional step grows with
	// the radius but is at least one, and is taken for each axis by itself: 10 becomes 12 or 8,
	// while 4 becomes 5 or 3. Results stay within 0 to 200, so 199 + 5 stops at 200 while Y still
	// goes from 150 to 155.
	const Case cases[] = {
		{ { 4, 4 }, 1, false, true, true, { 4, 4 } },
		{ { 0, 0 }, -1, false, false, false, { 0, 0 } },
		{ { 4, 4 }, 1, true, false, false, { 5, 5 } },
		{ { 10, 10 }, 1, true, false, false, { 12, 12 } },
		{ { 10, 4 }, -1, true, false, false, { 8, 3 } },
		{ { 4, 4 }, 3, false, true, false, { 7, 4 } },
		{ { 4, 4 }, 3, false, false, true, { 4, 7 } },
		{ { 199, 150 }, 5, false, false, false, { 200, 155 } },
	};
	for (const Case &testCase : cases)
	{
		// The trace packs the starting X and the delta into one number: start 10 with delta -1
		// shows as 9999.
		SCOPED_TRACE(testCase.start.X * 1000 + testCase.delta);
		controller->SetBrushRadius(testCase.start);
		controller->AdjustBrushSize(testCase.delta, testCase.proportional, testCase.xOnly, testCase.yOnly);
		EXPECT_EQ(Model().GetBrush()->GetRadius(), testCase.expected);
	}
}

TEST_F(ControllerToolsTest, ChangingTheBrushKeepsTheRadiusAndWraps)
{
	// The two radii differ, so that swapped axes or a fall back to the default would show.
	controller->SetBrushRadius(ui::Point(6, 3));
	for (unsigned step = 1; step <= 3; step++)
	{
		controller->ChangeBrush();
		// With the three built-in shapes the steps give 1, 2 and then 0. An additional bitmap
		// brush would break this count.
		EXPECT_EQ(Model().GetBrushID(), step % 3);
		EXPECT_EQ(Model().GetBrush()->GetRadius(), ui::Point(6, 3));
	}
}

TEST_F(ControllerToolsTest, ZoomSizeAndPosition)
{
	struct SizeCase
	{
		int start, delta;
		bool proportional;
		int size, factor;
	};
	// The size stays within 5 to 64, so the first two rows do not move. A proportional step takes
	// 32 to 35 and 9 to 8. The factor is 256 divided by the size, rounded down: 256 / 35 gives 7
	// and 256 / 5 gives 51.
	const SizeCase sizes[] = {
		{ 64, 1, false, 64, 4 },
		{ 5, -1, false, 5, 51 },
		{ 32, 1, true, 35, 7 },
		{ 9, -1, true, 8, 32 },
	};
	for (const SizeCase &testCase : sizes)
	{
		SCOPED_TRACE(testCase.start);
		Model().SetZoomSize(testCase.start);
		controller->AdjustZoomSize(testCase.delta, testCase.proportional);
		EXPECT_EQ(Model().GetZoomSize(), testCase.size);
		EXPECT_EQ(Model().GetZoomFactor(), testCase.factor);
	}
	Model().SetZoomSize(32);
	Model().SetZoomFactor(8);
	struct PositionCase
	{
		ui::Point point;
		ui::Point zoom;
		int windowX;
	};
	// The zoomed square is centred on the point by subtracting half its size: 305 - 16 = 289 and
	// 100 - 16 = 84. It is then kept inside the field, so the last corner is 612 - 32 = 580 and
	// 384 - 32 = 352. The window, 32 * 8 = 256 wide, goes to the side away from the point; the
	// switch lies between x = 305 and 306.
	const PositionCase positions[] = {
		{ { 305, 100 }, { 289, 84 }, 612 - 256 },
		{ { 306, 100 }, { 290, 84 }, 0 },
		{ { 3, 2 }, { 0, 0 }, 612 - 256 },
		{ { 611, 383 }, { 580, 352 }, 0 },
	};
	for (const PositionCase &testCase : positions)
	{
		SCOPED_TRACE(testCase.point.X);
		controller->SetZoomPosition(testCase.point);
		EXPECT_EQ(Model().GetZoomPosition(), testCase.zoom);
		EXPECT_EQ(Model().GetZoomWindowPosition(), ui::Point(testCase.windowX, 0));
	}
}

TEST_F(ControllerToolsTest, PointsMapThroughTheZoomWindow)
{
	// Points outside the field are clamped to it even without zoom: 700 becomes 611 and -5 becomes
	// 0.
	EXPECT_EQ(controller->TranslatePoint(ui::Point(700, -5)), ui::Point(611, 0));
	Model().SetZoomSize(32);
	Model().SetZoomFactor(8);
	Model().SetZoomPosition(ui::Point(100, 50));
	Model().SetZoomWindowPosition(ui::Point(0, 0));
	// The window has its size and place, but zoom is still off, so a point inside it is not
	// mapped.
	EXPECT_EQ(controller->TranslatePoint(ui::Point(20, 20)), ui::Point(20, 20));
	Model().SetZoomEnabled(true);
	// Inside the window a point is divided by the factor and added to the zoomed corner: 20 / 8 =
	// 2, which gives 100 + 2 and 50 + 2.
	EXPECT_EQ(controller->TranslatePoint(ui::Point(20, 20)), ui::Point(102, 52));
	// The far edge is inside.
	EXPECT_EQ(controller->TranslatePoint(ui::Point(256, 256)), ui::Point(132, 82));
	EXPECT_TRUE(controller->MouseInZoom(ui::Point(256, 0)));
	EXPECT_FALSE(controller->MouseInZoom(ui::Point(257, 0)));
	// This x lies beyond the window's edge at 256, so the point comes back unchanged.
	EXPECT_EQ(controller->TranslatePoint(ui::Point(300, 20)), ui::Point(300, 20));
	// Coordinates are rounded down to multiples of 4: 7 gives 4 and 13 gives 12.
	EXPECT_EQ(GameController::NormaliseBlockCoord(ui::Point(7, 13)), ui::Point(4, 12));
}

TEST_F(ControllerToolsTest, ReplaceAndSpecificDeleteExcludeEachOther)
{
	struct Case
	{
		int current, asked, stored;
	};
	// Bits 1 and 2 may not be stored together. If both are asked for, the newly added one wins: 2
	// then 3 stores 1, and 1 then 3 stores 2. Where neither is new, as with 0 or 3 before, 1 is
	// stored. Bit 4 combines freely, so 5 is kept as it is.
	const Case cases[] = {
		{ 0, 1, 1 }, { 2, 3, 1 }, { 1, 3, 2 }, { 0, 3, 1 }, { 1, 5, 5 }, { 3, 3, 1 }, { 4, 2, 2 }, { 1, 0, 0 },
	};
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.current * 10 + testCase.asked);
		// Written directly, past the setter, so that a row can also start from the combination the
		// setter would not store.
		Sim().replaceModeFlags = testCase.current;
		controller->SetReplaceModeFlags(testCase.asked);
		EXPECT_EQ(controller->GetReplaceModeFlags(), testCase.stored);
	}
}

TEST_F(ControllerToolsTest, DrawingGoesThroughTheSlotsTool)
{
	controller->SetBrushRadius(ui::Point(0, 0));
	controller->DrawPoints(0, ui::Point(10, 10), ui::Point(10, 10), false);
	EXPECT_EQ(CountParticles(PT_DUST), 1);
	controller->DrawPoints(0, ui::Point(10, 10), ui::Point(14, 10), true);
	EXPECT_EQ(CountParticles(PT_DUST), 5);
	controller->DrawRect(0, ui::Point(20, 20), ui::Point(22, 21));
	EXPECT_EQ(CountParticles(PT_DUST), 11);
	controller->DrawLine(0, ui::Point(30, 30), ui::Point(30, 32));
	EXPECT_EQ(CountParticles(PT_DUST), 14);

	Sim().replaceModeFlags = GameController::STACK_MODE;
	int before = Sim().particleCount;
	// With the last argument true, stack mode must not add particles, even on an empty cell.
	controller->DrawPoints(0, ui::Point(40, 40), ui::Point(40, 40), true);
	EXPECT_EQ(Sim().particleCount, before);
	Sim().replaceModeFlags = 0;

	// An empty slot draws nothing and leaves no last tool.
	Model().SetActiveTool(1, nullptr);
	controller->DrawPoints(1, ui::Point(50, 50), ui::Point(50, 50), false);
	EXPECT_EQ(Model().GetLastTool(), nullptr);
	controller->SetToolStrength(10);
	controller->DrawPoints(0, ui::Point(60, 60), ui::Point(60, 60), false);
	EXPECT_EQ(controller->GetActiveTool(0)->strength, 10.0f);
	// No new strength is set before this call: the 10 lasted for the DrawPoints call, and the
	// rectangle finds the tool back at 1.
	controller->DrawRect(0, ui::Point(70, 70), ui::Point(70, 70));
	EXPECT_EQ(controller->GetActiveTool(0)->strength, 1.0f);
}

// Each step draws one dust particle (D), takes a snapshot (S), undoes (U) or redoes (R); the field's dust count
// and the history's size and position are checked after each.
struct HistoryCase
{
	const char *name;
	unsigned limit;
	const char *steps;
	int dust;
	unsigned size;
	// Equal to the size while at the newest state, and 0 when undone to the oldest snapshot.
	unsigned position;
	// Whether the state saved for redo is still held at the end. It stays true after a redo has
	// used it, so it does not mean that another redo would do something.
	bool redo;
};

// A snapshot holds the dust drawn before it. In the row undone to the oldest kept, six snapshots
// hold 0 to 5 particles, the limit drops the one with 0, and five undos end at the one with 1. In
// the row that drops the redo branch, the undone snapshots go when the new one is taken, leaving a
// single entry.
const HistoryCase HISTORY_CASES[] = {
	{ "nothing to undo", 5, "DUR", 1, 0, 0, false },
	{ "one undo", 5, "SDU", 0, 1, 0, true },
	{ "undo then redo", 5, "SDUR", 1, 1, 1, true },
	{ "undo at the oldest stays there", 5, "SDSDUUU", 0, 2, 0, true },
	{ "undo twice, redo twice", 5, "SDSDUURR", 2, 2, 2, true },
	{ "redo at the newest changes nothing", 5, "SDR", 1, 1, 1, false },
	{ "a new snapshot drops the redo branch", 5, "SDSDUUDS", 1, 1, 1, false },
	{ "limit drops the oldest", 5, "SDSDSDSDSDSD", 6, 5, 5, false },
	{ "limit of five, undone to the oldest kept", 5, "SDSDSDSDSDSDUUUUU", 1, 5, 0, true },
	{ "limit 0 keeps one", 0, "SDSDSD", 3, 1, 1, false },
};

TEST_F(ControllerToolsTest, UndoAndRedoSequences)
{
	controller->SetBrushRadius(ui::Point(0, 0));
	for (const HistoryCase &testCase : HISTORY_CASES)
	{
		SCOPED_TRACE(testCase.name);
		controller->ClearSim();
		// Each row starts from an empty history. The list holds raw pointers, so the snapshots are
		// deleted before the list is replaced; afterwards nothing here would reach them.
		for (Snapshot *snapshot : Model().GetHistory())
		{
			delete snapshot;
		}
		Model().SetHistory({});
		Model().SetHistoryPosition(0);
		delete Model().GetRedoHistory();
		// Cleared right after the delete, so that the model does not keep a pointer to freed
		// memory.
		Model().SetRedoHistory(nullptr);
		Model().SetUndoHistoryLimit(testCase.limit);
		int x = 10;
		for (const char *step = testCase.steps; *step; step++)
		{
			switch (*step)
			{
			case 'D':
				controller->DrawPoints(0, ui::Point(x, 10), ui::Point(x, 10), false);
				// Each draw gets a fresh cell. Otherwise a draw could hit an occupied cell and add
				// nothing, and the count would no longer match the steps.
				x += 2;
				break;
			case 'S':
				controller->HistorySnapshot();
				break;
			case 'U':
				controller->Undo();
				break;
			case 'R':
				controller->Redo();
				break;
			}
		}
		EXPECT_EQ(CountParticles(PT_DUST), testCase.dust);
		EXPECT_EQ(Model().GetHistory().size(), testCase.size);
		EXPECT_EQ(Model().GetHistoryPosition(), testCase.position);
		EXPECT_EQ(Model().GetRedoHistory() != nullptr, testCase.redo);
	}
}

TEST_F(ControllerToolsTest, HistoryStaysWithinItsMemoryBudget)
{
	controller->HistorySnapshot();
	// The list is a copy, but its pointers still refer to the model's snapshots. The snapshot is
	// therefore measured before later calls can drop it from the history.
	std::deque<Snapshot *> history = Model().GetHistory();
	ASSERT_EQ(history.size(), 1u);
	// Room for two snapshots of an empty field, not three.
	Snapshot &first = *history.front();
	uint64_t one = sizeof(Snapshot) + first.pressure.size() * 4 * 4 + first.particles.size() * sizeof(Particle) +
		(first.gravityFieldX.size() + first.gravityFieldY.size() + first.gravityValue.size() +
			first.gravityMass.size() + first.fanVelocityX.size() + first.fanVelocityY.size()) * 4 +
		first.wallMap.size() + first.electricityMap.size() + first.portalParticles.size() * sizeof(Particle) +
		first.wireless.size() * 4 + first.stickFigures.size() * sizeof(StickFigure) + first.signs.size() * sizeof(Sign);
	// Two and a half snapshots leave half a snapshot of slack on either side, so the sum above
	// need not match the model's own measure to the byte. If one took 1000 bytes, the budget would
	// be 2500: two fit, and a third would need 3000.
	Model().SetUndoHistoryByteLimit(2 * one + one / 2);
	controller->HistorySnapshot();
	EXPECT_EQ(Model().GetHistory().size(), 2u);
	// The third snapshot pushes out the oldest. The position has to move with the list, or it
	// would point past its end.
	controller->HistorySnapshot();
	EXPECT_EQ(Model().GetHistory().size(), 2u);
	EXPECT_EQ(Model().GetHistoryPosition(), 2u);
	// A budget below one snapshot still keeps the newest.
	Model().SetUndoHistoryByteLimit(1);
	controller->HistorySnapshot();
	EXPECT_EQ(Model().GetHistory().size(), 1u);
	EXPECT_EQ(Model().GetHistoryPosition(), 1u);
}

TEST_F(ControllerToolsTest, SnapshotsCarryTheAuthorship)
{
	Json::Value first(Json::objectValue);
	first["username"] = "first";
	Client::Instance().SetAuthorInfo(first);
	controller->HistorySnapshot();
	Json::Value second(Json::objectValue);
	second["username"] = "second";
	Client::Instance().SetAuthorInfo(second);
	// The second author was set after the snapshot, so no snapshot in the history holds it. Undo
	// must save the current authorship before it restores the first one, or the redo below would
	// have nothing to bring back.
	controller->Undo();
	EXPECT_EQ(Client::Instance().GetAuthorInfo(), first);
	controller->Redo();
	EXPECT_EQ(Client::Instance().GetAuthorInfo(), second);
}
}

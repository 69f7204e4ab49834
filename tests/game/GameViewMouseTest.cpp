// The mouse over the game view: which slot a press draws with, strokes in the four draw modes, area selections,
// the zoom window and the wheel, and the controller's routing of clicks on signs.
#include "GameTestSupport.h"

#include "common/Platform.h"
#include "client/GameSave.h"
#include "gui/game/Brush.h"
#include "gui/game/Tool.h"
#include "client/ClientSettings.h"
#include "scripting/CommandInterface.h"

#include <filesystem>
#include <fstream>

namespace
{
// Drives the game view with synthetic mouse and key events and checks what reaches the simulation,
// the model and the clipboard. The helpers of the first fixture feed the single engine instance,
// which passes the events on to the view; a few tests call the controller directly to see whether
// it lets a click through. Modifier flags stay in force between events, so a test sets them before
// a press and clears them after the release. The second fixture builds on the first and adds the
// step that puts a copied region under the mouse for placing.
constexpr int LEFT = 1;
constexpr int MIDDLE = 2;
constexpr int RIGHT = 3;
constexpr int SCAN_C = 6;
constexpr int SCAN_X = 27;
constexpr int SCAN_Z = 29;
constexpr int SCAN_S = 22;

class GameViewMouseTest : public ControllerTest
{
protected:
	// The base SetUp must run first, because the controller is used right after it. Pausing keeps
	// drawn particles where they were put, and a brush radius of zero makes a click cover one
	// cell, which the exact cell counts below depend on.
	void SetUp() override
	{
		ControllerTest::SetUp();
		controller->SetPaused(true);
		controller->SetBrushRadius(ui::Point(0, 0));
	}
	GameView &View()
	{
		return *controller->GetView();
	}
	static ui::Engine &Engine()
	{
		return ui::Engine::Instance();
	}
	// The move comes first so that the view already has the mouse at the point when the press
	// arrives.
	void Click(int x, int y, int button = LEFT)
	{
		Engine().onMouseMove(x, y);
		Engine().onMouseDown(x, y, button);
		Engine().onMouseUp(x, y, button);
	}
	// The mouse jumps from start to end in a single move event, so cells between the two points
	// are filled by the view's own interpolation and not by intermediate events.
	void Drag(ui::Point from, ui::Point to, int button = LEFT)
	{
		Engine().onMouseMove(from.X, from.Y);
		Engine().onMouseDown(from.X, from.Y, button);
		Engine().onMouseMove(to.X, to.Y);
		Engine().onMouseUp(to.X, to.Y, button);
	}
	// Modifier keys alone: the view follows the flags that key events carry.
	void HoldModifiers(bool shift, bool ctrl, bool alt)
	{
		Engine().onKeyPress(0x400000E1, 225, false, shift, ctrl, alt);
	}
	void ReleaseModifiers()
	{
		Engine().onKeyRelease(0x400000E1, 225, false, false, false, false);
	}
	int TypeAt(int x, int y)
	{
		// The map is indexed row first. An entry holds the type in its low bits and the particle
		// index above them, so masking gives the type, and an empty cell gives PT_NONE.
		return int(Sim().pmap[y][x] & PMAPMASK);
	}
	void UseTool(int slot, const char *identifier)
	{
		controller->SetActiveToolByIdentifier(slot, identifier);
		// A failed ASSERT in a helper leaves the helper but not the calling test, which then
		// carries on with the wrong tool.
		ASSERT_EQ(Model().GetActiveTool(slot)->GetIdentifier(), ByteString(identifier));
	}
	// Adds a sign anchored at (x, y) and gives a point inside the box it is clicked in.
	ui::Point AddSign(const char *text, int x, int y)
	{
		Sim().signs.emplace_back(ByteString(text).DecodeUtf8(false), x, y, Sign::Left);
		int left, top, width, height;
		// The box depends on the measured text, so its corner is asked for here instead of being
		// derived from the anchor. One pixel in from the top left corner is inside it.
		Sim().signs.back().GetDisplayText(&Sim(), left, top, width, height, true, nullptr, Canvas::TextWidth);
		return ui::Point(left + 1, top + 1);
	}
};

TEST_F(GameViewMouseTest, ThePressPicksTheSlotAndOnlyTheFieldStartsAStroke)
{
	UseTool(0, "DEFAULT_PT_DUST");
	UseTool(1, "DEFAULT_PT_WATR");
	UseTool(2, "DEFAULT_PT_STNE");
	struct Case
	{
		int x, y, button;
		bool alt;
		int expected;
	};
	// Left, right and middle use slots 0, 1 and 2; Alt turns both left and right into slot 2.
	// Button 4 has no slot and draws nothing. Each case has its own x, so an earlier particle
	// cannot satisfy a later check.
	const Case cases[] = {
		{ 10, 10, LEFT, false, PT_DUST },
		{ 20, 10, RIGHT, false, PT_WATR },
		{ 30, 10, MIDDLE, false, PT_STNE },
		{ 40, 10, LEFT, true, PT_STNE },
		{ 50, 10, RIGHT, true, PT_STNE },
		{ 60, 10, 4, false, PT_NONE },
	};
	for (const Case &c : cases)
	{
		if (c.alt)
		{
			HoldModifiers(false, false, true);
		}
		Click(c.x, c.y, c.button);
		ReleaseModifiers();
		EXPECT_EQ(TypeAt(c.x, c.y), c.expected) << c.x;
	}
	// XRES and YRES are the first column and row past the field. Comparing the history size as
	// well catches a stroke that drew nothing but still took an undo snapshot.
	int before = Sim().particleCount;
	size_t history = Model().GetHistory().size();
	Click(XRES, 10);
	Click(10, YRES);
	EXPECT_EQ(Sim().particleCount, before);
	EXPECT_EQ(Model().GetHistory().size(), history);
	EXPECT_FALSE(View().IsMouseDown());
}

TEST_F(GameViewMouseTest, AFreeHandStrokeDrawsAlongTheMouseAndKeepsDrawingWhileHeldStill)
{
	UseTool(0, "DEFAULT_PT_DUST");
	Drag(ui::Point(100, 100), ui::Point(110, 100));
	for (int x = 100; x <= 110; x++)
	{
		EXPECT_EQ(TypeAt(x, 100), PT_DUST) << x;
	}
	EXPECT_TRUE(Model().GetHasUnsavedChanges());
	// The whole stroke makes one undo entry, taken once and not per mouse event.
	EXPECT_EQ(Model().GetHistory().size(), 1u);

	// A tool that acts every time it is applied shows the frames of a button held still.
	Sim().CreatePart(-1, 200, 200, PT_STNE);
	// The bits above PMAPBITS are the index into parts, which is how the temperature of the
	// particle at a cell is found.
	float start = Sim().parts[Sim().pmap[200][200] >> PMAPBITS].temp;
	UseTool(0, "DEFAULT_TOOL_HEAT");
	Engine().onMouseMove(200, 200);
	Engine().onMouseDown(200, 200, LEFT);
	float afterPress = Sim().parts[Sim().pmap[200][200] >> PMAPBITS].temp;
	// This is the call made once per frame; the test makes it by hand since no frames run here.
	View().ContinueStroke();
	View().ContinueStroke();
	float afterTwoFrames = Sim().parts[Sim().pmap[200][200] >> PMAPBITS].temp;
	EXPECT_GT(afterPress, start);
	EXPECT_GT(afterTwoFrames, afterPress);
	Engine().onMouseUp(200, 200, LEFT);
	// Read after the release, so that heat the release itself might add is not mistaken for a
	// stroke that goes on.
	float released = Sim().parts[Sim().pmap[200][200] >> PMAPBITS].temp;
	View().ContinueStroke();
	EXPECT_EQ(Sim().parts[Sim().pmap[200][200] >> PMAPBITS].temp, released);
}

TEST_F(GameViewMouseTest, AMoveThatDrewSkipsTheNextFramesContinuation)
{
	Sim().CreatePart(-1, 200, 200, PT_STNE);
	UseTool(0, "DEFAULT_TOOL_HEAT");
	Engine().onMouseMove(200, 200);
	Engine().onMouseDown(200, 200, LEFT);
	// A move to the same point still applies the tool. The first continuation after it must then
	// do nothing, or a moving mouse would heat twice in one frame; the second one heats again.
	Engine().onMouseMove(200, 200);
	float afterMove = Sim().parts[Sim().pmap[200][200] >> PMAPBITS].temp;
	View().ContinueStroke();
	EXPECT_EQ(Sim().parts[Sim().pmap[200][200] >> PMAPBITS].temp, afterMove);
	View().ContinueStroke();
	EXPECT_GT(Sim().parts[Sim().pmap[200][200] >> PMAPBITS].temp, afterMove);
}

TEST_F(GameViewMouseTest, ModifiersDrawLinesRectanglesAndSnappedLines)
{
	UseTool(0, "DEFAULT_PT_DUST");
	// The mode is fixed by the modifiers held at the press: none is 0 for free hand, Shift is 1
	// for a line, Ctrl is 2 for a rectangle and both together are 3 for a fill.
	HoldModifiers(true, false, false);
	EXPECT_EQ(View().GetDrawMode(), 1);
	Drag(ui::Point(10, 50), ui::Point(30, 50));
	ReleaseModifiers();
	EXPECT_EQ(View().GetDrawMode(), 0);
	for (int x = 10; x <= 30; x++)
	{
		EXPECT_EQ(TypeAt(x, 50), PT_DUST) << x;
	}

	HoldModifiers(false, true, false);
	EXPECT_EQ(View().GetDrawMode(), 2);
	Drag(ui::Point(100, 100), ui::Point(104, 103));
	ReleaseModifiers();
	int filled = 0;
	for (int y = 100; y <= 103; y++)
	{
		for (int x = 100; x <= 104; x++)
		{
			filled += TypeAt(x, y) == PT_DUST;
		}
	}
	// Both corners belong to the rectangle: x 100 to 104 is 5 columns and y 100 to 103 is 4 rows,
	// so 20 cells.
	EXPECT_EQ(filled, 20);
	EXPECT_EQ(TypeAt(105, 100), PT_NONE);

	// Alt snaps the line from (200, 200) towards (220, 204) to the horizontal.
	HoldModifiers(true, false, true);
	Drag(ui::Point(200, 200), ui::Point(220, 204));
	ReleaseModifiers();
	EXPECT_EQ(TypeAt(220, 200), PT_DUST);
	EXPECT_EQ(TypeAt(220, 204), PT_NONE);
}

TEST_F(GameViewMouseTest, CtrlShiftFloodFillsUnlessTheLastToolIsASimulationTool)
{
	UseTool(0, "DEFAULT_PT_DUST");
	// The choice between filling and free hand looks at the last tool, so it has to be set before
	// the key event. No stroke is drawn here that could set it.
	controller->SetLastTool(Model().GetActiveTool(0));
	HoldModifiers(true, true, false);
	EXPECT_EQ(View().GetDrawMode(), 3);
	ReleaseModifiers();
	UseTool(0, "DEFAULT_TOOL_HEAT");
	controller->SetLastTool(Model().GetActiveTool(0));
	HoldModifiers(true, true, false);
	// With a simulation tool the same keys keep free hand mode and raise the strength tenfold
	// instead.
	EXPECT_EQ(View().GetDrawMode(), 0);
	EXPECT_FLOAT_EQ(Model().GetToolStrength(), 10.0f);
	ReleaseModifiers();
	EXPECT_FLOAT_EQ(Model().GetToolStrength(), 1.0f);
}

TEST_F(GameViewMouseTest, ShiftDuringAFreeHandStrokeRaisesTheStrengthOnly)
{
	UseTool(0, "DEFAULT_PT_DUST");
	Engine().onMouseMove(50, 50);
	Engine().onMouseDown(50, 50, LEFT);
	// Shift before a press would select a line. Here the stroke has already begun, so the mode
	// stays 0 and just the strength changes.
	HoldModifiers(true, false, false);
	EXPECT_FLOAT_EQ(Model().GetToolStrength(), 10.0f);
	EXPECT_EQ(View().GetDrawMode(), 0);
	HoldModifiers(true, true, false);
	ReleaseModifiers();
	EXPECT_EQ(View().GetDrawMode(), 0);
	EXPECT_FLOAT_EQ(Model().GetToolStrength(), 1.0f);
	Engine().onMouseUp(50, 50, LEFT);
}

TEST_F(GameViewMouseTest, CopyAndCutSelectionsTakeTheDraggedRectangleAndARightClickCancels)
{
	for (int x = 10; x < 20; x++)
	{
		Sim().CreatePart(-1, x, 10, PT_STNE);
	}
	// The flags after the repeat flag are Shift, Ctrl and Alt, so this is Ctrl+C. It starts a
	// selection; nothing is copied until a drag ends.
	Engine().onKeyPress('c', SCAN_C, false, false, true, false);
	EXPECT_TRUE(View().IsSelecting());
	EXPECT_EQ(View().GetButtonTipShow(), 120);
	Click(5, 5, RIGHT);
	EXPECT_FALSE(View().IsSelecting());
	EXPECT_EQ(Model().GetClipboard(), nullptr);

	Engine().onKeyPress('c', SCAN_C, false, false, true, false);
	ReleaseModifiers();
	// Dragged from bottom right to top left, so the corners have to be put in order before the
	// copy. The row at x 10 to 19, y 10 lies wholly inside.
	Drag(ui::Point(30, 20), ui::Point(5, 5));
	EXPECT_FALSE(View().IsSelecting());
	ASSERT_NE(Model().GetClipboard(), nullptr);
	EXPECT_EQ(Model().GetClipboard()->particlesCount, 10);
	EXPECT_EQ(CountParticles(PT_STNE), 10);
	// The release ends the selection without drawing.
	EXPECT_EQ(TypeAt(5, 5), PT_NONE);

	Engine().onKeyPress('x', SCAN_X, false, false, true, false);
	ReleaseModifiers();
	// The right edge cuts the row in two: x 10 to 14 are removed and x 15 to 19 remain, which
	// leaves 5.
	Drag(ui::Point(5, 5), ui::Point(14, 15));
	EXPECT_EQ(CountParticles(PT_STNE), 5);
}

TEST_F(GameViewMouseTest, TheStampKeyAndADragStoreAStamp)
{
	Sim().CreatePart(-1, 40, 40, PT_STNE);
	// The check is on the increase, so stamps already stored do not matter.
	int stamps = Client::Instance().GetStampCount();
	Engine().onKeyPress('s', SCAN_S, false, false, false, false);
	ASSERT_TRUE(View().IsSelecting());
	Drag(ui::Point(30, 30), ui::Point(50, 50));
	EXPECT_FALSE(View().IsSelecting());
	EXPECT_EQ(Client::Instance().GetStampCount(), stamps + 1);
}

TEST_F(GameViewMouseTest, TheZoomFollowsTheMouseUntilAClickFixesIt)
{
	// A drawing tool is selected so that a press which is not swallowed would show up as a
	// particle.
	UseTool(0, "DEFAULT_PT_DUST");
	Engine().onKeyPress('z', SCAN_Z, false, false, false, false);
	EXPECT_TRUE(Model().GetZoomEnabled());
	EXPECT_TRUE(View().IsZoomFollowing());
	int size = Model().GetZoomSize();
	// While the zoom is on and following, the wheel changes the zoom size.
	Engine().onMouseWheel(100, 100, 1);
	EXPECT_EQ(Model().GetZoomSize(), size + 1);
	// The press that fixes the zoom draws nothing.
	Click(100, 100);
	EXPECT_EQ(Sim().particleCount, 0);
	EXPECT_FALSE(View().IsZoomFollowing());
	// Once a click has fixed the zoom, letting go of the key no longer closes it.
	Engine().onKeyRelease('z', SCAN_Z, false, false, false, false);
	EXPECT_TRUE(Model().GetZoomEnabled());

	// Released before any click, the zoom goes away again; with Alt held it stays.
	Engine().onKeyPress('z', SCAN_Z, false, false, false, false);
	Engine().onKeyRelease('z', SCAN_Z, false, false, false, false);
	EXPECT_FALSE(Model().GetZoomEnabled());
	Engine().onKeyPress('z', SCAN_Z, false, false, false, false);
	Engine().onKeyRelease('z', SCAN_Z, false, false, false, true);
	EXPECT_TRUE(Model().GetZoomEnabled());
}

TEST_F(GameViewMouseTest, TheWheelSizesTheBrushPerAxisWithModifiers)
{
	controller->SetBrushRadius(ui::Point(5, 5));
	struct Case
	{
		bool shift, ctrl;
		ui::Point expected;
	};
	// The cases build on each other from (5, 5): no modifier grows both axes to (6, 6), Shift
	// grows x to (7, 6), Ctrl grows y to (7, 7), and both together change nothing. Reordering them
	// breaks the expected values.
	const Case cases[] = {
		{ false, false, ui::Point(6, 6) },
		{ true, false, ui::Point(7, 6) },
		{ false, true, ui::Point(7, 7) },
		{ true, true, ui::Point(7, 7) },
	};
	for (const Case &c : cases)
	{
		HoldModifiers(c.shift, c.ctrl, false);
		Engine().onMouseWheel(100, 100, 1);
		ReleaseModifiers();
		EXPECT_EQ(Model().GetBrush()->GetRadius(), c.expected) << c.shift << c.ctrl;
	}
	Engine().onMouseWheel(100, 100, 0);
	EXPECT_EQ(Model().GetBrush()->GetRadius(), ui::Point(7, 7));
}

TEST_F(GameViewMouseTest, LinkSignsTakeThePressAndActOnTheSignUnderTheRelease)
{
	UseTool(0, "DEFAULT_PT_DUST");
	ui::Point button = AddSign("{b|spark}", 100, 100);
	ui::Point plain = AddSign("plain", 300, 100);
	// The part after the colon is not a number, so this text is not accepted as a link.
	ui::Point notALink = AddSign("{c:12a|bad}", 300, 200);
	// Metal at the anchor is what the button link can spark, which makes its action visible.
	Sim().CreatePart(-1, 100, 100, PT_METL);

	// A press on a plain sign, or on text that only looks like a link, draws as usual.
	Click(plain.X, plain.Y);
	EXPECT_EQ(TypeAt(plain.X, plain.Y), PT_DUST);
	Click(notALink.X, notALink.Y);
	EXPECT_EQ(TypeAt(notALink.X, notALink.Y), PT_DUST);

	// A press on a link draws nothing; released on empty field it does nothing either.
	Drag(button, ui::Point(500, 300));
	EXPECT_EQ(TypeAt(button.X, button.Y), PT_NONE);
	EXPECT_EQ(TypeAt(500, 300), PT_NONE);
	EXPECT_EQ(CountParticles(PT_SPRK), 0);

	// Pressed on the plain sign and released on the button link: the link acts at the sign's anchor and the
	// release is swallowed.
	EXPECT_TRUE(controller->MouseDown(plain.X, plain.Y, LEFT));
	// The controller is called directly because its result is what matters: true lets the event go
	// on to the view, false means it was taken. The link is chosen by the release position, not by
	// where the press was.
	EXPECT_FALSE(controller->MouseUp(button.X, button.Y, LEFT, 0));
	EXPECT_EQ(TypeAt(100, 100), PT_SPRK);
}

TEST_F(GameViewMouseTest, TheSignToolKeepsLeftClicksOnLinks)
{
	UseTool(0, "DEFAULT_UI_SIGN");
	ui::Point link = AddSign("{b|}", 100, 100);
	Sim().CreatePart(-1, 100, 100, PT_METL);
	// With the sign tool in the left slot, a left click passes through both halves and leaves the
	// link alone. The right slot holds another tool, so a right click still activates it.
	EXPECT_TRUE(controller->MouseDown(link.X, link.Y, LEFT));
	EXPECT_TRUE(controller->MouseUp(link.X, link.Y, LEFT, 0));
	EXPECT_EQ(CountParticles(PT_SPRK), 0);
	EXPECT_FALSE(controller->MouseDown(link.X, link.Y, RIGHT));
	// A release the focus loss sent leaves the press remembered for the real one.
	EXPECT_TRUE(controller->MouseUp(link.X, link.Y, RIGHT, 1));
	EXPECT_FALSE(controller->MouseUp(link.X, link.Y, RIGHT, 0));
	EXPECT_EQ(CountParticles(PT_SPRK), 1);
}

TEST_F(GameViewMouseTest, AThreadLinkOpensTheForumThreadOnTheMainServer)
{
	std::ofstream opener("opener.sh");
	// The script stores its first argument without a trailing newline, so the file can be compared
	// with the address exactly.
	opener << "#!/bin/sh\nprintf '%s' \"$1\" > opened.txt\n";
	opener.close();
	// The script has to be executable to be started as the opener.
	std::filesystem::permissions("opener.sh", std::filesystem::perms::owner_all);
	// The opener is set through a static call and outlives this test, so the earlier one is kept
	// and put back.
	ByteString previous = Platform::UriOpener();
	Platform::SetUriOpener((std::filesystem::current_path() / "opener.sh").string());
	ui::Point link = AddSign("{t:4711|thread}", 100, 100);
	EXPECT_FALSE(controller->MouseDown(link.X, link.Y, LEFT));
	EXPECT_FALSE(controller->MouseUp(link.X, link.Y, LEFT, 0));
	Platform::SetUriOpener(previous);
	// Read straight after the release, which relies on the opener having finished writing by then.
	std::ifstream opened("opened.txt");
	std::string uri((std::istreambuf_iterator<char>(opened)), std::istreambuf_iterator<char>());
	EXPECT_EQ(uri, "https://" + ClientSettings::Current().mainServer + "/Discussions/Thread/View.html?Thread=4711");
}

TEST_F(GameViewMouseTest, AScriptThatRefusesAPressStopsTheStroke)
{
	UseTool(0, "DEFAULT_PT_DUST");
	// The handler returns false for x below 100 and nothing otherwise. An explicit false refuses
	// the press; no result lets it through, so the same tool draws at 150 but not at 50.
	controller->GetInterpreter()->Command(
		"evt.register(evt.mousedown, function(x, y, button) if x < 100 then return false end end)");
	Click(50, 50);
	EXPECT_EQ(TypeAt(50, 50), PT_NONE);
	Click(150, 50);
	EXPECT_EQ(TypeAt(150, 50), PT_DUST);
}
}

namespace
{
// Starts from a region copied out of the field, so the original particles remain and count in the
// totals.
class GameViewPlacingTest : public GameViewMouseTest
{
protected:
	// Copies the rectangle and pastes it: the copy becomes the save being placed, under the mouse.
	void PasteCopyOf(ui::Point topLeft, ui::Point bottomRight)
	{
		controller->CopyRegion(topLeft, bottomRight);
		Engine().onKeyPress('v', 25, false, false, true, false);
		// Ctrl is let go before the placing click, so that it cannot affect what the mouse does
		// next.
		ReleaseModifiers();
		ASSERT_NE(Model().GetPlaceSave(), nullptr);
		ASSERT_TRUE(View().IsSelecting());
	}
};

TEST_F(GameViewPlacingTest, AReleaseOnTheFieldPlacesTheSaveCentredOnTheMouse)
{
	Sim().CreatePart(-1, 20, 20, PT_STNE);
	PasteCopyOf(ui::Point(16, 16), ui::Point(23, 23));
	Click(200, 200);
	EXPECT_FALSE(View().IsSelecting());
	// One particle is the original at (20, 20) and one is the copy. The original lies outside the
	// area scanned below.
	ASSERT_EQ(CountParticles(PT_STNE), 2);
	int placed = 0;
	// A margin of 10 around the mouse is enough for the 8 by 8 region without fixing the exact
	// cell the particle lands on.
	for (int y = 190; y <= 210; y++)
	{
		for (int x = 190; x <= 210; x++)
		{
			placed += TypeAt(x, y) == PT_STNE;
		}
	}
	EXPECT_EQ(placed, 1);
}

TEST_F(GameViewPlacingTest, AReleaseOnTheBottomRowOrARightClickPlacesNothing)
{
	Sim().CreatePart(-1, 20, 20, PT_STNE);
	PasteCopyOf(ui::Point(16, 16), ui::Point(23, 23));
	Engine().onMouseMove(200, 200);
	Engine().onMouseDown(200, 200, LEFT);
	// The press is on the field but the release at y 408 is below its 384 rows. The release
	// position decides, so nothing is placed, yet placing mode still ends.
	Engine().onMouseUp(200, 408, LEFT);
	EXPECT_FALSE(View().IsSelecting());
	EXPECT_EQ(CountParticles(PT_STNE), 1);

	PasteCopyOf(ui::Point(16, 16), ui::Point(23, 23));
	Click(200, 200, RIGHT);
	EXPECT_FALSE(View().IsSelecting());
	EXPECT_EQ(CountParticles(PT_STNE), 1);
}

TEST_F(GameViewPlacingTest, RTurnsTheSaveOnceAndTheArrowsLeaveTheStickFigureAlone)
{
	// The region is 40 by 8, so width and height differ. With a square one, swapping them would
	// prove nothing.
	PasteCopyOf(ui::Point(0, 0), ui::Point(39, 7));
	int width = Model().GetPlaceSave()->blockWidth;
	int height = Model().GetPlaceSave()->blockHeight;
	ASSERT_NE(width, height);
	Engine().onKeyPress('r', 21, false, false, false, false);
	EXPECT_EQ(Model().GetPlaceSave()->blockWidth, height);
	EXPECT_EQ(Model().GetPlaceSave()->blockHeight, width);
	// The third argument marks a key repeat. Holding R must not keep turning the save; a second
	// turn would bring the old width back.
	Engine().onKeyPress('r', 21, true, false, false, false);
	EXPECT_EQ(Model().GetPlaceSave()->blockWidth, height);

	// This is the right arrow, sent as a first press and as a repeat. During placing neither may
	// reach the stick figure's controls.
	Engine().onKeyPress(0x4000004F, 79, false, false, false, false);
	Engine().onKeyPress(0x4000004F, 79, true, false, false, false);
	EXPECT_EQ(Sim().player.controls, 0);
	EXPECT_TRUE(View().IsSelecting());
	// Sets the controls as if the figure had been moving before the paste. The key release must
	// still clear them, or the figure would keep walking.
	Sim().player.controls = 2;
	Engine().onKeyRelease(0x4000004F, 79, false, false, false, false);
	EXPECT_EQ(Sim().player.controls, 0);
}
}

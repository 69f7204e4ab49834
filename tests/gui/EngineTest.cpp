// The engine's window stack with its saved images and mouse positions, the fade, input blocking, the time
// step and the frame counter.
#include "GuiTestSupport.h"

#include "common/Platform.h"

#include <cmath>

namespace
{
// Drives the shared engine through Show, Draw, Tick, its input handlers and CloseWindow, then
// compares the event log and canvas pixels with worked-out results. Showing a window over another
// keeps the canvas and mouse position of the one below, so a test that checks the image beneath
// must call Draw before it shows the next window. Tick lifts the input block that a change of top
// window sets, and each Draw over a visible saved image moves the fade on by a frame. The engine
// deletes windows still on its stack, while a window taken off by CloseWindow belongs to the test
// again.
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t GREEN = 0x00FF00;

// The canvas is one row-major array of WINDOWW pixels per row, so x must stay below WINDOWW or the
// read lands in the next row.
uint32_t PixelAt(const Canvas &canvas, int x, int y)
{
	return canvas.Pixels()[y * WINDOWW + x];
}

// What black at the given alpha makes of a colour on the canvas.
uint32_t Darkened(uint32_t colour, int alpha)
{
	// Blending on a real canvas gives the expected colour the same rounding as the engine's own
	// fade, so the tests can compare pixels exactly.
	Canvas reference;
	reference.FillRect(0, 0, 1, 1, colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF, 255);
	reference.FillRect(0, 0, 1, 1, 0, 0, 0, alpha);
	return reference.Pixels()[0];
}

class EngineStackTest : public EngineTest
{
protected:
	LogWindow *Show(const std::string &name, ui::Point position, ui::Point size)
	{
		// The engine holds the window from here on. A test deletes it only after CloseWindow, or
		// on purpose while it is held; otherwise the engine's reset in TearDown does.
		auto *window = new LogWindow(name, log, position, size);
		Engine().ShowWindow(window);
		return window;
	}
};

TEST_F(EngineStackTest, AFirstWindowSavesNothingAndTakesInputAtOnce)
{
	// No Tick comes before the key press: with no window beneath there is nothing to save, and the
	// input block set by a later window does not apply.
	LogWindow *first = Show("A", ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH));
	EXPECT_EQ(Engine().GetTopWindow(), first);
	EXPECT_FALSE(Engine().InputBlocked());
	EXPECT_EQ(Engine().CoveredWindowCount(), 0);
	Engine().onKeyPress('a', 4, false, false, false, false);
	EXPECT_EQ(log, (EventLog{ "A.OnKeyPress(97)" }));
}

TEST_F(EngineStackTest, AWindowAtMinusOneIsCentredOnThatAxis)
{
	struct Case
	{
		ui::Point position, size, shownAt;
	};
	// The free space is halved in one step on the 629 by 424 screen: (629 - 244) / 2 = 192 and
	// (424 - 101) / 2 = 161. A window larger than the screen is not clamped but hangs over both
	// edges: (629 - 700) / 2 = -35, truncated toward zero.
	const Case cases[] = {
		{ { -1, -1 }, { 244, 150 }, { 192, 137 } },
		{ { -1, 20 }, { 100, 100 }, { 264, 20 } },
		{ { 20, -1 }, { 100, 101 }, { 20, 161 } },
		{ { -1, -1 }, { 700, 500 }, { -35, -38 } },
	};
	for (const Case &testCase : cases)
	{
		LogWindow *window = Show("W", testCase.position, testCase.size);
		EXPECT_EQ(window->position, testCase.shownAt);
		Engine().CloseWindow();
		// CloseWindow only takes the window off the stack, so each pass frees its own and the next
		// one starts with an empty stack.
		delete window;
	}
}

TEST_F(EngineStackTest, ShowingAndClosingBlurAndFocusAndReplayTheMouse)
{
	LogWindow *bottom = Show("A", ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH));
	Engine().onMouseMove(10, 20);
	LogWindow *dialog = Show("B", ui::Point(-1, -1), ui::Point(100, 100));
	EXPECT_EQ(Engine().CoveredWindowCount(), 1);
	Engine().Tick();
	Engine().onMouseMove(300, 200);
	// The dialog gets no replayed move when it is shown. Its first move is measured from the last
	// position the engine saw: 300 - 10 = 290 and 200 - 20 = 180.
	EXPECT_EQ(log, (EventLog{ "A.OnMouseMove(10,20,10,20)", "A.OnBlur()", "B.OnTick(100)",
						"B.OnMouseMove(300,200,290,180)" }));
	log.clear();
	EXPECT_EQ(Engine().CloseWindow(), 0);
	EXPECT_EQ(Engine().GetTopWindow(), bottom);
	// The window below last saw the mouse at (10, 20), so the replayed move carries everything
	// that happened while it was covered, again 290 and 180.
	EXPECT_EQ(log, (EventLog{ "A.OnFocus()", "A.OnMouseMove(300,200,290,180)" }));
	// The deltas go on from the position replayed.
	log.clear();
	Engine().onMouseMove(301, 200);
	EXPECT_EQ(log, (EventLog{ "A.OnMouseMove(301,200,1,0)" }));
	delete dialog;
}

TEST_F(EngineStackTest, ClosingTheOnlyWindowAnswersOneAndDispatchesNothing)
{
	LogWindow *only = Show("A", ui::Point(0, 0), ui::Point(10, 10));
	EXPECT_EQ(Engine().CloseWindow(), 1);
	EXPECT_EQ(Engine().GetTopWindow(), nullptr);
	EXPECT_TRUE(log.empty());
	// With an empty stack the events reach nobody, yet the engine still tracks the mouse, so a
	// window shown later gets correct deltas.
	Engine().onMouseMove(5, 5);
	Engine().onKeyPress('a', 4, false, false, false, false);
	Engine().onFileDrop("x");
	Engine().Tick();
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(Engine().mouseX, 5);
	EXPECT_EQ(Engine().prevMouseX, 5);
	delete only;
}

TEST_F(EngineStackTest, AfterTheTopWindowChangesOnlyMovesAndDropsGetThroughUntilTheNextTick)
{
	Show("A", ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH));
	LogWindow *dialog = Show("B", ui::Point(0, 0), ui::Point(100, 100));
	// Sends one event of each kind, so the log shows which ones pass the block. The file name has
	// 8 characters, which is the number logged for the drop.
	auto sendEverything = [this] {
		Engine().onKeyPress('a', 4, false, false, false, false);
		Engine().onKeyRelease('a', 4, false, false, false, false);
		Engine().onTextInput(String("t"));
		Engine().onMouseDown(5, 5, 1);
		Engine().onMouseUp(5, 5, 1);
		Engine().onMouseWheel(5, 5, 1);
		Engine().onMouseMove(6, 5);
		Engine().onFileDrop("save.qzs");
	};
	log.clear();
	sendEverything();
	EXPECT_EQ(log, (EventLog{ "B.OnMouseMove(6,5,6,5)", "B.OnFileDrop(8)" }));
	Engine().Tick();
	log.clear();
	sendEverything();
	// The move now has zero deltas because the mouse was already at (6, 5). The button and wheel
	// events at (5, 5) did not change the position from which moves are measured.
	EXPECT_EQ(log, (EventLog{ "B.OnKeyPress(97)", "B.OnKeyRelease(97)", "B.OnTextInput(1)", "B.OnMouseDown(5,5,1)",
						"B.OnMouseUp(5,5,1)", "B.OnMouseWheel(5,5,1)", "B.OnMouseMove(6,5,0,0)", "B.OnFileDrop(8)" }));
	// Closing blocks input just as showing does, so the click or key that closed a dialog cannot
	// also act on the window below.
	Engine().CloseWindow();
	log.clear();
	sendEverything();
	EXPECT_EQ(log, (EventLog{ "A.OnMouseMove(6,5,0,0)", "A.OnFileDrop(8)" }));
	delete dialog;
}

TEST_F(EngineStackTest, TheSavedScreenDarkensFrameByFrameBeneathADialog)
{
	LogWindow *bottom = Show("A", ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH));
	bottom->drawColour = RED;
	// This draw puts red on the canvas before the dialog is shown; the image saved at that moment
	// is what darkens below.
	Engine().Draw();
	LogWindow *dialog = Show("B", ui::Point(-1, -1), ui::Point(100, 100));
	dialog->drawColour = GREEN;
	// Running to 25 passes the cap: the fade grows up to frame 20 and then holds. One frame gives
	// int(0.02 * 255) = 5, twenty give 84. The corner pixel lies outside the centred dialog, the
	// middle one inside it.
	for (int frame = 1; frame <= 25; ++frame)
	{
		Engine().Draw();
		int fade = std::min(frame, 20);
		int alpha = int((1 - std::pow(0.98, fade)) * 255);
		ASSERT_EQ(PixelAt(*canvas, 0, 0), Darkened(RED, alpha)) << frame;
		ASSERT_EQ(PixelAt(*canvas, WINDOWW / 2, WINDOWH / 2), GREEN) << frame;
		EXPECT_EQ(Engine().GetFadeFrames(), fade);
	}
	EXPECT_EQ(int((1 - std::pow(0.98, 1)) * 255), 5);
	EXPECT_EQ(int((1 - std::pow(0.98, 20)) * 255), 84);
	// Back on the bottom window nothing lies beneath.
	Engine().CloseWindow();
	Engine().Draw();
	EXPECT_EQ(PixelAt(*canvas, WINDOWW / 2, WINDOWH / 2), RED);
	delete dialog;
}

TEST_F(EngineStackTest, AFullScreenWindowHidesTheSavedScreenAndShowingRestartsTheFade)
{
	LogWindow *bottom = Show("A", ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH));
	bottom->drawColour = RED;
	Engine().Draw();
	LogWindow *cover = Show("B", ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH));
	Engine().Draw();
	// The covering window paints nothing, so black here proves that the saved image was not drawn;
	// the fade does not advance either.
	EXPECT_EQ(PixelAt(*canvas, 0, 0), 0u);
	EXPECT_EQ(Engine().GetFadeFrames(), 0);
	// One row less is enough to make the window count as not covering the screen. The two draws
	// that follow are fade frames 1 and 2, and the bottom row shows the image beneath.
	cover->size = ui::Point(WINDOWW, WINDOWH - 1);
	Engine().Draw();
	Engine().Draw();
	EXPECT_EQ(PixelAt(*canvas, 0, WINDOWH - 1), Darkened(RED, int((1 - std::pow(0.98, 2)) * 255)));
	// A third window saves the second one's screen and fades from the start.
	cover->drawColour = GREEN;
	Engine().Draw();
	LogWindow *third = Show("C", ui::Point(10, 10), ui::Point(10, 10));
	EXPECT_EQ(Engine().GetFadeFrames(), 0);
	Engine().Draw();
	EXPECT_EQ(PixelAt(*canvas, 100, 100), Darkened(GREEN, 5));
	EXPECT_EQ(Engine().CoveredWindowCount(), 2);
	// Closing it brings back the image beneath the second window.
	Engine().CloseWindow();
	Engine().Draw();
	// The counter is not restored on closing. It stood at 1 after the third window's only draw, so
	// this draw is frame 2, with alpha int(0.0396 * 255) = 10.
	EXPECT_EQ(PixelAt(*canvas, 0, WINDOWH - 1), Darkened(RED, int((1 - std::pow(0.98, 2)) * 255)));
	delete third;
}

TEST_F(EngineStackTest, AWindowDeletedWhileHeldLeavesTheStack)
{
	LogWindow *bottom = Show("A", ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH));
	bottom->drawColour = RED;
	Engine().Draw();
	LogWindow *middle = Show("B", ui::Point(0, 0), ui::Point(100, 100));
	middle->drawColour = GREEN;
	Engine().Draw();
	LogWindow *top = Show("C", ui::Point(200, 200), ui::Point(10, 10));
	delete middle;
	EXPECT_EQ(Engine().CoveredWindowCount(), 1);
	EXPECT_EQ(Engine().GetTopWindow(), top);
	// Beneath the top window now lies the bottom one's image, without the deleted window.
	Engine().Draw();
	// This pixel was green in the image saved when the top window was shown. Red means that image
	// went with the deleted window and the earlier one, saved before it was drawn, took its place.
	EXPECT_EQ(PixelAt(*canvas, 50, 50), Darkened(RED, 5));
	log.clear();
	EXPECT_EQ(Engine().CloseWindow(), 0);
	EXPECT_EQ(Engine().GetTopWindow(), bottom);
	EXPECT_EQ(log.front(), "A.OnFocus()");
	Engine().Draw();
	EXPECT_EQ(PixelAt(*canvas, 50, 50), RED);
	// Deleting the top window closes it.
	LogWindow *again = Show("D", ui::Point(0, 0), ui::Point(10, 10));
	log.clear();
	delete again;
	EXPECT_EQ(Engine().GetTopWindow(), bottom);
	// The derived destructor's body runs first, so the deletion is logged before the base class
	// takes the window off the stack and focuses the one below.
	EXPECT_EQ(log, (EventLog{ "D.deleted()", "A.OnFocus()", "A.OnMouseMove(0,0,0,0)" }));
	delete top;
}

TEST_F(EngineStackTest, TheEngineDeletesTheWindowsItStillHoldsWhenItGoes)
{
	Show("A", ui::Point(0, 0), ui::Point(10, 10));
	Show("B", ui::Point(0, 0), ui::Point(10, 10));
	Show("C", ui::Point(0, 0), ui::Point(10, 10));
	log.clear();
	ui::Engine::ResetInstance();
	EXPECT_EQ(log, (EventLog{ "C.deleted()", "B.deleted()", "A.deleted()" }));
}

TEST_F(EngineStackTest, ExitTellsTheTopWindowAndStopsRunning)
{
	Show("A", ui::Point(0, 0), ui::Point(10, 10));
	EXPECT_TRUE(Engine().Running());
	// A close request under the default fast quit only tells the top window; Running turns false
	// with Exit, which tells the window a second time.
	Engine().onClose();
	EXPECT_TRUE(Engine().Running());
	Engine().Exit();
	EXPECT_FALSE(Engine().Running());
	EXPECT_EQ(log, (EventLog{ "A.OnExit()", "A.OnExit()" }));
}

TEST_F(EngineStackTest, TheTimeStepFollowsTheMeasuredRateUnlessTheRateIsUnlimited)
{
	struct Case
	{
		float limit, fps, timeStep;
	};
	// The step is 60 divided by the measured rate, so 30 frames per second give 2. Limits of 0 and
	// 2 count as unlimited and pin the step to 1, while 2.5 already follows the rate.
	const Case cases[] = { { 60, 30, 2 }, { 60, 60, 1 }, { 60, 120, 0.5f }, { 0, 30, 1 }, { 2, 30, 1 },
		{ 2.5f, 30, 2 } };
	for (const Case &testCase : cases)
	{
		Engine().frameRateLimit = testCase.limit;
		Engine().SetFrameRate(testCase.fps);
		EXPECT_EQ(Engine().timeStep, testCase.timeStep) << testCase.limit << " " << testCase.fps;
		EXPECT_EQ(Engine().measuredFps, testCase.fps);
	}
	Show("A", ui::Point(0, 0), ui::Point(10, 10));
	log.clear();
	Engine().Tick();
	// The last case left the step at 2, which the window logs in hundredths.
	EXPECT_EQ(log, (EventLog{ "A.OnTick(200)" }));
}

TEST_F(EngineStackTest, TheFrameCounterWrapsAt7200)
{
	Engine().frameCounter = 7198;
	Engine().Draw();
	EXPECT_EQ(Engine().frameCounter, 7199u);
	Engine().Draw();
	EXPECT_EQ(Engine().frameCounter, 0u);
}

TEST_F(EngineStackTest, SettingsKeepTheirValuesUntilChanged)
{
	EXPECT_EQ(Engine().screenWidth, WINDOWW);
	EXPECT_EQ(Engine().screenHeight, WINDOWH);
	Engine().SetMaxSize(1920, 1080);
	// Resizing changes the current size and leaves the maximum alone.
	Engine().onResize(300, 200);
	EXPECT_EQ(Engine().maxScreenWidth, 1920);
	EXPECT_EQ(Engine().maxScreenHeight, 1080);
	EXPECT_EQ(Engine().screenWidth, 300);
	ui::Engine::ResetInstance();
	// The reference is taken after the reset, since one from before would point to the destroyed
	// engine. Begin has not run on this one, so it is not running.
	const ui::Engine &fresh = Engine();
	EXPECT_EQ(fresh.frameRateLimit, 60);
	EXPECT_EQ(fresh.scale, 1);
	EXPECT_FALSE(fresh.fullscreen);
	EXPECT_FALSE(fresh.altFullscreen);
	EXPECT_TRUE(fresh.forceIntegerScaling);
	EXPECT_FALSE(fresh.resizable);
	EXPECT_TRUE(fresh.fastQuit);
	EXPECT_FALSE(fresh.Running());
	EXPECT_EQ(fresh.GetTopWindow(), nullptr);
}

TEST_F(EngineStackTest, TheTickStampsTheMonotonicClock)
{
	Engine().lastTickTime = 0;
	uint32_t before = Platform::MonotonicMilliseconds();
	Engine().Tick();
	uint32_t after = Platform::MonotonicMilliseconds();
	// Unsigned differences stay correct if the millisecond counter wraps between the two readings;
	// comparing the raw values would not.
	EXPECT_LE(uint32_t(Engine().lastTickTime) - before, after - before);
}
}

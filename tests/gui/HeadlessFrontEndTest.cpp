// The headless front end: scripted frames through the main loop, a blocking dialog's nested loop that returns on
// a break, the translation of quit requests, and the clipboard, clock and modifiers as widgets reach them.
#include "GuiTestSupport.h"

#include "gui/toolkit/FrontEnd.h"

#include <stdexcept>

namespace
{
// Queues frames of scripted events, runs the main loop on them, and reads the outcome from the
// log, the presented frame count and the engine's flags. A frame's events are dispatched before
// its tick and draw, and a quit also takes a queued frame. Loops can nest: one started inside a
// handler takes the next frames from the same queue and returns on Break, after which the outer
// frame finishes. The remaining tests call the clipboard, clock, modifier and polling functions
// directly.
constexpr int ESCAPE = 27;

ui::HeadlessFrontEnd::Event Key(int key)
{
	// Captures the key by value because the event runs later, when its frame is taken from the
	// queue.
	return [key](ui::Engine &engine) { engine.onKeyPress(key, 0, false, false, false, false); };
}

TEST_F(EngineTest, ABlockingDialogRunsTheLoopNestedUntilItsAnswerBreaksIt)
{
	auto *game = new LogWindow("G", log, ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH));
	Engine().ShowWindow(game);
	LogWindow *dialog = nullptr;
	game->react = [&](const std::string &event) {
		if (event != "OnKeyPress")
		{
			// This return also guards the deletion in TearDown, when the window reports "deleted"
			// after the captured local variables are gone.
			return;
		}
		dialog = new LogWindow("D", log, ui::Point(-1, -1), ui::Point(100, 50));
		dialog->react = [&](const std::string &dialogEvent) {
			if (dialogEvent == "OnKeyPress")
			{
				dialog->CloseActiveWindow();
				// Marked instead of deleted because the dialog's own key handler is still running;
				// the log shows its OnTryExit after this and the deletion last.
				dialog->MarkForDeletion();
				Engine().Break();
			}
		};
		Engine().ShowWindow(dialog);
		ui::RunMainLoop();
		log.push_back("G.dialog answered");
	};
	// The outer loop takes this frame and stays inside it. The nested loop takes the next two, and
	// the quit is left for the outer loop.
	frontEnd.QueueFrame({ Key('a') });
	// The dialog takes input only after its first tick.
	frontEnd.QueueFrame({ Key('b') });
	frontEnd.QueueFrame({ Key(ESCAPE) });
	frontEnd.QueueQuit();
	frontEnd.RunMainLoop();

	EXPECT_EQ(log, (EventLog{ "G.OnKeyPress(97)", "G.OnBlur()", "D.OnTick(100)", "D.OnDraw()", "D.OnKeyPress(27)",
					   "G.OnFocus()", "G.OnMouseMove(0,0,0,0)", "D.OnTryExit(1)", "D.deleted()", "G.dialog answered",
					   "G.OnTick(100)", "G.OnDraw()", "G.OnExit()", "G.OnTick(100)", "G.OnDraw()" }));
	EXPECT_FALSE(Engine().Running());
	EXPECT_FALSE(Engine().BreakRequested());
	// One frame comes from the dialog, one from the rest of the frame that opened it, and one from
	// the quit. The frame with the break is neither ticked nor drawn.
	EXPECT_EQ(frontEnd.PresentedFrameCount(), 3);
	EXPECT_EQ(frontEnd.QueuedFrameCount(), 0);
}

TEST_F(EngineTest, ABreakRequestedBeforeTheLoopReturnsAtOnce)
{
	Engine().Break();
	frontEnd.RunMainLoop();
	// The loop uses up the request as it returns, so a later loop would not stop on it.
	EXPECT_FALSE(Engine().BreakRequested());
	EXPECT_EQ(frontEnd.PresentedFrameCount(), 0);
}

TEST_F(EngineTest, WithoutFastQuitAQuitRequestClosesOneWindowAndTheLastOneExits)
{
	Engine().fastQuit = false;
	auto *game = new LogWindow("G", log, ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH));
	auto *dialog = new LogWindow("D", log, ui::Point(10, 10), ui::Point(100, 50));
	Engine().ShowWindow(game);
	Engine().ShowWindow(dialog);
	frontEnd.QueueQuit();
	frontEnd.QueueQuit();
	// Drops the blur logged when the dialog was shown, leaving just what the loop causes.
	log.clear();
	frontEnd.RunMainLoop();
	// The second request closes the last window, so the exit finds none to tell.
	EXPECT_EQ(log, (EventLog{ "G.OnFocus()", "G.OnMouseMove(0,0,0,0)", "G.OnTick(100)", "G.OnDraw()" }));
	EXPECT_FALSE(Engine().Running());
	EXPECT_EQ(Engine().GetTopWindow(), nullptr);
	EXPECT_EQ(frontEnd.PresentedFrameCount(), 2);
	delete dialog;
	delete game;
}

TEST_F(EngineTest, TheLoopPresentsTheCanvasAsDrawn)
{
	auto *game = new LogWindow("G", log, ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH));
	game->drawColour = 0x123456;
	Engine().ShowWindow(game);
	// The frame that carries the quit is still drawn and presented before the loop ends, so one
	// queued frame is enough.
	frontEnd.QueueQuit();
	frontEnd.RunMainLoop();
	ASSERT_EQ(frontEnd.LastPresentedFrame().size(), size_t(WINDOWW * WINDOWH));
	EXPECT_EQ(frontEnd.LastPresentedFrame()[WINDOWW * WINDOWH - 1], 0x123456u);
}

TEST_F(EngineTest, ALoopWhoseScriptRunsOutFailsInsteadOfHanging)
{
	frontEnd.SetFrameLimit(3);
	EXPECT_THROW(frontEnd.RunMainLoop(), std::runtime_error);
	// The limit is checked after presenting: three frames pass, the fourth exceeds it and throws.
	EXPECT_EQ(frontEnd.PresentedFrameCount(), 4);
}

TEST_F(EngineTest, TheClipboardClockAndModifiersAreTheFrontEnds)
{
	ui::ClipboardPush("copied \xC3\xA9");
	EXPECT_EQ(ui::ClipboardPull(), "copied \xC3\xA9");
	frontEnd.SetTicks(123456);
	frontEnd.SetModifiers(0x0041);
	EXPECT_EQ(ui::GetTicks(), 123456u);
	EXPECT_EQ(ui::GetModifiers(), 0x0041);

	// Without a front end the functions fall back to empty text and zero, and the main loop
	// returns at once.
	Engine().frontEnd = nullptr;
	ui::ClipboardPush("lost");
	EXPECT_EQ(ui::ClipboardPull(), "");
	EXPECT_EQ(ui::GetTicks(), 0u);
	EXPECT_EQ(ui::GetModifiers(), 0);
	ui::RunMainLoop();
	EXPECT_EQ(frontEnd.PresentedFrameCount(), 0);
}

TEST_F(EngineTest, TheFatalScreensPollTakesOneQueuedFrameAtATime)
{
	frontEnd.QueueFrame({ Key('a') });
	frontEnd.QueueQuit();
	// The first poll uses up the key's frame and finds no quit, the second finds it, and the third
	// meets an empty queue.
	EXPECT_FALSE(frontEnd.PollQuit());
	EXPECT_TRUE(frontEnd.PollQuit());
	EXPECT_FALSE(frontEnd.PollQuit());
}
}

// The display front end under SDL's dummy video driver: event translation, display settings, the window
// position, the limiter and frame-rate estimate, and the first-run scale offer.
#include "ShellTestSupport.h"

#include "StartUp.h"
#include "client/Client.h"
#include "gui/dialogs/ConfirmPrompt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
// Runs the front end's real loop against SDL's dummy driver with a clock the test owns, so that
// timing, input and window changes can be checked exactly. A typical test starts an engine over
// the front end, shows a recording window whose scripted steps push SDL events or change engine
// settings, calls RunLoop, and afterwards compares what was received, slept or measured. The loop
// returns when the script runs out and the window calls Break, or when a step or the afterDelay
// hook brings about a quit. SDL's event queue and the client's preferences belong to the whole
// process, so the fixture empties the queue around each test, and tests store the preferences they
// depend on.
class SdlFrontEndTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(frontEnd.OpenDisplay(), 0);
		// Each test pushes the events it means, the window's first shown event included.
		SDL_PumpEvents();
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		window = frontEnd.GetWindow();
	}

	void TearDown() override
	{
		// The queue outlives the front end, so events left over here could reach the next test.
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	}

	// A recording window on top of the engine; it takes input from the loop's second frame on.
	RecordingWindow *ShowRecordingWindow(ui::Engine &engine)
	{
		auto *recording = new RecordingWindow;
		// The window's ticks and the limiter must share one clock, or the work per frame would not
		// count as frame time.
		recording->clock = &frontEnd.clock;
		engine.ShowWindow(recording);
		return recording;
	}

	// Asks the front end for its current window, because a settings change may have replaced the
	// one fetched in SetUp.
	void ExpectWindowSize(int width, int height)
	{
		int actualWidth = 0;
		int actualHeight = 0;
		SDL_GetWindowSize(frontEnd.GetWindow(), &actualWidth, &actualHeight);
		EXPECT_EQ(actualWidth, width);
		EXPECT_EQ(actualHeight, height);
	}

	ControlledSdlFrontEnd frontEnd;
	// Fetched once in SetUp. After a change that opens a new window this no longer names the front
	// end's window, so such tests call GetWindow again.
	SDL_Window *window = nullptr;
};

SDL_Event ButtonEvent(Uint32 type, int x, int y, int button)
{
	SDL_Event event{};
	event.type = type;
	event.button.x = x;
	event.button.y = y;
	event.button.button = Uint8(button);
	return event;
}

SDL_Event WheelEvent(int amount, Uint32 direction)
{
	SDL_Event event{};
	event.type = SDL_MOUSEWHEEL;
	// A horizontal amount that must not show up: the expected wheel lines carry the vertical
	// amount alone.
	event.wheel.x = 7;
	event.wheel.y = amount;
	event.wheel.direction = direction;
	return event;
}

SDL_Event MotionEvent(int x, int y)
{
	SDL_Event event{};
	event.type = SDL_MOUSEMOTION;
	event.motion.x = x;
	event.motion.y = y;
	return event;
}

SDL_Event QuitEvent()
{
	SDL_Event event{};
	event.type = SDL_QUIT;
	return event;
}

TEST_F(SdlFrontEndTest, EventsReachTheEngineAsTheWindowSystemSentThem)
{
	EngineOverFrontEnd started(frontEnd);
	int globalX = 0;
	int globalY = 0;
	SDL_GetGlobalMouseState(&globalX, &globalY);
	int windowX = 0;
	int windowY = 0;
	SDL_GetWindowPosition(window, &windowX, &windowY);
	// The pointer's place relative to the window. It is the position expected for the first move
	// and for wheel events that come before any motion.
	std::string shown = std::to_string(globalX - windowX) + " " + std::to_string(globalY - windowY);
	// Only the first shown event is handled.
	SDL_Event shownAgain{};
	shownAgain.type = SDL_WINDOWEVENT;
	shownAgain.window.event = SDL_WINDOWEVENT_SHOWN;
	shownAgain.window.windowID = SDL_GetWindowID(window);
	PushEvent(shownAgain);
	PushEvent(shownAgain);
	RecordingWindow *recording = ShowRecordingWindow(started.engine);
	recording->steps.push_back([] {
		PushEvent(KeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, false));
		// An auto-repeated Ctrl+Q is delivered like any other key, as is Alt+Q below. A fresh
		// Ctrl+Q is the one that opens the quit prompt.
		PushEvent(KeyEvent(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL, true));
		PushEvent(KeyEvent(SDL_KEYDOWN, SDLK_q, KMOD_LALT, false));
		PushEvent(KeyEvent(SDL_KEYDOWN, SDLK_w, KMOD_RCTRL, false));
		// Right-hand modifiers count the same as left-hand ones, giving the flags -S-A.
		PushEvent(KeyEvent(SDL_KEYUP, SDLK_a, KMOD_RALT | KMOD_RSHIFT, false));
		SDL_Event text{};
		text.type = SDL_TEXTINPUT;
		// The bytes C3 A9 decode to code point 233, while the lone FF, which is not valid UTF-8,
		// is expected to come through as 255.
		std::strcpy(text.text.text, "a\xC3\xA9\xFF");
		PushEvent(text);
		PushEvent(WheelEvent(2, SDL_MOUSEWHEEL_NORMAL));
		// A flipped wheel reports the opposite sign, so the amount 2 must arrive as -2.
		PushEvent(WheelEvent(2, SDL_MOUSEWHEEL_FLIPPED));
		PushEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, 5, 6, 1));
		// No motion event has come yet, so the release is expected at the shown position and not
		// at its own 7, 8. After the motion below, the release at 50, 60 keeps its coordinates.
		PushEvent(ButtonEvent(SDL_MOUSEBUTTONUP, 7, 8, 1));
		SDL_Event drop{};
		drop.type = SDL_DROPFILE;
		// SDL's convention is that the receiver of a drop event releases the name with SDL_free,
		// so it has to come from SDL's allocator.
		drop.drop.file = SDL_strdup("/tmp/dropped save.qzs");
		PushEvent(drop);
		PushEvent(MotionEvent(10, 20));
		PushEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, 30, 40, 3));
		// A wheel event brings no position of its own here: the expected 30, 40 is that of the
		// button press just before, not the motion's 10, 20.
		PushEvent(WheelEvent(-1, SDL_MOUSEWHEEL_NORMAL));
		PushEvent(ButtonEvent(SDL_MOUSEBUTTONUP, 50, 60, 3));
	});
	// An empty step keeps the loop going for one more frame before the window asks it to break.
	recording->steps.push_back([] {});

	frontEnd.RunLoop();

	std::vector<std::string> expected{
		"move " + shown,
		"press 97 4 -S--",
		"press 113 20 R-C-",
		"press 113 20 ---A",
		"press 119 26 --C-",
		"release 97 4 -S-A",
		"text 97 233 255",
		"wheel " + shown + " 2",
		"wheel " + shown + " -2",
		"down 5 6 1",
		"up " + shown + " 1",
		"drop /tmp/dropped save.qzs",
		"move 10 20",
		"down 30 40 3",
		"wheel 30 40 -1",
		"up 50 60 3",
	};
	EXPECT_EQ(recording->received, expected);
	// Break leaves the loop but does not stop the engine, unlike the quit requests in the tests
	// below.
	EXPECT_TRUE(started.engine.Running());
}

TEST_F(SdlFrontEndTest, CtrlQAsksBeforeQuittingAndTheKeyGoesNowhereElse)
{
	EngineOverFrontEnd started(frontEnd);
	RecordingWindow *recording = ShowRecordingWindow(started.engine);
	recording->steps.push_back([] { PushEvent(KeyEvent(SDL_KEYDOWN, SDLK_q, KMOD_RCTRL, false)); });
	// The hook runs after each recorded sleep, so it relies on the frame limiter being active. It
	// ends the loop as soon as another window covers the recording one, and Exit leaves that
	// window on top for the check.
	frontEnd.afterDelay = [&] {
		if (started.engine.GetTopWindow() != recording)
		{
			started.engine.Exit();
		}
	};

	frontEnd.RunLoop();

	EXPECT_NE(dynamic_cast<ConfirmPrompt *>(started.engine.GetTopWindow()), nullptr);
	std::vector<std::string> nothing;
	EXPECT_EQ(recording->received, nothing);
}

TEST_F(SdlFrontEndTest, AQuitRequestWithFastQuitEndsTheProgramAtOnce)
{
	EngineOverFrontEnd started(frontEnd);
	// A second window underneath shows that fast quit does not work through the stack: the engine
	// stops with the upper window still on top.
	started.engine.ShowWindow(new RecordingWindow);
	RecordingWindow *recording = ShowRecordingWindow(started.engine);
	recording->steps.push_back([] { PushEvent(QuitEvent()); });

	frontEnd.RunLoop();

	EXPECT_FALSE(started.engine.Running());
	EXPECT_EQ(started.engine.GetTopWindow(), recording);
	EXPECT_EQ(recording->received, std::vector<std::string>{ "exit" });
}

TEST_F(SdlFrontEndTest, WithoutFastQuitAQuitRequestClosesOneWindowAndTheLastOneEndsTheProgram)
{
	EngineOverFrontEnd started(frontEnd);
	started.engine.fastQuit = false;
	// The loop closes both windows, so the test owns them itself and can still read their members
	// afterwards.
	auto game = std::make_unique<RecordingWindow>();
	auto dialog = std::make_unique<RecordingWindow>();
	started.engine.ShowWindow(game.get());
	started.engine.ShowWindow(dialog.get());
	dialog->steps.push_back([] { PushEvent(QuitEvent()); });
	game->steps.push_back([] { PushEvent(QuitEvent()); });
	game->steps.push_back([] { FAIL() << "the second request should have ended the loop"; });

	frontEnd.RunLoop();

	EXPECT_FALSE(started.engine.Running());
	EXPECT_EQ(started.engine.GetTopWindow(), nullptr);
	// The dialog's request closed the dialog, then the game's first step sent the request that
	// ended the loop, so its second step never ran.
	EXPECT_EQ(game->nextStep, 1u);
	EXPECT_TRUE(dialog->received.empty());
}

TEST_F(SdlFrontEndTest, DisplaySettingsAreAppliedInPlaceOrByANewWindow)
{
	struct Case
	{
		int scale;
		bool resizable;
		bool fullscreen;
		bool altFullscreen;
		bool newWindow;
		Uint32 modeFlags;
	};
	// The rows build on each other: newWindow is relative to the settings left by the row before.
	// A new window is expected when fullscreen changes, when the alternative mode changes during
	// fullscreen, or when a windowed display becomes resizable. Changing the scale, dropping
	// resizable, or switching either flag while it has no effect keeps the window.
	const Case cases[] = {
		{ 2, false, false, false, false, 0 },
		{ 2, true, false, false, true, SDL_WINDOW_RESIZABLE },
		{ 3, true, false, false, false, SDL_WINDOW_RESIZABLE },
		{ 3, false, false, false, false, 0 },
		{ 3, false, true, false, true, SDL_WINDOW_FULLSCREEN_DESKTOP },
		{ 3, false, true, true, true, SDL_WINDOW_FULLSCREEN },
		{ 3, true, true, true, false, SDL_WINDOW_FULLSCREEN },
		{ 3, false, true, true, false, SDL_WINDOW_FULLSCREEN },
		{ 1, true, false, true, true, SDL_WINDOW_RESIZABLE },
		{ 1, true, false, false, false, SDL_WINDOW_RESIZABLE },
	};
	// SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit plus one more, so this
	// mask tells the two fullscreen modes apart.
	const Uint32 modeMask = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE;
	for (const Case &each : cases)
	{
		SCOPED_TRACE(testing::Message() << "scale " << each.scale << " resizable " << each.resizable
											<< " fullscreen " << each.fullscreen << " alt " << each.altFullscreen);
		// IDs are compared instead of pointers, since a new window could be allocated at the
		// address of the destroyed one.
		Uint32 before = SDL_GetWindowID(frontEnd.GetWindow());
		frontEnd.ApplyDisplaySettings(each.scale, each.resizable, each.fullscreen, each.altFullscreen, true);
		EXPECT_EQ(SDL_GetWindowID(frontEnd.GetWindow()) != before, each.newWindow);
		// The dummy driver cannot change a window's resizable state in place; a new window shows its flags.
		if (each.newWindow || each.fullscreen)
		{
			EXPECT_EQ(SDL_GetWindowFlags(frontEnd.GetWindow()) & modeMask, each.modeFlags);
		}
		if (!each.fullscreen)
		{
			ExpectWindowSize(each.scale * 629, each.scale * 424);
		}
	}
}

TEST_F(SdlFrontEndTest, TheLoopAppliesTheEnginesSettingsOnTheFrameTheyChange)
{
	EngineOverFrontEnd started(frontEnd);
	RecordingWindow *recording = ShowRecordingWindow(started.engine);
	recording->steps.push_back([&] { started.engine.scale = 2; });
	recording->steps.push_back([&] {
		EXPECT_EQ(frontEnd.scale, 2);
		// Set in the last step, yet it must still be applied before RunLoop returns. Becoming
		// resizable takes a new window, hence the changed ID, and that window must keep scale 2.
		started.engine.resizable = true;
	});
	Uint32 before = SDL_GetWindowID(window);

	frontEnd.RunLoop();

	ExpectWindowSize(2 * 629, 2 * 424);
	EXPECT_TRUE(frontEnd.resizable);
	EXPECT_NE(SDL_GetWindowID(frontEnd.GetWindow()), before);
}

TEST_F(SdlFrontEndTest, TheWindowPositionIsStoredAndRestoredOnlyStrictlyInsideADisplay)
{
	SDL_Rect display;
	ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
	// The dummy driver reports no borders: the restore counts the top one as 5 pixels.
	struct Case
	{
		int storedX;
		int storedY;
		bool moved;
	};
	// With the 5 pixels added, a stored y of display.y - 5 lands on the top edge and is refused,
	// while display.y - 4 lands one pixel inside. At the bottom, display.h - 6 becomes the last
	// row and display.h - 5 falls just outside. The x values get no such allowance.
	const Case cases[] = {
		{ 100, 100, true },
		{ display.x, 100, false },
		{ display.x + 1, 100, true },
		{ 100, display.y - 5, false },
		{ 100, display.y - 4, true },
		{ display.x + display.w - 1, 200, true },
		{ display.x + display.w, 200, false },
		{ 200, display.y + display.h - 6, true },
		{ 200, display.y + display.h - 5, false },
		{ 2147483647, 100, false },
		{ 100, -2147483647 - 1, false },
	};
	Client &client = Client::Instance();
	for (const Case &each : cases)
	{
		SCOPED_TRACE(testing::Message() << "stored " << each.storedX << ", " << each.storedY);
		// Centring anew for each row keeps an accepted position from carrying over into a row that
		// should leave the window alone.
		SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
		int centredX = 0;
		int centredY = 0;
		SDL_GetWindowPosition(window, &centredX, &centredY);
		client.StorePref("WindowX", each.storedX);
		client.StorePref("WindowY", each.storedY);
		frontEnd.RestoreWindowPosition();
		int x = 0;
		int y = 0;
		SDL_GetWindowPosition(window, &x, &y);
		EXPECT_EQ(x, each.moved ? each.storedX : centredX);
		EXPECT_EQ(y, each.moved ? each.storedY + 5 : centredY);
	}

	// Storing writes the position as SDL reports it; the 5 pixels come in on restoring.
	SDL_SetWindowPosition(window, 300, 200);
	frontEnd.StoreWindowPosition();
	EXPECT_EQ(client.LookUpPrefInteger("WindowX", 0), 300);
	EXPECT_EQ(client.LookUpPrefInteger("WindowY", 0), 200);
}

TEST_F(SdlFrontEndTest, AStoredCoordinateThatIsNoNumberLeavesTheWindowWhereItIs)
{
	Client &client = Client::Instance();
	client.StorePref("WindowX", 100);
	// The valid x must not be applied by itself: either both coordinates are usable or the window
	// stays at 250, 150.
	client.StorePref("WindowY", "top");
	SDL_SetWindowPosition(window, 250, 150);
	frontEnd.RestoreWindowPosition();
	int x = 0;
	int y = 0;
	SDL_GetWindowPosition(window, &x, &y);
	EXPECT_EQ(x, 250);
	EXPECT_EQ(y, 150);
}

TEST_F(SdlFrontEndTest, TheLimiterSleepsForTheRestOfEachFramesShare)
{
	EngineOverFrontEnd started(frontEnd);
	RecordingWindow *recording = ShowRecordingWindow(started.engine);
	recording->workPerFrame = 5;
	// Two steps and the tick that breaks make three frames, and each of them sleeps, the last
	// included.
	recording->steps.assign(2, [] {});

	frontEnd.RunLoop();

	// Frame averages 1, 1.8, 2.44 ms against 1000 / 60 ms, plus a half for rounding.
	EXPECT_EQ(frontEnd.delays, (std::vector<uint32_t>{ 16, 15, 14 }));
	// The first frame took 5 + 16 ms of a clock far from 0: the estimate is refreshed at once.
	EXPECT_FLOAT_EQ(started.engine.measuredFps, float(1000 / (21 * 0.05)));
	// The average starts at 0 and takes in 0.05 of the 21 ms frame, giving 1.05 ms, about 952
	// frames per second and a step of about 0.063. The two later frames come too soon to refresh
	// it.
	EXPECT_FLOAT_EQ(started.engine.timeStep, 60 / float(1000 / (21 * 0.05)));
}

TEST_F(SdlFrontEndTest, TheFrameRateEstimateAndTheClientPollWaitForTheirIntervals)
{
	EngineOverFrontEnd started(frontEnd);
	RecordingWindow *recording = ShowRecordingWindow(started.engine);
	// With no limit there are no sleeps, so the 30 ms of work is all that moves the clock.
	started.engine.frameRateLimit = 0;
	recording->workPerFrame = 30;
	std::vector<float> estimates;
	recording->steps.assign(20, [&] { estimates.push_back(started.engine.measuredFps); });
	std::vector<uint32_t> polls;
	frontEnd.pollClient = [&] { polls.push_back(frontEnd.clock); };

	frontEnd.RunLoop();

	// Without a limit the frames start at 1000, 1030, ...
	EXPECT_TRUE(frontEnd.delays.empty());
	// Twenty steps and the breaking tick make 21 frames, starting at 1000 to 1600. A poll every
	// fourth frame from the first gives 6.
	ASSERT_EQ(polls.size(), 6u);
	for (size_t index = 0; index < polls.size(); ++index)
	{
		// Polled after the frames that started at 1000, 1120, 1240, ...: each more than 100 ms after the last.
		EXPECT_EQ(polls[index], 1000 + 120 * index + 30);
	}
	// Refreshed after the frames that started at 1000 and 1210, shown by the ticks that follow them.
	ASSERT_EQ(estimates.size(), 20u);
	EXPECT_NE(estimates[1], estimates[0]);
	for (size_t index = 2; index < 8; ++index)
	{
		EXPECT_EQ(estimates[index], estimates[1]) << index;
	}
	// The frame at 1180 is 180 ms after the first refresh and changes nothing; the one at 1210
	// does, and tick 8 is the first to see it.
	EXPECT_NE(estimates[8], estimates[7]);
}

TEST_F(SdlFrontEndTest, WithALimitOfTwoOrLessTheLoopNeverSleepsAndTheStepIsOne)
{
	EngineOverFrontEnd started(frontEnd);
	// Taken as a real limit, 2 would mean sleeping for most of 500 ms per frame.
	started.engine.frameRateLimit = 2;
	RecordingWindow *recording = ShowRecordingWindow(started.engine);
	recording->workPerFrame = 1;
	recording->steps.assign(3, [] {});

	frontEnd.RunLoop();

	EXPECT_TRUE(frontEnd.delays.empty());
	EXPECT_EQ(started.engine.timeStep, 1);
}

TEST(FitScaleToDesktopTest, TheLargestScaleThatFitsWithRoomToSpare)
{
	struct Case
	{
		int width;
		int height;
		int scale;
	};
	// The row 1288 x 878 is exactly 2 * 629 + 30 by 2 * 424 + 30, and one pixel less in width
	// falls back to 1. At 1920 x 1080 the width would allow 3, but 3 * 424 = 1272 is too high. The
	// scale 10 is still given when it fits exactly, whereas 6950 x 4700, with room for 11, yields
	// 1.
	const Case cases[] = {
		{ 1920, 1080, 2 },
		{ 800, 600, 1 },
		{ 1280, 1024, 1 },
		{ 1288, 878, 2 },
		{ 1287, 878, 1 },
		{ 3840, 2160, 5 },
		{ 6320, 4270, 10 },
		{ 6950, 4700, 1 },
		{ 20, 20, 1 },
	};
	for (const Case &each : cases)
	{
		// The display is never opened here: the calculation needs just the two desktop sizes.
		SdlFrontEnd frontEnd;
		frontEnd.desktopWidth = each.width;
		frontEnd.desktopHeight = each.height;
		EXPECT_EQ(frontEnd.FitScaleToDesktop(), each.scale) << each.width << " x " << each.height;
	}
}

// The parameter is the user's answer to the offer: true confirms the larger scale, false cancels
// it.
class FirstRunOfferTest : public SdlFrontEndTest, public testing::WithParamInterface<bool>
{
};

TEST_P(FirstRunOfferTest, ALargeDesktopGetsTheLargerScaleOfferedAfterTheFirstFrame)
{
	bool confirm = GetParam();
	frontEnd.desktopWidth = 1920;
	frontEnd.desktopHeight = 1080;
	// The larger scale is applied and stored before the user is asked; the prompt itself has to
	// wait for a running engine.
	FitScaleOnFirstRun(frontEnd);
	EXPECT_EQ(frontEnd.scale, 2);
	EXPECT_EQ(Client::Instance().LookUpPrefInteger("Scale", 0), 2);
	ExpectWindowSize(2 * 629, 2 * 424);
	ASSERT_TRUE(frontEnd.scaleOfferPending);
	EngineOverFrontEnd started(frontEnd);
	bool offered = false;
	// No recording window is there to break the loop, so the hook drives it: it answers the prompt
	// while that is on top, and asks to quit once it has gone. The offered flag prevents quitting
	// before the prompt has appeared.
	frontEnd.afterDelay = [&] {
		if (dynamic_cast<ConfirmPrompt *>(started.engine.GetTopWindow()))
		{
			offered = true;
			PushEvent(KeyEvent(SDL_KEYDOWN, confirm ? SDLK_RETURN : SDLK_ESCAPE, 0, false));
		}
		else if (offered)
		{
			PushEvent(QuitEvent());
		}
	};

	frontEnd.RunLoop();

	EXPECT_TRUE(offered);
	EXPECT_FALSE(frontEnd.scaleOfferPending);
	// Cancelling has to undo all three effects: the engine's scale, the stored preference and the
	// window size.
	int scale = confirm ? 2 : 1;
	EXPECT_EQ(started.engine.scale, scale);
	EXPECT_EQ(Client::Instance().LookUpPrefInteger("Scale", 0), scale);
	ExpectWindowSize(scale * 629, scale * 424);
}

INSTANTIATE_TEST_SUITE_P(ConfirmedOrCancelled, FirstRunOfferTest, testing::Bool());

TEST_F(SdlFrontEndTest, ASmallDesktopKeepsScaleOneWithoutAnOffer)
{
	frontEnd.desktopWidth = 800;
	frontEnd.desktopHeight = 600;
	// A value that fitting would not produce here, so that any write to the preference would show.
	Client::Instance().StorePref("Scale", 7);
	FitScaleOnFirstRun(frontEnd);
	EXPECT_EQ(frontEnd.scale, 1);
	EXPECT_FALSE(frontEnd.scaleOfferPending);
	EXPECT_EQ(Client::Instance().LookUpPrefInteger("Scale", 0), 7);
}

TEST_F(SdlFrontEndTest, TheClipboardCarriesUtf8BothWays)
{
	// The accented letter is two bytes in UTF-8, and both must come back unchanged.
	frontEnd.ClipboardPush("caf\xC3\xA9");
	EXPECT_EQ(frontEnd.ClipboardPull(), "caf\xC3\xA9");
}
}

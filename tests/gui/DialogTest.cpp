// The standard dialogs: geometry, Return and Escape, the order close → callback → deletion, a callback that
// opens another dialog, and the blocking forms answered by scripted events or ended by the engine stopping.
#include "GuiTestSupport.h"

#include "common/InterfaceColours.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/ScrollPanel.h"

namespace
{
// Key codes passed as the first argument of onKeyPress. Both Return and the keypad's Enter confirm
// a prompt.
constexpr int ESCAPE = 27;
constexpr int RETURN = 13;
constexpr int KEYPAD_ENTER = 0x40000058;

// A logging window called screen lies under every dialog, so finding it on top again means the
// dialog has closed. Dialogs show themselves when constructed. Ordinary ones are answered directly
// through Press, while the blocking ones need Key and Click events queued in the front end before
// the call, because the call does not return until it is answered or the engine stops.
class DialogTest : public EngineTest
{
protected:
	void SetUp() override
	{
		EngineTest::SetUp();
		screen = new LogWindow("screen", log, ui::Point(0, 0), ui::Point(629, 424));
		Engine().ShowWindow(screen);
	}
	static ui::HeadlessFrontEnd::Event Key(int key)
	{
		// The key is captured by value, because the event runs later, when its frame is played.
		return [key](ui::Engine &engine) { engine.onKeyPress(key, 0, false, false, false, false); };
	}
	static ui::HeadlessFrontEnd::Event Click(int x, int y)
	{
		return [x, y](ui::Engine &engine) {
			engine.onMouseMove(x, y);
			engine.onMouseDown(x, y, 1);
			engine.onMouseUp(x, y, 1);
		};
	}
	void Press(int key)
	{
		// A tick separates opening the dialog from the key that answers it.
		Engine().Tick();
		Engine().onKeyPress(key, 0, false, false, false, false);
	}
	template<class Type>
	Type *Component(ui::Window *window, int index)
	{
		// The cast yields null when the component at that index has another type, which the tests
		// then assert on.
		return dynamic_cast<Type *>(window->GetComponent(index));
	}

	LogWindow *screen = nullptr;
};

TEST_F(DialogTest, AShortConfirmationShrinksItsPanel)
{
	auto *prompt = new ConfirmPrompt("Title", "One line", {}, "Do it");
	ASSERT_EQ(Engine().GetTopWindow(), prompt);
	// The message label is 15 high: a panel of 19 and a window of 50 + 19 + 12.
	EXPECT_EQ(prompt->size, ui::Point(250, 81));
	// The dialog is centred with integer division: 379 / 2 gives 189 and 343 / 2 gives 171.
	EXPECT_EQ(prompt->position, ui::Point((629 - 250) / 2, (424 - 81) / 2));
	auto *title = Component<ui::Label>(prompt, 0);
	auto *panel = Component<ui::ScrollPanel>(prompt, 1);
	auto *cancel = Component<ui::Button>(prompt, 2);
	auto *confirm = Component<ui::Button>(prompt, 3);
	ASSERT_TRUE(title && panel && cancel && confirm);
	EXPECT_EQ(title->textColour, PromptTitleColour);
	EXPECT_EQ(panel->size, ui::Point(242, 19));
	// The inner size equals the panel's own, so there is nothing to scroll.
	EXPECT_EQ(panel->innerSize, ui::Point(242, 19));
	// The buttons fill the bottom row, 81 − 16 = 65. Confirm starts at 174, one pixel inside
	// Cancel's width of 175, so their borders overlap, and 174 + 76 reaches the full 250.
	EXPECT_EQ(cancel->position, ui::Point(0, 65));
	EXPECT_EQ(cancel->size, ui::Point(175, 16));
	EXPECT_EQ(confirm->position, ui::Point(174, 65));
	EXPECT_EQ(confirm->size, ui::Point(76, 16));
	EXPECT_EQ(cancel->GetText(), "Cancel");
	EXPECT_EQ(confirm->GetText(), "Do it");
	EXPECT_EQ(confirm->style.textNormal, PromptTitleColour);
}

TEST_F(DialogTest, ALongConfirmationScrolls)
{
	String message;
	// Twenty line breaks make 21 lines, the last one empty.
	for (int i = 0; i < 20; ++i)
	{
		message += String("line\n");
	}
	auto *prompt = new ConfirmPrompt("Title", message, {}, "Do it");
	auto *panel = Component<ui::ScrollPanel>(prompt, 1);
	// The panel stops growing here, and the rest of the message is reached by scrolling. The
	// window follows the panel: 50 + 206 + 12 = 268.
	EXPECT_EQ(panel->size.Y, 206);
	// 21 lines: 12 × 21 + 3 + 4.
	EXPECT_EQ(panel->innerSize.Y, 259);
	EXPECT_EQ(prompt->size.Y, 268);
}

// One key and the full list of answers it should leave, so a second callback or a repeated one
// fails too.
struct AnswerCase
{
	const char *name;
	int key;
	EventLog expected;
};

TEST_F(DialogTest, ReturnConfirmsAndEscapeCancels)
{
	const AnswerCase cases[] = {
		{ "Return", RETURN, { "okay" } },
		{ "keypad Enter", KEYPAD_ENTER, { "okay" } },
		{ "Escape", ESCAPE, { "cancel" } },
	};
	for (const AnswerCase &c : cases)
	{
		EventLog answers;
		ConfirmPrompt *prompt = nullptr;
		prompt = new ConfirmPrompt("T", "M",
			{ [&] {
				 // Closed before its callback runs, deleted after it.
				 EXPECT_EQ(Engine().GetTopWindow(), screen);
				 answers.push_back("okay");
			 },
				[&] {
					EXPECT_EQ(Engine().GetTopWindow(), screen);
					answers.push_back("cancel");
				} },
			"OK");
		Press(c.key);
		EXPECT_EQ(answers, c.expected) << c.name;
		EXPECT_EQ(Engine().GetTopWindow(), screen);
		// No window lies beneath the screen any more, so the prompt is gone completely.
		EXPECT_EQ(Engine().CoveredWindowCount(), 0);
	}
}

TEST_F(DialogTest, APressOutsideAConfirmationDoesNothing)
{
	auto *prompt = new ConfirmPrompt("T", "M", {}, "OK");
	Engine().Tick();
	// The point is well outside the centred dialog, which begins at column 189. A context menu
	// would close on such a press.
	Engine().onMouseDown(2, 2, 1);
	EXPECT_EQ(Engine().GetTopWindow(), prompt);
}

TEST_F(DialogTest, AnErrorMessageIsAsTallAsItsMessageAndBothKeysDismiss)
{
	// Each key gets a dialog of its own, since the first one is gone once dismissed.
	for (int key : { RETURN, ESCAPE })
	{
		int dismissed = 0;
		auto *message = new ErrorMessage("Oops", "first\nsecond", { [&] { ++dismissed; } });
		// Two lines: 27 high, so 35 + 27 + 12.
		EXPECT_EQ(message->size, ui::Point(200, 74));
		EXPECT_EQ(message->position.Y, (424 - 74) / 2);
		auto *title = Component<ui::Label>(message, 0);
		auto *dismiss = Component<ui::Button>(message, 2);
		ASSERT_TRUE(title && dismiss);
		EXPECT_EQ(title->textColour, ErrorTitleColour);
		// The button takes the last 16 rows: 74 − 16 = 58.
		EXPECT_EQ(dismiss->position, ui::Point(0, 58));
		EXPECT_EQ(dismiss->size, ui::Point(200, 16));
		EXPECT_EQ(dismiss->GetText(), "Dismiss");
		Press(key);
		EXPECT_EQ(dismissed, 1);
		EXPECT_EQ(Engine().GetTopWindow(), screen);
	}
}

TEST_F(DialogTest, ACallbackMayOpenAnotherDialog)
{
	ErrorMessage *second = nullptr;
	// The prompt closes before its callback runs, so the new message covers only the screen, and
	// the count below is 1 rather than 2.
	new ConfirmPrompt("T", "M", { [&] { second = new ErrorMessage("Next", "M", {}); }, nullptr }, "OK");
	Press(RETURN);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(Engine().GetTopWindow(), second);
	EXPECT_EQ(Engine().CoveredWindowCount(), 1);
}

TEST_F(DialogTest, TheDialogIsDrawnFramedOnCleared)
{
	// A colour other than black, so that what remains of the screen can be told from what the
	// dialog clears.
	screen->drawColour = 0x3050A0;
	Engine().Draw();
	auto *prompt = new ConfirmPrompt("T", "M", {}, "OK");
	Engine().Tick();
	Engine().Draw();
	ui::Point p = prompt->position;
	auto pixel = [this](int x, int y) { return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF; };
	// The frame is on the dialog's first row. One pixel outside it is cleared to black, as is the
	// inside, while three pixels out the screen still shows.
	EXPECT_EQ(pixel(p.X + 100, p.Y), 0xC8C8C8u);
	EXPECT_EQ(pixel(p.X - 1, p.Y + 30), 0u);
	EXPECT_EQ(pixel(p.X + 100, p.Y + 2), 0u);
	EXPECT_NE(pixel(p.X - 3, p.Y + 30), 0u);
}

TEST_F(DialogTest, BlockingConfirmationIsAnsweredByEvents)
{
	// The frames are queued first, since Blocking plays them itself while it waits. The key comes
	// in the second frame, after an empty one.
	frontEnd.QueueFrame({});
	frontEnd.QueueFrame({ Key(RETURN) });
	EXPECT_TRUE(ConfirmPrompt::Blocking("T", "M", "OK"));
	EXPECT_EQ(Engine().GetTopWindow(), screen);
	frontEnd.QueueFrame({});
	frontEnd.QueueFrame({ Key(ESCAPE) });
	EXPECT_FALSE(ConfirmPrompt::Blocking("T", "M", "OK"));
	// Answering ends only the wait and not the engine.
	EXPECT_TRUE(Engine().Running());
}

TEST_F(DialogTest, BlockingFormsEndWhenTheEngineStops)
{
	frontEnd.QueueFrame({});
	frontEnd.QueueFrame({ [](ui::Engine &engine) { engine.Exit(); } });
	// Stopping without an answer counts as a refusal.
	EXPECT_FALSE(ConfirmPrompt::Blocking("T", "M", "OK"));
	EXPECT_FALSE(Engine().Running());
	// The engine has already stopped and no frame is queued, so the test passes this line only if
	// the call returns without waiting.
	ErrorMessage::Blocking("T", "M");
}

TEST_F(DialogTest, BlockingErrorMessageWaitsForTheClick)
{
	// The dismiss button spans the dialog's bottom row of 16 pixels.
	frontEnd.QueueFrame({});
	// Row 200 is inside the dialog, which spans rows 181 to 242, but above its button, so this
	// click must not dismiss it.
	frontEnd.QueueFrame({ Click(314, 200) });
	// One line makes the dialog 35 + 15 + 12 = 62 high. The click lands at 181 + 62 − 8 = 235, in
	// the middle of the button.
	frontEnd.QueueFrame({ Click(314, (424 - 62) / 2 + 62 - 8) });
	ErrorMessage::Blocking("T", "M");
	// Had the earlier click dismissed the dialog, the last frame would still be queued.
	EXPECT_EQ(frontEnd.QueuedFrameCount(), 0);
	EXPECT_EQ(Engine().GetTopWindow(), screen);
}

TEST_F(DialogTest, ConfirmExitIsTitledByUnsavedChangesAndExits)
{
	for (bool unsaved : { false, true })
	{
		Engine().ConfirmExit(unsaved);
		auto *prompt = dynamic_cast<ConfirmPrompt *>(Engine().GetTopWindow());
		ASSERT_NE(prompt, nullptr);
		auto *title = Component<ui::Label>(prompt, 0);
		EXPECT_EQ(title->GetText(), String(unsaved ? U"WARNING: You have unsaved changes" : U"You are about to quit"));
		EXPECT_EQ(Component<ui::Button>(prompt, 3)->GetText(), "Confirm");
		// Only the first prompt is cancelled. The second stays open after the loop for the Return
		// that confirms it.
		if (!unsaved)
		{
			Press(ESCAPE);
			EXPECT_TRUE(Engine().Running());
		}
	}
	Press(RETURN);
	EXPECT_FALSE(Engine().Running());
	// Exiting reaches the screen's own handler as the last logged event.
	EXPECT_EQ(log.back(), "screen.OnExit()");
}
}

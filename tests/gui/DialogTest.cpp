// The standard dialogs: geometry, Return and Escape, the order close → callback → deletion, a callback that
// opens another dialog, and the blocking forms answered by scripted events or ended by the engine stopping.
#include "GuiTestSupport.h"

#include "common/InterfaceColours.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/dialogs/InformationMessage.h"
#include "gui/dialogs/SaveIDMessage.h"
#include "gui/dialogs/TextPrompt.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/CopyTextButton.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/ScrollPanel.h"
#include "gui/toolkit/Textbox.h"

namespace
{
constexpr int ESCAPE = 27;
constexpr int RETURN = 13;
constexpr int KEYPAD_ENTER = 0x40000058;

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
		Engine().Tick();
		Engine().onKeyPress(key, 0, false, false, false, false);
	}
	template<class Type>
	Type *Component(ui::Window *window, int index)
	{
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
	EXPECT_EQ(prompt->position, ui::Point((629 - 250) / 2, (424 - 81) / 2));
	auto *title = Component<ui::Label>(prompt, 0);
	auto *panel = Component<ui::ScrollPanel>(prompt, 1);
	auto *cancel = Component<ui::Button>(prompt, 2);
	auto *confirm = Component<ui::Button>(prompt, 3);
	ASSERT_TRUE(title && panel && cancel && confirm);
	EXPECT_EQ(title->textColour, PromptTitleColour);
	EXPECT_EQ(panel->size, ui::Point(242, 19));
	EXPECT_EQ(panel->innerSize, ui::Point(242, 19));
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
	for (int i = 0; i < 20; ++i)
	{
		message += String("line\n");
	}
	auto *prompt = new ConfirmPrompt("Title", message, {}, "Do it");
	auto *panel = Component<ui::ScrollPanel>(prompt, 1);
	EXPECT_EQ(panel->size.Y, 206);
	// 21 lines: 12 × 21 + 3 + 4.
	EXPECT_EQ(panel->innerSize.Y, 259);
	EXPECT_EQ(prompt->size.Y, 268);
}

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
		EXPECT_EQ(Engine().CoveredWindowCount(), 0);
	}
}

TEST_F(DialogTest, APressOutsideAConfirmationDoesNothing)
{
	auto *prompt = new ConfirmPrompt("T", "M", {}, "OK");
	Engine().Tick();
	Engine().onMouseDown(2, 2, 1);
	EXPECT_EQ(Engine().GetTopWindow(), prompt);
}

TEST_F(DialogTest, AnErrorMessageIsAsTallAsItsMessageAndBothKeysDismiss)
{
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
	new ConfirmPrompt("T", "M", { [&] { second = new ErrorMessage("Next", "M", {}); }, nullptr }, "OK");
	Press(RETURN);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(Engine().GetTopWindow(), second);
	EXPECT_EQ(Engine().CoveredWindowCount(), 1);
}

TEST_F(DialogTest, TheDialogIsDrawnFramedOnCleared)
{
	screen->drawColour = 0x3050A0;
	Engine().Draw();
	auto *prompt = new ConfirmPrompt("T", "M", {}, "OK");
	Engine().Tick();
	Engine().Draw();
	ui::Point p = prompt->position;
	auto pixel = [this](int x, int y) { return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF; };
	EXPECT_EQ(pixel(p.X + 100, p.Y), 0xC8C8C8u);
	EXPECT_EQ(pixel(p.X - 1, p.Y + 30), 0u);
	EXPECT_EQ(pixel(p.X + 100, p.Y + 2), 0u);
	EXPECT_NE(pixel(p.X - 3, p.Y + 30), 0u);
}

TEST_F(DialogTest, BlockingConfirmationIsAnsweredByEvents)
{
	frontEnd.QueueFrame({});
	frontEnd.QueueFrame({ Key(RETURN) });
	EXPECT_TRUE(ConfirmPrompt::Blocking("T", "M", "OK"));
	EXPECT_EQ(Engine().GetTopWindow(), screen);
	frontEnd.QueueFrame({});
	frontEnd.QueueFrame({ Key(ESCAPE) });
	EXPECT_FALSE(ConfirmPrompt::Blocking("T", "M", "OK"));
	EXPECT_TRUE(Engine().Running());
}

TEST_F(DialogTest, BlockingFormsEndWhenTheEngineStops)
{
	frontEnd.QueueFrame({});
	frontEnd.QueueFrame({ [](ui::Engine &engine) { engine.Exit(); } });
	EXPECT_FALSE(ConfirmPrompt::Blocking("T", "M", "OK"));
	EXPECT_FALSE(Engine().Running());
	ErrorMessage::Blocking("T", "M");
}

TEST_F(DialogTest, BlockingErrorMessageWaitsForTheClick)
{
	// The dismiss button spans the dialog's bottom row of 16 pixels.
	frontEnd.QueueFrame({});
	frontEnd.QueueFrame({ Click(314, 200) });
	frontEnd.QueueFrame({ Click(314, (424 - 62) / 2 + 62 - 8) });
	ErrorMessage::Blocking("T", "M");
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
		if (!unsaved)
		{
			Press(ESCAPE);
			EXPECT_TRUE(Engine().Running());
		}
	}
	Press(RETURN);
	EXPECT_FALSE(Engine().Running());
	EXPECT_EQ(log.back(), "screen.OnExit()");
}

TEST_F(DialogTest, InformationMessagesComeInTwoSizes)
{
	auto *normal = new InformationMessage("Info", "One line", false);
	EXPECT_EQ(normal->size, ui::Point(200, 35 + 19 + 12));
	EXPECT_EQ(normal->position.Y, (424 - 66) / 2);
	auto *panel = Component<ui::ScrollPanel>(normal, 0);
	auto *title = Component<ui::Label>(normal, 1);
	ASSERT_TRUE(panel && title);
	EXPECT_EQ(title->textColour, InformationTitleColour);
	EXPECT_EQ(panel->GetChild(0)->size.X, 192);
	Press(ESCAPE);
	EXPECT_EQ(Engine().GetTopWindow(), screen);
	auto *large = new InformationMessage("Info", "One line", true);
	EXPECT_EQ(large->size, ui::Point(400, 250));
	EXPECT_EQ(large->position, ui::Point((629 - 400) / 2, (424 - 250) / 2));
	auto *largePanel = Component<ui::ScrollPanel>(large, 0);
	EXPECT_EQ(largePanel->size, ui::Point(392, 206));
	EXPECT_EQ(largePanel->GetChild(0)->size.X, 372);
	EXPECT_EQ(Component<ui::Button>(large, 2)->position, ui::Point(0, 234));
	Press(RETURN);
	EXPECT_EQ(Engine().GetTopWindow(), screen);
}

TEST_F(DialogTest, ATextPromptTypesIntoItsBoxAtOnce)
{
	String entered;
	auto *prompt = new TextPrompt("Name", "Enter it", "", "name", false,
		{ [&](const String &text) { entered = text; }, nullptr });
	// The message label is 15 high: 65 + 15 + 4.
	EXPECT_EQ(prompt->size, ui::Point(200, 84));
	auto *box = Component<ui::Textbox>(prompt, 2);
	ASSERT_NE(box, nullptr);
	EXPECT_EQ(box->position, ui::Point(4, 47));
	EXPECT_EQ(box->size, ui::Point(192, 16));
	EXPECT_EQ(Component<ui::Button>(prompt, 3)->size, ui::Point(101, 16));
	EXPECT_EQ(Component<ui::Button>(prompt, 4)->position, ui::Point(100, 68));
	Engine().Tick();
	Engine().onTextInput("abc");
	Engine().onKeyPress(RETURN, 0, false, false, false, false);
	EXPECT_EQ(entered, "abc");
	EXPECT_EQ(Engine().GetTopWindow(), screen);
}

TEST_F(DialogTest, AMultiLineTextPromptIsWiderAndTaller)
{
	auto *prompt = new TextPrompt("Name", "Enter it", "", "", true, {});
	EXPECT_EQ(prompt->size, ui::Point(300, 84 + 45));
	auto *box = Component<ui::Textbox>(prompt, 2);
	EXPECT_EQ(box->size, ui::Point(292, 60));
	EXPECT_EQ(box->style.verticalAlign, 0);
	EXPECT_TRUE(box->GetMultiline());
}

TEST_F(DialogTest, BlockingTextPromptGivesTheTextOrNothing)
{
	frontEnd.QueueFrame({});
	frontEnd.QueueFrame({ [](ui::Engine &engine) { engine.onTextInput("more"); }, Key(RETURN) });
	EXPECT_EQ(TextPrompt::Blocking("T", "M", "start ", "", false), "start more");
	frontEnd.QueueFrame({});
	frontEnd.QueueFrame({ [](ui::Engine &engine) { engine.onTextInput("edited"); }, Key(ESCAPE) });
	EXPECT_EQ(TextPrompt::Blocking("T", "M", "start", "", false), "");
	frontEnd.QueueFrame({});
	frontEnd.QueueQuit();
	EXPECT_EQ(TextPrompt::Blocking("T", "M", "start", "", false), "");
}

TEST_F(DialogTest, TheSaveNumberIsCentredInItsCopyButton)
{
	auto *message = new SaveIDMessage(12345);
	EXPECT_EQ(message->position, ui::Point(184, 147));
	EXPECT_EQ(message->size, ui::Point(244, 90));
	auto *copy = Component<ui::CopyTextButton>(message, 3);
	ASSERT_NE(copy, nullptr);
	int width = Canvas::TextWidth("12345");
	EXPECT_EQ(copy->size, ui::Point(width + 10, 18));
	EXPECT_EQ(copy->position, ui::Point((244 - width - 10) / 2, 50));
	EXPECT_EQ(copy->GetText(), "12345");
	Engine().Tick();
	Engine().onMouseMove(184 + copy->position.X + 3, 147 + 53);
	Engine().onMouseDown(184 + copy->position.X + 3, 147 + 53, 1);
	EXPECT_EQ(ui::ClipboardPull(), "12345");
	EXPECT_EQ(Component<ui::Label>(message, 2)->GetText(), "Copied!");
	// A press outside closes it, as no other dialog does.
	Engine().onMouseDown(5, 5, 1);
	EXPECT_EQ(Engine().GetTopWindow(), screen);
}
}

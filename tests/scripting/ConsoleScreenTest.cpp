// The console screen: lines typed and run through the game's interpreter, the list of the latest commands with
// their results, stepping through the history, the history kept in the preferences, and the keys that close it.
#include "ScriptTestSupport.h"

#include "gui/console/ConsoleController.h"
#include "gui/console/ConsoleModel.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Textbox.h"
#include "simulation/ElementNumbers.h"

#include <algorithm>
#include <stdexcept>

namespace
{
// These carry the key and scan codes the front end would send, so the tests can drive the console
// without a keyboard.
constexpr int UP_KEY = 0x40000052;
constexpr int DOWN_KEY = 0x40000051;
constexpr int GRAVE_SCAN = 53;

// Each test starts with the console open over the game view and an empty stored history. Input is
// dispatched to the top window as key presses and text, and results are read back from that
// window's components, so the helpers make sense only while the console is on top.
class ConsoleScreenTest : public ScriptTest
{
protected:
	void SetUp() override
	{
		ScriptTest::SetUp();
		// Cleared before the console opens, so commands stored by an earlier test can't turn up in
		// Rows().
		Client::Instance().StorePrefArray("Console.History", {});
		controller->ShowConsole();
	}
	ui::Window &View()
	{
		return *ui::Engine::Instance().GetTopWindow();
	}
	// This checks only that something other than the game view is on top, so another window over
	// the game would count as well.
	bool ConsoleOnTop()
	{
		return ui::Engine::Instance().GetTopWindow() != controller->GetView();
	}
	// Takes the first text box of the top window. It throws when there is none, as happens if the
	// console has closed, because a reference can't be null.
	ui::Textbox &Field()
	{
		for (int i = 0; i < View().GetComponentCount(); ++i)
		{
			if (auto *field = dynamic_cast<ui::Textbox *>(View().GetComponent(i)))
			{
				return *field;
			}
		}
		throw std::runtime_error("the console has no input line");
	}
	std::string Line()
	{
		return Field().GetText().EncodeUtf8();
	}
	// The rows above the input line, top to bottom, each as "command | result".
	std::vector<std::string> Rows()
	{
		std::vector<std::pair<int, std::string>> cells;
		for (int i = 0; i < View().GetComponentCount(); ++i)
		{
			auto *label = dynamic_cast<ui::Label *>(View().GetComponent(i));
			// A text box can pass the cast to Label too. Counting the input line as a cell would
			// leave the pairs below uneven.
			if (label && !dynamic_cast<ui::Textbox *>(label))
			{
				// The key sorts by row first, then by column: a label at X 15, Y 20 gets 20015 and
				// one at X 200, Y 20 gets 20200. This holds while X stays below 1000 and both
				// labels of a row share the same Y.
				cells.emplace_back(label->position.Y * 1000 + label->position.X, label->GetText().EncodeUtf8());
			}
		}
		std::sort(cells.begin(), cells.end());
		std::vector<std::string> rows;
		// Two neighbours in sorted order form one row, the command left of its result. A last cell
		// without a partner is dropped.
		for (size_t i = 0; i + 1 < cells.size(); i += 2)
		{
			rows.push_back(cells[i].second + " | " + cells[i + 1].second);
		}
		return rows;
	}
	void Press(int key, int scan = 0, bool repeat = false)
	{
		View().DispatchKeyPress(key, scan, repeat, false, false, false);
	}
	// Sends only the text, not the key press that goes with it; tests where both matter call Press
	// first and then Type.
	void Type(const std::string &text)
	{
		View().DispatchTextInput(ByteString(text).DecodeUtf8(false));
	}
	void Enter(const std::string &text)
	{
		Type(text);
		Press(RETURN_KEY);
	}
};

TEST_F(ConsoleScreenTest, ALineRunsAndShowsWithItsResult)
{
	ASSERT_TRUE(ConsoleOnTop());
	Type("1 + 1");
	Press(RETURN_KEY);
	Enter("!create dust 10,10");
	// Level 0 keeps Lua from putting a position before the message, so the result is exactly "no".
	Enter("error('no', 0)");
	EXPECT_EQ(Line(), "");
	EXPECT_EQ(Rows(), (std::vector<std::string>{ "1 + 1 | 2", "!create dust 10,10 | 0", "error('no', 0) | no" }));
	EXPECT_EQ(CountParticles(PT_DUST), 1);
	EXPECT_TRUE(ConsoleOnTop());
	// Only the latest eight fit above the input line.
	for (int i = 0; i < 8; ++i)
	{
		Enter(std::to_string(i));
	}
	std::vector<std::string> rows = Rows();
	ASSERT_EQ(rows.size(), 8u);
	// Eleven lines have been entered by now, so the first three have left the list and "0" is at
	// the top.
	EXPECT_EQ(rows.front(), "0 | 0");
	EXPECT_EQ(rows.back(), "7 | 7");
}

TEST_F(ConsoleScreenTest, AnEmptyLineClosesTheConsoleWithoutAnEntry)
{
	Enter("5");
	// The field was emptied when "5" ran, so this Return submits an empty line.
	Press(RETURN_KEY);
	EXPECT_FALSE(ConsoleOnTop());
	controller->ShowConsole();
	// Showing an open console must not stack a second one: the single HideConsole below has to
	// bring back the game view.
	controller->ShowConsole();
	EXPECT_EQ(Rows(), (std::vector<std::string>{ "5 | 5" }));
	controller->HideConsole();
	EXPECT_FALSE(ConsoleOnTop());
	EXPECT_EQ(ui::Engine::Instance().GetTopWindow(), controller->GetView());
}

TEST_F(ConsoleScreenTest, UpAndDownStepThroughTheHistoryAndBackToTheHalfTypedLine)
{
	Enter("!1");
	Enter("!2");
	Type("half");
	Press(UP_KEY);
	EXPECT_EQ(Line(), "!2");
	Press(UP_KEY);
	// The first of these two presses reaches "!1", the oldest entry; the second has nowhere to go
	// and must stay there.
	Press(UP_KEY);
	EXPECT_EQ(Line(), "!1");
	Press(DOWN_KEY);
	EXPECT_EQ(Line(), "!2");
	// Stepping past the newest entry brings back the unsent text, which therefore has to be kept
	// when the first Up replaces it.
	Press(DOWN_KEY);
	EXPECT_EQ(Line(), "half");
	Press(DOWN_KEY);
	EXPECT_EQ(Line(), "half");
}

TEST_F(ConsoleScreenTest, TheNewestTwentyFiveCommandsAreKept)
{
	// One more than the limit of 25, so "!1" has to go and "!2" becomes the oldest.
	for (int i = 1; i <= 26; ++i)
	{
		Enter("!" + std::to_string(i));
	}
	// The console is still open here; tearing everything down must leave the history in the
	// preferences.
	controller.reset();
	std::vector<String> stored = Client::Instance().LookUpPrefStringArray("Console.History");
	ASSERT_EQ(stored.size(), 25u);
	EXPECT_EQ(stored.front().EncodeUtf8(), "!2");
	EXPECT_EQ(stored.back().EncodeUtf8(), "!26");
}

TEST_F(ConsoleScreenTest, ALongStoredHistoryLoadsItsNewestTexts)
{
	// The controller goes first, so that its own saving of the history can't overwrite the entries
	// stored below.
	controller.reset();
	std::vector<Json::Value> texts;
	for (int i = 0; i < 30; ++i)
	{
		texts.emplace_back("!" + std::to_string(i));
	}
	Client::Instance().StorePrefArray("Console.History", texts);
	ConsoleModel model;
	std::deque<ConsoleCommand> commands = model.GetPreviousCommands();
	ASSERT_EQ(commands.size(), 25u);
	// Of "!0" to "!29" the newest 25 stay, and 30 - 25 = 5 gives the oldest of them.
	EXPECT_EQ(commands.front().command.EncodeUtf8(), "!5");
	EXPECT_EQ(commands.back().command.EncodeUtf8(), "!29");
	// Only the command texts are stored, so a loaded entry has status 0 and an empty result.
	EXPECT_EQ(commands.back().returnStatus, 0);
	EXPECT_EQ(commands.back().returnValue.EncodeUtf8(), "");
	// The entries have indexes 0 to 24. Index 25 lies one past the newest and stands for the line
	// being typed, which is still empty.
	EXPECT_EQ(model.GetCurrentCommandIndex(), 25);
	EXPECT_EQ(model.GetCurrentCommand().command.EncodeUtf8(), "");
}

TEST_F(ConsoleScreenTest, TheCloseKeysCloseAtTheNextTickAndTypeNothing)
{
	// A repeat comes from a key held down since before, so it must not close the console even
	// after a tick.
	Press(ESCAPE_KEY, 41, true);
	ui::Engine::Instance().Tick();
	EXPECT_TRUE(ConsoleOnTop());
	Press(ESCAPE_KEY, 41);
	EXPECT_TRUE(ConsoleOnTop());
	ui::Engine::Instance().Tick();
	EXPECT_FALSE(ConsoleOnTop());

	controller->ShowConsole();
	Press('`', GRAVE_SCAN);
	// The key press is followed by its own text, which arrives while the close is still waiting
	// for the tick and must not land in the line.
	Type("`");
	EXPECT_EQ(Line(), "");
	ui::Engine::Instance().Tick();
	EXPECT_FALSE(ConsoleOnTop());

	controller->ShowConsole();
	// The same physical key can also type "~". Whether its press arrives as '~' or as '`', the
	// text that follows is kept and the console stays open.
	Press('~', GRAVE_SCAN);
	Type("~");
	Press('`', GRAVE_SCAN);
	Type("~");
	ui::Engine::Instance().Tick();
	EXPECT_TRUE(ConsoleOnTop());
	EXPECT_EQ(Line(), "~~");
}

TEST_F(ConsoleScreenTest, LoadingASaveClosesTheConsoleFirst)
{
	// A mere beginning of the load command must not be taken for it.
	Enter("!loa");
	EXPECT_TRUE(ConsoleOnTop());
	Enter("!load 0");
	EXPECT_FALSE(ConsoleOnTop());
	controller->ShowConsole();
	// The console closes before the command runs, yet the refused load is still recorded with its
	// result.
	EXPECT_EQ(Rows().back(), "!load 0 | Invalid save ID");
}
}

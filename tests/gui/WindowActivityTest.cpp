// Window activities: shown and hidden through the engine, and ending themselves from inside their own dispatch.
#include "GuiTestSupport.h"

#include "gui/toolkit/WindowActivity.h"

namespace
{
// Shows, hides and exits a window activity through the engine, then checks which window ends on
// top and how many it covers. The game window, the activity and its two probes write into one
// shared log, so a single comparison fixes the order of calls between them. In two tests a probe's
// click handler calls Exit, so the activity leaves while its own press is still being dispatched.
class LogActivity : public WindowActivity
{
public:
	LogActivity(EventLog &log, ui::Point position, ui::Point size) : WindowActivity(position, size), log(log)
	{
	}
	~LogActivity() override
	{
		// A derived destructor's body runs before the base destructor, so this entry comes ahead
		// of those of the components.
		log.push_back("activity deleted");
	}
	void OnMouseDown(int, int, int) override
	{
		log.push_back("activity OnMouseDown");
	}
	void Hide() override
	{
		log.push_back("activity Hide");
		WindowActivity::Hide();
	}

	EventLog &log;
};

class WindowActivityTest : public EngineTest
{
protected:
	void SetUp() override
	{
		EngineTest::SetUp();
		game = new LogWindow("G", log, ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH));
		Engine().ShowWindow(game);
		// The -1 asks for centring: (629 - 100) / 2 gives 264 and (424 - 100) / 2 gives 162.
		activity = new LogActivity(log, ui::Point(-1, -1), ui::Point(100, 100));
		// (264, 162) once centred: A covers the top left of it, B lies under A.
		b = new Probe("B", log, ui::Point(0, 0), ui::Point(20, 20));
		a = new Probe("A", log, ui::Point(0, 0), ui::Point(20, 20));
		activity->AddComponent(b);
		activity->AddComponent(a);
	}

	LogWindow *game = nullptr;
	LogActivity *activity = nullptr;
	Probe *a = nullptr;
	Probe *b = nullptr;
};

TEST_F(WindowActivityTest, ConstructionDoesNotShowAndShowPutsItOnTopOnce)
{
	EXPECT_EQ(Engine().GetTopWindow(), game);
	activity->Show();
	EXPECT_EQ(Engine().GetTopWindow(), activity);
	EXPECT_EQ(activity->position, ui::Point(264, 162));
	log.clear();
	activity->Show();
	EXPECT_EQ(Engine().CoveredWindowCount(), 1);
	EXPECT_TRUE(log.empty());
}

TEST_F(WindowActivityTest, HideTakesItOffOnlyWhenItIsOnTop)
{
	activity->Show();
	auto *prompt = new LogWindow("P", log, ui::Point(0, 0), ui::Point(10, 10));
	Engine().ShowWindow(prompt);
	// With the prompt above it the activity keeps its place, so the game and the activity both
	// still count as covered.
	activity->Hide();
	EXPECT_EQ(Engine().GetTopWindow(), prompt);
	EXPECT_EQ(Engine().CoveredWindowCount(), 2);
	Engine().CloseWindow();
	delete prompt;
	activity->Hide();
	EXPECT_EQ(Engine().GetTopWindow(), game);
	delete activity;
}

TEST_F(WindowActivityTest, ExitFromAComponentLeavesAtOnceSkipsTheRestAndDeletesAfterTheDispatch)
{
	activity->Show();
	Engine().Tick();
	a->react = [this](const std::string &event) {
		if (event == "Click")
		{
			activity->Exit();
			log.push_back(Engine().GetTopWindow() == game ? "left the screen" : "still shown");
		}
	};
	log.clear();
	Engine().onMouseDown(270, 170, 1);
	// Exit takes the activity off before it returns, so the game has its focus before "left the
	// screen" is logged. No Down reaches A or B after that, and the deletion waits for the
	// dispatch to end.
	EXPECT_EQ(log, (EventLog{ "A.Click(6,8,1)", "activity Hide", "G.OnFocus()", "G.OnMouseMove(0,0,0,0)",
					   "left the screen", "activity deleted", "B.deleted()", "A.deleted()" }));
	EXPECT_EQ(Engine().GetTopWindow(), game);
	EXPECT_EQ(Engine().CoveredWindowCount(), 0);
}

TEST_F(WindowActivityTest, AnActivityThatExitsUnderAWindowItOpenedLeavesTheStack)
{
	activity->Show();
	LogWindow *opened = nullptr;
	a->react = [&](const std::string &event) {
		if (event == "Click")
		{
			opened = new LogWindow("O", log, ui::Point(0, 0), ui::Point(10, 10));
			Engine().ShowWindow(opened);
			activity->Exit();
		}
	};
	Engine().Tick();
	Engine().onMouseDown(270, 170, 1);
	ASSERT_NE(opened, nullptr);
	EXPECT_EQ(Engine().GetTopWindow(), opened);
	// The one covered window is the game: the activity has gone from the middle of the stack.
	EXPECT_EQ(Engine().CoveredWindowCount(), 1);
	log.clear();
	Engine().CloseWindow();
	EXPECT_EQ(Engine().GetTopWindow(), game);
	EXPECT_EQ(log.front(), "G.OnFocus()");
	delete opened;
}
}

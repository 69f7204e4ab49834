// The task window: its progress text and bar, the status line, closing in the tick that sees the end, and the
// error dialog over it, with the task deleted only after its worker has let go.
#include "../gui/GuiTestSupport.h"
#include "TaskTestSupport.h"

#include "gui/dialogs/ErrorMessage.h"
#include "gui/toolkit/Label.h"
#include "tasks/TaskWindow.h"

namespace
{
using PlainTask = ScriptedTask<Task>;

class TaskWindowTest : public EngineTest
{
protected:
	void SetUp() override
	{
		EngineTest::SetUp();
		screen = new LogWindow("screen", log, ui::Point(0, 0), ui::Point(629, 424));
		Engine().ShowWindow(screen);
	}
	// Ticks until the engine's top window is the given one; false after the deadline.
	bool TickUntilTop(ui::Window *window)
	{
		auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
		while (Engine().GetTopWindow() != window)
		{
			if (std::chrono::steady_clock::now() > deadline)
			{
				return false;
			}
			Engine().Tick();
			std::this_thread::yield();
		}
		return true;
	}
	uint32_t Pixel(int x, int y) const
	{
		return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF;
	}
	// The bar's yellow (255, 216, 32), within the canvas's blending error.
	bool IsBar(int x, int y) const
	{
		uint32_t pixel = Pixel(x, y);
		int red = int(pixel >> 16);
		int green = int(pixel >> 8 & 0xFF);
		int blue = int(pixel & 0xFF);
		return red >= 254 && green >= 215 && green <= 216 && blue >= 31 && blue <= 32;
	}

	LogWindow *screen = nullptr;
};

struct ProgressCase
{
	int progress;
	const char *text;
	// Width of the yellow bar, of 236.
	int barWidth;
	bool blackText;
};

TEST_F(TaskWindowTest, ProgressShowsAsTextAndBar)
{
	const ProgressCase cases[] = {
		{ 0, "0%", 0, false },
		{ 49, "49%", 115, false },
		{ 50, "50%", 118, true },
		{ 150, "150%", 236, true },
		{ -2, "Please wait...", 0, false },
	};
	for (const ProgressCase &c : cases)
	{
		Gate gate;
		Latch deleted;
		auto *task = new PlainTask(
			[&](PlainTask &self) {
				self.Progress(c.progress);
				gate.Arrive(1);
				return true;
			},
			nullptr, &deleted);
		auto *window = new TaskWindow("Working", task, false);
		EXPECT_EQ(window->position, ui::Point((629 - 240) / 2, (424 - 60) / 2));
		ASSERT_TRUE(gate.WaitUntilReached(1));
		Engine().Tick();
		EXPECT_EQ(window->GetProgressText(), String::Build(c.text));
		Engine().Draw();
		int x = window->position.X;
		int y = window->position.Y;
		int barRow = y + 60 - 15 + 1;
		// The first and last columns of the bar, and the column just past it, left of the centred text.
		if (c.barWidth > 0)
		{
			EXPECT_TRUE(IsBar(x + 2, barRow)) << c.progress;
			EXPECT_TRUE(IsBar(x + 1 + c.barWidth, barRow)) << c.progress;
		}
		if (c.barWidth < 236)
		{
			EXPECT_EQ(Pixel(x + 2 + c.barWidth, barRow), 0u) << c.progress;
		}
		gate.Open(1);
		ASSERT_TRUE(TickUntilTop(screen));
		EXPECT_TRUE(deleted.IsSet());
	}
}

TEST_F(TaskWindowTest, TheIndeterminateBlockSweepsAndWraps)
{
	Gate gate;
	auto *task = new PlainTask([&](PlainTask &self) {
		self.Progress(-1);
		gate.Arrive(1);
		return true;
	});
	auto *window = new TaskWindow("Working", task, true);
	ASSERT_TRUE(gate.WaitUntilReached(1));
	int x = window->position.X;
	int row = window->position.Y + 60 - 15 + 1;
	auto yellowColumns = [&] {
		std::vector<int> columns;
		for (int i = 0; i < 240; ++i)
		{
			if (IsBar(x + i, row))
			{
				columns.push_back(i);
			}
		}
		return columns;
	};
	// After the first tick the sweep stands at 1: the block starts 2.36 pixels in.
	Engine().Tick();
	Engine().Draw();
	EXPECT_EQ(window->GetProgressText(), "Please wait...");
	std::vector<int> columns = yellowColumns();
	ASSERT_EQ(columns.size(), 40u);
	EXPECT_EQ(columns.front(), 4);
	// At 90 the block starts at 212.4 and wraps: (int)(237 − 212.4) = 24 columns to the right end, 16 from the
	// left.
	for (int i = 1; i < 90; ++i)
	{
		Engine().Tick();
	}
	Engine().Draw();
	columns = yellowColumns();
	ASSERT_EQ(columns.size(), 40u);
	EXPECT_EQ(columns.front(), 2);
	EXPECT_EQ(columns[15], 17);
	EXPECT_EQ(columns[16], 214);
	EXPECT_EQ(columns.back(), 237);
	gate.Open(1);
	ASSERT_TRUE(TickUntilTop(screen));
}

TEST_F(TaskWindowTest, StatusFollowsAndTheWindowGoesInTheTickThatSeesTheEnd)
{
	for (bool closeWhenDone : { false, true })
	{
		Gate gate;
		Latch ended;
		auto *task = new PlainTask(
			[&](PlainTask &self) {
				self.Status("copying");
				gate.Arrive(1);
				self.Status("");
				return true;
			},
			nullptr, nullptr, &ended);
		auto *window = new TaskWindow("Working", task, closeWhenDone);
		auto *status = dynamic_cast<ui::Label *>(window->GetComponent(1));
		ASSERT_NE(status, nullptr);
		ASSERT_TRUE(gate.WaitUntilReached(1));
		Engine().Tick();
		EXPECT_EQ(status->GetText(), "copying");
		gate.Open(1);
		ASSERT_TRUE(ended.Wait());
		Engine().Tick();
		EXPECT_EQ(Engine().GetTopWindow(), screen);
	}
}

TEST_F(TaskWindowTest, AnErrorOpensADialogAndTheWindowWaitsForTheWorker)
{
	Gate gate;
	Latch deleted;
	auto *task = new PlainTask(
		[&](PlainTask &self) {
			self.Error("no space");
			gate.Arrive(1);
			return false;
		},
		nullptr, &deleted);
	auto *window = new TaskWindow("Working", task, false);
	ASSERT_TRUE(gate.WaitUntilReached(1));
	Engine().Tick();
	auto *dialog = dynamic_cast<ErrorMessage *>(Engine().GetTopWindow());
	ASSERT_NE(dialog, nullptr);
	EXPECT_EQ(dynamic_cast<ui::Label *>(dialog->GetComponent(0))->GetText(), "Error");
	EXPECT_EQ(dynamic_cast<ui::Label *>(dialog->GetComponent(1))->GetText(), "no space");
	Engine().onKeyPress(27, 0, false, false, false, false);
	ASSERT_EQ(Engine().GetTopWindow(), window);
	// The worker is still held: the window stays and keeps polling.
	Engine().Tick();
	Engine().Tick();
	EXPECT_EQ(Engine().GetTopWindow(), window);
	EXPECT_FALSE(deleted.IsSet());
	gate.Open(1);
	ASSERT_TRUE(TickUntilTop(screen));
	EXPECT_TRUE(deleted.IsSet());
}

// An owner reacting inside the window's frame, the one place a covered owner can act while the window is on top.
class EarlyExitWindow : public TaskWindow
{
public:
	using TaskWindow::TaskWindow;
	void OnTick(float timeStep) override
	{
		if (takeDown)
		{
			Exit();
			return;
		}
		TaskWindow::OnTick(timeStep);
	}
	bool takeDown = false;
};

TEST_F(TaskWindowTest, TakenDownEarlyItLeavesTheRunningTaskToItsWorker)
{
	Gate gate;
	Latch deleted;
	auto *task = new PlainTask(
		[&](PlainTask &) {
			gate.Arrive(1);
			return true;
		},
		nullptr, &deleted);
	auto *window = new EarlyExitWindow("Working", task, false);
	ASSERT_TRUE(gate.WaitUntilReached(1));
	window->takeDown = true;
	Engine().Tick();
	ASSERT_EQ(Engine().GetTopWindow(), screen);
	EXPECT_FALSE(deleted.IsSet());
	gate.Open(1);
	ASSERT_TRUE(deleted.Wait());
	EXPECT_NE(deleted.Setter(), std::this_thread::get_id());
}
}

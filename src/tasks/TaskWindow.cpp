// The task window: its layout, the poll each tick, the progress text and bar, and closing once the task is done.
#include "tasks/TaskWindow.h"

#include "common/InterfaceColours.h"
#include "common/Truncation.h"
#include "graphics/Canvas.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/toolkit/Label.h"
#include "tasks/Task.h"

#include <algorithm>

namespace
{
constexpr int WIDTH = 240;
constexpr int HEIGHT = 60;
constexpr int LEFT = 0;
constexpr int MIDDLE = 1;
// The indeterminate bar's block and where the sweep wraps.
constexpr int BLOCK_WIDTH = 40;
constexpr float SWEEP_END = 100;
// The text over the bar turns black on the yellow fill beyond this.
constexpr int DARK_TEXT_FROM = 50;

ui::Label *AddLabel(ui::Window &window, ui::Point position, const String &text, ui::Colour colour)
{
	auto *label = new ui::Label(position, ui::Point(window.size.X - 8, 15), text);
	label->textColour = colour;
	label->style.horizontalAlign = LEFT;
	label->style.verticalAlign = MIDDLE;
	label->LayoutText(text);
	window.AddComponent(label);
	return label;
}
}

TaskWindow::TaskWindow(String title, Task *task, bool closeWhenDone)
	: ui::Window(ui::Point(-1, -1), ui::Point(WIDTH, HEIGHT)), task(task), title(std::move(title)),
	  closeWhenDone(closeWhenDone)
{
	AddLabel(*this, ui::Point(4, 5), this->title, PromptTitleColour);
	statusLabel = AddLabel(*this, ui::Point(4, 23), "", ui::Colour(255, 255, 255, 255));
	MakeActiveWindow();
	task->AddTaskListener(this);
	task->Start();
}

// Taken down early, the window leaves a task that still runs to its worker, which deletes it at the end.
TaskWindow::~TaskWindow()
{
	task->Abandon();
}

void TaskWindow::Exit()
{
	if (CloseActiveWindow())
	{
		MarkForDeletion();
	}
}

// A task that reported an error may still be working; the window goes only once its worker has let go of it.
void TaskWindow::OnTick(float timeStep)
{
	sweepPosition += timeStep;
	if (sweepPosition > SWEEP_END)
	{
		sweepPosition = 0;
	}
	task->Poll();
	if (done && task->GetDone())
	{
		Exit();
	}
}

void TaskWindow::NotifyProgress(Task *)
{
	progress = task->GetProgress();
	progressText = progress < 0 ? String("Please wait...") : String::Build(progress, "%");
}

void TaskWindow::NotifyStatus(Task *)
{
	statusLabel->SetText(task->GetStatus());
}

void TaskWindow::NotifyDone(Task *)
{
	if (closeWhenDone)
	{
		Exit();
	}
	done = true;
}

void TaskWindow::NotifyError(Task *)
{
	new ErrorMessage("Error", task->GetError(), {});
	done = true;
}

void TaskWindow::OnDraw()
{
	Canvas *canvas = GetCanvas();
	int x = position.X;
	int y = position.Y;
	int w = size.X;
	int h = size.Y;
	canvas->ClearRect(x - 2, y - 2, w + 3, h + 3);
	canvas->DrawRect(x, y, w, h, 255, 255, 255, 255);
	canvas->DrawLine(x, y + h - 17, x + w - 1, y + h - 17, 255, 255, 255, 255);
	const ui::Colour &bar = PromptTitleColour;
	float inner = float(w - 4);
	if (progress == -1)
	{
		float offset = 0.01f * sweepPosition * inner;
		int first = BLOCK_WIDTH;
		if (39 + offset > inner)
		{
			first = TruncateToInt(inner + 1 - offset);
		}
		canvas->FillRect(TruncateToInt(float(x + 2) + offset), y + h - 15, first, 13, bar.Red, bar.Green, bar.Blue, 255);
		if (first < BLOCK_WIDTH)
		{
			canvas->FillRect(x + 2, y + h - 15, BLOCK_WIDTH - first, 13, bar.Red, bar.Green, bar.Blue, 255);
		}
	}
	else if (progress > 0)
	{
		progress = std::min(progress, 100);
		float fraction = float(progress) * 0.01f;
		if (progress == 100)
		{
			fraction = 1;
		}
		int width = TruncateToInt(std::clamp(fraction * inner, 0.0f, inner));
		canvas->FillRect(x + 2, y + h - 15, width, 13, bar.Red, bar.Green, bar.Blue, 255);
	}
	int textX = x + (w - Canvas::TextWidth(progressText)) / 2;
	int shade = progress >= DARK_TEXT_FROM ? 0 : 255;
	canvas->DrawText(textX, y + h - 13, progressText, shade, shade, shade, 255);
}

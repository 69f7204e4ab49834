/*
 * Draws the console and turns keys into calls on the controller; the model's notifications then
 * rebuild the history rows or change the input line. The closing keys only set a flag, which the
 * text input handler may still cancel and OnTick acts on. The controller must be attached before a
 * line is shown or a key handled.
 */
#include "gui/console/ConsoleView.h"

#include "graphics/Canvas.h"
#include "gui/console/ConsoleController.h"
#include "gui/console/ConsoleModel.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Textbox.h"

namespace
{
constexpr int ESCAPE_KEY = 27;
constexpr int RETURN_KEY = 13;
constexpr int KEYPAD_ENTER_KEY = 0x40000058;
constexpr int DOWN_KEY = 0x40000051;
constexpr int UP_KEY = 0x40000052;
constexpr int GRAVE_SCAN = 53;
constexpr int TILDE = '~';

constexpr int ALIGN_LEFT = 0;
constexpr int ALIGN_MIDDLE = 1;

constexpr int BACKGROUND_ALPHA = 110;
constexpr int INPUT_LINE_ALPHA = 160;
constexpr int BOTTOM_LINE_ALPHA = 200;

void AlignLeft(ui::Label &label)
{
	label.style.horizontalAlign = ALIGN_LEFT;
	label.style.verticalAlign = ALIGN_MIDDLE;
}

ui::Label *MakeRowLabel(ui::Point position, const String &text)
{
	auto *label = new ui::Label(position, ui::Point(ConsoleView::WIDTH / 2, ConsoleView::ROW_HEIGHT), String());
	AlignLeft(*label);
	label->SetText(text);
	return label;
}
}

ConsoleView::ConsoleView() : ui::Window(ui::Point(0, 0), ui::Point(WIDTH, HEIGHT))
{
	commandField = new ui::Textbox(ui::Point(0, HEIGHT - ROW_HEIGHT), ui::Point(WIDTH, ROW_HEIGHT), String(), String());
	commandField->showBorder = false;
	AlignLeft(*commandField);
	commandField->SetText(String());
	commandField->SetActionCallback([this] {
		// Only the displayed text is formatted; the plain text stays in the field and is what gets
		// evaluated.
		commandField->SetDisplayText(consoleController->FormatCommand(commandField->GetText()));
	});
	AddComponent(commandField);
	SetFocusedComponent(commandField);
}

void ConsoleView::ShowLine(const String &text)
{
	commandField->SetText(text);
	commandField->SetDisplayText(consoleController->FormatCommand(text));
}

void ConsoleView::NotifyPreviousCommandsChanged(ConsoleModel *model)
{
	for (ui::Label *label : commandList)
	{
		// Each label is taken out of the window before it is deleted, so the window keeps no
		// pointer to a dead component.
		RemoveComponent(label);
		delete label;
	}
	commandList.clear();
	std::deque<ConsoleCommand> commands = model->GetPreviousCommands();
	// The newest command goes directly above the input line and older ones upwards, until the rows
	// reach the window's top.
	int y = HEIGHT - 2 * ROW_HEIGHT;
	for (auto command = commands.rbegin(); command != commands.rend() && y > 0; ++command, y -= ROW_HEIGHT)
	{
		for (ui::Label *label : { MakeRowLabel(ui::Point(0, y), command->command),
				 MakeRowLabel(ui::Point(WIDTH / 2, y), command->returnValue) })
		{
			commandList.push_back(label);
			AddComponent(label);
		}
	}
}

void ConsoleView::NotifyCurrentCommandChanged(ConsoleModel *model)
{
	bool wasAtNewLine = atNewLine;
	atNewLine = size_t(model->GetCurrentCommandIndex()) >= model->GetPreviousCommands().size();
	// The unfinished line returns only on the step from the history back to the new line. With
	// three commands, Up moves the index from 3 to 2 and shows the third command; Down moves it to
	// 3 again and shows savedLine.
	if (wasAtNewLine || !atNewLine)
	{
		ShowLine(model->GetCurrentCommand().command);
		return;
	}
	ShowLine(savedLine);
}

void ConsoleView::DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	if (key == ESCAPE_KEY || (scan == GRAVE_SCAN && key != TILDE))
	{
		if (!repeat)
		{
			// Closing waits for the tick, so that the text the same key produces can still be
			// dropped or, for a tilde, call the closing off.
			doClose = true;
		}
		return;
	}
	switch (key)
	{
	case DOWN_KEY:
		consoleController->NextCommand();
		return;
	case UP_KEY:
		// Saved only when leaving the new line; a further Up would otherwise overwrite the
		// unfinished line with a history entry.
		if (atNewLine)
		{
			savedLine = commandField->GetText();
		}
		consoleController->PreviousCommand();
		return;
	case RETURN_KEY:
	case KEYPAD_ENTER_KEY:
		consoleController->EvaluateCommand(commandField->GetText());
		commandField->SetText(String());
		commandField->SetDisplayText(String());
		return;
	default:
		ui::Window::DispatchKeyPress(key, scan, repeat, shift, ctrl, alt);
	}
}

// The grave-accent key closes the console without typing itself; a tilde typed on it is typed.
void ConsoleView::DispatchTextInput(const String &text)
{
	if (text == U"~")
	{
		// Some key events on the grave-accent key do not report a tilde as their key although a
		// tilde is typed, so the pending close is withdrawn here.
		doClose = false;
	}
	else if (doClose)
	{
		return;
	}
	ui::Window::DispatchTextInput(text);
}

void ConsoleView::OnTick(float)
{
	if (doClose)
	{
		// Cleared as the close is carried out, so that the console does not close again on its
		// next tick when reopened.
		doClose = false;
		consoleController->CloseConsole();
	}
}

void ConsoleView::OnDraw()
{
	Canvas *canvas = GetCanvas();
	canvas->FillRect(position.X, position.Y, size.X, size.Y, 0, 0, 0, BACKGROUND_ALPHA);
	int right = position.X + size.X - 1;
	// One pixel row above the command field, whose top is at HEIGHT - ROW_HEIGHT, so the line
	// separates it from the history.
	int inputTop = position.Y + size.Y - ROW_HEIGHT - 1;
	int bottom = position.Y + size.Y - 1;
	canvas->DrawLine(position.X, inputTop, right, inputTop, 255, 255, 255, INPUT_LINE_ALPHA);
	canvas->DrawLine(position.X, bottom, right, bottom, 255, 255, 255, BOTTOM_LINE_ALPHA);
}

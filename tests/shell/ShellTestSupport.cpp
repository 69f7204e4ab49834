// The shell tests' data folder, recording window and engine set-up.
#include "ShellTestSupport.h"

#include "StartUp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
// The client reads and writes its preferences in the working directory: each test program gets a folder of its
// own before the client is first used.
class DataFolderEnvironment : public testing::Environment
{
public:
	void SetUp() override
	{
		// mkdtemp writes the generated name over the X characters, so this has to be a writable
		// array and not a pointer to a literal.
		char folder[] = "/tmp/quarzel-shell-XXXXXX";
		ASSERT_NE(mkdtemp(folder), nullptr);
		ASSERT_EQ(chdir(folder), 0);
	}
};

// Initialising this variable registers the environment before main runs. GoogleTest then owns the
// object and deletes it, so it must not be deleted here.
[[maybe_unused]] testing::Environment *const dataFolder = testing::AddGlobalTestEnvironment(new DataFolderEnvironment);

// Each flag keeps its own column, so a repeated press with Ctrl reads R-C-.
std::string Flags(bool repeat, bool shift, bool ctrl, bool alt)
{
	return std::string(repeat ? "R" : "-") + (shift ? "S" : "-") + (ctrl ? "C" : "-") + (alt ? "A" : "-");
}
}

// The clock moves before the step runs, so a step sees the time with this frame's work included.
// The break comes on the first tick after the last step.
void RecordingWindow::OnTick(float)
{
	if (clock)
	{
		*clock += workPerFrame;
	}
	if (nextStep < steps.size())
	{
		// The index moves on before the call, so a step that ends the loop still counts as run. A
		// step must not add to the list, which could reallocate and destroy the function being
		// executed.
		steps[nextStep++]();
		return;
	}
	ui::Engine::Instance().Break();
}

void RecordingWindow::OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	received.push_back("press " + std::to_string(key) + " " + std::to_string(scan) + " " +
		Flags(repeat, shift, ctrl, alt));
}

void RecordingWindow::OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	received.push_back("release " + std::to_string(key) + " " + std::to_string(scan) + " " +
		Flags(repeat, shift, ctrl, alt));
}

void RecordingWindow::OnTextInput(const String &text)
{
	std::string codePoints;
	for (auto character : text)
	{
		// Converted to a number so that the code point is recorded, not the character.
		codePoints += " " + std::to_string(uint32_t(character));
	}
	received.push_back("text" + codePoints);
}

void RecordingWindow::OnMouseMove(int x, int y, int, int)
{
	received.push_back("move " + std::to_string(x) + " " + std::to_string(y));
}

void RecordingWindow::OnMouseDown(int x, int y, int button)
{
	received.push_back("down " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(button));
}

void RecordingWindow::OnMouseUp(int x, int y, int button)
{
	received.push_back("up " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(button));
}

void RecordingWindow::OnMouseWheel(int x, int y, int delta)
{
	received.push_back("wheel " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(delta));
}

void RecordingWindow::OnFileDrop(const ByteString &path)
{
	received.push_back("drop " + path);
}

// The comma expression discards any earlier engine before the reference is bound to the new one.
// StartEngine waits for the constructor body because canvas is declared after engine and is built
// later.
EngineOverFrontEnd::EngineOverFrontEnd(SdlFrontEnd &frontEnd) : engine((ui::Engine::ResetInstance(), ui::Engine::Instance()))
{
	StartEngine(frontEnd, canvas);
}

EngineOverFrontEnd::~EngineOverFrontEnd()
{
	// Runs before the canvas member is destroyed, so the engine goes first.
	ui::Engine::ResetInstance();
}

void PushEvent(SDL_Event event)
{
	// A failed assertion returns from this function alone: the test is marked as failed but the
	// caller carries on.
	ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 modifiers, bool repeat)
{
	SDL_Event event{};
	event.type = type;
	event.key.keysym.sym = key;
	// Looked up in SDL's current key map, which is where the 4 expected for SDLK_a comes from.
	event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
	event.key.keysym.mod = modifiers;
	event.key.repeat = repeat;
	return event;
}

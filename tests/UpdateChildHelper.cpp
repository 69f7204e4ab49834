// Runs a whole update as the program would, but on another executable: it downloads the package from the address
// given, checks it against the public key in the file given (with the certificate authority given for the
// service) and hands it to the real installer for the executable path given, which then starts in its place.
// Run in the executable's folder, so that the preferences the update writes stay there.
//
// Exit status: the started program's own after an installation, FAILED after the failure prompt (its texts
// written to standard output, one a line), STAYED when the program was told to end without being replaced, and
// TIMED_OUT when neither came within the deadline.
#include "UpdateInstaller.h"

#include "client/ClientSettings.h"
#include "client/http/RequestManager.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/HeadlessEngine.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Panel.h"
#include "gui/toolkit/Window.h"
#include "gui/update/UpdateActivity.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace
{
constexpr int USAGE = 2;
constexpr int FAILED = 3;
constexpr int STAYED = 4;
constexpr int TIMED_OUT = 5;
constexpr int RETURN = 13;
constexpr auto DEADLINE = std::chrono::seconds(30);

std::string ReadWhole(const char *path)
{
	std::ifstream file(path, std::ios::binary);
	std::ostringstream text;
	text << file.rdbuf();
	return text.str();
}

void PrintLabel(ui::Component *component)
{
	if (auto *label = dynamic_cast<ui::Label *>(component))
	{
		std::cout << label->GetText().EncodeUtf8() << "\n";
	}
}

// The labels of the window and of its panels.
void PrintTexts(ui::Window *window)
{
	for (int index = 0; index < window->GetComponentCount(); ++index)
	{
		ui::Component *component = window->GetComponent(index);
		PrintLabel(component);
		auto *panel = dynamic_cast<ui::Panel *>(component);
		for (int child = 0; panel && child < panel->GetChildCount(); ++child)
		{
			PrintLabel(panel->GetChild(child));
		}
	}
	std::cout.flush();
}

// Ticks until the program is told to end; a failure prompt on the way is printed and confirmed.
int RunUntilEnd(ui::Engine &engine)
{
	int result = STAYED;
	auto end = std::chrono::steady_clock::now() + DEADLINE;
	while (std::chrono::steady_clock::now() < end)
	{
		engine.Tick();
		if (!engine.Running())
		{
			return result;
		}
		if (auto *prompt = dynamic_cast<ConfirmPrompt *>(engine.GetTopWindow()); prompt && result != FAILED)
		{
			PrintTexts(prompt);
			engine.onKeyPress(RETURN, 0, false, false, false, false);
			result = FAILED;
		}
		std::this_thread::yield();
	}
	return TIMED_OUT;
}
}

int main(int argc, char **argv)
{
	if (argc != 5)
	{
		std::cerr << "usage: update_child_helper ADDRESS AUTHORITY_FILE PUBLIC_KEY_FILE EXECUTABLE\n";
		return USAGE;
	}
	ByteString executable = argv[4];
	std::filesystem::current_path(std::filesystem::path(argv[4]).parent_path());

	ClientSettings settings = ClientSettings::Current();
	settings.certificateAuthorityFile = argv[2];
	settings.updatePublicKey = ReadWhole(argv[3]);
	ClientSettings::Apply(settings);
	http::RequestManager::Ref().Initialise("");

	ui::HeadlessEngine headless;
	ui::Engine &engine = ui::Engine::Instance();
	engine.ShowWindow(new ui::Window(ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH)));

	new UpdateActivity(argv[1], [executable](const void *bytes, int length) {
		return InstallExecutable(executable, bytes, length);
	});
	int result = RunUntilEnd(engine);
	http::RequestManager::Ref().Shutdown();
	ui::Engine::ResetInstance();
	return result;
}

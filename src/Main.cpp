// The program's entry: start-up, the main loop over the engine's window stack, and shut-down in a fixed order.
#include "CommandLine.h"
#include "SdlFrontEnd.h"
#include "StartUp.h"
#include "client/Client.h"
#include "client/ClientSettings.h"
#include "client/ClientSettingsEnvironment.h"
#include "graphics/Canvas.h"
#include "gui/game/GameController.h"
#include "gui/game/GameView.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/FatalErrorScreen.h"
#include "gui/toolkit/FatalSignals.h"

#include <exception>
#include <memory>
#include <xmmintrin.h>

namespace
{
constexpr int MAX_SCALE = 10;
constexpr unsigned int FLUSH_TO_ZERO = 0x8000;

// Lives until the process ends: the fatal-error screen may still present through it from its own thread.
SdlFrontEnd frontEnd;

// Runs the game from its first window until the engine stops. The game screen is the first window, given the
// save named on the command line; it outlives the loop, since shut-down closes its window before deleting it.
void RunGame(const KeywordMap &keywords, std::unique_ptr<GameController> &gameController)
{
	gameController = std::make_unique<GameController>();
	ui::Engine::Instance().ShowWindow(gameController->GetView());
	OpenCommandLineSaves(keywords, *gameController, frontEnd);
	frontEnd.RunMainLoop();
	frontEnd.StoreWindowPosition();
}
}

int main(int argc, char **argv)
{
	KeywordMap keywords = ParseArguments(argc, argv);
	ClientStartUpOptions clientOptions = ApplyKeywords(keywords, frontEnd);
	ApplyEnvironmentSettings();
	Client &client = Client::Instance();
	client.StartClient(clientOptions.proxy, clientOptions.disableNetwork);
	frontEnd.pollClient = [&client] { client.PollServer(); };
	if (frontEnd.scale < 1 || frontEnd.scale > MAX_SCALE)
	{
		frontEnd.scale = 1;
	}
	// Without video there is no window to take a quit request: the program ends here.
	if (frontEnd.OpenDisplay() != 0)
	{
		client.ShutDownClient();
		return 1;
	}
	if (client.IsFirstRun())
	{
		FitScaleOnFirstRun(frontEnd);
	}
	auto canvas = std::make_unique<Canvas>();
	StartEngine(frontEnd, *canvas);
	InstallFatalSignalHandlers("https://" + ClientSettings::Current().mainServer);
	_mm_setcsr(_mm_getcsr() | FLUSH_TO_ZERO);
	std::unique_ptr<GameController> gameController;
	try
	{
		RunGame(keywords, gameController);
	}
	catch (const std::exception &error)
	{
		ShowFatalErrorScreen(ByteString(error.what()).DecodeUtf8(true));
	}
	ui::Engine &engine = ui::Engine::Instance();
	client.StorePref("Scale", engine.scale);
	// Dialogs still open over the game screen belong to themselves, and the engine deletes them at exit; the game
	// screen's window is closed here and deleted with its controller.
	if (gameController && engine.GetTopWindow() == gameController->GetView())
	{
		engine.CloseWindow();
	}
	gameController.reset();
	canvas.reset();
	engine.canvas = nullptr;
	client.ShutDownClient();
	return 0;
}

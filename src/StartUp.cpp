// The keyword, display and engine steps of start-up.
#include "StartUp.h"

#include "SdlFrontEnd.h"
#include "client/Client.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "client/SaveInfo.h"
#include "common/InterfaceColours.h"
#include "graphics/Canvas.h"
#include "graphics/WindowSize.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/game/GameController.h"
#include "gui/toolkit/Engine.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <unistd.h>

namespace
{

// Runs before the keywords "kiosk" and "scale" are applied, so that those override what is stored.
// A preference that was never set falls back to the same default that the front end's field starts
// with.
void ReadDisplayPreferences(SdlFrontEnd &frontEnd)
{
	Client &client = Client::Instance();
	frontEnd.scale = client.LookUpPrefInteger("Scale", 1);
	frontEnd.resizable = client.LookUpPrefBool("Resizable", false);
	frontEnd.fullscreen = client.LookUpPrefBool("Fullscreen", false);
	frontEnd.altFullscreen = client.LookUpPrefBool("AltFullscreen", false);
	frontEnd.forceIntegerScaling = client.LookUpPrefBool("ForceIntegerScaling", true);
}

// Three cases: an empty value changes nothing and falls back to the stored preference; "false"
// stores an empty proxy, so the setting is also gone for later runs; anything else is stored and
// used as given.
ByteString ApplyProxyKeyword(const ByteString &value)
{
	Client &client = Client::Instance();
	if (value.empty())
	{
		return client.LookUpPrefByteString("Proxy", "");
	}
	ByteString proxy = value == "false" ? ByteString() : value;
	client.StorePref("Proxy", proxy);
	return proxy;
}

void ShowStartUpError(const String &message)
{
	new ErrorMessage("Error", message, {});
}

// Drawn on the canvas and presented at once, before the first frame.
void ShowLoadingBox(SdlFrontEnd &frontEnd)
{
	ui::Engine &engine = ui::Engine::Instance();
	Canvas &canvas = *engine.canvas;
	int centreX = engine.screenWidth / 2;
	int centreY = engine.screenHeight / 2;
	// The filled box starts one pixel outside the outline and is two pixels larger each way, so a
	// dark rim surrounds the light frame. With a centre of 300, the fill covers columns 199 to 400
	// and the outline 200 to 399.
	canvas.FillRect(centreX - 101, centreY - 26, 202, 52, 0, 0, 0, 210);
	canvas.DrawRect(centreX - 100, centreY - 25, 200, 50, 255, 255, 255, 180);
	String text = "Loading save...";
	int textWidth = 0;
	int textHeight = 0;
	Canvas::TextSize(text, textWidth, textHeight);
	const ui::Colour &colour = InformationTitleColour;
	canvas.DrawText(centreX - textWidth / 2, centreY - 5, text, colour.Red, colour.Green, colour.Blue, 255);
	frontEnd.BlitFrame(canvas.Pixels());
}
}

ClientStartUpOptions ApplyKeywords(const KeywordMap &keywords, SdlFrontEnd &frontEnd)
{
	const ByteString &folder = keywords.at("ddir");
	// A failed change is only reported, and start-up goes on in the current folder.
	if (!folder.empty() && chdir(folder.c_str()) != 0)
	{
		std::perror("Changing to the data folder");
	}
	ReadDisplayPreferences(frontEnd);
	Client &client = Client::Instance();
	if (keywords.at("kiosk") == "true")
	{
		frontEnd.fullscreen = true;
		client.StorePref("Fullscreen", true);
	}
	if (keywords.at("redirect") == "true")
	{
		// The relative names put both logs in the folder chosen by "ddir", because the change of
		// folder came first. Mode "w" empties the logs of an earlier run.
		std::freopen("stdout.log", "w", stdout);
		std::freopen("stderr.log", "w", stderr);
	}
	if (std::optional<int> scale = ScaleKeywordValue(keywords.at("scale")))
	{
		frontEnd.scale = *scale;
		client.StorePref("Scale", *scale);
	}
	return { ApplyProxyKeyword(keywords.at("proxy")), keywords.contains("disable-network") };
}

void FitScaleOnFirstRun(SdlFrontEnd &frontEnd)
{
	// The fit is computed from the desktop size, so the display must be open by now. The scale is
	// set before the resize below, which works from the current value.
	frontEnd.scale = frontEnd.FitScaleToDesktop();
	if (frontEnd.scale == 1)
	{
		return;
	}
	Client::Instance().StorePref("Scale", frontEnd.scale);
	frontEnd.ResizeWindowToScale();
	frontEnd.scaleOfferPending = true;
}

void StartEngine(SdlFrontEnd &frontEnd, Canvas &canvas)
{
	ui::Engine &engine = ui::Engine::Instance();
	engine.canvas = &canvas;
	// The main loop brings the front end in line with the engine's settings, so the engine must
	// start with the same values; otherwise the loop would undo the preferences and keywords just
	// applied.
	engine.scale = frontEnd.scale;
	engine.resizable = frontEnd.resizable;
	engine.fullscreen = frontEnd.fullscreen;
	engine.altFullscreen = frontEnd.altFullscreen;
	engine.forceIntegerScaling = frontEnd.forceIntegerScaling;
	engine.SetMaxSize(frontEnd.desktopWidth, frontEnd.desktopHeight);
	engine.Begin(WINDOWW, WINDOWH);
	engine.fastQuit = Client::Instance().LookUpPrefBool("FastQuit", true);
	// The engine keeps plain pointers to the canvas and the front end, so both must outlive its
	// use of them.
	engine.frontEnd = &frontEnd;
}

std::unique_ptr<SaveFile> OpenCommandLineSave(const ByteString &value)
{
	ByteString path = OpenKeywordPath(value);
	if (!Client::PathExists(path))
	{
		ShowStartUpError("Could not open file");
		return nullptr;
	}
	try
	{
		std::vector<unsigned char> bytes = Client::ReadWholeFile(path);
		if (bytes.empty())
		{
			ShowStartUpError("Could not read file");
			return nullptr;
		}
		auto saveFile = std::make_unique<SaveFile>(path);
		// The name shown is the keyword's value as given, not the path derived from it.
		saveFile->SetDisplayName(value.WidenToString());
		saveFile->SetGameSave(new GameSave(std::vector<char>(bytes.begin(), bytes.end())));
		return saveFile;
	}
	catch (const std::exception &error)
	{
		ShowStartUpError("Could not open save file:\n" + ByteString(error.what()).DecodeUtf8(true));
		return nullptr;
	}
}

std::unique_ptr<SaveInfo> OpenCommandLineSaveLink(const ByteString &link, SdlFrontEnd &frontEnd)
{
	// Needs StartEngine to have run, since the box is drawn on the engine's canvas.
	ShowLoadingBox(frontEnd);
	try
	{
		SaveLink parsed = ParseSaveLink(link);
		if (!parsed.error.empty())
		{
			ShowStartUpError(parsed.error.DecodeUtf8(true));
			return nullptr;
		}
		Client &client = Client::Instance();
		std::unique_ptr<SaveInfo> info = client.GetSave(parsed.id, 0);
		if (!info)
		{
			ShowStartUpError("Could not load save info");
			return nullptr;
		}
		std::vector<unsigned char> bytes = client.GetSaveData(parsed.id, 0);
		if (bytes.empty())
		{
			ShowStartUpError("Could not load save\n" + client.GetLastError());
			return nullptr;
		}
		info->SetGameSave(new GameSave(std::vector<char>(bytes.begin(), bytes.end())));
		return info;
	}
	catch (const std::exception &error)
	{
		ShowStartUpError(ByteString(error.what()).DecodeUtf8(true));
		return nullptr;
	}
}

void OpenCommandLineSaves(const KeywordMap &keywords, GameController &controller, SdlFrontEnd &frontEnd)
{
	if (!keywords.at("open").empty())
	{
		if (std::unique_ptr<SaveFile> save = OpenCommandLineSave(keywords.at("open")))
		{
			// The save is destroyed at the end of this block, so the pointer passed here is good
			// only for the duration of the call.
			controller.LoadSaveFile(save.get());
		}
	}
	if (!keywords.at("qzsave").empty())
	{
		if (std::unique_ptr<SaveInfo> save = OpenCommandLineSaveLink(keywords.at("qzsave"), frontEnd))
		{
			controller.LoadSave(save.get());
		}
	}
}

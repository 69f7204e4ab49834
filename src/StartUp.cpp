// The keyword, display and engine steps of start-up.
#include "StartUp.h"

#include "SdlFrontEnd.h"
#include "client/Client.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "graphics/Canvas.h"
#include "graphics/WindowSize.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/toolkit/Engine.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <unistd.h>

namespace
{

void ReadDisplayPreferences(SdlFrontEnd &frontEnd)
{
	Client &client = Client::Instance();
	frontEnd.scale = client.LookUpPrefInteger("Scale", 1);
	frontEnd.resizable = client.LookUpPrefBool("Resizable", false);
	frontEnd.fullscreen = client.LookUpPrefBool("Fullscreen", false);
	frontEnd.altFullscreen = client.LookUpPrefBool("AltFullscreen", false);
	frontEnd.forceIntegerScaling = client.LookUpPrefBool("ForceIntegerScaling", true);
}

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
}

ClientStartUpOptions ApplyKeywords(const KeywordMap &keywords, SdlFrontEnd &frontEnd)
{
	const ByteString &folder = keywords.at("ddir");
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
	engine.scale = frontEnd.scale;
	engine.resizable = frontEnd.resizable;
	engine.fullscreen = frontEnd.fullscreen;
	engine.altFullscreen = frontEnd.altFullscreen;
	engine.forceIntegerScaling = frontEnd.forceIntegerScaling;
	engine.SetMaxSize(frontEnd.desktopWidth, frontEnd.desktopHeight);
	engine.Begin(WINDOWW, WINDOWH);
	engine.fastQuit = Client::Instance().LookUpPrefBool("FastQuit", true);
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

std::optional<int> OpenCommandLineSaveLink(const ByteString &link)
{
	SaveLink parsed = ParseSaveLink(link);
	if (!parsed.error.empty())
	{
		ShowStartUpError(parsed.error.DecodeUtf8(true));
		return std::nullopt;
	}
	return parsed.id;
}

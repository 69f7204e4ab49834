// Drawing and presenting the fatal-error screen.
#include "gui/toolkit/FatalErrorScreen.h"

#include "graphics/Canvas.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/FrontEnd.h"
#include "gui/toolkit/FrontEndGate.h"

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace
{
// Gathers the canvas, front end, screen size and texts ahead of time, then paints them over the
// last frame and presents the result until the user quits. PrepareFatalErrorScreen must run once
// the engine has its canvas, front end and size, since they are copied and not read again later.
// ShowFatalErrorScreen marks the fatal path, claims the front end and never returns.
constexpr int FATAL_EXIT_STATUS = -1;
// How long the screen waits for another thread to finish the front-end call it is in.
constexpr auto CALL_IN_PROGRESS_TIMEOUT = std::chrono::milliseconds(2000);
constexpr int TEXT_TOP_ABOVE_CENTRE = 100;
constexpr int TEXT_GAP = 4;
constexpr int SHADE_RED = 17;
constexpr int SHADE_GREEN = 114;
constexpr int SHADE_BLUE = 169;
constexpr int SHADE_ALPHA = 210;

struct PreparedScreen
{
	Canvas *canvas = nullptr;
	ui::FrontEnd *frontEnd = nullptr;
	int width = 0;
	int height = 0;
	String title;
	String detailsPrefix;
	String message;
};

PreparedScreen prepared;
std::atomic<bool> fatalPathEntered{ false };

void DrawScreen(Canvas &canvas, const String &details)
{
	int width = prepared.width;
	int height = prepared.height;
	canvas.FillRect(0, 0, width, height, SHADE_RED, SHADE_GREEN, SHADE_BLUE, SHADE_ALPHA);
	int messageWidth = 0;
	int messageHeight = 0;
	Canvas::TextSize(prepared.message, messageWidth, messageHeight);
	int titleWidth = 0;
	int titleHeight = 0;
	Canvas::TextSize(prepared.title, titleWidth, titleHeight);
	// All three texts share the left edge that centres the message, whatever their own widths.
	int x = width / 2 - messageWidth / 2;
	// On a screen 424 high the title starts at 212 − 100 = 112.
	int top = height / 2 - TEXT_TOP_ABOVE_CENTRE;
	int lineStep = titleHeight + TEXT_GAP;
	canvas.DrawText(x, top, prepared.title, 255, 255, 255, 255);
	canvas.DrawText(x, top + lineStep, prepared.detailsPrefix + details, 255, 255, 255, 255);
	// The message has a line break in it, so it comes last, where its second line overlaps
	// nothing.
	canvas.DrawText(x, top + 2 * lineStep, prepared.message, 255, 255, 255, 255);
}
}

void PrepareFatalErrorScreen(const ByteString &webAddress)
{
	ui::Engine &engine = ui::Engine::Instance();
	prepared.canvas = engine.canvas;
	prepared.frontEnd = engine.frontEnd;
	prepared.width = engine.screenWidth;
	prepared.height = engine.screenHeight;
	prepared.title = "ERROR";
	prepared.detailsPrefix = "Details: ";
	prepared.message = "An unrecoverable fault has occurred, please report the error by visiting the website below\n" +
		webAddress.DecodeUtf8(true);
}

void ShowFatalErrorScreen(const String &details)
{
	// The result does not matter here: the mark makes a later fatal signal take its default
	// action.
	EnterFatalPath();
	if (!ui::ClaimFrontEnd(CALL_IN_PROGRESS_TIMEOUT))
	{
		// A failed claim means that another thread already owns the front end, so this one stops.
		ui::ParkThread();
	}
	if (!prepared.canvas || !prepared.frontEnd)
	{
		std::fprintf(stderr, "Fatal error: %s\n", details.EncodeUtf8().c_str());
		_exit(FATAL_EXIT_STATUS);
	}
	Canvas &canvas = *prepared.canvas;
	// A panel may have left the canvas drawing into its own buffer.
	canvas.SetTarget(nullptr);
	DrawScreen(canvas, details);
	for (;;)
	{
		if (prepared.frontEnd->PollQuit())
		{
			_exit(FATAL_EXIT_STATUS);
		}
		// This thread owns the claim, so its calls pass the gate that parks others.
		prepared.frontEnd->BlitFrame(canvas.Pixels());
	}
}

bool EnterFatalPath()
{
	// Reading and setting in one atomic step lets just one caller get false.
	return fatalPathEntered.exchange(true);
}

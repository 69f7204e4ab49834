// What the tests of a whole session in a real window share: an X server of the test's own, a data folder whose
// preferences file spares the first-run offer, the quarzel program on that display, xdotool for the mouse and
// the keys, and a PNG decoder written apart from the program's encoder.
#pragma once

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

constexpr std::chrono::milliseconds SESSION_DEADLINE(30000);
constexpr int WINDOW_WIDTH = 629;
constexpr int WINDOW_HEIGHT = 424;
// A screen counts as shown once two captures this far apart agree: fades and the first frames are over.
constexpr std::chrono::milliseconds STABLE_FOR(300);

// A PNG of 8-bit RGB or RGBA: every chunk's CRC checked, the IDAT data inflated to exactly the rows' size and
// unfiltered. The pixels as 0x00RRGGBB, row by row.
struct DecodedPng
{
	int width = 0;
	int height = 0;
	std::vector<uint32_t> pixels;
};

// The failure is added to the test's report.
::testing::AssertionResult DecodePng(const std::string &file, DecodedPng &decoded);

// An XWD file of 32-bit pixels read into the same form; no pixels when the file is not of that kind.
DecodedPng ReadXwd(const std::string &file);

// Keeps the file under that name in the build folder, for a look after the run.
void KeepInBuildFolder(const std::string &file, const std::string &name);

class WindowSessionTest : public ::testing::Test
{
protected:
	void SetUp() override;

	// The program on the test's display, its output in the file named by `output`.
	std::unique_ptr<ChildProcess> StartProgram();
	// Waits for the program's visible window and gives it the focus; its id, empty when none came in time.
	std::string WaitForWindow(ChildProcess &program);
	// Runs xdotool to its end; its standard output.
	std::string Xdotool(std::vector<std::string> arguments);
	// Presses button 1 at the start, moves to the end in four steps and lets go.
	void Drag(const std::string &window, int x0, int y0, int x1, int y1);
	void Click(const std::string &window, int x, int y);
	// The window as the X server holds it.
	DecodedPng CaptureWindow(const std::string &window);
	// Captures the window until it shows something other than the picture before, holds still and, when a
	// condition is given, shows what it asks for; keeps that capture as a PNG under the name given and reads it
	// back, which must give a picture of the whole window.
	DecodedPng WaitForNext(ChildProcess &program, const std::string &window, const DecodedPng &before,
		const std::string &name, const std::function<bool(const DecodedPng &)> &shows = {});
	DecodedPng KeptAsPng(const DecodedPng &picture, const std::string &name);
	// The files with that extension in the data folder's subfolder; 0 while it does not exist.
	int FilesIn(const std::string &subfolder, const std::string &extension);

	std::string folder;
	std::string data;
	std::string display;
	std::string output;
	std::unique_ptr<ChildProcess> server;
};

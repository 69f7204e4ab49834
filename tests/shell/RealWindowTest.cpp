// The quarzel program in a real window: an X server of the test's own (Xvfb on a free display, its screen kept
// in a frame-buffer file) large enough for the first-run scale offer. The window must show the offer at scale 2,
// the prompt pixel for pixel as it draws headless over the game screen; a fatal signal then shows the
// fatal-error screen over that whole picture from the screen's own thread, and a quit ends the program with
// status 255. Both screens are saved as PNG files in the build folder.
#include "ChildProcess.h"

#include "common/ImageWriters.h"
#include "graphics/Canvas.h"
#include "graphics/PixelBuffer.h"
#include "graphics/WindowSize.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/toolkit/Engine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
constexpr std::chrono::milliseconds DEADLINE(30000);
// The game runs at FRAME_RATE_CAP frames a second here (see below), so this spans well over ten frames.
constexpr std::chrono::milliseconds STABLE_FOR(750);
constexpr int FRAME_RATE_CAP = 20;
// Room for scale 2 (fitted as min(1870 / 629, 1370 / 424) = 2) with the window still wholly on the screen
// after it grows from its centred scale-1 place, since no window manager moves it.
constexpr int SCREEN_WIDTH = 1900;
constexpr int SCREEN_HEIGHT = 1400;
constexpr int SCALE = 2;
constexpr int WINDOW_X = (SCREEN_WIDTH - WINDOWW) / 2;
constexpr int WINDOW_Y = (SCREEN_HEIGHT - WINDOWH) / 2;

using Frame = std::vector<uint32_t>;

// Reads the display number that Xvfb writes to the descriptor once it takes connections.
std::string ReadDisplayNumber(int descriptor)
{
	std::string number;
	auto end = std::chrono::steady_clock::now() + DEADLINE;
	while (std::chrono::steady_clock::now() < end)
	{
		pollfd ready{ descriptor, POLLIN, 0 };
		if (poll(&ready, 1, 100) != 1)
		{
			continue;
		}
		char character = 0;
		if (read(descriptor, &character, 1) != 1 || character == '\n')
		{
			return number;
		}
		number += character;
	}
	return "";
}

// The window's part of the X screen, from the XWD file that Xvfb keeps: a big-endian header (its size, then at
// field 11 the bits per pixel, 12 the bytes per line, 19 the colour-map entries), the colour map, the pixels.
Frame ReadWindowArea(const std::string &framebufferPath)
{
	std::string file = ReadFile(framebufferPath);
	auto field = [&](int index) {
		const auto *bytes = reinterpret_cast<const unsigned char *>(file.data() + 4 * index);
		return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
	};
	if (file.size() < 100 || field(11) != 32)
	{
		return {};
	}
	size_t pixelsFrom = field(0) + field(19) * 12;
	size_t lineBytes = field(12);
	int width = WINDOWW * SCALE;
	int height = WINDOWH * SCALE;
	if (file.size() < pixelsFrom + lineBytes * (WINDOW_Y + height))
	{
		return {};
	}
	Frame area(size_t(width) * height);
	for (int y = 0; y < height; ++y)
	{
		std::memcpy(&area[size_t(y) * width], file.data() + pixelsFrom + lineBytes * (WINDOW_Y + y) + 4 * WINDOW_X,
			size_t(width) * 4);
	}
	for (uint32_t &pixel : area)
	{
		pixel = 0xFF000000 | (pixel & 0xFFFFFF);
	}
	return area;
}

// The frame scaled up by whole pixels, as the window shows it.
Frame Scaled(const uint32_t *frame)
{
	Frame scaled(size_t(WINDOWW) * SCALE * WINDOWH * SCALE);
	for (int y = 0; y < WINDOWH * SCALE; ++y)
	{
		for (int x = 0; x < WINDOWW * SCALE; ++x)
		{
			scaled[size_t(y) * WINDOWW * SCALE + x] = 0xFF000000 | (frame[(y / SCALE) * WINDOWW + x / SCALE] & 0xFFFFFF);
		}
	}
	return scaled;
}

// The prompt's rectangle in window pixels.
struct Area
{
	int x, y, width, height;
};

// Whether the two scaled frames agree on every pixel inside the area.
bool SameInside(const Frame &shown, const Frame &expected, Area area)
{
	if (shown.size() != expected.size())
	{
		return false;
	}
	for (int y = area.y * SCALE; y < (area.y + area.height) * SCALE; ++y)
	{
		for (int x = area.x * SCALE; x < (area.x + area.width) * SCALE; ++x)
		{
			size_t index = size_t(y) * WINDOWW * SCALE + x;
			if (shown[index] != expected[index])
			{
				return false;
			}
		}
	}
	return true;
}

// Puts a scaled frame back into the canvas, one pixel of each SCALE by SCALE block.
void Unscale(const Frame &frame, Canvas &canvas)
{
	for (int y = 0; y < WINDOWH; ++y)
	{
		for (int x = 0; x < WINDOWW; ++x)
		{
			canvas.Pixels()[y * WINDOWW + x] = frame[size_t(y) * SCALE * WINDOWW * SCALE + x * SCALE] & 0xFFFFFF;
		}
	}
}

// The offer as the prompt draws it once its fade is over, with its message as the front end words it for this
// screen; the game screen shows around it, so only the prompt's own rectangle is compared.
Frame ExpectedOffer(Canvas &canvas, Area &prompt)
{
	ui::Engine::ResetInstance();
	ui::Engine &engine = ui::Engine::Instance();
	engine.canvas = &canvas;
	engine.Begin(WINDOWW, WINDOWH);
	engine.Draw();
	auto *offer = new ConfirmPrompt("Large screen detected",
		"Switching to 2x size mode since your screen was determined to be large enough: 1900x1400 detected, "
		"1258x848 required\nTo undo this, hit Cancel. You can change this in settings at any time.",
		{}, "Confirm");
	prompt = Area{ offer->position.X, offer->position.Y, offer->size.X, offer->size.Y };
	for (int frame = 0; frame < 30; ++frame)
	{
		engine.Tick();
		engine.Draw();
	}
	Frame expected = Scaled(canvas.Pixels());
	ui::Engine::ResetInstance();
	return expected;
}

// The fatal-error screen over the offer, drawn as the screen's description says.
Frame ExpectedFatalScreen(Canvas &canvas)
{
	canvas.FillRect(0, 0, WINDOWW, WINDOWH, 17, 114, 169, 210);
	String message =
		"An unrecoverable fault has occurred, please report the error by visiting the website below\nhttps://quarzel.net";
	int messageWidth = 0;
	int messageHeight = 0;
	Canvas::TextSize(message, messageWidth, messageHeight);
	int x = WINDOWW / 2 - messageWidth / 2;
	canvas.DrawText(x, 112, "ERROR", 255, 255, 255, 255);
	canvas.DrawText(x, 126, "Details: Memory read/write error", 255, 255, 255, 255);
	canvas.DrawText(x, 140, message, 255, 255, 255, 255);
	return Scaled(canvas.Pixels());
}

void SaveScreenshot(const Frame &area, const std::string &name)
{
	if (area.empty())
	{
		return;
	}
	std::vector<char> png = EncodePng(PixelBuffer(area.data(), WINDOWW * SCALE, WINDOWH * SCALE));
	std::filesystem::create_directories(QUARZEL_TEST_DATA_DIR);
	std::ofstream(std::string(QUARZEL_TEST_DATA_DIR) + "/" + name, std::ios::binary).write(png.data(), png.size());
}

// Sends SIGSEGV to the main thread once it is seen asleep in the frame-rate limiter. A fault that strikes it
// inside the window system's own calls leaves the display connection held by a thread that never returns, and
// no screen can be shown then; the limiter's sleep is where the main thread spends most of a frame, and from
// there it reaches the next window-system call only through the front end, which parks it first.
bool FaultMainThreadAsleep(ChildProcess &program)
{
	pid_t process = program.Id();
	std::string wchanPath = "/proc/" + std::to_string(process) + "/wchan";
	if (!program.WaitUntil([&] { return ReadFile(wchanPath).find("nanosleep") != std::string::npos; }, DEADLINE))
	{
		return false;
	}
	return syscall(SYS_tgkill, process, process, SIGSEGV) == 0;
}

TEST(RealWindowTest, TheFirstRunOfferAndTheFatalScreenShowInTheWindow)
{
	std::string folder = MakeTemporaryFolder();
	int displayPipe[2];
	ASSERT_EQ(pipe(displayPipe), 0);
	ChildProcess server({ "/usr/bin/Xvfb", "-displayfd", std::to_string(displayPipe[1]), "-fbdir", folder, "-screen",
							"0", std::to_string(SCREEN_WIDTH) + "x" + std::to_string(SCREEN_HEIGHT) + "x24",
							"-nolisten", "tcp" },
		{}, folder + "/xvfb.log");
	close(displayPipe[1]);
	std::string display = ReadDisplayNumber(displayPipe[0]);
	close(displayPipe[0]);
	ASSERT_FALSE(display.empty()) << ReadFile(folder + "/xvfb.log");
	std::string data = folder + "/data";
	ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
	// A slow build can take the whole of a 60 fps frame to draw the prompt over the game screen, and then the main
	// thread never sleeps in the limiter, where the fault must strike it; a lower cap leaves it asleep part of
	// every frame.
	std::ofstream(data + "/autorun.lua") << "qzl.setfpscap(" << FRAME_RATE_CAP << ")\n";
	std::string output = folder + "/quarzel.log";
	ChildProcess program({ QUARZEL_EXECUTABLE, "ddir", data, "disable-network" },
		{ "DISPLAY=:" + display, "SDL_VIDEODRIVER=x11" }, output);
	std::string framebuffer = folder + "/Xvfb_screen0";

	Canvas canvas;
	Area prompt{};
	Frame offer = ExpectedOffer(canvas, prompt);
	Frame shown;
	// The game screen beneath darkens for a few frames after the prompt opens: the picture is taken once it
	// is the same as a look well over ten frames before.
	Frame earlier;
	auto earlierTime = std::chrono::steady_clock::now();
	bool offerShown = program.WaitUntil(
		[&] {
			shown = ReadWindowArea(framebuffer);
			auto now = std::chrono::steady_clock::now();
			if (now - earlierTime < STABLE_FOR)
			{
				return false;
			}
			bool stable = !shown.empty() && shown == earlier && SameInside(shown, offer, prompt);
			earlier = shown;
			earlierTime = now;
			return stable;
		},
		DEADLINE);
	SaveScreenshot(shown, "first-run-offer.png");
	ASSERT_TRUE(offerShown) << ReadFile(output);
	Unscale(shown, canvas);

	ASSERT_TRUE(FaultMainThreadAsleep(program));
	Frame fatal = ExpectedFatalScreen(canvas);
	bool fatalShown = program.WaitUntil([&] { return (shown = ReadWindowArea(framebuffer)) == fatal; }, DEADLINE);
	SaveScreenshot(shown, "fatal-screen.png");
	ASSERT_TRUE(fatalShown) << ReadFile(output);

	kill(program.Id(), SIGTERM);
	ASSERT_TRUE(program.WaitForEnd(DEADLINE));
	ASSERT_TRUE(program.Exited());
	EXPECT_EQ(program.ExitStatus(), 255);
}
}

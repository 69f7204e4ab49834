// The local and settings screens in a real window, driven by real X input. Over a paused field with a line of
// DUST the user opens the options, the render options (preset key "3"), the element search and the colour
// picker, saves the field to a file, clears it, opens the file again from the file browser, takes a stamp and
// looks at the stamps. After each step the window is captured from the X server (xwd), kept as a PNG in the
// build folder and read back by the independent decoder.
#include "WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

namespace
{
constexpr int FIELD_WIDTH = 612;
constexpr int FIELD_HEIGHT = 384;
// DUST as the renderer draws it: its element colour.
constexpr uint32_t DUST_COLOUR = 0xFFE0A0;

struct Spot
{
	int x, y;
};

// Centres of the game screen's bottom-row buttons, of the decoration row's picker button, and of the file
// browser's first tile (the browser is centred; its grid of 117 by 95 tiles starts near (68, 82)).
constexpr Spot OPEN_BUTTON{ 9, 415 };
constexpr Spot SAVE_BUTTON{ 46, 415 };
constexpr Spot CLEAR_BUTTON{ 478, 415 };
constexpr Spot OPTIONS_BUTTON{ 588, 415 };
constexpr Spot RENDER_OPTIONS_BUTTON{ 604, 415 };
constexpr Spot COLOUR_PICKER_BUTTON{ 306, 393 };
constexpr Spot FIRST_TILE{ 128, 130 };

// In the field only: the DUST tool's button below it has the same colour.
int CountDust(const DecodedPng &picture)
{
	int count = 0;
	for (int y = 0; y < FIELD_HEIGHT && y < picture.height; ++y)
	{
		auto row = picture.pixels.begin() + size_t(y) * picture.width;
		count += int(std::count(row, row + FIELD_WIDTH, DUST_COLOUR));
	}
	return count;
}

class LocalScreensWalkTest : public WindowSessionTest
{
protected:
	DecodedPng WaitForNext(const DecodedPng &before, const std::string &name)
	{
		return WindowSessionTest::WaitForNext(*program, window, before, name);
	}

	void Key(const std::string &key)
	{
		Xdotool({ "key", key });
	}

	void Click(Spot spot)
	{
		WindowSessionTest::Click(window, spot.x, spot.y);
	}

	std::unique_ptr<ChildProcess> program;
	std::string window;
};

TEST_F(LocalScreensWalkTest, OptionsRenderSearchPickerSaveOpenAndStampsEachShowInTheWindow)
{
	program = StartProgram();
	window = WaitForWindow(*program);
	ASSERT_FALSE(window.empty()) << ReadFile(output);
	DecodedPng screen = WaitForNext({}, "walk-start.png");

	// Without the HUD's frame rate and with the field paused, the game screen holds still between steps.
	Key("h");
	Key("space");
	Drag(window, 100, 100, 200, 100);
	screen = WaitForNext(screen, "walk-drawn.png");
	ASSERT_GT(CountDust(screen), 0);

	Click(OPTIONS_BUTTON);
	screen = WaitForNext(screen, "walk-options.png");
	Key("Escape");
	screen = WaitForNext(screen, "walk-options-closed.png");

	Click(RENDER_OPTIONS_BUTTON);
	screen = WaitForNext(screen, "walk-render-options.png");
	Key("3");
	screen = WaitForNext(screen, "walk-render-options-preset-3.png");
	Key("Escape");
	screen = WaitForNext(screen, "walk-render-options-closed.png");

	Key("e");
	screen = WaitForNext(screen, "walk-element-search.png");
	Xdotool({ "type", "dust" });
	screen = WaitForNext(screen, "walk-element-search-dust.png");
	Key("Escape");
	screen = WaitForNext(screen, "walk-element-search-closed.png");

	Key("b");
	screen = WaitForNext(screen, "walk-decoration-row.png");
	Click(COLOUR_PICKER_BUTTON);
	screen = WaitForNext(screen, "walk-colour-picker.png");
	Key("Escape");
	screen = WaitForNext(screen, "walk-colour-picker-closed.png");
	Key("b");
	screen = WaitForNext(screen, "walk-decoration-row-closed.png");

	Click(SAVE_BUTTON);
	screen = WaitForNext(screen, "walk-local-save.png");
	Xdotool({ "type", "walk" });
	screen = WaitForNext(screen, "walk-local-save-named.png");
	Key("Return");
	ASSERT_TRUE(program->WaitUntil([&] { return std::filesystem::exists(data + "/Saves/walk.qzs"); }, SESSION_DEADLINE))
		<< ReadFile(output);
	screen = WaitForNext(screen, "walk-saved.png");

	Click(CLEAR_BUTTON);
	screen = WaitForNext(screen, "walk-cleared.png");
	ASSERT_EQ(CountDust(screen), 0);

	Xdotool({ "keydown", "ctrl" });
	Click(OPEN_BUTTON);
	Xdotool({ "keyup", "ctrl" });
	screen = WaitForNext(screen, "walk-file-browser.png");
	Click(FIRST_TILE);
	screen = WaitForNext(screen, "walk-file-opened.png");
	EXPECT_GT(CountDust(screen), 0);

	Key("s");
	Drag(window, 80, 80, 220, 120);
	ASSERT_TRUE(program->WaitUntil([&] { return FilesIn("stamps", ".stm") == 1; }, SESSION_DEADLINE))
		<< ReadFile(output);
	screen = WaitForNext(screen, "walk-stamp-taken.png");
	Key("k");
	screen = WaitForNext(screen, "walk-stamps.png");
	Key("Escape");
	WaitForNext(screen, "walk-stamps-closed.png");

	kill(program->Id(), SIGTERM);
	EXPECT_TRUE(program->WaitForEnd(SESSION_DEADLINE));
}
}

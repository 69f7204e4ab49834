// Tool buttons: the shown text, the slot picked by each mouse button, and the border, mark and text colours.
#include "GameTestSupport.h"

#include "graphics/Pixel.h"
#include "gui/game/FavoriteList.h"
#include "gui/game/ToolButton.h"

namespace
{
using ToolButtonTest = GameTest;

// Drives a ToolButton directly with mouse calls and reads back what it stored or painted. Most
// tests place a 26 by 14 button at (10, 10) and draw it on the fixture's canvas, so its pixels
// span columns 10 to 35 and rows 10 to 23. PixelAt reads single colours for the border and fill
// checks, and CountInside finds text by brightness.
constexpr int LEFT = 1;
constexpr int MIDDLE = 2;
constexpr int RIGHT = 3;

// The top byte is masked off, so results compare directly with 0xRRGGBB values.
uint32_t PixelAt(const Canvas &canvas, int x, int y)
{
	return canvas.Pixels()[y * WINDOWW + x] & 0xFFFFFF;
}

// How many pixels inside the button, off its border, are darker or lighter than the middle grey.
int CountInside(const Canvas &canvas, bool dark)
{
	int count = 0;
	// Staying two pixels inside each edge keeps the border out of the count, leaving 22 by 10
	// pixels. Red alone decides, and a value of exactly 128 counts as neither dark nor light.
	for (int y = 12; y < 22; y++)
	{
		for (int x = 12; x < 34; x++)
		{
			int red = PixelRed(PixelAt(canvas, x, y));
			count += (dark ? red < 128 : red > 128) ? 1 : 0;
		}
	}
	return count;
}

TEST_F(ToolButtonTest, ShowsOnlyTheFirstSevenCharacters)
{
	ToolButton longName({ 0, 0 }, { 26, 14 }, "ABCDEFGHIJ", "DEFAULT_PT_DUST", "tip");
	EXPECT_EQ(longName.GetDisplayText(), String("ABCDEFG"));
	EXPECT_EQ(longName.GetText(), String("ABCDEFGHIJ"));
	ToolButton shortName({ 0, 0 }, { 26, 14 }, "DUST", "DEFAULT_PT_DUST", "tip");
	EXPECT_EQ(shortName.GetDisplayText(), String("DUST"));
	EXPECT_EQ(shortName.GetSelectionState(), -1);
}

TEST_F(ToolButtonTest, EachMouseButtonPicksItsSlotBeforeTheAction)
{
	struct Case
	{
		// Slot order differs from button order: right, which is button 3, picks slot 1, and
		// middle, which is button 2, picks slot 2.
		int button;
		int state;
		uint32_t border;
	};
	const Case cases[] = { { LEFT, 0, 0xFF0000 }, { RIGHT, 1, 0x0000FF }, { MIDDLE, 2, 0x00FF00 } };
	for (const Case &c : cases)
	{
		ToolButton button({ 10, 10 }, { 26, 14 }, "DUST", "DEFAULT_PT_DUST", "");
		// -1 already means no selection, so -2 tells a callback that never ran from one that ran
		// too early.
		int seen = -2;
		button.SetActionCallback({ [&] { seen = button.GetSelectionState(); }, nullptr, nullptr });
		button.OnMouseClick(5, 5, c.button);
		button.OnMouseUnclick(5, 5, c.button);
		EXPECT_EQ(seen, c.state) << c.button;
		canvas->Clear();
		button.Draw({ 10, 10 });
		EXPECT_EQ(PixelAt(*canvas, 23, 10), c.border) << c.button;
	}

	ToolButton button({ 10, 10 }, { 26, 14 }, "DUST", "DEFAULT_PT_DUST", "");
	int actions = 0;
	button.SetActionCallback({ [&] { actions++; }, nullptr, nullptr });
	// Pressed, then released elsewhere: nothing runs; a release never pressed runs nothing either.
	button.OnMouseClick(5, 5, LEFT);
	// The release at (50, 50) is outside the 26 by 14 button and ends the press, so the following
	// unclick finds nothing to complete.
	button.OnMouseUp(50, 50, LEFT);
	button.OnMouseUnclick(5, 5, LEFT);
	EXPECT_EQ(actions, 0);
	EXPECT_EQ(button.GetSelectionState(), -1);
	// A button beyond the three keeps the selection but still runs the action.
	button.SetSelectionState(3);
	button.OnMouseClick(5, 5, 4);
	button.OnMouseUnclick(5, 5, 4);
	EXPECT_EQ(actions, 1);
	EXPECT_EQ(button.GetSelectionState(), 3);
	// Disabled, the button ignores a full press and release, and the count stays at 1.
	button.enabled = false;
	button.OnMouseClick(5, 5, LEFT);
	button.OnMouseUnclick(5, 5, LEFT);
	EXPECT_EQ(actions, 1);
}

TEST_F(ToolButtonTest, BordersFollowHoverAndSelection)
{
	struct Case
	{
		int state;
		bool hover;
		uint32_t border;
	};
	// Hovering with no selection shows the red of slot 0. State 3 has its own cyan border without
	// hover, and state 7, which has no colour, falls back to black.
	const Case cases[] = {
		{ -1, false, 0x000000 }, { -1, true, 0xFF0000 }, { 1, true, 0x0000FF }, { 3, false, 0x00FFFF }, { 7, true, 0x000000 },
	};
	for (const Case &c : cases)
	{
		ToolButton button({ 10, 10 }, { 26, 14 }, "DUST", "DEFAULT_PT_DUST", "");
		button.SetSelectionState(c.state);
		if (c.hover)
		{
			button.OnMouseEnter(5, 5);
		}
		// On a grey screen a black border can be told from one that was not drawn.
		std::fill(canvas->Pixels(), canvas->Pixels() + WINDOWW * WINDOWH, 0x808080u);
		button.Draw({ 10, 10 });
		EXPECT_EQ(PixelAt(*canvas, 23, 10), c.border) << c.state << " " << c.hover;
		EXPECT_EQ(PixelAt(*canvas, 10, 17), c.border) << c.state << " " << c.hover;
	}
}

TEST_F(ToolButtonTest, TextContrastsWithTheToolColour)
{
	struct Case
	{
		ui::Colour background;
		bool darkText;
	};
	// Yellow has red 255 and the dark blue has red 0, so in either case the background itself adds
	// nothing to CountInside and only text pixels are counted.
	const Case cases[] = { { ui::Colour(255, 255, 0), true }, { ui::Colour(0, 0, 128), false } };
	for (const Case &c : cases)
	{
		ToolButton button({ 10, 10 }, { 26, 14 }, "WWWW", "DEFAULT_PT_DUST", "");
		button.style.backgroundNormal = c.background;
		canvas->Clear();
		button.Draw({ 10, 10 });
		EXPECT_GT(CountInside(*canvas, c.darkText), 10) << int(c.background.Red);
		uint32_t filled = PixelAt(*canvas, 12, 12);
		EXPECT_NEAR(PixelRed(filled), c.background.Red, 1);
		EXPECT_NEAR(PixelGreen(filled), c.background.Green, 1);
		EXPECT_NEAR(PixelBlue(filled), c.background.Blue, 1);
	}
}

TEST_F(ToolButtonTest, FavouritesAreMarkedInTheTopLeftCorner)
{
	auto markPixels = [&] {
		int count = 0;
		for (int y = 10; y < 22; y++)
		{
			for (int x = 10; x < 20; x++)
			{
				count += PixelAt(*canvas, x, y) == 0xFFFF00 ? 1 : 0;
			}
		}
		return count;
	};
	// The empty text keeps glyphs from adding to the count of yellow pixels.
	ToolButton button({ 10, 10 }, { 26, 14 }, "", "DEFAULT_PT_DUST", "");
	canvas->Clear();
	button.Draw({ 10, 10 });
	EXPECT_EQ(markPixels(), 0);
	FavoriteList::Instance().AddFavorite("DEFAULT_PT_DUST");
	canvas->Clear();
	button.Draw({ 10, 10 });
	// The list is shared through Instance(), so the entry is removed again before other tests can
	// see it. The mark is already on the canvas by then.
	FavoriteList::Instance().RemoveFavorite("DEFAULT_PT_DUST");
	EXPECT_GT(markPixels(), 0);
}
}

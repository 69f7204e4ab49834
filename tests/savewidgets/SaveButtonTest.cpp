// Save tiles without the network: the box and text lines of a 120-pixel tile, vote bars and score badges, cut
// names, the click rules with the author line, the history icon and the selection box, the context menus, and
// local saves rendered on a task thread or shown as failed.
#include "SaveWidgetSupport.h"

#include "client/Client.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "client/SaveInfo.h"
#include "client/User.h"
#include "gui/toolkit/ContextMenu.h"
#include "gui/toolkit/SaveButton.h"
#include "simulation/ElementNumbers.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{
// Canvas words are compared after masking with 0xFFFFFF, so the top byte plays no part in these
// values.
const uint32_t grey = Rgb(180, 180, 180);
const uint32_t voteUp = Rgb(57, 187, 57);
const uint32_t voteDown = Rgb(187, 57, 57);

// A 160 × 120 tile has a 151 × 95 box.
constexpr int tileWidth = 160;
constexpr int tileHeight = 120;

// Returns a raw allocation that the tests hand to a tile and do not delete themselves. The author
// is fixed to "sandy", which the author line of the first test relies on; votes and name vary by
// test.
SaveInfo *Online(int id, int votesUp, int votesDown, String name = "Lava lamp")
{
	return new SaveInfo(id, 0, 1234, votesUp, votesDown, "sandy", std::move(name));
}

// The tests draw the expected picture into a second canvas, reference, and compare it with what
// the tile drew on the engine's canvas. A test that draws in a loop has to clear both canvases
// each round, or pixels of the previous case would take part in the comparison.
class SaveButtonTest : public WidgetTest
{
protected:
	void TearDown() override
	{
		// The client is a singleton, so a user signed in by one test would still be there for the
		// next. ContextMenusOfOnlineAndLocalTiles, for example, first expects a menu without the
		// Select entry that a signed-in user gets.
		Client::Instance().SetSignedInUser(User());
		WidgetTest::TearDown();
	}

	// The rows of the canvas and of the reference from top to bottom, compared over the tile's columns.
	void ExpectRowsMatch(int left, int top, int bottom, const Canvas &expected)
	{
		for (int y = top; y < bottom; ++y)
		{
			for (int x = left; x < left + tileWidth; ++x)
			{
				// A failed ASSERT leaves just this helper, at the first differing pixel, and the
				// calling test goes on.
				ASSERT_EQ(Pixel(x, y), expected.Pixels()[y * WINDOWW + x] & 0xFFFFFF) << "at " << x << ", " << y;
			}
		}
	}

	// The callbacks are given by position: action, alt, altAlt, selected. They capture the fixture
	// and append to its log, so a test reads from the log which one ran and how often.
	ui::SaveButton::ActionCallback Logging()
	{
		return { [this] { log.push_back("action"); }, [this] { log.push_back("alt"); },
			[this] { log.push_back("altAlt"); }, [this] { log.push_back("selected"); } };
	}

	Canvas reference;
};

TEST_F(SaveButtonTest, TheBoxAndBothTextLinesOfATallTile)
{
	ui::SaveButton tile(ui::Point(0, 0), ui::Point(tileWidth, tileHeight), Online(5, 10, 2));
	tile.Draw(ui::Point(20, 30));
	// The box: 151 × 95 at ((160 − 151) ÷ 2 − 3, (120 − 21 − 95) ÷ 2) from the tile.
	EXPECT_EQ(Pixel(21, 60), grey);
	// Each grey pixel on an edge is paired with a black one just outside it. The left edge is 20 +
	// 4 − 3 = 21, the top 30 + 2 = 32 and the last row 32 + 95 − 1 = 126.
	EXPECT_EQ(Pixel(20, 60), 0u);
	EXPECT_EQ(Pixel(21, 126), grey);
	EXPECT_EQ(Pixel(21, 127), 0u);
	EXPECT_EQ(Pixel(100, 32), grey);
	EXPECT_EQ(Pixel(100, 31), 0u);
	// The vote bar's outline starts at the box's right edge and is 7 wide.
	EXPECT_EQ(Pixel(177, 32), grey);
	// The box's last column is 21 + 151 − 1 = 171, so seven columns from there end at 177.
	EXPECT_EQ(Pixel(178, 32), 0u);
	// The name at y + 99 and the author at y + 110, both centred.
	String name = "Lava lamp";
	String author = "sandy";
	reference.DrawText(20 + (tileWidth - Canvas::TextWidth(name)) / 2, 129, name, 180, 180, 180, 255);
	reference.DrawText(20 + (tileWidth - Canvas::TextWidth(author)) / 2, 140, author, 100, 130, 160, 255);
	// The comparison starts at row 127, just below the box's last row, because the reference holds
	// the two text lines but no box.
	ExpectRowsMatch(20, 127, 150, reference);
}

TEST_F(SaveButtonTest, AnUnpublishedSaveHasAPadlockInItsCorner)
{
	for (bool published : { false, true })
	{
		SCOPED_TRACE(published ? "published" : "unpublished");
		canvas->Clear();
		reference.Clear();
		// The long constructor is used here because it takes the published flag. Its first
		// argument, the id, is 0, which is why the box starts at x = 20 + 4 = 24 and not 3 pixels
		// further left.
		ui::SaveButton tile(ui::Point(0, 0), ui::Point(tileWidth, tileHeight),
			new SaveInfo(0, 0, 0, 0, 0, 0, "sandy", "Lamp", "", published, {}));
		tile.Draw(ui::Point(20, 30));
		// The box of a save without id lies at ((160 − 151) ÷ 2, (120 − 21 − 95) ÷ 2).
		reference.DrawRect(24, 32, 151, 95, 180, 180, 180, 255);
		if (!published)
		{
			// Both glyphs go to the same spot, 4 pixels left of and above the box's corner at (24,
			// 32), the coloured one over the white one. Swapping the two calls would change the
			// pixels where they overlap.
			reference.DrawChar(20, 28, 0xE04D, 255, 255, 255, 255);
			reference.DrawChar(20, 28, 0xE04E, 212, 151, 81, 255);
		}
		// The window takes in the glyphs and the corner of the box they cover. For the published
		// save it holds the bare corner, so a padlock drawn there by mistake would fail too.
		for (int y = 26; y < 50; ++y)
		{
			for (int x = 18; x < 40; ++x)
			{
				ASSERT_EQ(Pixel(x, y), reference.Pixels()[y * WINDOWW + x] & 0xFFFFFF) << x << ", " << y;
			}
		}
	}
}

TEST_F(SaveButtonTest, VoteBarsScaleToTheLargerCount)
{
	struct VoteCase
	{
		int up;
		int down;
		int upBar;
		int downBar;
	};
	// Ten votes already give the larger side 32 rows and a hundred give no more, while three and
	// four votes give 5 and 7. The smaller count gets its share of that: 50 against 100 gives 15
	// rows. Without votes there is no bar at all.
	const VoteCase cases[] = {
		{ 10, 2, 32, 5 },
		{ 3, 1, 5, 1 },
		{ 1, 0, 3, 0 },
		{ 100, 50, 32, 15 },
		{ 0, 4, 0, 7 },
		{ 0, 0, 0, 0 },
	};
	for (const VoteCase &votes : cases)
	{
		SCOPED_TRACE(std::to_string(votes.up) + " up, " + std::to_string(votes.down) + " down");
		canvas->Clear();
		ui::SaveButton tile(ui::Point(0, 0), ui::Point(tileWidth, tileHeight), Online(5, votes.up, votes.down));
		tile.Draw(ui::Point(0, 0));
		// The bars fill column 2 of the vote bar, upwards and downwards from the middle row 50.
		int upRows = 0;
		int downRows = 0;
		for (int y = 0; y < tileHeight; ++y)
		{
			// Each comparison adds 0 or 1. With an id the box starts at x = 1 and ends at 151,
			// where the vote bar begins, so its column 2 is x = 153.
			upRows += Pixel(153, y) == voteUp;
			downRows += Pixel(153, y) == voteDown;
		}
		EXPECT_EQ(upRows, votes.upBar);
		EXPECT_EQ(downRows, votes.downBar);
		// The count tells how many rows are coloured but not where. For 10 votes up the bar has to
		// reach from row 50 − 32 = 18 down to row 49.
		if (votes.upBar)
		{
			EXPECT_EQ(Pixel(153, 50 - votes.upBar), voteUp);
			EXPECT_EQ(Pixel(153, 49), voteUp);
		}
		// The down bar begins on row 50, directly under the up bar's last row, so the two do not
		// overlap.
		if (votes.downBar)
		{
			EXPECT_EQ(Pixel(153, 50), voteDown);
		}
	}
}

TEST_F(SaveButtonTest, TheScoreBadgeIsMadeOfFontGlyphs)
{
	struct BadgeCase
	{
		int up;
		int down;
		String background;
		String text;
	};
	// The score is the difference of the counts: 10 − 2 = 8 takes one glyph, 3 − 15 = −12 a minus
	// sign and two. The background has two glyphs more than the text, 3 for 1 and 5 for 3.
	const BadgeCase cases[] = {
		{ 10, 2, String(U"\uE03B\uE039\uE03A"), String(U"\uE037") },
		{ 3, 15, String(U"\uE03B\uE03C\uE03C\uE039\uE03A"), String(U"-\uE030\uE031") },
	};
	for (const BadgeCase &badge : cases)
	{
		SCOPED_TRACE(badge.text.EncodeUtf8());
		canvas->Clear();
		reference.Clear();
		ui::SaveButton tile(ui::Point(0, 0), ui::Point(tileWidth, tileHeight), Online(5, badge.up, badge.down));
		tile.SetShowVotes(true);
		tile.Draw(ui::Point(0, 0));
		// Ends at (160 − 151) ÷ 2 + 151 − 7 = 148, on row (120 − 95) ÷ 2 + 95 − 23 = 84.
		int badgeX = 148 - Canvas::TextWidth(badge.background);
		String frame = badge.background;
		// The frame's glyphs lie 14 code points below those of the background, so U+E03B becomes
		// U+E02D. The loop changes a copy, since the background itself is still drawn below.
		for (char32_t &glyph : frame)
		{
			glyph -= 14;
		}
		// The layers go from back to front: background, frame, then the text 3 pixels further in.
		// Another order would hide parts of the text or the frame.
		reference.DrawText(badgeX, 84, badge.background, 16, 72, 16, 255);
		reference.DrawText(badgeX, 84, frame, 192, 192, 192, 255);
		reference.DrawText(badgeX + 3, 84, badge.text, 255, 255, 255, 255);
		for (int y = 84; y < 94; ++y)
		{
			for (int x = 100; x < 150; ++x)
			{
				ASSERT_EQ(Pixel(x, y), reference.Pixels()[y * WINDOWW + x] & 0xFFFFFF) << x << ", " << y;
			}
		}
	}
}

TEST_F(SaveButtonTest, ANameWiderThanTheTileIsCutWithDots)
{
	String longName = "An exceedingly long name for a tiny tile";
	// Guards the test itself: if the font made this name fit into 100 pixels, the second case
	// would no longer exercise the cutting.
	ASSERT_GT(Canvas::TextWidth(longName), 100);
	// The cut falls at the character found at pixel 100 − 22 = 78, which leaves room for the three
	// dots within the tile's width.
	String cut = longName.substr(0, size_t(Canvas::CharIndexAtPosition(longName, 100 - 22))) + "...";
	const std::pair<String, String> names[] = { { "Short", "Short" }, { longName, cut } };
	for (const auto &[full, shown] : names)
	{
		SCOPED_TRACE(full.EncodeUtf8());
		canvas->Clear();
		reference.Clear();
		SaveFile *file = new SaveFile("Saves/x.qzs");
		file->SetDisplayName(full);
		ui::SaveButton named(ui::Point(0, 0), ui::Point(100, 80), file);
		named.Draw(ui::Point(0, 0));
		// The name's row is the tile's height less 21: 80 − 21 = 59 here, as 120 − 21 = 99 in the
		// 120-pixel tile.
		reference.DrawText((100 - Canvas::TextWidth(shown)) / 2, 59, shown, 180, 180, 180, 255);
		for (int y = 57; y < 72; ++y)
		{
			for (int x = 0; x < 100; ++x)
			{
				ASSERT_EQ(Pixel(x, y), reference.Pixels()[y * WINDOWW + x] & 0xFFFFFF) << x << ", " << y;
			}
		}
	}
}

TEST_F(SaveButtonTest, WhereAReleaseLandsChoosesTheAction)
{
	struct ClickCase
	{
		const char *name;
		bool online;
		bool showVotes;
		int pressButton;
		// Local coordinates of the release with button 1.
		int x;
		int y;
		EventLog expected;
	};
	// The author line is drawn from y = 110, so 112 hits it. The point (145, 10) lies inside the
	// area where a selectable tile has its selection box, and (4, 95) on the history icon; without
	// the matching setting both count as the picture.
	const ClickCase cases[] = {
		{ "the picture opens the save", true, false, 1, 80, 40, { "action" } },
		{ "the author line", true, false, 1, 80, 112, { "altAlt" } },
		{ "the bottom rows of a local tile", false, false, 1, 80, 115, { "altAlt" } },
		{ "the history icon", true, true, 1, 4, 95, { "alt" } },
		{ "the history area without votes", true, false, 1, 4, 95, { "action" } },
		{ "the selection box of a tile that is not selectable", true, false, 1, 145, 10, { "action" } },
		{ "a middle press, then a left release", true, false, 2, 80, 40, { "action" } },
		{ "a right click without menu", true, false, 3, 80, 40, {} },
	};
	for (const ClickCase &click : cases)
	{
		SCOPED_TRACE(click.name);
		log.clear();
		ui::SaveButton *tile = click.online ?
			new ui::SaveButton(ui::Point(10, 10), ui::Point(tileWidth, tileHeight), Online(0, 1, 0)) :
			new ui::SaveButton(ui::Point(10, 10), ui::Point(tileWidth, tileHeight), new SaveFile("Saves/x.qzs"));
		tile->SetShowVotes(click.showVotes);
		tile->SetActionCallback(Logging());
		Show(tile);
		Press(10 + click.x, 10 + click.y, click.pressButton);
		// For button 1 the release below is the matching one. Buttons 2 and 3 are released first,
		// then a left release follows that had no left press: after a middle press it still runs
		// the action, after a right press it does nothing.
		if (click.pressButton != 1)
		{
			Release(10 + click.x, 10 + click.y, click.pressButton);
		}
		Release(10 + click.x, 10 + click.y, 1);
		EXPECT_EQ(log, click.expected);
		Engine().CloseWindow();
		// Show overwrites the window pointer in the next round, so the window of this round has to
		// be deleted here, after the engine has closed it.
		delete window;
	}
}

TEST_F(SaveButtonTest, APressReleasedElsewhereWaitsForTheNextReleaseOnTheTile)
{
	auto *tile = Show(new ui::SaveButton(ui::Point(10, 10), ui::Point(tileWidth, tileHeight), Online(0, 1, 0)));
	tile->SetActionCallback(Logging());
	Press(50, 50, 1);
	// The tile ends at (170, 130), so this release misses it and the press stays pending. The next
	// release on the tile uses it up, and the third finds none, which is why the log still holds a
	// single action.
	Release(400, 300, 1);
	EXPECT_TRUE(log.empty());
	Release(50, 50, 1);
	EXPECT_EQ(log, (EventLog{ "action" }));
	Release(50, 50, 1);
	EXPECT_EQ(log, (EventLog{ "action" }));
}

TEST_F(SaveButtonTest, SelectionByTheBoxTheMiddleButtonAndTheMenu)
{
	// Without a signed-in user the menu has no Select entry, and the item with id 1 would be
	// missing.
	Client::Instance().SetSignedInUser(User{ 7, "sandy" });
	auto *tile = Show(new ui::SaveButton(ui::Point(10, 10), ui::Point(tileWidth, tileHeight), Online(0, 1, 0)));
	tile->SetActionCallback(Logging());
	tile->AddContextMenu(0);
	tile->SetSelectable(true);
	// Reads the menu afresh on each call, so the test sees the text change from Select to Deselect
	// and back as the selection changes.
	auto itemText = [&](int id) {
		for (const ui::ContextMenuItem &item : tile->menu->GetItems())
		{
			if (item.id == id)
			{
				return std::string(item.text.EncodeUtf8());
			}
		}
		return std::string("none");
	};
	EXPECT_EQ(itemText(1), "Select");
	// The box spans x from W − 20 to W − 6 and y from 6 to 20.
	Click(10 + tileWidth - 20, 10 + 6, 1);
	EXPECT_TRUE(tile->GetSelected());
	EXPECT_EQ(itemText(1), "Deselect");
	// The two clicks hit opposite corners of the box, local (140, 6) and (154, 20), so both limits
	// are inclusive. One column further, at 155, the click opens the save instead.
	Click(10 + tileWidth - 6, 10 + 20, 1);
	EXPECT_FALSE(tile->GetSelected());
	Click(50, 50, 2);
	EXPECT_TRUE(tile->GetSelected());
	tile->OnContextMenuAction(1);
	EXPECT_FALSE(tile->GetSelected());
	EXPECT_EQ(itemText(1), "Select");
	// Box, box again, middle button and menu entry: four toggles and one callback for each, with
	// no action among them.
	EXPECT_EQ(log, (EventLog{ "selected", "selected", "selected", "selected" }));
	// Just outside the box the tile opens the save.
	log.clear();
	Click(10 + tileWidth - 5, 10 + 6, 1);
	EXPECT_EQ(log, (EventLog{ "action" }));
	EXPECT_FALSE(tile->GetSelected());
	// Setting it from outside runs no callback.
	log.clear();
	tile->SetSelected(true);
	EXPECT_TRUE(log.empty());
}

TEST_F(SaveButtonTest, TheSelectionBoxIsDrawnWhileTheMouseIsOverASelectableTile)
{
	auto *tile = Show(new ui::SaveButton(ui::Point(0, 0), ui::Point(tileWidth, tileHeight), Online(0, 0, 0)));
	tile->SetSelectable(true);
	tile->SetSelected(true);
	Move(400, 300);
	tile->Draw(ui::Point(0, 0));
	EXPECT_NE(Pixel(140, 6), Rgb(255, 255, 255));
	EXPECT_NE(Pixel(5, 5), 0u) << "the selected tile's tint";
	// The mouse is over the tile but not over the selection box, so hovering anywhere on the
	// picture is enough. The canvas is cleared next, so the white pixels must come from the second
	// drawing.
	Move(80, 40);
	canvas->Clear();
	tile->Draw(ui::Point(0, 0));
	EXPECT_EQ(Pixel(140, 6), Rgb(255, 255, 255));
	// The box has a white outline from (140, 6), then a dark gap of one pixel, then the white
	// inner square of the selected tile from (142, 8) to (151, 17).
	EXPECT_EQ(Pixel(141, 7), 0u);
	EXPECT_EQ(Pixel(142, 8), Rgb(255, 255, 255));
	EXPECT_EQ(Pixel(151, 17), Rgb(255, 255, 255));
	EXPECT_EQ(Pixel(152, 18), 0u);
}

TEST_F(SaveButtonTest, ContextMenusOfOnlineAndLocalTiles)
{
	auto texts = [](const ui::SaveButton &tile) {
		std::vector<std::string> items;
		for (const ui::ContextMenuItem &item : tile.menu->GetItems())
		{
			items.push_back(std::to_string(item.id) + " " + item.text.EncodeUtf8());
		}
		return items;
	};
	ui::SaveButton online(ui::Point(0, 0), ui::Point(tileWidth, tileHeight), Online(0, 0, 0));
	online.AddContextMenu(0);
	EXPECT_EQ(texts(online), (std::vector<std::string>{ "0 Open", "2 View History", "3 More by this user" }));
	Client::Instance().SetSignedInUser(User{ 7, "sandy" });
	// A second call replaces the menu instead of adding to it: four entries result, not seven. The
	// ids stay the same, so View History is 2 with or without Select.
	online.AddContextMenu(0);
	EXPECT_EQ(texts(online),
		(std::vector<std::string>{ "0 Open", "1 Select", "2 View History", "3 More by this user" }));
	ui::SaveButton local(ui::Point(0, 0), ui::Point(tileWidth, tileHeight), new SaveFile("Saves/x.qzs"));
	local.AddContextMenu(1);
	// Local tiles reuse ids 2 and 3 for Rename and Delete, and get no Select although the user is
	// still signed in.
	EXPECT_EQ(texts(local), (std::vector<std::string>{ "0 Open", "2 Rename", "3 Delete" }));
	ui::SaveButton none(ui::Point(0, 0), ui::Point(tileWidth, tileHeight), new SaveFile("Saves/x.qzs"));
	none.AddContextMenu(2);
	EXPECT_EQ(none.menu, nullptr);
	local.SetActionCallback(Logging());
	// The ids 0, 2 and 3 run action, alt and altAlt; the unknown 9 runs nothing, so four calls
	// leave three entries.
	for (int id : { 0, 2, 3, 9 })
	{
		local.OnContextMenuAction(id);
	}
	EXPECT_EQ(log, (EventLog{ "action", "alt", "altAlt" }));
}

Particle Dust(float x, float y)
{
	// The braces zero the fields that are not set here.
	Particle particle{};
	particle.type = PT_DUST;
	particle.x = x;
	particle.y = y;
	particle.temp = 295.15f;
	return particle;
}

// Ticks the tile until the predicate holds, at most ten seconds.
template<class Condition>
bool TickUntil(ui::SaveButton &tile, Condition condition)
{
	// Nothing notifies this condition variable; it merely serves as a pause of 2 milliseconds
	// between ticks. A spurious wakeup does no harm, as the loop tests the condition again.
	std::mutex mutex;
	std::condition_variable never;
	std::unique_lock lock(mutex);
	auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (true)
	{
		// The tile sits in no window, so the engine does not tick it and the loop has to. The
		// condition comes before the deadline check, so it is tried at least once.
		tile.Tick(0);
		if (condition())
		{
			return true;
		}
		if (std::chrono::steady_clock::now() >= end)
		{
			return false;
		}
		never.wait_for(lock, std::chrono::milliseconds(2));
	}
}

SaveFile *DustFile()
{
	auto *file = new SaveFile("Saves/dust.qzs");
	// 153 × 96 cells of 4 pixels make the field of 612 × 384.
	auto *save = new GameSave(153, 96);
	save->AddParticle(Dust(300, 200));
	file->SetGameSave(save);
	return file;
}

// Non-black pixels of one row between two columns.
int LitPixels(const Canvas &canvas, int y, int left, int right)
{
	int lit = 0;
	for (int x = left; x < right; ++x)
	{
		lit += (canvas.Pixels()[y * WINDOWW + x] & 0xFFFFFF) != 0;
	}
	return lit;
}

TEST_F(SaveButtonTest, ALocalSaveIsRenderedOnATaskAndCentredInItsFrame)
{
	ui::SaveButton tile(ui::Point(0, 0), ui::Point(tileWidth, tileHeight), DustFile());
	// A 612 × 384 field shrinks by a whole factor to fit 151 × 95: ⌈612 ÷ 151⌉ = 5, so 122 × 76, centred at
	// ((160 − 122) ÷ 2, (120 − 21 − 76) ÷ 2) with a dotted outline.
	auto outlined = [&] {
		canvas->Clear();
		tile.Draw(ui::Point(0, 0));
		// Before the picture arrives this row is dark between the sides of the box at 4 and 154,
		// so lit pixels mean the dotted outline is there. Dots leave gaps, hence a threshold well
		// below 122.
		return LitPixels(*canvas, 11, 19, 19 + 122) > 30;
	};
	ASSERT_TRUE(TickUntil(tile, outlined));
	EXPECT_GT(LitPixels(*canvas, 11 + 75, 19, 19 + 122), 30);
	// Dark rows at 10 and 87 with lit ones at 11 and 86 fix the picture's height at 76, which is
	// 384 ÷ 5 rounded down.
	EXPECT_EQ(LitPixels(*canvas, 10, 19, 19 + 122), 0);
	EXPECT_EQ(LitPixels(*canvas, 11 + 76, 19, 19 + 122), 0);
	// The box's frame stays around the smaller picture.
	EXPECT_EQ(Pixel(4, 2), grey);
	EXPECT_EQ(Pixel(4 + 150, 2 + 94), grey);
}

// Dust along the field's left edge, so the picture's left columns show where it was placed.
GameSave *LeftEdgeDust()
{
	auto *save = new GameSave(153, 96);
	// The picture is scaled by about 151 ÷ 612, so 24 field columns become nearly 6 picture
	// columns.
	for (int y = 170; y < 214; ++y)
	{
		for (int x = 0; x < 24; ++x)
		{
			save->AddParticle(Dust(float(x), float(y)));
		}
	}
	return save;
}

int LitRows(const Canvas &canvas, int x)
{
	int lit = 0;
	// Below the padlock of an unpublished save.
	for (int y = 14; y < 96; ++y)
	{
		lit += (canvas.Pixels()[y * WINDOWW + x] & 0xFFFFFF) != 0;
	}
	return lit;
}

TEST_F(SaveButtonTest, AnOnlineSaveAtHandIsRenderedAndPlacedByItsId)
{
	// Resized to fit 151 × 95, so 151 wide: at the box less 3 with an id, centred by its own size without.
	for (int id : { 5, 0 })
	{
		SCOPED_TRACE("id " + std::to_string(id));
		SaveInfo *info = Online(id, 0, 0);
		info->SetGameSave(LeftEdgeDust());
		ui::SaveButton tile(ui::Point(0, 0), ui::Point(tileWidth, tileHeight), info);
		ASSERT_TRUE(TickUntil(tile, [&] {
			canvas->Clear();
			tile.Draw(ui::Point(0, 0));
			return LitRows(*canvas, 6) > 0;
		}));
		// With an id the picture starts at x = 1 and the dust covers about 1 to 6; without one it
		// starts at 4. Column 6 is therefore lit in both cases and serves for waiting, while
		// column 2 is lit only with an id. Neither column is the box's own left edge.
		EXPECT_EQ(LitRows(*canvas, 2) > 0, id != 0);
	}
}

TEST_F(SaveButtonTest, ASaveThatFailedToLoadShowsItsErrorAndRendersNothing)
{
	// The reader's message when there is one, else a general one.
	for (auto [loadingError, shown] : { std::pair{ "bad header", "bad header" }, std::pair{ "", "Error loading save" } })
	{
		SCOPED_TRACE(shown);
		canvas->Clear();
		reference.Clear();
		auto *file = new SaveFile("Saves/broken.qzs");
		file->SetLoadingError(ByteString(loadingError).WidenToString());
		ui::SaveButton tile(ui::Point(0, 0), ui::Point(tileWidth, tileHeight), file);
		// Two ticks without any waiting, then one drawing: the error needs no task to appear.
		tile.Tick(0);
		tile.Tick(0);
		tile.Draw(ui::Point(0, 0));
		String error = ByteString(shown).WidenToString();
		reference.DrawText((tileWidth - Canvas::TextWidth(error)) / 2, (tileHeight - 28) / 2, error, 180, 180, 180, 255);
		// The window reaches well beyond the text at row (120 − 28) ÷ 2 = 46, so a picture drawn
		// behind or around it would fail the comparison.
		for (int y = 40; y < 60; ++y)
		{
			for (int x = 10; x < 150; ++x)
			{
				ASSERT_EQ(Pixel(x, y), reference.Pixels()[y * WINDOWW + x] & 0xFFFFFF) << x << ", " << y;
			}
		}
	}
}

TEST_F(SaveButtonTest, ATileDeletedWhileItsPictureRendersAbandonsTheTask)
{
	auto abandoned = std::make_unique<ui::SaveButton>(ui::Point(0, 0), ui::Point(tileWidth, tileHeight), DustFile());
	// This tick starts the rendering; the tile is destroyed right after it, so the task has to
	// finish without its tile.
	abandoned->Tick(0);
	abandoned.reset();
	// Renderings take turns, so once a later one has arrived the abandoned task has deleted itself.
	ui::SaveButton later(ui::Point(0, 0), ui::Point(tileWidth, tileHeight), DustFile());
	EXPECT_TRUE(TickUntil(later, [&] {
		canvas->Clear();
		later.Draw(ui::Point(0, 0));
		return LitPixels(*canvas, 11, 19, 19 + 122) > 30;
	}));
}
}

// The element search: the ranking of matches, the result grid over the game's tools, choosing by mouse button
// and modifiers, the keys, and the tip below the window.
#include "ScreenTestSupport.h"

#include "gui/elementsearch/ElementSearchActivity.h"
#include "gui/elementsearch/ToolSearch.h"
#include "gui/game/FavoriteList.h"
#include "gui/game/Menu.h"
#include "gui/game/Tool.h"
#include "gui/game/ToolButton.h"
#include "gui/toolkit/Textbox.h"

namespace
{
// Checks the element search in two layers. The first fixture calls the ranking function on a small
// hand-made list of tools and menus and compares the indices it returns. The second opens the
// search window over the game's own tools, types queries, clicks results or presses keys, and
// reads the outcome from the controller's tool slots. A frame has to pass after each query before
// the new results can be clicked.
constexpr int LEFT_CTRL = 0x400000E0;
constexpr int LEFT_SHIFT = 0x400000E1;
constexpr int LEFT_ALT = 0x400000E2;

// Tools and menus of our own; the menus only list the tools, which the fixture owns.
class ToolRankingTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		struct Record
		{
			const char *name;
			const char *description;
			Menu *menu;
		};
		// The position here is the index the ranking tests expect, from DUST at 0 to the accented
		// name at 9; the repeated stone becomes 10. A null menu leaves a tool without menu text.
		// The accented literal is split because the C after it would be read as part of the
		// hexadecimal escape.
		const Record records[] = {
			{ "DUST", "Light powder", &powders },
			{ "STNE", "Stone, heavy", &powders },
			{ "ST", "Short name", &solids },
			{ "WATR", "Water, stays still", &liquids },
			{ "LAVA", "Molten rock", &liquids },
			{ "GLAS", "st", nullptr },
			{ "OIL", "Stinks", nullptr },
			{ "FIRE", "Hot", &stuff },
			{ "ICE", "Cold", &frost },
			{ "\xC3\x89" "CLA", "x", nullptr },
		};
		for (const Record &record : records)
		{
			owned.push_back(std::make_unique<Tool>(0, ByteString(record.name).DecodeUtf8(false),
				ByteString(record.description).WidenToString(), 0, 0, 0, ByteString("DEFAULT_PT_") + record.name));
			tools.push_back(owned.back().get());
			if (record.menu)
			{
				record.menu->AddTool(owned.back().get());
			}
		}
		// The stone again, as among the favourites.
		tools.push_back(tools[1]);
		// A tool in two menus keeps the description of the first.
		stuff.AddTool(tools[4]);
	}
	void TearDown() override
	{
		// Members are destroyed in reverse order, so the tools go before the menus. Clearing the
		// lists now keeps the menus from holding pointers to destroyed tools.
		for (Menu *menu : Menus())
		{
			menu->ClearTools();
		}
	}
	std::vector<Menu *> Menus()
	{
		// The order matters: Liquids comes before Stuff, so LAVA keeps the text of Liquids.
		return { &powders, &solids, &liquids, &stuff, &frost };
	}
	std::vector<int> Ranked(const char *query)
	{
		std::vector<int> indices;
		for (const ToolMatch &match : RankTools(tools, Menus(), ByteString(query).DecodeUtf8(false)))
		{
			indices.push_back(match.toolIndex);
		}
		return indices;
	}
	Menu powders{ 0, "Powders", 1 };
	Menu solids{ 0, "Solids", 1 };
	Menu liquids{ 0, "Liquids", 1 };
	Menu stuff{ 0, "Stuff", 1 };
	Menu frost{ 0, "Frost", 1 };
	std::vector<std::unique_ptr<Tool>> owned;
	std::vector<Tool *> tools;
};

TEST_F(ToolRankingTest, NameBeforeDescriptionBeforeMenuAndWholeBeforePrefixBeforeContained)
{
	struct Case
	{
		const char *query;
		std::vector<int> ranked;
	};
	// Tools of equal rank keep their list order, as 1 and 10 do, and the empty query returns the
	// whole list unchanged. Letter case is ignored for plain letters, but not for the accented
	// one: the capital finds tool 9 and the small one finds nothing.
	std::vector<Case> cases = {
		// ST whole; STNE twice as a prefix; DUST contains it; GLAS's description is it, OIL's starts with it,
		// WATR's contains it; FIRE's menu starts with it, ICE's contains it.
		{ "st", { 2, 1, 10, 0, 5, 6, 3, 7, 8 } },
		{ "St", { 2, 1, 10, 0, 5, 6, 3, 7, 8 } },
		// LAVA is in Liquids first, so "stuff" does not find it.
		{ "stuff", { 7 } },
		{ "liquids", { 3, 4 } },
		{ "\xC3\x89" "cla", { 9 } },
		{ "\xC3\xA9" "cla", {} },
		{ "qqq", {} },
		{ "", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } },
	};
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.query);
		EXPECT_EQ(Ranked(testCase.query), testCase.ranked);
	}
}

TEST_F(ToolRankingTest, EachToolKeepsItsBestRecordOnce)
{
	std::vector<ToolMatch> matches = RankTools(tools, Menus(), "stone");
	ASSERT_EQ(matches.size(), 2u);
	// The name STNE does not contain "stone", but the description starts with it: class 1 is the
	// description and kind 1 a prefix. The repeated stone at index 10 is a tool entry of its own,
	// hence two matches.
	EXPECT_EQ(matches[0].fieldClass, 1);
	EXPECT_EQ(matches[0].matchKind, 1);
	EXPECT_EQ(matches[1].toolIndex, 10);
}

class ElementSearchTest : public ScreenTest
{
protected:
	void Open()
	{
		tools = controller->ElementSearchTools();
		search = new ElementSearchActivity(controller.get(), tools);
		Frame();
	}
	ToolButton *Result(size_t index) const
	{
		// Looked up anew on each call, because a query replaces the buttons.
		return search->GetResultButtons()[index];
	}
	void ClickResult(size_t index, int button)
	{
		// An offset of (10, 8) lands inside the button, whose neighbours are 31 pixels across and
		// 19 down.
		ui::Point position = Result(index)->GetScreenPos();
		Click(position.X + 10, position.Y + 8, button);
	}
	void Hold(int key)
	{
		// Sends no release, so the key still counts as held when the click or Enter follows.
		Engine().onKeyPress(key, 0, false, false, false, false);
	}
	// Rebuilding the results halts the window's dispatch until the next tick.
	void TypeQuery(const char *query)
	{
		Engine().onTextInput(ByteString(query).WidenToString());
		Frame();
	}
	bool Closed()
	{
		Frame();
		return Top() == controller->GetView();
	}
	std::vector<Tool *> tools;
	ElementSearchActivity *search = nullptr;
};

TEST_F(ElementSearchTest, OpensWithTheFirstToolsInListOrderOnAGridOfSevenColumns)
{
	Open();
	// The grid shows at most 84 results, 7 columns by 12 rows, so a longer list is needed to see
	// it cut off.
	ASSERT_GT(tools.size(), 84u);
	// The empty query is every name whole when the name is empty, and a prefix of every other.
	std::vector<Tool *> expected;
	std::copy_if(tools.begin(), tools.end(), std::back_inserter(expected), [](Tool *tool) { return tool->GetName().empty(); });
	std::copy_if(tools.begin(), tools.end(), std::back_inserter(expected), [](Tool *tool) { return !tool->GetName().empty(); });
	const std::vector<ToolButton *> &results = search->GetResultButtons();
	ASSERT_EQ(results.size(), 84u);
	for (size_t index = 0; index < results.size(); index++)
	{
		EXPECT_EQ(results[index]->tool, expected[index]);
		// Index 8, for example, is column 1 of row 1, at (10 + 31, 50 + 19) = (41, 69).
		EXPECT_EQ(results[index]->position, ui::Point(10 + 31 * int(index % 7), 50 + 19 * int(index / 7)));
	}
	EXPECT_EQ(search->GetFirstResult(), expected[0]);
}

TEST_F(ElementSearchTest, TheButtonOfTheLeftSlotsToolShowsThatSlot)
{
	Open();
	TypeQuery("watr");
	Tool *water = search->GetFirstResult();
	ASSERT_NE(water, nullptr);
	controller->SetActiveTool(0, water);
	// Clears the query so that the search below builds its buttons after the slot was set.
	TypeQuery("");
	search->searchTools("watr");
	// Read with no frame in between: the slot has to be marked while the results are built.
	EXPECT_EQ(Result(0)->GetSelectionState(), 0);
}

TEST_F(ElementSearchTest, TheMouseButtonChoosesTheSlot)
{
	// Button 3 goes to slot 1 and button 2 to slot 2, so the numbers do not simply run in step.
	for (auto [button, slot] : { std::pair{ 1, 0 }, std::pair{ 3, 1 }, std::pair{ 2, 2 } })
	{
		SCOPED_TRACE(button);
		Open();
		TypeQuery("sand");
		// Fetched before the click, which closes the window.
		Tool *sand = search->GetFirstResult();
		ClickResult(0, button);
		EXPECT_EQ(controller->GetActiveTool(slot), sand);
		EXPECT_TRUE(Closed());
	}
}

TEST_F(ElementSearchTest, CtrlShiftAddsAFavouriteAndCtrlAltPutsAnElementIntoTheReplaceSlot)
{
	Open();
	TypeQuery("dmnd");
	Tool *diamond = search->GetFirstResult();
	// Kept to show that adding a favourite leaves the left slot alone.
	Tool *left = controller->GetActiveTool(0);
	Hold(LEFT_CTRL);
	Hold(LEFT_SHIFT);
	ClickResult(0, 1);
	EXPECT_TRUE(FavoriteList::Instance().IsFavorite(diamond->GetIdentifier()));
	EXPECT_EQ(controller->GetActiveTool(0), left);
	EXPECT_TRUE(Closed());
	// The list of favourites is shared beyond this test, so the entry is taken out again.
	FavoriteList::Instance().RemoveFavorite(diamond->GetIdentifier());

	Open();
	TypeQuery("dmnd");
	Hold(LEFT_CTRL);
	Hold(LEFT_ALT);
	// Button 3 alone would fill slot 1; with Ctrl and Alt held the tool goes to slot 3 instead.
	ClickResult(0, 3);
	EXPECT_EQ(controller->GetActiveTool(3), diamond);
	EXPECT_NE(controller->GetActiveTool(1), diamond);
	EXPECT_TRUE(Closed());
}

TEST_F(ElementSearchTest, EnterClosesEvenWithoutAResultWhileOkStaysOpen)
{
	Open();
	TypeQuery("no such tool at all");
	EXPECT_TRUE(search->GetResultButtons().empty());
	// A click on OK with no result to choose keeps the window open, unlike Return just after.
	Click(search->position.X + 170, search->position.Y + 295);
	EXPECT_FALSE(Closed());
	Key(13);
	EXPECT_TRUE(Closed());

	Open();
	TypeQuery("ligh");
	Tool *first = search->GetFirstResult();
	Hold(LEFT_CTRL);
	Hold(LEFT_SHIFT);
	// Enter puts the first result into slot 0 even with Ctrl and Shift held, where a click would
	// add a favourite.
	Key(0x40000058);
	EXPECT_EQ(controller->GetActiveTool(0), first);
	EXPECT_TRUE(Closed());
}

TEST_F(ElementSearchTest, EscapeAndCloseChooseNothing)
{
	Tool *left = controller->GetActiveTool(0);
	Open();
	Key(27);
	EXPECT_TRUE(Closed());
	Open();
	// Close sits in the same button row as OK, further left.
	Click(search->position.X + 50, search->position.Y + 295);
	EXPECT_TRUE(Closed());
	EXPECT_EQ(controller->GetActiveTool(0), left);
}

TEST_F(ElementSearchTest, AHoveredResultsDescriptionFadesInBelowTheWindowAndOutAfterwards)
{
	Open();
	ui::Point position = Result(0)->GetScreenPos();
	Engine().onMouseMove(position.X + 5, position.Y + 5);
	// The tip fades in over several frames, so one frame may not be enough to see it.
	for (int frame = 0; frame < 30; frame++)
	{
		Frame();
	}
	// Looks for any lit pixel in the strip below the window, x 10 to 299 and y 372 to 381, without
	// depending on the text or its font.
	bool drawn = false;
	for (int x = 10; x < 300 && !drawn; x++)
	{
		for (int y = 372; y < 382; y++)
		{
			drawn = drawn || Pixel(x, y) != 0;
		}
	}
	EXPECT_TRUE(drawn);
	Engine().onMouseMove(2, 2);
	// Waits until the whole strip is black again; a single lit pixel means the fade is still
	// running.
	EXPECT_TRUE(FramesUntil([this] {
		for (int x = 10; x < 300; x++)
		{
			for (int y = 372; y < 382; y++)
			{
				if (Pixel(x, y) != 0)
				{
					return false;
				}
			}
		}
		return true;
	}));
}

TEST_F(ElementSearchTest, TheGameScreenOpensItOverEveryTool)
{
	controller->OpenElementSearch();
	Frame();
	// The cast gives null if some other window is on top, which the next line reports before it is
	// used.
	auto *window = dynamic_cast<ElementSearchActivity *>(Top());
	ASSERT_NE(window, nullptr);
	ASSERT_FALSE(window->GetResultButtons().empty());
	EXPECT_EQ(window->GetResultButtons().size(), 84u);
}
}

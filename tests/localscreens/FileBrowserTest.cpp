// The browser of local saves: the order and grid of the tiles, the progress while they are built, damaged
// files, search, open, rename, delete and leaving.
#include "ScreenTestSupport.h"

#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "gui/filebrowser/FileBrowserActivity.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/ProgressBar.h"
#include "gui/toolkit/SaveButton.h"
#include "gui/toolkit/ScrollPanel.h"
#include "gui/toolkit/Textbox.h"
#include "simulation/ElementNumbers.h"

#include <set>
#include <unistd.h>

namespace
{
// Corner of the browser window on the screen. The test of leaving adds 100 to the Y, so its press
// at (64, 137) lands on the left outline.
constexpr int WINDOW_X = 64;
constexpr int WINDOW_Y = 37;

// Tests put files into the relative folder "Saves", open the browser on it, wait with Listed() and
// then read the window's components by their index. The browser is not shown by hand: after its
// construction and one frame it is expected to be on top.
class FileBrowserTest : public ScreenTest
{
protected:
	void SetUp() override
	{
		ScreenTest::SetUp();
		// The field must hold dust, because the last test clears the simulation and then counts
		// these particles to prove that the file was loaded.
		Sim().CreateBox(100, 100, 140, 140, PT_DUST);
		std::vector<char> bytes = Sim().Save(false)->Serialise();
		// Copied from char to unsigned char, the type in which files are written and compared in
		// these tests.
		saveBytes.assign(bytes.begin(), bytes.end());
		// The folder exists even for a test that writes no file, so an empty folder and a missing
		// one can be told apart.
		std::filesystem::create_directories("Saves");
	}
	// Files written this way all have the same content, so tests tell them apart by name alone.
	void WriteSave(const std::string &name)
	{
		WriteFile("Saves/" + name, saveBytes);
	}
	void Open()
	{
		// chosen stays null until the browser hands a file over, so a null pointer means that
		// nothing was picked.
		browser = new FileBrowserActivity("Saves/", [this](std::unique_ptr<SaveFile> file) { chosen = std::move(file); });
		Frame();
	}
	// The list, the bar and the label are found by their place in the window: 2, 3 and 4. If the
	// window adds a component before them, these numbers have to move too, or the casts give null.
	ui::ScrollPanel *List() const
	{
		return dynamic_cast<ui::ScrollPanel *>(browser->GetComponent(2));
	}
	ui::ProgressBar *Progress() const
	{
		return dynamic_cast<ui::ProgressBar *>(browser->GetComponent(3));
	}
	ui::Label *EmptyLabel() const
	{
		return dynamic_cast<ui::Label *>(browser->GetComponent(4));
	}
	// Collected anew at each call. After a search, rename or delete the tests ask again and do not
	// keep old pointers.
	std::vector<ui::SaveButton *> Tiles() const
	{
		std::vector<ui::SaveButton *> tiles;
		for (int index = 0; index < List()->GetChildCount(); index++)
		{
			tiles.push_back(dynamic_cast<ui::SaveButton *>(List()->GetChild(index)));
		}
		return tiles;
	}
	// The names come in list order, so comparing them with a vector checks the sorting as well as
	// the content.
	std::vector<std::string> Names() const
	{
		std::vector<std::string> names;
		for (ui::SaveButton *tile : Tiles())
		{
			names.push_back(tile->GetSaveFile()->GetDisplayName().EncodeUtf8());
		}
		return names;
	}
	// Until the listing is over and every tile is in the list, or "No saves found" shows.
	bool Listed()
	{
		// The bar disappears with or without tiles, so tests that expect an empty list can wait on
		// it too.
		return FramesUntil([this] { return !Progress()->visible; });
	}
	// Looks up the display name, which has no extension: "gone.qzs" is found as "gone". The result
	// is null when no tile has that name.
	ui::SaveButton *Tile(const std::string &name) const
	{
		for (ui::SaveButton *tile : Tiles())
		{
			if (tile->GetSaveFile()->GetDisplayName().EncodeUtf8() == name)
			{
				return tile;
			}
		}
		return nullptr;
	}
	void ClickTile(ui::SaveButton *tile)
	{
		ui::Point screen = tile->GetScreenPos();
		// Half of a 117 pixel wide tile is 58, so the press lands at (58, 30) from the tile's
		// corner.
		Click(screen.X + tile->size.X / 2, screen.Y + 30);
	}
	// The nested loop of a blocking prompt: a frame for the prompt to take input, then the steps.
	void AnswerPrompts(std::vector<std::function<void()>> steps)
	{
		// Call this before the action that opens the prompt, because that action does not return
		// until the prompt is closed. Two steps queue four frames: empty, first, empty, second.
		for (auto &step : steps)
		{
			frontEnd.QueueFrame({});
			// The step is copied into the queued frame, since the vector is gone by the time it
			// runs. Whatever the step itself captures by reference must still be alive then.
			frontEnd.QueueFrame({ [step](ui::Engine &) { step(); } });
		}
	}
	// Replaces the text of the text boxes directly inside the top window; without such a box
	// nothing happens.
	static void TypeIntoTopBox(const char *text)
	{
		for (int index = 0; index < Top()->GetComponentCount(); index++)
		{
			if (auto *box = dynamic_cast<ui::Textbox *>(Top()->GetComponent(index)))
			{
				box->SetText(ByteString(text).DecodeUtf8(false));
			}
		}
	}
	std::vector<unsigned char> saveBytes;
	FileBrowserActivity *browser = nullptr;
	std::unique_ptr<SaveFile> chosen;
};

TEST_F(FileBrowserTest, TilesRunInLowerCasedByteOrderOnAGridOfFour)
{
	// Nine files but seven tiles: "c.QZS" is left out because the extension must be in lower case,
	// and ".qzs" because nothing stands before it.
	for (const char *name : { "b.qzs", "A.qzs", "c.QZS", "alpha.qzs", "Zeta.qzs", "a_b.qzs", "aB.qzs", "x.y.qzs", ".qzs" })
	{
		WriteSave(name);
	}
	Open();
	ASSERT_TRUE(Listed());
	// Lower-casing decides the order: "a_b" comes before "aB" because '_' (0x5F) is below 'b'
	// (0x62). By the raw bytes 'B' (0x42) would come first, and "Zeta" would stand right after
	// "A".
	EXPECT_EQ(Names(), (std::vector<std::string>{ "A", "a_b", "aB", "alpha", "b", "x.y", "Zeta" }));
	std::vector<ui::SaveButton *> tiles = Tiles();
	for (size_t index = 0; index < tiles.size(); index++)
	{
		// A step is the tile's size plus a gap of 4: 117 + 4 = 121 and 95 + 4 = 99. Index 5 is
		// column 1 of row 1, at (123, 101).
		EXPECT_EQ(tiles[index]->position, ui::Point(2 + 121 * int(index % 4), 2 + 99 * int(index / 4)));
		EXPECT_EQ(tiles[index]->size, ui::Point(117, 95));
	}
	// Seven tiles need two rows of 99.
	EXPECT_EQ(List()->innerSize.Y, 198);
	EXPECT_FALSE(EmptyLabel()->visible);
}

TEST_F(FileBrowserTest, TheBarCountsTheTilesAsTheyAreBuiltOneAFrame)
{
	for (const char *name : { "one.qzs", "two.qzs", "three.qzs" })
	{
		WriteSave(name);
	}
	Open();
	// The first tile is already counted when the list becomes visible, so the first value read is
	// 33.
	ASSERT_TRUE(FramesUntil([this] { return List()->visible; }));
	std::vector<int> progress = { Progress()->GetProgress() };
	EXPECT_EQ(Progress()->GetStatus(), "Rendering thumbnails");
	for (int frame = 0; frame < 2; frame++)
	{
		// Finished tiles are held back from the list until all of them are built.
		EXPECT_TRUE(Tiles().empty());
		Frame();
		progress.push_back(Progress()->GetProgress());
	}
	// Whole percentages, rounded down: 100 / 3 = 33, 200 / 3 = 66, 300 / 3 = 100.
	EXPECT_EQ(progress, (std::vector<int>{ 33, 66, 100 }));
	// Reaching 100 is not the end; it takes this further frame to fill the list and hide the bar.
	Frame();
	EXPECT_EQ(Tiles().size(), 3u);
	EXPECT_FALSE(Progress()->visible);
}

TEST_F(FileBrowserTest, AnEmptyOrMissingFolderSaysNoSavesFound)
{
	Open();
	ASSERT_TRUE(Listed());
	EXPECT_TRUE(EmptyLabel()->visible);
	EXPECT_FALSE(List()->visible);
	browser->ReloadFolder("no-such-folder", "");
	ASSERT_TRUE(Listed());
	EXPECT_TRUE(EmptyLabel()->visible);
}

TEST_F(FileBrowserTest, DamagedFilesAreListedWithTheirErrorAndNeverChanged)
{
	std::vector<unsigned char> truncated(saveBytes.begin(), saveBytes.begin() + long(saveBytes.size() / 2));
	std::vector<unsigned char> random(300);
	for (size_t index = 0; index < random.size(); index++)
	{
		// A fixed formula instead of a random generator, so each run tests the same bytes: index 1
		// gives 7919 % 251 = 138, index 2 gives 25.
		random[index] = static_cast<unsigned char>(index * 7919 % 251);
	}
	WriteFile("Saves/truncated.qzs", truncated);
	WriteFile("Saves/random.qzs", random);
	WriteFile("Saves/empty.qzs", {});
	// The extension alone gets an entry listed, so a folder and a link to nothing must appear as
	// damaged tiles as well.
	std::filesystem::create_directories("Saves/folder.qzs");
	symlink("nowhere.qzs", "Saves/dangling.qzs");
	WriteSave("good.qzs");
	Open();
	ASSERT_TRUE(Listed());
	EXPECT_EQ(Names(), (std::vector<std::string>{ "dangling", "empty", "folder", "good", "random", "truncated" }));
	for (ui::SaveButton *tile : Tiles())
	{
		SCOPED_TRACE(tile->GetSaveFile()->GetDisplayName().EncodeUtf8());
		bool good = tile->GetSaveFile()->GetDisplayName() == "good";
		// The error text and the parsed save exclude each other: a good file has a save and no
		// error, a damaged one the reverse.
		EXPECT_EQ(tile->GetSaveFile()->GetError().empty(), good);
		EXPECT_EQ(tile->GetSaveFile()->GetGameSave() != nullptr, good);
	}
	String message = Tile("random")->GetSaveFile()->GetError();
	// Pressing a damaged tile opens an error box over the browser. Nothing is handed over, and the
	// browser is on top again once the box is dismissed.
	ClickTile(Tile("random"));
	EXPECT_EQ(TopWindowText(), "Error\n" + message.EncodeUtf8() + "\n");
	EXPECT_EQ(chosen, nullptr);
	DismissTopWindow();
	EXPECT_EQ(Top(), browser);
	Key(27);
	EXPECT_EQ(Client::ReadWholeFile("Saves/truncated.qzs"), truncated);
	EXPECT_EQ(Client::ReadWholeFile("Saves/random.qzs"), random);
	// is_symlink looks at the link itself; exists would follow it to the missing target and answer
	// false.
	EXPECT_TRUE(std::filesystem::is_symlink("Saves/dangling.qzs"));
	EXPECT_TRUE(std::filesystem::is_directory("Saves/folder.qzs"));
	EXPECT_TRUE(std::filesystem::exists("Saves/empty.qzs"));
}

TEST_F(FileBrowserTest, OpeningHandsOverACopyWithItsSaveAndCloses)
{
	WriteSave("pick.qzs");
	Open();
	ASSERT_TRUE(Listed());
	ClickTile(Tile("pick"));
	ASSERT_NE(chosen, nullptr);
	EXPECT_EQ(chosen->GetFileName(), "Saves/pick.qzs");
	EXPECT_NE(chosen->GetGameSave(), nullptr);
	EXPECT_EQ(Top(), controller->GetView());
}

TEST_F(FileBrowserTest, TheSearchMatchesTheWholePathWithoutRegardToCase)
{
	for (const char *name : { "Rock.qzs", "sand.qzs", "water.qzs" })
	{
		WriteSave(name);
	}
	Open();
	ASSERT_TRUE(Listed());
	struct Case
	{
		const char *search;
		std::vector<std::string> names;
	};
	// "Rock" has no "a" of its own and matches through "Saves/", which shows that the folder
	// counts. An "s" is in the extension as well, so that case alone would not prove it.
	for (const Case &testCase : { Case{ "s", { "Rock", "sand", "water" } }, Case{ "ROCK", { "Rock" } },
			 Case{ "a", { "Rock", "sand", "water" } }, Case{ "zz", {} } })
	{
		SCOPED_TRACE(testCase.search);
		browser->ApplySearch(testCase.search);
		ASSERT_TRUE(Listed());
		EXPECT_EQ(Names(), testCase.names);
		EXPECT_EQ(EmptyLabel()->visible, testCase.names.empty());
	}
}

TEST_F(FileBrowserTest, RenamedNamesStayInTheFolder)
{
	struct Case
	{
		const char *answer;
		std::string message;
		std::vector<std::string> names;
	};
	// The accepted name has to stay last: the refused ones before it all expect the file to be
	// called "old" still.
	std::vector<Case> cases = {
		{ "", "Error\nNo save name given\n", { "old" } },
		{ "../up", "Error\nInvalid filename.\n", { "old" } },
		{ "sub/dir", "Error\nInvalid filename.\n", { "old" } },
		{ ".hidden", "Error\nInvalid filename.\n", { "old" } },
		{ "new", "", { "new" } },
	};
	WriteSave("old.qzs");
	Open();
	ASSERT_TRUE(Listed());
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.answer);
		std::set<std::string> before;
		// Walks the whole working folder and not just "Saves", so a file that "../up" put one
		// level higher would be noticed.
		for (const auto &entry : std::filesystem::recursive_directory_iterator("."))
		{
			before.insert(entry.path().string());
		}
		std::string shown;
		AnswerPrompts({ [&] {
			TypeIntoTopBox(testCase.answer);
			Key(13);
		} });
		// Queued just for refused names. Without an error box the step would press Return on some
		// other window.
		if (!testCase.message.empty())
		{
			AnswerPrompts({ [&] {
				shown = TopWindowText();
				Key(13);
			} });
		}
		// Returns after the queued answers have run, so shown is already filled on the next line.
		Tiles().front()->DoAltAction();
		EXPECT_EQ(shown, testCase.message);
		ASSERT_TRUE(Listed());
		EXPECT_EQ(Names(), testCase.names);
		if (!testCase.message.empty())
		{
			std::set<std::string> after;
			for (const auto &entry : std::filesystem::recursive_directory_iterator("."))
			{
				after.insert(entry.path().string());
			}
			EXPECT_EQ(after, before);
		}
	}
	EXPECT_TRUE(std::filesystem::exists("Saves/new.qzs"));
	EXPECT_FALSE(std::filesystem::exists("Saves/old.qzs"));
}

TEST_F(FileBrowserTest, RenamingOntoAnExistingFileAsksFirst)
{
	WriteSave("first.qzs");
	// A single byte, so a glance at the content tells whether the file was overwritten.
	WriteFile("Saves/second.qzs", { 's' });
	Open();
	ASSERT_TRUE(Listed());
	std::string shown;
	// The first step answers the name prompt and the second the overwrite prompt, here with
	// Escape.
	AnswerPrompts({ [] {
					   TypeIntoTopBox("second");
					   Key(13);
				   },
		[&] {
			shown = TopWindowText();
			Key(27);
		} });
	Tile("first")->DoAltAction();
	// The doubled slash comes from "Saves/" being joined to the name with another slash; the path
	// still means the same file.
	EXPECT_EQ(shown, "Overwrite file\nAre you sure you wish to overwrite\nSaves//second.qzs\n");
	EXPECT_EQ(ReadText("Saves/second.qzs"), "s");
	EXPECT_TRUE(std::filesystem::exists("Saves/first.qzs"));
	AnswerPrompts({ [] {
					   TypeIntoTopBox("second");
					   Key(13);
				   },
		[] { Key(13); } });
	Tile("first")->DoAltAction();
	ASSERT_TRUE(Listed());
	EXPECT_EQ(Names(), std::vector<std::string>{ "second" });
	EXPECT_EQ(Client::ReadWholeFile("Saves/second.qzs"), saveBytes);
}

TEST_F(FileBrowserTest, DeleteRemovesTheFileOnlyWhenConfirmed)
{
	WriteSave("gone.qzs");
	WriteSave("kept.qzs");
	Open();
	ASSERT_TRUE(Listed());
	std::string shown;
	AnswerPrompts({ [&] {
		shown = TopWindowText();
		Key(27);
	} });
	Tile("gone")->DoAltAltAction();
	EXPECT_EQ(shown, "Delete Save\nAre you sure you want to delete gone.qzs?\n");
	EXPECT_TRUE(std::filesystem::exists("Saves/gone.qzs"));
	AnswerPrompts({ [] { Key(13); } });
	Tile("gone")->DoAltAltAction();
	ASSERT_TRUE(Listed());
	EXPECT_EQ(Names(), std::vector<std::string>{ "kept" });
	EXPECT_FALSE(std::filesystem::exists("Saves/gone.qzs"));
}

TEST_F(FileBrowserTest, APressOnTheOutlineOrOutsideAndEscapeLeaveWithoutAChoice)
{
	WriteSave("stay.qzs");
	// The plus turns each lambda into a plain function pointer. Without it the three would have
	// different types and could not share one braced list.
	for (auto leave : { +[] { Click(WINDOW_X, WINDOW_Y + 100); }, +[] { Click(2, 2); }, +[] { Key(27); } })
	{
		Open();
		ASSERT_TRUE(Listed());
		leave();
		EXPECT_EQ(Top(), controller->GetView());
		EXPECT_EQ(chosen, nullptr);
	}
}

TEST_F(FileBrowserTest, ClosingWhileTheFolderIsReadLosesNothing)
{
	// Tiles are built one a frame, so forty files keep the browser busy well past the single tick
	// below.
	for (int index = 0; index < 40; index++)
	{
		WriteSave("many" + std::to_string(index) + ".qzs");
	}
	// Open() is not used because it runs a whole frame; one tick is enough for the window to take
	// the Escape.
	browser = new FileBrowserActivity("Saves/", {});
	Engine().Tick();
	Key(27);
	EXPECT_EQ(Top(), controller->GetView());
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator("Saves"), std::filesystem::directory_iterator()), 40);
}

TEST_F(FileBrowserTest, TheGameScreenLoadsTheChosenFile)
{
	WriteSave("load.qzs");
	controller->OpenLocalBrowse();
	Frame();
	// The game screen made this browser, so the pointer has to be set here before Listed() and
	// Tile() can work.
	browser = dynamic_cast<FileBrowserActivity *>(Top());
	ASSERT_NE(browser, nullptr);
	ASSERT_TRUE(Listed());
	// Emptied first, so any dust counted at the end came from the file.
	Sim().ClearSim();
	ClickTile(Tile("load"));
	EXPECT_EQ(Top(), controller->GetView());
	ASSERT_NE(Model().GetSaveFile(), nullptr);
	EXPECT_EQ(Model().GetSaveFile()->GetFileName(), "Saves/load.qzs");
	EXPECT_GT(CountParticles(PT_DUST), 0);
}
}

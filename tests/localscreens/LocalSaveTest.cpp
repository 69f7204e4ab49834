// The local save dialog: the name rules and where files go, the overwrite prompt, the authorship record, a
// write that fails midway, and the thumbnail.
#include "ScreenTestSupport.h"

#include "FileSizeLimit.h"
#include "client/GameSave.h"
#include "gui/localsave/LocalSaveActivity.h"
#include "gui/toolkit/Textbox.h"
#include "simulation/ElementNumbers.h"

#include <ctime>
#include <set>

namespace
{
// Corner of the dialog on the screen, from which the thumbnail test counts its pixels.
constexpr int WINDOW_X = 204;
constexpr int WINDOW_Y = 112;

// Opens the dialog through the game screen's controller, so the tests cover the way from the menu
// action to the file on disk and the model's current save.
class LocalSaveTest : public ScreenTest
{
protected:
	// The dialog as the game screen opens it, with the name typed into its box.
	void SaveAs(const String &name)
	{
		controller->OpenLocalSaveWindow(false);
		Frame();
		// A failed assertion leaves this helper but not the calling test, which goes on with its
		// own checks.
		ASSERT_NE(dynamic_cast<LocalSaveActivity *>(Top()), nullptr);
		dynamic_cast<ui::Textbox *>(Top()->GetComponent(1))->SetText(name);
		Key(13);
		// A window just shown takes input from its first tick on.
		Engine().Tick();
	}
	// Every entry below the working folder, by its path.
	static std::set<std::string> Entries()
	{
		std::set<std::string> entries;
		for (const auto &entry : std::filesystem::recursive_directory_iterator("."))
		{
			// Strips the leading "./", so entries read "Saves/my.save.qzs" just as the tables
			// spell them.
			entries.insert(entry.path().lexically_relative(".").string());
		}
		return entries;
	}
	// Closes whatever is on top down to the game screen.
	void BackToGame()
	{
		// An error box lies over the dialog, so a refused name takes two dismissals.
		while (Top() != controller->GetView())
		{
			DismissTopWindow();
		}
	}
};

TEST_F(LocalSaveTest, NamesAreCheckedAndFilesLandInSavesOnly)
{
	struct Case
	{
		String name;
		std::string message;
		std::string written;
	};
	// Each case has either a message or a written path. A dot is refused in front but allowed
	// inside or at the end, and the extension is always added, so "dot." becomes "dot..qzs". The
	// last name checks that the path is UTF-8: U+00FC becomes C3 BC. Refused names come first,
	// while "Saves" does not exist yet, so they also show that a refusal creates no folder.
	std::vector<Case> cases = {
		{ "../up", "Invalid filename.", "" },
		{ "sub/dir", "Invalid filename.", "" },
		{ "trailing/", "Invalid filename.", "" },
		{ ".hidden", "Invalid filename.", "" },
		{ "", "You must specify a filename.", "" },
		{ " ", "", "Saves/ .qzs" },
		{ "my.save", "", "Saves/my.save.qzs" },
		{ "dot.", "", "Saves/dot..qzs" },
		{ U"z\u00FCrich \u6C34", "", "Saves/z\xC3\xBCrich \xE6\xB0\xB4.qzs" },
	};
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name.EncodeUtf8());
		std::set<std::string> before = Entries();
		SaveAs(testCase.name);
		std::set<std::string> after = Entries();
		std::set<std::string> added;
		// set_difference needs sorted input, which std::set provides. What remains is what this
		// save added.
		std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(added, added.end()));
		if (!testCase.message.empty())
		{
			EXPECT_EQ(TopWindowText(), "Error\n" + testCase.message + "\n");
			EXPECT_TRUE(added.empty());
			BackToGame();
			continue;
		}
		// The first successful save also creates the folder; for later cases this erases nothing.
		added.erase("Saves");
		EXPECT_EQ(added, std::set<std::string>{ testCase.written });
		EXPECT_EQ(Top(), controller->GetView());
		ASSERT_NE(Model().GetSaveFile(), nullptr);
		EXPECT_EQ(Model().GetSaveFile()->GetFileName(), testCase.written);
	}
}

TEST_F(LocalSaveTest, TheFileCarriesALocalSaveRecordAndTheField)
{
	Sim().CreateBox(100, 100, 110, 110, PT_DUST);
	// Set here so that the user name in the record can be compared with a known value.
	Client::Instance().SetSignedInUser(User(0, ""));
	// The clock is read before and after the save, and the date must lie between the two, ends
	// included, because it counts whole seconds.
	std::time_t start = std::time(nullptr);
	SaveAs(U"z\u00FCrich");
	GameSave save(Client::ReadWholeFile("Saves/z\xC3\xBCrich.qzs"));
	save.EnsureExpanded();
	EXPECT_EQ(save.authors["type"].asString(), "localsave");
	EXPECT_EQ(save.authors["username"].asString(), "");
	EXPECT_EQ(save.authors["title"].asString(), "Saves/z\xC3\xBCrich.qzs");
	EXPECT_GE(save.authors["date"].asUInt64(), uint64_t(start));
	EXPECT_LE(save.authors["date"].asUInt64(), uint64_t(std::time(nullptr)));
	EXPECT_FALSE(save.authors.isMember("links"));
	EXPECT_FALSE(save.authors.isMember("id"));
	EXPECT_GT(save.particlesCount, 0);
}

TEST_F(LocalSaveTest, AnExistingFileIsReplacedOnlyWhenConfirmed)
{
	WriteFile("Saves/taken.qzs", { 'o', 'l', 'd' });
	SaveAs("taken");
	EXPECT_EQ(TopWindowText(), "Overwrite file\nAre you sure you wish to overwrite\nSaves/taken.qzs\n");
	// Escape answers the prompt alone. The dialog stays open with its name, so the first Return
	// below submits it again and the second confirms the overwrite.
	Key(27);
	EXPECT_NE(dynamic_cast<LocalSaveActivity *>(Top()), nullptr);
	EXPECT_EQ(ReadText("Saves/taken.qzs"), "old");
	// The ticks between the keys matter: a newly shown window ignores input until it has had one.
	Engine().Tick();
	Key(13);
	Engine().Tick();
	Key(13);
	Engine().Tick();
	EXPECT_EQ(Top(), controller->GetView());
	EXPECT_NE(ReadText("Saves/taken.qzs"), "old");
	// The old three bytes are no valid save, so parsing without an exception proves that a
	// complete new file took their place.
	EXPECT_NO_THROW(GameSave(Client::ReadWholeFile("Saves/taken.qzs")));
}

TEST_F(LocalSaveTest, AWriteFailingMidwayLeavesTheOldFileWholeAndNoTemporaryFile)
{
	std::vector<unsigned char> old(64, 'x');
	WriteFile("Saves/kept.qzs", old);
	// Enough dust to push the new save past the limit of 128, while the old file of 64 stays below
	// it.
	Sim().CreateBox(280, 180, 330, 230, PT_DUST);
	{
		// Lives in its own block, so the limit is gone before the files are checked.
		FileSizeLimit limit(128);
		SaveAs("kept");
		// "kept" exists already, so this Return confirms the overwrite and starts the write that
		// fails.
		Key(13);
		Engine().Tick();
		EXPECT_EQ(TopWindowText(), "Error\nUnable to write save file.\n");
	}
	EXPECT_EQ(Client::ReadWholeFile("Saves/kept.qzs"), old);
	// One entry is the old file; a temporary file left behind would make it two.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator("Saves"), std::filesystem::directory_iterator()), 1);
	DismissTopWindow();
	EXPECT_NE(dynamic_cast<LocalSaveActivity *>(Top()), nullptr);
}

TEST_F(LocalSaveTest, CancelWritesNothing)
{
	controller->OpenLocalSaveWindow(false);
	Frame();
	Key(27);
	EXPECT_EQ(Top(), controller->GetView());
	// Not even the folder is created when the dialog is cancelled.
	EXPECT_FALSE(std::filesystem::exists("Saves"));
}

TEST_F(LocalSaveTest, TheThumbnailIsDrawnCentredBelowTheNameBox)
{
	Sim().CreateBox(280, 180, 330, 230, PT_DUST);
	controller->OpenLocalSaveWindow(false);
	// 204 wide in a 220-wide window: its outline starts 8 pixels in, 45 below the top.
	EXPECT_TRUE(FramesUntil([this] { return Pixel(WINDOW_X + 8, WINDOW_Y + 45) == 0xB4B4B4u; }));
	// The right end of the outline: 8 + 204 - 1 = 211.
	EXPECT_EQ(Pixel(WINDOW_X + 211, WINDOW_Y + 45), 0xB4B4B4u);
	EXPECT_EQ(Pixel(WINDOW_X, WINDOW_Y + 100), 0xFFFFFFu);
}
}

// Saves, stamps, the clipboard, placing and quick saving, through the save format.
#include "GameTestSupport.h"

#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "client/SaveInfo.h"
#include "gui/game/GameModelException.h"
#include "gui/game/Notification.h"

#include <filesystem>

namespace
{
// Fixture for tests that write real files. They use the relative folders Saves and stamps, which
// are removed after each test so that one test's files can't alter the next one's result.
class ControllerSavesTest : public ControllerTest
{
protected:
	void SetUp() override
	{
		// The base set-up has to come first, because the next line already uses the controller.
		ControllerTest::SetUp();
		controller->SetBrushRadius(ui::Point(0, 0));
	}
	void TearDown() override
	{
		ControllerTest::TearDown();
		// remove_all does not fail on a folder that is not there, so tests that write nothing need
		// no special case.
		std::filesystem::remove_all("Saves");
		std::filesystem::remove_all("stamps");
	}
	void Dust(int x, int y)
	{
		Sim().CreatePart(-1, x, y, PT_DUST);
	}
	int TypeAt(int x, int y)
	{
		// The map is indexed row first. A cell packs the type in its low bits and the particle's
		// index above them, so the mask leaves the type, and 0 stands for an empty spot.
		return int(Sim().pmap[y][x] & PMAPMASK);
	}
	std::unique_ptr<GameSave> FieldSave()
	{
		return Sim().Save(true);
	}
};

TEST_F(ControllerSavesTest, CopyFollowsThePressureRuleAndKeepsTheField)
{
	Dust(10, 10);
	// Pressure is kept per cell of four pixels, so cell 2,2 covers pixels 8 to 11 both ways and
	// lies within the copied region.
	Sim().pressureMap[2][2] = 5.0f;
	controller->CopyRegion(ui::Point(8, 8), ui::Point(20, 20));
	ASSERT_NE(Model().GetClipboard(), nullptr);
	EXPECT_TRUE(Model().GetClipboard()->hasPressure);
	EXPECT_EQ(Model().GetClipboard()->authors["type"].asString(), "clipboard");
	EXPECT_EQ(CountParticles(PT_DUST), 1);
	// Shift turns the pressure rule round: the same region is copied again, now without pressure.
	controller->GetView()->SetShiftBehaviour(true);
	controller->CopyRegion(ui::Point(8, 8), ui::Point(20, 20));
	EXPECT_FALSE(Model().GetClipboard()->hasPressure);
}

TEST_F(ControllerSavesTest, CutClearsTheRectangleWithItsEdges)
{
	for (int x = 9; x <= 13; x++)
	{
		Dust(x, 10);
	}
	// Both corners belong to the rectangle: of the dust at x 9 to 13, the three at 10, 11 and 12
	// go, and the two outside stay.
	controller->CutRegion(ui::Point(10, 10), ui::Point(12, 12));
	EXPECT_EQ(TypeAt(9, 10), PT_DUST);
	EXPECT_EQ(TypeAt(10, 10), 0);
	EXPECT_EQ(TypeAt(12, 10), 0);
	EXPECT_EQ(TypeAt(13, 10), PT_DUST);
	ASSERT_TRUE(controller->LoadClipboard());
	ASSERT_NE(Model().GetPlaceSave(), nullptr);
	// The save being placed must be an object of its own, so that turning or dropping it leaves
	// the clipboard as it was.
	EXPECT_NE(Model().GetPlaceSave(), Model().GetClipboard());
	controller->PlaceSave(ui::Point(100, 100));
	// Two grains survived the cut and three come back with the paste.
	EXPECT_EQ(CountParticles(PT_DUST), 5);
	EXPECT_TRUE(Model().GetHasUnsavedChanges());
	// The cut and the placement together leave a single undo step.
	EXPECT_EQ(Model().GetHistory().size(), 1u);
}

TEST_F(ControllerSavesTest, PastingPausesOnlyTowardsPaused)
{
	struct Case
	{
		bool savePaused, gamePaused, pausedAfter;
	};
	// The result is the OR of the two states: a paused save pauses a running game, but a running
	// save does not wake a paused one.
	const Case cases[] = { { true, false, true }, { false, true, true }, { false, false, false } };
	Dust(10, 10);
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.savePaused * 10 + testCase.gamePaused);
		// The pause state at the time of copying is what the clipboard save carries, so it is set
		// before the copy and changed to the game's own afterwards.
		Model().SetPaused(testCase.savePaused);
		controller->CopyRegion(ui::Point(10, 10), ui::Point(10, 10));
		Model().SetPaused(testCase.gamePaused);
		ASSERT_TRUE(controller->LoadClipboard());
		controller->PlaceSave(ui::Point(200, 200));
		EXPECT_EQ(Model().GetPaused(), testCase.pausedAfter);
	}
}

TEST_F(ControllerSavesTest, PlacingWithShiftLeavesThePressureOut)
{
	Dust(10, 10);
	Sim().pressureMap[2][2] = 5.0f;
	controller->CopyRegion(ui::Point(8, 8), ui::Point(11, 11));
	ASSERT_TRUE(controller->LoadClipboard());
	// Shift is pressed only after the copy, so the clipboard does hold the pressure and it is the
	// placement that leaves it out.
	controller->GetView()->SetShiftBehaviour(true);
	controller->PlaceSave(ui::Point(200, 200));
	// Pixel 200 divided by the cell size of 4 gives cell 50, where the copied cell 2,2 lands.
	EXPECT_EQ(Sim().pressureMap[50][50], 0.0f);
	controller->GetView()->SetShiftBehaviour(false);
	controller->PlaceSave(ui::Point(200, 200));
	EXPECT_EQ(Sim().pressureMap[50][50], 5.0f);
}

TEST_F(ControllerSavesTest, AnEmptyClipboardPlacesNothing)
{
	EXPECT_FALSE(controller->LoadClipboard());
	// With nothing loaded, placing must return before it records an undo step or marks the field
	// as changed.
	controller->PlaceSave(ui::Point(10, 10));
	EXPECT_TRUE(Model().GetHistory().empty());
	EXPECT_FALSE(Model().GetHasUnsavedChanges());
}

TEST_F(ControllerSavesTest, TranslatingShiftsThePlacementOffset)
{
	Dust(10, 10);
	controller->CopyRegion(ui::Point(8, 8), ui::Point(15, 15));
	ASSERT_TRUE(controller->LoadClipboard());
	controller->TranslateSave(ui::Point(1, 0));
	ui::Point offset = controller->GetView()->GetPlaceSaveOffset();
	controller->TranslateSave(ui::Point(1, 0));
	ui::Point twice = controller->GetView()->GetPlaceSaveOffset();
	// Equal nudges add up: if one moves the offset from 0 to n, two give 2n, and the difference is
	// n again.
	EXPECT_EQ(twice.X - offset.X, offset.X);
}

TEST_F(ControllerSavesTest, ATurnedSaveIsPlacedTurned)
{
	for (int x = 10; x < 18; x++)
	{
		Dust(x, 10);
	}
	controller->CopyRegion(ui::Point(8, 8), ui::Point(19, 11));
	ASSERT_TRUE(controller->LoadClipboard());
	// The matrix swaps the axes with one sign flipped, which is a quarter turn, so the region of
	// 12 by 4 pixels becomes 4 by 12.
	controller->TransformSave(Matrix2dMake(0, 1, -1, 0));
	// The field is emptied so that the count below sees only placed dust; the save waiting to be
	// placed is not affected.
	Sim().ClearSim();
	controller->PlaceSave(ui::Point(100, 100));
	EXPECT_EQ(CountParticles(PT_DUST), 8);
	// The bounds start outside the field on the opposite sides, so the first grain found replaces
	// both.
	ui::Point lowest(XRES, YRES);
	ui::Point highest(-1, -1);
	for (int y = 0; y < YRES; y++)
	{
		for (int x = 0; x < XRES; x++)
		{
			if (TypeAt(x, y) == PT_DUST)
			{
				lowest = ui::Point(std::min(lowest.X, x), std::min(lowest.Y, y));
				highest = ui::Point(std::max(highest.X, x), std::max(highest.Y, y));
			}
		}
	}
	// The horizontal line of eight now stands upright.
	EXPECT_EQ(highest.X, lowest.X);
	// Eight grains in a column span 7, the distance between the first and the last.
	EXPECT_EQ(highest.Y - lowest.Y, 7);
}

TEST_F(ControllerSavesTest, StampsAreStoredAndChosenStampsPlaced)
{
	Dust(10, 10);
	ByteString name = controller->StampRegion(ui::Point(8, 8), ui::Point(12, 12));
	ASSERT_FALSE(name.empty());
	std::unique_ptr<SaveFile> stamp = Client::Instance().LoadStamp(name);
	ASSERT_NE(stamp, nullptr);
	controller->StampChosen(stamp.get(), false);
	ASSERT_NE(Model().GetPlaceSave(), nullptr);
	EXPECT_EQ(TopWindowText(), "");

	// This file carries an error and no game save. Choosing it must also drop the stamp picked
	// above, or the next click would place the wrong one.
	SaveFile broken("stamps/broken.stm");
	broken.SetLoadingError("Save data corrupt");
	controller->StampChosen(&broken, true);
	EXPECT_EQ(Model().GetPlaceSave(), nullptr);
	EXPECT_NE(TopWindowText().find("Save data corrupt"), std::string::npos);
	EXPECT_NE(TopWindowText().find("Error loading stamp"), std::string::npos);
}

TEST_F(ControllerSavesTest, QuickSaveWritesTheCurrentFile)
{
	// No file is current yet, so there is nothing to overwrite, and the request must not create
	// the folder either.
	controller->OpenLocalSaveWindow(true);
	EXPECT_FALSE(std::filesystem::exists("Saves"));

	std::filesystem::create_directories("Saves");
	SaveFile file("Saves/field.qzs");
	// release() hands the save over to the file object; keeping the unique_ptr as well would
	// delete it twice.
	file.SetGameSave(FieldSave().release());
	controller->LoadSaveFile(&file);
	Dust(30, 30);
	controller->SetHasUnsavedChanges();
	controller->OpenLocalSaveWindow(true);
	EXPECT_EQ(Model().GetInfoTip(), String("Saved Successfully"));
	EXPECT_FALSE(controller->GetHasUnsavedChanges());
	std::unique_ptr<SaveFile> written = Client::LoadSaveFile("Saves/field.qzs");
	ASSERT_NE(written, nullptr);
	ASSERT_NE(written->GetGameSave(), nullptr);
	EXPECT_EQ(written->GetGameSave()->authors["type"].asString(), "localsave");
	EXPECT_EQ(written->GetGameSave()->authors["title"].asString(), "Saves/field.qzs");
	// This was the first write to that path, with autoReload not yet switched on by the test, and
	// it leaves no backup.
	EXPECT_FALSE(std::filesystem::exists("Saves/field.qzs.backup"));

	// These bytes are kept to prove which version ends up where: the backup must equal them, while
	// the file itself must differ because of the added dust.
	std::vector<unsigned char> before = Client::ReadWholeFile("Saves/field.qzs");
	controller->autoReload = true;
	Dust(40, 40);
	controller->OpenLocalSaveWindow(true);
	EXPECT_EQ(Client::ReadWholeFile("Saves/field.qzs.backup"), before);
	EXPECT_NE(Client::ReadWholeFile("Saves/field.qzs"), before);
}

TEST_F(ControllerSavesTest, AFailedQuickSaveKeepsTheWarning)
{
	SaveFile file("Saves/missing/field.qzs");
	file.SetGameSave(FieldSave().release());
	controller->LoadSaveFile(&file);
	// The folder of the file does not exist, so the write fails.
	controller->OpenLocalSaveWindow(true);
	// The flag may be cleared only after a successful write; otherwise the player could lose the
	// field without a warning.
	EXPECT_TRUE(controller->GetHasUnsavedChanges());
	EXPECT_NE(TopWindowText().find("Unable to write save file."), std::string::npos);
	EXPECT_NE(Model().GetInfoTip(), String("Saved Successfully"));
}

TEST_F(ControllerSavesTest, AFileWithoutASaveBecomesCurrentWithoutTouchingTheField)
{
	Dust(10, 10);
	controller->SetHasUnsavedChanges();
	SaveFile broken("Saves/broken.qzs");
	broken.SetLoadingError("Save data corrupt");
	// The file becomes the current one even though it has nothing to load, while the dust and the
	// unsaved flag have to survive.
	controller->LoadSaveFile(&broken);
	ASSERT_NE(Model().GetSaveFile(), nullptr);
	EXPECT_EQ(Model().GetSaveFile()->GetFileName(), "Saves/broken.qzs");
	EXPECT_EQ(CountParticles(PT_DUST), 1);
	EXPECT_TRUE(controller->GetHasUnsavedChanges());
}

TEST_F(ControllerSavesTest, OnlineSavesLoadWithTheirAuthorship)
{
	Dust(10, 10);
	std::unique_ptr<GameSave> gameSave = FieldSave();
	gameSave->paused = true;
	SaveInfo save(1234, 100, 200, 0, 0, "author", "Title");
	save.SetDescription("About it");
	// The save gets a copy, because gameSave is altered and handed over a second time further
	// down.
	save.SetGameSave(new GameSave(*gameSave));
	Sim().ClearSim();
	controller->LoadSave(&save);
	EXPECT_EQ(CountParticles(PT_DUST), 1);
	EXPECT_TRUE(Model().GetPaused());
	// The author record is built from the online save's own details. The date is 200, the
	// constructor's third argument, and not the 100 before it.
	Json::Value authors = Client::Instance().GetAuthorInfo();
	EXPECT_EQ(authors["type"].asString(), "save");
	EXPECT_EQ(authors["id"].asInt(), 1234);
	EXPECT_EQ(authors["username"].asString(), "author");
	EXPECT_EQ(authors["title"].asString(), "Title");
	EXPECT_EQ(authors["description"].asString(), "About it");
	EXPECT_EQ(authors["published"].asInt(), 0);
	EXPECT_EQ(authors["date"].asInt(), 200);

	// A game save that brings its own authors takes precedence: the id becomes 77, although the
	// online save is still 1234.
	gameSave->authors = Json::Value(Json::objectValue);
	gameSave->authors["username"] = "someone";
	gameSave->authors["id"] = 77;
	save.SetGameSave(new GameSave(*gameSave));
	controller->LoadSave(&save);
	EXPECT_EQ(Client::Instance().GetAuthorInfo()["id"].asInt(), 77);

	Dust(50, 50);
	// Reloading returns to the loaded save, so the grain added at 50,50 disappears and one
	// remains.
	controller->ReloadSim();
	EXPECT_EQ(CountParticles(PT_DUST), 1);
	controller->ClearSim();
	EXPECT_EQ(CountParticles(PT_DUST), 0);
	EXPECT_EQ(Model().GetSave(), nullptr);
	EXPECT_TRUE(Client::Instance().GetAuthorInfo().empty());
	// Clearing has recorded the field first, which is why undo can bring the grain back.
	controller->Undo();
	EXPECT_EQ(CountParticles(PT_DUST), 1);
}

TEST_F(ControllerSavesTest, ReloadingTheParticleOrderKeepsTheField)
{
	for (int x = 10; x < 20; x++)
	{
		Dust(x, 10);
	}
	// The index sits above the type bits of the map. Killing the third of ten grains leaves a gap
	// in the particle list.
	Sim().KillPart(int(Sim().pmap[10][12] >> PMAPBITS));
	controller->ReloadParticleOrder();
	EXPECT_EQ(CountParticles(PT_DUST), 9);
	EXPECT_EQ(TypeAt(12, 10), 0);
	EXPECT_EQ(TypeAt(13, 10), PT_DUST);
	// The reload closes the gap: nine particles now fill slots 0 to 8, so the highest index is 8.
	EXPECT_EQ(Sim().lastParticleIndex, 8);
}

TEST_F(ControllerSavesTest, VotesAreRefusedWithTheClientsReason)
{
	SaveInfo save(55, 0, 0, 0, 0, "author", "Title");
	Model().SetSave(&save, false);
	// The model reports a refusal by throwing. Without FAIL the test would also pass if the vote
	// were accepted, since the checks in the handler would be skipped.
	try
	{
		Model().SetVote(1);
		FAIL() << "the vote went through";
	}
	catch (const GameModelException &error)
	{
		EXPECT_EQ(std::string(error.what()), "Could not vote: " + Client::Instance().GetLastError().EncodeUtf8());
	}
	// A refused vote must not show up on the save.
	EXPECT_EQ(Model().GetSave()->GetVote(), 0);
	// Signed out, the controller sends nothing.
	controller->Vote(1);
	EXPECT_EQ(TopWindowText(), "");
}

TEST_F(ControllerSavesTest, LogAndNotifications)
{
	for (int line = 0; line < 101; line++)
	{
		Model().Log(String::Build("line ", line), false);
	}
	std::deque<String> log = Model().GetLog();
	ASSERT_EQ(log.size(), 100u);
	EXPECT_EQ(log.front(), String("line 100"));
	EXPECT_EQ(log.back(), String("line 1"));

	controller->NotifyNewNotification(&Client::Instance(), { String("message"), ByteString("https://example.org/") });
	ASSERT_EQ(Model().GetNotifications().size(), 1u);
	EXPECT_EQ(Model().GetNotifications()[0]->Message, String("message"));
	// This notification was not added to the model. Removal goes by pointer, so an unknown one has
	// to leave the list alone.
	Notification stranger("stranger");
	controller->RemoveNotification(&stranger);
	EXPECT_EQ(Model().GetNotifications().size(), 1u);
	controller->RemoveNotification(Model().GetNotifications()[0]);
	EXPECT_TRUE(Model().GetNotifications().empty());
}
}

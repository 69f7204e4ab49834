// The save preview opened by the game screen against the loopback service: opening the save loads it into the
// field after an undo snapshot, an instant preview loads it unasked, Escape leaves the field alone, and the
// current save's preview and vote go out from the game screen.
#include "SavePreviewSupport.h"

#include "client/SaveInfo.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "gui/game/GameView.h"
#include "simulation/Simulation.h"

namespace
{
using namespace preview_test;
using Access = PreviewViewTestAccess;

// Runs the preview tests with the real game screen in place of the base fixture's plain one, so
// that what a preview does to the field can be seen in the simulation.
class SavePreviewGameScreenTest : public SavePreviewTest
{
protected:
	void SetUp() override
	{
		SavePreviewTest::SetUp();
		// The engine must let go of the screen before it is deleted, or it would keep a pointer to
		// a dead window.
		Engine().CloseWindow();
		delete screen;
		screen = nullptr;
		game = std::make_unique<GameController>();
		Engine().ShowWindow(game->GetView());
	}
	void TearDown() override
	{
		// The game goes first, while everything the base fixture set up for it still stands.
		game.reset();
		SavePreviewTest::TearDown();
	}
	// The preview the game screen has put on top.
	PreviewView *Preview()
	{
		// Null when another window is on top, such as a dialog over the preview or the game
		// itself.
		return dynamic_cast<PreviewView *>(Engine().GetTopWindow());
	}
	bool TickUntilBackInTheGame()
	{
		return TickUntil([this] { return Engine().GetTopWindow() == game->GetView(); });
	}
	// Counts dust particles, the mark of the served save: it holds one, and the field without it
	// none. The last index is inclusive, and unused slots below it do not match the type.
	int Dust()
	{
		Simulation &simulation = *game->GetModel()->GetSimulation();
		int count = 0;
		for (int index = 0; index <= simulation.lastParticleIndex; ++index)
		{
			count += simulation.parts[index].type == PT_DUST;
		}
		return count;
	}

	std::unique_ptr<GameController> game;
};

TEST_F(SavePreviewGameScreenTest, OpenLoadsThePreviewedSaveIntoTheFieldAfterAnUndoSnapshot)
{
	Serve({});
	size_t history = game->GetModel()->GetHistory().size();
	game->OpenSavePreview(SAVE_ID, 0, false);
	PreviewView *view = Preview();
	ASSERT_NE(view, nullptr);
	// Waits until the save has arrived and been drawn. Seeing it must not load it, so the game
	// still has no save here.
	ASSERT_TRUE(TickUntil([&] { return Access::Picture(*view) != nullptr; }));
	EXPECT_EQ(game->GetModel()->GetSave(), nullptr);
	Key(RETURN);
	ASSERT_TRUE(TickUntilBackInTheGame());
	ASSERT_NE(game->GetModel()->GetSave(), nullptr);
	EXPECT_EQ(game->GetModel()->GetSave()->GetID(), SAVE_ID);
	EXPECT_EQ(game->GetModel()->GetSave()->GetName(), "Bridge");
	// Exactly one more entry: the field as it was before loading can be brought back by a single
	// undo.
	EXPECT_EQ(game->GetModel()->GetHistory().size(), history + 1);
	EXPECT_EQ(Dust(), 1);
	// The exited preview goes with the game's next frame.
	game->Update();
}

TEST_F(SavePreviewGameScreenTest, AnInstantPreviewLoadsTheSaveUnaskedAndFetchesNoComments)
{
	Serve({});
	game->OpenSavePreview(SAVE_ID, 0, true);
	ASSERT_NE(Preview(), nullptr);
	ASSERT_TRUE(TickUntilBackInTheGame());
	ASSERT_NE(game->GetModel()->GetSave(), nullptr);
	EXPECT_EQ(Dust(), 1);
	// Compares beginnings, because the address goes on with the save's ID and the range of
	// comments.
	for (const std::string &path : Paths())
	{
		EXPECT_FALSE(path.starts_with("/Browse/Comments.json")) << path;
	}
}

TEST_F(SavePreviewGameScreenTest, AnInstantPreviewOfBytesThatAreNoSaveLoadsNothing)
{
	Serve({ { "/1234.qzs", TextReply("these bytes are no save") } });
	game->OpenSavePreview(SAVE_ID, 0, true);
	PreviewView *view = Preview();
	ASSERT_NE(view, nullptr);
	// The preview does not leave by itself; a dialog covers it. The first Escape takes the dialog
	// away and uncovers the preview, the second closes the preview.
	ASSERT_TRUE(TickUntil([&] { return Engine().GetTopWindow() != view; }));
	Engine().Tick();
	Key(ESCAPE);
	ASSERT_EQ(Engine().GetTopWindow(), view);
	Engine().Tick();
	Key(ESCAPE);
	EXPECT_EQ(Engine().GetTopWindow(), game->GetView());
	game->Update();
	EXPECT_EQ(game->GetModel()->GetSave(), nullptr);
	EXPECT_EQ(Dust(), 0);
}

TEST_F(SavePreviewGameScreenTest, EscapeLeavesTheFieldAsItWas)
{
	Serve({});
	game->OpenSavePreview(SAVE_ID, 0, false);
	PreviewView *view = Preview();
	ASSERT_TRUE(TickUntil([&] { return Access::Picture(*view) != nullptr; }));
	Key(ESCAPE);
	EXPECT_EQ(Engine().GetTopWindow(), game->GetView());
	game->Update();
	EXPECT_EQ(game->GetModel()->GetSave(), nullptr);
	EXPECT_EQ(Dust(), 0);
}

TEST_F(SavePreviewGameScreenTest, TheCurrentSaveIsPreviewedAgainAndVotedOnFromTheGameScreen)
{
	Serve({ { "/Vote.api", TextReply("OK") } });
	// With no save in the game there is nothing to preview, so the game stays on top.
	game->OpenSavePreview();
	EXPECT_EQ(Engine().GetTopWindow(), game->GetView());
	game->OpenSavePreview(SAVE_ID, 0, true);
	ASSERT_TRUE(TickUntilBackInTheGame());
	// Lets the game drop the exited preview before the next one is opened.
	game->Update();
	Engine().Tick();

	game->OpenSavePreview();
	PreviewView *view = Preview();
	ASSERT_NE(view, nullptr);
	ASSERT_TRUE(TickUntil([&] { return Access::Picture(*view) != nullptr; }));
	// One request from the instant preview and one from this: the record is fetched again, not
	// taken from the save already loaded.
	EXPECT_EQ(RequestsTo("/Browse/View.json?ID=1234"), 2);
	Key(ESCAPE);
	game->Update();

	SignIn();
	game->Vote(1);
	EXPECT_EQ(game->GetModel()->GetSave()->GetVote(), 1);
	// No tick lies between the vote and this check, so the request is through by the time Vote()
	// returns.
	ASSERT_EQ(RequestsTo("/Vote.api"), 1);
	const Json::Value vote = Requests().back();
	EXPECT_EQ(vote["headers"]["x-auth-user-id"].asString(), "7");
	// Gathered in a map, so that the order of the form's parts does not matter while a missing or
	// additional name does.
	std::map<std::string, std::string> form;
	for (const Json::Value &part : vote["form"])
	{
		form[part["name"].asString()] = part["value"].asString();
	}
	EXPECT_EQ(form, (std::map<std::string, std::string>{ { "Action", "Up" }, { "ID", "1234" } }));
}
}

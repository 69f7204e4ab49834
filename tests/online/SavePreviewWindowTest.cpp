// The save preview's window driven through the engine against the loopback service: vote bars and the picture's
// scale as drawn, the comment list and its hints, paging with the wheel, Return, commenting, reporting, signing in
// from the preview, the veil while opening, and the save's web page.
#include "SavePreviewSupport.h"

#include "common/DateFormat.h"
#include "common/GlobalRandom.h"
#include "common/Platform.h"
#include "gui/toolkit/AvatarButton.h"

#include <fstream>

namespace
{
using namespace preview_test;
using Access = PreviewViewTestAccess;

// Checks the preview from the outside: input goes in through the engine, and results are read from
// the drawn canvas, the widgets, the controller and the requests the service recorded. Each test
// scripts its replies before Open and then waits, because loading goes on over several ticks.
// Tests that loop over cases delete the controller and set it to null at the end of a pass, as
// Open overwrites the pointer. Positions and sizes are spelled out as numbers, so a change to the
// layout means changing them here too.
constexpr uint32_t UP_BAR = 0x39BB39;
constexpr uint32_t DOWN_BAR = 0xBB3939;
constexpr uint32_t UP_BACKGROUND = 0x006B0A;
constexpr uint32_t DOWN_BACKGROUND = 0x6B0A00;
constexpr int KEYPAD_ENTER = 0x40000058;

struct VoteCase
{
	int up;
	int down;
	int upLength;
	int downLength;
};

TEST_F(SavePreviewTest, VoteBarsShareOneScaleOfAtLeastTenVotesAndNegativeCountsDrawNone)
{
	// Fifty pixels stand for the largest of ten, the up votes and the down votes, rounded down. So
	// 3 up and 1 down give 3 * 50 / 10 = 15 and 5, and 100 up with 25 down gives 50 and 12. The
	// largest int is there because 50 times it does not fit in 32 bits.
	const VoteCase cases[] = { { 0, 0, 0, 0 }, { 3, 1, 15, 5 }, { 10, 10, 50, 50 }, { 49, 7, 50, 7 },
		{ 100, 25, 50, 12 }, { -5, 0, 0, 0 }, { 60, -4, 50, 0 }, { 2147483647, 1, 50, 0 } };
	for (const VoteCase &item : cases)
	{
		SCOPED_TRACE(std::to_string(item.up) + " up, " + std::to_string(item.down) + " down");
		Json::Value changes;
		changes["ScoreUp"] = item.up;
		changes["ScoreDown"] = item.down;
		Serve({ { "/Browse/View.json", JsonReply(Record(changes)) } });
		PreviewView &view = Open();
		ASSERT_TRUE(TickUntilReady());
		Engine().Draw();
		int x = view.position.X;
		int y = view.position.Y;
		// Any count other than zero, even -5, brings up the background in a row without a bar;
		// with no votes either way the row stays black.
		bool bars = item.up || item.down;
		for (auto [length, row, bar, background] : { std::tuple{ item.upLength, 198, UP_BAR, UP_BACKGROUND },
				 std::tuple{ item.downLength, 204, DOWN_BAR, DOWN_BACKGROUND } })
		{
			EXPECT_EQ(Pixel(x + 301, y + row), length ? bar : bars ? background : 0u);
			if (length)
			{
				// The bar's right end is fixed at x + 301, so a length of 15 covers x + 287 to x +
				// 301, and the pixel at x + 286 must be something else.
				EXPECT_EQ(Pixel(x + 302 - length, y + row), bar);
				EXPECT_NE(Pixel(x + 301 - length, y + row), bar);
			}
		}
		delete controller;
		controller = nullptr;
	}
}

TEST_F(SavePreviewTest, ThePictureFillsItsBoxKeepingTheSavesShape)
{
	// The picture is scaled to fit 306 by 192. A save of 20 by 12 cells is 80 by 48 pixels: the
	// width allows a factor of 3.825 and the height 4, so the smaller wins and 48 becomes 183.6,
	// cut to 183. The tall save of 10 by 40 is held by its height instead.
	const std::tuple<int, int, int, int> cases[] = { { 153, 96, 306, 192 }, { 20, 12, 306, 183 }, { 153, 48, 306, 96 },
		{ 10, 40, 48, 192 } };
	for (auto [blockWidth, blockHeight, width, height] : cases)
	{
		SCOPED_TRACE(std::to_string(blockWidth) + " x " + std::to_string(blockHeight));
		Serve({ { "/1234.qzs", BytesReply(SaveBytes(blockWidth, blockHeight)) } });
		PreviewView &view = Open();
		ASSERT_TRUE(TickUntilReady());
		ASSERT_NE(Access::Picture(view), nullptr);
		EXPECT_EQ(Access::Picture(view)->Width(), width);
		EXPECT_EQ(Access::Picture(view)->Height(), height);
		// The dust in the save's middle is drawn in the middle of the picture's box.
		Engine().Draw();
		int lit = 0;
		for (int dy = -3; dy <= 3; ++dy)
		{
			for (int dx = -3; dx <= 3; ++dx)
			{
				// 153 and 96 are half the box, and the added 1 steps over its border. The 7 by 7
				// search leaves room for scaling to shift the particle a little, and a picture
				// smaller than the box passes only if it is centred.
				lit += Pixel(view.position.X + 1 + 153 + dx, view.position.Y + 1 + 96 + dy) != 0;
			}
		}
		EXPECT_GT(lit, 0);
		delete controller;
		controller = nullptr;
	}
}

struct HintCase
{
	const char *author;
	const char *typed;
	// "stolen", "swear", a fixed text, or "" for none.
	const char *hint;
};

TEST_F(SavePreviewTest, TypedCommentsGetHintsButAreNeverChanged)
{
	// The viewer is sandy, so stolen gives a hint on the author's save but not on sandy's own.
	// Capitals make no difference. Two of the words need something beside them: dick gives a hint
	// once text follows it, and twat once text comes before it.
	const HintCase cases[] = {
		{ "author", "This was STOLEN from me", "stolen" },
		{ "author", "copied", "stolen" },
		{ "sandy", "please Vote", "Do not ask for votes" },
		{ "sandy", "it was stolen", "" },
		{ "author", "what the Fuck", "swear" },
		{ "author", "dick", "" },
		{ "author", "dick move", "swear" },
		{ "author", "twat", "" },
		{ "author", "a twat", "swear" },
		{ "author", "a fine bridge", "" },
	};
	SignIn("sandy");
	for (const HintCase &item : cases)
	{
		SCOPED_TRACE(item.typed);
		Json::Value changes;
		changes["Username"] = item.author;
		Serve({ { "/Browse/View.json", JsonReply(Record(changes)) } });
		PreviewView &view = Open();
		ASSERT_TRUE(TickUntilReady());
		ui::Textbox *box = Access::CommentBox(view);
		ASSERT_NE(box, nullptr);
		Click(*box);
		// The swear and stolen hints have two wordings each, chosen by a random draw. Seeding just
		// before the text goes in and drawing from a copy tells which one to expect without using
		// up the real generator's next number. The hash may differ between libraries, but both
		// sides start from the same seed.
		GlobalRandom.Seed(int32_t(std::hash<std::string>()(item.typed)));
		RandomGenerator draws = GlobalRandom;
		bool odd = draws.Next32() & 1;
		Engine().onTextInput(ByteString(item.typed).DecodeUtf8(true));
		EXPECT_EQ(box->GetText().EncodeUtf8(), item.typed);
		std::string expected = item.hint;
		if (expected == "stolen")
		{
			expected = odd ? "Stolen? Report the save instead" : "Please report stolen saves";
		}
		else if (expected == "swear")
		{
			expected = odd ? "Please do not swear" : "Bad language may be deleted";
		}
		EXPECT_EQ(Access::HintShown(view), !expected.empty());
		if (!expected.empty())
		{
			EXPECT_EQ(Access::Hint(view)->GetText().EncodeUtf8(), expected);
		}
		delete controller;
		controller = nullptr;
	}
}

TEST_F(SavePreviewTest, AHintStaysWhileTypingAndGoesWithItsWordUnlessAListedWordRemains)
{
	SignIn("sandy");
	Serve({});
	PreviewView &view = Open();
	ASSERT_TRUE(TickUntilReady());
	Click(*Access::CommentBox(view));
	Engine().onTextInput("shit, STOLEN");
	ASSERT_TRUE(Access::HintShown(view));
	String hint = Access::Hint(view)->GetText();
	// A copy of the generator shows whether more typing draws again: if nothing was drawn, both
	// give the same next number.
	RandomGenerator before = GlobalRandom;
	Engine().onTextInput(" again and again");
	EXPECT_EQ(Access::Hint(view)->GetText(), hint);
	EXPECT_EQ(GlobalRandom.Next32(), before.Next32());
	// The sixteen characters just added and the eight of ", STOLEN" go, which leaves only the
	// listed word.
	for (int index = 0; index < int(String(" again and again").size()) + 8; ++index)
	{
		Key(BACKSPACE);
	}
	EXPECT_EQ(Access::CommentBox(view)->GetText(), "shit");
	// The listed word still matches, so a hint stays shown.
	EXPECT_TRUE(Access::HintShown(view));
	for (int index = 0; index < 4; ++index)
	{
		Key(BACKSPACE);
	}
	EXPECT_FALSE(Access::HintShown(view));
	EXPECT_FALSE(Access::Hint(view)->visible);
}

TEST_F(SavePreviewTest, CommentNamesAreColouredForTheUserAndTheAuthorAndAvatarsCanBeOff)
{
	SignIn("sandy");
	Json::Value page(Json::arrayValue);
	page.append(Comment("7", "sandy", "mine"));
	page.append(Comment("3", "author", "the author's"));
	page.append(Comment("9", "reader", "someone else's"));
	const ui::Colour colours[] = { ui::Colour(255, 255, 100), ui::Colour(255, 100, 100), ui::Colour(255, 255, 255) };
	for (bool avatars : { true, false })
	{
		SCOPED_TRACE(avatars);
		Client::Instance().StorePref("ShowAvatars", avatars);
		Serve({ { "/Browse/Comments.json", JsonReply(page) } });
		PreviewView &view = Open();
		ASSERT_TRUE(TickUntilReady());
		// TickUntilReady only waits for the comments to be asked for, so wait again until they are
		// laid out: three comments of three parts, or of two without avatars.
		ASSERT_TRUE(TickUntil([&] { return Access::CommentParts(view).size() == (avatars ? 9u : 6u); }));
		size_t perComment = avatars ? 3 : 2;
		for (size_t index = 0; index < 3; ++index)
		{
			// The name is the part before the text, which comes last. With avatars the second
			// comment's name is at 1 * 3 + 3 - 2 = 4, without them at 1 * 2 + 2 - 2 = 2.
			auto *name = dynamic_cast<ui::Label *>(Access::CommentParts(view)[index * perComment + perComment - 2]);
			ASSERT_NE(name, nullptr);
			EXPECT_EQ(name->GetText().EncodeUtf8(), page[Json::ArrayIndex(index)]["Username"].asString());
			EXPECT_EQ(name->position.X, avatars ? 31 : 5);
			// The name's right edge stays put: 31 + 171 and 5 + 197 are both 202.
			EXPECT_EQ(name->size.X, avatars ? 516 - 345 : 516 - 319);
			EXPECT_EQ(name->textColour.Red, colours[index].Red);
			EXPECT_EQ(name->textColour.Green, colours[index].Green);
			EXPECT_EQ(name->textColour.Blue, colours[index].Blue);
		}
		EXPECT_EQ(dynamic_cast<ui::AvatarButton *>(Access::CommentParts(view)[0]) != nullptr, avatars);
		EXPECT_EQ(Access::AuthorDate(view)->position.X, avatars ? 39 : 5);
		delete controller;
		controller = nullptr;
	}
	// Replaces the false left by the last pass. The test of the lines between comments counts
	// three parts a comment and so needs avatars on.
	Client::Instance().StorePref("ShowAvatars", Json::Value());
}

TEST_F(SavePreviewTest, AnEmptyPageIsFourPixelsHighAndTheWheelTurnsPagesAtTheEnds)
{
	Json::Value changes;
	changes["Comments"] = 45;
	// A page holds 20 comments, so page 2 starts at 20. It is served empty although the record
	// counts 45, which gives an empty page with a full one before it.
	Serve({ { "/Browse/View.json", JsonReply(Record(changes)) },
		{ "/Browse/Comments.json?ID=1234&Start=0&Count=20", JsonReply(Comments(20)) },
		{ "/Browse/Comments.json?ID=1234&Start=20&Count=20", JsonReply(Json::Value(Json::arrayValue)) } });
	PreviewView &view = Open();
	PreviewModel &model = PreviewControllerTestAccess::Model(*controller);
	ui::ScrollPanel *panel = Access::Comments(view);
	ASSERT_TRUE(TickUntilReady());
	// A maximum offset above zero means that the comments are taller than the panel; otherwise the
	// top and the end would be the same place.
	ASSERT_TRUE(TickUntil([&] { return model.GetCommentsLoaded() && panel->GetMaxOffset() > 0; }));
	ui::Point picture(view.position.X + 100, view.position.Y + 100);
	// At the top of page 1 the wheel turns nothing back.
	Engine().onMouseMove(picture.X, picture.Y);
	Engine().onMouseWheel(picture.X, picture.Y, 1);
	EXPECT_EQ(model.GetCommentsPageNum(), 1);
	Engine().onMouseWheel(picture.X, picture.Y, -1);
	EXPECT_EQ(model.GetCommentsPageNum(), 1);

	panel->SetScrollPosition(panel->GetMaxOffset());
	Engine().Tick();
	// A limit of 1 stands for the end of the page, where the next wheel step has to turn it
	// instead of scrolling.
	ASSERT_EQ(panel->GetScrollLimit(), 1);
	Engine().onMouseWheel(picture.X, picture.Y, -1);
	EXPECT_EQ(model.GetCommentsPageNum(), 2);
	ASSERT_TRUE(TickUntil([&] { return model.GetCommentsLoaded(); }));
	EXPECT_EQ(panel->innerSize.Y, 4);

	panel->SetScrollPosition(0);
	Engine().Tick();
	Engine().onMouseWheel(picture.X, picture.Y, 1);
	EXPECT_EQ(model.GetCommentsPageNum(), 1);
	ASSERT_TRUE(TickUntil([&] { return model.GetCommentsLoaded(); }));
	Engine().Tick();
	// Turned back, the page shows its end.
	EXPECT_EQ(panel->GetScrollLimit(), 1);
	// Going back asks the service again instead of keeping page 1 from before.
	EXPECT_EQ(RequestsTo("/Browse/Comments.json?ID=1234&Start=0&Count=20"), 2);
}

struct ReturnCase
{
	const char *name;
	int key;
	bool repeat;
	bool typing;
	bool opens;
};

TEST_F(SavePreviewTest, ReturnOpensTheSaveUnlessACommentIsBeingTyped)
{
	const ReturnCase cases[] = {
		{ "Return", RETURN, false, false, true },
		{ "keypad Enter", KEYPAD_ENTER, false, false, true },
		{ "a repeated Return", RETURN, true, false, false },
		{ "Return in the comment box", RETURN, false, true, false },
	};
	SignIn();
	for (const ReturnCase &item : cases)
	{
		SCOPED_TRACE(item.name);
		Serve({});
		PreviewView &view = Open();
		ASSERT_TRUE(TickUntilReady());
		if (item.typing)
		{
			Click(*Access::CommentBox(view));
			Engine().onTextInput("Nice");
		}
		// Sent straight to the engine because Key never sets the repeat flag.
		Engine().onKeyPress(item.key, 0, item.repeat, false, false, false);
		EXPECT_EQ(controller->IsOpenRequested(), item.opens);
		Engine().Tick();
		EXPECT_EQ(done, item.opens ? 1 : 0);
		EXPECT_EQ(openRequestedWhenDone, item.opens);
		delete controller;
		controller = nullptr;
		done = 0;
		openRequestedWhenDone = false;
	}
}

TEST_F(SavePreviewTest, ASaveThatCannotBeOpenedIgnoresReturn)
{
	// These bytes are not a save, so a dialog comes up over the preview, and the condition of
	// TickUntilReady would never be met.
	Serve({ { "/1234.qzs", TextReply("no save") } });
	PreviewView &view = Open();
	ASSERT_TRUE(TickUntil([&] { return Engine().GetTopWindow() != &view; }));
	Engine().Tick();
	Key(ESCAPE);
	ASSERT_EQ(Engine().GetTopWindow(), &view);
	Engine().Tick();
	// With the dialog gone the preview has the keys again, but there is no save to open. Escape
	// below still ends it, and the callback comes once with no open requested.
	Key(RETURN);
	EXPECT_FALSE(controller->IsOpenRequested());
	Key(ESCAPE);
	EXPECT_TRUE(controller->HasExited);
	EXPECT_EQ(done, 1);
	EXPECT_FALSE(openRequestedWhenDone);
}

TEST_F(SavePreviewTest, CommentsOfFourCharactersAreSentAndBringBackTheFirstPage)
{
	SignIn();
	Json::Value changes;
	// Twenty comments fill exactly one page. The posted one makes 21, so the page label checked
	// below goes to 2 pages.
	changes["Comments"] = 20;
	// Posting goes to the path without Start and Count, so it can be scripted and counted apart
	// from loading a page.
	Serve({ { "/Browse/View.json", JsonReply(Record(changes)) },
		{ "/Browse/Comments.json?ID=1234", TextReply(R"({"Status": 1})") } });
	PreviewView &view = Open();
	ASSERT_TRUE(TickUntilReady());
	PreviewModel &model = PreviewControllerTestAccess::Model(*controller);
	ASSERT_TRUE(TickUntil([&] { return model.GetCommentsLoaded(); }));
	ui::Textbox *box = Access::CommentBox(view);

	Click(*box);
	Engine().onTextInput("abc");
	Click(*Access::Submit(view));
	EXPECT_EQ(TopTexts(), "Error|Comment is too short|");
	EXPECT_EQ(box->GetText(), "abc");
	EXPECT_EQ(RequestsTo("/Browse/Comments.json?ID=1234"), 0);
	Engine().Tick();
	Key(ESCAPE);
	Engine().Tick();

	Click(*box);
	Engine().onTextInput("d");
	Click(*Access::Submit(view));
	// No tick is needed first: the comment has been sent by the time the click returns.
	ASSERT_EQ(RequestsTo("/Browse/Comments.json?ID=1234"), 1);
	for (const Json::Value &request : Requests())
	{
		if (request["path"].asString() == "/Browse/Comments.json?ID=1234")
		{
			EXPECT_EQ(request["method"].asString(), "POST");
			EXPECT_EQ(request["headers"]["x-auth-user-id"].asString(), "7");
			// This header carries the session ID; the session key goes into the report's URL
			// instead.
			EXPECT_EQ(request["headers"]["x-auth-session-key"].asString(), "sid");
			ASSERT_EQ(request["form"].size(), 1u);
			EXPECT_EQ(request["form"][0]["name"].asString(), "Comment");
			EXPECT_EQ(request["form"][0]["value"].asString(), "abcd");
		}
	}
	EXPECT_EQ(box->GetText(), "");
	EXPECT_TRUE(Access::Submit(view)->enabled);
	EXPECT_EQ(Access::Page(view)->GetText(), "Page 1 of 2");
	ASSERT_TRUE(TickUntil([&] { return model.GetCommentsLoaded(); }));
	EXPECT_EQ(RequestsTo("/Browse/Comments.json?ID=1234&Start=0&Count=20"), 2);

	Serve({ { "/Browse/Comments.json?ID=1234", TextReply("", 500) } });
	Click(*box);
	Engine().onTextInput("refused");
	Click(*Access::Submit(view));
	EXPECT_EQ(TopTexts(), "Error submitting comment|HTTP Error 500: Internal Server Error|");
	EXPECT_EQ(box->GetText(), "refused");
}

// The "Okay" button of the prompt on top.
ui::Button *OkayButton()
{
	ui::Window *top = ui::Engine::Instance().GetTopWindow();
	for (int index = 0; index < top->GetComponentCount(); ++index)
	{
		auto *button = dynamic_cast<ui::Button *>(top->GetComponent(index));
		if (button && button->GetText() == "Okay")
		{
			return button;
		}
	}
	// Null when nothing on top has such a button, so check before clicking.
	return nullptr;
}

TEST_F(SavePreviewTest, AReportThatIsFiledClosesThePreviewAndOneThatFailsKeepsIt)
{
	SignIn();
	Serve({ { "/Browse/Report.json", TextReply("", 500) } });
	PreviewView &view = Open();
	ASSERT_TRUE(TickUntilReady());
	Click(*Access::Report(view));
	ASSERT_NE(OkayButton(), nullptr);
	Engine().Tick();
	Engine().onTextInput("copy of 99");
	Click(*OkayButton());
	EXPECT_EQ(TopTexts(), "Error|Unable to file report: HTTP Error 500: Internal Server Error|");
	EXPECT_FALSE(controller->HasExited);
	Engine().Tick();
	Key(ESCAPE);
	ASSERT_EQ(Engine().GetTopWindow(), &view);
	Engine().Tick();

	Serve({ { "/Browse/Report.json", TextReply(R"({"Status": 1})") } });
	Click(*Access::Report(view));
	Engine().Tick();
	Engine().onTextInput("copy of 99");
	Click(*OkayButton());
	EXPECT_TRUE(controller->HasExited);
	EXPECT_EQ(done, 1);
	EXPECT_FALSE(openRequestedWhenDone);
	EXPECT_NE(TopTexts().find("Information|"), std::string::npos) << TopTexts();
	EXPECT_NE(TopTexts().find("Report submitted|"), std::string::npos) << TopTexts();
	ASSERT_EQ(RequestsTo("/Browse/Report.json?ID=1234&Key=key"), 2);
	Json::Value last = Requests().back();
	EXPECT_EQ(last["form"][0]["name"].asString(), "Reason");
	EXPECT_EQ(last["form"][0]["value"].asString(), "copy of 99");
}

TEST_F(SavePreviewTest, SigningInFromThePreviewGivesTheCommentBoxAndSigningOutTakesItAway)
{
	Serve({});
	PreviewView &view = Open();
	ASSERT_TRUE(TickUntilReady());
	EXPECT_EQ(Access::CommentBox(view), nullptr);
	ASSERT_EQ(Access::Submit(view)->GetText(), "Login to comment");
	Click(*Access::Submit(view));
	ui::Window *login = Engine().GetTopWindow();
	EXPECT_NE(login, &view);
	// Signing in directly takes the place of filling in the login window. The preview beneath
	// takes notice at once, without a tick.
	SignIn();
	ASSERT_NE(Access::CommentBox(view), nullptr);
	EXPECT_EQ(Access::Submit(view)->GetText(), "Submit");
	// A sign-in window left with Escape is replaced when the next one opens.
	Engine().Tick();
	Key(ESCAPE);
	ASSERT_EQ(Engine().GetTopWindow(), &view);
	Engine().Tick();
	Client::Instance().SetSignedInUser(User());
	EXPECT_EQ(Access::CommentBox(view), nullptr);
	Engine().Tick();
	Click(*Access::Submit(view));
	EXPECT_NE(Engine().GetTopWindow(), &view);
	Engine().Tick();
	Key(ESCAPE);
	EXPECT_EQ(Engine().GetTopWindow(), &view);
}

TEST_F(SavePreviewTest, OpeningVeilsTheWindowUntilTheSaveArrives)
{
	Json::Value held;
	// The bytes are held back for longer than the test needs, so the opening stays unfinished.
	// TickUntilReady needs the save, hence the wait for requests alone.
	held["delay"] = 30;
	Serve({ { "/1234.qzs", held } });
	PreviewView &view = Open();
	ASSERT_TRUE(WaitForRequests(3));
	Engine().Draw();
	int x = view.position.X;
	int y = view.position.Y;
	EXPECT_EQ(Pixel(x, y), 0xFFFFFFu);
	EXPECT_EQ(Pixel(x + view.size.X - 1, y + view.size.Y - 1), 0xFFFFFFu);
	// This point lies 100 left of the centre and 25 above it, outside the 90 by 10 pixels searched
	// for the title, so a change here comes from the veil and not from the letters.
	uint32_t before = Pixel(x + view.size.X / 2 - 100, y + view.size.Y / 2 - 25);
	Engine().Tick();
	Key(RETURN);
	ASSERT_TRUE(controller->IsOpenRequested());
	Engine().Tick();
	Engine().Draw();
	EXPECT_NE(Pixel(x + view.size.X / 2 - 100, y + view.size.Y / 2 - 25), before);
	int titlePixels = 0;
	for (int dy = -5; dy < 5; ++dy)
	{
		for (int dx = -45; dx < 45; ++dx)
		{
			titlePixels += Pixel(x + view.size.X / 2 + dx, y + view.size.Y / 2 + dy) == 0x8C8CFF;
		}
	}
	EXPECT_GT(titlePixels, 10);
	// Return only records the wish while the save is missing; the window stays until it arrives.
	EXPECT_FALSE(controller->HasExited);
}

TEST_F(SavePreviewTest, OpenInBrowserGivesTheSavesPageWithoutItsDate)
{
	std::filesystem::path opener = folder.path / "opener.sh";
	std::filesystem::path opened = folder.path / "opened.txt";
	// This script is started in place of a browser. It writes its first argument without a
	// newline, so the file can be compared with the URL as it is.
	WriteTextFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.string() + "'\n");
	std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
	ByteString previous = Platform::UriOpener();
	Platform::SetUriOpener(opener.string());
	// A preview opened with date 7 asks for /1234_7.qzs, which the default routes do not serve.
	Serve({ { "/1234_7.qzs", BytesReply(SaveBytes(20, 12)) } });
	PreviewView &view = Open(SAVE_ID, 7);
	ASSERT_TRUE(TickUntilReady());
	ui::Button *browser = nullptr;
	for (int index = 0; index < view.GetComponentCount(); ++index)
	{
		auto *button = dynamic_cast<ui::Button *>(view.GetComponent(index));
		if (button && button->GetText() == "Open in browser")
		{
			browser = button;
		}
	}
	ASSERT_NE(browser, nullptr);
	Click(*browser);
	Platform::SetUriOpener(previous);
	ASSERT_TRUE(fake_service::WaitFor([&] { return std::filesystem::exists(opened); }, std::chrono::seconds(10)));
	EXPECT_EQ(ReadTextFile(opened), Url("/Browse/View.html?ID=1234"));
}
}

namespace
{
struct AuthorLineCase
{
	bool avatars;
	int created;
	int updated;
	const char *kind;
};

TEST_F(SavePreviewTest, TheAuthorLineSaysWhetherTheSaveWasCreatedOrUpdatedAndWhen)
{
	// Equal dates mean created and differing ones updated; the date shown comes from the Date
	// field either way.
	const AuthorLineCase cases[] = { { true, 1000, 1000, "Created:" }, { true, 1000, 5000, "Updated:" },
		{ false, 1000, 1000, "Created:" }, { false, 1000, 5000, "Updated:" } };
	for (const AuthorLineCase &item : cases)
	{
		SCOPED_TRACE(std::string(item.kind) + (item.avatars ? " with avatars" : " without avatars"));
		Client::Instance().StorePref("ShowAvatars", item.avatars);
		Json::Value changes;
		changes["DateCreated"] = item.created;
		changes["Date"] = item.updated;
		Serve({ { "/Browse/View.json", JsonReply(Record(changes)) } });
		PreviewView &view = Open();
		ASSERT_TRUE(TickUntilReady());
		std::string date = FormatShortDate(item.updated);
		// With avatars on, the line starts with the bare name; without them Author: comes first.
		// The backspace characters and the letters after them are part of the label's text, so
		// they have to match too.
		std::string expected = item.avatars ? std::string("\bwauthor \bg") + item.kind + " \bw" + date
											: std::string("\bgAuthor:\bw author \bg") + item.kind + " \bw" + date;
		EXPECT_EQ(Access::AuthorDate(view)->GetText().EncodeUtf8(), expected);
		delete controller;
		controller = nullptr;
	}
	Client::Instance().StorePref("ShowAvatars", Json::Value());
}

TEST_F(SavePreviewTest, TheSaveIDBoxCopiesTheID)
{
	Serve({});
	PreviewView &view = Open();
	ASSERT_TRUE(TickUntilReady());
	ui::Button *copy = nullptr;
	for (int index = 0; index < view.GetComponentCount(); ++index)
	{
		auto *button = dynamic_cast<ui::Button *>(view.GetComponent(index));
		if (button && button->GetText() == "1234")
		{
			copy = button;
		}
	}
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->position.Y, 342 + 20);
	Click(*copy);
	EXPECT_EQ(ui::ClipboardPull(), "1234");
}

TEST_F(SavePreviewTest, ALongCommentGrowsTheBoxUpwardsOverTheFullWidthAndShrinksItBack)
{
	SignIn();
	Serve({});
	PreviewView &view = Open();
	ASSERT_TRUE(TickUntilReady());
	ui::Textbox *box = Access::CommentBox(view);
	ui::ScrollPanel *panel = Access::Comments(view);
	Click(*box);
	Engine().onTextInput("A bridge of sand that holds until the water reaches it and then goes down slowly");
	// Gives the layout time to settle before sizes are checked; the same wait follows the
	// shrinking.
	for (int tick = 0; tick < 100; ++tick)
	{
		Engine().Tick();
	}
	EXPECT_EQ(box->position.X, 310);
	EXPECT_EQ(box->size.X, 516 - 314);
	EXPECT_GE(box->size.Y, 2 * 12 + 3 + 2);
	// The grown box ends two pixels above where the one-line box ends, and the panel stops above it.
	EXPECT_EQ(box->position.Y + box->size.Y, 342 - 21);
	EXPECT_EQ(panel->size.Y, box->position.Y - 1);

	// Ctrl+A selects the whole text, so one Backspace empties the box.
	Engine().onKeyPress('a', 4, false, false, true, false);
	Key(BACKSPACE);
	ASSERT_EQ(box->GetText(), "");
	for (int tick = 0; tick < 100; ++tick)
	{
		Engine().Tick();
	}
	// One line covers rows 323 to 339, clear below the grown box, which ended at 321, and is 40
	// pixels narrower. The panel's height is again the box's top less one: 322 against 323.
	EXPECT_EQ(box->position.Y, 342 - 19);
	EXPECT_EQ(box->size.X, 516 - 354);
	EXPECT_EQ(box->size.Y, 17);
	EXPECT_EQ(panel->size.Y, 342 - 20);
}

TEST_F(SavePreviewTest, LinesBetweenCommentsAreDrawnBelowEachText)
{
	Serve({ { "/Browse/Comments.json", JsonReply(Comments(2)) } });
	PreviewView &view = Open();
	ASSERT_TRUE(TickUntilReady());
	ASSERT_TRUE(TickUntil([&] { return Access::CommentParts(view).size() == 6u; }));
	Engine().Draw();
	auto *firstText = dynamic_cast<ui::Label *>(Access::CommentParts(view)[2]);
	ASSERT_NE(firstText, nullptr);
	int line = view.position.Y + firstText->position.Y + firstText->size.Y + 4;
	// White at alpha 100 over black, within the blend's rounding.
	uint32_t drawn = Pixel(view.position.X + 400, line);
	// 255 * 100 / 255 is 100, or 0x64, and a blend that rounds down can land on 99, or 0x63.
	EXPECT_TRUE(drawn == 0x636363u || drawn == 0x646464u) << std::hex << drawn;
	EXPECT_EQ(Pixel(view.position.X + 400, line - 1), 0u);
}
}

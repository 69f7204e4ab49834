// The server save dialog against the loopback service: the title that follows the name, the publish box and
// the prompt for another author's save, the name and description checks, the authorship record that travels in
// the uploaded data, what success and failure show, and the save-now form's background upload.
#include "OnlineScreenTest.h"
#include "GuiTestSupport.h"

#include "client/Client.h"
#include "client/GameSave.h"
#include "client/SaveInfo.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/dialogs/InformationMessage.h"
#include "gui/dialogs/SaveIDMessage.h"
#include "gui/save/ServerSaveActivity.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Checkbox.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Panel.h"
#include "gui/toolkit/Textbox.h"

#include <ctime>
#include <optional>

namespace
{
// Drives the real dialog through the engine's mouse, key and text entry points and judges it by
// its components, its pixels, the request log and the saves handed to the callback. A test scripts
// the service's reply, opens a dialog with Open or OpenSaveNow, acts on it, then reads the outcome
// from Uploads and results. The signed-in user and the author record live in the Client singleton,
// so the fixture sets them before a test and clears the record after it. After a window opens or
// closes, a tick must pass before the next input.
constexpr int RETURN = 13;
constexpr int ESCAPE = 27;
constexpr int BACKSPACE = 8;
constexpr int END = 0x4000004D;
// Compared with what Pixel returns, which has the top byte masked off.
constexpr uint32_t WHITE = 0xFFFFFF;
// The number after OK is the ID the full dialog gives the uploaded save, so the tests look for 777
// in the callback's copy.
const char *const UPLOADED = R"({"/Save.api": {"body": "OK 777"}})";

class ServerSaveDialogTest : public OnlineScreenTest
{
protected:
	void SetUp() override
	{
		OnlineScreenTest::SetUp();
		SignIn("sandy");
		// A record left in the singleton would turn up as links in this test's uploads.
		Client::Instance().SetAuthorInfo(Json::Value());
	}
	void TearDown() override
	{
		// Cleared again so that the record does not leak into later tests in the same process.
		Client::Instance().SetAuthorInfo(Json::Value());
		OnlineScreenTest::TearDown();
	}
	static void SignIn(const char *name)
	{
		User user(7, name);
		user.SessionID = "sid";
		user.SessionKey = "key";
		Client::Instance().SetSignedInUser(user);
	}
	// Builds a small 4 by 4 save whose author and published flag decide how the dialog opens. The
	// signed-in user is sandy, so any other author makes it someone else's save.
	static SaveInfo MakeSave(int id, const char *author, const char *name, bool published)
	{
		SaveInfo save(id, 0, 0, 0, 0, author, ByteString(name).DecodeUtf8(true));
		save.SetDescription("An old description");
		save.SetPublished(published);
		save.SetGameSave(new GameSave(4, 4));
		return save;
	}

	// The engine takes input again one tick after a window came or went.
	ServerSaveActivity &Open(SaveInfo save, bool withCallback = true)
	{
		// Stays empty without withCallback, which is how a test gets the dialog's path for no
		// callback.
		std::function<void(SaveInfo &)> callback;
		if (withCallback)
		{
			callback = [this](SaveInfo &uploaded) { results.push_back(uploaded); };
		}
		// No ShowWindow call follows: the dialog puts itself on the window stack, where the tests
		// find it as the top window.
		auto *dialog = new ServerSaveActivity(save, callback);
		Engine().Tick();
		return *dialog;
	}
	ServerSaveActivity &OpenSaveNow(SaveInfo save)
	{
		// The extra true picks the save-now form, which starts its upload without a key or click.
		auto *dialog = new ServerSaveActivity(save, true, [this](SaveInfo &uploaded) { results.push_back(uploaded); });
		Engine().Tick();
		return *dialog;
	}
	// Collects the window's direct children of one type in index order. The helpers below pick by
	// position from this list, so the order in which the dialog adds its components matters to
	// them. Children of panels are not reached.
	template<class Type>
	static std::vector<Type *> Components(ui::Window &window)
	{
		std::vector<Type *> found;
		for (int index = 0; index < window.GetComponentCount(); ++index)
		{
			if (auto *component = dynamic_cast<Type *>(window.GetComponent(index)))
			{
				found.push_back(component);
			}
		}
		return found;
	}
	static ui::Textbox *NameBox(ui::Window &window)
	{
		// The name must be the first textbox added and the description the second. With too few
		// boxes at() throws and the test fails, where plain indexing would read past the end.
		return Components<ui::Textbox>(window).at(0);
	}
	static ui::Textbox *DescriptionBox(ui::Window &window)
	{
		return Components<ui::Textbox>(window).at(1);
	}
	static std::string Title(ui::Window &window)
	{
		// Relies on the title being the first label the dialog adds.
		return Components<ui::Label>(window).at(0)->GetText().EncodeUtf8();
	}
	// Matches the whole caption, and gives null when no checkbox has it.
	static ui::Checkbox *Box(ui::Window &window, const char *text)
	{
		for (ui::Checkbox *box : Components<ui::Checkbox>(window))
		{
			if (box->GetText() == ByteString(text).WidenToString())
			{
				return box;
			}
		}
		return nullptr;
	}
	// Clicks the middle of a component. Component positions are relative to their window, so both
	// positions are added; this fits direct children of the window, not those inside a panel.
	void Click(ui::Window &window, const ui::Component &component)
	{
		int x = window.position.X + component.position.X + component.size.X / 2;
		int y = window.position.Y + component.position.Y + component.size.Y / 2;
		Engine().onMouseMove(x, y);
		Engine().onMouseDown(x, y, 1);
		Engine().onMouseUp(x, y, 1);
	}
	void ClickButton(ui::Window &window, const char *text)
	{
		for (ui::Button *button : Components<ui::Button>(window))
		{
			if (button->GetText() == ByteString(text).WidenToString())
			{
				Click(window, *button);
				return;
			}
		}
		// Records the failure but does not end the test, so the checks after it still run.
		ADD_FAILURE() << "no button " << text;
	}
	void Key(int key)
	{
		// The third argument marks a repeated key; false makes this a fresh press.
		Engine().onKeyPress(key, 0, false, false, false, false);
	}
	// The labels of the top window and of its panels, joined by "|".
	std::string TopTexts()
	{
		std::string text;
		ui::Window *top = Engine().GetTopWindow();
		// With no window on the stack the loop does not start and the result is an empty string.
		for (int index = 0; top && index < top->GetComponentCount(); ++index)
		{
			ui::Component *component = top->GetComponent(index);
			if (auto *label = dynamic_cast<ui::Label *>(component))
			{
				text += label->GetText().EncodeUtf8() + "|";
			}
			// Null for anything but a panel, which skips the inner loop. Dialogs may keep their
			// message inside a panel, so one level of children is read as well.
			auto *panel = dynamic_cast<ui::Panel *>(component);
			for (int child = 0; panel && child < panel->GetChildCount(); ++child)
			{
				if (auto *label = dynamic_cast<ui::Label *>(panel->GetChild(child)))
				{
					text += label->GetText().EncodeUtf8() + "|";
				}
			}
		}
		return text;
	}
	// Picks the save uploads out of the request log by exact path, so other requests do not
	// disturb the counts. The log grows through a test; a loop has to compare with an earlier
	// count.
	std::vector<Json::Value> Uploads()
	{
		std::vector<Json::Value> uploads;
		for (const Json::Value &request : Requests())
		{
			if (request["path"].asString() == "/Save.api")
			{
				uploads.push_back(request);
			}
		}
		return uploads;
	}
	static std::string FormValue(const Json::Value &request, const char *name)
	{
		for (const Json::Value &part : request["form"])
		{
			if (part["name"].asString() == name)
			{
				return part["value"].asString();
			}
		}
		// Tells a field that was not sent from one sent empty.
		return "<missing>";
	}
	// The service logs each part's bytes as Latin-1 text; this reads the save back out of them.
	static Json::Value UploadedAuthorship(const Json::Value &request)
	{
		// Each byte was logged as the code point of the same value, so decoding UTF-8 gives one
		// character per original byte. Byte 0xFF, for example, is logged as U+00FF, travels as the
		// two bytes C3 BF, and becomes 0xFF again when narrowed to char below.
		String latin1 = ByteString(FormValue(request, "Data")).DecodeUtf8(true);
		std::vector<char> bytes(latin1.begin(), latin1.end());
		// Parses the bytes as a save and returns its record by value, so the result outlives the
		// temporary save.
		return GameSave(bytes.data(), int(bytes.size())).authors;
	}
	// Takes coordinates of the whole screen, not of a window, and shows what the last Draw left
	// there. Rows lie one after another, WINDOWW pixels each.
	uint32_t Pixel(int x, int y) const
	{
		return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF;
	}
	bool WaitForResult(size_t count)
	{
		return fake_service::WaitFor(
			[&] {
				// Ticking inside the condition keeps the engine running while the test waits for
				// the background upload.
				Engine().Tick();
				return results.size() >= count;
			},
			std::chrono::seconds(10));
	}
	// The save-now form is done once it has left the window stack.
	bool WaitUntilClosed(ui::Window *form)
	{
		return fake_service::WaitFor(
			[&] {
				Engine().Tick();
				// Compares the pointer and does not follow it, so a form that has already gone
				// does no harm.
				return Engine().GetTopWindow() != form;
			},
			std::chrono::seconds(10));
	}

	// Copies of the saves given to the callback, in order of arrival. Google Test builds a new
	// fixture for each test, so it starts empty.
	std::vector<SaveInfo> results;
};

TEST_F(ServerSaveDialogTest, TheTitleSaysModifyOnlyForTheOwnSaveUnderItsOwnName)
{
	ServerSaveActivity &dialog = Open(MakeSave(1234, "sandy", "Castle", true));
	EXPECT_EQ(Title(dialog), "Modify simulation properties:");
	EXPECT_TRUE(dialog.IsFocused(NameBox(dialog)));
	// The name box has the focus from the start, so this makes "Castles", a different name, and
	// the title changes to an upload.
	Engine().onTextInput("s");
	EXPECT_EQ(Title(dialog), "Upload new simulation:");
	Key(BACKSPACE);
	EXPECT_EQ(Title(dialog), "Modify simulation properties:");
	// Six presses for the six letters of "Castle". An emptied name differs from the save's own, so
	// it counts as a new upload too.
	for (int letter = 0; letter < 6; ++letter)
	{
		Key(BACKSPACE);
	}
	EXPECT_EQ(NameBox(dialog)->GetText(), String());
	EXPECT_EQ(Title(dialog), "Upload new simulation:");
	Key(ESCAPE);
	EXPECT_EQ(Engine().GetTopWindow(), screen);

	// The name matches here but the author does not, so the title must not offer to modify.
	ServerSaveActivity &other = Open(MakeSave(1234, "rocky", "Castle", true));
	EXPECT_EQ(Title(other), "Upload new simulation:");
}

TEST_F(ServerSaveDialogTest, ThePublishBoxStartsTickedOnlyForTheUsersOwnPublishedSave)
{
	struct Case
	{
		const char *author;
		bool published;
		bool paused;
		bool publishTicked;
	};
	// All four pairs of own or other author and published or not. In the first three rows paused
	// is the opposite of the expected publish tick, so a box bound to the wrong field would show.
	const Case cases[] = {
		{ "sandy", true, false, true },
		{ "sandy", false, true, false },
		{ "rocky", true, true, false },
		{ "rocky", false, false, false },
	};
	for (const Case &item : cases)
	{
		SCOPED_TRACE(std::string(item.author) + (item.published ? " published" : " unpublished"));
		SaveInfo save = MakeSave(5, item.author, "Castle", item.published);
		// Set before opening, since the Paused box is expected to be right as soon as the dialog
		// appears.
		save.GetGameSave()->paused = item.paused;
		ServerSaveActivity &dialog = Open(save);
		EXPECT_EQ(Box(dialog, "Publish")->ticked, item.publishTicked);
		EXPECT_EQ(Box(dialog, "Paused")->ticked, item.paused);
		EXPECT_EQ(NameBox(dialog)->GetText(), String("Castle"));
		EXPECT_EQ(DescriptionBox(dialog)->GetText(), String("An old description"));
		Key(ESCAPE);
		EXPECT_EQ(Engine().GetTopWindow(), screen);
	}
	// Opening and escaping must neither send anything nor run the callback.
	EXPECT_TRUE(Uploads().empty());
	EXPECT_TRUE(results.empty());
}

TEST_F(ServerSaveDialogTest, PublishingAnotherAuthorsSaveAsksFirst)
{
	Script(UPLOADED);
	ServerSaveActivity &dialog = Open(MakeSave(1234, "rocky", "Castle", true));
	// The box starts unticked for rocky's save even though it is published, so one click ticks it.
	Click(dialog, *Box(dialog, "Publish"));
	ASSERT_TRUE(Box(dialog, "Publish")->ticked);
	ClickButton(dialog, "Save");
	ASSERT_NE(dynamic_cast<ConfirmPrompt *>(Engine().GetTopWindow()), nullptr);
	EXPECT_EQ(TopTexts(), "Publish|This save was created by rocky, you're about to publish this under your own name; "
						  "If you haven't been given permission by the author to do so, please uncheck the publish "
						  "box, otherwise continue|");

	Engine().Tick();
	// Escape declines the prompt: the dialog comes back with its inputs kept and nothing uploaded.
	Key(ESCAPE);
	EXPECT_EQ(Engine().GetTopWindow(), &dialog);
	EXPECT_EQ(NameBox(dialog)->GetText(), String("Castle"));
	Engine().Tick();
	EXPECT_TRUE(Uploads().empty());

	ClickButton(dialog, "Save");
	Engine().Tick();
	// Enter confirms the prompt, and this time the upload goes out.
	Key(RETURN);
	Engine().Tick();
	ASSERT_EQ(Uploads().size(), 1u);
	EXPECT_EQ(FormValue(Uploads()[0], "Publish"), "Public");
	ASSERT_EQ(results.size(), 1u);
	// The uploaded copy belongs to the signed-in user, not to rocky, and its ID comes from the
	// service's reply, not from the 1234 it was opened with.
	EXPECT_EQ(results[0].GetUserName(), "sandy");
	EXPECT_EQ(results[0].GetID(), 777);
	EXPECT_NE(dynamic_cast<SaveIDMessage *>(Engine().GetTopWindow()), nullptr);
}

TEST_F(ServerSaveDialogTest, AnotherAuthorsSaveUnpublishedUploadsWithoutAPrompt)
{
	Script(UPLOADED);
	Open(MakeSave(1234, "rocky", "Castle", true));
	// The publish box is left unticked, as it starts for another author's save, so Enter in the
	// name box uploads at once as private.
	Key(RETURN);
	ASSERT_EQ(Uploads().size(), 1u);
	EXPECT_EQ(FormValue(Uploads()[0], "Publish"), "Private");
	EXPECT_EQ(results.size(), 1u);
	EXPECT_NE(dynamic_cast<SaveIDMessage *>(Engine().GetTopWindow()), nullptr);
}

TEST_F(ServerSaveDialogTest, AnEmptyNameIsRefusedButSpacesAreAName)
{
	Script(UPLOADED);
	ServerSaveActivity &dialog = Open(MakeSave(0, "sandy", "", false));
	Key(RETURN);
	ASSERT_NE(dynamic_cast<ErrorMessage *>(Engine().GetTopWindow()), nullptr);
	EXPECT_EQ(TopTexts(), "Error|You must specify a save name.|");
	Engine().Tick();
	// Enter closes the error here. The dialog then needs a tick before it takes the spaces typed
	// below.
	Key(RETURN);
	EXPECT_EQ(Engine().GetTopWindow(), &dialog);
	Engine().Tick();
	EXPECT_TRUE(Uploads().empty());

	// The check looks at whether there is any text, without trimming, so three spaces pass and are
	// sent unchanged.
	Engine().onTextInput("   ");
	Key(RETURN);
	ASSERT_EQ(Uploads().size(), 1u);
	EXPECT_EQ(FormValue(Uploads()[0], "Name"), "   ");
}

TEST_F(ServerSaveDialogTest, TheDescriptionTakesAtMost254Characters)
{
	ServerSaveActivity &dialog = Open(MakeSave(0, "sandy", "Castle", false));
	ui::Textbox *description = DescriptionBox(dialog);
	Click(dialog, *description);
	// The save brings an 18 character description; clearing it lets the limit be counted from
	// zero.
	description->SetText(String());
	Engine().onTextInput(String(254, U'a'));
	EXPECT_EQ(description->GetText().size(), 254u);
	// The 255th character is dropped and the text already there stays as it was.
	Engine().onTextInput("b");
	EXPECT_EQ(description->GetText(), String(254, U'a'));
}

TEST_F(ServerSaveDialogTest, TheUploadCarriesTheInputsAndAFreshAuthorshipRecord)
{
	Script(UPLOADED);
	ServerSaveActivity &dialog = Open(MakeSave(1234, "sandy", "Castle", false));
	Engine().onTextInput(" 2");
	Click(dialog, *DescriptionBox(dialog));
	// The click puts the caret somewhere inside the text; End moves it behind the last letter so
	// that the words are appended.
	Key(END);
	Engine().onTextInput(" and more");
	Click(dialog, *Box(dialog, "Publish"));
	Click(dialog, *Box(dialog, "Paused"));
	// The clock is read on both sides of the click because the upload runs within it. The record's
	// date must lie between the two readings.
	long long before = std::time(nullptr);
	ClickButton(dialog, "Save");
	long long after = std::time(nullptr);

	ASSERT_EQ(Uploads().size(), 1u);
	Json::Value upload = Uploads()[0];
	EXPECT_EQ(FormValue(upload, "Name"), "Castle 2");
	EXPECT_EQ(FormValue(upload, "Description"), "An old description and more");
	EXPECT_EQ(FormValue(upload, "Publish"), "Public");
	Json::Value record = UploadedAuthorship(upload);
	// JsonCpp lists member names in sorted order, so the expected list is alphabetical. It also
	// proves that no links member is present when there was no earlier record.
	EXPECT_EQ(record.getMemberNames(),
		(std::vector<std::string>{ "date", "description", "id", "published", "title", "type", "username" }));
	EXPECT_EQ(record["type"], "save");
	EXPECT_TRUE(record["id"].isIntegral() && !record["id"].isBool());
	// Zero although save 1234 was opened; the save-now form, by contrast, records the save's own
	// ID. The 777 cannot be here, since the record travels inside the upload that the service
	// answers.
	EXPECT_EQ(record["id"].asInt(), 0);
	EXPECT_EQ(record["username"], "sandy");
	EXPECT_EQ(record["title"], "Castle 2");
	EXPECT_EQ(record["description"], "An old description and more");
	// JSON true would also read as 1 through asInt, so the type is checked separately: the flag
	// has to be a number.
	EXPECT_TRUE(record["published"].isIntegral() && !record["published"].isBool());
	EXPECT_EQ(record["published"].asInt(), 1);
	EXPECT_TRUE(record["date"].isUInt64());
	EXPECT_GE(record["date"].asLargestInt(), before);
	EXPECT_LE(record["date"].asLargestInt(), after);

	ASSERT_EQ(results.size(), 1u);
	EXPECT_EQ(results[0].GetID(), 777);
	EXPECT_EQ(results[0].GetName(), String("Castle 2"));
	EXPECT_TRUE(results[0].GetPublished());
	EXPECT_TRUE(results[0].GetGameSave()->paused);
	// The callback's save carries the same record that was uploaded.
	EXPECT_EQ(results[0].GetGameSave()->authors, record);
}

TEST_F(ServerSaveDialogTest, EarlierRecordsNestOnAChangeOfAuthorOnly)
{
	Json::Value older;
	older["type"] = "save";
	older["username"] = "pebble";
	Json::Value earlierOfOther;
	earlierOfOther["type"] = "save";
	earlierOfOther["username"] = "rocky";
	earlierOfOther["links"].append(older);
	// Differs from earlierOfOther in the username alone, so the author is what decides between the
	// next two outcomes.
	Json::Value earlierOfSame = earlierOfOther;
	earlierOfSame["username"] = "sandy";
	Json::Value sameWithoutLinks;
	sameWithoutLinks["type"] = "localsave";
	sameWithoutLinks["username"] = "sandy";

	struct Case
	{
		const char *name;
		Json::Value fieldRecord;
		// No value means the new record must lack the links member altogether, not hold an empty
		// one.
		std::optional<Json::Value> links;
	};
	// On a change of author the whole earlier record, with its own links inside, becomes the
	// single link.
	Json::Value nestedOther(Json::arrayValue);
	nestedOther.append(earlierOfOther);
	// With the same author the earlier record itself is dropped and its links move up: sandy's
	// record linking to pebble's gives a new one linking straight to pebble's.
	Json::Value olderOnly(Json::arrayValue);
	olderOnly.append(older);
	const Case cases[] = {
		{ "no earlier record", Json::Value(), std::nullopt },
		{ "another author's record", earlierOfOther, nestedOther },
		{ "the same author's record", earlierOfSame, olderOnly },
		{ "the same author without links", sameWithoutLinks, std::nullopt },
	};
	Script(UPLOADED);
	for (const Case &item : cases)
	{
		SCOPED_TRACE(item.name);
		Client::Instance().SetAuthorInfo(item.fieldRecord);
		// Uploads of earlier rounds remain in the log, so this round's is the one beyond this
		// count.
		size_t uploads = Uploads().size();
		Open(MakeSave(0, "sandy", "Castle", false));
		Key(RETURN);
		ASSERT_EQ(Uploads().size(), uploads + 1);
		Json::Value record = UploadedAuthorship(Uploads().back());
		// Membership is tested first because indexing a non-const Json::Value creates a member
		// that is not there.
		EXPECT_EQ(record.isMember("links"), item.links.has_value());
		if (item.links)
		{
			EXPECT_EQ(record["links"], *item.links);
		}
	}
}

TEST_F(ServerSaveDialogTest, SuccessWithoutACallbackShowsNothing)
{
	Script(UPLOADED);
	Open(MakeSave(0, "sandy", "Castle", false), false);
	Key(RETURN);
	EXPECT_EQ(Uploads().size(), 1u);
	// The upload still goes out, but the dialog closes without the save ID message that follows
	// when a callback is given.
	EXPECT_EQ(Engine().GetTopWindow(), screen);
}

TEST_F(ServerSaveDialogTest, AFailedUploadShowsTheReasonAndRunsNoCallback)
{
	// A reply that does not report OK counts as a failure even though the request itself
	// succeeded, and its body is shown as the reason.
	Script(R"({"/Save.api": {"body": "Save too large"}})");
	Open(MakeSave(0, "sandy", "Castle", false));
	Key(RETURN);
	ASSERT_NE(dynamic_cast<ErrorMessage *>(Engine().GetTopWindow()), nullptr);
	EXPECT_EQ(TopTexts(), "Error|Upload failed with error:\nSave too large|");
	EXPECT_TRUE(results.empty());
}

TEST_F(ServerSaveDialogTest, TheHelpButtonsOpenTheirTexts)
{
	struct Case
	{
		const char *title;
		const char *opening;
	};
	const Case cases[] = {
		{ "Publishing Info", "Quarzel saves your simulations" },
		{ "Save Uploading Rules", "\boSection S: Social and Community Rules\bw\n" },
	};
	for (const Case &item : cases)
	{
		SCOPED_TRACE(item.title);
		ServerSaveActivity &dialog = Open(MakeSave(0, "sandy", "Castle", false));
		ClickButton(dialog, item.title);
		ASSERT_NE(dynamic_cast<InformationMessage *>(Engine().GetTopWindow()), nullptr);
		std::string texts = TopTexts();
		// The bar in front of the title means another label comes before it: the help text is read
		// first and the title afterwards.
		EXPECT_NE(texts.find(std::string("|") + item.title + "|"), std::string::npos) << texts;
		// Searching backwards from position 0 can match only at the start, so this is a prefix
		// test.
		EXPECT_EQ(texts.rfind(item.opening, 0), 0u) << texts;
	}
}

TEST_F(ServerSaveDialogTest, TheFullDialogShowsItsDividerAndThumbnailAndTheSaveNowFormNeither)
{
	// The delay holds the save-now form on screen long enough to be drawn and checked.
	Script(R"({"/Save.api": {"body": "OK 777", "delay": 0.5}})");
	ServerSaveActivity &dialog = Open(MakeSave(0, "sandy", "Castle", false));
	Engine().Draw();
	// The divider is the last column of the left half, one pixel before the exact middle.
	int middle = dialog.position.X + dialog.size.X / 2 - 1;
	EXPECT_EQ(Pixel(middle, dialog.position.Y + 100), WHITE);
	EXPECT_EQ(Pixel(dialog.position.X, dialog.position.Y + 100), WHITE);
	// The 204 pixel wide thumbnail, centred in the right half below its caption, framed in grey.
	int thumbnailX = dialog.position.X + 220 + 8;
	// The thumbnail may come some ticks after opening, so each try ticks and draws again. Its
	// frame is looked for in the first and last of the 204 columns, at 0 and 203; 8 + 204 + 8
	// fills the 220 pixel half.
	EXPECT_TRUE(fake_service::WaitFor(
		[&] {
			Engine().Tick();
			Engine().Draw();
			return Pixel(thumbnailX, dialog.position.Y + 25) == 0xB4B4B4 &&
				Pixel(thumbnailX + 203, dialog.position.Y + 25) == 0xB4B4B4;
		},
		std::chrono::seconds(10)));
	Key(ESCAPE);

	ServerSaveActivity &form = OpenSaveNow(MakeSave(1234, "sandy", "Castle", true));
	EXPECT_EQ(form.size, ui::Point(200, 50));
	Engine().Draw();
	EXPECT_EQ(Pixel(form.position.X, form.position.Y + 25), WHITE);
	// Column 99 is where the divider of a 200 pixel wide window would be, 200 / 2 - 1.
	EXPECT_NE(Pixel(form.position.X + 99, form.position.Y + 40), WHITE);
	EXPECT_EQ(TopTexts(), "Saving to server...|");
	// Lets the background upload finish before the fixture is taken down.
	ASSERT_TRUE(WaitUntilClosed(&form));
}

TEST_F(ServerSaveDialogTest, TheSaveNowFormUploadsInTheBackgroundAndIgnoresKeys)
{
	Script(R"({"/Save.api": {"body": "OK 777", "delay": 1}})");
	ServerSaveActivity &form = OpenSaveNow(MakeSave(1234, "sandy", "Castle", true));
	// Neither key may act: Enter must not start a second upload and Escape must not close the
	// form.
	Key(RETURN);
	Key(ESCAPE);
	EXPECT_EQ(Engine().GetTopWindow(), &form);
	// Makes sure the request has reached the service, so the ticks below fall into the one second
	// delay.
	ASSERT_TRUE(WaitForRequests(1));
	// Ticks go on while the answer is held back.
	for (int tick = 0; tick < 5; ++tick)
	{
		Engine().Tick();
	}
	EXPECT_TRUE(results.empty());
	ASSERT_TRUE(WaitForResult(1));
	EXPECT_EQ(Engine().GetTopWindow(), screen);
	// The form keeps the save's own ID and does not take the 777 from the reply, unlike the full
	// dialog.
	EXPECT_EQ(results[0].GetID(), 1234);
	ASSERT_EQ(Uploads().size(), 1u);
	EXPECT_EQ(FormValue(Uploads()[0], "Name"), "Castle");
	// There is no publish box to ask, so the value follows the save's own published flag.
	EXPECT_EQ(FormValue(Uploads()[0], "Publish"), "Public");
	Json::Value record = UploadedAuthorship(Uploads()[0]);
	EXPECT_EQ(record["id"].asInt(), 1234);
	EXPECT_EQ(record["title"], "Castle");
	EXPECT_EQ(record["published"].asInt(), 1);
}

TEST_F(ServerSaveDialogTest, TheSaveNowFormShowsItsOwnFailureAlone)
{
	// The body alone would pass for success; the HTTP status has to win.
	Script(R"({"/Save.api": {"status": 500, "body": "OK 5"}})");
	ServerSaveActivity &form = OpenSaveNow(MakeSave(1234, "sandy", "Castle", true));
	ASSERT_TRUE(WaitUntilClosed(&form));
	ASSERT_NE(dynamic_cast<ErrorMessage *>(Engine().GetTopWindow()), nullptr);
	// The status text stands without the "Upload failed with error" line that the full dialog puts
	// before its reason.
	EXPECT_EQ(TopTexts(), "Error|HTTP Error 500: Internal Server Error|");
	EXPECT_TRUE(results.empty());
}
}

// The profile window against the loopback service: another user's profile read-only with its placeholders, one's
// own editable, Save only once the profile is there and only once, a saved profile closing silently, and the
// errors of a fetch and of a save shown before the window closes.
#include "OnlineScreenTest.h"
#include "GuiTestSupport.h"

#include "client/Client.h"
#include "gui/profile/ProfileActivity.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/ScrollPanel.h"
#include "gui/toolkit/Textbox.h"

class ProfileActivityTestAccess
{
public:
	static ui::ScrollPanel *Panel(ProfileActivity &window)
	{
		// Null until the profile has arrived, which is what TickUntilShown waits for.
		return window.scrollPanel;
	}
	static ui::Label *Location(ProfileActivity &window)
	{
		return window.location;
	}
	// Declared as a label in both kinds of profile; for one's own it is really a text box, and the
	// tests tell the two apart by a cast.
	static ui::Label *Biography(ProfileActivity &window)
	{
		return window.bio;
	}
	static ui::Button *Save(ProfileActivity &window)
	{
		return window.saveButton;
	}
};

namespace
{
using Access = ProfileActivityTestAccess;

constexpr int ESCAPE = 27;

// Builds the service's answer for a user. The texts are pasted in without escaping, so a quote or
// a backslash in them would break the JSON. The location is empty and the save counts are fixed,
// as the expected texts below rely on.
std::string Profile(const std::string &name, int age, const std::string &biography, const std::string &website)
{
	return R"({"User": {"ID": 9, "Age": )" + std::to_string(age) + R"(, "Username": ")" + name +
		R"(", "Biography": ")" + biography + R"(", "Location": "", "Website": ")" + website +
		R"(", "Saves": {"Count": 12, "AverageScore": 3, "HighestScore": 40}}})";
}

class ProfileWindowTest : public OnlineScreenTest
{
protected:
	void SetUp() override
	{
		OnlineScreenTest::SetUp();
		// The base class ends its setup by signing everybody out, so the user is signed in after
		// it. Being sandy is what makes the profile of that name one's own.
		User sandy(7, "sandy");
		sandy.SessionID = "sid";
		sandy.SessionKey = "key";
		Client::Instance().SetSignedInUser(sandy);
	}
	void TearDown() override
	{
		OnlineScreenTest::TearDown();
	}
	void ServeProfile(const std::string &name, const std::string &body)
	{
		// The route includes the query, so the answer is given for this name alone. The profile's
		// JSON travels as a string inside the script and is quoted for that.
		Script(R"({"/User.json?Name=)" + name + R"(": {"body": )" + Json::valueToQuotedString(body.c_str()) + "}}");
	}
	// Ticks until the profile has arrived; false after the deadline.
	bool TickUntilShown(ProfileActivity &window)
	{
		return fake_service::WaitFor(
			[&] {
				Engine().Tick();
				return Access::Panel(window) != nullptr;
			},
			std::chrono::seconds(10));
	}
	bool TickUntilClosed(ProfileActivity &window)
	{
		return fake_service::WaitFor(
			[&] {
				Engine().Tick();
				// Only the window's address is compared, so nothing is read from it after it has
				// closed itself. Any other window on top counts as closed too, but a blocking
				// error dialog has come and gone within the tick.
				return Engine().GetTopWindow() != &window;
			},
			std::chrono::seconds(10));
	}
	std::vector<std::string> PanelTexts(ProfileActivity &window)
	{
		std::vector<std::string> texts;
		ui::ScrollPanel *panel = Access::Panel(window);
		for (int index = 0; index < panel->GetChildCount(); ++index)
		{
			// The texts come in the order of the panel's children. Text boxes are labels as well,
			// so the editable fields of one's own profile are included.
			if (auto *label = dynamic_cast<ui::Label *>(panel->GetChild(index)))
			{
				texts.push_back(label->GetText().EncodeUtf8());
			}
		}
		return texts;
	}
	bool HasButton(ui::Window &window, const char *text)
	{
		auto matches = [text](ui::Component *component) {
			auto *button = dynamic_cast<ui::Button *>(component);
			return button && button->GetText().EncodeUtf8() == text;
		};
		for (int index = 0; index < window.GetComponentCount(); ++index)
		{
			if (matches(window.GetComponent(index)))
			{
				return true;
			}
		}
		// The cast is unchecked, so the window passed in must be a ProfileActivity, whatever the
		// parameter's type allows. Its panel is null while the profile is loading, and the loop
		// below then does nothing.
		ui::ScrollPanel *panel = Access::Panel(static_cast<ProfileActivity &>(window));
		for (int index = 0; panel && index < panel->GetChildCount(); ++index)
		{
			if (matches(panel->GetChild(index)))
			{
				return true;
			}
		}
		return false;
	}
	int ProfileSaves()
	{
		int count = 0;
		for (const Json::Value &request : Requests())
		{
			count += request["path"].asString() == "/Profile.json";
		}
		return count;
	}
	// The text of the dialog on top while a blocking one runs, then Escape.
	void AnswerErrorDialog(std::string &shown)
	{
		// The dialog blocks inside a tick and draws its frames from this queue, so both frames are
		// queued before the test ticks. The first does nothing and gives the dialog one frame on
		// the screen before the second reads it.
		frontEnd.QueueFrame({});
		// The text is written through a reference when the frame runs, so the caller's string has
		// to live until the window has closed.
		frontEnd.QueueFrame({ [&shown](ui::Engine &engine) {
			ui::Window *top = engine.GetTopWindow();
			for (int index = 0; index < top->GetComponentCount(); ++index)
			{
				if (auto *label = dynamic_cast<ui::Label *>(top->GetComponent(index)))
				{
					shown += label->GetText().EncodeUtf8() + "|";
				}
			}
			engine.onKeyPress(ESCAPE, 0, false, false, false, false);
		} });
	}

};

TEST_F(ProfileWindowTest, AnotherUsersProfileIsReadOnlyWithItsPlaceholders)
{
	// An age of 0 and empty texts stand for what the user has not given; each must show the
	// placeholder.
	ServeProfile("author", Profile("author", 0, "", ""));
	auto *window = new ProfileActivity("author");
	EXPECT_EQ(Engine().GetTopWindow(), window);
	ASSERT_TRUE(TickUntilShown(*window));
	const std::string notProvided = "\bgNot Provided";
	EXPECT_EQ(PanelTexts(*window), (std::vector<std::string>{ "author", "Age:", notProvided, "Location:", notProvided,
									   "Website:", notProvided, "Saves:", "Count:", "12", "Average Score:", "3",
									   "Highest Score:", "40", "Biography:", notProvided }));
	// Somebody else's biography is a plain label, so the cast to a text box gives null.
	EXPECT_EQ(dynamic_cast<ui::Textbox *>(Access::Biography(*window)), nullptr);
	EXPECT_FALSE(HasButton(*window, "Save"));
	EXPECT_FALSE(HasButton(*window, "Edit Avatar"));
	EXPECT_EQ(window->GetComponent(0)->size, ui::Point(236, 15));
	Engine().onKeyPress(ESCAPE, 0, false, false, false, false);
	EXPECT_EQ(Engine().GetTopWindow(), screen);
}

TEST_F(ProfileWindowTest, OnesOwnProfileIsEditableAndSavesOnceThenClosesSilently)
{
	ServeProfile("sandy", Profile("sandy", 17, "", ""));
	auto *window = new ProfileActivity("sandy");
	ui::Button *save = Access::Save(*window);
	ASSERT_NE(save, nullptr);
	// Pressed before the profile is there, Save must send nothing, or it would overwrite the
	// stored profile with empty fields.
	save->DoAction();
	ASSERT_TRUE(TickUntilShown(*window));
	EXPECT_EQ(ProfileSaves(), 0);
	std::vector<std::string> texts = PanelTexts(*window);
	// The panel's texts run name, "Age:", age, "Location:", location, "Website:", website, so 2 is
	// the age and 6 the website.
	EXPECT_EQ(texts[2], "17");
	EXPECT_EQ(texts[6], "\bgNot Provided");
	auto *biography = dynamic_cast<ui::Textbox *>(Access::Biography(*window));
	ASSERT_NE(biography, nullptr);
	// The box is empty instead of holding the placeholder, which would otherwise be saved as the
	// biography.
	EXPECT_EQ(biography->GetText(), "");
	EXPECT_TRUE(HasButton(*window, "Edit Avatar"));

	// The delay keeps the first save running while Save is pressed a second time, so the second
	// press meets a request under way.
	Script(R"({"/Profile.json": {"body": "{\"Status\": 1}", "delay": 0.2}})");
	Access::Location(*window)->SetText("Lisbon");
	save->DoAction();
	save->DoAction();
	EXPECT_EQ(save->GetText(), "Saving...");
	EXPECT_FALSE(save->enabled);
	ASSERT_TRUE(TickUntilClosed(*window));
	EXPECT_EQ(Engine().GetTopWindow(), screen);
	ASSERT_EQ(ProfileSaves(), 1);
	std::string fields;
	for (const Json::Value &request : Requests())
	{
		if (request["path"] != "/Profile.json")
		{
			continue;
		}
		EXPECT_EQ(request["method"], "POST");
		for (const Json::Value &part : request["form"])
		{
			fields += part["name"].asString() + "=" + part["value"].asString() + ";";
		}
	}
	// An empty biography is sent all the same, while the age and the website, which can't be
	// edited here, are left out.
	EXPECT_EQ(fields, "Biography=;Location=Lisbon;");
}

TEST_F(ProfileWindowTest, AFailedFetchIsShownThenTheWindowCloses)
{
	// The star answers whatever path the window asks for, so its first fetch already fails.
	Script(R"({"*": {"status": 404}})");
	auto *window = new ProfileActivity("nobody");
	std::string shown;
	// Queued before the first tick, because the fetch's failure opens the dialog from within one.
	AnswerErrorDialog(shown);
	ASSERT_TRUE(TickUntilClosed(*window));
	// Just the beginning is compared; the reason that follows comes from the failed request.
	EXPECT_NE(shown.find("Error|Could not load user info: "), std::string::npos) << shown;
	Engine().Tick();
	EXPECT_EQ(Engine().GetTopWindow(), screen);
}

TEST_F(ProfileWindowTest, ARefusedSaveIsShownThenTheWindowCloses)
{
	ServeProfile("sandy", Profile("sandy", 17, "Hi", "example.org"));
	auto *window = new ProfileActivity("sandy");
	ASSERT_TRUE(TickUntilShown(*window));
	// The profile is already loaded, so the refusal meets the save alone. The HTTP status is not
	// an error: the Status of 0 marks the failure, and the Error text goes into the dialog.
	Script(R"({"/Profile.json": {"body": "{\"Status\": 0, \"Error\": \"Too long\"}"}})");
	Access::Save(*window)->DoAction();
	std::string shown;
	AnswerErrorDialog(shown);
	ASSERT_TRUE(TickUntilClosed(*window));
	EXPECT_NE(shown.find("Error|Could not save user info: Too long"), std::string::npos) << shown;
}
}

// The sign-in screen against the loopback service: the e-mail hint that sends nothing, signing in by button and
// by Return, failures that keep the window at the latest message's height, Tab between the boxes, signing out,
// and Escape that changes nobody's user.
#include "OnlineScreenTest.h"
#include "GuiTestSupport.h"

#include "client/Client.h"
#include "gui/login/LoginController.h"
#include "gui/login/LoginView.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Textbox.h"

#include <filesystem>
#include <fstream>
#include <iterator>

// The tests reach the view's fields through this class. It stands outside the unnamed namespace
// because a class inside would be a distinct type that a friend declaration in a header could not
// name.
class LoginViewTestAccess
{
public:
	static ui::Textbox *UserName(LoginView &view)
	{
		return view.usernameField;
	}
	static ui::Textbox *Password(LoginView &view)
	{
		return view.passwordField;
	}
	static ui::Label *Status(LoginView &view)
	{
		return view.infoLabel;
	}
};

namespace
{
using Access = LoginViewTestAccess;

constexpr int RETURN = 13;
constexpr int ESCAPE = 27;
constexpr int TAB = 9;
// The service's answer to a sign-in that succeeds. It is JSON text which the scripts below put
// inside another JSON document as a string, so it goes through valueToQuotedString to have its
// quotes escaped.
const char *const SIGNED_IN = R"({"UserID": 42, "SessionID": "sid", "SessionKey": "key", "Elevation": "None"})";

class LoginScreenTest : public OnlineScreenTest
{
protected:
	void SetUp() override
	{
		OnlineScreenTest::SetUp();
	}
	void TearDown() override
	{
		// The controller is deleted while the engine that shows its window still exists; the base
		// class resets the engine afterwards. A test that opened nothing leaves null here, which
		// delete accepts.
		delete controller;
		OnlineScreenTest::TearDown();
	}

	LoginView &Open(std::function<void()> onDone = nullptr)
	{
		// The pointer is overwritten without deleting what it held, so a test that opens a second
		// window deletes the first controller before it calls this again.
		controller = new LoginController(std::move(onDone));
		Engine().ShowWindow(controller->GetView());
		Engine().Tick();
		return *static_cast<LoginView *>(controller->GetView());
	}
	void Type(const String &text)
	{
		Engine().onTextInput(text);
	}
	void Key(int key)
	{
		Engine().onKeyPress(key, 0, false, false, false, false);
	}
	// Ticks until the window has eased to its target height.
	int SettledHeight(LoginView &view)
	{
		// A fixed hundred ticks, with no check that the movement has ended: an animation that
		// needed more would give a height still on its way.
		for (int tick = 0; tick < 100; ++tick)
		{
			Engine().Tick();
		}
		return view.size.Y;
	}
	int LoginRequests()
	{
		int count = 0;
		for (const Json::Value &request : Requests())
		{
			// The comparison is on the start of the path, so requests with a query after the name
			// count too. Each match adds 1.
			count += request["path"].asString().rfind("/Login.json", 0) == 0;
		}
		return count;
	}

	LoginController *controller = nullptr;
};

TEST_F(LoginScreenTest, AnEmailAddressGetsTheHintAndSendsNothing)
{
	LoginView &view = Open();
	Type("sandy@example.org");
	Key(RETURN);
	const String hint = Access::Status(view)->GetText();
	EXPECT_NE(hint.find(String("not your email")), String::npos) << hint.EncodeUtf8();
	// The link in the hint is built from the address of the service in use, here the loopback one.
	EXPECT_NE(hint.find(String::Build(ByteString(Address()).DecodeUtf8(true), "/Register.html")), String::npos);
	EXPECT_TRUE(Access::Status(view)->visible);
	// The window grows to fit the message: 87 above it and 2 below, so a message 20 high gives
	// 109.
	EXPECT_EQ(SettledHeight(view), 87 + Access::Status(view)->size.Y + 2);
	EXPECT_EQ(Engine().GetTopWindow(), &view);
	EXPECT_EQ(LoginRequests(), 0);
	EXPECT_FALSE(controller->HasExited);
}

TEST_F(LoginScreenTest, ASuccessfulSignInClosesTheWindowAndSignsTheUserIn)
{
	Script(std::string(R"({"/Login.json": {"status": 200, "body": )") + Json::valueToQuotedString(SIGNED_IN) + "}}");
	int done = 0;
	LoginView &view = Open([&] { ++done; });
	Type("sandy");
	Key(TAB);
	EXPECT_TRUE(view.IsFocused(Access::Password(view)));
	Type("secret pw");
	Key(RETURN);
	// No tick stands between Return and these checks, so the request, the sign-in and the closing
	// have all happened inside the key press.
	EXPECT_EQ(Engine().GetTopWindow(), screen);
	EXPECT_TRUE(controller->HasExited);
	EXPECT_EQ(done, 1);
	User user = Client::Instance().GetSignedInUser();
	EXPECT_EQ(user.UserID, 42);
	EXPECT_EQ(user.Username, "sandy");
	EXPECT_EQ(user.SessionID, "sid");
	ASSERT_EQ(LoginRequests(), 1);
	// The password travels only as its digest, and no file the client wrote holds it.
	EXPECT_EQ(ReadTextFile(log).find("secret pw"), std::string::npos);
	for (const auto &entry : std::filesystem::recursive_directory_iterator(folder.path))
	{
		// The service's log lies in the same folder and has just been searched, so it is left out
		// here.
		if (entry.is_regular_file() && entry.path() != log)
		{
			EXPECT_EQ(ReadTextFile(entry.path()).find("secret pw"), std::string::npos) << entry.path();
		}
	}
}

TEST_F(LoginScreenTest, FailuresKeepTheWindowAtTheLatestMessageAndASecondTryCanSucceed)
{
	// The body is a string holding JSON, hence the escaped quotes. The HTTP status is 200, so the
	// failure is told by the Status of 0 inside the body alone.
	Script(R"({"/Login.json": {"status": 200, "body": "{\"Status\": 0, \"Error\": \"Wrong password\"}"}})");
	LoginView &view = Open();
	Type("sandy");
	Key(RETURN);
	EXPECT_EQ(Access::Status(view)->GetText(), "Wrong password");
	int afterOne = SettledHeight(view);
	EXPECT_EQ(afterOne, 87 + Access::Status(view)->size.Y + 2);
	Key(RETURN);
	// The height is worked out from the latest message and not added to the last one, so the same
	// failure twice leaves the window as it was.
	EXPECT_EQ(SettledHeight(view), afterOne);
	EXPECT_EQ(LoginRequests(), 2);
	EXPECT_EQ(Client::Instance().GetSignedInUser().UserID, 0);

	// The service changes its answer while the window stays open. Nothing is typed again: the
	// boxes still hold what the failed tries sent.
	Script(std::string(R"({"/Login.json": {"status": 200, "body": )") + Json::valueToQuotedString(SIGNED_IN) + "}}");
	Key(RETURN);
	EXPECT_TRUE(controller->HasExited);
	EXPECT_EQ(Client::Instance().GetSignedInUser().UserID, 42);
}

TEST_F(LoginScreenTest, AnEmptyPasswordStillAsksTheService)
{
	// A server error without a body or message of its own must still leave some text in the
	// window.
	Script(R"({"/Login.json": {"status": 500}})");
	LoginView &view = Open();
	Type("sandy");
	Key(RETURN);
	EXPECT_EQ(LoginRequests(), 1);
	EXPECT_FALSE(Access::Status(view)->GetText().empty());
	EXPECT_FALSE(controller->HasExited);
}

TEST_F(LoginScreenTest, TabMovesBetweenTheTwoBoxesOnly)
{
	LoginView &view = Open();
	EXPECT_TRUE(view.IsFocused(Access::UserName(view)));
	Key(TAB);
	EXPECT_TRUE(view.IsFocused(Access::Password(view)));
	Key(TAB);
	EXPECT_TRUE(view.IsFocused(Access::UserName(view)));
	// The third argument marks a repeat, as when Tab is held down; the focus must not move on for
	// it.
	Engine().onKeyPress(TAB, 0, true, false, false, false);
	EXPECT_TRUE(view.IsFocused(Access::UserName(view)));
}

TEST_F(LoginScreenTest, SignOutSignsOutAndEscapeKeepsTheUser)
{
	User sandy(42, "sandy");
	sandy.SessionID = "sid";
	// The user is put in place directly, without a request, so the window opens as it does for
	// somebody already signed in.
	Client::Instance().SetSignedInUser(sandy);
	LoginView &view = Open();
	EXPECT_EQ(Access::UserName(view)->GetText(), "sandy");
	Key(ESCAPE);
	EXPECT_EQ(Engine().GetTopWindow(), screen);
	// Escape closes the window without marking the controller as exited, which sets it apart from
	// a sign-in or sign-out.
	EXPECT_FALSE(controller->HasExited);
	EXPECT_EQ(Client::Instance().GetSignedInUser().UserID, 42);
	delete controller;
	// Open does not delete the old controller, and a pointer left behind here would be deleted a
	// second time by TearDown if Open failed.
	controller = nullptr;

	LoginView &again = Open();
	// The point is taken from the window's lower left corner, where the sign-out button is, so it
	// holds for whatever height the window has.
	Engine().onMouseMove(again.position.X + 20, again.position.Y + again.size.Y - 8);
	Engine().onMouseDown(again.position.X + 20, again.position.Y + again.size.Y - 8, 1);
	Engine().onMouseUp(again.position.X + 20, again.position.Y + again.size.Y - 8, 1);
	EXPECT_TRUE(controller->HasExited);
	EXPECT_EQ(Client::Instance().GetSignedInUser().UserID, 0);
	EXPECT_EQ(Engine().GetTopWindow(), screen);
}
}

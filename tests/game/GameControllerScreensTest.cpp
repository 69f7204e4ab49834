// The child screens' lifetimes, the frame's first-run work, the interpreter base, and the checks the controller
// makes before it opens a screen.
#include "GameTestSupport.h"

#include "client/SaveInfo.h"
#include "gui/ChildScreen.h"
#include "gui/game/Notification.h"
#include "gui/game/Tool.h"
#include "gui/game/Menu.h"
#include "gui/save/ServerSaveActivity.h"
#include "scripting/CommandInterface.h"
#include "scripting/Event.h"

// Reaches the controller's child-screen fields.
class GameControllerTestAccess
{
public:
	// In declaration order: preview, search, render options, login, console, tags, stamps, options.
	static std::vector<ChildScreen **> Screens(GameController &controller)
	{
		// These are the addresses of the fields, not their values, so a test can plant a screen in
		// a field and also see what the controller puts there later.
		return { &controller.previewScreen, &controller.searchScreen, &controller.renderOptionsScreen,
			&controller.loginScreen, &controller.consoleScreen, &controller.tagsScreen, &controller.stampsScreen,
			&controller.optionsScreen };
	}
	static void HoldPreview(GameController &controller, ChildScreen *preview)
	{
		controller.HoldPreview(preview);
	}
};

namespace
{
// The order must match Screens(), because GiveScreens pairs the two lists by index.
const char *const SCREEN_NAMES[] = { "preview", "search", "render", "login", "console", "tags", "stamps", "options" };

// A screen without a window that appends its name to a shared list when it is deleted. The list
// then shows which screens went and in what order; a name appearing twice would betray a double
// deletion.
class ProbeScreen : public ChildScreen
{
public:
	// Inside the initialisers, name means the parameter, so the move takes from the argument. The
	// list is held by reference and must outlive the probe.
	ProbeScreen(std::string name, std::vector<std::string> &deleted) : name(std::move(name)), deleted(deleted)
	{
	}
	~ProbeScreen() override
	{
		deleted.push_back(name);
	}
	ui::Window *GetView() const override
	{
		return nullptr;
	}

private:
	std::string name;
	std::vector<std::string> &deleted;
};

class ControllerScreensTest : public ControllerTest
{
protected:
	// Fills the controller's eight fields and passes ownership to it. Whatever a field held before
	// is overwritten without being deleted, so call this while the fields are still empty.
	void GiveScreens(bool exited)
	{
		std::vector<ChildScreen **> screens = GameControllerTestAccess::Screens(*controller);
		for (size_t index = 0; index < screens.size(); index++)
		{
			*screens[index] = new ProbeScreen(SCREEN_NAMES[index], deleted);
			(*screens[index])->HasExited = exited;
		}
	}
	// The controller lives in the base fixture, whose members are destroyed after this one. Tests
	// that plant probes therefore reset the controller themselves, while the list is still there
	// to be written to.
	std::vector<std::string> deleted;
};

TEST_F(ControllerScreensTest, TheDestructorDeletesEveryScreenInItsOrder)
{
	GiveScreens(false);
	// None of the screens has exited, so a frame must leave them alone.
	controller->Update();
	EXPECT_TRUE(deleted.empty());
	controller.reset();
	EXPECT_EQ(deleted, (std::vector<std::string>{ "search", "render", "login", "tags", "console", "preview", "stamps",
						   "options" }));
}

TEST_F(ControllerScreensTest, UpdateDeletesFiveExitedScreens)
{
	GiveScreens(true);
	controller->Update();
	// Tags, console and options have exited as well but are not collected here; they wait for the
	// destructor.
	EXPECT_EQ(deleted, (std::vector<std::string>{ "render", "search", "preview", "login", "stamps" }));
	deleted.clear();
	// A second frame finds the five fields emptied. A pointer left behind would be deleted again.
	controller->Update();
	EXPECT_TRUE(deleted.empty());
	controller.reset();
	EXPECT_EQ(deleted, (std::vector<std::string>{ "tags", "console", "options" }));
}

TEST_F(ControllerScreensTest, AReplacedPreviewIsDeletedOnceItHasExited)
{
	auto *first = new ProbeScreen("first", deleted);
	auto *second = new ProbeScreen("second", deleted);
	auto *third = new ProbeScreen("third", deleted);
	GameControllerTestAccess::HoldPreview(*controller, first);
	// Holding a new preview does not delete the previous one, whose window may still be in use; it
	// is set aside until it exits.
	GameControllerTestAccess::HoldPreview(*controller, second);
	GameControllerTestAccess::HoldPreview(*controller, third);
	controller->Update();
	EXPECT_TRUE(deleted.empty());
	second->HasExited = true;
	controller->Update();
	EXPECT_EQ(deleted, std::vector<std::string>{ "second" });
	controller.reset();
	// The destructor takes the current preview, third, before first, which was set aside and had
	// not exited.
	EXPECT_EQ(deleted, (std::vector<std::string>{ "second", "third", "first" }));
}

TEST_F(ControllerScreensTest, TheEngineRunsTheGameFrame)
{
	int frames = Sim().frameCount;
	ui::Engine::Instance().Tick();
	EXPECT_GT(Sim().frameCount, frames);
	// Without a preferences file this is the first run: the first frame offers the desktop integration.
	ui::Engine::Instance().Draw();
	ASSERT_TRUE(Client::Instance().IsFirstRun());
	EXPECT_NE(TopWindowText().find("Install Quarzel"), std::string::npos);
	DismissTopWindow();
	// After the dialog is dismissed, the next frame must not offer the integration again, so the
	// game view is back on top.
	ui::Engine::Instance().Draw();
	EXPECT_EQ(ui::Engine::Instance().GetTopWindow(), controller->GetView());
	controller->Exit();
	EXPECT_EQ(ui::Engine::Instance().GetTopWindow(), nullptr);
}

TEST_F(ControllerScreensTest, OpeningChecksWhatItNeeds)
{
	controller->OpenTags();
	EXPECT_NE(TopWindowText().find("No save open"), std::string::npos);
	DismissTopWindow();
	controller->OpenSaveWindow();
	EXPECT_NE(TopWindowText().find("You need to login to upload saves."), std::string::npos);
	DismissTopWindow();
	controller->SaveAsCurrent();
	EXPECT_NE(TopWindowText().find("You need to login to upload saves."), std::string::npos);
	DismissTopWindow();
	// A save with id 0 is not on the server, so the tags screen treats it like having no save at
	// all.
	SaveInfo save(0, 0, 0, 0, 0, "someone", "Title");
	Model().SetSave(&save, false);
	controller->OpenTags();
	EXPECT_NE(TopWindowText().find("No save open"), std::string::npos);
	DismissTopWindow();
}

// Only the author's own online save is re-uploaded at once; anything else opens the full upload dialog.
TEST_F(ControllerScreensTest, UploadsOpenTheFullDialogUnlessTheSaveIsTheUsersOwn)
{
	User user(7, "sandy");
	Client::Instance().SetSignedInUser(user);
	Model().SetUser(user);
	controller->OpenSaveWindow();
	auto *dialog = dynamic_cast<ServerSaveActivity *>(ui::Engine::Instance().GetTopWindow());
	ASSERT_NE(dialog, nullptr);
	EXPECT_EQ(dialog->size, ui::Point(440, 200));
	EXPECT_NE(TopWindowText().find("Upload new simulation:"), std::string::npos);
	DismissTopWindow();
	// The id is that of an online save, but its author is rocky while sandy is signed in, so
	// saving as current must ask through the full dialog.
	SaveInfo save(1234, 0, 0, 0, 0, "rocky", "Title");
	Model().SetSave(&save, false);
	controller->SaveAsCurrent();
	dialog = dynamic_cast<ServerSaveActivity *>(ui::Engine::Instance().GetTopWindow());
	ASSERT_NE(dialog, nullptr);
	EXPECT_EQ(dialog->size, ui::Point(440, 200));
	DismissTopWindow();
	// The client is a single shared instance, so the user is signed out again to keep later tests
	// from starting signed in.
	Client::Instance().SetSignedInUser(User());
}

// Signed out, the profile button opens the sign-in screen too; a screen dismissed with Escape never exits, and the
// next one replaces it.
TEST_F(ControllerScreensTest, SignInScreensReplaceADismissedOne)
{
	// Index 3 is the login field. Since this points at the field itself, *login follows the
	// controller when it replaces the screen.
	ChildScreen **login = GameControllerTestAccess::Screens(*controller)[3];
	controller->OpenLogin();
	ASSERT_NE(*login, nullptr);
	ui::Window *first = (*login)->GetView();
	EXPECT_EQ(ui::Engine::Instance().GetTopWindow(), first);
	ui::Engine::Instance().Tick();
	// 27 is Escape. It closes the window but leaves HasExited false, so Update will not collect
	// the screen and OpenProfile has to replace it.
	ui::Engine::Instance().onKeyPress(27, 0, false, false, false, false);
	EXPECT_NE(ui::Engine::Instance().GetTopWindow(), first);
	EXPECT_FALSE((*login)->HasExited);
	controller->OpenProfile();
	ASSERT_NE(*login, nullptr);
	EXPECT_EQ(ui::Engine::Instance().GetTopWindow(), (*login)->GetView());
	ui::Engine::Instance().Tick();
	ui::Engine::Instance().onKeyPress(27, 0, false, false, false, false);
	EXPECT_EQ(ui::Engine::Instance().GetTopWindow(), controller->GetView());
}

TEST_F(ControllerScreensTest, AnUploadBecomesTheCurrentSaveWithTheUsersVote)
{
	SaveInfo uploaded(321, 0, 0, 0, 0, "me", "Mine");
	controller->SaveUploaded(&uploaded, true);
	ASSERT_NE(Model().GetSave(), nullptr);
	EXPECT_EQ(Model().GetSave()->GetID(), 321);
	// The upload starts with no votes, and the uploader's own vote is added: 0 becomes 1 both in
	// the vote and in the count.
	EXPECT_EQ(Model().GetSave()->GetVote(), 1);
	EXPECT_EQ(Model().GetSave()->GetVotesUp(), 1);
}

TEST_F(ControllerScreensTest, UpdateOffersBecomeNotifications)
{
	controller->NotifyUpdateAvailable(&Client::Instance());
	ASSERT_EQ(Model().GetNotifications().size(), 1u);
	EXPECT_EQ(Model().GetNotifications()[0]->Message, String("A new version is available - click here to update"));
	// Runs what a click on the notification would run.
	Model().GetNotifications()[0]->Action();
	std::string text = TopWindowText();
	EXPECT_NE(text.find("Run Updater"), std::string::npos);
	// The test supplies no update details, so the new version reads as zeros and the changelog
	// section is left out.
	EXPECT_NE(text.find("Current version:\n Mod version 9\nNew version:\n 0.0 Stable, Build 0"), std::string::npos);
	EXPECT_EQ(text.find("Changelog"), std::string::npos);
	DismissTopWindow();
}

TEST_F(ControllerScreensTest, ElementSearchOffersEveryMenuThenTheExtraTools)
{
	std::vector<Tool *> tools = controller->ElementSearchTools();
	size_t inMenus = 0;
	for (Menu *menu : Model().GetMenuList())
	{
		inMenus += menu->GetToolList().size();
	}
	// Nothing is dropped or merged: the list is as long as the menus' tools and the extra tools
	// together, and it begins with the first menu's first tool.
	EXPECT_EQ(tools.size(), inMenus + Model().GetExtraElementTools().size());
	EXPECT_EQ(tools.front(), Model().GetMenuList()[0]->GetToolList().front());
}

TEST_F(ControllerScreensTest, SignInChangesReachTheModel)
{
	User user(42, "someone");
	user.SessionID = "session";
	Client::Instance().SetSignedInUser(user);
	// The notification is called directly; it must carry both the user's id and the session over
	// to the model.
	controller->NotifyAuthUserChanged(&Client::Instance());
	EXPECT_EQ(Model().GetUser().UserID, 42);
	EXPECT_EQ(Model().GetUser().SessionID, "session");
	Client::Instance().SetSignedInUser(User());
}

TEST(CommandInterfaceTest, TheBaseRunsNoCommandAndCancelsNoEvent)
{
	CommandInterface interpreter(nullptr, nullptr);
	EXPECT_EQ(interpreter.Command("anything"), -1);
	EXPECT_EQ(interpreter.GetLastError(), String("No interpreter"));
	EXPECT_EQ(interpreter.FormatCommand("\x0Fline"), String("\x0Fline"));
	KeyEvent key(1, 2, false, true, false, false);
	// True lets the event go on, so without an interpreter no key press or closing is blocked.
	EXPECT_TRUE(interpreter.HandleEvent(int(EventType::keypress), key));
	CloseEvent close;
	EXPECT_TRUE(interpreter.HandleEvent(int(EventType::close), close));
	EXPECT_EQ(close.PushToStack(nullptr), 0);
}

TEST(CommandInterfaceTest, ParticleFieldsAreFoundByTheirExactNames)
{
	struct Case
	{
		const char *name;
		bool found;
		size_t offset;
		CommandInterface::FieldKind kind;
	};
	// Both spellings of the colour lead to the same offset. The match is case sensitive, so "Type"
	// fails where "type" succeeds.
	const Case cases[] = {
		{ "type", true, offsetof(Particle, type), CommandInterface::ElementType },
		{ "temp", true, offsetof(Particle, temp), CommandInterface::Float },
		{ "tmp2", true, offsetof(Particle, tmp2), CommandInterface::Integer },
		{ "dcolour", true, offsetof(Particle, dcolour), CommandInterface::Integer },
		{ "dcolor", true, offsetof(Particle, dcolour), CommandInterface::Integer },
		{ "flags", false, 0, CommandInterface::Float },
		{ "Type", false, 0, CommandInterface::Float },
		{ "", false, 0, CommandInterface::Float },
	};
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		// A failed lookup must leave kind untouched, which is why the cases without a field expect
		// this preset Float.
		CommandInterface::FieldKind kind = CommandInterface::Float;
		std::optional<size_t> offset = CommandInterface::FindParticleField(testCase.name, kind);
		ASSERT_EQ(offset.has_value(), testCase.found);
		EXPECT_EQ(kind, testCase.kind);
		if (offset)
		{
			EXPECT_EQ(*offset, testCase.offset);
		}
	}
}

TEST_F(ControllerScreensTest, InterpreterLinesGoToTheLog)
{
	// The capture has to start before the first line is logged. Both lines reach the log, newest
	// first, but only the error is printed.
	testing::internal::CaptureStdout();
	controller->GetInterpreter()->Log(CommandInterface::Note, "quiet");
	controller->GetInterpreter()->Log(CommandInterface::Error, "loud");
	std::string output = testing::internal::GetCapturedStdout();
	EXPECT_EQ(output, "loud\n");
	EXPECT_EQ(Model().GetLog().front(), String("loud"));
	EXPECT_EQ(Model().GetLog()[1], String("quiet"));
}
}

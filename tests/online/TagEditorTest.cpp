// The tag editor against the loopback service: rows and who may delete them, the length check that sends
// nothing, adding and removing with the service's new list, refusals shown in their dialogs, Enter without
// repeats, and closing.
#include "OnlineScreenTest.h"
#include "GuiTestSupport.h"

#include "client/Client.h"
#include "client/SaveInfo.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/tags/TagsController.h"
#include "gui/tags/TagsView.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Textbox.h"

// Works the tag editor by clicks and keys and compares its rows, the save's tags and the requests
// that reached the service. A test signs a user in, scripts replies, calls Open, acts on the
// window, and reads the view's inner components through this accessor, which stands outside the
// unnamed namespace because a class inside one could not be named by other files. The fixture owns
// the controller and the save it edits, so both can be inspected after the window has closed.
// Replies carry the complete new tag list, which replaces the rows and the save's tags.
class TagsViewTestAccess
{
public:
	static const std::vector<ui::Component *> &Rows(TagsView &view)
	{
		return view.tags;
	}
	static ui::Textbox *Input(TagsView &view)
	{
		return view.tagInput;
	}
	static ui::Button *Add(TagsView &view)
	{
		return view.addButton;
	}
};

namespace
{
using Access = TagsViewTestAccess;

constexpr int RETURN = 13;
constexpr int ESCAPE = 27;

class TagEditorTest : public OnlineScreenTest
{
protected:
	void SetUp() override
	{
		OnlineScreenTest::SetUp();
		save.SetTags({ "fire", "logic", "water" });
	}
	void TearDown() override
	{
		// May be null, as the viewer test deletes its controllers itself; deleting null does
		// nothing.
		delete controller;
		OnlineScreenTest::TearDown();
	}
	// The session key goes into the edit requests as Key=key, and the elevation decides who
	// besides the author may delete.
	static void SignIn(const char *name, User::Elevation elevation)
	{
		User user(7, name);
		user.SessionID = "sid";
		user.SessionKey = "key";
		user.UserElevation = elevation;
		Client::Instance().SetSignedInUser(user);
	}

	TagsView &Open()
	{
		// The controller gets a pointer to the fixture's save, so a change of tags shows up there.
		// Open overwrites the member, so a test that opens more than once deletes the former
		// controller first.
		controller = new TagsController([this] { ++done; }, &save);
		Engine().ShowWindow(controller->GetView());
		Engine().Tick();
		return *static_cast<TagsView *>(controller->GetView());
	}
	void ClickAt(ui::Window &window, const ui::Component &component)
	{
		// The middle of the component in screen coordinates. A delete button at (15, 69) of size
		// 11 by 12 is hit at (20, 75) from the window's corner.
		int x = window.position.X + component.position.X + component.size.X / 2;
		int y = window.position.Y + component.position.Y + component.size.Y / 2;
		Engine().onMouseMove(x, y);
		Engine().onMouseDown(x, y, 1);
		Engine().onMouseUp(x, y, 1);
	}
	void Type(TagsView &view, const String &text)
	{
		// The click gives the input the focus; without it the text might go elsewhere.
		ClickAt(view, *Access::Input(view));
		Engine().onTextInput(text);
	}
	std::vector<std::string> Labels(TagsView &view)
	{
		std::vector<std::string> labels;
		for (ui::Component *row : Access::Rows(view))
		{
			if (auto *label = dynamic_cast<ui::Label *>(row))
			{
				// Text and height in one string let a single comparison check the order and the
				// layout, as in "logic@51".
				labels.push_back(label->GetText().EncodeUtf8() + "@" + std::to_string(label->position.Y));
			}
		}
		return labels;
	}
	// The row list mixes labels and buttons. The buttons come out in row order, so index 1 belongs
	// to the second tag.
	std::vector<ui::Button *> DeleteButtons(TagsView &view)
	{
		std::vector<ui::Button *> buttons;
		for (ui::Component *row : Access::Rows(view))
		{
			if (auto *button = dynamic_cast<ui::Button *>(row))
			{
				buttons.push_back(button);
			}
		}
		return buttons;
	}
	// Takes the whole request log without a filter, so an empty result means that nothing at all
	// was sent.
	std::vector<std::string> EditRequests()
	{
		std::vector<std::string> paths;
		for (const Json::Value &request : Requests())
		{
			paths.push_back(request["path"].asString());
		}
		return paths;
	}
	// The engine takes input again one tick after a window came or went.
	void Dismiss()
	{
		Engine().Tick();
		Engine().onKeyPress(ESCAPE, 0, false, false, false, false);
		Engine().Tick();
	}
	std::string TopDialogText()
	{
		std::string text;
		ui::Window *top = Engine().GetTopWindow();
		for (int index = 0; top && index < top->GetComponentCount(); ++index)
		{
			if (auto *label = dynamic_cast<ui::Label *>(top->GetComponent(index)))
			{
				// Direct labels only, each followed by a bar. The tests search in this text, so
				// further labels do no harm.
				text += label->GetText().EncodeUtf8() + "|";
			}
		}
		return text;
	}

	TagsController *controller = nullptr;
	// The ID appears in the expected request paths, and the author's name decides which viewer
	// owns the save.
	SaveInfo save{ 1234, 0, 0, 0, 0, "author", "A save" };
	int done = 0;
};

TEST_F(TagEditorTest, RowsAndWhoMayDeleteThem)
{
	struct Viewer
	{
		const char *name;
		bool signedIn;
		const char *userName;
		User::Elevation elevation;
		bool deletes;
	};
	// Deleting takes either being the author or a raised elevation; sandy appears with and without
	// one to separate the two.
	const Viewer viewers[] = {
		{ "signed out", false, "", User::ElevationNone, false },
		{ "the author", true, "author", User::ElevationNone, true },
		{ "another user", true, "sandy", User::ElevationNone, false },
		{ "an administrator", true, "sandy", User::ElevationAdmin, true },
		{ "a moderator", true, "sandy", User::ElevationModerator, true },
	};
	for (const Viewer &viewer : viewers)
	{
		SCOPED_TRACE(viewer.name);
		// Signs the previous viewer out, which the signed-out row depends on whatever the order of
		// the rows.
		Client::Instance().SetSignedInUser(User());
		if (viewer.signedIn)
		{
			SignIn(viewer.userName, viewer.elevation);
		}
		TagsView &view = Open();
		// Rows are 16 pixels apart from 35 down: 35, 51, 67. The buttons below start two pixels
		// lower, at 37, 53 and 69.
		EXPECT_EQ(Labels(view), (std::vector<std::string>{ "fire@35", "logic@51", "water@67" }));
		std::vector<ui::Button *> buttons = DeleteButtons(view);
		ASSERT_EQ(buttons.size(), viewer.deletes ? 3u : 0u);
		for (size_t row = 0; row < buttons.size(); ++row)
		{
			EXPECT_EQ(buttons[row]->position, ui::Point(15, 37 + 16 * int(row)));
			EXPECT_EQ(buttons[row]->size, ui::Point(11, 12));
		}
		// Adding needs only a signed-in user, so another user may add without being able to
		// delete.
		EXPECT_EQ(Access::Add(view)->enabled, viewer.signedIn);
		delete controller;
		// Keeps TearDown from deleting the same controller again.
		controller = nullptr;
	}
}

TEST_F(TagEditorTest, AddingChecksTheLengthThenTakesTheServicesList)
{
	SignIn("author", User::ElevationNone);
	Script(R"({"/Browse/EditTag.json?Op=add&ID=1234&Tag=abcd&Key=key": {"body": "{\"Tags\": [\"abcd\", \"fire\"]}"}})");
	TagsView &view = Open();
	// Three letters, one below the minimum, so the editor must refuse by itself without asking the
	// service.
	Type(view, "abc");
	Engine().onKeyPress(RETURN, 0, false, false, false, false);
	EXPECT_NE(TopDialogText().find("Tag not long enough|Must be at least 4 letters"), std::string::npos);
	EXPECT_TRUE(EditRequests().empty());
	Dismiss();
	ASSERT_EQ(Engine().GetTopWindow(), &view);
	EXPECT_EQ(Access::Input(view)->GetText(), "abc");

	// The input keeps its text and its focus after the error, so one letter makes "abcd", exactly
	// the minimum of four.
	Engine().onTextInput("d");
	Engine().onKeyPress(RETURN, 0, false, false, false, false);
	// The same key marked as a repeat, as when Enter is held down. It must not send a second
	// request.
	Engine().onKeyPress(RETURN, 0, true, false, false, false);
	EXPECT_EQ(EditRequests(), (std::vector<std::string>{ "/Browse/EditTag.json?Op=add&ID=1234&Tag=abcd&Key=key" }));
	// The reply does not name logic and water, so they vanish: the service's list replaces the old
	// one and is not merged with it.
	EXPECT_EQ(Labels(view), (std::vector<std::string>{ "abcd@35", "fire@51" }));
	EXPECT_EQ(save.GetTags(), (std::list<ByteString>{ "abcd", "fire" }));
	EXPECT_EQ(Access::Input(view)->GetText(), "");
}

TEST_F(TagEditorTest, RefusalsShowTheirDialogsAndChangeNothing)
{
	SignIn("author", User::ElevationNone);
	// The star answers whatever path is asked, so adding and removing are both refused.
	Script(R"({"*": {"status": 403}})");
	TagsView &view = Open();
	Type(view, "sparks");
	ClickAt(view, *Access::Add(view));
	EXPECT_NE(TopDialogText().find("Could not add tag|"), std::string::npos);
	Dismiss();
	// The refused text stays in the input for another try.
	EXPECT_EQ(Access::Input(view)->GetText(), "sparks");
	// Index 1 is the row of "logic".
	ClickAt(view, *DeleteButtons(view)[1]);
	EXPECT_NE(TopDialogText().find("Could not remove tag|"), std::string::npos);
	Dismiss();
	EXPECT_EQ(save.GetTags(), (std::list<ByteString>{ "fire", "logic", "water" }));
	EXPECT_EQ(Labels(view).size(), 3u);
}

TEST_F(TagEditorTest, ADeleteButtonRemovesItsTagAndTheRowsAreRebuilt)
{
	SignIn("sandy", User::ElevationModerator);
	Script(R"({"/Browse/EditTag.json?Op=delete&ID=1234&Tag=water&Key=key": {"body": "{\"Tags\": [\"fire\", \"logic\"]}"}})");
	TagsView &view = Open();
	ClickAt(view, *DeleteButtons(view)[2]);
	EXPECT_EQ(Labels(view), (std::vector<std::string>{ "fire@35", "logic@51" }));
	// The buttons are collected anew because the rows were rebuilt, and pointers from before the
	// click may no longer be valid.
	EXPECT_EQ(DeleteButtons(view).size(), 2u);
	EXPECT_EQ(save.GetTags(), (std::list<ByteString>{ "fire", "logic" }));
}

TEST_F(TagEditorTest, EscapeClosesLikeCloseButAClickOutsideDoesNot)
{
	TagsView &view = Open();
	Engine().onMouseMove(2, 2);
	Engine().onMouseDown(2, 2, 1);
	Engine().onMouseUp(2, 2, 1);
	EXPECT_EQ(Engine().GetTopWindow(), &view);
	EXPECT_FALSE(controller->HasExited);
	Engine().onKeyPress(ESCAPE, 0, false, false, false, false);
	EXPECT_EQ(Engine().GetTopWindow(), screen);
	// Can still be read after closing, because the controller lives until TearDown deletes it.
	EXPECT_TRUE(controller->HasExited);
	EXPECT_EQ(done, 1);
}
}

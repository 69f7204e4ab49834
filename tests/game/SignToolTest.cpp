// The sign tool and its window: which click opens which sign, the window's layout, its actions, the move of a
// sign, the checks against a sign list that changed under it, and the icon.
#include "GameTestSupport.h"

#include "graphics/PixelBuffer.h"
#include "gui/game/InterfaceTools.h"
#include "gui/game/SignWindow.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/DropDown.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Textbox.h"

#include <string>

namespace
{
constexpr int KEY_RETURN = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_BACKSPACE = 8;

class SignToolTest : public ControllerTest
{
protected:
	// The base set-up has to run first, because it creates the controller that the tool is looked
	// up through. A failed assertion here keeps the test body from running, so the tests can use
	// the tool without checking it.
	void SetUp() override
	{
		ControllerTest::SetUp();
		controller->SetPaused(true);
		tool = dynamic_cast<SignTool *>(Model().GetToolFromIdentifier("DEFAULT_UI_SIGN"));
		ASSERT_NE(tool, nullptr);
	}
	static ui::Engine &Engine()
	{
		return ui::Engine::Instance();
	}
	// Clicks the tool at the point; the window that opened takes input from the next tick on.
	SignWindow *ClickTool(ui::Point point)
	{
		// Calls the tool directly, not through the mouse. If no sign window opens, the game view
		// stays on top, the cast fails and the caller gets null.
		tool->Click(&Sim(), Model().GetBrush(), point);
		auto *window = dynamic_cast<SignWindow *>(Engine().GetTopWindow());
		if (window)
		{
			Engine().Tick();
		}
		return window;
	}
	static void Press(int key, int scan)
	{
		Engine().onKeyPress(key, scan, false, false, false, false);
		Engine().onKeyRelease(key, scan, false, false, false, false);
	}
	static void ClickScreen(ui::Point point)
	{
		// The move comes first so that the engine knows what is under the mouse when the button
		// goes down.
		Engine().onMouseMove(point.X, point.Y);
		Engine().onMouseDown(point.X, point.Y, 1);
		Engine().onMouseUp(point.X, point.Y, 1);
	}
	static void PressButton(SignWindow &window, ui::Button &button)
	{
		// A button's position is relative to its window, so the two are added. Three pixels more
		// land inside the button and off its edge.
		ClickScreen(window.position + button.position + ui::Point(3, 3));
	}
	void AddSign(const char *text, int x, int y, Sign::Justification justification = Sign::Left)
	{
		// Writes to the list directly, past the window and its checks.
		Sim().signs.emplace_back(ByteString(text).WidenToString(), x, y, justification);
	}
	// The sign's rectangle on the field.
	void Box(size_t index, int &x, int &y, int &width, int &height)
	{
		// The position and size come back through the reference parameters. They depend on the
		// text and its justification, so they must be asked for again after either changes or the
		// sign moves.
		Sim().signs[index].GetDisplayText(&Sim(), x, y, width, height, true, nullptr, Canvas::TextWidth);
	}
	// One pixel in from the top left corner, because a click on the border itself does not count
	// as inside the sign.
	ui::Point Inside(size_t index)
	{
		int x, y, width, height;
		Box(index, x, y, width, height);
		return ui::Point(x + 1, y + 1);
	}
	bool GameViewOnTop()
	{
		return Engine().GetTopWindow() == controller->GetView();
	}

	SignTool *tool = nullptr;
};

TEST_F(SignToolTest, ANewSignGetsTheTypedTextAtTheClickedPoint)
{
	SignWindow *window = ClickTool(ui::Point(200, 150));
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->size, ui::Point(250, 87));
	EXPECT_EQ(window->position, ui::Point((WINDOWW - 250) / 2, (WINDOWH - 87) / 2));
	EXPECT_NE(TopWindowText().find("New sign"), std::string::npos);
	EXPECT_EQ(window->textField->position, ui::Point(8, 25));
	EXPECT_EQ(window->textField->size, ui::Point(234, 17));
	EXPECT_EQ(window->justification->position, ui::Point(52, 48));
	EXPECT_EQ(window->justification->GetOption().first, String(" Middle"));
	EXPECT_EQ(window->justification->GetOptions().size(), 4u);
	// A sign that does not exist yet cannot be moved or deleted, so both buttons stay null for a
	// new one. Code that uses them has to check first.
	EXPECT_EQ(window->moveButton, nullptr);
	EXPECT_EQ(window->deleteButton, nullptr);
	EXPECT_EQ(window->GetFocusedComponent(), window->textField);

	// 45 characters at most.
	for (int k = 0; k < 50; k++)
	{
		Engine().onTextInput("a");
	}
	EXPECT_EQ(window->textField->GetText().size(), 45u);
	window->textField->SetText("Hello");
	window->justification->SetOption(Sign::Right);
	Press(KEY_RETURN, 40);
	EXPECT_TRUE(GameViewOnTop());
	ASSERT_EQ(Sim().signs.size(), 1u);
	EXPECT_EQ(Sim().signs[0].text, String("Hello"));
	EXPECT_EQ(Sim().signs[0].x, 200);
	EXPECT_EQ(Sim().signs[0].y, 150);
	EXPECT_EQ(Sim().signs[0].justification, Sign::Right);

	// OK with an empty text adds nothing.
	ASSERT_NE(ClickTool(ui::Point(300, 300)), nullptr);
	Press(KEY_RETURN, 40);
	EXPECT_TRUE(GameViewOnTop());
	EXPECT_EQ(Sim().signs.size(), 1u);
}

TEST_F(SignToolTest, ClicksInsideASignEditItAndTheSixteenthSignIsTheLast)
{
	AddSign("first", 100, 100);
	AddSign("second", 300, 200);
	int x, y, width, height;
	Box(1, x, y, width, height);
	struct Case
	{
		const char *name;
		ui::Point point;
		bool editsSecond;
	};
	// A point hits when it lies strictly between the borders. For a box at x = 100 with a width of
	// 30, the columns 101 to 129 hit, while 100 and 130 open a new sign instead.
	const Case cases[] = {
		{ "inside", ui::Point(x + 1, y + 1), true },
		{ "far corner inside", ui::Point(x + width - 1, y + height - 1), true },
		{ "left border", ui::Point(x, y + 2), false },
		{ "top border", ui::Point(x + 2, y), false },
		{ "right border", ui::Point(x + width, y + 2), false },
		{ "bottom border", ui::Point(x + 2, y + height), false },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		ASSERT_NE(ClickTool(c.point), nullptr);
		std::string shown = TopWindowText();
		EXPECT_NE(shown.find(c.editsSecond ? "Edit sign" : "New sign"), std::string::npos) << shown;
		// Escape closes the window without adding a sign, so every case meets the same two signs.
		Press(KEY_ESCAPE, 41);
		EXPECT_TRUE(GameViewOnTop());
	}

	while (Sim().signs.size() < SignWindow::MAX_SIGNS)
	{
		// The fillers are placed away from the second sign, so that the click on it below still
		// finds it.
		AddSign("more", 10, 300);
	}
	EXPECT_EQ(ClickTool(ui::Point(500, 50)), nullptr) << "no seventeenth sign";
	EXPECT_TRUE(GameViewOnTop());
	// A full list stops only new signs; the existing ones can still be edited.
	SignWindow *window = ClickTool(Inside(1));
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->textField->GetText(), String("second"));
	EXPECT_EQ(window->justification->GetOption().first, String(" Left"));
	ASSERT_NE(window->moveButton, nullptr);
	ASSERT_NE(window->deleteButton, nullptr);
	EXPECT_EQ(window->moveButton->position, ui::Point(110, 48));
	EXPECT_EQ(window->moveButton->size, ui::Point(64, 16));
	EXPECT_EQ(window->deleteButton->position, ui::Point(177, 48));
	EXPECT_EQ(window->deleteButton->size, ui::Point(64, 16));
	Press(KEY_ESCAPE, 41);
}

TEST_F(SignToolTest, EditsShowAtOnceAndDeleteRemovesTheSign)
{
	AddSign("ab", 100, 100);
	AddSign("other", 300, 200);
	SignWindow *window = ClickTool(Inside(0));
	ASSERT_NE(window, nullptr);
	Engine().onTextInput("c");
	EXPECT_EQ(Sim().signs[0].text, String("abc")) << "the text is written as it is typed";
	// Three presses clear the three letters of "abc", which also shows that the cursor stood at
	// the end of the old text.
	for (int k = 0; k < 3; k++)
	{
		Press(KEY_BACKSPACE, 42);
	}
	EXPECT_EQ(Sim().signs[0].text, String()) << "an empty text is written too";
	Press(KEY_RETURN, 40);
	EXPECT_TRUE(GameViewOnTop());
	ASSERT_EQ(Sim().signs.size(), 2u);
	EXPECT_EQ(Sim().signs[0].text, String()) << "OK with an empty text replaces nothing";

	// A sign with an empty text still has a box with an inside, so it can be clicked and deleted.
	window = ClickTool(Inside(0));
	ASSERT_NE(window, nullptr);
	ASSERT_NE(window->deleteButton, nullptr);
	PressButton(*window, *window->deleteButton);
	EXPECT_TRUE(GameViewOnTop());
	ASSERT_EQ(Sim().signs.size(), 1u);
	EXPECT_EQ(Sim().signs[0].text, String("other"));
}

TEST_F(SignToolTest, AMovedSignFollowsTheMouseUntilTheNextPress)
{
	AddSign("move me", 100, 100);
	SignWindow *window = ClickTool(Inside(0));
	ASSERT_NE(window, nullptr);
	window->justification->SetOption(Sign::None);
	ASSERT_NE(window->moveButton, nullptr);
	// Worked out before the move begins, to be used for the press that ends it.
	ui::Point okButton = window->position + window->returnButton->position + ui::Point(3, 3);
	PressButton(*window, *window->moveButton);
	// The justification chosen in the window is already in the sign by the time the move starts,
	// without OK.
	EXPECT_EQ(Sim().signs[0].justification, Sign::None);

	Engine().onMouseMove(200, 150);
	EXPECT_EQ(Sim().signs[0].x, 200);
	EXPECT_EQ(Sim().signs[0].y, 150);
	Engine().onMouseMove(620, 390);
	EXPECT_EQ(Sim().signs[0].x, 200) << "outside the field the sign stays";
	// While moving, the signs are drawn and the window is not.
	Engine().Draw();
	auto pixel = [this](ui::Point point) { return canvas->Pixels()[point.Y * WINDOWW + point.X] & 0xFFFFFF; };
	// This point is on the window's top border, which has the colour 0xC8C8C8 when the window is
	// drawn, as the same check after the move shows.
	EXPECT_NE(pixel(window->position + ui::Point(100, 0)), 0xC8C8C8u);
	int x, y, width, height;
	Box(0, x, y, width, height);
	// The corner of the box has the border colour of a sign, so the sign is visible at the place
	// it was moved to.
	EXPECT_EQ(pixel(ui::Point(x, y)), 0xC0C0C0u);

	// The press that ends the move presses no button, even over OK; the sign went there with the mouse.
	Engine().onMouseMove(okButton.X, okButton.Y);
	Engine().onMouseDown(okButton.X, okButton.Y, 1);
	Engine().onMouseUp(okButton.X, okButton.Y, 1);
	// Had the press reached the OK button, the window would have closed and the game view would be
	// on top.
	EXPECT_FALSE(GameViewOnTop());
	Engine().Draw();
	EXPECT_EQ(pixel(window->position + ui::Point(100, 0)), 0xC8C8C8u);
	// A sign edited while moved keeps its new anchor through OK.
	window->textField->SetText("moved");
	Press(KEY_RETURN, 40);
	EXPECT_TRUE(GameViewOnTop());
	EXPECT_EQ(Sim().signs[0].text, String("moved"));
	EXPECT_EQ(Sim().signs[0].x, okButton.X);
	EXPECT_EQ(Sim().signs[0].y, okButton.Y);

	// Escape after a move leaves the sign where it went.
	window = ClickTool(Inside(0));
	ASSERT_NE(window, nullptr);
	PressButton(*window, *window->moveButton);
	Engine().onMouseMove(50, 60);
	Engine().onMouseDown(50, 60, 1);
	Engine().onMouseUp(50, 60, 1);
	Press(KEY_ESCAPE, 41);
	EXPECT_TRUE(GameViewOnTop());
	EXPECT_EQ(Sim().signs[0].x, 50);
	EXPECT_EQ(Sim().signs[0].y, 60);
}

// A script may remove signs while the window is open: the window checks the index before every write.
TEST_F(SignToolTest, AWindowWhoseSignWasRemovedWritesNothing)
{
	AddSign("first", 100, 100);
	AddSign("second", 300, 200);
	struct Case
	{
		const char *name;
		int action;
	};
	const Case cases[] = { { "typing", 0 }, { "moving", 1 }, { "OK", 2 }, { "Delete", 3 } };
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		SignWindow *window = ClickTool(Inside(1));
		ASSERT_NE(window, nullptr);
		// A copy, since the checks at the end need the first sign's values as they were before the
		// action.
		std::vector<Sign> kept = { Sim().signs[0] };
		// The window was opened for index 1, which is now past the end of the list. Each action
		// below has to notice this before it writes.
		Sim().signs.pop_back();
		// Typing and moving leave the window open, so those cases close it with Escape. OK and
		// Delete have to close it themselves even though there is nothing left to change.
		switch (c.action)
		{
		case 0:
			Engine().onTextInput("x");
			Press(KEY_ESCAPE, 41);
			break;
		case 1:
			PressButton(*window, *window->moveButton);
			Engine().onMouseMove(20, 20);
			Engine().onMouseDown(20, 20, 1);
			Engine().onMouseUp(20, 20, 1);
			Press(KEY_ESCAPE, 41);
			break;
		case 2:
			Engine().onTextInput("x");
			Press(KEY_RETURN, 40);
			break;
		default:
			PressButton(*window, *window->deleteButton);
			break;
		}
		EXPECT_TRUE(GameViewOnTop());
		ASSERT_EQ(Sim().signs.size(), 1u);
		EXPECT_EQ(Sim().signs[0].text, kept[0].text);
		EXPECT_EQ(Sim().signs[0].x, kept[0].x);
		// Puts the removed sign back so that the next case can open a window for index 1 again.
		AddSign("second", 300, 200);
	}
}

TEST_F(SignToolTest, TheIconIsAFramedSignGlyph)
{
	std::unique_ptr<PixelBuffer> icon = tool->GetTexture(26, 14);
	ASSERT_NE(icon, nullptr);
	auto pixel = [&](int x, int y) { return icon->Pixels()[y * 26 + x] & 0xFFFFFF; };
	// The glyph, drawn after the frame, covers the middle of the top row.
	for (int x : { 0, 1, 2, 23, 24, 25 })
	{
		EXPECT_EQ(pixel(x, 0), 0x9F9F9Fu) << x;
		EXPECT_EQ(pixel(x, 13), 0x9F9F9Fu) << x;
	}
	for (int y = 0; y < 14; y++)
	{
		EXPECT_EQ(pixel(0, y), 0x9F9F9Fu);
		EXPECT_EQ(pixel(25, y), 0x9F9F9Fu);
	}
	int glyphPixels = 0;
	for (int y = 1; y < 13; y++)
	{
		for (int x = 1; x < 25; x++)
		{
			// The comparison counts as 1 or 0, so the sum is the number of pixels inside the frame
			// that are not black.
			glyphPixels += pixel(x, y) != 0;
		}
	}
	EXPECT_GT(glyphPixels, 0);
	// Rules out an interior filled with one colour, which would pass the count above as well.
	EXPECT_EQ(pixel(2, 2), 0u);
}
}

// Text boxes: typing under the input types, the limit and the room; the editing keys; cut and paste with their
// cleaning; masking, read-only boxes, the menu, and drawing the caret, border and placeholder.
#include "GuiTestSupport.h"

#include "gui/toolkit/ContextMenu.h"
#include "gui/toolkit/Textbox.h"

#include <functional>

namespace
{
// Scan codes go through Ctrl, which sends key 0, and key codes go through Key, which sends scan 0.
// The box thus tells its shortcuts by the scan code and its editing keys by the key code.
constexpr int SCAN_A = 4;
constexpr int SCAN_C = 6;
constexpr int SCAN_V = 25;
constexpr int SCAN_X = 27;
constexpr int BACKSPACE = 8;
constexpr int RETURN = 13;
constexpr int DELETE = 127;
constexpr int LEFT = 0x40000050;
constexpr int HOME = 0x4000004A;

// The members are public because the lambdas in the case table call them from outside the class.
class TextboxTest : public EngineTest
{
public:
	// A box at (10, 10), focused by a click, with a callback that counts.
	ui::Textbox *Show(String text, ui::Point size = ui::Point(100, 16))
	{
		window = new ui::Window(ui::Point(0, 0), ui::Point(300, 200));
		box = new ui::Textbox(ui::Point(10, 10), size, std::move(text), "type here");
		box->SetActionCallback([this] { ++changes; });
		window->AddComponent(box);
		Engine().ShowWindow(window);
		Engine().Tick();
		// The press lands in the window beside the box, and the line after it gives the box the
		// focus. The cursor therefore stays at the end of the starting text, where the cases
		// without CursorAt expect it.
		Engine().onMouseDown(200, 100, 1);
		window->SetFocusedComponent(box);
		return box;
	}
	void Type(const String &text)
	{
		// Goes in as text input and not as a key press, so the input type, the limit and the room
		// all apply.
		Engine().onTextInput(text);
	}
	void Key(int key, bool ctrl = false)
	{
		Engine().onKeyPress(key, 0, false, false, ctrl, false);
	}
	void Ctrl(int scan, bool repeat = false)
	{
		Engine().onKeyPress(0, scan, repeat, false, true, false);
	}
	// Puts the cursor at position from the start.
	void CursorAt(int position)
	{
		// Starting from Home makes the result independent of where the cursor was; each key press
		// in the loop then moves it one character to the right.
		Key(HOME);
		for (int i = 0; i < position; ++i)
		{
			Key(0x4000004F);
		}
	}

	ui::Window *window = nullptr;
	ui::Textbox *box = nullptr;
	int changes = 0;
};

// One scenario: a box set up from the first fields, an edit made through the fixture's helpers,
// and the text and cursor it must leave.
struct EditCase
{
	const char *name;
	ui::Textbox::ValidInput type;
	int limit;
	ui::Point size;
	String start;
	// Clipboard text for the case, if it pastes.
	ByteString clipboard;
	std::function<void(TextboxTest &)> edit;
	String expected;
	int expectedCursor;
};

class TextboxEditTest : public TextboxTest, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(TextboxEditTest, EditsAsTheRulesSay)
{
	const EditCase &c = GetParam();
	// The starting text goes in before the type and the limit are set, so a case may start with
	// more text than its limit allows.
	Show(c.start, c.size);
	box->SetInputType(c.type);
	box->SetLimit(c.limit);
	// Pushed even when empty, so that no case pastes what an earlier one left behind.
	ui::ClipboardPush(c.clipboard);
	c.edit(*this);
	EXPECT_EQ(box->GetText(), c.expected);
	EXPECT_EQ(box->GetCursor(), c.expectedCursor);
}

const ui::Point WIDE(100, 16);
// Room 30 − 8 = 22 pixels: four glyphs of 5 measure 19, five 24.
const ui::Point NARROW(30, 16);

// A limit of -1 means none. In the colour code case the literal is split before the c, because a c
// directly after \xA9 would be read as one more hex digit. There, \x08 and the w after it go
// together, and so do both bytes of the accented letter, which leaves abc. A paste into a Numeric
// box keeps the zeros of 007, while typing and deleting strip leading ones.
const EditCase EDIT_CASES[] = {
	{ "numeric drops the leading zero", ui::Textbox::Numeric, -1, WIDE, "0", "", [](auto &t) { t.Type("5"); }, "5", 1 },
	{ "numeric keeps a lone zero", ui::Textbox::Numeric, -1, WIDE, "", "",
		[](auto &t) {
			// The second zero must not give 00; a single zero is kept, as it is the whole number.
			t.Type("0");
			t.Type("0");
		},
		"0", 1 },
	{ "numeric refuses letters", ui::Textbox::Numeric, -1, WIDE, "1", "", [](auto &t) { t.Type("2a"); }, "1", 1 },
	{ "paste keeps zeros", ui::Textbox::Numeric, -1, WIDE, "", "007", [](auto &t) { t.Ctrl(SCAN_V); }, "007", 3 },
	{ "paste drops the minus of a number", ui::Textbox::Number, -1, WIDE, "", "-12", [](auto &t) { t.Ctrl(SCAN_V); },
		"12", 2 },
	{ "a pasted line break becomes a space", ui::Textbox::Number, -1, WIDE, "", "1\n2",
		[](auto &t) { t.Ctrl(SCAN_V); }, "1 2", 3 },
	{ "pasting cleans to ASCII and drops colour codes", ui::Textbox::All, -1, WIDE, "", "a\x08wb\xC3\xA9" "c",
		[](auto &t) { t.Ctrl(SCAN_V); }, "abc", 3 },
	{ "a minus may start a number", ui::Textbox::Number, -1, WIDE, "", "",
		[](auto &t) {
			t.Type("-");
			t.Type("5");
		},
		"-5", 2 },
	{ "a minus may not follow a digit", ui::Textbox::Number, -1, WIDE, "", "",
		[](auto &t) {
			t.Type("5");
			t.Type("-");
		},
		"5", 1 },
	{ "a second minus is refused", ui::Textbox::Number, -1, WIDE, "", "",
		[](auto &t) {
			t.Type("-");
			// With the cursor in front of the first minus, a second one would be at a valid place
			// for a sign, yet it is refused. The next key moves the cursor behind the minus, so
			// the 5 completes -5.
			t.CursorAt(0);
			t.Type("-");
			t.Key(0x4000004D);
			t.Type("5");
		},
		"-5", 2 },
	{ "the limit refuses the sixth character", ui::Textbox::All, 5, WIDE, "", "",
		[](auto &t) {
			for (const char *c : { "a", "b", "c", "d", "e", "f" })
			{
				t.Type(String::Build(c));
			}
		},
		"abcde", 5 },
	{ "a paste is cut to the limit", ui::Textbox::All, 5, WIDE, "wxyz", "abc", [](auto &t) { t.Ctrl(SCAN_V); },
		"wxyza", 5 },
	{ "nothing is pasted at the limit", ui::Textbox::All, 3, WIDE, "wxyz", "abc", [](auto &t) { t.Ctrl(SCAN_V); },
		"wxyz", 4 },
	{ "typing stops at the room", ui::Textbox::All, -1, NARROW, "aaaa", "", [](auto &t) { t.Type("a"); }, "aaaa", 4 },
	{ "a paste is cut to the room", ui::Textbox::All, -1, NARROW, "", "aaaaaa", [](auto &t) { t.Ctrl(SCAN_V); },
		"aaaa", 4 },
	{ "three characters at once leave the cursor after them", ui::Textbox::All, -1, WIDE, "ad", "",
		[](auto &t) {
			t.CursorAt(1);
			// The three characters arrive as one input at position 1, so the cursor must move by
			// three, to 4, and not by one.
			t.Type("bcx");
		},
		"abcxd", 4 },
	{ "ctrl backspace at the end removes the last word", ui::Textbox::All, -1, WIDE, "hello world", "",
		[](auto &t) { t.Key(BACKSPACE, true); }, "hello ", 6 },
	{ "ctrl backspace twice empties the box", ui::Textbox::All, -1, WIDE, "hello world", "",
		[](auto &t) {
			t.Key(BACKSPACE, true);
			// The first press leaves "hello " with its space; the second takes the space together
			// with the word.
			t.Key(BACKSPACE, true);
		},
		"", 0 },
	{ "ctrl backspace before a word removes nothing", ui::Textbox::All, -1, WIDE, "hello world", "",
		[](auto &t) {
			// Position 6 is just behind the space and in front of "world".
			t.CursorAt(6);
			t.Key(BACKSPACE, true);
		},
		"hello world", 6 },
	{ "ctrl delete removes the next word", ui::Textbox::All, -1, WIDE, "hello world", "",
		[](auto &t) {
			// From position 5 the deletion takes the space as well as the word after it.
			t.CursorAt(5);
			t.Key(DELETE, true);
		},
		"hello", 5 },
	{ "backspace and delete take one character", ui::Textbox::All, -1, WIDE, "abcd", "",
		[](auto &t) {
			t.CursorAt(2);
			t.Key(BACKSPACE);
			t.Key(DELETE);
		},
		"ad", 1 },
	{ "numeric deleting removes leading zeros", ui::Textbox::Numeric, -1, WIDE, "1005", "",
		[](auto &t) {
			// Removing the 1 leaves 005. The zeros are then stripped as well, and the cursor stays
			// at 0.
			t.CursorAt(1);
			t.Key(BACKSPACE);
		},
		"5", 0 },
	{ "typing replaces the selection", ui::Textbox::All, -1, WIDE, "hello", "",
		[](auto &t) {
			t.Ctrl(SCAN_A);
			t.Type("x");
		},
		"x", 1 },
	{ "return inserts nothing in a one-line box", ui::Textbox::All, -1, WIDE, "ab", "",
		[](auto &t) { t.Key(RETURN); }, "ab", 2 },
	{ "return inserts a newline in a multi-line box", ui::Textbox::Multiline, -1, WIDE, "ab", "",
		[](auto &t) { t.Key(RETURN); }, "ab\n", 3 },
};

INSTANTIATE_TEST_SUITE_P(Cases, TextboxEditTest, ::testing::ValuesIn(EDIT_CASES), [](const auto &info) {
	std::string name = info.param.name;
	for (char &c : name)
	{
		c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
	}
	return name;
});

TEST_F(TextboxTest, AWrappingBoxHasNoRoomLimit)
{
	Show("aaaa", NARROW);
	// In the narrow box a fifth glyph would be refused on one line; with wrapping, both typing and
	// pasting go past that room.
	box->SetMultiline(true);
	Type("aaaa");
	EXPECT_EQ(box->GetText(), "aaaaaaaa");
	ui::ClipboardPush("bbbbbb");
	Ctrl(SCAN_V);
	EXPECT_EQ(box->GetText(), "aaaaaaaabbbbbb");
}

TEST_F(TextboxTest, TheChangeCallbackRunsForEditsOnly)
{
	Show("ab");
	Key(RETURN);
	Key(LEFT);
	Key(HOME);
	EXPECT_EQ(changes, 0);
	// Setting the text from code is not an edit and runs no callback. It puts the cursor at the
	// end, so the x and the two backspaces turn cd into cdx, cd and c.
	box->SetText("cd");
	EXPECT_EQ(changes, 0);
	Type("x");
	Key(BACKSPACE);
	Key(BACKSPACE);
	EXPECT_EQ(changes, 3);
	// Backspace at the start reaches nothing.
	Key(HOME);
	Key(BACKSPACE);
	EXPECT_EQ(changes, 3);
	EXPECT_EQ(box->GetText(), "c");
	// The same key that changed nothing above now inserts a line break, and that counts as a
	// change.
	box->SetInputType(ui::Textbox::Multiline);
	Key(RETURN);
	EXPECT_EQ(changes, 4);
}

TEST_F(TextboxTest, CutWithoutASelectionTakesEverything)
{
	Show("hello");
	Ctrl(SCAN_X);
	// With nothing selected, the whole text moves to the clipboard, and the callback runs once for
	// it.
	EXPECT_EQ(ui::ClipboardPull(), "hello");
	EXPECT_EQ(box->GetText(), "");
	EXPECT_EQ(box->GetCursor(), 0);
	EXPECT_EQ(changes, 1);
}

TEST_F(TextboxTest, AMaskedBoxNeverGivesItsTextAway)
{
	Show("");
	box->SetHidden(true);
	box->SetText("secret");
	// One masking character stands for each of the six letters, while GetText still returns the
	// real text.
	EXPECT_EQ(box->GetShownText(), String(6, char32_t(0xE00D)));
	// A marker: if copy or cut wrote to the clipboard, this text would be gone.
	ui::ClipboardPush("before");
	Ctrl(SCAN_A);
	Ctrl(SCAN_C);
	Ctrl(SCAN_X);
	EXPECT_EQ(ui::ClipboardPull(), "before");
	EXPECT_EQ(box->GetText(), "secret");
	const auto &items = box->menu->GetItems();
	ASSERT_EQ(items.size(), 3u);
	EXPECT_EQ(items[0].text, "Cut");
	// The menu follows the same rule as the keys: Cut and Copy are disabled, while Paste stays
	// available because it gives nothing away.
	EXPECT_FALSE(items[0].enabled);
	EXPECT_EQ(items[1].text, "Copy");
	EXPECT_FALSE(items[1].enabled);
	EXPECT_EQ(items[2].text, "Paste");
	EXPECT_TRUE(items[2].enabled);
}

TEST_F(TextboxTest, AReadOnlyBoxOnlyCopies)
{
	Show("fixed");
	box->readOnly = true;
	ui::ClipboardPush("pasted");
	Type("x");
	Key(BACKSPACE);
	Key(DELETE);
	Ctrl(SCAN_V);
	Ctrl(SCAN_X);
	// The menu actions have to respect the read-only flag by themselves, since they do not pass
	// through the key handling.
	box->OnContextMenuAction(1);
	box->OnContextMenuAction(2);
	EXPECT_EQ(box->GetText(), "fixed");
	EXPECT_EQ(changes, 0);
	Ctrl(SCAN_A);
	Ctrl(SCAN_C);
	EXPECT_EQ(ui::ClipboardPull(), "fixed");
	ui::ClipboardPush("other");
	// Action 0 copies, although Copy is the second item in the menu checked above, so these
	// numbers are not positions in the list. The push before it makes this copy distinct from the
	// earlier one.
	box->OnContextMenuAction(0);
	EXPECT_EQ(ui::ClipboardPull(), "fixed");
}

TEST_F(TextboxTest, SetTextIgnoresTheLimitAndTheInputType)
{
	Show("");
	box->SetInputType(ui::Textbox::Numeric);
	box->SetLimit(2);
	// Both letters and a third character would be refused if typed into this box. Text set from
	// code is taken whole, with the cursor after it.
	box->SetText("abc");
	EXPECT_EQ(box->GetText(), "abc");
	EXPECT_EQ(box->GetCursor(), 3);
}

TEST_F(TextboxTest, ThePlaceholderShowsUntilTheBoxIsFocused)
{
	Show("");
	box->style.horizontalAlign = 0;
	box->style.verticalAlign = 0;
	// Lays the text out again under the new alignment, which fixes the text's origin at (14, 13)
	// for the checks below.
	box->LayoutText("");
	window->SetFocusedComponent(nullptr);
	Engine().Draw();
	auto pixel = [this](int x, int y) { return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF; };
	// The outline is grey; the placeholder's glyphs are drawn at alpha 170.
	EXPECT_EQ(pixel(10, 10), 0xA0A0A0u);
	bool placeholderDrawn = false;
	for (int y = 13; y < 22; ++y)
	{
		for (int x = 14; x < 60; ++x)
		{
			// White at alpha 170 over black gives 170, or 0xAA in each channel, which is under the
			// bound of 0xB0; fully white pixels do not count.
			placeholderDrawn = placeholderDrawn || (pixel(x, y) != 0 && pixel(x, y) < 0xB0B0B0u);
		}
	}
	EXPECT_TRUE(placeholderDrawn);
	window->SetFocusedComponent(box);
	// Removes the placeholder's pixels, so that the black pixel checked at (20, 15) shows it was
	// not drawn again.
	canvas->Clear();
	Engine().Draw();
	EXPECT_EQ(pixel(10, 10), 0xFFFFFFu);
	// The caret stands at the text position (14, 13), from 2 above to 9 below.
	EXPECT_EQ(pixel(14, 11), 0xFFFFFFu);
	EXPECT_EQ(pixel(14, 22), 0xFFFFFFu);
	EXPECT_EQ(pixel(20, 15), 0u);
}

TEST_F(TextboxTest, ClickAndDragPlaceTheCursorAndSelect)
{
	Show("hello world");
	box->style.horizontalAlign = 0;
	box->style.verticalAlign = 0;
	box->LayoutText(box->GetText());
	// Text x 15 and 6 are the boundaries 3 and 1 (h e l l: 5 5 4 4).
	Engine().onMouseMove(10 + 4 + 15, 16);
	Engine().onMouseDown(10 + 4 + 15, 16, 1);
	Engine().onMouseMove(10 + 4 + 6, 16);
	Engine().onMouseUp(10 + 4 + 6, 16, 1);
	EXPECT_EQ(box->GetCursor(), 1);
	// The drag ran backwards, from 3 to 1, but the selection is reported with the smaller end
	// first. The cursor is at the end where the mouse was released.
	EXPECT_EQ(box->GetSelectionStart(), 1);
	EXPECT_EQ(box->GetSelectionEnd(), 3);
	EXPECT_EQ(box->GetCaret(), ui::Point(5, 0));
	// Replaces characters 1 and 2, the e and the first l.
	Type("E");
	EXPECT_EQ(box->GetText(), "hElo world");
}
}

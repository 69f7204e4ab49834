// The colour picker: the boxes and read-out, the field and strip under the mouse, transparency, Tab, and the
// ways out.
#include "ScreenTestSupport.h"

#include "gui/colourpicker/ColourPickerActivity.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Textbox.h"

#include <optional>

namespace
{
// Centred on the 629 × 424 screen.
constexpr int WINDOW_X = 181;
constexpr int WINDOW_Y = 124;
// Points in the field are counted from its top left corner, 5 pixels inside the window.
constexpr int FIELD_X = WINDOW_X + 5;
constexpr int FIELD_Y = WINDOW_Y + 5;

// Opens a picker and reads it back through its components by index: 0 to 3 are the red, green,
// blue and alpha boxes, 4 is the hexadecimal read-out. A change in the order of those components
// breaks the helpers below.
class ColourPickerTest : public ScreenTest
{
protected:
	// Allows each of the three low bytes to differ by up to 3: against 0x285078, 0x2B5078 passes
	// and 0x2C5078 does not. The top byte is ignored.
	static bool Near(uint32_t pixel, uint32_t expected)
	{
		for (int shift = 0; shift < 24; shift += 8)
		{
			// Both bytes become int before the subtraction, since an unsigned difference below
			// zero would wrap to a huge number.
			if (std::abs(int(pixel >> shift & 0xFF) - int(expected >> shift & 0xFF)) > 3)
			{
				return false;
			}
		}
		return true;
	}
	void Open(ui::Colour colour)
	{
		// The callback is the one place that sets picked, so an empty picked means no colour was
		// handed over.
		picker = new ColourPickerActivity(colour, [this](ui::Colour chosen) { picked = chosen; });
		Frame();
	}
	ui::Textbox *Box(int index) const
	{
		return dynamic_cast<ui::Textbox *>(picker->GetComponent(index));
	}
	std::vector<std::string> Boxes() const
	{
		std::vector<std::string> texts;
		for (int index = 0; index < 4; index++)
		{
			texts.push_back(Box(index)->GetText().EncodeUtf8());
		}
		return texts;
	}
	std::string Hex() const
	{
		return dynamic_cast<ui::Label *>(picker->GetComponent(4))->GetText().EncodeUtf8();
	}
	void Type(int index, const char *text)
	{
		// With all the old text selected, the typed text replaces it instead of being added to it.
		Box(index)->FocusAndSelectAll();
		Engine().onTextInput(ByteString(text).WidenToString());
	}
	ColourPickerActivity *picker = nullptr;
	std::optional<ui::Colour> picked;
};

TEST_F(ColourPickerTest, OpensWithTheColourInTheBoxesAndTheReadOut)
{
	Open(ui::Colour(255, 216, 32, 255));
	EXPECT_EQ(picker->position, ui::Point(WINDOW_X, WINDOW_Y));
	EXPECT_EQ(Boxes(), (std::vector<std::string>{ "255", "216", "32", "255" }));
	// Alpha comes first, then red, green and blue: 216 is D8 and 32 is 20.
	EXPECT_EQ(Hex(), "FFFFD820");
}

TEST_F(ColourPickerTest, TypedNumbersAreLimitedAndRewritten)
{
	Open(ui::Colour(255, 216, 32, 255));
	Type(0, "300");
	EXPECT_EQ(Boxes()[0], "255");
	Type(1, "7");
	Type(2, "");
	// Empty text is no way to clear a box, so Backspace deletes the selection; the emptied box
	// then counts as 0.
	Box(2)->FocusAndSelectAll();
	Engine().onKeyPress(8, 0, false, false, false, false);
	Type(3, "16");
	EXPECT_EQ(Boxes(), (std::vector<std::string>{ "255", "7", "0", "16" }));
	// Alpha 16 is 10, then FF, 07 and 00 for the colour.
	EXPECT_EQ(Hex(), "10FF0700");
	Key(13);
	ASSERT_TRUE(picked);
	EXPECT_EQ(*picked, ui::Colour(255, 7, 0, 16));
}

TEST_F(ColourPickerTest, TheFieldGivesHueAndSaturationAndTheStripTheValue)
{
	struct Case
	{
		int x;
		int y;
		std::vector<std::string> boxes;
	};
	// At hue 119, one degree short of pure green, red is still 255 / 60 = 4.25, cut to 4.
	std::vector<Case> cases = {
		// Top row: full saturation; hue 0 on the left.
		{ FIELD_X, FIELD_Y, { "255", "0", "0", "255" } },
		// The bottom outline row counts and gives saturation 0.
		{ FIELD_X, FIELD_Y + 128, { "255", "255", "255", "255" } },
		// Column 85 is hue 119: green.
		{ FIELD_X + 85, FIELD_Y, { "4", "255", "0", "255" } },
	};
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.y);
		Open(ui::Colour(255, 255, 255, 255));
		Click(testCase.x, testCase.y);
		EXPECT_EQ(Boxes(), testCase.boxes);
		// Escape closes this picker before the next case opens its own.
		Key(27);
	}
	Open(ui::Colour(255, 0, 0, 255));
	// The column along the strip is the value itself, so column 128 turns full red into 128.
	Click(FIELD_X + 128, WINDOW_Y + 140);
	EXPECT_EQ(Boxes(), (std::vector<std::string>{ "128", "0", "0", "255" }));
}

TEST_F(ColourPickerTest, ADragFarOutsideKeepsTheLimits)
{
	Open(ui::Colour(255, 255, 255, 255));
	Engine().onMouseMove(FIELD_X + 10, FIELD_Y + 10);
	// The press inside the field starts the drag; the moves after it count even outside the
	// window, held to the nearest edge.
	Engine().onMouseDown(FIELD_X + 10, FIELD_Y + 10, 1);
	Engine().onMouseMove(620, 420);
	// Hue 359 and saturation 0: white.
	EXPECT_EQ(Boxes(), (std::vector<std::string>{ "255", "255", "255", "255" }));
	Engine().onMouseMove(2, 2);
	EXPECT_EQ(Boxes(), (std::vector<std::string>{ "255", "0", "0", "255" }));
	Engine().onMouseUp(2, 2, 1);
	// After the release this point, which would give green, must change nothing.
	Engine().onMouseMove(FIELD_X + 85, FIELD_Y);
	EXPECT_EQ(Boxes(), (std::vector<std::string>{ "255", "0", "0", "255" }));
}

TEST_F(ColourPickerTest, WithAlphaZeroOnlyTheOutlinesMarkersAndComponentsShow)
{
	// The canvas is painted first so that pixels the picker leaves alone can be recognised: 40,
	// 80, 120 is 0x285078.
	canvas->FillRect(0, 0, WINDOWW, WINDOWH, 40, 80, 120, 255);
	picker = new ColourPickerActivity(ui::Colour(255, 0, 0, 0), {});
	Engine().Tick();
	picker->OnDraw();
	// Blending at alpha 0 keeps what lies beneath, up to the blend's rounding.
	EXPECT_TRUE(Near(Pixel(FIELD_X + 100, FIELD_Y + 100), 0x285078u));
	EXPECT_TRUE(Near(Pixel(FIELD_X + 100, WINDOW_Y + 140), 0x285078u));
	// The outlines ignore the alpha, so they are compared exactly.
	EXPECT_EQ(Pixel(WINDOW_X, WINDOW_Y + 50), 0xFFFFFFu);
	EXPECT_EQ(Pixel(WINDOW_X + 4, WINDOW_Y + 50), 0xB4B4B4u);
	Key(27);
	canvas->FillRect(0, 0, WINDOWW, WINDOWH, 40, 80, 120, 255);
	picker = new ColourPickerActivity(ui::Colour(255, 0, 0, 255), {});
	Engine().Tick();
	picker->OnDraw();
	// Column 100 of the strip is value 100, or 0x64, now drawn opaque.
	EXPECT_EQ(Pixel(FIELD_X + 100, WINDOW_Y + 140), 0x640000u);
}

TEST_F(ColourPickerTest, TabWalksTheBoxesAndWrapsToRedWithItsTextSelected)
{
	Open(ui::Colour(1, 2, 3, 4));
	Box(3)->FocusAndSelectAll();
	Key(9);
	EXPECT_TRUE(picker->IsFocused(Box(0)));
	// The text of the red box is "1", so a selection of length 1 is the whole of it.
	EXPECT_EQ(Box(0)->GetSelectionEnd() - Box(0)->GetSelectionStart(), 1);
	Key(9);
	EXPECT_TRUE(picker->IsFocused(Box(1)));
	picker->SetFocusedComponent(nullptr);
	Key(9);
	// Tab moves on from a focused box; with no focus it does not pick one.
	EXPECT_EQ(picker->GetFocusedComponent(), nullptr);
}

TEST_F(ColourPickerTest, EscapeAndAPressOutsideCloseWithoutAColour)
{
	// The plus turns each lambda into a plain function pointer. Without it the two would have
	// different types and could not share one list.
	for (auto leave : { +[] { Key(27); }, +[] { Click(5, 5); } })
	{
		Open(ui::Colour(1, 2, 3, 4));
		leave();
		EXPECT_EQ(Top(), controller->GetView());
		EXPECT_FALSE(picked);
	}
}

TEST_F(ColourPickerTest, TheGameScreensPickerSetsTheDecorationColour)
{
	controller->OpenColourPicker();
	Frame();
	auto *window = dynamic_cast<ColourPickerActivity *>(Top());
	ASSERT_NE(window, nullptr);
	// Component 1 is the green box, so the typed 9 must arrive as Green.
	dynamic_cast<ui::Textbox *>(window->GetComponent(1))->FocusAndSelectAll();
	Engine().onTextInput("9");
	Key(13);
	EXPECT_EQ(Model().GetColourSelectorColour().Green, 9);
	EXPECT_EQ(Top(), controller->GetView());
}
}

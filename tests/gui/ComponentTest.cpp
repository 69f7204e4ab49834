// Text layout by the style, the style's defaults and texture, and what a component knows of its window.
#include "GuiTestSupport.h"

namespace
{
// Each row gives a component's size and style along with the positions LayoutText should compute.
// The layout test copies these into a LaidOut, runs the layout and reads the results back through
// its accessors. Where there is no icon, the expected icon position stays (0, 0).
struct LayoutCase
{
	const char *name;
	ui::Point size;
	// 0 is top, 1 middle and 2 bottom; for the horizontal one, 0 is left, 1 centre and 2 right.
	int verticalAlign;
	int horizontalAlign;
	Icon icon;
	// "Cancel" measures 30 × 10; with a line break below it, 30 × 22.
	bool twoLines;
	ui::Point textPosition;
	ui::Point iconPosition;
};

// Centring uses what the margins leave: (100 − 8 − 29) / 2 truncates to 31, and the left margin of
// 4 makes 35. Vertically, (20 − 2 − 7) / 2 gives 5, plus 1 makes 6. For two lines the text height
// counts as 19, so (40 − 2 − 19) / 2 + 1 = 10. An icon sits 15 pixels left of the text, for
// example at 29 with the text at 44. An alignment out of range leaves the position untouched at
// (0, 0).
const LayoutCase LAYOUT_CASES[] = {
	{ "centred in 100 × 20", { 100, 20 }, 1, 1, NoIcon, false, { 35, 6 }, { 0, 0 } },
	{ "left with an icon", { 100, 20 }, 1, 0, IconOpen, false, { 19, 6 }, { 4, 5 } },
	{ "centred with an icon", { 100, 20 }, 1, 1, IconOpen, false, { 44, 6 }, { 29, 5 } },
	{ "right", { 100, 20 }, 1, 2, NoIcon, false, { 67, 6 }, { 0, 0 } },
	{ "right with an icon", { 100, 20 }, 1, 2, IconOpen, false, { 69, 6 }, { 54, 5 } },
	{ "bottom of 16", { 100, 16 }, 2, 1, NoIcon, false, { 35, 8 }, { 0, 0 } },
	{ "top of 16", { 100, 16 }, 0, 1, NoIcon, false, { 35, 3 }, { 0, 0 } },
	{ "top of 50", { 100, 50 }, 0, 0, NoIcon, false, { 4, 3 }, { 0, 0 } },
	{ "two lines in the middle of 40", { 100, 40 }, 1, 1, NoIcon, true, { 35, 10 }, { 0, 0 } },
	// (10 − 8 − 29) / 2 and (5 − 2 − 7) / 2 truncate toward zero.
	{ "wider and taller than the component", { 10, 5 }, 1, 1, NoIcon, false, { -9, -1 }, { 0, 0 } },
	{ "alignments outside 0 to 2", { 100, 20 }, 3, -1, NoIcon, false, { 0, 0 }, { 0, 0 } },
};

// Gives the tests read access to layout and drawing state that a component keeps from outside
// callers.
class LaidOut : public ui::Component
{
public:
	using ui::Component::Component;
	ui::Point TextPosition() const
	{
		return textPosition;
	}
	ui::Point TextSize() const
	{
		return textSize;
	}
	ui::Point IconPosition() const
	{
		return iconPosition;
	}
	bool Drawn() const
	{
		return drawn;
	}
};

TEST(ComponentLayout, TextIsPlacedByAlignmentMarginsAndIcon)
{
	for (const LayoutCase &layoutCase : LAYOUT_CASES)
	{
		// Names the row in a failure, since all rows share the same expectations.
		SCOPED_TRACE(layoutCase.name);
		LaidOut component(ui::Point(0, 0), layoutCase.size);
		component.style.verticalAlign = layoutCase.verticalAlign;
		component.style.horizontalAlign = layoutCase.horizontalAlign;
		component.style.icon = layoutCase.icon;
		// The layout reads size and style at the moment of the call, so both are set beforehand.
		component.LayoutText(layoutCase.twoLines ? String("Cancel\nCancel") : String("Cancel"));
		EXPECT_EQ(component.TextPosition(), layoutCase.textPosition);
		// The measured size depends on the text alone, even where the component is smaller than
		// its text.
		EXPECT_EQ(component.TextSize(), ui::Point(30, layoutCase.twoLines ? 22 : 10));
		EXPECT_EQ(component.IconPosition(), layoutCase.iconPosition);
	}
}

TEST(ComponentLayout, MarginsShiftTheText)
{
	LaidOut component(ui::Point(0, 0), ui::Point(100, 20));
	// The order is top 5, right 10, bottom 3, left 7. At the top left, the left margin is used as
	// it is, while the text sits 2 below the top margin: 5 + 2 = 7.
	component.style.margin = ui::Border{ 5, 10, 3, 7 };
	component.style.horizontalAlign = 0;
	component.style.verticalAlign = 0;
	component.LayoutText(String("Cancel"));
	EXPECT_EQ(component.TextPosition(), ui::Point(7, 7));
	component.style.horizontalAlign = 2;
	component.style.verticalAlign = 2;
	// Changing the style moves nothing by itself; the text has to be laid out again. The right and
	// bottom margins now count, giving (61, 10).
	component.LayoutText(String("Cancel"));
	EXPECT_EQ(component.TextPosition(), ui::Point(100 - 29 - 10, 20 - 7 - 3));
}

TEST(ComponentStyle, EveryComponentStartsWithTheDefaultLook)
{
	ui::Component component;
	const ui::Style &style = component.style;
	EXPECT_EQ(style.verticalAlign, 1);
	EXPECT_EQ(style.horizontalAlign, 1);
	EXPECT_EQ(style.backgroundHover, ui::Colour(20, 20, 20, 255));
	EXPECT_EQ(style.backgroundNormal, ui::Colour(0, 0, 0, 255));
	// The pressed look swaps the normal one: black text on white.
	EXPECT_EQ(style.backgroundPressed, ui::Colour(255, 255, 255, 255));
	EXPECT_EQ(style.backgroundDisabled, ui::Colour(10, 10, 10, 255));
	EXPECT_EQ(style.textHover, ui::Colour(255, 255, 255, 255));
	EXPECT_EQ(style.textNormal, ui::Colour(255, 255, 255, 255));
	EXPECT_EQ(style.textPressed, ui::Colour(0, 0, 0, 255));
	EXPECT_EQ(style.textDisabled, ui::Colour(100, 100, 100, 255));
	EXPECT_EQ(style.borderHover, ui::Colour(255, 255, 255, 255));
	// The drawing tests meet these defaults as pixels: 200 is 0xC8, the disabled border's 100 is
	// 0x64 and the disabled background's 10 is 0x0A.
	EXPECT_EQ(style.borderNormal, ui::Colour(200, 200, 200, 255));
	EXPECT_EQ(style.borderPressed, ui::Colour(235, 235, 235, 255));
	EXPECT_EQ(style.borderDisabled, ui::Colour(100, 100, 100, 255));
	EXPECT_EQ(style.margin, (ui::Border{ 1, 4, 1, 4 }));
	EXPECT_EQ(style.border, (ui::Border{ 1, 1, 1, 1 }));
	EXPECT_EQ(style.icon, NoIcon);
	EXPECT_EQ(style.GetTexture(), nullptr);
	EXPECT_TRUE(component.enabled);
	EXPECT_TRUE(component.visible);
	EXPECT_EQ(component.position, ui::Point(0, 0));
	EXPECT_EQ(component.size, ui::Point(0, 0));
}

TEST(ComponentStyle, EveryStyleOwnsItsTextureAlone)
{
	PixelBuffer picture(2, 1);
	picture.Pixels()[0] = 0x123456;
	ui::Style style;
	style.SetTexture(&picture);
	// The source is wiped after it was handed over, so the old value below can only come from the
	// style's own copy.
	picture.Pixels()[0] = 0;
	ASSERT_NE(style.GetTexture(), nullptr);
	EXPECT_EQ(style.GetTexture()->Pixels()[0], 0x123456u);

	ui::Style copy = style;
	ASSERT_NE(copy.GetTexture(), nullptr);
	// Copying a style duplicates the pixels and not just the pointer.
	EXPECT_NE(copy.GetTexture(), style.GetTexture());
	EXPECT_EQ(copy.GetTexture()->Pixels()[0], 0x123456u);

	ui::Style assigned;
	assigned = copy;
	// A null picture removes the texture. The style assigned from this one must keep its own,
	// which fails if assignment shares the buffer.
	copy.SetTexture(nullptr);
	EXPECT_EQ(copy.GetTexture(), nullptr);
	ASSERT_NE(assigned.GetTexture(), nullptr);
	EXPECT_EQ(assigned.GetTexture()->Width(), 2);
}

TEST(ComponentWindow, WithoutAWindowAComponentIsNeverFocusedAndSitsAtItsOwnPosition)
{
	// This test runs without the engine fixture, so it resets the engine instance itself.
	ui::Engine::ResetInstance();
	LaidOut loose(ui::Point(7, 9), ui::Point(10, 10));
	EXPECT_FALSE(loose.IsFocused());
	EXPECT_EQ(loose.GetScreenPos(), ui::Point(7, 9));

	ui::Window window(ui::Point(100, 50), ui::Point(200, 100));
	auto *held = new LaidOut(ui::Point(7, 9), ui::Point(10, 10));
	window.AddComponent(held);
	// Window and component positions add up: 100 + 7 and 50 + 9.
	EXPECT_EQ(held->GetScreenPos(), ui::Point(107, 59));
	EXPECT_FALSE(held->IsFocused());
	// Focus belongs to the window and can be set without the window being shown.
	window.SetFocusedComponent(held);
	EXPECT_TRUE(held->IsFocused());
	EXPECT_TRUE(window.IsFocused(held));
	EXPECT_FALSE(loose.Drawn());
	// Drawing sets the flag, and it stays set until ResetDrawn clears it.
	held->Draw(ui::Point(0, 0));
	EXPECT_TRUE(held->Drawn());
	held->ResetDrawn();
	EXPECT_FALSE(held->Drawn());
}
}

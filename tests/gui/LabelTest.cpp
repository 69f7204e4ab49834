// Labels: the automatic height, mouse selection in raw positions, copying without colour codes, the selection's
// life with the focus, and the display text. Glyphs: h e o 5 pixels, l 4; the text starts at (4, 3) in a label
// aligned left and top.
#include "GuiTestSupport.h"

#include "gui/toolkit/ContextMenu.h"
#include "gui/toolkit/Label.h"

namespace
{
constexpr int SCAN_A = 4;
constexpr int SCAN_C = 6;

class LabelTest : public EngineTest
{
protected:
	// A window at (0, 0) holding one label at (10, 10), aligned left and top.
	ui::Label *Show(String text, ui::Point size = ui::Point(100, 15))
	{
		window = new ui::Window(ui::Point(0, 0), ui::Point(300, 200));
		auto *label = new ui::Label(ui::Point(10, 10), size, std::move(text));
		label->style.horizontalAlign = 0;
		label->style.verticalAlign = 0;
		label->LayoutText(label->GetText());
		window->AddComponent(label);
		Engine().ShowWindow(window);
		Engine().Tick();
		return label;
	}
	// Screen point of a position relative to the text of the label shown by Show.
	static ui::Point AtText(int x, int y)
	{
		return ui::Point(10 + 4 + x, 10 + 3 + y);
	}
	void Drag(ui::Point from, ui::Point to)
	{
		Engine().onMouseMove(from.X, from.Y);
		Engine().onMouseDown(from.X, from.Y, 1);
		Engine().onMouseMove(to.X, to.Y);
		Engine().onMouseUp(to.X, to.Y, 1);
	}
	void CtrlKey(int scan, bool repeat = false)
	{
		Engine().onKeyPress('a' + scan - SCAN_A, scan, repeat, false, true, false);
	}
	ByteString Clipboard()
	{
		return ui::ClipboardPull();
	}

	ui::Window *window = nullptr;
};

TEST_F(LabelTest, AutomaticHeightFollowsTheTextsLines)
{
	ui::Label label(ui::Point(0, 0), ui::Point(48, -1), "aaaa bbbb cccc");
	EXPECT_EQ(label.size.Y, 15);
	label.SetMultiline(true);
	EXPECT_EQ(label.size.Y, 39);
}

TEST_F(LabelTest, AutoHeightOnAFixedLabelAppliesOnce)
{
	ui::Label label(ui::Point(0, 0), ui::Point(48, 20), "aaaa bbbb cccc");
	label.SetMultiline(true);
	EXPECT_EQ(label.size.Y, 20);
	label.AutoHeight();
	EXPECT_EQ(label.size.Y, 39);
	label.SetText("a");
	EXPECT_EQ(label.size.Y, 39);
}

TEST_F(LabelTest, DraggingLeftSelectsBetweenThePressAndThePoint)
{
	ui::Label *label = Show("hello world");
	// Text x 15 is the left half of the second l (boundary 3); x 6 the right half of the e (boundary 1).
	Drag(AtText(15, 4), AtText(6, 4));
	EXPECT_EQ(label->GetSelectionStart(), 1);
	EXPECT_EQ(label->GetSelectionEnd(), 3);
	CtrlKey(SCAN_C);
	EXPECT_EQ(Clipboard(), "el");
	// Further moves after the release change nothing: the anchor stayed where the press was.
	Engine().onMouseMove(AtText(40, 4).X, AtText(40, 4).Y);
	EXPECT_EQ(label->GetSelectionEnd(), 3);
}

TEST_F(LabelTest, CopyLeavesColourCodesOutAndIgnoresRepeats)
{
	Show(String(U"a\x08wbc"));
	Engine().onMouseDown(AtText(0, 0).X, AtText(0, 0).Y, 1);
	Engine().onMouseUp(AtText(0, 0).X, AtText(0, 0).Y, 1);
	CtrlKey(SCAN_A);
	CtrlKey(SCAN_C);
	EXPECT_EQ(Clipboard(), "abc");
	ui::ClipboardPush("other");
	CtrlKey(SCAN_C, true);
	EXPECT_EQ(Clipboard(), "other");
}

TEST_F(LabelTest, TheSelectionEndsWhenTheFocusGoes)
{
	ui::Label *label = Show("hello world");
	Drag(AtText(0, 4), AtText(30, 4));
	ASSERT_TRUE(label->HasSelection());
	Engine().Tick();
	EXPECT_TRUE(label->HasSelection());
	window->SetFocusedComponent(nullptr);
	Engine().Tick();
	EXPECT_FALSE(label->HasSelection());
	EXPECT_EQ(label->GetShownText(), "hello world");
}

TEST_F(LabelTest, SetTextKeepsWhatFitsOfTheSelection)
{
	ui::Label label(ui::Point(0, 0), ui::Point(100, 15), "hello world");
	label.SelectAll();
	label.SetText("hello world!!");
	EXPECT_EQ(label.GetSelectionEnd(), 11);
	label.SetText("hey");
	EXPECT_EQ(label.GetSelectionStart(), 0);
	EXPECT_EQ(label.GetSelectionEnd(), 3);
	label.SetDisplayText("xyz");
	EXPECT_FALSE(label.HasSelection());
}

TEST_F(LabelTest, TheSelectionIsMarkedOnTheDisplayTextByVisiblePosition)
{
	ui::Label label(ui::Point(0, 0), ui::Point(100, 15), String(U"a\x08wbc"));
	label.SetDisplayText("xyz");
	label.SelectAll();
	EXPECT_EQ(label.GetShownText(), String(U"\x01xyz\x01"));
}

TEST_F(LabelTest, SelectedTextIsDrawnOnAWhiteBand)
{
	Show("hello world");
	Drag(AtText(0, 4), AtText(30, 4));
	Engine().Draw();
	// The band starts one pixel above the text and is 10 high; the gap after the o at text x 23 is white.
	auto pixel = [this](ui::Point p) { return canvas->Pixels()[p.Y * WINDOWW + p.X] & 0xFFFFFF; };
	EXPECT_GE(pixel(AtText(24, -1)), 0xFEFEFEu);
	EXPECT_GE(pixel(AtText(24, 8)), 0xFEFEFEu);
	EXPECT_EQ(pixel(AtText(24, 9)), 0u);
	EXPECT_EQ(pixel(AtText(40, 4)), 0u);
}

TEST_F(LabelTest, TheContextMenuCopiesTheSelection)
{
	ui::Label *label = Show("hello world");
	Drag(AtText(0, 4), AtText(23, 4));
	ui::Point press = AtText(2, 2);
	Engine().onMouseDown(press.X, press.Y, 3);
	Engine().onMouseUp(press.X, press.Y, 3);
	ASSERT_EQ(Engine().GetTopWindow(), label->menu.get());
	EXPECT_EQ(label->menu->position, press);
	Engine().Tick();
	Engine().onMouseMove(press.X + 5, press.Y + 5);
	Engine().onMouseDown(press.X + 5, press.Y + 5, 1);
	Engine().onMouseUp(press.X + 5, press.Y + 5, 1);
	EXPECT_EQ(Engine().GetTopWindow(), window);
	EXPECT_EQ(Clipboard(), "hello");
}
}

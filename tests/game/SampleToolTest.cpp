// The sample tool: elements, Life rules and the decoration colour under the cursor, and its icon.
#include "GameTestSupport.h"

#include "graphics/PixelBuffer.h"
#include "graphics/Renderer.h"
#include "gui/game/Menu.h"
#include "gui/game/Tool.h"
#include "simulation/ElementNumbers.h"

namespace
{
using SampleToolTest = ControllerTest;

constexpr int LIFE_MENU = 12;

// An empty slot gets a name of its own, so slots can be compared without reading through a null
// pointer.
ByteString Identifier(Tool *tool)
{
	return tool ? tool->GetIdentifier() : ByteString("(none)");
}

TEST_F(SampleToolTest, TheSampledElementOrRuleGoesToTheLeftSlot)
{
	Tool *sample = Model().GetToolFromIdentifier("DEFAULT_UI_SAMPLE");
	ASSERT_NE(sample, nullptr);
	// The sample tool sits in the right slot, so the checks can show that a sample changes the
	// left slot and leaves the right one alone.
	controller->SetActiveToolByIdentifier(1, "DEFAULT_UI_SAMPLE");
	ByteString before = Identifier(controller->GetActiveTool(0));

	sample->Draw(&Sim(), nullptr, ui::Point(50, 50));
	EXPECT_EQ(Identifier(controller->GetActiveTool(0)), before) << "empty space";

	ASSERT_GE(Sim().CreatePartSimple(50, 50, PT_WATR), 0);
	sample->Draw(&Sim(), nullptr, ui::Point(50, 50));
	EXPECT_EQ(Identifier(controller->GetActiveTool(0)), "DEFAULT_PT_WATR");
	EXPECT_EQ(Identifier(controller->GetActiveTool(1)), "DEFAULT_UI_SAMPLE");

	const std::vector<Tool *> &lifeTools = Model().GetMenuList()[LIFE_MENU]->GetToolList();
	ASSERT_GT(lifeTools.size(), 3u);
	Tool *rule = lifeTools[3];
	int life = Sim().CreatePartSimple(60, 50, PT_LIFE);
	ASSERT_GE(life, 0);
	// A rule's tool ID keeps the rule above the low nine bits, and a Life particle holds the bare
	// rule in ctype. An ID of 5 * 512 plus a type below 512 gives 5.
	Sim().parts[life].ctype = rule->toolID >> 9;
	sample->Draw(&Sim(), nullptr, ui::Point(60, 50));
	EXPECT_EQ(controller->GetActiveTool(0), rule);
}

TEST_F(SampleToolTest, WhileDecoratingTheScreenColourBecomesTheDecorationColour)
{
	Tool *sample = Model().GetToolFromIdentifier("DEFAULT_UI_SAMPLE");
	ASSERT_NE(sample, nullptr);
	controller->SetActiveMenu(15);
	// The colour selector decides what a sample takes, so it must be visible before the tool is
	// used.
	ASSERT_TRUE(Model().GetColourSelectorVisibility());
	// The top byte is zero, yet the decoration colour must come out opaque: the alpha is set to
	// 255 and not taken from the sampled pixel.
	Model().GetRenderer()->sampledColour = 0x00123456;
	sample->Draw(&Sim(), nullptr, ui::Point(50, 50));
	ui::Colour colour = Model().GetColourSelectorColour();
	EXPECT_EQ(colour.Red, 0x12);
	EXPECT_EQ(colour.Green, 0x34);
	EXPECT_EQ(colour.Blue, 0x56);
	EXPECT_EQ(colour.Alpha, 255);
}

TEST_F(SampleToolTest, TheIconHasAGreyFrameAndABlueDrop)
{
	Tool *sample = Model().GetToolFromIdentifier("DEFAULT_UI_SAMPLE");
	ASSERT_NE(sample, nullptr);
	auto icon = sample->GetTexture(26, 14);
	ASSERT_NE(icon, nullptr);
	auto at = [&](int x, int y) { return icon->Pixels()[y * icon->Width() + x] & 0xFFFFFF; };
	for (auto [x, y] : { std::pair(0, 0), std::pair(25, 13), std::pair(3, 0), std::pair(3, 13), std::pair(0, 7) })
	{
		EXPECT_EQ(at(x, y), 0x9F9F9Fu) << x << "," << y;
	}
	EXPECT_EQ(at(1, 1), 0u);
	// These points climb to the right, one row up for each column.
	for (auto [x, y] : { std::pair(10, 9), std::pair(11, 8), std::pair(12, 7) })
	{
		EXPECT_EQ(at(x, y), 0x64B4FFu) << x << "," << y;
	}
	// The drop's pixels checked above, such as (12, 7), lie outside an icon of 8 by 6, so the
	// drawing has to cope with a size smaller than its picture.
	auto small = sample->GetTexture(8, 6);
	ASSERT_NE(small, nullptr);
	EXPECT_EQ(small->Width(), 8);
}
}

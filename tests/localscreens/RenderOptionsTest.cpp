// The render options screen over the game's renderer: the boxes after changes and presets, the digit keys,
// closing, the tip's fade and the drawn strip.
#include "ScreenTestSupport.h"

#include "graphics/RenderModes.h"
#include "graphics/Renderer.h"
#include "gui/render/ModeCheckbox.h"
#include "gui/render/RenderController.h"
#include "gui/render/RenderView.h"

namespace
{
// Shows the screen over the game's own renderer, so the effect of a click or key is read straight
// from that renderer and compared with the ticks.
class RenderOptionsTest : public ScreenTest
{
protected:
	void SetUp() override
	{
		ScreenTest::SetUp();
		// Borrowed from the model and never deleted here.
		renderer = Model().GetRenderer();
		screen = std::make_unique<RenderController>(renderer, [this] { closings++; });
		Engine().ShowWindow(screen->GetView());
		Frame();
	}
	void TearDown() override
	{
		// The screen has to go while the engine still exists, so it is released before the base
		// class tears down.
		screen.reset();
		ScreenTest::TearDown();
	}
	// Leaves out the preset buttons, which are the other components of the window.
	std::vector<ModeCheckbox *> Boxes() const
	{
		std::vector<ModeCheckbox *> boxes;
		for (int index = 0; index < screen->GetView()->GetComponentCount(); index++)
		{
			if (auto *box = dynamic_cast<ModeCheckbox *>(screen->GetView()->GetComponent(index)))
			{
				boxes.push_back(box);
			}
		}
		return boxes;
	}
	// The box of the mode at the given place in its row of the strip.
	ModeCheckbox *BoxAt(int x, int y) const
	{
		// Needs the exact corner of the box; any other point gives null.
		for (ModeCheckbox *box : Boxes())
		{
			if (box->position == ui::Point(x, y))
			{
				return box;
			}
		}
		return nullptr;
	}
	// The X range picks a group of the strip, both ends included: 275 to 307 holds the colour
	// modes, 135 to 237 the display modes. The result is sorted, so the order of the components
	// does not matter.
	std::vector<uint32_t> Ticked(int firstX, int lastX) const
	{
		std::vector<uint32_t> modes;
		for (ModeCheckbox *box : Boxes())
		{
			if (box->ticked && box->position.X >= firstX && box->position.X <= lastX)
			{
				modes.push_back(box->mode);
			}
		}
		std::sort(modes.begin(), modes.end());
		return modes;
	}
	static void ClickBox(ModeCheckbox *box)
	{
		// The box's position serves as a screen position without conversion, which holds as long
		// as the window starts at (0, 0).
		Click(box->position.X + 5, box->position.Y + 5);
	}
	Renderer *renderer = nullptr;
	std::unique_ptr<RenderController> screen;
	int closings = 0;
};

TEST_F(RenderOptionsTest, TheStripHoldsElevenPresetButtonsAndEighteenModeBoxes)
{
	EXPECT_EQ(screen->GetView()->GetComponentCount(), 29);
	EXPECT_EQ(Boxes().size(), 18u);
}

TEST_F(RenderOptionsTest, ColourBoxesActAsAGroupAndUntickingLeavesTheDefault)
{
	ClickBox(BoxAt(275, 388));
	EXPECT_EQ(renderer->GetColourMode(), COLOUR_HEAT);
	EXPECT_EQ(Ticked(275, 307), std::vector<uint32_t>{ COLOUR_HEAT });
	ClickBox(BoxAt(307, 406));
	EXPECT_EQ(renderer->GetColourMode(), COLOUR_GRAD);
	EXPECT_EQ(Ticked(275, 307), std::vector<uint32_t>{ COLOUR_GRAD });
	// A second click on the ticked box falls back to the default colour mode, which has no ticked
	// box in this group.
	ClickBox(BoxAt(307, 406));
	EXPECT_EQ(renderer->GetColourMode(), COLOUR_DEFAULT);
	EXPECT_TRUE(Ticked(275, 307).empty());
}

TEST_F(RenderOptionsTest, ARenderBoxShowsTickedWhenOtherModesSupplyAllItsBits)
{
	renderer->SetRenderModes({ RENDER_FIRE, 0x40000 });
	// The renderer was changed directly, so a setter is called to make the boxes read it again.
	// Fire is already set, so this adds nothing new.
	screen->SetRenderMode(RENDER_FIRE);
	EXPECT_TRUE(BoxAt(97, 388)->ticked);
	EXPECT_TRUE(BoxAt(1, 406)->ticked);
	// The two boxes share bits, so taking this one's away unticks the other as well.
	ClickBox(BoxAt(1, 406));
	EXPECT_FALSE(BoxAt(1, 406)->ticked);
	EXPECT_FALSE(BoxAt(97, 388)->ticked);
}

TEST_F(RenderOptionsTest, AddingAnAirDisplayDropsTheOtherAndItsBoxUnticks)
{
	ClickBox(BoxAt(135, 406));
	// The box at (135, 406) switched one air display on; this one brings in another, and the two
	// cannot stay together.
	ClickBox(BoxAt(167, 388));
	std::vector<uint32_t> displays = renderer->GetDisplayModes();
	EXPECT_EQ(std::count(displays.begin(), displays.end(), DISPLAY_AIRP), 0);
	EXPECT_EQ(Ticked(135, 237), std::vector<uint32_t>{ DISPLAY_AIRV });
}

TEST_F(RenderOptionsTest, DigitKeysLoadPresetsOnceAndShiftOneLoadsTheLast)
{
	struct Case
	{
		int key;
		bool shift;
		int preset;
	};
	// A digit loads the preset of its own number; Shift with 1 reaches preset 10, which has no
	// digit.
	for (Case testCase : { Case{ '3', false, 3 }, Case{ '0', false, 0 }, Case{ '1', true, 10 }, Case{ '1', false, 1 } })
	{
		SCOPED_TRACE(testCase.preset);
		// Each case starts from modes set by hand, so what is read afterwards comes from the key.
		renderer->SetRenderModes({ RENDER_BLOB });
		renderer->SetDisplayModes({});
		renderer->SetColourMode(COLOUR_LIFE);
		Key(testCase.key, false, testCase.shift);
		const DisplayPreset &preset = renderer->presets[size_t(testCase.preset)];
		EXPECT_EQ(renderer->GetRenderModes(), preset.renderModes);
		EXPECT_EQ(renderer->GetDisplayModes(), preset.displayModes);
		EXPECT_EQ(renderer->GetColourMode(), preset.colourMode);
		// Display boxes go by bits, so the preset's modes are joined first: modes 1 and 2 give 3,
		// and a box of mode 2 is ticked because 3 & 2 is 2.
		uint32_t displayFlags = 0;
		for (uint32_t mode : preset.displayModes)
		{
			displayFlags |= mode;
		}
		for (ModeCheckbox *box : Boxes())
		{
			if (box->position.X >= 135 && box->position.X <= 237)
			{
				EXPECT_EQ(box->ticked, (displayFlags & box->mode) == box->mode) << box->mode;
			}
			else if (box->position.X >= 275)
			{
				// Colour boxes are compared for equality, since one colour mode is active at a
				// time. Boxes left of 135 are not compared here.
				EXPECT_EQ(box->ticked, box->mode == preset.colourMode) << box->mode;
			}
		}
		renderer->SetColourMode(COLOUR_LIFE);
		// The same key with the second argument true must load nothing, so the colour set on the
		// line above stays.
		Key(testCase.key, true, testCase.shift);
		EXPECT_EQ(renderer->GetColourMode(), COLOUR_LIFE);
	}
}

TEST_F(RenderOptionsTest, PressesOnTheFieldOrRightOfItCloseOnceAndTheStripsGapsDoNot)
{
	// Inside the strip but on no control, so the screen stays open.
	Click(350, 395);
	EXPECT_EQ(closings, 0);
	EXPECT_EQ(Top(), screen->GetView());
	Click(620, 200);
	EXPECT_EQ(closings, 1);
	EXPECT_TRUE(screen->HasExited);
	EXPECT_EQ(Top(), controller->GetView());
	// A closed screen is not used again. The counter is not reset, so the next closing makes it 2.
	screen = std::make_unique<RenderController>(renderer, [this] { closings++; });
	Engine().ShowWindow(screen->GetView());
	Frame();
	Click(300, 100);
	EXPECT_EQ(closings, 2);
}

TEST_F(RenderOptionsTest, TheTipFadesInWhileHoveredAndOutAfterwards)
{
	Engine().onMouseMove(BoxAt(1, 388)->position.X + 5, 395);
	auto *view = dynamic_cast<RenderView *>(screen->GetView());
	for (int frame = 0; frame < 30; frame++)
	{
		Frame();
	}
	int presence = view->GetToolTipPresence();
	// The presence grows by about one a frame; after 30 frames the range allows for a few more or
	// less.
	EXPECT_GE(presence, 25);
	EXPECT_LE(presence, 31);
	// The tip is drawn at (6, 372) with the alpha of its presence.
	bool drawn = false;
	for (int x = 6; x < 200; x++)
	{
		for (int y = 372; y < 382; y++)
		{
			drawn = drawn || Pixel(x, y) != 0;
		}
	}
	EXPECT_TRUE(drawn);
	// Still on the strip but off every box, so the tip has to fade out completely.
	Engine().onMouseMove(360, 395);
	EXPECT_TRUE(FramesUntil([view] { return view->GetToolTipPresence() == 0; }));
}

TEST_F(RenderOptionsTest, TheStripIsDrawnOverTheLiveField)
{
	Frame();
	// Points on the strip's grey lines; row 384 is four above the first row of boxes.
	EXPECT_EQ(Pixel(50, 384), 0xC8C8C8u);
	EXPECT_EQ(Pixel(130, 420), 0xC8C8C8u);
	EXPECT_EQ(Pixel(340, 395), 0xC8C8C8u);
	// The white line that parts the field from the area on its right.
	EXPECT_EQ(Pixel(612, 100), 0xFFFFFFu);
}

TEST_F(RenderOptionsTest, TheGameScreenOpensItOverItsRenderer)
{
	// The fixture's screen goes first, so the one on top is certain to be the one opened by the
	// game. The second reset in TearDown then does nothing.
	screen.reset();
	controller->OpenRenderOptions();
	Frame();
	ASSERT_NE(dynamic_cast<RenderView *>(Top()), nullptr);
	Key('2');
	EXPECT_EQ(renderer->GetDisplayModes(), renderer->presets[2].displayModes);
	Key(27);
	EXPECT_EQ(Top(), controller->GetView());
}
}

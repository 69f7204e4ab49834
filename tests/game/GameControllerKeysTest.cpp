// The controller's keys: stick-figure commands, the second meanings of W, D and S, repeats and the overlays.
#include "GameTestSupport.h"

#include "gui/game/Tool.h"
#include "simulation/elements/StickFigure.h"

namespace
{
using ControllerKeysTest = ControllerTest;

// An arrow's key code is its scan code with bit 30 set: 0x4F is 79, the scan code passed along
// with KEY_RIGHT below, and 0x52 is 82 for KEY_UP.
constexpr int KEY_RIGHT = 0x4000004F;
constexpr int KEY_LEFT = 0x40000050;
constexpr int KEY_DOWN = 0x40000051;
constexpr int KEY_UP = 0x40000052;
constexpr int SCAN_A = 4;
constexpr int SCAN_D = 7;
constexpr int SCAN_S = 22;
constexpr int SCAN_W = 26;

// Presses and releases go through the controller, and the result is read from the two figures'
// command bits in the simulation. Both calls must also return true, so the keys are not swallowed
// on the way.
TEST_F(ControllerKeysTest, KeysSetAndClearTheStickFigureCommands)
{
	struct Case
	{
		int key, scan;
		uint8_t first, second;
	};
	// With a second figure in the field, its letters have no second meaning.
	Sim().elementCount[PT_STKM2] = 1;
	// The bits are 1 for left, 2 for right, 4 for up and 8 for down. The arrows set them on the
	// first figure and the letters on the second, so the other column has to stay 0.
	const Case cases[] = {
		{ KEY_RIGHT, 79, 2, 0 }, { KEY_LEFT, 80, 1, 0 }, { KEY_DOWN, 81, 8, 0 }, { KEY_UP, 82, 4, 0 },
		{ 'd', SCAN_D, 0, 2 }, { 'a', SCAN_A, 0, 1 }, { 's', SCAN_S, 0, 8 }, { 'w', SCAN_W, 0, 4 },
	};
	for (const Case &c : cases)
	{
		Sim().player.controls = 0;
		Sim().player2.controls = 0;
		EXPECT_TRUE(controller->KeyPress(c.key, c.scan, false, false, false, false));
		EXPECT_EQ(Sim().player.controls, c.first) << c.scan;
		EXPECT_EQ(Sim().player2.controls, c.second) << c.scan;
		EXPECT_TRUE(controller->KeyRelease(c.key, c.scan, false, false, false, false));
		EXPECT_EQ(Sim().player.controls, 0) << c.scan;
		EXPECT_EQ(Sim().player2.controls, 0) << c.scan;
	}
	// W was pressed in the loop and would have stepped the gravity mode had the field held no
	// second figure.
	EXPECT_EQ(Sim().gravityMode, 0);
	EXPECT_FALSE(controller->GetView()->IsSelecting());

	// A sideways release remembers the facing, then clears both sideways bits.
	controller->KeyPress(KEY_LEFT, 80, false, false, false, false);
	controller->KeyPress(KEY_UP, 82, false, false, false, false);
	// Left (1) and up (4) are held, making 5. Releasing right, which was not down, stores that 5
	// in lastControls and then masks out 1 and 2, leaving 4.
	controller->KeyRelease(KEY_RIGHT, 79, false, false, false, false);
	EXPECT_EQ(Sim().player.lastControls, 5);
	EXPECT_EQ(Sim().player.controls, 4);
	// Repeats reach scripts only.
	controller->KeyPress(KEY_DOWN, 81, true, false, false, false);
	// Had the repeats counted, the press of down would have given 4 + 8 = 12 and the release of up
	// would have removed the 4.
	controller->KeyRelease(KEY_UP, 82, true, false, false, false);
	EXPECT_EQ(Sim().player.controls, 4);
}

TEST_F(ControllerKeysTest, SecondMeaningsWithoutASecondFigureOrWithCtrl)
{
	// The count of PT_STKM2 is still zero here, so W steps the gravity mode from 0 to 1.
	controller->KeyPress('w', SCAN_W, false, false, false, false);
	EXPECT_EQ(Sim().gravityMode, 1);
	bool hud = controller->GetView()->GetDebugHUD();
	controller->KeyPress('d', SCAN_D, false, false, false, false);
	EXPECT_NE(controller->GetView()->GetDebugHUD(), hud);

	Sim().elementCount[PT_STKM2] = 1;
	controller->KeyPress('w', SCAN_W, false, false, false, false);
	EXPECT_EQ(Sim().gravityMode, 1);
	// The fifth argument is Ctrl: it restores W's second meaning although a second figure is
	// present, so the mode moves on to 2.
	controller->KeyPress('w', SCAN_W, false, false, true, false);
	EXPECT_EQ(Sim().gravityMode, 2);

	// Shift together with Ctrl makes S choose the stacking tool and must not start a selection;
	// Ctrl alone does that below.
	controller->KeyPress('s', SCAN_S, false, true, true, false);
	ASSERT_NE(Model().GetActiveTool(0), nullptr);
	EXPECT_EQ(Model().GetActiveTool(0)->GetIdentifier(), ByteString("DEFAULT_UI_STACK"));
	EXPECT_FALSE(controller->GetView()->IsSelecting());
	controller->KeyPress('s', SCAN_S, false, false, true, false);
	EXPECT_TRUE(controller->GetView()->IsSelecting());
	EXPECT_EQ(controller->GetView()->GetButtonTipShow(), 120);
	EXPECT_EQ(controller->GetView()->GetButtonTip(),
		String::Build(U'\x0F', char32_t(239), char32_t(239), char32_t(16),
			"Click-and-drag to specify an area to create a stamp (right click = cancel)"));

	// While selecting, the arrows leave the first figure alone, but their release still clears it.
	Sim().player.controls = 2;
	// Had the arrow been obeyed, the controls would read 2 + 4 = 6.
	controller->KeyPress(KEY_UP, 82, false, false, false, false);
	EXPECT_EQ(Sim().player.controls, 2);
	controller->KeyRelease(KEY_RIGHT, 79, false, false, false, false);
	EXPECT_EQ(Sim().player.controls, 0);
}

TEST_F(ControllerKeysTest, TheStepperKeyIsConsumedOnlyWhileItsOverlayIsOn)
{
	// A true result means the key was not consumed. With the overlay flag unset, F must neither
	// pause nor be held back.
	EXPECT_TRUE(controller->KeyPress('f', 9, false, false, false, false));
	EXPECT_FALSE(Model().GetPaused());
	controller->debugFlags = 8;
	EXPECT_FALSE(controller->KeyPress('f', 9, false, false, false, false));
	EXPECT_TRUE(Model().GetPaused());
	// A repeat never reaches the overlays.
	Sim().framerender = 0;
	EXPECT_TRUE(controller->KeyPress('f', 9, true, false, false, false));
	EXPECT_EQ(Sim().framerender, 0);
}
}

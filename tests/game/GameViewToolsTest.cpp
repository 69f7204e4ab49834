// The interface tools used from the game screen as a player reaches them: the sign and stack tools from the
// tools menu, the configurator from the C key, each then applied with the mouse on the field.
#include "GameTestSupport.h"
#include "GameViewScreenTestAccess.h"

#include "gui/game/InterfaceTools.h"
#include "gui/game/SignWindow.h"
#include "gui/toolkit/Textbox.h"
#include "simulation/ElementNumbers.h"

namespace
{
constexpr int LEFT = 1;
constexpr int RIGHT = 3;
constexpr int TOOLS_MENU = 13;
constexpr int SCAN_C = 6;
constexpr int KEY_RETURN = 13;

class GameViewToolsTest : public ControllerTest
{
protected:
	void SetUp() override
	{
		ControllerTest::SetUp();
		controller->SetPaused(true);
		controller->SetBrushRadius(ui::Point(0, 0));
		// Without a preferences file the first frame offers the desktop integration; it is declined.
		Frame();
		if (Engine().GetTopWindow() != &View())
		{
			DismissTopWindow();
		}
		// A window shown again takes input from the next tick on.
		Engine().Tick();
	}
	static ui::Engine &Engine()
	{
		return ui::Engine::Instance();
	}
	GameView &View()
	{
		return *controller->GetView();
	}
	// Opens the tools menu and clicks the tool's button in the strip, scrolled into view.
	void PickFromToolsMenu(const char *identifier)
	{
		controller->SetActiveMenu(TOOLS_MENU);
		// The new strip takes clicks from the next frame on.
		Frame();
		for (ToolButton *button : GameViewScreenTestAccess::ToolButtons(View()))
		{
			if (button->GetToolIdentifier() != ByteString(identifier))
			{
				continue;
			}
			ui::Point point = button->position + ui::Point(button->size.X / 2, button->size.Y / 2);
			Engine().onMouseMove(point.X, point.Y);
			View().UpdateToolButtonScroll();
			point = button->position + ui::Point(button->size.X / 2, button->size.Y / 2);
			ASSERT_TRUE(button->visible) << identifier;
			Engine().onMouseMove(point.X, point.Y);
			Engine().onMouseDown(point.X, point.Y, LEFT);
			Engine().onMouseUp(point.X, point.Y, LEFT);
		}
		ASSERT_EQ(controller->GetActiveTool(0)->GetIdentifier(), ByteString(identifier));
	}
	// A press and release on the field, with a frame drawn before, as the player's mouse gives them.
	void ClickField(ui::Point point, int button = LEFT)
	{
		Engine().onMouseMove(point.X, point.Y);
		Frame();
		Engine().onMouseDown(point.X, point.Y, button);
		Engine().onMouseUp(point.X, point.Y, button);
	}
	void Frame()
	{
		Engine().Tick();
		Engine().Draw();
	}
};

TEST_F(GameViewToolsTest, TheSignToolFromTheToolsMenuPlacesASign)
{
	PickFromToolsMenu("DEFAULT_UI_SIGN");
	ClickField(ui::Point(150, 120));
	auto *window = dynamic_cast<SignWindow *>(Engine().GetTopWindow());
	ASSERT_NE(window, nullptr);
	Engine().Tick();
	Engine().onTextInput("Hello");
	Engine().onKeyPress(KEY_RETURN, 40, false, false, false, false);
	EXPECT_EQ(Engine().GetTopWindow(), &View());
	ASSERT_EQ(Sim().signs.size(), 1u);
	EXPECT_EQ(Sim().signs[0].text, String("Hello"));
	EXPECT_EQ(Sim().signs[0].x, 150);
	EXPECT_EQ(Sim().signs[0].y, 120);
}

TEST_F(GameViewToolsTest, TheStackToolFromTheToolsMenuStacksAndUnstacks)
{
	int first = Sim().CreatePartSimple(200, 200, PT_DUST);
	int second = Sim().CreatePartSimple(204, 203, PT_STNE);
	ASSERT_GE(first, 0);
	ASSERT_GE(second, 0);
	PickFromToolsMenu("DEFAULT_UI_STACK");
	controller->SetBrushRadius(ui::Point(5, 5));
	ClickField(ui::Point(202, 201));
	EXPECT_EQ(Sim().parts[second].x, 200.0f);
	EXPECT_EQ(Sim().parts[second].y, 200.0f);

	// The next frame rebuilds the maps; the same click then spreads the stack downwards.
	controller->SetBrushRadius(ui::Point(0, 0));
	Frame();
	ClickField(ui::Point(200, 200));
	EXPECT_EQ(Sim().parts[first].y, 200.0f);
	EXPECT_EQ(Sim().parts[second].y, 201.0f);
}

TEST_F(GameViewToolsTest, TheCKeyGivesTheConfiguratorThatFollowsTheMouseFrameByFrame)
{
	int dray = Sim().CreatePartSimple(100, 100, PT_DRAY);
	ASSERT_GE(dray, 0);
	Engine().onKeyPress('c', SCAN_C, false, false, false, false);
	auto *configTool = dynamic_cast<ConfigTool *>(controller->GetActiveConfigTool());
	ASSERT_NE(configTool, nullptr);
	EXPECT_EQ(controller->GetActiveTool(1), configTool->GetReleaseTool());

	ClickField(ui::Point(100, 100));
	EXPECT_EQ(configTool->configState, 1);
	Engine().onMouseMove(108, 100);
	Frame();
	EXPECT_EQ(configTool->GetPart().tmp, 8) << "the preview follows the cursor";
	EXPECT_EQ(Sim().parts[dray].tmp, 0);
	ClickField(ui::Point(108, 100));
	EXPECT_EQ(Sim().parts[dray].tmp, 8);
	EXPECT_EQ(configTool->configState, 2);

	// The right button cancels, then erases.
	ClickField(ui::Point(120, 100), RIGHT);
	EXPECT_EQ(configTool->configState, 0);
	EXPECT_EQ(Sim().parts[dray].type, PT_DRAY);
	ClickField(ui::Point(100, 100), RIGHT);
	EXPECT_EQ(Sim().parts[dray].type, 0);

	Engine().onKeyPress('c', SCAN_C, false, false, false, false);
	EXPECT_EQ(controller->GetActiveConfigTool(), nullptr);
}
}

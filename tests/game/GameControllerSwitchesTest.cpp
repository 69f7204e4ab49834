// Pause and stepping, the simulation switches, display settings, quick options and HUD queries.
#include "GameTestSupport.h"

#include "graphics/Renderer.h"
#include "gui/game/QuickOption.h"
#include "simulation/AirModel.h"
#include "simulation/WallType.h"

namespace
{
using ControllerSwitchesTest = ControllerTest;

// The count lives in the caller's variable rather than in the listener, because the test creates
// the listener with new and keeps no pointer through which it could read a member. That variable
// has to outlive the last notification.
class CountingListener : public QuickOptionListener
{
public:
	explicit CountingListener(int &calls) : calls(calls)
	{
	}
	void OnValueChanged(QuickOption *) override
	{
		calls++;
	}
	int &calls;
};

TEST_F(ControllerSwitchesTest, PauseAndStepping)
{
	controller->SetPaused(false);
	// Started from a running simulation, this one call has to set both flags: stepping also
	// pauses.
	controller->ToggleDebugStepping();
	EXPECT_TRUE(Model().GetPaused());
	EXPECT_TRUE(Model().GetDebugStepping());
	// The first press ends stepping and stays paused, the second resumes.
	controller->TogglePaused();
	EXPECT_FALSE(Model().GetDebugStepping());
	EXPECT_TRUE(Model().GetPaused());
	controller->TogglePaused();
	EXPECT_FALSE(Model().GetPaused());
	// From a running state, a frame step pauses first and then asks for one frame. No update
	// follows here, so the request is still pending and framerender reads 1.
	controller->FrameStep();
	EXPECT_TRUE(Model().GetPaused());
	EXPECT_EQ(Sim().framerender, 1);
}

TEST_F(ControllerSwitchesTest, UnpausingFinishesAHalfSteppedFrame)
{
	Sim().CreatePart(-1, 10, 10, PT_DUST);
	Sim().CreatePart(-1, 20, 10, PT_DUST);
	// The pause comes first, so that the later SetPaused(false) is a real change from paused to
	// running. That change is what finishes the frame.
	Model().SetPaused(true);
	// With 1, particle #0 counts as already updated. Unpausing has to handle the rest, starting at
	// the number named in the log line, and then put the index back to 0.
	Sim().debugNextParticle = 1;
	Model().SetPaused(false);
	EXPECT_EQ(Sim().debugNextParticle, 0);
	ASSERT_FALSE(Model().GetLog().empty());
	EXPECT_EQ(Model().GetLog().front(), String("Updated particles from #1 to end due to unpause"));
	// The second pause and resume start with the index at 0. There is nothing left to finish, so
	// the log must not grow.
	size_t lines = Model().GetLog().size();
	Model().SetPaused(true);
	Model().SetPaused(false);
	EXPECT_EQ(Model().GetLog().size(), lines);
}

TEST_F(ControllerSwitchesTest, UpdateStepsTheFieldOnlyWhileRunning)
{
	int frames = Sim().frameCount;
	controller->Update();
	EXPECT_GT(Sim().frameCount, frames);
	Model().SetPaused(true);
	frames = Sim().frameCount;
	// The particle is made after pausing, so the running update above could not have moved it.
	// Reading it as parts[0] relies on the field having been empty until now. Dust falls when
	// stepped, which makes its y the sign that a frame ran.
	Sim().CreatePart(-1, 100, 100, PT_DUST);
	float y = Sim().parts[0].y;
	controller->Update();
	EXPECT_EQ(Sim().parts[0].y, y);
	controller->FrameStep();
	controller->Update();
	EXPECT_NE(Sim().parts[0].y, y);
}

TEST_F(ControllerSwitchesTest, AutomaticReloadRenumbersChangedParticlesBeforeAStep)
{
	// Four particles fill slots 0 to 3. Killing slot 0 leaves a gap with survivors in 1, 2 and 3.
	// After renumbering they sit in 0, 1 and 2, hence the expected last index of 2.
	for (int x = 10; x < 14; x++)
	{
		Sim().CreatePart(-1, x, 300, PT_DUST);
	}
	Sim().KillPart(0);
	Sim().particlesChanged = 1;
	Model().SetPaused(true);
	controller->autoReload = true;
	// Paused without a frame to run: nothing is renumbered.
	controller->Update();
	EXPECT_EQ(Sim().parts[0].type, 0);
	EXPECT_EQ(Sim().particlesChanged, 1);
	controller->FrameStep();
	controller->Update();
	EXPECT_EQ(Sim().parts[0].type, PT_DUST);
	EXPECT_EQ(Sim().lastParticleIndex, 2);
	EXPECT_EQ(Sim().particlesChanged, 0);
}

TEST_F(ControllerSwitchesTest, UnspawnedFiguresEmitTheRightButtonsElement)
{
	struct Case
	{
		const char *rightTool;
		bool disable;
		int element;
	};
	const Case cases[] = {
		{ "DEFAULT_PT_WATR", false, PT_WATR },
		{ "DEFAULT_WL_WALL", false, PT_DUST },
		{ "DEFAULT_UI_SAMPLE", false, PT_DUST },
		{ "DEFAULT_PT_WATR", true, PT_DUST },
		{ "DEFAULT_PT_TESC", false, PT_LIGH },
		// A solid is refused: the figures keep what they had.
		{ "DEFAULT_PT_METL", false, PT_LIGH },
	};
	// The rows depend on their order, since each starts with the element the row before left in
	// the figures. The last row expects PT_LIGH only because the PT_TESC row put it there.
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.rightTool);
		controller->SetActiveToolByIdentifier(1, testCase.rightTool);
		// Set before the update, because the update is where the figures take their element. In
		// the fourth row water is selected but disabled, and the figures fall back to dust.
		Sim().elements[PT_WATR].Enabled = !testCase.disable;
		controller->Update();
		EXPECT_EQ(Sim().player.emitElement, testCase.element);
		EXPECT_EQ(Sim().player2.emitElement, testCase.element);
	}
	Sim().elements[PT_WATR].Enabled = 1;
}

TEST_F(ControllerSwitchesTest, SparkResetRestoresOrRemoves)
{
	struct Case
	{
		int ctype;
		bool kept;
	};
	// A ctype of 0, of a disabled element or past the table removes the spark.
	const Case cases[] = { { PT_DUST, true }, { 0, false }, { 300, false }, { 512, false }, { -1, false } };
	std::vector<int> indices;
	int x = 10;
	for (const Case &testCase : cases)
	{
		int i = Sim().CreatePart(-1, x, 10, PT_DUST);
		indices.push_back(i);
		ASSERT_GE(i, 0);
		// The spark is made by hand from a dust particle. The map entry is rewritten below with
		// the new type, so that map and particle agree before the reset, and ctype names the
		// element to go back to.
		Sim().parts[i].type = PT_SPRK;
		Sim().parts[i].ctype = testCase.ctype;
		Sim().parts[i].life = 4;
		Sim().pmap[10][x] = PmapEntry(i, PT_SPRK);
		// The particles stand at x = 10, 12, 14, 16 and 18. The map check below recomputes this as
		// 10 + 2 * index, so both must change together.
		x += 2;
	}
	Sim().wireless[3][0] = 1;
	controller->ResetSpark();
	for (size_t index = 0; index < indices.size(); index++)
	{
		SCOPED_TRACE(cases[index].ctype);
		const Particle &particle = Sim().parts[indices[index]];
		EXPECT_EQ(particle.type, cases[index].kept ? PT_DUST : 0);
		if (cases[index].kept)
		{
			EXPECT_EQ(particle.life, 0);
			EXPECT_EQ(particle.ctype, 0);
		}
		else
		{
			EXPECT_EQ(Sim().pmap[10][10 + 2 * int(index)], 0u);
		}
	}
	EXPECT_EQ(CountParticles(PT_SPRK), 0);
	EXPECT_EQ(Sim().wireless[3][0], 0);
}

TEST_F(ControllerSwitchesTest, ModeCyclesSetTheirTips)
{
	// The tips are in press order, beginning with the mode after the initial one. The third press
	// comes back to the initial mode, which is why gravityMode is 0 afterwards; the five air tips
	// work the same way.
	const char *gravity[] = { "Gravity: Off", "Gravity: Radial", "Gravity: Vertical" };
	for (const char *tip : gravity)
	{
		controller->SwitchGravity();
		EXPECT_EQ(Model().GetInfoTip(), ByteString(tip).WidenToString());
	}
	EXPECT_EQ(Sim().gravityMode, 0);
	const char *air[] = { "Air: Pressure Off", "Air: Velocity Off", "Air: Off", "Air: No Update", "Air: On" };
	for (const char *tip : air)
	{
		controller->SwitchAir();
		EXPECT_EQ(Model().GetInfoTip(), ByteString(tip).WidenToString());
	}
	EXPECT_EQ(Sim().air->airMode, 0);
	Renderer &renderer = *Model().GetRenderer();
	// The grid size wraps within 0 to 9: one up from 9 gives 0, and one down from 0 gives 9.
	renderer.gridSize = 9;
	controller->AdjustGridSize(1);
	EXPECT_EQ(renderer.gridSize, 0);
	controller->AdjustGridSize(-1);
	EXPECT_EQ(renderer.gridSize, 9);
	controller->LoadRenderPreset(3);
	EXPECT_EQ(Model().GetInfoTip(), renderer.presets[3].name);
	EXPECT_EQ(renderer.GetRenderModes(), renderer.presets[3].renderModes);
}

TEST_F(ControllerSwitchesTest, AirResetClearsTheAirAndTheGlassMemory)
{
	Sim().pressureMap[5][5] = 10.0f;
	int i = Sim().CreatePart(-1, 30, 30, PT_DUST);
	Sim().parts[i].pavg0 = 3.0f;
	controller->ResetAir();
	EXPECT_EQ(Sim().pressureMap[5][5], 0.0f);
	// Only quartz, glass and tungsten forget their pressure.
	EXPECT_EQ(Sim().parts[i].pavg0, 3.0f);
	// The cell is already 0, and inverting must leave it so. A result of -0.0f would also pass,
	// since it compares equal to 0.0f.
	controller->InvertAirSim();
	EXPECT_EQ(Sim().pressureMap[5][5], 0.0f);
}

TEST_F(ControllerSwitchesTest, QuickOptionsFollowTheirSwitches)
{
	std::vector<QuickOption *> options = Model().GetQuickOptions();
	ASSERT_EQ(options.size(), 6u);
	// Joining the icons checks the order of the six options in one comparison. The indices used
	// below rest on it: 0 is P, 1 is G, 2 is D, 3 is N, 4 is A and 5 is C.
	std::string icons;
	for (QuickOption *option : options)
	{
		icons += option->GetIcon().EncodeUtf8();
	}
	EXPECT_EQ(icons, "PGDNAC");
	EXPECT_EQ(options[1]->GetDescription(), String("Draw gravity field \bg(ctrl+g)"));
	int calls = 0;
	// The listener sits on option 3 alone, yet the count goes on to 2 when the gravity grid of
	// option 1 is toggled. A listener therefore also hears of changes to other options.
	options[3]->AddListener(new CountingListener(calls));
	controller->ToggleNewtonianGravity();
	EXPECT_TRUE(options[3]->GetToggle());
	EXPECT_EQ(calls, 1);
	controller->ToggleGravityGrid();
	EXPECT_TRUE(options[1]->GetToggle());
	EXPECT_EQ(calls, 2);
	controller->ToggleDecoration();
	EXPECT_FALSE(options[2]->GetToggle());
	controller->ToggleAHeat();
	EXPECT_TRUE(options[4]->GetToggle());
	// The starting state is read rather than assumed; performing the option twice has to lead back
	// to it.
	bool sand = options[0]->GetToggle();
	options[0]->Perform();
	options[0]->Perform();
	EXPECT_EQ(options[0]->GetToggle(), sand);
	EXPECT_FALSE(options[5]->GetToggle());
	controller->ToggleNewtonianGravity();
}

TEST_F(ControllerSwitchesTest, HudQueries)
{
	EXPECT_TRUE(controller->WallName(19).empty());
	EXPECT_TRUE(controller->WallName(-1).empty());
	EXPECT_EQ(controller->WallName(WL_WALL), Sim().wallTypes[WL_WALL].Name);
	EXPECT_TRUE(controller->IsValidElement(PT_DUST));
	// Both ends of the range are refused: 0, although it is a valid index, and PT_NUM, one past
	// the last element.
	EXPECT_FALSE(controller->IsValidElement(0));
	EXPECT_FALSE(controller->IsValidElement(PT_NUM));
	EXPECT_EQ(controller->ElementResolve(PT_DUST, 0), Sim().ElementName(PT_DUST, 0));
	EXPECT_EQ(controller->GetNumMenus(false), 16);
	EXPECT_EQ(controller->GetNumMenus(true), 16);
	EXPECT_FALSE(controller->GetHasUnsavedChanges());
	controller->SetHasUnsavedChanges();
	// Without a local file there is nothing to lose.
	EXPECT_FALSE(controller->GetHasUnsavedChanges());
	controller->SetDebugHUD(true);
	EXPECT_TRUE(Model().GetRenderer()->debugMode);
	controller->SetHudEnable(false);
	EXPECT_FALSE(controller->GetHudEnable());
}

TEST_F(ControllerSwitchesTest, ColoursReachTheActivePreset)
{
	// The preset is chosen first, because SetColour writes to the selector and to whichever preset
	// is active at that moment.
	controller->SetActiveColourPreset(4);
	controller->SetColour(ui::Colour(1, 2, 3, 255));
	EXPECT_EQ(Model().GetColourSelectorColour(), ui::Colour(1, 2, 3, 255));
	EXPECT_EQ(Model().GetColourPresets()[4], ui::Colour(1, 2, 3, 255));
}
}

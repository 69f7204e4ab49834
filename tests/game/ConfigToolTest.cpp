// The configurator: its state machine over the configurable elements, the projection of the cursor, the
// release tool, the FILT window, the guides it draws and the bracketed HUD line.
#include "GameTestSupport.h"
#include "GameViewScreenTestAccess.h"

#include "graphics/Renderer.h"
#include "gui/game/Brush.h"
#include "gui/game/FiltConfigWindow.h"
#include "gui/game/InterfaceTools.h"
#include "gui/toolkit/Button.h"
#include "simulation/ElementNumbers.h"
#include "simulation/FilterModeNames.h"

#include <string>
#include <vector>

namespace
{
constexpr int KEY_ESCAPE = 27;
const ui::Point ORIGIN(100, 100);

class ConfigToolTest : public ControllerTest
{
protected:
	void SetUp() override
	{
		ControllerTest::SetUp();
		// Windows need engine ticks later on, and these should not also run the simulation on the
		// particles under test.
		controller->SetPaused(true);
		// The cast gives null if the identifier is unknown or belongs to another kind of tool, and
		// the assertion then ends the test before the pointer is used.
		tool = dynamic_cast<ConfigTool *>(Model().GetToolFromIdentifier("DEFAULT_UI_CONFIG"));
		ASSERT_NE(tool, nullptr);
	}
	static ui::Engine &Engine()
	{
		return ui::Engine::Instance();
	}
	// What the view hands the tool each frame with the cursor at the point.
	void Hover(ui::Point point)
	{
		SimulationSample sample = Sim().GetSample(point.X, point.Y);
		tool->Update(point, sample.particle, sample.particleIndex);
		tool->UpdateFromSample(sample);
	}
	// The hover comes first because the click works with the particle and the preview the tool
	// already holds. Tests that need a click on outdated data call the tool's Click directly.
	void Click(ui::Point point)
	{
		Hover(point);
		tool->Click(&Sim(), Model().GetBrush(), point);
	}
	// Null when any other window is on top, so this also tells whether the FILT window is open.
	FiltConfigWindow *FiltWindow()
	{
		return dynamic_cast<FiltConfigWindow *>(Engine().GetTopWindow());
	}
	// Keeps the order of the window's components, so that the position in the list can be used as
	// the number of the filter mode.
	static std::vector<ui::Button *> Buttons(ui::Window &window)
	{
		std::vector<ui::Button *> buttons;
		for (int index = 0; index < window.GetComponentCount(); index++)
		{
			if (auto *button = dynamic_cast<ui::Button *>(window.GetComponent(index)))
			{
				buttons.push_back(button);
			}
		}
		return buttons;
	}

	// A real click, so that the window deletes itself at the end of the dispatch.
	static void PressButton(ui::Window &window, int index)
	{
		// Component positions are relative to their window. Five pixels in from the corner is well
		// inside a button 17 pixels high.
		ui::Point point = window.position + Buttons(window)[index]->position + ui::Point(5, 5);
		Engine().onMouseMove(point.X, point.Y);
		Engine().onMouseDown(point.X, point.Y, 1);
		Engine().onMouseUp(point.X, point.Y, 1);
	}

	ConfigTool *tool = nullptr;
};

enum Field
{
	NoField,
	Life,
	Tmp,
	Tmp2,
};

// NoField reads as 0, so steps without a field compare 0 with 0 and need no special case.
int FieldOf(const Particle &particle, Field field)
{
	switch (field)
	{
	case Life:
		return particle.life;
	case Tmp:
		return particle.tmp;
	case Tmp2:
		return particle.tmp2;
	default:
		return 0;
	}
}

// Runs each element through its whole configuration. After every step it compares the state
// number, the value previewed in the tool's copy and the value stored in the simulation, which
// changes only on a click.
TEST_F(ConfigToolTest, TheStateMachineSetsEachElementsFieldsByPointing)
{
	enum Action
	{
		HoverAt,
		// The cursor comes to the point and clicks there.
		ClickAt,
		// A click with no frame in between since the last hover.
		ClickOnly,
	};
	struct Step
	{
		Action action;
		// Relative to ORIGIN, where the element being configured stands.
		ui::Point offset;
		int state;
		// The field the step shows or fixes: its previewed value, and the value in the simulation's particle.
		Field field;
		int preview;
		// A hover leaves this at its earlier value, while a click makes it equal to the preview.
		int written;
	};
	struct Case
	{
		const char *name;
		int element;
		std::vector<Step> steps;
	};
	using P = ui::Point;
	// The second distance is measured from the end of the first: DRAY with range 10 and the cursor
	// at 25 gets a gap of 15, and range 8 with the cursor at 3 would be -5 and becomes 0. CRAY
	// goes the other way, a gap of 8 and then 20 - 8 = 12 as range. DRAY at (5, 4) snaps to the
	// diagonal and gives 4, whereas DTEC at (7, 5) takes the longer axis and gives 7.
	const Case cases[] = {
		{ "DRAY: range, then gap", PT_DRAY,
			{ { ClickAt, P(0, 0), 1, Tmp, 0, 0 }, { HoverAt, P(10, 0), 1, Tmp, 10, 0 },
				{ ClickAt, P(10, 0), 2, Tmp, 10, 10 }, { HoverAt, P(25, 0), 2, Tmp2, 15, 0 },
				{ ClickAt, P(25, 0), 0, Tmp2, 15, 15 } } },
		{ "DRAY takes the diagonal", PT_DRAY,
			{ { ClickAt, P(0, 0), 1, Tmp, 0, 0 }, { HoverAt, P(5, 4), 1, Tmp, 4, 0 },
				{ HoverAt, P(-6, 5), 1, Tmp, 5, 0 }, { HoverAt, P(2, -9), 1, Tmp, 9, 0 } } },
		{ "DRAY's gap never goes below 0", PT_DRAY,
			{ { ClickAt, P(0, 0), 1, Tmp, 0, 0 }, { ClickAt, P(0, 8), 2, Tmp, 8, 8 },
				{ ClickAt, P(0, 3), 0, Tmp2, 0, 0 } } },
		{ "CRAY: gap first, then range; the particle itself fixes the preview", PT_CRAY,
			{ { ClickAt, P(0, 0), 4, Tmp2, 0, 0 }, { ClickAt, P(0, 8), 3, Tmp2, 8, 8 },
				{ HoverAt, P(0, -20), 3, Tmp, 12, 0 }, { ClickOnly, P(0, 0), 0, Tmp, 12, 12 } } },
		// The sensors start with their element's default radius of 2.
		{ "DTEC measures along the longer axis only", PT_DTEC,
			{ { ClickAt, P(0, 0), 5, Tmp2, 2, 2 }, { HoverAt, P(7, 5), 5, Tmp2, 7, 2 },
				{ ClickAt, P(7, 5), 0, Tmp2, 7, 7 } } },
		{ "TSNS", PT_TSNS, { { ClickAt, P(0, 0), 6, Tmp2, 2, 2 }, { ClickAt, P(-3, -9), 0, Tmp2, 9, 9 } } },
		{ "LSNS", PT_LSNS, { { ClickAt, P(0, 0), 7, Tmp2, 2, 2 }, { ClickAt, P(2, 0), 0, Tmp2, 2, 2 } } },
		{ "CONV previews the element under the cursor, empty space sets 0", PT_CONV,
			{ { ClickAt, P(0, 0), 8, Tmp, 0, 0 }, { HoverAt, P(3, 0), 8, Tmp, PT_DUST, 0 },
				{ ClickAt, P(10, 0), 0, Tmp, 0, 0 } } },
		{ "LDTC: range in life, then the gap in tmp", PT_LDTC,
			{ { ClickAt, P(0, 0), 10, Life, 0, 0 }, { ClickAt, P(6, 0), 9, Life, 6, 6 },
				{ ClickAt, P(10, 0), 0, Tmp, 4, 4 } } },
		{ "FILT opens its window and stays idle", PT_FILT, { { ClickAt, P(0, 0), 0, NoField, 0, 0 } } },
		{ "Other elements start nothing", PT_METL, { { ClickAt, P(0, 0), 0, NoField, 0, 0 } } },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		Sim().ClearSim();
		// Clearing the field does not clear the tool, which would otherwise start the next case in
		// the state and with the particle of the last one.
		tool->Reset();
		int index = Sim().CreatePartSimple(ORIGIN.X, ORIGIN.Y, c.element);
		ASSERT_GE(index, 0);
		// Gives CONV something to point at, three pixels to the right. It is there in all cases.
		ASSERT_GE(Sim().CreatePartSimple(ORIGIN.X + 3, ORIGIN.Y, PT_DUST), 0);
		for (size_t k = 0; k < c.steps.size(); k++)
		{
			const Step &step = c.steps[k];
			SCOPED_TRACE("step " + std::to_string(k));
			ui::Point point(ORIGIN.X + step.offset.X, ORIGIN.Y + step.offset.Y);
			if (step.action == HoverAt)
			{
				Hover(point);
			}
			else if (step.action == ClickAt)
			{
				Click(point);
			}
			else
			{
				// No hover, so the preview from the previous step is what gets written. This is
				// how CRAY keeps 12 although the click lands on the particle itself, at distance
				// 0.
				tool->Click(&Sim(), Model().GetBrush(), point);
			}
			EXPECT_EQ(tool->configState, step.state);
			// The tool stays with the particle it began with, even when the cursor is over the
			// dust or over empty space.
			EXPECT_EQ(tool->GetId(), index);
			EXPECT_EQ(FieldOf(tool->GetPart(), step.field), step.preview);
			EXPECT_EQ(FieldOf(Sim().parts[index], step.field), step.written);
		}
		if (c.element == PT_FILT)
		{
			ASSERT_NE(FiltWindow(), nullptr);
			// An open window would stay on top and receive the input of whatever comes next.
			DismissTopWindow();
		}
	}
}

TEST_F(ConfigToolTest, TheQueriesNameTheFieldOfEachState)
{
	struct Case
	{
		int state;
		bool life, tmp, tmp2;
	};
	const Case cases[] = {
		{ 0, false, false, false },
		{ 1, false, true, false },
		{ 2, false, false, true },
		{ 3, false, true, false },
		{ 4, false, false, true },
		{ 5, false, false, true },
		{ 6, false, false, true },
		{ 7, false, false, true },
		{ 8, false, true, false },
		{ 9, false, true, false },
		{ 10, true, false, false },
	};
	for (const Case &c : cases)
	{
		// The state is set directly, without a particle, as the answers depend on the state number
		// alone. Each state other than 0 names exactly one field, and none names the temperature.
		tool->configState = c.state;
		EXPECT_EQ(tool->IsConfiguring(), c.state != 0) << c.state;
		EXPECT_FALSE(tool->IsConfiguringTemp()) << c.state;
		EXPECT_EQ(tool->IsConfiguringLife(), c.life) << c.state;
		EXPECT_EQ(tool->IsConfiguringTmp(), c.tmp) << c.state;
		EXPECT_EQ(tool->IsConfiguringTmp2(), c.tmp2) << c.state;
	}
	for (int type : { PT_DRAY, PT_CRAY, PT_DTEC, PT_TSNS, PT_LSNS, PT_CONV, PT_LDTC, PT_FILT })
	{
		EXPECT_TRUE(ConfigTool::IsConfigurableType(type)) << type;
	}
	EXPECT_FALSE(ConfigTool::IsConfigurableType(PT_DUST));
	EXPECT_FALSE(ConfigTool::IsConfigurableType(0));
}

TEST_F(ConfigToolTest, AReplacedParticleMakesTheNextClickStartOver)
{
	int dray = Sim().CreatePartSimple(ORIGIN.X, ORIGIN.Y, PT_DRAY);
	ASSERT_GE(dray, 0);
	Click(ORIGIN);
	ASSERT_EQ(tool->configState, 1);
	Sim().KillPart(dray);
	int dtec = Sim().CreatePartSimple(ORIGIN.X, ORIGIN.Y, PT_DTEC);
	ASSERT_GE(dtec, 0);
	// Without a hover the tool still remembers the DRAY. The click has to notice that the particle
	// is now another type and begin with DTEC in state 5. Going on from state 1 would have led to
	// state 2 and written a range into the new particle.
	tool->Click(&Sim(), Model().GetBrush(), ORIGIN);
	EXPECT_EQ(tool->configState, 5);
	EXPECT_EQ(tool->GetId(), dtec);
	EXPECT_EQ(Sim().parts[dtec].tmp, 0);

	// Deleted before the click: the click lands on empty space and nothing starts.
	Sim().KillPart(dtec);
	tool->Click(&Sim(), Model().GetBrush(), ui::Point(ORIGIN.X + 4, ORIGIN.Y));
	EXPECT_EQ(tool->configState, 0);
	// Losing the particle also clears the index, so nothing refers to a slot that may be reused.
	EXPECT_EQ(tool->GetId(), -1);
}

TEST_F(ConfigToolTest, HoveringAStackPicksTheLastConfigurableStoredParticle)
{
	int dtec = Sim().CreatePartSimple(10, 10, PT_DTEC);
	int dray = Sim().CreatePartSimple(11, 10, PT_DRAY);
	int dust = Sim().CreatePartSimple(12, 10, PT_DUST);
	ASSERT_GE(dtec, 0);
	ASSERT_GE(dray, 0);
	ASSERT_GE(dust, 0);
	// Changing the coordinates is enough to stack the three on one pixel. The map holds a single
	// entry per pixel, the dust here, so the other two can only be found through their
	// coordinates.
	for (int index : { dtec, dray, dust })
	{
		Sim().parts[index].x = 50;
		Sim().parts[index].y = 60;
	}
	Sim().pmap[60][50] = PmapEntry(dust, PT_DUST);
	Hover(ui::Point(50, 60));
	// DUST is stored last but cannot be configured, so the choice falls on DRAY, stored after
	// DTEC.
	EXPECT_EQ(tool->GetId(), dray);
	EXPECT_EQ(tool->GetPart().type, PT_DRAY);
	EXPECT_EQ(tool->sample.stackSize, 3);
}

TEST_F(ConfigToolTest, TheReleaseToolCancelsOrErasesOnePixel)
{
	controller->SetActiveToolByIdentifier(0, "DEFAULT_UI_CONFIG");
	Tool *release = controller->GetActiveTool(1);
	// Selecting the configurator for button 0 also puts its release tool on button 1.
	ASSERT_EQ(release, tool->GetReleaseTool());
	// A large brush, so that erasing by brush size would take the neighbour along.
	controller->SetBrushRadius(ui::Point(5, 5));
	int dray = Sim().CreatePartSimple(ORIGIN.X, ORIGIN.Y, PT_DRAY);
	int neighbour = Sim().CreatePartSimple(ORIGIN.X + 1, ORIGIN.Y, PT_METL);
	ASSERT_GE(dray, 0);
	ASSERT_GE(neighbour, 0);
	Click(ORIGIN);
	ASSERT_EQ(tool->configState, 1);

	// Drawing comes before the click in both rounds. In the first it must do nothing, because the
	// configuration is still running, and the click then cancels it. In the second the tool is
	// idle, so the drawing erases.
	controller->DrawPoints(1, ORIGIN, ORIGIN, false);
	EXPECT_EQ(Sim().parts[dray].type, PT_DRAY) << "nothing is erased during a configuration";
	controller->ToolClick(1, ORIGIN);
	EXPECT_EQ(tool->configState, 0);

	controller->DrawPoints(1, ORIGIN, ORIGIN, false);
	controller->ToolClick(1, ORIGIN);
	EXPECT_EQ(Sim().parts[dray].type, 0);
	EXPECT_EQ(Sim().parts[neighbour].type, PT_METL) << "one pixel, whatever the brush";
	// The user's brush must come out with the radius it had.
	EXPECT_EQ(Model().GetBrush()->GetRadius(), ui::Point(5, 5));
}

TEST_F(ConfigToolTest, TheFilterWindowSetsTheModeOfAParticleThatIsStillThere)
{
	int filt = Sim().CreatePartSimple(ORIGIN.X, ORIGIN.Y, PT_FILT);
	ASSERT_GE(filt, 0);
	Click(ORIGIN);
	FiltConfigWindow *window = FiltWindow();
	ASSERT_NE(window, nullptr);
	Engine().Tick();
	EXPECT_EQ(window->size, ui::Point(150, 200));
	EXPECT_EQ(window->position, ui::Point((WINDOWW - 150) / 2, (WINDOWH - 200) / 2));
	// All buttons share one width: the widest of these texts plus 15.
	int width = Canvas::TextWidth("Cancel");
	for (const String &name : FilterModeNames)
	{
		width = std::max(width, Canvas::TextWidth(name));
	}
	width += 15;
	std::vector<ui::Button *> buttons = Buttons(*window);
	ASSERT_EQ(buttons.size(), 12u);
	for (int j = 0; j < 12; j++)
	{
		EXPECT_EQ(buttons[j]->GetText(), FilterModeNames[j]);
		// Centred in the 150 pixel wide window. The step of 16 is one less than the height of 17,
		// so neighbours overlap by a row; the last one starts at 180 and ends at 197, inside the
		// 200 of the window.
		EXPECT_EQ(buttons[j]->position, ui::Point(75 - width / 2, 4 + 16 * j)) << j;
		EXPECT_EQ(buttons[j]->size, ui::Point(width, 17)) << j;
	}
	EXPECT_EQ(buttons[7]->GetText(), String("XOR"));
	// The button's place in the list is the value written to tmp.
	PressButton(*window, 7);
	EXPECT_EQ(Sim().parts[filt].tmp, 7);
	EXPECT_EQ(Engine().GetTopWindow(), controller->GetView());

	Click(ORIGIN);
	ASSERT_NE(FiltWindow(), nullptr);
	Engine().Tick();
	Engine().onKeyPress(KEY_ESCAPE, 41, false, false, false, false);
	EXPECT_EQ(Engine().GetTopWindow(), controller->GetView());
	EXPECT_EQ(Sim().parts[filt].tmp, 7) << "Escape changes nothing";

	Click(ORIGIN);
	window = FiltWindow();
	ASSERT_NE(window, nullptr);
	Engine().Tick();
	// The particle goes away while the window is open. The window has to check it again when a
	// button is pressed, or the METL now on the same pixel would receive mode 2.
	Sim().KillPart(filt);
	int metal = Sim().CreatePartSimple(ORIGIN.X, ORIGIN.Y, PT_METL);
	ASSERT_GE(metal, 0);
	// Opening the window leaves the state at 0, so another value is set here to make the reset
	// visible.
	tool->configState = 1;
	PressButton(*window, 2);
	EXPECT_EQ(Sim().parts[metal].tmp, 0) << "a button after the FILT was replaced sets nothing";
	EXPECT_EQ(tool->configState, 0) << "and resets the configurator";
	EXPECT_EQ(Engine().GetTopWindow(), controller->GetView());
}

// Guides are judged by the drawn pixels: light ends in (255, 200, 200), the ray itself in red.
TEST_F(ConfigToolTest, TheGuidesShowTheRaysAndTheRadius)
{
	Renderer *renderer = Model().GetRenderer();
	// The canvas is stored row by row, WINDOWW pixels each. The mask drops the top byte and leaves
	// red, green and blue.
	auto pixel = [this](int x, int y) { return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF; };
	// The two colours are told apart by green alone: the ray has none and the light ends have
	// some, at whatever brightness they are drawn.
	auto isRed = [&](int x, int y) { return (pixel(x, y) >> 16) > 0 && ((pixel(x, y) >> 8) & 0xFF) == 0; };
	auto isLight = [&](int x, int y) { return (pixel(x, y) >> 16) > 0 && ((pixel(x, y) >> 8) & 0xFF) > 0; };

	int dray = Sim().CreatePartSimple(ORIGIN.X, ORIGIN.Y, PT_DRAY);
	ASSERT_GE(dray, 0);
	Click(ORIGIN);
	// Fixes the range at 3; the hover after it previews a gap of 5 - 3 = 2.
	Click(ui::Point(ORIGIN.X + 3, ORIGIN.Y));
	Hover(ui::Point(ORIGIN.X + 5, ORIGIN.Y));
	ASSERT_EQ(tool->configState, 2);
	ASSERT_EQ(tool->GetPart().tmp2, 2);
	renderer->ClearScreen();
	tool->DrawSelection(renderer);
	EXPECT_EQ(pixel(100, 100), 0u);
	// From the particle outwards come 3 light pixels for the range, 2 red ones for the gap and 3
	// light ones for the range again, ending at 100 + 3 + 2 + 3 = 108. The particle's own pixel
	// stays undrawn.
	for (int x : { 101, 102, 103, 106, 107, 108 })
	{
		EXPECT_TRUE(isLight(x, 100)) << x;
	}
	for (int x : { 104, 105 })
	{
		EXPECT_TRUE(isRed(x, 100)) << x;
	}
	EXPECT_EQ(pixel(109, 100), 0u);

	int dtec = Sim().CreatePartSimple(200, 200, PT_DTEC);
	ASSERT_GE(dtec, 0);
	// The DRAY is still waiting for its gap, and without a reset the next click would finish that
	// instead of choosing the DTEC.
	tool->Reset();
	Click(ui::Point(200, 200));
	Hover(ui::Point(203, 201));
	ASSERT_EQ(tool->configState, 5);
	renderer->ClearScreen();
	tool->DrawSelection(renderer);
	// The longer of the offsets 3 and 1 is the radius, so the guide runs from 197 to 203. Its
	// corners are drawn, which a circle of radius 3 would miss, and both the centre and the pixel
	// just outside stay empty.
	EXPECT_NE(pixel(197, 197), 0u);
	EXPECT_NE(pixel(203, 203), 0u);
	EXPECT_NE(pixel(200, 197), 0u);
	EXPECT_EQ(pixel(200, 200), 0u);
	EXPECT_EQ(pixel(204, 200), 0u);
}

TEST_F(ConfigToolTest, TheHudBracketsTheParticleAndTheFieldBeingSet)
{
	controller->SetActiveToolByIdentifier(0, "DEFAULT_UI_CONFIG");
	int dray = Sim().CreatePartSimple(ORIGIN.X, ORIGIN.Y, PT_DRAY);
	ASSERT_GE(dray, 0);
	Click(ORIGIN);
	// Only a hover, so the 7 is in the tool's copy while the particle in the simulation still has
	// 0. The line is built from that copy and shows the value before it is fixed.
	Hover(ui::Point(ORIGIN.X + 7, ORIGIN.Y));
	std::string line =
		GameViewScreenTestAccess::ConfiguredParticleText(*controller->GetView(), tool->GetPart()).EncodeUtf8();
	// Searching backwards from position 0 finds the text only at the very start of the line.
	EXPECT_EQ(line.rfind("[DRAY", 0), 0u) << line;
	EXPECT_NE(line.find("], Temp: "), std::string::npos) << line;
	EXPECT_NE(line.find(", [Tmp]: 7"), std::string::npos) << line;
	EXPECT_NE(line.find(", Tmp2: 0"), std::string::npos) << line;

	// With the configurator on, lines use the detailed form even without the debug HUD.
	std::string plain = GameViewScreenTestAccess::ParticleText(*controller->GetView(), Sim().parts[dray]).EncodeUtf8();
	EXPECT_NE(plain.find(", Life: "), std::string::npos) << plain;
	// Brackets belong to the particle being configured; the ordinary line for the same particle
	// has none.
	EXPECT_EQ(plain.find('['), std::string::npos) << plain;
}
}

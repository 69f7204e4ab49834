// The model reads its preferences when built and stores them back when destroyed.
#include "GameTestSupport.h"

#include "graphics/RenderModes.h"
#include "graphics/Renderer.h"
#include "simulation/Gravity.h"

namespace
{
using ModelPreferencesTest = GameTest;

// Each preference group holds only an empty object at this point, so every lookup misses and the
// model falls back on its own values. The active preset of -1 lies outside the indexes 0 to 7 of
// the eight presets, which means that none is chosen.
TEST_F(ModelPreferencesTest, NoPreferencesGiveTheDefaults)
{
	GameModel model;
	Renderer &renderer = *model.GetRenderer();
	EXPECT_EQ(renderer.GetRenderModes(), (std::vector<uint32_t>{ RENDER_FIRE, RENDER_EFFE, RENDER_BASC }));
	EXPECT_TRUE(renderer.GetDisplayModes().empty());
	EXPECT_EQ(renderer.GetColourMode(), 0u);
	EXPECT_TRUE(model.GetDecoration());
	EXPECT_FALSE(model.GetGravityGrid());
	EXPECT_FALSE(model.GetNewtonianGravity());
	EXPECT_EQ(model.GetColourSelectorColour(), ui::Colour(200, 100, 50, 255));
	EXPECT_EQ(model.GetUndoHistoryLimit(), 5u);
	EXPECT_EQ(model.GetUndoHistoryByteLimit(), uint64_t(512) * 1024 * 1024);
	EXPECT_FALSE(model.GetMouseClickRequired());
	EXPECT_TRUE(model.GetIncludePressure());
	EXPECT_TRUE(model.GetPerfectCircle());
	EXPECT_EQ(model.GetColourPresets().size(), 8u);
	EXPECT_EQ(model.GetColourPresets()[1], ui::Colour(0, 255, 255, 255));
	EXPECT_EQ(model.GetActiveColourPreset(), -1);
	EXPECT_EQ(model.GetToolStrength(), 1.0f);
}

// Nearly every stored value differs from the default checked in the test above, so a preference
// that is not read shows up as a failure. The exception is the empty list of display modes.
TEST_F(ModelPreferencesTest, StoredPreferencesAreAppliedWhenBuilt)
{
	Client &client = Client::Instance();
	client.StorePref("Renderer.ColourMode", 0x01000000u);
	client.StorePrefArray("Renderer.RenderModes", { Json::Value(RENDER_BASC) });
	client.StorePrefArray("Renderer.DisplayModes", {});
	client.StorePref("Renderer.GravityField", true);
	client.StorePref("Renderer.Decorations", false);
	client.StorePref("Simulation.EdgeMode", 1);
	client.StorePref("Simulation.AmbientHeat", 1);
	client.StorePref("Simulation.PrettyVuzido", 1);
	client.StorePref("MouseClickRequired", true);
	client.StorePref("Simulation.IncludePressure", false);
	client.StorePref("PerfectCircleBrush", false);
	// The model has to be built after the stores, since it looks at the preferences only while it
	// is constructed.
	GameModel model;
	Renderer &renderer = *model.GetRenderer();
	EXPECT_EQ(renderer.GetColourMode(), 0x01000000u);
	EXPECT_EQ(renderer.GetRenderModes(), std::vector<uint32_t>{ RENDER_BASC });
	// An empty stored list keeps the defaults.
	EXPECT_TRUE(renderer.GetDisplayModes().empty());
	EXPECT_TRUE(model.GetGravityGrid());
	EXPECT_FALSE(model.GetDecoration());
	EXPECT_EQ(model.GetEdgeMode(), 1);
	// The simulation is checked besides the getter: a model that kept the edge mode to itself
	// without passing it on would satisfy only the line above.
	EXPECT_EQ(model.GetSimulation()->edgeMode, 1);
	EXPECT_TRUE(model.GetAHeatEnable());
	EXPECT_EQ(model.GetSimulation()->prettyVuzidos, 1);
	EXPECT_TRUE(model.GetMouseClickRequired());
	EXPECT_FALSE(model.GetIncludePressure());
	EXPECT_FALSE(model.GetPerfectCircle());
}

// Read as unsigned, -1 is 4294967295 and so is cut to the limit of 200. The colour channel is
// compared signed instead: -56 is not above 255, and its low eight bits are 256 - 56 = 200.
TEST_F(ModelPreferencesTest, NumbersAreBroughtIntoRange)
{
	struct Case
	{
		int stored;
		unsigned undoLimit;
		uint8_t red;
	};
	// The limit compares unsigned; a channel above 255 is 255 and keeps its low eight bits.
	const Case cases[] = {
		{ 1000, 200, 255 },
		{ -1, 200, 255 },
		{ 0, 0, 0 },
		{ -56, 200, 200 },
		{ 200, 200, 200 },
	};
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.stored);
		Client::Instance().StorePref("Simulation.UndoHistoryLimit", testCase.stored);
		Client::Instance().StorePref("Decoration.Red", testCase.stored);
		// A new model is needed for each case. Its destructor writes the corrected numbers back,
		// which does no harm because the next pass overwrites both keys before building another.
		GameModel model;
		EXPECT_EQ(model.GetUndoHistoryLimit(), testCase.undoLimit);
		EXPECT_EQ(model.GetColourSelectorColour().Red, testCase.red);
	}
}

// The inner block ends the model's life before the lookups. Each fallback but the last is the
// opposite of the expected value or outside its range, so a key that was never written fails the
// test.
TEST_F(ModelPreferencesTest, DestroyingTheModelStoresItsState)
{
	{
		GameModel model;
		model.SetEdgeMode(2);
		model.SetColourSelectorColour(ui::Colour(1, 2, 3, 4));
		model.SetMouseClickRequired(true);
		model.SetIncludePressure(false);
		model.SetUndoHistoryLimit(7);
		// These two settings go straight to the renderer, so the model must ask the renderer for
		// them when it is destroyed.
		model.GetRenderer()->SetRenderModes({ RENDER_FIRE });
		model.GetRenderer()->debugMode = true;
		model.SetAHeatEnable(true);
		model.SetGravityGrid(true);
	}
	Client &client = Client::Instance();
	EXPECT_EQ(client.LookUpPrefInteger("Simulation.EdgeMode", -1), 2);
	EXPECT_EQ(client.LookUpPrefInteger("Decoration.Red", -1), 1);
	EXPECT_EQ(client.LookUpPrefInteger("Decoration.Alpha", -1), 4);
	EXPECT_TRUE(client.LookUpPrefBool("MouseClickRequired", false));
	EXPECT_FALSE(client.LookUpPrefBool("Simulation.IncludePressure", true));
	EXPECT_EQ(client.LookUpPrefUInteger("Simulation.UndoHistoryLimit", 0), 7u);
	EXPECT_EQ(client.LookUpPrefUIntegerArray("Renderer.RenderModes"), std::vector<uint32_t>{ RENDER_FIRE });
	EXPECT_TRUE(client.LookUpPrefBool("Renderer.DebugMode", false));
	EXPECT_EQ(client.LookUpPrefInteger("Simulation.AmbientHeat", -1), 1);
	EXPECT_TRUE(client.LookUpPrefBool("Renderer.GravityField", false));
	// Gravity was never switched on here, and the fallback is true, so a false result proves that
	// the model stores this setting even when it is off.
	EXPECT_FALSE(client.LookUpPrefBool("Simulation.NewtonianGravity", true));
	// The options screen stores the brush preference itself.
	EXPECT_TRUE(client.LookUpPrefBool("PerfectCircleBrush", true));
}

TEST_F(ModelPreferencesTest, NewtonianGravityIsStartedFromThePreferenceAndStoredBack)
{
	Client::Instance().StorePref("Simulation.NewtonianGravity", 1);
	{
		GameModel model;
		EXPECT_TRUE(model.GetNewtonianGravity());
	}
	EXPECT_TRUE(Client::Instance().LookUpPrefBool("Simulation.NewtonianGravity", false));
}
}

// The renderer table: its constants, the mode lists, the switches and the zoom geometry's checks.
#include "ScriptTestSupport.h"

#include "graphics/Renderer.h"
#include "gui/toolkit/Engine.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
// Drives the ren table from Lua and checks both the text a line gives and the values the C++
// renderer ends up with. Most tests are lists of line and expected text handed to ExpectLines,
// which runs them in order in one Lua state, so a row can depend on the ones before it. Rejected
// calls are followed by a look at the renderer, to show that the earlier values survived. The last
// test goes further and ticks and draws frames with extreme settings.
struct LineCase
{
	const char *line;
	const char *text;
};

class RendererTableTest : public ScriptTest
{
protected:
	Renderer &Ren()
	{
		return *Model().GetRenderer();
	}
	// Compares the whole text, and an error's message counts as text too, so one list can mix
	// results with failures. The trace names the Lua line when a row fails.
	void ExpectLines(std::initializer_list<LineCase> cases)
	{
		for (const LineCase &line : cases)
		{
			SCOPED_TRACE(line.line);
			EXPECT_EQ(Run(line.line), line.text);
		}
	}
	// Looks only for the argument's position, leaving the rest of Lua's message free to vary.
	void ExpectArgumentError(const std::string &line, const std::string &position)
	{
		SCOPED_TRACE(line);
		EXPECT_NE(Run(line).find("bad argument #" + position), std::string::npos);
	}
};

TEST_F(RendererTableTest, TheTableHasItsAliasAndSignedConstants)
{
	// Constants are 32-bit words read as signed: EFFECT is 0xFF000000, which is 4278190080
	// unsigned and 4278190080 - 2^32 = -16777216 here. The function count includes aliases, since
	// pairs visits each key.
	ExpectLines({
		{ "ren == renderer, ren.colorMode == ren.colourMode", "true, true" },
		{ "local n = 0 for _, v in pairs(ren) do n = n + (type(v) == 'function' and 1 or 0) end return n", "11" },
		{ "ren.PMODE, ren.PMODE_FLAT, ren.PMODE_BLEND, ren.PSPEC_STICKMAN, ren.OPTIONS, ren.NO_DECO, ren.DECO_FIRE",
			"4095, 1, 256, 512, 61440, 4096, 8192" },
		{ "ren.FIREMODE, ren.FIRE_ADD, ren.FIRE_BLEND, ren.EFFECT, ren.EFFECT_GRAVIN, ren.EFFECT_DBGLINES",
			"16711680, 65536, 131072, -16777216, 16777216, 134217728" },
		{ "ren.RENDER_EFFE, ren.RENDER_FIRE, ren.RENDER_GLOW, ren.RENDER_BLUR, ren.RENDER_BLOB, ren.RENDER_BASC, "
		  "ren.RENDER_NONE",
			"-16715152, 258944, 62344, 62340, 62338, 67171201, 61953" },
		{ "ren.COLOUR_DEFAULT, ren.COLOUR_HEAT, ren.COLOUR_LIFE, ren.COLOUR_GRAD, ren.COLOUR_BASC", "0, 1, 2, 4, 8" },
		{ "ren.DISPLAY_AIRC, ren.DISPLAY_AIRH, ren.DISPLAY_AIR, ren.DISPLAY_WARP, ren.DISPLAY_PERS, ren.DISPLAY_EFFE",
			"1, 8, 15, 16, 32, 64" },
	});
}

TEST_F(RendererTableTest, ModeListsAreReadRawAndReturnedAsSignedWords)
{
	// An entry that is no number becomes 0 and keeps its place, while the string '7' is converted.
	Run("ren.renderModes({ 1, 'x', 2, '7' })");
	EXPECT_EQ(Ren().GetRenderModes(), (std::vector<uint32_t>{ 1, 0, 2, 7 }));
	// Through its metamethods this table claims three entries of 5. An empty result shows that
	// length and entries are read raw, so no script code runs during the read.
	Run("ren.renderModes(setmetatable({}, { __index = function() return 5 end, __len = function() return 3 end }))");
	EXPECT_TRUE(Ren().GetRenderModes().empty());
	Run("ren.displayModes({ ren.DISPLAY_AIRP, ren.DISPLAY_WARP })");
	EXPECT_EQ(Ren().GetDisplayModes(), (std::vector<uint32_t>{ 2, 16 }));
	// Set from C++ with the top bit on, to test the way back: 0xFF00F270 must reach Lua as
	// -16715152, while 0x400F381 stays positive as 67171201.
	Ren().SetRenderModes({ 0xFF00F270u, 0x400F381u });
	ExpectLines({
		{ "local t = ren.renderModes() return #t, t[1], t[2]", "2, -16715152, 67171201" },
		{ "local t = ren.displayModes() return #t, t[1], t[2]", "2, 2, 16" },
	});
	ExpectArgumentError("ren.renderModes(5)", "1");
	ExpectArgumentError("ren.displayModes(nil)", "1");
	// The refused calls must not have cleared or shortened the list.
	EXPECT_EQ(Ren().GetRenderModes(), (std::vector<uint32_t>{ 0xFF00F270u, 0x400F381u }));
}

TEST_F(RendererTableTest, ColourModeDecorationsAndGrid)
{
	// Decorations follow Lua's truth rule, so 0 switches them on and only nil or false off. An
	// explicit nil is a write: for the grid it stores -1. Grid numbers keep their low 32 bits, so
	// 2^32 + 7 becomes 7. The first two rows write through one spelling and read through the
	// other.
	ExpectLines({
		{ "ren.colorMode(99) return ren.colourMode()", "99" },
		{ "ren.colourMode('4') return ren.colorMode()", "4" },
		{ "ren.decorations(0) return ren.decorations()", "true" },
		{ "ren.decorations(nil) return ren.decorations()", "false" },
		{ "ren.decorations('on') return ren.decorations()", "true" },
		{ "ren.decorations(false) return ren.decorations()", "false" },
		{ "ren.grid(3) return ren.grid()", "3" },
		{ "ren.grid(nil) return ren.grid()", "-1" },
		{ "ren.grid(5, 'extra') return ren.grid()", "5" },
		{ "ren.grid(2^32 + 7) return ren.grid()", "7" },
	});
	ExpectArgumentError("ren.colourMode('heat')", "1");
	ExpectArgumentError("ren.colourMode(nil)", "1");
	ExpectArgumentError("ren.grid('wide')", "1");
	ExpectArgumentError("ren.grid(true)", "1");
	// Last accepted values: 4 from the second row and 7 from the last, untouched by the four
	// errors.
	EXPECT_EQ(Ren().GetColourMode(), 4u);
	EXPECT_EQ(Ren().gridSize, 7);
}

TEST_F(RendererTableTest, DebugHudReadsAsNumbersAndTakesOnlyNumbers)
{
	// Nil turns the display on, and a nonzero number such as 2 reads back as 1.
	ExpectLines({
		{ "ren.debugHUD(0) return ren.debugHUD()", "0" },
		{ "ren.debugHUD(nil) return ren.debugHUD()", "1" },
		{ "ren.debugHUD(0) ren.debugHUD(2) return ren.debugHUD()", "1" },
	});
	EXPECT_TRUE(controller->GetDebugHUD());
	// A boolean is refused here, although decorations takes one.
	ExpectArgumentError("ren.debugHUD(false)", "1");
	EXPECT_TRUE(controller->GetDebugHUD());
	EXPECT_EQ(Run("ren.depth3d()"), "This feature is no longer supported");
	EXPECT_EQ(Run("ren.depth3d(1)"), "This feature is no longer supported");
}

TEST_F(RendererTableTest, ZoomEnabledTakesItsLastArgument)
{
	// With (1, true) the leading 1 is passed over and the boolean in position 2 decides. The error
	// case (true, 1) below names argument 2 for the same reason.
	ExpectLines({
		{ "ren.zoomEnabled(1, true) return ren.zoomEnabled()", "true" },
		{ "ren.zoomEnabled(false) return ren.zoomEnabled()", "false" },
	});
	ExpectArgumentError("ren.zoomEnabled(true, 1)", "2");
	ExpectArgumentError("ren.zoomEnabled(nil)", "1");
	EXPECT_FALSE(Ren().zoomEnabled);
}

TEST_F(RendererTableTest, ZoomGeometryIsCheckedBeforeAnythingIsStored)
{
	// The window's side is scope size times factor, here 32 * 4 = 128; the rows below start from
	// this.
	Run("ren.zoomScope(0, 0, 32) ren.zoomWindow(0, 0, 4)");
	// On the 612 by 384 field a side of 128 fits up to (484, 256), since 484 + 128 = 612 and 256 +
	// 128 = 384; a y of 257 fails. Scope changes are checked against the window as well: a scope
	// of 33 needs 33 * 4 = 132 pixels, and 484 + 132 = 616 is too wide. Shrinking the scope to 16
	// brings the side down to 64.
	ExpectLines({
		{ "ren.zoomWindow(10, 10, 0)", "Zoom factor must be greater than 0" },
		{ "ren.zoomWindow(10, 10, -3)", "Zoom factor must be greater than 0" },
		{ "ren.zoomWindow(10, 10, 0/0)", "Zoom factor must be greater than 0" },
		{ "ren.zoomWindow(10, 10, 1/0)", "Zoom factor must be greater than 0" },
		{ "ren.zoomWindow(500, 0, 4)", "Zoom window outside of bounds" },
		{ "ren.zoomWindow(2^31, 0, 4)", "Zoom window outside of bounds" },
		{ "ren.zoomWindow(-1, 0, 4)", "Zoom window outside of bounds" },
		{ "ren.zoomWindow(0, 257, 4)", "Zoom window outside of bounds" },
		{ "ren.zoomWindow(0, 0, 2^31 - 1)", "Zoom window outside of bounds" },
		{ "return ren.zoomWindow()", "0, 0, 4, 128" },
		{ "ren.zoomWindow(484, 256, 4) return ren.zoomWindow()", "484, 256, 4, 128" },
		{ "ren.zoomScope(600, 0, 20)", "Zoom scope outside of bounds" },
		{ "ren.zoomScope(0, 0, 0)", "Zoom scope size must be greater than 0" },
		{ "ren.zoomScope(0, -1, 10)", "Zoom scope outside of bounds" },
		{ "ren.zoomScope(0, 0, 33)", "Zoom window outside of bounds" },
		{ "ren.zoomScope(10, 20, 2^31 - 1)", "Zoom scope outside of bounds" },
		{ "return ren.zoomScope()", "0, 0, 32" },
		{ "ren.zoomScope(100, 50, 16) return ren.zoomScope()", "100, 50, 16" },
		{ "return ren.zoomWindow()", "484, 256, 4, 64" },
	});
	ExpectArgumentError("ren.zoomScope('a', 0, 10)", "1");
	ExpectArgumentError("ren.zoomWindow(0, 0, {})", "3");
	EXPECT_EQ(Ren().zoomScopeSize, 16);
	// Setting the geometry does not switch the zoom on.
	EXPECT_FALSE(Ren().zoomEnabled);
}

// What the table stores unchecked reaches the frame: stepping and drawing with it must stay in bounds.
TEST_F(RendererTableTest, UncheckedValuesStepAndDrawSafely)
{
	// One particle lies inside the field and one in its corner, so drawing has something to do at
	// the edge too.
	Run("sim.partCreate(-1, 100, 100, elem.DEFAULT_PT_FIRE) sim.partCreate(-1, 0, 0, elem.DEFAULT_PT_DUST)");
	for (const char *line : {
		"ren.grid(-1) ren.colourMode(-1) ren.renderModes({ -1 }) ren.displayModes({ -1 })",
		"ren.grid(2^31 - 1) ren.colourMode(2^40) ren.renderModes({ 1/0, 0/0, -2^63 }) ren.displayModes({ 2^32 })",
		"ren.grid(-2^31) ren.colourMode(99) ren.zoomEnabled(true) ren.zoomScope(596, 368, 16) "
		"ren.zoomWindow(0, 0, 1)",
	})
	{
		SCOPED_TRACE(line);
		// Empty text means the whole line ran without an error.
		EXPECT_EQ(Run(line), "");
		// Ticking and drawing make the stored values count; setting them alone would prove little.
		for (int frame = 0; frame < 3; frame++)
		{
			ui::Engine::Instance().Tick();
			ui::Engine::Instance().Draw();
		}
	}
	// Left by the second row, as the third sets no render modes: infinity, NaN and -2^63 all
	// become 0.
	EXPECT_EQ(Ren().GetRenderModes(), (std::vector<uint32_t>{ 0, 0, 0 }));
	EXPECT_EQ(Ren().gridSize, INT32_MIN);
	// The sum wraps modulo 10 into 0 to 9: -2^31 - 1 = -2147483649 gives 1, 2^31 - 1 + 1 =
	// 2147483648 gives 8, and -5 + 1 = -4 gives 6. The first two sums do not fit in 32 bits, so
	// adding in a plain 32-bit int would overflow.
	controller->AdjustGridSize(-1);
	EXPECT_EQ(Ren().gridSize, 1);
	Run("ren.grid(2^31 - 1)");
	controller->AdjustGridSize(1);
	EXPECT_EQ(Ren().gridSize, 8);
	Run("ren.grid(-5)");
	controller->AdjustGridSize(1);
	EXPECT_EQ(Ren().gridSize, 6);
}
}

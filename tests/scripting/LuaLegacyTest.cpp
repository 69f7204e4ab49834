// The legacy functions of the main table: particles, cell maps, drawing on the screen, switches, dialogs and
// screenshots, each with the errors and lenient readings scripts meet.
#include "ScriptTestSupport.h"

#include "graphics/Canvas.h"
#include "graphics/Renderer.h"
#include "gui/game/Menu.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Gravity.h"

#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <string>

namespace
{
// A Lua chunk with its expectation. For ExpectLines, text is the whole result; for
// ExpectArgumentErrors it is the number of the offending argument.
struct LineCase
{
	const char *line;
	const char *text;
};

class LegacyTableTest : public ScriptTest
{
protected:
	// Rows run in order on the same simulation, so moving one can change what later rows find.
	void ExpectLines(std::initializer_list<LineCase> cases)
	{
		for (const LineCase &line : cases)
		{
			SCOPED_TRACE(line.line);
			EXPECT_EQ(Run(line.line), line.text);
		}
	}
	// Lines that fail with the engine's argument error at the position.
	void ExpectArgumentErrors(std::initializer_list<LineCase> cases)
	{
		for (const LineCase &line : cases)
		{
			SCOPED_TRACE(line.line);
			std::string text = Run(line.line);
			// Only the position is compared, so the wording after it can differ between functions.
			EXPECT_NE(text.find(std::string("bad argument #") + line.text), std::string::npos) << text;
		}
	}
	// Rows lie one after another, WINDOWW pixels each. The mask drops the top byte so that colours
	// compare as plain RRGGBB.
	uint32_t Pixel(int x, int y)
	{
		return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF;
	}
	// Counting over the whole window also catches stray pixels that a check at chosen points would
	// miss.
	int CountPixels(uint32_t colour)
	{
		int count = 0;
		for (int i = 0; i < WINDOWW * WINDOWH; i++)
		{
			count += (canvas->Pixels()[i] & 0xFFFFFF) == colour;
		}
		return count;
	}
};

TEST_F(LegacyTableTest, TheTableHoldsEveryLegacyFunction)
{
	const char *const names[] = { "drawtext", "create", "set_pause", "toggle_pause", "set_console", "log",
		"set_pressure", "set_gravity", "reset_gravity_field", "reset_velocity", "reset_spark", "set_property",
		"get_property", "set_wallmap", "get_wallmap", "set_elecmap", "get_elecmap", "drawpixel", "drawrect",
		"fillrect", "drawline", "textwidth", "get_name", "delete", "input", "message_box", "confirm",
		"get_numOfParts", "start_getPartIndex", "next_getPartIndex", "getPartIndex", "hud", "newtonian_gravity",
		"ambient_heat", "active_menu", "menu_enabled", "num_menus", "decorations_enable", "display_mode",
		"throw_error", "heat", "setfire", "setdebug", "autoreload_enable", "setfpscap", "getscript", "setwindowsize",
		"watertest", "screenshot", "record", "setrecordinterval", "element", "element_func", "graphics_func",
		"get_clipboard", "set_clipboard" };
	// Guards the list itself: a name dropped by mistake would otherwise go untested without a
	// failure.
	EXPECT_EQ(std::size(names), 56u);
	for (const char *name : names)
	{
		EXPECT_EQ(Run(std::string("return type(qzl.") + name + ")"), "function") << name;
	}
	// Lua's print is replaced by the same function object, so both write to the same log.
	EXPECT_EQ(Run("return print == qzl.log"), "true");
}

TEST_F(LegacyTableTest, CreateAndDeleteReadCoordinatesAsAbsoluteValues)
{
	// The sign is dropped before the range check: -5 lands on x = 5, and -384 is reported as 384.
	// For -2^31 the message shows 2147483648, which does not fit a signed 32-bit integer. Without
	// an element, dust is created, and element names ignore case. NaN and infinity are read as 0,
	// so that delete finds an empty pixel and raises nothing.
	ExpectLines({
		{ "return qzl.create(-5, 10)", "0" },
		{ "return sim.partID(5, 10), sim.partProperty(0, 'type') == elem.DEFAULT_PT_DUST", "0, true" },
		{ "return qzl.create(20, 20, 'wAtR') >= 0, sim.partProperty(sim.partID(20, 20), 'type') == elem.DEFAULT_PT_WATR",
			"true, true" },
		{ "return qzl.create(21, 20, elem.DEFAULT_PT_FIRE, 'extra') >= 0", "true" },
		{ "qzl.delete(0/0, 1/0)", "" },
		{ "qzl.create(0, 0, 600)", "Unrecognised element number '600'" },
		{ "qzl.create(0, 0, -1)", "Unrecognised element number '-1'" },
		{ "qzl.create(0, 0, 'nothing')", "Unrecognised element 'nothing'" },
		{ "qzl.create(700, 0)", "Coordinates out of range (700,0)" },
		{ "qzl.create(0, -384)", "Coordinates out of range (0,384)" },
		{ "qzl.create(-2^31, 0)", "Coordinates out of range (2147483648,0)" },
		{ "qzl.delete(700, 3)", "Invalid coordinates or particle ID" },
		{ "qzl.delete(5, 384)", "Invalid coordinates or particle ID" },
		{ "qzl.delete(235008)", "Invalid coordinates or particle ID" },
	});
	// One argument is a particle slot; two are a pixel, again with the sign dropped.
	EXPECT_EQ(Run("qzl.delete(0) return sim.partID(5, 10)"), "nil");
	EXPECT_EQ(Run("qzl.delete(20, -20) return sim.partID(20, 20)"), "nil");
	// Deleting an empty slot is not an error. -200000 becomes 200000, which is below 235008 and so
	// a valid slot.
	EXPECT_EQ(Run("qzl.delete(0) qzl.delete(-200000)"), "");
	ExpectArgumentErrors({
		{ "qzl.create('x')", "1" },
		{ "qzl.create(0, {})", "2" },
		{ "qzl.create(0, 0, {})", "3" },
		{ "qzl.delete(true)", "1" },
	});
}

TEST_F(LegacyTableTest, SetPropertyTargetsOneParticleAPixelAnAreaOrEveryOne)
{
	// Dust fills slots 0 to 19 at x = 0 to 19 on row 5, and the water particle gets slot 20. The
	// rows below address them by these numbers.
	Run("for x = 0, 19 do qzl.create(x, 5, 'dust') end qzl.create(30, 30, 'watr')");
	// What follows the value picks the target: nothing means every particle, a name means that
	// element, one number a slot, two a pixel and four an area, with an element name last as a
	// filter. The area 0, 0, 5, 6 covers x from 0 to 4, so slot 4 changes and slot 5 does not. An
	// empty pixel changes nothing, which leaves slot 0 at 300. The last row compares the value
	// with itself because only NaN differs from itself.
	ExpectLines({
		{ "qzl.set_property('temp', 300) return sim.partProperty(0, 'temp'), sim.partProperty(20, 'temp')",
			"300, 300" },
		{ "qzl.set_property('temp', 400, 'watr') return sim.partProperty(0, 'temp'), sim.partProperty(20, 'temp')",
			"300, 400" },
		{ "qzl.set_property('temp', 500, 12) return sim.partProperty(12, 'temp'), sim.partProperty(11, 'temp')",
			"500, 300" },
		{ "qzl.set_property('temp', 600, 10, 5) return sim.partProperty(10, 'temp')", "600" },
		{ "qzl.set_property('temp', 700, -10, -5) return sim.partProperty(10, 'temp')", "700" },
		{ "qzl.set_property('life', 9, 0, 0, 5, 6) return sim.partProperty(4, 'life'), sim.partProperty(5, 'life')",
			"9, 0" },
		{ "qzl.set_property('life', 8, 0, 0, 5, 6, 'watr') return sim.partProperty(4, 'life')", "9" },
		{ "qzl.set_property('type', 'watr', 12) return sim.partProperty(12, 'type') == elem.DEFAULT_PT_WATR", "true" },
		{ "qzl.set_property('temp', 'watr', 13) return sim.partProperty(13, 'temp')", "0" },
		{ "qzl.set_property('tmp', 3, 1, 'watr') return sim.partProperty(1, 'tmp')", "0" },
		{ "qzl.set_property('temp', 800, 50, 50) return sim.partProperty(0, 'temp')", "300" },
		{ "qzl.set_property('flags', 1)", "Invalid property 'flags'" },
		{ "qzl.set_property('temp', {})", "Expected number or element name as argument 2" },
		{ "qzl.set_property('temp', 'nothing')", "Unrecognised element 'nothing'" },
		{ "qzl.set_property('temp', 1, 'nothing')", "Unrecognised element 'nothing'" },
		{ "qzl.set_property('type', 600, 1)", "Unrecognised element number '600'" },
		{ "qzl.set_property('temp', 1, 235008)", "Invalid particle ID '235008'" },
		{ "qzl.set_property('temp', 1, -2^31)", "Invalid particle ID '2147483648'" },
		{ "qzl.set_property('temp', 1, 612, 0)", "Coordinates out of range (612,0)" },
		{ "qzl.set_property('temp', 1, 0, 384, 1, 1)", "Coordinates out of range (0,384)" },
		{ "qzl.set_property('temp', 0/0, 0, 0, 2^31, -2^31) return sim.partProperty(0, 'temp') ~= "
		  "sim.partProperty(0, 'temp')",
			"true" },
	});
	ExpectArgumentErrors({
		{ "qzl.set_property({}, 1)", "1" },
		{ "qzl.set_property('temp', 1, 0, 0, {}, 1)", "5" },
	});
}

TEST_F(LegacyTableTest, GetPropertyReadsASlotOrAPixel)
{
	Run("qzl.create(10, 20, 'dust') sim.partProperty(0, 'temp', 321.5)");
	// An empty slot or pixel still reads type 0, but other properties of an empty slot fail.
	// Unlike create, the signs are kept here, so -2 and -1 are out of range and are reported as
	// given. NaN is read as slot 0.
	ExpectLines({
		{ "return qzl.get_property('type', 12)", "0" },
		{ "qzl.get_property('temp', 12)", "Particle does not exist" },
		{ "return qzl.get_property('id', 10, 20), qzl.get_property('temp', 10, 20), qzl.get_property('temp', 0)",
			"0, 321.5, 321.5" },
		{ "return qzl.get_property('type', 11, 20)", "0" },
		{ "qzl.get_property('x', 0, 400)", "Coordinates out of range (0,400)" },
		{ "qzl.get_property('x', 612, 0)", "Coordinates out of range (612,0)" },
		{ "qzl.get_property('x', 0, -2)", "Coordinates out of range (0,-2)" },
		{ "qzl.get_property('temp', -1)", "Invalid particle ID '-1'" },
		{ "qzl.get_property('temp', 235008)", "Invalid particle ID '235008'" },
		{ "qzl.get_property('flags', 0)", "Invalid property" },
		{ "return qzl.get_property('id', 0), qzl.get_property('x', 0)", "0, 10" },
		{ "return qzl.get_property('temp', 0/0)", "321.5" },
	});
	ExpectArgumentErrors({
		{ "qzl.get_property({}, 0)", "1" },
		{ "qzl.get_property('temp', 'a')", "2" },
	});
}

TEST_F(LegacyTableTest, ThePartCursorWalksTheLiveSlots)
{
	// Slots 0 and 2 stay alive around a hole at 1, which the cursor has to skip.
	Run("qzl.create(1, 1) qzl.create(2, 1) qzl.create(3, 1) qzl.delete(1)");
	// Before the first start the cursor stands at 0, so next moves past the empty slot 1 to 2.
	// start sets it to -1, which is what brings slot 0 into the walk. At the end next returns
	// false and the cursor goes back to -1. The particle count is still 0, since no update has run
	// yet.
	ExpectLines({
		{ "return qzl.next_getPartIndex(), qzl.getPartIndex()", "true, 2" },
		{ "qzl.start_getPartIndex() return qzl.getPartIndex()", "-1" },
		{ "return qzl.next_getPartIndex(), qzl.getPartIndex()", "true, 0" },
		{ "return qzl.next_getPartIndex(), qzl.getPartIndex()", "true, 2" },
		{ "return qzl.next_getPartIndex(), qzl.getPartIndex()", "false, -1" },
		{ "return qzl.get_numOfParts()", "0" },
	});
	// The count is refreshed by the simulation step, not by create or delete.
	controller->Update();
	EXPECT_EQ(Run("return qzl.get_numOfParts()"), "2");
}

TEST_F(LegacyTableTest, CellMapsTakeRectanglesCutAtTheMapsEdge)
{
	// The last argument is the value, so set_wallmap(3, 4) uses 4 both as y and as the wall.
	// Setters pull a start outside the map to its edge, as x = 153 becomes 152, and cut sizes
	// there, while getters raise an error. The electricity map keeps one byte: 300 becomes 300 -
	// 256 = 44, and -1 becomes 255.
	ExpectLines({
		{ "qzl.set_wallmap(3, 4, 8) return qzl.get_wallmap(3, 4)", "8" },
		{ "qzl.set_wallmap(3, 4) return qzl.get_wallmap(3, 4)", "4" },
		{ "qzl.set_wallmap(153, -5, 1) return qzl.get_wallmap(152, 5)", "1" },
		{ "qzl.set_wallmap(150, 90, 10, 10, 2) return qzl.get_wallmap(152, 95), qzl.get_wallmap(149, 95)", "2, 0" },
		{ "qzl.set_wallmap(0, 0, 19)", "Unrecognised wall number 19" },
		{ "qzl.set_wallmap(0, 0, -1)", "Unrecognised wall number -1" },
		{ "qzl.get_wallmap(153, 0)", "Out of range" },
		{ "qzl.get_elecmap(0, 96)", "Out of range" },
		{ "return qzl.get_wallmap(-3, -4)", "4" },
		{ "qzl.set_elecmap(5, 5, 300) return qzl.get_elecmap(5, 5)", "44" },
		{ "qzl.set_elecmap(0, 0, 2, 2, -1) return qzl.get_elecmap(1, 1), qzl.get_elecmap(2, 2)", "255, 0" },
	});
	// Values are limited to 256 either way. The maps are indexed by row first, and a size of 2
	// from cell 10 covers 10 and 11, so 12 stays at 0.
	Run("qzl.set_pressure(10, 10, 2, 2, 1000) qzl.set_gravity(0, 0, 1, 1, -999)");
	EXPECT_EQ(Sim().pressureMap[11][11], 256.0f);
	EXPECT_EQ(Sim().pressureMap[12][12], 0.0f);
	EXPECT_EQ(Sim().gravityMassMap[0][0], -256.0f);
	// A size of -2^31 is read as a huge one and cut at the edge, so the last cell, row 95 and
	// column 152, is reached.
	Run("qzl.set_pressure(0, 0, -2^31, -2^31, 7)");
	EXPECT_EQ(Sim().pressureMap[95][152], 7.0f);
	// Written directly so that the two resets have something other than zero to clear.
	Sim().velocityXMap[5][5] = 3;
	Sim().gravityFieldX[5][5] = 3;
	Run("qzl.reset_velocity(5, 5, 1, 1) qzl.reset_gravity_field()");
	EXPECT_EQ(Sim().velocityXMap[5][5], 0.0f);
	EXPECT_EQ(Sim().gravityFieldX[5][5], 0.0f);
	ExpectArgumentErrors({
		{ "qzl.set_pressure('x')", "1" },
		{ "qzl.set_wallmap(0, 0, {})", "3" },
		{ "qzl.get_wallmap(0, {})", "2" },
	});
}

TEST_F(LegacyTableTest, DrawingTestsTheCornerAndClipsTheSize)
{
	canvas->Clear();
	Run("qzl.fillrect(0, 0, 10, 10, 255, 0, 0)");
	// fillrect leaves out its border: a size of 10 fills 1 to 9 in both directions, 9 * 9 = 81
	// pixels, and the corner at 0, 0 stays black.
	EXPECT_EQ(CountPixels(0xFF0000), 81);
	EXPECT_EQ(Pixel(1, 1), 0xFF0000u);
	EXPECT_EQ(Pixel(0, 0), 0u);
	canvas->Clear();
	// Only the corner has to lie on the screen. The width is cut so that the right side is drawn
	// in the last column, 628, not lost.
	Run("qzl.drawrect(620, 0, 20, 20, 0, 255, 0)");
	EXPECT_EQ(Pixel(620, 0), 0x00FF00u);
	EXPECT_EQ(Pixel(628, 0), 0x00FF00u);
	EXPECT_EQ(Pixel(628, 5), 0x00FF00u);
	// The columns 620 to 628 give 9 pixels for the top and 9 for the bottom. A height of 20 spans
	// rows 0 to 20, so each side adds 19 between the corners: 18 + 38 = 56.
	EXPECT_EQ(CountPixels(0x00FF00), 9 * 2 + 19 * 2);
	canvas->Clear();
	// Colour parts are limited to 0 to 255, so 300, -4, 255 is drawn as FF00FF. The line includes
	// both ends, 5 pixels from x = 0 to 4.
	Run("qzl.drawpixel(3, 4, 300, -4, 255) qzl.drawline(0, 10, 4, 10, 0, 0, 255)");
	EXPECT_EQ(Pixel(3, 4), 0xFF00FFu);
	EXPECT_EQ(CountPixels(0x0000FF), 5);
	// fillrect checks its first filled pixel, one further right and down, so 628, 0 is reported as
	// 629, 1. The rows with extreme sizes and line ends must pass without an error, since those
	// are clipped and not checked.
	ExpectLines({
		{ "qzl.drawtext(629, 0, 'x')", "Screen coordinates out of range (629,0)" },
		{ "qzl.drawpixel(0, -1)", "Screen coordinates out of range (0,-1)" },
		{ "qzl.drawrect(0, 424)", "Screen coordinates out of range (0,424)" },
		{ "qzl.fillrect(628, 0)", "Screen coordinates out of range (629,1)" },
		{ "qzl.fillrect(-2, 0)", "Screen coordinates out of range (-1,1)" },
		{ "qzl.drawrect(0, 0, 2^31 - 1, -2^31) qzl.fillrect(0, 0, -2^31, 2^31 - 1)", "" },
		{ "qzl.drawline(-100000, 0, 5, 0/0) qzl.drawtext(0, 0, '\\15\\255') qzl.drawtext()", "" },
		{ "return qzl.textwidth(), qzl.textwidth('') < qzl.textwidth('abc')", "-1, true" },
	});
	ExpectArgumentErrors({
		{ "qzl.drawtext(0, 0, {})", "3" },
		{ "qzl.drawpixel(0, 0, 'red')", "3" },
		{ "qzl.drawline(0, 0, 1, 1, 0, 0, 0, {})", "8" },
		{ "qzl.textwidth({})", "1" },
	});
}

TEST_F(LegacyTableTest, SwitchesReadWithoutAndSetWithAnArgument)
{
	// Not every switch reads numbers alike: heat and autoreload_enable treat 2 as off, while
	// ambient_heat treats 5 as on. toggle_pause returns the state after the change, so from paused
	// it gives 0 and then 1. A refused cap or interval raises an error.
	ExpectLines({
		{ "qzl.set_pause(1) return qzl.set_pause()", "1" },
		{ "return qzl.toggle_pause(), qzl.toggle_pause()", "0, 1" },
		{ "qzl.heat(1) return qzl.heat()", "1" },
		{ "qzl.heat(2) return qzl.heat()", "0" },
		{ "qzl.ambient_heat(5) return qzl.ambient_heat()", "1" },
		{ "qzl.decorations_enable(0) return qzl.decorations_enable()", "0" },
		{ "qzl.hud(0) return qzl.hud()", "0" },
		{ "return qzl.watertest(), qzl.watertest()", "1, 0" },
		{ "qzl.autoreload_enable(2) return qzl.autoreload_enable()", "0" },
		{ "qzl.autoreload_enable(1) return qzl.autoreload_enable()", "1" },
		{ "qzl.setdebug(12)", "" },
		{ "qzl.setfpscap(1)", "fps cap too small" },
		{ "qzl.setfpscap(30) return qzl.setfpscap()", "30" },
		{ "qzl.setrecordinterval(0)", "record interval too small" },
		{ "qzl.setrecordinterval(3) return qzl.setrecordinterval()", "3" },
		{ "return qzl.set_console()", "0" },
		{ "return qzl.get_name()", "" },
	});
	// legacyEnable is the reverse of heat: heat(2) switched heat off, so the flag is 1.
	EXPECT_EQ(Sim().legacyEnable, 1);
	EXPECT_EQ(Sim().aheatEnable, 1);
	EXPECT_TRUE(controller->autoReload);
	EXPECT_EQ(controller->debugFlags, 12u);
	EXPECT_EQ(ui::Engine::Instance().frameRateLimit, 30.0f);
	// An explicit nil counts as an argument, so set_pause(nil) is an error and not a read. The
	// boolean switches are just as strict the other way: record and num_menus refuse 1.
	ExpectArgumentErrors({
		{ "qzl.set_pause(nil)", "1" },
		{ "qzl.heat('a')", "1" },
		{ "qzl.hud(true)", "1" },
		{ "qzl.newtonian_gravity({})", "1" },
		{ "qzl.setfpscap(false)", "1" },
		{ "qzl.record()", "1" },
		{ "qzl.record(1)", "1" },
		{ "qzl.menu_enabled(1, 1)", "2" },
		{ "qzl.num_menus(1)", "1" },
		{ "qzl.active_menu('a')", "1" },
	});
	EXPECT_EQ(Run("qzl.newtonian_gravity(1) return qzl.newtonian_gravity()"), "1");
	EXPECT_TRUE(Sim().gravity->IsEnabled());
	EXPECT_EQ(Run("qzl.newtonian_gravity(0) return qzl.newtonian_gravity()"), "0");
}

TEST_F(LegacyTableTest, MenusDisplayModesAndTheWindowSize)
{
	// The full count, hidden menus included, is what num_menus(false) must still return after one
	// is hidden.
	int allMenus = int(Model().GetMenuList().size());
	ExpectLines({
		{ "qzl.active_menu(16)", "Invalid menu" },
		{ "qzl.active_menu(-1)", "Invalid menu" },
		{ "qzl.menu_enabled(16)", "Invalid menu" },
		{ "qzl.active_menu(3) return qzl.active_menu()", "3" },
		{ "return qzl.menu_enabled(1)", "true" },
		{ "qzl.display_mode(11)", "Invalid display mode" },
		{ "qzl.display_mode(-2)", "Invalid display mode" },
	});
	// Taken before the menu is hidden, so the default count must come out exactly one lower.
	int visible = controller->GetNumMenus(true);
	EXPECT_EQ(Run("qzl.menu_enabled(1, false) return qzl.menu_enabled(1), qzl.num_menus(), qzl.num_menus(false)"),
		"false, " + std::to_string(visible - 1) + ", " + std::to_string(allMenus));
	EXPECT_FALSE(Model().GetMenuList()[1]->GetVisible());
	// A display mode has no getter here, so it is recognised by the colour mode it leaves in the
	// renderer.
	for (auto [mode, colour] : { std::pair{ 5, COLOUR_HEAT }, { 9, COLOUR_LIFE }, { 8, COLOUR_GRAD } })
	{
		Run("qzl.display_mode(" + std::to_string(mode) + ")");
		EXPECT_EQ(Model().GetRenderer()->GetColourMode(), uint32_t(colour)) << mode;
	}
	// A scale of 0 is accepted without an error. In the second call 2 does not count as
	// fullscreen, which the check below confirms.
	ExpectLines({
		{ "qzl.setwindowsize(0)", "" },
		{ "qzl.setwindowsize(3, 2)", "" },
	});
	EXPECT_EQ(ui::Engine::Instance().scale, 3);
	EXPECT_FALSE(ui::Engine::Instance().fullscreen);
	// A scale of 11 falls back to 1, while the second argument, 1, still switches to fullscreen.
	Run("qzl.setwindowsize(11, 1)");
	EXPECT_EQ(ui::Engine::Instance().scale, 1);
	EXPECT_TRUE(ui::Engine::Instance().fullscreen);
}

TEST_F(LegacyTableTest, LogJoinsItsValuesAndScreenshotsTakeFreshNumbers)
{
	EXPECT_EQ(Run("print(1, nil, true, 'a')"), "1, nil, true, a");
	// Values within one print are joined by a comma, separate prints by a semicolon.
	EXPECT_EQ(Run("print('first') print('second')"), "first; second");
	// The second argument picks the format. The number is shared between formats: the BMP takes
	// 000001 although no PNG has it.
	ExpectLines({
		{ "return qzl.screenshot()", "screenshot_000000.png" },
		{ "return qzl.screenshot(1, 1)", "screenshot_000001.bmp" },
		{ "return qzl.screenshot(0, 2)", "screenshot_000002.ppm" },
	});
	EXPECT_GT(std::filesystem::file_size("screenshot_000000.png"), 0u);
	// An uncompressed BMP holds three bytes per pixel of the 629 by 424 window plus its headers,
	// so the file must be larger than the product.
	EXPECT_GT(std::filesystem::file_size("screenshot_000001.bmp"), 629u * 424u * 3u);
	// A file made by hand occupies number 3. The next screenshot must skip to 4 and leave this
	// file at its one byte. The format 0/0 is read as 0, a PNG.
	WriteFile("screenshot_000003.png", { 'k' });
	EXPECT_EQ(Run("return qzl.screenshot(0, 0/0)"), "screenshot_000004.png");
	EXPECT_EQ(std::filesystem::file_size("screenshot_000003.png"), 1u);
}

TEST_F(LegacyTableTest, DialogsWaitForTheirAnswer)
{
	frontEnd.SetFrameLimit(8);
	// The key has to be queued before Run, because confirm does not return until the dialog has
	// been answered.
	AnswerPrompt(RETURN_KEY);
	EXPECT_EQ(Run("return qzl.confirm('T', 'M', 'Yes')"), "true");
	AnswerPrompt(ESCAPE_KEY);
	EXPECT_EQ(Run("return qzl.confirm()"), "false");
	AnswerPrompt(ESCAPE_KEY);
	// Escape gives an empty string, not the prefilled "typed", so a script cannot tell cancelling
	// from an empty answer.
	EXPECT_EQ(Run("return qzl.input('T', 'M', 'typed')"), "");
	AnswerPrompt(RETURN_KEY);
	EXPECT_EQ(Run("qzl.throw_error('broken')"), "");
	// Nothing may be left over from the prompts above, or it would reach the message box opened
	// next.
	EXPECT_EQ(frontEnd.QueuedFrameCount(), 0);
	// This call returns while its window is still open, so no answer is queued for it; the window
	// is inspected and then closed by hand.
	EXPECT_EQ(Run("qzl.message_box('T', 'M', 1)"), "");
	EXPECT_NE(TopWindowText().find("M"), std::string::npos);
	DismissTopWindow();
	ExpectArgumentErrors({
		{ "qzl.confirm({})", "1" },
		{ "qzl.input('a', {})", "2" },
		{ "qzl.throw_error({})", "1" },
	});
}
}

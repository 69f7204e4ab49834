// The elements table: script elements, reading and changing definitions, callbacks and restoring the built-in
// records.
#include "ScriptTestSupport.h"

#include "simulation/ElementScripts.h"

#include <initializer_list>
#include <string>

namespace
{
// A console line and the complete text it must give, whether a result or an error message.
struct LineCase
{
	const char *line;
	const char *text;
};

// The tests drive the elements table through console lines and then look at the simulation's own
// records, to see that a change arrived there and not just in Lua.
class ElementsTableTest : public ScriptTest
{
protected:
	// The lines run in order in one Lua state, so a later one can build on an earlier one. The
	// cases hold bare pointers, often into temporary strings; these live until the call ends, so
	// the pointers must not be kept beyond it.
	void ExpectLines(std::initializer_list<LineCase> cases)
	{
		for (const LineCase &line : cases)
		{
			SCOPED_TRACE(line.line);
			EXPECT_EQ(Run(line.line), line.text);
		}
	}
	// Gives the element's number as text, ready to be put into Lua source, so the tests don't
	// depend on its value.
	std::string Metal()
	{
		return std::to_string(Sim().ElementIdByName("METL"));
	}
};

TEST_F(ElementsTableTest, TheTableHasItsConstantsAndIdentifiers)
{
	ExpectLines({
		{ "elem == elements", "true" },
		{ "elem.TYPE_SOLID, elem.PROP_NOCTYPEDRAW, elem.FLAG_PHOTDECO, elem.SC_DECO, elem.ST_GAS",
			"4, 1048576, 8, 15, 0" },
		{ ("elem.DEFAULT_PT_METL == " + Metal()).c_str(), "true" },
	});
}

TEST_F(ElementsTableTest, AllocateChecksItsTextsAndTakesSlotsFromTheMiddleDown)
{
	// The search for a free slot starts here, so the numbers expected below hold only while 255 is
	// unused.
	ASSERT_FALSE(Sim().elements[255].Enabled);
	// Group and name are turned to upper case and joined with "_PT_", so 'MOD' and 'GEL' clash
	// with the first pair, and 'Default' is refused as the built-in group. When both texts contain
	// "_", the element name is the one reported.
	ExpectLines({
		{ "elem.allocate('mod', 'gel')", "255" },
		{ "elem.MOD_PT_GEL", "255" },
		{ "elem.allocate('MOD', 'GEL')", "Element identifier already in use" },
		{ "elem.allocate('a_b', 'c_d')", "The element name may not contain '_'." },
		{ "elem.allocate('a_b', 'cd')", "The group name may not contain '_'." },
		{ "elem.allocate('Default', 'x')", "You cannot create elements in the 'DEFAULT' group." },
		{ "elem.property(255, 'Identifier')", "MOD_PT_GEL" },
	});
	EXPECT_NE(Run("elem.allocate(1, 'x')").find("bad argument #1"), std::string::npos);
	// With 0 to 255 all in use, the search has to continue from the very top, giving 511 and then
	// 510.
	for (int number = 0; number <= 255; ++number)
	{
		Sim().elements[number].Enabled = 1;
	}
	ExpectLines({ { "elem.allocate('mod', 'one'), elem.allocate('mod', 'two')", "511, 510" } });
}

TEST_F(ElementsTableTest, FreeDisablesOnlyScriptElements)
{
	// Freeing also removes the constant from the table, and the number is invalid again
	// afterwards. The last two lines fail in the same way as an expression and as a statement.
	ExpectLines({
		{ ("elem.free(" + Metal() + ")").c_str(), "Cannot free default elements" },
		{ "local id = elem.allocate('mod', 'gel') elem.free(id) return elem.MOD_PT_GEL", "nil" },
		{ "elem.element(255)", "Invalid element" },
		{ "elem.element(512)", "Invalid element" },
		{ "local t = elem.element(512)", "Invalid element" },
	});
}

TEST_F(ElementsTableTest, PropertiesReadAndWriteThroughTheirRows)
{
	std::string m = Metal();
	// Written one by one, a transition is checked: 600 is refused, while -1 and 512 pass. Written
	// through a table, 600 is stored unchecked. 'State' reads as nil and accepts a write without
	// effect, and 'Update' can be set but not read. The colour 0xFF00FF00 has its top bit set and
	// reads back as the negative number -16711936. 'Colour' and 'Color' name the same field, and
	// 'Temperature' is the temp of the default properties.
	ExpectLines({
		{ ("elem.property(" + m + ", 'LowPressureTransition', 600)").c_str(), "Invalid element" },
		{ ("elem.property(" + m + ", 'LowPressureTransition', -1) return elem.property(" + m +
			  ", 'LowPressureTransition')").c_str(),
			"-1" },
		{ ("elem.property(" + m + ", 'LowPressureTransition', 512)").c_str(), "" },
		{ ("elem.element(" + m + ", {LowPressureTransition = 600}) return elem.property(" + m +
			  ", 'LowPressureTransition')").c_str(),
			"600" },
		{ ("elem.property(" + m + ", 'State')").c_str(), "nil" },
		{ ("elem.property(" + m + ", 'State', 3)").c_str(), "" },
		{ ("elem.property(" + m + ", 'Update')").c_str(), "Invalid element property" },
		{ ("elem.property(" + m + ", 'Bogus', 1)").c_str(), "Invalid element property" },
		{ ("elem.property(" + m + ", 'Identifier', 'x')").c_str(), "Invalid element property" },
		{ ("elem.property(" + m + ", 'Colour', 0xFF00FF00) return elem.property(" + m + ", 'Color') < 0").c_str(),
			"true" },
		{ ("elem.property(" + m + ", 'Temperature', 500) return elem.property(" + m +
			  ", 'DefaultProperties').temp").c_str(),
			"500" },
		{ ("local t = elem.element(" + m + ") return t.Colour == t.Color, t.Identifier, t.State, "
										   "type(t.DefaultProperties)").c_str(),
			"true, DEFAULT_PT_METL, nil, table" },
	});
	int metal = std::stoi(m);
	// The values must have reached the simulation's record, since the particles use that and not
	// the Lua table.
	EXPECT_EQ(Sim().elements[metal].DefaultProperties.temp, 500.0f);
	EXPECT_EQ(Sim().elements[metal].LowPressureTransition, 600);
}

TEST_F(ElementsTableTest, UpdateCallbacksInstallWithTheirModeAndFalseRemovesThem)
{
	std::string m = Metal();
	int metal = std::stoi(m);
	Run("function f() end");
	Run("elem.property(" + m + ", 'Update', f, 1)");
	EXPECT_EQ(ElementScripts::updateModes[metal], SCRIPT_UPDATE_REPLACE);
	// True leaves the installed function and its mode as they are.
	Run("elem.property(" + m + ", 'Update', true)");
	EXPECT_EQ(ElementScripts::updateModes[metal], SCRIPT_UPDATE_REPLACE);
	Run("elem.property(" + m + ", 'Update', false)");
	EXPECT_EQ(ElementScripts::updateModes[metal], SCRIPT_UPDATE_NONE);
	// With the script function gone, no update is left for this element.
	EXPECT_EQ(Sim().elements[metal].Update, nullptr);
	// A table has no place for a mode, so the function runs after the element's own update.
	Run("elem.element(" + m + ", {Update = f, Create = f})");
	EXPECT_EQ(ElementScripts::updateModes[metal], SCRIPT_UPDATE_AFTER);
	EXPECT_NE(Sim().elements[metal].Create, nullptr);
}

TEST_F(ElementsTableTest, LoadDefaultRestoresRecordsAndRebuildsTheTable)
{
	std::string m = Metal();
	int metal = std::stoi(m);
	// A freed script element has no built-in record, so loading its default doesn't bring it back.
	// A call without arguments builds a new table and points both globals at it, so a script that
	// kept the old one no longer holds the current table.
	ExpectLines({
		{ "local id = elem.allocate('mod', 'gel') elem.free(id) elem.loadDefault(id) return elem.MOD_PT_GEL",
			"nil" },
		{ ("elem.property(" + m + ", 'Weight', 7) elem.loadDefault(" + m + ") return elem.property(" + m +
			  ", 'Weight') ~= 7").c_str(),
			"true" },
		{ "old = elem elem.loadDefault() return old ~= elem, elem == elements, elem.DEFAULT_PT_METL ~= nil",
			"true, true, true" },
	});
	// Only a real number is accepted here; unlike qzl.element, this call doesn't convert a string
	// of digits.
	EXPECT_NE(Run("elem.loadDefault('5')").find("bad argument #1"), std::string::npos);
	EXPECT_EQ(Run("elem.loadDefault(600)"), "Invalid element");
	EXPECT_TRUE(Sim().elements[metal].Enabled);
}

TEST_F(ElementsTableTest, AFailingCtypeDrawFunctionIsLoggedAndDrawsNothing)
{
	std::string m = Metal();
	int metal = std::stoi(m);
	int index = Sim().CreatePart(-1, 50, 50, metal);
	ASSERT_GE(index, 0);
	Run("elem.property(" + m + ", 'CtypeDraw', function() error('broken', 0) end)");
	ASSERT_NE(Sim().elements[metal].CtypeDraw, nullptr);
	size_t logged = Model().GetLog().size();
	// Called straight through the element's function pointer, so the result is what a caller in
	// C++ gets: false after an error, with one new log entry.
	EXPECT_FALSE(Sim().elements[metal].CtypeDraw(&Sim(), index, 1, 0));
	EXPECT_EQ(Model().GetLog().size(), logged + 1);
	EXPECT_NE(LogText().find("broken"), std::string::npos);
	Run("elem.property(" + m + ", 'CtypeDraw', function() return 1 end)");
	// Only the boolean true counts as drawn; the number 1 does not.
	EXPECT_FALSE(Sim().elements[metal].CtypeDraw(&Sim(), index, 1, 0));
	Run("elem.property(" + m + ", 'CtypeDraw', function() return true end)");
	EXPECT_TRUE(Sim().elements[metal].CtypeDraw(&Sim(), index, 1, 0));
}
}

namespace
{
// What the element table stores unchecked reaches the menus, the frame and the renderer, which must cope.
TEST_F(ElementsTableTest, UncheckedDefinitionsSurviveMenusAFrameAndRendering)
{
	std::string m = Metal();
	// The table call stores values far outside the usual ranges, and the property call then
	// replaces the menu section 9999 with -3. LowPressure = 1000 puts the field's pressure below
	// the threshold, which makes the change to the impossible element 600 due as soon as the
	// particles update.
	Run("elem.element(" + m + ", {MenuSection = 9999, LowPressureTransition = 600, HighTemperatureTransition = -5, "
		"HighTemperature = 0, LowPressure = 1000, Temperature = 0/0, Colour = -1}) "
		"elem.property(" + m + ", 'MenuSection', -3)");
	int metal = std::stoi(m);
	for (int x = 0; x < 5; ++x)
	{
		Sim().CreatePart(-1, 100 + x, 100, metal);
	}
	// While paused, the particles would not be updated and the bad transitions would never be
	// tried.
	Model().SetPaused(false);
	controller->Update();
	controller->Update();
	Model().GetRenderer()->RenderSimulation();
	// The odd value is still stored as given, so the frames coped with it and did not correct it.
	EXPECT_EQ(Sim().elements[metal].MenuSection, -3);
}

// A create function that creates again through the simulation table nests until the limit stops it.
TEST_F(ElementsTableTest, CreateFunctionsThatCreateAgainEndAtTheNestingLimit)
{
	std::string m = Metal();
	// Every creation starts another one cell to the right, inside the callback of the one before.
	// The remainder wraps 599 round to 0, so the field's edge doesn't end the chain.
	Run("elem.property(" + m + ", 'Create', function(i, x, y) sim.partCreate(-1, (x + 1) % 600, y, " + m +
		") end)");
	Run("sim.partCreate(-1, 10, 10, " + m + ")");
	EXPECT_NE(LogText().find("too many nested script calls"), std::string::npos);
	// The chain could fill 600 positions in the row; fewer shows that it was cut short.
	EXPECT_LT(CountParticles(std::stoi(m)), 600);
}
}

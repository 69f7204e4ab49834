// Element behaviour written in Lua: when update functions run against the element's own update, what graphics
// functions change and how the renderer keeps them, the create, create-allowed and change-type callbacks, and
// the checks of qzl.element, qzl.element_func and qzl.graphics_func.
#include "ScriptTestSupport.h"

#include <vector>

#include "graphics/Renderer.h"
#include "scripting/LuaElementCallbacks.h"
#include "simulation/ElementNumbers.h"
#include "simulation/ElementScripts.h"

namespace
{
const char STOPPED[] = "Error: Script not responding";

// Stands in for DUST's own update: it counts its runs in tmp.
int CountingUpdate(Simulation *, int i, int, int, int, int, Particle *parts, PositionMapRows)
{
	// Every run adds one, so a script function reading tmp can tell whether this update has
	// already run in the step.
	++parts[i].tmp;
	return 0;
}

// Each test gets one dust particle whose own update is replaced by a counter. Script functions are
// registered through console lines, Step runs the particles, and the outcome is read from Lua
// globals, from tmp and from the log.
class ElementCallbackTest : public ScriptTest
{
protected:
	void SetUp() override
	{
		ScriptTest::SetUp();
		frontEnd.SetFrameLimit(8);
		DefineOverrun();
		Sim().elements[PT_DUST].Update = CountingUpdate;
		// tmpof(i): the tmp of particle i, as the element's own update left it.
		lua_State *L = Lua().State();
		// The simulation's address travels as an upvalue, because a lambda used as a Lua C
		// function can't capture anything.
		lua_pushlightuserdata(L, &Sim());
		lua_pushcclosure(
			L,
			[](lua_State *L) {
				auto *simulation = static_cast<Simulation *>(lua_touserdata(L, lua_upvalueindex(1)));
				lua_pushinteger(L, simulation->parts[luaL_checkinteger(L, 1)].tmp);
				return 1;
			},
			1);
		lua_setglobal(L, "tmpof");
		// The particle stands alone, which the neighbour counts checked later rely on. It also
		// exists before any particle a test adds.
		dust = Sim().CreatePart(-1, 100, 100, PT_DUST);
		ASSERT_GE(dust, 0);
	}
	void Step()
	{
		// Runs only the particle updates over all slots, without the rest of a frame, so each call
		// means exactly one update of the dust.
		Sim().UpdateParticles(0, MAX_PARTICLES);
	}
	void ExpectRun(const std::string &line, const std::string &expected = "")
	{
		// Starts as a failure, so a Run that leaves the status unset doesn't pass as success.
		int result = -1;
		EXPECT_EQ(Run(line, &result), expected) << line;
		EXPECT_EQ(result, 0) << line;
	}
	int dust = -1;
};

// One way of registering an update function, and what a single step must then show.
struct UpdateModeCase
{
	// The third argument of qzl.element_func as Lua source; an empty text leaves the argument out.
	const char *mode;
	int updateMode;
	// What the script function returns, and what tmp held when it ran (-1: it did not run).
	const char *returned;
	int seen;
	// The value of tmp after the step, which is how often the element's own update ran.
	int ownRuns;
};

TEST_F(ElementCallbackTest, TheModeSaysWhereTheScriptUpdateRunsAgainstTheElementsOwn)
{
	// Running after, the script sees tmp already at 1. Replacing, it sees 0 and tmp stays 0; the
	// row with 7 shows that an unknown mode replaces too. Running before, it sees 0, and the own
	// update follows unless the function returned exactly true: the number 1 does not hold it
	// back.
	const UpdateModeCase cases[] = {
		{ "", SCRIPT_UPDATE_AFTER, "nil", 1, 1 },
		{ "0", SCRIPT_UPDATE_AFTER, "nil", 1, 1 },
		{ "1", SCRIPT_UPDATE_REPLACE, "nil", 0, 0 },
		{ "7", SCRIPT_UPDATE_REPLACE, "nil", 0, 0 },
		{ "2", SCRIPT_UPDATE_BEFORE, "nil", 0, 1 },
		{ "2", SCRIPT_UPDATE_BEFORE, "true", 0, 0 },
		{ "2", SCRIPT_UPDATE_BEFORE, "1", 0, 1 },
	};
	for (const UpdateModeCase &mode : cases)
	{
		SCOPED_TRACE(std::string(mode.mode) + " returning " + mode.returned);
		Sim().parts[dust].tmp = 0;
		// For the row with mode "1" this ends in "end, qzl.element('dust'), 1)". Setting seen to
		// -1 in the same line makes a function that never runs visible.
		ExpectRun("seen = -1 qzl.element_func(function(i) seen = tmpof(i) return " + std::string(mode.returned) +
			" end, qzl.element('dust')" + (*mode.mode ? std::string(", ") + mode.mode : "") + ")");
		EXPECT_EQ(ElementScripts::updateModes[PT_DUST], mode.updateMode);
		Step();
		EXPECT_EQ(Run("seen"), std::to_string(mode.seen));
		EXPECT_EQ(Sim().parts[dust].tmp, mode.ownRuns);
	}
	// Passing nil takes the function away; the step below must then leave seen at -1.
	ExpectRun("qzl.element_func(nil, 1)");
	EXPECT_EQ(ElementScripts::updateModes[PT_DUST], SCRIPT_UPDATE_NONE);
	Run("seen = -1");
	Step();
	EXPECT_EQ(Run("seen"), "-1");
}

TEST_F(ElementCallbackTest, TheUpdateFunctionGetsTheParticleAndItsNeighbourCounts)
{
	ExpectRun("got = nil qzl.element_func(function(...) got = table.concat({...}, ' ') end, 1, 2)");
	Step();
	// The arguments are the particle's index, its x and y, and two counts, both 8 because all the
	// cells around it are empty.
	EXPECT_EQ(Run("got"), std::to_string(dust) + " 100 100 8 8");
}

TEST_F(ElementCallbackTest, AFailingOrStoppedUpdateFunctionLeavesTheGameRunning)
{
	ExpectRun("qzl.element_func(function() error('broken', 0) end, 1)");
	Step();
	Step();
	// Two entries in a row show that the function stayed registered after its first error and was
	// called again in the second step.
	EXPECT_NE(LogText().find("broken\nbroken"), std::string::npos) << LogText();
	EXPECT_EQ(ElementScripts::updateModes[PT_DUST], SCRIPT_UPDATE_AFTER);

	ExpectRun("qzl.element_func(function() while true do overrun() end end, 1)");
	// The answer is queued before the step because the step itself blocks: the endless loop brings
	// up the prompt, and Return there stops the script.
	AnswerPrompt(RETURN_KEY);
	Step();
	// Nothing left in the queue means the prompt really appeared and used up its answer.
	EXPECT_EQ(frontEnd.QueuedFrameCount(), 0);
	EXPECT_NE(LogText().find(STOPPED), std::string::npos) << LogText();
	EXPECT_EQ(ElementScripts::updateModes[PT_DUST], SCRIPT_UPDATE_NONE);
	int runs = Sim().parts[dust].tmp;
	Step();
	// Stopping a function removes it, unlike an error, but the element's own update must go on
	// running once per step.
	EXPECT_EQ(Sim().parts[dust].tmp, runs + 1);
}

// An update that switches the gravity mode acts on the particles after it in the same step. Water amid water three
// rows deep, left of the field's centre, rests under vertical gravity, its rows all water to either side; under
// radial gravity its sideways walk runs up its column instead and some of the middle row climb out over the top.
TEST_F(ElementCallbackTest, AGravityModeSwitchedByAnUpdateActsOnTheParticlesAfterIt)
{
	constexpr int FLOOR_Y = 193;
	constexpr int MIDDLE_Y = 191;
	// The floor reaches ten pixels past the water on both sides, so the water can't run off its
	// ends.
	for (int x = 90; x <= 230; x++)
	{
		ASSERT_GE(Sim().CreatePart(-1, x, FLOOR_Y, PT_DMND), 0);
	}
	std::vector<int> middle;
	// The middle row first, so that no move of the rows beside it comes before its own.
	for (int y : {MIDDLE_Y, MIDDLE_Y + 1, MIDDLE_Y - 1})
	{
		for (int x = 100; x <= 220; x++)
		{
			int i = Sim().CreatePart(-1, x, y, PT_WATR);
			ASSERT_GE(i, 0);
			// Falling fast enough to aim at the row below.
			Sim().parts[i].vy = 0.6f;
			// Those whose spread of 30 pixels stays within the water to either side.
			if (y == MIDDLE_Y && x > 130 && x < 190)
			{
				// For x from 131 to 189, a spread of 30 covers 101 to 219, which lies within the
				// water's 100 to 220.
				middle.push_back(i);
			}
		}
	}
	// The switch is made from the dust's update. The dust was created in SetUp, ahead of the
	// water, so the water is still to be updated in the same step.
	ExpectRun("qzl.element_func(function() sim.gravityMode(2) end, 1)");
	Step();
	EXPECT_EQ(Sim().gravityMode, 2);
	int climbed = 0;
	for (int i : middle)
	{
		// The top water row is at 190, so only particles that reached 189 or higher count. The
		// type check leaves out slots that no longer hold water.
		climbed += Sim().parts[i].type == PT_WATR && PixelOf(Sim().parts[i].y) < MIDDLE_Y - 1;
	}
	// Had the new mode waited for the next step, the water would have rested and the count would
	// be 0.
	EXPECT_GT(climbed, 0);
}

// Calls that allocate nothing run no collection step either: garbage made per call would pile up unseen.
TEST_F(ElementCallbackTest, CallbacksLeaveNoGarbagePerCall)
{
	// With the collector stopped, the memory count can only grow, so anything allocated per call
	// adds up.
	ExpectRun("collectgarbage('stop') qzl.element_func(function() end, 1) evt.register(evt.tick, function() end)");
	double before = std::stod(Run("collectgarbage('count')"));
	for (int call = 0; call < 20000; ++call)
	{
		Lua().LuaElementUpdate(dust, 100, 100, 8, 8, PT_DUST);
		Lua().FrameTick();
	}
	double grown = std::stod(Run("collectgarbage('count')")) - before;
	// 64 kilobytes over 40000 calls is about 1.6 bytes each, so even one tiny allocation per call
	// would exceed it. The margin covers what the two measuring lines allocate themselves.
	EXPECT_LT(grown, 64.0) << "kilobytes";
}

// The values a graphics function returns, as Lua source, and what must come of them.
struct GraphicsCase
{
	const char *returned;
	int cache;
	// The expected values in the order of the second to tenth return value; the first return value
	// is cache.
	int values[9];
};

TEST_F(ElementCallbackTest, AGraphicsFunctionSetsTheValuesItReturnsAndNothingElse)
{
	// The starting values 1 to 9 show what was left alone. A nil keeps its value, and fractions
	// are cut towards zero: 99.9 gives 99 and -5.5 gives -5. One string among the first ten
	// discards the whole result, even the valid 1 and 10 before it, while an eleventh value is
	// ignored. 2 ^ 32 + 3 keeps its low 32 bits and gives 3; 0 / 0 gives 0.
	const GraphicsCase cases[] = {
		{ "", 0, { 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
		{ "1, 0x10, 255, 10, 20, 30, 40, 50, 60, 70", 1, { 16, 255, 10, 20, 30, 40, 50, 60, 70 } },
		{ "0, nil, nil, 99.9, nil, -5.5", 0, { 1, 2, 99, 4, -5, 6, 7, 8, 9 } },
		{ "1, 10, 'x'", 0, { 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
		{ "nil, nil, nil, nil, nil, nil, nil, nil, nil, nil, 'beyond ten'", 0, { 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
		{ "2 ^ 32 + 3, 0 / 0", 3, { 0, 2, 3, 4, 5, 6, 7, 8, 9 } },
	};
	for (const GraphicsCase &graphics : cases)
	{
		SCOPED_TRACE(graphics.returned);
		ExpectRun("qzl.graphics_func(function(i, r, g, b) got = table.concat({i, r, g, b}, ' ') return " +
			std::string(graphics.returned) + " end, 1)");
		int values[9] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
		ASSERT_TRUE(Lua().IsSet(PT_DUST));
		int cache = Lua().LuaElementGraphics(Model().GetRenderer(), &Sim().parts[dust], 100, 100, values[0],
			values[1], values[2], values[3], values[4], values[5], values[6], values[7], values[8], dust);
		EXPECT_EQ(cache, graphics.cache);
		EXPECT_EQ(std::vector<int>(values, values + 9), std::vector<int>(graphics.values, graphics.values + 9));
		// The function receives the particle's index and the third to fifth of the values, which
		// are the colour before its change.
		EXPECT_EQ(Run("got"), std::to_string(dust) + " 3 4 5");
	}
	ExpectRun("qzl.graphics_func(nil, 1)");
	EXPECT_FALSE(Lua().IsSet(PT_DUST));
}

TEST_F(ElementCallbackTest, TheRendererKeepsWhatAGraphicsFunctionSaysHoldsForTheElement)
{
	ASSERT_GE(Sim().CreatePart(-1, 120, 100, PT_DUST), 0);
	Renderer &renderer = *Model().GetRenderer();
	ExpectRun("asked = 0 qzl.graphics_func(function() asked = asked + 1 end, 1)");
	renderer.RenderParticles();
	// A function that returns nothing keeps nothing, so one pass asks once for each of the two
	// particles.
	EXPECT_EQ(Run("asked"), "2");
	ExpectRun("asked = 0 qzl.graphics_func(function() asked = asked + 1 return 1 end, 1)");
	renderer.RenderParticles();
	renderer.RenderParticles();
	// Returning 1 lets the renderer keep the values: the first particle asks, while the second and
	// the whole next pass use what was kept.
	EXPECT_EQ(Run("asked"), "1");
	// Registering again clears the element's kept values.
	ExpectRun("asked = 0 qzl.graphics_func(function() asked = asked + 1 return 1 end, 1)");
	renderer.RenderParticles();
	// If the old values had survived the new registration, asked would still be 0.
	EXPECT_EQ(Run("asked"), "1");
	ExpectRun("qzl.graphics_func(function() error('unpainted', 0) end, 1)");
	renderer.RenderParticles();
	EXPECT_NE(LogText().find("unpainted"), std::string::npos) << LogText();
}

TEST_F(ElementCallbackTest, CreateAllowedAndChangeTypeCallbacksCallTheirFunctions)
{
	LuaScriptInterface::ElementFunctions &functions = Lua().GetElementFunctions();
	lua_State *L = Lua().State();
	// Compiles the source as "return ...", calls it to get the function onto the stack, stores the
	// top value in the entry and pops it, so the stack ends as it began. A failed ASSERT leaves
	// only this lambda, not the test.
	auto assign = [L](LuaRegistryRef &entry, const std::string &source) {
		ASSERT_EQ(luaL_loadstring(L, ("return " + source).c_str()), 0);
		lua_call(L, 0, 1);
		entry.Assign(-1);
		lua_pop(L, 1);
	};
	// Only the boolean true allows the creation; a number, no result and an error all refuse it.
	const char *allowedCases[][2] = {
		{ "function() return true end", "1" },
		{ "function() return 1 end", "0" },
		{ "function() end", "0" },
		{ "function() error('refused', 0) end", "0" },
	};
	for (auto [source, allowed] : allowedCases)
	{
		SCOPED_TRACE(source);
		assign(functions.createAllowed[PT_WATR], source);
		EXPECT_EQ(LuaElementCreateAllowed(&Sim(), -1, 5, 6, PT_WATR), *allowed == '1');
	}
	EXPECT_NE(LogText().find("In create allowed: refused"), std::string::npos) << LogText();
	functions.createAllowed[PT_WATR].Clear();
	// With no function registered, the callback refuses as well, so it must not stay in use once
	// its entry is cleared.
	EXPECT_FALSE(LuaElementCreateAllowed(&Sim(), -1, 5, 6, PT_WATR));

	assign(functions.create[PT_DUST], "function(...) created = table.concat({...}, ' ') end");
	// The callbacks are called directly here, not through a real creation, so the arguments handed
	// to the script are known exactly.
	LuaElementCreate(&Sim(), dust, 100, 100, PT_DUST, 7);
	EXPECT_EQ(Run("created"), std::to_string(dust) + " 100 100 1 7");
	assign(functions.changeType[PT_DUST], "function(...) changed = table.concat({...}, ' ') end");
	LuaElementChangeType(&Sim(), dust, 100, 100, PT_DUST, PT_WATR);
	// The last two numbers are the old and the new type, dust and water.
	EXPECT_EQ(Run("changed"), std::to_string(dust) + " 100 100 1 2");
	assign(functions.changeType[PT_DUST], "function() error('unchanged', 0) end");
	LuaElementChangeType(&Sim(), dust, 100, 100, PT_DUST, PT_WATR);
	EXPECT_NE(LogText().find("In change type: unchanged"), std::string::npos) << LogText();
	assign(functions.create[PT_DUST], "function() error('uncreated', 0) end");
	LuaElementCreate(&Sim(), dust, 100, 100, PT_DUST, -1);
	// Each kind of callback logs under its own prefix, which tells these errors apart.
	EXPECT_NE(LogText().find("In create func: uncreated"), std::string::npos) << LogText();
}

struct ElementErrorCase
{
	const char *line;
	// A part of the expected message; a position or further detail may surround it.
	const char *message;
};

TEST_F(ElementCallbackTest, TheMainTableFunctionsCheckTheirArguments)
{
	ExpectRun("qzl.element(1)", "DUST");
	// A string of digits counts as an element number, so this gives a name, while any other string
	// is looked up as a name without regard to case.
	ExpectRun("qzl.element('2')", "WATR");
	ExpectRun("qzl.element('wAtR')", "2");
	const ElementErrorCase cases[] = {
		{ "qzl.element(600)", "Unrecognised element number '600'" },
		{ "qzl.element(-1)", "Unrecognised element number '-1'" },
		{ "qzl.element('nosuch')", "Unrecognised element 'nosuch'" },
		{ "qzl.element({})", "bad argument #1" },
		{ "qzl.element_func()", "Not a function" },
		{ "qzl.element_func(5, 1)", "Not a function" },
		{ "qzl.element_func(print, 512)", "Invalid element" },
		{ "qzl.element_func(nil, -1)", "Invalid element" },
		{ "qzl.element_func(print, 'dust')", "bad argument #2" },
		{ "qzl.graphics_func()", "Not a function" },
		{ "qzl.graphics_func(print, 600)", "Invalid element" },
	};
	for (const ElementErrorCase &error : cases)
	{
		SCOPED_TRACE(error.line);
		// Starts as success, so the check below proves that the call reported a failure.
		int result = 0;
		std::string message = Run(error.line, &result);
		EXPECT_NE(result, 0);
		EXPECT_NE(message.find(error.message), std::string::npos) << message;
	}
	// Compared as a whole this time, which shows that no position is put before the message.
	EXPECT_EQ(Run("qzl.element(600)"), "Unrecognised element number '600'");
	// None of the refused calls may have installed anything for dust.
	EXPECT_EQ(ElementScripts::updateModes[PT_DUST], SCRIPT_UPDATE_NONE);
}
}

// The main table's live properties: what each key reads, what writing it changes in the game, its errors, and
// the keys that stay plain fields.
#include "ScriptTestSupport.h"

#include "gui/game/Brush.h"
#include "gui/game/Tool.h"
#include "gui/toolkit/Engine.h"

#include <functional>

namespace
{
// Runs short Lua lines against the qzl table and compares what they return with the state of the
// controller and model, so both sides of a property are checked. Expected values sit in tables of
// cases, and a loop runs each row through Run. The helpers look at the C++ side directly, so a
// property that merely echoed a stored Lua value would not pass. Rows within one test share one
// game and one Lua state.
class MainTablePropertiesTest : public ScriptTest
{
protected:
	// Slots 0 to 3 pair with selectedl, selectedr, selecteda and selectedreplace. The pointer is
	// used unchecked, so the slot must hold a tool.
	std::string Tool(int slot)
	{
		return Model().GetActiveTool(slot)->GetIdentifier();
	}
	ui::Point Radius()
	{
		return Model().GetBrush()->GetRadius();
	}
};

TEST_F(MainTablePropertiesTest, ReadingGivesTheGameState)
{
	// The two coordinates differ, as do the two radii below, so a getter that mixed up its axes
	// would show.
	ui::Engine::Instance().onMouseMove(123, 87);
	Model().SetBrushID(1);
	controller->SetBrushRadius(ui::Point(6, 3));
	Model().SetDecoSpace(2);
	struct Case
	{
		const char *key;
		std::string value;
	};
	for (const Case &row : {
			 Case{ "mousex", "123" },
			 Case{ "mousey", "87" },
			 Case{ "selectedl", "DEFAULT_PT_DUST" },
			 Case{ "selectedr", "DEFAULT_PT_NONE" },
			 Case{ "selecteda", "DEFAULT_UI_SAMPLE" },
			 Case{ "selectedreplace", "DEFAULT_PT_NONE" },
			 Case{ "brushx", "6" },
			 Case{ "brushy", "3" },
			 Case{ "brushID", "1" },
			 Case{ "decoSpace", "2" },
		 })
	{
		SCOPED_TRACE(row.key);
		EXPECT_EQ(Run(std::string("return qzl.") + row.key), row.value);
		// rawget skips the metatable: nil here means the value above was worked out on access and
		// not stored in the table.
		EXPECT_EQ(Run(std::string("return rawget(qzl, '") + row.key + "')"), "nil");
	}
	EXPECT_EQ(Run("return type(qzl.mousex), type(qzl.brushx), type(qzl.selectedl)"), "number, number, string");
}

TEST_F(MainTablePropertiesTest, WritingChangesTheGame)
{
	// The brush rows build on this radius and on each other: after brushx = 10 the radius is (10,
	// 5), after brushy = 7 it is (10, 7). Reordering them breaks their expectations.
	controller->SetBrushRadius(ui::Point(4, 5));
	struct Case
	{
		const char *line;
		std::function<bool()> holds;
		std::string readBack;
		const char *key;
	};
	// Numbers are converted on the way in: 2.9 is cut to 2, the string '3' counts as 3, and -5 is
	// raised to 0.
	for (const Case &row : {
			 Case{ "qzl.selectedl = 'DEFAULT_PT_WATR'", [&] { return Tool(0) == "DEFAULT_PT_WATR"; },
				 "DEFAULT_PT_WATR", "selectedl" },
			 Case{ "qzl.selectedr = 'DEFAULT_PT_SAND'", [&] { return Tool(1) == "DEFAULT_PT_SAND"; },
				 "DEFAULT_PT_SAND", "selectedr" },
			 Case{ "qzl.selecteda = 'DEFAULT_PT_METL'", [&] { return Tool(2) == "DEFAULT_PT_METL"; },
				 "DEFAULT_PT_METL", "selecteda" },
			 Case{ "qzl.selectedreplace = 'DEFAULT_PT_GLAS'", [&] { return Tool(3) == "DEFAULT_PT_GLAS"; },
				 "DEFAULT_PT_GLAS", "selectedreplace" },
			 Case{ "qzl.brushx = 10", [&] { return Radius() == ui::Point(10, 5); }, "10", "brushx" },
			 Case{ "qzl.brushy = 7", [&] { return Radius() == ui::Point(10, 7); }, "7", "brushy" },
			 Case{ "qzl.brushx = 2.9", [&] { return Radius() == ui::Point(2, 7); }, "2", "brushx" },
			 Case{ "qzl.brushy = '3'", [&] { return Radius() == ui::Point(2, 3); }, "3", "brushy" },
			 Case{ "qzl.brushx = -5", [&] { return Radius() == ui::Point(0, 3); }, "0", "brushx" },
			 Case{ "qzl.brushID = 2", [&] { return Model().GetBrushID() == 2; }, "2", "brushID" },
			 Case{ "qzl.decoSpace = 1", [&] { return Model().GetDecoSpace() == 1; }, "1", "decoSpace" },
		 })
	{
		SCOPED_TRACE(row.line);
		// Starting at -1 makes the zero below prove that Run set the status.
		int result = -1;
		Run(row.line, &result);
		EXPECT_EQ(result, 0);
		EXPECT_TRUE(row.holds());
		EXPECT_EQ(Run(std::string("return qzl.") + row.key), row.readBack);
		// A write must not leave a raw field behind, because Lua asks the metatable only for
		// absent keys and would then keep returning the stale copy.
		EXPECT_EQ(Run(std::string("return rawget(qzl, '") + row.key + "')"), "nil");
	}
}

TEST_F(MainTablePropertiesTest, BadWritesAreErrorsAndChangeNothing)
{
	Model().SetBrushID(1);
	controller->SetBrushRadius(ui::Point(4, 5));
	struct Case
	{
		const char *line;
		const char *error;
	};
	// A write reaches its handler as table, key, value, so a bad value is argument 3 and a bad key
	// argument 2. The number 42 passes as the text "42" and fails only as an identifier.
	for (const Case &row : {
			 Case{ "qzl.selectedl = 'NO_SUCH_TOOL'", "Invalid tool identifier: NO_SUCH_TOOL" },
			 Case{ "qzl.selectedr = 42", "Invalid tool identifier: 42" },
			 Case{ "qzl.selecteda = {}", "bad argument #3" },
			 Case{ "qzl.selectedreplace = nil", "bad argument #3" },
			 Case{ "qzl.brushx = 'wide'", "bad argument #3" },
			 Case{ "qzl.brushy = true", "bad argument #3" },
			 Case{ "qzl.brushID = {}", "bad argument #3" },
			 Case{ "qzl.decoSpace = 'linear'", "bad argument #3" },
			 Case{ "qzl[true] = 1", "bad argument #2" },
			 Case{ "return qzl[print]", "bad argument #2" },
		 })
	{
		SCOPED_TRACE(row.line);
		int result = 0;
		EXPECT_NE(Run(row.line, &result).find(row.error), std::string::npos) << Lua().GetLastError().EncodeUtf8();
		EXPECT_NE(result, 0);
	}
	// Checked after all the rows, so that one rejected write with a side effect is enough to fail.
	EXPECT_EQ(Tool(0), "DEFAULT_PT_DUST");
	EXPECT_EQ(Tool(1), "DEFAULT_PT_NONE");
	EXPECT_EQ(Tool(2), "DEFAULT_UI_SAMPLE");
	EXPECT_EQ(Tool(3), "DEFAULT_PT_NONE");
	EXPECT_EQ(Radius(), ui::Point(4, 5));
	EXPECT_EQ(Model().GetBrushID(), 1u);
}

TEST_F(MainTablePropertiesTest, AStoredMousePositionHidesTheLiveOne)
{
	ui::Engine::Instance().onMouseMove(40, 50);
	// Unlike the brush keys, mousex and mousey accept a plain store. The raw field is then found
	// first, which is why the move to (200, 210) no longer shows in Lua.
	Run("qzl.mousex = 5 qzl.mousey = 'top'");
	ui::Engine::Instance().onMouseMove(200, 210);
	EXPECT_EQ(Run("return qzl.mousex, rawget(qzl, 'mousex'), qzl.mousey"), "5, 5, top");
	// Only the Lua reading is hidden; the view itself has followed the mouse.
	EXPECT_EQ(controller->GetView()->GetMousePosition(), ui::Point(200, 210));
}

TEST_F(MainTablePropertiesTest, OtherKeysArePlainFields)
{
	EXPECT_EQ(Run("return qzl.nothing"), "nil");
	EXPECT_EQ(Run("qzl.answer = 42 return qzl.answer, rawget(qzl, 'answer')"), "42, 42");
	// A number key counts as its string form only for the property names; it is stored as it was given.
	EXPECT_EQ(Run("qzl[7] = 'seven' return qzl[7], rawget(qzl, 7), rawget(qzl, '7')"), "seven, seven, nil");
	// Entries the table already holds are still reached beside the live properties.
	EXPECT_EQ(Run("return qzl.version.build, type(qzl.log)"), "345, function");
}
}

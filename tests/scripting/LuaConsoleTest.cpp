// Console lines in Lua: expressions first, statements second, continuation of unfinished statements, printed
// text in the result, and the colouring of Lua source.
#include "ScriptTestSupport.h"

#include "scripting/LuaHighlight.h"

namespace
{
// One console line with the status and the text it must give. On success the text is what was
// printed and returned; on failure it is the error message.
struct LineCase
{
	const char *line;
	int result;
	const char *text;
};

TEST_F(ScriptTest, ConsoleLinesGiveTheirValuesAndPrintedText)
{
	// The rows share one Lua state, so "answer" reads what the row before it assigned. Values are
	// joined with ", " and printed pieces with "; ", with returned values after the printed ones.
	// An error discards what was printed before it, which is why "hidden" is missing. The last row
	// is one character of two UTF-8 bytes that must pass through unchanged.
	const LineCase cases[] = {
		{ "1 + 1", 0, "2" },
		{ "answer = 42", 0, "" },
		{ "answer", 0, "42" },
		{ "1, nil, 'a'", 0, "1, nil, a" },
		{ "print('first') print('second')", 0, "first; second" },
		{ "print('shown') return 7", 0, "shown; 7" },
		{ "print('hidden') error('broken', 0)", LUA_ERRRUN, "broken" },
		{ "true, false", 0, "true, false" },
		{ "'\xc3\xa4'", 0, "\xc3\xa4" },
	};
	for (const LineCase &line : cases)
	{
		SCOPED_TRACE(line.line);
		// No row expects 99, so a Run that leaves the status unset fails the check.
		int result = 99;
		EXPECT_EQ(Run(line.line, &result), line.text);
		EXPECT_EQ(result, line.result);
	}
	// Console output is the line's result, never a log line.
	EXPECT_EQ(LogText().find("first"), std::string::npos);
}

TEST_F(ScriptTest, UnfinishedStatementsContinueOnTheNextLine)
{
	int result = 0;
	EXPECT_EQ(Run("for i = 1, 3 do", &result), "...");
	EXPECT_EQ(result, -1);
	// A command-language line leaves the pending statement alone.
	EXPECT_EQ(Run("!kill", &result), "Invalid particle reference");
	// The status alone can't tell an unfinished statement from a failed command, as both give -1;
	// only the text differs.
	EXPECT_EQ(result, -1);
	// This line completes the loop opened two lines earlier, so all three passes print into a
	// single result.
	EXPECT_EQ(Run("print(i) end", &result), "1; 2; 3");
	EXPECT_EQ(result, 0);
}

TEST_F(ScriptTest, SyntaxErrorsShowTheCompilerMessageAndDropThePendingText)
{
	Run("if true then");
	int result = 0;
	// No further line could repair this, unlike a missing "end", so it is reported as an error and
	// not answered with "...".
	std::string message = Run("x = = 1", &result);
	EXPECT_EQ(result, -1);
	// Searching backwards from position 0 can match only at the start, so this checks that the
	// message begins with "console:".
	EXPECT_EQ(message.rfind("console:", 0), 0u) << message;
	EXPECT_NE(message.find("near '='"), std::string::npos) << message;
	// Had "if true then" stayed pending, "2" would have been appended to it and could not give a
	// value.
	EXPECT_EQ(Run("2"), "2");
}

TEST_F(ScriptTest, PrintOutsideTheConsoleGoesToTheLog)
{
	// This line only defines the function. Its print runs in the direct lua_pcall below, when no
	// console line is there to collect the text.
	Run("function later() print(1, nil, true, 'a') end");
	lua_State *L = Lua().State();
	lua_getglobal(L, "later");
	ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
	EXPECT_NE(LogText().find("1, nil, true, a"), std::string::npos) << LogText();
}

// Builds the expected markup: byte 0x0f, the three colour parts as one raw byte each, the token,
// then 0x08 and "w" to end the colour.
std::string Escape(int red, int green, int blue, const char *token)
{
	return std::string("\x0f") + char(red) + char(green) + char(blue) + token + "\x08w";
}

std::string Highlight(const std::string &source)
{
	String coloured = LuaHighlight(ByteString(source).DecodeUtf8(false));
	std::string bytes;
	for (char32_t c : coloured)
	{
		// Each character is narrowed to one byte to match Escape. UTF-8 encoding would turn a
		// colour part such as 181 into two bytes. Characters above 255 would be cut, so the
		// sources stay in ASCII.
		bytes += char(c);
	}
	return bytes;
}

const std::string KEYWORD_LOCAL = Escape(181, 137, 1, "local");

TEST(LuaHighlightTest, ColoursEachTokenKind)
{
	// Some rows fix less obvious splits. Only a lower-case x or e continues a number, so "0X1" is
	// the number 0 and the name X1. "1.2.3" breaks at the second point into 1.2 and .3. An
	// unclosed string runs to the end, "]]" does not end a string opened with "[==[", and a line
	// comment stops before its newline.
	const std::pair<std::string, std::string> cases[] = {
		{ "local t = {1, 'a'} -- note",
			KEYWORD_LOCAL + " " + Escape(42, 161, 152, "t") + " = " + Escape(203, 75, 22, "{") +
				Escape(211, 54, 130, "1") + ", " + Escape(220, 50, 47, "'a'") + Escape(203, 75, 22, "}") + " " +
				Escape(133, 153, 1, "-- note") },
		{ "0X1", Escape(211, 54, 130, "0") + Escape(42, 161, 152, "X1") },
		{ "1E5", Escape(211, 54, 130, "1") + Escape(42, 161, 152, "E5") },
		{ "0xfF 1.5e-3 .5 1.2.3", Escape(211, 54, 130, "0xfF") + " " + Escape(211, 54, 130, "1.5e-3") + " " +
				Escape(211, 54, 130, ".5") + " " + Escape(211, 54, 130, "1.2") + Escape(211, 54, 130, ".3") },
		{ "nil ... x.y", Escape(203, 75, 22, "nil") + " " + Escape(42, 161, 152, "...") + " " +
				Escape(42, 161, 152, "x") + "." + Escape(42, 161, 152, "y") },
		{ "\"a\\\"b\" 'open", Escape(220, 50, 47, "\"a\\\"b\"") + " " + Escape(220, 50, 47, "'open") },
		{ "[==[a]]b]==]c", Escape(220, 50, 47, "[==[a]]b]==]") + Escape(42, 161, 152, "c") },
		{ "t[1]", Escape(42, 161, 152, "t") + "[" + Escape(211, 54, 130, "1") + "]" },
		{ "--[[a\nb]] x", Escape(133, 153, 1, "--[[a\nb]]") + " " + Escape(42, 161, 152, "x") },
		{ "--a\nb - c", Escape(133, 153, 1, "--a") + "\n" + Escape(42, 161, 152, "b") + " - " +
				Escape(42, 161, 152, "c") },
	};
	for (const auto &[source, expected] : cases)
	{
		SCOPED_TRACE(source);
		EXPECT_EQ(Highlight(source), expected);
	}
}

TEST_F(ScriptTest, CommandLanguageLinesAreShownWithTheirMark)
{
	// A line starting with "!" gets a colour mark before each word and a space after it. Any other
	// line, as in the next check, goes through the Lua highlighter.
	EXPECT_EQ(Lua().FormatCommand(String("!set 1")).EncodeUtf8(), "!\btset \bo1 ");
	EXPECT_EQ(Lua().FormatCommand(String("local")), LuaHighlight(String("local")));
}
}

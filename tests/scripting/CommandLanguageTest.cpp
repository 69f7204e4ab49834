// The console's command language: its values and their conversions, how words are classified and read, how a
// line runs and is coloured, and what each command does to the simulation.
#include "ScriptTestSupport.h"

#include "scripting/GeneralException.h"
#include "scripting/QZLScriptInterface.h"
#include "scripting/ScriptValue.h"
#include "simulation/ElementNumbers.h"

#include <cmath>
#include <limits>

namespace
{
// Turns texts into UTF-8, so that expectations can be written as plain literals and failures print
// readably.
std::string Text(const String &text)
{
	return text.EncodeUtf8();
}

String Wide(const std::string &text)
{
	return ByteString(text).DecodeUtf8(false);
}

// The message of the conversion's failure, or "" when it converts.
template<class Conversion>
std::string ConversionFailure(Conversion conversion)
{
	// Other exception types are not caught and fail the test. An exception with an empty message
	// would look like a success, so the callers compare with the full message.
	try
	{
		conversion();
	}
	catch (const GeneralException &exception)
	{
		return Text(exception.GetMessage());
	}
	return "";
}

TEST(ScriptValueTest, NumbersAndFloatsConvertByTruncationAndRounding)
{
	// Fractions are cut toward zero, values beyond the 32-bit range stop at its ends and NaN
	// becomes 0. A plain C++ cast would be undefined for the last three.
	const std::pair<float, int32_t> truncations[] = {
		{ 2.9f, 2 },
		{ -2.9f, -2 },
		{ 3e9f, std::numeric_limits<int32_t>::max() },
		{ -3e9f, std::numeric_limits<int32_t>::min() },
		{ std::numeric_limits<float>::quiet_NaN(), 0 },
	};
	for (auto [real, number] : truncations)
	{
		EXPECT_EQ(ScriptValue(real).ToNumber().GetNumber(), number) << real;
	}
	// 16777217 is 2^24 + 1, the first whole number a float cannot hold; it lies midway between two
	// floats and goes to the even one, 16777216.
	ScriptValue rounded = ScriptValue(int32_t(16777217)).ToFloat();
	EXPECT_EQ(rounded.GetKind(), ValueKind::Float);
	EXPECT_EQ(rounded.GetFloat(), 16777216.0f);
	EXPECT_EQ(Text(ScriptValue(int32_t(-42)).ToString().GetString()), "-42");
	ScriptValue text = ScriptValue(10, -3).ToString();
	EXPECT_EQ(Text(text.GetString()), "10,-3");
	EXPECT_EQ(text.ToPoint().GetPoint(), ui::Point(10, -3));
}

TEST(ScriptValueTest, TextsBecomePointsOnlyInTheirOneForm)
{
	// Coordinates wrap at 32 bits: 4294967301 is 2^32 + 5 and gives 5. The 24-digit number below
	// does not fit 64 bits either, and is refused instead of wrapped.
	const std::pair<const char *, ui::Point> points[] = {
		{ "5,-3", { 5, -3 } },
		{ "+5,+3", { 5, 3 } },
		{ "-12,0", { -12, 0 } },
		{ "4294967301,7", { 5, 7 } },
	};
	for (auto [text, point] : points)
	{
		EXPECT_EQ(ScriptValue(Wide(text)).ToPoint().GetPoint(), point) << text;
	}
	for (const char *text : { "5,", ",5", "5,3,1", "5.0,3", "5;3", "123456789012345678901234,1", "", "5" })
	{
		EXPECT_EQ(ConversionFailure([text] { ScriptValue(Wide(text)).ToPoint(); }),
			"Invalid conversion from String to Point")
			<< text;
	}
}

TEST(ScriptValueTest, ConversionsWithoutAFormFailNamingBothKinds)
{
	EXPECT_EQ(ConversionFailure([] { ScriptValue(1.5f).ToString(); }), "Invalid conversion from Float to String");
	EXPECT_EQ(ConversionFailure([] { ScriptValue::Null().ToNumber(); }), "Invalid conversion from Null to Number");
	EXPECT_EQ(ConversionFailure([] { ScriptValue::Null().ToPoint(); }), "Invalid conversion from Null to Point");
	EXPECT_EQ(ConversionFailure([] { ScriptValue(1, 2).ToNumber(); }), "Invalid conversion from Point to Number");
	EXPECT_EQ(ConversionFailure([] { ScriptValue(String(U"1.5")).ToFloat(); }),
		"Invalid conversion from String to Float");
	EXPECT_EQ(ConversionFailure([] { ScriptValue(int32_t(5)).ToPoint(); }),
		"Invalid conversion from Number to Point");
	// 6 is no kind of value, and its name is "Unknown" rather than a failure.
	EXPECT_EQ(Text(ScriptValue::KindName(6)), "Unknown");
	EXPECT_EQ(Text(ScriptValue::KindName(ValueKind::Function)), "Function");
}

TEST(ScriptValueTest, CopiesOwnTheirTextAndPoint)
{
	auto text = std::make_unique<ScriptValue>(String(U"dust"));
	auto point = std::make_unique<ScriptValue>(4, 5);
	ScriptValue textCopy = *text;
	// Starts as a Number, so the assignment has to change the kind as well as the content. The
	// line above covers the copy constructor, this one the assignment operator.
	ScriptValue pointCopy(int32_t(0));
	pointCopy = *point;
	// The originals are gone before the copies are read; a copy that merely shared their text or
	// point would now read freed memory.
	text.reset();
	point.reset();
	EXPECT_EQ(Text(textCopy.GetString()), "dust");
	EXPECT_EQ(pointCopy.GetPoint(), ui::Point(4, 5));
}

struct WordCase
{
	const char *word;
	int kind;
};

TEST(CommandWordTest, WordsAreClassifiedByTheirShape)
{
	// The shape decides, not whether the word can be read: "-" and "10x5" count as numbers here
	// and fail later with "Not a number". "10,-20" is a String, yet a command that wants a point
	// can still convert it. Case matters too: "set" is a function, "SET" a text.
	const WordCase cases[] = {
		{ "42", ValueKind::Number }, { "-42", ValueKind::Number }, { "007", ValueKind::Number },
		{ "#ff", ValueKind::Number }, { "0x1F", ValueKind::Number }, { "-", ValueKind::Number },
		{ "10x5", ValueKind::Number }, { "-0x10", ValueKind::Number }, { "-#1", ValueKind::Number },
		{ "1.5", ValueKind::Float }, { ".5", ValueKind::Float }, { "-.5", ValueKind::Float },
		{ "5.", ValueKind::String }, { "1.2.3", ValueKind::String }, { "1e5", ValueKind::String },
		{ "+5", ValueKind::String }, { "10,20", ValueKind::Point }, { "-10,20", ValueKind::Point },
		{ ",20", ValueKind::Point }, { "10,-20", ValueKind::String }, { "10,", ValueKind::String },
		{ "#", ValueKind::String }, { "0x", ValueKind::String }, { "0X1F", ValueKind::String },
		{ "abc", ValueKind::String }, { "SET", ValueKind::String }, { "1-2", ValueKind::String },
		{ "#fg", ValueKind::String }, { "set", ValueKind::Function }, { "kill", ValueKind::Function },
		{ "quit", ValueKind::Function }, { "bubble", ValueKind::Function },
	};
	for (const WordCase &word : cases)
	{
		EXPECT_EQ(QZLScriptInterface::ClassifyWord(Wide(word.word)), word.kind) << word.word;
	}
}

class CommandLanguageTest : public ScriptTest
{
protected:
	void SetUp() override
	{
		// The base set-up has to run first, because the interface is built from its controller and
		// model.
		ScriptTest::SetUp();
		language = std::make_unique<QZLScriptInterface>(controller.get(), &Model());
	}
	// The line's result text; the code in result.
	std::string Line(const std::string &line, int *result = nullptr)
	{
		// GetLastError holds the result's text after a success as well as the message after a
		// failure, so the command must run before it is read. The status tells the two apart: 0 or
		// -1.
		int status = language->Command(Wide(line));
		if (result)
		{
			*result = status;
		}
		return Text(language->GetLastError());
	}
	// For lines that must fail: checks the status here, so that the caller compares just the
	// message.
	std::string Failure(const std::string &line)
	{
		int result = 0;
		std::string text = Line(line, &result);
		EXPECT_EQ(result, -1) << line;
		return text;
	}
	int Make(int type, int x, int y)
	{
		// Places particles directly in the simulation, so that tests of other commands do not
		// depend on "create". The check is an EXPECT because a fatal assertion cannot be used in a
		// function that returns a value.
		int index = Sim().CreatePart(-1, x, y, type);
		EXPECT_GE(index, 0);
		return index;
	}
	std::unique_ptr<QZLScriptInterface> language;
};

struct LineCase
{
	const char *line;
	int result;
	const char *text;
};

TEST_F(CommandLanguageTest, ALineGivesItsFirstValueAsText)
{
	// Numbers wrap at 32 bits: #FFFFFFFF gives -1, #100000000 gives 0 and 4294967301 gives 5,
	// while twenty nines exceed 64 bits and fail. In "5 delete" the line ends with its first
	// value, so the delete without an argument is not run and cannot fail. A Float fails because
	// it has no conversion to text.
	const LineCase cases[] = {
		{ "", -1, "" },
		{ "    ", -1, "" },
		{ "5", 0, "5" },
		{ "#ff", 0, "255" },
		{ "#FF", 0, "255" },
		{ "0x10", 0, "16" },
		{ "#FFFFFFFF", 0, "-1" },
		{ "#100000000", 0, "0" },
		{ "4294967301", 0, "5" },
		{ "007", 0, "7" },
		{ "1,2", 0, "1,2" },
		{ ",5", 0, "0,0" },
		{ "hello", 0, "hello" },
		{ "SET", 0, "SET" },
		{ "  two   words ", 0, "two" },
		{ "-", -1, "Not a number" },
		{ "10x5", -1, "Not a number" },
		{ "-0x10", -1, "Not a number" },
		{ "-#1", -1, "Not a number" },
		{ "99999999999999999999", -1, "Not a number" },
		{ "1.5", -1, "Invalid conversion from Float to String" },
		{ "5 delete", 0, "5" },
		{ "delete 5", 0, "0" },
		{ "delete 1.5", -1, "Invalid particle reference" },
	};
	for (const LineCase &line : cases)
	{
		int result = 1;
		EXPECT_EQ(Line(line.line, &result), line.text) << line.line;
		EXPECT_EQ(result, line.result) << line.line;
	}
}

TEST_F(CommandLanguageTest, ALineIsColouredWordByWord)
{
	// The letter after the backspace character picks the colour: t for functions, g for texts, w
	// for floats, o for numbers and points. Runs of spaces collapse, and one space follows each
	// word, the last one included.
	EXPECT_EQ(Text(language->FormatCommand(Wide("  set   type all  dust  "))),
		"\btset \bgtype \bgall \bgdust ");
	EXPECT_EQ(Text(language->FormatCommand(Wide("create 1.5 10,20 #f"))), "\btcreate \bw1.5 \bo10,20 \bo#f ");
	EXPECT_EQ(Text(language->FormatCommand(Wide(""))), "");
}

TEST_F(CommandLanguageTest, SetWritesTheChosenParticles)
{
	int dust = Make(PT_DUST, 10, 10);
	int water = Make(PT_WATR, 20, 10);
	const float nearestToFreezing = 273.15f;
	const LineCase cases[] = {
		{ "set temp all 0C", 0, "2" },
		{ "set temp all 32F", 0, "2" },
	};
	for (const LineCase &line : cases)
	{
		// Both temperatures are zeroed in each round, so the Fahrenheit case cannot pass on what
		// the Celsius case left behind.
		Sim().parts[dust].temp = Sim().parts[water].temp = 0;
		EXPECT_EQ(Line(line.line), line.text);
		EXPECT_EQ(Sim().parts[dust].temp, nearestToFreezing) << line.line;
		EXPECT_EQ(Sim().parts[water].temp, nearestToFreezing) << line.line;
	}
	// The text of a successful set is the number of particles written. A whole number is accepted
	// for the temperature and becomes a float.
	EXPECT_EQ(Line("set temp all 300"), "2");
	EXPECT_EQ(Sim().parts[water].temp, 300.0f);
	EXPECT_EQ(Line("set temp DUST 1.5"), "1");
	EXPECT_EQ(Sim().parts[dust].temp, 1.5f);
	EXPECT_EQ(Line("set life DUST 5"), "1");
	// The other way round, a float given for a whole-number property is truncated, 2.9 to 2.
	// Element names are accepted in either case, as DUST and dust show.
	EXPECT_EQ(Line("set tmp dust 2.9"), "1");
	EXPECT_EQ(Sim().parts[dust].life, 5);
	EXPECT_EQ(Sim().parts[dust].tmp, 2);
	EXPECT_EQ(Sim().parts[water].life, 0);
	EXPECT_EQ(Line("set ctype all dust"), "2");
	EXPECT_EQ(Sim().parts[water].ctype, PT_DUST);
	// A bare number selects a particle by its index. The colour is above the signed 32-bit range
	// and wraps to a negative Number, but its bits arrive unchanged in the unsigned field.
	EXPECT_EQ(Line("set dcolor " + std::to_string(water) + " #ff00ff00"), "1");
	EXPECT_EQ(Sim().parts[water].dcolour, 0xff00ff00u);
	EXPECT_EQ(Line("set vx 20,10 -0.5"), "1");
	EXPECT_EQ(Sim().parts[water].vx, -0.5f);
	// (611, 383) is the last position of the field, so it is valid, but no particle lies there. A
	// position outside gives "Invalid position" instead.
	EXPECT_EQ(Line("set life 611,383 5"), "Invalid particle");
	EXPECT_EQ(Line("set type dust watr"), "1");
	EXPECT_EQ(Sim().parts[dust].type, PT_WATR);
	// The dust became water in the step before, so both particles are water, and setting their
	// type to NONE removes them. After that "all" matches nothing, which gives a count of 0 and no
	// error message.
	EXPECT_EQ(Line("set type all NONE"), "2");
	EXPECT_EQ(CountParticles(PT_WATR), 0);
	EXPECT_EQ(Line("set life all 5"), "0");
}

TEST_F(CommandLanguageTest, SetChecksPropertyValueElementAndSelectorInThatOrder)
{
	Make(PT_DUST, 10, 10);
	// Rows with several mistakes show the order: "set foo nosuch 1.5,2" has a wrong property,
	// selector and value, and the property is reported. Index 235008 is 612 × 384, one past the
	// last; 235007 is in range but empty, and both give the same message. The unit suffixes are
	// case-sensitive, so "300c" is refused.
	const LineCase cases[] = {
		{ "set foo all 5", -1, "Invalid property" },
		{ "set Type all 5", -1, "Invalid property" },
		{ "set flags all 5", -1, "Invalid property" },
		{ "set 1.5 all 5", -1, "Invalid conversion from Float to String" },
		{ "set temp all 300K", -1, "Invalid value for assignment" },
		{ "set temp all 300c", -1, "Invalid value for assignment" },
		{ "set life all 1,2", -1, "Invalid value for assignment" },
		{ "set life all", -1, "Invalid value for assignment" },
		{ "set ctype all cake", -1, "Cake is a lie, not an element" },
		{ "set ctype all CaKe", -1, "Cake is a lie, not an element" },
		{ "set ctype all nosuch", -1, "Invalid element" },
		{ "set type all 512", -1, "Invalid element" },
		{ "set type all -1", -1, "Invalid element" },
		{ "set x 235008 5", -1, "Invalid particle" },
		{ "set x -1 5", -1, "Invalid particle" },
		{ "set x 235007 5", -1, "Invalid particle" },
		{ "set tmp 1.5 5", -1, "Invalid selector" },
		{ "set tmp 700,10 5", -1, "Invalid position" },
		{ "set life nosuch 5", -1, "Invalid particle type" },
		{ "set life NONE 5", -1, "Cannot set properties of particles that do not exist" },
		{ "set foo nosuch 1.5,2", -1, "Invalid property" },
	};
	for (const LineCase &line : cases)
	{
		int result = 0;
		EXPECT_EQ(Line(line.line, &result), line.text) << line.line;
		EXPECT_EQ(result, line.result) << line.line;
	}
	// Every argument is evaluated before the checks: the nested create ran.
	EXPECT_EQ(Line("set foo all create dust 30,30"), "Invalid property");
	// One dust from Make and one from the nested create, which stays although the set around it
	// failed.
	EXPECT_EQ(CountParticles(PT_DUST), 2);
}

TEST_F(CommandLanguageTest, CreateAndDeleteTakeElementsPositionsAndIndices)
{
	// The text of a successful create is the new particle's index, which the later commands and
	// checks use.
	int created = std::stoi(Line("create dust 100,200"));
	ASSERT_GE(created, 0);
	EXPECT_EQ(Sim().parts[created].type, PT_DUST);
	EXPECT_EQ(int(Sim().parts[created].x), 100);
	int second = std::stoi(Line("create 2 101,200"));
	ASSERT_GE(second, 0);
	EXPECT_EQ(Sim().parts[second].type, PT_WATR);
	// The place is already taken. The text is then -1 in place of an index, not an error message.
	EXPECT_EQ(Line("create dust 100,200"), "-1");
	// In "create 1.5 100" both arguments are wrong and the position's conversion is reported, so
	// it comes before the check of the type. "0,-1" is read as a text but still converts to a
	// point, and so fails on its range and not on its form.
	const LineCase failures[] = {
		{ "create 1.5 100,200", -1, "Invalid type" },
		{ "create nosuch 100,200", -1, "Invalid particle type" },
		{ "create -1 100,200", -1, "Invalid particle type" },
		{ "create dust 612,0", -1, "Invalid position" },
		{ "create dust 0,-1", -1, "Invalid position" },
		{ "create dust 100", -1, "Invalid conversion from Number to Point" },
		{ "create dust", -1, "Invalid conversion from Null to Point" },
		{ "create 1.5 100", -1, "Invalid conversion from Number to Point" },
		{ "delete -1,5", -1, "Invalid position" },
		{ "kill 235008", -1, "Invalid particle index" },
		{ "delete", -1, "Invalid particle reference" },
		{ "delete dust", -1, "Invalid particle reference" },
	};
	for (const LineCase &line : failures)
	{
		EXPECT_EQ(Failure(line.line), line.text) << line.line;
	}
	EXPECT_EQ(Line("delete 100,200"), "0");
	EXPECT_EQ(Sim().parts[created].type, 0);
	EXPECT_EQ(Line("kill " + std::to_string(second)), "0");
	EXPECT_EQ(CountParticles(PT_DUST) + CountParticles(PT_WATR), 0);
	// An index within range that holds no particle is accepted, unlike 235008 above.
	EXPECT_EQ(Line("kill 5000"), "0");
	// The nested create yields an index, which the delete then takes as its argument, so the new
	// particle is gone at the end of the line.
	EXPECT_EQ(Line("delete create dust 10,10"), "0");
	EXPECT_EQ(CountParticles(PT_DUST), 0);
}

TEST_F(CommandLanguageTest, LoadResetAndQuit)
{
	EXPECT_EQ(Failure("load 0"), "Invalid save ID");
	EXPECT_EQ(Failure("load"), "Invalid conversion from Null to Number");
	// The id is truncated to 1, which passes the check that refuses 0.
	EXPECT_EQ(Line("load 1.9"), "0");
	EXPECT_EQ(Failure("reset Pressure"), "Unknown reset command");
	EXPECT_EQ(Failure("reset"), "Invalid conversion from Null to String");

	Sim().pressureMap[10][10] = 5;
	Sim().velocityXMap[20][30] = 1;
	// Row 95, column 152 is the last cell of the 96 × 153 map, so the reset has to reach its very
	// end.
	Sim().velocityYMap[95][152] = -1;
	EXPECT_EQ(Line("reset pressure"), "0");
	EXPECT_EQ(Sim().pressureMap[10][10], 0.0f);
	// The pressure reset leaves the velocities alone; they go with their own command below.
	EXPECT_EQ(Sim().velocityXMap[20][30], 1.0f);
	EXPECT_EQ(Line("reset velocity"), "0");
	EXPECT_EQ(Sim().velocityXMap[20][30], 0.0f);
	EXPECT_EQ(Sim().velocityYMap[95][152], 0.0f);

	int dust = Make(PT_DUST, 10, 10);
	Sim().parts[dust].temp = 1000;
	EXPECT_EQ(Line("reset temp"), "0");
	EXPECT_EQ(Sim().parts[dust].temp, Sim().elements[PT_DUST].DefaultProperties.temp);

	int metal = Make(PT_METL, 20, 20);
	// Turns the metal into a spark by hand, with the element it came from in ctype. The reset
	// takes the type back from there.
	Sim().parts[metal].type = PT_SPRK;
	Sim().parts[metal].ctype = PT_METL;
	Sim().parts[metal].life = 4;
	EXPECT_EQ(Line("reset sparks"), "0");
	EXPECT_EQ(Sim().parts[metal].type, PT_METL);

	// Without this check the later one would prove nothing if the engine had already stopped.
	ASSERT_TRUE(ui::Engine::Instance().Running());
	int result = 1;
	EXPECT_EQ(Line("quit create dust 40,40", &result), "0");
	EXPECT_EQ(result, 0);
	EXPECT_FALSE(ui::Engine::Instance().Running());
	// The dust from Make and the one created in the quit line: quit evaluates the argument that
	// follows it, although it needs none.
	EXPECT_EQ(CountParticles(PT_DUST), 2);
}

// The ring is the command's own doing; SOAP only has to be creatable, whether or not its definition is in.
class BubbleTest : public CommandLanguageTest
{
protected:
	void SetUp() override
	{
		CommandLanguageTest::SetUp();
		Sim().elements[PT_SOAP].Enabled = 1;
	}
	// Returns the soap by ascending index. The tests treat this as the order of creation, which
	// holds as long as a fresh simulation gives out rising indices.
	std::vector<int> Ring()
	{
		std::vector<int> ring;
		for (int i = 0; i < MAX_PARTICLES; ++i)
		{
			if (Sim().parts[i].type == PT_SOAP)
			{
				ring.push_back(i);
			}
		}
		return ring;
	}
};

TEST_F(BubbleTest, BubbleMakesARingOfLinkedSoap)
{
	EXPECT_EQ(Failure("bubble 612,0"), "Invalid position");
	EXPECT_EQ(Line("bubble 300,200"), "0");
	std::vector<int> ring = Ring();
	// The members lie 0.2 radians apart on a radius of 18, from angle 0 to 30 × 0.2 = 6.0. The
	// first is therefore at x = 300 + 18 = 318.
	ASSERT_EQ(ring.size(), 31u);
	const Particle &first = Sim().parts[ring[0]];
	EXPECT_EQ(int(first.x), 318);
	EXPECT_EQ(int(first.y), 200);
	for (size_t k = 0; k < ring.size(); ++k)
	{
		const Particle &member = Sim().parts[ring[k]];
		// The angle is multiplied in double and then rounded to float. Computing it otherwise
		// could move a coordinate across a whole number and change the truncated pixel.
		float angle = float(double(k) * 0.2);
		EXPECT_EQ(int(member.x), int(300.0f + 18.0f * std::cos(angle))) << k;
		EXPECT_EQ(int(member.y), int(200.0f + 18.0f * std::sin(angle))) << k;
		EXPECT_EQ(member.ctype, 7);
		// tmp holds the index of the next member and tmp2 that of the previous one, and the
		// remainder closes the ring: member 30 points on to member 0. Adding the size before
		// subtracting 1 keeps the unsigned value from wrapping at k = 0.
		EXPECT_EQ(member.tmp, ring[(k + 1) % ring.size()]);
		EXPECT_EQ(member.tmp2, ring[(k + ring.size() - 1) % ring.size()]);
	}
}

TEST_F(BubbleTest, ABubbleAtTheEdgeLinksOnlyTheMembersMade)
{
	EXPECT_EQ(Line("bubble 0,0"), "0");
	std::vector<int> ring = Ring();
	// Around (0, 0) a large part of the circle lies outside the field. The two limits make sure
	// that some members are missing and that enough are left for the links to mean something.
	ASSERT_GE(ring.size(), 2u);
	ASSERT_LT(ring.size(), 31u);
	for (size_t k = 0; k < ring.size(); ++k)
	{
		// The links skip the places where no soap was made and still close: the last member made
		// points to the first.
		EXPECT_EQ(Sim().parts[ring[k]].tmp, ring[(k + 1) % ring.size()]);
		EXPECT_EQ(Sim().parts[ring[k]].tmp2, ring[(k + ring.size() - 1) % ring.size()]);
	}
}

TEST_F(CommandLanguageTest, TheLuaConsoleHandsMarkedLinesToTheLanguage)
{
	int result = 1;
	// The exclamation mark hands the rest of the line to this language; text and status come back
	// as they do from Command, for a failure too.
	EXPECT_EQ(Run("!create dust 10,10", &result), "0");
	EXPECT_EQ(result, 0);
	EXPECT_EQ(CountParticles(PT_DUST), 1);
	EXPECT_EQ(Run("!kill", &result), "Invalid particle reference");
	EXPECT_EQ(result, -1);
}
}

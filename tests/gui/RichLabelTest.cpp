// Rich labels: the mark-up grammar and its errors, and which clicks open which links.
#include "GuiTestSupport.h"

#include "common/Platform.h"
#include "gui/toolkit/RichLabel.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
struct ParseCase
{
	const char *name;
	String text;
	String expectedDisplay;
	// (start, finish, action, data) per region, in the order they closed.
	std::vector<std::tuple<int, int, char32_t, String>> expectedRegions;
};

// The text a label displays when its mark-up fails to parse. The hex escape ends before the r,
// which is no hex digit.
String Error(const char *message)
{
	return String(U"\x08r[Parse exception: ") + String::Build(message) + "]";
}

// Nested(2) is "{a:x|{a:x|}}": openings and closings with no text between, so an accepted result
// displays as an empty string.
String Nested(int depth)
{
	String text;
	for (int i = 0; i < depth; ++i)
	{
		text += String("{a:x|");
	}
	for (int i = 0; i < depth; ++i)
	{
		text += String("}");
	}
	return text;
}

// A region is listed when its brace closes, so an inner one comes before the one around it. In
// "{a:out|x{a:in|y}}" the y lies from 1 to 2, and the outer region ends at 1 because no text of
// its own follows; with a z behind the inner region it ends at 3. The explicit length 4 keeps the
// brace behind the zero in the input, where it must raise no error.
const ParseCase PARSE_CASES[] = {
	{ "plain text", "Visit now", "Visit now", {} },
	{ "one link", "Visit {a:example address|our site} now", "Visit our site now", { { 6, 14, 'a', "example address" } } },
	{ "an empty region", "ab{a:x|}cd", "abcd", { { 2, 2, 'a', "x" } } },
	{ "any action letter is kept", "{b:x|bold}", "bold", { { 0, 4, 'b', "x" } } },
	{ "the outer region takes the inner data", "{a:out|x{a:in|y}z}", "xyz", { { 1, 2, 'a', "in" }, { 0, 3, 'a', "in" } } },
	{ "an outer region stops before its inner one", "{a:out|x{a:in|y}}", "xy", { { 1, 2, 'a', "in" }, { 0, 1, 'a', "in" } } },
	{ "wide characters pass through", String(U"\u017B{a:x|\u017D\u027B}"), String(U"\u017B\u017D\u027B"),
		{ { 1, 3, 'a', "x" } } },
	{ "a code point 0 ends the mark-up", String(U"ab\0{", 4), "ab", {} },
	{ "a missing colon", "{ax|text}", Error("Expected ':'"), {} },
	{ "a stray brace", "text}", Error("Unexpected '}'"), {} },
	{ "an unclosed region", "{a:x|text", Error("Unclosed region"), {} },
	{ "an unclosed header", "{a:x", Error("Unclosed region"), {} },
	{ "256 open regions are accepted", Nested(256), "", {} },
	{ "a 257th is refused", Nested(257), Error("Too many nested regions"), {} },
};

class RichLabelParseTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(RichLabelParseTest, ParsesAsTheGrammarSays)
{
	const ParseCase &c = GetParam();
	ui::RichLabel label(ui::Point(0, 0), ui::Point(200, 16), c.text);
	EXPECT_EQ(label.GetDisplayText(), c.expectedDisplay);
	EXPECT_EQ(label.GetText(), c.text);
	const auto &regions = label.GetRegions();
	// Picks out Nested(256), which is 256 × 6 = 1536 characters long. Its row lists no regions, so
	// only the count is checked here. Nested(257) displays an error and goes on below.
	if (c.expectedDisplay == String("") && c.text.size() > 1000)
	{
		EXPECT_EQ(regions.size(), 256u);
		return;
	}
	ASSERT_EQ(regions.size(), c.expectedRegions.size());
	for (size_t i = 0; i < regions.size(); ++i)
	{
		auto [start, finish, action, data] = c.expectedRegions[i];
		EXPECT_EQ(regions[i].start, start) << i;
		EXPECT_EQ(regions[i].finish, finish) << i;
		EXPECT_EQ(regions[i].action, int(action)) << i;
		EXPECT_EQ(regions[i].actionData, data) << i;
	}
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must differ
// from each other after the replacement.
INSTANTIATE_TEST_SUITE_P(Cases, RichLabelParseTest, ::testing::ValuesIn(PARSE_CASES), [](const auto &info) {
	std::string name = info.param.name;
	for (char &c : name)
	{
		c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
	}
	return name;
});

TEST(RichLabelTest, ValidMarkUpReplacesAnError)
{
	ui::RichLabel label(ui::Point(0, 0), ui::Point(200, 16), "}");
	label.SetText("{a:x|ok}");
	EXPECT_EQ(label.GetDisplayText(), "ok");
	EXPECT_EQ(label.GetRegions().size(), 1u);
}

// The desktop opener is replaced by a script that notes each link it is given.
class RichLabelClickTest : public EngineTest
{
protected:
	void SetUp() override
	{
		EngineTest::SetUp();
		// The process id keeps test processes that run at the same time out of each other's
		// folder.
		folder = std::filesystem::temp_directory_path() / ("richlabel-" + std::to_string(getpid()));
		std::filesystem::create_directories(folder);
		std::ofstream script(folder / "opener");
		script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (folder / "opened").string() << "'\n";
		// The script must be complete on disk before it runs, and Linux refuses to execute a file
		// that is still open for writing.
		script.close();
		std::filesystem::permissions(folder / "opener", std::filesystem::perms::owner_all);
		// The opener is shared by the whole process, so the old one is kept here and TearDown puts
		// it back before the script is removed.
		previousOpener = Platform::UriOpener();
		Platform::SetUriOpener(ByteString((folder / "opener").string()));
	}
	void TearDown() override
	{
		Platform::SetUriOpener(previousOpener);
		std::filesystem::remove_all(folder);
		EngineTest::TearDown();
	}
	// A label at (10, 10) aligned left and top: its text starts at (14, 13).
	ui::RichLabel *Show(String text)
	{
		auto *window = new ui::Window(ui::Point(0, 0), ui::Point(629, 424));
		auto *label = new ui::RichLabel(ui::Point(10, 10), ui::Point(300, 16), std::move(text));
		label->style.horizontalAlign = 0;
		label->style.verticalAlign = 0;
		// The constructor laid the text out under the default alignment; setting it again applies
		// the new one, on which the click positions depend.
		label->SetText(label->GetText());
		window->AddComponent(label);
		Engine().ShowWindow(window);
		Engine().Tick();
		return label;
	}
	// x counts from the left edge of the text, and screen y 16 is 3 pixels below its top.
	void ClickText(int x, int button = 1)
	{
		Engine().onMouseMove(14 + x, 16);
		Engine().onMouseDown(14 + x, 16, button);
		Engine().onMouseUp(14 + x, 16, button);
	}
	// Gives an empty string as long as no link was opened, since the script creates the file on
	// its first call.
	std::string Opened()
	{
		std::ifstream file(folder / "opened");
		std::stringstream contents;
		contents << file.rdbuf();
		return contents.str();
	}

	std::filesystem::path folder;
	ByteString previousOpener;
};

TEST_F(RichLabelClickTest, AClickOnALinkOpensIt)
{
	// "ab" is 10 pixels wide: the link's glyphs lie from x 10 on.
	Show("ab{a:https://example.org/x|link}");
	ClickText(2);
	EXPECT_EQ(Opened(), "");
	// Button 3 opens the link as button 1 does, which accounts for the first of the two lines
	// expected below.
	ClickText(12, 3);
	// Right of the end of the text gives the end position, the region's finish.
	ClickText(200);
	EXPECT_EQ(Opened(), "https://example.org/x\nhttps://example.org/x\n");
}

TEST_F(RichLabelClickTest, OnlyWebAndSaveLinksAreOpened)
{
	// The web scheme is matched in either case, as HTTP shows. The last link has a web address but
	// the action b, and stays closed.
	Show("{a:file:///etc/passwd|f} {a:qzsave:123|s} {a:HTTP://a.b|h} {b:https://x.y|n}");
	// The left half of each region's glyph: "f s h n".
	String display = "f s h n";
	// Even indices are the letters and odd ones the spaces. One pixel past the prefix width stays
	// in the letter's left half, so the click resolves to the start of that region and not to its
	// end.
	for (int glyph : { 0, 2, 4, 6 })
	{
		ClickText(Canvas::TextPrefixWidth(display, glyph) + 1);
	}
	EXPECT_EQ(Opened(), "qzsave:123\nHTTP://a.b\n");
}
}

// Tests of signs: link recognition, the shown text with its placeholders, and the sign's rectangle.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "common/String.h"
#include "simulation/Sign.h"
#include "simulation/Simulation.h"
#include "SimulationTestSupport.h"

namespace
{
// A stand-in for the built-in font: every unit is 6 pixels wide, so five units measure 30 pixels. It keeps
// the last text measured, to show what the rectangle was computed from.
thread_local String lastMeasured;
// Passed to the GetDisplayText overload that also computes the rectangle. It counts units of the
// decoded string, so a two-unit colour escape adds 12 pixels although it is not a visible letter.
int SixPixelsPerUnit(const String& text)
{
	lastMeasured = text;
	return int(text.size()) * 6;
}

// Lets the cases hold escaped UTF-8 bytes; Utf8 converts the result back, so a failure prints
// readable text.
String Text(const char* utf8)
{
	return ByteString(utf8).DecodeUtf8(false);
}

std::string Utf8(const String& text)
{
	return text.EncodeUtf8();
}

// The shown text without colour and without a rectangle, for a left-justified sign anchored at
// pixel (x, y). Both sim and usesPlaceholders may be null.
String Shown(Simulation* sim, const char* text, int x, int y, bool* usesPlaceholders = nullptr)
{
	return Sign(Text(text), x, y, Sign::Left).GetDisplayText(sim, false, usesPlaceholders);
}

struct LinkCase
{
	const char* text;
	// Index of the '|' before the caption, or 0 for no link. In "{c:123|Open me}" the brace is
	// unit 0 and the bar is unit 6.
	int bar;
	SignLink kind;
	const char* caption;  // the shown text without colour; for no link the text itself
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case by its text
// instead of by raw bytes.
void PrintTo(const LinkCase& link, std::ostream* stream)
{
	*stream << '"' << link.text << '"';
}

class SignLinkTest : public testing::TestWithParam<LinkCase>
{
};

// Passes no simulation, since neither splitting a link nor showing its caption may depend on one.
TEST_P(SignLinkTest, SplitsAndShowsTheCaption)
{
	const LinkCase& link = GetParam();
	Sign sign(Text(link.text), 10, 50, Sign::Left);
	auto [bar, kind] = sign.SplitLink();
	EXPECT_EQ(bar, link.bar);
	EXPECT_EQ(kind, link.kind);
	bool usesPlaceholders = false;
	EXPECT_EQ(Utf8(sign.GetDisplayText(nullptr, false, &usesPlaceholders)), link.caption);
	// Must stay false even for "{b|{t} now}", whose caption holds a known placeholder name that is
	// left unexpanded.
	EXPECT_FALSE(usesPlaceholders);
}

// The first '|' splits: "{s:a|b|c}" has its bar at 4 and keeps "b|c" as caption. An empty caption
// is allowed for a link, and so is an empty search term, whereas the malformed cases below show
// that {c:...} and {t:...} need at least one digit.
INSTANTIATE_TEST_SUITE_P(Links, SignLinkTest,
	testing::Values(LinkCase{ "{c:123|Open me}", 6, LinkSave, "Open me" },
		LinkCase{ "{t:4567|Forum}", 7, LinkThread, "Forum" },
		LinkCase{ "{b|Press}", 2, LinkButton, "Press" },
		LinkCase{ "{b|}", 2, LinkButton, "" },
		LinkCase{ "{s:sand|Find sand}", 7, LinkSearch, "Find sand" },
		LinkCase{ "{s:|find}", 3, LinkSearch, "find" },
		LinkCase{ "{s:a|b|c}", 4, LinkSearch, "b|c" },
		LinkCase{ "{t:1|}", 4, LinkThread, "" },
		// A caption is shown as it is: placeholders are not expanded in links.
		LinkCase{ "{b|{t} now}", 2, LinkButton, "{t} now" },
		LinkCase{ "{c:0|\xC3\xA9t\xC3\xA9}", 4, LinkSave, "\xC3\xA9t\xC3\xA9" }));

// Malformed links are plain texts; with no known placeholder in them they are shown unchanged.
INSTANTIATE_TEST_SUITE_P(NoLinks, SignLinkTest,
	testing::Values(LinkCase{ "{c:12a|x}", 0, LinkNone, "{c:12a|x}" },
		LinkCase{ "{c:|x}", 0, LinkNone, "{c:|x}" },
		LinkCase{ "{t:|x}", 0, LinkNone, "{t:|x}" },
		LinkCase{ "{c:123}", 0, LinkNone, "{c:123}" },
		LinkCase{ "{c123|x}", 0, LinkNone, "{c123|x}" },
		LinkCase{ "{c:1 2|x}", 0, LinkNone, "{c:1 2|x}" },
		LinkCase{ "{c:\xD9\xA1|x}", 0, LinkNone, "{c:\xD9\xA1|x}" },  // U+0661 is a digit, but not a decimal one
		LinkCase{ "{b}", 0, LinkNone, "{b}" },
		LinkCase{ "{b:|x}", 0, LinkNone, "{b:|x}" },
		LinkCase{ "{s:x}", 0, LinkNone, "{s:x}" },
		LinkCase{ "{sx|y}", 0, LinkNone, "{sx|y}" },
		LinkCase{ "{x:1|y}", 0, LinkNone, "{x:1|y}" },
		LinkCase{ "c:123|x}", 0, LinkNone, "c:123|x}" },
		LinkCase{ "{c:123|x", 0, LinkNone, "{c:123|x" },
		LinkCase{ "{c:123|x} ", 0, LinkNone, "{c:123|x} " },
		LinkCase{ "{}", 0, LinkNone, "{}" },
		LinkCase{ "", 0, LinkNone, "" }));

struct ColourCase
{
	const char* text;
	// Second unit of the colour escape, after '\b'; it depends on the kind of link alone.
	char32_t letter;
};

void PrintTo(const ColourCase& colour, std::ostream* stream)
{
	*stream << '"' << colour.text << '"';
}

class SignLinkColourTest : public testing::TestWithParam<ColourCase>
{
};

TEST_P(SignLinkColourTest, PrefixesTheCaptionWithTheKindsColour)
{
	Sign sign(Text(GetParam().text), 10, 50, Sign::Left);
	// For "{c:1|caption}" this is '\b', 't' and then the caption, nine units in all.
	EXPECT_EQ(sign.GetDisplayText(nullptr, true, nullptr), (String{ U'\b', GetParam().letter } + U"caption"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SignLinkColourTest,
	testing::Values(ColourCase{ "{c:1|caption}", U't' }, ColourCase{ "{t:1|caption}", U'l' },
		ColourCase{ "{b|caption}", U'o' }, ColourCase{ "{s:x|caption}", U'u' }));

// Colour follows the kind that was recognised, not the braces: "{c:x|y}" has no number, so it is
// plain text and gets no escape even though colour is asked for.
TEST(SignLinkColour, LeavesPlainTextsUncoloured)
{
	EXPECT_EQ(Sign(U"plain", 10, 50, Sign::Left).GetDisplayText(nullptr, true, nullptr), U"plain");
	EXPECT_EQ(Sign(U"{c:x|y}", 10, 50, Sign::Left).GetDisplayText(nullptr, true, nullptr), U"{c:x|y}");
}

// The anchor (100, 200) holds a SAND particle at 22 C; its cell has pressure 1.5 and ambient heat 300 K.
class SignPlaceholderTest : public testing::Test
{
protected:
	static constexpr int anchorX = 100;
	static constexpr int anchorY = 200;

	// Every field that a placeholder reads is overwritten after creation, so the expected texts do
	// not rest on what CreatePart gives new sand.
	void SetUp() override
	{
		sim = test::MakeSimulation();
		int i = sim->CreatePart(-1, anchorX, anchorY, PT_SAND);
		// A negative index means that no particle was made. The fatal check returns before parts
		// is indexed with it, and GoogleTest then skips the test body.
		ASSERT_GE(i, 0);
		sand = &sim->parts[i];
		// 295.15 - 273.15 gives the 22.00 that the cases expect.
		sand->temp = 295.15f;
		sand->life = 7;
		sand->tmp = -3;
		sand->tmp2 = 12;
		sand->ctype = PT_STNE;
		// Pressure and ambient heat are stored per cell, not per pixel, so the anchor is divided
		// by CELL and the row comes first.
		sim->pressureMap[anchorY / CELL][anchorX / CELL] = 1.5f;
		sim->ambientHeatMap[anchorY / CELL][anchorX / CELL] = 300.0f;
	}

	std::string ShownAtAnchor(const char* text, bool* usesPlaceholders = nullptr)
	{
		return Utf8(Shown(sim.get(), text, anchorX, anchorY, usesPlaceholders));
	}

	std::unique_ptr<Simulation> sim;
	// Points into sim->parts and owns nothing; it is valid only while sim lives. Subtracting
	// parts.get() gives back the slot index.
	Particle* sand = nullptr;
};

struct PlaceholderCase
{
	const char* text;
	const char* shown;
	// Whether the placeholder flag is set, which one known name is enough for, even when other
	// braces stay as written.
	bool expanded;
};

void PrintTo(const PlaceholderCase& placeholder, std::ostream* stream)
{
	*stream << '"' << placeholder.text << '"';
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from the fixture.
class SignPlaceholderTableTest : public SignPlaceholderTest, public testing::WithParamInterface<PlaceholderCase>
{
};

TEST_P(SignPlaceholderTableTest, ExpandsFromTheParticleAndCellAtTheAnchor)
{
	bool usesPlaceholders = false;
	EXPECT_EQ(ShownAtAnchor(GetParam().text, &usesPlaceholders), GetParam().shown);
	EXPECT_EQ(usesPlaceholders, GetParam().expanded);
}

// Short and long names give the same reading: {a} and {aheat} both turn 300 K into 300 - 273.15 =
// 26.85. Type and ctype are shown by name, the other particle fields as plain integers.
INSTANTIATE_TEST_SUITE_P(Names, SignPlaceholderTableTest,
	testing::Values(PlaceholderCase{ "T: {t} C", "T: 22.00 C", true },
		PlaceholderCase{ "{temp}", "22.00", true },
		PlaceholderCase{ "{p}", "1.50", true },
		PlaceholderCase{ "{pres}", "1.50", true },
		PlaceholderCase{ "{a}", "26.85", true },
		PlaceholderCase{ "{aheat}", "26.85", true },
		PlaceholderCase{ "{type}", "SAND", true },
		PlaceholderCase{ "{ctype}", "STNE", true },
		PlaceholderCase{ "{life}", "7", true },
		PlaceholderCase{ "{tmp}", "-3", true },
		PlaceholderCase{ "{tmp2}", "12", true },
		PlaceholderCase{ "{t}/{p}/{life}", "22.00/1.50/7", true }));

// A name must match exactly, in case and without blanks. An unknown name is copied with its braces
// and parsing goes on behind it, and a brace that is never closed is copied with the rest. In
// "{{t}}" the name runs from the first brace, so it is "{t", which is unknown, and the inner {t}
// is not tried again.
INSTANTIATE_TEST_SUITE_P(Malformed, SignPlaceholderTableTest,
	testing::Values(PlaceholderCase{ "{T}", "{T}", false },
		PlaceholderCase{ "{ t}", "{ t}", false },
		PlaceholderCase{ "{x} and {t}", "{x} and 22.00", true },
		PlaceholderCase{ "a {t", "a {t", false },
		PlaceholderCase{ "{t} then {life", "22.00 then {life", true },
		PlaceholderCase{ "{t}{", "22.00{", true },
		PlaceholderCase{ "{", "{", false },
		PlaceholderCase{ "}", "}", false },
		PlaceholderCase{ "}{t}", "}22.00", true },
		PlaceholderCase{ "{{t}}", "{{t}}", false },
		PlaceholderCase{ "{}", "{}", false },
		PlaceholderCase{ "no braces", "no braces", false }));

// The case 273.15 depends on the precision. As a float it is slightly below 273.15, so subtracting
// a double would leave about -0.000006 and print "-0.00", while subtracting the same float gives
// exactly zero.
TEST_F(SignPlaceholderTest, FormatsTemperaturesInSinglePrecisionWithTwoDecimals)
{
	struct
	{
		float kelvin;
		const char* shown;
	} cases[] = { { 0.0f, "-273.15" }, { 273.15f, "0.00" }, { 9999.0f, "9725.85" }, { 1273.15f, "1000.00" } };
	for (const auto& each : cases)
	{
		sand->temp = each.kelvin;
		EXPECT_EQ(ShownAtAnchor("{t}"), each.shown) << each.kelvin;
	}
}

// With a particle present a ctype of 0 is printed as "0", not as "Empty", which is kept for an
// anchor without a particle.
TEST_F(SignPlaceholderTest, ShowsACtypeThatIsNoEnabledElementAsANumber)
{
	struct
	{
		int ctype;
		const char* shown;
	} cases[] = { { 0, "0" }, { -5, "-5" }, { 512, "512" }, { 600, "600" }, { PT_WATR, "WATR" } };
	for (const auto& each : cases)
	{
		sand->ctype = each.ctype;
		EXPECT_EQ(ShownAtAnchor("{ctype}"), each.shown) << each.ctype;
	}
	// The name WATR was shown just before, so only the cleared Enabled switch can turn it into a
	// number. The change touches this simulation's own table alone.
	sim->elements[PT_WATR].Enabled = 0;
	sand->ctype = PT_WATR;
	EXPECT_EQ(ShownAtAnchor("{ctype}"), std::to_string(PT_WATR));
}

// The type is written straight into the record and the map entry at the anchor is left as it was,
// so the description has to come from the record's type and ctype.
TEST_F(SignPlaceholderTest, DescribesTheParticleAsTheGameScreenDoes)
{
	sand->type = PT_LAVA;
	sand->ctype = PT_STNE;
	EXPECT_EQ(ShownAtAnchor("{type}"), "Molten STNE");
}

// The sand stays at the anchor with life 7. Showing 99 proves that the values, and not just the
// name, come from the energy particle.
TEST_F(SignPlaceholderTest, NamesTheEnergyParticleOverTheOneBelowIt)
{
	constexpr int energy = 300;
	test::DefineElement(*sim, energy, TYPE_ENERGY).Name = "GLOW";
	int i = sim->CreatePart(-3, anchorX, anchorY, energy);
	ASSERT_GE(i, 0);
	sim->parts[i].life = 99;
	EXPECT_EQ(ShownAtAnchor("{type} {life}"), "GLOW 99");
}

// "Empty" has a capital only when nothing has been put out before it. "{x}{ctype}" gives
// "{x}empty", as the unknown name already counts as output. Pressure and ambient heat are still
// read, because the cell exists without a particle.
TEST_F(SignPlaceholderTest, WithoutAParticleShowsEmptyAndZeroes)
{
	// From here on sand points at a free slot and must not be used.
	sim->KillPart(int(sand - sim->parts.get()));
	struct
	{
		const char* text;
		const char* shown;
	} cases[] = {
		{ "{type}", "Empty" },
		{ "{ctype}", "Empty" },
		{ "X {type}", "X empty" },
		{ "{t}{type}", "0.00empty" },
		{ "{x}{ctype}", "{x}empty" },
		{ "{type} {type}", "Empty empty" },
		{ "T: {t} C", "T: 0.00 C" },
		{ "{life} {tmp} {tmp2}", "0 0 0" },
		{ "{p} {a}", "1.50 26.85" },
	};
	for (const auto& each : cases)
	{
		EXPECT_EQ(ShownAtAnchor(each.text), each.shown) << each.text;
	}
}

// The field is 612 by 384 pixels, so 612 and 384 are the first coordinates outside. Temperatures
// then show 0.00 and not -273.15, so the kelvin offset is not applied to a missing reading.
TEST(SignPlaceholder, WithoutASimulationOrOutsideTheFieldReadsNothing)
{
	auto sim = test::MakeSimulation();
	const char* text = "{type}|{ctype}|{t}|{p}|{a}|{life}|{tmp}|{tmp2}";
	const char* shown = "Empty|empty|0.00|0.00|0.00|0|0|0";
	struct
	{
		Simulation* sim;
		int x;
		int y;
	} anchors[] = { { nullptr, 100, 200 }, { sim.get(), -1, 200 }, { sim.get(), 612, 200 }, { sim.get(), 100, 384 },
		{ sim.get(), INT_MIN, INT_MAX } };
	for (const auto& anchor : anchors)
	{
		bool usesPlaceholders = false;
		EXPECT_EQ(Utf8(Shown(anchor.sim, text, anchor.x, anchor.y, &usesPlaceholders)), shown)
			<< anchor.x << ", " << anchor.y;
		// The flag tells that the text holds known placeholders, not that a value could be read.
		EXPECT_TRUE(usesPlaceholders);
	}
}

// The flag is only ever set, so a caller has to clear it first and may collect it over several
// signs.
TEST(SignPlaceholder, NeverClearsThePlaceholderFlag)
{
	bool usesPlaceholders = true;
	Shown(nullptr, "plain", 0, 0, &usesPlaceholders);
	Shown(nullptr, "{unknown}", 0, 0, &usesPlaceholders);
	EXPECT_TRUE(usesPlaceholders);
}

// Every text of up to five units over the characters that steer the parsing: no read past the end (the
// sanitizers watch), a link's caption lies inside its text, and a text without braces is shown as it is.
TEST(SignParsing, ArbitraryShortTextsStayInBounds)
{
	auto sim = test::MakeSimulation();
	// Nine units: the braces, the bar, the colon, the four link letters and one digit. With
	// lengths 0 to 5 this makes 1 + 9 + 81 + 729 + 6561 + 59049 = 66430 texts.
	const String alphabet = U"{}|:cbst1";
	String text;
	int x0, y0, width, height;
	// A failed ASSERT leaves only this lambda, so the remaining texts are still checked.
	auto check = [&](const String& candidate) {
		Sign sign(candidate, 5, 5, Sign::Middle);
		auto [bar, kind] = sign.SplitLink();
		String shown = sign.GetDisplayText(sim.get(), x0, y0, width, height, false, nullptr, SixPixelsPerUnit);
		if (kind != LinkNone)
		{
			// The shortest link head is "{b|", with its bar at 2. These two checks also keep the
			// length below from wrapping: for "{b|}" it is 4 - 2 - 2 = 0.
			ASSERT_GT(bar, 1);
			ASSERT_LT(size_t(bar), candidate.size() - 1);
			ASSERT_EQ(shown, candidate.substr(bar + 1, candidate.size() - bar - 2));
		}
		if (candidate.find(U'{') == String::npos)
		{
			ASSERT_EQ(shown, candidate);
		}
	};
	// Works length by length: current holds all texts of one length, and each is extended by every
	// unit to make the next.
	std::vector<String> current = { String() };
	for (int length = 0; length <= 5; length++)
	{
		std::vector<String> next;
		for (const String& candidate : current)
		{
			check(candidate);
			for (char32_t unit : alphabet)
			{
				next.push_back(candidate + unit);
			}
		}
		current = std::move(next);
	}
}

struct RectangleCase
{
	// The anchor (x, y) and the expected top left corner (x0, y0), in pixels.
	Sign::Justification justification;
	int x;
	int y;
	int x0;
	int y0;
};

void PrintTo(const RectangleCase& place, std::ostream* stream)
{
	*stream << "justification " << int(place.justification) << " at (" << place.x << ", " << place.y << ")";
}

class SignRectangleTest : public testing::TestWithParam<RectangleCase>
{
};

// The text "abcde" measures 30 pixels, so every rectangle is 35 wide and 15 high.
TEST_P(SignRectangleTest, PlacesTheRectangleByJustificationAndRow)
{
	const RectangleCase& place = GetParam();
	int x0 = 0, y0 = 0, width = 0, height = 0;
	Sign sign(U"abcde", place.x, place.y, place.justification);
	EXPECT_EQ(sign.GetDisplayText(nullptr, x0, y0, width, height, true, nullptr, SixPixelsPerUnit), U"abcde");
	EXPECT_EQ(width, 35);
	EXPECT_EQ(height, 15);
	EXPECT_EQ(x0, place.x0);
	EXPECT_EQ(y0, place.y0);
}

// Right subtracts the whole width, 100 - 35 = 65. Middle subtracts half of it rounded down, 100 -
// 17 = 83, and unknown justifications do the same. The rectangle starts at y - 18 when y is above
// 18, and otherwise at y + 4, so row 18 gives 22 and row 19 gives 1.
INSTANTIATE_TEST_SUITE_P(Placement, SignRectangleTest,
	testing::Values(RectangleCase{ Sign::Right, 100, 50, 65, 32 },
		RectangleCase{ Sign::Left, 100, 50, 100, 32 },
		RectangleCase{ Sign::Middle, 100, 50, 83, 32 },
		RectangleCase{ Sign::None, 100, 50, 83, 32 },
		RectangleCase{ Sign::Justification(7), 100, 50, 83, 32 },
		RectangleCase{ Sign::Left, 100, 10, 100, 14 },
		RectangleCase{ Sign::Left, 100, 18, 100, 22 },
		RectangleCase{ Sign::Left, 100, 19, 100, 1 },
		RectangleCase{ Sign::Left, 100, 0, 100, 4 },
		RectangleCase{ Sign::Left, 100, -5, 100, -1 },
		// Scripts may anchor a sign anywhere; the arithmetic wraps as 32-bit integers do.
		RectangleCase{ Sign::Right, INT_MIN, INT_MAX, INT_MAX - 34, INT_MAX - 18 },
		RectangleCase{ Sign::Middle, INT_MIN + 1, INT_MIN, INT_MAX - 15, INT_MIN + 4 }));

// Measuring comes after expansion and colouring. The link is measured as 7 units, so 47 pixels
// wide, and "{t}" is measured as "0.00". Asking for colour adds nothing to a text that is no link.
TEST(SignRectangle, MeasuresTheShownTextWithItsColourEscape)
{
	int x0, y0, width, height;
	Sign link(U"{b|abcde}", 100, 50, Sign::Left);
	String shown = link.GetDisplayText(nullptr, x0, y0, width, height, true, nullptr, SixPixelsPerUnit);
	EXPECT_EQ(shown, (String{ U'\b', U'o' } + U"abcde"));
	EXPECT_EQ(lastMeasured, shown);
	EXPECT_EQ(width, 7 * 6 + 5);

	Sign placeholder(U"{t}", 100, 50, Sign::Left);
	bool usesPlaceholders = false;
	EXPECT_EQ(placeholder.GetDisplayText(nullptr, x0, y0, width, height, true, &usesPlaceholders, SixPixelsPerUnit),
		U"0.00");
	EXPECT_EQ(lastMeasured, U"0.00");
	EXPECT_TRUE(usesPlaceholders);
}

TEST(SignRectangle, AnEmptyTextStillGetsARectangle)
{
	// Starting from -1 makes an output that was never written show up.
	int x0 = -1, y0 = -1, width = -1, height = -1;
	Sign sign(U"", 100, 50, Sign::Right);
	EXPECT_EQ(sign.GetDisplayText(nullptr, x0, y0, width, height, true, nullptr, SixPixelsPerUnit), U"");
	// No units leave only the 5 pixels of margin, and the right-justified corner is then 100 - 5 =
	// 95.
	EXPECT_EQ(width, 5);
	EXPECT_EQ(height, 15);
	EXPECT_EQ(x0, 95);
	EXPECT_EQ(y0, 32);
}
}

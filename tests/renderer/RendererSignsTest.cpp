// The sign pass: box, frame, shown text and pointer of each sign, per justification and near the edges.
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{
// No channel is zero or equal to the frame's 192, so an untouched pixel can be told from a cleared
// one and from a frame one.
constexpr uint32_t BACKGROUND = 0x306090;
constexpr int FRAME = 192;

// The sign pass paints over what the canvas already holds, so filling it first lets a test tell
// touched pixels from untouched ones.
struct SignScene : test::Scene
{
	SignScene()
	{
		Fill(BACKGROUND);
	}
	void Add(const String &text, int x, int y, Sign::Justification justification)
	{
		simulation->signs.emplace_back(text, x, y, justification);
	}
};

// The picture a sign should give, drawn with the Canvas from the sign's geometry: a box as wide as the text
// plus 5 and 15 high, left at x (left-justified), x − w (right) or x − w / 2 (others), top at y − 18, or
// y + 4 above row 19; the text 3 pixels in; four pointer pixels stepping by (1 − justification, ±1).
struct ExpectedSign
{
	// The text after placeholders and link markup are resolved; DrawExpected measures and draws it
	// unchanged.
	String shown;
	int x, y;
	int justification;
};

// Clearing must come first, as it would erase the frame and text. The pointer stays clear of the
// box: at row 100 the box covers rows 82 to 96 and the pointer rows 100 down to 97.
void DrawExpected(Canvas &canvas, const ExpectedSign &sign)
{
	int width = Canvas::TextWidth(sign.shown) + 5, height = 15;
	// The halving rounds down and width + 1 columns are drawn: a width of 31 reaches 15 pixels
	// left of the anchor and 16 right of it.
	int x0 = sign.justification == Sign::Left ? sign.x
		: sign.justification == Sign::Right ? sign.x - width : sign.x - width / 2;
	int y0 = sign.y < 19 ? sign.y + 4 : sign.y - 18;
	canvas.ClearRect(x0, y0, width + 1, height);
	canvas.DrawRect(x0, y0, width + 1, height, FRAME, FRAME, FRAME, 255);
	canvas.DrawText(x0 + 3, y0 + 3, sign.shown, 255, 255, 255, 255);
	if (sign.justification == Sign::None)
	{
		return;
	}
	int dy = sign.y < 19 ? 1 : -1;
	for (int step = 0; step < 4; ++step)
	{
		// Left counts as 0, Middle as 1 and Right as 2, so the pointer leans right, stands
		// straight or leans left.
		canvas.BlendPixel(sign.x + step * (1 - sign.justification), sign.y + step * dy, FRAME, FRAME, FRAME, 255);
	}
}

bool SameScreen(const Canvas &expected, const Canvas &actual)
{
	return std::equal(expected.Pixels(), expected.Pixels() + WINDOWW * WINDOWH, actual.Pixels());
}

struct SignCase
{
	const char *name;
	const char32_t *text;
	int x, y;
	Sign::Justification justification;
	const char32_t *shown;
};

const SignCase SIGN_CASES[] = {
	{ "left, pointing right and up", U"Hello", 100, 100, Sign::Left, U"Hello" },
	{ "middle, pointing up", U"Centred sign", 300, 200, Sign::Middle, U"Centred sign" },
	{ "right, pointing left and up", U"Right", 500, 300, Sign::Right, U"Right" },
	{ "no pointer", U"Plain", 200, 50, Sign::None, U"Plain" },
	{ "near the top: box below, pointer down", U"Top", 200, 10, Sign::Middle, U"Top" },
	{ "row 19 keeps the box above", U"Row", 60, 19, Sign::Left, U"Row" },
	{ "save link in its colour", U"{c:123|Open me}", 150, 150, Sign::Left, U"\btOpen me" },
	{ "button with an empty caption still gets its box", U"{b|}", 400, 60, Sign::Right, U"\bo" },
	{ "clipped at the right and bottom edges", U"Far in the corner", 620, 420, Sign::Left, U"Far in the corner" },
	{ "clipped at the left edge", U"Leftmost", 2, 200, Sign::Right, U"Leftmost" },
};

TEST(RendererSigns, BoxTextAndPointerPerJustification)
{
	for (const SignCase &c : SIGN_CASES)
	{
		SCOPED_TRACE(c.name);
		SignScene scene;
		scene.Add(c.text, c.x, c.y, c.justification);
		scene.renderer->DrawSigns();
		Canvas expected;
		std::fill_n(expected.Pixels(), WINDOWW * WINDOWH, BACKGROUND);
		DrawExpected(expected, { c.shown, c.x, c.y, c.justification });
		EXPECT_TRUE(SameScreen(expected, *scene.canvas));
	}
}

// Literal positions check the geometry without DrawExpected, whose formulas the other picture
// tests rely on. The box starts at 100 − 18 = 82 and ends 14 rows lower, at 96.
TEST(RendererSigns, GeometryOfALeftSign)
{
	SignScene scene;
	scene.Add(U"Hi", 100, 100, Sign::Left);
	scene.renderer->DrawSigns();
	int width = Canvas::TextWidth(U"Hi") + 5;
	for (auto [x, y] : { std::pair{ 100, 82 }, { 100 + width, 82 }, { 100, 96 }, { 100 + width, 96 }, { 100, 90 } })
	{
		EXPECT_EQ(scene.Pixel(x, y), 0xC0C0C0u) << "frame at " << x << ", " << y;
	}
	EXPECT_EQ(scene.Pixel(101, 83), 0u) << "cleared inside";
	EXPECT_EQ(scene.Pixel(101 + width, 82), BACKGROUND) << "nothing right of the frame";
	EXPECT_EQ(scene.Pixel(100, 81), BACKGROUND) << "nothing above it";
	for (auto [x, y] : { std::pair{ 100, 100 }, { 101, 99 }, { 102, 98 }, { 103, 97 } })
	{
		EXPECT_EQ(scene.Pixel(x, y), 0xC0C0C0u) << "pointer at " << x << ", " << y;
	}
	EXPECT_EQ(scene.Pixel(104, 100), BACKGROUND);
}

TEST(RendererSigns, PlaceholdersShowTheFieldAtTheAnchor)
{
	SignScene scene;
	// The anchor (100, 100) lies in cell 100 / 4 = 25 on both axes; the pressure is shown with two
	// decimals.
	scene.simulation->pressureMap[25][25] = 1.5f;
	scene.Add(U"P: {p}", 100, 100, Sign::Middle);
	scene.renderer->DrawSigns();
	Canvas expected;
	std::fill_n(expected.Pixels(), WINDOWW * WINDOWH, BACKGROUND);
	DrawExpected(expected, { U"P: 1.50", 100, 100, Sign::Middle });
	EXPECT_TRUE(SameScreen(expected, *scene.canvas));
}

TEST(RendererSigns, EmptySignsAreNotDrawn)
{
	SignScene scene;
	// An empty text gets no box at all, unlike the button with an empty caption in the table
	// above.
	scene.Add(U"", 100, 100, Sign::Left);
	scene.renderer->DrawSigns();
	EXPECT_TRUE(scene.Changed(BACKGROUND).empty());
}

TEST(RendererSigns, SignsInListOrder)
{
	SignScene scene;
	scene.Add(U"First sign here", 100, 100, Sign::Left);
	// This box covers rows 84 to 98 from column 110, overlapping the first on rows 82 to 96, so
	// drawing the two in the other order would give another picture.
	scene.Add(U"Second", 110, 102, Sign::Left);
	scene.renderer->DrawSigns();
	Canvas expected;
	std::fill_n(expected.Pixels(), WINDOWW * WINDOWH, BACKGROUND);
	DrawExpected(expected, { U"First sign here", 100, 100, Sign::Left });
	DrawExpected(expected, { U"Second", 110, 102, Sign::Left });
	EXPECT_TRUE(SameScreen(expected, *scene.canvas));
}

TEST(RendererSigns, SignsFarOffTheScreenDrawNothing)
{
	SignScene scene;
	// Adding the width here, or subtracting it for the next sign, passes the range of int; a
	// wrapped sum could land on the screen.
	scene.Add(U"Beyond", INT_MAX - 2, INT_MAX, Sign::Left);
	scene.Add(U"Before", INT_MIN + 1, INT_MIN, Sign::Right);
	// This value is none of the named ones: the pointer would step by 1 − (−1000) = 1001 columns
	// from INT_MAX, while row 200 is on the screen.
	scene.Add(U"Skewed", INT_MAX, 200, Sign::Justification(-1000));
	scene.renderer->DrawSigns();
	EXPECT_TRUE(scene.Changed(BACKGROUND).empty());
}
}

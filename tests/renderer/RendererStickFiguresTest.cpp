// Stick figures in the particle pass: records, heads, legs, colours, rocket boots and the health number.
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using test::TEST_ELEMENT;

// The channels 80, 160 and 240 divide by ten without remainder, which gives the dimmed head
// 0x081018 in the highlight case.
constexpr uint32_t EMITTED = 0x50A0F0;
constexpr uint32_t WHITE = 0xFFFFFF;
// The head's colour when the fan is on, and also when the emitted number is 0, negative or PT_NUM.
constexpr uint32_t FAN_HEAD = 0x8080FF;

// The figures' own graphics routine: no colour, the stick-figure mode, the same for every particle.
int FigureGraphics(Renderer *, Particle *, int, int, int &pixelMode, int &cola, int &colr, int &colg, int &colb,
	int &, int &, int &, int &)
{
	cola = colr = colg = colb = 0;
	// The mode is assigned, not added to the one passed in, so the particle's own pixel is not
	// drawn and the centre of the head stays black.
	pixelMode = PSPEC_STICKMAN;
	return 1;
}

// The head is centred on the particle at (50, 50), and the leg points are fixed to suit that
// place, so moving the particle alone would pull the figure apart.
struct FigureScene : test::Scene
{
	int particle = -1;

	FigureScene(int type, int tmp = 0)
	{
		renderer->SetRenderModes({ RENDER_BASC });
		test::DefineElement(*simulation, TEST_ELEMENT, EMITTED, TYPE_SOLID, nullptr);
		// The elements must be defined before the particle is placed: PlaceParticle reads their
		// properties to choose between the position map and the photon map.
		for (int t : { PT_STKM, PT_STKM2, PT_FIGH })
		{
			test::DefineElement(*simulation, t, 0xFFE0A0, 0, &FigureGraphics);
		}
		particle = test::PlaceParticle(*simulation, type, 50, 50);
		simulation->parts[particle].tmp = tmp;
		simulation->parts[particle].life = 100;
		// Both players and fighter 3 get the same pose, so a fighter needs tmp 3 to be drawn with
		// these legs. Tests that ask which record is used must change one of them.
		for (StickFigure *figure : { &simulation->player, &simulation->player2, &simulation->fighters[3] })
		{
			SetUp(*figure);
		}
	}
	// Knees at (48, 58) and (52, 58), feet at (47, 62) and (53, 62).
	static void SetUp(StickFigure &figure)
	{
		figure = StickFigure();
		figure.emitElement = TEST_ELEMENT;
		const float points[4][2] = { { 48, 58 }, { 47, 62 }, { 52, 58 }, { 53, 62 } };
		for (int point = 0; point < 4; ++point)
		{
			// Each joint takes four numbers, of which the first two are x and y; the other two
			// keep the values of a fresh record.
			figure.joints[4 * point] = points[point][0];
			figure.joints[4 * point + 1] = points[point][1];
		}
	}
	void Draw()
	{
		Fill(0);
		renderer->RenderParticles();
	}
};

TEST(RendererStickFigures, HeadsAndLegs)
{
	const struct
	{
		int type;
		int tmp;
		uint32_t head, legs;
		bool square;
	} cases[] = {
		{ PT_STKM, 0, EMITTED, WHITE, true },
		{ PT_STKM2, 0, EMITTED, 0x6464FF, true },
		{ PT_FIGH, 3, EMITTED, WHITE, false },
	};
	for (const auto &entry : cases)
	{
		FigureScene scene(entry.type, entry.tmp);
		scene.Draw();
		EXPECT_EQ(scene.Pixel(48, 50), entry.head) << entry.type;
		EXPECT_EQ(scene.Pixel(52, 50), entry.head);
		EXPECT_EQ(scene.Pixel(50, 48), entry.head);
		// The corner (48, 48) belongs only to the square outline. The next probe, (51, 49), lies
		// on the diamond, one right and one up from the centre, but inside the square, which is
		// not filled.
		EXPECT_EQ(scene.Pixel(48, 48), entry.square ? entry.head : 0u) << "square head or diamond";
		EXPECT_EQ(scene.Pixel(51, 49), entry.square ? 0u : entry.head);
		EXPECT_EQ(scene.Pixel(50, 50), 0u) << "the particle itself keeps only the figure's mode";
		for (auto [x, y] : { std::pair{ 50, 53 }, { 48, 58 }, { 47, 62 }, { 52, 58 }, { 53, 62 } })
		{
			EXPECT_EQ(scene.Pixel(x, y), entry.legs) << entry.type << " at " << x << ", " << y;
		}
	}
}

TEST(RendererStickFigures, WhichRecordDrawsAFigure)
{
	// The second player's record draws STKM2; a fighter's tmp names its record, and without one it is invisible.
	FigureScene second(PT_STKM2);
	// This moves the first player's first knee from row 58 to row 80. The knee still found at (48,
	// 58) therefore comes from the second player's record.
	second.simulation->player.joints[1] = 80;
	second.Draw();
	EXPECT_EQ(second.Pixel(48, 58), 0x6464FFu);

	for (int tmp : { 100, -1, 1 << 20 })
	{
		FigureScene fighter(PT_FIGH, tmp);
		// The flat mode would paint a pixel at the particle's place, so an unchanged screen shows
		// that the whole particle is skipped, not just its head and legs.
		fighter.simulation->elements[PT_FIGH].Graphics = &test::FixedMode<PSPEC_STICKMAN | PMODE_FLAT>;
		fighter.Draw();
		EXPECT_TRUE(fighter.Changed(0).empty()) << tmp;
	}
}

TEST(RendererStickFigures, HeadColours)
{
	// The fan overrides a valid emitted element. Highlighting the figure's own element turns head
	// and legs red; highlighting another divides each channel by ten, so the legs' 0x6464FF
	// becomes 0x0A0A19.
	const struct
	{
		int type;
		int emitElement;
		uint8_t fan;
		int highlight;
		uint32_t colourMode;
		uint32_t head, legs;
	} cases[] = {
		{ PT_STKM, TEST_ELEMENT, 1, 0, 0, FAN_HEAD, WHITE },
		{ PT_STKM, 0, 0, 0, 0, FAN_HEAD, WHITE },
		{ PT_STKM, PT_NUM, 0, 0, 0, FAN_HEAD, WHITE },
		{ PT_STKM, -3, 0, 0, 0, FAN_HEAD, WHITE },
		{ PT_STKM, TEST_ELEMENT, 0, PT_STKM, 0, 0xFF0000, 0xFF0000 },
		{ PT_STKM2, TEST_ELEMENT, 0, PT_STKM, 0, 0x081018, 0x0A0A19 },
		// Both take the heat colour of the particle (700 K), whatever the figure emits.
		{ PT_STKM, TEST_ELEMENT, 0, 0, COLOUR_HEAT, Renderer::HeatColour(700.0f), Renderer::HeatColour(700.0f) },
	};
	for (const auto &entry : cases)
	{
		FigureScene scene(entry.type);
		StickFigure &figure = entry.type == PT_STKM ? scene.simulation->player : scene.simulation->player2;
		figure.emitElement = entry.emitElement;
		figure.fan = entry.fan;
		scene.renderer->highlightElement = entry.highlight;
		scene.renderer->SetColourMode(entry.colourMode);
		if (entry.colourMode == COLOUR_HEAT)
		{
			scene.simulation->parts[scene.particle].temp = 700.0f;
		}
		scene.Draw();
		EXPECT_EQ(scene.Pixel(48, 50), entry.head) << entry.emitElement << " " << entry.highlight;
		EXPECT_EQ(scene.Pixel(48, 58), entry.legs) << entry.emitElement << " " << entry.highlight;
	}
}

TEST(RendererStickFigures, HeadColourFeedsTheLaterSteps)
{
	FigureScene scene(PT_STKM);
	// The flat pixel at the centre is not part of the head's outline. It shows the emitted colour
	// instead of the element's own 0xFFE0A0, so the head's colour must be set before this pixel is
	// drawn.
	scene.simulation->elements[PT_STKM].Graphics = &test::FixedMode<PSPEC_STICKMAN | PMODE_FLAT>;
	scene.Draw();
	EXPECT_EQ(scene.Pixel(50, 50), EMITTED);
}

TEST(RendererStickFigures, RocketBoots)
{
	// Bit 1 turns the first foot green, bit 2 the second and bit 4 both; bit 8 changes neither.
	const struct
	{
		uint8_t controls;
		uint32_t first, second;
	} cases[] = {
		{ 0, 0xFF0000, 0xFF0000 },
		{ 4, 0x00FF00, 0x00FF00 },
		{ 1, 0x00FF00, 0xFF0000 },
		{ 2, 0xFF0000, 0x00FF00 },
		{ 8, 0xFF0000, 0xFF0000 },
	};
	for (const auto &entry : cases)
	{
		FigureScene scene(PT_STKM);
		scene.simulation->player.rocketBoots = 1;
		scene.simulation->player.controls = entry.controls;
		scene.Draw();
		EXPECT_EQ(scene.Pixel(47, 62), entry.first) << int(entry.controls);
		EXPECT_EQ(scene.Pixel(53, 62), entry.second) << int(entry.controls);
		// The glow around a boot is magenta whatever the controls: over black, (255 · 223) >> 8 =
		// 222 at the sides and (255 · 112) >> 8 = 111 at the corners.
		EXPECT_EQ(scene.Pixel(46, 62), PixelRgb(222, 0, 222)) << "sides blended at 223";
		EXPECT_EQ(scene.Pixel(46, 63), PixelRgb(111, 0, 111)) << "corners blended at 112";
	}
	FigureScene without(PT_STKM);
	without.Draw();
	EXPECT_EQ(without.Pixel(46, 62), 0u);
}

TEST(RendererStickFigures, HealthUnderThePointer)
{
	// The number shows while the pointer is at most two pixels from (50, 50) on each axis; the
	// last two rows are three away on one axis. It is padded to three digits, yet its place
	// follows the unpadded length: 7 lacks two digits, so the text starts at 51 − 8 − 4 = 39.
	const struct
	{
		int life;
		const char *text;
		int pointerX, pointerY;
		int textX;   // pointerX − 8, and 2 more for each missing digit
		bool shown;
	} cases[] = {
		{ 7, "007", 51, 49, 51 - 12, true },
		{ 42, "042", 48, 48, 48 - 10, true },
		{ 100, "100", 52, 49, 52 - 8, true },
		{ 100, "100", 53, 50, 0, false },
		{ 100, "100", 50, 47, 0, false },
	};
	for (const auto &entry : cases)
	{
		FigureScene scene(PT_STKM);
		scene.simulation->parts[scene.particle].life = entry.life;
		scene.renderer->pointerX = entry.pointerX;
		scene.renderer->pointerY = entry.pointerY;
		scene.Draw();
		Canvas expected;
		if (entry.shown)
		{
			expected.DrawText(entry.textX, entry.pointerY - 12, ByteString(entry.text).WidenToString(), 255, 255,
				255, 255);
		}
		// The text sits above the head (whose top row is 48); compare that band pixel for pixel.
		bool same = true;
		for (int y = 0; y < 48 && same; ++y)
		{
			for (int x = 0; x < WINDOWW && same; ++x)
			{
				same = scene.Pixel(x, y) == expected.Pixels()[y * WINDOWW + x];
			}
		}
		EXPECT_TRUE(same) << entry.text << " at " << entry.pointerX << ", " << entry.pointerY;
	}
}
}

// The particle pass: visibility, graphics routines and their cache, colour modes, decorations and highlighting.
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using test::TEST_ELEMENT;
using test::OTHER_TEST_ELEMENT;

// Red 80, green 160 and blue 240 differ, so a swapped channel shows up, and the expected values
// below are worked out from them. Half way to the decoration 0x102030, for instance, lies
// 0x306090.
constexpr uint32_t COLOUR = 0x50A0F0;

// A scene drawn with RENDER_NONE (flat pixels only) unless a test sets other modes.
struct ParticleScene : test::Scene
{
	ParticleScene()
	{
		renderer->SetRenderModes({ RENDER_NONE });
		test::DefineElement(*simulation, TEST_ELEMENT, COLOUR, TYPE_SOLID, nullptr);
	}
	int Place(float x, float y, int t = TEST_ELEMENT)
	{
		return test::PlaceParticle(*simulation, t, x, y);
	}
	Particle &Part(int i)
	{
		return simulation->parts[i];
	}
	// Clears the canvas and runs one particle pass, so the returned pixel and a following
	// Changed(0) describe that pass alone. The graphics cache is not cleared, and a second call
	// therefore sees the entries left by the first. Tests that only need the pass ignore the
	// result and ask for (0, 0).
	uint32_t DrawnAt(int x, int y)
	{
		Fill(0);
		renderer->RenderParticles();
		return Pixel(x, y);
	}
};

TEST(RendererParticles, FlatParticleDrawsItsColour)
{
	ParticleScene scene;
	scene.Place(100, 50);
	EXPECT_EQ(scene.DrawnAt(100, 50), COLOUR);
	// Comparing the whole set of changed pixels also proves that no neighbour was touched.
	EXPECT_EQ(scene.Changed(0), (test::PixelSet{ { 100, 50 } }));
	// Without a graphics routine the start values are kept for the element.
	const GraphicsCacheEntry &entry = scene.renderer->graphicsCache[TEST_ELEMENT];
	EXPECT_EQ(entry.ready, 1);
	EXPECT_EQ(entry.pixelMode, PMODE_FLAT);
	EXPECT_EQ(entry.cola, 255);
	EXPECT_EQ(PixelRgb(entry.colr, entry.colg, entry.colb), COLOUR);
	EXPECT_EQ(entry.firea | entry.firer | entry.fireg | entry.fireb, 0);
}

// The expected pixel is (int)(x + 0.5), which cuts towards zero. So 20.5 gives 21, and −0.9 gives
// (int)(−0.4) = 0 and is still drawn, where a floor would give −1. Only −1.6 reaches −1 and is
// dropped. At the far edges 611.6 becomes 612 and 383.5 becomes 384, each one past the last pixel.
// NAN and 1e30f have no int value, and converting them would be undefined, so they have to be
// rejected while still floats.
TEST(RendererParticles, PositionsRoundByTruncation)
{
	const struct
	{
		float x, y;
		bool drawn;
		int nx, ny;
	} cases[] = {
		{ 10.4f, 20.5f, true, 10, 21 },
		{ 611.4f, 383.4f, true, 611, 383 },
		{ 611.6f, 10.0f, false, 0, 0 },
		{ 10.0f, 383.5f, false, 0, 0 },
		{ -0.4f, 5.0f, true, 0, 5 },
		{ -0.9f, 5.0f, true, 0, 5 },
		{ -1.6f, 5.0f, false, 0, 0 },
		{ NAN, 5.0f, false, 0, 0 },
		{ 5.0f, 1e30f, false, 0, 0 },
	};
	for (const auto &entry : cases)
	{
		ParticleScene scene;
		scene.Place(entry.x, entry.y);
		scene.DrawnAt(0, 0);
		test::PixelSet expected;
		if (entry.drawn)
		{
			expected.insert({ entry.nx, entry.ny });
		}
		EXPECT_EQ(scene.Changed(0), expected) << entry.x << ", " << entry.y;
	}
}

// The particles are placed with a valid type, which is then overwritten: 0 is an empty slot,
// PT_NUM is one past the last element and −5 would index before the table. The fourth particle,
// placed after them, shows that the pass goes on beyond a skipped slot.
TEST(RendererParticles, TypesOutsideTheElementTableAreSkipped)
{
	ParticleScene scene;
	int empty = scene.Place(10, 10);
	int beyond = scene.Place(20, 10);
	int negative = scene.Place(30, 10);
	scene.Place(40, 10);
	scene.Part(empty).type = 0;
	scene.Part(beyond).type = PT_NUM;
	scene.Part(negative).type = -5;
	scene.DrawnAt(0, 0);
	EXPECT_EQ(scene.Changed(0), (test::PixelSet{ { 40, 10 } }));
}

// At (10, 10) the photon is placed after the plain particle, so painting order alone would give
// its colour. The telling case comes last: there the plain particle is placed after the photon,
// and would paint over it unless it were skipped. The figure PT_STKM is exempt from this hiding.
TEST(RendererParticles, EnergyParticlesHideWhatLiesBeneath)
{
	ParticleScene scene;
	test::DefineElement(*scene.simulation, OTHER_TEST_ELEMENT, 0xFFFF00, TYPE_ENERGY, nullptr);
	test::DefineElement(*scene.simulation, PT_STKM, 0x112233, 0, nullptr);
	scene.Place(10, 10);
	scene.Place(10, 10, OTHER_TEST_ELEMENT);
	scene.Place(20, 10, OTHER_TEST_ELEMENT);
	int figure = scene.Place(20, 10, PT_STKM);
	// The figure drawn last at the photon's pixel shows that it was not skipped.
	EXPECT_EQ(scene.DrawnAt(20, 10), 0x112233u);
	EXPECT_EQ(scene.Pixel(10, 10), 0xFFFF00u);
	// Emptying the figure's slot leaves the photon uncovered at (20, 10) for the next pass.
	scene.Part(figure).type = 0;
	int sand = scene.Place(30, 10);
	scene.Part(sand).x = 20;
	EXPECT_EQ(scene.DrawnAt(20, 10), 0xFFFF00u) << "a plain particle under a photon is hidden";
}

// The graphics callback is a plain function pointer and carries no state, so the count and the
// return value live in globals shared by several tests. Each test that installs CountingGraphics
// sets or clears what it needs before drawing.
int callCount = 0;
int keepResult = 1;

// Only red is written. The other references keep the start values they came in with, which is why
// the pixel comes out as (7, 0xA0, 0xF0). A return of 1 lets the renderer keep the result for the
// element, 0 makes it ask again for the next particle.
int CountingGraphics(Renderer *, Particle *, int, int, int &, int &, int &colr, int &, int &, int &, int &, int &,
	int &)
{
	++callCount;
	colr = 7;
	return keepResult;
}

TEST(RendererParticles, GraphicsRoutineResultsAreCached)
{
	for (int keep : { 1, 0 })
	{
		ParticleScene scene;
		scene.simulation->elements[TEST_ELEMENT].Graphics = &CountingGraphics;
		scene.Place(10, 10);
		scene.Place(11, 10);
		callCount = 0;
		keepResult = keep;
		scene.DrawnAt(0, 0);
		scene.DrawnAt(0, 0);
		// Two particles in two passes: a kept result needs one call, made for the first particle,
		// and an unkept one needs 2 · 2 = 4.
		EXPECT_EQ(callCount, keep ? 1 : 4);
		EXPECT_EQ(scene.Pixel(11, 10), PixelRgb(7, 0xA0, 0xF0));
		EXPECT_EQ(scene.renderer->graphicsCache[TEST_ELEMENT].ready, keep);
		// Clearing ready is how an entry is made stale. The next pass then calls once more when
		// results are kept (2 in all), or twice more when they are not (6 in all).
		scene.renderer->graphicsCache[TEST_ELEMENT].ready = 0;
		scene.DrawnAt(0, 0);
		EXPECT_EQ(callCount, keep ? 2 : 6);
	}
}

// Stands in for a script that supplies graphics for a single element. IsSet decides whether the
// hook is asked at all, and the returned 0 keeps its result out of the cache, so it runs for each
// particle of that element.
struct RecordingHook : ElementGraphicsHook
{
	int element = 0;
	int calls = 0;
	int lastIndex = -1;
	bool IsSet(int t) const override
	{
		return t == element;
	}
	int LuaElementGraphics(Renderer *, Particle *, int, int, int &, int &, int &colr, int &colg, int &colb, int &,
		int &, int &, int &, int index) override
	{
		++calls;
		lastIndex = index;
		colr = colg = colb = 9;
		return 0;
	}
};

TEST(RendererParticles, ScriptGraphicsReplaceTheElementsRoutine)
{
	ParticleScene scene;
	scene.simulation->elements[TEST_ELEMENT].Graphics = &CountingGraphics;
	RecordingHook hook;
	hook.element = TEST_ELEMENT;
	// The renderer is given the address of a local, so the hook has to live until the last draw of
	// the test.
	scene.renderer->scriptGraphics = &hook;
	scene.Place(10, 10);
	int second = scene.Place(12, 10);
	callCount = 0;
	keepResult = 1;
	EXPECT_EQ(scene.DrawnAt(12, 10), 0x090909u);
	EXPECT_EQ(hook.calls, 2);
	// The last index is that of the second particle: slots are drawn in rising order and the hook
	// is told which particle it colours.
	EXPECT_EQ(hook.lastIndex, second);
	EXPECT_EQ(callCount, 0);
	EXPECT_EQ(scene.renderer->graphicsCache[TEST_ELEMENT].ready, 0);
	// An element without a script function keeps its own routine.
	hook.element = OTHER_TEST_ELEMENT;
	EXPECT_EQ(scene.DrawnAt(12, 10), PixelRgb(7, 0xA0, 0xF0));
	// One call serves both particles, because keepResult is 1 and the first call fills the entry
	// that the hook had left unready.
	EXPECT_EQ(callCount, 1);
}

// The properties are changed in this scene's simulation only, so the blur of a liquid can appear
// only if the routine looks them up there. The cache holds the mode as the routine gave it:
// PMODE_BLUR stays in the entry although RENDER_BASC would draw a flat pixel in its place.
TEST(RendererParticles, DefaultGraphicsReadTheRenderersSimulation)
{
	ParticleScene scene;
	scene.renderer->SetRenderModes({ RENDER_BASC });
	scene.simulation->elements[TEST_ELEMENT].Graphics = &Element::defaultGraphics;
	scene.simulation->elements[TEST_ELEMENT].Properties = TYPE_LIQUID;
	scene.Place(10, 10);
	scene.DrawnAt(0, 0);
	EXPECT_EQ(scene.renderer->graphicsCache[TEST_ELEMENT].pixelMode, PMODE_FLAT | PMODE_BLUR);
}

TEST(RendererParticles, BasicColourModeSkipsRoutinesAndFire)
{
	ParticleScene scene;
	// Fire and glow are switched on so that the single plain pixel expected below is due to the
	// colour mode and not to missing render flags.
	scene.renderer->SetRenderModes({ RENDER_BASC, RENDER_FIRE, RENDER_GLOW });
	scene.renderer->SetColourMode(COLOUR_BASC);
	scene.simulation->elements[TEST_ELEMENT].Graphics = &CountingGraphics;
	callCount = 0;
	keepResult = 1;
	scene.Place(10, 10);
	EXPECT_EQ(scene.DrawnAt(10, 10), COLOUR);
	EXPECT_EQ(scene.Changed(0).size(), 1u);
	EXPECT_EQ(callCount, 0);
	EXPECT_EQ(scene.renderer->graphicsCache[TEST_ELEMENT].ready, 0);

	// A cache entry filled earlier is read, but its mode and colour give way; no fire reaches the planes.
	scene.renderer->graphicsCache[TEST_ELEMENT] = { 1, PMODE_GLOW | FIRE_ADD, 255, 1, 2, 3, 255, 200, 100, 50 };
	EXPECT_EQ(scene.DrawnAt(10, 10), COLOUR);
	EXPECT_EQ(scene.Changed(0).size(), 1u);
	// Cell [2][2] of the fire planes covers the pixel (10, 10). The entry's fire alpha of 255 and
	// red of 200 would leave a value here if fire were still added.
	EXPECT_EQ(scene.renderer->fireRed[2][2], 0);
}

// Cached channels may lie outside 0 to 255 and are cut only when drawn: 300 becomes 255 and −5
// becomes 0. With another element highlighted the colour is divided by ten first and clamped
// afterwards, so 300 gives 30 and 2550 gives 255. Clamping first would give 25 for both.
TEST(RendererParticles, KeptValuesAreClampedToBytes)
{
	for (int highlight : { 0, OTHER_TEST_ELEMENT })
	{
		ParticleScene scene;
		scene.renderer->highlightElement = highlight;
		scene.renderer->graphicsCache[TEST_ELEMENT] = { 1, PMODE_FLAT, 255, 300, -5, 2550, 0, 0, 0, 0 };
		scene.Place(10, 10);
		EXPECT_EQ(scene.DrawnAt(10, 10), highlight ? PixelRgb(30, 0, 255) : PixelRgb(255, 0, 255));
	}
}

TEST(RendererParticles, HeatColourMode)
{
	ParticleScene scene;
	scene.renderer->SetRenderModes({ RENDER_BASC });
	scene.renderer->SetColourMode(COLOUR_HEAT);
	int i = scene.Place(10, 10);
	scene.Part(i).temp = 4608.0f;
	EXPECT_EQ(scene.DrawnAt(10, 10), PixelRgb(255, 182, 0));
	EXPECT_EQ(scene.Changed(0).size(), 1u) << "added-and-blended particles become flat pixels";
}

// Life 4 is the last value used directly; its root 2 would give sin(0.8) and a grey of 199 instead
// of 227. Life −7 takes the direct branch too, so no root of a negative number is formed. Life 30
// has the root 5.47, which is cut to 5.
TEST(RendererParticles, LifeGradientColourMode)
{
	// (int)(sin(v · 0.4) · 100 + 128), v = life up to 4, else (int)sqrt(life).
	const struct
	{
		int life;
		int grey;
	} cases[] = {
		{ 4, 227 },    // sin(1.6) = 0.99957
		{ 100, 52 },   // v = 10: sin(4.0) = −0.75680
		{ 30, 218 },   // v = 5: sin(2.0) = 0.90930
		{ 0, 128 },
		{ -7, 94 },    // sin(−2.8) = −0.33499
	};
	for (const auto &entry : cases)
	{
		ParticleScene scene;
		scene.renderer->SetColourMode(COLOUR_LIFE);
		int i = scene.Place(10, 10);
		scene.Part(i).life = entry.life;
		EXPECT_EQ(scene.DrawnAt(10, 10), PixelRgb(entry.grey, entry.grey, entry.grey)) << entry.life;
	}
}

// The mixing weight k is the decoration's alpha plus one, but alpha 0 has to leave the colour
// alone: a mix at k = 1 would turn red 80 into (80 · 255 + 16) >> 8 = 79. With black decorations
// only, alpha 0xFA passes and 0xF9 does not. Darkness is judged by channel, not by sum, since 3,
// 3, 3 passes while 6, 0, 0 fails.
TEST(RendererParticles, Decorations)
{
	constexpr uint32_t DECORATION = 0x102030;
	const struct
	{
		uint32_t dcolour;
		bool blackOnly;
		int decorationsShown;
		uint32_t expected;
	} cases[] = {
		{ 0xFF000000 | DECORATION, false, 1, DECORATION },   // k = 256 replaces the colour exactly
		{ 0x00000000 | DECORATION, false, 1, COLOUR },
		{ 0x7F000000 | DECORATION, false, 1, 0x306090 },     // k = 128: the mean
		{ 0xFF000000 | DECORATION, false, 0, COLOUR },
		{ 0xFA030303, true, 1, 0x000000 },                   // opaque and dark enough: pure black
		{ 0xF9030303, true, 1, COLOUR },
		{ 0xFF060000, true, 1, COLOUR },
		{ 0xFF000000 | DECORATION, true, 1, COLOUR },
	};
	for (const auto &entry : cases)
	{
		ParticleScene scene;
		scene.renderer->blackDecorationsOnly = entry.blackOnly;
		scene.renderer->decorationsShown = entry.decorationsShown;
		int i = scene.Place(10, 10);
		scene.Part(i).dcolour = entry.dcolour;
		EXPECT_EQ(scene.DrawnAt(10, 10), entry.expected) << std::hex << entry.dcolour;
	}
}

TEST(RendererParticles, DecorationsAndPixelModeOptions)
{
	ParticleScene scene;
	scene.simulation->elements[TEST_ELEMENT].Graphics = &test::FixedMode<PMODE_FLAT | NO_DECO>;
	int i = scene.Place(10, 10);
	scene.Part(i).dcolour = 0xFF102030;
	EXPECT_EQ(scene.DrawnAt(10, 10), COLOUR);
	scene.renderer->SetColourMode(COLOUR_HEAT);
	scene.simulation->elements[TEST_ELEMENT].Graphics = nullptr;
	// Replacing the routine does not touch an entry that is already kept. Without this the old
	// NO_DECO could remain in force and hide whether the colour mode alone suppresses the
	// decoration.
	scene.renderer->graphicsCache[TEST_ELEMENT].ready = 0;
	EXPECT_EQ(scene.DrawnAt(10, 10), Renderer::HeatColour(295.15f)) << "colour modes draw no decoration";

	// A gas mixes its decoration into its fire colour (DECO_FIRE) and feeds the planes at alpha 125 / 2.
	for (uint32_t dcolour : { 0xFF102030u, 0u })
	{
		ParticleScene gas;
		// The scene's constructor leaves flat pixels only, and a gas would then put nothing into
		// the fire planes.
		gas.renderer->ResetModes();
		gas.simulation->elements[TEST_ELEMENT].Properties = TYPE_GAS;
		gas.simulation->elements[TEST_ELEMENT].Graphics = &Element::defaultGraphics;
		gas.Part(gas.Place(10, 10)).dcolour = dcolour;
		gas.DrawnAt(0, 0);
		EXPECT_TRUE(gas.Changed(0).empty()) << "a gas draws no pixel of its own";
		// Undecorated, the fire colour is half the element's: red 40, stored as (62 · 40) >> 8 =
		// 9. The opaque decoration replaces it with red 16, stored as (62 · 16) >> 8 = 3.
		int fireRed = dcolour ? 0x10 : 0x50 / 2;
		EXPECT_EQ(gas.renderer->fireRed[2][2], (62 * fireRed) >> 8);
	}
}

// Matching particles turn pure red and the others fall to a tenth of their colour, so 0x6464C8
// (100, 100, 200) becomes (10, 10, 20). The value 0 switches highlighting off. The count belongs
// to one pass: it is back at 0 after the last draw instead of staying at 2.
TEST(RendererParticles, Highlight)
{
	ParticleScene scene;
	test::DefineElement(*scene.simulation, OTHER_TEST_ELEMENT, 0x6464C8, TYPE_SOLID, nullptr);
	scene.Place(10, 10);
	scene.Place(12, 10);
	scene.Place(14, 10, OTHER_TEST_ELEMENT);
	scene.Place(700, 10);
	scene.renderer->highlightElement = TEST_ELEMENT;
	EXPECT_EQ(scene.DrawnAt(10, 10), 0xFF0000u);
	EXPECT_EQ(scene.Pixel(12, 10), 0xFF0000u);
	EXPECT_EQ(scene.Pixel(14, 10), 0x0A0A14u);
	EXPECT_EQ(scene.renderer->highlightCount, 2) << "particles outside the field are not counted";
	scene.renderer->highlightElement = 0;
	EXPECT_EQ(scene.DrawnAt(14, 10), 0x6464C8u);
	EXPECT_EQ(scene.renderer->highlightCount, 0);
}

// The highlighted value carries the rule in the bits above PMAPBITS and the type below them. Both
// particles are PT_LIFE, so only a comparison with ctype tells them apart, and the one with rule 5
// is dimmed from 255 to 25.
TEST(RendererParticles, HighlightOfALifeRule)
{
	ParticleScene scene;
	test::DefineElement(*scene.simulation, PT_LIFE, 0xFFFFFF, TYPE_SOLID, nullptr);
	scene.Part(scene.Place(10, 10, PT_LIFE)).ctype = 3;
	scene.Part(scene.Place(12, 10, PT_LIFE)).ctype = 5;
	scene.renderer->highlightElement = PT_LIFE | (3 << PMAPBITS);
	EXPECT_EQ(scene.DrawnAt(10, 10), 0xFF0000u);
	EXPECT_EQ(scene.Pixel(12, 10), 0x191919u);
	EXPECT_EQ(scene.renderer->highlightCount, 1);
}

// The 201 K row marks the lower bound: at c = 1 red gains less than one and stays at 80, while
// green and blue lose one, so even the faintest glow differs from COLOUR. At 200 K, exactly 800
// below, the colour is untouched.
TEST(RendererParticles, HeatGlow)
{
	// HighTemperature 1000 K: g = 3.1415 / 1800; the phase c is 800 above it, (int)(800 + T − H) below.
	const struct
	{
		float temperature;
		uint32_t expected;
	} cases[] = {
		{ 1100.0f, PixelRgb(255, 157, 237) },   // c = 800; red 80 + 222.6 clamped
		{ 500.0f, PixelRgb(192, 136, 181) },    // c = 300
		{ 201.0f, PixelRgb(80, 159, 239) },     // c = 1
		{ 200.0f, COLOUR },                     // not above H − 800
	};
	for (const auto &entry : cases)
	{
		ParticleScene scene;
		scene.simulation->elements[TEST_ELEMENT].Properties = TYPE_SOLID | PROP_HOT_GLOW;
		scene.simulation->elements[TEST_ELEMENT].HighTemperature = 1000.0f;
		int i = scene.Place(10, 10);
		scene.Part(i).temp = entry.temperature;
		EXPECT_EQ(scene.DrawnAt(10, 10), entry.expected) << entry.temperature;
		// The entry is shared by the element's particles while the glow follows each particle's
		// own temperature, so the cached colour must stay the plain one.
		EXPECT_EQ(PixelRgb(scene.renderer->graphicsCache[TEST_ELEMENT].colr,
					  scene.renderer->graphicsCache[TEST_ELEMENT].colg, scene.renderer->graphicsCache[TEST_ELEMENT].colb),
			COLOUR)
			<< "the glow is not cached";
	}
}

// The offset is added to the channel before the sum is cut to an integer: 80 − 15.96 = 64.04 gives
// 64, where cutting the offset first would give 65. At 40 degrees on this scale the sine is 0, and
// below it the offset turns negative.
TEST(RendererParticles, HeatGradientColourMode)
{
	const struct
	{
		float temperature;
		uint32_t expected;
	} cases[] = {
		{ 295.15f, PixelRgb(0x52, 0xA2, 0xF2) },   // sin(255 · 0.05) · 16 = 2.92
		{ 40.0f, COLOUR },
		{ 10.0f, PixelRgb(64, 144, 224) },         // sin(−30 · 0.05) · 16 = −15.96
	};
	for (const auto &entry : cases)
	{
		ParticleScene scene;
		scene.renderer->SetColourMode(COLOUR_GRAD);
		int i = scene.Place(10, 10);
		scene.Part(i).temp = entry.temperature;
		EXPECT_EQ(scene.DrawnAt(10, 10), entry.expected) << entry.temperature;
	}
}

// Both pixel modes are set, so the particle is written twice in one pass: first opaque, then
// blended at alpha 100.
int HalfAlpha(Renderer *, Particle *, int, int, int &pixelMode, int &cola, int &, int &, int &, int &, int &,
	int &, int &)
{
	pixelMode = PMODE_FLAT | PMODE_BLEND;
	cola = 100;
	return 1;
}

TEST(RendererParticles, FlatThenBlendedOverItself)
{
	ParticleScene scene;
	scene.renderer->SetRenderModes({ RENDER_BASC });
	scene.simulation->elements[TEST_ELEMENT].Graphics = &HalfAlpha;
	scene.Place(10, 10);
	// (c · 100 + c · 155) >> 8 for each channel.
	EXPECT_EQ(scene.DrawnAt(10, 10), PixelRgb(79, 159, 239));
}

// The pixels of a glow around (x, y): the axes up to 5 away and the quadrants up to |dx| + |dy| = 7.
test::PixelSet GlowPixels(int x, int y)
{
	test::PixelSet pixels{ { x, y } };
	for (int j = 1; j <= 5; ++j)
	{
		pixels.insert({ { x + j, y }, { x - j, y }, { x, y + j }, { x, y - j } });
		// Both limits are needed: j = 1 and 2 stop at k = 5, while j = 5 stops at k = 2. That
		// makes 19 offsets in a quadrant and 1 + 20 + 4 · 19 = 97 pixels in the glow.
		for (int k = 1; k <= 5 && j + k <= 7; ++k)
		{
			pixels.insert({ { x + j, y + k }, { x - j, y + k }, { x + j, y - k }, { x - j, y - k } });
		}
	}
	return pixels;
}

test::PixelSet DiamondPixels(int x, int y, int reach)
{
	test::PixelSet pixels;
	for (int dx = -reach; dx <= reach; ++dx)
	{
		for (int dy = -reach; dy <= reach; ++dy)
		{
			// The distance is counted in steps along the axes, so a reach of 3 gives 25 pixels.
			if (std::abs(dx) + std::abs(dy) <= reach)
			{
				pixels.insert({ x + dx, y + dy });
			}
		}
	}
	return pixels;
}

test::PixelSet SquarePixels(int x, int y)
{
	test::PixelSet pixels;
	for (int dx = -1; dx <= 1; ++dx)
	{
		for (int dy = -1; dy <= 1; ++dy)
		{
			pixels.insert({ x + dx, y + dy });
		}
	}
	return pixels;
}

// A mode that the render flags do not allow is traded for a simpler one, step by step. FIRE_ADD
// under RENDER_GLOW stops at the glow, under RENDER_BASC it goes on to a single pixel. Under
// RENDER_EFFE neither the glow nor its blended substitute is allowed, so nothing is drawn.
TEST(RendererParticles, RenderFlagsDecideThePixelMode)
{
	const struct
	{
		GraphicsCallback graphics;
		std::vector<uint32_t> renderModes;
		test::PixelSet pixels;
	} cases[] = {
		// Fire falls back to glow, then glow to a blended pixel (exact at alpha 255).
		{ &test::FixedMode<FIRE_ADD>, { RENDER_BASC }, { { 10, 10 } } },
		// Fire blend falls back to blur, then blur to a flat pixel.
		{ &test::FixedMode<FIRE_BLEND>, { RENDER_BASC }, { { 10, 10 } } },
		{ &test::FixedMode<PMODE_BLUR>, { RENDER_BLUR }, DiamondPixels(10, 10, 3) },
		{ &test::FixedMode<PMODE_GLOW>, { RENDER_GLOW }, GlowPixels(10, 10) },
		{ &test::FixedMode<FIRE_ADD>, { RENDER_GLOW }, GlowPixels(10, 10) },
		// Blob rendering turns every particle into a blob.
		{ &test::FixedMode<PMODE_FLAT>, { RENDER_BLOB }, SquarePixels(10, 10) },
		{ &test::FixedMode<PMODE_GLOW>, { RENDER_EFFE }, {} },
	};
	for (const auto &entry : cases)
	{
		ParticleScene scene;
		scene.renderer->SetRenderModes(entry.renderModes);
		scene.simulation->elements[TEST_ELEMENT].Graphics = entry.graphics;
		scene.Place(10, 10);
		scene.DrawnAt(0, 0);
		EXPECT_EQ(scene.Changed(0), entry.pixels) << std::hex << entry.renderModes[0];
		// Where the fallback ends in one pixel, its colour must also be exact; a blend at less
		// than full alpha would pass the set comparison but not this.
		if (entry.pixels.size() == 1)
		{
			EXPECT_EQ(scene.Pixel(10, 10), COLOUR);
		}
	}
}

// Overlapping strokes are blended one after another, and each result is cut to an integer before
// the next. For the blur at (0, −1), 240 at alpha 30 gives 28, and then (240 · 20 + 28 · 235) >> 8
// = 44. The glow at (1, 0) adds 90 at alpha 96 and then 4 at alpha 5, which makes 94.
TEST(RendererParticles, BlobBlurAndGlowValues)
{
	const struct
	{
		int mode;
		int dx, dy;
		int blue;   // of the colour's blue 240 on black
	} cases[] = {
		{ PMODE_BLOB, 0, 0, 240 },
		{ PMODE_BLOB, 1, 0, (240 * 223) >> 8 },
		{ PMODE_BLOB, -1, 1, (240 * 112) >> 8 },
		{ PMODE_BLUR, 0, 0, 28 },    // alpha 30
		{ PMODE_BLUR, 0, -1, 44 },   // 30, then 20
		{ PMODE_BLUR, 1, 1, 26 },    // 20, then 10
		{ PMODE_BLUR, -3, 0, 18 },   // 20
		{ PMODE_GLOW, 0, 0, 180 },   // added at 192
		{ PMODE_GLOW, 1, 0, 94 },    // 96, then the ring's 255 / 51
		{ PMODE_GLOW, 0, 3, 4 },
		{ PMODE_GLOW, 2, -5, 4 },
	};
	for (const auto &entry : cases)
	{
		ParticleScene scene;
		// The mode's own flag serves as the render mode, so the tested stroke is allowed and does
		// not fall back to another.
		scene.renderer->SetRenderModes({ uint32_t(entry.mode) });
		test::DefineElement(*scene.simulation, TEST_ELEMENT, 0x0000F0, TYPE_SOLID, nullptr);
		scene.Place(20, 20);
		// A ready entry sets mode and colour without a graphics routine. Red and green are 0, so
		// the whole pixel value equals its blue channel.
		scene.renderer->graphicsCache[TEST_ELEMENT] = { 1, entry.mode, 255, 0, 0, 240, 0, 0, 0, 0 };
		EXPECT_EQ(scene.DrawnAt(20 + entry.dx, 20 + entry.dy), uint32_t(entry.blue))
			<< entry.mode << " at " << entry.dx << ", " << entry.dy;
	}
}
}

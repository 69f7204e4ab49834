// The particle pass's drawing effects: sparks, flares, portal dots, soap links, debug lines, fire planes, grid.
#include "RendererTestSupport.h"

#include "common/GlobalRandom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using test::TEST_ELEMENT;

// 100 in each channel, which leaves room to see a pixel brightened as well as dimmed.
constexpr uint32_t GREY = 0x646464;

// One particle of TEST_ELEMENT drawn from a cache entry that fixes its mode and colours.
struct EffectScene : test::Scene
{
	int particle;

	// The cache entry is written after the element is defined and the particle placed. Its last
	// four values are the fire alpha and the fire colour, zero here so that only the mode under
	// test draws.
	EffectScene(int mode, uint32_t renderModes, float x = 20, float y = 20, uint32_t colour = 0xFFFFFF)
	{
		renderer->SetRenderModes({ renderModes });
		test::DefineElement(*simulation, TEST_ELEMENT, colour, TYPE_SOLID, nullptr);
		particle = test::PlaceParticle(*simulation, TEST_ELEMENT, x, y);
		renderer->graphicsCache[TEST_ELEMENT] = { 1, mode, 255, PixelRed(colour), PixelGreen(colour),
			PixelBlue(colour), 0, 0, 0, 0 };
		// The all-zero state draws 0 every time: no flicker.
		GlobalRandom = RandomGenerator(0, 0);
	}
	// Looks the particle up by index, so a test can change its fields between one Draw and the
	// next.
	Particle &Part()
	{
		return simulation->parts[particle];
	}
	// Runs the particle pass alone over a fresh background, so a scene can be drawn again after a
	// change.
	void Draw(uint32_t background)
	{
		Fill(background);
		renderer->RenderParticles();
	}
};

TEST(RendererEffects, SparkRays)
{
	EffectScene scene(PMODE_SPARK, RENDER_EFFE);
	scene.Part().life = 1;
	scene.Draw(GREY);
	// g = 4: the centre is added four times at alpha 4, then the rays at x = 1..5 get alphas 2, 1, 1, 0, 0.
	const int expected[] = { 112, 101, 100, 100, 99, 99, 100 };
	// The values fit (255 * alpha + 255 * old) >> 8: four additions at alpha 4 take 100 to 103,
	// 106, 109 and 112, alpha 2 gives 101 and alpha 1 gives 100. Alpha 0 still dims to 99, while x
	// = 6 lies past the ray and keeps 100.
	for (int x = 0; x < 7; ++x)
	{
		EXPECT_EQ(PixelRed(scene.Pixel(20 + x, 20)), expected[x]) << x;
		EXPECT_EQ(PixelGreen(scene.Pixel(20, 20 - x)), expected[x]) << x;
	}
	// Without life or flicker the strength is 0, and not even the dimming at alpha 0 may happen.
	scene.Part().life = 0;
	scene.Draw(GREY);
	EXPECT_TRUE(scene.Changed(GREY).empty());
}

TEST(RendererEffects, SparkFlickerComesFromTheRenderersGenerator)
{
	EffectScene scene(PMODE_SPARK, RENDER_EFFE);
	// Has to follow the scene's construction, which sets the generator to its all-zero state.
	GlobalRandom = RandomGenerator(12345, 678);
	RandomGenerator copy(12345, 678);
	int flicker = int(copy.Next32() % 20);
	scene.Draw(0);
	EXPECT_EQ(GlobalRandom, copy) << "one draw per spark";
	// Over black a strength of 1 adds (255 * 1) >> 8 = 0, so the spark shows only from a flicker
	// of 2 up.
	EXPECT_EQ(PixelRed(scene.Pixel(20, 20)) > 0, flicker >= 2);
}

TEST(RendererEffects, FlareAtRestOnlyDimsItsNinePixels)
{
	for (int mode : { PMODE_FLARE, PMODE_LFLARE })
	{
		EffectScene scene(mode, RENDER_EFFE);
		scene.Draw(GREY);
		test::PixelSet nine;
		for (int dx = -1; dx <= 1; ++dx)
		{
			for (int dy = -1; dy <= 1; ++dy)
			{
				nine.insert({ 20 + dx, 20 + dy });
			}
		}
		// At rest the flare blends at alpha 0: (255 * 100) >> 8 = 99, or 0x63. The exact set also
		// shows that no ray goes past the nine pixels.
		EXPECT_EQ(scene.Changed(GREY), nine);
		EXPECT_EQ(scene.Pixel(21, 21), 0x636363u);
	}
}

TEST(RendererEffects, MovingFlares)
{
	const struct
	{
		int mode;
		int x;
		int red;
	} cases[] = {
		// g = 17: centre blended at 68, sides 34 then the first ray; the rays decay by 0.8333 or 0.9901.
		{ PMODE_FLARE, 0, (255 * 68) >> 8 },
		{ PMODE_FLARE, 2, (255 * 14) >> 8 },
		{ PMODE_FLARE, 100, 0 },
		{ PMODE_LFLARE, 2, (255 * 16) >> 8 },
		{ PMODE_LFLARE, 100, (255 * 6) >> 8 },
	};
	for (const auto &entry : cases)
	{
		// Position 200 leaves room for the ray checked 100 pixels away. Over black a pixel holds
		// just what the flare put there: at x = 2 the ray has decayed once, from 17 to 14 or 16.
		EffectScene scene(entry.mode, RENDER_EFFE, 200, 200);
		scene.Part().vx = 1.0f;
		scene.Draw(0);
		EXPECT_EQ(PixelRed(scene.Pixel(200 + entry.x, 200)), entry.red) << entry.mode << " at " << entry.x;
	}
}

TEST(RendererEffects, PortalOrbitDots)
{
	const struct
	{
		int mode;
		float x;
		uint32_t life, ctype;
		int blockingType;
		int dotX, dotY;
		bool drawn;
	} cases[] = {
		// Distance byte 160 (10 pixels) at angle 0 in slot 0: a dot ten pixels right at alpha 95.
		{ EFFECT_GRAVIN, 20, 160, 0, 0, 30, 20, true },
		{ EFFECT_GRAVIN, 20, 160, 0, PT_PRTI, 30, 20, false },
		{ EFFECT_GRAVIN, 20, 160, 0, PT_PRTO, 30, 20, true },
		{ EFFECT_GRAVOUT, 20, 160, 0, PT_PRTO, 30, 20, false },
		// Slot 2: angle byte 128 (about 180 degrees) lands 9 pixels to the left; column 0 is not drawn.
		{ EFFECT_GRAVOUT, 10, 160 << 16, 128 << 16, 0, 1, 20, true },
		{ EFFECT_GRAVOUT, 9, 160 << 16, 128 << 16, 0, 0, 20, false },
	};
	for (const auto &entry : cases)
	{
		EffectScene scene(entry.mode, RENDER_EFFE, entry.x, 20);
		// The life and ctype fields each pack four bytes, one per slot: distance in sixteenths of
		// a pixel in life, angle in ctype. Slot 2 is therefore shifted by 16 bits.
		scene.Part().life = int(entry.life);
		scene.Part().ctype = int(entry.ctype);
		if (entry.blockingType)
		{
			// Only the map entry is made, with no particle behind it. EFFECT_GRAVIN leaves out
			// dots over PT_PRTI and EFFECT_GRAVOUT those over PT_PRTO; the other portal type does
			// not hide a dot.
			scene.simulation->pmap[entry.dotY][entry.dotX] = PmapEntry(5000, entry.blockingType);
		}
		scene.Draw(0);
		// Alpha 95 over black gives (255 * 95) >> 8 = 94, or 0x5E.
		EXPECT_EQ(scene.Pixel(entry.dotX, entry.dotY), entry.drawn ? 0x5E5E5Eu : 0u) << entry.dotX;
		// The three empty slots put their dots onto the particle itself.
		EXPECT_NE(scene.Pixel(int(entry.x), 20), 0u);
		EXPECT_EQ(scene.Changed(0).size(), entry.drawn ? 2u : 1u);
	}
}

TEST(RendererEffects, SoapLinks)
{
	// A link needs both low bits of ctype: 3 and 7 have them, 1 does not. The partner's index in
	// tmp must lie from 0 to below MAX_PARTICLES, and its position must be a number.
	const struct
	{
		int ctype;
		int tmp;
		float partnerX;
		bool linked;
	} cases[] = {
		{ 3, 1, 20, true },
		{ 7, 1, 20, true },
		{ 1, 1, 20, false },
		{ 3, -1, 20, false },
		{ 3, MAX_PARTICLES, 20, false },
		{ 3, 1, NAN, false },
	};
	for (const auto &entry : cases)
	{
		test::Scene scene;
		scene.renderer->SetRenderModes({ RENDER_BASC });
		test::DefineElement(*scene.simulation, PT_SOAP, 0x808080, TYPE_SOLID,
			&test::FixedMode<PMODE_FLAT | EFFECT_LINES>);
		int first = test::PlaceParticle(*scene.simulation, PT_SOAP, 10, 10);
		int second = test::PlaceParticle(*scene.simulation, PT_SOAP, entry.partnerX, 10);
		// The cases name the partner by index 1 in tmp, so the second particle has to land there.
		ASSERT_EQ(second, 1);
		scene.simulation->parts[first].ctype = entry.ctype;
		scene.simulation->parts[first].tmp = entry.tmp;
		scene.Fill(0);
		scene.renderer->RenderParticles();
		test::PixelSet expected{ { 10, 10 } };
		// A partner at NAN is not drawn itself, so its pixel is not expected either.
		if (!std::isnan(entry.partnerX))
		{
			expected.insert({ 20, 10 });
		}
		for (int x = 10; entry.linked && x <= 20; ++x)
		{
			expected.insert({ x, 10 });
		}
		EXPECT_EQ(scene.Changed(0), expected) << entry.ctype << " " << entry.tmp;
	}
}

TEST(RendererEffects, PortalChannelDebugLines)
{
	const struct
	{
		bool debugMode;
		bool persistent;
		int pointerX;
		bool drawn;
	} cases[] = {
		{ true, false, 30, true },
		{ false, false, 30, false },
		{ true, true, 30, false },
		{ true, false, 31, false },
	};
	for (const auto &entry : cases)
	{
		test::Scene scene;
		scene.renderer->SetRenderModes({ RENDER_EFFE });
		for (int t : { PT_PRTI, PT_PRTO })
		{
			test::DefineElement(*scene.simulation, t, 0xFFFFFF, TYPE_SOLID, &test::FixedMode<EFFECT_DBGLINES>);
		}
		test::PlaceParticle(*scene.simulation, PT_PRTI, 30, 30);
		test::PlaceParticle(*scene.simulation, PT_PRTO, 40, 30);
		// Channel (int)((T − 73.15) · 0.01 + 1): 3 for room temperature, 5 at 500 K.
		int other = test::PlaceParticle(*scene.simulation, PT_PRTO, 30, 50);
		scene.simulation->parts[other].temp = 500.0f;
		test::PlaceParticle(*scene.simulation, PT_PRTI, 50, 30);
		scene.renderer->debugMode = entry.debugMode;
		if (entry.persistent)
		{
			scene.renderer->SetDisplayModes({ DISPLAY_PERS });
		}
		scene.renderer->pointerX = entry.pointerX;
		scene.renderer->pointerY = 30;
		scene.Fill(0);
		scene.renderer->RenderParticles();
		// Of the four portals only the pair at (30, 30) and (40, 30) is joined. The hot one at
		// (30, 50) is on another channel, and the one at (50, 30) is of the same type as the
		// portal under the pointer.
		test::PixelSet expected;
		for (int x = 30; entry.drawn && x <= 40; ++x)
		{
			expected.insert({ x, 30 });
		}
		EXPECT_EQ(scene.Changed(0), expected) << entry.debugMode << entry.persistent << entry.pointerX;
	}
}

TEST(RendererEffects, FirePlanes)
{
	// The red plane starts at 10, the green one at 0; the fire colour is (fire, fire, 0).
	const struct
	{
		int mode;
		int firea;
		int fire;
		int red, green;
	} cases[] = {
		{ FIRE_BLEND | FIRE_ADD, 1, 255, 9, 0 },   // firea 0: blended at alpha 0, and nothing more
		{ FIRE_ADD, 8, 255, 10, 0 },               // firea 1: (255 · 1) >> 8 adds 0
		{ FIRE_ADD, 255, 255, 40, 30 },            // firea 31
		{ FIRE_FAINT, 255, 255, 70, 62 },          // firea 63
		{ FIRE_BLEND | FIRE_ADD | FIRE_FAINT, 255, 200, 114, 109 },
		{ FIRE_BLEND, 0, 255, 10, 0 },
	};
	for (const auto &entry : cases)
	{
		// Pixel (41, 42) falls in cell (10, 10), whose planes are read straight after the particle
		// pass, before RenderFire could cool them.
		EffectScene scene(entry.mode, RENDER_FIRE | RENDER_FAINT, 41, 42);
		scene.renderer->graphicsCache[TEST_ELEMENT] = { 1, entry.mode, 255, 0, 0, 0, entry.firea, entry.fire,
			entry.fire, 0 };
		scene.renderer->fireRed[10][10] = 10;
		scene.Draw(0);
		// In the row with three modes the strength shrinks from step to step: 255 / 2 = 127, then
		// 127 / 8 = 15, then 15 / 4 = 3. Red goes from 10 to 104 by blending, to 115 by adding (15
		// * 200) >> 8 = 11, and to 114 when the sum is blended with itself.
		EXPECT_EQ(scene.renderer->fireRed[10][10], entry.red) << entry.mode << " " << entry.firea;
		EXPECT_EQ(scene.renderer->fireGreen[10][10], entry.green) << entry.mode << " " << entry.firea;
	}
}

TEST(RendererEffects, Grid)
{
	// Lines lie 4 * gridSize pixels apart, so x = 4 is on the grid at size 1 but not at size 2,
	// and size 0 draws none. Column 612 is just past the field.
	const struct
	{
		int gridSize;
		int x, y;
		bool dimmed;
	} cases[] = {
		{ 1, 0, 0, true }, { 1, 1, 1, false }, { 1, 4, 1, true }, { 1, 1, 4, true }, { 1, 611, 0, true },
		{ 1, 612, 0, false }, { 1, 383, 380, true }, { 2, 4, 1, false }, { 2, 8, 1, true }, { 0, 0, 0, false },
	};
	for (const auto &entry : cases)
	{
		test::Scene scene;
		scene.renderer->gridSize = entry.gridSize;
		scene.Fill(0);
		scene.renderer->RenderParticles();
		// Blended once with (100, 100, 100) at alpha 80, also where a row and a column cross.
		EXPECT_EQ(scene.Pixel(entry.x, entry.y), entry.dimmed ? 0x1F1F1Fu : 0u) << entry.x << ", " << entry.y;
	}
	// The particle sits where two grid lines cross; its flat colour must come out with no grid
	// mixed in.
	EffectScene particle(PMODE_FLAT, RENDER_BASC, 4, 4, 0x123456);
	particle.renderer->gridSize = 1;
	particle.Draw(0);
	EXPECT_EQ(particle.Pixel(4, 4), 0x123456u) << "the grid lies under the particles";
}
}

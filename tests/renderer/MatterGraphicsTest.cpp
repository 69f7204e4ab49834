// The looks of the matter elements: each graphics routine called as the renderer calls it, with the element colour
// and the preset outputs, against the values its definition gives.
#include <thread>

#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "common/RandomGenerator.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/BRCK.h"
#include "simulation/elements/CLST.h"
#include "simulation/elements/DEUT.h"
#include "simulation/elements/GEL.h"
#include "simulation/elements/GLOW.h"
#include "simulation/elements/GOLD.h"
#include "simulation/elements/LAVA.h"
#include "simulation/elements/PLNT.h"
#include "simulation/elements/PLSM.h"

namespace
{
// What a graphics routine hands back: the result and the nine outputs.
struct Look
{
	int result, pixelMode, cola, colr, colg, colb, firea, firer, fireg, fireb;
};

// Calls the element's graphics routine for particle as the renderer does: outputs preset to a flat pixel of the
// element colour at full alpha and no fire.
Look Draw(Renderer* renderer, int element, const Particle& particle)
{
	// The table supplies both the colour to unpack and the routine to call, so a test also covers
	// the link between an element and its routine.
	const Element& record = GetElementTable()[element];
	Look look = { 0, PMODE_FLAT, 255, int(record.Colour >> 16 & 0xFF), int(record.Colour >> 8 & 0xFF),
		int(record.Colour & 0xFF), 0, 0, 0, 0 };
	// The routine takes a pointer to a particle it may write to, so it gets a copy; the type is
	// stamped here because With leaves it at 0.
	Particle copy = particle;
	copy.type = element;
	look.result = record.Graphics(renderer, &copy, 100, 100, look.pixelMode, look.cola, look.colr, look.colg,
		look.colb, look.firea, look.firer, look.fireg, look.fireb);
	return look;
}

// The temperature defaults to 295.15 K, at which the plant below shows its plain colour, so a test
// names a temperature only when heat matters.
Particle With(int life, int tmp, float temp = 295.15f, int ctype = 0, int tmp2 = 0)
{
	Particle particle = {};
	particle.life = life;
	particle.tmp = tmp;
	particle.temp = temp;
	particle.ctype = ctype;
	particle.tmp2 = tmp2;
	return particle;
}

// Compares unclamped channels, so expected values may lie below 0 or above 255. It also requires a
// result of 0, so a look that is kept per element cannot be checked through it.
void ExpectColour(const Look& look, int r, int g, int b)
{
	EXPECT_EQ(look.colr, r);
	EXPECT_EQ(look.colg, g);
	EXPECT_EQ(look.colb, b);
	EXPECT_EQ(look.result, 0) << "these looks depend on the particle and are never kept";
}

// Only a tmp of exactly 1 lights the brick; 2 is tried to show that being nonzero is not enough.
// The fire takes the brightened colour, blue 0x80 + 100 included.
TEST(MatterGraphics, BrickGlowsBlueOnlyWhileAPipeHoldsIt)
{
	for (int tmp : { 0, 2 })
	{
		Look plain = Draw(nullptr, PT_BRCK, With(0, tmp));
		ExpectColour(plain, 0x80, 0x80, 0x80);
		EXPECT_EQ(plain.pixelMode, PMODE_FLAT);
		EXPECT_EQ(plain.firea, 0);
	}
	Look held = Draw(nullptr, PT_BRCK, With(0, 1));
	ExpectColour(held, 0x80, 0x80, 0x80 + 100);
	EXPECT_EQ(held.pixelMode, PMODE_FLAT | FIRE_ADD);
	EXPECT_EQ(held.firea, 40);
	EXPECT_EQ(held.firer, 0x80);
	EXPECT_EQ(held.fireg, 0x80);
	EXPECT_EQ(held.fireb, 0x80 + 100);
}

// Each channel moves by (tmp - 5) · 16, so tmp 5 is the plain colour, 0 gives -80 and 6 gives +16.
TEST(MatterGraphics, ClayIsShadedBySixteenPerStepOfItsShade)
{
	ExpectColour(Draw(nullptr, PT_CLST, With(0, 5)), 0xE4, 0xA4, 0xA4);
	ExpectColour(Draw(nullptr, PT_CLST, With(0, 0)), 0xE4 - 80, 0xA4 - 80, 0xA4 - 80);
	ExpectColour(Draw(nullptr, PT_CLST, With(0, 6)), 0xE4 + 16, 0xA4 + 16, 0xA4 + 16);
	// 16 · 2000000000 does not fit an int, and a wrapped product could land on either side of the
	// range. The test therefore asks only that a huge tmp ends up bright and a hugely negative one
	// dark.
	Look bright = Draw(nullptr, PT_CLST, With(0, 2000000000));
	EXPECT_GT(bright.colb, 255) << "a shade from a save stays out of range without overflowing";
	Look dark = Draw(nullptr, PT_CLST, With(0, -2000000000));
	EXPECT_LT(dark.colr, 0);
}

// The values fit 224 + 2 · life, 80 + life and 16 + life / 2, capped at 255, 192 and 128. Life 10
// gives 244, 90 and 21, while life 300 reaches all three caps.
TEST(MatterGraphics, LavaFadesFromItsBrightestToTheElementColour)
{
	Look hot = Draw(nullptr, PT_LAVA, With(300, 0));
	ExpectColour(hot, 255, 192, 128);
	EXPECT_EQ(hot.firea, 40);
	EXPECT_EQ(hot.firer, 255);
	EXPECT_EQ(hot.fireg, 192);
	EXPECT_EQ(hot.fireb, 128);
	EXPECT_EQ(hot.pixelMode, PMODE_FLAT | PMODE_BLUR | FIRE_ADD);
	Look cold = Draw(nullptr, PT_LAVA, With(0, 0));
	ExpectColour(cold, 224, 80, 16);
	EXPECT_EQ(cold.firea, 40);
	ExpectColour(Draw(nullptr, PT_LAVA, With(10, 0)), 244, 90, 21);
}

// The hotter of temp and tmp2 counts. At 400 the changes fit (400 - 300) / 5 = 20 for red and blue
// and (400 - 300) / 2 = 50 for green; at 1000 they stop at 58, 102 and 70. In the cold, green and
// blue rise and red stays.
TEST(MatterGraphics, PlantShowsItsHottestMomentAndTurnsBluishWhenCold)
{
	ExpectColour(Draw(nullptr, PT_PLNT, With(0, 0, 295.15f)), 0x0C, 0xAC, 0x00);
	ExpectColour(Draw(nullptr, PT_PLNT, With(0, 0, 295.15f, 0, 400)), 0x0C + 20, 0xAC - 50, 0x00 + 20);
	ExpectColour(Draw(nullptr, PT_PLNT, With(0, 0, 1000.0f)), 0x0C + 58, 0xAC - 102, 0x00 + 70);
	ExpectColour(Draw(nullptr, PT_PLNT, With(0, 0, 200.0f)), 0x0C, 0xAC + 18, 0x00 + 48);
}

TEST(MatterGraphics, PlasmaTakesTheRenderersPlasmaColourOfItsLife)
{
	test::Scene scene;
	const auto& table = scene.renderer->plasmaTable;
	for (int life : { -5, 0, 60, 199, 200, 500 })
	{
		SCOPED_TRACE(life);
		int offset = std::min(std::max(life, 0), 200) * 3;
		// The table is read in steps of three, and 597 is the start of the last triple used. Life
		// 200 would give offset 600, so it shares the colour of 199, as does 500.
		offset = std::min(offset, 597);
		Look look = Draw(scene.renderer.get(), PT_PLSM, With(life, 0));
		ExpectColour(look, table[offset], table[offset + 1], table[offset + 2]);
		EXPECT_EQ(look.firea, 255);
		EXPECT_EQ(look.firer, table[offset]);
		EXPECT_EQ(look.fireg, table[offset + 1]);
		EXPECT_EQ(look.fireb, table[offset + 2]);
		EXPECT_EQ(look.pixelMode, 0x10088);
	}
}

// Below 240 the channels gain life, 2 · life and 3 · life: 100 adds 100, 200 and 300. At 300 each
// gains a flat 255 instead, and glow and fire replace the blur. 239 pins the last value on the
// lower side, and a negative life adds nothing.
TEST(MatterGraphics, HeavyWaterBrightensWithTheMatterItHoldsAndGlowsAbove239)
{
	Look glowing = Draw(nullptr, PT_DEUT, With(300, 0));
	ExpectColour(glowing, 0x00 + 255, 0x15 + 255, 0x3F + 255);
	EXPECT_EQ(glowing.firea, 60);
	EXPECT_EQ(glowing.firer, 255);
	EXPECT_EQ(glowing.fireg, 0x15 + 255);
	EXPECT_EQ(glowing.fireb, 0x3F + 255);
	EXPECT_EQ(glowing.pixelMode, PMODE_FLAT | PMODE_GLOW | FIRE_ADD);
	Look holding = Draw(nullptr, PT_DEUT, With(100, 0));
	ExpectColour(holding, 100, 0x15 + 200, 0x3F + 300);
	EXPECT_EQ(holding.pixelMode, PMODE_FLAT | PMODE_BLUR);
	ExpectColour(Draw(nullptr, PT_DEUT, With(239, 0)), 239, 0x15 + 478, 0x3F + 717);
	ExpectColour(Draw(nullptr, PT_DEUT, With(-4, 0)), 0x00, 0x15, 0x3F);
}

// Between dry and full the colour runs in a straight line. The changes over 100 steps are -185,
// -115 and +173; at 50 they are half of that with the fraction dropped: -92, -57 and +86.
TEST(MatterGraphics, GelRunsFromOrangeWhenDryToBlueWhenFull)
{
	Look dry = Draw(nullptr, PT_GEL, With(0, 0));
	ExpectColour(dry, 255, 186, 0);
	EXPECT_EQ(dry.pixelMode, PMODE_FLAT | PMODE_BLUR);
	ExpectColour(Draw(nullptr, PT_GEL, With(0, 100)), 70, 71, 173);
	ExpectColour(Draw(nullptr, PT_GEL, With(0, 50)), 255 - 92, 186 - 57, 86);
}

// Red follows temp, green ctype and blue tmp. In the middling case red is 357.13 - 243.13 = 114,
// green 64 + 40 = 104 and blue 64 + 60 = 124. The fire channels fit the same amounts without the
// 64, divided by 50: 50 gives 1, 40 gives 0 and 60 gives 1. The stirred case shows the caps, at
// 255 for colour and 2 for fire.
TEST(MatterGraphics, GlowFollowsItsHeatPressureAndSpeed)
{
	Look calm = Draw(nullptr, PT_GLOW, With(0, 0, 243.13f, 0));
	ExpectColour(calm, 0, 64, 64);
	EXPECT_EQ(calm.firer, 0);
	EXPECT_EQ(calm.fireg, 0);
	EXPECT_EQ(calm.fireb, 0);
	EXPECT_EQ(calm.firea, 0) << "fire alpha keeps its preset";
	EXPECT_EQ(calm.pixelMode, PMODE_FLAT | FIRE_ADD);
	Look stirred = Draw(nullptr, PT_GLOW, With(0, 300, 600.0f, 100));
	ExpectColour(stirred, 255, 164, 255);
	EXPECT_EQ(stirred.firer, 2);
	EXPECT_EQ(stirred.fireg, 2);
	EXPECT_EQ(stirred.fireb, 2);
	Look middling = Draw(nullptr, PT_GLOW, With(0, 60, 357.13f, 40));
	ExpectColour(middling, 114, 104, 124);
	EXPECT_EQ(middling.firer, 1);
	EXPECT_EQ(middling.fireg, 0);
	EXPECT_EQ(middling.fireb, 1);
}

TEST(MatterGraphics, GoldIsShadedAnewEachTimeFromTheCallingThreadsGenerator)
{
	RandomGenerator::Instance().Seed(77);
	// The copy has to be taken after seeding and before drawing; it then yields the same number
	// that the routine is about to draw.
	RandomGenerator replay = RandomGenerator::Instance();
	Look look = Draw(nullptr, PT_GOLD, With(0, 0));
	int r = replay();
	// One draw shades all three channels, each from different low bits, by -5 to +4 for a
	// nonnegative draw. The comparison that follows fails if the routine draws a second number.
	ExpectColour(look, 0xDC + r % 10 - 5, 0xAD + (r >> 4) % 10 - 5, 0x2C + (r >> 8) % 10 - 5);
	EXPECT_EQ(RandomGenerator::Instance(), replay);

	std::thread thumbnail([] { Draw(nullptr, PT_GOLD, With(0, 0)); });
	// Joining first makes sure the other thread has finished drawing before this thread's
	// generator is compared.
	thumbnail.join();
	EXPECT_EQ(RandomGenerator::Instance(), replay) << "a thumbnail thread draws from its own generator";
}
}

// Tests of the graphics callbacks of the destructive bomb, the damage bomb, embers and electrons, called with a
// renderer as the particle pass calls them.
#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/DEST.h"
#include "simulation/elements/DMG.h"
#include "simulation/elements/ELEC.h"
#include "simulation/elements/EMBR.h"

namespace
{
// Calls the graphics callbacks directly and compares the outputs they change with worked-out
// values. Look holds the outputs at their presets, Ember builds the particle, and Draw hands both
// to the callback, which writes its result back into the Look. Each call therefore needs a new
// Look, or flags and colours from an earlier call would stay in it. The scene is shared by the
// rows of a test, so its renderer settings last until they are set again.
constexpr uint32_t EMBER_COLOUR = 0xFFF288;

// The outputs as the renderer presets them for an element colour.
struct Look
{
	int pixelMode = PMODE_FLAT;
	int cola = 255;
	int colr, colg, colb;
	int firea = 0, firer = 0, fireg = 0, fireb = 0;

	explicit Look(uint32_t colour) : colr(int(colour >> 16) & 0xFF), colg(int(colour >> 8) & 0xFF), colb(int(colour) & 0xFF)
	{
	}
};

int Draw(GraphicsCallback graphics, Renderer* renderer, Particle& particle, Look& look)
{
	return graphics(renderer, &particle, 100, 100, look.pixelMode, look.cola, look.colr, look.colg, look.colb,
		look.firea, look.firer, look.fireg, look.fireb);
}

// The default dcolour has a zero top byte, which keeps decoration out of the tests that don't pass
// one.
Particle Ember(int life, int tmp, int ctype, uint32_t dcolour = 0)
{
	Particle particle{};
	particle.type = PT_EMBR;
	particle.life = life;
	particle.tmp = tmp;
	particle.ctype = ctype;
	particle.dcolour = dcolour;
	return particle;
}

TEST(BombGraphics, DestFlaresOnceItsTimerRunsAndDmgAlwaysFlares)
{
	test::Scene scene;
	Particle bomb{};
	bomb.type = PT_DEST;
	Look idle(0xFF3311);
	EXPECT_EQ(Draw(&Element_DEST::graphics, scene.renderer.get(), bomb, idle), 0);
	EXPECT_EQ(idle.pixelMode, PMODE_FLAT | PMODE_SPARK);
	// The same bomb is drawn again with only its life changed: PMODE_SPARK at 0 gives way to
	// PMODE_LFLARE at 12.
	bomb.life = 12;
	Look timed(0xFF3311);
	EXPECT_EQ(Draw(&Element_DEST::graphics, scene.renderer.get(), bomb, timed), 0);
	EXPECT_EQ(timed.pixelMode, PMODE_FLAT | PMODE_LFLARE);
	EXPECT_EQ(timed.colr, 0xFF);

	Particle damage{};
	damage.type = PT_DMG;
	Look flare(0x88FF88);
	EXPECT_EQ(Draw(&Element_DMG::graphics, scene.renderer.get(), damage, flare), 1);
	EXPECT_EQ(flare.pixelMode, PMODE_FLAT | PMODE_FLARE);
}

TEST(ElectronGraphics, AddsAFireGlowOfItsOwnColour)
{
	test::Scene scene;
	Particle electron{};
	electron.type = PT_ELEC;
	Look look(0xDFEFFF);
	EXPECT_EQ(Draw(&Element_ELEC::graphics, scene.renderer.get(), electron, look), 0);
	EXPECT_EQ(look.pixelMode, PMODE_FLAT | FIRE_ADD);
	EXPECT_EQ(look.firea, 70);
	EXPECT_EQ(look.firer, 0xDF);
	EXPECT_EQ(look.fireg, 0xEF);
	EXPECT_EQ(look.fireb, 0xFF);
}

TEST(EmberGraphics, ColourComesFromCtypeRaisedToSixtyOrWhiteForALookOtherThanTheSpark)
{
	test::Scene scene;
	struct Case
	{
		int tmp, ctype, red, green, blue;
	};
	// The top byte of ctype is ignored, and a largest channel below 60 is scaled up to 60 with the
	// others in proportion: 0x7F0A0014 holds 10, 0, 20, so times 3 gives 30, 0, 60. 0x123456
	// already reaches 86 and stays. Without colour bits, tmp 0 keeps the element colour and tmp 1
	// turns white.
	for (Case row : { Case{ 0, 0x000A0000, 60, 0, 0 }, Case{ 0, 0x7F0A0014, 30, 0, 60 }, Case{ 2, 0x00123456, 0x12, 0x34, 0x56 },
			 Case{ 1, 0, 255, 255, 255 }, Case{ 0, 0, 0xFF, 0xF2, 0x88 }, Case{ 0, 0x01000000, 0xFF, 0xF2, 0x88 } })
	{
		SCOPED_TRACE(row.ctype);
		Particle ember = Ember(30, row.tmp, row.ctype);
		Look look(EMBER_COLOUR);
		EXPECT_EQ(Draw(&Element_EMBR::graphics, scene.renderer.get(), ember, look), 0);
		EXPECT_EQ(look.colr, row.red);
		EXPECT_EQ(look.colg, row.green);
		EXPECT_EQ(look.colb, row.blue);
		EXPECT_EQ(look.firer, row.red);
		EXPECT_EQ(look.fireg, row.green);
		EXPECT_EQ(look.fireb, row.blue);
	}
}

TEST(EmberGraphics, TmpSelectsSparkBlendOrFlatFlame)
{
	test::Scene scene;
	struct Case
	{
		int life, tmp, pixelMode, cola, firea;
	};
	// With tmp 0 the alpha is four times life, so 30 gives 120, and 64 would give 256 but stops at
	// 255. An unknown tmp such as 7 acts like 0. The huge life must end at the int maximum, not
	// wrap to a negative alpha.
	for (Case row : { Case{ 30, 0, PMODE_ADD | PMODE_SPARK, 120, 0 }, Case{ 64, 0, PMODE_ADD | PMODE_SPARK, 255, 0 },
			 Case{ 30, 1, FIRE_ADD | PMODE_BLEND | PMODE_GLOW, 180, 60 }, Case{ 30, 2, FIRE_ADD | PMODE_FLAT, 255, 255 },
			 Case{ 30, 7, PMODE_ADD | PMODE_SPARK, 120, 0 },
			 Case{ 2000000000, 1, FIRE_ADD | PMODE_BLEND | PMODE_GLOW, 2147483647, 2147483647 } })
	{
		SCOPED_TRACE(row.tmp * 100 + row.life);
		Particle ember = Ember(row.life, row.tmp, 0);
		Look look(EMBER_COLOUR);
		Draw(&Element_EMBR::graphics, scene.renderer.get(), ember, look);
		EXPECT_EQ(look.pixelMode, row.pixelMode);
		EXPECT_EQ(look.cola, row.cola);
		EXPECT_EQ(look.firea, row.firea);
	}
}

TEST(EmberGraphics, DecorationBlendsInWhenShownAndOnlyNearBlackForBlackDecorations)
{
	test::Scene scene;
	struct Case
	{
		int shown;
		bool blackOnly;
		uint32_t dcolour;
		int red, green, blue;
	};
	// The top byte of dcolour weighs the blend over white: 0x80 gives red (128 x 255 + 127 x 255)
	// / 256 = 254 and green 127 x 255 / 256 = 126. A zero top byte skips the blend, which would
	// otherwise lower 255 to 254. With blackDecorationsOnly, channels of 5 still pass at 0xFA, but
	// a red of 6 doesn't.
	for (Case row : { Case{ 1, false, 0x80FF0000, 254, 126, 126 }, Case{ 0, false, 0x80FF0000, 255, 255, 255 },
			 Case{ 1, false, 0x00FF0000, 255, 255, 255 }, Case{ 1, true, 0x80FF0000, 255, 255, 255 },
			 Case{ 1, true, 0xFA050505, 9, 9, 9 }, Case{ 1, true, 0xFA060000, 255, 255, 255 } })
	{
		SCOPED_TRACE(row.dcolour);
		scene.renderer->decorationsShown = row.shown;
		scene.renderer->blackDecorationsOnly = row.blackOnly;
		Particle ember = Ember(30, 1, 0, row.dcolour);
		Look look(EMBER_COLOUR);
		Draw(&Element_EMBR::graphics, scene.renderer.get(), ember, look);
		EXPECT_EQ(look.colr, row.red);
		EXPECT_EQ(look.colg, row.green);
		EXPECT_EQ(look.colb, row.blue);
	}
}
}

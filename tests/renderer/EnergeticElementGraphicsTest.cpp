// Tests of the graphics callbacks of vibranium, quartz and tungsten, called by a renderer's simulation as the
// particle pass calls them.
#include <cmath>

#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/QRTZ.h"
#include "simulation/elements/TUNG.h"
#include "simulation/elements/VIBR.h"

namespace
{
// The outputs as the renderer presets them for an element colour.
struct Look
{
	// The presets matter to the expectations: a mode that still contains PMODE_FLAT was added to,
	// one without it was replaced.
	int pixelMode = PMODE_FLAT;
	int cola = 255;
	int colr, colg, colb;
	int firea = 0, firer = 0, fireg = 0, fireb = 0;

	explicit Look(uint32_t colour) : colr(int(colour >> 16) & 0xFF), colg(int(colour >> 8) & 0xFF), colb(int(colour) & 0xFF)
	{
	}
};

// Hands the Look's fields over by reference, so the callback's changes can be read from it
// afterwards; the result is the callback's return value.
int Draw(GraphicsCallback graphics, Renderer* renderer, Particle& particle, Look& look)
{
	return graphics(renderer, &particle, 100, 100, look.pixelMode, look.cola, look.colr, look.colg, look.colb,
		look.firea, look.firer, look.fireg, look.fireb);
}

Particle Of(int t, int life, int tmp, int tmp2, float temp = 295.15f)
{
	Particle particle{};
	particle.type = t;
	particle.life = life;
	particle.tmp = tmp;
	particle.tmp2 = tmp2;
	particle.temp = temp;
	return particle;
}

// |sin(exp((750 - life) / 170))| x 200, truncated.
int Flash(int life)
{
	// The factor 0.005882353 is 1 / 170. The product is taken in float and only then widened, so
	// that truncation lands on the same whole number as the callback's.
	return int(std::fabs(std::sin(std::exp(double(float(750 - life) * 0.005882353f)))) * 200.0);
}

TEST(VibraniumGraphics, FlashesInFireAloneWhileCountingDownOrFull)
{
	test::Scene scene;
	struct Case
	{
		int life, tmp, tmp2;
	};
	// Any life other than 0 flashes, and so does a tmp of 1000 or more at life 0. A set tmp2 swaps
	// the roles of green and blue: the full 255 moves from green to blue.
	for (Case row : { Case{ 750, 0, 0 }, Case{ 300, 40, 1 }, Case{ 1, 0, 0 }, Case{ 0, 1000, 0 }, Case{ 0, 1005, 1 } })
	{
		SCOPED_TRACE(row.life * 10000 + row.tmp);
		Particle particle = Of(PT_VIBR, row.life, row.tmp, row.tmp2);
		Look look(0x005000);
		EXPECT_EQ(Draw(&Element_VIBR::graphics, scene.renderer.get(), particle, look), 0);
		int v = Flash(row.life);
		EXPECT_EQ(look.colr, v);
		EXPECT_EQ(look.colg, row.tmp2 ? v : 255);
		EXPECT_EQ(look.colb, row.tmp2 ? 255 : v);
		EXPECT_EQ(look.firea, 90);
		EXPECT_EQ(look.firer, look.colr);
		EXPECT_EQ(look.fireg, look.colg);
		EXPECT_EQ(look.fireb, look.colb);
		// PMODE_FLAT is gone here, so the fire layer alone shows the flash.
		EXPECT_EQ(look.pixelMode, FIRE_BLEND);
	}
	EXPECT_EQ(Flash(750), 168) << "sin(1) x 200";
}

TEST(VibraniumGraphics, ChargingGlowGrowsWithTheStoredEnergy)
{
	test::Scene scene;
	struct Case
	{
		int tmp, red, green, blue, firea;
	};
	// Colour 0x005000 raised by twice tmp / 10, green at most by 175; fire alpha 0.6 x tmp / 10, at most 60.
	for (Case row : { Case{ 0, 0, 80, 0, 0 }, Case{ 509, 100, 180, 100, 30 }, Case{ 900, 180, 255, 180, 54 },
			 Case{ 999, 198, 255, 198, 59 } })
	{
		SCOPED_TRACE(row.tmp);
		// Life 0 with tmp below 1000 selects the charging look. For tmp 509 the step is 50: red
		// 100, green 80 + 100 = 180, fire alpha 30. At 900 green would gain 180 but stops at 175,
		// giving 255.
		Particle particle = Of(PT_VIBR, 0, row.tmp, 0);
		Look look(0x005000);
		EXPECT_EQ(Draw(&Element_VIBR::graphics, scene.renderer.get(), particle, look), 0);
		EXPECT_EQ(look.colr, row.red);
		EXPECT_EQ(look.colg, row.green);
		EXPECT_EQ(look.colb, row.blue);
		EXPECT_EQ(look.firea, row.firea);
		// The fire takes half of the colour after green's limit, rounded down: 255 gives 127.
		EXPECT_EQ(look.firer, row.red / 2);
		EXPECT_EQ(look.fireg, row.green / 2);
		EXPECT_EQ(look.pixelMode, PMODE_FLAT | FIRE_BLEND);
	}
}

TEST(VibraniumGraphics, LifeFarBelowZeroFromASaveDrawsDark)
{
	test::Scene scene;
	// 750 minus this life is 2000000750, which still fits an int, but its exponential is infinite
	// and the sine of that is NaN. The expected 0 is written out because Flash would convert NaN
	// to int, which is undefined.
	Particle particle = Of(PT_VIBR, -2000000000, 0, 0);
	Look look(0x005000);
	Draw(&Element_VIBR::graphics, scene.renderer.get(), particle, look);
	EXPECT_EQ(look.colr, 0);
	EXPECT_EQ(look.colg, 255);
}

TEST(QuartzGraphics, TintShiftsEveryChannelBySixteenASteps)
{
	test::Scene scene;
	// Each step of tmp2 away from 5 shifts the channels by 16, so 7 gives 32 and 0 gives -80. At
	// 10, green becomes 221 + 80 = 301: the callback itself doesn't limit the result.
	for (auto [tmp2, shift] : { std::pair{ 0, -80 }, { 5, 0 }, { 10, 80 }, { 7, 32 } })
	{
		SCOPED_TRACE(tmp2);
		for (int t : { PT_QRTZ, PT_PQRT })
		{
			Particle particle = Of(t, 0, 0, tmp2);
			Look look(0xAADDDD);
			EXPECT_EQ(Draw(&Element_QRTZ::graphics, scene.renderer.get(), particle, look), 0);
			EXPECT_EQ(look.colr, 0xAA + shift);
			EXPECT_EQ(look.colg, 0xDD + shift);
			EXPECT_EQ(look.colb, 0xDD + shift);
			EXPECT_EQ(look.pixelMode, PMODE_FLAT);
			EXPECT_EQ(look.firea, 0);
		}
	}
}

TEST(TungstenGraphics, GlowsFrom1500KBelowTheMeltingPoint)
{
	test::Scene scene;
	struct Case
	{
		float temp;
		int red, green, blue;
		bool glows;
	};
	// The melting point is 3695, so the glow starts above 2195. Halfway, at 2945, the fire has
	// half of its full 516, 312, 224, and above the melting point it stays full. NaN must leave
	// the presets alone.
	for (Case row : { Case{ 2195.0f, 0, 0, 0, false }, Case{ 2945.0f, 258, 156, 112, true },
			 Case{ 3695.0f, 516, 312, 224, true }, Case{ 3700.0f, 516, 312, 224, true }, Case{ NAN, 0, 0, 0, false } })
	{
		SCOPED_TRACE(row.temp);
		Particle particle = Of(PT_TUNG, 0, 0, 0, row.temp);
		Look look(0x505050);
		EXPECT_EQ(Draw(&Element_TUNG::graphics, scene.renderer.get(), particle, look), 0);
		EXPECT_EQ(look.firer, row.red);
		EXPECT_EQ(look.fireg, row.green);
		EXPECT_EQ(look.fireb, row.blue);
		// The glow is added to the colour without a limit, up to 80 + 516 = 596.
		EXPECT_EQ(look.colr, 0x50 + row.red);
		EXPECT_EQ(look.firea, row.glows ? 30 : 0);
		EXPECT_EQ(look.pixelMode, row.glows ? PMODE_FLAT | FIRE_ADD : PMODE_FLAT);
	}
}

TEST(TungstenGraphics, ReadsTheMeltingPointOfTheDrawnSimulation)
{
	test::Scene scene;
	// With melting at 2000 the glow starts at 500, so 1250 is halfway and gives 258 again.
	// Measured against 3695 the same temperature would not glow at all.
	scene.simulation->elements[PT_TUNG].HighTemperature = 2000.0f;
	Particle particle = Of(PT_TUNG, 0, 0, 0, 1250.0f);
	Look look(0x505050);
	Draw(&Element_TUNG::graphics, scene.renderer.get(), particle, look);
	EXPECT_EQ(look.firer, 258);
}
}

// Tests of the graphics callbacks of the explosives, fireworks, lightning, the nuclear, gravity and force
// elements, carbonated water and exotic matter, called with a renderer as the particle pass calls them.
#include <cmath>

#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/BOMB.h"
#include "simulation/elements/C5.h"
#include "simulation/elements/CBNW.h"
#include "simulation/elements/EXOT.h"
#include "simulation/elements/FIRW.h"
#include "simulation/elements/FRME.h"
#include "simulation/elements/GBMB.h"
#include "simulation/elements/GPMP.h"
#include "simulation/elements/GRAV.h"
#include "simulation/elements/GRVT.h"
#include "simulation/elements/HFLM.h"
#include "simulation/elements/LIGH.h"
#include "simulation/elements/POLO.h"
#include "simulation/elements/PROT.h"

namespace
{
// The outputs as the renderer presets them for an element colour.
struct Look
{
	// Fire starts at zero, so a zero expected in a fire field means the callback left it alone or
	// set it to zero.
	int pixelMode = PMODE_FLAT;
	int cola = 255;
	int colr, colg, colb;
	int firea = 0, firer = 0, fireg = 0, fireb = 0;

	explicit Look(uint32_t colour) : colr(int(colour >> 16) & 0xFF), colg(int(colour >> 8) & 0xFF), colb(int(colour) & 0xFF)
	{
	}
};

// Shares a scene and the call into a callback among the tests. The framework builds a new fixture
// for each test, so a changed frame count or particle state doesn't reach the next one.
class Graphics : public testing::Test
{
protected:
	int Draw(GraphicsCallback graphics, Particle& particle, Look& look)
	{
		return graphics(scene.renderer.get(), &particle, 100, 100, look.pixelMode, look.cola, look.colr, look.colg,
			look.colb, look.firea, look.firer, look.fireg, look.fireb);
	}
	// Fields without a parameter start at zero; tests that need tmp2, temp or a velocity set them
	// on the returned copy.
	static Particle Of(int type, int life = 0, int tmp = 0, int ctype = 0)
	{
		Particle particle{};
		particle.type = type;
		particle.life = life;
		particle.tmp = tmp;
		particle.ctype = ctype;
		return particle;
	}

	test::Scene scene;
};

TEST_F(Graphics, SameLookForEveryParticleIsKept)
{
	struct Case
	{
		const char* name;
		GraphicsCallback graphics;
		int type;
		uint32_t colour;
		int mode, firea, firer, fireg, fireb;
	};
	// The callbacks get a particle with nothing but its type set, and must return 1, which marks a
	// look that can be kept for the whole element.
	for (Case row : {
			 Case{ "bomb", &Element_BOMB::graphics, PT_BOMB, 0xFFF288, PMODE_FLAT | PMODE_FLARE, 0, 0, 0, 0 },
			 Case{ "lightning", &Element_LIGH::graphics, PT_LIGH, 0xFFFFC0, PMODE_FLAT | PMODE_GLOW | FIRE_ADD, 120, 235,
				 245, 255 },
			 Case{ "proton", &Element_PROT::graphics, PT_PROT, 0x990000, PMODE_FLAT | FIRE_BLEND, 7, 250, 170, 170 },
			 Case{ "graviton", &Element_GRVT::graphics, PT_GRVT, 0x00EE76, PMODE_FLAT | FIRE_BLEND, 5, 0, 250, 170 },
		 })
	{
		SCOPED_TRACE(row.name);
		Particle particle = Of(row.type);
		Look look(row.colour);
		EXPECT_EQ(Draw(row.graphics, particle, look), 1);
		EXPECT_EQ(look.pixelMode, row.mode);
		EXPECT_EQ(look.firea, row.firea);
		EXPECT_EQ(look.firer, row.firer);
		EXPECT_EQ(look.fireg, row.fireg);
		EXPECT_EQ(look.fireb, row.fireb);
	}
	// Lightning also replaces its own colour, with the same values as its fire, which the rows
	// above don't check.
	Particle bolt = Of(PT_LIGH);
	Look look(0xFFFFC0);
	Draw(&Element_LIGH::graphics, bolt, look);
	EXPECT_EQ(look.colr, 235);
	EXPECT_EQ(look.colg, 245);
	EXPECT_EQ(look.colb, 255);
}

TEST_F(Graphics, ColdFlameShowsItsTableEntryByHalfItsLife)
{
	struct Case
	{
		int life;
		uint32_t colour;
	};
	// The table index is life / 2 rounded down: 0 and 1 share the first entry, 21 reads entry 10
	// and 397 reads entry 198. A negative life must show the first, black entry instead of reading
	// before the table.
	for (Case row : { Case{ 0, 0x000000 }, Case{ 1, 0x000000 }, Case{ 21, 0x04040B }, Case{ 100, 0x211F4E },
			 Case{ 397, 0x5EC0C4 }, Case{ 400, 0x5EC1C4 }, Case{ -30, 0x000000 } })
	{
		SCOPED_TRACE(row.life);
		Particle flame = Of(PT_HFLM, row.life);
		Look look(0x8080FF);
		EXPECT_EQ(Draw(&Element_HFLM::graphics, flame, look), 0);
		EXPECT_EQ(look.pixelMode, FIRE_ADD);
		EXPECT_EQ(look.firea, 255);
		// Packing the channels compares them in one step and also catches a value above 255, which
		// would spill into its neighbour.
		EXPECT_EQ((look.colr << 16) | (look.colg << 8) | look.colb, int(row.colour));
		EXPECT_EQ((look.firer << 16) | (look.fireg << 8) | look.fireb, int(row.colour));
	}
}

TEST_F(Graphics, C5GlowsInTheColourOfItsHeldPhoton)
{
	// With life 0 nothing is held, and the preset mode and blue channel must come through
	// unchanged.
	Particle idle = Of(PT_C5);
	Look plain(0x2050E0);
	EXPECT_EQ(Draw(&Element_C5::graphics, idle, plain), 0);
	EXPECT_EQ(plain.pixelMode, PMODE_FLAT);
	EXPECT_EQ(plain.colb, 0xE0);

	// Bands 0..11: blue counts 12 and green the 3 it shares; each is scaled by 624 / (3 + 12 + 1) = 39.
	Particle holding = Of(PT_C5, 1, 0, 0xFFF);
	Look look(0x2050E0);
	Draw(&Element_C5::graphics, holding, look);
	// The mode is replaced, not extended, and NO_DECO keeps decoration from covering the photon's
	// colour.
	EXPECT_EQ(look.pixelMode, FIRE_ADD | PMODE_ADD | NO_DECO);
	EXPECT_EQ(look.colr, 0);
	EXPECT_EQ(look.colg, 3 * 39);
	// This is 468: the callback hands on values above 255 without limiting them.
	EXPECT_EQ(look.colb, 12 * 39);
	EXPECT_EQ(look.firea, 100);
	EXPECT_EQ(look.fireb, 12 * 39);
}

TEST_F(Graphics, PerParticleLooks)
{
	struct Case
	{
		const char* name;
		GraphicsCallback graphics;
		Particle particle;
		uint32_t colour;
		int mode, colr, colg, colb;
	};
	// The numbers after the type in Of are life and tmp. Polonium turns grey once tmp reaches 5.
	// The gravity bomb changes from flare to spark when life is set. The pump adds 19 to green and
	// blue for each unit of life, so 7 adds 133 and 10 adds 190. A marked frame, with tmp 1, is 30
	// brighter in each channel.
	for (Case row : {
			 Case{ "waiting firework", &Element_FIRW::graphics, Of(PT_FIRW), 0xFFA040, PMODE_FLAT, 0xFF, 0xA0, 0x40 },
			 Case{ "lit firework", &Element_FIRW::graphics, Of(PT_FIRW, 20, 1), 0xFFA040, PMODE_FLAT | PMODE_GLOW, 0xFF,
				 0xA0, 0x40 },
			 Case{ "fresh polonium", &Element_POLO::graphics, Of(PT_POLO, 0, 4), 0x506030, PMODE_FLAT | PMODE_GLOW, 0x50,
				 0x60, 0x30 },
			 Case{ "spent polonium", &Element_POLO::graphics, Of(PT_POLO, 0, 5), 0x506030, PMODE_FLAT, 112, 112, 112 },
			 Case{ "falling gravity bomb", &Element_GBMB::graphics, Of(PT_GBMB), 0x1144BB, PMODE_FLAT | PMODE_FLARE, 0x11,
				 0x44, 0xBB },
			 Case{ "stuck gravity bomb", &Element_GBMB::graphics, Of(PT_GBMB, 30), 0x1144BB, PMODE_FLAT | PMODE_SPARK,
				 0x11, 0x44, 0xBB },
			 Case{ "pump at life 7", &Element_GPMP::graphics, Of(PT_GPMP, 7), 0x0A3B3B, PMODE_FLAT, 10, 59 + 133,
				 59 + 133 },
			 Case{ "pump on", &Element_GPMP::graphics, Of(PT_GPMP, 10), 0x0A3B3B, PMODE_FLAT, 10, 249, 249 },
			 Case{ "marked frame", &Element_FRME::graphics, Of(PT_FRME, 0, 1), 0x999988, PMODE_FLAT, 0x99 + 30,
				 0x99 + 30, 0x88 + 30 },
			 Case{ "plain frame", &Element_FRME::graphics, Of(PT_FRME), 0x999988, PMODE_FLAT, 0x99, 0x99, 0x88 },
		 })
	{
		SCOPED_TRACE(row.name);
		Look look(row.colour);
		// Draw needs a particle it may write to, so the loop takes each row by value.
		EXPECT_EQ(Draw(row.graphics, row.particle, look), 0);
		EXPECT_EQ(look.pixelMode, row.mode);
		EXPECT_EQ(look.colr, row.colr);
		EXPECT_EQ(look.colg, row.colg);
		EXPECT_EQ(look.colb, row.colb);
	}
}

TEST_F(Graphics, CarbonatedWaterShiftsItsColourByItsSpeckle)
{
	Particle water = Of(PT_CBNW);
	// For this tmp2 the shifts are 3 times 1, 2 and 8, which makes the change strongest in blue.
	water.tmp2 = 23;
	Look look(0x2030D0);
	Draw(&Element_CBNW::graphics, water, look);
	EXPECT_EQ(look.colr, 0x20 + 3);
	EXPECT_EQ(look.colg, 0x30 + 6);
	EXPECT_EQ(look.colb, 0xD0 + 24);
}

TEST_F(Graphics, GravityDustIsColouredByItsVelocityAndTheFrame)
{
	// The velocity's weights depend on the frame count, so it must be fixed before each expected
	// colour can be worked out.
	scene.simulation->frameCount = 0;
	Particle rest = Of(PT_GRAV);
	Look still(0x202020);
	Draw(&Element_GRAV::graphics, rest, still);
	EXPECT_EQ(still.pixelMode, PMODE_ADD);
	EXPECT_EQ(still.colr, 20);
	EXPECT_EQ(still.colg, 20);
	EXPECT_EQ(still.colb, 20);

	Particle moving = Of(PT_GRAV);
	moving.vx = 1.0f;
	Look look(0x202020);
	Draw(&Element_GRAV::graphics, moving, look);
	// At frame 0, a vx of 1 adds 60 to red and blue over the base of 20 that a particle at rest
	// shows; green gets nothing.
	EXPECT_EQ(look.colr, 80);
	EXPECT_EQ(look.colg, 20);
	EXPECT_EQ(look.colb, 80);

	// Frame 30: A = 30, B = 30, C = 30, D = 0, E = 30, F = 0; falling at 0.5 and glowing.
	scene.simulation->frameCount = 30;
	// A life above 0 adds the glow, flare and fire flags that the particles with life 0 lack.
	Particle glowing = Of(PT_GRAV, 10);
	glowing.vy = -0.5f;
	Look glow(0x202020);
	Draw(&Element_GRAV::graphics, glowing, glow);
	EXPECT_EQ(glow.pixelMode, PMODE_GLOW | PMODE_FLARE | PMODE_ADD | FIRE_ADD);
	EXPECT_EQ(glow.colr, 20);
	// The speed of 0.5 times the weight 30 adds 15 to the base of 20.
	EXPECT_EQ(glow.colg, 35);
	EXPECT_EQ(glow.colb, 20);
	// Three times the green of 35.
	EXPECT_EQ(glow.fireg, 105);
	EXPECT_EQ(glow.cola, 100);
	EXPECT_EQ(glow.firea, 100);
}

TEST_F(Graphics, ExoticMatterShimmersAndFlashesWhileCharged)
{
	// A temp of 1000 selects the excited look, which pulses with temperature instead of charge.
	Particle excited = Of(PT_EXOT, 1500, 29);
	excited.temp = 1000.0f;
	Look bright(0x247BFE);
	EXPECT_EQ(Draw(&Element_EXOT::graphics, excited, bright), 0);
	// The factor on 29 is 10 / 29, so that term is 10 and the whole is sin(19) x 127 + 90,
	// truncated to 109.
	int v = int(std::sin(double(1000.0f * 0.013f) + 6.0) * 127.0 + 29.0 * 0.3448275862068966 + 80.0);
	EXPECT_EQ(bright.colr, v);
	EXPECT_EQ(bright.colb, v);
	// Integer division, so 29 / 6 gives an alpha of 4.
	EXPECT_EQ(bright.cola, 29 / 6);
	EXPECT_EQ(bright.pixelMode, PMODE_FLAT | PMODE_BLUR | FIRE_ADD);

	// A charge of 1001 always flashes; a charge of 1 never does.
	Particle charged = Of(PT_EXOT, 1000, 100);
	charged.tmp2 = 1001;
	Look flash(0x247BFE);
	Draw(&Element_EXOT::graphics, charged, flash);
	// The flash takes its phase from the charge in tmp2. The offset is added in float before
	// widening, so that truncation gives the callback's value.
	float h = 1001.0f * 0.04045f;
	EXPECT_EQ(flash.colr, int(std::sin(double(h + 4.0f)) * 127.0 + 150.0));
	EXPECT_EQ(flash.firea, 100);
	// The flash has neither PMODE_BLUR nor FIRE_ADD, which tells it apart from the calm look
	// below.
	EXPECT_EQ(flash.pixelMode, PMODE_FLAT | PMODE_FLARE);

	Particle calm = Of(PT_EXOT, 1000, 170);
	calm.tmp2 = 1;
	calm.temp = 300.0f;
	Look quiet(0x247BFE);
	Draw(&Element_EXOT::graphics, calm, quiet);
	float q = 300.0f * 0.00045f;
	// The factor on 170 is 100 / 170, so that term is 100 and the sine moves green around it:
	// sin(6.135) x 127 is about -18.7, which gives 81.
	EXPECT_EQ(quiet.colg, int(std::sin(double(q + 6.0f)) * 127.0 + 170.0 * 0.5882352941176471));
	EXPECT_EQ(quiet.firea, 170 / 6);
	EXPECT_EQ(quiet.pixelMode, PMODE_FLAT | PMODE_BLUR | FIRE_ADD);
}
}

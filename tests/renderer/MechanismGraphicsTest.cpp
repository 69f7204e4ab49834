// The looks of the portals, the storage, soap, the piston and the snakes as the renderer draws them.
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include "simulation/PixelModes.h"
#include "simulation/elements/TRON.h"

namespace
{
// A field drawn with RENDER_NONE, so that each particle shows the colour its callback gave it.
struct MechanismScene : test::Scene
{
	MechanismScene()
	{
		renderer->SetRenderModes({ RENDER_NONE });
	}
	// Hands back the stored particle itself, so a test can set tmp or life on it before Draw.
	Particle &Place(int t, int x, int y)
	{
		return simulation->parts[test::PlaceParticle(*simulation, t, float(x), float(y))];
	}
	// Clearing to black first means that a pixel read afterwards comes from this pass alone.
	void Draw()
	{
		Fill(0);
		renderer->RenderParticles();
	}
};

// These looks do not depend on the particle, so one pass must leave them in the cache with ready
// at 1. The entries are read after Draw because the pass fills them.
TEST(MechanismGraphics, PortalsAndSoapKeepOneLookPerElement)
{
	MechanismScene scene;
	scene.Place(PT_PRTI, 100, 50);
	scene.Place(PT_PRTO, 110, 50);
	scene.Place(PT_SOAP, 120, 50);
	scene.Draw();
	const GraphicsCacheEntry &in = scene.renderer->graphicsCache[PT_PRTI];
	EXPECT_EQ(in.ready, 1);
	EXPECT_EQ(in.pixelMode, PMODE_ADD | EFFECT_GRAVIN | EFFECT_DBGLINES);
	EXPECT_EQ(in.firea, 8);
	EXPECT_EQ(in.firer, 255);
	EXPECT_EQ(in.fireg, 0);
	EXPECT_EQ(in.fireb, 0);
	const GraphicsCacheEntry &out = scene.renderer->graphicsCache[PT_PRTO];
	EXPECT_EQ(out.ready, 1);
	EXPECT_EQ(out.pixelMode, PMODE_ADD | EFFECT_GRAVOUT | EFFECT_DBGLINES);
	EXPECT_EQ(out.firea, 8);
	EXPECT_EQ(out.firer, 0);
	EXPECT_EQ(out.fireg, 0);
	EXPECT_EQ(out.fireb, 255);
	const GraphicsCacheEntry &soap = scene.renderer->graphicsCache[PT_SOAP];
	EXPECT_EQ(soap.ready, 1);
	EXPECT_EQ(soap.pixelMode, PMODE_FLAT | EFFECT_LINES | PMODE_BLUR);
	EXPECT_EQ(soap.colr, 0xF5);
}

// A nonzero tmp lifts all three storage channels by 48, from (32, 175, 175) to (80, 223, 223). A
// piston with life 1 loses 60 in red and green and keeps its blue.
TEST(MechanismGraphics, StorageBrightensWhileHoldingAndArmSegmentsAreDarker)
{
	MechanismScene scene;
	scene.Place(PT_STOR, 100, 50);
	scene.Place(PT_STOR, 102, 50).tmp = PT_WATR;
	scene.Place(PT_PSTN, 104, 50);
	scene.Place(PT_PSTN, 106, 50).life = 1;
	scene.Draw();
	EXPECT_EQ(scene.Pixel(100, 50), PixelRgb(32, 175, 175));
	EXPECT_EQ(scene.Pixel(102, 50), PixelRgb(80, 223, 223));
	EXPECT_EQ(scene.Pixel(104, 50), 0xAA9999u);
	EXPECT_EQ(scene.Pixel(106, 50), PixelRgb(0xAA - 60, 0x99 - 60, 0x99));
	// Both elements appear twice with different fields; a kept look would paint the second like
	// the first.
	EXPECT_EQ(scene.renderer->graphicsCache[PT_STOR].ready, 0);
	EXPECT_EQ(scene.renderer->graphicsCache[PT_PSTN].ready, 0);
}

TEST(MechanismGraphics, SnakesTakeTheirColourFromTheTable)
{
	// TRON's definition fills the table.
	GetElementTable();
	EXPECT_EQ(Element_TRON::colours[0], 0xFF0000u);
	EXPECT_EQ(Element_TRON::colours[15], 0x0000FFu);
	// The colour index can reach 31, so the entries from 23 up have to hold a colour too.
	for (int j = 23; j < 32; j++)
	{
		EXPECT_EQ(Element_TRON::colours[j], Element_TRON::colours[22]) << j;
	}

	MechanismScene scene;
	Particle &head = scene.Place(PT_TRON, 100, 50);
	// Bit 0 marks the head and the bits from 11 up hold the colour index, here 15, which is blue.
	head.tmp = 1 | (15 << 11);
	head.tmp2 = 4;
	Particle &scripted = scene.Place(PT_TRON, 102, 50);
	scripted.tmp = 30 << 11;
	scripted.tmp2 = 4;
	// With life equal to tmp2 the tail is fresh and drawn at full alpha, so the pixel shows the
	// table colour unmixed.
	scripted.life = 4;
	scene.Draw();
	EXPECT_EQ(scene.Pixel(100, 50), 0x0000FFu);
	EXPECT_EQ(scene.Pixel(102, 50), Element_TRON::colours[22]) << "colours past the table's end repeat entry 22";
	EXPECT_EQ(scene.renderer->graphicsCache[PT_TRON].ready, 0);
}

struct TailCase
{
	const char *name;
	// tmp2 is the tail's length and life what is left of it. Alpha is 255 · life / tmp2, so 1 of 4
	// gives 63. The ratio -5 / -4 would give 318 and is capped at 255, and a length of 0 must give
	// 0 without a division.
	int tmp, life, tmp2;
	int pixelMode, alpha;
};

const TailCase TAIL_CASES[] = {
	{ "head glows", 1, 3, 4, PMODE_FLAT | PMODE_GLOW, 255 },
	{ "fresh tail is flat", 0, 4, 4, PMODE_FLAT, 255 },
	{ "fading tail blends", 0, 1, 4, PMODE_BLEND, 63 },
	{ "dead end flares", 0x10, 4, 4, PMODE_FLAT | PMODE_FLARE | FIRE_ADD, 255 },
	{ "alpha stays in range with a negative length", 0, -5, -4, PMODE_BLEND, 255 },
	{ "alpha stays in range with length 0", 0, -1, 0, PMODE_BLEND, 0 },
};

TEST(MechanismGraphics, SnakeHeadsGlowDeadEndsFlareAndTailsFade)
{
	MechanismScene scene;
	for (const TailCase &c : TAIL_CASES)
	{
		SCOPED_TRACE(c.name);
		Particle particle = {};
		particle.type = PT_TRON;
		particle.tmp = c.tmp;
		particle.life = c.life;
		particle.tmp2 = c.tmp2;
		int pixelMode = PMODE_FLAT, cola = 255, colr = 0, colg = 0, colb = 0, firea = 0, firer = 0, fireg = 0,
			fireb = 0;
		EXPECT_EQ(Element_TRON::graphics(scene.renderer.get(), &particle, 100, 50, pixelMode, cola, colr, colg, colb,
					  firea, firer, fireg, fireb),
			0);
		EXPECT_EQ(pixelMode, c.pixelMode);
		EXPECT_EQ(cola, c.alpha);
		// No case sets a bit from 11 up, so all of them take colour entry 0, which is 0xFF0000.
		EXPECT_EQ(colr, 255);
		if (c.tmp & 0x10)
		{
			EXPECT_EQ(firea, 255);
			EXPECT_EQ(firer, 255);
		}
	}
}
}

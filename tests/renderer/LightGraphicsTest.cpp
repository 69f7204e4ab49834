// The graphics callbacks of the light elements and the elements that detect and copy it.
#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/INVIS.h"
#include "simulation/elements/LCRY.h"
#include "simulation/elements/FILT.h"
#include "simulation/elements/PHOT.h"

namespace
{
// The nine outputs of a graphics callback, preset as the renderer presets them.
struct Look
{
	int pixelMode = PMODE_FLAT;
	int cola = 255;
	int colr = 0;
	int colg = 0;
	int colb = 0;
	int firea = 0;
	int firer = 0;
	int fireg = 0;
	int fireb = 0;
	// A preset of -1 matches no result expected here, so a kept of 0 can only come from the
	// callback's return value stored by Draw.
	int kept = -1;

	// Returns the object itself, so a temporary can be drawn and copied in one statement, as in
	// Look plain = Look().Draw(...). Bound to a reference instead, that temporary would be gone
	// after the statement. The renderer stays null except for liquid crystal, whose look depends
	// on renderer settings.
	Look& Draw(GraphicsCallback graphics, Particle& particle, Renderer* renderer = nullptr)
	{
		kept = graphics(renderer, &particle, 0, 0, pixelMode, cola, colr, colg, colb, firea, firer, fireg, fireb);
		return *this;
	}
};

// Fields not named here start at zero, so a test sets flags, dcolour or tmp2 afterwards when its
// case needs them.
Particle Of(int t, int ctype, int life = 0)
{
	Particle particle = {};
	particle.type = t;
	particle.ctype = ctype;
	particle.life = life;
	particle.temp = 295.15f;
	return particle;
}

// The alphas fit 127 + 30 · life for a life from 1 to 4: 1 gives 157 and 4 gives 247, while 5 and
// -1 fall back to 127. Channels are not clamped: the five set bits of 0x3E000000 give red 5 · 104
// = 520. A ctype of 0 comes out blue, not black.
TEST(LightGraphics, FilterShowsItsOwnSetAndFlashes)
{
	struct Case
	{
		int ctype, life, alpha, red, green, blue;
	} cases[] = {
		{0x3FFFFFFF, 0, 127, 192, 192, 192},
		{0, 0, 127, 0, 0, 5 * 104},
		{0x3E000000, 1, 157, 5 * 104, 0, 0},
		{0x3FFFFFFF, 4, 247, 192, 192, 192},
		{0x3FFFFFFF, 5, 127, 192, 192, 192},
		{0x3FFFFFFF, -1, 127, 192, 192, 192},
	};
	for (const Case& c : cases)
	{
		Particle filt = Of(PT_FILT, c.ctype, c.life);
		Look look;
		// The extra bits show that PMODE_BLEND replaces PMODE_FLAT while NO_DECO and FIRE_ADD
		// survive.
		look.pixelMode = PMODE_FLAT | NO_DECO | FIRE_ADD;
		look.Draw(&Element_FILT::graphics, filt);
		EXPECT_EQ(look.kept, 0);
		EXPECT_EQ(look.cola, c.alpha) << c.life;
		EXPECT_EQ(look.colr, c.red) << c.ctype;
		EXPECT_EQ(look.colg, c.green) << c.ctype;
		EXPECT_EQ(look.colb, c.blue) << c.ctype;
		EXPECT_EQ(look.pixelMode, PMODE_BLEND | NO_DECO | FIRE_ADD);
	}
}

TEST(LightGraphics, PhotonsGlowInTheirColourAndShowDecorationOnlyWhenFlagged)
{
	Particle white = Of(PT_PHOT, 0x3FFFFFFF);
	Look plain = Look().Draw(&Element_PHOT::graphics, white);
	EXPECT_EQ(plain.kept, 0);
	EXPECT_EQ(plain.colr, 192);
	EXPECT_EQ(plain.colg, 192);
	EXPECT_EQ(plain.colb, 192);
	EXPECT_EQ(plain.firea, 100);
	EXPECT_EQ(plain.fireg, 192);
	EXPECT_EQ(plain.cola, 255);
	EXPECT_EQ(plain.pixelMode, PMODE_ADD | NO_DECO | FIRE_ADD);

	Particle red = Of(PT_PHOT, 0x3E000000);
	red.flags = FLAG_PHOTDECO;
	Look decorated;
	// NO_DECO is handed in so that the flagged photon has to clear it. PMODE_GLOW must survive,
	// which shows that PMODE_FLAT is removed by itself and not along with the other pixel modes.
	decorated.pixelMode = PMODE_FLAT | NO_DECO | PMODE_GLOW;
	decorated.Draw(&Element_PHOT::graphics, red);
	EXPECT_EQ(decorated.colr, 520);
	EXPECT_EQ(decorated.firer, 520);
	EXPECT_EQ(decorated.colg, 0);
	EXPECT_EQ(decorated.pixelMode, PMODE_GLOW | PMODE_ADD | FIRE_ADD);
}

// Grey runs from 80 at tmp2 0 to 180 at tmp2 10 and stays there. A visible decoration replaces the
// grey and is scaled instead: 0x6496C8 is (100, 150, 200) in full and (10, 15, 20) at tmp2 0.
TEST(LightGraphics, LiquidCrystalIsGreyByChargeOrItsDecorationDimmed)
{
	test::Scene scene;
	Renderer* renderer = scene.renderer.get();
	struct Case
	{
		const char* name;
		uint32_t dcolour;
		int shown;
		bool decorations, blackOnly;
		int red, green, blue;
	} cases[] = {
		{"plain, uncharged", 0, 0, true, false, 80, 80, 80},
		{"plain, full", 0, 10, true, false, 180, 180, 180},
		{"plain, beyond full", 0, 11, true, false, 180, 180, 180},
		{"decoration at a tenth", 0xFF6496C8, 0, true, false, 10, 15, 20},
		{"decoration in full", 0xFF6496C8, 10, true, false, 100, 150, 200},
		{"decoration hidden", 0xFF6496C8, 10, false, false, 180, 180, 180},
		{"transparent decoration", 0x006496C8, 10, true, false, 180, 180, 180},
		{"only black shown", 0xFF6496C8, 10, true, true, 180, 180, 180},
		{"near black shown", 0xFA050505, 10, true, true, 5, 5, 5},
	};
	for (const Case& c : cases)
	{
		// One renderer serves all the cases, so both switches are set again for each.
		renderer->decorationsShown = c.decorations;
		renderer->blackDecorationsOnly = c.blackOnly;
		Particle crystal = Of(PT_LCRY, 0);
		crystal.dcolour = c.dcolour;
		crystal.tmp2 = c.shown;
		Look look;
		look.Draw(&Element_LCRY::graphics, crystal, renderer);
		EXPECT_EQ(look.kept, 0);
		EXPECT_EQ(look.colr, c.red) << c.name;
		EXPECT_EQ(look.colg, c.green) << c.name;
		EXPECT_EQ(look.colb, c.blue) << c.name;
		// The callback mixes the decoration in itself, so NO_DECO is expected even where the
		// decoration is hidden.
		EXPECT_EQ(look.pixelMode, PMODE_FLAT | NO_DECO) << c.name;
	}
}

TEST(LightGraphics, OpenInvisibleIsBlendedDarkBlue)
{
	Particle closed = Of(PT_INVIS, 0);
	Look shut = Look().Draw(&Element_INVIS::graphics, closed);
	EXPECT_EQ(shut.pixelMode, PMODE_FLAT);
	EXPECT_EQ(shut.cola, 255);
	Particle open = Of(PT_INVIS, 0);
	open.tmp2 = 1;
	Look look;
	// FIRE_ADD is handed in to show that the open look replaces the whole mode, unlike the
	// filter's, which keeps it.
	look.pixelMode = PMODE_FLAT | FIRE_ADD;
	look.Draw(&Element_INVIS::graphics, open);
	EXPECT_EQ(look.kept, 0);
	EXPECT_EQ(look.cola, 100);
	EXPECT_EQ(look.colr, 15);
	EXPECT_EQ(look.colg, 0);
	EXPECT_EQ(look.colb, 150);
	EXPECT_EQ(look.pixelMode, PMODE_BLEND);
}
}

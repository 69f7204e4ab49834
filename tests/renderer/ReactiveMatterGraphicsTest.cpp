// The graphics routines of the everyday matter: sponge, wood, vine, smoke, viruses, warp, accelerator, acid and
// anti-matter, against the looks their elements are given.
#include "RendererTestSupport.h"

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "simulation/PixelModes.h"

namespace
{
struct Look
{
	// The order of the fields is the order of the braced values in the case table, so moving one
	// silently changes what the cases expect.
	int pixelMode;
	int cola, colr, colg, colb;
	int firea, firer, fireg, fireb;
	int kept;

	// Compares all ten fields, so a case also fails when a routine changes an output it should
	// have left at its preset.
	bool operator==(const Look&) const = default;
};

// GoogleTest prints a mismatched Look through this. std::dec puts the stream back after the
// hexadecimal mode, so the channels read as decimal numbers.
std::ostream& operator<<(std::ostream& os, const Look& look)
{
	return os << "mode " << std::hex << look.pixelMode << std::dec << ", colour " << look.cola << " " << look.colr << " "
			  << look.colg << " " << look.colb << ", fire " << look.firea << " " << look.firer << " " << look.fireg
			  << " " << look.fireb << ", kept " << look.kept;
}

struct LookCase
{
	// Becomes part of the test's name, so it has to be unique in the table and made of letters and
	// digits.
	const char* name;
	int element;
	std::function<void(Particle&)> setUp;
	Look expected;
	// Comes last and has a default, so a case names it only when it checks which incoming mode
	// bits survive.
	int handedInMode = PMODE_FLAT;
};

// GoogleTest finds this through the namespace of LookCase and shows the case by name instead of
// dumping its bytes.
void PrintTo(const LookCase& c, std::ostream* os)
{
	*os << c.name;
}

class MatterLooks : public testing::TestWithParam<LookCase>
{
};

// The renderer hands in the element colour at full alpha and no fire.
TEST_P(MatterLooks, FromTheParticlesFields)
{
	const LookCase& c = GetParam();
	test::Scene scene;
	const Element& element = scene.simulation->elements[c.element];
	// Calling a null function pointer would crash the whole run; the assertion fails just this
	// case.
	ASSERT_NE(element.Graphics, nullptr);
	// Starts from the element's defaults, so fields that a case leaves alone have the values of a
	// new particle. setUp runs last and therefore overrides them.
	Particle particle = element.DefaultProperties;
	particle.type = c.element;
	c.setUp(particle);
	Look look = { c.handedInMode, 255, int(element.Colour >> 16 & 0xFF), int(element.Colour >> 8 & 0xFF),
		int(element.Colour & 0xFF), 0, 0, 0, 0, 0 };
	// The routine's result replaces the 0 preset in kept: 1 for a look that holds for the whole
	// element, 0 for one that depends on the particle.
	look.kept = element.Graphics(scene.renderer.get(), &particle, 100, 100, look.pixelMode, look.cola, look.colr,
		look.colg, look.colb, look.firea, look.firer, look.fireg, look.fireb);
	EXPECT_EQ(look, c.expected);
}

// The capture is by value because the lambda runs long after this call has returned. For acid,
// life is limited to 49 to 75 and the strength fits 3 · (life - 49), with 1 in place of 0: life 50
// gives 3, and the channels gain 4, 1 and 2 times that, 12, 3 and 6.
auto Life(int life)
{
	return [life](Particle& p) { p.life = life; };
}

// Wood compares temp with the peak kept in tmp, vine with the one in tmp2, and the hotter one
// chars them. Wood at 700 loses (700 - 400) / 3 = 100 red, 300 / 4 = 75 green and 300 / 20 = 15
// blue. The defaults also put tmp and tmp2 back to 0, whatever the element starts with.
auto Temp(float temp, int tmp = 0, int tmp2 = 0)
{
	return [=](Particle& p) {
		p.temp = temp;
		p.tmp = tmp;
		p.tmp2 = tmp2;
	};
}

// A sponge loses 15 per unit of life in each channel down to a floor of (50, 50, 20). Life 10
// takes 150 from (255, 190, 48): red ends at 105, while green at 40 and blue at -102 are raised to
// their floors. Life -2 adds 30, and red 285 is left unclamped. The two warp cases together show
// that the pixel mode is cleared while FIRE_ADD and NO_DECO pass through.
INSTANTIATE_TEST_SUITE_P(Cases, MatterLooks,
	testing::Values(
		LookCase{ "DrySponge", PT_SPNG, Life(0), { PMODE_FLAT, 255, 255, 190, 48, 0, 0, 0, 0, 0 } },
		LookCase{ "WetSpongeDarkensToItsFloor", PT_SPNG, Life(10), { PMODE_FLAT, 255, 105, 50, 20, 0, 0, 0, 0, 0 } },
		LookCase{ "FullSponge", PT_SPNG, Life(50), { PMODE_FLAT, 255, 50, 50, 20, 0, 0, 0, 0, 0 } },
		LookCase{ "SpongeOfNegativeWaterBrightens", PT_SPNG, Life(-2), { PMODE_FLAT, 255, 285, 220, 78, 0, 0, 0, 0, 0 } },
		LookCase{ "WoodAtRoomTemperature", PT_WOOD, Temp(295.15f), { PMODE_FLAT, 255, 192, 160, 64, 0, 0, 0, 0, 0 } },
		LookCase{ "HotWood", PT_WOOD, Temp(700.0f), { PMODE_FLAT, 255, 92, 85, 49, 0, 0, 0, 0, 0 } },
		LookCase{ "CharredWoodThatCooled", PT_WOOD, Temp(300.0f, 450), { PMODE_FLAT, 255, 176, 148, 62, 0, 0, 0, 0, 0 } },
		LookCase{ "FullyCharredWood", PT_WOOD, Temp(1280.0f), { PMODE_FLAT, 255, 20, 20, 20, 0, 0, 0, 0, 0 } },
		LookCase{ "FrozenWood", PT_WOOD, Temp(0.0f), { PMODE_FLAT, 255, 152, 200, 214, 0, 0, 0, 0, 0 } },
		LookCase{ "VineAtRoomTemperature", PT_VINE, Temp(295.15f), { PMODE_FLAT, 255, 7, 154, 0, 0, 0, 0, 0, 0 } },
		LookCase{ "HotVine", PT_VINE, Temp(572.0f), { PMODE_FLAT, 255, 61, 52, 54, 0, 0, 0, 0, 0 } },
		LookCase{ "VineThatWasHot", PT_VINE, Temp(295.15f, 1, 650), { PMODE_FLAT, 255, 65, 52, 70, 0, 0, 0, 0, 0 } },
		LookCase{ "ColdVine", PT_VINE, Temp(200.0f), { PMODE_FLAT, 255, 7, 172, 48, 0, 0, 0, 0, 0 } },
		LookCase{ "Smoke", PT_SMKE, Temp(615.15f), { FIRE_BLEND, 255, 55, 55, 55, 75, 55, 55, 55, 1 } },
		LookCase{ "LiquidVirus", PT_VIRS, Life(0), { PMODE_FLAT | PMODE_BLUR | NO_DECO, 255, 254, 17, 246, 0, 0, 0, 0, 1 } },
		LookCase{ "SolidVirus", PT_VRSS, Life(0), { PMODE_FLAT | NO_DECO, 255, 212, 8, 205, 0, 0, 0, 0, 1 } },
		LookCase{ "GasVirus", PT_VRSG, Life(0), { FIRE_BLEND | NO_DECO, 255, 254, 104, 254, 125, 127, 52, 127, 1 } },
		LookCase{ "Warp", PT_WARP, Life(90), { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
		LookCase{ "WarpKeepsTheHigherBits", PT_WARP, Life(90), { FIRE_ADD | NO_DECO, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
			PMODE_FLAT | PMODE_BLUR | FIRE_ADD | NO_DECO },
		LookCase{ "IdleAccelerator", PT_ACEL, Temp(295.15f), { PMODE_FLAT, 255, 0, 153, 204, 0, 0, 0, 0, 0 } },
		LookCase{ "WorkingAcceleratorGlows", PT_ACEL, Temp(295.15f, 1),
			{ PMODE_FLAT | PMODE_GLOW, 255, 0, 153, 204, 0, 0, 0, 0, 0 } },
		LookCase{ "FreshAcid", PT_ACID, Life(75), { PMODE_FLAT | PMODE_BLUR, 255, 237 + 312, 85 + 78, 255 + 156, 0, 0, 0, 0, 0 } },
		LookCase{ "StrongestAcidLooksTheSame", PT_ACID, Life(1000),
			{ PMODE_FLAT | PMODE_BLUR, 255, 237 + 312, 85 + 78, 255 + 156, 0, 0, 0, 0, 0 } },
		LookCase{ "AcidAtFifty", PT_ACID, Life(50), { PMODE_FLAT | PMODE_BLUR, 255, 237 + 12, 85 + 3, 255 + 6, 0, 0, 0, 0, 0 } },
		LookCase{ "WeakAcid", PT_ACID, Life(49), { PMODE_FLAT | PMODE_BLUR, 255, 237 + 4, 85 + 1, 255 + 2, 0, 0, 0, 0, 0 } },
		LookCase{ "AcidOfNegativeStrength", PT_ACID, Life(-2000000000),
			{ PMODE_FLAT | PMODE_BLUR, 255, 237 + 4, 85 + 1, 255 + 2, 0, 0, 0, 0, 0 } },
		LookCase{ "AntiMatter", PT_AMTR, Life(2), { PMODE_FLAT, 255, 128, 128, 128, 0, 0, 0, 0, 1 } }),
	[](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

// Repeats the wet sponge case through the whole particle pass, so the colour also has to reach the
// field. The cache entry must stay unready, or every later sponge would be drawn as wet as this
// one.
TEST(MatterLooks, TheParticlePassDrawsAWetSpongeDarker)
{
	test::Scene scene;
	scene.renderer->SetRenderModes({ RENDER_NONE });
	int sponge = test::PlaceParticle(*scene.simulation, PT_SPNG, 100, 50);
	scene.simulation->parts[sponge].life = 10;
	scene.Fill(0);
	scene.renderer->RenderParticles();
	EXPECT_EQ(scene.Pixel(100, 50), PixelRgb(105, 50, 20));
	EXPECT_EQ(scene.renderer->graphicsCache[PT_SPNG].ready, 0);
}

// Looks at the cache alone, so the field is neither cleared nor read. A result of 1 from the
// routine has to show up as a ready entry that holds its outputs.
TEST(MatterLooks, TheParticlePassKeepsTheSmokesLook)
{
	test::Scene scene;
	test::PlaceParticle(*scene.simulation, PT_SMKE, 100, 50);
	scene.renderer->RenderParticles();
	const GraphicsCacheEntry& entry = scene.renderer->graphicsCache[PT_SMKE];
	EXPECT_EQ(entry.ready, 1);
	EXPECT_EQ(entry.pixelMode, FIRE_BLEND);
	EXPECT_EQ(entry.firea, 75);
}
}

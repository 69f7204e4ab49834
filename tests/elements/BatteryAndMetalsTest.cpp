// Tests of the battery BTRY, the ray point BRAY and the breakable metals BMTL, BRMT and BREC.
#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/BMTL.h"
#include "simulation/elements/BRAY.h"
#include "simulation/elements/BREC.h"
#include "simulation/elements/BRMT.h"
#include "simulation/elements/BTRY.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
using test::element::ElementRow;

// Covers the battery, the fading of ray points and how metals weaken, break and react, mostly by
// running one update on a small arrangement and reading the neighbours. Effects that need spark
// travel or lasting pressure run whole frames instead. Where an effect hangs on chance, a seed
// whose first draws win is chosen before the update, and a replay generator repeats the draws when
// a drawn value has to be predicted. An update returns 1 if its own particle is gone and 0 if it
// remains. The constant holds the properties that both broken materials share in their records.
constexpr int BROKEN = TYPE_PART | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;

// The identifier and the displayed name are separate fields: PT_BREC is registered as
// DEFAULT_PT_BREC but shown as BREL.
TEST(BatteryAndMetalRecords, MatchTheDefinitionTables)
{
	test::element::ExpectRecords({
		ElementRow{{PT_BTRY, &Element::Element_BTRY, "DEFAULT_PT_BTRY", "BTRY", "Battery. Generates infinite electricity.",
					   0x858505, SC_ELEC, 1, 1, TYPE_SOLID, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100,
					   251, IPL, NT, IPH, NT, ITL, NT, 2273, PT_PLSM},
			&Element_BTRY::update, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
		ElementRow{{PT_BRAY, &Element::Element_BRAY, "DEFAULT_PT_BRAY", "BRAY",
					   "Ray Point. Rays create points when they collide.", 0xFFFFFF, SC_ELEC, 0, 1,
					   TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF,
					   100, 251, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			nullptr, &Element_BRAY::graphics, nullptr, 295.15f, 30, 0},
		ElementRow{{PT_BMTL, &Element::Element_BMTL, "DEFAULT_PT_BMTL", "BMTL",
					   "Breakable metal. Common conductive building material, can melt and break under pressure.", 0x505070,
					   SC_SOLIDS, 1, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 0, 0, 0.9f, 0, 0, 0, 1, 0,
					   0, 0, 0, 0, 1, 1, 0x3FFFFFFF, 100, 251, IPL, NT, 1, ST, ITL, NT, 1273, PT_LAVA},
			&Element_BMTL::update, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
		ElementRow{{PT_BRMT, &Element::Element_BRMT, "DEFAULT_PT_BRMT", "BRMT",
					   "Broken metal. Created when iron rusts or when metals break from pressure.", 0x705060, SC_VUZIDOS, 1,
					   1, BROKEN, 0.4f, 0.04f, 0.94f, 0.95f, -0.1f, 0.3f, 1, 0, 0, 1, 0, 0, 2, 2, 0x3FFFFFFF, 90, 211, IPL,
					   NT, IPH, NT, ITL, NT, 1273, ST},
			&Element_BRMT::update, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
		ElementRow{{PT_BREC, &Element::Element_BREC, "DEFAULT_PT_BREC", "BREL",
					   "Broken electronics. Formed from EMP blasts, and when constantly sparked while under pressure, turns "
					   "to EXOT.",
					   0x707060, SC_VUZIDOS, 1, 1, BROKEN, 0.4f, 0.04f, 0.94f, 0.95f, -0.1f, 0.18f, 1, 0, 0, 1, 0, 0, 2, 2,
					   0x3FFFFFFF, 90, 211, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			&Element_BREC::update, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
	});
}

using Battery = Circuit;

TEST_F(Battery, SparksReadyConductorsWithinReachButNotTheCorners)
{
	int battery = Place(PT_BTRY, X, Y);
	int right = Place(PT_METL, X + 2, Y);
	// Offset (2, 2) is out of reach, while (2, 0) and (-2, 1) are within it, so the area is a five
	// by five square without its corners.
	int corner = Place(PT_METL, X + 2, Y + 2);
	int nearCorner = Place(PT_METL, X - 2, Y + 1);
	int cooling = Place(PT_METL, X, Y + 1);
	// A conductor with life left is not ready for a new spark, however near the battery is.
	sim->parts[cooling].life = 2;
	Update(battery);
	EXPECT_EQ(sim->parts[right].type, PT_SPRK);
	EXPECT_EQ(sim->parts[right].life, 4);
	EXPECT_FLOAT_EQ(sim->parts[right].temp, 295.15f);
	EXPECT_EQ(sim->parts[corner].type, PT_METL);
	EXPECT_EQ(sim->parts[nearCorner].type, PT_SPRK);
	EXPECT_EQ(sim->parts[cooling].type, PT_METL);
}

TEST_F(Battery, RefusesWaterSemiconductorsAndInsulatedConductors)
{
	int battery = Place(PT_BTRY, X, Y);
	// The five elements fill the column X + 1 from Y - 2 to Y + 2. All these places are within
	// reach, so a refusal is due to the element and not to distance.
	int y = Y - 2;
	for (int t : {PT_WATR, PT_SLTW, PT_NTCT, PT_PTCT, PT_INWR})
	{
		Place(t, X + 1, y++);
	}
	// Lies between the battery and the metal at X - 2, which would be sparked without it.
	Place(PT_INSL, X - 1, Y);
	int shielded = Place(PT_METL, X - 2, Y);
	Update(battery);
	EXPECT_EQ(test::element::CountOf(*sim, PT_SPRK), 0);
	EXPECT_EQ(sim->parts[shielded].type, PT_METL);
}

TEST_F(Battery, BehindAnInsulatorPowersOnlyTheOpenSide)
{
	Place(PT_BTRY, X, Y);
	Place(PT_INSL, X - 1, Y);
	// Begins within the battery's reach, so the insulator alone keeps this wire dark.
	Line(PT_METL, X - 12, X - 2, Y);
	Line(PT_METL, X + 1, X + 12, Y);
	bool leftSparked = false;
	bool rightSparked = false;
	for (int frame = 0; frame < 10; frame++)
	{
		Frames(1);
		// A spark passes a pixel and moves on, so a sighting is kept over the frames instead of
		// looking once at the end. Ten pixels out, it must have travelled along the wire.
		leftSparked = leftSparked || TypeAt(X - 10, Y) == PT_SPRK;
		rightSparked = rightSparked || TypeAt(X + 10, Y) == PT_SPRK;
	}
	EXPECT_TRUE(rightSparked);
	EXPECT_FALSE(leftSparked);
}

TEST(RayPointGraphics, FadesByLifeInItsWavelengthColour)
{
	struct Case
	{
		// The alpha follows tmp: at 0 it is seven times the life, so 30 gives 210 and 40 gives
		// 280, capped at 255; at 1 it is a quarter of the life, so 1020 gives 255 and 100 gives
		// 25. At 2 the colour is fixed and ctype is ignored, and an unlisted value such as 5
		// leaves colour and alpha as they came in.
		int tmp, life, ctype;
		int alpha, red, green, blue;
	};
	for (const Case& c : {Case{0, 40, 0, 255, 255, 255, 255}, Case{0, 30, 0, 210, 255, 255, 255},
			 Case{2, 2, 0x3FFFFFFF, 200, 255, 150, 50}, Case{1, 1020, 0, 255, 255, 255, 255},
			 Case{1, 100, 0x3F, 25, 0, 0, 6 * (624 / 7)}, Case{5, 1, 0x3F, 255, 255, 255, 255}})
	{
		Particle particle{};
		particle.tmp = c.tmp;
		particle.life = c.life;
		particle.ctype = c.ctype;
		int pixelMode = PMODE_FLAT | NO_DECO, cola = 255, colr = 255, colg = 255, colb = 255, firea = 0, firer = 0,
			fireg = 0, fireb = 0;
		EXPECT_EQ(Element_BRAY::graphics(nullptr, &particle, 0, 0, pixelMode, cola, colr, colg, colb, firea, firer,
					  fireg, fireb),
			0);
		EXPECT_EQ(cola, c.alpha) << c.tmp << "/" << c.life;
		EXPECT_EQ(colr, c.red) << c.tmp << "/" << c.life;
		EXPECT_EQ(colg, c.green) << c.tmp << "/" << c.life;
		EXPECT_EQ(colb, c.blue) << c.tmp << "/" << c.life;
		// PMODE_FLAT is replaced by blending and glow, while NO_DECO, a flag outside the pixel
		// mode, has to survive.
		EXPECT_EQ(pixelMode, PMODE_BLEND | PMODE_GLOW | NO_DECO);
	}
}

using BreakableMetal = Circuit;

TEST_F(BreakableMetal, StrongBreakingSpreadsWithLessStrength)
{
	int metal = Place(PT_BMTL, X, Y);
	sim->parts[metal].tmp = 10;
	int neighbour = Place(PT_METL, X + 1, Y);
	int32_t seed = test::element::SeedWhere([](RandomGenerator& random) { return random.Chance(1, 100); });
	RandomGenerator replay = test::element::SeedInstance(seed);
	// Skips the draw for the conversion, so that the next call on replay yields the strength loss.
	replay.Chance(1, 100);
	Update(metal);
	EXPECT_EQ(sim->parts[metal].tmp, 9);
	EXPECT_EQ(sim->parts[neighbour].type, PT_BMTL);
	// The metal first drops from 10 to 9, and the neighbour gets that value less 0 to 4, so
	// between 5 and 9.
	EXPECT_EQ(sim->parts[neighbour].tmp, 9 - replay.Between(0, 4));
}

TEST_F(BreakableMetal, WeakBreakingSpreadsWeakened)
{
	int metal = Place(PT_BMTL, X, Y);
	sim->parts[metal].tmp = 5;
	test::DefineElement(*sim, PT_IRON, TYPE_SOLID | PROP_CONDUCTS, 100);
	int neighbour = Place(PT_IRON, X - 1, Y + 1);
	test::element::SeedInstance(test::element::SeedWhere([](RandomGenerator& random) { return random.Chance(1, 100); }));
	Update(metal);
	// From a start of 5 the spread does not subtract a random loss: metal and neighbour both end
	// at 1, the last stage before crumbling.
	EXPECT_EQ(sim->parts[metal].tmp, 1);
	EXPECT_EQ(sim->parts[neighbour].type, PT_BMTL);
	EXPECT_EQ(sim->parts[neighbour].tmp, 1);
}

TEST_F(BreakableMetal, WeakenedMetalCrumbles)
{
	int metal = Place(PT_BMTL, X, Y);
	// At 1 the metal no longer spreads but has one chance in 1000 per update to crumble.
	sim->parts[metal].tmp = 1;
	test::element::SeedInstance(test::element::SeedWhere([](RandomGenerator& random) { return random.Chance(1, 1000); }));
	Update(metal);
	EXPECT_EQ(sim->parts[metal].type, PT_BRMT);
	// The strength is cleared, so the broken metal carries no leftover of it.
	EXPECT_EQ(sim->parts[metal].tmp, 0);
}

TEST_F(BreakableMetal, BreaksUnderPressureByItsStrength)
{
	int sound = Place(PT_BMTL, X, Y);
	// Twenty pixels away, so each metal has its own pressure cell and neither touches the other.
	int weakened = Place(PT_BMTL, X + 20, Y);
	sim->parts[weakened].tmp = 1;
	Pressure(X, Y) = 2.0f;
	Pressure(X + 20, Y) = 2.0f;
	for (int frame = 0; frame < 10; frame++)
	{
		// Pressure spreads and fades as frames run, so it is put back to 2 before each one. That
		// is above the limit of 1 in the record, yet metal with tmp 0 holds.
		Pressure(X, Y) = 2.0f;
		Pressure(X + 20, Y) = 2.0f;
		sim->BeginFrame();
		sim->UpdateParticles(0, MAX_PARTICLES);
		sim->EndFrame();
	}
	EXPECT_EQ(sim->parts[sound].type, PT_BMTL);
	EXPECT_EQ(sim->parts[weakened].type, PT_BRMT);
}

TEST_F(BreakableMetal, HotBrokenMetalTurnsIntoThermiteWithBrokenElectronics)
{
	int broken = Place(PT_BRMT, X, Y);
	int electronics = Place(PT_BREC, X + 1, Y);
	// Exactly the limit: the reaction needs more than this temperature.
	sim->parts[broken].temp = 523.15f;
	EXPECT_EQ(Update(broken), 0);
	EXPECT_EQ(sim->parts[electronics].type, PT_BREC) << "523.15 K does nothing";
	sim->parts[broken].temp = 600;
	// Two draws are needed, the first for the reaction and the second for its target. Winning both
	// turns the electronics into thermite and leaves the broken metal as it is.
	int32_t seed = test::element::SeedWhere([](RandomGenerator& random) { return random.Chance(1, 1153) && random.Chance(1, 2); });
	test::element::SeedInstance(seed);
	Update(broken);
	EXPECT_EQ(sim->parts[electronics].type, PT_THRM);
	EXPECT_EQ(sim->parts[broken].type, PT_BRMT);
}

TEST_F(BreakableMetal, BrokenElectronicsHeatUnderPressureWhileSparked)
{
	int i = Place(PT_BREC, X, Y);
	Pressure(X, Y) = 16;
	Update(i);
	EXPECT_FLOAT_EQ(sim->parts[i].temp, 295.15f) << "life 0 ignores pressure";
	sim->parts[i].life = 1;
	Update(i);
	// The gain is an eighth of the pressure: 16 / 8 = 2 K per update.
	EXPECT_FLOAT_EQ(sim->parts[i].temp, 297.15f);
	Pressure(X, Y) = 10;
	Update(i);
	// A pressure of 10 is not enough; an eighth of it would have added 1.25 K.
	EXPECT_FLOAT_EQ(sim->parts[i].temp, 297.15f);
}

TEST_F(BreakableMetal, VeryHotBrokenElectronicsBecomeExoticMatter)
{
	// The change needs a registered target; the next test shows what happens without one.
	test::DefineElement(*sim, PT_EXOT, TYPE_LIQUID, 46);
	int i = Place(PT_BREC, X, Y);
	sim->parts[i].life = 2;
	sim->parts[i].temp = 9001;
	Pressure(X, Y) = 40;
	test::element::SeedInstance(test::element::SeedWhere([](RandomGenerator& random) { return random.Chance(1, 200); }));
	Update(i);
	EXPECT_EQ(sim->parts[i].type, PT_EXOT);
	EXPECT_EQ(sim->parts[i].life, 1000);
	// The heating by 40 / 8 = 5 K still takes place in the update that makes the change.
	EXPECT_FLOAT_EQ(sim->parts[i].temp, 9006);
}

TEST_F(BreakableMetal, ChangeIntoAnUnregisteredExoticMatterRemovesIt)
{
	// An empty Element takes the type out of the table, so the change has nothing to turn the
	// particle into.
	sim->elements[PT_EXOT] = Element();
	int i = Place(PT_BREC, X, Y);
	sim->parts[i].life = 2;
	sim->parts[i].temp = 9001;
	Pressure(X, Y) = 40;
	test::element::SeedInstance(test::element::SeedWhere([](RandomGenerator& random) { return random.Chance(1, 200); }));
	// The old head is read before the update, because the freed slot must now stand in front of
	// it.
	int head = sim->firstFreeParticle;
	EXPECT_EQ(Update(i), 1);
	EXPECT_TRUE(test::element::HeadsFreeList(*sim, i, head));
}
}

// Tests of the lightning grain THDR and the tesla coil TESC.
#include <cstdlib>

#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/TESC.h"
#include "simulation/elements/THDR.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
using test::element::ElementRow;

// Checks the grain THDR and the coil TESC, first their table records and then their behaviour on
// the shared Circuit fixture, which places particles, runs one update and reads back types and
// pressure. The thunder tests tell its outcomes apart by two signs: the update's return value, 1
// when the grain is used up and 0 when its slot lives on, and the pressure in its cell, which
// rises by 100 for each neighbour blasted. The coil tests look at how its strength is stored in
// tmp.
TEST(LightningRecords, MatchTheDefinitionBlocks)
{
	test::element::ExpectRecords({
		ElementRow{{PT_THDR, &Element::Element_THDR, "DEFAULT_PT_THDR", "THDR",
					   "Lightning! Very hot, inflicts damage upon most materials, and transfers current to metals.",
					   0xFFFFA0, SC_EXPLOSIVE, 1, 1, TYPE_PART, 0, 0, 1, 0.3f, -0.99f, 0.6f, 1, 0.62f, 0, 0, 0, 0, 0, 0,
					   0x3FFFFFFF, 1, 1, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			&Element_THDR::update, &Element_THDR::graphics, nullptr, 9273.15f, 0, 0},
		ElementRow{{PT_TESC, &Element::Element_TESC, "DEFAULT_PT_TESC", "TESC",
					   "Tesla coil! Creates lightning when sparked.", 0x707040, SC_ELEC, 1, 1,
					   TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
					   1, 0x3FFFFFFF, 100, 251, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			nullptr, &Element::defaultGraphics, &Element_TESC::create, 295.15f, 0, 0},
	});
}

using Thunder = Circuit;

// Metal at rest is sparked at its own temperature and without a blast, while the one grain of
// metal with life 3 is not ready and takes the blast instead, hence a pressure of exactly 100. The
// metal line is longer than the reach of two pixels, so the sparks are looked for from X - 2 to X
// + 1.
TEST_F(Thunder, SparksReadyMetalAndVanishes)
{
	Line(PT_METL, X - 5, X + 5, Y + 1);
	int cooling = PmapIndex(sim->pmap[Y + 1][X + 2]);
	sim->parts[cooling].life = 3;
	int thunder = Place(PT_THDR, X, Y);
	// Read before the update, because the freed slot becomes the new head of the free list and
	// must link to this old one.
	int head = sim->firstFreeParticle;
	EXPECT_EQ(Update(thunder), 1);
	EXPECT_TRUE(test::element::HeadsFreeList(*sim, thunder, head));
	for (int x = X - 2; x <= X + 1; x++)
	{
		EXPECT_EQ(TypeAt(x, Y + 1), PT_SPRK) << x;
		EXPECT_EQ(At(x, Y + 1).life, 4);
		EXPECT_FLOAT_EQ(At(x, Y + 1).temp, 295.15f);
	}
	EXPECT_EQ(TypeAt(X + 2, Y + 1), PT_METL);
	EXPECT_EQ(Pressure(X, Y), 100.0f) << "the metal in its cool-down is blasted";
}

TEST_F(Thunder, BlastsEachOtherNeighbour)
{
	// Three sand grains in reach give 3 * 100 = 300, so the blasts add up and the scan does not
	// stop at the first one.
	Line(PT_SAND, X - 1, X + 1, Y + 1);
	int thunder = Place(PT_THDR, X, Y);
	EXPECT_EQ(Update(thunder), 1);
	EXPECT_EQ(Pressure(X, Y), 300.0f);
}

// Sand on any pixel of the square blasts, however far out; sand just outside it leaves the thunder be.
TEST_F(Thunder, BlastsSandAnywhereInItsSquareAndNothingBeyond)
{
	// Tries the 7 by 7 square without its centre: 24 of the 48 offsets lie within two pixels and
	// must blast, the ring of 24 around them must not.
	for (int dx = -3; dx <= 3; dx++)
	{
		for (int dy = -3; dy <= 3; dy++)
		{
			if (!dx && !dy)
			{
				continue;
			}
			SCOPED_TRACE(testing::Message() << dx << ", " << dy);
			sim->ClearSim();
			Place(PT_SAND, X + dx, Y + dy);
			int thunder = Place(PT_THDR, X, Y);
			bool inside = std::abs(dx) <= 2 && std::abs(dy) <= 2;
			EXPECT_EQ(Update(thunder), inside ? 1 : 0);
			EXPECT_EQ(Pressure(X, Y), inside ? 100.0f : 0.0f);
		}
	}
}

TEST_F(Thunder, SurvivesAmongWhatItCannotHarm)
{
	int thunder = Place(PT_THDR, X, Y);
	Place(PT_THDR, X - 1, Y);
	Place(PT_FIRE, X + 1, Y);
	Place(PT_DMND, X, Y + 1);
	// Metal that already carries a spark is of type SPRK, and is left alone unlike the cooling
	// metal above.
	PlaceSpark(PT_METL, X + 1, Y + 1, 2);
	test::DefineElement(*sim, PT_CLNE, TYPE_SOLID, 100);
	Place(PT_CLNE, X - 2, Y + 2);
	EXPECT_EQ(Update(thunder), 0);
	EXPECT_EQ(sim->parts[thunder].type, PT_THDR);
	EXPECT_EQ(Pressure(X, Y), 0.0f);
}

// A script may make thunder conduct: then thunder among thunder sparks its neighbours like any metal.
TEST_F(Thunder, ThunderMadeToConductSparksTheThunderAroundIt)
{
	sim->elements[PT_THDR].Properties |= PROP_CONDUCTS;
	int thunder = Place(PT_THDR, X, Y);
	Place(PT_THDR, X - 1, Y);
	EXPECT_EQ(Update(thunder), 1);
	EXPECT_EQ(TypeAt(X - 1, Y), PT_SPRK);
	// The spark keeps the conductor it came from in ctype, here the thunder itself.
	EXPECT_EQ(At(X - 1, Y).ctype, PT_THDR);
	EXPECT_EQ(Pressure(X, Y), 0.0f);
}

TEST_F(Thunder, LegacyModeSometimesLeavesFire)
{
	sim->legacyEnable = 1;
	Place(PT_SAND, X, Y + 1);
	int thunder = Place(PT_THDR, X, Y);
	// Looks for a seed whose first draw passes the 1 in 200 chance; the copy then skips that draw
	// to reach the one for the fire's life.
	int32_t seed = test::element::SeedWhere([](RandomGenerator& random) { return random.Chance(1, 200); });
	RandomGenerator replay = test::element::SeedInstance(seed);
	replay.Chance(1, 200);
	// The result is 0 because the particle stays in its slot as fire and is not removed.
	EXPECT_EQ(Update(thunder), 0);
	EXPECT_EQ(sim->parts[thunder].type, PT_FIRE);
	EXPECT_EQ(sim->parts[thunder].life, replay.Between(120, 169));
}

TEST(ThunderGraphics, AddsABlueWhiteFire)
{
	Particle particle{};
	int pixelMode = PMODE_FLAT, cola = 255, colr = 0, colg = 0, colb = 0, firea = 0, firer = 0, fireg = 0, fireb = 0;
	// Called with a null simulation, so the colours may not depend on one. The fire flag is added
	// to the pixel mode passed in, and PMODE_FLAT has to survive.
	EXPECT_EQ(Element_THDR::graphics(nullptr, &particle, 0, 0, pixelMode, cola, colr, colg, colb, firea, firer, fireg,
				  fireb),
		1);
	EXPECT_EQ(pixelMode, PMODE_FLAT | FIRE_ADD);
	EXPECT_EQ(firea, 160);
	EXPECT_EQ(firer, 144);
	EXPECT_EQ(fireg, 192);
	EXPECT_EQ(fireb, 255);
}

using TeslaCoil = Circuit;

TEST_F(TeslaCoil, StrengthComesFromTheBrushValue)
{
	// Strength follows the brush value up to 300, so 327 is stored as 300, and zero is a valid
	// strength rather than a request for a default.
	for (auto [value, strength] : {std::pair{31, 31}, {300, 300}, {327, 300}, {0, 0}})
	{
		int coil = sim->CreatePart(-1, X, Y, PT_TESC, value);
		EXPECT_EQ(sim->parts[coil].tmp, strength) << value;
		// Frees the pixel, since the next coil is created on the same spot.
		sim->KillPart(coil);
	}
	int coil = Place(PT_TESC, X, Y);
	sim->parts[coil].tmp = 50;
	// Calls the create function directly on an existing coil, so that tmp holds a known value
	// beforehand.
	Element_TESC::create(sim.get(), coil, X, Y, PT_TESC, -1);
	EXPECT_EQ(sim->parts[coil].tmp, 50) << "a negative value keeps tmp";
}
}

// Tests of the bomb, C-5, cold flame, gunpowder and C-4: their records, the bomb's blast and C-5's trigger and
// held photon.
#include <cmath>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "RandomStates.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/BOMB.h"
#include "simulation/elements/C5.h"
#include "simulation/elements/HFLM.h"

namespace
{
namespace support = test::element;

// Checks when the bomb and C-5 go off and what they leave: embers and pressure from the bomb, cold
// flame or a released photon from C-5. Each behaviour test but the last sets up one explosive on
// an empty field, adds a neighbour or stored values, runs one update and reads the maps. C-5's
// trigger depends on chance, so a generator that wins the first draw is installed and a copy
// predicts the life of the flame. Gunpowder and C-4 have no update function and appear in the
// record test alone.
constexpr int X = 100;
constexpr int Y = 100;

TEST(BombAndColdExplosiveRecords, MatchTheDefinitionTables)
{
	support::ExpectRecords({
		{ PT_BOMB, &Element::Element_BOMB, "DEFAULT_PT_BOMB", "BOMB",
			"Bomb. Explodes and destroys all surrounding particles when it touches something.", 0xFFF288, SC_EXPLOSIVE,
			1, 1, TYPE_PART | PROP_SPARKSETTLE, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 1, 0, 0, 0, 20,
			0x3FFFFFFF, 30, 29, IPL, NT, IPH, NT, ITL, NT, ITH, NT, &Element_BOMB::update, &Element_BOMB::graphics,
			nullptr, 293.15f, 0, 0 },
		{ PT_C5, &Element::Element_C5, "DEFAULT_PT_C5", "C-5", "Cold explosive, set off by anything cold.", 0x2050E0,
			SC_EXPLOSIVE, 1, 1, TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f,
			1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 88, IPL, NT, IPH, NT, ITL, NT, ITH, NT,
			&Element_C5::update, &Element_C5::graphics, nullptr, 295.15f, 0, 0 },
		{ PT_HFLM, &Element::Element_HFLM, "DEFAULT_PT_HFLM", "CFLM", "Sub-zero flame.", 0x8080FF, SC_EXPLOSIVE, 1, 1,
			TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL, 0.9f, 0.04f, 0.97f, 0.2f, 0.0f, -0.1f, 1.0f, 0.0f, 0.0005f, 0,
			0, 0, 0, 1, 0x3FFFFFFF, 2, 88, IPL, NT, IPH, NT, ITL, NT, ITH, NT, nullptr, &Element_HFLM::graphics,
			&Element_HFLM::create, 0.0f, 0, 0 },
		{ PT_GUNP, &Element::Element_GUNP, "DEFAULT_PT_GUNP", "GUN",
			"Gunvuzido. Light dust, explodes on contact with fire or spark.", 0xC0C0D0, SC_EXPLOSIVE, 1, 1, TYPE_PART,
			0.7f, 0.02f, 0.94f, 0.8f, -0.1f, 0.1f, 1.0f, 0.0f, 0.0f, 1, 600, 1, 0, 10, 0x3FFFFFFF, 85, 97, IPL, NT, IPH,
			NT, ITL, NT, 673.0f, PT_FIRE, nullptr, &Element::defaultGraphics, nullptr, 295.15f, 0, 0 },
		{ PT_PLEX, &Element::Element_PLEX, "DEFAULT_PT_PLEX", "C-4", "Solid pressure sensitive explosive.", 0xD080E0,
			SC_EXPLOSIVE, 1, 1, TYPE_SOLID | PROP_NEUTPENETRATE, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
			0, 1000, 2, 50, 1, 0x1F00003E, 100, 88, IPL, NT, IPH, NT, ITL, NT, 673.0f, PT_FIRE, nullptr,
			&Element::defaultGraphics, nullptr, 295.15f, 0, 0 },
	});
}

// Stand-ins for the clone elements, which are built elsewhere.
class Explosives : public testing::Test
{
protected:
	void SetUp() override
	{
		for (int clone : { PT_CLNE, PT_PCLN, PT_BCLN })
		{
			test::DefineElement(*sim, clone, TYPE_SOLID, 100);
		}
	}

	float Pressure(int x, int y) const
	{
		// Integer division finds the cell that holds the pixel, so pixels 100 to 103 read the same
		// value.
		return sim->pressureMap[y / CELL][x / CELL];
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(Explosives, BombWaitsOnProtectedMaterialsAndExplodesOnAnythingElse)
{
	struct Case
	{
		int neighbour;
		int expected;
	};
	// Embers are among the protected neighbours, so an ember drifting against a bomb does not set
	// it off.
	for (Case row : { Case{ PT_DMND, 0 }, Case{ PT_CLNE, 0 }, Case{ PT_PCLN, 0 }, Case{ PT_BCLN, 0 },
			 Case{ PT_VIBR, 0 }, Case{ PT_EMBR, 0 }, Case{ PT_BOMB, 0 }, Case{ PT_SAND, 1 } })
	{
		SCOPED_TRACE(row.neighbour);
		sim->ClearSim();
		int bomb = support::Place(*sim, PT_BOMB, X, Y);
		support::Place(*sim, row.neighbour, X + 1, Y + 1);
		EXPECT_EQ(support::RunUpdate(*sim, bomb), row.expected);
		// Type 0 means the bomb's slot was freed, which has to agree with the returned 1.
		EXPECT_EQ(sim->parts[bomb].type, row.expected ? 0 : PT_BOMB);
	}
}

// Sand anywhere among the eight neighbours sets the bomb off; sand two pixels away, or a particle of no element on the
// bomb's own pixel, does not.
TEST_F(Explosives, BombTouchesOnlyItsEightNeighbours)
{
	// Of the 24 offsets tried, the inner 8 must set the bomb off and the outer 16 must not.
	for (int dx = -2; dx <= 2; dx++)
	{
		for (int dy = -2; dy <= 2; dy++)
		{
			if (!dx && !dy)
			{
				continue;
			}
			SCOPED_TRACE(testing::Message() << dx << ", " << dy);
			sim->ClearSim();
			int bomb = support::Place(*sim, PT_BOMB, X, Y);
			support::Place(*sim, PT_SAND, X + dx, Y + dy);
			bool touching = std::abs(dx) <= 1 && std::abs(dy) <= 1;
			EXPECT_EQ(support::RunUpdate(*sim, bomb), touching ? 1 : 0);
		}
	}
	sim->ClearSim();
	int bomb = support::Place(*sim, PT_BOMB, X, Y);
	// The entry is not zero, since it carries an index, but its type is 0. Testing the entry alone
	// would take it for a neighbour and explode.
	sim->pmap[Y][X] = PmapEntry(bomb + 1, 0);
	EXPECT_EQ(support::RunUpdate(*sim, bomb), 0);
}

TEST_F(Explosives, BlastFillsTheDiscWithEmbersAndTheRingWithFlyingOnes)
{
	int bomb = support::Place(*sim, PT_BOMB, X, Y);
	support::Place(*sim, PT_SAND, X, Y + 1);
	// Lies well inside the disc, so it shows that the blast spares diamond and does not merely
	// miss it.
	int diamond = support::Place(*sim, PT_DMND, X - 3, Y);
	ASSERT_EQ(support::RunUpdate(*sim, bomb), 1);
	EXPECT_EQ(support::CountOf(*sim, PT_BOMB), 0);
	EXPECT_EQ(support::CountOf(*sim, PT_SAND), 0);
	EXPECT_EQ(sim->parts[diamond].type, PT_DMND);
	for (int dy = -9; dy <= 9; dy++)
	{
		for (int dx = -9; dx <= 9; dx++)
		{
			int d2 = dx * dx + dy * dy;
			// Beyond a squared distance of 81 nothing is expected, and the diamond keeps its own
			// pixel. The bomb's and the sand's pixels are not skipped, so both must hold embers.
			if (d2 > 81 || (dx == -3 && dy == 0))
			{
				continue;
			}
			SCOPED_TRACE(testing::Message() << dx << ", " << dy);
			uint32_t entry = sim->pmap[Y + dy][X + dx];
			ASSERT_EQ(PmapType(entry), PT_EMBR);
			const Particle& ember = sim->parts[PmapIndex(entry)];
			EXPECT_EQ(ember.temp, 9999.0f);
			// The disc reaches to radius 8, where the squared distance is 64, and the ring from
			// there to 9. At (6, 5) it is 61, giving a short-lived ember with life 2; at (7, 5) it
			// is 74, giving a flying one with 50.
			EXPECT_EQ(ember.life, d2 <= 64 ? 2 : 50);
			EXPECT_EQ(ember.tmp, d2 <= 64 ? 2 : 0);
		}
	}
	// All 16 pixels of the bomb's cell lie in the disc.
	EXPECT_NEAR(Pressure(X, Y), 1.6f, 1e-5);
}

TEST_F(Explosives, BlastAtTheLeftEdgeLeavesColumnZeroToFlyingEmbers)
{
	int bomb = support::Place(*sim, PT_BOMB, 4, Y);
	support::Place(*sim, PT_SAND, 5, Y);
	ASSERT_EQ(support::RunUpdate(*sim, bomb), 1);
	int atEdge = 0;
	for (int y = Y - 9; y <= Y + 9; y++)
	{
		uint32_t entry = sim->pmap[y][0];
		if (entry)
		{
			atEdge++;
			// By distance the disc would cover column 0 for up to 6 rows above and below, so a
			// life of 50 there shows that it leaves the column out.
			EXPECT_EQ(sim->parts[PmapIndex(entry)].life, 50) << "row " << y;
		}
	}
	// Column 0 is 4 pixels from the bomb, and 16 + 8 * 8 = 80 still fits in 81 while 16 + 9 * 9 =
	// 97 does not. Rows from -8 to 8 make 17.
	EXPECT_EQ(atEdge, 17) << "rows within sqrt(81 - 16) of the bomb";
}

TEST_F(Explosives, ColdOrFlameSetsOffC5WithOneChanceInSix)
{
	struct Case
	{
		const char* name;
		int neighbour;
		float temp;
		int life;
		bool triggers;
	};
	for (Case row : { Case{ "cold ice", PT_ICEI, 50.0f, 0, true }, Case{ "warm ice", PT_ICEI, 150.0f, 0, false },
			 Case{ "cold heat switch off", PT_HSWC, 50.0f, 5, false },
			 Case{ "cold heat switch on", PT_HSWC, 50.0f, 10, true }, Case{ "warm cold flame", PT_HFLM, 300.0f, 60, true } })
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int c5 = support::Place(*sim, PT_C5, X, Y);
		// The corner of a five by five square, so C-5 reaches further than the bomb and, unlike
		// the battery, counts corners.
		int n = support::Place(*sim, row.neighbour, X + 2, Y - 2);
		sim->parts[n].temp = row.temp;
		sim->parts[n].life = row.life;
		// The winning draw is installed for the rows that must not trigger too, so they fail by
		// the rule and not by bad luck.
		RandomGenerator replay = test::random::UseGeneratorWhere([](RandomGenerator& random) {
			return random.Chance(1, 6);
		});
		EXPECT_EQ(support::RunUpdate(*sim, c5), 0);
		if (!row.triggers)
		{
			EXPECT_EQ(sim->parts[c5].type, PT_C5);
			EXPECT_EQ(Pressure(X, Y), 0.0f);
			continue;
		}
		// The copy has not yet made the trigger draw; taking it here lines up the next draw with
		// the flame's life.
		replay.Chance(1, 6);
		EXPECT_EQ(sim->parts[c5].type, PT_HFLM);
		EXPECT_EQ(sim->parts[c5].life, replay.Between(50, 199));
		EXPECT_EQ(sim->parts[c5].temp, 0.0f);
		// The neighbour is chilled to 0 as well, even the flame that stood at 300 K.
		EXPECT_EQ(sim->parts[n].temp, 0.0f);
		EXPECT_EQ(Pressure(X, Y), 1.5f);
	}
}

// Velocity and offset halves in 1/255 units: low half x, high half y.
int32_t Packed(int lowX, int highY)
{
	// The step through uint16_t keeps the sign of a negative low half from filling the upper bits,
	// and uint32_t lets the high half shift without signed overflow. Packed(510, -255) joins
	// 0xFF01 and 0x01FE into 0xFF0101FE.
	return int32_t((uint32_t(uint16_t(int16_t(highY))) << 16) | uint16_t(int16_t(lowX)));
}

TEST_F(Explosives, HeldPhotonComesBackWithItsWavelengthsVelocityAndOffset)
{
	int c5 = support::Place(*sim, PT_C5, X, Y);
	Particle& holder = sim->parts[c5];
	holder.ctype = 0x3FFFFFC0;
	// tmp holds the velocity, 510 / 255 = 2 across and -255 / 255 = -1 down, and tmp2 the offset
	// within the pixel, 0.2 and -0.4.
	holder.tmp = Packed(510, -255);
	holder.tmp2 = Packed(51, -102);
	holder.temp = 400.0f;
	EXPECT_EQ(support::RunUpdate(*sim, c5), 0);
	// The three fields are emptied with the release, so a further update has no photon to give out
	// again.
	EXPECT_EQ(holder.ctype, 0);
	EXPECT_EQ(holder.tmp, 0);
	EXPECT_EQ(holder.tmp2, 0);
	// Both offsets are under half a pixel, so the position still rounds to (X, Y) in the photon
	// map.
	uint32_t entry = sim->photons[Y][X];
	ASSERT_EQ(PmapType(entry), PT_PHOT);
	const Particle& photon = sim->parts[PmapIndex(entry)];
	EXPECT_EQ(photon.ctype, 0x3FFFFFC0);
	EXPECT_NEAR(photon.vx, 2.0f, 1e-5);
	EXPECT_NEAR(photon.vy, -1.0f, 1e-5);
	// Floats near 100 are coarser than those near 2, hence the wider tolerance than for the
	// velocity.
	EXPECT_NEAR(photon.x, X + 0.2f, 1e-4);
	EXPECT_NEAR(photon.y, Y - 0.4f, 1e-4);
	EXPECT_EQ(photon.temp, 400.0f);
}

TEST_F(Explosives, C5KeepsItsPhotonWhileItsHoldRuns)
{
	int c5 = support::Place(*sim, PT_C5, X, Y);
	sim->parts[c5].ctype = 0x3FFFFFC0;
	// With life 0, as in the test before, the photon leaves at once; one remaining frame is enough
	// to hold it back.
	sim->parts[c5].life = 1;
	support::RunUpdate(*sim, c5);
	EXPECT_EQ(sim->parts[c5].ctype, 0x3FFFFFC0);
	EXPECT_EQ(support::CountOf(*sim, PT_PHOT), 0);
}

TEST_F(Explosives, ColdFlameLivesFiftyTo199Frames)
{
	RandomGenerator replay = support::SeedInstance(5);
	int flame = support::Place(*sim, PT_HFLM, X, Y);
	// The life is drawn while the particle is created, so here the generator is seeded before
	// placing, and the first draw of the copy must match.
	EXPECT_EQ(sim->parts[flame].life, replay.Between(50, 199));
}
}

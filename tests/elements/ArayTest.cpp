// Tests of the ray emitter ARAY: ordinary and erasing rays, filters, switches and STOR particles on their way.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/WallType.h"
#include "simulation/elements/ARAY.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;

// Fires the ray emitter once per set-up and reads what its ray did to the row, column or diagonal
// it crossed. A spark beside the emitter decides the direction, since the ray leaves on the
// opposite side, and the spark's element decides the kind: PT_METL gives an ordinary ray, PT_INST
// one that runs through conductors, PT_PSCN an erasing one. The fixture places emitter and spark,
// PlaceAt puts obstacles on the ray to the right, Fire runs the update and TypeAt or At reads the
// result. Tests with several set-ups call ClearSim between them, after which earlier indices and
// references no longer count.
TEST(ArayRecord, MatchesTheDefinitionTable)
{
	test::element::ExpectRecords({
		test::element::ElementRow{{PT_ARAY, &Element::Element_ARAY, "DEFAULT_PT_ARAY", "ARAY",
									  "Ray Emitter. Rays create points when they collide.", 0xFFBB00, SC_ELEC, 1, 1,
									  TYPE_SOLID | PROP_LIFE_DEC, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF,
									  100, 0, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			&Element_ARAY::update, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
	});
}

// Values of tmp on a PT_BRAY particle. A point left by a ray in empty space is ordinary; it
// becomes a meeting point when a later ordinary ray ends on it.
constexpr int ORDINARY_POINT = 0;
constexpr int MEETING_POINT = 1;
constexpr int ERASING_POINT = 2;
// Full top byte and no colour. The match is exact: 0xFF000001 does not blacken a ray.
constexpr uint32_t BLACK = 0xFF000000;

class RayEmitter : public Circuit
{
protected:
	int emitter = -1;

	void SetUp() override
	{
		Circuit::SetUp();
		test::DefineElement(*sim, PT_STOR, TYPE_SOLID, 100);
	}
	// An emitter at (X, Y) at 345 K with a spark of sparkElement on its left, so that its ray runs to the right.
	int PlaceEmitter(int sparkElement, int sparkLife = 3)
	{
		emitter = Place(PT_ARAY, X, Y);
		// Unlike the default of 295.15 K, so a ray point at 345 K must have taken its temperature
		// from the emitter.
		sim->parts[emitter].temp = 345.0f;
		return PlaceSpark(sparkElement, X - 1, Y, sparkLife);
	}
	void Fire()
	{
		// The emitter survives its own update, hence the 0; removed particles report 1 elsewhere
		// in these tests.
		EXPECT_EQ(Update(emitter), 0);
	}
	int CountRayPoints()
	{
		return test::element::CountOf(*sim, PT_BRAY);
	}
	Particle& PlaceAt(int t, int offset)
	{
		// Offset 1 is the first place of the ray, which has rules of its own for conductors and
		// ray points.
		return sim->parts[Place(t, X + offset, Y)];
	}
};

TEST_F(RayEmitter, LaysRayPointsToTheEdgeOfTheField)
{
	PlaceEmitter(PT_METL);
	Fire();
	// One point per pixel from X + 1 up to and including XRES - 1.
	EXPECT_EQ(CountRayPoints(), XRES - 1 - X);
	const Particle& point = At(XRES - 1, Y);
	EXPECT_EQ(point.type, PT_BRAY);
	EXPECT_EQ(point.tmp, ORDINARY_POINT);
	EXPECT_EQ(point.ctype, 0);
	EXPECT_EQ(point.temp, 345.0f);
	EXPECT_EQ(point.life, 30) << "BRAY's default life";
}

TEST_F(RayEmitter, FiresOnlyFromFreshSparksWhileIdle)
{
	struct Case
	{
		int emitterLife, sparkLife;
		// Both lives must match exactly: the spark at 3 and the emitter at 0. A spark at 4 is too
		// early and one at 2 too late, and an emitter life of -1 blocks the ray just as 5 does.
		bool fires;
	} cases[] = {{0, 3, true}, {0, 4, false}, {0, 2, false}, {5, 3, false}, {-1, 3, false}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		PlaceEmitter(PT_METL, c.sparkLife);
		sim->parts[emitter].life = c.emitterLife;
		Fire();
		EXPECT_EQ(CountRayPoints() > 0, c.fires) << c.emitterLife << " " << c.sparkLife;
	}
}

TEST_F(RayEmitter, DiagonalSparksFireDiagonalRaysAndEachSparkFiresOne)
{
	emitter = Place(PT_ARAY, X, Y);
	PlaceSpark(PT_METL, X - 1, Y - 1, 3);
	PlaceSpark(PT_METL, X, Y + 1, 3);
	Fire();
	EXPECT_EQ(TypeAt(X + 1, Y + 1), PT_BRAY);
	EXPECT_EQ(TypeAt(X + 50, Y + 50), PT_BRAY);
	EXPECT_EQ(TypeAt(X, Y - 1), PT_BRAY);
	EXPECT_EQ(TypeAt(X, 0), PT_BRAY);
	// The spark at the upper left sends a ray down to the bottom row, YRES - 1 - Y points, and the
	// spark below sends one up to row 0, Y points. The sum would be off if one spark silenced the
	// other.
	EXPECT_EQ(CountRayPoints(), (YRES - 1 - Y) + Y);
}

TEST_F(RayEmitter, OrdinaryRayMeetingParticles)
{
	struct Case
	{
		const char* name;
		int sparkElement;
		// Elements from offset 1 onwards, with 0 for a place left empty. In the second case the
		// ray fills offset 1, sparks the metal at offset 2 and leaves offset 3 empty, as goesOn is
		// false.
		std::vector<int> line;
		std::vector<int> after;
		bool goesOn;
	} cases[] = {
		{"a conductor on the first place is not sparked", PT_METL, {PT_METL}, {PT_METL}, false},
		{"a conductor further on is sparked", PT_METL, {0, PT_METL}, {PT_BRAY, PT_SPRK}, false},
		{"INST rays run through conductors", PT_INST, {0, PT_METL, PT_METL}, {PT_BRAY, PT_SPRK, PT_SPRK}, true},
		{"INST rays end at an insulator", PT_INST, {0, PT_DMND}, {PT_BRAY, PT_DMND}, false},
		{"wiring and emitters are passed", PT_METL, {PT_INWR, PT_WIFI, PT_ARAY}, {PT_INWR, PT_WIFI, PT_ARAY}, true},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		PlaceEmitter(c.sparkElement);
		for (size_t k = 0; k < c.line.size(); k++)
		{
			if (c.line[k])
			{
				PlaceAt(c.line[k], 1 + int(k));
			}
		}
		Fire();
		for (size_t k = 0; k < c.after.size(); k++)
		{
			EXPECT_EQ(TypeAt(X + 1 + int(k), Y), c.after[k]) << c.name << " at " << k;
		}
		// Looks one place past the row of obstacles, which tells a ray that passed from one that
		// stopped at the last of them.
		EXPECT_EQ(TypeAt(X + 1 + int(c.line.size()), Y), c.goesOn ? PT_BRAY : 0) << c.name;
	}
}

TEST_F(RayEmitter, OrdinaryRayMeetingEarlierRays)
{
	PlaceEmitter(PT_METL);
	Particle& first = PlaceAt(PT_BRAY, 1);
	Fire();
	EXPECT_EQ(first.tmp, ORDINARY_POINT) << "a ray point on the first place ends the ray untouched";
	// The one point counted is the one placed by hand, so the ray laid none.
	EXPECT_EQ(CountRayPoints(), 1);

	sim->ClearSim();
	PlaceEmitter(PT_METL);
	Particle& meeting = PlaceAt(PT_BRAY, 2);
	meeting.tmp = MEETING_POINT;
	Particle& plain = PlaceAt(PT_BRAY, 4);
	Fire();
	// A meeting point is renewed to 1020 and lets the ray through, which is how the ray reaches
	// the plain point at offset 4.
	EXPECT_EQ(meeting.life, 1020);
	EXPECT_EQ(plain.tmp, MEETING_POINT);
	EXPECT_EQ(plain.life, 1020);
	EXPECT_EQ(TypeAt(X + 5, Y), 0) << "the ray ends on the plain point";

	sim->ClearSim();
	PlaceEmitter(PT_METL);
	Particle& erasing = PlaceAt(PT_BRAY, 2);
	erasing.tmp = ERASING_POINT;
	erasing.life = 2;
	Fire();
	EXPECT_EQ(erasing.tmp, ERASING_POINT);
	// An ordinary ray stops at an erasing point without renewing or changing it.
	EXPECT_EQ(erasing.life, 2);
	EXPECT_EQ(TypeAt(X + 3, Y), 0);
}

TEST_F(RayEmitter, FiltersColourTheRay)
{
	struct Case
	{
		// The ray starts with an empty set of wavelengths. Mode 0 replaces it with 0x3F; mode 1
		// gives 0 & 0x3F = 0 and stops the ray; mode 6 also leaves 0 yet lets it pass, so an empty
		// set alone does not end a ray.
		const char* name;
		int mode, ctype;
		uint32_t dcolour;
		bool passes;
		int wavelengths;
		uint32_t decoration;
	} cases[] = {
		{"a set-colour filter gives its set", 0, 0x3F, 0, true, 0x3F, 0},
		{"no effect keeps the empty set", 6, 0x3F, 0, true, 0, 0},
		{"an AND of the empty set stops the ray", 1, 0x3F, 0, false, 0, 0},
		{"a black filter blackens", 0, 0x3F, BLACK, true, 0x3F, BLACK},
		{"a nearly black filter does not", 0, 0x3F, 0xFF000001, true, 0x3F, 0},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		PlaceEmitter(PT_METL);
		Particle& filter = PlaceAt(PT_FILT, 2);
		filter.tmp = c.mode;
		filter.ctype = c.ctype;
		filter.dcolour = c.dcolour;
		Fire();
		// The life of 4 marks a filter that was passed; one that stops the ray keeps 0.
		EXPECT_EQ(filter.life, c.passes ? 4 : 0) << c.name;
		ASSERT_EQ(TypeAt(X + 3, Y), c.passes ? PT_BRAY : 0) << c.name;
		if (c.passes)
		{
			EXPECT_EQ(At(X + 3, Y).ctype, c.wavelengths) << c.name;
			EXPECT_EQ(At(X + 3, Y).dcolour, c.decoration) << c.name;
			// The point in front of the filter was laid before the colour changed and keeps none.
			EXPECT_EQ(At(X + 1, Y).dcolour, 0u) << c.name;
		}
	}
}

TEST_F(RayEmitter, ThroughFiltSwitchAndALoadedStor)
{
	PlaceEmitter(PT_METL);
	Particle& filter = PlaceAt(PT_FILT, 2);
	filter.ctype = 0x3FF;
	PlaceAt(PT_SWCH, 4).life = 10;
	Particle& stor = PlaceAt(PT_STOR, 6);
	stor.tmp = PT_DUST;
	stor.temp = 400.0f;
	// A STOR keeps the particle's life in tmp2, its tmp in pavg0 and its ctype in pavg1, and the
	// release puts them back.
	stor.tmp2 = 5;
	stor.pavg0 = 7.9f;
	stor.pavg1 = -3.2f;
	// Blocks the place straight below, where the release would otherwise go first.
	Place(PT_DMND, X + 6, Y + 1);
	Fire();
	EXPECT_EQ(At(X + 1, Y).ctype, 0);
	EXPECT_EQ(At(X + 3, Y).ctype, 0x3FF);
	EXPECT_EQ(At(X + 5, Y).ctype, 0x3FF) << "an open switch lets the ray through";
	EXPECT_EQ(At(X + 7, Y).ctype, 0x3FF);
	// Below the STOR is taken, so the release falls on the next place of the row below: the column to the right.
	ASSERT_EQ(TypeAt(X + 7, Y + 1), PT_DUST);
	const Particle& released = At(X + 7, Y + 1);
	EXPECT_EQ(released.temp, 400.0f);
	EXPECT_EQ(released.life, 5);
	EXPECT_EQ(released.tmp, 7);
	// Both fields are cut towards zero, 7.9 to 7 and -3.2 to -3; rounding down would give -4.
	EXPECT_EQ(released.ctype, -3);
	EXPECT_EQ(stor.tmp, 0);
	EXPECT_EQ(stor.life, 10);
	EXPECT_EQ(test::element::CountOf(*sim, PT_DUST), 1);
}

TEST_F(RayEmitter, StorEdgeCases)
{
	PlaceEmitter(PT_METL);
	Particle& empty = PlaceAt(PT_STOR, 2);
	Fire();
	// A STOR with nothing to release is still marked with life 10 and passed.
	EXPECT_EQ(empty.life, 10);
	EXPECT_EQ(TypeAt(X + 3, Y), PT_BRAY);

	sim->ClearSim();
	PlaceEmitter(PT_METL);
	Particle& stor = PlaceAt(PT_STOR, 2);
	stor.tmp = PT_DUST;
	// Casting NaN or 1e30 straight to an integer is undefined in C++, so the release has to treat
	// both apart: 0 for NaN and the largest int32_t for a value too high.
	stor.pavg0 = NAN;
	stor.pavg1 = 1e30f;
	Fire();
	ASSERT_EQ(TypeAt(X + 2, Y + 1), PT_DUST);
	EXPECT_EQ(At(X + 2, Y + 1).tmp, 0) << "a NaN field gives 0";
	EXPECT_EQ(At(X + 2, Y + 1).ctype, std::numeric_limits<int32_t>::max());

	sim->ClearSim();
	PlaceEmitter(PT_METL);
	Particle& full = PlaceAt(PT_STOR, 2);
	full.tmp = PT_DUST;
	full.life = 3;
	for (int dx = -1; dx <= 1; dx++)
	{
		Place(PT_DMND, X + 2 + dx, Y - 1);
		Place(PT_DMND, X + 2 + dx, Y + 1);
	}
	// With this one, seven of the eight neighbours are diamond; the eighth, at offset 1, takes the
	// ray's own point.
	Place(PT_DMND, X + 3, Y);
	Fire();
	EXPECT_EQ(full.tmp, PT_DUST) << "no place takes the particle";
	EXPECT_EQ(full.life, 3);
}

TEST_F(RayEmitter, ABlockedPlaceIsPassedOver)
{
	PlaceEmitter(PT_METL);
	constexpr int WALLED = X + 8;
	// A wall fills a whole cell, from WALLED to WALLED + CELL - 1, so the checks look at the pixel
	// just before it, its first pixel and the first one behind it.
	sim->wallMap[Y / CELL][WALLED / CELL] = WL_WALL;
	Fire();
	EXPECT_EQ(TypeAt(WALLED - 1, Y), PT_BRAY);
	EXPECT_EQ(TypeAt(WALLED, Y), 0);
	EXPECT_EQ(TypeAt(WALLED + CELL, Y), PT_BRAY);
}

TEST_F(RayEmitter, ErasingRay)
{
	PlaceEmitter(PT_PSCN);
	Particle& point = PlaceAt(PT_BRAY, 2);
	Particle& filter = PlaceAt(PT_FILT, 3);
	filter.dcolour = BLACK;
	// Mode 1 on an empty set would stop an ordinary ray; the erasing ray goes on and still picks
	// up the black.
	filter.tmp = 1;
	Particle& stor = PlaceAt(PT_STOR, 4);
	stor.tmp = PT_DUST;
	stor.life = 7;
	Particle& afterFilter = PlaceAt(PT_BRAY, 5);
	Particle& metal = PlaceAt(PT_METL, 7);
	Fire();
	const Particle& made = At(X + 1, Y);
	EXPECT_EQ(made.tmp, ERASING_POINT);
	EXPECT_EQ(made.life, 2);
	EXPECT_EQ(made.temp, 345.0f);
	EXPECT_EQ(point.tmp, ERASING_POINT);
	// An existing point is turned into an erasing one with life 1, while a newly made one gets 2.
	EXPECT_EQ(point.life, 1);
	EXPECT_EQ(point.dcolour, 0u);
	EXPECT_EQ(filter.life, 2);
	EXPECT_EQ(stor.tmp, 0);
	// An ordinary ray would have set 10 here; the erasing ray empties the STOR and sets 0.
	EXPECT_EQ(stor.life, 0);
	EXPECT_EQ(test::element::CountOf(*sim, PT_DUST), 0) << "the stored particle is dropped";
	EXPECT_EQ(afterFilter.dcolour, BLACK);
	EXPECT_EQ(At(X + 6, Y).dcolour, BLACK);
	EXPECT_EQ(metal.type, PT_METL) << "an erasing ray sparks nothing";
	EXPECT_EQ(TypeAt(X + 8, Y), 0);
}
}

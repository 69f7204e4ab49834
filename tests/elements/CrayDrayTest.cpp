// Tests of the particle ray CRAY and the duplicator ray DRAY.
#include <vector>

#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/CRAY.h"
#include "simulation/elements/DRAY.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;

// CRAY starts with ctype SPRK, so a fresh emitter fires sparks without having learnt anything,
// whereas DRAY starts with ctype 0, meaning no marker. DRAY also has PROP_LIFE_DEC, which lets its
// waiting time run out by itself, and has no graphics callback at all.
TEST(CrayDrayRecords, MatchTheDefinitionTables)
{
	const Element& particleRay = GetElementTable()[PT_CRAY];
	test::element::ExpectDefinedFields(particleRay,
		{PT_CRAY, &Element::Element_CRAY, "DEFAULT_PT_CRAY", "CRAY",
			"Particle Ray Emitter. Creates a beam of particles set by its ctype, with a range set by tmp.", 0xBBFF00,
			SC_ELEC, 1, 1, TYPE_SOLID, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 0, IPL, NT, IPH, NT,
			ITL, NT, ITH, NT});
	EXPECT_EQ(particleRay.Update, &Element_CRAY::update);
	EXPECT_EQ(particleRay.Graphics, &Element::defaultGraphics);
	EXPECT_EQ(particleRay.CtypeDraw, &Element_CRAY::ctypeDraw);
	EXPECT_EQ(particleRay.DefaultProperties.ctype, PT_SPRK);
	EXPECT_EQ(particleRay.DefaultProperties.temp, 295.15f);
	const Element& duplicator = GetElementTable()[PT_DRAY];
	test::element::ExpectDefinedFields(duplicator,
		{PT_DRAY, &Element::Element_DRAY, "DEFAULT_PT_DRAY", "DRAY",
			"Duplicator ray. Replicates a line of particles in front of it.", 0xFFFF00, SC_ELEC, 1, 1,
			TYPE_SOLID | PROP_LIFE_DEC, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 0, IPL, NT, IPH, NT,
			ITL, NT, ITH, NT});
	EXPECT_EQ(duplicator.Update, &Element_DRAY::update);
	EXPECT_EQ(duplicator.Graphics, nullptr);
	EXPECT_EQ(duplicator.CtypeDraw, &Element::ctypeDrawVariantInCtype);
	EXPECT_EQ(duplicator.DefaultProperties.ctype, 0);
}

class Rays : public Circuit
{
protected:
	// A ray element at (X, Y) with a fresh spark of element sparkElement on its left, so that it fires to the right.
	int PlaceFiring(int t, int sparkElement)
	{
		int ray = Place(t, X, Y);
		// The beam leaves on the side opposite the spark. Life 3 is the value at which a spark
		// triggers the rays here, so one Update is enough to fire.
		PlaceSpark(sparkElement, X - 1, Y, 3);
		return ray;
	}
	// The elements from (X + from, Y) to (X + to, Y).
	std::vector<int> Row(int from, int to)
	{
		std::vector<int> row;
		// Both ends are included, so Row(1, 7) yields seven elements, starting next to the ray.
		for (int x = X + from; x <= X + to; x++)
		{
			row.push_back(TypeAt(x, Y));
		}
		return row;
	}
};

using ParticleRay = Rays;

constexpr int D = PT_DUST;
constexpr int M = PT_METL;

// With a range of 5, two dusts are placed before the obstacle at X + 3 and three units are left.
// An ordinary beam ends there. A PSCN beam destroys the metal for one unit and places two more
// dusts, but DMND stops even that beam. INST and INWR beams go past the metal for nothing and
// place all three, and another CRAY is passed by an ordinary beam as well.
TEST_F(ParticleRay, MeetsObstaclesBySparkElement)
{
	struct Case
	{
		const char* name;
		int sparkElement, obstacle;
		std::vector<int> row;
	} cases[] = {
		{"ordinary stops", PT_NSCN, M, {D, D, M, 0, 0, 0, 0}},
		{"PSCN destroys and spends", PT_PSCN, M, {D, D, 0, D, D, 0, 0}},
		{"PSCN stops at DMND", PT_PSCN, PT_DMND, {D, D, PT_DMND, 0, 0, 0, 0}},
		{"INST skips for free", PT_INST, M, {D, D, M, D, D, D, 0}},
		{"INWR tries every pixel", PT_INWR, M, {D, D, M, D, D, D, 0}},
		{"CRAY is always passed", PT_NSCN, PT_CRAY, {D, D, PT_CRAY, D, D, D, 0}},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int ray = PlaceFiring(PT_CRAY, c.sparkElement);
		sim->parts[ray].ctype = PT_DUST;
		sim->parts[ray].tmp = 5;
		sim->parts[ray].temp = 400.0f;
		Place(c.obstacle, X + 3, Y);
		EXPECT_EQ(Update(ray), 0);
		EXPECT_EQ(Row(1, 7), c.row) << c.name;
		// New particles take the emitter's temperature, not their element's default.
		EXPECT_EQ(At(X + 1, Y).temp, 400.0f) << c.name;
	}
}

TEST_F(ParticleRay, RangeGapLifeAndTwoSparks)
{
	int ray = PlaceFiring(PT_CRAY, PT_NSCN);
	sim->parts[ray].ctype = PT_DUST;
	Update(ray);
	EXPECT_EQ(test::element::CountOf(*sim, PT_DUST), 255) << "range 0 means 255";
	EXPECT_EQ(TypeAt(X + 255, Y), PT_DUST);
	EXPECT_EQ(TypeAt(X + 256, Y), 0);

	sim->ClearSim();
	ray = PlaceFiring(PT_CRAY, PT_NSCN);
	// A second spark above gives a second beam downwards, so one update fires both. Each has its
	// own range of 2, which makes the expected total 4.
	PlaceSpark(PT_NSCN, X, Y - 1, 3);
	sim->parts[ray].ctype = PT_DUST;
	sim->parts[ray].tmp = 2;
	// The gap is left empty and costs no range: with a gap of 3 and a range of 2 the dusts stand
	// at X + 4 and X + 5.
	sim->parts[ray].tmp2 = 3;
	// The emitter's life is not a delay as it is for DRAY; it is handed to the particles placed.
	sim->parts[ray].life = 17;
	Update(ray);
	EXPECT_EQ(Row(1, 6), (std::vector<int>{0, 0, 0, D, D, 0}));
	EXPECT_EQ(At(X + 4, Y).life, 17);
	EXPECT_EQ(TypeAt(X, Y + 4), D) << "the spark above fires downwards";
	EXPECT_EQ(TypeAt(X, Y + 5), D);
	EXPECT_EQ(test::element::CountOf(*sim, PT_DUST), 4);
}

// The ray alternates dust and filters, and each filter changes the colour of the dusts placed
// after it. The four dusts at 1, 3, 5 and 7 use up the range of 4 exactly.
TEST_F(ParticleRay, FiltersColourTheBeam)
{
	int ray = PlaceFiring(PT_CRAY, PT_NSCN);
	sim->parts[ray].ctype = PT_DUST;
	sim->parts[ray].tmp = 4;
	int white = Place(PT_FILT, X + 2, Y);
	sim->parts[white].ctype = 0x3FFFFFFF;
	sim->parts[white].tmp = 0;
	int black = Place(PT_FILT, X + 4, Y);
	// A decoration colour on the filter takes the place of the colour worked out from its ctype,
	// so the next dust is opaque black.
	sim->parts[black].dcolour = 0xFF000000;
	int clearing = Place(PT_FILT, X + 6, Y);
	// Mode 1 resets the beam to no colour, which is why the last dust has 0 again and does not
	// stay black.
	sim->parts[clearing].tmp = 1;
	Update(ray);
	EXPECT_EQ(At(X + 1, Y).dcolour, 0u);
	// White: 12 bands in each colour, 624 / 37 = 16 per band, 192 each.
	EXPECT_EQ(At(X + 3, Y).dcolour, 0xFFC0C0C0u);
	EXPECT_EQ(At(X + 5, Y).dcolour, 0xFF000000u);
	EXPECT_EQ(At(X + 7, Y).dcolour, 0u);
	EXPECT_EQ(TypeAt(X + 8, Y), 0) << "filters cost no range";
	for (int filter : {white, black, clearing})
	{
		EXPECT_EQ(sim->parts[filter].life, 4);
	}
}

// The emitter keeps its default ctype SPRK. In empty space nothing appears, and the one spark
// counted is the trigger. An INWR beam runs along the conductors, sparks one per unit of range and
// gives each its own temperature, so the fourth metal stays plain.
TEST_F(ParticleRay, DefaultSparksSparkConductorsOnlyThroughInwr)
{
	int ray = PlaceFiring(PT_CRAY, PT_NSCN);
	sim->parts[ray].tmp = 3;
	Update(ray);
	EXPECT_EQ(test::element::CountOf(*sim, PT_SPRK), 1) << "sparks only sparks a conductor already there";

	sim->ClearSim();
	ray = PlaceFiring(PT_CRAY, PT_INWR);
	sim->parts[ray].tmp = 3;
	sim->parts[ray].temp = 350.0f;
	Line(PT_METL, X + 1, X + 4, Y);
	Update(ray);
	EXPECT_EQ(Row(1, 4), (std::vector<int>{PT_SPRK, PT_SPRK, PT_SPRK, M}));
	EXPECT_EQ(At(X + 2, Y).temp, 350.0f);
}

TEST_F(ParticleRay, LearnsTheLastSuitableParticleInsteadOfFiring)
{
	int ray = PlaceFiring(PT_CRAY, PT_NSCN);
	// Without an element the emitter learns even though a fresh spark is waiting, and it takes the
	// temperature along with the type. METL and PSCN are passed over as unsuitable, which leaves
	// WATR.
	sim->parts[ray].ctype = 0;
	Place(PT_METL, X, Y + 1);
	sim->parts[Place(PT_WATR, X + 1, Y - 1)].temp = 350.0f;
	Place(PT_PSCN, X + 1, Y + 1);
	Update(ray);
	EXPECT_EQ(sim->parts[ray].ctype, PT_WATR);
	EXPECT_EQ(sim->parts[ray].temp, 350.0f);
	EXPECT_EQ(test::element::CountOf(*sim, PT_WATR), 1) << "nothing fires while learning";

	int photon = sim->CreatePart(-3, X, Y, PT_PHOT);
	ASSERT_GE(photon, 0);
	sim->parts[photon].temp = 500.0f;
	// A negative ctype counts as nothing learnt, just like 0.
	sim->parts[ray].ctype = -4;
	Update(ray);
	EXPECT_EQ(sim->parts[ray].ctype, PT_WATR) << "the right-hand column comes last";
	sim->parts[ray].ctype = 0;
	sim->KillPart(PmapIndex(sim->pmap[Y - 1][X + 1]));
	Update(ray);
	EXPECT_EQ(sim->parts[ray].ctype, PT_PHOT) << "a photon over the emitter counts";
	EXPECT_EQ(sim->parts[ray].temp, 500.0f);
}

TEST_F(ParticleRay, DrawingSetsTheBeamAndItsTemperature)
{
	// The default temperature is set well away from the usual 295.15, so the check below can only
	// pass if drawing copies it.
	sim->elements[PT_LIGH].DefaultProperties.temp = 5000.0f;
	int ray = Place(PT_CRAY, X, Y);
	EXPECT_TRUE(Element_CRAY::ctypeDraw(sim.get(), ray, PT_LIGH, 0));
	// The type sits in the low nine bits and an extra value above them. Lightning drawn with
	// variant 0 gets 30 there, while WATR is stored as its bare type.
	EXPECT_EQ(sim->parts[ray].ctype, PT_LIGH | 30 << 9);
	EXPECT_EQ(sim->parts[ray].temp, 5000.0f);
	EXPECT_TRUE(Element_CRAY::ctypeDraw(sim.get(), ray, PT_WATR, 0));
	EXPECT_EQ(sim->parts[ray].ctype, PT_WATR);
	EXPECT_EQ(sim->parts[ray].temp, sim->elements[PT_WATR].DefaultProperties.temp);
	// An emitter cannot be set to fire emitters; a refusal leaves the earlier element in place.
	EXPECT_FALSE(Element_CRAY::ctypeDraw(sim.get(), ray, PT_CRAY, 0));
	EXPECT_EQ(sim->parts[ray].ctype, PT_WATR);
}

// The spark starts at 4, so the frame has to bring it to 3 before the ray sees it; a whole frame
// runs here and not a single Update. The beam is made of DMND because a falling element could
// leave the row before it is read.
TEST_F(ParticleRay, FiresInTheFrameAPscnSparkReachesLifeThree)
{
	int ray = Place(PT_CRAY, X, Y);
	sim->parts[ray].ctype = PT_DMND;
	sim->parts[ray].tmp = 3;
	PlaceSpark(PT_PSCN, X - 1, Y, 4);
	Place(PT_METL, X + 2, Y);
	Frames(1);
	EXPECT_EQ(Row(1, 4), (std::vector<int>{PT_DMND, 0, PT_DMND, 0}))
		<< "the metal was destroyed, spending one of the range";
}

using Duplicator = Rays;

// The copy starts at the pixel where the source ended, plus the gap in tmp2. With D, M and an
// empty pixel at X + 3, a gap of 2 puts the copy at X + 5. With a marker in ctype the source runs
// up to the marker, holes included. With a length in tmp neither is looked for: length 2 and gap 1
// start the copy at X + 1 + 2 + 1 = X + 4.
TEST_F(Duplicator, CopiesByItsThreeStopRules)
{
	struct Case
	{
		const char* name;
		int sparkElement, length, gap, marker;
		std::vector<int> source, row;
	} cases[] = {
		{"up to the first empty pixel", PT_NSCN, 0, 0, 0, {D, M, D, 0}, {D, M, D, D, M, D, 0, 0, 0}},
		{"up to the first empty pixel with a gap", PT_NSCN, 0, 2, 0, {D, M, 0}, {D, M, 0, 0, D, M, 0, 0, 0}},
		{"up to the marker", PT_NSCN, 0, 1, PT_WATR, {D, 0, M, PT_WATR}, {D, 0, M, PT_WATR, D, 0, M, 0, 0}},
		{"the marker's own pixel refuses the copy", PT_NSCN, 0, 0, PT_WATR, {D, PT_WATR}, {D, PT_WATR, 0, 0, 0, 0, 0, 0, 0}},
		{"a PSCN spark removes the marker first", PT_PSCN, 0, 0, PT_WATR, {D, PT_WATR}, {D, D, 0, 0, 0, 0, 0, 0, 0}},
		{"a fixed length", PT_NSCN, 2, 1, 0, {D, M, D}, {D, M, D, D, M, 0, 0, 0, 0}},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int dray = PlaceFiring(PT_DRAY, c.sparkElement);
		sim->parts[dray].tmp = c.length;
		sim->parts[dray].tmp2 = c.gap;
		sim->parts[dray].ctype = c.marker;
		for (size_t k = 0; k < c.source.size(); k++)
		{
			// A 0 in the source stands for a pixel left empty.
			if (c.source[k])
			{
				Place(c.source[k], X + 1 + int(k), Y);
			}
		}
		Update(dray);
		EXPECT_EQ(Row(1, 9), c.row) << c.name;
	}
}

// The source is two pixels long and ends at the empty X + 3, so with a gap of 1 the copies go to X
// + 4 and X + 5. The diamond on X + 4 is removed, although a CRAY beam fired by PSCN would stop at
// it.
TEST_F(Duplicator, CopiesWholeRecordsAndPscnOverwrites)
{
	int dray = PlaceFiring(PT_DRAY, PT_PSCN);
	sim->parts[dray].tmp2 = 1;
	int dust = Place(PT_DUST, X + 1, Y);
	sim->parts[dust].temp = 321.0f;
	sim->parts[dust].tmp = 7;
	sim->parts[dust].dcolour = 0xFF112233;
	int spark = PlaceSpark(PT_METL, X + 2, Y, 2);
	Place(PT_DMND, X + 4, Y);
	Update(dray);
	EXPECT_EQ(test::element::CountOf(*sim, PT_DMND), 0) << "a PSCN spark clears the copy's place";
	const Particle& copy = At(X + 4, Y);
	EXPECT_EQ(copy.type, PT_DUST);
	EXPECT_EQ(copy.temp, 321.0f);
	EXPECT_EQ(copy.tmp, 7);
	EXPECT_EQ(copy.dcolour, 0xFF112233u);
	// The position is the one part of the record that has to be rewritten, or the copy would claim
	// to stand on its source.
	EXPECT_EQ(copy.x, float(X + 4));
	const Particle& copiedSpark = At(X + 5, Y);
	EXPECT_EQ(copiedSpark.type, PT_SPRK);
	EXPECT_EQ(copiedSpark.ctype, PT_METL);
	EXPECT_EQ(copiedSpark.life, sim->parts[spark].life);
}

// Photons are found and placed through the photon map. The line ends at X + 3, the first pixel
// without one, and with no gap the two copies start right there.
TEST_F(Duplicator, CopiesPhotonsWhenTheyComeFirst)
{
	int dray = PlaceFiring(PT_DRAY, PT_NSCN);
	ASSERT_GE(sim->CreatePart(-3, X + 1, Y, PT_PHOT), 0);
	ASSERT_GE(sim->CreatePart(-3, X + 2, Y, PT_PHOT), 0);
	Update(dray);
	EXPECT_EQ(PmapType(sim->photons[Y][X + 3]), PT_PHOT);
	EXPECT_EQ(PmapType(sim->photons[Y][X + 4]), PT_PHOT);
	EXPECT_EQ(sim->photons[Y][X + 5], 0u);
}

TEST_F(Duplicator, WaitsForLifeAndIgnoresDiagonalInwrSparks)
{
	int dray = PlaceFiring(PT_DRAY, PT_NSCN);
	// A DRAY with life left does not fire, even with a fresh spark beside it. Its negative length
	// and gap are still corrected to 0 in the same update, so the correction comes before the
	// wait.
	sim->parts[dray].life = 2;
	sim->parts[dray].tmp = -4;
	sim->parts[dray].tmp2 = -1;
	Place(PT_DUST, X + 1, Y);
	Update(dray);
	EXPECT_EQ(sim->parts[dray].tmp, 0);
	EXPECT_EQ(sim->parts[dray].tmp2, 0);
	EXPECT_EQ(test::element::CountOf(*sim, PT_DUST), 1);

	sim->ClearSim();
	dray = Place(PT_DRAY, X, Y);
	// An INWR spark on a diagonal must not fire the ray, so the dust on the opposite diagonal
	// stays single.
	PlaceSpark(PT_INWR, X - 1, Y - 1, 3);
	Place(PT_DUST, X + 1, Y + 1);
	Update(dray);
	EXPECT_EQ(test::element::CountOf(*sim, PT_DUST), 1);
}

TEST_F(Duplicator, StopsAtTheFieldsEdge)
{
	// The six dusts end at XRES - 6 and the copy starts at XRES - 5. Five pixels are left up to
	// the last column, XRES - 1, so the sixth copy is dropped.
	constexpr int RIGHT = XRES - 12;
	int dray = Place(PT_DRAY, RIGHT, Y);
	PlaceSpark(PT_NSCN, RIGHT - 1, Y, 3);
	for (int x = RIGHT + 1; x <= RIGHT + 6; x++)
	{
		sim->CreatePart(-3, x, Y, PT_DUST);
	}
	Update(dray);
	EXPECT_EQ(test::element::CountOf(*sim, PT_DUST), 6 + 5) << "the copy ends on the last column";

	sim->ClearSim();
	dray = Place(PT_DRAY, RIGHT, Y);
	PlaceSpark(PT_NSCN, RIGHT - 1, Y, 3);
	// The copy would start at RIGHT + 1 + 20 = XRES + 9, wholly outside the field.
	sim->parts[dray].tmp = 20;
	sim->CreatePart(-3, RIGHT + 1, Y, PT_DUST);
	Update(dray);
	EXPECT_EQ(test::element::CountOf(*sim, PT_DUST), 1) << "a fixed length beyond the edge copies nothing";
}
}

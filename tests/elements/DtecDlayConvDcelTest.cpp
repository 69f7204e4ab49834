// Tests of the detector DTEC, the delay DLAY, the converter CONV and the decelerator DCEL.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/CONV.h"
#include "simulation/elements/DCEL.h"
#include "simulation/elements/DLAY.h"
#include "simulation/elements/DTEC.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
using test::element::ElementRow;

TEST(DtecDlayConvDcelRecords, MatchTheDefinitionTables)
{
	test::element::ExpectRecords({
		ElementRow{{PT_DLAY, &Element::Element_DLAY, "DEFAULT_PT_DLAY", "DLAY",
					   "Conducts with temperature-dependent delay. (use HEAT/COOL).", 0x753590, SC_POWERED, 1, 1, TYPE_SOLID,
					   0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 0, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			&Element_DLAY::update, &Element_DLAY::graphics, nullptr, 277.15f, 0, 0},
		ElementRow{{PT_DCEL, &Element::Element_DCEL, "DEFAULT_PT_DCEL", "DCEL", "Decelerator, slows down nearby elements.",
					   0x99CC00, SC_FORCE, 1, 1, TYPE_SOLID, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100,
					   251, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			&Element_DCEL::update, &Element_DCEL::graphics, nullptr, 295.15f, 0, 0},
	});
	// The detector and the converter are checked field by field, because they also have a
	// CtypeDraw function that the rows above have no place for. The detector's default tmp2 of 2
	// is the range that its tests below rely on when they leave tmp2 alone.
	const Element& detector = GetElementTable()[PT_DTEC];
	test::element::ExpectDefinedFields(detector,
		{PT_DTEC, &Element::Element_DTEC, "DEFAULT_PT_DTEC", "DTEC",
			"Detector, creates a spark when something with its ctype is nearby.", 0xFE720F, SC_SENSOR, 1, 1, TYPE_SOLID, 0,
			0, 0.96f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 0, IPL, NT, IPH, NT, ITL, NT, ITH, NT});
	EXPECT_EQ(detector.Update, &Element_DTEC::update);
	EXPECT_EQ(detector.Graphics, &Element::defaultGraphics);
	EXPECT_EQ(detector.CtypeDraw, &Element::ctypeDrawVariantInTmp);
	EXPECT_EQ(detector.DefaultProperties.tmp2, 2);
	const Element& converter = GetElementTable()[PT_CONV];
	test::element::ExpectDefinedFields(converter,
		{PT_CONV, &Element::Element_CONV, "DEFAULT_PT_CONV", "CONV",
			"Converter. Converts everything into whatever it first touches.", 0x0AAB0A, SC_SPECIAL, 1, 1,
			TYPE_SOLID | PROP_NOCTYPEDRAW, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 251, IPL, NT, IPH,
			NT, ITL, NT, ITH, NT});
	EXPECT_EQ(converter.Update, &Element_CONV::update);
	EXPECT_EQ(converter.CtypeDraw, &Element::ctypeDrawVariantInCtype);
	EXPECT_EQ(converter.DefaultProperties.temp, 295.15f);
}

class Devices : public Circuit
{
protected:
	// LIFE and CLNE are added as plain solids because the detector and converter tests place them
	// as neighbours.
	void SetUp() override
	{
		Circuit::SetUp();
		test::DefineElement(*sim, PT_LIFE, TYPE_SOLID, 100);
		test::DefineElement(*sim, PT_CLNE, TYPE_SOLID, 100);
	}
	// The photon may share a pixel with another particle, which the converter tests use. The place
	// has to accept it, since the returned index is used at once. Its speed is set to zero so that
	// a test starts from a known velocity.
	int Photon(int x, int y, int ctype)
	{
		int i = sim->CreatePart(-3, x, y, PT_PHOT);
		sim->parts[i].ctype = ctype;
		sim->parts[i].vx = 0.0f;
		sim->parts[i].vy = 0.0f;
		return i;
	}
};

using Detector = Devices;

// Detection and sparking are one update apart. The first update sees the dust and only stores life
// 1; the second finds that life, sparks the metal and, with the dust gone, falls back to 0.
TEST_F(Detector, SparksReadyConductorsTheUpdateAfterItSawItsElement)
{
	int detector = Place(PT_DTEC, X, Y);
	sim->parts[detector].ctype = PT_DUST;
	int ready = Place(PT_METL, X + 2, Y + 2);
	int recovering = Place(PT_METL, X - 2, Y);
	// A conductor with life left is still recovering from its last spark and must be passed over.
	sim->parts[recovering].life = 3;
	Place(PT_DUST, X, Y - 2);
	Update(detector);
	EXPECT_EQ(sim->parts[detector].life, 1);
	EXPECT_EQ(sim->parts[ready].type, PT_METL);
	// Without this the second update would detect the dust again and life would return to 1.
	sim->KillPart(PmapIndex(sim->pmap[Y - 2][X]));
	Update(detector);
	EXPECT_EQ(sim->parts[detector].life, 0);
	EXPECT_EQ(sim->parts[ready].type, PT_SPRK);
	EXPECT_EQ(sim->parts[ready].ctype, PT_METL);
	EXPECT_EQ(sim->parts[ready].life, 4);
	EXPECT_EQ(sim->parts[recovering].type, PT_METL);
}

// A range of 40 is cut to 25 and written back to tmp2, and dust exactly 25 pixels away is still
// seen. With a range of -1 the scan covers nothing, yet the life left by the first update still
// sparks the metal, because firing does not depend on the new scan.
TEST_F(Detector, RangeIsCappedAndANegativeRangeSeesNothing)
{
	int detector = Place(PT_DTEC, X, Y);
	Particle& self = sim->parts[detector];
	self.ctype = PT_DUST;
	self.tmp2 = 40;
	Place(PT_DUST, X + 25, Y);
	Place(PT_DUST, X - 26, Y);
	Update(detector);
	EXPECT_EQ(self.tmp2, 25);
	EXPECT_EQ(self.life, 1);

	self.tmp2 = -1;
	int metal = Place(PT_METL, X, Y + 1);
	Update(detector);
	EXPECT_EQ(self.life, 0) << "no detection";
	EXPECT_EQ(sim->parts[metal].type, PT_SPRK) << "but the pending spark still fires";
}

TEST_F(Detector, LifeVariantsMatchTheTmpOrAnyWhenItIsZero)
{
	struct Case
	{
		// The wanted variant goes into the detector's tmp and the seen one into the neighbour's
		// ctype. The value in detects is also the life expected after the update.
		int wanted, seen, detects;
	} cases[] = {{0, 3, 1}, {5, 5, 1}, {5, 3, 0}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int detector = Place(PT_DTEC, X, Y);
		sim->parts[detector].ctype = PT_LIFE;
		sim->parts[detector].tmp = c.wanted;
		sim->parts[Place(PT_LIFE, X + 1, Y)].ctype = c.seen;
		Update(detector);
		EXPECT_EQ(sim->parts[detector].life, c.detects) << c.wanted << " " << c.seen;
	}
}

// Both photons are in range and the one at the higher x is visited last, so its 0x3E0 wins. The
// colour runs along touching FILT until the first gap: X + 1 to X + 4 are painted, X + 5 is empty
// and X + 6 keeps 0. Photons are not the wanted element here, so life stays 0.
TEST_F(Detector, PassesTheLastPhotonsColourDownFiltLines)
{
	int detector = Place(PT_DTEC, X, Y);
	sim->parts[detector].ctype = PT_DUST;
	Line(PT_FILT, X + 1, X + 4, Y);
	int diagonal = Place(PT_FILT, X - 1, Y - 1);
	int beyondGap = Place(PT_FILT, X + 6, Y);
	Photon(X - 1, Y + 1, 0x1F);
	Photon(X + 2, Y + 2, 0x3E0);
	Update(detector);
	for (int x = X + 1; x <= X + 4; x++)
	{
		EXPECT_EQ(At(x, Y).ctype, 0x3E0) << x;
	}
	EXPECT_EQ(sim->parts[diagonal].ctype, 0x3E0);
	EXPECT_EQ(sim->parts[beyondGap].ctype, 0);
	EXPECT_EQ(sim->parts[detector].life, 0);
}

// The last light is the last one scanned, not the last one placed. The scan moves through x in its
// outer loop, so the photon at X + 1 beats both at X - 2, even the one with a greater y and the
// one placed after it.
TEST_F(Detector, SeesItsElementAndPassesTheLastLightWhereverTheyLie)
{
	int detector = Place(PT_DTEC, X, Y);
	sim->parts[detector].ctype = PT_DUST;
	int filter = Place(PT_FILT, X + 1, Y);
	Place(PT_DUST, X + 2, Y + 2);
	Photon(X - 2, Y + 2, 0x1F);
	Photon(X + 1, Y - 2, 0x3E0);
	Photon(X - 2, Y - 2, 0x7C00);
	Update(detector);
	EXPECT_EQ(sim->parts[filter].ctype, 0x3E0);
	EXPECT_EQ(sim->parts[detector].life, 1);
}

using Delay = Devices;

// The countdown is the temperature above 273.15 in whole degrees: 277.15 gives 4 and 282.15 gives
// 9. Anything colder than 274.15 is raised to it, so 200 gives 1 and a delay never starts at zero.
TEST_F(Delay, PscnSparkStartsACountdownSetByTemperature)
{
	struct Case
	{
		float temp;
		int life;
	} cases[] = {{277.15f, 4}, {282.15f, 9}, {274.15f, 1}, {200.0f, 1}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int delay = Place(PT_DLAY, X, Y);
		sim->parts[delay].temp = c.temp;
		PlaceSpark(PT_PSCN, X - 2, Y + 2, 3);
		Update(delay);
		EXPECT_EQ(sim->parts[delay].life, c.life) << c.temp;
		EXPECT_GE(sim->parts[delay].temp, 274.15f);
	}
}

// The running delay goes from 3 to 2 instead of starting over at 4. The idle one shows that both
// conditions count: a spark with life 3 on NSCN is the wrong conductor, and one on PSCN with life
// 4 is at the wrong moment.
TEST_F(Delay, IgnoresSparksWhileCountingAndOtherSignals)
{
	int delay = Place(PT_DLAY, X, Y);
	sim->parts[delay].life = 3;
	PlaceSpark(PT_PSCN, X + 1, Y, 3);
	Update(delay);
	EXPECT_EQ(sim->parts[delay].life, 2);

	int idle = Place(PT_DLAY, X + 10, Y);
	PlaceSpark(PT_NSCN, X + 11, Y, 3);
	PlaceSpark(PT_PSCN, X + 9, Y, 4);
	Update(idle);
	EXPECT_EQ(sim->parts[idle].life, 0);
}

TEST_F(Delay, AChainSharesTheCountdownAndSparksNscnWhenItEnds)
{
	int spark = PlaceSpark(PT_PSCN, X - 1, Y, 3);
	int first = Place(PT_DLAY, X, Y);
	int second = Place(PT_DLAY, X + 1, Y);
	int output = Place(PT_NSCN, X + 3, Y);
	// The delays are updated in this order by hand, and the expected lives hold only when the
	// first also has the lower index.
	ASSERT_LT(first, second);
	for (int frame = 0; frame < 5; frame++)
	{
		EXPECT_EQ(sim->parts[output].type, PT_NSCN) << frame;
		Update(first);
		// The spark is within two pixels of the second delay as well. Removing it between the two
		// updates means that the second can take its countdown only from the first.
		sim->KillPart(spark);
		Update(second);
		EXPECT_EQ(sim->parts[first].life, 4 - frame) << frame;
		EXPECT_EQ(sim->parts[second].life, 4 - frame) << "counted from 5, being updated later: " << frame;
	}
	// The output is three pixels from the first delay and two from the second, so it is the end of
	// the chain that sparks it, in the update that brings its life to 0.
	EXPECT_EQ(sim->parts[output].type, PT_SPRK);
	EXPECT_EQ(sim->parts[output].ctype, PT_NSCN);
}

// The added amount is life divided by the full delay, times 100: at 277.15 the full delay is 4, so
// life 2 adds 50. Temperatures that leave no positive delay, and NAN or INFINITY, add nothing. The
// huge last case is held at the largest int less 255, so that adding it to a colour channel cannot
// overflow.
TEST(DelayGraphics, AddsThePercentageStillToRun)
{
	struct Case
	{
		int life;
		float temp;
		int added;
	} cases[] = {
		{4, 277.15f, 100},
		{2, 277.15f, 50},
		{0, 277.15f, 0},
		{5, 273.15f, 0},
		{5, 200.0f, 0},
		{5, NAN, 0},
		{5, INFINITY, 0},
		{std::numeric_limits<int>::max(), 273.16f, std::numeric_limits<int>::max() - 255},
	};
	for (const Case& c : cases)
	{
		Particle delay = {};
		delay.type = PT_DLAY;
		delay.life = c.life;
		delay.temp = c.temp;
		int mode = PMODE_FLAT, cola = 255, colr = 10, colg = 20, colb = 30, firea = 0, firer = 0, fireg = 0, fireb = 0;
		EXPECT_EQ(Element_DLAY::graphics(nullptr, &delay, 0, 0, mode, cola, colr, colg, colb, firea, firer, fireg, fireb), 0);
		EXPECT_EQ(colr, 10 + c.added) << c.life << " " << c.temp;
		// Red and blue start 20 apart and must stay so, which shows that both gain the same
		// amount.
		EXPECT_EQ(colb - colr, 20);
	}
}

using Converter = Devices;

TEST_F(Converter, TurnsItsNeighboursAndPhotonsOverItIntoItsTarget)
{
	int converter = Place(PT_CONV, X, Y);
	sim->parts[converter].ctype = PT_SAND;
	int dust = Place(PT_DUST, X - 1, Y - 1);
	int diamond = Place(PT_DMND, X + 1, Y);
	int otherConverter = Place(PT_CONV, X, Y + 1);
	int sand = Place(PT_SAND, X + 1, Y + 1);
	// A marker that creating the particle anew would wipe out.
	sim->parts[sand].tmp = 7;
	// Lies on the converter's own pixel, so the converter has to look at its own place as well as
	// at its neighbours.
	int photon = Photon(X, Y, 0x1F);
	Update(converter);
	EXPECT_EQ(sim->parts[dust].type, PT_SAND);
	EXPECT_EQ(sim->parts[photon].type, PT_SAND);
	EXPECT_EQ(sim->parts[diamond].type, PT_DMND);
	EXPECT_EQ(sim->parts[otherConverter].type, PT_CONV);
	EXPECT_EQ(sim->parts[sand].tmp, 7) << "already the target: not remade";
	EXPECT_EQ(sim->parts[converter].type, PT_CONV);
}

TEST_F(Converter, ARestrictionConvertsOnlyItsElement)
{
	int converter = Place(PT_CONV, X, Y);
	sim->parts[converter].ctype = PT_SAND;
	sim->parts[converter].tmp = PT_DUST;
	int dust = Place(PT_DUST, X - 1, Y);
	int salt = Place(PT_SALT, X + 1, Y);
	// Shares the pixel with the salt. While the restriction to dust holds neither is converted;
	// once it is lifted the photon is taken and the salt beneath stays, so one update converts one
	// particle per pixel.
	int photon = Photon(X + 1, Y, 0x1F);
	Update(converter);
	EXPECT_EQ(sim->parts[dust].type, PT_SAND);
	EXPECT_EQ(sim->parts[salt].type, PT_SALT);
	EXPECT_EQ(sim->parts[photon].type, PT_PHOT);

	sim->parts[converter].tmp = 9999;
	Update(converter);
	EXPECT_EQ(sim->parts[photon].type, PT_SAND) << "an out-of-range restriction restricts nothing";
	EXPECT_EQ(sim->parts[salt].type, PT_SALT) << "the photon over it was converted instead";
}

// Each starting ctype is one the converter cannot use as a target, so it learns from its
// neighbours. In order of x these are dust, LIFE and CLNE; CLNE is not eligible, which leaves LIFE
// as the last one. Its variant 5 is stored above the type bits, in the same form as the variant 24
// in the table.
TEST_F(Converter, LearnsTheLastEligibleNeighbourWhenItsTargetIsInvalid)
{
	struct Case
	{
		const char* name;
		int ctype;
	} cases[] = {
		{"none", 0}, {"itself", PT_CONV}, {"disabled", PT_146}, {"life variant 24", PT_LIFE | (24 << PMAPBITS)}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int converter = Place(PT_CONV, X, Y);
		sim->parts[converter].ctype = c.ctype;
		Place(PT_DUST, X - 1, Y);
		sim->parts[Place(PT_LIFE, X, Y - 1)].ctype = 5;
		Place(PT_CLNE, X + 1, Y);
		Update(converter);
		EXPECT_EQ(sim->parts[converter].ctype, PT_LIFE | (5 << PMAPBITS)) << c.name;
	}
}

using Decelerator = Devices;

// Life is a percentage of slowing: 50 halves the speed, 101 stops it and a negative life leaves it
// alone, while 0 stands apart and divides by 1.1. The factor for 100 is written out as arithmetic
// so that the exact comparison meets the same float rounding.
TEST_F(Decelerator, ScalesMovingNeighboursByItsLife)
{
	struct Case
	{
		int life;
		float factor;
	} cases[] = {{0, 1.0f / 1.1f}, {50, 0.5f}, {-5, 1.0f}, {100, 1.0f - 100 * 0.01f}, {101, 0.0f}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int decelerator = Place(PT_DCEL, X, Y);
		sim->parts[decelerator].life = c.life;
		int dust = Place(PT_DUST, X - 1, Y);
		int photon = Photon(X, Y + 1, 0x1F);
		// The corner is not among the neighbours that are slowed, so its speed must stay at 2.
		int corner = Place(PT_DUST, X + 1, Y + 1);
		for (int i : {dust, photon, corner})
		{
			sim->parts[i].vx = 2.0f;
			sim->parts[i].vy = -1.0f;
		}
		Update(decelerator);
		EXPECT_EQ(sim->parts[dust].vx, 2.0f * c.factor) << c.life;
		EXPECT_EQ(sim->parts[dust].vy, -1.0f * c.factor) << c.life;
		EXPECT_EQ(sim->parts[photon].vx, 2.0f * c.factor) << c.life;
		EXPECT_EQ(sim->parts[corner].vx, 2.0f) << c.life;
		// The flag reports that something moving was in reach, even when the factor of 1 left its
		// speed unchanged.
		EXPECT_EQ(sim->parts[decelerator].tmp, 1);
	}
}

// A solid does not count as something to slow down, so the flag left at 1 is cleared. The two
// graphics calls then show what it controls: with tmp 0 the pixel mode stays as it was, with tmp 1
// the glow is added to it.
TEST_F(Decelerator, SolidsAreUntouchedAndClearTheGlow)
{
	int decelerator = Place(PT_DCEL, X, Y);
	sim->parts[decelerator].tmp = 1;
	int metal = Place(PT_METL, X + 1, Y);
	sim->parts[metal].vx = 1.0f;
	Update(decelerator);
	EXPECT_EQ(sim->parts[metal].vx, 1.0f);
	EXPECT_EQ(sim->parts[decelerator].tmp, 0);
	int mode = PMODE_FLAT, cola = 255, colr = 0, colg = 0, colb = 0, firea = 0, firer = 0, fireg = 0, fireb = 0;
	Element_DCEL::graphics(nullptr, &sim->parts[decelerator], 0, 0, mode, cola, colr, colg, colb, firea, firer, fireg, fireb);
	EXPECT_EQ(mode, PMODE_FLAT);
	sim->parts[decelerator].tmp = 1;
	Element_DCEL::graphics(nullptr, &sim->parts[decelerator], 0, 0, mode, cola, colr, colg, colb, firea, firer, fireg, fireb);
	EXPECT_EQ(mode, PMODE_FLAT | PMODE_GLOW);
}
}

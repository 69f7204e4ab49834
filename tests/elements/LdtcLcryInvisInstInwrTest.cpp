// Tests of the linear detector LDTC, the liquid crystal LCRY, INVIS and the wiring elements INST and INWR.
#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/INVIS.h"
#include "simulation/elements/LCRY.h"
#include "simulation/elements/LDTC.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
using test::element::ElementRow;

TEST(LdtcLcryInvisInstInwrRecords, MatchTheDefinitionTables)
{
	// The inner braces hold the fields that ExpectDefinedFields also takes, and the outer ones add
	// the callbacks and starting values. INST and INWR have no update callback, so whatever they
	// do in a frame is driven from elsewhere.
	test::element::ExpectRecords({
		ElementRow{{PT_LCRY, &Element::Element_LCRY, "DEFAULT_PT_LCRY", "LCRY",
					   "Liquid Crystal. Changes colour when charged. (PSCN Charges, NSCN Discharges)", 0x505050, SC_POWERED, 1,
					   1, TYPE_SOLID, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 251, IPL, NT, IPH, NT,
					   ITL, NT, 1273, PT_BGLA},
			&Element_LCRY::update, &Element_LCRY::graphics, nullptr, 295.15f, 0, 0},
		ElementRow{{PT_INVIS, &Element::Element_INVIS, "DEFAULT_PT_INVIS", "INVS",
					   "Invisible to particles while under pressure.", 0x00CCCC, SC_SENSOR, 1, 1, TYPE_SOLID | PROP_NEUTPASS,
					   0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 15, 0x3FFFFFFF, 100, 164, IPL, NT, IPH, NT, ITL, NT, ITH,
					   NT},
			&Element_INVIS::update, &Element_INVIS::graphics, nullptr, 295.15f, 0, 0},
		ElementRow{{PT_INST, &Element::Element_INST, "DEFAULT_PT_INST", "INST",
					   "Instantly conducts, PSCN to charge, NSCN to take.", 0x404039, SC_ELEC, 1, 1,
					   TYPE_SOLID | PROP_LIFE_DEC, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0x3FFFFFFF, 100, 251, IPL,
					   NT, IPH, NT, ITL, NT, ITH, NT},
			nullptr, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
		ElementRow{{PT_INWR, &Element::Element_INWR, "DEFAULT_PT_INWR", "INWR",
					   "Insulated Wire. Doesn't conduct to metal or semiconductors.", 0x544141, SC_ELEC, 1, 1,
					   TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0x3FFFFFFF,
					   100, 251, IPL, NT, IPH, NT, ITL, NT, 1687, PT_LAVA},
			nullptr, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
	});
	// The detector is checked by its defined fields and two callbacks. Its CtypeDraw callback has
	// no place in the rows above.
	const Element& detector = GetElementTable()[PT_LDTC];
	test::element::ExpectDefinedFields(detector,
		{PT_LDTC, &Element::Element_LDTC, "DEFAULT_PT_LDTC", "LDTC",
			"Linear detector. Scans in 8 directions for particles with its ctype and creates a spark on the opposite side.",
			0x66FF66, SC_SENSOR, 1, 1, TYPE_SOLID | PROP_NOCTYPEDRAW, 0, 0, 0.96f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
			0x3FFFFFFF, 100, 0, IPL, NT, IPH, NT, ITL, NT, ITH, NT});
	EXPECT_EQ(detector.Update, &Element_LDTC::update);
	EXPECT_EQ(detector.CtypeDraw, &Element::ctypeDrawVariantInTmp);
}

// Sets up one detector with one metal output and remembers the output's index. Detector() must be
// called before Fires(), because Fires() looks for the detector at (X, Y) and reads the output
// stored by that call.
class LinearDetector : public Circuit
{
protected:
	void SetUp() override
	{
		// The base setup has to come first, since the lines below already use sim.
		Circuit::SetUp();
		test::DefineElement(*sim, PT_OIL, TYPE_LIQUID, 20);
		test::DefineElement(*sim, PT_LIFE, TYPE_SOLID, 100);
	}
	// A detector at (X, Y) with a METL output on its left, so that it scans to the right.
	Particle& Detector(int ctype, int life, int tmp, int options)
	{
		// In the detector, life is the number of pixels skipped before the scan starts and tmp is
		// the length of the scan, with 0 for no limit. tmp2 holds the option bits.
		Particle& detector = sim->parts[Place(PT_LDTC, X, Y)];
		detector.ctype = ctype;
		detector.life = life;
		detector.tmp = tmp;
		detector.tmp2 = options;
		output = Place(PT_METL, X - 1, Y);
		return detector;
	}
	// Runs one update of the detector. The metal turning into a spark is the sign that it fired.
	bool Fires()
	{
		Update(PmapIndex(sim->pmap[Y][X]));
		return sim->parts[output].type == PT_SPRK;
	}
	int output = -1;
};

TEST_F(LinearDetector, FiresForParticlesWithinItsWindow)
{
	// The window covers the distances life + 1 to life + tmp. With life 2 and tmp 3 that is 3, 4
	// and 5, so 2 and 6 are missed. A tmp of 0 still reaches a particle 200 pixels away, and so
	// does -4.
	struct Case
	{
		int life, tmp, distance;
		bool fires;
	} cases[] = {
		{0, 0, 200, true}, {0, 3, 3, true}, {0, 3, 4, false}, {2, 3, 2, false}, {2, 3, 3, true}, {2, 3, 5, true},
		{2, 3, 6, false}, {0, -4, 200, true},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		Particle& detector = Detector(0, c.life, c.tmp, 0);
		Place(PT_DUST, X + c.distance, Y);
		EXPECT_EQ(Fires(), c.fires) << c.life << " " << c.tmp << " " << c.distance;
		// A negative range must not survive the update: the -4 has to be written back as a value
		// of at least 0.
		EXPECT_GE(detector.tmp, 0);
	}
}

TEST_F(LinearDetector, OptionBitsChangeWhatTriggersAndWhatIsSeen)
{
	// Bit 1 inverts the match, bit 2 hides energy particles and bit 8 lets the scan continue past
	// particles that do not match. The value -1 has every bit set, so the inverted match applies
	// and the oil fires the detector.
	struct Case
	{
		const char* name;
		int options;
		bool oilNearer;
		bool photonOnly;
		bool fires;
	} cases[] = {
		{"a nearer oil ends the scan", 0, true, false, false},
		{"passing over the oil", 8, true, false, true},
		{"the inverted match fires at the oil", 1, true, false, true},
		{"the water alone", 0, false, false, true},
		{"a photon is seen", 0, false, true, true},
		{"energy is hidden", 2, false, true, false},
		{"a negative option word is read as it is", -1, true, false, true},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		Particle& detector = Detector(c.photonOnly ? PT_PHOT : PT_WATR, 0, 0, c.options);
		if (c.oilNearer)
		{
			Place(PT_OIL, X + 3, Y);
		}
		if (c.photonOnly)
		{
			sim->CreatePart(-3, X + 5, Y, PT_PHOT);
		}
		else
		{
			Place(PT_WATR, X + 5, Y);
		}
		EXPECT_EQ(Fires(), c.fires) << c.name;
		EXPECT_GE(detector.tmp2, 0) << c.name;
	}
}

TEST_F(LinearDetector, RecoveringWaterAndInsulatedWireOutputsAreNeverSparked)
{
	// Three scan lines each get a dust trigger and an unsuitable output on the opposite side. Dust
	// on the right faces metal with life left, dust below faces water, and dust at the upper left
	// faces insulated wire at the lower right.
	Detector(0, 0, 0, 0);
	sim->parts[output].life = 1;
	int water = Place(PT_WATR, X, Y - 1);
	int wire = Place(PT_INWR, X + 1, Y + 1);
	Place(PT_DUST, X + 5, Y);
	Place(PT_DUST, X, Y + 5);
	Place(PT_DUST, X - 5, Y - 5);
	EXPECT_FALSE(Fires());
	EXPECT_EQ(sim->parts[water].type, PT_WATR);
	EXPECT_EQ(sim->parts[wire].type, PT_INWR);
}

TEST_F(LinearDetector, LifeCtypeComparesTheVariantAboveTheElementBits)
{
	struct Case
	{
		int ctype, variant;
		bool fires;
	} cases[] = {{PT_LIFE, 0, true}, {PT_LIFE, 3, false}, {PT_LIFE | (3 << PMAPBITS), 3, false}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		Detector(c.ctype, 0, 0, 0);
		// A LIFE cell keeps its variant in its own ctype. A detector set to plain PT_LIFE
		// therefore fires for variant 0 and not for variant 3.
		sim->parts[Place(PT_LIFE, X + 2, Y)].ctype = c.variant;
		EXPECT_EQ(Fires(), c.fires) << c.ctype << " " << c.variant;
	}
}

TEST_F(LinearDetector, FiltOutputsTakeTheColourOfLightOrFilterFound)
{
	int detector = Place(PT_LDTC, X, Y);
	Line(PT_FILT, X - 3, X - 1, Y);
	// The empty pixel at X - 4 separates this filter from the line, so the colour must stop at X -
	// 3 and leave this one at 0.
	int beyondGap = Place(PT_FILT, X - 5, Y);
	Place(PT_DUST, X + 2, Y);
	int photon = sim->CreatePart(-3, X + 4, Y, PT_PHOT);
	sim->parts[photon].ctype = 0x3E0;
	// Option 8 lets the scan go past the dust at X + 2 to the photon behind it.
	sim->parts[detector].tmp2 = 8;
	Update(detector);
	for (int x = X - 3; x <= X - 1; x++)
	{
		EXPECT_EQ(At(x, Y).ctype, 0x3E0) << x;
	}
	EXPECT_EQ(sim->parts[beyondGap].ctype, 0);

	sim->KillPart(photon);
	Particle& source = sim->parts[Place(PT_FILT, X + 6, Y)];
	source.temp = 313.15f;
	Update(detector);
	EXPECT_EQ(At(X - 1, Y).ctype, 0x3E) << "a filter found gives its own set";

	// Bit 4 stops the writing to filters while bit 8 stays on. The source now has another
	// temperature, yet the output keeps the 0x3E from the previous update.
	sim->parts[detector].tmp2 = 8 | 4;
	source.temp = 295.15f;
	Update(detector);
	EXPECT_EQ(At(X - 1, Y).ctype, 0x3E) << "FILT outputs switched off";
}

using LiquidCrystal = Circuit;

TEST_F(LiquidCrystal, ChargesInStepsOfTwoThenTurnsOn)
{
	int crystal = Place(PT_LCRY, X, Y);
	Particle& self = sim->parts[crystal];
	// In state 2 each update adds 2 and tmp2 shows the level. Five updates reach 10, and only the
	// sixth switches the crystal to state 3.
	self.tmp = 2;
	for (int shown : {2, 4, 6, 8, 10})
	{
		Update(crystal);
		EXPECT_EQ(self.tmp2, shown);
		EXPECT_EQ(self.tmp, 2);
	}
	Update(crystal);
	EXPECT_EQ(self.tmp, 3);
	self.tmp = 1;
	// Discharging takes 2 per update and stops at 0, so 5 goes to 3, 1 and then 0 instead of -1.
	// One more update at 0 switches the crystal to state 0.
	self.life = 5;
	for (int shown : {3, 1, 0})
	{
		Update(crystal);
		EXPECT_EQ(self.tmp2, shown);
	}
	Update(crystal);
	EXPECT_EQ(self.tmp, 0);
	// A state outside 0 to 3 is reset to 0, and the charge is dropped with it.
	self.tmp = 7;
	self.life = 6;
	Update(crystal);
	EXPECT_EQ(self.tmp, 0);
	EXPECT_EQ(self.life, 0);
}

TEST_F(LiquidCrystal, StatesSpreadByTheStateTheFrameBeganWith)
{
	// Only the first crystal is updated, and the result is read from its neighbour. States 0 and 1
	// turn a fully on neighbour to 1, states 2 and 3 turn an off neighbour to 2, and a neighbour
	// already on the matching side is left as it is.
	struct Case
	{
		int own, neighbour, expected;
	} cases[] = {
		{0, 3, 1}, {1, 3, 1}, {2, 0, 2}, {3, 0, 2}, {0, 0, 0}, {3, 3, 3}, {2, 3, 3}, {1, 0, 0},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int crystal = Place(PT_LCRY, X, Y);
		sim->parts[crystal].tmp = c.own;
		// A level of 10 is full charge, so a crystal in state 2 is due to switch to 3 during this
		// same update.
		sim->parts[crystal].life = c.own == 2 ? 10 : 0;
		int neighbour = Place(PT_LCRY, X + 1, Y + 1);
		sim->parts[neighbour].tmp = c.neighbour;
		Update(crystal);
		EXPECT_EQ(sim->parts[neighbour].tmp, c.expected) << c.own << " " << c.neighbour;
	}
}

TEST_F(LiquidCrystal, PscnSparksChargeAndNscnSparksDischargeThroughTheCycle)
{
	Line(PT_LCRY, X, X + 2, Y);
	PlaceSpark(PT_PSCN, X - 1, Y, 3);
	Frames(1);
	EXPECT_EQ(At(X, Y).tmp, 2);
	// One crystal needs six updates to go from state 2 to 3, as the step test shows. Eight more
	// frames leave time for the charge to pass along the row and for the last crystal to finish as
	// well.
	Frames(8);
	for (int x = X; x <= X + 2; x++)
	{
		EXPECT_EQ(At(x, Y).tmp, 3) << x;
	}
}

using Invisible = Circuit;

TEST_F(Invisible, RecordsWhetherThePressurePassesItsThreshold)
{
	// With tmp 0 the threshold is 4, otherwise a positive tmp is the threshold itself. The size of
	// the pressure counts and not its sign, and the comparison is strict: 4.0 stays closed, while
	// 4.01 and -4.5 open it.
	struct Case
	{
		int tmp;
		float pressure;
		int open;
	} cases[] = {{0, 4.0f, 0}, {0, -4.5f, 1}, {0, 4.01f, 1}, {10, 9.0f, 0}, {10, -10.5f, 1}, {-3, 4.5f, 1}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int invisible = Place(PT_INVIS, X, Y);
		sim->parts[invisible].tmp = c.tmp;
		Pressure(X, Y) = c.pressure;
		Update(invisible);
		EXPECT_EQ(sim->parts[invisible].tmp2, c.open) << c.tmp << " " << c.pressure;
	}
}
}

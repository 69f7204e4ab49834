// Tests of the four clones: CLNE, the breakable BCLN and the powered PCLN and PBCN.
#include <limits>
#include <tuple>

#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/BCLN.h"
#include "simulation/elements/CLNE.h"
#include "simulation/elements/PBCN.h"
#include "simulation/elements/PCLN.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
using test::element::DefinitionRow;

// Field values go through the shared ExpectDefinedFields check, while callbacks are compared as
// addresses, so swapping in another function with the same behaviour still fails here. PCLN and
// PBCN share one draw callback, Element_PCLN::ctypeDraw, and the two unpowered clones share the
// generic ctypeDrawVariantInTmp; changing either function therefore touches two elements at once.
TEST(CloneRecords, MatchTheDefinitionTables)
{
	struct Row
	{
		DefinitionRow fields;
		UpdateCallback update;
		GraphicsCallback graphics;
		CtypeDrawCallback ctypeDraw;
	} rows[] = {
		{{PT_CLNE, &Element::Element_CLNE, "DEFAULT_PT_CLNE", "CLNE", "Clone. Duplicates any particles it touches.",
			 0xFFD010, SC_SPECIAL, 1, 1, TYPE_SOLID | PROP_NOCTYPEDRAW, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1,
			 0x3FFFFFFF, 100, 251, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			&Element_CLNE::update, &Element::defaultGraphics, &Element::ctypeDrawVariantInTmp},
		{{PT_BCLN, &Element::Element_BCLN, "DEFAULT_PT_BCLN", "BCLN", "Breakable Clone.", 0xFFD040, SC_SPECIAL, 1, 1,
			 TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC | PROP_NOCTYPEDRAW, 0, 0, 0.97f, 0.5f, 0, 0, 1, 0, 0, 0, 0,
			 0, 0, 12, 0x3FFFFFFF, 100, 251, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			&Element_BCLN::update, &Element::defaultGraphics, &Element::ctypeDrawVariantInTmp},
		{{PT_PCLN, &Element::Element_PCLN, "DEFAULT_PT_PCLN", "PCLN",
			 "Powered clone. When activated, duplicates any particles it touches.", 0x3B3B0A, SC_POWERED, 1, 1,
			 TYPE_SOLID | PROP_NOCTYPEDRAW, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 251, IPL, NT,
			 IPH, NT, ITL, NT, ITH, NT},
			&Element_PCLN::update, &Element_PCLN::graphics, &Element_PCLN::ctypeDraw},
		{{PT_PBCN, &Element::Element_PBCN, "DEFAULT_PT_PBCN", "PBCN", "Powered breakable clone.", 0x3B1D0A, SC_POWERED,
			 1, 1, TYPE_SOLID | PROP_NOCTYPEDRAW, 0, 0, 0.97f, 0.5f, 0, 0, 1, 0, 0, 0, 0, 0, 0, 12, 0x3FFFFFFF, 100, 251,
			 IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			&Element_PBCN::update, &Element_PBCN::graphics, &Element_PCLN::ctypeDraw},
	};
	for (const Row& row : rows)
	{
		// The identifier goes into the trace because the loop body is the same for the four rows;
		// without it a failure would not say which clone differs.
		SCOPED_TRACE(row.fields.identifier);
		const Element& element = GetElementTable()[row.fields.number];
		test::element::ExpectDefinedFields(element, row.fields);
		EXPECT_EQ(element.Update, row.update);
		EXPECT_EQ(element.Graphics, row.graphics);
		EXPECT_EQ(element.CtypeDraw, row.ctypeDraw);
		EXPECT_EQ(element.Create, nullptr);
		EXPECT_EQ(element.DefaultProperties.temp, 295.15f);
		EXPECT_EQ(element.DefaultProperties.ctype, 0);
		EXPECT_EQ(element.DefaultProperties.life, 0);
	}
}

// LIFE's creation value sets its rule, as LIFE's own Create callback does.
void CreateLifeOfVariant(Simulation* sim, int i, int, int, int, int v)
{
	// There are 24 rules, 0 to 23. A value outside that range leaves ctype as it was, so a wrong
	// variant shows up as a missing rule and not as a bad one.
	if (v >= 0 && v <= 23)
	{
		sim->parts[i].ctype = v;
	}
}

class Clones : public Circuit
{
protected:
	void SetUp() override
	{
		Circuit::SetUp();
		// LIFE gets a Create callback so that the variant a clone passes on can be read back from
		// the new particle's ctype. STKM only has to exist, as a neighbour for a clone to refuse.
		test::DefineElement(*sim, PT_LIFE, TYPE_SOLID, 100).Create = &CreateLifeOfVariant;
		test::DefineElement(*sim, PT_STKM, TYPE_PART, 50);
	}

	// The offset of the next copy: dy is drawn before dx.
	static void NextOffset(RandomGenerator& replay, int& dx, int& dy)
	{
		// The draws have to be in the same order as in the clone's update. Draws of -1 and then 1
		// mean dy = -1 and dx = 1, one pixel up and to the right; reading them the other way round
		// would make the tests look down and to the left.
		dy = replay.Between(-1, 1);
		dx = replay.Between(-1, 1);
	}
	// Seeds the generator so that the next copy lands off the clone's own pixel; returns that offset.
	void SeedOffCentre(int& dx, int& dy)
	{
		// An offset of (0, 0) points at the clone itself, where no copy can appear, so the search
		// takes a seed whose first two draws are not both 0. That rules out one of the nine
		// offsets.
		int32_t seed = test::element::SeedWhere([](RandomGenerator& random) {
			int ry = random.Between(-1, 1);
			int rx = random.Between(-1, 1);
			return rx || ry;
		});
		// replay is a separate object, so reading the offset from it leaves the shared generator
		// at the start of the sequence. Call this directly before the Update under test: a draw in
		// between would shift the sequence and the copy would land somewhere else.
		RandomGenerator replay = test::element::SeedInstance(seed);
		NextOffset(replay, dx, dy);
	}
};

// A clone with no element looks through its 3 × 3 block and lets each acceptable particle
// overwrite the one before, so the last one found is kept.
TEST_F(Clones, LearnTheLastAcceptableParticleColumnByColumn)
{
	struct Case
	{
		const char* name;
		int clone;
	} clones[] = {{"CLNE", PT_CLNE}, {"BCLN", PT_BCLN}, {"PCLN", PT_PCLN}, {"PBCN", PT_PBCN}};
	for (const Case& c : clones)
	{
		sim->ClearSim();
		int i = Place(c.clone, X, Y);
		Place(PT_WATR, X - 1, Y);
		Place(PT_SAND, X + 1, Y);
		Update(i);
		EXPECT_EQ(sim->parts[i].ctype, PT_SAND) << c.name << ": the right-hand column comes last";

		sim->ClearSim();
		i = Place(c.clone, X, Y);
		Place(PT_SAND, X + 1, Y + 1);
		// Photons have their own map, so one can share the clone's pixel. CreatePart reports
		// failure with a negative index, and the assertion stops the test before it goes on
		// without the photon.
		ASSERT_GE(sim->CreatePart(-3, X, Y, PT_PHOT), 0);
		Place(PT_WATR, X - 1, Y - 1);
		Update(i);
		EXPECT_EQ(sim->parts[i].ctype, PT_SAND) << c.name;
		sim->KillPart(PmapIndex(sim->pmap[Y + 1][X + 1]));
		// With an element set the clone has no reason to learn, so ctype is cleared to make it
		// choose again. What remains is WATR in the left-hand column and the photon in the middle
		// one, and the later column wins.
		sim->parts[i].ctype = 0;
		Update(i);
		EXPECT_EQ(sim->parts[i].ctype, PT_PHOT) << c.name << ": a photon on the clone's own pixel is learnt";
	}
}

// A refused neighbour must leave ctype at 0. PSCN and NSCN show the difference between the kinds:
// CLNE learns PSCN and BCLN learns NSCN, but PCLN refuses both, because for a powered clone they
// are controls and not material.
TEST_F(Clones, RefuseOtherClonesStickFiguresAndForPoweredClonesTheirSwitches)
{
	struct Case
	{
		int clone, neighbour;
		bool learns;
	} cases[] = {
		{PT_CLNE, PT_PCLN, false}, {PT_CLNE, PT_BCLN, false}, {PT_CLNE, PT_PBCN, false}, {PT_CLNE, PT_CLNE, false},
		{PT_CLNE, PT_STKM, false}, {PT_CLNE, PT_PSCN, true}, {PT_BCLN, PT_CLNE, false}, {PT_BCLN, PT_NSCN, true},
		{PT_PCLN, PT_PSCN, false}, {PT_PCLN, PT_NSCN, false}, {PT_PCLN, PT_CLNE, false}, {PT_PBCN, PT_PSCN, false},
		{PT_PBCN, PT_METL, true},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int i = Place(c.clone, X, Y);
		int other = c.neighbour == PT_STKM ? sim->CreatePart(-3, X + 1, Y, PT_STKM) : Place(c.neighbour, X + 1, Y);
		// The map entry is written by hand so that the update finds the neighbour at this pixel
		// under its own type, whichever of the two ways it was created.
		sim->pmap[Y][X + 1] = PmapEntry(other, c.neighbour);
		Update(i);
		EXPECT_EQ(sim->parts[i].ctype, c.learns ? c.neighbour : 0) << c.clone << " next to " << c.neighbour;
	}
}

TEST_F(Clones, LearningAPhotonMakesAClonePlacePhotons)
{
	int photon = sim->CreatePart(-3, X + 1, Y, PT_PHOT);
	ASSERT_GE(photon, 0);
	int i = Place(PT_CLNE, X, Y);
	Update(i);
	ASSERT_EQ(sim->parts[i].ctype, PT_PHOT);
	// The original stands at (X + 1, Y), which is one of the eight possible offsets. It has to go,
	// or the final check could find it and pass without any copy having been made.
	sim->KillPart(photon);
	int dx = 0;
	int dy = 0;
	SeedOffCentre(dx, dy);
	Update(i);
	EXPECT_EQ(PmapType(sim->photons[Y + dy][X + dx]), PT_PHOT);
}

TEST_F(Clones, ADisabledElementIsLearntOver)
{
	int i = Place(PT_CLNE, X, Y);
	sim->parts[i].ctype = PT_LIGH;
	// LIGH is a valid type number, but a disabled element counts as no element at all, so the
	// clone goes back to learning and picks up the dust below.
	sim->elements[PT_LIGH].Enabled = 0;
	Place(PT_DUST, X, Y + 1);
	Update(i);
	EXPECT_EQ(sim->parts[i].ctype, PT_DUST);
}

// With ctype preset the clones skip learning. Their life is still 0 here, which would keep a
// powered clone idle but does not stop these two, and one update makes exactly one copy.
TEST_F(Clones, PlainClonesCopyTheirElementOntoARandomNeighbour)
{
	for (int clone : {PT_CLNE, PT_BCLN})
	{
		sim->ClearSim();
		int i = Place(clone, X, Y);
		sim->parts[i].ctype = PT_DUST;
		int dx = 0;
		int dy = 0;
		SeedOffCentre(dx, dy);
		Update(i);
		EXPECT_EQ(TypeAt(X + dx, Y + dy), PT_DUST) << clone;
		EXPECT_EQ(test::element::CountOf(*sim, PT_DUST), 1) << clone;
	}
}

// For lava the clone's tmp names the molten element. It reaches the new lava's ctype only if that
// element's own high-temperature transition is LAVA: IRON passes and is kept, whereas DUST is
// dropped and the lava gets ctype 0.
TEST_F(Clones, LavaKeepsItsElementOnlyWhenThatMeltsIntoLava)
{
	struct Case
	{
		int clone, molten, ctype;
	} cases[] = {
		{PT_CLNE, PT_IRON, PT_IRON},
		{PT_CLNE, PT_DUST, 0},
		{PT_BCLN, PT_IRON, PT_IRON},
		{PT_PCLN, PT_IRON, PT_IRON},
		{PT_PBCN, PT_DUST, 0},
		{PT_CLNE, 600, 0},
	};
	// The link from IRON to LAVA is set here so that the IRON rows do not depend on what the
	// element table says.
	sim->elements[PT_IRON].HighTemperatureTransition = PT_LAVA;
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int i = Place(c.clone, X, Y);
		sim->parts[i].ctype = PT_LAVA;
		sim->parts[i].tmp = c.molten;
		// Life 10 is the on state, which the PCLN and PBCN rows need in order to copy at all.
		sim->parts[i].life = 10;
		int dx = 0;
		int dy = 0;
		SeedOffCentre(dx, dy);
		Update(i);
		ASSERT_EQ(TypeAt(X + dx, Y + dy), PT_LAVA) << c.clone << " " << c.molten;
		EXPECT_EQ(At(X + dx, Y + dy).ctype, c.ctype) << c.clone << " " << c.molten;
	}
}

// Lightning goes through a 1 in 30 chance before the offset is drawn. The first half uses a seed
// that misses and the second a seed that hits, so both branches run without relying on luck.
TEST_F(Clones, LightningIsCopiedOnOneFrameInThirty)
{
	int i = Place(PT_CLNE, X, Y);
	sim->parts[i].ctype = PT_LIGH;
	int32_t miss = test::element::SeedWhere([](RandomGenerator& random) { return !random.Chance(1, 30); });
	RandomGenerator afterMiss = test::element::SeedInstance(miss);
	// The copy is advanced by the one draw a miss costs. Comparing whole generator states then
	// proves that the update drew that chance and nothing more.
	afterMiss.Chance(1, 30);
	Update(i);
	EXPECT_EQ(RandomGenerator::Instance(), afterMiss) << "no offset is drawn after a failed chance";
	EXPECT_EQ(test::element::CountOf(*sim, PT_LIGH), 0);

	int32_t hit = test::element::SeedWhere([](RandomGenerator& random) {
		if (!random.Chance(1, 30))
		{
			return false;
		}
		int ry = random.Between(-1, 1);
		// If ry is already non-zero the offset is off centre and rx need not be drawn; only when
		// ry is 0 does rx decide. The order, chance, ry, rx, matches the update's.
		return ry || random.Between(-1, 1);
	});
	test::element::SeedInstance(hit);
	Update(i);
	EXPECT_EQ(test::element::CountOf(*sim, PT_LIGH), 1);
}

// For LIFE the clone's tmp holds the rule and goes to the new particle as its creation value, so
// tmp 5 becomes ctype 5 through CreateLifeOfVariant.
TEST_F(Clones, LifeClonesCopyTheirRuleOrLearnAgain)
{
	int i = Place(PT_CLNE, X, Y);
	sim->parts[i].ctype = PT_LIFE;
	sim->parts[i].tmp = 5;
	int dx = 0;
	int dy = 0;
	SeedOffCentre(dx, dy);
	Update(i);
	ASSERT_EQ(TypeAt(X + dx, Y + dy), PT_LIFE);
	EXPECT_EQ(At(X + dx, Y + dy).ctype, 5);

	// These are the values just outside 0 to 23. The clone treats such a rule as nothing learnt
	// and takes the neighbouring dust instead of placing LIFE without a valid rule.
	for (int variant : {24, -1})
	{
		sim->ClearSim();
		i = Place(PT_CLNE, X, Y);
		sim->parts[i].ctype = PT_LIFE;
		sim->parts[i].tmp = variant;
		Place(PT_DUST, X + 1, Y);
		Update(i);
		EXPECT_EQ(sim->parts[i].ctype, PT_DUST) << variant;
	}
}

// The callback's result tells whether the drawn element was taken; on refusal both ctype and tmp
// must stay 0. For LIFE the variant goes to tmp, so variant 7 gives tmp 7, while 24 lies past the
// last rule: LIFE is still accepted, but tmp stays 0.
TEST_F(Clones, DrawingSetsTheElementButNeverTheSwitchesOfAPoweredClone)
{
	struct Case
	{
		int clone, drawn, variant;
		bool changed;
		int ctype, tmp;
	} cases[] = {
		{PT_CLNE, PT_WATR, 0, true, PT_WATR, 0},
		{PT_CLNE, PT_LIFE, 7, true, PT_LIFE, 7},
		{PT_CLNE, PT_CLNE, 0, false, 0, 0},
		{PT_CLNE, PT_PCLN, 0, false, 0, 0},
		{PT_BCLN, PT_LIFE, 24, true, PT_LIFE, 0},
		{PT_PCLN, PT_PSCN, 0, false, 0, 0},
		{PT_PCLN, PT_NSCN, 0, false, 0, 0},
		{PT_PBCN, PT_SPRK, 0, false, 0, 0},
		{PT_PBCN, PT_LIFE, 3, true, PT_LIFE, 3},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int i = Place(c.clone, X, Y);
		EXPECT_EQ(sim->elements[c.clone].CtypeDraw(sim.get(), i, c.drawn, c.variant), c.changed)
			<< c.clone << " " << c.drawn;
		EXPECT_EQ(sim->parts[i].ctype, c.ctype) << c.clone << " " << c.drawn;
		EXPECT_EQ(sim->parts[i].tmp, c.tmp) << c.clone << " " << c.drawn;
	}
}

using BreakableClone = Clones;

TEST_F(BreakableClone, BreaksAbovePressureFourAndIsPushedByTheAir)
{
	int i = Place(PT_BCLN, X, Y);
	sim->parts[i].ctype = PT_METL;
	// The limit is exclusive: exactly 4.0 does not start the countdown, 4.01 does.
	Pressure(X, Y) = 4.0f;
	Update(i);
	EXPECT_EQ(sim->parts[i].life, 0);

	Pressure(X, Y) = 4.01f;
	sim->velocityXMap[Y / CELL][X / CELL] = 2.0f;
	sim->velocityYMap[Y / CELL][X / CELL] = -1.0f;
	RandomGenerator replay = test::element::SeedInstance(11);
	// The countdown is the first number drawn in the breaking update, before any copy offset, so a
	// fresh copy of the seeded generator predicts it.
	int countdown = replay.Between(80, 119);
	Update(i);
	EXPECT_EQ(sim->parts[i].life, countdown);
	// Each update adds a tenth of the air velocity: 2.0 gives 0.2 and -1.0 gives -0.1. The second
	// update brings vx to 0.4.
	EXPECT_FLOAT_EQ(sim->parts[i].vx, 0.2f);
	EXPECT_FLOAT_EQ(sim->parts[i].vy, -0.1f);
	// With the pressure gone, the second update shows that a broken clone is still pushed by the
	// air and that its countdown is not drawn afresh.
	Pressure(X, Y) = 0.0f;
	Update(i);
	EXPECT_EQ(sim->parts[i].life, countdown) << "the frame step counts it down";
	EXPECT_FLOAT_EQ(sim->parts[i].vx, 0.4f);
}

// The frame step lowers life 3 to 2 and then 1, and removes the clone when the third frame brings
// it to 0. Until then the clone goes on copying. Only a count above 0 is asked for, since an
// offset may fall on the clone or on a pixel already filled.
TEST_F(BreakableClone, KeepsCloningUntilTheFrameStepRemovesIt)
{
	int i = Place(PT_BCLN, X, Y);
	sim->parts[i].ctype = PT_DMND;
	sim->parts[i].life = 3;
	test::element::SeedInstance(5);
	Frames(2);
	EXPECT_EQ(sim->parts[i].type, PT_BCLN);
	EXPECT_GT(test::element::CountOf(*sim, PT_DMND), 0);
	Frames(1);
	EXPECT_EQ(sim->parts[i].type, 0);
}

using PoweredClone = Clones;

// Life 10 is on, 9 down to 1 is switching off and 0 is off. The clone's own update does all the
// reading: only the clone is updated, never the spark or the neighbour. In the rows sparkElement 0
// means no spark and neighbourLife -1 means no neighbour.
TEST_F(PoweredClone, PclnSwitchesBySparksAndPullsTheStateOfItsNeighbours)
{
	struct Case
	{
		const char* name;
		int life, sparkElement, sparkLife, neighbourLife;
		int expected;
	} cases[] = {
		{"PSCN spark switches on", 0, PT_PSCN, 3, -1, 10},
		{"NSCN spark switches off even from 0", 0, PT_NSCN, 1, -1, 9},
		{"an old spark does nothing", 0, PT_PSCN, 4, -1, 0},
		{"an on neighbour switches it on", 0, 0, 0, 10, 10},
		{"a neighbour switching off turns it off", 10, 0, 0, 5, 9},
		{"switching off counts down", 6, 0, 0, -1, 5},
		{"a neighbour switching off leaves a clone at 5 counting", 6, 0, 0, 3, 5},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int i = Place(PT_PCLN, X, Y);
		sim->parts[i].life = c.life;
		Place(PT_DMND, X - 1, Y);
		if (c.sparkElement)
		{
			PlaceSpark(c.sparkElement, X + 2, Y - 2, c.sparkLife);
		}
		if (c.neighbourLife >= 0)
		{
			// The spark and the neighbour sit in opposite corners of the 5 × 5 square, the
			// furthest pixels the clone has to notice.
			sim->parts[Place(PT_PCLN, X - 2, Y + 2)].life = c.neighbourLife;
		}
		Update(i);
		EXPECT_EQ(sim->parts[i].life, c.expected) << c.name;
	}
}

// Among clones that are all off, or all on, one neighbour anywhere in the square switching decides.
TEST_F(PoweredClone, PclnAmongClonesFollowsTheOneOnAnyPixelOfTheSquare)
{
	ExpectCentreFollowsAnyPixelOfTheSquare(PT_PCLN);
}

// PBCN works the other way round from PCLN: a spark's update writes into the clones in its 5 × 5
// square, and a clone that is on writes 10 into its neighbours. The order of the Update calls is
// therefore what is being tested. The spark is 2 pixels from the first clone and 4 from the
// second, so the second can only be reached through the first.
TEST_F(PoweredClone, PbcnIsSwitchedByTheSparkUpdateAndPushesItsOnState)
{
	int first = Place(PT_PBCN, X, Y);
	int second = Place(PT_PBCN, X + 2, Y);
	int spark = PlaceSpark(PT_PSCN, X - 2, Y, 3);
	Update(spark);
	EXPECT_EQ(sim->parts[first].life, 10);
	EXPECT_EQ(sim->parts[second].life, 0) << "outside the spark's 5 × 5 square";
	Update(first);
	EXPECT_EQ(sim->parts[second].life, 10) << "pushed on by its neighbour";

	// The PSCN spark is removed first to free the pixel for the NSCN spark.
	sim->KillPart(spark);
	spark = PlaceSpark(PT_NSCN, X - 2, Y, 2);
	Update(spark);
	EXPECT_EQ(sim->parts[first].life, 9);
	Update(second);
	EXPECT_EQ(sim->parts[second].life, 9) << "follows a neighbour that switches off";
	// The first clone was set to 9 by the spark's update, and its own update now counts one step
	// down. Switching off and counting are separate steps.
	Update(first);
	EXPECT_EQ(sim->parts[first].life, 8);

	// This differs from PCLN, where an NSCN spark takes even a clone at 0 to 9.
	sim->parts[first].life = 0;
	Update(spark);
	EXPECT_EQ(sim->parts[first].life, 0) << "NSCN changes only a PBCN that is on";
}

TEST_F(PoweredClone, CopiesOnlyWhileOn)
{
	for (int clone : {PT_PCLN, PT_PBCN})
	{
		sim->ClearSim();
		int i = Place(clone, X, Y);
		sim->parts[i].ctype = PT_DUST;
		// At 9 the clone is already switching off, so copying needs exactly 10 and not just a life
		// above 0.
		sim->parts[i].life = 9;
		Update(i);
		EXPECT_EQ(test::element::CountOf(*sim, PT_DUST), 0) << clone;
		sim->parts[i].life = 10;
		int dx = 0;
		int dy = 0;
		SeedOffCentre(dx, dy);
		Update(i);
		EXPECT_EQ(TypeAt(X + dx, Y + dy), PT_DUST) << clone;
	}
}

// For photons a powered clone draws no random offset but fills its eight neighbours in one update.
// Each photon flies away from the clone at 3 per axis, so the one at (1, -1) has velocity (3, -3).
TEST_F(PoweredClone, PhotonsLeaveAsARingOfEight)
{
	int i = Place(PT_PCLN, X, Y);
	sim->parts[i].ctype = PT_PHOT;
	sim->parts[i].life = 10;
	Update(i);
	int photons = 0;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			uint32_t entry = sim->photons[Y + dy][X + dx];
			if (!dx && !dy)
			{
				EXPECT_EQ(entry, 0u);
				continue;
			}
			ASSERT_EQ(PmapType(entry), PT_PHOT) << dx << " " << dy;
			const Particle& photon = sim->parts[PmapIndex(entry)];
			EXPECT_EQ(photon.vx, 3.0f * float(dx));
			EXPECT_EQ(photon.vy, 3.0f * float(dy));
			// A photon in a slot after the clone's must carry FLAG_SKIPMOVE and one in an earlier
			// slot must not.
			EXPECT_EQ((photon.flags & FLAG_SKIPMOVE) != 0, PmapIndex(entry) > i);
			photons++;
		}
	}
	EXPECT_EQ(photons, 8);
}

TEST_F(PoweredClone, LifeFillsTheEmpty3x3BlockOrLearnsAboveTheLastRule)
{
	int i = Place(PT_PBCN, X, Y);
	sim->parts[i].ctype = PT_LIFE;
	sim->parts[i].tmp = 4;
	sim->parts[i].life = 10;
	Place(PT_DMND, X + 1, Y + 1);
	Update(i);
	// Of the nine pixels in the block one holds the clone and one the diamond, which leaves seven
	// for LIFE.
	EXPECT_EQ(test::element::CountOf(*sim, PT_LIFE), 7);
	EXPECT_EQ(At(X - 1, Y - 1).ctype, 4);

	sim->ClearSim();
	i = Place(PT_PCLN, X, Y);
	sim->parts[i].ctype = PT_LIFE;
	// Rule 24 is one past the last, so the clone learns again. Its life is still 0: learning needs
	// no power, only copying does.
	sim->parts[i].tmp = 24;
	Place(PT_DUST, X + 1, Y);
	Update(i);
	EXPECT_EQ(sim->parts[i].ctype, PT_DUST);
}

// Life holds the power state of a PBCN, so its break countdown is kept in tmp2. With no element
// and no neighbours the clone makes no other draw, and the countdown is the first number after
// seeding.
TEST_F(PoweredClone, PbcnBreaksAbovePressureFourAndIsRemovedInItsNthUpdate)
{
	int i = Place(PT_PBCN, X, Y);
	Pressure(X, Y) = 4.0f;
	Update(i);
	EXPECT_EQ(sim->parts[i].tmp2, 0);
	Pressure(X, Y) = 5.0f;
	sim->velocityXMap[Y / CELL][X / CELL] = 1.0f;
	RandomGenerator replay = test::element::SeedInstance(3);
	int countdown = replay.Between(80, 119);
	// The update that draws the countdown also takes the first step off it. With a countdown of
	// 80, 79 updates return 0 and leave tmp2 at 1 and vx near 7.9, and the 80th removes the clone
	// and returns 1.
	for (int update = 1; update < countdown; update++)
	{
		ASSERT_EQ(Update(i), 0) << update;
		Pressure(X, Y) = 0.0f;
	}
	EXPECT_EQ(sim->parts[i].tmp2, 1);
	// The velocity is the sum of many float additions, so it is compared with a small tolerance.
	EXPECT_NEAR(sim->parts[i].vx, 0.1f * float(countdown - 1), 1e-4f);
	EXPECT_EQ(Update(i), 1);
	EXPECT_EQ(sim->parts[i].type, 0);
}

// Red gains 10 per step of life, and so does PCLN's green, while PBCN's green gains 5: from 0x3B =
// 59, life 10 gives 159, and from 0x1D = 29 it gives 79. Life above 10 counts as 10, so 30 looks
// the same. Negative life darkens, -2 giving 39. The smallest int would overflow when multiplied,
// so the result must stop at the smallest int.
TEST(PoweredCloneGraphics, BrightenWithLife)
{
	struct Case
	{
		GraphicsCallback graphics;
		int life, red, green;
	} cases[] = {
		{&Element_PCLN::graphics, 10, 159, 159},
		{&Element_PCLN::graphics, 30, 159, 159},
		{&Element_PCLN::graphics, 0, 59, 59},
		{&Element_PCLN::graphics, -2, 39, 39},
		{&Element_PBCN::graphics, 10, 159, 79},
		{&Element_PBCN::graphics, 4, 99, 49},
		{&Element_PBCN::graphics, std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
			std::numeric_limits<int>::min()},
	};
	for (const Case& c : cases)
	{
		Particle clone = {};
		clone.life = c.life;
		bool powered = c.graphics == &Element_PCLN::graphics;
		int mode = 0, cola = 255, colr = 0x3B, colg = powered ? 0x3B : 0x1D, colb = 0x0A;
		int firea = 0, firer = 0, fireg = 0, fireb = 0;
		// The callbacks get no simulation, so they have to work from the particle and the colours
		// alone.
		EXPECT_EQ(c.graphics(nullptr, &clone, 0, 0, mode, cola, colr, colg, colb, firea, firer, fireg, fireb), 0);
		EXPECT_EQ(colr, c.red) << c.life;
		EXPECT_EQ(colg, c.green) << c.life;
		EXPECT_EQ(colb, 10) << c.life;
	}
}
}

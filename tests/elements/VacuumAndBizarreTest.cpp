// Tests of the vacuum BHOL and the bizarre elements BIZR, BIZRG and BIZRS.
#include <cmath>

#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/BIZR.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
using test::element::DefinitionRow;

TEST(VacuumAndBizarreRecords, MatchTheDefinitionTables)
{
	// DefinitionRow is compared on its own, so the default temperature and ctype stand beside it.
	// In the rows the bizarre transitions run backwards: the liquid turns to gas below 100 K and
	// to a solid above 400 K.
	struct Row
	{
		DefinitionRow fields;
		float temperature;
		int ctype;
	} rows[] = {
		{{PT_BHOL, &Element::Element_BHOL, "DEFAULT_PT_BHOL", "VACU", "Vacuum, sucks in other particles and heats up.",
			 0x303030, SC_SPECIAL, 1, 1, TYPE_SOLID, 0, 0, 0.95f, 0, 0, 0, 1, 0, -0.01f, 0, 0, 0, 0, 0, 0x3FFFFFFF, 100,
			 255, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			365.15f, 0},
		{{PT_BIZR, &Element::Element_BIZR, "DEFAULT_PT_BIZR", "BIZR",
			 "Bizarre... contradicts the normal state changes. Paints other elements with its deco color.", 0x00FF77,
			 SC_LIQUID, 1, 1, TYPE_LIQUID, 0.6f, 0.01f, 0.98f, 0.95f, 0, 0.1f, 1, 0, 0, 2, 0, 0, 0, 20, 0x3FFFFFFF, 30, 29,
			 IPL, NT, IPH, NT, 100, PT_BIZRG, 400, PT_BIZRS},
			295.15f, 0x47FFFF},
		{{PT_BIZRG, &Element::Element_BIZRG, "DEFAULT_PT_BIZRG", "BIZG", "Bizarre gas.", 0x00FFBB, 17, 1, 1, TYPE_GAS,
			 1, 0.01f, 0.99f, 0.3f, -0.1f, 0, 1, 2.75f, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 1, 42, IPL, NT, IPH, NT, ITL, NT,
			 100, PT_BIZR},
			95.15f, 0x47FFFF},
		{{PT_BIZRS, &Element::Element_BIZRS, "DEFAULT_PT_BIZRS", "BIZS", "Bizarre solid.", 0x00E455, 17, 1, 1,
			 TYPE_SOLID, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 251, IPL, NT, IPH, NT, 400, PT_BIZR,
			 ITH, NT},
			595.15f, 0x47FFFF},
	};
	for (const Row& row : rows)
	{
		SCOPED_TRACE(row.fields.identifier);
		const Element& element = GetElementTable()[row.fields.number];
		test::element::ExpectDefinedFields(element, row.fields);
		// The three bizarre elements share the functions of BIZR, while the vacuum has no update
		// and draws with the default graphics.
		bool bizarre = row.fields.number != PT_BHOL;
		EXPECT_EQ(element.Update, bizarre ? &Element_BIZR::update : nullptr);
		EXPECT_EQ(element.Graphics, bizarre ? &Element_BIZR::graphics : &Element::defaultGraphics);
		EXPECT_EQ(element.CtypeDraw, nullptr);
		EXPECT_EQ(element.DefaultProperties.temp, row.temperature);
		EXPECT_EQ(element.DefaultProperties.ctype, row.ctype);
	}
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	// PT_BHOL is shown as VACU, so looking up "BHOL" must lead to the other element that carries
	// this name.
	EXPECT_EQ(sim->ElementIdByName("BHOL"), PT_NBHL) << "names find the shown name";
}

using Vacuum = Circuit;

TEST_F(Vacuum, SwallowsWhatMovesInAndTakesHalfItsHeat)
{
	struct Case
	{
		int legacy;
		float heated;
	} cases[] = {{0, 365.15f + 150.0f}, {1, 365.15f}};
	// Half of the dust's 300 K is added to the vacuum's 365.15 K, which gives 515.15 K. In legacy
	// mode the dust is swallowed all the same but no heat passes.
	for (const Case& c : cases)
	{
		sim->ClearSim();
		sim->legacyEnable = c.legacy;
		int vacuum = Place(PT_BHOL, X + 1, Y);
		int dust = Place(PT_DUST, X, Y);
		sim->parts[dust].temp = 300.0f;
		// The move is made directly, without a frame, so that nothing else changes the vacuum's
		// temperature before it is read.
		sim->MoveParticle(dust, X, Y, float(X + 1), float(Y));
		// A type of 0 means the slot has been freed.
		EXPECT_EQ(sim->parts[dust].type, 0) << c.legacy;
		EXPECT_FLOAT_EQ(sim->parts[vacuum].temp, c.heated) << c.legacy;
	}
}

TEST_F(Vacuum, LowersThePressureAroundIt)
{
	Place(PT_BHOL, X, Y);
	// The vacuum has no update function to call. Its pull comes from what a frame does with its
	// record, so a whole frame has to run.
	Frames(1);
	EXPECT_LT(Pressure(X, Y), 0.0f);
}

using Bizarre = Circuit;

TEST_F(Bizarre, PaintsNeighboursTowardsItsDecorationButNotItsOwnKind)
{
	int painter = Place(PT_BIZR, X, Y);
	sim->parts[painter].dcolour = 0xFF204060;
	// This corner of the 5 × 5 square is still painted, while the metal three pixels away is not.
	// Starting from no decoration, its alpha becomes 255 × 0.05 = 12.75, cut to 0x0C.
	int bare = Place(PT_METL, X + 2, Y - 2);
	int painted = Place(PT_METL, X - 1, Y);
	sim->parts[painted].dcolour = 0x80C0A000;
	// BIZRS is a different element from the painter, so this checks that the whole bizarre family
	// is left out and not just the painter's own type.
	int kin = Place(PT_BIZRS, X, Y + 1);
	sim->parts[kin].dcolour = 0x01020304;
	int outside = Place(PT_METL, X + 3, Y);
	Update(painter);
	// Each channel: truncate(own × 0.050000012 + theirs × 0.95).
	EXPECT_EQ(sim->parts[bare].dcolour, 0x0C010304u);
	// Alpha is 255 × 0.05 + 128 × 0.95 = 134.35, cut to 0x86. Red is 32 × 0.05 + 192 × 0.95 = 184,
	// or 0xB8, right on a whole number, so a slightly smaller factor would give 0xB7.
	EXPECT_EQ(sim->parts[painted].dcolour, 0x86B89B04u);
	EXPECT_EQ(sim->parts[kin].dcolour, 0x01020304u);
	EXPECT_EQ(sim->parts[outside].dcolour, 0u);
}

TEST_F(Bizarre, WithoutDecorationItPaintsNothing)
{
	int painter = Place(PT_BIZRG, X, Y);
	// A decoration of 0 counts as none. If it were mixed in, the neighbour's channels would darken
	// by a twentieth.
	sim->parts[painter].dcolour = 0;
	int neighbour = Place(PT_METL, X + 1, Y);
	sim->parts[neighbour].dcolour = 0x12345678;
	Update(painter);
	EXPECT_EQ(sim->parts[neighbour].dcolour, 0x12345678u);
}

TEST_F(Bizarre, StateChangesRunBackwardsAndKeepTheFields)
{
	// The transitions are tested on the frames on which the particle's heat conduction is drawn.
	constexpr int FRAMES_ENOUGH = 200;
	int liquid = Place(PT_BIZR, X, Y);
	// One kelvin below the lower limit of 100 K, so the liquid should become gas. The other
	// particle is one kelvin above the upper limit of 400 K.
	sim->parts[liquid].temp = 99.0f;
	sim->parts[liquid].dcolour = 0xFF00FF00;
	sim->parts[liquid].ctype = 0x155;
	// Kept well away from the first particle, because heat passing between 99 K and 401 K would
	// soon take both back over their limits.
	int solidified = Place(PT_BIZR, X + 20, Y + 20);
	sim->parts[solidified].temp = 401.0f;
	test::element::SeedInstance(9);
	// Stops as soon as both particles have changed. If one never does, the loop ends at the frame
	// limit and the type checks below fail.
	for (int frame = 0; frame < FRAMES_ENOUGH && sim->elementCount[PT_BIZR]; frame++)
	{
		Frames(1);
	}
	// A state change keeps the particle in its slot, so the old index still finds it along with
	// its decoration and ctype.
	EXPECT_EQ(sim->parts[liquid].type, PT_BIZRG);
	EXPECT_EQ(sim->parts[liquid].dcolour, 0xFF00FF00u);
	EXPECT_EQ(sim->parts[liquid].ctype, 0x155);
	EXPECT_EQ(sim->parts[solidified].type, PT_BIZRS);
}

TEST(BizarreGraphics, GlowInTheirWavelengthColourWhileMoving)
{
	struct Case
	{
		const char* name;
		int ctype;
		float vx, vy;
		int red, green, blue;
		int fireRed;
		int mode;
	} cases[] = {
		{"default set at rest", 0x47FFFF, 0, 0, 48, 240, 288, 0, PMODE_FLAT | PMODE_BLUR},
		{"default set moving", 0x47FFFF, 1.0f, -1.5f, 48, 240, 288, 24, PMODE_FLAT | PMODE_BLUR | FIRE_ADD},
		{"no wavelengths keeps the element colour", 0x40000000, 0, 0, 0, 255, 119, 0, PMODE_FLAT | PMODE_BLUR},
		{"a NaN speed does not glow", 0x47FFFF, NAN, 0, 48, 240, 288, 0, PMODE_FLAT | PMODE_BLUR},
	};
	// The blue of 288 shows that the colour is not limited to 255 here. The moving case glows with
	// half its red, 24 of 48. NaN fails every greater or less comparison, so it must end up on the
	// side without glow.
	for (const Case& c : cases)
	{
		Particle particle = {};
		particle.type = PT_BIZR;
		particle.ctype = c.ctype;
		particle.vx = c.vx;
		particle.vy = c.vy;
		// The colour starts as the element's own 0x00FF77, which is what the case without
		// wavelengths expects back: 0, 255, 119.
		int mode = PMODE_FLAT, cola = 255, colr = 0x00, colg = 0xFF, colb = 0x77;
		int firea = 0, firer = 0, fireg = 0, fireb = 0;
		// No simulation is passed, so the graphics function has to work from the particle alone.
		EXPECT_EQ(Element_BIZR::graphics(nullptr, &particle, 0, 0, mode, cola, colr, colg, colb, firea, firer, fireg,
					  fireb),
			0);
		EXPECT_EQ(colr, c.red) << c.name;
		EXPECT_EQ(colg, c.green) << c.name;
		EXPECT_EQ(colb, c.blue) << c.name;
		EXPECT_EQ(firer, c.fireRed) << c.name;
		EXPECT_EQ(firea, c.fireRed ? 255 : 0) << c.name;
		EXPECT_EQ(mode, c.mode) << c.name;
	}
}
}

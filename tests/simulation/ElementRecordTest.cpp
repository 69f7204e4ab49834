// Tests of the element record: its defaults, the default graphics routine and the shared ctype-draw routines.
#include <cmath>

#include <gtest/gtest.h>

#include "SimulationTestSupport.h"
#include "simulation/PixelModes.h"

namespace
{
// Checks the element record from three sides: the values its constructor sets, the static graphics
// and ctype-draw routines, and the shared table built from such records. The two fixtures each own
// a simulation and redefine elements in it before calling a routine. Graphics results come back
// through reference arguments, ctype-draw results through the particle and the returned bool. The
// graphics tests also need the static renderer lookup, which has to be installed before a draw and
// cleared afterwards.
TEST(ElementRecord, ConstructorGivesTheDefaultsOfAnUnusedSlot)
{
	const Element element;
	EXPECT_EQ(element.Identifier, "DEFAULT_INVALID");
	EXPECT_TRUE(element.Name.empty());
	EXPECT_EQ(element.Colour, 0xFF00FFu);
	EXPECT_EQ(element.MenuVisible, 0);
	EXPECT_EQ(element.MenuSection, 0);
	EXPECT_EQ(element.Enabled, 0);
	EXPECT_EQ(element.Advection, 0.0f);
	EXPECT_EQ(element.AirDrag, 0.0f);
	// The comparison above cannot tell -0.0f from 0.0f, as the two compare equal; the sign bit
	// pins the default as negative zero.
	EXPECT_TRUE(std::signbit(element.AirDrag));
	EXPECT_EQ(element.AirLoss, 1.0f);
	EXPECT_EQ(element.Loss, 1.0f);
	EXPECT_EQ(element.Collision, 0.0f);
	EXPECT_EQ(element.Gravity, 0.0f);
	EXPECT_EQ(element.NewtonianGravity, 1.0f);
	EXPECT_EQ(element.Diffusion, 0.0f);
	EXPECT_EQ(element.HotAir, 0.0f);
	EXPECT_EQ(element.Falldown, 0);
	EXPECT_EQ(element.Flammable, 0);
	EXPECT_EQ(element.Explosive, 0);
	EXPECT_EQ(element.Meltable, 0);
	EXPECT_EQ(element.Hardness, 30);
	EXPECT_EQ(element.PhotonReflectWavelengths, 0x3FFFFFFFu);
	EXPECT_EQ(element.Weight, 50);
	EXPECT_EQ(element.HeatConduct, 128);
	EXPECT_EQ(element.Description, "No description");
	EXPECT_EQ(element.Properties, TYPE_SOLID);
	EXPECT_EQ(element.LowPressure, -257.0f);
	EXPECT_EQ(element.LowPressureTransition, NT);
	EXPECT_EQ(element.HighPressure, 257.0f);
	EXPECT_EQ(element.HighPressureTransition, NT);
	EXPECT_EQ(element.LowTemperature, -1.0f);
	EXPECT_EQ(element.LowTemperatureTransition, NT);
	EXPECT_EQ(element.HighTemperature, 10000.0f);
	EXPECT_EQ(element.HighTemperatureTransition, NT);
	EXPECT_EQ(element.Update, nullptr);
	EXPECT_EQ(element.Graphics, &Element::defaultGraphics);
	EXPECT_EQ(element.Create, nullptr);
	EXPECT_EQ(element.CreateAllowed, nullptr);
	EXPECT_EQ(element.ChangeType, nullptr);
	EXPECT_EQ(element.CtypeDraw, nullptr);
	EXPECT_EQ(element.IconDraw, nullptr);
	EXPECT_EQ(element.DefaultProperties.temp, 295.15f);
	EXPECT_EQ(element.DefaultProperties.type, 0);
	EXPECT_EQ(element.DefaultProperties.life, 0);
	EXPECT_EQ(element.DefaultProperties.dcolour, 0u);
}

struct GraphicsOutputs
{
	int pixelMode = PMODE_FLAT;
	int cola = 255;
	int colr = 200;
	int colg = 100;
	// An odd value shows how halving rounds: 51 / 2 gives 25 in the gas test.
	int colb = 51;
	int firea = 0;
	int firer = 0;
	int fireg = 0;
	int fireb = 0;
};

// The renderer belongs to the graphics library; these tests stand in a lookup that names the drawn simulation.
Simulation* drawnSimulation = nullptr;

class DefaultGraphics : public testing::Test
{
protected:
	void SetUp() override
	{
		drawnSimulation = sim.get();
		// The lambda captures nothing and ignores its argument, so the simulation has to reach it
		// through the file-level pointer, and a null renderer will do.
		Element::rendererSimulation = [](Renderer*) { return drawnSimulation; };
	}

	void TearDown() override
	{
		// The lookup is static and outlives the fixture, so it is cleared while sim still exists;
		// left in place, it would hand a later test a dangling pointer.
		Element::rendererSimulation = nullptr;
		drawnSimulation = nullptr;
	}

	int Draw(int properties, GraphicsOutputs& out)
	{
		test::DefineElement(*sim, PT_DUST, properties);
		Particle particle{};
		particle.type = PT_DUST;
		return Element::defaultGraphics(renderer, &particle, 10, 10, out.pixelMode, out.cola, out.colr, out.colg,
			out.colb, out.firea, out.firer, out.fireg, out.fireb);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	Renderer* renderer = nullptr;
};

// Gas replaces the pixel mode instead of adding to it: the preset flat, glow and 0x100 bits are
// all gone afterwards. The fire colour is half the pixel colour, (200, 100, 51) becoming (100, 50,
// 25), while the pixel colour itself stays.
TEST_F(DefaultGraphics, GasGetsHalfColouredFireBlendedWithDecoration)
{
	GraphicsOutputs out;
	out.pixelMode = PMODE_FLAT | PMODE_GLOW | 0x100;
	EXPECT_EQ(Draw(TYPE_GAS, out), 1);
	EXPECT_EQ(out.pixelMode, FIRE_BLEND | DECO_FIRE);
	EXPECT_EQ(out.firea, 125);
	EXPECT_EQ(out.firer, 100);
	EXPECT_EQ(out.fireg, 50);
	EXPECT_EQ(out.fireb, 25);
	EXPECT_EQ(out.cola, 255);
	EXPECT_EQ(out.colr, 200);
}

// Here the glow and blur bits are added to the preset mode, unlike the gas case, which discards
// it.
TEST_F(DefaultGraphics, RadioactiveLiquidGlowsAndBlursWithoutFire)
{
	GraphicsOutputs out;
	EXPECT_EQ(Draw(TYPE_LIQUID | PROP_RADIOACTIVE, out), 1);
	EXPECT_EQ(out.pixelMode, PMODE_FLAT | PMODE_GLOW | PMODE_BLUR);
	EXPECT_EQ(out.firea, 0);
	EXPECT_EQ(out.firer, 0);
}

TEST_F(DefaultGraphics, SolidKeepsThePresetOutputs)
{
	GraphicsOutputs out;
	EXPECT_EQ(Draw(TYPE_SOLID, out), 1);
	EXPECT_EQ(out.pixelMode, PMODE_FLAT);
	EXPECT_EQ(out.firea, 0);
}

// Only the simulation's own record is turned into a gas, so the gas alpha of 125 shows that the
// routine went through the lookup.
TEST_F(DefaultGraphics, ReadsTheRenderedSimulationsCopyOfTheRecord)
{
	sim->elements[PT_DUST].Properties = TYPE_GAS;
	GraphicsOutputs out;
	Particle particle{};
	particle.type = PT_DUST;
	Element::defaultGraphics(renderer, &particle, 0, 0, out.pixelMode, out.cola, out.colr, out.colg, out.colb,
		out.firea, out.firer, out.fireg, out.fireb);
	EXPECT_EQ(out.firea, 125);
}

class CtypeDraw : public testing::Test
{
protected:
	void SetUp() override
	{
		// Defined without PROP_NOCTYPEDRAW, unlike the table's record, so a refusal to draw the
		// clone onto itself must come from the own-element rule.
		test::DefineElement(*sim, PT_CLNE, TYPE_SOLID);
		test::DefineElement(*sim, PT_WATR, TYPE_LIQUID);
		test::DefineElement(*sim, PT_LIFE, TYPE_SOLID);
		test::DefineElement(*sim, PT_STKM, PROP_NOCTYPEDRAW);
		clone = sim->CreatePart(-1, 100, 100, PT_CLNE);
		// A fatal failure in SetUp skips the test body, which lets the tests index parts with
		// clone unchecked.
		ASSERT_GE(clone, 0);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	int clone = -1;
};

TEST_F(CtypeDraw, PlainTakesTheDrawnElement)
{
	EXPECT_TRUE(Element::ctypeDrawPlain(sim.get(), clone, PT_WATR, -1));
	EXPECT_EQ(sim->parts[clone].ctype, PT_WATR);
}

// A valid variant is stored as variant * 512 + 78, where 78 is PT_LIFE: 5 gives 2560 + 78 = 2638.
// Variants 24 and -1 lie just outside the accepted range and leave the bare element number.
TEST_F(CtypeDraw, VariantInCtypeEncodesTheLifeTypeAboveTheElementNumber)
{
	struct Case
	{
		int variant;
		int expectedCtype;
	};
	for (Case c : {Case{5, 2638}, Case{23, 23 * 512 + 78}, Case{24, 78}, Case{-1, 78}})
	{
		sim->parts[clone].ctype = 0;
		EXPECT_TRUE(Element::ctypeDrawVariantInCtype(sim.get(), clone, PT_LIFE, c.variant));
		EXPECT_EQ(sim->parts[clone].ctype, c.expectedCtype) << "variant " << c.variant;
	}
}

// The variant reaches tmp only for PT_LIFE with a valid number: 7 replaces 99, then -1 and the
// draw of water both leave the 7 alone, though water still changes ctype.
TEST_F(CtypeDraw, VariantInTmpKeepsTheLifeTypeInTmp)
{
	sim->parts[clone].tmp = 99;
	EXPECT_TRUE(Element::ctypeDrawVariantInTmp(sim.get(), clone, PT_LIFE, 7));
	EXPECT_EQ(sim->parts[clone].ctype, PT_LIFE);
	EXPECT_EQ(sim->parts[clone].tmp, 7);
	EXPECT_TRUE(Element::ctypeDrawVariantInTmp(sim.get(), clone, PT_LIFE, -1));
	EXPECT_EQ(sim->parts[clone].tmp, 7);
	EXPECT_TRUE(Element::ctypeDrawVariantInTmp(sim.get(), clone, PT_WATR, 3));
	EXPECT_EQ(sim->parts[clone].ctype, PT_WATR);
	EXPECT_EQ(sim->parts[clone].tmp, 7);
}

TEST_F(CtypeDraw, AllThreeRefuseTheOwnElementAndNoCtypeDrawElements)
{
	for (CtypeDrawCallback routine :
		{&Element::ctypeDrawPlain, &Element::ctypeDrawVariantInTmp, &Element::ctypeDrawVariantInCtype})
	{
		// Both fields are set again for each routine, so a write by one cannot hide behind
		// another's; a refused draw must leave them as they were.
		sim->parts[clone].ctype = PT_WATR;
		sim->parts[clone].tmp = 3;
		EXPECT_FALSE(routine(sim.get(), clone, PT_CLNE, 5));
		EXPECT_FALSE(routine(sim.get(), clone, PT_STKM, 5));
		EXPECT_EQ(sim->parts[clone].ctype, PT_WATR);
		EXPECT_EQ(sim->parts[clone].tmp, 3);
	}
}

TEST(ElementTable, IsBuiltOnceWithDefaultRecordsInUnusedSlots)
{
	const std::vector<Element>& table = GetElementTable();
	// Equal addresses mean that both calls return the same vector, not a rebuilt one.
	EXPECT_EQ(&table, &GetElementTable());
	ASSERT_EQ(table.size(), size_t(PT_NUM));
	const Element& unused = table[300];
	EXPECT_EQ(unused.Identifier, "DEFAULT_INVALID");
	EXPECT_TRUE(unused.Name.empty());
	EXPECT_EQ(unused.Colour, 0xFF00FFu);
	EXPECT_EQ(unused.Enabled, 0);
	EXPECT_EQ(unused.Weight, 50);
	EXPECT_EQ(unused.DefaultProperties.temp, 295.15f);
}

TEST(ElementTable, StoneIsDefinedAndEnabled)
{
	const Element& stone = GetElementTable()[PT_STNE];
	EXPECT_EQ(stone.Identifier, "DEFAULT_PT_STNE");
	EXPECT_EQ(stone.Enabled, 1);
}
}

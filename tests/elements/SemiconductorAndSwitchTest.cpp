// Tests of METL, INSL, the silicons PSCN and NSCN, the semiconductors NTCT and PTCT and the switch SWCH.
#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/NTCT.h"
#include "simulation/elements/PTCT.h"
#include "simulation/elements/SWCH.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
using test::element::ElementRow;

// Checks element records, then drives particles either through one direct update or through whole
// frames of the simulation. Direct updates pin down exact temperatures and life values, while the
// line fixtures put a spark in at one end and watch a pixel at the far end for several frames. A
// switch keeps its state in life: 10 is on, 0 is off, values above 10 count down to on and values
// from 1 to 9 count down to off. When it carries current its type becomes SPRK, with ctype
// remembering SWCH.
constexpr int CONDUCTOR = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;

// SWCH is listed as plain TYPE_SOLID without PROP_CONDUCTS, unlike the metal, silicon and
// semiconductor rows, so its conduction has to come from its own update function.
TEST(ConductorRecords, MatchTheDefinitionBlocks)
{
	test::element::ExpectRecords({
		ElementRow{{PT_METL, &Element::Element_METL, "DEFAULT_PT_METL", "METL", "The basic conductor. Meltable.", 0x404060,
					   SC_ELEC, 1, 1, CONDUCTOR | PROP_HOT_GLOW, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0x3FFFFFFF,
					   100, 251, IPL, NT, IPH, NT, ITL, NT, 1273, PT_LAVA},
			nullptr, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
		ElementRow{{PT_PSCN, &Element::Element_PSCN, "DEFAULT_PT_PSCN", "PSCN",
					   "P-Type Silicon, Will transfer current to any conductor.", 0x805050, SC_ELEC, 1, 1, CONDUCTOR, 0, 0,
					   0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0x000000, 100, 251, IPL, NT, IPH, NT, ITL, NT, 1687, PT_LAVA},
			nullptr, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
		ElementRow{{PT_NSCN, &Element::Element_NSCN, "DEFAULT_PT_NSCN", "NSCN",
					   "N-Type Silicon, Will not transfer current to P-Type Silicon.", 0x505080, SC_ELEC, 1, 1, CONDUCTOR, 0,
					   0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0x0, 100, 251, IPL, NT, IPH, NT, ITL, NT, 1687, PT_LAVA},
			nullptr, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
		ElementRow{{PT_NTCT, &Element::Element_NTCT, "DEFAULT_PT_NTCT", "NTCT",
					   "Semi-conductor. Only conducts electricity when hot. (More than 100C)", 0x505040, SC_ELEC, 1, 1,
					   CONDUCTOR, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0x3FFFFFFF, 100, 251, IPL, NT, IPH, NT, ITL,
					   NT, 1687, PT_LAVA},
			&Element_NTCT::update, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
		ElementRow{{PT_PTCT, &Element::Element_PTCT, "DEFAULT_PT_PTCT", "PTCT",
					   "Semi-conductor. Only conducts electricity when cold. (Less than 100C)", 0x405050, SC_ELEC, 1, 1,
					   CONDUCTOR, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0x3FFFFFFF, 100, 251, IPL, NT, IPH, NT, ITL,
					   NT, 1687, PT_LAVA},
			&Element_PTCT::update, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
		ElementRow{{PT_SWCH, &Element::Element_SWCH, "DEFAULT_PT_SWCH", "SWCH",
					   "Only conducts when switched on. (PSCN switches on, NSCN switches off)", 0x103B11, SC_ELEC, 1, 1,
					   TYPE_SOLID, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 251, IPL, NT, IPH, NT, ITL,
					   NT, ITH, NT},
			&Element_SWCH::update, &Element_SWCH::graphics, nullptr, 295.15f, 0, 0},
		ElementRow{{PT_INSL, &Element::Element_INSL, "DEFAULT_PT_INSL", "INSL",
					   "Insulator, does not conduct heat and blocks electricity.", 0x9EA3B6, SC_ELEC, 1, 1, TYPE_SOLID, 0, 0,
					   0.95f, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 10, 0x3FFFFFFF, 100, 0, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			nullptr, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
	});
}

using Semiconductor = Circuit;

TEST_F(Semiconductor, CoolsTowardRoomTemperature)
{
	for (UpdateCallback update : {&Element_NTCT::update, &Element_PTCT::update})
	{
		// The particle is NTCT for both callbacks, as the update to run is passed in explicitly
		// and the cooling is the same in either.
		int i = Place(PT_NTCT, X, Y);
		// Above 295 an update takes off a flat 2.5 without stopping at 295, so 295.5 ends at 293.
		// At exactly 295 nothing is taken off.
		for (auto [before, after] : {std::pair{400.0f, 397.5f}, {295.5f, 293.0f}, {296.0f, 293.5f}, {295.0f, 295.0f}})
		{
			sim->parts[i].temp = before;
			EXPECT_EQ(test::element::RunUpdate(*sim, i, update), 0);
			EXPECT_EQ(sim->parts[i].temp, after) << before;
		}
		// (1000 - 295) / 2.5 is exactly 282 updates. Each intermediate value is a multiple of 0.5
		// and exact in float, so the final comparison needs no tolerance.
		sim->parts[i].temp = 1000;
		int frames = 0;
		while (sim->parts[i].temp > 295.0f)
		{
			test::element::RunUpdate(*sim, i, update);
			frames++;
		}
		EXPECT_EQ(frames, 282);
		EXPECT_EQ(sim->parts[i].temp, 295.0f);
		// Frees the pixel so that the next callback starts with a new particle in the same place.
		sim->KillPart(i);
	}
}

// PSCN, three semiconductor pixels at a temperature, NSCN: whether the NSCN is ever sparked.
class SemiconductorLine : public Circuit
{
protected:
	bool CarriesCurrent(int semiconductor, float temperature)
	{
		Place(PT_PSCN, X, Y);
		for (int x = X + 1; x <= X + 3; x++)
		{
			sim->parts[Place(semiconductor, x, Y)].temp = temperature;
		}
		Place(PT_NSCN, X + 4, Y);
		sim->CreatePart(-1, X, Y, PT_SPRK);
		// A spark lasts a few frames and then turns back into its conductor, so the result is
		// latched from frame to frame; looking once at the end could miss it. The blocking cases
		// also show that the silicon's spark does not jump the three-pixel gap unaided.
		bool sparked = false;
		for (int frame = 0; frame < 8; frame++)
		{
			Frames(1);
			sparked = sparked || TypeAt(X + 4, Y) == PT_SPRK;
		}
		return sparked;
	}
};

TEST_F(SemiconductorLine, NtctConductsWhenHot)
{
	EXPECT_TRUE(CarriesCurrent(PT_NTCT, 500));
}

TEST_F(SemiconductorLine, NtctBlocksWhenCold)
{
	EXPECT_FALSE(CarriesCurrent(PT_NTCT, 295.15f));
}

TEST_F(SemiconductorLine, PtctConductsWhenCold)
{
	EXPECT_TRUE(CarriesCurrent(PT_PTCT, 295.15f));
}

TEST_F(SemiconductorLine, PtctBlocksWhenHot)
{
	EXPECT_FALSE(CarriesCurrent(PT_PTCT, 500));
}

TEST_F(Semiconductor, PscnSparksNscnButNotTheOtherWay)
{
	Place(PT_PSCN, X, Y);
	Place(PT_NSCN, X + 1, Y);
	sim->CreatePart(-1, X, Y, PT_SPRK);
	Frames(1);
	EXPECT_EQ(TypeAt(X + 1, Y), PT_SPRK);

	// The reversed pair stands 20 pixels away from the first, so sparks left over there do not
	// disturb it. It gets three frames where the forward direction needed one, which makes the
	// absence of a spark more telling.
	Place(PT_NSCN, X + 20, Y);
	Place(PT_PSCN, X + 21, Y);
	sim->CreatePart(-1, X + 20, Y, PT_SPRK);
	Frames(3);
	EXPECT_EQ(TypeAt(X + 21, Y), PT_PSCN);
}

// One update of a switch with the given life and one neighbour.
struct SwitchCase
{
	// A neighbour of 0 means the switch stands alone, and the neighbour's other values are then
	// ignored. neighbourCtype matters for a SPRK neighbour, where it names the conductor that
	// carries the spark.
	const char* name;
	int life;
	int neighbour;
	int neighbourLife;
	int neighbourCtype;
	int expectedType;
	int expectedLife;
	int expectedNeighbourLife;
};

class SwitchState : public Circuit, public testing::WithParamInterface<SwitchCase>
{
};

TEST_P(SwitchState, FollowsTheStateTable)
{
	const SwitchCase& c = GetParam();
	int i = Place(PT_SWCH, X, Y);
	sim->parts[i].life = c.life;
	int n = -1;
	if (c.neighbour)
	{
		// The neighbour sits at (2, -1) from the switch, not touching it, so each row with a
		// neighbour also depends on the switch looking two pixels away.
		n = c.neighbour == PT_SPRK ? PlaceSpark(c.neighbourCtype, X + 2, Y - 1, c.neighbourLife)
								   : Place(c.neighbour, X + 2, Y - 1);
		sim->parts[n].life = c.neighbourLife;
	}
	EXPECT_EQ(Update(i), 0);
	EXPECT_EQ(sim->parts[i].type, c.expectedType);
	EXPECT_EQ(sim->parts[i].life, c.expectedLife);
	if (c.expectedType == PT_SPRK)
	{
		// The spark must remember SWCH in ctype, because that is what it turns back into when it
		// ends.
		EXPECT_EQ(sim->parts[i].ctype, PT_SWCH);
	}
	if (n >= 0)
	{
		// Every row expects the life it gave the neighbour: an update reads its neighbours but
		// changes just its own particle.
		EXPECT_EQ(sim->parts[n].life, c.expectedNeighbourLife);
	}
}

// The rows fix the order inside an update: counting down comes before the neighbours are read. An
// off switch beside one at 12 ends at 12, not 11, and a switch at 12 beside one at 1 ends at 9,
// not 8. Switching off wins over being on, while a switch at 3 ignores a neighbour at 10 and goes
// on to 2.
INSTANTIATE_TEST_SUITE_P(Table, SwitchState,
	testing::Values(SwitchCase{"OnStaysOn", 10, 0, 0, 0, PT_SWCH, 10, 0},
		SwitchCase{"OffStaysOff", 0, 0, 0, 0, PT_SWCH, 0, 0},
		SwitchCase{"SwitchingOnCountsDown", 12, 0, 0, 0, PT_SWCH, 11, 0},
		SwitchCase{"SwitchingOffCountsDown", 5, 0, 0, 0, PT_SWCH, 4, 0},
		SwitchCase{"OnSpreadsWithItsDelay", 0, PT_SWCH, 12, 0, PT_SWCH, 12, 12},
		SwitchCase{"OnDoesNotSpreadIntoSwitchingOff", 3, PT_SWCH, 10, 0, PT_SWCH, 2, 10},
		SwitchCase{"OffSpreads", 10, PT_SWCH, 5, 0, PT_SWCH, 9, 5},
		SwitchCase{"OffSpreadsIntoSwitchingOn", 12, PT_SWCH, 1, 0, PT_SWCH, 9, 1},
		SwitchCase{"OnCarriesASpark", 10, PT_SPRK, 2, PT_METL, PT_SPRK, 4, 2},
		SwitchCase{"SiliconSparksAreNotCarried", 10, PT_SPRK, 2, PT_PSCN, PT_SWCH, 10, 2},
		SwitchCase{"EndedSparkIsNotCarried", 10, PT_SPRK, 0, PT_METL, PT_SWCH, 10, 0},
		SwitchCase{"SwitchingOnCarriesNothing", 13, PT_SPRK, 2, PT_METL, PT_SWCH, 12, 2}),
	[](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

using Switch = Circuit;

TEST_F(Switch, InsulatorMidwayShieldsTheSwitch)
{
	int i = Place(PT_SWCH, X, Y);
	sim->parts[i].life = 10;
	// The insulator takes the pixel halfway between switch and spark. Life 10 and a metal spark of
	// life 2 are the values of OnCarriesASpark, so the insulator is what makes the difference.
	Place(PT_INSL, X + 1, Y);
	PlaceSpark(PT_METL, X + 2, Y, 2);
	Update(i);
	EXPECT_EQ(sim->parts[i].type, PT_SWCH);
}

TEST_F(Switch, CrossingSiliconRaysToggleIt)
{
	int on = Place(PT_SWCH, X, Y);
	sim->parts[on].life = 10;
	// One ray lies on the vertical and one on the horizontal axis, both with tmp 2. The crossing
	// turns an on switch to 9, the first step of switching off, and one that is switching off to
	// 14, from where it counts down to 10.
	sim->parts[Place(PT_BRAY, X, Y - 1)].tmp = 2;
	sim->parts[Place(PT_BRAY, X + 1, Y)].tmp = 2;
	Update(on);
	EXPECT_EQ(sim->parts[on].life, 9);

	int off = Place(PT_SWCH, X + 20, Y);
	sim->parts[off].life = 3;
	sim->parts[Place(PT_BRAY, X + 20, Y + 1)].tmp = 2;
	sim->parts[Place(PT_BRAY, X + 19, Y)].tmp = 2;
	Update(off);
	EXPECT_EQ(sim->parts[off].life, 14);

	int blocked = Place(PT_SWCH, X + 40, Y);
	sim->parts[Place(PT_BRAY, X + 40, Y + 1)].tmp = 2;
	sim->parts[Place(PT_BRAY, X + 41, Y)].tmp = 2;
	Place(PT_METL, X + 39, Y - 1);
	Update(blocked);
	EXPECT_EQ(sim->parts[blocked].life, 0) << "a particle above and to the left stops the crossing";
}

// METL, eight switches, METL: whether the far metal is ever sparked.
class SwitchLine : public Circuit
{
protected:
	bool CarriesCurrent(int switchLife)
	{
		Line(PT_METL, X, X + 2, Y);
		for (int x = X + 3; x <= X + 10; x++)
		{
			sim->parts[Place(PT_SWCH, x, Y)].life = switchLife;
		}
		Line(PT_METL, X + 11, X + 15, Y);
		sim->CreatePart(-1, X, Y, PT_SPRK);
		bool sparked = false;
		for (int frame = 0; frame < 12; frame++)
		{
			Frames(1);
			// Watches the middle of the far metal, past its first pixels, so the current must have
			// travelled on from the switches. The result is latched because the spark soon fades.
			sparked = sparked || TypeAt(X + 13, Y) == PT_SPRK;
		}
		return sparked;
	}
};

TEST_F(SwitchLine, OnLineCarriesMetalCurrent)
{
	EXPECT_TRUE(CarriesCurrent(10));
}

TEST_F(SwitchLine, OffLineDoesNot)
{
	EXPECT_FALSE(CarriesCurrent(0));
}

TEST_F(Switch, ComesBackFromASparkAtFourteenAndWaitsFourFrames)
{
	int i = Place(PT_SWCH, X, Y);
	sim->parts[i].life = 10;
	PlaceSpark(PT_METL, X + 1, Y, 3);
	// The first frame turns the switch into a spark, four more bring it back at 14, and another
	// four count it down to 10. Above 10 a switch carries nothing, so during that wait it cannot
	// pick up the spark it has just passed on.
	Frames(1);
	ASSERT_EQ(sim->parts[i].type, PT_SPRK);
	Frames(4);
	EXPECT_EQ(sim->parts[i].type, PT_SWCH);
	EXPECT_EQ(sim->parts[i].life, 14);
	Frames(4);
	EXPECT_EQ(sim->parts[i].life, 10);
}

TEST(SwitchGraphics, GlowsGreenWhileOn)
{
	for (auto [life, glows] : {std::pair{10, true}, {14, true}, {9, false}, {0, false}})
	{
		Particle particle{};
		particle.life = life;
		int pixelMode = PMODE_FLAT;
		// 16, 59 and 17 are the record's colour 0x103B11 split into red, green and blue. An off
		// switch must leave them alone, and the change comes between life 9 and 10.
		int cola = 255, colr = 16, colg = 59, colb = 17, firea = 0, firer = 0, fireg = 0, fireb = 0;
		EXPECT_EQ(Element_SWCH::graphics(nullptr, &particle, 0, 0, pixelMode, cola, colr, colg, colb, firea, firer,
					  fireg, fireb),
			0);
		EXPECT_EQ(pixelMode, glows ? PMODE_FLAT | PMODE_GLOW : PMODE_FLAT) << life;
		EXPECT_EQ(colr, glows ? 17 : 16) << life;
		EXPECT_EQ(colg, glows ? 217 : 59) << life;
		EXPECT_EQ(colb, glows ? 24 : 17) << life;
	}
}
}

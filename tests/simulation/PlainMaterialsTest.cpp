// Tests of coal, ceramic and the plain materials: their records, coal's burning, crumbling and glow, and
// ceramic's crumbling and shades.
#include <gtest/gtest.h>

#include "ElementUpdateSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/COAL.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;
constexpr int SECOND_HIDDEN_SECTION = 17;

TEST(PlainMaterialRecords, MatchTheDefinitionTables)
{
	// Ceramic's callbacks are read from the table and used again in its expected row, so that row
	// cannot tell whether they are right. These assertions carry the check: all three exist, and
	// the graphics one is not the default.
	const Element& ceramic = GetElementTable()[PT_CRMC];
	ASSERT_NE(ceramic.Update, nullptr);
	ASSERT_NE(ceramic.Graphics, nullptr);
	ASSERT_NE(ceramic.Graphics, &Element::defaultGraphics);
	ASSERT_NE(ceramic.Create, nullptr);
	// The last two values of a row are the starting life and tmp. Coal's 110 and 50 matter to the
	// tests below: 110 is above the burning range and 50 above the crumbling countdown.
	support::ExpectRecords({
		{ PT_COAL, &Element::Element_COAL, "DEFAULT_PT_COAL", "COAL", "Coal, Burns very slowly. Gets red when hot.",
			0x222222, SC_SOLIDS, 1, 1, TYPE_SOLID, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 20,
			0x0, 100, 200, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_COAL::update,
			&Element_COAL::graphics, nullptr, 295.15f, 110, 50 },
		{ PT_CRMC, &Element::Element_CRMC, "DEFAULT_PT_CRMC", "CRMC", "Ceramic. Gets stronger under pressure.", 0xD6D1D4,
			SC_SOLIDS, 1, 1, TYPE_SOLID | PROP_NEUTPASS, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0,
			5, 0x3FFFFFFF, 100, 35, -257.0f, NT, 257.0f, NT, -1.0f, NT, 2887.15f, ST, ceramic.Update, ceramic.Graphics,
			ceramic.Create, 295.15f, 0, 0 },
		{ PT_DMND, &Element::Element_DMND, "DEFAULT_PT_DMND", "DMND", "Diamond. Indestructible.", 0xCCFFFF, SC_SPECIAL, 1,
			1, TYPE_SOLID, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF, 100, 186,
			-257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, nullptr, &Element::defaultGraphics, nullptr, 295.15f, 0, 0 },
		{ PT_DUST, &Element::Element_DUST, "DEFAULT_PT_DUST", "DUST", "Very light dust. Flammable.", 0xFFE0A0, SC_VUZIDOS,
			1, 1, TYPE_PART, 0.7f, 0.02f, 0.96f, 0.8f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 1, 10, 0, 0, 30, 0x3FFFFFC0, 85, 70,
			-257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, nullptr, nullptr, nullptr, 295.15f, 0, 0 },
		{ PT_DYST, &Element::Element_DYST, "DEFAULT_PT_DYST", "DYST", "Dead Yeast.", 0xBBB0A0, SC_VUZIDOS, 0, 1,
			TYPE_PART, 0.7f, 0.02f, 0.96f, 0.8f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 1, 20, 0, 0, 30, 0x3FFFFFFF, 80, 70,
			-257.0f, NT, 257.0f, NT, -1.0f, NT, 473.0f, PT_DUST, nullptr, &Element::defaultGraphics, nullptr, 295.15f, 0,
			0 },
		{ PT_116, &Element::Element_116, "DEFAULT_PT_116", "EQVE", "A failed shared velocity test.", 0xFFE0A0,
			SECOND_HIDDEN_SECTION, 0, 1, TYPE_PART, 0.7f, 0.02f, 0.96f, 0.8f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 1, 0, 0, 0, 30,
			0x3FFFFFFF, 85, 70, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, nullptr, &Element::defaultGraphics,
			nullptr, 295.15f, 0, 0 },
		{ PT_146, &Element::Element_146, "DEFAULT_PT_146", "BRAN", "Brian 6 S6/B246/3", 0xCCCC00, SC_LIFE, 0, 0,
			TYPE_SOLID | PROP_LIFE, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF, 100,
			40, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, nullptr, &Element::defaultGraphics, nullptr, 9000.0f, 0,
			0 },
	});
}

// Gives each test its own simulation with one piece of coal. Broken coal is defined by hand but
// runs coal's update function, so the tests can see where the two types part ways.
class Coal : public testing::Test
{
protected:
	void SetUp() override
	{
		Element& brokenCoal = test::DefineElement(*sim, PT_BCOL, TYPE_PART, 90);
		brokenCoal.Update = &Element_COAL::update;
		// The same starting life and tmp as coal, so any difference in behaviour comes from the
		// type alone.
		brokenCoal.DefaultProperties.life = 110;
		brokenCoal.DefaultProperties.tmp = 50;
		coal = support::Place(*sim, PT_COAL, X, Y);
	}

	// The result is 1 when the coal has turned into something else during the update and 0 while
	// it is still coal.
	int Update()
	{
		return support::RunUpdate(*sim, coal);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	int coal = -1;
};

TEST_F(Coal, AtLife100ItDoesNotBurn)
{
	// 100 is the first value that does not burn; at 99 the countdown runs.
	sim->parts[coal].life = 100;
	RandomGenerator before = support::SeedInstance(2);
	EXPECT_EQ(Update(), 0);
	EXPECT_EQ(sim->parts[coal].life, 100);
	EXPECT_EQ(support::CountOf(*sim, PT_FIRE), 0);
	// An unchanged generator shows that unlit coal makes no random draw at all.
	EXPECT_EQ(RandomGenerator::Instance(), before);
}

// dy is drawn before dx.
TEST_F(Coal, BurningCoalThrowsFireOntoARandomNeighbour)
{
	sim->parts[coal].life = 99;
	// Looks for a seed that aims the fire one pixel to the left or right. The draws must come in
	// the same order as in the update, or the seed would select a different neighbour.
	int32_t seed = support::SeedWhere([](RandomGenerator& r) {
		int dy = r.Between(-1, 1);
		int dx = r.Between(-1, 1);
		return dx != 0 && dy == 0;
	});
	// The copy repeats the update's two draws, which gives the pixel where the fire is expected.
	RandomGenerator replay = support::SeedInstance(seed);
	int dy = replay.Between(-1, 1);
	int dx = replay.Between(-1, 1);
	EXPECT_EQ(Update(), 0);
	EXPECT_EQ(sim->parts[coal].life, 98);
	EXPECT_EQ(support::TypeAt(*sim, X + dx, Y + dy), PT_FIRE);
	EXPECT_EQ(support::CountOf(*sim, PT_FIRE), 1);
}

TEST_F(Coal, FireAimedAtTheCoalItselfIsNotCreated)
{
	sim->parts[coal].life = 99;
	// Finds the one aim in nine, (0, 0), that hits the coal's own pixel. That pixel is taken, so
	// no fire appears and the coal is unharmed.
	RandomGenerator::Instance().Seed(support::SeedWhere([](RandomGenerator& r) {
		int dy = r.Between(-1, 1);
		return r.Between(-1, 1) == 0 && dy == 0;
	}));
	Update();
	EXPECT_EQ(sim->parts[coal].type, PT_COAL);
	EXPECT_EQ(support::CountOf(*sim, PT_FIRE), 0);
}

TEST_F(Coal, BurntOutCoalBecomesFireInPlace)
{
	sim->parts[coal].life = 0;
	// The fire's life must be the first draw after seeding, otherwise the replayed value would not
	// match.
	RandomGenerator replay = support::SeedInstance(8);
	EXPECT_EQ(Update(), 1);
	// The particle keeps its index and only its type changes, so the index stored in the fixture
	// is still good.
	const Particle& fire = sim->parts[coal];
	EXPECT_EQ(fire.type, PT_FIRE);
	EXPECT_EQ(fire.life, replay.Between(120, 169));
	// Coal's tmp of 50 must not be carried over into the fire.
	EXPECT_EQ(fire.tmp, 0);
	EXPECT_EQ(support::TypeAt(*sim, X, Y), PT_FIRE);
}

// 99 frames of emitting fire, then the 100th update finds life 0.
TEST_F(Coal, LitCoalBurnsFor99FramesThenBecomesFire)
{
	sim->parts[coal].life = 99;
	support::SeedInstance(6);
	for (int frame = 1; frame <= 99; frame++)
	{
		// ASSERT rather than EXPECT, so a coal that turns too early stops the test at that frame.
		ASSERT_EQ(Update(), 0) << frame;
		ASSERT_EQ(sim->parts[coal].type, PT_COAL) << frame;
	}
	// Reaching 0 does not end the burning in the same update; the change is made by the next one.
	EXPECT_EQ(sim->parts[coal].life, 0);
	EXPECT_EQ(Update(), 1);
	EXPECT_EQ(sim->parts[coal].type, PT_FIRE);
}

TEST_F(Coal, OneFrameOfPressureCrumblesItIntoBrokenCoal40FramesLater)
{
	// Pressure is kept per cell of CELL by CELL pixels, hence the division. 4.31 is just above the
	// 4.3 that coal withstands.
	sim->pressureMap[Y / CELL][X / CELL] = 4.31f;
	EXPECT_EQ(Update(), 0);
	// The first update under pressure both starts the countdown at 40 and takes one off, giving
	// 39.
	EXPECT_EQ(sim->parts[coal].tmp, 39);
	// The pressure is taken away at once to show that the countdown, once started, goes on without
	// it.
	sim->pressureMap[Y / CELL][X / CELL] = 0.0f;
	for (int frame = 1; frame <= 39; frame++)
	{
		ASSERT_EQ(Update(), 0) << frame;
		ASSERT_EQ(sim->parts[coal].type, PT_COAL) << frame;
	}
	EXPECT_EQ(sim->parts[coal].tmp, 0);
	// 39 quiet updates bring tmp to 0, and this one, the 40th after the pressure, finds the 0 and
	// breaks the coal.
	EXPECT_EQ(Update(), 1);
	EXPECT_EQ(sim->parts[coal].type, PT_BCOL);
	EXPECT_EQ(support::TypeAt(*sim, X, Y), PT_BCOL);
}

// One update of coal: the tmp and pressure it starts with, and the tmp it should end with.
struct CrumblingCase
{
	int tmp;
	float pressure;
	int expectedTmp;
};

TEST_F(Coal, CrumblingCountdown)
{
	// At 4.3 exactly nothing happens; the limit must be exceeded. 40 is a resting value that
	// neither counts down nor is restarted, even at pressure 100. Below 40 each update takes one
	// off whatever the pressure, without setting the countdown back. Going from 1 to 0 still
	// leaves coal.
	for (const CrumblingCase& row : { CrumblingCase{ 50, 4.3f, 50 }, CrumblingCase{ 50, 4.31f, 39 },
			 CrumblingCase{ 40, 100.0f, 40 }, CrumblingCase{ 40, 0.0f, 40 }, CrumblingCase{ 30, 100.0f, 29 },
			 CrumblingCase{ 1, 0.0f, 0 } })
	{
		SCOPED_TRACE(testing::Message() << "tmp " << row.tmp << ", pressure " << row.pressure);
		sim->parts[coal].tmp = row.tmp;
		sim->pressureMap[Y / CELL][X / CELL] = row.pressure;
		EXPECT_EQ(Update(), 0);
		EXPECT_EQ(sim->parts[coal].tmp, row.expectedTmp);
		EXPECT_EQ(sim->parts[coal].type, PT_COAL);
	}
}

TEST_F(Coal, BrokenCoalNeverCrumblesFurther)
{
	int broken = support::Place(*sim, PT_BCOL, X + 10, Y);
	// Ten pixels away may be another pressure cell, so the cell is worked out from the broken
	// coal's own position.
	sim->pressureMap[Y / CELL][(X + 10) / CELL] = 10.0f;
	// The two values that would make coal react: 50 would start the countdown and 0 would break
	// it.
	for (int tmp : { 50, 0 })
	{
		sim->parts[broken].tmp = tmp;
		EXPECT_EQ(support::RunUpdate(*sim, broken), 0);
		EXPECT_EQ(sim->parts[broken].tmp, tmp);
		EXPECT_EQ(sim->parts[broken].type, PT_BCOL);
	}
}

TEST_F(Coal, RemembersTheHighestWholeTemperature)
{
	sim->parts[coal].temp = 600.7f;
	Update();
	// The fraction is cut off, not rounded: 600.7 is stored as 600. Cooling to 300 afterwards must
	// not lower it.
	EXPECT_EQ(sim->parts[coal].tmp2, 600);
	sim->parts[coal].temp = 300.0f;
	Update();
	EXPECT_EQ(sim->parts[coal].tmp2, 600);
}

struct CoalColourCase
{
	int tmp2;
	float temp;
	int red, green, blue;
};

// Grey 34 rises by one per 3 K of the highest temperature, up to 170; above 595.15 K the glow adds
// 214.936..., 18.268... and -22.157... to the three channels.
const CoalColourCase COAL_COLOUR_CASES[] = {
	{ 0, 295.15f, 34, 34, 34 },
	{ 600, 295.15f, 135, 135, 135 },
	{ 1000, 295.15f, 170, 170, 170 },
	{ 0, 395.15f, 34, 34, 34 },
	{ 0, 600.0f, 248, 52, 11 },
	{ 600, 600.0f, 349, 153, 112 },
};

TEST(CoalGraphics, GreyFromTheHighestTemperatureAndGlowWhileHot)
{
	for (const CoalColourCase& row : COAL_COLOUR_CASES)
	{
		SCOPED_TRACE(testing::Message() << "tmp2 " << row.tmp2 << ", temp " << row.temp);
		Particle particle = {};
		particle.type = PT_COAL;
		particle.tmp2 = row.tmp2;
		particle.temp = row.temp;
		// 0x22 is 34, coal's own colour and the starting grey.
		int pixelMode = 1, cola = 255, colr = 0x22, colg = 0x22, colb = 0x22, firea = 0, firer = 0, fireg = 0, fireb = 0;
		EXPECT_EQ(Element_COAL::graphics(nullptr, &particle, X, Y, pixelMode, cola, colr, colg, colb, firea, firer, fireg,
					  fireb),
			0);
		// Red may pass 255: 135 + 214.9 gives 349, so the function leaves limiting the channels to
		// its caller.
		EXPECT_EQ(colr, row.red);
		EXPECT_EQ(colg, row.green);
		EXPECT_EQ(colb, row.blue);
		// The glow lies in the colour alone; the pixel mode and the fire values stay as they were.
		EXPECT_EQ(pixelMode, 1);
		EXPECT_EQ(firea, 0);
	}
}

class Ceramic : public testing::Test
{
protected:
	void SetUp() override
	{
		// Clay dust must be a defined element here, because crumbling ceramic changes into it.
		test::DefineElement(*sim, PT_CLST, TYPE_PART, 55);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(Ceramic, CrumblesIntoClayDustOnlyBelowMinus30)
{
	// The limit itself is tried first: at -30 exactly the ceramic holds, and only a lower pressure
	// breaks it.
	for (float pressure : { -30.0f, -30.5f })
	{
		sim->ClearSim();
		int ceramic = support::Place(*sim, PT_CRMC, X, Y);
		sim->pressureMap[Y / CELL][X / CELL] = pressure;
		// Unlike coal, ceramic reports 0 even in the update that changes its type.
		EXPECT_EQ(support::RunUpdate(*sim, ceramic), 0);
		EXPECT_EQ(sim->parts[ceramic].type, pressure < -30.0f ? PT_CLST : PT_CRMC) << pressure;
	}
}

TEST_F(Ceramic, NewCeramicTakesARandomShade)
{
	// The shade must be the first draw made on creation, one of five values from 0 to 4.
	RandomGenerator replay = support::SeedInstance(13);
	int ceramic = support::Place(*sim, PT_CRMC, X, Y);
	EXPECT_EQ(sim->parts[ceramic].tmp2, replay.Between(0, 4));
}

TEST(CeramicGraphics, ShadeShiftsTheColourBySteps8)
{
	GraphicsCallback graphics = GetElementTable()[PT_CRMC].Graphics;
	for (int shade = 0; shade <= 4; shade++)
	{
		Particle particle = {};
		particle.tmp2 = shade;
		int pixelMode = 1, cola = 255, colr = 0xD6, colg = 0xD1, colb = 0xD4, firea = 0, firer = 0, fireg = 0, fireb = 0;
		EXPECT_EQ(graphics(nullptr, &particle, X, Y, pixelMode, cola, colr, colg, colb, firea, firer, fireg, fireb), 0);
		// Shade 2 is the plain colour; 0 darkens by 16 and 4 brightens by 16. The channels stay
		// between 209 - 16 = 193 and 214 + 16 = 230, so no limit is reached.
		int shift = shade * 8 - 16;
		EXPECT_EQ(colr, 0xD6 + shift) << shade;
		EXPECT_EQ(colg, 0xD1 + shift) << shade;
		EXPECT_EQ(colb, 0xD4 + shift) << shade;
	}
}

TEST(DisabledBran, CannotBeCreatedAndRemovesWhatChangesIntoIt)
{
	auto sim = test::MakeSimulation();
	// -1 instead of an index says that nothing was created.
	EXPECT_EQ(sim->CreatePart(-1, X, Y, PT_146), -1);
	int dust = support::Place(*sim, PT_DUST, X, Y);
	// True here goes with the removal of the particle: its type becomes 0 instead of PT_146, and
	// its pixel is freed, so no stale entry is left in the map.
	EXPECT_TRUE(sim->ChangePartType(dust, X, Y, PT_146));
	EXPECT_EQ(sim->parts[dust].type, 0);
	EXPECT_EQ(support::TypeAt(*sim, X, Y), 0);
}
}

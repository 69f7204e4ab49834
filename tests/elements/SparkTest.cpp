// Tests of SPRK: the current along conductors, its neighbour rules and conduction decision, the end of a spark
// and the behaviours of its source elements.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
// NaN is equal to nothing, itself included, so the test has to look for it with isnan before
// comparing.
constexpr float UNCHECKED = std::numeric_limits<float>::quiet_NaN();

TEST(SparkRecord, MatchesTheDefinitionBlock)
{
	test::element::ExpectRecords({
		{{PT_SPRK, &Element::Element_SPRK, "DEFAULT_PT_SPRK", "SPRK",
			 "Electricity. The basis of all electronics in QZL, travels along wires and other conductive elements.",
			 0xFFFF80, SC_ELEC, 1, 1, TYPE_SOLID | PROP_LIFE_DEC, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0.001f, 0, 0, 0, 0, 1,
			 0x000000, 100, 251, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			&Element_SPRK::update, &Element_SPRK::graphics, nullptr, 295.15f, 0, 0},
	});
}

using SparkCurrent = Circuit;

TEST_F(SparkCurrent, FrontAdvancesTwoPixelsPerFrameBothWays)
{
	// The wire is longer than the current can travel in the test, so its ends don't affect the
	// result.
	Line(PT_METL, X - 20, X + 20, Y);
	ASSERT_GE(sim->CreatePart(-1, X, Y, PT_SPRK), 0);
	// A front that moves two pixels a frame is six pixels away after three frames, on both sides
	// of the start.
	Frames(3);
	for (int x = X - 6; x <= X + 6; x++)
	{
		EXPECT_EQ(TypeAt(x, Y), PT_SPRK) << x;
	}
	EXPECT_EQ(TypeAt(X - 7, Y), PT_METL);
	EXPECT_EQ(TypeAt(X + 7, Y), PT_METL);
	// The first spark starts with life 4 and loses one a frame, so it ends in the fourth.
	Frames(1);
	EXPECT_EQ(TypeAt(X, Y), PT_METL) << "the first spark ended";
	// A conductor that is still cooling down takes no spark. This is what keeps the current from
	// running back into the wire behind it.
	EXPECT_EQ(At(X, Y).life, 4) << "and left its cool-down";
	EXPECT_EQ(At(X, Y).ctype, 0);
}

TEST_F(SparkCurrent, ArcReachesTheOtherElectrodeWhichPassesItOnFourFramesLater)
{
	Place(PT_ETRD, X, Y);
	int target = Place(PT_ETRD, X + 10, Y);
	// The metal touches the receiving electrode and is out of the source's reach, so it can only
	// be sparked by the hand-off.
	int metal = Place(PT_METL, X + 11, Y);
	ASSERT_GE(sim->CreatePart(-1, X, Y, PT_SPRK), 0);
	int arcFrame = 0;
	int handOffFrame = 0;
	for (int frame = 1; frame <= 12; frame++)
	{
		Frames(1);
		// Records just the first frame in which the electrode is sparked; later frames would
		// otherwise overwrite it.
		if (!arcFrame && sim->parts[target].type == PT_SPRK)
		{
			arcFrame = frame;
		}
		if (!handOffFrame && sim->parts[metal].type == PT_SPRK)
		{
			handOffFrame = frame;
		}
	}
	EXPECT_EQ(arcFrame, 3) << "the spark arcs at life 1";
	// The arc gives the target a life of 9 and the hand-off happens at 5, which takes four frames.
	EXPECT_EQ(handOffFrame, arcFrame + 4);
	EXPECT_EQ(sim->parts[target].type, PT_ETRD);
}

// One spark of source ct with life L next to one neighbour; the neighbour's element, life and temperature after
// one update of the spark.
struct NeighbourCase
{
	const char* name;
	int ct;
	// Life decides what a spark does: at 4 it is fresh and passes nothing, at 3 it passes current
	// to most conductors, and water takes it at 2.
	int sparkLife;
	float sparkTemperature;
	// A spark with a nonzero tmp doesn't light noble gas.
	int sparkTmp;
	int nt;
	int dx, dy;
	float neighbourTemperature;
	int neighbourLife;
	// Set in the neighbour's cell, which is where quartz has its pressure tested.
	float pressure;
	int expectedType;
	int expectedLife;
	float expectedTemperature;
};

class SparkNeighbour : public Circuit, public testing::WithParamInterface<NeighbourCase>
{
};

TEST_P(SparkNeighbour, FollowsThePairRules)
{
	const NeighbourCase& c = GetParam();
	int spark = PlaceSpark(c.ct, X, Y, c.sparkLife);
	sim->parts[spark].temp = c.sparkTemperature;
	sim->parts[spark].tmp = c.sparkTmp;
	int n = Place(c.nt, X + c.dx, Y + c.dy);
	// The neighbour's values are set after its creation, so that they replace the defaults of the
	// element.
	sim->parts[n].temp = c.neighbourTemperature;
	sim->parts[n].life = c.neighbourLife;
	Pressure(X + c.dx, Y + c.dy) = c.pressure;
	EXPECT_EQ(Update(spark), 0);
	const Particle& neighbour = sim->parts[n];
	EXPECT_EQ(neighbour.type, c.expectedType);
	EXPECT_EQ(neighbour.life, c.expectedLife);
	if (c.expectedType == PT_SPRK)
	{
		// The new spark remembers what it was made from. Without this ctype it couldn't turn back
		// into that element at its end.
		EXPECT_EQ(neighbour.ctype, c.nt);
	}
	if (!std::isnan(c.expectedTemperature))
	{
		EXPECT_FLOAT_EQ(neighbour.temp, c.expectedTemperature);
	}
}

// The default temperature, used as the starting point and also as the value that some sparks
// return to.
constexpr float ROOM = 295.15f;

// Rows come mostly in pairs around a limit. NTCT at 400 K takes a PSCN spark and at 373 K doesn't;
// quartz needs more than 8 pressure, so 8.5 conducts and 8 doesn't. A usual new spark has life 4,
// salt water 5 and water 6. Sparking warms metal by 10 K, but not metal already at 663 K.
INSTANTIATE_TEST_SUITE_P(Rules, SparkNeighbour,
	testing::Values(
		NeighbourCase{"MetalTwoAway", PT_METL, 3, ROOM, 0, PT_METL, 2, 0, ROOM, 0, 0, PT_SPRK, 4, ROOM + 10},
		NeighbourCase{"MetalCornerIsSkipped", PT_METL, 3, ROOM, 0, PT_METL, 2, 2, ROOM, 0, 0, PT_METL, 0, ROOM},
		NeighbourCase{"SwitchSparkUsesCorners", PT_SWCH, 3, ROOM, 0, PT_METL, -2, 2, ROOM, 0, 0, PT_SPRK, 4, UNCHECKED},
		NeighbourCase{"FreshSparkPassesNothing", PT_METL, 4, ROOM, 0, PT_METL, 1, 0, ROOM, 0, 0, PT_METL, 0, ROOM},
		NeighbourCase{"CoolingDownConductor", PT_METL, 3, ROOM, 0, PT_METL, 1, 0, ROOM, 2, 0, PT_METL, 2, ROOM},
		NeighbourCase{"HotMetalIsNotWarmed", PT_METL, 3, ROOM, 0, PT_METL, 1, 0, 663, 0, 0, PT_SPRK, 4, 663},
		NeighbourCase{"SiliconIsWarmed", PT_PSCN, 3, ROOM, 0, PT_PSCN, 1, 0, ROOM, 0, 0, PT_SPRK, 4, ROOM + 10},
		NeighbourCase{"MetalHeatsNtct", PT_METL, 3, ROOM, 0, PT_NTCT, 1, 0, ROOM, 0, 0, PT_NTCT, 0, 473},
		NeighbourCase{"MetalHeatsPtct", PT_METL, 1, ROOM, 0, PT_PTCT, 0, 2, ROOM, 0, 0, PT_PTCT, 0, 473},
		NeighbourCase{"MetalHeatsInwr", PT_METL, 3, ROOM, 0, PT_INWR, 1, 0, ROOM, 0, 0, PT_INWR, 0, 473},
		NeighbourCase{"PscnIntoHotNtct", PT_PSCN, 3, ROOM, 0, PT_NTCT, 1, 0, 400, 0, 0, PT_SPRK, 4, 400},
		NeighbourCase{"PscnNotIntoColdNtct", PT_PSCN, 3, ROOM, 0, PT_NTCT, 1, 0, 373, 0, 0, PT_NTCT, 0, 373},
		NeighbourCase{"PscnIntoColdPtct", PT_PSCN, 3, ROOM, 0, PT_PTCT, 1, 0, 372, 0, 0, PT_SPRK, 4, 372},
		NeighbourCase{"PscnNotIntoHotPtct", PT_PSCN, 3, ROOM, 0, PT_PTCT, 1, 0, 400, 0, 0, PT_PTCT, 0, 400},
		NeighbourCase{"NscnIntoAnyNtct", PT_NSCN, 3, ROOM, 0, PT_NTCT, 1, 0, ROOM, 0, 0, PT_SPRK, 4, ROOM},
		NeighbourCase{"NscnNotIntoPscn", PT_NSCN, 3, ROOM, 0, PT_PSCN, 1, 0, ROOM, 0, 0, PT_PSCN, 0, ROOM},
		NeighbourCase{"PscnIntoNscn", PT_PSCN, 3, ROOM, 0, PT_NSCN, 1, 0, ROOM, 0, 0, PT_SPRK, 4, ROOM + 10},
		NeighbourCase{"HotNtctIntoNscn", PT_NTCT, 3, 400, 0, PT_NSCN, 1, 0, ROOM, 0, 0, PT_SPRK, 4, UNCHECKED},
		NeighbourCase{"ColdNtctNotIntoNscn", PT_NTCT, 3, ROOM, 0, PT_NSCN, 1, 0, ROOM, 0, 0, PT_NSCN, 0, ROOM},
		NeighbourCase{"NtctNotIntoMetal", PT_NTCT, 3, 400, 0, PT_METL, 1, 0, ROOM, 0, 0, PT_METL, 0, ROOM},
		NeighbourCase{"ColdPtctIntoNscn", PT_PTCT, 3, ROOM, 0, PT_NSCN, 1, 0, ROOM, 0, 0, PT_SPRK, 4, UNCHECKED},
		NeighbourCase{"InwrOnlyIntoSilicon", PT_INWR, 3, ROOM, 0, PT_METL, 1, 0, ROOM, 0, 0, PT_METL, 0, ROOM},
		NeighbourCase{"PscnIntoInwr", PT_PSCN, 3, ROOM, 0, PT_INWR, 1, 0, ROOM, 0, 0, PT_SPRK, 4, ROOM},
		NeighbourCase{"MetalNotIntoInwrBeyondHeating", PT_METL, 4, ROOM, 0, PT_INWR, 1, 0, ROOM, 0, 0, PT_INWR, 0, ROOM},
		NeighbourCase{"InstOnlyIntoNscn", PT_INST, 3, ROOM, 0, PT_METL, 1, 0, ROOM, 0, 0, PT_METL, 0, ROOM},
		NeighbourCase{"SwitchSparkNotIntoSilicon", PT_SWCH, 3, ROOM, 0, PT_PSCN, 1, 0, ROOM, 0, 0, PT_PSCN, 0, ROOM},
		NeighbourCase{"SwitchSparkNotIntoWater", PT_SWCH, 1, ROOM, 0, PT_WATR, 1, 0, ROOM, 0, 0, PT_WATR, 0, UNCHECKED},
		NeighbourCase{"ElectrodeIntoMetal", PT_ETRD, 3, ROOM, 0, PT_METL, 1, 0, ROOM, 0, 0, PT_SPRK, 4, UNCHECKED},
		NeighbourCase{"ElectrodeNotIntoIron", PT_ETRD, 3, ROOM, 0, PT_IRON, 1, 0, ROOM, 0, 0, PT_IRON, 0, ROOM},
		NeighbourCase{"WaterAtLifeTwo", PT_METL, 2, ROOM, 0, PT_WATR, 1, 0, ROOM, 0, 0, PT_SPRK, 6, UNCHECKED},
		NeighbourCase{"SaltWaterAtLifeTwo", PT_METL, 2, ROOM, 0, PT_SLTW, 1, 0, ROOM, 0, 0, PT_SPRK, 5, UNCHECKED},
		NeighbourCase{"WaterNotAtLifeThree", PT_METL, 3, ROOM, 0, PT_WATR, 1, 0, ROOM, 0, 0, PT_WATR, 0, UNCHECKED},
		NeighbourCase{"NobleGas", PT_METL, 3, ROOM, 0, PT_NBLE, 1, 0, ROOM, 0, 0, PT_SPRK, 4, ROOM + 10},
		NeighbourCase{"NobleGasBlockedByTmp", PT_METL, 3, ROOM, 1, PT_NBLE, 1, 0, ROOM, 0, 0, PT_NBLE, 0, ROOM},
		NeighbourCase{"ColdQuartz", PT_METL, 3, ROOM, 0, PT_QRTZ, 1, 0, 173, 0, 0, PT_SPRK, 4, 173},
		NeighbourCase{"QuartzUnderPressure", PT_PSCN, 3, ROOM, 0, PT_QRTZ, 1, 0, ROOM, 0, 8.5f, PT_SPRK, 4, ROOM},
		NeighbourCase{"PlainQuartz", PT_METL, 3, ROOM, 0, PT_QRTZ, 1, 0, ROOM, 0, 8, PT_QRTZ, 0, ROOM},
		NeighbourCase{"QuartzFromOtherConductors", PT_TUNG, 1, ROOM, 0, PT_QRTZ, 1, 0, 100, 0, 0, PT_QRTZ, 0, 100},
		NeighbourCase{"QuartzPassesAmongItself", PT_QRTZ, 3, ROOM, 0, PT_QRTZ, 1, 0, 100, 0, 0, PT_SPRK, 4, 100}),
	[](const testing::TestParamInfo<NeighbourCase>& info) { return std::string(info.param.name); });

using SparkRules = Circuit;

// The midway pixel comes from halving whole numbers. From (100, 100) to (101, 99) it is (100, 99),
// where the insulator sits. To (99, 99) it is (99, 99), the conductor itself, so that side stays
// open.
TEST_F(SparkRules, InsulatorMidwayBlocksOnlyTheDiagonalsItSitsBetween)
{
	int spark = PlaceSpark(PT_METL, X, Y, 3);
	Place(PT_INSL, X, Y - 1);
	int shielded = Place(PT_METL, X + 1, Y - 1);
	int open = Place(PT_METL, X - 1, Y - 1);
	Update(spark);
	EXPECT_EQ(sim->parts[shielded].type, PT_METL);
	EXPECT_EQ(sim->parts[open].type, PT_SPRK);
}

TEST_F(SparkRules, LegacyModeSparksWithoutWarming)
{
	// Heat is turned off in this mode, so the usual gain of 10 K must be missing while the spark
	// still passes.
	sim->legacyEnable = 1;
	int spark = PlaceSpark(PT_METL, X, Y, 3);
	int n = Place(PT_METL, X + 1, Y);
	Update(spark);
	EXPECT_EQ(sim->parts[n].type, PT_SPRK);
	EXPECT_FLOAT_EQ(sim->parts[n].temp, ROOM);
}

TEST_F(SparkRules, SwitchesAndDevicesAreSetBySiliconSparks)
{
	int pscn = PlaceSpark(PT_PSCN, X, Y, 3);
	int off = Place(PT_SWCH, X + 2, Y);
	int pump = Place(PT_PUMP, X - 2, Y);
	// The pump starts at 0, so the 10 expected later can come only from the spark.
	sim->parts[pump].life = 0;
	int crystal = Place(PT_LCRY, X, Y + 1);
	int farCrystal = Place(PT_LCRY, X, Y - 2);
	Update(pscn);
	EXPECT_EQ(sim->parts[off].type, PT_SWCH) << "a PSCN spark switches, it never becomes the switch's current";
	EXPECT_EQ(sim->parts[off].life, 10);
	EXPECT_EQ(sim->parts[pump].life, 10);
	EXPECT_EQ(sim->parts[crystal].tmp, 2);
	EXPECT_EQ(sim->parts[farCrystal].tmp, 0) << "liquid crystal is switched only by the eight nearest pixels";

	// A PSCN spark writes a life of 10 and an NSCN spark writes 9. The second half stands ten
	// pixels away, so the two groups don't touch each other.
	int nscn = PlaceSpark(PT_NSCN, X + 10, Y, 2);
	int on = Place(PT_SWCH, X + 11, Y);
	sim->parts[on].life = 10;
	// This switch is carrying current when it is turned off. It must become a plain switch again
	// and lose its ctype, not just have its life changed.
	int sparkedSwitch = PlaceSpark(PT_SWCH, X + 9, Y, 2);
	int onPump = Place(PT_PUMP, X + 10, Y + 2);
	Update(nscn);
	EXPECT_EQ(sim->parts[on].life, 9);
	EXPECT_EQ(sim->parts[sparkedSwitch].type, PT_SWCH) << "an NSCN spark turns a sparked switch off";
	EXPECT_EQ(sim->parts[sparkedSwitch].life, 9);
	EXPECT_EQ(sim->parts[sparkedSwitch].ctype, 0);
	EXPECT_EQ(sim->parts[onPump].life, 9);
}

TEST_F(SparkRules, EmpIsSetOffWhileTheSparkPassesCurrent)
{
	int spark = PlaceSpark(PT_METL, X, Y, 3);
	// Metal in this far corner would be skipped, but EMP is set off there too.
	int emp = Place(PT_EMP, X + 2, Y + 2);
	// An EMP with life left is already glowing and isn't set off again, so the count is 1 with two
	// of them in reach.
	int glowing = Place(PT_EMP, X - 1, Y);
	sim->parts[glowing].life = 5;
	sim->empFlash = 39;
	Update(spark);
	EXPECT_EQ(sim->empTriggerCount, 1);
	EXPECT_EQ(sim->empFlash, 40);
	EXPECT_EQ(sim->parts[emp].life, 220);
	EXPECT_EQ(sim->parts[glowing].life, 5);

	// The EMP is made ready again, so the spark's life is the one reason left for nothing to
	// happen.
	sim->parts[emp].life = 0;
	sim->parts[spark].life = 4;
	Update(spark);
	EXPECT_EQ(sim->empTriggerCount, 1) << "a spark with life 4 passes nothing";
}

TEST_F(SparkRules, InstantConductorIsFloodedFromPscn)
{
	int spark = PlaceSpark(PT_PSCN, X, Y, 3);
	// The spark reaches just the nearest of these pixels. The single update fills the whole line
	// of thirty, unlike metal, where the front needs a frame for two pixels.
	Line(PT_INST, X + 1, X + 30, Y);
	Update(spark);
	for (int x = X + 1; x <= X + 30; x++)
	{
		ASSERT_EQ(TypeAt(x, Y), PT_SPRK) << x;
		EXPECT_EQ(At(x, Y).ctype, PT_INST);
	}
}

struct EndCase
{
	int ct;
	int expectedType;
	int expectedLife;
	// Says whether the element returns to 295.15 K or keeps the heat of its spark.
	bool roomTemperature;
};

class SparkEnd : public Circuit, public testing::WithParamInterface<EndCase>
{
};

TEST_P(SparkEnd, LeavesTheCoolDownOfItsElement)
{
	const EndCase& c = GetParam();
	int i = PlaceSpark(PT_METL, X, Y, 0);
	// ctype is overwritten after a valid spark was made, because some rows need values that no
	// normal creation would leave, such as -3.
	sim->parts[i].ctype = c.ct;
	// Well above room temperature, so a reset can be told apart from a temperature that was kept.
	sim->parts[i].temp = 500;
	Update(i);
	EXPECT_EQ(sim->parts[i].type, c.expectedType);
	EXPECT_EQ(sim->parts[i].life, c.expectedLife);
	EXPECT_EQ(sim->parts[i].ctype, 0);
	EXPECT_FLOAT_EQ(sim->parts[i].temp, c.roomTemperature ? ROOM : 500.0f);
}

// Water cools down longest with 64, then salt water with 54 and a switch with 14; the others get
// 4. The last four rows name no usable element: zero, one past the table, a negative number and an
// unused slot. They must end as metal instead of indexing the table with them.
INSTANTIATE_TEST_SUITE_P(ByElement, SparkEnd,
	testing::Values(EndCase{PT_WATR, PT_WATR, 64, true}, EndCase{PT_SLTW, PT_SLTW, 54, true},
		EndCase{PT_SWCH, PT_SWCH, 14, false}, EndCase{PT_METL, PT_METL, 4, false}, EndCase{PT_PSCN, PT_PSCN, 4, true},
		EndCase{PT_NSCN, PT_NSCN, 4, true}, EndCase{PT_ETRD, PT_ETRD, 4, true}, EndCase{PT_INWR, PT_INWR, 4, true},
		EndCase{0, PT_METL, 4, false}, EndCase{PT_NUM, PT_METL, 4, false}, EndCase{-3, PT_METL, 4, false},
		EndCase{300, PT_METL, 4, false}));

TEST_F(SparkRules, SparkOfASparkIsRemoved)
{
	int i = PlaceSpark(PT_METL, X, Y, 3);
	// A spark that came from a spark has no element to return to, so it is removed at once even
	// with life left.
	sim->parts[i].ctype = PT_SPRK;
	int head = sim->firstFreeParticle;
	EXPECT_EQ(Update(i), 1);
	EXPECT_TRUE(test::element::HeadsFreeList(*sim, i, head));
}

TEST_F(SparkRules, NobleGasBurstsIntoPlasmaAtLifeOne)
{
	int i = PlaceSpark(PT_NBLE, X, Y, 1);
	sim->parts[i].temp = 6000;
	RandomGenerator replay = test::element::SeedInstance(7);
	EXPECT_EQ(Update(i), 0);
	const Particle& plasma = sim->parts[i];
	EXPECT_EQ(plasma.type, PT_PLSM);
	EXPECT_EQ(plasma.ctype, PT_NBLE);
	// The shared generator was seeded after the placement, so this is the first draw of the
	// update.
	EXPECT_EQ(plasma.life, replay.Between(50, 199));
	EXPECT_EQ(plasma.tmp, 4);
	// The plasma gets a fixed temperature, even though the spark was hotter at 6000 K.
	EXPECT_EQ(plasma.temp, 3500.0f);
	EXPECT_EQ(Pressure(X, Y), 1.0f);

	int blocked = PlaceSpark(PT_NBLE, X + 10, Y, 1);
	// The same tmp that keeps a spark from lighting noble gas also stops the burst, and the
	// particle remains a spark.
	sim->parts[blocked].tmp = 1;
	Update(blocked);
	EXPECT_EQ(sim->parts[blocked].type, PT_SPRK);
}

TEST_F(SparkRules, NobleGasBurstIntoAnUnregisteredPlasmaRemovesTheSpark)
{
	// An empty element counts as disabled, so the change to plasma fails and the particle is
	// freed.
	sim->elements[PT_PLSM] = Element();
	int i = PlaceSpark(PT_NBLE, X, Y, 1);
	int head = sim->firstFreeParticle;
	EXPECT_EQ(Update(i), 1);
	EXPECT_TRUE(test::element::HeadsFreeList(*sim, i, head));
	// The pressure of the burst is added whether or not the plasma could be made.
	EXPECT_EQ(Pressure(X, Y), 1.0f);
}

TEST_F(SparkRules, IronSplitsWaterWithOneDrawPerNeighbour)
{
	int spark = PlaceSpark(PT_IRON, X, Y, 3);
	int water = Place(PT_WATR, X - 1, Y - 1);
	int distilled = Place(PT_DSTW, X - 1, Y);
	int salt = Place(PT_SLTW, X + 1, Y + 1);
	int32_t seed = test::element::SeedWhere([](RandomGenerator& random) {
		// One draw per neighbour in scan order: 0 makes oxygen, a draw of 2 still makes hydrogen,
		// and anything above leaves the water whole. The values are chosen to hit these three
		// outcomes in turn.
		return random() % 100 == 0 && random() % 100 == 2 && random() % 100 > 2;
	});
	test::element::SeedInstance(seed);
	Update(spark);
	EXPECT_EQ(sim->parts[water].type, PT_O2);
	EXPECT_EQ(sim->parts[distilled].type, PT_H2);
	EXPECT_EQ(sim->parts[salt].type, PT_SLTW);
}

TEST_F(SparkRules, TungstenSparkWarmsBelowItsLimit)
{
	int i = PlaceSpark(PT_TUNG, X, Y, 3);
	sim->parts[i].temp = 1000;
	RandomGenerator replay = test::element::SeedInstance(3);
	Update(i);
	// The change can also be a loss, from 4 K down to 15 K up, so the test replays the draw
	// instead of expecting a rise.
	EXPECT_EQ(sim->parts[i].temp, 1000.0f + float(replay.Between(-4, 15)));
	// At this temperature the warming has stopped, so a second update leaves the value exactly as
	// it is.
	sim->parts[i].temp = 3595;
	Update(i);
	EXPECT_EQ(sim->parts[i].temp, 3595.0f);
}

TEST_F(SparkRules, SemiconductorSparkCools)
{
	int i = PlaceSpark(PT_PTCT, X, Y, 3);
	sim->parts[i].temp = 400;
	Update(i);
	EXPECT_EQ(sim->parts[i].temp, 397.5f);
}

TEST_F(SparkRules, TeslaCoilThrowsBoltsIntoFreeSpace)
{
	int i = PlaceSpark(PT_TESC, X, Y, 3);
	sim->parts[i].tmp = 500;
	sim->parts[i].temp = 1000;
	Pressure(X, Y) = 2;
	// The chance uses the strength after its cut to 300: 300 * 300 / 20 + 6 = 4506. With the uncut
	// 500 it would be far smaller.
	int32_t seed = test::element::SeedWhere([](RandomGenerator& random) { return random.Chance(1, 300 * 300 / 20 + 6); });
	RandomGenerator replay = test::element::SeedInstance(seed);
	replay.Chance(1, 4506);
	// The life lies between 42 and 64, since 300 / 7 is 42 and 300 / 15 + 2 is 22 in whole
	// numbers. It is drawn after the chance, so the replay must make that draw first.
	int life = replay.Between(0, 300 / 15 + 2) + 300 / 7;
	Update(i);
	EXPECT_EQ(sim->parts[i].tmp, 300) << "the strength is cut to 300";
	ASSERT_EQ(TypeAt(X - 2, Y - 2), PT_LIGH) << "the first free direction is up and to the left";
	const Particle& bolt = At(X - 2, Y - 2);
	EXPECT_EQ(bolt.life, life);
	EXPECT_EQ(bolt.tmp2, 1);
	EXPECT_EQ(bolt.tmp, 270) << "twice the direction's angle of 135 degrees";
	EXPECT_EQ(bolt.temp, float(life * 300) * 0.4f);
	EXPECT_EQ(Pressure(X, Y), 1.5f);
	// The bolt is paid for with heat: 1000 - 200 - 600 leaves 200 K.
	EXPECT_EQ(sim->parts[i].temp, 1000.0f - 0.2f * 1000.0f - 600.0f);
}

TEST_F(SparkRules, WeakTeslaCoilMakesNoLightning)
{
	int i = PlaceSpark(PT_TESC, X, Y, 3);
	// At strength 4 the same formula gives a chance of 1 in 6, so 200 updates would almost surely
	// throw a bolt if weak coils were allowed to. The test can thus do without a fixed seed.
	sim->parts[i].tmp = 4;
	for (int frame = 0; frame < 200; frame++)
	{
		sim->parts[i].life = 3;
		Update(i);
	}
	EXPECT_EQ(test::element::CountOf(*sim, PT_LIGH), 0);
}

TEST_F(SparkRules, ElectrodeArcsToTheNearestReadyElectrode)
{
	int source = PlaceSpark(PT_ETRD, X, Y, 1);
	int target = Place(PT_ETRD, X + 10, Y);
	// Returns 0 because the source isn't removed: it goes back to being an electrode and starts a
	// cool-down of 20.
	EXPECT_EQ(Update(source), 0);
	EXPECT_EQ(sim->parts[source].type, PT_ETRD);
	EXPECT_EQ(sim->parts[source].life, 20);
	EXPECT_EQ(sim->parts[source].ctype, 0);
	EXPECT_EQ(sim->parts[target].type, PT_SPRK);
	EXPECT_EQ(sim->parts[target].life, 9);
	EXPECT_EQ(sim->parts[target].ctype, PT_ETRD);
	// The plasma fills the gap of nine pixels and leaves both electrodes in place.
	for (int x = X + 1; x < X + 10; x++)
	{
		EXPECT_EQ(TypeAt(x, Y), PT_PLSM) << x;
	}
}

TEST_F(SparkRules, InsulatorMidwayStopsTheArc)
{
	int source = PlaceSpark(PT_ETRD, X, Y, 1);
	int target = Place(PT_ETRD, X + 10, Y);
	// This is exactly halfway, since (100 + 110) / 2 = 105. An arc that is refused must leave no
	// plasma and keep the source a spark.
	Place(PT_INSL, X + 5, Y);
	Update(source);
	EXPECT_EQ(sim->parts[source].type, PT_SPRK);
	EXPECT_EQ(sim->parts[target].type, PT_ETRD);
	EXPECT_EQ(test::element::CountOf(*sim, PT_PLSM), 0);
}

TEST_F(SparkRules, ReceivingElectrodeHandsTheCurrentOnAtLifeFive)
{
	// Life 5 is above what a normal spark starts with, so only an electrode lit by an arc, which
	// begins at 9, passes through it.
	int spark = PlaceSpark(PT_ETRD, X, Y, 5);
	int metal = Place(PT_METL, X + 1, Y);
	Update(spark);
	EXPECT_EQ(sim->parts[spark].type, PT_ETRD);
	EXPECT_EQ(sim->parts[spark].life, 20);
	EXPECT_EQ(sim->parts[metal].type, PT_SPRK);
	EXPECT_EQ(sim->parts[metal].life, 4);
	EXPECT_FLOAT_EQ(sim->parts[metal].temp, ROOM) << "the hand-off does not warm";
}

TEST(SparkGraphics, FaintFireOfHalfTheColour)
{
	Particle particle{};
	int pixelMode = PMODE_FLAT;
	int cola = 255, colr = 255, colg = 255, colb = 128, firea = 0, firer = 0, fireg = 0, fireb = 0;
	// No simulation is passed in and the particle is blank, so the result can depend only on the
	// colours given.
	EXPECT_EQ(Element_SPRK::graphics(nullptr, &particle, 0, 0, pixelMode, cola, colr, colg, colb, firea, firer, fireg,
				  fireb),
		1);
	EXPECT_EQ(pixelMode, PMODE_FLAT | FIRE_FAINT);
	EXPECT_EQ(firea, 60);
	// The fire takes half of each colour, rounded down: 255 / 2 = 127 and 128 / 2 = 64. The
	// colours themselves stay as they were.
	EXPECT_EQ(firer, 127);
	EXPECT_EQ(fireg, 127);
	EXPECT_EQ(fireb, 64);
	EXPECT_EQ(colr, 255);
}
}

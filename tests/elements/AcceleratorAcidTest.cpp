// Tests of the accelerator's multiplier and sides, and of acid dissolving, igniting, dying and sharing strength.
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/ACEL.h"
#include "simulation/elements/ACID.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;

TEST(AcceleratorAcidRecords, MatchTheDefinitionTable)
{
	support::ExpectRecords({
		{ PT_ACEL, &Element::Element_ACEL, "DEFAULT_PT_ACEL", "ACEL", "Accelerator, speeds up nearby elements.", 0x0099CC,
			SC_FORCE, 1, 1, TYPE_SOLID, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 1, 0x3FFFFFFF,
			100, 251, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_ACEL::update, &Element_ACEL::graphics,
			nullptr, 295.15f, 0, 0 },
		{ PT_ACID, &Element::Element_ACID, "DEFAULT_PT_ACID", "ACID", "Dissolves almost everything.", 0xED55FF, SC_LIQUID,
			1, 1, TYPE_LIQUID | PROP_DEADLY, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 2, 40, 0, 0, 0,
			0x1FE001FE, 10, 34, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_ACID::update,
			&Element_ACID::graphics, nullptr, 295.15f, 75, 0 },
	});
}

class Accelerator : public testing::Test
{
protected:
	void SetUp() override
	{
		test::DefineElement(*sim, PT_PHOT, TYPE_ENERGY, -1);
	}

	// The two speeds differ in size and sign, so a mistake that scales one axis or swaps them
	// shows up.
	int PlaceMoving(int t, int x, int y)
	{
		int i = support::Place(*sim, t, x, y);
		sim->parts[i].vx = 2.0f;
		sim->parts[i].vy = -1.0f;
		return i;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

struct StrengthCase
{
	int life;
	float multiplier;
};

class AcceleratorStrength : public Accelerator, public testing::WithParamInterface<StrengthCase>
{
};

TEST_P(AcceleratorStrength, LifeSetsTheMultiplier)
{
	const StrengthCase& c = GetParam();
	int accelerator = support::Place(*sim, PT_ACEL, X, Y);
	sim->parts[accelerator].life = c.life;
	int sand = PlaceMoving(PT_SAND, X - 1, Y);
	EXPECT_EQ(support::RunUpdate(*sim, accelerator), 0);
	// Exact comparison works because the expected value comes from the same single float
	// multiplication.
	EXPECT_EQ(sim->parts[sand].vx, 2.0f * c.multiplier);
	EXPECT_EQ(sim->parts[sand].vy, -1.0f * c.multiplier);
	EXPECT_EQ(sim->parts[accelerator].tmp, 1);
}

// A life of 0 means the default of 1.1. Other values give 1 + life / 100 with life held between 0
// and 1000: 50 gives 1.5, 1001 gives 11 like 1000, and -5 gives 1, which leaves the speed as it
// was.
INSTANTIATE_TEST_SUITE_P(Cases, AcceleratorStrength,
	testing::Values(StrengthCase{ 0, 1.1f }, StrengthCase{ 1, 1.01f }, StrengthCase{ 50, 1.5f },
		StrengthCase{ 1000, 11.0f }, StrengthCase{ 1001, 11.0f }, StrengthCase{ -5, 1.0f }));

TEST_F(Accelerator, OnlyMovableParticlesOnItsFourSidesAreSpedUp)
{
	int accelerator = support::Place(*sim, PT_ACEL, X, Y);
	// Starts at 1 so that the 0 expected below proves that the update clears tmp when it speeds
	// nothing up.
	sim->parts[accelerator].tmp = 1;
	int hidden = PlaceMoving(PT_PHOT, X + 1, Y);
	// Shares the photon's pixel and takes the position map entry there, which hides the photon.
	// The diamond is found instead but does not move, so neither gains speed.
	int solid = PlaceMoving(PT_DMND, X + 1, Y);
	int diagonal = PlaceMoving(PT_SAND, X + 1, Y + 1);
	support::RunUpdate(*sim, accelerator);
	EXPECT_EQ(sim->parts[accelerator].tmp, 0);
	EXPECT_EQ(sim->parts[solid].vx, 2.0f);
	EXPECT_EQ(sim->parts[diagonal].vx, 2.0f);

	// This side has nothing in the position map, so the update can find the photon; tmp turns to 1
	// again.
	int photon = PlaceMoving(PT_PHOT, X, Y - 1);
	support::RunUpdate(*sim, accelerator);
	EXPECT_EQ(sim->parts[accelerator].tmp, 1);
	EXPECT_EQ(sim->parts[photon].vx, 2.0f * 1.1f);
	EXPECT_EQ(sim->parts[hidden].vx, 2.0f) << "photons count only where the position map is empty";
}

TEST_F(Accelerator, ParticleBetweenTwoAcceleratorsIsSpedUpTwice)
{
	int left = support::Place(*sim, PT_ACEL, X - 1, Y);
	int right = support::Place(*sim, PT_ACEL, X + 1, Y);
	int water = PlaceMoving(PT_WATR, X, Y);
	support::RunUpdate(*sim, left);
	support::RunUpdate(*sim, right);
	// Nothing marks a particle as already sped up, so the factors multiply: 2 becomes about 2.42.
	EXPECT_EQ(sim->parts[water].vx, 2.0f * 1.1f * 1.1f);
}

class Acid : public testing::Test
{
protected:
	void SetUp() override
	{
		test::DefineElement(*sim, PT_CAUS, TYPE_GAS, 1);
		test::DefineElement(*sim, PT_GLAS, TYPE_SOLID, 100).Hardness = 0;
		test::DefineElement(*sim, PT_CLNE, TYPE_SOLID, 100).Hardness = 1;
		test::DefineElement(*sim, PT_PCLN, TYPE_SOLID, 100).Hardness = 1;
		test::DefineElement(*sim, PT_GUNP, TYPE_PART, 85).Hardness = 0;
	}

	// Life is the acid's strength: it decides whether the acid survives contact and is what two
	// acids share.
	int PlaceAcid(int life, int x = X, int y = Y)
	{
		int i = support::Place(*sim, PT_ACID, x, y);
		sim->parts[i].life = life;
		return i;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

// One contact between acid and a neighbour. The draws predicate repeats the random draws the
// update will make and accepts a seed that gives the wanted outcome. The expected life and
// temperature are compared only if the acid survives, so the zeros in the other rows have no
// meaning.
struct ContactCase
{
	const char* name;
	int life;
	int neighbour;
	std::function<bool(RandomGenerator&)> draws;
	bool acidSurvives;
	int expectedLife;
	bool neighbourSurvives;
	float expectedTemp;
};

// GoogleTest finds this function by argument-dependent lookup and prints the row's name instead of
// the raw bytes of the struct.
void PrintTo(const ContactCase& c, std::ostream* os)
{
	*os << c.name;
}

class AcidContact : public Acid, public testing::WithParamInterface<ContactCase>
{
};

// One neighbour two pixels away, in another cell; the strength exchange afterwards finds no acid.
TEST_P(AcidContact, HardnessDecidesWhoGoes)
{
	const ContactCase& c = GetParam();
	int acid = PlaceAcid(c.life);
	int neighbour = support::Place(*sim, c.neighbour, X - 2, Y + 1);
	// Seeding comes last before the update, so the update's first draw is the first one the
	// predicate looked at.
	support::SeedInstance(support::SeedWhere(c.draws));
	// Kept from before the update, to check that a destroyed acid is put at the front of the free
	// list with the old head behind it.
	int previousHead = sim->firstFreeParticle;
	EXPECT_EQ(support::RunUpdate(*sim, acid), c.acidSurvives ? 0 : 1);
	if (c.acidSurvives)
	{
		EXPECT_EQ(sim->parts[acid].type, PT_ACID);
		EXPECT_EQ(sim->parts[acid].life, c.expectedLife);
		EXPECT_EQ(sim->parts[acid].temp, c.expectedTemp);
	}
	else
	{
		EXPECT_TRUE(support::HeadsFreeList(*sim, acid, previousHead));
	}
	EXPECT_EQ(sim->parts[neighbour].type != 0, c.neighbourSurvives);
}

// Predicates that just return true accept any seed, for outcomes that do not hang on the draw. The
// limits are close together: at 49 acid is destroyed beside sand, at 50 beside something it failed
// to dissolve, and at 51 it survives that. Dissolving sand costs one life, 75 to 74, and adds 413
// degrees.
INSTANTIATE_TEST_SUITE_P(Cases, AcidContact,
	testing::Values(
		ContactCase{ "DissolvesSandAndWarms", 75, PT_SAND, [](RandomGenerator& r) { return r.Chance(1, 1000); }, true,
			74, false, 295.15f + 413.0f },
		ContactCase{ "SandHoldsOut", 75, PT_SAND, [](RandomGenerator& r) { return !r.Chance(1, 1000); }, true, 75, true,
			295.15f },
		ContactCase{ "DiamondIsNeverDissolved", 75, PT_DMND, [](RandomGenerator&) { return true; }, true, 75, true,
			295.15f },
		ContactCase{ "WeakAcidIsDestroyed", 49, PT_SAND, [](RandomGenerator&) { return true; }, false, 0, true, 0.0f },
		ContactCase{ "AtFiftyAFailedDrawDestroysIt", 50, PT_VOID, [](RandomGenerator&) { return true; }, false, 0, true,
			0.0f },
		ContactCase{ "AtFiftyOneItLastsBesideTheUndissolvable", 51, PT_VOID, [](RandomGenerator&) { return true; }, true,
			51, true, 295.15f },
		ContactCase{ "CloneDestroysWeakAcid", 50, PT_CLNE, [](RandomGenerator&) { return true; }, false, 0, true, 0.0f },
		ContactCase{ "CloneSparesStrongAcid", 51, PT_PCLN, [](RandomGenerator&) { return true; }, true, 51, true,
			295.15f },
		ContactCase{ "OtherAcidIsLeftAlone", 10, PT_ACID, [](RandomGenerator&) { return true; }, true, 10, true,
			295.15f }),
	[](const testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.name); });

TEST_F(Acid, ExplosivesCatchFireTogetherWithTheAcid)
{
	int acid = PlaceAcid(75);
	int gunpowder = support::Place(*sim, PT_GUNP, X + 2, Y - 2);
	// No seed is chosen, since catching fire does not depend on a draw.
	EXPECT_EQ(support::RunUpdate(*sim, acid), 0);
	EXPECT_EQ(sim->parts[acid].type, PT_FIRE);
	EXPECT_EQ(sim->parts[acid].life, 4);
	EXPECT_EQ(sim->parts[gunpowder].type, PT_FIRE);
	EXPECT_EQ(sim->parts[gunpowder].life, 4);
}

TEST_F(Acid, AnExplosiveOnAnyPixelOfTheSquareCatchesFire)
{
	support::ForEachOtherPixelOfTheSquare([&](int dx, int dy) {
		// Removes the pair from the previous round; a flame left in the square could otherwise
		// affect the next acid.
		sim->ClearSim();
		int acid = PlaceAcid(75);
		int gunpowder = support::Place(*sim, PT_GUNP, X + dx, Y + dy);
		support::RunUpdate(*sim, acid);
		EXPECT_EQ(sim->parts[acid].type, PT_FIRE);
		EXPECT_EQ(sim->parts[gunpowder].type, PT_FIRE);
	});
}

TEST_F(Acid, AcidTurnedToFireGoesOnWithItsScan)
{
	int acid = PlaceAcid(75);
	// The scan runs from low to high x, so the acid catches fire at X - 2 and meets the sand at X
	// + 1 later in the same update, by then as a flame.
	support::Place(*sim, PT_RBDM, X - 2, Y);
	int sand = support::Place(*sim, PT_SAND, X + 1, Y);
	int previousHead = sim->firstFreeParticle;
	EXPECT_EQ(support::RunUpdate(*sim, acid), 1) << "the flame's life of 4 is below 50 at the sand";
	EXPECT_TRUE(support::HeadsFreeList(*sim, acid, previousHead));
	EXPECT_EQ(sim->parts[sand].type, PT_SAND);
}

TEST_F(Acid, SteamTurnsItIntoCausticGas)
{
	int acid = PlaceAcid(75);
	int steam = support::Place(*sim, PT_WTRV, X, Y + 2);
	int32_t seed = support::SeedWhere([](RandomGenerator& r) { return r.Chance(1, 250); });
	RandomGenerator replay = support::SeedInstance(seed);
	// The replay generator starts from the same seed as the update. This draw is thrown away only
	// to move it on, so that the next one matches the life the update gives the gas.
	replay.Chance(1, 250);
	int life = replay.Between(25, 74);
	support::RunUpdate(*sim, acid);
	EXPECT_EQ(sim->parts[acid].type, PT_CAUS);
	EXPECT_EQ(sim->parts[acid].life, life);
	EXPECT_EQ(sim->parts[steam].type, 0);
}

TEST_F(Acid, GlassMidwayShieldsWhatLiesBehind)
{
	// The run without glass is the control: it shows that the chosen draws do dissolve the sand,
	// so its survival in the other run comes from the glass between them.
	for (bool glass : { true, false })
	{
		SCOPED_TRACE(glass);
		sim->ClearSim();
		int acid = PlaceAcid(75);
		if (glass)
		{
			support::Place(*sim, PT_GLAS, X + 1, Y);
		}
		int sand = support::Place(*sim, PT_SAND, X + 2, Y);
		support::SeedInstance(support::SeedWhere([glass](RandomGenerator& r) {
			// Glass of hardness 0 takes one draw of its own before the sand's.
			return (!glass || !r.Chance(0, 1000)) && r.Chance(1, 1000);
		}));
		support::RunUpdate(*sim, acid);
		EXPECT_EQ(sim->parts[sand].type != 0, glass);
		EXPECT_EQ(sim->parts[acid].life, glass ? 75 : 74);
	}
}

struct ExchangeCase
{
	int own;
	int other;
	int expectedOwn;
	int expectedOther;
};

class AcidExchange : public Acid, public testing::WithParamInterface<ExchangeCase>
{
};

TEST_P(AcidExchange, StrengthFlowsToTheWeakerAcid)
{
	const ExchangeCase& c = GetParam();
	int acid = PlaceAcid(c.own);
	int other = PlaceAcid(c.other, X + 1, Y - 2);
	// The update picks the partner by two draws for the x and y offset. The seed makes them 1 and
	// -2, exactly where the other acid was placed.
	support::SeedInstance(
		support::SeedWhere([](RandomGenerator& r) { return r.Between(-2, 2) == 1 && r.Between(-2, 2) == -2; }));
	support::RunUpdate(*sim, acid);
	EXPECT_EQ(sim->parts[acid].life, c.expectedOwn);
	EXPECT_EQ(sim->parts[other].life, c.expectedOther);
}

// Half the difference moves, rounded down but at least 1: 75 and 10 differ by 65, so 32 move and
// leave 43 and 42, while 11 and 10 swap values. Nothing flows when the updated acid is equal or
// weaker. In the last row the difference is 4294967295, too large for 32-bit signed arithmetic,
// and half of it gives 0 and -1.
INSTANTIATE_TEST_SUITE_P(Cases, AcidExchange,
	testing::Values(ExchangeCase{ 75, 10, 43, 42 }, ExchangeCase{ 11, 10, 10, 11 }, ExchangeCase{ 10, 10, 10, 10 },
		ExchangeCase{ 10, 75, 10, 75 }, ExchangeCase{ 20, -30, -5, -5 },
		ExchangeCase{ std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 0, -1 }));
}

// Tests of the repeller's pushes and pulls and of titanium closing its air cell.
#include <cstring>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "simulation/AirModel.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/RPEL.h"
#include "simulation/elements/RPELOffset.h"
#include "simulation/elements/TTAN.h"

namespace
{
namespace support = test::element;

// Places particles on a fresh simulation, runs a single update and compares velocities, ctype or
// blocked air cells with exact expected values. The repeller draws its targets at random, so the
// push tests first search for a seed whose eleven trials land on the target the wanted number of
// times, then install it just before the update. Hits replays those trials, so its draws must keep
// the order and range of the element's own. The titanium tests need no seed and compare the air
// model's two blocking maps after each particle's update.
constexpr int X = 100;
constexpr int Y = 100;

const support::DefinitionRow REPELLER = { PT_RPEL, &Element::Element_RPEL, "DEFAULT_PT_RPEL", "RPEL",
	"Repels or attracts particles based on its temperature.", 0x99CC00, SC_FORCE, 1, 1, TYPE_SOLID, 0.0f, 0.0f, 0.9f,
	0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 0, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f,
	NT };

// The same expected row is held against two objects, the entry in the shared table and an Element
// filled on the spot by Element_RPEL, so a table entry that differs from its definition function
// shows up.
TEST(RepellerTitaniumRecords, MatchTheDefinitionBlocks)
{
	for (const Element& element : { GetElementTable()[PT_RPEL], [] {
			 Element defined;
			 defined.Element_RPEL();
			 return defined;
		 }() })
	{
		support::ExpectDefinedFields(element, REPELLER);
		EXPECT_EQ(element.Update, &Element_RPEL::update);
		EXPECT_EQ(element.Graphics, &Element::defaultGraphics);
		EXPECT_EQ(element.CtypeDraw, &Element::ctypeDrawPlain);
		EXPECT_EQ(element.Create, nullptr);
		EXPECT_EQ(element.DefaultProperties.temp, 293.15f);
	}
	support::ExpectRecords({
		{ PT_TTAN, &Element::Element_TTAN, "DEFAULT_PT_TTAN", "TTAN",
			"Titanium. Higher melting temperature than most other metals, blocks all air pressure.", 0x909090, SC_SOLIDS, 1,
			1, TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
			0.0f, 0, 0, 0, 1, 50, 0x3FFFFFFF, 100, 251, -257.0f, NT, 257.0f, NT, -1.0f, NT, 1941.0f, PT_LAVA,
			&Element_TTAN::update, &Element::defaultGraphics, nullptr, 295.15f, 0, 0 },
	});
}

// The offsets drawn by multiplication are Between's: at the ends of the draw's range, around the multiples of the span
// where the remainder wraps, and over a long run of the generator.
TEST(Repeller, OffsetsAreTheGeneratorsDrawsBetweenTheReach)
{
	// 204522252 * 21 is 4294967292, the last multiple of 21 below 2^32, so the two largest draws
	// leave remainders 2 and 3 in the final, incomplete span. For the reach of 1 the rule is
	// written out: draw 20 leaves 2 modulo 3 and gives offset 1.
	const uint32_t draws[] = {0u, 1u, 20u, 21u, 22u, 0x7FFFFFFFu, 0x80000000u, 204522251u * 21u, 204522251u * 21u - 1u,
		204522251u * 21u + 1u, 204522252u * 21u - 1u, 204522252u * 21u, 0xFFFFFFFEu, 0xFFFFFFFFu};
	for (uint32_t draw : draws)
	{
		RandomGenerator fixed(draw, 0);
		EXPECT_EQ(repeller::OffsetOfDraw<10>(draw), fixed.Between(-10, 10)) << draw;
		EXPECT_EQ(repeller::OffsetOfDraw<1>(draw), int32_t(draw % 3) - 1) << draw;
	}
	RandomGenerator random(0x9E3779B97F4A7C15ull, 0x0123456789ABCDEFull);
	// The copy must be taken before the loop, so that both generators start from one state. They
	// stay in step as long as Next32 and Between use up equally many draws per turn.
	RandomGenerator replay = random;
	for (int k = 0; k < 1000000; k++)
	{
		ASSERT_EQ(repeller::OffsetOfDraw<10>(random.Next32()), replay.Between(-10, 10)) << "draw " << k;
	}
}

// How many of the repeller's 11 trials land on offset (dx, dy).
int Hits(RandomGenerator& random, int dx, int dy)
{
	// An exact offset has a chance of 1 in 21 * 21 = 441 per trial, so about one seed in 41 gives
	// exactly one hit in eleven. The x and y draws are separate statements because their order
	// decides which offset comes out.
	int hits = 0;
	for (int trial = 0; trial < 11; trial++)
	{
		int rx = random.Between(-10, 10);
		int ry = random.Between(-10, 10);
		hits += rx == dx && ry == dy;
	}
	return hits;
}

struct PushCase
{
	// Also serves as the googletest parameter name, so it must be unique in the suite and hold
	// just letters, digits and underscores.
	const char* name;
	float temp;
	// Zero lets the repeller act on the target whatever its type; another value restricts the push
	// to particles of that type.
	int ctype;
	int target;  // 0: a photon alone
	int dx, dy;
	bool moved;
};

void PrintTo(const PushCase& c, std::ostream* os)
{
	*os << c.name;
}

class RepellerPush : public testing::TestWithParam<PushCase>
{
};

// One trial of the eleven hits the target; the push along each axis is (temp - 273.15) × 0.1 in double
// precision, signed by the offset.
TEST_P(RepellerPush, AddsTheTemperaturesOffsetAlongEachAxis)
{
	const PushCase& c = GetParam();
	auto sim = test::MakeSimulation();
	test::DefineElement(*sim, PT_PROT, TYPE_ENERGY, -1);
	int repeller = support::Place(*sim, PT_RPEL, X, Y);
	sim->parts[repeller].temp = c.temp;
	sim->parts[repeller].ctype = c.ctype;
	int target = support::Place(*sim, c.target ? c.target : PT_PROT, X + c.dx, Y + c.dy);
	sim->parts[target].vx = 0.5f;
	sim->parts[target].vy = -0.25f;
	// Seeding comes after the placing, right before the update, so that nothing else can use up
	// draws. Exactly one hit is demanded because a second one would add the push again.
	support::SeedInstance(support::SeedWhere([&c](RandomGenerator& random) { return Hits(random, c.dx, c.dy) == 1; }));
	EXPECT_EQ(support::RunUpdate(*sim, repeller), 0);
	// Worked in double and narrowed once at the end, since the comparison is exact. At 473.15 with
	// offset (-2, 7) the push is about 20, so vx goes from 0.5 to about -19.5 and vy from -0.25 to
	// about 19.75. An offset of 0 leaves its axis alone.
	double push = (double(c.temp) - 273.15) * 0.1;
	float expectedX = c.moved ? float(0.5 + push * (c.dx > 0 ? 1 : c.dx < 0 ? -1 : 0)) : 0.5f;
	float expectedY = c.moved ? float(-0.25 + push * (c.dy > 0 ? 1 : c.dy < 0 ? -1 : 0)) : -0.25f;
	EXPECT_EQ(sim->parts[target].vx, expectedX);
	EXPECT_EQ(sim->parts[target].vy, expectedY);
}

// In FaintPullAtTheNearestFloat, 273.15f lies about 0.000006 below the double 273.15, so the push
// is about -0.0000006 rather than zero. Computing the difference in float would lose that pull.
// StraightBelowHasNoSidewaysPush uses dy = 10, the far end of the reach.
INSTANTIATE_TEST_SUITE_P(Cases, RepellerPush,
	testing::Values(PushCase{ "WarmPushesAway", 373.15f, 0, PT_SAND, 3, 0, true },
		PushCase{ "ColdPullsIn", 173.15f, 0, PT_SAND, 3, 0, true },
		PushCase{ "DiagonalPushesAlongBothAxes", 473.15f, 0, PT_WATR, -2, 7, true },
		PushCase{ "StraightBelowHasNoSidewaysPush", 373.15f, 0, PT_SAND, 0, 10, true },
		PushCase{ "FaintPullAtTheNearestFloat", 273.15f, 0, PT_SAND, 1, 0, true },
		PushCase{ "PhotonAlone", 373.15f, 0, 0, -4, -4, true },
		PushCase{ "SolidsStay", 373.15f, 0, PT_DMND, 3, 0, false },
		PushCase{ "OtherRepellersStay", 373.15f, 0, PT_RPEL, 3, 0, false },
		PushCase{ "CtypeOfAnotherElement", 373.15f, PT_WATR, PT_SAND, 3, 0, false },
		PushCase{ "CtypeOfTheTarget", 373.15f, PT_SAND, PT_SAND, 3, 0, true }),
	[](const testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

TEST(Repeller, PhotonsBeneathParticlesAreNotPushed)
{
	auto sim = test::MakeSimulation();
	test::DefineElement(*sim, PT_PROT, TYPE_ENERGY, -1);
	int repeller = support::Place(*sim, PT_RPEL, X, Y);
	sim->parts[repeller].temp = 373.15f;
	int photon = support::Place(*sim, PT_PROT, X + 2, Y);
	int sand = support::Place(*sim, PT_SAND, X + 2, Y);
	support::SeedInstance(support::SeedWhere([](RandomGenerator& random) { return Hits(random, 2, 0) == 1; }));
	support::RunUpdate(*sim, repeller);
	// Photon and sand share the pixel and the one hit moves just the sand. PhotonAlone above shows
	// that the same kind of particle is pushed when nothing covers it.
	EXPECT_EQ(sim->parts[photon].vx, 0.0f);
	EXPECT_EQ(sim->parts[sand].vx, float((double(373.15f) - 273.15) * 0.1));
}

TEST(Repeller, NearTheFieldsEdgeTrialsOutsideAreSkipped)
{
	auto sim = test::MakeSimulation();
	int corner = support::Place(*sim, PT_RPEL, 4, 4);
	int target = support::Place(*sim, PT_SAND, 0, 0);
	sim->parts[corner].temp = 373.15f;
	support::SeedInstance(support::SeedWhere([](RandomGenerator& random) { return Hits(random, -4, -4) == 1; }));
	support::RunUpdate(*sim, corner);
	EXPECT_EQ(sim->parts[target].vx, float(-(double(373.15f) - 273.15) * 0.1));
	// From (4, 4) an offset below -4 leaves the field. These runs have no expectation of their
	// own; they exercise many such trials, and a failure would show as a crash or a memory
	// checker's report.
	for (int seed = 1; seed <= 50; seed++)
	{
		RandomGenerator::Instance().Seed(seed);
		support::RunUpdate(*sim, corner);
	}
}

TEST(Repeller, DrawingAnElementOntoItSetsItsCtype)
{
	auto sim = test::MakeSimulation();
	int repeller = support::Place(*sim, PT_RPEL, X, Y);
	// The draw makes no new particle, hence -1, and stores the drawn type in the repeller already
	// there. Drawing RPEL on it afterwards must leave the stored type as it was.
	EXPECT_EQ(sim->CreatePart(-2, X, Y, PT_SAND), -1);
	EXPECT_EQ(sim->parts[repeller].ctype, PT_SAND);
	sim->CreatePart(-2, X, Y, PT_RPEL);
	EXPECT_EQ(sim->parts[repeller].ctype, PT_SAND);
}

struct TitaniumCase
{
	const char* name;
	std::vector<std::pair<int, int>> shape;  // offsets from (X, Y) of the titanium particles
	int tmp;
	// Parallel to shape and read with an unchecked index, so both lists need the same length and
	// order.
	std::vector<bool> closes;  // per particle of the shape
};

void PrintTo(const TitaniumCase& c, std::ostream* os)
{
	*os << c.name;
}

class TitaniumCells : public testing::TestWithParam<TitaniumCase>
{
};

TEST_P(TitaniumCells, OnlyTitaniumInASolidBodyClosesItsCell)
{
	const TitaniumCase& c = GetParam();
	auto sim = test::MakeSimulation();
	std::vector<int> particles;
	for (auto [dx, dy] : c.shape)
	{
		particles.push_back(support::Place(*sim, PT_TTAN, X + dx, Y + dy));
		sim->parts[particles.back()].tmp = c.tmp;
	}
	for (size_t k = 0; k < particles.size(); k++)
	{
		SCOPED_TRACE(k);
		// Cleared before every particle, because neighbours can lie in one air cell and an earlier
		// mark would hide a particle that fails to close it. The sizeof covers the whole map just
		// because the member is an array; with a pointer it would clear a few bytes.
		std::memset(sim->air->blockAir, 0, sizeof(sim->air->blockAir));
		std::memset(sim->air->blockAirHeat, 0, sizeof(sim->air->blockAirHeat));
		EXPECT_EQ(support::RunUpdate(*sim, particles[k]), 0);
		int cx = (X + c.shape[k].first) / CELL;
		int cy = (Y + c.shape[k].second) / CELL;
		EXPECT_EQ(sim->air->blockAir[cy][cx], c.closes[k] ? 1 : 0);
		EXPECT_EQ(sim->air->blockAirHeat[cy][cx], c.closes[k] ? BLOCK_AIR_HEAT_BIT : 0);
	}
}

// In these rows a particle closes its cell when tmp is set or when at least two of its four
// orthogonal neighbours are titanium. Line ends have one and stay open, a diagonal has none, and
// the corners of the 3 x 3 block have exactly two.
INSTANTIATE_TEST_SUITE_P(Cases, TitaniumCells,
	testing::Values(TitaniumCase{ "Single", { { 0, 0 } }, 0, { false } },
		TitaniumCase{ "SingleWithTmp", { { 0, 0 } }, 1, { true } },
		TitaniumCase{ "HorizontalLine", { { -2, 0 }, { -1, 0 }, { 0, 0 }, { 1, 0 }, { 2, 0 } }, 0,
			{ false, true, true, true, false } },
		TitaniumCase{ "VerticalLine", { { 0, -1 }, { 0, 0 }, { 0, 1 } }, 0, { false, true, false } },
		TitaniumCase{ "DiagonalLine", { { -1, -1 }, { 0, 0 }, { 1, 1 } }, 0, { false, false, false } },
		TitaniumCase{ "EnclosedCentre",
			{ { 0, 0 }, { -1, -1 }, { -1, 0 }, { -1, 1 }, { 0, -1 }, { 0, 1 }, { 1, -1 }, { 1, 0 }, { 1, 1 } }, 0,
			{ true, true, true, true, true, true, true, true, true } }),
	[](const testing::TestParamInfo<TitaniumCase>& info) { return std::string(info.param.name); });
}

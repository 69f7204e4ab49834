// Tests of TRON: new heads, the look-ahead cone, steering and its choice rule, growth, dead ends and tails.
#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/WallType.h"
#include "simulation/elements/TRON.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;
// The lowest bit of tmp tells a head from a tail. The two direction bits start at bit 5 and the
// hue at bit 7, so a head going right with no other bits is 2 << 5 | 1 = 0x41.
constexpr int HEAD = 0x1;
// The tests that set this bit don't seed the generator, so what they expect has to hold for
// whatever the update draws.
constexpr int STEADY = 0x10000;
// The values are the two bits stored in tmp and also the indices of the dx and dy tables below.
// Adding one turns clockwise on the screen, where y grows downwards.
constexpr int LEFT = 0;
constexpr int UP = 1;
constexpr int RIGHT = 2;
constexpr int DOWN = 3;

TEST(TronRecord, MatchesTheDefinitionBlock)
{
	support::ExpectRecords({
		{ PT_TRON, &Element::Element_TRON, "DEFAULT_PT_TRON", "TRON",
			"Smart particles, Travels in straight lines and avoids obstacles. Grows with time.", 0xA9FF00, SC_SPECIAL, 1,
			1, TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0,
			0, 0, 0, 0x3FFFFFFF, 100, 40, IPL, NT, IPH, NT, ITL, NT, ITH, NT, &Element_TRON::update,
			&Element_TRON::graphics, &Element_TRON::create, 0.0f, 0, 0 },
	});
}

class Tron : public testing::Test
{
protected:
	// A head at (x, y) going in direction with tmp bits extra, length and life.
	int PlaceHead(int x, int y, int direction, int extra = 0, int length = 4, int life = 10)
	{
		// Placing a TRON runs its create function, which draws a hue and a direction from the
		// global generator. The fields are overwritten afterwards, but those two draws are spent,
		// so a test that picks the update's draws must seed after this call or allow for them.
		int i = support::Place(*sim, PT_TRON, x, y);
		sim->parts[i].tmp = direction << 5 | HEAD | extra;
		sim->parts[i].tmp2 = length;
		sim->parts[i].life = life;
		return i;
	}

	int FreePath(int direction, int length)
	{
		// Asks the look-ahead directly from (X, Y), so no head has to stand there.
		return Element_TRON::freePathLength(sim.get(), X, Y, direction, length);
	}

	// Seeds the generator so that the next turn draw gives neither 1 nor 3.
	void NoRandomTurn()
	{
		support::SeedInstance(support::SeedWhere([](RandomGenerator& random) {
			int r = random.Between(0, 339);
			return r != 1 && r != 3;
		}));
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(Tron, ANewHeadDrawsItsHueAndDirection)
{
	// The returned generator starts from the same seed as the global one, so repeating the draws
	// in the same order, hue first and direction second, gives the numbers the creation used.
	RandomGenerator replay = support::SeedInstance(41);
	int i = support::Place(*sim, PT_TRON, X, Y);
	int hue = replay.Between(0, 359);
	int direction = replay.Between(0, 3);
	// The largest hue, 359 << 7, is 0xB380 and stays below 0x10000, so a new head never starts
	// with the steady bit set.
	EXPECT_EQ(sim->parts[i].tmp, hue << 7 | direction << 5 | HEAD);
	EXPECT_EQ(sim->parts[i].tmp2, 4);
	EXPECT_EQ(sim->parts[i].life, 5);
}

// An element of 0 places nothing. Otherwise the element stands distance cells to the right of the
// start, with the given life.
struct PathCase
{
	const char* name;
	int element;
	int distance;
	int length;
	int life;
	int expected;
};

TEST_F(Tron, TheLookAheadCountsTheOpenCone)
{
	// With length 4 the row next to the start holds 5 open cells, the first three rows hold 9 and
	// the whole cone 10, so a solid two cells ahead leaves 5. A tail with life 3 is passable five
	// cells ahead but still blocks at four. A switch opens at life 10.
	const PathCase cases[] = {
		{ "open space", 0, 0, 4, 0, 10 },
		{ "open space, length 6", 0, 0, 6, 0, 26 },
		{ "length 0", 0, 0, 0, 0, 0 },
		{ "a solid two cells ahead", PT_DMND, 2, 4, 0, 5 },
		{ "a solid right ahead", PT_DMND, 1, 4, 0, 0 },
		{ "a tail that is gone by the time", PT_TRON, 5, 6, 3, 26 },
		{ "a tail still there at arrival", PT_TRON, 4, 4, 3, 9 },
		{ "an open switch", PT_SWCH, 1, 4, 10, 10 },
		{ "a closed switch", PT_SWCH, 1, 4, 9, 0 },
	};
	for (const PathCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		if (c.element)
		{
			int i = support::Place(*sim, c.element, X + c.distance, Y);
			sim->parts[i].life = c.life;
			// A placed TRON starts as a head with a life of its own. Clearing tmp makes it a tail,
			// and the life set above decides when it is gone.
			sim->parts[i].tmp = 0;
		}
		EXPECT_EQ(FreePath(RIGHT, c.length), c.expected);
		sim->ClearSim();
	}

	// The wall map is indexed row first and in wall cells, not pixels. Only the fourth row is
	// closed, which takes 1 from the open count of 10.
	sim->wallMap[Y / CELL][(X + 4) / CELL] = WL_WALL;
	EXPECT_EQ(FreePath(RIGHT, 4), 9) << "the wall closes the cells of its wall cell";
	sim->wallMap[Y / CELL][(X + 4) / CELL] = 0;
	EXPECT_EQ(Element_TRON::freePathLength(sim.get(), 6, Y, LEFT, 4), 5) << "x below 5 is closed";
}

TEST_F(Tron, AHeadInOpenSpaceStepsOnAndLeavesATail)
{
	// Hue bits 0x2F << 7 are 0x1780, of which the mask 0xF800 keeps 0x1000. The low hue bits are
	// therefore lost on the way to the next head and the tail.
	int head = PlaceHead(X, Y, RIGHT, 0x2F << 7 | 0x8 | 0x2, 4, 30);
	NoRandomTurn();
	sim->parts[head].ctype = 77;
	support::RunUpdate(*sim, head);
	uint32_t r = sim->pmap[Y][X + 1];
	ASSERT_EQ(PmapType(r), PT_TRON);
	const Particle& next = sim->parts[PmapIndex(r)];
	int carried = (0x2F << 7) & 0xF800;
	// A new head in a higher slot than the old one would be reached again by an update pass going
	// up the slots, so it gets bit 0x4, which makes its next update do nothing but clear the bit.
	EXPECT_EQ(next.tmp, RIGHT << 5 | HEAD | carried | 0x8 | 0x2 | (PmapIndex(r) > head ? 0x4 : 0));
	EXPECT_EQ(next.ctype, 77);
	EXPECT_EQ(next.tmp2, 4);
	EXPECT_EQ(next.life, 32);
	const Particle& tail = sim->parts[head];
	// The tail drops the head bit, the direction and bit 0x2. Its life becomes the snake's length,
	// so a longer snake leaves tails that last longer.
	EXPECT_EQ(tail.tmp, carried | 0x8);
	EXPECT_EQ(tail.life, 4);
}

struct GrowthCase
{
	int life;
	int extra;
	int length;
	int headLife;
};

TEST_F(Tron, AHeadPastNinetyNineRestartsItsAgeAndGrows)
{
	// At 100 the age goes back to 5 and the step adds 2, giving 7, while the length grows from 4
	// to 5. Bit 0x2 stops the growth but not the restart. At 99 the step only adds 2.
	const GrowthCase cases[] = { { 100, 0, 5, 7 }, { 100, 0x2, 4, 7 }, { 99, 0, 4, 101 } };
	for (const GrowthCase& c : cases)
	{
		SCOPED_TRACE(c.life);
		int head = PlaceHead(X, Y, RIGHT, c.extra, 4, c.life);
		NoRandomTurn();
		support::RunUpdate(*sim, head);
		const Particle& next = sim->parts[PmapIndex(sim->pmap[Y][X + 1])];
		EXPECT_EQ(next.tmp2, c.length);
		EXPECT_EQ(next.life, c.headLife);
		// The tail left by the growing step already has the new length as its life.
		EXPECT_EQ(sim->parts[head].life, c.length);
		sim->ClearSim();
	}
}

struct SteerCase
{
	const char* name;
	int blockedUp, blockedDown;
	int expected;
};

TEST_F(Tron, ABlockedSteadyHeadTurnsToTheSideWithMoreRoom)
{
	// A solid two cells to one side cuts that side's count from 10 to 5, so the head takes the
	// other side. With both sides open the counts tie at 10 and down wins.
	const SteerCase cases[] = {
		{ "down has more room", 1, 0, DOWN },
		{ "up has more room", 0, 1, UP },
		{ "a tie keeps the first side", 0, 0, DOWN },
		{ "enough room ahead keeps the direction", 1, 1, RIGHT },
	};
	for (const SteerCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		int head = PlaceHead(X, Y, RIGHT, STEADY);
		if (c.expected != RIGHT)
		{
			support::Place(*sim, PT_DMND, X + 1, Y);
		}
		else
		{
			// Two free cells ahead are enough to go on, so this solid stands further off than the
			// one that forces a turn.
			support::Place(*sim, PT_DMND, X + 3, Y);
		}
		if (c.blockedUp)
		{
			support::Place(*sim, PT_DMND, X, Y - 2);
		}
		if (c.blockedDown)
		{
			support::Place(*sim, PT_DMND, X, Y + 2);
		}
		support::RunUpdate(*sim, head);
		const int dx[4] = { -1, 0, 1, 0 };
		const int dy[4] = { 0, -1, 0, 1 };
		uint32_t r = sim->pmap[Y + dy[c.expected]][X + dx[c.expected]];
		ASSERT_EQ(PmapType(r), PT_TRON);
		// The mask is needed because the steady bit lies above the direction and survives the
		// shift.
		EXPECT_EQ((sim->parts[PmapIndex(r)].tmp >> 5) & 3, c.expected);
		EXPECT_TRUE(sim->parts[PmapIndex(r)].tmp & STEADY) << "the steady bit is carried on";
		sim->ClearSim();
	}
}

TEST_F(Tron, ARandomTurnIsTakenWhenTheNewWayIsOpen)
{
	// The head's creation draws its hue and direction before the update draws the turn.
	support::SeedInstance(support::SeedWhere([](RandomGenerator& random) {
		random.Between(0, 359);
		random.Between(0, 3);
		return random.Between(0, 339) == 1;
	}));
	// The seed is chosen before the head is placed, so nothing may reseed or draw between here and
	// the update.
	int head = PlaceHead(X, Y, RIGHT);
	support::RunUpdate(*sim, head);
	EXPECT_EQ(support::TypeAt(*sim, X, Y + 1), PT_TRON) << "right plus one is down";
}

TEST_F(Tron, AHeadThatCannotMoveBecomesAFlaringTail)
{
	// Of these bits only the upper hue, 0xF800, survives. The 0x4 << 7 part, the steady bit, the
	// head bit and the direction are all gone afterwards, and 0x10 marks the flare.
	int head = PlaceHead(X, Y, RIGHT, 0x1F << 11 | STEADY | 0x4 << 7, 6);
	for (int k = 0; k < 4; k++)
	{
		const int dx[4] = { -1, 0, 1, 0 };
		const int dy[4] = { 0, -1, 0, 1 };
		support::Place(*sim, PT_DMND, X + dx[k], Y + dy[k]);
	}
	support::RunUpdate(*sim, head);
	EXPECT_EQ(sim->parts[head].tmp, 0x1F << 11 | 0x10);
	EXPECT_EQ(sim->parts[head].life, 6);
}

TEST_F(Tron, TailsSkipOnceAndLastingTailsKeepTheirLife)
{
	int tail = support::Place(*sim, PT_TRON, X, Y);
	// Bit 0x4 uses up the first update, so life stays 3. The second update sees only 0x8 and adds
	// 1, which makes up for the frame's life countdown.
	sim->parts[tail].tmp = 0x8 | 0x4;
	sim->parts[tail].life = 3;
	support::RunUpdate(*sim, tail);
	EXPECT_EQ(sim->parts[tail].tmp, 0x8);
	EXPECT_EQ(sim->parts[tail].life, 3);
	support::RunUpdate(*sim, tail);
	EXPECT_EQ(sim->parts[tail].life, 4);
	// Without 0x8 the update leaves life alone, and the tail ages through PROP_LIFE_DEC in its
	// record.
	sim->parts[tail].tmp = 0;
	support::RunUpdate(*sim, tail);
	EXPECT_EQ(sim->parts[tail].life, 4);
}
}

// Tests of the pipes: their records, the wall, the opening and the spreading pattern, the power triggers, how
// loads are passed, emitted, taken in and unpacked, and the flood by which sparks mark powered pipes.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "HeapAllocationCount.h"
#include "MatterDraws.h"
#include "simulation/ElementScripts.h"
#include "simulation/MenuSection.h"
#include "simulation/WallType.h"
#include "simulation/elements/PIPE.h"
#include "simulation/elements/PPIP.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;
constexpr uint32_t INITIALISING = 0x20000;
constexpr uint32_t COLOUR_1 = 0x40000;
constexpr uint32_t COLOUR_2 = 0x80000;
constexpr uint32_t COLOUR_3 = 0xC0000;
constexpr uint32_t PAUSED = 0x2000000;
constexpr uint32_t SKIP_MARK = 0x10000;

TEST(PipeRecords, MatchTheDefinitionBlocks)
{
	support::ExpectRecords({
		{ PT_PIPE, &Element::Element_PIPE, "DEFAULT_PT_PIPE", "PIPE",
			"PIPE, moves particles around. Once the BRCK generates, erase some for the exit. Then the PIPE generates "
			"and is usable.",
			0x444444, SC_FORCE, 1, 1, TYPE_SOLID | PROP_LIFE_DEC, 0.0f, 0.0f, 0.95f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
			0, 0, 0, 0, 0, 0x3FFFFFFF, 100, 0, IPL, NT, 10.0f, PT_BRMT, ITL, NT, ITH, NT, &Element_PIPE::update,
			&Element_PIPE::graphics, nullptr, 273.15f, 60, 0 },
		{ PT_PPIP, &Element::Element_PPIP, "DEFAULT_PT_PPIP", "PPIP",
			"Powered version of PIPE, use PSCN/NSCN to Activate/Deactivate.", 0x444466, SC_POWERED, 1, 1,
			TYPE_SOLID | PROP_LIFE_DEC, 0.0f, 0.0f, 0.95f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF,
			100, 0, IPL, NT, IPH, NT, ITL, NT, ITH, NT, &Element_PIPE::update, &Element_PIPE::graphics, nullptr, 273.15f,
			60, 0 },
	});
}

class Pipe : public testing::Test
{
protected:
	int PlacePipe(int x, int y, uint32_t tmp, int life = 0, int t = PT_PIPE)
	{
		int i = support::Place(*sim, t, x, y);
		sim->parts[i].tmp = int32_t(tmp);
		sim->parts[i].life = life;
		return i;
	}

	void Load(int i, int t, float temp, int life, float tmp, float ctype)
	{
		Particle& pipe = sim->parts[i];
		pipe.ctype = t;
		pipe.temp = temp;
		pipe.tmp2 = life;
		pipe.pavg0 = tmp;
		pipe.pavg1 = ctype;
	}

	// Bricks on every empty pixel around (x, y), so that the pipe there exchanges with nothing.
	void WallIn(int x, int y)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				if (!sim->pmap[y + dy][x + dx])
				{
					support::Place(*sim, PT_BRCK, x + dx, y + dy);
				}
			}
		}
	}

	uint32_t Tmp(int i) const
	{
		return uint32_t(sim->parts[i].tmp);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(Pipe, BuildsATwoPixelBrickWallFromLifeTenAndWaitsAtLifeOne)
{
	for (int t : { PT_PIPE, PT_PPIP })
	{
		SCOPED_TRACE(t);
		int i = PlacePipe(X, Y, 0, 11, t);
		support::RunUpdate(*sim, i);
		EXPECT_EQ(support::CountOf(*sim, PT_BRCK), 0) << "no wall above life 10";
		sim->parts[i].life = 10;
		support::RunUpdate(*sim, i);
		ASSERT_EQ(support::CountOf(*sim, PT_BRCK), 24);
		EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[Y - 2][X + 2])].tmp, t == PT_PPIP ? 1 : 0);
		EXPECT_EQ(Tmp(i), 0u);
		sim->parts[i].life = 1;
		support::RunUpdate(*sim, i);
		EXPECT_EQ(Tmp(i), INITIALISING);
		sim->ClearSim();
	}
}

struct OpeningCase
{
	const char* name;
	int wall;
	uint8_t electricity;
	int life;
};

const OpeningCase OPENING_CASES[] = {
	{ "no wall", WL_ERASE, 0, 50 },
	{ "fan", WL_FAN, 0, 50 },
	{ "wall", WL_WALL, 0, 0 },
	{ "air wall", WL_AIR, 0, 0 },
	{ "conductive wall", WL_CNDTW, 0, 0 },
	{ "unpowered E-wall", WL_EWALL, 0, 0 },
	{ "powered E-wall", WL_EWALL, 5, 50 },
};

TEST_F(Pipe, AnEmptyNeighbourOpensTheWallUnlessAWallClosesIt)
{
	for (const OpeningCase& c : OPENING_CASES)
	{
		SCOPED_TRACE(c.name);
		int i = PlacePipe(X, Y, INITIALISING);
		WallIn(X, Y);
		sim->KillPart(PmapIndex(sim->pmap[Y][X + 1]));
		sim->wallMap[Y / CELL][(X + 1) / CELL] = uint8_t(c.wall);
		sim->electricityMap[Y / CELL][(X + 1) / CELL] = c.electricity;
		support::RunUpdate(*sim, i);
		EXPECT_EQ(sim->parts[i].life, c.life);
		sim->ClearSim();
		sim->wallMap[Y / CELL][(X + 1) / CELL] = 0;
		sim->electricityMap[Y / CELL][(X + 1) / CELL] = 0;
	}
}

TEST_F(Pipe, OpeningCountdownMarksALonePixelAndTakesColourOne)
{
	int lone = PlacePipe(X, Y, INITIALISING, 5);
	int paired = PlacePipe(X + 20, Y, INITIALISING, 5);
	PlacePipe(X + 21, Y + 1, INITIALISING, 40);
	support::RunUpdate(*sim, lone);
	support::RunUpdate(*sim, paired);
	EXPECT_EQ(Tmp(lone), INITIALISING | 0x100);
	EXPECT_EQ(Tmp(paired), INITIALISING);

	sim->parts[lone].life = 2;
	support::RunUpdate(*sim, lone);
	EXPECT_EQ(sim->parts[lone].life, 6);
	EXPECT_EQ(Tmp(lone), 0x100 | COLOUR_1);
}

TEST_F(Pipe, GenerationScanStartsWaitingNeighboursWithThePreviousColour)
{
	// A one-pixel particle of colour 1 at life 3 with a waiting neighbour right of it (direction code 6).
	int i = PlacePipe(X, Y, COLOUR_1 | 0x100, 3);
	int next = PlacePipe(X + 1, Y, INITIALISING, 0);
	int ahead = PlacePipe(X - 1, Y, COLOUR_2, 0);
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[next].life, 6);
	EXPECT_EQ(Tmp(next), COLOUR_3 | 0x200 | (6u << 10) | 0x100) << "the only neighbour that counted continues the run";
	EXPECT_EQ(Tmp(i), COLOUR_1 | 0x100 | 0x2000 | (1u << 14));
	EXPECT_EQ(Tmp(ahead), COLOUR_2) << "the next colour does not count";
}

struct TriggerCase
{
	const char* name;
	uint32_t before, after;
	int brickTmp;
};

const TriggerCase TRIGGER_CASES[] = {
	{ "resume a paused pipe", 0x10000000 | PAUSED | COLOUR_1, COLOUR_1, 1 },
	{ "resume wins over pause", 0x18000000 | PAUSED | COLOUR_1, COLOUR_1, 1 },
	{ "pause a running pipe", 0x08000000 | COLOUR_1, PAUSED | COLOUR_1, 0 },
	{ "pausing a paused pipe leaves its wall", 0x08000000 | PAUSED | COLOUR_1, PAUSED | COLOUR_1, 7 },
	{ "reverse swaps colour 1 and 3", 0x04000000 | PAUSED | COLOUR_1, 0x1000000 | PAUSED | COLOUR_3, 7 },
	{ "reverse keeps colour 2", 0x04000000 | PAUSED | COLOUR_2, 0x1000000 | PAUSED | COLOUR_2, 7 },
	{ "reverse gives an uncoloured pipe colour 2", 0x04000000 | PAUSED, 0x1000000 | PAUSED | COLOUR_2, 7 },
	{ "reverse swaps a one-pixel pipe's directions", 0x04000000 | PAUSED | COLOUR_3 | 0x100 | 0x200 | (5u << 10),
		0x1000000 | PAUSED | COLOUR_1 | 0x100 | 0x2000 | (5u << 14), 7 },
};

TEST_F(Pipe, PendingTriggersPauseResumeAndReverse)
{
	for (const TriggerCase& c : TRIGGER_CASES)
	{
		SCOPED_TRACE(c.name);
		int i = PlacePipe(X, Y, c.before, 0, PT_PPIP);
		int brick = support::Place(*sim, PT_BRCK, X + 2, Y - 2);
		sim->parts[brick].tmp = 7;
		WallIn(X, Y);
		support::RunUpdate(*sim, i);
		EXPECT_EQ(Tmp(i), c.after);
		EXPECT_EQ(sim->parts[brick].tmp, c.brickTmp);
		sim->ClearSim();
	}
}

TEST_F(Pipe, APausedColouredPipeWithoutTheWaitingBitDoesNothing)
{
	int i = PlacePipe(X, Y, PAUSED | COLOUR_1, 3, PT_PPIP);
	int waiting = PlacePipe(X + 1, Y, INITIALISING);
	Load(i, PT_DUST, 300.0f, 0, 0.0f, 0.0f);
	support::RunUpdate(*sim, i);
	EXPECT_EQ(Tmp(waiting), INITIALISING);
	EXPECT_EQ(sim->parts[i].ctype, PT_DUST);
}

// A run of three pipe pixels whose output directions point left, towards an empty pixel: colours 2, 3, 1
// from right to left, the load flowing from 2 to 3 to 1.
class PipeRun : public Pipe
{
protected:
	static constexpr uint32_t LEFTWARDS = 0x200 | (6u << 10);

	void SetUp() override
	{
		first = PlacePipe(X, Y, COLOUR_2 | LEFTWARDS);
		second = PlacePipe(X - 1, Y, COLOUR_3 | LEFTWARDS);
		third = PlacePipe(X - 2, Y, COLOUR_1 | LEFTWARDS);
		for (int x = X - 2; x <= X; x++)
		{
			WallIn(x, Y);
		}
		sim->KillPart(PmapIndex(sim->pmap[Y][X - 3]));
	}

	// The update with every neighbour counted as the pipe's own, so that no exchange follows the move.
	void MoveOnly(int i)
	{
		const Particle& pipe = sim->parts[i];
		Element_PIPE::update(sim.get(), i, int(pipe.x + 0.5f), int(pipe.y + 0.5f), 0, 0, sim->parts.get(),
			sim->pmap.get());
	}

	int first = -1;
	int second = -1;
	int third = -1;
};

TEST_F(PipeRun, AFixedDirectionLoadMovesTwoPixelsAndIsNotMovedAgainInTheFrame)
{
	Load(first, PT_DUST, 350.0f, 12, 3.0f, 7.0f);
	MoveOnly(first);
	EXPECT_EQ(sim->parts[first].ctype, 0);
	EXPECT_EQ(sim->parts[second].ctype, 0);
	const Particle& carrier = sim->parts[third];
	EXPECT_EQ(carrier.ctype, PT_DUST);
	EXPECT_EQ(carrier.temp, 350.0f);
	EXPECT_EQ(carrier.tmp2, 12);
	EXPECT_EQ(carrier.pavg0, 3.0f);
	EXPECT_EQ(carrier.pavg1, 7.0f);
	EXPECT_EQ(carrier.flags & SKIP_MARK, SKIP_MARK);
	EXPECT_EQ(sim->parts[second].flags & SKIP_MARK, SKIP_MARK);

	MoveOnly(third);
	EXPECT_EQ(carrier.flags & SKIP_MARK, 0u);
	EXPECT_EQ(carrier.ctype, PT_DUST) << "the skip mark holds the load for the rest of the frame";

	MoveOnly(third);
	EXPECT_EQ(carrier.ctype, 0);
	ASSERT_EQ(support::TypeAt(*sim, X - 3, Y), PT_DUST) << "the load is created on the empty pixel";
	const Particle& emitted = sim->parts[PmapIndex(sim->pmap[Y][X - 3])];
	EXPECT_EQ(emitted.temp, 350.0f);
	EXPECT_EQ(emitted.life, 12);
	EXPECT_EQ(emitted.tmp, 3);
	EXPECT_EQ(emitted.ctype, 7);
	EXPECT_EQ(emitted.tmp2, 0);
	EXPECT_EQ(emitted.vx, 0.0f);
	EXPECT_EQ(emitted.vy, 0.0f);
}

TEST_F(PipeRun, ALoadGoesIntoThePortalSlotOfItsMoveCount)
{
	sim->elements[PT_PRTI] = Element();
	sim->elements[PT_PRTI].Enabled = 1;
	sim->elements[PT_PRTI].Properties = TYPE_SOLID;
	int portal = support::Place(*sim, PT_PRTI, X - 3, Y);
	sim->parts[portal].tmp = 140;
	Load(first, PT_DUST, 350.0f, 12, 3.0f, 7.0f);
	MoveOnly(first);
	EXPECT_EQ(sim->parts[third].ctype, PT_DUST) << "two moves in the update";
	sim->parts[third].flags = 0;
	MoveOnly(third);
	const Particle& slot = sim->portalParticles[100][0][0];
	EXPECT_EQ(slot.type, PT_DUST) << "the channel is clamped to 100 and the pipe's own move is direction 0";
	EXPECT_EQ(slot.life, 12);
	EXPECT_EQ(sim->parts[third].ctype, 0);

	for (Particle& taken : sim->portalParticles[100][0])
	{
		taken.type = PT_DUST;
	}
	Load(third, PT_DUST, 350.0f, 12, 3.0f, 7.0f);
	MoveOnly(third);
	EXPECT_EQ(sim->parts[third].ctype, PT_DUST) << "a full channel leaves the load in the pipe";
}

TEST_F(Pipe, RandomTriesPassAnEmptyLoadOnceTheLoadHasGone)
{
	// Three uncoloured pipes around a colour-1 sender without directions; the draw picks each in turn.
	int sender = PlacePipe(X, Y, COLOUR_1);
	int a = PlacePipe(X - 1, Y - 1, 0);  // k 0
	int b = PlacePipe(X - 1, Y, 0);      // k 1
	int c = PlacePipe(X - 1, Y + 1, 0);  // k 2
	WallIn(X, Y);
	WallIn(X - 1, Y);
	Load(sender, PT_DUST, 400.0f, 5, 0.0f, 0.0f);
	// The sender's tries go to b, c and a brick; b's own tries, made when it takes the load, meet only bricks.
	test::matter::InstallWhere([](RandomGenerator& random) {
		uint32_t v = random();
		if ((v & 7) != 1 || ((v >> 3) & 7) != 2 || ((v >> 6) & 7) != 5)
		{
			return false;
		}
		uint32_t w = random();
		for (int t = 0; t < 3; t++)
		{
			int k = (w >> (3 * t)) & 7;
			if (k == 3 || k == 4 || k == 6)
			{
				return false;
			}
		}
		return true;
	});
	support::RunUpdate(*sim, sender);
	EXPECT_EQ(sim->parts[b].ctype, PT_DUST);
	EXPECT_EQ(sim->parts[c].ctype, 0);
	EXPECT_EQ(sim->parts[c].temp, 400.0f) << "the second receiver takes the sender's temperature";
	EXPECT_EQ(sim->parts[a].temp, 273.15f);
}

TEST_F(Pipe, TakesALooseParticleIntoAnEmptyPipe)
{
	int i = PlacePipe(X, Y, COLOUR_1);
	int dust = support::Place(*sim, PT_DUST, X + 1, Y);
	sim->parts[dust].temp = 320.0f;
	sim->parts[dust].life = 9;
	sim->parts[dust].tmp = 16777217;
	sim->parts[dust].ctype = -4;
	WallIn(X, Y);
	support::SeedInstance(support::SeedWhere([](RandomGenerator& random) { return (random() & 7) == 6; }));
	support::RunUpdate(*sim, i);
	const Particle& pipe = sim->parts[i];
	EXPECT_EQ(pipe.ctype, PT_DUST);
	EXPECT_EQ(pipe.temp, 320.0f);
	EXPECT_EQ(pipe.tmp2, 9);
	EXPECT_EQ(pipe.pavg0, 16777216.0f) << "precision is lost above 2^24";
	EXPECT_EQ(pipe.pavg1, -4.0f);
	EXPECT_EQ(sim->parts[dust].type, 0);
}

// The exchange looks at one drawn neighbour, taking a photon from the photon layer only where the pixel holds no
// particle: an empty pixel takes the load, a movable particle or photon goes into an empty pipe, and anything else
// leaves both as they were.
TEST_F(Pipe, ExchangeActsOnTheDrawnNeighbourAlone)
{
	test::DefineElement(*sim, PT_PHOT, TYPE_ENERGY);
	enum class Target
	{
		Empty,
		Photon,
		PhotonUnderDust,
		Sand,
		Brick,
	};
	struct Case
	{
		Target target;
		bool loaded;
		int pipeCtype;  // afterwards
		int particleThere;  // the element in the position map at the target afterwards, 0 for none
		int photonThere;  // the element in the photon layer at the target afterwards, 0 for none
	} cases[] = {
		{ Target::Empty, true, 0, PT_DUST, 0 },
		{ Target::Empty, false, 0, 0, 0 },
		{ Target::Photon, false, PT_PHOT, 0, 0 },
		{ Target::Photon, true, PT_DUST, 0, PT_PHOT },
		{ Target::PhotonUnderDust, false, PT_DUST, 0, PT_PHOT },
		{ Target::PhotonUnderDust, true, PT_DUST, PT_DUST, PT_PHOT },
		{ Target::Sand, true, PT_DUST, PT_SAND, 0 },
		{ Target::Sand, false, PT_SAND, 0, 0 },
		{ Target::Brick, false, 0, PT_BRCK, 0 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << int(c.target) << " loaded " << c.loaded);
		int i = PlacePipe(X, Y, COLOUR_1);
		if (c.loaded)
		{
			Load(i, PT_DUST, 300.0f, 0, 0.0f, 0.0f);
			// Kept from moving, so that the exchange's is the only draw.
			sim->parts[i].flags |= SKIP_MARK;
		}
		switch (c.target)
		{
		case Target::Empty:
			break;
		case Target::Photon:
			support::Place(*sim, PT_PHOT, X + 1, Y);
			break;
		case Target::PhotonUnderDust:
			support::Place(*sim, PT_PHOT, X + 1, Y);
			support::Place(*sim, PT_DUST, X + 1, Y);
			break;
		case Target::Sand:
			support::Place(*sim, PT_SAND, X + 1, Y);
			break;
		case Target::Brick:
			support::Place(*sim, PT_BRCK, X + 1, Y);
			break;
		}
		WallIn(X, Y);
		if (c.target == Target::Empty || c.target == Target::Photon)
		{
			sim->KillPart(PmapIndex(sim->pmap[Y][X + 1]));
		}
		ASSERT_EQ(PmapType(sim->photons[Y][X + 1]) == PT_PHOT,
			c.target == Target::Photon || c.target == Target::PhotonUnderDust);
		support::SeedInstance(support::SeedWhere([](RandomGenerator& random) { return (random() & 7) == 6; }));
		support::RunUpdate(*sim, i);
		EXPECT_EQ(sim->parts[i].ctype, c.pipeCtype);
		EXPECT_EQ(PmapType(sim->pmap[Y][X + 1]), c.particleThere);
		EXPECT_EQ(PmapType(sim->photons[Y][X + 1]), c.photonThere);
		sim->ClearSim();
	}
}

TEST_F(Pipe, TakesTheContentOfAStorageAndTheStorageStays)
{
	test::DefineElement(*sim, PT_STOR, TYPE_SOLID);
	struct Case
	{
		int stored;
		bool taken;
	} cases[] = { { PT_DUST, true }, { PT_BRCK, false }, { 0, false }, { 600, false } };
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.stored);
		int i = PlacePipe(X, Y, COLOUR_1);
		int storage = support::Place(*sim, PT_STOR, X + 1, Y);
		sim->parts[storage].tmp = c.stored;
		sim->parts[storage].temp = 500.0f;
		sim->parts[storage].tmp2 = 3;
		sim->parts[storage].pavg0 = 1.0f;
		sim->parts[storage].pavg1 = 2.0f;
		WallIn(X, Y);
		support::SeedInstance(support::SeedWhere([](RandomGenerator& random) { return (random() & 7) == 6; }));
		support::RunUpdate(*sim, i);
		EXPECT_EQ(sim->parts[i].ctype, c.taken ? c.stored : 0);
		EXPECT_EQ(sim->parts[storage].tmp, c.taken ? 0 : c.stored);
		EXPECT_EQ(sim->parts[storage].type, PT_STOR);
		if (c.taken)
		{
			EXPECT_EQ(sim->parts[i].temp, 500.0f);
			EXPECT_EQ(sim->parts[i].tmp2, 3);
			EXPECT_EQ(sim->parts[i].pavg0, 1.0f);
			EXPECT_EQ(sim->parts[i].pavg1, 2.0f);
		}
		sim->ClearSim();
	}
}

// A storage whose record a script made movable is taken whole, as any loose particle, and its content with it.
TEST_F(Pipe, TakesAMovableStorageAsALooseParticle)
{
	test::DefineElement(*sim, PT_STOR, TYPE_PART);
	int i = PlacePipe(X, Y, COLOUR_1);
	int storage = support::Place(*sim, PT_STOR, X + 1, Y);
	sim->parts[storage].tmp = PT_DUST;
	WallIn(X, Y);
	support::SeedInstance(support::SeedWhere([](RandomGenerator& random) { return (random() & 7) == 6; }));
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].ctype, PT_STOR);
	EXPECT_EQ(sim->parts[i].pavg0, float(PT_DUST));
	EXPECT_EQ(sim->parts[storage].type, 0);
}

TEST_F(Pipe, ATakenSoapLeavesItsChain)
{
	test::DefineElement(*sim, PT_SOAP, TYPE_LIQUID);
	int i = PlacePipe(X, Y, COLOUR_1);
	int soap = support::Place(*sim, PT_SOAP, X + 1, Y);
	int next = support::Place(*sim, PT_SOAP, X + 2, Y);
	int previous = support::Place(*sim, PT_SOAP, X + 2, Y + 1);
	sim->parts[soap].ctype = 1 | 2 | 4;
	sim->parts[soap].tmp = next;
	sim->parts[soap].tmp2 = previous;
	sim->parts[next].ctype = 1 | 2 | 4;
	sim->parts[previous].ctype = 1 | 2 | 4;
	WallIn(X, Y);
	support::SeedInstance(support::SeedWhere([](RandomGenerator& random) { return (random() & 7) == 6; }));
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].ctype, PT_SOAP);
	EXPECT_EQ(sim->parts[i].pavg1, 0.0f) << "the link values travel as 0";
	EXPECT_EQ(sim->parts[next].ctype, 1 | 2);
	EXPECT_EQ(sim->parts[previous].ctype, 1 | 4);
}

TEST_F(Pipe, ALoadOfADisabledElementIsDropped)
{
	int i = PlacePipe(X, Y, PAUSED | COLOUR_1);
	Load(i, PT_DUST, 300.0f, 0, 0.0f, 0.0f);
	sim->elements[PT_DUST].Enabled = 0;
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].ctype, 0);
}

TEST_F(Pipe, UnpackRestoresThePhotonSetAndTruncatesStoredFloatsSafely)
{
	test::DefineElement(*sim, PT_PHOT, TYPE_ENERGY);
	struct Case
	{
		int t;
		float pavg0, pavg1;
		int tmp, ctype;
		float vx;
	} cases[] = {
		{ PT_PHOT, 2.9f, float(0x3FFFFFFF), 2, 0x3FFFFFFF, 3.0f },
		{ PT_DUST, -2.9f, float(0x3FFFFFFF), -2, 0x40000000, 0.0f },
		{ PT_DUST, std::numeric_limits<float>::quiet_NaN(), 1e20f, 0, std::numeric_limits<int32_t>::max(), 0.0f },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.t);
		Particle carrier = {};
		carrier.ctype = c.t | 0x200;
		carrier.temp = 600.0f;
		carrier.tmp2 = 40;
		carrier.pavg0 = c.pavg0;
		carrier.pavg1 = c.pavg1;
		Particle destination = {};
		destination.vx = 3.0f;
		destination.tmp2 = 8;
		destination.flags = 5;
		destination.dcolour = 0xFF00FF00;
		destination.x = 10.0f;
		Element_PIPE::unpackStored(sim.get(), carrier, destination, false);
		EXPECT_EQ(carrier.ctype, 0);
		EXPECT_EQ(destination.type, c.t);
		EXPECT_EQ(destination.temp, 600.0f);
		EXPECT_EQ(destination.life, 40);
		EXPECT_EQ(destination.tmp, c.tmp);
		EXPECT_EQ(destination.ctype, c.ctype);
		EXPECT_EQ(destination.vx, c.vx);
		EXPECT_EQ(destination.tmp2, 0);
		EXPECT_EQ(destination.flags, 0u);
		EXPECT_EQ(destination.dcolour, 0u);
		EXPECT_EQ(destination.x, 10.0f);
	}
	Particle storage = {};
	storage.tmp = PT_DUST;
	Particle destination = {};
	Element_PIPE::unpackStored(sim.get(), storage, destination, true);
	EXPECT_EQ(destination.type, PT_DUST);
	EXPECT_EQ(storage.tmp, 0);
}

class PowerFlood : public Pipe
{
protected:
	// A 10 x 3 block of powered pipes with its top left corner at (X, Y).
	void SetUp() override
	{
		for (int x = X; x < X + 10; x++)
		{
			for (int y = Y; y < Y + 3; y++)
			{
				PlacePipe(x, y, COLOUR_1, 0, PT_PPIP);
			}
		}
		PlacePipe(X + 20, Y, COLOUR_1, 0, PT_PPIP);
	}

	int MarkedPipes(uint32_t mark) const
	{
		int count = 0;
		for (int i = 0; i <= sim->lastParticleIndex; i++)
		{
			count += sim->parts[i].type == PT_PPIP && (Tmp(i) & mark);
		}
		return count;
	}
};

TEST_F(PowerFlood, MarksTheConnectedRegionWithTheSignalsMarkWithoutAllocating)
{
	struct Case
	{
		int signal;
		uint32_t mark;
	} cases[] = { { PT_PSCN, 0x80000000 }, { PT_NSCN, 0x40000000 }, { PT_INST, 0x20000000 } };
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.signal);
		sim->powerStateChanged = 0;
		test::HeapAllocationCounter allocations;
		Element_PPIP::floodPowerState(sim.get(), X + 9, Y + 2, c.signal);
		EXPECT_EQ(allocations.Count(), 0);
		EXPECT_EQ(MarkedPipes(c.mark), 30);
		EXPECT_EQ(sim->powerStateChanged, 1);
	}
}

// Spans that differ from row to row, rows reached again from both sides, and pipe one row apart that stays out.
TEST_F(PowerFlood, MarksWindingAndCombShapedRegionsWhole)
{
	constexpr int LENGTH = 61;
	for (int bar = 0; bar < 4; bar++)
	{
		for (int x = X; x < X + LENGTH; x++)
		{
			PlacePipe(x, Y + 10 + 2 * bar, COLOUR_1, 0, PT_PPIP);
		}
		if (bar < 3)
		{
			PlacePipe(bar % 2 ? X : X + LENGTH - 1, Y + 11 + 2 * bar, COLOUR_1, 0, PT_PPIP);
		}
	}
	for (int x = X; x < X + LENGTH; x++)
	{
		PlacePipe(x, Y + 18, COLOUR_1, 0, PT_PPIP);
	}
	constexpr int SPINE = 41;
	for (int x = X + 100; x < X + 100 + SPINE; x++)
	{
		PlacePipe(x, Y + 30, COLOUR_1, 0, PT_PPIP);
		for (int y = Y + 31; x % 4 == 0 && y <= Y + 35; y++)
		{
			PlacePipe(x, y, COLOUR_1, 0, PT_PPIP);
		}
	}
	Element_PPIP::floodPowerState(sim.get(), X + 30, Y + 14, PT_PSCN);
	Element_PPIP::floodPowerState(sim.get(), X + 100, Y + 35, PT_NSCN);
	EXPECT_EQ(MarkedPipes(0x80000000), 4 * LENGTH + 3);
	EXPECT_EQ(MarkedPipes(0x40000000), SPINE + 11 * 5);
	EXPECT_EQ(MarkedPipes(0x20000000), 0);
}

TEST_F(PowerFlood, IgnoresOtherSignalsOtherPixelsAndMarkedRegions)
{
	auto other = test::MakeSimulation();
	Element_PPIP::floodPowerState(sim.get(), X, Y, PT_METL);
	Element_PPIP::floodPowerState(sim.get(), X - 1, Y, PT_PSCN);
	EXPECT_EQ(MarkedPipes(0xE0000000), 0);
	EXPECT_EQ(sim->powerStateChanged, 0);

	Element_PPIP::floodPowerState(sim.get(), X, Y, PT_PSCN);
	sim->powerStateChanged = 0;
	Element_PPIP::floodPowerState(sim.get(), X + 5, Y + 1, PT_PSCN);
	EXPECT_EQ(sim->powerStateChanged, 0) << "an already marked pixel stops the flood at once";
	EXPECT_EQ(other->powerStateChanged, 0);
}

TEST_F(PowerFlood, PauseAndResumeInOneFrameLeaveTheRegionRunning)
{
	Element_PPIP::floodPowerState(sim.get(), X, Y, PT_NSCN);
	Element_PPIP::floodPowerState(sim.get(), X, Y, PT_PSCN);
	sim->BeginFrame();
	EXPECT_EQ(sim->powerStateChanged, 0);
	int i = PmapIndex(sim->pmap[Y + 1][X + 4]);
	EXPECT_EQ(Tmp(i), COLOUR_1 | 0x18000000);
	support::RunUpdate(*sim, i);
	EXPECT_EQ(Tmp(i) & (PAUSED | 0x1C000000), 0u);
}
}

namespace
{
// Running pipes of both kinds, wide and one pixel wide, with portals, a storage and loose sand about them, from a
// seed: the rules' draws, passes, empty-load passes, skip marks, emissions, intakes and portal stores over many
// frames end in the particles and portal store recorded from the plainly written rules. A speed change that alters
// either has altered what the pipes do.
constexpr int32_t FIELD_SEED = 4321;
constexpr int FIELD_FRAMES = 120;
constexpr uint64_t RECORDED_FIELD = 0x836153d595b71dd9ull;

uint64_t HashBytes(const void* data, size_t size, uint64_t hash = 0xCBF29CE484222325ull)
{
	const auto* bytes = static_cast<const unsigned char*>(data);
	for (size_t n = 0; n < size; n++)
	{
		hash = (hash ^ bytes[n]) * 0x100000001B3ull;
	}
	return hash;
}

int AddPipe(Simulation& sim, int t, int x, int y, uint32_t tmp)
{
	int i = sim.CreatePart(-1, x, y, t);
	sim.parts[i].life = 0;
	sim.parts[i].tmp = int32_t(tmp);
	return i;
}

void LoadPipe(Simulation& sim, int i, int serial)
{
	static constexpr int LOADS[] = { PT_DUST, PT_WATR, PT_PHOT, PT_GAS, PT_SAND };
	Particle& pipe = sim.parts[i];
	pipe.ctype = LOADS[serial % 5];
	pipe.temp = 280.0f + float(serial % 37);
	pipe.tmp2 = serial % 11;
	pipe.pavg0 = float(serial % 3);
	pipe.pavg1 = pipe.ctype == PT_PHOT ? float(0x3FFFFFFF) : 0.0f;
}

void BuildPipeField(Simulation& sim)
{
	RandomGenerator::Instance().Seed(FIELD_SEED);
	int serial = 0;
	// A wide block flowing rightwards, PIPE above and PPIP below a row left open, into two portals.
	for (int y = 40; y <= 60; y++)
	{
		for (int x = 40; x <= 99 && y != 50; x++)
		{
			int i = AddPipe(sim, y < 50 ? PT_PIPE : PT_PPIP, x, y, uint32_t(1 + x % 3) << 18);
			if (serial++ % 3 == 0)
			{
				LoadPipe(sim, i, serial);
			}
		}
	}
	sim.parts[sim.CreatePart(-1, 100, 45, PT_PRTI)].tmp = 3;
	sim.parts[sim.CreatePart(-1, 100, 55, PT_PRTI)].tmp = 7;
	// A wide block flowing downwards onto the open floor below it, with a storage at its side and sand above.
	for (int y = 120; y <= 139; y++)
	{
		for (int x = 200; x <= 229; x++)
		{
			int i = AddPipe(sim, PT_PIPE, x, y, uint32_t(1 + y % 3) << 18);
			if (serial++ % 2 == 0)
			{
				LoadPipe(sim, i, serial);
			}
		}
	}
	Particle& storage = sim.parts[sim.CreatePart(-1, 230, 125, PT_STOR)];
	storage.tmp = PT_WATR;
	storage.tmp2 = 4;
	for (int x = 205; x <= 224; x++)
	{
		sim.CreatePart(-1, x, 110, PT_SAND);
	}
	// A one-pixel run leftwards whose particles carry output directions, ending on an empty pixel.
	for (int x = 300; x <= 330; x++)
	{
		constexpr uint32_t LEFTWARDS = 0x200 | (6u << 10) | 0x100;
		int i = AddPipe(sim, PT_PIPE, x, 200, (uint32_t(1 + (330 - x) % 3) << 18) | (x < 330 ? LEFTWARDS : 0x100));
		if (x % 2)
		{
			LoadPipe(sim, i, serial++);
		}
	}
}

TEST(PipeField, RunsToTheRecordedParticlesAndPortalStore)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	BuildPipeField(*sim);
	uint64_t start = HashBytes(sim->parts.get(), sizeof(Particle) * MAX_PARTICLES);
	for (int frame = 0; frame < FIELD_FRAMES; frame++)
	{
		sim->BeginFrame();
		sim->UpdateParticles(0, MAX_PARTICLES);
		sim->EndFrame();
	}
	const Particle* slots = &sim->portalParticles[0][0][0];
	int stored = 0;
	for (int n = 0; n < CHANNELS * PORTAL_DIRECTIONS * PORTAL_SLOTS; n++)
	{
		stored += slots[n].type != 0;
	}
	EXPECT_GT(stored, 0) << "loads reached the portals";
	EXPECT_GT(sim->elementCount[PT_DUST], 0) << "loads left the pipes";
	uint64_t hash = HashBytes(sim->parts.get(), sizeof(Particle) * MAX_PARTICLES);
	ASSERT_NE(hash, start);
	hash = HashBytes(slots, sizeof(Particle) * CHANNELS * PORTAL_DIRECTIONS * PORTAL_SLOTS, hash);
	EXPECT_EQ(hash, RECORDED_FIELD) << std::hex << "got " << hash;
}

// The particles and the portal store after the field's frames, from the field as built, with the pressure raised
// in the cells of part of the rightward block, which breaks the pipes there into BRMT.
uint64_t RunPressedField(Simulation& sim)
{
	BuildPipeField(sim);
	for (int cy = 42 / CELL; cy <= 47 / CELL; cy++)
	{
		for (int cx = 60 / CELL; cx <= 71 / CELL; cx++)
		{
			sim.pressureMap[cy][cx] = 30.0f;
		}
	}
	for (int frame = 0; frame < FIELD_FRAMES; frame++)
	{
		sim.BeginFrame();
		sim.UpdateParticles(0, MAX_PARTICLES);
		sim.EndFrame();
	}
	EXPECT_GT(sim.elementCount[PT_BRMT], 0) << "the pressure broke pipes";
	uint64_t hash = HashBytes(sim.parts.get(), sizeof(Particle) * MAX_PARTICLES);
	return HashBytes(&sim.portalParticles[0][0][0], sizeof(Particle) * CHANNELS * PORTAL_DIRECTIONS * PORTAL_SLOTS,
		hash);
}

int NoScript(Simulation*, int, int, int, int, int, Particle*)
{
	return 0;
}

// The particle loop runs a pipe's pressure test and update on a way of its own. A script update on an element
// that is nowhere in the field sends every particle the general way, which must end the same.
TEST(PipeField, RunsAsTheParticleLoopsGeneralWayRunsIt)
{
	std::unique_ptr<Simulation> own = test::MakeSimulation();
	uint64_t ownHash = RunPressedField(*own);
	ElementScripts::update = &NoScript;
	ElementScripts::updateModes[PT_DMND] = SCRIPT_UPDATE_AFTER;
	std::unique_ptr<Simulation> general = test::MakeSimulation();
	uint64_t generalHash = RunPressedField(*general);
	ElementScripts::updateModes[PT_DMND] = SCRIPT_UPDATE_NONE;
	ElementScripts::update = nullptr;
	EXPECT_EQ(ownHash, generalHash);
}
}

namespace
{
constexpr uint32_t PENDING_PAUSE = 0x8000000;
constexpr uint32_t PENDING_REVERSE = 0x4000000;
constexpr int STATES = 11;

// Pipe particle i in one of the states the loop's quick part of the update tells apart: loaded or not, with the
// skip mark, a load whose element is gone (as well as one with high bits beside it), triggers pending, paused,
// not yet running, at its generation scan and the lives round it, and set going.
void SetPipeState(Simulation& sim, int i, int serial)
{
	Particle& pipe = sim.parts[i];
	switch (serial % STATES)
	{
	case 0:
		LoadPipe(sim, i, serial);
		break;
	case 1:
		pipe.flags |= SKIP_MARK;
		break;
	case 2:
		LoadPipe(sim, i, serial);
		pipe.flags |= SKIP_MARK;
		break;
	case 3:
		pipe.ctype = PT_SALT;
		break;
	case 4:
		pipe.ctype = PT_DUST | 0x4000;
		break;
	case 5:
		pipe.tmp = int32_t(uint32_t(pipe.tmp) | (serial % 2 ? PENDING_PAUSE : PENDING_REVERSE));
		break;
	case 6:
		pipe.tmp = int32_t(uint32_t(pipe.tmp) | PAUSED);
		break;
	case 7:
		pipe.tmp = int32_t(uint32_t(pipe.tmp) & ~COLOUR_3);
		pipe.life = serial % 12;
		break;
	case 8:
		pipe.life = 2 + serial % 3;
		break;
	case 9:
		LoadPipe(sim, i, serial);
		pipe.vx = 0.5f;
		break;
	default:
		pipe.vy = -0.0f;
		break;
	}
}

// A block of pipes and powered pipes in all those states, with loose sand beside it and room round it, after the
// field's frames; salt, one of the loads, is switched off.
uint64_t RunPipesInEveryState(Simulation& sim)
{
	RandomGenerator::Instance().Seed(FIELD_SEED);
	sim.elements[PT_SALT].Enabled = 0;
	int serial = 0;
	for (int y = 60; y <= 80; y++)
	{
		for (int x = 60; x <= 130; x++)
		{
			int i = AddPipe(sim, (x / 7 + y) % 4 ? PT_PIPE : PT_PPIP, x, y, uint32_t(1 + x % 3) << 18);
			SetPipeState(sim, i, serial++);
		}
	}
	for (int x = 62; x <= 128; x += 3)
	{
		sim.CreatePart(-1, x, 82, PT_SAND);
	}
	for (int frame = 0; frame < FIELD_FRAMES; frame++)
	{
		sim.BeginFrame();
		sim.UpdateParticles(0, MAX_PARTICLES);
		sim.EndFrame();
	}
	uint64_t hash = HashBytes(sim.parts.get(), sizeof(Particle) * MAX_PARTICLES);
	return HashBytes(&sim.portalParticles[0][0][0], sizeof(Particle) * CHANNELS * PORTAL_DIRECTIONS * PORTAL_SLOTS,
		hash);
}

// The particle loop takes the quick part of a running pipe's update in itself and calls the rest only where a load
// moves or another element lies beside it; the general way calls the update whole. Both must end alike.
TEST(PipeField, PipesInEveryStateRunAsTheGeneralWayRunsThem)
{
	std::unique_ptr<Simulation> own = test::MakeSimulation();
	uint64_t ownHash = RunPipesInEveryState(*own);
	EXPECT_GT(own->elementCount[PT_SAND] + own->elementCount[PT_DUST], 0);
	ElementScripts::update = &NoScript;
	ElementScripts::updateModes[PT_DMND] = SCRIPT_UPDATE_AFTER;
	std::unique_ptr<Simulation> general = test::MakeSimulation();
	uint64_t generalHash = RunPipesInEveryState(*general);
	ElementScripts::updateModes[PT_DMND] = SCRIPT_UPDATE_NONE;
	ElementScripts::update = nullptr;
	EXPECT_EQ(ownHash, generalHash);
}
}

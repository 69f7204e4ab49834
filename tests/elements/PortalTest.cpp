// Tests of the portal pair: PRTI's channels, what it takes in and how, its dots; PRTO's release, its sparks
// and the figure records it hands back.
#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/PRTI.h"
#include "simulation/elements/PRTO.h"
#include "simulation/elements/SOAP.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;
// The channel of a portal left at its default temperature of 295.15.
constexpr int DEFAULT_CHANNEL = 3;

TEST(PortalRecords, MatchTheDefinitionBlocks)
{
	support::ExpectRecords({
		{ PT_PRTI, &Element::Element_PRTI, "DEFAULT_PT_PRTI", "PRTI",
			"Portal IN. Particles go in here. Also has temperature dependent channels. (same as WIFI)", 0xEB5917,
			SC_SPECIAL, 1, 1, TYPE_SOLID, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -0.005f, 0, 0, 0, 0, 0,
			0x3FFFFFFF, 100, 0, IPL, NT, IPH, NT, ITL, NT, ITH, NT, &Element_PRTI::update, &Element_PRTI::graphics,
			nullptr, 295.15f, 0, 0 },
		{ PT_PRTO, &Element::Element_PRTO, "DEFAULT_PT_PRTO", "PRTO",
			"Portal OUT. Particles come out here. Also has temperature dependent channels. (same as WIFI)", 0x0020EB,
			SC_SPECIAL, 1, 1, TYPE_SOLID, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.005f, 0, 0, 0, 0, 0,
			0x3FFFFFFF, 100, 0, IPL, NT, IPH, NT, ITL, NT, ITH, NT, &Element_PRTO::update, &Element_PRTO::graphics,
			nullptr, 295.15f, 0, 0 },
	});
}

class Portal : public testing::Test
{
protected:
	void SetUp() override
	{
		// The figures are plain powders here, so creating one leaves the player and fighter
		// records alone and a test sees only what the portal does to them.
		test::DefineElement(*sim, PT_STKM, TYPE_PART, 50);
		test::DefineElement(*sim, PT_FIGH, TYPE_PART, 50);
		test::DefineElement(*sim, PT_FRME, TYPE_SOLID, 100);
	}

	// Diamond on every empty pixel around (x, y) except the listed side, so that only it can exchange.
	void WallIn(int x, int y, int openSide = -1)
	{
		for (int d = 0; d < PORTAL_DIRECTIONS; d++)
		{
			int nx = x + sim->portalDirectionX[d];
			int ny = y + sim->portalDirectionY[d];
			// Occupied pixels are skipped, so whatever a test placed before the call stays. The
			// default openSide of -1 matches no direction and closes all of them.
			if (d != openSide && !sim->pmap[ny][nx])
			{
				support::Place(*sim, PT_DMND, nx, ny);
			}
		}
	}

	// A particle of element t at (x, y) entered in its map, whatever else lies there or whatever its
	// creation would refuse.
	int Put(int t, int x, int y)
	{
		// Created in a far corner and then moved by hand, so the creation does not meet what lies
		// on the target pixel. The coordinates and the map entry must change together.
		int i = support::Place(*sim, t, XRES - 10, YRES - 10);
		// Energy particles are entered in the photon map, so one can share a pixel with a solid in
		// pmap.
		auto& map = (sim->elements[t].Properties & TYPE_ENERGY) ? sim->photons : sim->pmap;
		// Without this the corner would still point to the particle after the move.
		map[YRES - 10][XRES - 10] = 0;
		sim->parts[i].x = float(x);
		sim->parts[i].y = float(y);
		map[y][x] = PmapEntry(i, t);
		return i;
	}

	// Directions run round the portal from the upper left: 0 is (-1, -1), 1 is (0, -1), 2 is (1,
	// -1), 3 is (1, 0), 4 is (1, 1), 5 is (0, 1), 6 is (-1, 1) and 7 is (-1, 0). The opposite side
	// is 4 further on, modulo 8.
	Particle& Slot(int channel, int direction, int slot)
	{
		return sim->portalParticles[channel][direction][slot];
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

struct ChannelCase
{
	float temperature;
	int channel;
};

TEST_F(Portal, ChannelsFollowTheTemperatureInSinglePrecision)
{
	// The values fit one channel per 100 degrees from 73.15, plus one, cut to a whole number and
	// held within 0 to 100: 295.15 gives 2.22 + 1, so 3. In exact arithmetic 173.15 would give 2;
	// in single precision it falls just short and gives 1.
	const ChannelCase cases[] = {
		{ 0.0f, 0 }, { 173.15f, 1 }, { 173.16f, 2 }, { 273.15f, 3 }, { 295.15f, 3 }, { 373.15f, 4 }, { 9999.0f, 100 },
		{ 20000.0f, 100 }, { -500.0f, 0 },
	};
	for (int t : { PT_PRTI, PT_PRTO })
	{
		int i = support::Place(*sim, t, X, Y);
		for (const ChannelCase& c : cases)
		{
			SCOPED_TRACE(c.temperature);
			sim->parts[i].temp = c.temperature;
			support::RunUpdate(*sim, i);
			EXPECT_EQ(sim->parts[i].tmp, c.channel);
		}
		sim->KillPart(i);
	}
}

TEST_F(Portal, EntranceStoresANeighbourWholeUnderItsSide)
{
	int portal = support::Place(*sim, PT_PRTI, X, Y);
	int sand = support::Place(*sim, PT_SAND, X - 1, Y - 1);
	sim->parts[sand].vx = 1.5f;
	sim->parts[sand].vy = -0.25f;
	sim->parts[sand].temp = 400.0f;
	sim->parts[sand].tmp = 7;
	Particle before = sim->parts[sand];
	support::RunUpdate(*sim, portal);
	EXPECT_EQ(sim->pmap[Y - 1][X - 1], 0u);
	EXPECT_EQ(sim->parts[sand].type, 0);
	const Particle& stored = Slot(DEFAULT_CHANNEL, 0, 0);
	EXPECT_EQ(stored.type, PT_SAND);
	EXPECT_EQ(stored.x, before.x);
	EXPECT_EQ(stored.y, before.y);
	EXPECT_EQ(stored.vx, 1.5f);
	EXPECT_EQ(stored.vy, -0.25f);
	EXPECT_EQ(stored.temp, 400.0f);
	EXPECT_EQ(stored.tmp, 7);
}

TEST_F(Portal, ASparkLeavesItsConductorAndTheStoreKeepsTheSpark)
{
	struct Case
	{
		const char* name;
		int ctype;
		int left;
	};
	// The ctype decides what stays on the pixel: metal exists and is left in place, while 0 and
	// 600 name no element to leave, so the pixel empties. The stored spark keeps its ctype in all
	// three rows.
	const Case cases[] = {
		{ "a sparked conductor stays unsparked", PT_METL, PT_METL },
		{ "a spark of nothing is removed", 0, 0 },
		{ "a spark of no element is removed", 600, 0 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		int portal = support::Place(*sim, PT_PRTI, X, Y);
		int spark = Put(PT_METL, X + 1, Y);
		sim->parts[spark].type = PT_SPRK;
		sim->parts[spark].ctype = c.ctype;
		sim->pmap[Y][X + 1] = PmapEntry(spark, PT_SPRK);
		sim->parts[spark].life = 4;
		support::RunUpdate(*sim, portal);
		EXPECT_EQ(support::TypeAt(*sim, X + 1, Y), c.left);
		EXPECT_EQ(Slot(DEFAULT_CHANNEL, 3, 0).type, PT_SPRK);
		EXPECT_EQ(Slot(DEFAULT_CHANNEL, 3, 0).ctype, c.ctype);
		EXPECT_EQ(support::CountOf(*sim, PT_SPRK), 0);
		sim->ClearSim();
	}
}

TEST_F(Portal, PhotonsAreTakenInAlsoUnderSolidsButFiguresStay)
{
	int portal = support::Place(*sim, PT_PRTI, X, Y);
	// The diamond fills this pixel in pmap, so the photon can be found only by a separate look
	// into the photon map.
	support::Place(*sim, PT_DMND, X, Y - 1);
	Put(PT_PHOT, X, Y - 1);
	Put(PT_STKM, X + 1, Y - 1);
	Put(PT_FIGH, X + 1, Y + 1);
	support::RunUpdate(*sim, portal);
	EXPECT_EQ(Slot(DEFAULT_CHANNEL, 1, 0).type, PT_PHOT);
	EXPECT_EQ(sim->photons[Y - 1][X], 0u);
	EXPECT_EQ(support::TypeAt(*sim, X, Y - 1), PT_DMND);
	EXPECT_EQ(support::TypeAt(*sim, X + 1, Y - 1), PT_STKM);
	EXPECT_EQ(support::TypeAt(*sim, X + 1, Y + 1), PT_FIGH);
	EXPECT_EQ(Slot(DEFAULT_CHANNEL, 2, 0).type, 0);
	EXPECT_EQ(Slot(DEFAULT_CHANNEL, 4, 0).type, 0);
}

TEST_F(Portal, AStorageGivesItsParticleAndStays)
{
	int portal = support::Place(*sim, PT_PRTI, X, Y);
	int storage = support::Place(*sim, PT_STOR, X, Y + 1);
	Particle& stor = sim->parts[storage];
	// The storage keeps its particle spread over its own fields: tmp is the element, tmp2 comes
	// back as life, pavg0 as tmp and pavg1 as ctype. Its tmp is 0 once the particle has been
	// handed over.
	stor.tmp = PT_WATR;
	stor.temp = 280.0f;
	stor.tmp2 = 12;
	stor.pavg0 = 3.0f;
	stor.pavg1 = 4.0f;
	int disabled = support::Place(*sim, PT_STOR, X - 1, Y + 1);
	sim->parts[disabled].tmp = PT_METL;
	support::RunUpdate(*sim, portal);
	const Particle& stored = Slot(DEFAULT_CHANNEL, 5, 0);
	EXPECT_EQ(stored.type, PT_WATR);
	EXPECT_EQ(stored.temp, 280.0f);
	EXPECT_EQ(stored.life, 12);
	EXPECT_EQ(stored.tmp, 3);
	EXPECT_EQ(stored.ctype, 4);
	EXPECT_EQ(stored.vx, 0.0f);
	EXPECT_EQ(stor.tmp, 0);
	EXPECT_EQ(support::TypeAt(*sim, X, Y + 1), PT_STOR);
	EXPECT_EQ(Slot(DEFAULT_CHANNEL, 6, 0).type, 0) << "a solid held element is not stored";
	EXPECT_EQ(sim->parts[disabled].tmp, PT_METL);
}

TEST_F(Portal, AFullSideLeavesTheNeighbourOutsideButUnlinksSoap)
{
	int portal = support::Place(*sim, PT_PRTI, X, Y);
	for (Particle& slot : sim->portalParticles[DEFAULT_CHANNEL][7])
	{
		// A slot counts as taken once its type is not 0, so the other fields can stay as they are.
		slot.type = PT_DUST;
	}
	int soap = support::Place(*sim, PT_SOAP, X - 1, Y);
	int next = support::Place(*sim, PT_SOAP, X - 20, Y);
	// The link is recorded at both ends: tmp holds the index of the next piece and tmp2 that of
	// the previous one, with a flag for each in ctype.
	sim->parts[soap].ctype = 1 | Element_SOAP::LINKS_NEXT;
	sim->parts[soap].tmp = next;
	sim->parts[next].ctype = 1 | Element_SOAP::LINKS_PREVIOUS;
	sim->parts[next].tmp2 = soap;
	support::RunUpdate(*sim, portal);
	EXPECT_EQ(support::TypeAt(*sim, X - 1, Y), PT_SOAP);
	EXPECT_EQ(sim->parts[soap].ctype, 0);
	EXPECT_EQ(sim->parts[next].ctype, 1);
}

TEST_F(Portal, EntranceDotsFallTurnAndRestartWhileBusy)
{
	int portal = support::Place(*sim, PT_PRTI, X, Y);
	WallIn(X, Y);
	sim->parts[portal].life = 5;
	sim->parts[portal].ctype = 6;
	support::RunUpdate(*sim, portal);
	EXPECT_EQ(sim->parts[portal].life, 0) << "walled in by solids it is idle";
	EXPECT_EQ(sim->parts[portal].ctype, 0);

	sim->KillPart(PmapIndex(sim->pmap[Y][X - 1]));
	// A dot comes 12 nearer and turns by 2, modulo 255: 200 becomes 188 and angle 254 becomes 1.
	// The dot at 13 survives at 1; the one at 1 would go below 0 and starts again.
	const int distances[4] = { 200, 100, 13, 1 };
	const int angles[4] = { 10, 254, 5, 7 };
	uint32_t life = 0;
	uint32_t ctype = 0;
	Simulation::PackByteQuads(&life, &ctype, distances, angles);
	sim->parts[portal].life = int32_t(life);
	sim->parts[portal].ctype = int32_t(ctype);
	RandomGenerator replay = support::SeedInstance(77);
	support::RunUpdate(*sim, portal);
	// The update draws the distance before the angle, and only for the dot that starts again.
	int restartDistance = replay.Between(128, 255);
	int restartAngle = replay.Between(0, 254);
	const int expectedDistances[4] = { 188, 88, 1, restartDistance };
	const int expectedAngles[4] = { 12, 1, 7, restartAngle };
	Simulation::PackByteQuads(&life, &ctype, expectedDistances, expectedAngles);
	EXPECT_EQ(uint32_t(sim->parts[portal].life), life);
	EXPECT_EQ(uint32_t(sim->parts[portal].ctype), ctype);
}

TEST_F(Portal, ExitGivesAStoredParticleOutOnTheFarSide)
{
	int portal = support::Place(*sim, PT_PRTO, X, Y);
	WallIn(X, Y, 0);
	// The open side 0 is fed from the side opposite it, 4, and that side's neighbours 3 and 5. tmp
	// serves as a label that tells which of the three came out.
	for (int d : { 3, 4, 5 })
	{
		Particle& stored = Slot(DEFAULT_CHANNEL, d, 0);
		stored.type = PT_SAND;
		stored.temp = 350.0f;
		stored.tmp = d;
		stored.vx = d == 4 ? 2.0f : 0.0f;
	}
	support::RunUpdate(*sim, portal);
	uint32_t r = sim->pmap[Y - 1][X - 1];
	ASSERT_EQ(PmapType(r), PT_SAND);
	const Particle& out = sim->parts[PmapIndex(r)];
	EXPECT_EQ(out.temp, 350.0f);
	EXPECT_EQ(out.x, float(X - 1));
	EXPECT_EQ(out.y, float(Y - 1));
	EXPECT_EQ(out.vx, out.tmp == 4 ? 2.0f : 0.0f) << "stored velocity is kept unless it is zero";
	EXPECT_EQ(Slot(DEFAULT_CHANNEL, out.tmp, 0).type, 0);
	int left = 0;
	for (int d : { 3, 4, 5 })
	{
		left += Slot(DEFAULT_CHANNEL, d, 0).type == PT_SAND;
	}
	EXPECT_EQ(left, 2) << "one particle per free side and frame";
	EXPECT_NE(sim->parts[portal].life, 0);
}

TEST_F(Portal, AStoredSparkSparksTheConductorsAroundTheExit)
{
	int portal = support::Place(*sim, PT_PRTO, X, Y);
	support::Place(*sim, PT_METL, X + 1, Y);
	support::Place(*sim, PT_METL, X - 1, Y - 1);
	for (int d = 0; d < PORTAL_DIRECTIONS; d++)
	{
		// Every direction holds a spark, so an open side finds one whichever of its source
		// directions it tries.
		Slot(DEFAULT_CHANNEL, d, 0).type = PT_SPRK;
	}
	support::RunUpdate(*sim, portal);
	EXPECT_EQ(support::TypeAt(*sim, X + 1, Y), PT_SPRK);
	EXPECT_EQ(support::TypeAt(*sim, X - 1, Y - 1), PT_SPRK);
	EXPECT_EQ(sim->pmap[Y + 1][X], 0u) << "the free side itself stays empty";
}

TEST_F(Portal, AnExitWithNoFreeSideRestsAndReleasesNothing)
{
	int portal = support::Place(*sim, PT_PRTO, X, Y);
	WallIn(X, Y);
	sim->parts[portal].life = 9;
	sim->parts[portal].ctype = 9;
	Slot(DEFAULT_CHANNEL, 4, 0).type = PT_SAND;
	support::RunUpdate(*sim, portal);
	EXPECT_EQ(sim->parts[portal].life, 0);
	EXPECT_EQ(sim->parts[portal].ctype, 0);
	EXPECT_EQ(Slot(DEFAULT_CHANNEL, 4, 0).type, PT_SAND);
}

TEST_F(Portal, ExitSwirlGrowsOutwardsAndRestartsAtTheEdge)
{
	int portal = support::Place(*sim, PT_PRTO, X, Y);
	// A dot moves 16 outwards and turns by 1, modulo 255: 10 becomes 26 and angle 254 becomes 0.
	// 238 reaches 254 and stays; 240 would reach 256, more than a byte holds, and starts again at
	// 0.
	const int distances[4] = { 10, 238, 240, 254 };
	const int angles[4] = { 254, 3, 9, 9 };
	uint32_t life = 0;
	uint32_t ctype = 0;
	Simulation::PackByteQuads(&life, &ctype, distances, angles);
	sim->parts[portal].life = int32_t(life);
	sim->parts[portal].ctype = int32_t(ctype);
	RandomGenerator replay = support::SeedInstance(5);
	support::RunUpdate(*sim, portal);
	// All eight sides are free and nothing is stored, so each side makes PORTAL_SLOTS draws in
	// vain before the dots move. The copy must skip these to reach the two restart angles.
	for (int s = 0; s < PORTAL_DIRECTIONS; s++)
	{
		for (int k = 0; k < PORTAL_SLOTS; k++)
		{
			replay.Between(-1, 1);
		}
	}
	int thirdAngle = replay.Between(0, 254);
	int fourthAngle = replay.Between(0, 254);
	const int expectedDistances[4] = { 26, 254, 0, 0 };
	const int expectedAngles[4] = { 0, 4, thirdAngle, fourthAngle };
	Simulation::PackByteQuads(&life, &ctype, expectedDistances, expectedAngles);
	EXPECT_EQ(uint32_t(sim->parts[portal].life), life);
	EXPECT_EQ(uint32_t(sim->parts[portal].ctype), ctype);
}

struct FigureCase
{
	const char* name;
	int type;
	int tmp;
	bool free;
	// The count is a byte, so lowering it at 0 would wrap to 255; the last row guards against
	// that.
	uint8_t countBefore, countAfter;
	uint8_t ownPresentAfter;
};

TEST_F(Portal, ReleaseHandsFigureRecordsBack)
{
	const FigureCase cases[] = {
		{ "a fighter takes back its own record", PT_FIGH, 5, true, 1, 0, 1 },
		{ "a failed fighter keeps its count and record", PT_FIGH, 5, false, 1, 1, 1 },
		{ "a fighter number past the records touches none", PT_FIGH, 150, true, 1, 0, 1 },
		{ "the count never drops below zero", PT_FIGH, 5, true, 0, 0, 1 },
	};
	for (const FigureCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		sim->ClearSim();
		// The records are set after ClearSim so that clearing cannot change them. Record 0 starts
		// absent, so a write that lands there instead of at record 5 would show.
		sim->fighterCount = c.countBefore;
		sim->fighters[5].present = 1;
		sim->fighters[0].present = 0;
		if (!c.free)
		{
			support::Place(*sim, PT_DMND, X, Y);
		}
		Particle stored = {};
		stored.type = c.type;
		stored.tmp = c.tmp;
		stored.temp = 300.0f;
		int p = Element_PRTO::release(sim.get(), stored, X, Y);
		EXPECT_EQ(p >= 0, c.free);
		EXPECT_EQ(sim->fighterCount, c.countAfter);
		EXPECT_EQ(sim->fighters[5].present, c.ownPresentAfter);
		EXPECT_EQ(sim->fighters[0].present, 0);
	}

	sim->ClearSim();
	sim->player.present = 1;
	Particle figure = {};
	figure.type = PT_STKM;
	support::Place(*sim, PT_DMND, X, Y);
	EXPECT_EQ(Element_PRTO::release(sim.get(), figure, X, Y), -1);
	EXPECT_EQ(sim->player.present, 1) << "a failed creation gives the figure its record back";
	// The player's record is given up only with a successful creation: it is still 1 after the
	// blocked pixel and turns 0 after the free one at X + 5.
	EXPECT_GE(Element_PRTO::release(sim.get(), figure, X + 5, Y), 0);
	EXPECT_EQ(sim->player.present, 0) << "the stand-in figure's creation claims nothing";
}
}

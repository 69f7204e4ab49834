// Tests of single moves: MoveParticle's wrapping and border removal, the meetings of AttemptMove, the
// photons that glass and GLOW give off, and liquid levelling.
#include <cmath>

#include "MovementTestSupport.h"
#include "simulation/WallType.h"

using namespace movement_test;

namespace
{
// Checks whole moves through MoveParticle, where the result (1 moved, 0 stayed, -1 left the field)
// must agree with the particle's position and with the maps. The later suites go one level down:
// they call AttemptMove, which settles the meeting with the target pixel but leaves the mover's
// own coordinates to its caller, and then EmitGlassPhoton and EqualiseWater directly. They share
// the fixture's simulation, so most loops over cases clear it before they place anything. Where
// chance plays a part, the generator is seeded just before the call, so that the outcome can be
// foretold.
class MoveParticle : public MovementFixture
{
};

TEST_F(MoveParticle, LoopEdgesWrapAndOtherModesRemoveAtTheBorder)
{
	struct Case
	{
		int startX, startY;
		float nx, ny;
		// Used with loop edges only; with edge mode 0 the same move must remove the particle.
		float wrappedX, wrappedY;
	};
	// The field wraps with a period of 604 across and 376 down, so positions stay within 4..607
	// and 4..379: 2 + 604 = 606, 608 - 604 = 4, 380 - 376 = 4 and 3 + 376 = 379.
	const Case cases[] = {
		{5, 100, 2.0f, 100.0f, 606.0f, 100.0f},
		{606, 100, 608.0f, 100.0f, 4.0f, 100.0f},
		{100, 378, 100.0f, 380.0f, 100.0f, 4.0f},
		{100, 5, 100.0f, 3.0f, 100.0f, 379.0f},
	};
	for (const Case& c : cases)
	{
		for (int mode : {0, 2})
		{
			sim->ClearSim();
			sim->SetEdgeMode(mode);
			int i = Place(GRANULAR, c.startX, c.startY);
			int result = sim->MoveParticle(i, c.startX, c.startY, c.nx, c.ny);
			// Holds in both modes: whether the particle wraps or is removed, its old pixel must
			// not keep an entry that points to it.
			EXPECT_EQ(sim->pmap[c.startY][c.startX], 0u);
			if (mode == 2)
			{
				EXPECT_EQ(result, 1);
				EXPECT_EQ(sim->parts[i].x, c.wrappedX) << "to " << c.nx << ", " << c.ny;
				EXPECT_EQ(sim->parts[i].y, c.wrappedY) << "to " << c.nx << ", " << c.ny;
				EXPECT_EQ(sim->pmap[PixelY(i)][PixelX(i)], PmapEntry(i, GRANULAR));
			}
			else
			{
				EXPECT_EQ(result, -1) << "to " << c.nx << ", " << c.ny;
				EXPECT_EQ(sim->parts[i].type, 0);
			}
		}
	}
}

TEST_F(MoveParticle, MoveWithinTheOwnPixelLeavesTheMaps)
{
	int i = Place(GRANULAR, 100, 100);
	// A value that is not this particle's entry, so any write to the map during the move would
	// show. Both 100.3 and 99.8 round to pixel 100; cutting off the fraction would put 99.8 in row
	// 99 and make this a real move.
	sim->pmap[100][100] = 12345;
	EXPECT_EQ(sim->MoveParticle(i, 100, 100, 100.3f, 99.8f), 1);
	EXPECT_EQ(sim->parts[i].x, 100.3f);
	EXPECT_EQ(sim->parts[i].y, 99.8f);
	EXPECT_EQ(sim->pmap[100][100], 12345u);
}

// A killed index gives 0 and not -1, and the empty target must not receive an entry for it.
TEST_F(MoveParticle, FreeSlotDoesNotMove)
{
	int i = Place(GRANULAR, 100, 100);
	sim->KillPart(i);
	EXPECT_EQ(sim->MoveParticle(i, 100, 100, 101.0f, 100.0f), 0);
	EXPECT_EQ(sim->pmap[100][101], 0u);
}

// The three parts run on one field. The grain's swap starts from (100, 100) only because the
// blocked move before it left the grain there.
TEST_F(MoveParticle, BlockedSwappedAndSharedMoves)
{
	// Blocked: nothing changes.
	int grain = Place(GRANULAR, 100, 100);
	int wall = Place(BLOCKER, 101, 100);
	EXPECT_EQ(sim->MoveParticle(grain, 100, 100, 101.0f, 100.0f), 0);
	EXPECT_EQ(sim->parts[grain].x, 100.0f);
	EXPECT_EQ(sim->pmap[100][101], PmapEntry(wall, BLOCKER));

	// Swap: the lighter liquid takes the grain's old pixel.
	int liquid = Place(LIQUID, 99, 101);
	EXPECT_EQ(sim->MoveParticle(grain, 100, 100, 99.0f, 101.0f), 1);
	EXPECT_EQ(sim->parts[grain].x, 99.0f);
	EXPECT_EQ(sim->parts[grain].y, 101.0f);
	EXPECT_EQ(sim->parts[liquid].x, 100.0f);
	EXPECT_EQ(sim->parts[liquid].y, 100.0f);
	EXPECT_EQ(sim->pmap[100][100], PmapEntry(liquid, LIQUID));
	EXPECT_EQ(sim->pmap[101][99], PmapEntry(grain, GRANULAR));

	// Share: a photon enters glass, which stays; the photon goes into photons only.
	int glass = Place(PT_GLAS, 200, 101);
	int photon = Place(PT_PHOT, 200, 100);
	EXPECT_EQ(sim->MoveParticle(photon, 200, 100, 200.0f, 101.0f), 1);
	EXPECT_EQ(sim->photons[101][200], PmapEntry(photon, PT_PHOT));
	EXPECT_EQ(sim->photons[100][200], 0u);
	EXPECT_EQ(sim->pmap[101][200], PmapEntry(glass, PT_GLAS));
}

// ---------------------------------------------------------------------------------------------------------
// AttemptMove: the meetings of particular elements.

class AttemptMove : public MovementFixture
{
protected:
	// X and Y are both multiples of the cell size 4, so X..X + 3 share one cell and X + 4 is the
	// first column of the next. The tests of walls and pressure depend on this.
	static constexpr int X = 100;
	static constexpr int Y = 100;
};

// A result of 0 does not mean that the mover still exists: here it is taken in and its type
// becomes 0. A caller has to look at the type before it uses the particle again.
TEST_F(AttemptMove, OccupantsThatTakeTheMoverIn)
{
	struct Case
	{
		const char* name;
		int mover;
		int occupant;
		float occupantTemp;
		float moverTemp;
		int legacy;
		float expectedTemp;
	};
	// The black holes gain half of the mover's temperature, limited to 9999: 300 + 400 / 2 = 500,
	// while 9900 + 200 is cut to 9999. ANAR cools WHOL by half of its distance from 9999: 5000 -
	// (9999 - 1999) / 2 = 1000, and 1000 - 4999.5 is raised to 0. Legacy heat leaves the
	// occupant's temperature alone.
	const Case cases[] = {
		{"grain into VOID", GRANULAR, PT_VOID, 300.0f, 400.0f, 0, 300.0f},
		{"grain into PVOD", GRANULAR, PT_PVOD, 300.0f, 400.0f, 0, 300.0f},
		{"liquid into BHOL", LIQUID, PT_BHOL, 300.0f, 400.0f, 0, 500.0f},
		{"liquid into NBHL", LIQUID, PT_NBHL, 9900.0f, 400.0f, 0, 9999.0f},
		{"liquid into BHOL, legacy heat", LIQUID, PT_BHOL, 300.0f, 400.0f, 1, 300.0f},
		{"ANAR into WHOL", PT_ANAR, PT_WHOL, 5000.0f, 1999.0f, 0, 1000.0f},
		{"ANAR into WHOL, clamped", PT_ANAR, PT_WHOL, 1000.0f, 0.0f, 0, 0.0f},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		sim->legacyEnable = c.legacy;
		int o = Place(c.occupant, X + 1, Y);
		sim->parts[o].temp = c.occupantTemp;
		sim->parts[o].life = 10;
		int i = Place(c.mover, X, Y);
		sim->parts[i].temp = c.moverTemp;
		EXPECT_EQ(sim->AttemptMove(i, X, Y, X + 1, Y), 0) << c.name;
		EXPECT_EQ(sim->parts[i].type, 0) << c.name;
		EXPECT_EQ(sim->parts[o].temp, c.expectedTemp) << c.name;
	}
}

// Each electron adds 1 to DEUT's life until the limit, so starting at 5999 reaches it with the
// first and tests it with the second. The photon adds 20 to VIBR's tmp, 7 + 20 = 27.
TEST_F(AttemptMove, EnergyTakenInByDeuteriumAndVibranium)
{
	int deut = Place(PT_DEUT, X + 1, Y);
	sim->parts[deut].life = 5999;
	int electron = Place(PT_ELEC, X, Y);
	EXPECT_EQ(sim->AttemptMove(electron, X, Y, X + 1, Y), 0);
	EXPECT_EQ(sim->parts[electron].type, 0);
	EXPECT_EQ(sim->parts[deut].life, 6000);
	int another = Place(PT_ELEC, X, Y);
	EXPECT_EQ(sim->AttemptMove(another, X, Y, X + 1, Y), 0);
	EXPECT_EQ(sim->parts[deut].life, 6000) << "6000 is the limit";

	int vibr = Place(PT_VIBR, X + 1, Y + 5);
	sim->parts[vibr].tmp = 7;
	int photon = Place(PT_PHOT, X, Y + 5);
	EXPECT_EQ(sim->AttemptMove(photon, X, Y + 5, X + 1, Y + 5), 0);
	EXPECT_EQ(sim->parts[photon].type, 0);
	EXPECT_EQ(sim->parts[vibr].tmp, 27);
}

TEST_F(AttemptMove, MoversThatRefuseToSwap)
{
	// CNCT resting on CNCT does not move down, but may move sideways.
	Place(PT_CNCT, X, Y + 1);
	int cnct = Place(PT_CNCT, X, Y);
	// The target is diagonal and empty, and the CNCT that holds the mover back is the one straight
	// below its own pixel.
	EXPECT_EQ(sim->AttemptMove(cnct, X, Y, X + 1, Y + 1), 0);
	EXPECT_EQ(sim->AttemptMove(cnct, X, Y, X + 1, Y), 1);

	// The target is empty both times, so only the bomb's life decides: any swap is refused at 1
	// and allowed at 0.
	int bomb = Place(PT_GBMB, X, Y + 10);
	sim->parts[bomb].life = 1;
	EXPECT_EQ(sim->AttemptMove(bomb, X, Y + 10, X + 1, Y + 10), 0);
	sim->parts[bomb].life = 0;
	EXPECT_EQ(sim->AttemptMove(bomb, X, Y + 10, X + 1, Y + 10), 1);

	Place(NEUTRON_ABSORBER, X + 1, Y + 20);
	int neutron = Place(PT_NEUT, X, Y + 20);
	EXPECT_EQ(sim->AttemptMove(neutron, X, Y + 20, X + 1, Y + 20), 0);
	EXPECT_EQ(sim->parts[neutron].type, 0);
}

// The hole is the cell of x 100..103; a solid keeps the swap class inside it.
TEST_F(AttemptMove, ClosedEnergyHoleKeepsSwappingParticlesInside)
{
	// The cell's electricityMap entry is still 0, which is what makes the hole closed.
	sim->wallMap[Y / CELL][X / CELL] = WL_EHOLE;
	int grain = Place(GRANULAR, X + 3, Y);
	EXPECT_EQ(sim->AttemptMove(grain, X + 3, Y, X + 4, Y), 0) << "into an ordinary cell";
	int solid = Place(BLOCKER, X, Y + 1);
	EXPECT_EQ(sim->AttemptMove(solid, X, Y + 1, X + 1, Y + 1), 1) << "within the closed hole";
	// The start is X again although the call before gave 1, because AttemptMove does not move the
	// solid itself.
	EXPECT_EQ(sim->AttemptMove(solid, X, Y + 1, X + 4, Y + 1), 0) << "out of the closed hole";
	// Power opens the hole, so the very move that was refused to the grain above now succeeds.
	sim->electricityMap[Y / CELL][X / CELL] = 1;
	EXPECT_EQ(sim->AttemptMove(grain, X + 3, Y, X + 4, Y), 1) << "from a powered hole";
}

TEST_F(AttemptMove, NeutronPassesThroughPenetrableElements)
{
	int occupant = Place(NEUTRON_PENETRABLE, X + 1, Y);
	int neutron = Place(PT_NEUT, X, Y);
	EXPECT_EQ(sim->AttemptMove(neutron, X, Y, X + 1, Y), 1);
	EXPECT_EQ(sim->parts[occupant].x, float(X));
	EXPECT_EQ(sim->pmap[Y][X], PmapEntry(occupant, NEUTRON_PENETRABLE));
	// The target pixel ends up empty in pmap because the neutron is entered in photons; only the
	// occupant has changed its place here.
	EXPECT_EQ(sim->pmap[Y][X + 1], 0u);

	// A penetrable particle under the neutron is carried forward into the occupant's pixel.
	int carried = Place(NEUTRON_PENETRABLE, X, Y + 10);
	int ahead = Place(NEUTRON_PENETRABLE, X + 1, Y + 10);
	int second = Place(PT_NEUT, X, Y + 10);
	EXPECT_EQ(sim->AttemptMove(second, X, Y + 10, X + 1, Y + 10), 1);
	EXPECT_EQ(sim->pmap[Y + 10][X + 1], PmapEntry(carried, NEUTRON_PENETRABLE));
	EXPECT_EQ(sim->parts[carried].x, float(X + 1));
	EXPECT_EQ(sim->pmap[Y + 10][X], PmapEntry(ahead, NEUTRON_PENETRABLE));
	EXPECT_EQ(sim->parts[ahead].x, float(X));
}

TEST_F(AttemptMove, BlockedPhotonHeatsWhatItTouches)
{
	struct Case
	{
		const char* name;
		int occupant;
		int life;
		int legacy;
		float expectedOccupant;
		float expectedPhoton;
	};
	// The average is (300 + 500) / 2 = 400 and goes to both particles. COAL differs in that it
	// takes over the 500 while the photon loses nothing.
	const Case cases[] = {
		{"METL averages", PT_METL, 0, 0, 400.0f, 400.0f},
		{"METL in legacy mode", PT_METL, 0, 1, 300.0f, 500.0f},
		{"FILT keeps both", PT_FILT, 0, 0, 300.0f, 500.0f},
		{"closed HSWC keeps both", PT_HSWC, 0, 0, 300.0f, 500.0f},
		{"open HSWC averages", PT_HSWC, 10, 0, 400.0f, 400.0f},
		{"COAL takes the photon's", PT_COAL, 0, 0, 500.0f, 500.0f},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		sim->legacyEnable = c.legacy;
		int o = Place(c.occupant, X + 1, Y);
		sim->parts[o].temp = 300.0f;
		sim->parts[o].life = c.life;
		int photon = Place(PT_PHOT, X, Y);
		sim->parts[photon].temp = 500.0f;
		// FILT lets photons through; a script-like change of the matrix makes it block them here.
		sim->can_move[PT_PHOT][PT_FILT] = 0;
		EXPECT_EQ(sim->AttemptMove(photon, X, Y, X + 1, Y), 0) << c.name;
		EXPECT_EQ(sim->parts[o].temp, c.expectedOccupant) << c.name;
		EXPECT_EQ(sim->parts[photon].temp, c.expectedPhoton) << c.name;
	}
}

TEST_F(AttemptMove, BlockedNeutronsAndElectronsTeachClones)
{
	// The first attempt meets a clone whose ctype is still unset and writes the mover's type into
	// it. The second repeats the meeting with a ctype already chosen.
	for (int mover : {PT_NEUT, PT_ELEC})
	{
		sim->ClearSim();
		int clone = Place(PT_CLNE, X + 1, Y);
		int i = Place(mover, X, Y);
		EXPECT_EQ(sim->AttemptMove(i, X, Y, X + 1, Y), 0);
		EXPECT_EQ(sim->parts[clone].ctype, mover);
		sim->parts[clone].ctype = PT_WATR;
		EXPECT_EQ(sim->AttemptMove(i, X, Y, X + 1, Y), 0);
		EXPECT_EQ(sim->parts[clone].ctype, PT_WATR) << "a clone that knows its element keeps it";
	}
}

TEST_F(AttemptMove, FastParticleSawsWood)
{
	int wood = Place(PT_WOOD, X + 1, Y);
	// The speed is the length of the stored velocity, not the distance of the attempted move: (4,
	// 3) gives exactly 5, and (4.1, 3) gives about 5.08. The grain is refused in both cases, even
	// when the wood turns to sawdust.
	int grain = Place(GRANULAR, X, Y, 4.0f, 3.0f);
	EXPECT_EQ(sim->AttemptMove(grain, X, Y, X + 1, Y), 0);
	EXPECT_EQ(sim->parts[wood].type, PT_WOOD) << "speed 5 is not enough";
	sim->parts[grain].vx = 4.1f;
	EXPECT_EQ(sim->AttemptMove(grain, X, Y, X + 1, Y), 0);
	EXPECT_EQ(sim->parts[wood].type, PT_SAWD);
}

TEST_F(AttemptMove, EnergyBlockedByAPortalIsStored)
{
	struct Case
	{
		const char* name;
		int fromX, fromY;
		float portalTemp;
		int channel;
		int direction;
	};
	// The direction is that of the particle seen from the portal, in the portal direction table.
	const Case cases[] = {
		{"from the upper left at 373.15 K", X - 1, Y - 1, 373.15f, 4, 0},
		{"from the right at 10000 K", X + 1, Y, 10000.0f, 100, 3},
		{"from below at 0 K", X, Y + 1, 0.0f, 0, 5},
		{"from the left at 1073.15 K", X - 1, Y, 1073.15f, 11, 7},
	};
	// The channel follows from the portal's temperature, and a blocked photon may share its heat
	// with what it meets. Without conduction the portal stays at the temperature the case gives
	// it.
	sim->elements[PT_PRTI].HeatConduct = 0;
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int portal = Place(PT_PRTI, X, Y);
		sim->parts[portal].temp = c.portalTemp;
		int photon = Place(PT_PHOT, c.fromX, c.fromY);
		sim->parts[photon].ctype = 0x1234;
		sim->parts[photon].temp = c.portalTemp;
		EXPECT_EQ(sim->AttemptMove(photon, c.fromX, c.fromY, X, Y), 0) << c.name;
		EXPECT_EQ(sim->parts[portal].tmp, c.channel) << c.name;
		// ClearSim has emptied the portal slots, so the particle must land in the first one of its
		// channel and direction.
		const Particle& stored = sim->portalParticles[c.channel][c.direction][0];
		EXPECT_EQ(stored.type, PT_PHOT) << c.name;
		EXPECT_EQ(stored.ctype, 0x1234) << c.name;
		EXPECT_EQ(sim->parts[photon].type, 0) << c.name;
		EXPECT_EQ(sim->photons[c.fromY][c.fromX], PmapEntry(photon, PT_PHOT)) << "left for the map rebuild";
	}
}

TEST_F(AttemptMove, FullPortalSlotLeavesTheParticle)
{
	sim->elements[PT_PRTI].HeatConduct = 0;
	int portal = Place(PT_PRTI, X, Y);
	sim->parts[portal].temp = 373.15f;
	// Fills channel 4, direction 0, the place for a particle from the upper left at 373.15 K. A
	// type other than 0 is enough to mark a slot as taken.
	for (int slot = 0; slot < PORTAL_SLOTS; slot++)
	{
		sim->portalParticles[4][0][slot].type = PT_PHOT;
	}
	int photon = Place(PT_PHOT, X - 1, Y - 1);
	// The result is 0 whether or not the photon was stored, so only its type shows that it was not
	// lost.
	EXPECT_EQ(sim->AttemptMove(photon, X - 1, Y - 1, X, Y), 0);
	EXPECT_EQ(sim->parts[photon].type, PT_PHOT);
}

TEST_F(AttemptMove, SharingMoversChange)
{
	struct Case
	{
		const char* name;
		int mover;
		int occupant;
		int expectedType;
		int expectedCtype;
	};
	const Case cases[] = {
		{"ELEC into GLOW becomes PHOT with every wavelength", PT_ELEC, PT_GLOW, PT_PHOT, 0x3FFFFFFF},
		{"PHOT into BIZR becomes ELEC", PT_PHOT, PT_BIZR, PT_ELEC, 0},
		{"PROT into INVIS becomes NEUT", PT_PROT, PT_INVIS, PT_NEUT, 0x55},
		{"PHOT into INVIS at rest becomes NEUT", PT_PHOT, PT_INVIS, PT_NEUT, 0},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		Place(c.occupant, X + 1, Y);
		int i = Place(c.mover, X, Y);
		// A starting value that none of the changes would produce: an expected 0x55 shows that
		// ctype was kept, an expected 0 that it was cleared.
		sim->parts[i].ctype = 0x55;
		EXPECT_EQ(sim->AttemptMove(i, X, Y, X + 1, Y), 1) << c.name;
		EXPECT_EQ(sim->parts[i].type, c.expectedType) << c.name;
		EXPECT_EQ(sim->parts[i].ctype, c.expectedCtype) << c.name;
		// The entry is still at the starting pixel, since the mover has not moved yet, but its
		// type bits must already be those of the new element.
		EXPECT_EQ(sim->photons[Y][X], PmapEntry(i, c.expectedType)) << c.name;
	}
}

// The pressure is that of the INVIS pixel's cell (x 104..107), not of the photon's (x 100..103).
TEST_F(AttemptMove, PhotonCrossesInvisibleElementUnchangedUnderPressure)
{
	// X + 3 and X + 4 are neighbours on either side of a cell border, which lets the two cells
	// have different pressures.
	int invis = Place(PT_INVIS, X + 4, Y);
	sim->parts[invis].tmp = 10;
	sim->pressureMap[Y / CELL][(X + 4) / CELL] = -10.5f;
	int photon = Place(PT_PHOT, X + 3, Y);
	EXPECT_EQ(sim->AttemptMove(photon, X + 3, Y, X + 4, Y), 1);
	EXPECT_EQ(sim->parts[photon].type, PT_PHOT);
	sim->pressureMap[Y / CELL][(X + 4) / CELL] = -10.0f;
	// A decoy: if the photon's own cell were read, 50 would lie outside the limits and the photon
	// would pass unchanged.
	sim->pressureMap[Y / CELL][X / CELL] = 50.0f;
	EXPECT_EQ(sim->AttemptMove(photon, X + 3, Y, X + 4, Y), 1);
	EXPECT_EQ(sim->parts[photon].type, PT_NEUT) << "within -10..10 it turns into a neutron";
}

TEST_F(AttemptMove, FiltersChangeTheWavelengthsOfPhotonsAndBizr)
{
	for (int mover : {PT_PHOT, PT_BIZR})
	{
		sim->ClearSim();
		int filter = Place(PT_FILT, X + 1, Y);
		// Only the bits present in both survive: 0x3C AND 0xF0 = 0x30.
		sim->parts[filter].ctype = 0xF0;
		sim->parts[filter].tmp = 1;  // AND
		int i = Place(mover, X, Y);
		sim->parts[i].ctype = 0x3C;
		EXPECT_EQ(sim->AttemptMove(i, X, Y, X + 1, Y), 1);
		EXPECT_EQ(sim->parts[i].ctype, 0x30) << "mover " << mover;
	}
}

TEST_F(AttemptMove, PhotonTurnsHydrogenIntoProtonAndElectron)
{
	int hydrogen = Place(PT_H2, X + 1, Y);
	int photon = Place(PT_PHOT, X, Y);
	sim->parts[photon].ctype = 0xFF;
	EXPECT_EQ(sim->AttemptMove(photon, X, Y, X + 1, Y), 1);
	EXPECT_EQ(sim->parts[photon].type, PT_PROT);
	EXPECT_EQ(sim->parts[photon].ctype, 0);
	EXPECT_EQ(sim->parts[photon].tmp2, 1);
	// The hydrogen's slot is reused for the electron, so the index stays valid but names another
	// element.
	EXPECT_EQ(sim->parts[hydrogen].type, PT_ELEC);
	EXPECT_EQ(sim->parts[hydrogen].x, float(X)) << "the electron appears at the photon's pixel";

	int second = Place(PT_H2, X + 1, Y + 5);
	int marked = Place(PT_PHOT, X, Y + 5);
	// With tmp set the photon passes through hydrogen and both stay what they are, though the
	// result is still 1.
	sim->parts[marked].tmp = 1;
	EXPECT_EQ(sim->AttemptMove(marked, X, Y + 5, X + 1, Y + 5), 1);
	EXPECT_EQ(sim->parts[marked].type, PT_PHOT);
	EXPECT_EQ(sim->parts[second].type, PT_H2);
}

TEST_F(AttemptMove, PhotonEntersGravityPumpAsGraviton)
{
	int pump = Place(PT_GPMP, X + 1, Y);
	sim->parts[pump].temp = 373.15f;
	int photon = Place(PT_PHOT, X, Y);
	EXPECT_EQ(sim->AttemptMove(photon, X, Y, X + 1, Y), 1);
	EXPECT_EQ(sim->parts[photon].type, PT_GRVT);
	// The graviton's tmp is the pump's temperature in degrees Celsius: 373.15 - 273.15 = 100.
	EXPECT_EQ(sim->parts[photon].tmp, 100);
}

TEST_F(AttemptMove, ChargedC5BendsAndEmptyC5AbsorbsPhotons)
{
	int c5 = Place(PT_C5, X + 1, Y);
	int photon = Place(PT_PHOT, X, Y, 3.0f, 0.0f);
	// The fraction of the position is there to be stored: C5 keeps it in tmp2, apart from the
	// velocity in tmp.
	sim->parts[photon].x = 100.25f;
	sim->parts[photon].ctype = 0x3C0;
	// The result is 1 although the photon is absorbed during the call, so success does not promise
	// a living mover either.
	EXPECT_EQ(sim->AttemptMove(photon, X, Y, X + 1, Y), 1);
	EXPECT_EQ(sim->parts[photon].type, 0) << "absorbed";
	EXPECT_EQ(sim->parts[c5].life, 1);
	EXPECT_EQ(sim->parts[c5].ctype, 0x3C0);
	EXPECT_EQ(sim->parts[c5].tmp, 765) << "3 * 255 in the low half, 0 in the high half";
	EXPECT_EQ(sim->parts[c5].tmp2, 63) << "0.25 * 255 truncated";

	// The stored velocity (3, 0) plus the new photon's (0, 3) at the new photon's speed 3.
	int second = Place(PT_PHOT, X, Y + 1, 0.0f, 3.0f);
	sim->parts[second].ctype = 0x3C0;
	EXPECT_EQ(sim->AttemptMove(second, X, Y + 1, X + 1, Y), 1);
	// Undoes the packing, as 0.003921569 is 1 / 255: 765 / 255 = 3. It is computed in float, not
	// written as 3, because the comparisons below are exact.
	float stored = float(765) * 0.003921569f;
	float u = stored;
	float w = 3.0f;
	// Keeps the direction of the sum (3, 3) but brings its length back to 3: each component
	// becomes 3 * sqrt(9 / 18), about 2.12.
	float scale = std::sqrt(9.0f / (u * u + w * w));
	EXPECT_EQ(sim->parts[second].vx, u * scale);
	EXPECT_EQ(sim->parts[second].vy, w * scale);
	EXPECT_EQ(sim->parts[second].ctype, 0xF) << "the shared wavelengths, shifted down by 6";
	EXPECT_EQ(sim->parts[c5].life, 0);
	EXPECT_EQ(sim->parts[c5].ctype, 0);
}

TEST_F(AttemptMove, PhotonInBmtlPassesWhatBlocksIt)
{
	Place(PT_BMTL, X, Y);
	int metal = Place(PT_METL, X + 1, Y);
	int photon = Place(PT_PHOT, X, Y);
	// METL blocks a photon in the heat test above; the BMTL under the photon's own pixel is what
	// lets it through here.
	EXPECT_EQ(sim->AttemptMove(photon, X, Y, X + 1, Y), 1);
	EXPECT_EQ(sim->parts[metal].type, PT_METL);

	// Into BMTL from outside with chance 1 in 2; from inside BMTL always.
	sim->ClearSim();
	Place(PT_BMTL, X + 1, Y);
	int outside = Place(PT_PHOT, X, Y);
	int failingSeed = FirstSeedWhere([](RandomGenerator& g) { return !g.Chance(1, 2); });
	for (bool passes : {true, false})
	{
		// This works only while the 1 in 2 chance is the first number that AttemptMove draws. A
		// draw added before it would break the link between the seed and the result.
		int seed = FirstSeedWhere([passes](RandomGenerator& g) { return g.Chance(1, 2) == passes; });
		SeedGenerator(seed);
		EXPECT_EQ(sim->AttemptMove(outside, X, Y, X + 1, Y), passes ? 1 : 0);
	}
	// The photon occupies photons and not pmap, so BMTL can be placed under it. The failing seed
	// then shows that the chance no longer decides.
	Place(PT_BMTL, X, Y);
	SeedGenerator(failingSeed);
	EXPECT_EQ(sim->AttemptMove(outside, X, Y, X + 1, Y), 1);
}

TEST_F(AttemptMove, PhotonThroughGlowEmitsASecondPhoton)
{
	PlaceBox(PT_GLOW, X - 2, Y - 2, X + 3, Y + 2);
	for (int y = Y - 2; y <= Y + 2; y++)
	{
		for (int x = X - 2; x <= X + 3; x++)
		{
			// One temperature for the whole box makes the emitted photon's temperature and colour
			// independent of which GLOW particle they are read from.
			sim->parts[PmapIndex(sim->pmap[y][x])].temp = 293.0f;
		}
	}
	int glow = PmapIndex(sim->pmap[Y][X + 1]);
	int photon = Place(PT_PHOT, X, Y, 3.0f, 0.0f);
	int seed = FirstSeedWhere([](RandomGenerator& g) { return g.Chance(29, 30); });
	RandomGenerator replay = SeedGenerator(seed);
	// The copy has to make the same draws in the same order as the code under test: first the
	// chance of emission, then the side.
	replay.Chance(29, 30);
	int side = replay.Between(0, 1);
	// Read before the move, because the new photon will take this slot.
	int emitted = sim->firstFreeParticle;
	EXPECT_EQ(sim->AttemptMove(photon, X, Y, X + 1, Y), 1);
	EXPECT_EQ(sim->parts[glow].life, 120);
	// 0.3 of the velocity (3, 0) to one side: (x, y - 0.9) for side 0, (x, y + 0.9) for side 1.
	float expectedY = float(side == 0 ? Y - 0.3 * 3.0 : Y + 0.3 * 3.0);
	const Particle& p = sim->parts[emitted];
	EXPECT_EQ(p.type, PT_PHOT);
	EXPECT_EQ(p.x, float(X));
	EXPECT_EQ(p.y, expectedY);
	EXPECT_EQ(p.vx, 3.0f);
	EXPECT_EQ(p.life, 680);
	EXPECT_EQ(p.temp, 293.0f);
	EXPECT_EQ(p.ctype, 0x1F << 5) << "(293 - 273) * 0.25 = 5";
	EXPECT_EQ(sim->photons[PixelOf(expectedY)][X], PmapEntry(emitted, PT_PHOT));
}

// ---------------------------------------------------------------------------------------------------------
// Photons from neutrons in glass.

TEST_F(AttemptMove, FastNeutronInGlassGivesOffAPhoton)
{
	struct Case
	{
		float vx, vy;
		bool emits;
	};
	// The speed needed lies between 1.43 and 1.5. The last case moves upwards only, so it is the
	// length of the velocity that counts, not the sign or a single component.
	const Case cases[] = {{1.43f, 0.0f, false}, {2.0f, 0.0f, true}, {0.0f, -1.5f, true}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int glass = Place(PT_GLAS, X, Y);
		sim->parts[glass].temp = 500.0f;
		int neutron = Place(PT_NEUT, X, Y, c.vx, c.vy);
		int slot = sim->firstFreeParticle;
		// Any seed will do, because the side is read from the copy and not assumed.
		RandomGenerator replay = SeedGenerator(8);
		int side = replay.Between(0, 1);
		sim->EmitGlassPhoton(neutron);
		const Particle& p = sim->parts[slot];
		ASSERT_EQ(p.type == PT_PHOT, c.emits) << c.vx << ", " << c.vy;
		if (!c.emits)
		{
			continue;
		}
		// Adds 2.5 times the perpendicular to the neutron's velocity: (2, 0) becomes (2, -5) for
		// side 0 and (2, 5) for side 1. The scale then sets the speed to 1.269 whatever the
		// neutron's was, for side 0 about (0.47, -1.18).
		float turn = side == 0 ? 2.5f : -2.5f;
		float vx = c.vx + turn * c.vy;
		float vy = c.vy - turn * c.vx;
		float scale = float(1.269 / std::hypot(double(vx), double(vy)));
		EXPECT_EQ(p.vx, vx * scale);
		EXPECT_EQ(p.vy, vy * scale);
		EXPECT_NEAR(std::hypot(p.vx, p.vy), 1.269f, 1e-5f);
		EXPECT_EQ(p.ctype, 0xF80);
		EXPECT_EQ(p.life, 680);
		EXPECT_EQ(p.temp, 500.0f);
		// The new photon replaces the neutron's entry at the shared pixel; the next test relies on
		// this to tell that nothing was emitted.
		EXPECT_EQ(sim->photons[Y][X], PmapEntry(slot, PT_PHOT));
		EXPECT_EQ(sim->lastParticleIndex, slot);
	}
}

TEST_F(AttemptMove, NoGlassPhotonWhenTheArrayIsFull)
{
	Place(PT_GLAS, X, Y);
	int neutron = Place(PT_NEUT, X, Y, 2.0f, 0.0f);
	// -1 marks the end of the free slots, so no particle can be created.
	sim->firstFreeParticle = -1;
	sim->EmitGlassPhoton(neutron);
	EXPECT_EQ(sim->photons[Y][X], PmapEntry(neutron, PT_NEUT));
}

// ---------------------------------------------------------------------------------------------------------
// Liquid levelling.

class EqualiseWater : public MovementFixture
{
};

TEST_F(EqualiseWater, EmptyPixelGivesUpAtOnce)
{
	int i = Place(LIQUID, 100, 100);
	// The particle itself stays in the array; only its map entry goes, which shows that the map is
	// consulted.
	sim->pmap[100][100] = 0;
	RandomGenerator before = RandomGenerator::Instance();
	EXPECT_FALSE(sim->EqualiseWater(100, 100, i));
	// An unchanged generator proves that no random number was drawn before giving up.
	EXPECT_EQ(RandomGenerator::Instance(), before);
}

// A U-tube whose left arm (x 100..102) stands higher (row 150) than its right arm (x 110..112, row 180).
TEST_F(EqualiseWater, HigherArmFeedsTheLowerArm)
{
	// The arms are joined only through rows 201..203, below the block that separates them. The
	// lowest free row over the body is 179, just above the right arm's top at 180.
	PlaceBox(LIQUID, 100, 150, 102, 200);
	PlaceBox(LIQUID, 110, 180, 112, 200);
	PlaceBox(LIQUID, 100, 201, 112, 203);
	PlaceBox(BLOCKER, 103, 150, 109, 200);
	bool spread = false;
	for (int attempt = 0; attempt < 20; attempt++)
	{
		SeedGenerator(attempt + 1);
		// Takes the three surface pixels of the left arm in turn.
		int x = 100 + attempt % 3;
		int i = PmapIndex(sim->pmap[150][x]);
		ASSERT_TRUE(sim->EqualiseWater(x, 150, i)) << attempt;
		int px = PixelX(i);
		int py = PixelY(i);
		EXPECT_EQ(py, 179) << attempt;
		EXPECT_GE(px, 110) << attempt;
		EXPECT_LE(px, 112) << attempt;
		spread = spread || px != 110;
		EXPECT_EQ(sim->pmap[py][px], PmapEntry(i, LIQUID));
		EXPECT_EQ(sim->pmap[150][x], 0u);
		// Put it back for the next attempt.
		sim->pmap[150][x] = sim->pmap[py][px];
		sim->pmap[py][px] = 0;
		sim->parts[i].x = float(x);
		sim->parts[i].y = 150.0f;
	}
	EXPECT_TRUE(spread) << "the random choice reaches beyond the first free pixel of the row";
}

TEST_F(EqualiseWater, NeverToThePixelsOwnRow)
{
	// The free pixels (100, 150) and (102, 150) lie over the body but in the particle's own row,
	// so moving there would level nothing.
	PlaceBox(LIQUID, 100, 151, 102, 160);
	int i = Place(LIQUID, 101, 150);
	EXPECT_FALSE(sim->EqualiseWater(101, 150, i));
	EXPECT_EQ(PixelX(i), 101);
}

TEST_F(EqualiseWater, LevelBodyStaysWhereItIs)
{
	// Both arms end at row 150, so the free pixels above them are in row 149, higher than the
	// particle, and must not attract it.
	PlaceBox(LIQUID, 100, 150, 102, 200);
	PlaceBox(LIQUID, 110, 150, 112, 200);
	PlaceBox(LIQUID, 100, 201, 112, 203);
	PlaceBox(BLOCKER, 103, 150, 109, 200);
	int i = PmapIndex(sim->pmap[150][101]);
	EXPECT_FALSE(sim->EqualiseWater(101, 150, i));
	EXPECT_EQ(PixelY(i), 150);
	EXPECT_EQ(sim->pmap[150][101], PmapEntry(i, LIQUID));
}

TEST_F(EqualiseWater, CoveredRunsAndBlockedPixelsAreNotTargets)
{
	// The only free pixel over the lower body is walled, so nothing qualifies.
	PlaceBox(LIQUID, 100, 150, 100, 160);
	PlaceBox(LIQUID, 101, 160, 101, 160);
	// Without the wall, (101, 159) would be a good target, nine rows below the particle. The wall
	// covers its whole cell, x 100..103 and y 156..159.
	sim->wallMap[159 / CELL][101 / CELL] = WL_WALL;
	int i = PmapIndex(sim->pmap[150][100]);
	EXPECT_FALSE(sim->EqualiseWater(100, 150, i));
	EXPECT_EQ(PixelY(i), 150);
}
}

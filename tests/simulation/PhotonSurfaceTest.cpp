// Tests of energy particles in the movement stage and of the surface normals they reflect and refract by.
#include <cmath>

#include "MovementTestSupport.h"
#include "simulation/SurfaceDirections.h"
#include "simulation/WallType.h"

using namespace movement_test;

namespace
{
// Each component of a unit vector at 45 degrees: 0.7071 squared, twice, gives 1.
constexpr float HALF_SQRT2 = 0.70710678f;

// Most movement tests put the particle at (X, Y) and build the obstacle a pixel or two to its
// right or just below, so one step is enough to reach it.
class PhotonSurface : public MovementFixture
{
protected:
	static constexpr int X = 100;
	static constexpr int Y = 100;

	// Metal where x + y >= 200 around (100, 100): a surface at 45 degrees, metal below and to the right.
	void BuildDiagonalEdge()
	{
		// The edge runs from (70, 130) to (130, 70). (100, 100) is the first metal pixel of its
		// row because 100 + 100 is exactly 200, while (99, 100) is open.
		for (int y = 70; y <= 130; y++)
		{
			for (int x = 70; x <= 130; x++)
			{
				if (x + y >= 200)
				{
					Place(PT_METL, x, y);
				}
			}
		}
	}
};

TEST_F(PhotonSurface, DirectionMaskHoldsTheDirectionsWithinAQuarterTurn)
{
	struct Case
	{
		float a, b;
		unsigned expected;
	};
	// Directions clockwise from east: E, SE, S, SW, W, NW, N, NE.
	const Case cases[] = {
		{1.0f, 0.0f, 0b11000111},   // E, SE, S, N, NE
		{0.0f, 1.0f, 0b00011111},   // E, SE, S, SW, W
		{-1.0f, -1.0f, 0b11111000}, // SW, W, NW, N, NE
		{0.0f, 0.0f, 0b11111111},
		{2.0f, 1.0f, 0b10000111},   // E, SE, S, NE
	};
	// The expected bits are the directions whose dot product with (a, b) is not negative, bit 0
	// being east. For (2, 1), NE scores 2 - 1 = 1 and is in, SW scores -2 + 1 = -1 and is out. A
	// zero vector scores 0 everywhere, so all eight bits are set.
	for (const Case& c : cases)
	{
		EXPECT_EQ(DirectionMask(c.a, c.b), c.expected) << c.a << ", " << c.b;
	}
}

TEST_F(PhotonSurface, SurfacePixelsBlockAndTouchAnOpenPixel)
{
	PlaceBox(PT_METL, 100, 100, 110, 110);
	EXPECT_TRUE(sim->IsSurfaceAt(PT_PHOT, 100, 105));
	EXPECT_TRUE(sim->IsSurfaceAt(PT_PHOT, 105, 110));
	// A surface pixel needs an open neighbour as well as being blocked itself; all eight
	// neighbours of (105, 105) are metal.
	EXPECT_FALSE(sim->IsSurfaceAt(PT_PHOT, 105, 105)) << "inside";
	EXPECT_FALSE(sim->IsSurfaceAt(PT_PHOT, 99, 105)) << "open";
	EXPECT_TRUE(sim->IsSurfaceAt(PT_PHOT, -1, 50)) << "outside the field blocks, and (0, 50) is open";
	// With -1 in place of a particle type the question is whether the pixel is glass, so the same
	// metal pixel that passed above now fails.
	EXPECT_FALSE(sim->IsSurfaceAt(-1, 100, 105)) << "metal is no glass";
}

TEST_F(PhotonSurface, StepAlongSurfaceFollowsTheEdge)
{
	PlaceBox(PT_METL, 100, 100, 110, 110);
	int x = 105;
	int y = 100;
	// -1 means no direction has been taken yet, so the whole mask is open to the first step.
	int last = -1;
	// Of the five directions in the mask only east is a surface pixel: S and SE are inside the
	// block, N and NE are open. The step writes the new position and the direction index back
	// through the pointers, which the later call relies on.
	ASSERT_TRUE(sim->StepAlongSurface(PT_PHOT, &x, &y, DirectionMask(1.0f, 0.0f), &last));
	EXPECT_EQ(x, 106);
	EXPECT_EQ(y, 100);
	EXPECT_EQ(last, 0);
	// Once a direction is taken only its neighbourhood is tried: west is out of reach now.
	EXPECT_FALSE(sim->StepAlongSurface(PT_PHOT, &x, &y, 1u << 4, &last));
	int edgeX = 0;
	int edgeY = 10;
	EXPECT_FALSE(sim->StepAlongSurface(PT_PHOT, &edgeX, &edgeY, 0xFF, &last)) << "column 0 is out of the walk";
}

// A block of metal, x 100..110 and y 100..110; each walk ends at a corner of its side.
TEST_F(PhotonSurface, NormalsOfAFlatSurfacePointBackAtTheRay)
{
	struct Case
	{
		const char* name;
		int hitX, hitY;
		float dx, dy;
		float nx, ny;
	};
	// y grows downwards, so a ray falling onto a floor has dy = 1 and the floor's normal is (0,
	// -1). The slanted ray must give the same normal as the vertical one: the ray decides the
	// side, the surface decides the angle.
	const Case cases[] = {
		{"floor hit from above", 105, 100, 0.0f, 1.0f, 0.0f, -1.0f},
		{"floor hit at a slant", 105, 100, 1.0f, 1.0f, 0.0f, -1.0f},
		{"wall hit from the left", 100, 105, 1.0f, 0.0f, -1.0f, 0.0f},
		{"wall hit from the right", 110, 105, -1.0f, 0.0f, 1.0f, 0.0f},
		{"ceiling hit from below", 105, 110, 0.0f, -1.0f, 0.0f, 1.0f},
	};
	PlaceBox(PT_METL, 100, 100, 110, 110);
	for (const Case& c : cases)
	{
		float nx = 0.0f;
		float ny = 0.0f;
		ASSERT_TRUE(sim->SurfaceNormal(PT_PHOT, c.hitX, c.hitY, c.dx, c.dy, &nx, &ny)) << c.name;
		// Exact comparison works here because the sides lie along the axes; the 45 degree test
		// needs a tolerance.
		EXPECT_EQ(nx, c.nx) << c.name;
		EXPECT_EQ(ny, c.ny) << c.name;
	}
}

TEST_F(PhotonSurface, NormalOfA45DegreeEdge)
{
	BuildDiagonalEdge();
	float nx = 0.0f;
	float ny = 0.0f;
	// The ray travels east into the slope, and the normal leaves the metal up and to the left,
	// with equal components.
	ASSERT_TRUE(sim->SurfaceNormal(PT_PHOT, X, Y, 1.0f, 0.0f, &nx, &ny));
	EXPECT_NEAR(nx, -HALF_SQRT2, 1e-6f);
	EXPECT_NEAR(ny, -HALF_SQRT2, 1e-6f);
}

TEST_F(PhotonSurface, NoNormalWithoutEnoughSurface)
{
	struct Case
	{
		const char* name;
		int left, right;
		int hitX;
		float dx, dy;
	};
	// A row of metal at y 200 hit from above; three pixels give the two walks one step each.
	const Case cases[] = {
		{"zero ray", 190, 210, 200, 0.0f, 0.0f},
		{"open pixel", 190, 210, 215, 0.0f, 1.0f},
		{"single pixel", 200, 200, 200, 0.0f, 1.0f},
		{"three pixels", 199, 201, 200, 0.0f, 1.0f},
	};
	for (const Case& c : cases)
	{
		// Without clearing, the 21 pixels of the first rows would still be there when the single
		// pixel is tried.
		sim->ClearSim();
		PlaceRow(PT_METL, c.left, c.right, 200);
		// 7 is a value no unit normal can have, so finding it afterwards shows that a failed call
		// leaves the output alone.
		float nx = 7.0f;
		float ny = 7.0f;
		EXPECT_FALSE(sim->SurfaceNormal(PT_PHOT, c.hitX, 200, c.dx, c.dy, &nx, &ny)) << c.name;
		EXPECT_EQ(nx, 7.0f) << c.name;
	}
	sim->ClearSim();
	// Five pixels give each walk two steps away from the hit at x 200, one more than the failing
	// row of three.
	PlaceRow(PT_METL, 198, 202, 200);
	float nx = 0.0f;
	float ny = 0.0f;
	EXPECT_TRUE(sim->SurfaceNormal(PT_PHOT, 200, 200, 0.0f, 1.0f, &nx, &ny)) << "five pixels are enough";
}

TEST_F(PhotonSurface, NormalAlongPathLooksTwentySixteenthsOfTheVelocityAhead)
{
	PlaceBox(PT_METL, 90, 100, 120, 110);
	float nx = 0.0f;
	float ny = 0.0f;
	// 20/16 of a velocity of 1 reaches 98.5 + 1.25 = 99.75, which rounds to the metal at y 100.
	// From 98.0 it reaches only 99.25, which rounds to the open row 99.
	EXPECT_TRUE(sim->SurfaceNormalAlongPath(PT_PHOT, 105.0f, 98.5f, 0.0f, 1.0f, &nx, &ny));
	EXPECT_EQ(ny, -1.0f);
	EXPECT_FALSE(sim->SurfaceNormalAlongPath(PT_PHOT, 105.0f, 98.0f, 0.0f, 1.0f, &nx, &ny)) << "too far ahead";
	// At a velocity of 16 each sixteenth is one pixel, so the fifth reaches y 100. The end of the
	// path, 95 + 20 = 115, is below the block, so the points on the way have to be tested too.
	EXPECT_TRUE(sim->SurfaceNormalAlongPath(PT_PHOT, 105.0f, 95.0f, 0.0f, 16.0f, &nx, &ny));
}

TEST_F(PhotonSurface, LightOnPscnBesideNscnSparksIt)
{
	for (int t : {PT_PHOT, PT_NEUT})
	{
		sim->ClearSim();
		PlaceBox(PT_METL, 90, 100, 120, 110);
		// PlaceBox's particles are looked up through pmap, which is indexed by row first: [y][x].
		// The index is kept because the same particle is inspected after the change of type.
		int pscn = PmapIndex(sim->pmap[100][105]);
		sim->ChangePartType(pscn, 105, 100, PT_PSCN);
		sim->ChangePartType(PmapIndex(sim->pmap[100][106]), 106, 100, PT_NSCN);
		float nx = 0.0f;
		float ny = 0.0f;
		EXPECT_TRUE(sim->SurfaceNormalAlongPath(t, 105.0f, 99.0f, 0.0f, 16.0f, &nx, &ny));
		if (t == PT_PHOT)
		{
			EXPECT_EQ(sim->parts[pscn].type, PT_SPRK);
			// The spark remembers the conductor it replaced in ctype.
			EXPECT_EQ(sim->parts[pscn].ctype, PT_PSCN);
			EXPECT_EQ(sim->parts[pscn].life, 4);
		}
		else
		{
			EXPECT_EQ(sim->parts[pscn].type, PT_PSCN) << "only light sparks it";
		}
	}
}

// ---------------------------------------------------------------------------------------------------------
// Energy particles in the movement stage.

TEST_F(PhotonSurface, HeldPhotonStaysForOneFrame)
{
	int photon = Place(PT_PHOT, X, Y, 1.0f, 0.0f);
	// Both flags are set to show that the hold wins: a photon that was only stagnant would move to
	// its target pixel, as the next test shows. One step clears both.
	sim->parts[photon].flags = FLAG_SKIPMOVE | FLAG_STAGNANT;
	Step(photon, 8);
	EXPECT_EQ(sim->parts[photon].x, float(X));
	EXPECT_EQ(sim->parts[photon].flags, 0u);
}

TEST_F(PhotonSurface, StagnantPhotonGoesToTheTargetPixelOrVanishes)
{
	int photon = Place(PT_PHOT, X, Y, 0.7f, 0.0f);
	sim->parts[photon].flags = FLAG_STAGNANT;
	Step(photon, 8);
	// 100 + 0.7 = 100.7 rounds to pixel 101, and the photon is put exactly there.
	EXPECT_EQ(sim->parts[photon].x, 101.0f) << "the pixel, not x + vx";
	EXPECT_EQ(sim->parts[photon].flags & FLAG_STAGNANT, 0u);

	// The photon now stands at 101, so its next target is 101.7, rounded to 102, which is this
	// metal pixel. A stagnant photon gets no second reflection and is removed.
	Place(PT_METL, X + 2, Y);
	sim->parts[photon].flags = FLAG_STAGNANT;
	Step(photon, 8);
	EXPECT_EQ(sim->parts[photon].type, 0);
}

TEST_F(PhotonSurface, PhotonReflectsOffAWallOrAnEdge)
{
	PlaceBox(PT_METL, 102, 80, 110, 120);
	int photon = Place(PT_PHOT, X, Y, 3.0f, 0.0f);
	// The wavelength bits must overlap those the metal reflects, or the photon would be removed
	// instead of turned.
	sim->parts[photon].ctype = 0xFF;
	Step(photon, 8);
	EXPECT_EQ(sim->parts[photon].x, float(X));
	// Mirror formula v - 2(v.n)n with n = (-1, 0): v.n = -3, so vx = 3 - 2 * (-3) * (-1) = -3.
	EXPECT_EQ(sim->parts[photon].vx, -3.0f);
	EXPECT_EQ(sim->parts[photon].vy, 0.0f);
	// The photon has turned but not moved. The flag makes the next step all or nothing: reach the
	// target pixel or vanish.
	EXPECT_EQ(sim->parts[photon].flags & FLAG_STAGNANT, FLAG_STAGNANT);

	sim->ClearSim();
	BuildDiagonalEdge();
	int second = Place(PT_PHOT, 98, Y, 3.0f, 0.0f);
	sim->parts[second].ctype = 0xFF;
	Step(second, 8);
	EXPECT_EQ(sim->parts[second].x, 98.0f);
	// With n = (-0.7071, -0.7071), v.n is -2.1213, so each component loses 2 * 2.1213 * 0.7071 =
	// 3: (3, 0) becomes (0, -3).
	EXPECT_NEAR(sim->parts[second].vx, 0.0f, 1e-5f);
	EXPECT_NEAR(sim->parts[second].vy, -3.0f, 1e-5f);
}

TEST_F(PhotonSurface, ReflectionKeepsOnlyTheReflectedWavelengths)
{
	struct Case
	{
		int ctype;
		bool survives;
	};
	// The photon keeps the bits it shares with the metal's mask: 0xFFFF & 0x3FFF0000 is 0, so it
	// is removed, while 0x30000 lies wholly inside the mask and is unchanged.
	for (Case c : {Case{0xFFFF, false}, Case{0x30000, true}})
	{
		sim->ClearSim();
		sim->elements[PT_METL].PhotonReflectWavelengths = 0x3FFF0000;
		PlaceBox(PT_METL, 101, 80, 110, 120);
		int photon = Place(PT_PHOT, X, Y, 1.0f, 0.0f);
		sim->parts[photon].ctype = c.ctype;
		Step(photon, 8);
		EXPECT_EQ(sim->parts[photon].type != 0, c.survives) << c.ctype;
		if (c.survives)
		{
			EXPECT_EQ(sim->parts[photon].ctype, 0x30000);
			EXPECT_EQ(sim->parts[photon].vx, -1.0f);
		}
	}
}

TEST_F(PhotonSurface, CeramicTurnsTheNormalByARandomAngle)
{
	PlaceBox(PT_CRMC, 101, 80, 110, 120);
	int photon = Place(PT_PHOT, X, Y, 1.0f, 0.0f);
	sim->parts[photon].ctype = 0xFF;
	// Seeding has to follow the placing, since new ceramic draws a random shade. The returned copy
	// starts in the same state as the shared generator, so drawing from it foretells what the step
	// will draw.
	RandomGenerator replay = SeedGenerator(12);
	// u lies in -0.5 to 0.5, and the cube favours small turns: 0.2 gives 0.008 radians, and the
	// extreme 0.5 gives 0.125, about 7 degrees.
	float u = float(replay.Between(-50, 50)) * 0.01f;
	float theta = u * u * u;
	// The wall's normal (-1, 0) turned by theta.
	float nx = -std::cos(theta);
	float ny = std::sin(theta);
	// The dot product of the velocity (1, 0) with the turned normal; the vy term is zero and left
	// out.
	float w = 1.0f * nx;
	Step(photon, 8);
	EXPECT_EQ(sim->parts[photon].vx, 1.0f - 2.0f * w * nx);
	EXPECT_EQ(sim->parts[photon].vy, 0.0f - 2.0f * w * ny);
}

TEST_F(PhotonSurface, EmptyPipeTakesTheBlockedParticleIn)
{
	for (int pipeType : {PT_PIPE, PT_PPIP})
	{
		sim->ClearSim();
		PlaceBox(pipeType, X + 1, 80, X + 1, 120);
		// The pipe pixel directly in the photon's way, and so the one expected to take it in.
		int pipe = PmapIndex(sim->pmap[Y][X + 1]);
		sim->parts[pipe].temp = 300.0f;
		int photon = Place(PT_PHOT, X, Y, 1.0f, 0.0f);
		Particle& p = sim->parts[photon];
		p.temp = 500.0f;
		p.life = 321;
		p.tmp = 7;
		p.ctype = 0x3F;
		Step(photon, 8);
		EXPECT_EQ(sim->parts[photon].type, 0);
		const Particle& carrier = sim->parts[pipe];
		EXPECT_EQ(carrier.ctype, PT_PHOT);
		// (300 + 500) / 2 = 400.
		EXPECT_EQ(carrier.temp, 400.0f) << "the photon's temperature after the two averaged";
		// The pipe's own ctype now holds the type of its load, so the photon's fields move
		// elsewhere: life to tmp2, tmp to pavg0 and ctype to pavg1.
		EXPECT_EQ(carrier.tmp2, 321);
		EXPECT_EQ(carrier.pavg0, 7.0f);
		EXPECT_EQ(carrier.pavg1, float(0x3F));
	}
}

TEST_F(PhotonSurface, FullPipeReflects)
{
	PlaceBox(PT_PIPE, X + 1, 80, X + 1, 120);
	int pipe = PmapIndex(sim->pmap[Y][X + 1]);
	// A non-zero ctype marks the pipe as already carrying something, so the photon must bounce
	// like off any wall and the load must stay.
	sim->parts[pipe].ctype = PT_WATR;
	int photon = Place(PT_PHOT, X, Y, 1.0f, 0.0f);
	sim->parts[photon].ctype = 0xFF;
	Step(photon, 8);
	EXPECT_EQ(sim->parts[photon].vx, -1.0f);
	EXPECT_EQ(sim->parts[pipe].ctype, PT_WATR);
}

TEST_F(PhotonSurface, BlockedNeutronIsLostOneTimeInTenOrReflected)
{
	for (bool lost : {true, false})
	{
		sim->ClearSim();
		PlaceBox(PT_METL, 101, 80, 110, 120);
		int neutron = Place(PT_NEUT, X, Y, 1.0f, 0.0f);
		// Searches for a seed whose first draw of a 1 in 10 chance has the wanted outcome, which
		// makes each branch certain. It is applied last, so that placing particles cannot use up
		// that draw.
		SeedGenerator(FirstSeedWhere([lost](RandomGenerator& g) { return g.Chance(1, 10) == lost; }));
		Step(neutron, 8);
		EXPECT_EQ(sim->parts[neutron].type == 0, lost);
		if (!lost)
		{
			EXPECT_EQ(sim->parts[neutron].vx, -1.0f);
		}
	}
}

TEST_F(PhotonSurface, NeutronWithoutANormalStaysPhotonVanishes)
{
	for (int t : {PT_NEUT, PT_PHOT})
	{
		sim->ClearSim();
		// A lone pixel blocks the way but is too short for the walks that find a normal, so
		// neither particle can be reflected.
		Place(PT_METL, X + 1, Y);
		int i = Place(t, X, Y, 1.0f, 0.0f);
		sim->parts[i].ctype = 0xFF;
		// Rules out the neutron's 1 in 10 loss, which would hide the case under test.
		SeedGenerator(FirstSeedWhere([](RandomGenerator& g) { return !g.Chance(1, 10); }));
		Step(i, 8);
		if (t == PT_NEUT)
		{
			EXPECT_EQ(sim->parts[i].type, PT_NEUT);
			EXPECT_EQ(sim->parts[i].vx, 1.0f);
			EXPECT_EQ(sim->parts[i].x, float(X));
		}
		else
		{
			EXPECT_EQ(sim->parts[i].type, 0);
		}
	}
}

// ---------------------------------------------------------------------------------------------------------
// Refraction by glass. With the band 0x1F (centre index 2, result 4) no random draw is made and the
// index is 1.9 + 26 * 0.0023333, squared.

float SquaredIndex()
{
	// About 1.9607, and 3.844 when squared. The sum is done in double and narrowed once before
	// squaring, which matters because the tests compare the results exactly.
	float eta = float(1.9 - (4 - 30) * 0.0023333333333333335);
	return eta * eta;
}

TEST_F(PhotonSurface, PhotonEnteringGlassBendsTowardTheNormal)
{
	PlaceBox(PT_GLAS, 80, 101, 120, 110);
	int photon = Place(PT_PHOT, X, Y, 1.0f, 1.0f);
	sim->parts[photon].ctype = 0x1F;
	Step(photon, 8);
	// Normal (0, -1), so u = (0, 1) and d = 1; k = 0.
	float eta = 1.0f / SquaredIndex();
	// With eta about 0.260 this is about 0.740, the extra push along the normal.
	float along = std::sqrt(1.0f) - eta * 1.0f;
	// vx falls from 1 to about 0.260 while vy stays about 1, so the path turns towards the
	// vertical normal.
	EXPECT_EQ(sim->parts[photon].vx, eta * 1.0f + along * 0.0f);
	EXPECT_EQ(sim->parts[photon].vy, eta * 1.0f + along * 1.0f);
	// The step into the glass uses the old velocity; the refracted one would have given x =
	// 100.26.
	EXPECT_EQ(sim->parts[photon].x, 101.0f);
	EXPECT_EQ(sim->parts[photon].y, 101.0f);
	EXPECT_EQ(sim->parts[photon].ctype, 0x1F);
}

TEST_F(PhotonSurface, PhotonLeavingGlassBendsAwayOrIsReflectedInside)
{
	struct Case
	{
		const char* name;
		float vx, vy;
		bool totalReflection;
	};
	const Case cases[] = {
		{"steep", 0.2f, 1.0f, false},
		{"shallow", 1.5f, 0.5f, true},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		// Row 100 is the bottom row of the glass, so the photon starts inside and leaves it
		// downwards.
		PlaceBox(PT_GLAS, 80, 90, 120, 100);
		int photon = Place(PT_PHOT, X, Y, c.vx, c.vy);
		sim->parts[photon].ctype = 0x1F;
		Step(photon, 8);
		float eta = SquaredIndex();
		float d = c.vy;
		float k = eta * eta * (d * d - 1.0f);
		// Checks the table itself. With d = 1, k is 0 and the ray gets out; with d = 0.5, k is
		// about 14.78 * (0.25 - 1) = -11.1, so 1 + k has no real root and the ray is reflected.
		ASSERT_EQ(k < -1.0f, c.totalReflection) << c.name;
		const Particle& p = sim->parts[photon];
		if (c.totalReflection)
		{
			EXPECT_EQ(p.vx, c.vx) << c.name;
			EXPECT_EQ(p.vy, c.vy - 2.0f * d) << c.name;
			EXPECT_EQ(p.x, float(X)) << c.name;
			EXPECT_EQ(p.y, float(Y)) << c.name;
		}
		else
		{
			// For the steep ray along is about 1 - 3.844 = -2.844. vx grows from 0.2 to about 0.77
			// while vy stays near 1, so the path leans away from the normal.
			float along = std::sqrt(1.0f + k) - eta * d;
			EXPECT_EQ(p.vx, eta * c.vx) << c.name;
			EXPECT_EQ(p.vy, eta * c.vy + along) << c.name;
			EXPECT_EQ(p.x, float(X) + c.vx) << c.name;
			EXPECT_EQ(p.y, float(Y) + c.vy) << c.name;
		}
	}
}

TEST_F(PhotonSurface, PhotonWithoutWavelengthsVanishesAtGlass)
{
	PlaceBox(PT_GLAS, 80, 101, 120, 110);
	int photon = Place(PT_PHOT, X, Y, 1.0f, 1.0f);
	// No wavelength bits means no band to take a refractive index from, so the photon is removed
	// instead of bent.
	sim->parts[photon].ctype = 0;
	Step(photon, 8);
	EXPECT_EQ(sim->parts[photon].type, 0);
}
}

// Tests of SOAP: film forming under pressure, chain links, unravelling and popping, merging of chains, the
// springs, oil stirring and the decoration wash.
#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/WallType.h"
#include "simulation/elements/SOAP.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;
// Bits of a soap's ctype. FILM marks a bubble skin, NEXT says that tmp holds the index of the next
// particle, and PREVIOUS says the same of tmp2. Without its bit an index isn't a link.
constexpr int FILM = 1;
constexpr int NEXT = 2;
constexpr int PREVIOUS = 4;
constexpr int LINKED = FILM | NEXT | PREVIOUS;

TEST(SoapRecord, MatchesTheDefinitionBlock)
{
	// The default of -1 in tmp and tmp2 is no valid particle index, and new soap relies on a reset
	// to get past it.
	const support::DefinitionRow row = { PT_SOAP, &Element::Element_SOAP, "DEFAULT_PT_SOAP", "SOAP",
		"Soap. Creates bubbles, washes off deco color, and cures virus.", 0xF5F5DC, SC_LIQUID, 1, 1,
		TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 2,
		0, 0, 0, 20, 0x3FFFFFFF, 35, 29, IPL, NT, IPH, NT, ITL, NT, ITH, NT };
	const Element& element = GetElementTable()[PT_SOAP];
	support::ExpectDefinedFields(element, row);
	EXPECT_EQ(element.Update, &Element_SOAP::update);
	EXPECT_EQ(element.Graphics, &Element_SOAP::graphics);
	EXPECT_EQ(element.ChangeType, &Element_SOAP::changeType);
	EXPECT_EQ(element.DefaultProperties.temp, 293.15f);
	EXPECT_EQ(element.DefaultProperties.tmp, -1);
	EXPECT_EQ(element.DefaultProperties.tmp2, -1);
}

class Soap : public testing::Test
{
protected:
	// Writes 0 over the default links of -1, so the reset of invalid links doesn't get in the way.
	// The default life of 0 means that a film's time is up; tests that want a lasting film pass 5
	// or a temperature below freezing.
	int PlaceSoap(int x, int y, int ctype, int tmp = 0, int tmp2 = 0, int life = 0, float temp = 300.0f)
	{
		int i = support::Place(*sim, PT_SOAP, x, y);
		Particle& soap = sim->parts[i];
		soap.ctype = ctype;
		soap.tmp = tmp;
		soap.tmp2 = tmp2;
		soap.life = life;
		soap.temp = temp;
		return i;
	}

	Particle& Part(int i)
	{
		return sim->parts[i];
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(Soap, NewSoapUnderPressureResetsItsLinksOnceAndThenBecomesFilm)
{
	// Placed without the helper on purpose, so that the links still hold their default of -1.
	int soap = support::Place(*sim, PT_SOAP, X, Y);
	// The size of the pressure counts and not its sign: -0.6 makes film as a value above 0.5
	// would.
	sim->pressureMap[Y / CELL][X / CELL] = -0.6f;
	support::RunUpdate(*sim, soap);
	EXPECT_EQ(Part(soap).ctype, FILM);
	EXPECT_EQ(Part(soap).life, 10);
	support::RunUpdate(*sim, soap);
	EXPECT_EQ(Part(soap).ctype, 0) << "tmp -1 is no valid link";
	EXPECT_EQ(Part(soap).tmp, 0);
	EXPECT_EQ(Part(soap).tmp2, 0);
	// The reset has put valid indices in place, so this time the film can stay.
	support::RunUpdate(*sim, soap);
	EXPECT_EQ(Part(soap).ctype, FILM);

	sim->pressureMap[Y / CELL][X / CELL] = 0.5f;
	// Back to liquid first, as otherwise the particle would already be film and the limit wouldn't
	// be tested.
	Part(soap).ctype = 0;
	support::RunUpdate(*sim, soap);
	EXPECT_EQ(Part(soap).ctype, 0) << "a pressure of exactly 0.5 is not enough";
}

// A film that lacks a next link claims the loose films within two pixels. They receive this soap
// as their previous, but the soap has room for just one next, so the last claim overwrites the one
// before it.
TEST_F(Soap, FilmWithoutANextLinkLinksEveryFreeFilmAroundIt)
{
	int soap = PlaceSoap(X, Y, FILM, 0, 0, 5);
	int first = PlaceSoap(X - 1, Y + 2, FILM);
	int second = PlaceSoap(X + 2, Y - 1, FILM);
	// This film already has a previous partner. The index 999 is a marker that would be lost if
	// the soap claimed it.
	int taken = PlaceSoap(X + 1, Y, FILM | PREVIOUS, 0, 999);
	int liquid = PlaceSoap(X, Y + 1, 0);
	support::RunUpdate(*sim, soap);
	EXPECT_EQ(Part(soap).ctype, FILM | NEXT);
	EXPECT_EQ(Part(soap).tmp, second) << "the last one in scan order stays the next";
	EXPECT_EQ(Part(first).ctype, FILM | PREVIOUS);
	EXPECT_EQ(Part(first).tmp2, soap);
	EXPECT_EQ(Part(second).ctype, FILM | PREVIOUS);
	EXPECT_EQ(Part(second).tmp2, soap);
	EXPECT_EQ(Part(taken).tmp2, 999);
	EXPECT_EQ(Part(liquid).ctype, 0);
}

struct PopCase
{
	const char* name;
	// Zero stands for no neighbour; the row then tests the wall alone.
	int neighbour;
	float temp;
	bool wall;
	bool pops;
};

TEST_F(Soap, FilmWithItsTimeUpPopsOnWallsAndForeignNeighboursAboveFreezing)
{
	const PopCase cases[] = {
		{ "metal", PT_METL, 300.0f, false, true },
		{ "metal at 240 K", PT_METL, 240.0f, false, false },
		{ "glass", PT_GLAS, 300.0f, false, false },
		{ "gas", PT_O2, 300.0f, false, false },
		{ "a wall under an empty cell", 0, 300.0f, true, true },
		{ "a wall at 240 K", 0, 240.0f, true, false },
	};
	test::DefineElement(*sim, PT_O2, TYPE_GAS, 1);
	for (const PopCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The partners stand ten pixels away, beyond the scan of the surroundings, so they can be
		// changed only through the links.
		int previous = PlaceSoap(X - 10, Y, LINKED);
		int next = PlaceSoap(X + 10, Y, LINKED);
		// Both links are in place and life is 0, so what decides between popping and staying is
		// the surroundings and the temperature.
		int soap = PlaceSoap(X, Y, LINKED, next, previous, 0, c.temp);
		Part(next).tmp2 = soap;
		Part(previous).tmp = soap;
		if (c.neighbour)
		{
			support::Place(*sim, c.neighbour, X + 1, Y + 1);
		}
		if (c.wall)
		{
			sim->wallMap[(Y - 2) / CELL][X / CELL] = WL_WALL;
		}
		support::RunUpdate(*sim, soap);
		EXPECT_EQ(Part(soap).ctype == 0, c.pops);
		// A pop clears the bit that pointed back at the popped film. The next one loses PREVIOUS,
		// going from 7 to 3, and the previous one loses NEXT, going from 7 to 5.
		EXPECT_EQ(Part(next).ctype, c.pops ? FILM | NEXT : LINKED);
		EXPECT_EQ(Part(previous).ctype, c.pops ? FILM | PREVIOUS : LINKED);
		sim->ClearSim();
		// The wall is taken away by hand, so that the following row doesn't depend on ClearSim
		// doing it.
		sim->wallMap[(Y - 2) / CELL][X / CELL] = 0;
	}
}

TEST_F(Soap, ChainEndsUnravelAndLoopsOfTwoOpen)
{
	int far = PlaceSoap(X + 20, Y, LINKED);
	int middle = PlaceSoap(X + 10, Y, LINKED, far);
	// With a next link, no previous link and its time up, this is the open end of a chain. It pops
	// and takes its neighbour with it, so the chain is two shorter and the far film becomes the
	// new open end.
	int end = PlaceSoap(X, Y, FILM | NEXT, middle, 0, 0);
	Part(middle).tmp2 = end;
	Part(far).tmp2 = middle;
	Part(end).vx = 1.0f;
	support::RunUpdate(*sim, end);
	EXPECT_EQ(Part(end).ctype & FILM, 0);
	EXPECT_EQ(Part(middle).ctype, 0);
	EXPECT_EQ(Part(far).ctype, FILM | NEXT);
	EXPECT_FLOAT_EQ(Part(end).vx, 0.5f);
	// The popped end moves as liquid in the same update: the vertical speed is (0 - 0.1) / 2 =
	// -0.05, while the horizontal speed is simply halved.
	EXPECT_FLOAT_EQ(Part(end).vy, -0.05f);
	sim->ClearSim();

	int a = PlaceSoap(X, Y, LINKED, 0, 0, 0);
	int b = PlaceSoap(X + 10, Y, LINKED, a, a);
	// The links of the first film are filled in late because the other index isn't known before.
	// Next and previous then name the same particle, which makes a closed loop of two.
	Part(a).tmp = b;
	Part(a).tmp2 = b;
	support::RunUpdate(*sim, a);
	EXPECT_EQ(Part(a).ctype & FILM, 0);
	// The partner loses both link bits and stays behind as a loose film.
	EXPECT_EQ(Part(b).ctype, FILM);
}

TEST_F(Soap, FilmInsertsLooseFilmAndSwapsPartnersWithOtherChains)
{
	int after = PlaceSoap(X + 20, Y, LINKED);
	// At 240 K the film doesn't pop although its time is up, which leaves it free to join with
	// others.
	int soap = PlaceSoap(X, Y, LINKED, after, 0, 0, 240.0f);
	int loose = PlaceSoap(X + 1, Y, FILM);
	Part(after).tmp2 = soap;
	support::RunUpdate(*sim, soap);
	// The loose film goes between the two, so soap - after becomes soap - loose - after. The links
	// must agree in both directions, or a later unlink would change the wrong particle.
	EXPECT_EQ(Part(soap).tmp, loose);
	EXPECT_EQ(Part(loose).ctype, LINKED);
	EXPECT_EQ(Part(loose).tmp2, soap);
	EXPECT_EQ(Part(loose).tmp, after);
	EXPECT_EQ(Part(after).tmp2, loose);
	sim->ClearSim();

	int oldNext = PlaceSoap(X + 20, Y, LINKED);
	int s = PlaceSoap(X, Y, LINKED, oldNext, 0, 0, 240.0f);
	int otherPrevious = PlaceSoap(X - 20, Y, LINKED);
	int other = PlaceSoap(X, Y + 2, LINKED, 0, otherPrevious);
	support::RunUpdate(*sim, s);
	// The chains exchange their tails: soap now leads to the other film, and the two partners left
	// over are joined to each other. No particle is left with a link that isn't answered.
	EXPECT_EQ(Part(s).tmp, other);
	EXPECT_EQ(Part(other).tmp2, s);
	EXPECT_EQ(Part(oldNext).tmp2, otherPrevious);
	EXPECT_EQ(Part(otherPrevious).tmp, oldNext);

	// The index is invalid while the PREVIOUS bit is still set. The swap would have to write
	// through this index, so it must be given up as a whole.
	Part(other).tmp2 = -1;
	Part(s).tmp = oldNext;
	support::RunUpdate(*sim, s);
	EXPECT_EQ(Part(s).tmp, oldNext) << "a partner without a valid previous link is left alone";
}

TEST_F(Soap, SpringsPullTheNextParticleAndStraightenThreeLinks)
{
	int far = PlaceSoap(X + 24, Y, FILM | PREVIOUS);
	int middle = PlaceSoap(X + 15, Y, LINKED, far);
	int next = PlaceSoap(X + 6, Y, LINKED, middle);
	// A life of 5 keeps the open end from unravelling, so that the springs are the only thing at
	// work.
	int soap = PlaceSoap(X, Y, FILM | NEXT, next, 0, 5, 240.0f);
	support::RunUpdate(*sim, soap);
	// Rest length 3 at distance 6 gives k = -0.3; rest length 9 at distance 18 gives k2 = -0.3.
	EXPECT_NEAR(Part(soap).vx, 1.8f, 1e-6);
	// The first spring gives 0.3 * 6 = 1.8 and the second gives 2.7, half of 0.3 * 18. Both act in
	// opposite pairs, so the speeds 1.8, 0.9 and -2.7 add up to zero.
	EXPECT_NEAR(Part(next).vx, -1.8f + 2.7f, 1e-6);
	EXPECT_NEAR(Part(far).vx, -2.7f, 1e-6);
	EXPECT_EQ(Part(middle).vx, 0.0f);
}

// Soap and oil take on a shared speed, a quarter of their sum, with 0.1 taken off the vertical
// part. The second oil meets soap already slowed to 0.25, hence 0.25 / 4 = 0.0625, and vertically
// (-0.025 - 0.1) / 4 = -0.03125.
TEST_F(Soap, LiquidSoapStirsOilInScanOrder)
{
	int soap = PlaceSoap(X, Y, 0);
	Part(soap).vx = 1.0f;
	int first = support::Place(*sim, PT_OIL, X - 1, Y + 1);
	int second = support::Place(*sim, PT_OIL, X + 1, Y - 1);
	support::RunUpdate(*sim, soap);
	EXPECT_FLOAT_EQ(Part(first).vx, 0.25f);
	EXPECT_FLOAT_EQ(Part(second).vx, 0.0625f);
	EXPECT_FLOAT_EQ(Part(first).vy, -0.025f);
	EXPECT_FLOAT_EQ(Part(second).vy, -0.03125f);
	EXPECT_FLOAT_EQ(Part(soap).vx, 0.0625f);
}

TEST_F(Soap, DecorationWithinTwoPixelsFadesButSoapKeepsItsOwn)
{
	// Liquid and film are both tried, since washing must work whatever else the update does with
	// the soap.
	for (int ctype : { 0, FILM })
	{
		SCOPED_TRACE(ctype);
		int soap = PlaceSoap(X, Y, ctype, 0, 0, 5);
		Part(soap).dcolour = 0xFF804020;
		// The corner of the square is the farthest pixel still washed; the sand three pixels to
		// the side lies just beyond it.
		int near = support::Place(*sim, PT_SAND, X + 2, Y + 2);
		int outside = support::Place(*sim, PT_SAND, X + 3, Y);
		int otherSoap = PlaceSoap(X - 2, Y - 2, 0);
		Part(near).dcolour = 0xFF804020;
		Part(outside).dcolour = 0xFF804020;
		Part(otherSoap).dcolour = 0xFF804020;
		support::RunUpdate(*sim, soap);
		// The four bytes, alpha included, are multiplied by 0.85 and rounded down: 255 gives 216
		// (D8), 128 gives 108 (6C), 64 gives 54 (36) and 32 gives 27 (1B).
		EXPECT_EQ(Part(near).dcolour, 0xD86C361Bu);
		EXPECT_EQ(Part(outside).dcolour, 0xFF804020u);
		EXPECT_EQ(Part(otherSoap).dcolour, 0xFF804020u);
		EXPECT_EQ(Part(soap).dcolour, 0xFF804020u);
		sim->ClearSim();
	}
}

TEST_F(Soap, AmongSoapADecorationOnAnyPixelOfTheSquareFades)
{
	support::ForEachOtherPixelOfTheSquare([&](int dx, int dy) {
		sim->ClearSim();
		int soap = PlaceSoap(X, Y, 0);
		int sand = support::Place(*sim, PT_SAND, X + dx, Y + dy);
		Part(sand).dcolour = 0xFF804020;
		for (int sx = -2; sx <= 2; sx++)
		{
			for (int sy = -2; sy <= 2; sy++)
			{
				// Skips the tested soap in the middle and the pixel of the sand. The remaining
				// pixels hold soap, which must not end the scan before it reaches the sand.
				if ((sx || sy) && (sx != dx || sy != dy))
				{
					PlaceSoap(X + sx, Y + sy, 0);
				}
			}
		}
		support::RunUpdate(*sim, soap);
		EXPECT_EQ(Part(sand).dcolour, 0xD86C361Bu);
	});
}

TEST_F(Soap, ChangingTypeOrDetachingUnlinksTheNeighbours)
{
	int previous = PlaceSoap(X - 10, Y, LINKED);
	int next = PlaceSoap(X + 10, Y, LINKED);
	int soap = PlaceSoap(X, Y, LINKED, next, previous);
	Part(previous).tmp = soap;
	Part(next).tmp2 = soap;
	// The change of type runs the soap's own hook, which must release the partners while the links
	// can still be read.
	sim->ChangePartType(soap, X, Y, PT_WATR);
	ASSERT_EQ(Part(soap).type, PT_WATR);
	EXPECT_EQ(Part(next).ctype, FILM | NEXT);
	EXPECT_EQ(Part(previous).ctype, FILM | PREVIOUS);

	// Here the link bits are set but the indices are stale, the first being negative. Detaching
	// must clear the bits without writing through such an index.
	int stale = PlaceSoap(X, Y + 10, FILM | NEXT | PREVIOUS, -7, 300000);
	Element_SOAP::detachLinks(sim.get(), stale);
	EXPECT_EQ(Part(stale).ctype, 0);
	EXPECT_EQ(Part(stale).tmp, -7) << "the indices stay behind";
}
}

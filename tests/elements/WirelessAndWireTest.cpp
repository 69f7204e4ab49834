// Tests of the wireless transmitter WIFI and the WireWorld wire WIRE.
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/WIFI.h"
#include "simulation/elements/WIRE.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
using test::element::ElementRow;

// Each row repeats every value of an element's definition, so a change to a definition has to be
// made here as well.
TEST(WirelessAndWireRecords, MatchTheDefinitionBlocks)
{
	test::element::ExpectRecords({
		ElementRow{{PT_WIFI, &Element::Element_WIFI, "DEFAULT_PT_WIFI", "WIFI",
					   "Wireless transmitter, transfers spark to any other wifi on the same temperature channel.", 0x40A060,
					   SC_ELEC, 1, 1, TYPE_SOLID, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 0x3FFFFFFF, 100, 0, IPL, NT,
					   15, PT_BRMT, ITL, NT, ITH, NT},
			&Element_WIFI::update, &Element_WIFI::graphics, nullptr, 295.15f, 0, 0},
		ElementRow{{PT_WIRE, &Element::Element_WIRE, "DEFAULT_PT_WIRE", "WWLD",
					   "WireWorld wires, conducts based on a set of GOL-like rules.", 0xFFCC00, SC_ELEC, 1, 1, TYPE_SOLID, 0,
					   0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x3FFFFFFF, 100, 250, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			&Element_WIRE::update, &Element_WIRE::graphics, nullptr, 295.15f, 0, 0},
	});
}

TEST(WirelessChannel, FollowsTheTemperature)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	// Channels stay within 0 to 100: temperatures far outside the range end at 0 or 100, and NaN
	// gives 0 rather than an undefined cast. 173.14 and 173.16 straddle the step from channel 1 to
	// channel 2. The first entry has to name std::pair, since the bare braces after it take their
	// type from it.
	for (auto [temperature, channel] : {std::pair{295.15f, 3}, {60.0f, 0}, {70.0f, 0}, {173.14f, 1}, {173.16f, 2},
			 {9980.0f, 100}, {9999.0f, 100}, {-1e30f, 0}, {1e30f, 100}, {nan, 0}})
	{
		EXPECT_EQ(Element_WIFI::channelOf(temperature), channel) << temperature;
	}
}

using Wireless = Circuit;

TEST_F(Wireless, PairCarriesASparkToTheNextFrame)
{
	Place(PT_METL, X, Y);
	Place(PT_WIFI, X + 1, Y);
	Place(PT_WIFI, X + 100, Y + 50);
	int receiver = Place(PT_PSCN, X + 101, Y + 50);
	int metal = Place(PT_METL, X + 100, Y + 51);
	sim->CreatePart(-1, X, Y, PT_SPRK);
	// In the first frame the sender only marks column 1 of its channel, so the receiver is still
	// plain PSCN. The mark takes effect in the second frame, which keeps the result independent of
	// which WIFI is updated first.
	Frames(1);
	EXPECT_EQ(sim->wireless[3][1], 1);
	EXPECT_EQ(sim->wirelessCountdown, 2);
	EXPECT_EQ(sim->parts[receiver].type, PT_PSCN);
	Frames(1);
	EXPECT_EQ(sim->parts[receiver].type, PT_SPRK);
	EXPECT_FLOAT_EQ(sim->parts[receiver].temp, 295.15f) << "the receiver sparks without warming";
	EXPECT_EQ(sim->parts[metal].type, PT_METL) << "WIFI sparks only silicon and INWR";
}

TEST_F(Wireless, WeakAndNscnSparksSendNothing)
{
	int wifi = Place(PT_WIFI, X, Y);
	// The METL spark has too little life left at 2. The NSCN spark is at a full 4, so it is its
	// conductor that keeps it from sending. The channel is still stored in tmp: 3 at the default
	// 295.15.
	PlaceSpark(PT_METL, X + 1, Y, 2);
	PlaceSpark(PT_NSCN, X - 1, Y, 4);
	Update(wifi);
	EXPECT_EQ(sim->parts[wifi].tmp, 3);
	EXPECT_EQ(sim->wireless[3][1], 0);
	EXPECT_EQ(sim->wirelessCountdown, 0);
}

TEST_F(Wireless, OnlyItsOwnChannelIsRead)
{
	int wifi = Place(PT_WIFI, X, Y);
	int receiver = Place(PT_NSCN, X + 1, Y);
	// Column 0 is the one the update reads, while sending marks column 1. The WIFI is at 295.15
	// and so on channel 3, which is why the mark on channel 4 has to leave the receiver alone.
	sim->wireless[4][0] = 1;
	Update(wifi);
	EXPECT_EQ(sim->parts[receiver].type, PT_NSCN);
	sim->wireless[3][0] = 1;
	Update(wifi);
	EXPECT_EQ(sim->parts[receiver].type, PT_SPRK);
}

TEST(WirelessGraphics, ColourFollowsTheChannel)
{
	Particle particle{};
	particle.temp = 295.15f;
	int pixelMode = PMODE_FLAT, cola = 255, colr = 0, colg = 0, colb = 0, firea = 0, firer = 0, fireg = 0, fireb = 0;
	EXPECT_EQ(Element_WIFI::graphics(nullptr, &particle, 0, 0, pixelMode, cola, colr, colg, colb, firea, firer, fireg,
				  fireb),
		0);
	// The three colours are one sine wave read 2 radians apart. For channel 3 the hue is 0.1884,
	// its sine about 0.187, and 128 + 0.187 * 127 is 151.8, cut to 151. The offsets are added in
	// float before widening, because another order could round differently.
	float hue = 3 * 0.0628f;
	EXPECT_EQ(colr, int(128 + std::sin(double(hue)) * 127));
	EXPECT_EQ(colg, int(128 + std::sin(double(hue + 2.0f)) * 127));
	EXPECT_EQ(colb, int(128 + std::sin(double(hue + 4.0f)) * 127));
	// The literal holds the formula in place independently of the computation repeated above.
	EXPECT_EQ(colr, 151);
	EXPECT_EQ(pixelMode, PMODE_FLAT | EFFECT_DBGLINES);
}

using Wire = Circuit;

// The update reads a cell's present state from tmp and writes the next one to ctype: 0 is a
// conductor, 1 a head and 2 a tail. Keeping the two apart means that neighbours updated earlier in
// a frame cannot affect those updated later.
TEST_F(Wire, ConductorBecomesAHeadNextToOneOrTwoHeads)
{
	for (auto [heads, becomesHead] : {std::pair{0, false}, {1, true}, {2, true}, {3, false}})
	{
		// A new field for each count, so that heads from the previous round are not counted again.
		auto field = test::MakeSimulation();
		int cell = test::element::Place(*field, PT_WIRE, X, Y);
		for (int k = 0; k < heads; k++)
		{
			// The heads fill the left column from the top down, so all three touch the cell, and a
			// single head touches it only diagonally.
			field->parts[test::element::Place(*field, PT_WIRE, X - 1, Y - 1 + k)].tmp = 1;
		}
		test::element::RunUpdate(*field, cell);
		EXPECT_EQ(field->parts[cell].ctype, becomesHead ? 1 : 0) << heads;
	}
}

TEST_F(Wire, HeadsBecomeTailsAndTailsConductors)
{
	int cell = Place(PT_WIRE, X, Y);
	// The head beside the cell stays for both updates and shows that heads and tails move on
	// whatever their neighbours are. Only a conductor counts heads.
	sim->parts[Place(PT_WIRE, X + 1, Y)].tmp = 1;
	sim->parts[cell].tmp = 1;
	Update(cell);
	EXPECT_EQ(sim->parts[cell].ctype, 2);
	sim->parts[cell].tmp = 2;
	Update(cell);
	EXPECT_EQ(sim->parts[cell].ctype, 0);
}

TEST_F(Wire, PscnSparkAtLifeThreeStartsAHead)
{
	int cell = Place(PT_WIRE, X, Y);
	int spark = PlaceSpark(PT_PSCN, X + 1, Y + 1, 4);
	for (auto [life, head] : {std::pair{4, false}, {3, true}, {2, false}})
	{
		// A tail would become 0 by itself, so a result of 1 can only come from the spark, which
		// therefore overrides the usual step.
		sim->parts[cell].tmp = 2;
		sim->parts[spark].life = life;
		Update(cell);
		EXPECT_EQ(sim->parts[cell].ctype, head ? 1 : 0) << life;
	}
}

TEST_F(Wire, HeadSparksNscnThatIsReady)
{
	int cell = Place(PT_WIRE, X, Y);
	int ready = Place(PT_NSCN, X + 1, Y);
	int cooling = Place(PT_NSCN, X - 1, Y);
	// A nonzero life marks the NSCN as still recovering from a spark, and the head must skip it.
	sim->parts[cooling].life = 2;
	sim->parts[cell].tmp = 1;
	Update(cell);
	EXPECT_EQ(sim->parts[ready].type, PT_SPRK);
	EXPECT_FLOAT_EQ(sim->parts[ready].temp, 295.15f + 10) << "a spark made by creation warms silicon";
	EXPECT_EQ(sim->parts[cooling].type, PT_NSCN);
}

TEST_F(Wire, LoopCarriesItsElectronOnePixelPerFrameIntoNscn)
{
	// A square ring of 20 cells around (X, Y) without its corners, clockwise from the top left, and an NSCN output
	// touching its right side.
	std::vector<std::pair<int, int>> ring;
	// Without corners each cell touches exactly two others, the sides being joined diagonally, as
	// (2, -3) and (3, -2) are. A corner cell would let a head reach two cells at once.
	for (int k = -2; k <= 2; k++)
	{
		ring.push_back({k, -3});
	}
	for (int k = -2; k <= 2; k++)
	{
		ring.push_back({3, k});
	}
	for (int k = 2; k >= -2; k--)
	{
		ring.push_back({k, 3});
	}
	for (int k = 2; k >= -2; k--)
	{
		ring.push_back({-3, k});
	}
	std::vector<int> cells;
	for (auto [dx, dy] : ring)
	{
		cells.push_back(Place(PT_WIRE, X + dx, Y + dy));
	}
	int output = Place(PT_NSCN, X + 4, Y);
	// The tail behind the head gives the electron its direction. Were the last cell a conductor,
	// it would also see one head and a second electron would run the other way. Whole frames start
	// from ctype, unlike the single updates, which are given tmp.
	sim->parts[cells.front()].ctype = 1;
	sim->parts[cells.back()].ctype = 2;
	bool outputSparked = false;
	const int count = int(cells.size());
	for (int frame = 1; frame <= 30; frame++)
	{
		Frames(1);
		for (int k = 0; k < count; k++)
		{
			// The head is at the frame number modulo 20 and the tail one cell behind. In frame 20
			// the head is back at cell 0 and the tail at cell 19; adding count - 1 avoids a
			// negative remainder.
			int expected = k == frame % count ? 1 : (k == (frame + count - 1) % count ? 2 : 0);
			EXPECT_EQ(sim->parts[cells[k]].ctype, expected) << "frame " << frame << ", cell " << k;
		}
		// The spark is short-lived, so it is remembered as soon as one frame shows it.
		outputSparked = outputSparked || sim->parts[output].type == PT_SPRK;
	}
	EXPECT_TRUE(outputSparked);
}

TEST_F(Wire, PausedWireKeepsItsState)
{
	sim->paused = 1;
	int cell = Place(PT_WIRE, X, Y);
	// With the simulation running, this single head would turn the cell into a head in the first
	// frame.
	sim->parts[Place(PT_WIRE, X + 1, Y)].ctype = 1;
	Frames(3);
	EXPECT_EQ(sim->parts[cell].ctype, 0);
	EXPECT_EQ(sim->parts[cell].tmp, 0);
}

TEST(WireGraphics, ColourByState)
{
	// State 7 is none of the three known ones and must leave the incoming colour as it was, which
	// the starting values 1, 2, 3 make visible.
	for (auto [state, r, g, b] : {std::tuple{0, 255, 204, 0}, {1, 50, 100, 255}, {2, 255, 100, 50}, {7, 1, 2, 3}})
	{
		Particle particle{};
		particle.ctype = state;
		int pixelMode = PMODE_FLAT, cola = 255, colr = 1, colg = 2, colb = 3, firea = 0, firer = 0, fireg = 0, fireb = 0;
		EXPECT_EQ(Element_WIRE::graphics(nullptr, &particle, 0, 0, pixelMode, cola, colr, colg, colb, firea, firer,
					  fireg, fireb),
			0);
		EXPECT_EQ(colr, r) << state;
		EXPECT_EQ(colg, g) << state;
		EXPECT_EQ(colb, b) << state;
	}
}
}

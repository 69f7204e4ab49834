// Tests of ETRD: its record, the ready-electrode count and the nearest-electrode search by table and by scan.
#include <cstdlib>
#include <iterator>

#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/ETRD.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;

// Checks how a spark finds the electrode it arcs to: the search tests start from a sparked metal
// particle, place electrodes around it and look at the index the search returns. With many slots
// filled, the search can use a table of nearby offsets instead of a scan over the particles. It
// relies on a count of ready electrodes held in the simulation, which a search makes when needed,
// type changes adjust and a running frame drops.
TEST(ElectrodeRecord, MatchesTheDefinitionTable)
{
	const Element& element = GetElementTable()[PT_ETRD];
	test::element::ExpectDefinedFields(element, {PT_ETRD, &Element::Element_ETRD, "DEFAULT_PT_ETRD", "ETRD",
		"Electrode. Creates a surface that allows Plasma arcs. (Use sparingly)", 0x404040, SC_ELEC, 1, 1,
		TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 251,
		IPL, NT, IPH, NT, ITL, NT, ITH, NT});
	EXPECT_EQ(element.Update, nullptr);
	EXPECT_EQ(element.Graphics, &Element::defaultGraphics);
	EXPECT_EQ(element.ChangeType, &Element_ETRD::changeType);
}

class NearestElectrode : public Circuit
{
protected:
	int source = -1;

	void SetUp() override
	{
		Circuit::SetUp();
		source = PlaceSpark(PT_METL, X, Y, 1);
	}
	// Fills slots up to a high index with particles far from the search, so that the table is used.
	void FillSlots()
	{
		for (int k = 0; k < 700; k++)
		{
			Place(PT_STNE, 10 + k % 100, 300 + k / 100);
		}
	}
	int Search()
	{
		return Element_ETRD::nearestElectrode(sim.get(), source);
	}
};

TEST_F(NearestElectrode, NoElectrodeGivesMinusOne)
{
	EXPECT_EQ(Search(), -1);
	EXPECT_FALSE(sim->etrdCountValid) << "no scan is made";
}

TEST_F(NearestElectrode, FirstSearchCountsTheReadyElectrodes)
{
	int near = Place(PT_ETRD, X + 5, Y);
	Place(PT_ETRD, X + 50, Y);
	// This electrode is the closest of the three, but a life above 0 means it is not ready, so it
	// is neither returned nor counted.
	sim->parts[Place(PT_ETRD, X + 1, Y)].life = 3;
	EXPECT_EQ(Search(), near);
	EXPECT_TRUE(sim->etrdCountValid);
	EXPECT_EQ(sim->etrdCount, 2);
}

TEST_F(NearestElectrode, TableOrderAndIndexOrderBreakTiesDifferently)
{
	int left = Place(PT_ETRD, X - 3, Y);
	int above = Place(PT_ETRD, X, Y - 3);
	EXPECT_EQ(Search(), left) << "the scan takes the lower index";
	// The search above has left a valid count, and with the slots now filled the next search goes
	// through the table.
	FillSlots();
	EXPECT_EQ(Search(), above) << "the table puts smaller dy first";
}

TEST_F(NearestElectrode, TableReachesTwelveAndTheScanFurther)
{
	FillSlots();
	int twelve = Place(PT_ETRD, X + 6, Y + 6);
	EXPECT_EQ(Search(), twelve);
	sim->KillPart(twelve);
	// 7 + 6 = 13 lies just past the table's reach of twelve, so this answer has to come from the
	// scan.
	int thirteen = Place(PT_ETRD, X + 7, Y + 6);
	EXPECT_EQ(Search(), thirteen);
}

TEST_F(NearestElectrode, BusyOrFarElectrodesAreNeverFound)
{
	sim->parts[Place(PT_ETRD, X + 1, Y)].life = 5;
	EXPECT_EQ(Search(), -1);
	sim->parts[source].x = 1000.0f;
	sim->parts[source].y = 0.0f;
	Place(PT_ETRD, 4, 4);
	// Forces a fresh count, so that the -1 below comes from the distance and not from the count
	// kept by the search above.
	sim->etrdCountValid = 0;
	EXPECT_EQ(Search(), -1) << "distance 996 or more";
}

TEST_F(NearestElectrode, ChangesOfTypeKeepTheCount)
{
	int electrode = Place(PT_ETRD, X + 5, Y);
	Search();
	ASSERT_EQ(sim->etrdCount, 1);
	sim->ChangePartType(electrode, X + 5, Y, PT_METL);
	EXPECT_EQ(sim->etrdCount, 0);
	EXPECT_EQ(Search(), -1) << "a count of 0 ends the search";
	sim->ChangePartType(electrode, X + 5, Y, PT_ETRD);
	EXPECT_EQ(sim->etrdCount, 1);
	EXPECT_EQ(Search(), electrode);
}

TEST_F(NearestElectrode, EveryRunningFrameCountsAfresh)
{
	Place(PT_ETRD, X + 5, Y);
	Search();
	Frames(1);
	EXPECT_FALSE(sim->etrdCountValid);
}

// The table and the scan agree on the distance of the electrode they find, wherever the electrodes lie.
TEST_F(NearestElectrode, TableFindsWhatTheScanFindsWithinTwelve)
{
	FillSlots();
	// The distances |dx| + |dy| are 11, 11, 12, 12, 12 and 6, so the first round finds the last
	// spot and the later rounds meet ties.
	const std::pair<int, int> spots[] = {{4, -7}, {-9, 2}, {11, 1}, {0, 12}, {-6, -6}, {3, 3}};
	for (auto [dx, dy] : spots)
	{
		Place(PT_ETRD, X + dx, Y + dy);
	}
	for (size_t k = 0; k < std::size(spots); k++)
	{
		// Without a valid count the first search scans while it counts; the second finds the count
		// valid and uses the table.
		sim->etrdCountValid = 0;
		int scanned = Search();
		int found = Search();
		ASSERT_GE(found, 0);
		const Particle& a = sim->parts[found];
		const Particle& b = sim->parts[scanned];
		// At equal distances the two ways may pick different electrodes, so distances are compared
		// and not indices.
		EXPECT_EQ(std::abs(int(a.x) - X) + std::abs(int(a.y) - Y), std::abs(int(b.x) - X) + std::abs(int(b.y) - Y));
		// Makes the found electrode busy, which leaves one fewer for the next round.
		sim->parts[found].life = 7;
	}
}
}

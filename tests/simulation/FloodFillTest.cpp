// Tests of the particle flood fills: drawing and erasing fills, their start rules, modes and ending, and
// the property fill.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "SimulationTestSupport.h"
#include "simulation/DrawingModes.h"
#include "simulation/PropertyDescriptor.h"
#include "simulation/WallType.h"

namespace
{
// Start pixel shared by most cases. It is the top left pixel of wall cell (25, 25) and lies far
// inside the border that the fills stop at.
constexpr int X = 100;
constexpr int Y = 100;

// Installed as the creation check of PT_DMND, so a fill with that element leaves its pixels open
// and can meet them again.
bool RefuseEverywhere(Simulation*, int, int, int, int)
{
	return false;
}

// Copies the value that came with the creation into tmp, where a test can read what the fill
// passed on.
void KeepExtraValue(Simulation* sim, int i, int, int, int, int v)
{
	sim->parts[i].tmp = v;
}

class FloodFill : public testing::Test
{
protected:
	void SetUp() override
	{
		test::DefineElement(*sim, PT_PHOT, TYPE_ENERGY);
		test::DefineElement(*sim, PT_LIGH, TYPE_ENERGY).Create = KeepExtraValue;
		test::DefineElement(*sim, PT_TESC, TYPE_SOLID).Create = KeepExtraValue;
		test::DefineElement(*sim, PT_DMND, TYPE_SOLID).CreateAllowed = RefuseEverywhere;
	}

	// Both corners are included. The function returns void because ASSERT_GE leaves it with a
	// plain return; a failed creation ends this helper, while the calling test runs on.
	void Fill(int x1, int y1, int x2, int y2, int t)
	{
		for (int y = y1; y <= y2; y++)
		{
			for (int x = x1; x <= x2; x++)
			{
				ASSERT_GE(sim->CreatePart(-3, x, y, t), 0);
			}
		}
	}

	// A block of stone from (x1, y1) to (x2, y2) with the listed pixels left open.
	void StoneAround(int x1, int y1, int x2, int y2, const std::vector<std::pair<int, int>>& holes)
	{
		for (int y = y1; y <= y2; y++)
		{
			for (int x = x1; x <= x2; x++)
			{
				bool hole = false;
				for (auto [hx, hy] : holes)
				{
					hole = hole || (hx == x && hy == y);
				}
				if (!hole)
				{
					ASSERT_GE(sim->CreatePart(-3, x, y, PT_STNE), 0);
				}
			}
		}
	}

	// Reads pmap alone, so energy particles do not show up here; tests that need them read the
	// photons map.
	int TypeAt(int x, int y) const
	{
		return PmapType(sim->pmap[y][x]);
	}

	// Walks the particle array because pmap has one entry per pixel and cannot show two particles
	// stacked there. The last index is part of the range.
	int CountAt(int x, int y, int type) const
	{
		int count = 0;
		for (int i = 0; i <= sim->lastParticleIndex; i++)
		{
			const Particle& particle = sim->parts[i];
			count += particle.type == type && PixelOf(particle.x) == x && PixelOf(particle.y) == y;
		}
		return count;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(FloodFill, DrawingAnEmptyFieldStopsAtTheFourPixelBorder)
{
	EXPECT_EQ(sim->FloodParts(300, 200, PT_SAND, -1, 0), 1);
	// Columns 4 to 607 and rows 4 to 379 are filled: 604 * 376 = 227104 particles.
	EXPECT_EQ(sim->elementCount[PT_SAND], (XRES - 8) * (YRES - 8));
	EXPECT_EQ(TypeAt(4, 4), PT_SAND);
	EXPECT_EQ(TypeAt(607, 379), PT_SAND);
	EXPECT_EQ(TypeAt(3, 100), 0);
	EXPECT_EQ(TypeAt(608, 100), 0);
	EXPECT_EQ(TypeAt(100, 3), 0);
	EXPECT_EQ(TypeAt(100, 380), 0);
}

struct StartCase
{
	// Becomes the end of the test's name, so it must be unique in its table and hold only letters,
	// digits or underscores.
	const char* name;
	int x;
	int y;
	// Element to draw; 0 asks for erasing.
	int c;
};

// The border rows sit one pixel outside the drawable area. OccupiedPixel and BlockingWall depend
// on the stone and the wall that the test body places, so their coordinates must change together.
const StartCase REFUSED_STARTS[] = {
	{"LeftBorder", 3, 100, PT_SAND},
	{"TopBorder", 100, 3, PT_SAND},
	{"RightBorder", 608, 100, PT_SAND},
	{"BottomBorder", 100, 380, PT_SAND},
	{"OutsideTheField", -5, 100, PT_SAND},
	{"Spark", 100, 100, PT_SPRK},
	{"OccupiedPixel", 200, 200, PT_SAND},
	{"BlockingWall", 40, 40, PT_SAND},
	{"EraseOutsideTheField", 700, 10, 0},
};

class FloodRefusedStart : public FloodFill, public testing::WithParamInterface<StartCase>
{
};

TEST_P(FloodRefusedStart, ReturnsOneAndDrawsNothing)
{
	const StartCase& row = GetParam();
	sim->CreatePart(-3, 200, 200, PT_STNE);
	// Cell (10, 10) covers pixels 40 to 43 in both directions, which includes the BlockingWall
	// start at (40, 40).
	sim->wallMap[10][10] = WL_WALL;
	// A completed fill also returns 1, so the result alone does not tell a refusal from a drawing;
	// the counts below do.
	EXPECT_EQ(sim->FloodParts(row.x, row.y, row.c, -1, 0), 1);
	EXPECT_EQ(sim->elementCount[PT_SAND], 0);
	EXPECT_EQ(sim->elementCount[PT_STNE], 1);
}

INSTANTIATE_TEST_SUITE_P(Starts, FloodRefusedStart, testing::ValuesIn(REFUSED_STARTS),
	[](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST_F(FloodFill, DrawingSkipsPixelsWhoseWallBlocksTheElement)
{
	StoneAround(90, 90, 110, 110, {});
	// The expected count treats the far edge as included: a size of 15 opens 16 by 16 pixels, 92
	// to 107, inside the stone.
	sim->ClearArea(92, 92, 15, 15);
	sim->wallMap[25][25] = WL_WALL;
	EXPECT_EQ(sim->FloodParts(92, 92, PT_SAND, -1, 0), 1);
	EXPECT_EQ(TypeAt(101, 101), 0);
	EXPECT_EQ(TypeAt(99, 101), PT_SAND);
	// The wall cell takes 4 * 4 = 16 pixels, 100 to 103 each way, out of the 256 open ones, which
	// leaves 240.
	EXPECT_EQ(sim->elementCount[PT_SAND], 16 * 16 - 16);
}

TEST_F(FloodFill, ErasingAnEmptyPixelErasesTheWallAreaThere)
{
	for (int cellX = 10; cellX <= 12; cellX++)
	{
		sim->wallMap[10][cellX] = WL_WALL;
	}
	// Pixel 41 lies in cell 41 / 4 = 10. The erasure has to spread from there along the wall to
	// cell 12.
	EXPECT_EQ(sim->FloodParts(41, 41, 0, -1, 0), 1);
	EXPECT_EQ(sim->wallMap[10][10], WL_ERASE);
	EXPECT_EQ(sim->wallMap[10][12], WL_ERASE);
}

TEST_F(FloodFill, ErasingAnEmptyPixelWithoutWallReturnsMinusOne)
{
	EXPECT_EQ(sim->FloodParts(41, 41, 0, -1, 0), -1);
}

TEST_F(FloodFill, ErasingFromAPhotonKillsTheConnectedPhotonsOnly)
{
	// Sand and photons share pixels 103 to 105. The start at 100 holds a photon alone, so the fill
	// follows photons: six go, the separate pair at 120 stays, and so do the eight grains of sand.
	Fill(103, Y, 110, Y, PT_SAND);
	Fill(100, Y, 105, Y, PT_PHOT);
	Fill(120, Y, 121, Y, PT_PHOT);
	EXPECT_EQ(sim->FloodParts(100, Y, 0, -1, 0), 1);
	EXPECT_EQ(sim->elementCount[PT_PHOT], 2);
	EXPECT_EQ(sim->elementCount[PT_SAND], 8);
}

TEST_F(FloodFill, ErasingFromAPhotonOverAParticleErasesTheParticlesBody)
{
	Fill(103, Y, 110, Y + 1, PT_SAND);
	Fill(100, Y, 105, Y, PT_PHOT);
	// Pixel 104 holds both sand and a photon. The sand decides what is followed, so its 16
	// particles in two rows go and the six photons above them stay.
	EXPECT_EQ(sim->FloodParts(104, Y, 0, -1, 0), 1);
	EXPECT_EQ(sim->elementCount[PT_SAND], 0);
	EXPECT_EQ(sim->elementCount[PT_PHOT], 6);
}

TEST_F(FloodFill, ErasingReachesTheFieldEdges)
{
	// Rows 0 and 1 lie in the border that drawing leaves empty; erasing has to reach them as well
	// as column 0.
	Fill(0, 0, 20, 1, PT_SAND);
	EXPECT_EQ(sim->FloodParts(10, 1, 0, -1, 0), 1);
	EXPECT_EQ(sim->elementCount[PT_SAND], 0);
}

TEST_F(FloodFill, GivenElementIsErasedInTheBorderToo)
{
	Fill(0, 0, 10, 0, PT_SAND);
	Fill(0, 1, 10, 1, PT_SALT);
	EXPECT_EQ(sim->FloodParts(5, 0, 0, PT_SAND, 0), 1);
	EXPECT_EQ(sim->elementCount[PT_SAND], 0);
	EXPECT_EQ(sim->elementCount[PT_SALT], 11);
	// The start now holds salt while the given element is sand: the call still returns 1 but
	// removes nothing.
	EXPECT_EQ(sim->FloodParts(5, 1, 0, PT_SAND, 0), 1);
	EXPECT_EQ(sim->elementCount[PT_SALT], 11);
}

TEST_F(FloodFill, GivenElementOutsideTheTableNeverMatches)
{
	Fill(X, Y, X + 3, Y, PT_SAND);
	EXPECT_EQ(sim->FloodParts(X, Y, 0, 600, 0), 1);
	EXPECT_EQ(sim->FloodParts(X, Y, 0, -7, 0), 1);
	EXPECT_EQ(sim->elementCount[PT_SAND], 4);
}

TEST_F(FloodFill, ReplaceModeChangesTheGivenElementsBody)
{
	Fill(X, Y, X + 4, Y + 2, PT_SAND);
	// Salt touches the right end of the top sand row, so it would be changed if the fill ignored
	// the given element.
	sim->CreatePart(-3, X + 5, Y, PT_SALT);
	EXPECT_EQ(sim->FloodParts(X, Y, PT_STNE, PT_SAND, REPLACE_MODE), 1);
	EXPECT_EQ(sim->elementCount[PT_STNE], 15);
	EXPECT_EQ(sim->elementCount[PT_SAND], 0);
	EXPECT_EQ(TypeAt(X + 5, Y), PT_SALT);
}

TEST_F(FloodFill, SpecificDeleteKillsTheReplaceElement)
{
	Fill(X, Y, X + 4, Y + 2, PT_SAND);
	// The element to delete is set here as well as in the call. The stone passed as the drawing
	// element must not appear.
	sim->replaceModeElement = PT_SAND;
	// Cleared after the setup, so that the 1 checked below comes from the fill itself.
	sim->particlesChanged = 0;
	EXPECT_EQ(sim->FloodParts(X, Y, PT_STNE, PT_SAND, SPECIFIC_DELETE), 1);
	EXPECT_EQ(sim->elementCount[PT_SAND], 0);
	EXPECT_EQ(sim->elementCount[PT_STNE], 0);
	EXPECT_EQ(sim->particlesChanged, 1);
}

TEST_F(FloodFill, ReplaceModeOverAnOpenEmptyAreaChangesNothingAndReturnsMinusOne)
{
	EXPECT_EQ(sim->FloodParts(300, 200, PT_SAND, -1, REPLACE_MODE), -1);
	EXPECT_EQ(sim->elementCount[PT_SAND], 0);
}

// Holes in a stone block, filled by a fill that cannot change them.
struct RepeatCase
{
	const char* name;
	int c;
	// Element to match, or -1 to leave the choice to the fill.
	int cm;
	int flags;
	std::vector<std::pair<int, int>> holes;
	// Expected return value: -1 where the fill comes back to pixels it could not change, otherwise
	// 1 or 0 depending on the mode.
	int result;
};

// Holes of one row end normally, however wide they are. As soon as two open rows touch, the
// unchanged pixels of one row lead back to the other, and the fill must stop itself with -1
// instead of running forever.
const RepeatCase REPEAT_CASES[] = {
	{"ReplaceSinglePixel", PT_SAND, -1, REPLACE_MODE, {{X, Y}}, 1},
	{"ReplaceWideHole", PT_SAND, -1, REPLACE_MODE, {{X, Y}, {X + 1, Y}, {X + 2, Y}}, 1},
	{"ReplaceTallHole", PT_SAND, -1, REPLACE_MODE, {{X, Y}, {X, Y + 1}}, -1},
	{"ReplaceRowsJoinedByOneColumn", PT_SAND, -1, REPLACE_MODE,
		{{X, Y}, {X + 1, Y}, {X + 2, Y}, {X + 1, Y + 1}, {X, Y + 2}, {X + 1, Y + 2}, {X + 2, Y + 2}}, -1},
	{"SpecificDeleteTallHole", PT_SAND, -1, SPECIFIC_DELETE, {{X, Y}, {X, Y + 1}}, -1},
	{"RefusedCreationSinglePixel", PT_DMND, -1, 0, {{X, Y}}, 0},
	{"RefusedCreationWideHole", PT_DMND, -1, 0, {{X, Y}, {X + 1, Y}}, 0},
	{"RefusedCreationTallHole", PT_DMND, -1, 0, {{X, Y}, {X, Y + 1}}, -1},
	{"EraseEmptyTallHole", 0, 0, 0, {{X, Y}, {X, Y + 1}}, -1},
	{"EraseEmptySinglePixel", 0, 0, 0, {{X, Y}}, 0},
};

class FloodRepeatingFill : public FloodFill, public testing::WithParamInterface<RepeatCase>
{
};

TEST_P(FloodRepeatingFill, EndsAndReportsRepetition)
{
	const RepeatCase& row = GetParam();
	StoneAround(X - 2, Y - 2, X + 4, Y + 4, row.holes);
	EXPECT_EQ(sim->FloodParts(X, Y, row.c, row.cm, row.flags), row.result);
	// The block is 7 by 7, so 49 pixels less the holes: the case with seven holes keeps 42 stones.
	// A fill that leaked into the stone would change this count.
	EXPECT_EQ(sim->elementCount[PT_STNE], 49 - int(row.holes.size()));
	EXPECT_EQ(sim->elementCount[PT_SAND], 0);
}

INSTANTIATE_TEST_SUITE_P(Holes, FloodRepeatingFill, testing::ValuesIn(REPEAT_CASES),
	[](const testing::TestParamInfo<RepeatCase>& info) { return info.param.name; });

TEST_F(FloodFill, ClosedLightningGateRepeatsTheSamePixels)
{
	StoneAround(X - 2, Y - 2, X + 2, Y + 3, {{X, Y}, {X, Y + 1}});
	// The frame counter is still below 10, so bolts are refused. The hole is two pixels tall,
	// which makes the refused fill repeat and return -1.
	sim->nextLightningFrame = 10;
	EXPECT_EQ(sim->FloodParts(X, Y, PT_LIGH, -1, 0), -1);
	EXPECT_EQ(sim->elementCount[PT_LIGH], 0);
}

TEST_F(FloodFill, OpenLightningGateFillsWithUnsizedBolts)
{
	StoneAround(X - 2, Y - 2, X + 2, Y + 3, {{X, Y}, {X, Y + 1}});
	sim->frameCount = 30;
	EXPECT_EQ(sim->FloodParts(X, Y, PT_LIGH, -1, 0), 1);
	EXPECT_EQ(sim->elementCount[PT_LIGH], 2);
	EXPECT_EQ(sim->parts[PmapIndex(sim->photons[Y + 1][X])].tmp, 0);
	// The gate ends at the current frame and not beyond it, which is why the second bolt of the
	// same fill is also accepted.
	EXPECT_EQ(sim->nextLightningFrame, 30);
}

TEST_F(FloodFill, TeslaFillUsesTheBaseSize)
{
	StoneAround(X - 2, Y - 2, X + 2, Y + 2, {{X, Y}});
	EXPECT_EQ(sim->FloodParts(X, Y, PT_TESC, -1, 0), 1);
	// The fill was given no extra value, and 7 is what reaches the creation callback in its place.
	EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[Y][X])].tmp, 7);
}

TEST_F(FloodFill, PlainFillRedrawsTheLaterEntriesOfASegment)
{
	// In a 2 x 2 hole the second entry of the lower row is taken after its row is drawn: the unchecked mode
	// stacks a second particle there, the checked mode fails on the occupied pixel.
	for (auto [flags, stacked] : {std::pair{DRAW_WITHOUT_CHECKS, 2}, std::pair{0, 1}})
	{
		// Both passes use one simulation, so the particles of the first must be gone before the
		// second counts.
		sim->ClearSim();
		StoneAround(X - 1, Y - 1, X + 2, Y + 2, {{X, Y}, {X + 1, Y}, {X, Y + 1}, {X + 1, Y + 1}});
		EXPECT_EQ(sim->FloodParts(X, Y, PT_SAND, -1, flags), 1);
		EXPECT_EQ(CountAt(X, Y + 1, PT_SAND), stacked);
		EXPECT_EQ(CountAt(X + 1, Y + 1, PT_SAND), 1);
		EXPECT_EQ(CountAt(X, Y, PT_SAND), 1);
	}
}

TEST_F(FloodFill, ExtraValueReachesTheCreateCallback)
{
	StoneAround(X - 1, Y - 1, X + 1, Y + 1, {{X, Y}});
	// The extra value sits in the bits above PMAPBITS and the element below them. Here 12 arrives
	// in tmp instead of the 7 that a plain PT_TESC fill passes.
	EXPECT_EQ(sim->FloodParts(X, Y, (12 << PMAPBITS) | PT_TESC, -1, 0), 1);
	EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[Y][X])].tmp, 12);
}

// The property fill addresses a field by its byte offset in the particle record.
constexpr int TMP_OFFSET = int(offsetof(Particle, tmp));

TEST_F(FloodFill, PropertyFillStopsAtOtherElementsAndAtColumnsThreeAndSixHundredEight)
{
	Fill(0, Y, XRES - 1, Y, PT_SAND);
	Fill(0, Y + 1, XRES - 1, Y + 1, PT_STNE);
	// The gap at column 200 splits the row: a fill from 300 covers 201 to 608, and one from 100
	// covers 3 to 199.
	sim->KillPart(PmapIndex(sim->pmap[Y][200]));
	EXPECT_EQ(sim->FloodProperty(300, Y, TMP_OFFSET, 7, int(PropertyType::Integer)), 1);
	auto tmpAt = [&](int x, int y) { return sim->parts[PmapIndex(sim->pmap[y][x])].tmp; };
	EXPECT_EQ(tmpAt(608, Y), 7);
	EXPECT_EQ(tmpAt(201, Y), 7);
	EXPECT_EQ(tmpAt(609, Y), 0);
	EXPECT_EQ(tmpAt(199, Y), 0);
	EXPECT_EQ(tmpAt(300, Y + 1), 0);

	EXPECT_EQ(sim->FloodProperty(100, Y, TMP_OFFSET, 5, int(PropertyType::Integer)), 1);
	EXPECT_EQ(tmpAt(3, Y), 5);
	EXPECT_EQ(tmpAt(2, Y), 0);
}

TEST_F(FloodFill, PropertyFillReachesRowsFourToThreeHundredSeventyNine)
{
	// A full column shows the vertical limits, rows 4 to 379, while the columns of this fill run
	// one pixel further out on each side than drawing does.
	Fill(X, 0, X, YRES - 1, PT_SAND);
	EXPECT_EQ(sim->FloodProperty(X, 200, TMP_OFFSET, 3, int(PropertyType::Integer)), 1);
	auto tmpAt = [&](int y) { return sim->parts[PmapIndex(sim->pmap[y][X])].tmp; };
	EXPECT_EQ(tmpAt(4), 3);
	EXPECT_EQ(tmpAt(379), 3);
	EXPECT_EQ(tmpAt(3), 0);
	EXPECT_EQ(tmpAt(380), 0);
}

TEST_F(FloodFill, PropertyFillOnAnEmptyPixelReturnsZero)
{
	EXPECT_EQ(sim->FloodProperty(X, Y, TMP_OFFSET, 3, int(PropertyType::Integer)), 0);
}

struct PropertyKindCase
{
	const char* name;
	PropertyType type;
	// Whether a value of this kind is stored; the call returns 1 either way.
	bool written;
};

const PropertyKindCase PROPERTY_KINDS[] = {
	{"ParticleType", PropertyType::ParticleType, true},
	{"Integer", PropertyType::Integer, true},
	{"UInteger", PropertyType::UInteger, true},
	{"Float", PropertyType::Float, true},
	{"Char", PropertyType::Char, false},
	{"UChar", PropertyType::UChar, false},
	{"Colour", PropertyType::Colour, false},
	{"Removed", PropertyType::Removed, false},
};

class FloodPropertyKind : public FloodFill, public testing::WithParamInterface<PropertyKindCase>
{
};

TEST_P(FloodPropertyKind, OnlyThirtyTwoBitKindsAreWritten)
{
	const PropertyKindCase& row = GetParam();
	Fill(X, Y, X + 2, Y, PT_SAND);
	// The value travels as an int, so the float's bit pattern is passed. Each written kind copies
	// the same 32 bits, and temp then reads back as 1.5.
	int bits = std::bit_cast<int>(1.5f);
	EXPECT_EQ(sim->FloodProperty(X, Y, int(offsetof(Particle, temp)), bits, int(row.type)), 1);
	float expected = row.written ? 1.5f : sim->elements[PT_SAND].DefaultProperties.temp;
	EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[Y][X + 2])].temp, expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FloodPropertyKind, testing::ValuesIn(PROPERTY_KINDS),
	[](const testing::TestParamInfo<PropertyKindCase>& info) { return info.param.name; });

TEST_F(FloodFill, PropertyFillRefusesAnOffsetOutsideTheRecord)
{
	Fill(X, Y, X + 2, Y, PT_SAND);
	Particle before = sim->parts[0];
	// Four bytes written at this offset would end two bytes past the record. The next call, with
	// -4, would write just before it.
	EXPECT_EQ(sim->FloodProperty(X, Y, int(sizeof(Particle)) - 2, -1, int(PropertyType::Integer)), 1);
	EXPECT_EQ(sim->FloodProperty(X, Y, -4, -1, int(PropertyType::Integer)), 1);
	EXPECT_EQ(std::memcmp(&sim->parts[0], &before, sizeof(Particle)), 0);
}

TEST_F(FloodFill, PropertyFillOfAPhotonBodyWritesTheParticlesUnderIt)
{
	Fill(X, Y, X + 3, Y, PT_PHOT);
	// The sand lies on the third photon. The fill follows the photon row, but at this pixel it
	// writes the sand, leaves the photon's tmp at 0 and still goes on to the fourth photon.
	int sand = sim->CreatePart(-3, X + 2, Y, PT_SAND);
	EXPECT_EQ(sim->FloodProperty(X, Y, TMP_OFFSET, 9, int(PropertyType::Integer)), 1);
	EXPECT_EQ(sim->parts[sand].tmp, 9);
	EXPECT_EQ(sim->parts[PmapIndex(sim->photons[Y][X + 2])].tmp, 0);
	EXPECT_EQ(sim->parts[PmapIndex(sim->photons[Y][X + 3])].tmp, 9);
}
}

// Tests of applying simulation tools over pixels, brushes, lines and boxes, of sampling a pixel, and of the
// midpoint test, the byte-quad packing and the wavelength narrowing.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <vector>

#include "SimulationTestSupport.h"
#include "common/RandomGenerator.h"
#include "gui/game/Brush.h"
#include "simulation/AirModel.h"
#include "simulation/SimulationSample.h"

namespace
{
// Applies tools to pixels, brushes, boxes and lines and checks which pixels, centres and particles
// reach the tool's callback. For this the heat tool's callback is replaced by RecordCall, which
// appends to the shared calls vector that SetUp empties before each test. Other tests place
// particles and read them back through GetSample and TypeBetween. The byte-quad tests use static
// functions without a simulation, and the wavelength tests copy the shared random generator to
// foresee the value the code will draw.
constexpr int X = 100;
constexpr int Y = 100;

// One recorded callback: the pixel, the centre handed along with it, the strength and the
// particle, which is null on an empty pixel.
struct ToolCall
{
	int x, y, relX, relY;
	float strength;
	Particle* particle;

	// Compares the particle by address, so an expected call names the exact entry of sim->parts
	// and not just an equal particle.
	bool operator==(const ToolCall&) const = default;
};

std::vector<ToolCall> calls;

int RecordCall(Simulation*, Particle* particle, int x, int y, int relX, int relY, float strength)
{
	calls.push_back(ToolCall{x, y, relX, relY, strength, particle});
	// An arbitrary nonzero result, which shows that ApplyTool passes the callback's result on
	// while ApplyToolBrush returns 0.
	return 7;
}

class ToolApplication : public testing::Test
{
protected:
	void SetUp() override
	{
		calls.clear();
		// Just the heat tool is replaced. TOOL_AIR keeps its real callback, which the test of a
		// real tool below depends on.
		sim->tools[TOOL_HEAT].Perform = RecordCall;
		test::DefineElement(*sim, PT_PHOT, TYPE_ENERGY);
	}

	// The centres of the recorded calls, each once, in order of first use.
	std::vector<std::pair<int, int>> Centres() const
	{
		std::vector<std::pair<int, int>> centres;
		for (const ToolCall& call : calls)
		{
			std::pair<int, int> centre{call.relX, call.relY};
			// Looks at the last centre only, so a run of equal centres becomes one entry. A line
			// handles all pixels of one brush before it moves to the next centre, which makes such
			// runs.
			if (centres.empty() || centres.back() != centre)
			{
				centres.push_back(centre);
			}
		}
		return centres;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(ToolApplication, ToolGetsTheParticleOfPmapBeforeThePhoton)
{
	int particle = sim->CreatePart(-3, X, Y, PT_SAND);
	// The sand and this photon share a pixel, where the sand must win. The next pixel holds a
	// photon alone, and the one after it nothing.
	sim->CreatePart(-3, X, Y, PT_PHOT);
	int photon = sim->CreatePart(-3, X + 1, Y, PT_PHOT);
	EXPECT_EQ(sim->ApplyTool(X, Y, TOOL_HEAT, 1, 2, 0.5f), 7);
	sim->ApplyTool(X + 1, Y, TOOL_HEAT, 1, 2, 0.5f);
	sim->ApplyTool(X + 2, Y, TOOL_HEAT, 1, 2, 0.5f);
	ASSERT_EQ(calls.size(), 3u);
	EXPECT_EQ(calls[0], (ToolCall{X, Y, 1, 2, 0.5f, &sim->parts[particle]}));
	EXPECT_EQ(calls[1].particle, &sim->parts[photon]);
	EXPECT_EQ(calls[2].particle, nullptr);
	EXPECT_EQ(sim->particleOrderDirty, 1);
}

TEST_F(ToolApplication, BrushVisitsItsFieldPixelsFromTheTopRowDownAroundItsCentre)
{
	Brush brush(ui::Point(1, 1));
	// A brush of radius 1 covers 3 by 3 pixels, of which four lie on the field at this corner. The
	// centre stays (0, 0) for each of them.
	EXPECT_EQ(sim->ApplyToolBrush(0, 0, TOOL_HEAT, &brush, 2.0f), 0);
	std::vector<ToolCall> expected = {{0, 0, 0, 0, 2.0f, nullptr}, {1, 0, 0, 0, 2.0f, nullptr},
		{0, 1, 0, 0, 2.0f, nullptr}, {1, 1, 0, 0, 2.0f, nullptr}};
	EXPECT_EQ(calls, expected);
	// Without a brush no pixel is visited, so the count of four does not change.
	EXPECT_EQ(sim->ApplyToolBrush(X, Y, TOOL_HEAT, nullptr, 2.0f), 0);
	EXPECT_EQ(calls.size(), 4u);
}

TEST_F(ToolApplication, BoxHandsEveryPixelTheCentreOfItsCorners)
{
	// The corners come in reverse order and are sorted for the walk: 4 columns by 2 rows, row by
	// row, so call 4 opens the second row. The centre is (13 + 10) / 2 = 11 and (11 + 10) / 2 =
	// 10.
	sim->ApplyToolBox(13, 11, 10, 10, TOOL_HEAT, 1.0f);
	ASSERT_EQ(calls.size(), 8u);
	EXPECT_EQ(calls.front().x, 10);
	EXPECT_EQ(calls.front().y, 10);
	EXPECT_EQ(calls[4].x, 10);
	EXPECT_EQ(calls[4].y, 11);
	for (const ToolCall& call : calls)
	{
		EXPECT_EQ(call.relX, 11);
		EXPECT_EQ(call.relY, 10);
	}
}

// A box given by two corners, the number of its pixels that lie on the field, and the centre those
// pixels receive. The name becomes part of the test's name, so it may hold only letters, digits
// and underscores.
struct BoxCase
{
	const char* name;
	int x1, y1, x2, y2;
	size_t pixels;
	int relX, relY;
};

// The centre comes from the raw corners, halved with truncation towards zero.
const BoxCase BOX_CASES[] = {
	{"TopLeftCorner", -2, -1, 1, 1, 4, 0, 0},
	{"BottomRightCorner", XRES - 2, YRES - 1, XRES + 3, YRES + 6, 2, XRES, YRES + 2},
	{"WhollyOutside", -10, -10, -1, -1, 0, 0, 0},
	{"ExtremeCorners", INT_MIN, INT_MIN, INT_MAX, INT_MAX, size_t(XRES) * YRES, 0, 0},
};

// Adds a parameter to the same fixture, so the recorder is installed and emptied for each row too.
class ToolApplicationBox : public ToolApplication, public testing::WithParamInterface<BoxCase>
{
};

TEST_P(ToolApplicationBox, SkipsPixelsOutsideTheField)
{
	const BoxCase& row = GetParam();
	// For the bottom right corner, two columns and one row remain on the field, and the centre x
	// is (2 * XRES + 1) / 2 = XRES, which lies outside it. Clipping therefore must not move the
	// centre. The extreme corners must not cost a walk over the whole integer range, and their sum
	// of -1 halves to 0.
	sim->ApplyToolBox(row.x1, row.y1, row.x2, row.y2, TOOL_HEAT, 1.0f);
	ASSERT_EQ(calls.size(), row.pixels);
	for (const ToolCall& call : calls)
	{
		ASSERT_TRUE(Simulation::InBounds(call.x, call.y));
		ASSERT_EQ(call.relX, row.relX);
		ASSERT_EQ(call.relY, row.relY);
	}
}

INSTANTIATE_TEST_SUITE_P(Corners, ToolApplicationBox, testing::ValuesIn(BOX_CASES),
	[](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

TEST_F(ToolApplication, LineWithAWiderBrushCentresABrushOnEachMajorStep)
{
	Brush brush(ui::Point(1, 1));
	sim->ApplyToolLine(X, Y, X + 3, Y + 1, TOOL_HEAT, &brush, 1.0f);
	// The line rises by 1 over 3 columns, so y is a third of the way up at X + 1 and still rounds
	// down, and two thirds at X + 2, where it rounds up.
	EXPECT_EQ(Centres(), (std::vector<std::pair<int, int>>{{X, Y}, {X + 1, Y}, {X + 2, Y + 1}, {X + 3, Y + 1}}));
	EXPECT_EQ(calls.size(), 4u * 9u);
}

TEST_F(ToolApplication, ThinLineAddsTheExtraPointsUpToItsEnd)
{
	Brush brush(ui::Point(0, 0));
	sim->ApplyToolLine(X, Y, X + 2, Y + 1, TOOL_HEAT, &brush, 1.0f);
	// Each point differs from the one before in just one coordinate. The extra point (X, Y + 1)
	// fills the diagonal step, so the thin line has no gap at its corners.
	EXPECT_EQ(Centres(), (std::vector<std::pair<int, int>>{{X, Y}, {X, Y + 1}, {X + 1, Y + 1}, {X + 2, Y + 1}}));
	// A brush of radius 0 covers its centre alone, so pixel and centre agree.
	for (const ToolCall& call : calls)
	{
		EXPECT_EQ(call.x, call.relX);
		EXPECT_EQ(call.y, call.relY);
	}
}

TEST_F(ToolApplication, LineLeavingTheFieldAppliesOnlyInside)
{
	Brush brush(ui::Point(0, 0));
	sim->ApplyToolLine(XRES - 2, 5, XRES + 100, 5, TOOL_HEAT, &brush, 1.0f);
	sim->ApplyToolLine(X, Y, X + 5, Y, TOOL_HEAT, nullptr, 1.0f);
	// Both calls come from the first line, at columns XRES - 2 and XRES - 1. The second line has
	// no brush and adds none.
	EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ToolApplication, RealToolActsThroughTheBox)
{
	sim->ApplyToolBox(0, 0, CELL - 1, CELL - 1, TOOL_AIR, 1.0f);
	// The box covers one cell, whose 16 pixels each add 0.05 to the same pressure value. The
	// comparison allows for rounding in the repeated additions.
	EXPECT_FLOAT_EQ(sim->pressureMap[0][0], 16 * 0.05f);
}

TEST_F(ToolApplication, SampleOutsideTheFieldHoldsOnlyTheCountAndPosition)
{
	sim->CreatePart(-3, 10, 10, PT_SAND);
	sim->particleCount = 1;
	// Column 700 lies beyond the field, and the sample reports it as given, not clamped to the
	// edge.
	SimulationSample sample = sim->GetSample(700, 10);
	EXPECT_FALSE(sample.insideField);
	EXPECT_EQ(sample.particleCount, 1);
	EXPECT_EQ(sample.positionX, 700);
	EXPECT_EQ(sample.positionY, 10);
	EXPECT_EQ(sample.stackSize, 0);
	EXPECT_EQ(sample.particle.type, 0);
	EXPECT_EQ(sample.conduction[4], 0);
}

TEST_F(ToolApplication, SampleCountsTheWholeStackAndCopiesTheFirstFive)
{
	std::vector<int> indices;
	for (int k = 0; k < 6; k++)
	{
		// Stone on the neighbouring pixel is created in turn with the sand, so the stack's indices
		// are not consecutive and have to be found by position.
		sim->CreatePart(-3, X + 1, Y, PT_STNE);
		indices.push_back(sim->CreatePart(-3, X, Y, PT_SAND));
	}
	// Still rounds to X, so this particle counts as part of the stack, while its copy must keep
	// the exact fraction.
	sim->parts[indices[2]].x = X + 0.4f;
	SimulationSample sample = sim->GetSample(X, Y);
	EXPECT_TRUE(sample.insideField);
	EXPECT_EQ(sample.stackSize, 6);
	for (int k = 0; k < SAMPLE_STACK_COPIES; k++)
	{
		EXPECT_EQ(sample.stackIndices[k], indices[k]);
		EXPECT_EQ(sample.stackParticles[k].type, PT_SAND);
	}
	EXPECT_EQ(sample.stackParticles[2].x, X + 0.4f);
	// The sixth particle is too late for the copies, but as the last one created on the pixel it
	// is the one the sample reports.
	EXPECT_EQ(sample.particleIndex, indices[5]);
}

TEST_F(ToolApplication, SampleTakesThePhotonButConductionLooksAtPmap)
{
	test::DefineElement(*sim, PT_METL, TYPE_SOLID | PROP_CONDUCTS);
	test::DefineElement(*sim, PT_FILT, TYPE_SOLID);
	test::DefineElement(*sim, PT_INST, TYPE_SOLID);
	sim->CreatePart(-3, X, Y, PT_SAND);
	int photon = sim->CreatePart(-3, X, Y, PT_PHOT);
	sim->parts[photon].tmp = 42;
	sim->CreatePart(-3, X - 1, Y - 1, PT_METL);
	sim->CreatePart(-3, X + 1, Y - 1, PT_FILT);
	sim->CreatePart(-3, X - 1, Y + 1, PT_INST);
	sim->CreatePart(-3, X + 1, Y + 1, PT_PHOT);
	SimulationSample sample = sim->GetSample(X, Y);
	EXPECT_EQ(sample.particle.type, PT_PHOT);
	EXPECT_EQ(sample.particle.tmp, 42);
	EXPECT_EQ(sample.particleIndex, photon);
	// The nine pixels run row by row from the top left, so 0, 2, 6 and 8 are the corners and 4 is
	// the centre. PT_INST counts as conducting although it was defined without PROP_CONDUCTS, and
	// the photon at corner 8 counts as nothing.
	const int32_t expected[SAMPLE_CONDUCTION_PIXELS] = {SAMPLE_CONDUCTS, 0, SAMPLE_FILTER, 0, 0, 0, SAMPLE_CONDUCTS, 0, 0};
	for (int k = 0; k < SAMPLE_CONDUCTION_PIXELS; k++)
	{
		EXPECT_EQ(sample.conduction[k], expected[k]) << k;
	}
}

TEST_F(ToolApplication, SampleGivesEmptyAndOutsidePixelsTheConductionOfElementZero)
{
	sim->elements[0].Properties = PROP_CONDUCTS;
	// At this corner five of the nine pixels lie outside the field and the other four are empty,
	// so both cases are met in one sample.
	SimulationSample sample = sim->GetSample(0, 0);
	for (int32_t value : sample.conduction)
	{
		EXPECT_EQ(value, SAMPLE_CONDUCTS);
	}
}

TEST_F(ToolApplication, SampleReadsTheCellAndHidesGravityWhileItIsOff)
{
	int cellX = X / CELL;
	int cellY = Y / CELL;
	sim->wallMap[cellY][cellX] = 5;
	sim->pressureMap[cellY][cellX] = 1.5f;
	sim->ambientHeatMap[cellY][cellX] = 300.0f;
	sim->velocityXMap[cellY][cellX] = -2.0f;
	sim->velocityYMap[cellY][cellX] = 3.0f;
	// Set to a nonzero value so that the 0 expected below shows it being hidden and not merely
	// absent.
	sim->gravityValueMap[cellY][cellX] = 4.0f;
	// The offset stays within the cell filled above, so the values are read by cell and not by
	// exact pixel.
	SimulationSample sample = sim->GetSample(X + 3, Y + 2);
	EXPECT_EQ(sample.wallType, 5);
	EXPECT_EQ(sample.airPressure, 1.5f);
	EXPECT_EQ(sample.airTemperature, 300.0f);
	EXPECT_EQ(sample.airVelocityX, -2.0f);
	EXPECT_EQ(sample.airVelocityY, 3.0f);
	EXPECT_EQ(sample.gravityValue, 0.0f);
	EXPECT_EQ(sample.particleIndex, 0);
	EXPECT_EQ(sample.particle.type, 0);
}

TEST_F(ToolApplication, TypeBetweenInsulatorReportsWhateverLiesAtTheRoundedMidpoint)
{
	int first = sim->CreatePart(-3, X, Y, PT_SAND);
	int second = sim->CreatePart(-3, X + 3, Y, PT_SAND);
	sim->CreatePart(-3, X + 1, Y, PT_STNE);
	// The pair at 100 and 103 has its midpoint at 101.5. Asked for PT_INSL, the look reports the
	// stone at 101, but asked for PT_STNE it reports nothing, so the answer depends on the type
	// asked for as well as on the position.
	EXPECT_EQ(sim->TypeBetween(first, second, PT_INSL), PT_STNE);
	EXPECT_EQ(sim->TypeBetween(first, second, PT_STNE), 0);
	// Moves the midpoint to 101.8, which leads both looks to the pixel at 102. It is empty until
	// the salt is placed there, after which both report the salt.
	sim->parts[second].x = X + 3.6f;
	EXPECT_EQ(sim->TypeBetween(first, second, PT_INSL), 0);
	EXPECT_EQ(sim->TypeBetween(first, second, PT_STNE), 0);
	sim->CreatePart(-3, X + 2, Y, PT_SALT);
	EXPECT_EQ(sim->TypeBetween(first, second, PT_INSL), PT_SALT);
	EXPECT_EQ(sim->TypeBetween(first, second, PT_SALT), PT_SALT);
}

TEST_F(ToolApplication, TypeBetweenIgnoresPhotons)
{
	int first = sim->CreatePart(-3, X, Y, PT_SAND);
	int second = sim->CreatePart(-3, X + 2, Y, PT_SAND);
	// Lies exactly on the midpoint, so it is the kind of particle and not its place that makes
	// both answers 0.
	sim->CreatePart(-3, X + 1, Y, PT_PHOT);
	EXPECT_EQ(sim->TypeBetween(first, second, PT_PHOT), 0);
	EXPECT_EQ(sim->TypeBetween(first, second, PT_INSL), 0);
}

TEST(ByteQuads, UnpackThenPackGivesTheWordsBack)
{
	int a[4];
	int b[4];
	// The lowest byte comes first: 0x11223344 gives a[0] = 0x44. Bytes with the top bit set, such
	// as 0xFF, come out as 255 and not as a negative number.
	Simulation::UnpackByteQuads(0x11223344u, 0xFF00807Fu, a, b);
	EXPECT_EQ(std::vector<int>(a, a + 4), (std::vector<int>{0x44, 0x33, 0x22, 0x11}));
	EXPECT_EQ(std::vector<int>(b, b + 4), (std::vector<int>{0x7F, 0x80, 0x00, 0xFF}));
	uint32_t packedA = 0;
	uint32_t packedB = 0;
	Simulation::PackByteQuads(&packedA, &packedB, a, b);
	EXPECT_EQ(packedA, 0x11223344u);
	EXPECT_EQ(packedB, 0xFF00807Fu);
}

TEST(ByteQuads, PackKeepsOnlyTheLowByteOfEachValue)
{
	// The low bytes are 0xFF, 0xFF, 0 and 0, which pack to 0x0000FFFF. Higher bits must not spill
	// into the next byte.
	const int a[4] = {0x1FF, -1, 0, 256};
	const int b[4] = {1, 2, 3, 4};
	uint32_t packedA = 0;
	uint32_t packedB = 0;
	Simulation::PackByteQuads(&packedA, &packedB, a, b);
	EXPECT_EQ(packedA, 0x0000FFFFu);
	EXPECT_EQ(packedB, 0x04030201u);
}

class WavelengthBand : public testing::Test
{
protected:
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(WavelengthBand, EmptySetGivesMinusOne)
{
	// Bit 30 lies just above the wavelength bits 0 to 29, so the set counts as empty and is left
	// as it was.
	int wavelengths = 0x40000000;
	EXPECT_EQ(sim->NarrowWavelengthBand(&wavelengths), -1);
	EXPECT_EQ(wavelengths, 0x40000000);
}

TEST_F(WavelengthBand, NarrowBandIsKept)
{
	// What counts is the span from lowest to highest bit, at most five here. 0x11 << 3 has just
	// bits 3 and 7, yet is kept whole and gives 3 + 7 = 10.
	for (int set : {0x1F, 0x1F << 10, 0x11 << 3, 1 << 29})
	{
		int wavelengths = set;
		int lowest = std::countr_zero(unsigned(set));
		int highest = std::bit_width(unsigned(set)) - 1;
		EXPECT_EQ(sim->NarrowWavelengthBand(&wavelengths), lowest + highest);
		EXPECT_EQ(wavelengths, set);
	}
}

TEST_F(WavelengthBand, FullSetIsCutToFourOrFiveAdjacentWavelengths)
{
	RandomGenerator& random = RandomGenerator::Instance();
	bool sawFour = false;
	bool sawFive = false;
	for (int seed = 1; seed <= 64; seed++)
	{
		// Assigning through the reference replaces the state of the shared generator, which makes
		// the draw repeatable for each seed.
		random = RandomGenerator(uint64_t(seed), 614);
		random.Next64();
		// The value is foreseen on a copy, since drawing it from the shared generator would leave
		// the tested call with the next one.
		RandomGenerator copy = random;
		int r = copy();
		// The lowest bit picks the width and the rest the start. For r = 7 the width is five and
		// the start 3, so bits 3 to 7 remain and the result is 3 + 7 = 10.
		int start = (r >> 1) % 25;
		int wavelengths = 0x3FFFFFFF;
		int result = sim->NarrowWavelengthBand(&wavelengths);
		uint32_t band = (r & 1) ? 0x1Fu << start : 0xFu << start;
		EXPECT_EQ(uint32_t(wavelengths), band);
		EXPECT_EQ(result, (r & 1) ? 2 * start + 4 : 2 * start + 3);
		EXPECT_GE(result, 3);
		// The largest start is 24, and five bits from there end at 28: 24 + 28 = 52.
		EXPECT_LE(result, 52);
		sawFour = sawFour || std::popcount(uint32_t(wavelengths)) == 4;
		sawFive = sawFive || std::popcount(uint32_t(wavelengths)) == 5;
	}
	EXPECT_TRUE(sawFour);
	EXPECT_TRUE(sawFive);
}

TEST_F(WavelengthBand, BandLiesWithinTheSetAndDropsTheBitsAboveThirty)
{
	RandomGenerator& random = RandomGenerator::Instance();
	random.Seed(7);
	RandomGenerator copy = random;
	int r = copy();
	// The set spans bits 4 to 11, eight in all, which leaves 8 - 5 = 3 starts: 4, 5 and 6. Were
	// bits 30 and 31 not dropped, the span would be wider and the starts different.
	int start = 4 + (r >> 1) % 3;
	int wavelengths = 0xFF0 | int(0xC0000000);
	int result = sim->NarrowWavelengthBand(&wavelengths);
	uint32_t band = (r & 1) ? 0x1Fu << start : 0xFu << start;
	EXPECT_EQ(uint32_t(wavelengths), band);
	EXPECT_EQ(result, (r & 1) ? 2 * start + 4 : 2 * start + 3);
}
}

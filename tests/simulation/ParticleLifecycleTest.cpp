// Tests of particle creation, sparking, removal and type change, and of the element-name services.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "SimulationTestSupport.h"
#include "common/RandomGenerator.h"
#include "simulation/WallType.h"

namespace
{
// Holds the calls of two callbacks. A type change fills all fields; a ctype draw puts the element
// in from and its value in to, and leaves x and y at 0.
struct CallbackCall
{
	int i, x, y, from, to;
};

// The element callbacks are plain function pointers and cannot reach the fixture, so their records
// and the answer of AllowCreation() live at namespace level. SetUp() resets them, or one test
// would see the calls of another.
std::vector<CallbackCall> changeTypeCalls;
std::vector<CallbackCall> ctypeDrawCalls;
bool allowCreation = true;

void RecordChangeType(Simulation*, int i, int x, int y, int from, int to)
{
	changeTypeCalls.push_back({i, x, y, from, to});
}

bool RecordCtypeDraw(Simulation*, int i, int t, int v)
{
	ctypeDrawCalls.push_back({i, 0, 0, t, v});
	return true;
}

bool AllowCreation(Simulation*, int, int, int, int)
{
	return allowCreation;
}

// Stores the creator's extra value in tmp2, so a test can see that it arrived.
void MarkCreated(Simulation* sim, int i, int, int, int, int v)
{
	sim->parts[i].tmp2 = v;
}

// Each test gets a fresh simulation with six elements covering powder, liquid, energy, conductor,
// spark and a plain solid. Tests add further elements or callbacks themselves.
class ParticleLifecycle : public testing::Test
{
protected:
	void SetUp() override
	{
		changeTypeCalls.clear();
		ctypeDrawCalls.clear();
		allowCreation = true;
		test::DefineElement(*sim, PT_DUST, TYPE_PART, 85).Name = "DUST";
		test::DefineElement(*sim, PT_WATR, TYPE_LIQUID, 30).Name = "WATR";
		test::DefineElement(*sim, PT_PHOT, TYPE_ENERGY, -1).Name = "PHOT";
		test::DefineElement(*sim, PT_METL, TYPE_SOLID | PROP_CONDUCTS, 100).Name = "METL";
		test::DefineElement(*sim, PT_SPRK, TYPE_SOLID, 100).Name = "SPRK";
		test::DefineElement(*sim, PT_CLNE, TYPE_SOLID, 100).Name = "CLNE";
		// Cleared after the setup so that a test sees only the changes it makes itself.
		sim->particlesChanged = 0;
	}

	int CountFree() const
	{
		int count = 0;
		for (int i = sim->firstFreeParticle; i != -1; i = sim->parts[i].life)
		{
			count++;
		}
		return count;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(ParticleLifecycle, CreationTakesTheFreeListHeadAndFillsTheSlot)
{
	sim->elements[PT_DUST].DefaultProperties.life = 7;
	sim->elements[PT_DUST].DefaultProperties.temp = 300.0f;
	int i = sim->CreatePart(-1, 10, 20, PT_DUST);
	// The free list of a new simulation starts at slot 0, and the next creation below takes slot
	// 1.
	ASSERT_EQ(i, 0);
	const Particle& p = sim->parts[i];
	EXPECT_EQ(p.type, PT_DUST);
	EXPECT_EQ(p.x, 10.0f);
	EXPECT_EQ(p.y, 20.0f);
	EXPECT_EQ(p.life, 7);
	EXPECT_EQ(p.temp, 300.0f);
	// The maps are indexed row first, so the particle at x 10, y 20 is in pmap[20][10].
	EXPECT_EQ(sim->pmap[20][10], PmapEntry(0, PT_DUST));
	EXPECT_EQ(sim->elementCount[PT_DUST], 1);
	EXPECT_EQ(sim->particlesChanged, 1);
	EXPECT_EQ(sim->CreatePart(-1, 11, 20, PT_DUST), 1);
	EXPECT_EQ(sim->lastParticleIndex, 1);
	sim->KillPart(0);
	// Slot 0, just freed, is at the head of the list again and is used before slot 2.
	EXPECT_EQ(sim->CreatePart(-1, 12, 20, PT_DUST), 0);
}

TEST_F(ParticleLifecycle, KillingAParticleWithAForeignTypeFreesItsSlotAndLeavesTheCountsAlone)
{
	// Scripts and saves can write any number into "type"; killing such a particle must not touch
	// a count outside the table.
	for (int foreignType : {-5, PT_NUM + 3})
	{
		int i = sim->CreatePart(-1, 10, 20, PT_DUST);
		ASSERT_GE(i, 0);
		int dustBefore = sim->elementCount[PT_DUST];
		// Written straight into the record, so the map entry and the element count still speak of
		// PT_DUST.
		sim->parts[i].type = foreignType;
		sim->KillPart(i);
		EXPECT_EQ(sim->parts[i].type, 0);
		EXPECT_EQ(sim->firstFreeParticle, i);
		EXPECT_EQ(sim->pmap[20][10], 0u);
		// The killed particle stays counted as dust: the count is 1 before and after the first
		// kill, and 2 around the second, because the next creation adds one.
		EXPECT_EQ(sim->elementCount[PT_DUST], dustBefore) << "no count is touched";
	}
}

TEST_F(ParticleLifecycle, EnergyParticlesGoToPhotonsAndMayShareAPixel)
{
	int water = sim->CreatePart(-1, 30, 30, PT_WATR);
	int photon = sim->CreatePart(-1, 30, 30, PT_PHOT);
	ASSERT_GE(photon, 0) << "PHOT shares the pixel with water";
	// Water and photon stand on the same pixel, each in its own map, so neither entry overwrites
	// the other.
	EXPECT_EQ(sim->pmap[30][30], PmapEntry(water, PT_WATR));
	EXPECT_EQ(sim->photons[30][30], PmapEntry(photon, PT_PHOT));
	EXPECT_EQ(sim->CreatePart(-1, 30, 30, PT_DUST), -1) << "an occupied pixel admits only class 2";
	// Water has slot 0 and the photon slot 1. Getting slot 2 here shows that the refused dust used
	// up no slot.
	EXPECT_EQ(sim->CreatePart(-1, 31, 31, PT_DUST), 2);
	EXPECT_EQ(sim->CreatePart(-1, 31, 31, PT_PHOT), -1) << "PHOT into DUST is blocked";
	sim->KillPart(water);
	// With the water gone, only the photon is left on the pixel, so it alone causes this refusal.
	EXPECT_EQ(sim->CreatePart(-2, 30, 30, PT_PHOT), -1) << "brush mode refuses a second photon";
}

TEST_F(ParticleLifecycle, PhotonsDoNotStopNonEnergyCreation)
{
	ASSERT_GE(sim->CreatePart(-1, 40, 40, PT_PHOT), 0);
	for (int mode : {-1, -2, -3})
	{
		int dust = sim->CreatePart(mode, 40, 40, PT_DUST);
		EXPECT_GE(dust, 0) << "mode " << mode;
		// Leaves the photon alone on the pixel again, so each mode starts from the same state.
		sim->KillPart(dust);
	}
}

TEST_F(ParticleLifecycle, CreationOutsideTheFieldFailsButMarksParticlesChanged)
{
	struct Pixel
	{
		int x, y;
	};
	// The field is 612 by 384 pixels: the first two cases lie one past its right and bottom edges,
	// the third one before its left edge.
	for (Pixel pixel : {Pixel{612, 0}, Pixel{0, 384}, Pixel{-1, 5}})
	{
		// Cleared for each case, or the mark from the previous one would satisfy the check.
		sim->particlesChanged = 0;
		EXPECT_EQ(sim->CreatePart(-1, pixel.x, pixel.y, PT_DUST), -1);
		EXPECT_EQ(sim->particlesChanged, 1);
	}
	EXPECT_EQ(sim->firstFreeParticle, 0);
}

TEST_F(ParticleLifecycle, DisabledElementsAndElementZeroAreNotCreated)
{
	sim->elements[PT_DUST].Enabled = 0;
	EXPECT_EQ(sim->CreatePart(-1, 10, 10, PT_DUST), -1);
	// Enabled on purpose, so that the refusals below come from the number 0 itself and not from a
	// disabled element.
	sim->elements[PT_NONE].Enabled = 1;
	EXPECT_EQ(sim->CreatePart(-1, 10, 10, PT_NONE), -1);
	EXPECT_EQ(sim->CreatePart(-3, 10, 10, PT_NONE), -1);
	EXPECT_EQ(sim->firstFreeParticle, 0);
	EXPECT_EQ(sim->pmap[10][10], 0u);
}

TEST_F(ParticleLifecycle, FullArrayRefusesCreationAfterAskingCreateAllowed)
{
	// Mode -3 skips the pixel checks, so one pixel can take the whole array. The slots must come
	// in order, from 0 to the last.
	for (int i = 0; i < MAX_PARTICLES; i++)
	{
		ASSERT_EQ(sim->CreatePart(-3, 100, 100, PT_DUST), i);
	}
	EXPECT_EQ(sim->firstFreeParticle, -1);
	// AllowCreation() answers true here and the target pixel is empty, so the refusal below comes
	// from the exhausted free list.
	sim->elements[PT_WATR].CreateAllowed = &AllowCreation;
	EXPECT_EQ(sim->CreatePart(-1, 200, 200, PT_WATR), -1);
	EXPECT_EQ(sim->pmap[200][200], 0u);
	EXPECT_EQ(sim->elementCount[PT_WATR], 0);
	EXPECT_EQ(sim->elementCount[PT_DUST], MAX_PARTICLES);
	EXPECT_EQ(sim->lastParticleIndex, MAX_PARTICLES - 1);
}

TEST_F(ParticleLifecycle, CreateAllowedCanRefuse)
{
	sim->elements[PT_DUST].CreateAllowed = &AllowCreation;
	allowCreation = false;
	EXPECT_EQ(sim->CreatePart(-1, 10, 10, PT_DUST), -1);
	// The refusal leaves the list head where it was, and the later creation gets slot 0.
	EXPECT_EQ(sim->firstFreeParticle, 0);
	allowCreation = true;
	EXPECT_EQ(sim->CreatePart(-1, 10, 10, PT_DUST), 0);
}

// Follows one particle through creation, conversion and removal. The recorded calls show which
// element's routine runs, in what order and with which pixel.
TEST_F(ParticleLifecycle, CallbacksRunInOrderWithTheCreatorsValue)
{
	sim->elements[PT_DUST].Create = &MarkCreated;
	sim->elements[PT_DUST].ChangeType = &RecordChangeType;
	sim->elements[PT_WATR].ChangeType = &RecordChangeType;
	int i = sim->CreatePart(-1, 15, 16, PT_DUST, 42);
	EXPECT_EQ(sim->parts[i].tmp2, 42);
	// Only dust's own routine is recorded, with 0 as the old element because the slot was free.
	ASSERT_EQ(changeTypeCalls.size(), 1u);
	EXPECT_EQ(changeTypeCalls[0].from, 0);
	EXPECT_EQ(changeTypeCalls[0].to, PT_DUST);

	changeTypeCalls.clear();
	EXPECT_EQ(sim->CreatePart(i, 20, 21, PT_WATR), i) << "a given slot is converted in place";
	ASSERT_EQ(changeTypeCalls.size(), 2u);
	EXPECT_EQ(changeTypeCalls[0].from, PT_DUST) << "the old element's routine runs first, at the old pixel";
	EXPECT_EQ(changeTypeCalls[0].x, 15);
	EXPECT_EQ(changeTypeCalls[0].to, PT_WATR);
	// The new element's routine also receives dust as the old type, but with the new pixel: x is
	// 20 here, against 15 in the first call.
	EXPECT_EQ(changeTypeCalls[1].from, PT_DUST);
	EXPECT_EQ(changeTypeCalls[1].x, 20);
	// A conversion that also moves the particle must clear the entry at the old pixel, or the map
	// would name a particle that stands elsewhere.
	EXPECT_EQ(sim->pmap[16][15], 0u);
	EXPECT_EQ(sim->pmap[21][20], PmapEntry(i, PT_WATR));
	EXPECT_EQ(sim->elementCount[PT_DUST], 0);
	EXPECT_EQ(sim->elementCount[PT_WATR], 1);

	changeTypeCalls.clear();
	sim->KillPart(i);
	// Removal runs just the routine of the element that goes, with 0 as the new type.
	ASSERT_EQ(changeTypeCalls.size(), 1u);
	EXPECT_EQ(changeTypeCalls[0].from, PT_WATR);
	EXPECT_EQ(changeTypeCalls[0].to, 0);
}

TEST_F(ParticleLifecycle, BrushModeOnAnOccupiedPixelRunsTheOccupantsCtypeDraw)
{
	sim->elements[PT_CLNE].CtypeDraw = &RecordCtypeDraw;
	int clone = sim->CreatePart(-1, 50, 50, PT_CLNE);
	int metal = sim->CreatePart(-1, 51, 50, PT_METL);
	// The result is -1 because no particle is made, yet the call has its effect: the occupant's
	// routine receives the brush element and the value 9.
	EXPECT_EQ(sim->CreatePart(-2, 50, 50, PT_WATR, 9), -1);
	ASSERT_EQ(ctypeDrawCalls.size(), 1u);
	EXPECT_EQ(ctypeDrawCalls[0].i, clone);
	EXPECT_EQ(ctypeDrawCalls[0].from, PT_WATR);
	EXPECT_EQ(ctypeDrawCalls[0].to, 9);
	// Metal has no such routine here, so the brush is simply refused and the number of recorded
	// calls stays at 1.
	EXPECT_EQ(sim->CreatePart(-2, 51, 50, PT_WATR), -1);
	EXPECT_EQ(ctypeDrawCalls.size(), 1u);
	EXPECT_EQ(sim->pmap[50][51], PmapEntry(metal, PT_METL));
}

// A plain creation into a taken pixel is admitted just where a move there would share it: the matrix's class for
// the element the occupant's record holds (a script may have written the type past the map), which a wall cell
// can overrule either way. A refusal still asks the element's creation callback first.
TEST_F(ParticleLifecycle, CreationIntoATakenPixelIsAdmittedOnlyWhereAMoveWouldShareIt)
{
	// The values that can_move holds for a pair of moving and occupying elements.
	constexpr int BLOCKED = 0, SWAP = 1, SHARE = 2, DECIDED_AT_MOVE_TIME = 3;
	struct Case
	{
		const char* name;
		int moveClass;
		int wall;
		// When set, the occupant's type is changed behind the map's back, so that record and map
		// name different elements.
		bool typeWrittenPastTheMap;
		bool admitted;
	};
	const Case cases[] = {
		{"blocked", BLOCKED, WL_ERASE, false, false},
		{"swapped", SWAP, WL_ERASE, false, false},
		{"shared", SHARE, WL_ERASE, false, true},
		{"decided at move time, a plain occupant swaps", DECIDED_AT_MOVE_TIME, WL_ERASE, false, false},
		{"blocked, but a closed energy hole lets it share", BLOCKED, WL_EHOLE, false, true},
		{"swapped, but a closed energy hole lets it share", SWAP, WL_EHOLE, false, true},
		{"shared, but the wall stops it", SHARE, WL_WALL, false, false},
		{"blocked by the record's element, shared by the map's", BLOCKED, WL_ERASE, true, false},
		{"shared by the record's element, blocked by the map's", SHARE, WL_ERASE, true, true},
	};
	// A lambda converts to a plain function pointer only if it captures nothing, so the counter
	// has to be static. It is set to 0 separately because a static keeps its value when the test
	// is repeated in one process.
	static int asked;
	asked = 0;
	// Counts the call and permits the creation, as the raised counter is above 0. A refusal with
	// this callback in place therefore comes from the pixel.
	CreateAllowedCallback counting = [](Simulation*, int, int, int, int) { return ++asked > 0; };
	int x = 20;
	for (CreateAllowedCallback createAllowed : {CreateAllowedCallback(nullptr), counting})
	{
		sim->elements[PT_DUST].CreateAllowed = createAllowed;
		for (const Case& c : cases)
		{
			SCOPED_TRACE(testing::Message() << c.name << (createAllowed ? ", with a creation callback" : ""));
			// Two cells further for each case, so that neither the particles nor the wall cell of
			// one case touch the next.
			x += 2 * CELL;
			int y = 60;
			int occupant = sim->CreatePart(-3, x, y, PT_WATR);
			ASSERT_GE(occupant, 0);
			int recorded = PT_WATR;
			if (c.typeWrittenPastTheMap)
			{
				sim->parts[occupant].type = PT_PHOT;
				recorded = PT_PHOT;
			}
			// The order of these two writes matters. First the map's element gets the opposite
			// answer, then the record's element gets the wanted one. If both are water, the second
			// write replaces the first. In the blocked case with a changed type, water says share
			// and PT_PHOT says blocked, so the outcome shows which of the two was consulted.
			sim->can_move[PT_DUST][PT_WATR] = uint8_t(c.moveClass == SHARE ? BLOCKED : SHARE);
			sim->can_move[PT_DUST][recorded] = uint8_t(c.moveClass);
			sim->wallMap[y / CELL][x / CELL] = uint8_t(c.wall);
			int before = asked;
			int created = sim->CreatePart(-1, x, y, PT_DUST);
			EXPECT_EQ(created >= 0, c.admitted);
			// Exactly one call when a callback is set, whether the creation is admitted or
			// refused.
			EXPECT_EQ(asked, before + (createAllowed ? 1 : 0));
			if (created >= 0)
			{
				EXPECT_EQ(sim->pmap[y][x], PmapEntry(created, PT_DUST)) << "the new particle takes the map entry";
			}
		}
	}
}

TEST_F(ParticleLifecycle, WallsDecideOnEmptyPixels)
{
	// Cells are 4 pixels wide, so cell 10 covers pixels 40 to 43 and holds pixel 41.
	sim->wallMap[10][10] = WL_WALL;
	EXPECT_EQ(sim->CreatePart(-1, 41, 41, PT_DUST), -1);
	EXPECT_EQ(sim->CreatePart(-2, 41, 41, PT_DUST), -1);
	EXPECT_GE(sim->CreatePart(-3, 41, 41, PT_DUST), 0) << "mode -3 skips the pixel checks";
	// Cell 12 covers pixels 48 to 51. Both creations below fall in it on empty pixels, so only the
	// kind of element decides: powder passes, liquid does not.
	sim->wallMap[12][12] = WL_POWDR;
	EXPECT_GE(sim->CreatePart(-1, 49, 49, PT_DUST), 0);
	EXPECT_EQ(sim->CreatePart(-1, 50, 49, PT_WATR), -1);
}

TEST_F(ParticleLifecycle, ThirdModeStacksParticlesOnOnePixel)
{
	int first = sim->CreatePart(-3, 60, 60, PT_DUST);
	int second = sim->CreatePart(-3, 60, 60, PT_DUST);
	EXPECT_NE(first, second);
	// The map has room for one entry per pixel and keeps the latest particle; the one below it
	// exists and is counted, but has no entry.
	EXPECT_EQ(sim->pmap[60][60], PmapEntry(second, PT_DUST));
	EXPECT_EQ(sim->elementCount[PT_DUST], 2);
}

TEST_F(ParticleLifecycle, StickFiguresAreNotEnteredInPmapAtCreation)
{
	test::DefineElement(*sim, PT_FIGH, 0);
	int figure = sim->CreatePart(-1, 70, 70, PT_FIGH);
	ASSERT_GE(figure, 0);
	// The figure is live and counted although its pixel still looks empty in the map.
	EXPECT_EQ(sim->pmap[70][70], 0u);
	EXPECT_EQ(sim->elementCount[PT_FIGH], 1);
}

TEST_F(ParticleLifecycle, PrettyVuzidosDecorateGranularSolidsFromTheSimulationsGenerator)
{
	sim->prettyVuzidos = 1;
	sim->sandColour = 10;
	// The channels are picked to reach both limits: green 0xF0 can go over 255 and blue 0x05 can
	// go below 0, while red stays inside.
	sim->elements[PT_DUST].Colour = 0x80F005;
	RandomGenerator& random = RandomGenerator::Instance();
	random.Seed(1234);
	// A copy of the generator, taken before the creation, replays the same draws for the expected
	// colour.
	RandomGenerator expected = random;
	int i = sim->CreatePart(-1, 10, 10, PT_DUST);
	// The order of the draws is part of what is tested: two each for red, green and blue, then one
	// for alpha. Swapping any of these lines gives other numbers and a failing test.
	int a1 = expected.Between(-20, 20), a2 = expected.Between(-15, 15);
	int b1 = expected.Between(-20, 20), b2 = expected.Between(-15, 15);
	int c1 = expected.Between(-20, 20), c2 = expected.Between(-15, 15);
	int alpha = expected.Between(0, 149);
	// Offsets add up to between -35 and 35. Green is 240 + 13 = 253, so an offset of 10 gives 263,
	// cut to 255; blue is 5 + 13 = 18, so an offset of -30 gives -12, raised to 0.
	auto channel = [](int offset, int base) { return std::min(255, std::max(0, int(offset + (base + 13.0)))); };
	uint32_t colour = uint32_t(alpha) << 24 | uint32_t(channel(a1 + a2, 0x80)) << 16 |
		uint32_t(channel(b1 + b2, 0xF0)) << 8 | uint32_t(channel(c1 + c2, 0x05));
	EXPECT_EQ(sim->parts[i].dcolour, colour);
	// Equal generator states prove that the creation made exactly these seven draws and no more.
	EXPECT_EQ(random, expected);

	int water = sim->CreatePart(-1, 20, 10, PT_WATR);
	EXPECT_EQ(sim->parts[water].dcolour, 0u);
	EXPECT_EQ(random, expected) << "only granular solids draw colours";
}

// Adds wire and instant conductor to the elements of the base fixture for the tests that create
// PT_SPRK.
class Sparking : public ParticleLifecycle
{
protected:
	void SetUp() override
	{
		// The base setup has to run as well: it clears the recorded calls and defines metal and
		// the spark itself.
		ParticleLifecycle::SetUp();
		test::DefineElement(*sim, PT_WIRE, TYPE_SOLID, 100);
		test::DefineElement(*sim, PT_INST, TYPE_SOLID | PROP_CONDUCTS, 100);
	}
};

TEST_F(Sparking, ConductorBecomesSparkInPlaceAndWarms)
{
	int metal = sim->CreatePart(-1, 100, 100, PT_METL);
	sim->parts[metal].temp = 300.0f;
	int countBefore = sim->elementCount[PT_METL];
	int freeBefore = sim->firstFreeParticle;
	// The result is the metal's own slot: a spark converts the conductor on the pixel and takes
	// nothing from the free list.
	EXPECT_EQ(sim->CreatePart(-1, 100, 100, PT_SPRK), metal);
	const Particle& spark = sim->parts[metal];
	EXPECT_EQ(spark.type, PT_SPRK);
	EXPECT_EQ(spark.life, 4);
	// The spark remembers the conductor it came from in ctype.
	EXPECT_EQ(spark.ctype, PT_METL);
	// The 300 degrees of the metal plus the 10 that sparking adds.
	EXPECT_EQ(spark.temp, 310.0f);
	EXPECT_EQ(sim->pmap[100][100], PmapEntry(metal, PT_SPRK));
	// Sparking leaves the counts as they are: the particle is still counted as metal and PT_SPRK
	// stays at 0, though the record and the map both say spark.
	EXPECT_EQ(sim->elementCount[PT_METL], countBefore);
	EXPECT_EQ(sim->elementCount[PT_SPRK], 0);
	EXPECT_EQ(sim->firstFreeParticle, freeBefore);
}

TEST_F(Sparking, HotConductorsAndLegacyHeatStayAtTheirTemperature)
{
	int hot = sim->CreatePart(-1, 100, 100, PT_METL);
	// At 663 the spark is still taken, but the 10 degrees are not added.
	sim->parts[hot].temp = 663.0f;
	EXPECT_EQ(sim->CreatePart(-1, 100, 100, PT_SPRK), hot);
	EXPECT_EQ(sim->parts[hot].temp, 663.0f);

	// With legacyEnable set, even a cool conductor at 300 is not warmed.
	sim->legacyEnable = 1;
	int legacy = sim->CreatePart(-1, 101, 100, PT_METL);
	sim->parts[legacy].temp = 300.0f;
	EXPECT_EQ(sim->CreatePart(-1, 101, 100, PT_SPRK), legacy);
	EXPECT_EQ(sim->parts[legacy].temp, 300.0f);
}

TEST_F(Sparking, OnlyRestingConductorsTakeASpark)
{
	EXPECT_EQ(sim->CreatePart(-1, 100, 100, PT_SPRK), -1) << "empty pixel";
	int water = sim->CreatePart(-1, 101, 100, PT_WATR);
	EXPECT_EQ(sim->CreatePart(-1, 101, 100, PT_SPRK), -1);
	EXPECT_EQ(sim->parts[water].type, PT_WATR);
	int busy = sim->CreatePart(-1, 102, 100, PT_METL);
	// A life other than 0 marks the conductor as not at rest, so it refuses the spark although
	// metal conducts.
	sim->parts[busy].life = 2;
	EXPECT_EQ(sim->CreatePart(-1, 102, 100, PT_SPRK), -1);
	EXPECT_EQ(sim->parts[busy].type, PT_METL);
}

TEST_F(Sparking, WireTakesTheSparkInItsCtype)
{
	int wire = sim->CreatePart(-1, 100, 100, PT_WIRE);
	EXPECT_EQ(sim->CreatePart(-1, 100, 100, PT_SPRK), wire);
	// Wire is the exception to the conversion: it keeps its type and holds the spark as ctype 1.
	EXPECT_EQ(sim->parts[wire].type, PT_WIRE);
	EXPECT_EQ(sim->parts[wire].ctype, 1);
}

TEST_F(Sparking, BrushModeFloodsInstantConductorAndOtherModesSparkOne)
{
	for (int x = 100; x <= 104; x++)
	{
		sim->CreatePart(-1, x, 100, PT_INST);
	}
	int first = PmapIndex(sim->pmap[100][100]);
	EXPECT_EQ(sim->CreatePart(-1, 100, 100, PT_SPRK), first);
	EXPECT_EQ(sim->parts[first].type, PT_SPRK);
	// Mode -1 sparks only the pixel it names; the direct neighbour is still unsparked.
	EXPECT_EQ(PmapType(sim->pmap[100][101]), PT_INST);

	int third = PmapIndex(sim->pmap[100][102]);
	// The brush starts at 102, inside the remaining run from 101 to 104, so the flood has to
	// spread to both sides to reach all four.
	EXPECT_EQ(sim->CreatePart(-2, 102, 100, PT_SPRK), third);
	for (int x = 101; x <= 104; x++)
	{
		EXPECT_EQ(PmapType(sim->pmap[100][x]), PT_SPRK) << x;
		EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[100][x])].ctype, PT_INST);
	}

	// Placed away from the row, so that its life of 3 is the reason for the refusal and not the
	// sparks made above.
	int busy = sim->CreatePart(-1, 110, 100, PT_INST);
	sim->parts[busy].life = 3;
	EXPECT_EQ(sim->CreatePart(-2, 110, 100, PT_SPRK), -1);
}

TEST_F(Sparking, BrushModeLetsTheOccupantsCtypeDrawTakeTheSpark)
{
	sim->elements[PT_CLNE].CtypeDraw = &RecordCtypeDraw;
	int clone = sim->CreatePart(-1, 100, 100, PT_CLNE);
	// The spark goes to the occupant's routine as any other brush element would, and -1 says that
	// no particle was made or converted.
	EXPECT_EQ(sim->CreatePart(-2, 100, 100, PT_SPRK, 5), -1);
	ASSERT_EQ(ctypeDrawCalls.size(), 1u);
	EXPECT_EQ(ctypeDrawCalls[0].i, clone);
	EXPECT_EQ(ctypeDrawCalls[0].from, PT_SPRK);
}

TEST_F(ParticleLifecycle, KillingAFreeSlotClearsAStaleEntryOnly)
{
	int photon = sim->CreatePart(-1, 80, 80, PT_PHOT);
	sim->KillPart(photon);
	int head = sim->firstFreeParticle;
	// Puts back an entry that names the slot just freed, as a map that has fallen behind would
	// hold.
	sim->photons[80][80] = PmapEntry(photon, PT_PHOT);
	sim->KillPart(photon);
	EXPECT_EQ(sim->photons[80][80], 0u);
	// The slot was already on the free list. Had the second kill linked it again, the list would
	// run in a circle; the count below likewise stays at 0 instead of dropping to -1.
	EXPECT_EQ(sim->firstFreeParticle, head);
	EXPECT_EQ(sim->elementCount[PT_PHOT], 0);
}

TEST_F(ParticleLifecycle, KillingLeavesAnEntryThatNamesAnotherParticle)
{
	int under = sim->CreatePart(-3, 90, 90, PT_DUST);
	int over = sim->CreatePart(-3, 90, 90, PT_DUST);
	sim->KillPart(under);
	// The entry names the upper particle, so removing the lower one must not clear it, or a live
	// particle would vanish from the map.
	EXPECT_EQ(sim->pmap[90][90], PmapEntry(over, PT_DUST));
	EXPECT_EQ(sim->firstFreeParticle, under);
	// The two particles took slots 0 and 1, which left slot 2 at the head; the freed slot 0 goes
	// in front of it.
	EXPECT_EQ(sim->parts[under].life, 2) << "the freed slot links to the previous head";
}

TEST_F(ParticleLifecycle, DeletePartAtPrefersThePhoton)
{
	int water = sim->CreatePart(-1, 30, 30, PT_WATR);
	int photon = sim->CreatePart(-1, 30, 30, PT_PHOT);
	sim->particlesChanged = 0;
	sim->DeletePartAt(30, 30);
	EXPECT_EQ(sim->parts[photon].type, 0);
	EXPECT_EQ(sim->parts[water].type, PT_WATR);
	EXPECT_EQ(sim->particlesChanged, 1);
	// With the photon gone, a second call on the same pixel reaches the water.
	sim->DeletePartAt(30, 30);
	EXPECT_EQ(sim->parts[water].type, 0);
	// An empty pixel and one outside the field are both accepted and change nothing.
	sim->DeletePartAt(30, 30);
	sim->DeletePartAt(-1, 30);
	EXPECT_EQ(sim->elementCount[PT_WATR], 0);
	EXPECT_EQ(sim->elementCount[PT_PHOT], 0);
}

TEST_F(ParticleLifecycle, ChangePartTypeMovesTheEntryBetweenMaps)
{
	int i = sim->CreatePart(-1, 30, 30, PT_DUST);
	// False means that the particle was not removed; it does not tell whether the type changed, so
	// the type is checked separately.
	EXPECT_FALSE(sim->ChangePartType(i, 30, 30, PT_PHOT));
	EXPECT_EQ(sim->parts[i].type, PT_PHOT);
	EXPECT_EQ(sim->pmap[30][30], 0u);
	EXPECT_EQ(sim->photons[30][30], PmapEntry(i, PT_PHOT));
	EXPECT_EQ(sim->elementCount[PT_DUST], 0);
	EXPECT_EQ(sim->elementCount[PT_PHOT], 1);
	// The way back from an energy element has to clear photons and fill pmap in the same manner.
	EXPECT_FALSE(sim->ChangePartType(i, 30, 30, PT_WATR));
	EXPECT_EQ(sim->photons[30][30], 0u);
	EXPECT_EQ(sim->pmap[30][30], PmapEntry(i, PT_WATR));
}

TEST_F(ParticleLifecycle, ChangePartTypeIntoNothingOrADisabledElementRemoves)
{
	int first = sim->CreatePart(-1, 30, 30, PT_DUST);
	EXPECT_TRUE(sim->ChangePartType(first, 30, 30, 0));
	EXPECT_EQ(sim->parts[first].type, 0);
	EXPECT_EQ(sim->pmap[30][30], 0u);
	int second = sim->CreatePart(-1, 31, 30, PT_DUST);
	// Number 300 lies within the element table but is not enabled, so the change removes the
	// particle just as 0 does.
	EXPECT_TRUE(sim->ChangePartType(second, 31, 30, 300));
	EXPECT_EQ(sim->parts[second].type, 0);
	EXPECT_EQ(sim->elementCount[PT_DUST], 0);
}

TEST_F(ParticleLifecycle, ChangePartTypeRefusesBadArgumentsAndFreeSlots)
{
	int i = sim->CreatePart(-1, 30, 30, PT_DUST);
	struct Case
	{
		int i, x, y, t;
	};
	// Each case has one bad argument: x or y outside the field, a slot below or past the array, an
	// element below or past the table, and last the free slot 5.
	for (Case c : {Case{i, 612, 30, PT_WATR}, Case{i, 30, -1, PT_WATR}, Case{-1, 30, 30, PT_WATR},
			 Case{MAX_PARTICLES, 30, 30, PT_WATR}, Case{i, 30, 30, -1}, Case{i, 30, 30, PT_NUM}, Case{5, 30, 30, PT_WATR}})
	{
		sim->particlesChanged = 0;
		EXPECT_FALSE(sim->ChangePartType(c.i, c.x, c.y, c.t));
		// Even a refused change marks the particles as changed.
		EXPECT_EQ(sim->particlesChanged, 1);
	}
	EXPECT_EQ(sim->parts[i].type, PT_DUST);
	EXPECT_EQ(sim->parts[5].type, 0);
	EXPECT_EQ(sim->elementCount[PT_WATR], 0);
}

TEST_F(ParticleLifecycle, ChangePartTypeAsksCreateAllowedAndRunsBothChangeTypeRoutines)
{
	int i = sim->CreatePart(-1, 30, 30, PT_DUST);
	sim->elements[PT_DUST].ChangeType = &RecordChangeType;
	sim->elements[PT_WATR].ChangeType = &RecordChangeType;
	sim->elements[PT_WATR].CreateAllowed = &AllowCreation;
	allowCreation = false;
	// A refusal by the callback also returns false, the same as a successful change. The unchanged
	// type and the empty record of calls show that nothing happened.
	EXPECT_FALSE(sim->ChangePartType(i, 30, 30, PT_WATR));
	EXPECT_EQ(sim->parts[i].type, PT_DUST);
	EXPECT_TRUE(changeTypeCalls.empty());
	allowCreation = true;
	EXPECT_FALSE(sim->ChangePartType(i, 30, 30, PT_WATR));
	ASSERT_EQ(changeTypeCalls.size(), 2u);
	EXPECT_EQ(changeTypeCalls[0].from, PT_DUST);
	EXPECT_EQ(changeTypeCalls[1].from, PT_DUST) << "the particle keeps its old element during both calls";
	EXPECT_EQ(changeTypeCalls[1].to, PT_WATR);
}

TEST_F(ParticleLifecycle, ElementIdByNameMatchesShownNamesOfEnabledElements)
{
	sim->elements[PT_PLEX].Name = "C-4";
	sim->elements[PT_PLEX].Enabled = 1;
	// Named but disabled, so the search for it below must give -1.
	sim->elements[PT_146].Name = "BRAN";
	sim->elements[PT_146].Enabled = 0;
	sim->elements[400].Name = "MINE";
	sim->elements[400].Enabled = 1;
	struct Case
	{
		const char* name;
		int expected;
	};
	// Case does not matter, and the element named C-4 is found with or without its hyphen. The
	// internal identifier of dust is not accepted, and an empty string gives -1 rather than
	// element 0, which answers to "none".
	for (Case c : {Case{"c4", PT_PLEX}, Case{"C5", PT_C5}, Case{"dust", PT_DUST}, Case{"DuSt", PT_DUST},
			 Case{"DEFAULT_PT_DUST", -1}, Case{"BRAN", -1}, Case{"none", 0}, Case{"", -1}, Case{"mine", 400},
			 Case{"C-4", PT_PLEX}})
	{
		EXPECT_EQ(sim->ElementIdByName(c.name), c.expected) << c.name;
	}
}

TEST_F(ParticleLifecycle, ElementNameTakesLifeTypesAndOutOfRangeNumbers)
{
	sim->elements[PT_LIFE].Name = "LIFE";
	// Numbers outside the table give "Empty", while 0 is inside it and gives its own name, which
	// is blank.
	EXPECT_EQ(sim->ElementName(600, 0), "Empty");
	EXPECT_EQ(sim->ElementName(-1, 0), "Empty");
	EXPECT_EQ(sim->ElementName(0, 0), "");
	// The second number counts only for PT_LIFE; dust ignores the 5.
	EXPECT_EQ(sim->ElementName(PT_DUST, 5), "DUST");
	EXPECT_EQ(sim->ElementName(PT_LIFE, 0), "GOL");
	// The life types have names from 0 to 23. For 24 and -1 the name of the element itself is
	// used.
	EXPECT_EQ(sim->ElementName(PT_LIFE, 23), "BRAN");
	EXPECT_EQ(sim->ElementName(PT_LIFE, 24), "LIFE");
	EXPECT_EQ(sim->ElementName(PT_LIFE, -1), "LIFE");
}

TEST_F(ParticleLifecycle, DescribeParticleNamesMoltenAndCarriedContents)
{
	test::DefineElement(*sim, PT_LAVA, TYPE_LIQUID).Name = "LAVA";
	test::DefineElement(*sim, PT_IRON, TYPE_SOLID).Name = "IRON";
	test::DefineElement(*sim, PT_PIPE, TYPE_SOLID).Name = "PIPE";
	test::DefineElement(*sim, PT_PPIP, TYPE_SOLID).Name = "PPIP";
	// Builds a loose particle that is in no slot or map, as the description needs only these three
	// fields.
	auto describe = [this](int type, int ctype, float pavg1 = 0.0f) {
		Particle p{};
		p.type = type;
		p.ctype = ctype;
		p.pavg1 = pavg1;
		return sim->DescribeParticle(p);
	};
	EXPECT_EQ(describe(PT_LAVA, PT_IRON), "Molten IRON");
	EXPECT_EQ(describe(PT_LAVA, 0), "LAVA");
	// The content is named only if it is an enabled element; for 300, as for 0 and -5, the plain
	// name remains.
	EXPECT_EQ(describe(PT_LAVA, 300), "LAVA") << "a disabled content";
	EXPECT_EQ(describe(PT_LAVA, -5), "LAVA");
	EXPECT_EQ(describe(PT_PIPE, PT_WATR), "PIPE with WATR");
	// A pipe carrying lava keeps the molten element's number in pavg1: 76 stands for IRON here,
	// and 0 in the next line leaves just LAVA.
	EXPECT_EQ(describe(PT_PPIP, PT_LAVA, 76.0f), "PPIP with molten IRON");
	EXPECT_EQ(describe(PT_PIPE, PT_LAVA, 0.0f), "PIPE with LAVA");
	EXPECT_EQ(describe(PT_PIPE, 0), "PIPE");
	EXPECT_EQ(describe(PT_DUST, 0), "DUST");
}
}

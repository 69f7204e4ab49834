// Loading saves into the field and saving areas of it: round trips through the save format, offsets,
// renumbering through the palette, cross-particle references, clipping and saves that must not be loaded.
#include "SaveFileBuilders.h"

#include "client/GameSave.h"
#include "simulation/AirModel.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One row per element that MakeField may have to define. The number is the index into the
// simulation's element array, and the properties hold just the kind of matter.
struct SpecialElement
{
	int number;
	const char *identifier;
	int properties;
};

// Elements the loader and saver treat specially; the element table may not define them yet.
constexpr SpecialElement specialElements[] = {
	{ PT_CLNE, "DEFAULT_PT_CLNE", TYPE_SOLID },
	{ PT_PHOT, "DEFAULT_PT_PHOT", TYPE_ENERGY },
	{ PT_GLAS, "DEFAULT_PT_GLAS", TYPE_SOLID },
	{ PT_STKM, "DEFAULT_PT_STKM", TYPE_PART },
	{ PT_STOR, "DEFAULT_PT_STOR", TYPE_SOLID },
	{ PT_CONV, "DEFAULT_PT_CONV", TYPE_SOLID },
	{ PT_SPAWN2, "DEFAULT_PT_SPAWN2", TYPE_SOLID },
	{ PT_SPAWN, "DEFAULT_PT_SPAWN", TYPE_SOLID },
	{ PT_STKM2, "DEFAULT_PT_STKM2", TYPE_PART },
	{ PT_QRTZ, "DEFAULT_PT_QRTZ", TYPE_SOLID },
	{ PT_SOAP, "DEFAULT_PT_SOAP", TYPE_LIQUID },
	{ PT_FIGH, "DEFAULT_PT_FIGH", TYPE_PART },
	{ PT_CRAY, "DEFAULT_PT_CRAY", TYPE_SOLID },
	{ PT_TUNG, "DEFAULT_PT_TUNG", TYPE_SOLID },
	{ PT_VIRS, "DEFAULT_PT_VIRS", TYPE_LIQUID },
	{ PT_DRAY, "DEFAULT_PT_DRAY", TYPE_SOLID },
};

// Builds an empty simulation in which every element of the list above is enabled. Elements the
// table already defines keep their definition, while the gaps get a plain one with an identifier,
// a kind and a weight. Tests use it for source and target alike, so both sides agree on
// identifiers and numbers.
std::unique_ptr<Simulation> MakeField()
{
	auto sim = std::make_unique<Simulation>();
	for (const SpecialElement &special : specialElements)
	{
		Element &element = sim->elements[special.number];
		if (element.Enabled)
		{
			continue;
		}
		// Start from a default element, so that nothing left in the unused entry, such as a
		// callback, survives into the new definition.
		element = Element();
		element.Identifier = special.identifier;
		element.Enabled = 1;
		element.Properties = special.properties;
		element.Weight = 50;
	}
	// Figures, fighters and spawn points are put as a save holds them, without the callbacks that would add spawn
	// points and claim fighter slots: the loader connects them itself.
	for (int t : { PT_STKM, PT_STKM2, PT_SPAWN, PT_SPAWN2, PT_FIGH })
	{
		sim->elements[t].Create = nullptr;
		sim->elements[t].CreateAllowed = nullptr;
		sim->elements[t].ChangeType = nullptr;
	}
	// Must come after the last change to the elements, so that it works from the finished table.
	sim->InitCanMove();
	return sim;
}

// A particle with every field zero but its element and position, in the next free slot. Creation never makes a
// spark, only sparks a conductor, so a spark is made from a conductor's particle.
Particle &Put(Simulation &sim, int t, float x, float y)
{
	// Creation gets the truncated pixel, while the exact position is written afterwards: x = 10.4
	// is created at pixel 10 and then stored as 10.4.
	int i = sim.CreatePart(-3, int(x), int(y), t == PT_SPRK ? PT_METL : t);
	EXPECT_GE(i, 0) << "element " << t;
	if (t == PT_SPRK)
	{
		sim.ChangePartType(i, int(x), int(y), PT_SPRK);
	}
	Particle &particle = sim.parts[i];
	// Creation may have set defaults of its own. Wiping them means a test knows each field without
	// knowing the element. Callers keep the returned reference across later calls, so it must go
	// on naming the same slot.
	particle = Particle{};
	particle.type = t;
	particle.x = x;
	particle.y = y;
	// The one other field that is not zero. Tests that need a certain temperature overwrite it.
	particle.temp = 500.0f;
	return particle;
}

// The index is the distance from the start of the array, so the argument must be a reference to an
// element of this simulation's array. A copied particle would give a meaningless number.
int IndexOf(const Simulation &sim, const Particle &particle)
{
	return int(&particle - sim.parts.get());
}

// Walks the whole array instead of trusting the last index, the element counts or the maps, so it
// also finds particles which those have missed. Type 0 marks an empty slot.
int OccupiedSlots(const Simulation &sim)
{
	int count = 0;
	for (int i = 0; i < MAX_PARTICLES; i++)
	{
		count += sim.parts[i].type != 0;
	}
	return count;
}

// Floats are compared for exact equality, so callers must use values the save format can hold
// without rounding. The trace adds the slot number to each failure, since callers run this in a
// loop.
void ExpectSameParticle(const Particle &loaded, const Particle &expected, int slot)
{
	SCOPED_TRACE("slot " + std::to_string(slot));
	EXPECT_EQ(loaded.type, expected.type);
	EXPECT_EQ(loaded.life, expected.life);
	EXPECT_EQ(loaded.ctype, expected.ctype);
	EXPECT_EQ(loaded.x, expected.x);
	EXPECT_EQ(loaded.y, expected.y);
	EXPECT_EQ(loaded.vx, expected.vx);
	EXPECT_EQ(loaded.vy, expected.vy);
	EXPECT_EQ(loaded.temp, expected.temp);
	EXPECT_EQ(loaded.pavg0, expected.pavg0);
	EXPECT_EQ(loaded.pavg1, expected.pavg1);
	EXPECT_EQ(loaded.flags, expected.flags);
	EXPECT_EQ(loaded.tmp, expected.tmp);
	EXPECT_EQ(loaded.tmp2, expected.tmp2);
	EXPECT_EQ(loaded.dcolour, expected.dcolour);
}

// Taking the arrays by reference keeps their full size, so sizeof covers the whole grid. For
// floats the comparison is of bits, so 0.0 and -0.0 count as different.
template<class Value>
bool SameCells(const Value (&left)[YCELLS][XCELLS], const Value (&right)[YCELLS][XCELLS])
{
	return std::memcmp(left, right, sizeof(left)) == 0;
}

// For maps held through a pointer to rows. Here sizeof would give the size of a pointer, so the
// length is spelled out, and the rows must lie in one block.
bool SameCells(const float (*left)[XCELLS], const float (*right)[XCELLS])
{
	return std::memcmp(left, right, sizeof(float) * XCELLS * YCELLS) == 0;
}

// Everything a load may change, byte for byte.
struct FieldState
{
	std::vector<char> bytes;
	// Signs enter the comparison by their number, not by their bytes.
	size_t signCount;

	// Appends each block in a fixed order, so two snapshots of one simulation line up byte for
	// byte. Maps held by pointer need their size written out, while true arrays can use sizeof.
	// Anything else that a refused load must leave alone has to be added here.
	explicit FieldState(const Simulation &sim) : signCount(sim.signs.size())
	{
		Append(sim.parts.get(), sizeof(Particle) * MAX_PARTICLES);
		Append(sim.pmap.get(), sizeof(uint32_t) * XRES * YRES);
		Append(sim.photons.get(), sizeof(uint32_t) * XRES * YRES);
		Append(sim.wallMap, sizeof(sim.wallMap));
		Append(sim.fanVelocityX, sizeof(sim.fanVelocityX));
		Append(sim.pressureMap, sizeof(float) * XCELLS * YCELLS);
		Append(sim.ambientHeatMap, sizeof(float) * XCELLS * YCELLS);
		Append(sim.elementCount, sizeof(sim.elementCount));
		Append(&sim.player, sizeof(sim.player));
		Append(sim.fighters, sizeof(sim.fighters));
		Append(&sim.lastParticleIndex, sizeof(sim.lastParticleIndex));
		Append(&sim.firstFreeParticle, sizeof(sim.firstFreeParticle));
	}

	bool operator==(const FieldState &other) const = default;

private:
	void Append(const void *data, size_t size)
	{
		const char *begin = static_cast<const char *>(data);
		bytes.insert(bytes.end(), begin, begin + size);
	}
};

// A stone at every fourth pixel of a band, so that a load has something to leave alone.
void FillWithStone(Simulation &sim)
{
	// Ten stones, at x = 0, 4, and so on up to 36, all on row 8.
	for (int x = 0; x < 40; x += 4)
	{
		Put(sim, PT_STNE, float(x), 8.0f);
	}
	sim.wallMap[3][3] = WL_WALL;
	sim.signs.emplace_back("kept", 10, 10, Sign::Left);
	// Rebuilds the maps from the particles before any snapshot is taken, so that the later
	// comparison starts from a settled field.
	sim.RecalcParticleMaps(false);
}

// Writes the save to bytes and parses them into a new one. The byte buffer dies on return, so the
// result may not lean on it. EXPECT is used because the ASSERT macros need a function that returns
// void.
std::unique_ptr<GameSave> SerialiseAndRead(GameSave &save)
{
	std::vector<char> bytes = save.Serialise();
	EXPECT_FALSE(bytes.empty());
	return std::make_unique<GameSave>(bytes.data(), int(bytes.size()));
}
}

// A varied field saved, written, read back and loaded into a fresh simulation comes back slot for slot. The
// field is built in pixel row order, the order in which the format stores particles, so slots keep their
// numbers. Values are ones the format holds exactly.
class SimulationRoundTrip : public testing::Test
{
protected:
	// Order matters at the end: the maps are rebuilt once all particles stand, since the tests
	// compare the source's maps with the loaded ones. The equipment goes to fighter slots 3 and 7
	// because BuildParticles gives its two fighters those numbers in tmp.
	void SetUp() override
	{
		source = MakeField();
		BuildParticles();
		BuildCells();
		source->signs.emplace_back("Temp: {t}", 20, 30, Sign::Left);
		// Pixel (611, 383) is the last one of the field, so this sign checks the far corner.
		source->signs.emplace_back("{c:123|A save}", 611, 383, Sign::Right);
		source->signs.emplace_back("middle", 0, 0, Sign::Middle);
		// Each player gets a different piece of equipment, so a mix-up between players or between
		// flags shows. Fighter 3 has both pieces and fighter 7 the fan alone, for the same reason.
		source->player.rocketBoots = 1;
		source->player2.fan = 1;
		source->fighters[3].rocketBoots = 1;
		source->fighters[3].fan = 1;
		source->fighters[7].fan = 1;
		source->aheatEnable = 1;
		source->RecalcParticleMaps(false);
	}

	// Rows go 10, 20, 25, 30, 40 and x never falls within a row, which gives the order the slot
	// comparison relies on. A new particle has to be put in at its place in that order, not at the
	// end. Particles sharing a pixel keep the order in which they were put.
	void BuildParticles()
	{
		Particle &dust = Put(*source, PT_DUST, 10, 10);
		dust.life = 7;
		dust.temp = 1000.0f;
		dust.vx = 0.5f;
		dust.vy = -1.25f;
		dust.dcolour = 0xFF336699;
		Particle &water = Put(*source, PT_WATR, 11, 10);
		// All four bytes of tmp and both bytes of tmp2 differ, so a dropped or swapped byte cannot
		// go unnoticed.
		water.tmp = 0x12345678;
		water.tmp2 = 0xBEEF;
		water.temp = 100.0f;
		Put(*source, PT_SAND, 13, 10);
		// A photon on the same pixel as sand. The two are found through different maps, photons
		// and pmap, and the test compares both.
		Put(*source, PT_PHOT, 13, 10).ctype = 0x3FFFFFFF;
		// The largest value of 16 bits, followed by a negative ctype on a second sand on the same
		// pixel, to cover the ends of the ranges and a stacked pair.
		Put(*source, PT_SAND, 14, 10).life = 65535;
		Put(*source, PT_SAND, 14, 10).ctype = -2;

		stickman = IndexOf(*source, Put(*source, PT_STKM, 30, 20));
		source->parts[stickman].ctype = PT_WATR;
		Put(*source, PT_STKM2, 40, 20);
		Particle &fighter = Put(*source, PT_FIGH, 50, 20);
		// A fighter's tmp is its index in the fighters array, which ties this particle to the
		// equipment set for slot 3.
		fighter.tmp = 3;
		fighter.ctype = PT_SAND;
		fighterIndex = IndexOf(*source, fighter);
		spawn = IndexOf(*source, Put(*source, PT_SPAWN, 60, 20));
		spawn2 = IndexOf(*source, Put(*source, PT_SPAWN2, 70, 20));
		Particle &secondFighter = Put(*source, PT_FIGH, 80, 20);
		secondFighter.tmp = 7;
		secondFighterIndex = IndexOf(*source, secondFighter);

		// A cell of every Life type, in each of its states in turn.
		for (int type = 0; type < NGOL; type++)
		{
			Particle &cell = Put(*source, PT_LIFE, float(20 + type), 25.0f);
			cell.ctype = type;
			// Rule rows start at 1, hence type + 1, and column 9 is the number of states. The
			// remainder keeps the state in range: type 5 with 3 states gets 5 % 3 = 2.
			cell.tmp = type % source->lifeRules[type + 1][9];
		}

		Particle &first = Put(*source, PT_SOAP, 100, 30);
		Particle &second = Put(*source, PT_SOAP, 101, 30);
		Particle &third = Put(*source, PT_SOAP, 102, 30);
		// Bit 2 of a bubble's ctype says that tmp names the next bubble, and bit 4 that tmp2 names
		// the one before. The chain therefore runs 2, 6, 4: only next, both, only previous.
		first.ctype = 2;
		first.tmp = IndexOf(*source, second);
		second.ctype = 6;
		second.tmp = IndexOf(*source, third);
		second.tmp2 = IndexOf(*source, first);
		third.ctype = 4;
		third.tmp2 = IndexOf(*source, second);
		// Such a field packs two values: an element number in the low PMAPBITS bits and an extra
		// value above them, here 7. The extra part must survive when the element part is
		// renumbered.
		Put(*source, PT_STOR, 110, 30).tmp = (7 << PMAPBITS) | PT_WATR;
		Put(*source, PT_CRAY, 111, 30).ctype = (5 << PMAPBITS) | PT_DUST;
		Put(*source, PT_CLNE, 112, 30).ctype = PT_SAND;
		// This element carries its element number in tmp2, not in ctype or tmp.
		Put(*source, PT_VIRS, 113, 30).tmp2 = PT_WATR;
		Particle &glass = Put(*source, PT_GLAS, 114, 30);
		glass.pavg0 = 2.5f;
		glass.pavg1 = 100.0f;

		// One particle of every other element the table defines; the figures and spawn points are unique.
		const std::vector<Element> &table = GetElementTable();
		int x = 0;
		for (int t = 1; t < PT_NUM; t++)
		{
			bool placedAbove = t == PT_STKM || t == PT_STKM2 || t == PT_SPAWN || t == PT_SPAWN2 || t == PT_FIGH;
			// Asks the shared table and not source->elements, so an element that exists only
			// because MakeField added it gets no particle here.
			if (table[t].Enabled && !placedAbove)
			{
				Particle &particle = Put(*source, t, float(200 + x), 40.0f);
				// Life, tmp and temperature all depend on t, so two swapped particles would not
				// match. Where tmp is -t, a soap bubble is still unlinked, because its ctype of 0
				// has neither link bit.
				particle.life = t;
				// Where the format keeps tmp as an element number, it must name one.
				particle.tmp = GameSave::TmpIsElement(t) ? PT_WATR : -t;
				particle.temp = float(422 + t);
				// Advances only for particles that were put, so they stand side by side from x =
				// 200 without gaps.
				x++;
			}
		}
	}

	// Fills each air map with a pattern of its own that changes along both axes or one of them, so
	// that shifted rows or exchanged maps show up. The fractions are all multiples of a power of
	// two, and the heat values are whole numbers from 280 to 319.
	void BuildCells()
	{
		for (int y = 0; y < YCELLS; y++)
		{
			for (int x = 0; x < XCELLS; x++)
			{
				source->ambientHeatMap[y][x] = float(280 + (x + y) % 40);
				// For x = 10, y = 3: 73 % 64 = 9, less 32 is -23, and -23 / 128 is -0.1796875,
				// which a float holds exactly.
				source->pressureMap[y][x] = float((x * 7 + y) % 64 - 32) / 128.0f;
				source->velocityXMap[y][x] = float(x % 9) / 4.0f;
				// The minus is applied to the integer, so rows where y % 5 is 0 get 0.0 and not
				// -0.0. The byte comparison would tell those apart.
				source->velocityYMap[y][x] = float(-(y % 5)) / 8.0f;
			}
		}
		source->wallMap[5][5] = WL_WALL;
		source->wallMap[5][6] = WL_FAN;
		source->fanVelocityX[5][6] = 0.5f;
		source->fanVelocityY[5][6] = -0.25f;
		source->wallMap[6][5] = WL_GRVTY;
		source->wallMap[50][100] = WL_EWALL;
	}

	// Runs the full way: save the source with pressure, write, read back, load into a fresh field.
	// The save that was read is handed out too, because some tests check the options and fighter
	// lists on it instead of on the field.
	std::unique_ptr<Simulation> LoadedCopy(std::unique_ptr<GameSave> &readBack)
	{
		std::unique_ptr<GameSave> saved = source->Save(true);
		readBack = SerialiseAndRead(*saved);
		auto loaded = MakeField();
		EXPECT_EQ(loaded->Load(readBack.get(), true), 0);
		return loaded;
	}

	std::unique_ptr<Simulation> source;
	int stickman = -1;
	// Slots in the source, filled in by BuildParticles and -1 before that. Since slots survive the
	// round trip, they also name the particles of the loaded field.
	int fighterIndex = -1;
	int secondFighterIndex = -1;
	int spawn = -1;
	int spawn2 = -1;
};

TEST_F(SimulationRoundTrip, ParticlesComeBackSlotForSlot)
{
	std::unique_ptr<GameSave> readBack;
	std::unique_ptr<Simulation> loaded = LoadedCopy(readBack);

	// The count covers the whole array, so the loop below can stop at the source's last index: an
	// extra particle beyond it would already have failed here.
	ASSERT_EQ(OccupiedSlots(*loaded), OccupiedSlots(*source));
	for (int i = 0; i <= source->lastParticleIndex; i++)
	{
		// A copy, because the fighters' expected numbers are changed without touching the source.
		Particle expected = source->parts[i];
		if (i == fighterIndex)
		{
			// The fighters take the first free slots of the new field.
			expected.tmp = 0;
		}
		if (i == secondFighterIndex)
		{
			expected.tmp = 1;
		}
		ExpectSameParticle(loaded->parts[i], expected, i);
	}
	EXPECT_EQ(loaded->lastParticleIndex, source->lastParticleIndex);
	// The maps can match bit for bit only because types and slot numbers are the same on both
	// sides.
	EXPECT_EQ(std::memcmp(loaded->pmap.get(), source->pmap.get(), sizeof(uint32_t) * XRES * YRES), 0);
	EXPECT_EQ(std::memcmp(loaded->photons.get(), source->photons.get(), sizeof(uint32_t) * XRES * YRES), 0);
	EXPECT_EQ(std::memcmp(loaded->elementCount, source->elementCount, sizeof(source->elementCount)), 0);
}

TEST_F(SimulationRoundTrip, CellsSignsAndOptionsComeBack)
{
	// The options must be set before LoadedCopy, which takes the save.
	source->gravityMode = 2;
	source->legacyEnable = 1;
	source->waterEqualisation = 1;
	source->air->airMode = AIR_MODE_VELOCITY_OFF;
	std::unique_ptr<GameSave> readBack;
	std::unique_ptr<Simulation> loaded = LoadedCopy(readBack);

	EXPECT_TRUE(SameCells(loaded->wallMap, source->wallMap));
	EXPECT_TRUE(SameCells(loaded->fanVelocityX, source->fanVelocityX));
	EXPECT_TRUE(SameCells(loaded->fanVelocityY, source->fanVelocityY));
	EXPECT_TRUE(SameCells(loaded->pressureMap, source->pressureMap));
	EXPECT_TRUE(SameCells(loaded->velocityXMap, source->velocityXMap));
	EXPECT_TRUE(SameCells(loaded->velocityYMap, source->velocityYMap));
	EXPECT_TRUE(SameCells(loaded->ambientHeatMap, source->ambientHeatMap));
	EXPECT_EQ(loaded->gravWallChanged, 1);

	ASSERT_EQ(loaded->signs.size(), source->signs.size());
	for (size_t s = 0; s < source->signs.size(); s++)
	{
		EXPECT_EQ(loaded->signs[s].text, source->signs[s].text);
		EXPECT_EQ(loaded->signs[s].x, source->signs[s].x);
		EXPECT_EQ(loaded->signs[s].y, source->signs[s].y);
		EXPECT_EQ(loaded->signs[s].justification, source->signs[s].justification);
	}

	EXPECT_EQ(readBack->gravityMode, 2);
	EXPECT_EQ(readBack->airMode, AIR_MODE_VELOCITY_OFF);
	EXPECT_TRUE(readBack->legacyEnable);
	EXPECT_TRUE(readBack->waterEEnabled);
	EXPECT_TRUE(readBack->aheatEnable);
	// Nothing in the source switches this on, so it shows that the other flags do not spill over.
	EXPECT_FALSE(readBack->gravityEnable);
	EXPECT_EQ(readBack->pmapbits, PMAPBITS);
}

TEST_F(SimulationRoundTrip, StickFiguresAndSpawnPointsAreReconnected)
{
	std::unique_ptr<GameSave> readBack;
	std::unique_ptr<Simulation> loaded = LoadedCopy(readBack);

	EXPECT_EQ(loaded->player.present, 1);
	// The figure's particle has ctype water, yet it emits dust, so a player's ctype does not
	// choose the element. A fighter's does: the first one below has ctype sand and emits sand,
	// while the second, with ctype 0, emits dust.
	EXPECT_EQ(loaded->player.emitElement, PT_DUST);
	EXPECT_EQ(loaded->player.rocketBoots, 1);
	EXPECT_EQ(loaded->player.fan, 0);
	// The legs hang from the figure's pixel (30, 20): the first knee at (29, 26), the second foot at (33, 32).
	EXPECT_EQ(loaded->player.joints[0], 29.0f);
	EXPECT_EQ(loaded->player.joints[1], 26.0f);
	EXPECT_EQ(loaded->player.joints[12], 33.0f);
	EXPECT_EQ(loaded->player.joints[13], 32.0f);
	EXPECT_EQ(loaded->player2.present, 1);
	EXPECT_EQ(loaded->player2.rocketBoots, 0);
	EXPECT_EQ(loaded->player2.fan, 1);
	// The links name the loaded spawn particles, and the source's slot numbers fit because slots
	// are kept.
	EXPECT_EQ(loaded->player.spawnIndex, spawn);
	EXPECT_EQ(loaded->player2.spawnIndex, spawn2);

	EXPECT_EQ(loaded->fighterCount, 2);
	// Saved as fighter 3, now fighter 0. Its equipment has to follow the saved number, not the new
	// one.
	const StickFigure &fighter = loaded->fighters[0];
	EXPECT_EQ(fighter.present, 1);
	EXPECT_EQ(fighter.emitElement, PT_SAND);
	EXPECT_EQ(fighter.rocketBoots, 1);
	EXPECT_EQ(fighter.fan, 1);
	const StickFigure &secondFighter = loaded->fighters[1];
	EXPECT_EQ(secondFighter.present, 1);
	EXPECT_EQ(secondFighter.emitElement, PT_DUST);
	EXPECT_EQ(secondFighter.rocketBoots, 0);
	EXPECT_EQ(secondFighter.fan, 1);
	// The save keeps the numbers 3 and 7, since renumbering takes place in the field and leaves
	// the save as it was.
	EXPECT_EQ(readBack->fanFigh, (std::vector<int32_t>{ 3, 7 }));
	EXPECT_EQ(readBack->rocketBootsFigh, (std::vector<int32_t>{ 3 }));
}

TEST_F(SimulationRoundTrip, LoadingAlsoMarksThePipesAndTheStackingCheck)
{
	std::unique_ptr<GameSave> readBack;
	std::unique_ptr<Simulation> loaded = LoadedCopy(readBack);
	EXPECT_EQ(loaded->powerStateChanged, 1);
	EXPECT_EQ(loaded->forceStackingCheck, 1);
	EXPECT_EQ(source->powerStateChanged, 0) << "a load marks only the simulation it fills";
}

TEST(SimulationLoad, LifeCellsKeepTheirRule)
{
	auto source = MakeField();
	// One cell per pixel along row 5, so rule, x and slot are the same number and the check below
	// can index both fields by rule.
	for (int rule = 0; rule < 24; rule++)
	{
		Particle &cell = Put(*source, PT_LIFE, float(rule), 5.0f);
		cell.ctype = rule;
		cell.tmp = rule % 3;
	}
	std::unique_ptr<GameSave> saved = source->Save(false);
	std::unique_ptr<GameSave> readBack = SerialiseAndRead(*saved);
	auto loaded = MakeField();
	ASSERT_EQ(loaded->Load(readBack.get(), false), 0);
	for (int rule = 0; rule < 24; rule++)
	{
		ExpectSameParticle(loaded->parts[rule], source->parts[rule], rule);
	}
}

// A 3 × 3 cell save with a particle at pixel (1, 2), a sign at (2, 3) and a wall in cell (1, 1).
std::unique_ptr<GameSave> SmallSave()
{
	auto save = std::make_unique<GameSave>(3, 3);
	Particle particle{};
	particle.type = PT_DUST;
	particle.x = 1.0f;
	particle.y = 2.0f;
	particle.temp = 300.0f;
	save->AddParticle(particle);
	save->AddSign(Sign("here", 2, 3, Sign::Left));
	save->blockMap[1][1] = WL_WALL;
	return save;
}

// A requested pixel offset and the offset the loader should really use, which is the same on both
// axes.
struct OffsetCase
{
	int fullX, fullY;
	int offset;
};

class SimulationLoadOffset : public testing::TestWithParam<OffsetCase>
{
};

TEST_P(SimulationLoadOffset, GoesToTheNearestCell)
{
	const OffsetCase &offsetCase = GetParam();
	auto sim = MakeField();
	std::unique_ptr<GameSave> save = SmallSave();
	ASSERT_EQ(sim->LoadAt(save.get(), false, offsetCase.fullX, offsetCase.fullY), 0);
	int offset = offsetCase.offset;
	// The map is indexed row first, so the saved pixel (1, 2) is found at [2][1] plus the offset.
	uint32_t entry = sim->pmap[2 + offset][1 + offset];
	ASSERT_EQ(PmapType(entry), PT_DUST);
	EXPECT_EQ(sim->parts[PmapIndex(entry)].x, float(1 + offset));
	ASSERT_EQ(sim->signs.size(), 1u);
	EXPECT_EQ(sim->signs[0].x, 2 + offset);
	EXPECT_EQ(sim->signs[0].y, 3 + offset);
	// Walls move by whole cells: an offset of 4 pixels is one cell, which puts the saved wall at
	// [2][2].
	EXPECT_EQ(sim->wallMap[1 + offset / CELL][1 + offset / CELL], WL_WALL);
}

// The rows fit (full + 2) / 4 * 4 with division towards zero: 2 gives 4, 5 gives 4, 6 gives 8 and
// 201 gives 200. For -3 it is -1 / 4 = 0, so the save stays at the edge.
INSTANTIATE_TEST_SUITE_P(Table, SimulationLoadOffset,
	testing::Values(OffsetCase{ 0, 0, 0 }, OffsetCase{ 1, 1, 0 }, OffsetCase{ 2, 2, 4 }, OffsetCase{ 5, 5, 4 },
		OffsetCase{ 6, 6, 8 }, OffsetCase{ -3, -3, 0 }, OffsetCase{ 201, 201, 200 }));

TEST(SimulationLoad, OffsetsBeyondTheFieldDropEverything)
{
	// Adding half a cell to INT_MAX would overflow an int, so the rounding must cope with the
	// extremes. With -13 the save moves by -8, and its particle at (1, 2) ends at (-7, -6). A load
	// that drops everything still reports success.
	for (int full : { INT_MAX, INT_MIN, -13 })
	{
		SCOPED_TRACE(full);
		auto sim = MakeField();
		std::unique_ptr<GameSave> save = SmallSave();
		ASSERT_EQ(sim->LoadAt(save.get(), true, full, full), 0);
		EXPECT_EQ(OccupiedSlots(*sim), 0);
		EXPECT_TRUE(sim->signs.empty());
		EXPECT_NE(sim->wallMap[0][0], WL_WALL);
	}
}

// A particle as a save holds it, with its position counted from the save's own corner. It is not
// in any field yet, so it needs no simulation.
Particle SavedParticle(int type, float x, float y)
{
	Particle particle{};
	particle.type = type;
	particle.x = x;
	particle.y = y;
	particle.temp = 300.0f;
	return particle;
}

// Gives 0 for an empty pixel and reads only pmap, so a particle that lives in the photons map is
// not seen.
int TypeAt(const Simulation &sim, int x, int y)
{
	return PmapType(sim.pmap[y][x]);
}

// Numbers 200 to 203 of another program's numbering.
TEST(SimulationLoad, ThePaletteRenumbersElements)
{
	auto sim = MakeField();
	// Stands where a saved particle of the unmatched element 201 would land, to show that dropping
	// that one does not clear the pixel first.
	Put(*sim, PT_STNE, 5, 0);
	sim->RecalcParticleMaps(false);
	auto save = std::make_unique<GameSave>(4, 1);
	// The save packs element numbers in 8 bits, so its combined fields must be split at bit 8 and
	// joined again at PMAPBITS.
	save->pmapbits = 8;
	save->palette = { { "DEFAULT_PT_SAND", 200 }, { "MOD_PT_FOO", 201 }, { "DEFAULT_PT_GONE", PT_SALT },
		{ "DEFAULT_PT_WATR", 202 }, { "DEFAULT_PT_DUST", 0 }, { "DEFAULT_PT_DUST", 600 }, { "MOD_PT_BAR", 203 } };
	save->AddParticle(SavedParticle(200, 0, 0));
	save->AddParticle(SavedParticle(201, 1, 0));
	save->AddParticle(SavedParticle(PT_SALT, 2, 0));
	save->AddParticle(SavedParticle(201, 5, 0));
	Particle clone = SavedParticle(PT_CLNE, 6, 0);
	clone.ctype = 200;
	save->AddParticle(clone);
	Particle ray = SavedParticle(PT_CRAY, 7, 0);
	// 3 * 256 + 202 = 970 in the save's layout. The loader has to take it apart, turn 202 into
	// water and put the 3 back above this program's element bits.
	ray.ctype = (3 << 8) | 202;
	save->AddParticle(ray);
	Particle store = SavedParticle(PT_STOR, 8, 0);
	store.tmp = (5 << 8) | 200;
	save->AddParticle(store);
	Particle virus = SavedParticle(PT_VIRS, 9, 0);
	virus.tmp2 = 202;
	save->AddParticle(virus);
	Particle converter = SavedParticle(PT_CONV, 10, 0);
	// Above the element bits: -1.
	converter.ctype = -256 | 203;
	save->AddParticle(converter);
	save->AddParticle(SavedParticle(PT_DUST, 11, 0));

	ASSERT_EQ(sim->Load(save.get(), false), 0);
	EXPECT_EQ(TypeAt(*sim, 0, 0), PT_SAND);
	EXPECT_EQ(TypeAt(*sim, 1, 0), 0) << "a custom element this program lacks is not loaded";
	EXPECT_EQ(TypeAt(*sim, 2, 0), PT_SALT) << "an unknown built-in identifier keeps its number";
	EXPECT_EQ(TypeAt(*sim, 5, 0), PT_STNE) << "the particle on the pixel stays";
	EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[0][6])].ctype, PT_SAND);
	EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[0][7])].ctype, (3 << PMAPBITS) | PT_WATR);
	EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[0][8])].tmp, (5 << PMAPBITS) | PT_SAND);
	EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[0][9])].tmp2, PT_WATR);
	// Number 203 belongs to an identifier with no match, so the element part becomes 0, while the
	// -1 above it is kept. The shift is done on an unsigned value and then turned back into a
	// signed one.
	EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[0][10])].ctype, int32_t(uint32_t(-1) << PMAPBITS));
	EXPECT_EQ(TypeAt(*sim, 11, 0), PT_DUST) << "palette entries numbered 0 or above 511 change nothing";
}

TEST(SimulationLoad, UniqueFiguresAndSpawnPointsAreNotDoubled)
{
	auto sim = MakeField();
	auto save = std::make_unique<GameSave>(10, 2);
	save->AddParticle(SavedParticle(PT_STKM, 1, 1));
	save->AddParticle(SavedParticle(PT_STKM, 2, 1));
	save->AddParticle(SavedParticle(PT_SPAWN, 3, 1));
	save->AddParticle(SavedParticle(PT_SPAWN, 4, 1));
	save->AddParticle(SavedParticle(PT_STKM2, 5, 1));
	save->AddParticle(SavedParticle(PT_SPAWN2, 6, 1));
	ASSERT_EQ(sim->Load(save.get(), false), 0);
	EXPECT_EQ(sim->elementCount[PT_STKM], 1);
	EXPECT_EQ(sim->elementCount[PT_SPAWN], 1);
	// The first of each pair in the save's order stays, and the second one's pixel is left empty.
	EXPECT_EQ(TypeAt(*sim, 1, 1), PT_STKM);
	EXPECT_EQ(TypeAt(*sim, 3, 1), PT_SPAWN);
	EXPECT_EQ(TypeAt(*sim, 4, 1), 0);

	// Loaded again, the field already has both players and both spawn points.
	ASSERT_EQ(sim->LoadAt(save.get(), false, 20, 0), 0);
	EXPECT_EQ(sim->elementCount[PT_STKM], 1);
	EXPECT_EQ(sim->elementCount[PT_STKM2], 1);
	EXPECT_EQ(sim->elementCount[PT_SPAWN], 1);
	EXPECT_EQ(sim->elementCount[PT_SPAWN2], 1);
	// The second load is moved 20 pixels aside, so nothing collides with the first. The count
	// stays at four because the figures and spawn points already exist, not because their pixels
	// are taken.
	EXPECT_EQ(OccupiedSlots(*sim), 4);
}

TEST(SimulationLoad, FightersNeedAFreeSlotAndGetTheirEquipmentBySavedSlot)
{
	auto sim = MakeField();
	auto save = std::make_unique<GameSave>(2, 1);
	Particle fighter = SavedParticle(PT_FIGH, 1, 0);
	fighter.tmp = 42;
	save->AddParticle(fighter);
	save->rocketBootsFigh = { 42 };
	// Neither the neighbouring number 41 nor a negative one may match saved slot 42, so the
	// fighter gets boots but no fan.
	save->fanFigh = { 41, -1 };
	ASSERT_EQ(sim->Load(save.get(), false), 0);
	int i = PmapIndex(sim->pmap[0][1]);
	EXPECT_EQ(sim->parts[i].type, PT_FIGH);
	// Its new slot is the first free one, 0, whatever number it was saved with.
	EXPECT_EQ(sim->parts[i].tmp, 0);
	EXPECT_EQ(sim->fighters[0].rocketBoots, 1);
	EXPECT_EQ(sim->fighters[0].fan, 0);

	// With every slot taken, no fighter is loaded.
	auto full = MakeField();
	// Setting the count is enough to make the field full, without filling the fighter entries.
	full->fighterCount = MAX_FIGHTERS;
	ASSERT_EQ(full->Load(save.get(), false), 0);
	EXPECT_EQ(OccupiedSlots(*full), 0);
	EXPECT_EQ(full->elementCount[PT_FIGH], 0);
}

// Saves before version 93 gave a figure its fan through ctype 256, before 88 through 236.
TEST(SimulationLoad, OldFanCtypesGiveFans)
{
	struct Case
	{
		int version;
		int ctype;
		bool fan;
	};
	// Two pairs on either side of each limit: 92 and 93 for ctype 256, 87 and 88 for ctype 236.
	for (const Case &fanCase : { Case{ 92, 256, true }, Case{ 93, 256, false }, Case{ 87, 236, true },
			 Case{ 88, 236, false } })
	{
		SCOPED_TRACE(fanCase.version);
		auto sim = MakeField();
		auto save = std::make_unique<GameSave>(4, 1);
		save->majorVersion = fanCase.version;
		Particle player = SavedParticle(PT_STKM, 1, 0);
		player.ctype = fanCase.ctype;
		save->AddParticle(player);
		Particle fighter = SavedParticle(PT_FIGH, 5, 0);
		fighter.ctype = fanCase.ctype;
		save->AddParticle(fighter);
		ASSERT_EQ(sim->Load(save.get(), false), 0);
		EXPECT_EQ(sim->player.fan, fanCase.fan);
		EXPECT_EQ(sim->fighters[0].fan, fanCase.fan);
		// A ctype that meant the fan is used up and becomes 0. In newer saves the same number is
		// an ordinary ctype and must stay.
		EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[0][5])].ctype, fanCase.fan ? 0 : fanCase.ctype);
	}
}

TEST(SimulationLoad, StackedAndReplacingParticles)
{
	auto sim = MakeField();
	int stone = IndexOf(*sim, Put(*sim, PT_STNE, 5, 5));
	sim->RecalcParticleMaps(false);
	auto save = std::make_unique<GameSave>(4, 4);
	// Two pairs of dust and sand: one on the empty pixel (9, 9), where both stay as a stack, and
	// one on (5, 5), where the stone already stands and each replaces what is there.
	save->AddParticle(SavedParticle(PT_DUST, 9, 9));
	save->AddParticle(SavedParticle(PT_SAND, 9, 9));
	save->AddParticle(SavedParticle(PT_DUST, 5, 5));
	save->AddParticle(SavedParticle(PT_SAND, 5, 5));
	ASSERT_EQ(sim->Load(save.get(), false), 0);

	// Two stacked on (9, 9) and one on (5, 5). The sand there sits in the stone's old slot, so
	// replacing uses no new slot, and the element counts must follow each change of type.
	EXPECT_EQ(OccupiedSlots(*sim), 3);
	EXPECT_EQ(sim->parts[stone].type, PT_SAND) << "the last saved particle on an occupied pixel wins";
	EXPECT_EQ(sim->elementCount[PT_STNE], 0);
	EXPECT_EQ(sim->elementCount[PT_SAND], 2);
	EXPECT_EQ(sim->elementCount[PT_DUST], 1);
	EXPECT_EQ(sim->stackCount[9][9], 2);
}

TEST(SimulationLoad, SoapChainsAreRelinkedToTheNewSlots)
{
	auto sim = MakeField();
	// Three stones take slots 0 to 2, so the loaded bubbles get 3 to 5. In an empty field a link
	// that was never translated would look right by chance.
	for (int x = 0; x < 3; x++)
	{
		Put(*sim, PT_STNE, float(x), 20.0f);
	}
	sim->RecalcParticleMaps(false);
	auto save = std::make_unique<GameSave>(4, 1);
	Particle first = SavedParticle(PT_SOAP, 0, 0);
	first.ctype = 2;
	// In a save, a link is a position in its particle list. Position 1 is the second bubble, which
	// lands in slot 4, so this link must become 4.
	first.tmp = 1;
	Particle second = SavedParticle(PT_SOAP, 1, 0);
	second.ctype = 6;
	second.tmp = 2;
	second.tmp2 = 0;
	// Its neighbour was not loaded: the link keeps its old value.
	Particle third = SavedParticle(PT_SOAP, 2, 0);
	third.ctype = 6;
	third.tmp = 99;
	third.tmp2 = 1;
	save->AddParticle(first);
	save->AddParticle(second);
	save->AddParticle(third);
	ASSERT_EQ(sim->Load(save.get(), false), 0);

	int a = PmapIndex(sim->pmap[0][0]);
	int b = PmapIndex(sim->pmap[0][1]);
	int c = PmapIndex(sim->pmap[0][2]);
	EXPECT_EQ((std::vector<int>{ a, b, c }), (std::vector<int>{ 3, 4, 5 }));
	EXPECT_EQ(sim->parts[a].tmp, b);
	EXPECT_EQ(sim->parts[b].tmp, c);
	EXPECT_EQ(sim->parts[b].tmp2, a);
	EXPECT_EQ(sim->parts[c].tmp, 99);
	EXPECT_EQ(sim->parts[c].tmp2, b);
}

TEST(SimulationLoad, GlassLosesItsPressureAveragesWithoutPressure)
{
	for (bool includePressure : { false, true })
	{
		auto sim = MakeField();
		auto save = std::make_unique<GameSave>(1, 1);
		// The first three lose their averages when pressure is left out. Diamond is the control
		// that keeps them either way.
		const int types[] = { PT_GLAS, PT_QRTZ, PT_TUNG, PT_DMND };
		for (int k = 0; k < 4; k++)
		{
			Particle particle = SavedParticle(types[k], float(k), 0);
			particle.pavg0 = 3.0f;
			particle.pavg1 = 4.0f;
			save->AddParticle(particle);
		}
		ASSERT_EQ(sim->Load(save.get(), includePressure), 0);
		// The field was empty and the save holds four particles, so they fill slots 0 to 3.
		for (int i = 0; i < 4; i++)
		{
			bool cleared = !includePressure && sim->parts[i].type != PT_DMND;
			EXPECT_EQ(sim->parts[i].pavg0, cleared ? 0.0f : 3.0f) << sim->parts[i].type;
			EXPECT_EQ(sim->parts[i].pavg1, cleared ? 0.0f : 4.0f) << sim->parts[i].type;
		}
	}
}

TEST(SimulationLoad, CellMapsFollowIncludePressureAndKeepExistingWalls)
{
	auto save = std::make_unique<GameSave>(2, 1);
	save->blockMap[0][1] = WL_FAN;
	save->fanVelX[0][1] = 0.75f;
	save->pressure[0][0] = 12.0f;
	save->ambientHeat[0][0] = 400.0f;
	// The maps are filled by hand here, so the flags that say they hold data have to be set by
	// hand as well.
	save->hasPressure = true;
	save->hasAmbientHeat = true;
	for (bool includePressure : { false, true })
	{
		auto sim = MakeField();
		sim->wallMap[1][1] = WL_WALL;
		ASSERT_EQ(sim->LoadAt(save.get(), includePressure, 4, 4), 0);
		EXPECT_EQ(sim->wallMap[1][1], WL_WALL) << "a saved empty cell leaves the wall";
		// Column 1 of the save moved by one cell, as 4 pixels are one cell, gives [1][2].
		EXPECT_EQ(sim->wallMap[1][2], WL_FAN);
		EXPECT_EQ(sim->fanVelocityX[1][2], 0.75f);
		EXPECT_EQ(sim->pressureMap[1][1], includePressure ? 12.0f : 0.0f);
		// Ambient heat follows the same switch as pressure. Without it the cell keeps the field's
		// own air temperature, not 0.
		EXPECT_EQ(sim->ambientHeatMap[1][1], includePressure ? 400.0f : sim->air->ambientAirTemp);
	}
}

TEST(SimulationLoad, SignsStopAtSixteen)
{
	auto sim = MakeField();
	for (int s = 0; s < 15; s++)
	{
		sim->signs.emplace_back("old", s, 0, Sign::Left);
	}
	auto save = std::make_unique<GameSave>(4, 4);
	// Fifteen signs leave room for one. The empty sign and the one outside are passed over without
	// using that place, so "first" becomes the sixteenth and "second" no longer fits.
	save->signs = { Sign("", 1, 1, Sign::Left), Sign("outside", -1, 1, Sign::Left), Sign("first", 2, 2, Sign::Left),
		Sign("second", 3, 3, Sign::Left) };
	ASSERT_EQ(sim->Load(save.get(), false), 0);
	ASSERT_EQ(sim->signs.size(), 16u);
	EXPECT_EQ(sim->signs[15].text, String("first"));

	ASSERT_EQ(sim->Load(save.get(), false), 0);
	EXPECT_EQ(sim->signs.size(), 16u);
}

// Old programs could leave a sign beyond the save's area. Both formats read it as stored; the field takes only
// the sign that lands on it, and the writer leaves out the one beyond the area.
TEST(SimulationLoad, SignsBeyondTheSaveAreaOfEitherFormat)
{
	struct Case
	{
		const char *format;
		FileBytes file;
	};
	const Case cases[] = {
		{ "legacy", LegacyFile(LegacyBody()
									.Repeat(0, 1 + 16)
									.Bytes({ 2 })
									.Sign(3, 2, 1, "inside")
									.Sign(700, 9, 0, "beyond")
									.Get()) },
		{ "current", CurrentFile(DocumentBuilder()
									 .Array("signs")
									 .Object("sign")
									 .Text("text", "inside")
									 .Int("justification", 1)
									 .Int("x", 3)
									 .Int("y", 2)
									 .Close()
									 .Object("sign")
									 .Text("text", "beyond")
									 .Int("x", 700)
									 .Int("y", 9)
									 .Close()
									 .Close()
									 .Finish()) },
	};
	for (const Case &test : cases)
	{
		SCOPED_TRACE(test.format);
		auto save = LoadSave(test.file);
		ASSERT_TRUE(save);
		// Reading applies no check against the area: both signs arrive, the far one with its
		// stored position.
		ASSERT_EQ(save->signs.size(), 2u);
		EXPECT_EQ(save->signs[1].text, String("beyond"));
		EXPECT_EQ(save->signs[1].x, 700);
		EXPECT_EQ(save->signs[1].y, 9);

		auto sim = MakeField();
		ASSERT_EQ(sim->Load(save.get(), false), 0);
		// The same save now gives one sign, because x = 700 lies beyond the last column, 611.
		ASSERT_EQ(sim->signs.size(), 1u);
		EXPECT_EQ(sim->signs[0].text, String("inside"));
		EXPECT_EQ(sim->signs[0].x, 3);
		EXPECT_EQ(sim->signs[0].y, 2);
		EXPECT_EQ(sim->signs[0].justification, Sign::Justification(1));

		// Loading left both signs in the save, so it is the writer that drops the far one here.
		auto reread = SerialiseAndRead(*save);
		ASSERT_EQ(reread->signs.size(), 1u);
		EXPECT_EQ(reread->signs[0].text, String("inside"));
	}
}

// Saves the field must refuse as a whole leave it exactly as it was.
struct RefusedCase
{
	const char *name;
	// Breaks one thing in a save that would otherwise load, so a refusal can be traced to that one
	// change.
	std::function<void(GameSave &)> spoil;
};

class SimulationLoadRefused : public testing::TestWithParam<RefusedCase>
{
};

TEST_P(SimulationLoadRefused, LeavesTheFieldAlone)
{
	auto sim = MakeField();
	FillWithStone(*sim);
	// Taken after the stones are in place, so that a load which cleared the field or wrote part of
	// the save before refusing would differ from it.
	FieldState before(*sim);
	auto save = std::make_unique<GameSave>(4, 4);
	// The particle and the wall give the save something to write. An empty one would leave the
	// field alone even if it were accepted.
	save->AddParticle(SavedParticle(PT_DUST, 1, 1));
	save->blockMap[0][0] = WL_WALL;
	GetParam().spoil(*save);
	EXPECT_EQ(sim->Load(save.get(), true), 1);
	EXPECT_TRUE(FieldState(*sim) == before);
}

// Each case makes a count, a width or a map disagree with the rest of the save, and all of it has
// to be found before the first write. A case's name becomes part of the test's name, so it may
// hold only letters, digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Table, SimulationLoadRefused,
	testing::Values(RefusedCase{ "PmapbitsTooWide", [](GameSave &save) { save.pmapbits = 32; } },
		RefusedCase{ "PmapbitsNegative", [](GameSave &save) { save.pmapbits = -1; } },
		RefusedCase{ "NegativeCount", [](GameSave &save) { save.particlesCount = -1; } },
		RefusedCase{ "CountBeyondTheArray", [](GameSave &save) { save.particlesCount = GameSave::MaxParticles + 1; } },
		RefusedCase{ "MissingRow", [](GameSave &save) { save.blockMap.pop_back(); } },
		RefusedCase{ "ShortRow", [](GameSave &save) { save.pressure[2].pop_back(); } },
		RefusedCase{ "WidthAboveTheMaps", [](GameSave &save) { save.blockWidth = 200; } },
		RefusedCase{ "NegativeHeight", [](GameSave &save) { save.blockHeight = -4; } },
		RefusedCase{ "NoParticleArray", [](GameSave &save) { save.particles.reset(); } }),
	[](const testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

TEST(SimulationLoadRefused, NullAndUnreadableSaves)
{
	auto sim = MakeField();
	FillWithStone(*sim);
	FieldState before(*sim);
	EXPECT_EQ(sim->Load(nullptr, true), 1);

	auto source = MakeField();
	Put(*source, PT_DUST, 3, 3);
	std::vector<char> bytes = source->Save(false)->Serialise();
	// Built from the bytes this way, the save stays collapsed: it is parsed only when needed. The
	// damage done below therefore comes to light inside Load, which must answer with 1 like any
	// other refusal.
	GameSave collapsed(bytes);
	ASSERT_TRUE(collapsed.Collapsed());
	// Cut inside the compressed body, the bytes no longer parse.
	collapsed.rawData.resize(collapsed.rawData.size() / 2);
	EXPECT_EQ(sim->Load(&collapsed, true), 1);
	EXPECT_TRUE(FieldState(*sim) == before);
}

// Particles whose fields would lead out of the field or out of the tables are dropped one by one.
TEST(SimulationLoad, BadParticlesAreDropped)
{
	auto sim = MakeField();
	auto save = std::make_unique<GameSave>(4, 4);
	constexpr float infinity = std::numeric_limits<float>::infinity();
	// The limits fit a pixel found as int(x + 0.5). -1.5 gives -1 and falls outside, and XRES -
	// 0.5 gives XRES, one past the last column. NaN, infinities and huge values cannot be
	// converted to int at all, so they must be caught before that.
	const float badPositions[][2] = { { std::nanf(""), 1 }, { 1, std::nanf("") }, { infinity, 1 }, { -infinity, 1 },
		{ 1e30f, 1 }, { -1e30f, 1 }, { 1, 4e9f }, { -1.5f, 1 }, { float(XRES) - 0.5f, 1 }, { 1, float(YRES) - 0.5f } };
	for (const auto &position : badPositions)
	{
		save->AddParticle(SavedParticle(PT_DUST, position[0], position[1]));
	}
	// The last one would turn into dust if the number were reduced modulo PT_NUM instead of being
	// checked.
	for (int type : { -5, PT_NUM, 9999, PT_NUM + PT_DUST })
	{
		save->AddParticle(SavedParticle(type, 2, 2));
	}
	// Just above -1 still truncates into column 0.
	save->AddParticle(SavedParticle(PT_SAND, -1.4f, 3));
	// Bad particles do not fail the load: it returns 0 and keeps the rest.
	ASSERT_EQ(sim->Load(save.get(), false), 0);
	EXPECT_EQ(OccupiedSlots(*sim), 1);
	// -1.4 + 0.5 = -0.9, which truncates to 0.
	EXPECT_EQ(TypeAt(*sim, 0, 3), PT_SAND);
}

TEST(SimulationLoad, BadCellsAndSignsAreDropped)
{
	auto sim = MakeField();
	// Larger than the field's 153 by 96 cells, which is allowed as long as its own maps agree with
	// that size. What lies outside is dropped piece by piece.
	auto save = std::make_unique<GameSave>(200, 120);
	save->blockMap[0][0] = 200;
	// WL_NUM is the first number after the last wall, so it checks the exact limit.
	save->blockMap[0][1] = WL_NUM;
	save->blockMap[95][152] = WL_WALL;
	save->blockMap[119][199] = WL_WALL;
	save->AddParticle(SavedParticle(PT_DUST, 611, 383));
	save->AddParticle(SavedParticle(PT_DUST, 700, 10));
	// INT_MAX plus the offset of 4 would overflow, so the bounds have to be checked without that
	// sum. The edge sign moves from (607, 379) to (611, 383), the last pixel, and is kept.
	save->signs = { Sign("far", INT_MAX, 0, Sign::Left), Sign("low", 0, INT_MIN, Sign::Left),
		Sign("edge", 607, 379, Sign::Left) };
	ASSERT_EQ(sim->LoadAt(save.get(), false, 4, 4), 0);
	EXPECT_EQ(sim->wallMap[1][1], 0);
	EXPECT_EQ(sim->wallMap[1][2], 0);
	EXPECT_EQ(sim->wallMap[YCELLS - 1][XCELLS - 1], 0) << "cell (152, 95) of the save lies beyond the grid";
	EXPECT_EQ(OccupiedSlots(*sim), 0);
	ASSERT_EQ(sim->signs.size(), 1u);
	EXPECT_EQ(sim->signs[0].x, 611);

	// The same save without an offset: now cell (152, 95) and pixel (611, 383) are the last ones
	// inside and must be loaded.
	auto atOrigin = MakeField();
	ASSERT_EQ(atOrigin->Load(save.get(), false), 0);
	EXPECT_EQ(atOrigin->wallMap[YCELLS - 1][XCELLS - 1], WL_WALL);
	EXPECT_EQ(TypeAt(*atOrigin, 611, 383), PT_DUST);
	EXPECT_EQ(OccupiedSlots(*atOrigin), 1);
}

TEST(SimulationLoad, AFullParticleArrayStopsOnlyTheParticles)
{
	auto sim = MakeField();
	for (int i = 0; i < MAX_PARTICLES; i++)
	{
		// Written straight into the array, which is quicker than creating each one. Row 300 is far
		// from the pixel (1, 2) of the small save.
		sim->parts[i].type = PT_DUST;
		sim->parts[i].x = float(i % XRES);
		sim->parts[i].y = 300.0f;
	}
	// Set before the maps are rebuilt, so that the rebuild takes in every slot. After it, -1 means
	// that no slot is free.
	sim->lastParticleIndex = MAX_PARTICLES - 1;
	sim->RecalcParticleMaps(false);
	ASSERT_EQ(sim->firstFreeParticle, -1);
	std::unique_ptr<GameSave> save = SmallSave();
	ASSERT_EQ(sim->Load(save.get(), false), 0);
	EXPECT_EQ(TypeAt(*sim, 1, 2), 0);
	EXPECT_EQ(sim->signs.size(), 1u);
	EXPECT_EQ(sim->wallMap[1][1], WL_WALL);
}

// Saving an area.

TEST(SimulationSaveArea, CornersInEitherOrderAndTheEdgeOfThePixel)
{
	auto sim = MakeField();
	// A particle belongs to the pixel nearest to it: 10.4 counts as 10 and is inside, 10.5 counts
	// as 11 and is not.
	Put(*sim, PT_DUST, 10.4f, 5);
	Put(*sim, PT_SAND, 10.5f, 5);
	Put(*sim, PT_STNE, 3, 3);
	// Pixel 2 shares cell 0 with pixel 3, yet this particle is left out. The size is rounded to
	// cells, but particles are chosen by pixel.
	Put(*sim, PT_SALT, 2, 3);
	for (auto [x1, y1, x2, y2] : { std::array{ 10, 10, 3, 3 }, std::array{ 3, 3, 10, 10 }, std::array{ 10, 3, 3, 10 } })
	{
		std::unique_ptr<GameSave> save = sim->SaveArea(false, x1, y1, x2, y2);
		// Pixels 3 to 10 touch cells 0, 1 and 2.
		EXPECT_EQ(save->blockWidth, 3);
		EXPECT_EQ(save->blockHeight, 3);
		ASSERT_EQ(save->particlesCount, 2);
		EXPECT_EQ(save->particles[0].type, PT_DUST);
		EXPECT_EQ(save->particles[0].x, 10.4f);
		EXPECT_EQ(save->particles[1].type, PT_STNE);
		EXPECT_EQ(save->palette, (std::vector<GameSave::PaletteItem>{ { sim->elements[PT_DUST].Identifier, PT_DUST },
								   { sim->elements[PT_STNE].Identifier, PT_STNE } }));
	}
}

TEST(SimulationSaveArea, PositionsAreRelativeToTheAreasFirstCell)
{
	auto sim = MakeField();
	Put(*sim, PT_DUST, 9, 9);
	sim->signs.emplace_back("inside", 20, 20, Sign::Right);
	sim->signs.emplace_back("outside", 21, 20, Sign::Right);
	sim->signs.emplace_back("", 15, 15, Sign::Right);
	sim->wallMap[2][2] = WL_FAN;
	sim->fanVelocityY[2][2] = 1.5f;
	sim->wallMap[6][6] = WL_WALL;
	// Pixels 9 to 20 touch cells 2 to 5, so the save is 4 cells wide and starts at pixel 8. The
	// particle at 9 becomes 1 and the sign at 20 becomes 12, while the wall in cell 6 lies
	// outside.
	std::unique_ptr<GameSave> save = sim->SaveArea(false, 9, 9, 20, 20);
	EXPECT_EQ(save->blockWidth, 4);
	EXPECT_EQ(save->blockHeight, 4);
	ASSERT_EQ(save->particlesCount, 1);
	EXPECT_EQ(save->particles[0].x, 1.0f);
	EXPECT_EQ(save->particles[0].y, 1.0f);
	ASSERT_EQ(save->signs.size(), 1u);
	EXPECT_EQ(save->signs[0].x, 12);
	EXPECT_EQ(save->signs[0].justification, Sign::Right);
	EXPECT_EQ(save->blockMap[0][0], WL_FAN);
	EXPECT_EQ(save->fanVelY[0][0], 1.5f);
	EXPECT_EQ(save->blockMap[3][3], 0);
	EXPECT_EQ(save->pmapbits, PMAPBITS);
}

TEST(SimulationSaveArea, CornersOutsideTheFieldAreMovedOntoIt)
{
	auto sim = MakeField();
	// One particle in each of two opposite corners shows that the area moved onto the field still
	// reaches both ends.
	Put(*sim, PT_DUST, 611, 383);
	Put(*sim, PT_DUST, 0, 0);
	std::unique_ptr<GameSave> save = sim->SaveArea(false, -50, INT_MIN, 1000, INT_MAX);
	EXPECT_EQ(save->blockWidth, XCELLS);
	EXPECT_EQ(save->blockHeight, YCELLS);
	EXPECT_EQ(save->particlesCount, 2);
	std::unique_ptr<GameSave> whole = sim->Save(false);
	EXPECT_EQ(whole->blockWidth, XCELLS);
	EXPECT_EQ(whole->particlesCount, 2);
}

TEST(SimulationSaveArea, SoapChainsAreCutAtTheEdge)
{
	auto sim = MakeField();
	Particle &first = Put(*sim, PT_SOAP, 5, 5);
	Particle &second = Put(*sim, PT_SOAP, 6, 5);
	Particle &third = Put(*sim, PT_SOAP, 30, 5);
	Put(*sim, PT_DUST, 7, 5);
	// Bit 1 is no link, and it has to pass through unchanged.
	first.ctype = 2 | 1;
	first.tmp = IndexOf(*sim, second);
	second.ctype = 6;
	second.tmp = IndexOf(*sim, third);
	second.tmp2 = IndexOf(*sim, first);
	third.ctype = 4;
	third.tmp2 = IndexOf(*sim, second);
	std::unique_ptr<GameSave> save = sim->SaveArea(false, 0, 0, 10, 10);
	ASSERT_EQ(save->particlesCount, 3);
	EXPECT_EQ(save->particles[0].ctype, 3);
	// Slot numbers become positions in the save, where the second bubble is number 1.
	EXPECT_EQ(save->particles[0].tmp, 1);
	// 6 loses bit 2 and becomes 4, and tmp is cleared with it.
	EXPECT_EQ(save->particles[1].ctype, 4) << "the link to the bubble outside is cut";
	EXPECT_EQ(save->particles[1].tmp, 0);
	// This 0 is a real link, to the first bubble at position 0, because bit 4 is still set.
	EXPECT_EQ(save->particles[1].tmp2, 0);
	EXPECT_EQ(IndexOf(*sim, third), 2);
	// The links are changed in the saved particles only, so the field's second bubble still points
	// to slot 2.
	EXPECT_EQ(sim->parts[1].tmp, 2) << "the field keeps its chain";
}

TEST(SimulationSaveArea, PaletteNamesEveryElementTheParticlesCarry)
{
	auto sim = MakeField();
	Put(*sim, PT_CLNE, 1, 1).ctype = PT_WATR;
	Put(*sim, PT_STOR, 2, 1).tmp = (4 << PMAPBITS) | PT_SALT;
	Put(*sim, PT_VIRS, 3, 1).tmp2 = PT_COAL;
	// Dust does not hold an element number in ctype, so wax must be missing from the palette
	// below.
	Put(*sim, PT_DUST, 4, 1).ctype = PT_WAX;
	std::vector<int> numbers;
	std::unique_ptr<GameSave> save = sim->SaveArea(false, 0, 0, 10, 10);
	for (const auto &[identifier, number] : save->palette)
	{
		EXPECT_EQ(identifier, sim->elements[number].Identifier);
		numbers.push_back(number);
	}
	// The empty STOR's ctype 0 counts as an element number too.
	EXPECT_EQ(numbers, (std::vector<int>{ 0, PT_DUST, PT_WATR, PT_CLNE, PT_SALT, PT_COAL, PT_STOR, PT_VIRS }));
}

TEST(SimulationSaveArea, DisabledElementsAreLeftOut)
{
	auto sim = MakeField();
	Put(*sim, PT_DUST, 1, 1);
	Put(*sim, PT_SAND, 2, 1);
	// Switched off only after the particle was put, so the check has to happen when the area is
	// saved.
	sim->elements[PT_SAND].Enabled = 0;
	std::unique_ptr<GameSave> save = sim->SaveArea(false, 0, 0, 10, 10);
	ASSERT_EQ(save->particlesCount, 1);
	EXPECT_EQ(save->particles[0].type, PT_DUST);
}

TEST(SimulationSaveArea, PressureAndEquipmentFlags)
{
	auto sim = MakeField();
	sim->pressureMap[1][1] = 5.0f;
	sim->ambientHeatMap[1][1] = 350.0f;
	sim->player2.rocketBoots = 1;
	sim->player.fan = 1;
	// No fighter or player particle exists here: the flags are read from the figures themselves,
	// and the lists hold the slot numbers.
	sim->fighters[99].rocketBoots = 1;
	sim->fighters[0].fan = 1;
	std::unique_ptr<GameSave> without = sim->SaveArea(false, 4, 4, 8, 8);
	EXPECT_FALSE(without->hasPressure);
	EXPECT_FALSE(without->hasAmbientHeat);
	EXPECT_EQ(without->pressure[0][0], 0.0f);
	// Equipment is saved even when pressure is left out.
	EXPECT_TRUE(without->fan1);
	EXPECT_FALSE(without->rocketBoots1);
	EXPECT_TRUE(without->rocketBoots2);
	EXPECT_FALSE(without->fan2);
	EXPECT_EQ(without->rocketBootsFigh, (std::vector<int32_t>{ 99 }));
	EXPECT_EQ(without->fanFigh, (std::vector<int32_t>{ 0 }));

	std::unique_ptr<GameSave> with = sim->SaveArea(true, 4, 4, 8, 8);
	EXPECT_TRUE(with->hasPressure);
	EXPECT_TRUE(with->hasAmbientHeat);
	// The area starts at pixel 4, so cell (1, 1) of the field is the save's first cell.
	EXPECT_EQ(with->pressure[0][0], 5.0f);
	EXPECT_EQ(with->ambientHeat[0][0], 350.0f);
}

TEST(SimulationSaveArea, OnlyTheFirstSixteenSignsAreLookedAt)
{
	auto sim = MakeField();
	// The limit counts signs looked at, not signs saved: sixteen outside the area use it up, and
	// the one inside is never reached.
	for (int s = 0; s < 16; s++)
	{
		sim->signs.emplace_back("outside", 100, 100, Sign::Left);
	}
	sim->signs.emplace_back("seventeenth", 1, 1, Sign::Left);
	EXPECT_TRUE(sim->SaveArea(false, 0, 0, 10, 10)->signs.empty());
}

TEST(SimulationSaveSimOptions, CopiesTheOptions)
{
	auto sim = MakeField();
	EXPECT_EQ(sim->SaveSimOptions(nullptr), nullptr);
	sim->gravityMode = 1;
	sim->air->airMode = AIR_MODE_OFF;
	sim->edgeMode = 2;
	// Any value other than 0 has to arrive as true.
	sim->legacyEnable = 3;
	sim->waterEqualisation = 1;
	sim->aheatEnable = 0;
	GameSave save(1, 1);
	// Starts as true, so the false expected at the end must have been written and is not just a
	// default.
	save.aheatEnable = true;
	EXPECT_EQ(sim->SaveSimOptions(&save), &save);
	EXPECT_EQ(save.gravityMode, 1);
	EXPECT_EQ(save.airMode, AIR_MODE_OFF);
	EXPECT_EQ(save.edgeMode, 2);
	EXPECT_TRUE(save.legacyEnable);
	EXPECT_TRUE(save.waterEEnabled);
	EXPECT_FALSE(save.gravityEnable);
	EXPECT_FALSE(save.aheatEnable);
}

// A save of an area pasted elsewhere: particles, walls and signs move together.
TEST(SimulationSaveArea, PastedElsewhere)
{
	auto sim = MakeField();
	Put(*sim, PT_DUST, 41, 42);
	sim->wallMap[10][10] = WL_WALL;
	sim->signs.emplace_back("moved", 43, 44, Sign::Left);
	// The area starts at pixel 40, so the dust is saved at (1, 2) and pasted at (201, 102). The
	// wall in the save's first cell lands in column 200 / 4 = 50 and row 100 / 4 = 25.
	std::unique_ptr<GameSave> save = sim->SaveArea(false, 40, 40, 47, 47);
	ASSERT_EQ(sim->LoadAt(save.get(), false, 200, 100), 0);
	EXPECT_EQ(TypeAt(*sim, 201, 102), PT_DUST);
	EXPECT_EQ(sim->wallMap[25][50], WL_WALL);
	// The paste goes into the same field, so the original sign stays as number 0 and the moved one
	// follows it.
	ASSERT_EQ(sim->signs.size(), 2u);
	EXPECT_EQ(sim->signs[1].x, 203);
	EXPECT_EQ(sim->signs[1].y, 104);
}

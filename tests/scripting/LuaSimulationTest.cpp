// The simulation table's particle and map functions: how they read their arguments, what they do to the field
// and the errors they raise.
#include "ScriptTestSupport.h"

#include "gui/game/Brush.h"
#include "gui/game/Tool.h"
#include "simulation/Sign.h"
#include "simulation/WallType.h"

#include <algorithm>
#include <initializer_list>
#include <string>


namespace
{
// Exercises the sim table by running Lua lines and comparing their text, then reading particles,
// maps, signs, brushes and stamps straight from the C++ side. Create makes particles through the
// table itself and returns their indices, which many tests splice into later lines. Slots fill
// from 0 in a fresh simulation, and several expectations rely on that order of creation.
// ExpectLines runs its rows in sequence against one game, so an earlier row's writes are visible
// to later ones. A few tests expect no particular value and pass when stepping and rendering odd
// data comes to an end.
struct LineCase
{
	const char *line;
	const char *text;
};

class SimulationTableTest : public ScriptTest
{
protected:
	// Looking ids up by name keeps the tests independent of how elements are numbered.
	int Element(const char *name)
	{
		return Sim().ElementIdByName(name);
	}
	// Creates a particle through the table, as scripts do; its index.
	int Create(int x, int y, const char *element)
	{
		// A refusal comes back as -1, so callers that need a live particle check for it. Text that
		// is no number, such as an error message, makes std::stoi throw and ends the test there.
		return std::stoi(Run("sim.partCreate(-1, " + std::to_string(x) + ", " + std::to_string(y) + ", " +
			std::to_string(Element(element)) + ")"));
	}
	// Rows hold bare pointers. Strings built inside the braces live until the end of the call,
	// which is long enough here; storing such a list in a variable first would leave the pointers
	// dangling.
	void ExpectLines(std::initializer_list<LineCase> cases)
	{
		for (const LineCase &line : cases)
		{
			SCOPED_TRACE(line.line);
			EXPECT_EQ(Run(line.line), line.text);
		}
	}
};

TEST_F(SimulationTableTest, TheTableHasItsAliasesAndConstants)
{
	// The count of 60 includes both spellings of aliased functions. PMAPMASK follows from
	// PMAPBITS: 2^9 - 1 = 511, the part of a map entry that holds the type.
	ExpectLines({
		{ "sim == simulation", "true" },
		{ "local n = 0 for _, v in pairs(sim) do n = n + (type(v) == 'function' and 1 or 0) end return n", "60" },
		{ "sim.partNeighbors == sim.partNeighbours, sim.neighbors == sim.neighbours", "true, true" },
		{ "sim.XRES, sim.YRES, sim.CELL, sim.PT_NUM, sim.NT, sim.ST", "612, 384, 4, 512, -1, 512" },
		{ "sim.ITH, sim.ITL, sim.IPH, sim.IPL, sim.R_TEMP, sim.MAX_TEMP, sim.MIN_TEMP",
			"10000, -1, 257, -257, 22, 9999, 0" },
		{ "sim.TOOL_HEAT, sim.TOOL_CYCL, sim.TOOL_WIND, sim.DECO_DRAW, sim.DECO_SMUDGE", "0, 7, 8, 0, 6" },
		{ "sim.PMAPBITS, sim.PMAPMASK, sim.NUM_PARTS", "9, 511, 0" },
		{ "sim.FIELD_TYPE, sim.FIELD_X, sim.FIELD_TEMP, sim.FIELD_FLAGS, sim.FIELD_DCOLOUR, sim.FIELD_PAVG1",
			"0, 3, 7, 8, 11, 13" },
	});
}

TEST_F(SimulationTableTest, PartCreateSplitsTheTypeAndRefusesBadIndices)
{
	int dust = Element("DUST");
	int created = Create(10, 10, "DUST");
	ASSERT_GE(created, 0);
	EXPECT_EQ(Sim().parts[created].type, dust);
	// The low 9 bits are the type and the rest a variant: 3 * 512 + dust must still create plain
	// dust in the type field.
	int withVariant = std::stoi(Run("sim.partCreate(-1, 20, 20, 3 * 512 + " + std::to_string(dust) + ")"));
	ASSERT_GE(withVariant, 0);
	EXPECT_EQ(Sim().parts[withVariant].type, dust);
	// 235008 is 612 * 384, one index for each pixel, so it lies just past such a range; 200000
	// lies below it and is refused too. The last row shows that wrong kinds are read leniently and
	// give -1, not an argument error.
	ExpectLines({
		{ "sim.partCreate(-1, 30, 30, -1)", "-1" },
		{ "sim.partCreate(200000, 30, 30, 1)", "-1" },
		{ "sim.partCreate(-4, 30, 30, 1)", "-1" },
		{ "sim.partCreate(235008, 30, 30, 1)", "-1" },
		{ "sim.partCreate(-1, 'x', {}, 'y')", "-1" },
	});
	// Replacing a live particle keeps its slot.
	int metal = Element("METL");
	// The type changes in place, so the index a script already holds stays valid.
	EXPECT_EQ(Run("sim.partCreate(" + std::to_string(created) + ", 10, 10, " + std::to_string(metal) + ")"),
		std::to_string(created));
	EXPECT_EQ(Sim().parts[created].type, metal);
}

TEST_F(SimulationTableTest, PartPropertyReadsByNameOrNumberAndRejectsBadFields)
{
	int index = Create(40, 50, "METL");
	// 300.5 is exact in binary, so its text carries no rounding.
	Sim().parts[index].temp = 300.5f;
	Sim().parts[index].dcolour = 0xff102030u;
	std::string i = std::to_string(index);
	// A string is always a field name, so '7' is unknown although the number 7 is the temperature,
	// and case matters. A fourth argument does not make the call a write: 'temp', 1, 2 still
	// reads. The particle is checked before the field, which is why index 99 gives nil even with a
	// field of true. Colours come back unsigned: 0xff102030 is 4279246896.
	ExpectLines({
		{ ("sim.partProperty(" + i + ", 7)").c_str(), "300.5" },
		{ ("sim.partProperty(" + i + ", 'temp', 1, 2)").c_str(), "300.5" },
		{ ("sim.partProperty(" + i + ", 'dcolour')").c_str(), "4279246896" },
		{ ("sim.partProperty(" + i + ", 'x'), sim.partProperty(" + i + ", 'y')").c_str(), "40, 50" },
		{ ("sim.partProperty(" + i + ", '7')").c_str(), "Unknown field (7)" },
		{ ("local value = sim.partProperty(" + i + ", 14)").c_str(), "Invalid field ID (14)" },
		{ ("sim.partProperty(" + i + ", 'Temp')").c_str(), "Unknown field (Temp)" },
		{ ("sim.partProperty(" + i + ", 14)").c_str(), "Invalid field ID (14)" },
		{ ("sim.partProperty(" + i + ", -1)").c_str(), "Invalid field ID (-1)" },
		{ ("sim.partProperty(" + i + ", true)").c_str(), "Field ID must be an name (string) or identifier (integer)" },
		{ "sim.partProperty(99, true)", "nil" },
		{ "sim.partProperty(-5, 'bogus', 3)", "nil" },
		{ "sim.partProperty(1e12, 'temp')", "nil" },
	});
	EXPECT_NE(Run("sim.partProperty('a', 'temp')").find("bad argument #1"), std::string::npos);
	// Exactly three arguments make a write, and then the value must be a number.
	EXPECT_NE(Run("sim.partProperty(" + i + ", 'temp', 'hot')").find("bad argument #3"), std::string::npos);
}

TEST_F(SimulationTableTest, PartPropertyWritesThroughTheRightConversion)
{
	int index = Create(40, 50, "METL");
	std::string i = std::to_string(index);
	// Covers a float field, a signed one and an unsigned one; -1 in the unsigned flags turns into
	// all bits set.
	Run("sim.partProperty(" + i + ", 'temp', 1234.25) sim.partProperty(" + i + ", sim.FIELD_TMP, -7) "
		"sim.partProperty(" + i + ", 'flags', -1) sim.partProperty(" + i + ", 'x', 100)");
	const Particle &particle = Sim().parts[index];
	EXPECT_EQ(particle.temp, 1234.25f);
	EXPECT_EQ(particle.tmp, -7);
	EXPECT_EQ(particle.flags, 0xffffffffu);
	EXPECT_EQ(particle.x, 100.0f);
	// Only the record moved: the map keeps the particle where it was until the next rebuild.
	EXPECT_EQ(Sim().pmap[50][40] >> 9, uint32_t(index));
	// Code that finds particles by pixel will not see this one at its new x yet.
	EXPECT_EQ(Sim().pmap[50][100], 0u);
	// The x goes back to 40 first, so the record agrees with its map entry again when type 0
	// removes the particle and the entry has to go with it.
	Run("sim.partProperty(" + i + ", 'x', 40) sim.partProperty(" + i + ", 'type', 0)");
	EXPECT_EQ(Sim().parts[index].type, 0);
	EXPECT_EQ(Sim().pmap[50][40], 0u);
}

TEST_F(SimulationTableTest, KillingChangingAndMovingParticles)
{
	int first = Create(5, 5, "METL");
	int second = Create(6, 6, "METL");
	int third = Create(7, 7, "DUST");
	// Two arguments are a pixel and a single one is an index, so the same function takes both
	// forms.
	Run("sim.partKill(6, 6)");
	EXPECT_EQ(Sim().parts[second].type, 0);
	Run("sim.partKill(" + std::to_string(first) + ")");
	EXPECT_EQ(Sim().parts[first].type, 0);
	// An empty slot, an index off the array and a pixel off the field change nothing.
	Run("sim.partKill(" + std::to_string(first) + ") sim.partKill(-1) sim.partKill(1e9) sim.partKill(-3, 900)");
	EXPECT_EQ(Sim().parts[third].type, Element("DUST"));
	std::string t = std::to_string(third);
	// The slot is kept and only the element changes.
	Run("sim.partChangeType(" + t + ", " + std::to_string(Element("METL")) + ")");
	EXPECT_EQ(Sim().parts[third].type, Element("METL"));
	// Moving needs both coordinates: with only one the call is a read. The 'x' given as y counts
	// as 0. For a dead slot a read gives two nils, while a call with coordinates gives no values
	// at all, and select('#') is what tells those apart.
	ExpectLines({
		{ ("sim.partPosition(" + t + ")").c_str(), "7, 7" },
		{ ("sim.partPosition(" + t + ", 8.5, 'x')").c_str(), "" },
		{ ("sim.partPosition(" + t + ")").c_str(), "8.5, 0" },
		{ ("sim.partPosition(" + t + ", 1)").c_str(), "8.5, 0" },
		{ ("sim.partPosition(" + std::to_string(first) + ")").c_str(), "nil, nil" },
		{ ("select('#', sim.partPosition(" + std::to_string(first) + ", 1))").c_str(), "0" },
		{ "select('#', sim.partPosition(-1, 1, 1))", "0" },
	});
}

TEST_F(SimulationTableTest, AnEmptyArgumentListKillsParticleZero)
{
	int index = Create(3, 3, "METL");
	// The kill below names no particle, so the test means something only if this one has slot 0.
	ASSERT_EQ(index, 0);
	// The missing index is read as 0 rather than raising an error.
	Run("sim.partKill()");
	EXPECT_EQ(Sim().parts[0].type, 0);
}

TEST_F(SimulationTableTest, PositionMapsGiveIndicesAndCheckTheirRange)
{
	// The last pixel of the field, so the range check must accept 611 and 383 and refuse 612 and
	// 384.
	int ordinary = Create(611, 383, "METL");
	// Energy particles live in a map of their own: the photon is found by photons and not by pmap,
	// whereas partID searches both.
	int energy = Create(20, 30, "PHOT");
	std::string o = std::to_string(ordinary), e = std::to_string(energy);
	// An empty pixel gives no value, while one outside the field is an error for pmap and photons.
	// partID is lenient and gives nil for empty, outside and even non-numeric coordinates.
	ExpectLines({
		{ "sim.pmap(611, 383)", o.c_str() },
		{ "select('#', sim.pmap(0, 0))", "0" },
		{ "sim.photons(20, 30)", e.c_str() },
		{ "select('#', sim.pmap(20, 30))", "0" },
		{ "sim.pmap(612, 0)", "coordinates out of range (612,0)" },
		{ "local entry = sim.pmap(612, 0)", "coordinates out of range (612,0)" },
		{ "sim.photons(-1, 0)", "coordinates out of range (-1,0)" },
		{ "sim.pmap(0, 384)", "coordinates out of range (0,384)" },
		{ "sim.partID(611, 383), sim.partID(20, 30)", (o + ", " + e).c_str() },
		{ "sim.partID(0, 0), sim.partID(612, 0), sim.partID('a', -1)", "nil, nil, nil" },
	});
	EXPECT_NE(Run("sim.pmap('x', 0)").find("bad argument #1"), std::string::npos);
	EXPECT_NE(Run("sim.photons(0)").find("bad argument #2"), std::string::npos);
}

TEST_F(SimulationTableTest, PartNeighboursCountsFromKeyZeroAndFilters)
{
	// Creation order fixes the indices used below: the metals get 0 to 3, the photon 4 and the
	// centre 5.
	for (auto [x, y] : { std::pair { 9, 9 }, { 10, 9 }, { 11, 11 }, { 12, 10 } })
	{
		Create(x, y, "METL");
	}
	Create(9, 10, "PHOT");
	int centre = Create(10, 10, "DUST");
	ASSERT_GE(centre, 0);
	std::string metal = std::to_string(Element("METL"));
	// Four neighbours sit at keys 0 to 3, and Lua's # counts from key 1, hence 3. Radius 2 adds
	// the metal at (12, 10), index 3, at key 4. The centre's own particle is left out, so even a
	// radius over the whole field finds 5 of the 6. A filter that is no number matches nothing
	// here, and a negative radius gives an empty table.
	ExpectLines({
		{ "local t = sim.partNeighbours(10, 10, 1) return #t, t[0] ~= nil, t[3] ~= nil, t[4]", "3, true, true, nil" },
		{ ("local t = sim.partNeighbours(10, 10, 1, " + metal + ") return t[0], t[1], t[2], t[3]").c_str(),
			"0, 1, 2, nil" },
		{ "local t = sim.partNeighbours(10, 10, 1, 'x') return t[0]", "nil" },
		{ "local t = sim.partNeighbours(10, 10, 2) return t[4], t[5]", "3, nil" },
		{ "next(sim.partNeighbours(10, 10, -1))", "nil" },
		{ "local t = sim.partNeighbours(0, 0, 2) return next(t)", "nil" },
		{ "local n = 0 for _ in pairs(sim.partNeighbours(10, 10, 2^30)) do n = n + 1 end return n", "5" },
	});
	// Column by column: the energy particle at (9, 10) comes after (9, 9) and before (10, 9).
	EXPECT_EQ(Run("local t = sim.partNeighbours(10, 10, 1) return t[0], t[1], t[2], t[3]"), "0, 4, 1, 2");
}

TEST_F(SimulationTableTest, NeighboursIterateRowByRowInsideTheField)
{
	// In row order (0, 1) comes right after (611, 0). The empty walk around (611, 0) shows that
	// the search stops at the end of a row and does not run on into the next.
	for (auto [x, y] : { std::pair { 5, 4 }, { 5, 6 }, { 4, 5 }, { 6, 5 }, { 4, 4 }, { 611, 0 }, { 0, 1 } })
	{
		Create(x, y, "METL");
	}
	const char *walk = "function walk(...) local s = '' for i, x, y in sim.neighbours(...) do "
					   "s = s .. x .. ':' .. y .. ' ' end return s end";
	// The function is global, so it outlives this call and serves the rows below.
	Run(walk);
	// Radii are given per axis, so (0, 1) looks only up and down. Huge radii are cut to the field,
	// which yields the particles row by row from the top, and negative ones yield nothing. Leaving
	// them out still covers the surrounding pixels.
	ExpectLines({
		{ "walk(5, 5, 0, 1)", "5:4 5:6 " },
		{ "walk(5, 5, 1, 0)", "4:5 6:5 " },
		{ "walk(5, 5)", "4:4 5:4 4:5 6:5 5:6 " },
		{ "walk(611, 0, 1, 1)", "" },
		{ "walk(0, 0, 1000000000, 1000000000)", "611:0 0:1 4:4 5:4 4:5 6:5 5:6 " },
		{ "walk(5, 5, -1, -1)", "" },
	});
	EXPECT_NE(Run("sim.neighbours(1)").find("bad argument #2"), std::string::npos);
	EXPECT_NE(Run("sim.neighbours(1, 1, 'a')").find("bad argument #3"), std::string::npos);
	// A finished iterator stays finished.
	EXPECT_EQ(Run("local f = sim.neighbours(5, 5, 0, 1) f() f() return f() == nil, f() == nil"), "true, true");
}

TEST_F(SimulationTableTest, PartsIteratesLiveSlotsSeenAfresh)
{
	for (int x = 0; x < 4; ++x)
	{
		Create(10 + x, 10, "METL");
	}
	// Leaves a gap in the middle, which the iterator has to step over.
	Run("sim.partKill(1)");
	EXPECT_EQ(Run("local s = '' for i in sim.parts() do s = s .. i .. ' ' end return s"), "0 2 3 ");
	// Slot 3 dies while the loop stands at 0 and is not visited: each slot is looked at when
	// reached, not listed beforehand.
	EXPECT_EQ(Run("local s = '' for i in sim.parts() do s = s .. i .. ' ' if i == 0 then sim.partKill(3) end end "
				  "return s"),
		"0 2 ");
}

TEST_F(SimulationTableTest, ElementCountsAndTheMovementMatrix)
{
	Create(100, 100, "METL");
	Create(101, 100, "METL");
	Run("sim.partKill(101, 100)");
	// Asks for a fresh count. It is made as the simulation steps, so the game must be unpaused and
	// updated before the rows read it.
	Sim().elementRecount = 1;
	Model().SetPaused(false);
	controller->Update();
	std::string metal = std::to_string(Element("METL"));
	// The matrix is stored in unsigned bytes but read as signed ones: 260 keeps 260 - 256 = 4, and
	// 200 reads as 200 - 256 = -56. Of two bad ids the first is reported.
	ExpectLines({
		{ ("sim.elementCount(" + metal + ")").c_str(), "1" },
		{ "sim.elementCount(512)", "Invalid element ID (512)" },
		{ "sim.elementCount(-1)", "Invalid element ID (-1)" },
		{ "sim.can_move(600, 1)", "Invalid element ID (600)" },
		{ "sim.can_move(1, 600)", "Invalid element ID (600)" },
		{ "sim.can_move(600, 700)", "Invalid element ID (600)" },
		{ "sim.can_move(1, 2, 260)", "" },
		{ "sim.can_move(1, 2)", "4" },
		{ "sim.can_move(1, 2, 200)", "" },
		{ "sim.can_move(1, 2)", "-56" },
	});
	// The stored byte is 200; only the reading in Lua is signed.
	EXPECT_EQ(Sim().can_move[1][2], 200);
	EXPECT_NE(Run("sim.can_move(1, 2, 'x')").find("bad argument #3"), std::string::npos);
	EXPECT_NE(Run("sim.can_move(1)").find("bad argument #2"), std::string::npos);
}

TEST_F(SimulationTableTest, OffFieldPositionsStepAndRender)
{
	// NaN, both infinities, numbers too large for an int, and the first positions past the right
	// and the left or top edge.
	const char *values[] = { "0/0", "1/0", "-1/0", "1e30", "-1e30", "612", "-1" };
	for (const char *value : values)
	{
		SCOPED_TRACE(value);
		int index = Create(30, 30, "DUST");
		// The particle now has a position that is no valid map index, and the type change and
		// removal that follow must both cope with it. The removal also ends the round, so each
		// value starts with a new particle.
		Run("sim.partPosition(" + std::to_string(index) + ", " + value + ", " + value + ")");
		Run("sim.partChangeType(" + std::to_string(index) + ", " + std::to_string(Element("METL")) + ")");
		Run("sim.partProperty(" + std::to_string(index) + ", 'type', 0)");
	}
	// No result is compared; the test passes when the step and the drawing finish.
	Model().SetPaused(false);
	controller->Update();
	Model().GetRenderer()->RenderSimulation();
}
}

namespace
{
TEST_F(SimulationTableTest, CellMapsCheckTheirCellAndClampWhatTheyWrite)
{
	// The last cell: 612 / 4 = 153 columns and 384 / 4 = 96 rows, so 152 and 95 are the highest.
	// The array is indexed row first, the Lua call column first.
	Sim().pressureMap[95][152] = 7.5f;
	// Cells off the grid are errors, while values are clamped: pressure and velocity to between
	// -256 and 256, heat to no less than 0. A rectangle of width 0 writes nothing.
	ExpectLines({
		{ "sim.pressure(152, 95)", "7.5" },
		{ "sim.pressure(153, 0)", "coordinates out of range (153,0)" },
		{ "sim.velocityX(0, -1)", "coordinates out of range (0,-1)" },
		{ "sim.pressure(0, 0, 1000) return sim.pressure(0, 0)", "256" },
		{ "sim.velocityY(1, 1, -1000) return sim.velocityY(1, 1)", "-256" },
		{ "sim.ambientHeat(2, 2, -5) return sim.ambientHeat(2, 2)", "0" },
		{ "sim.pressure(5, 5, 0, 3, 9) return sim.pressure(5, 5)", "0" },
	});
	// Only part of this 10 by 10 rectangle is on the grid: columns 150 to 152 and rows 90 to 95,
	// which makes the 3 * 6 = 18 cells counted below.
	Run("sim.pressure(150, 90, 10, 10, 5) sim.gravMap(3, 4, 1000000)");
	int filled = 0;
	for (int y = 0; y < YCELLS; ++y)
	{
		for (int x = 0; x < XCELLS; ++x)
		{
			filled += Sim().pressureMap[y][x] == 5.0f;
		}
	}
	EXPECT_EQ(filled, 3 * 6);
	EXPECT_EQ(Sim().pressureMap[90][150], 5.0f);
	// Gravity mass is not held to the limit of 256 that pressure has.
	EXPECT_EQ(Sim().gravityMassMap[4][3], 1000000.0f);
	// The cell must be a real number here; a numeric string is not converted.
	EXPECT_NE(Run("sim.pressure('1', 0)").find("bad argument #1"), std::string::npos);
	// Giving a width and height makes the fifth argument, the value, compulsory.
	EXPECT_NE(Run("sim.pressure(1, 0, 2, 2)").find("bad argument #5"), std::string::npos);
}

TEST_F(SimulationTableTest, ResetPressureClearsTheRectangleItsArgumentsGive)
{
	// Right and bottom are exclusive. Missing arguments give row 0 and a size of one cell,
	// negative positions lose their sign, so -3 becomes 3, and positions beyond the grid move to
	// its last cell.
	struct Case
	{
		const char *line;
		int left, top, right, bottom;
	} cases[] = {
		{ "sim.resetPressure()", 0, 0, XCELLS, YCELLS },
		{ "sim.resetPressure(3)", 3, 0, 4, 1 },
		{ "sim.resetPressure(-3, -2, 2, 2)", 3, 2, 5, 4 },
		{ "sim.resetPressure(500, 500, 5, 5)", XCELLS - 1, YCELLS - 1, XCELLS, YCELLS },
	};
	for (const Case &test : cases)
	{
		SCOPED_TRACE(test.line);
		// Refilled for each case, so that cells cleared by the one before cannot hide a miss.
		for (int y = 0; y < YCELLS; ++y)
		{
			std::fill(Sim().pressureMap[y], Sim().pressureMap[y] + XCELLS, 1.0f);
		}
		Run(test.line);
		for (int y = 0; y < YCELLS; ++y)
		{
			for (int x = 0; x < XCELLS; ++x)
			{
				bool inside = x >= test.left && x < test.right && y >= test.top && y < test.bottom;
				// ASSERT stops at the first wrong cell; otherwise one bad rectangle could report
				// up to 153 * 96 = 14688 failures.
				ASSERT_EQ(Sim().pressureMap[y][x], inside ? 0.0f : 1.0f) << x << "," << y;
			}
		}
	}
}

TEST_F(SimulationTableTest, DecorationColourReadsAndWritesPackedOrInParts)
{
	// One number is a packed word with alpha on top: 0x80FF0000 is 2164195328. Several numbers are
	// red, green, blue and an optional alpha, each clamped to 0 to 255, so (300, -5, 0) gives
	// 0xFFFF0000 with alpha 255 filled in. (1, 2, 3, 4) packs as 4 * 2^24 + 1 * 2^16 + 2 * 2^8 + 3
	// = 67174915.
	ExpectLines({
		{ "sim.decoColour(0x80FF0000) return sim.decoColour()", "2164195328" },
		{ "sim.decoColour(nil) return sim.decoColor()", "4294901760" },
		{ "sim.decoColour(300, -5, 0) return sim.decoColour()", "4294901760" },
		{ "sim.decoColour(1, 2, 3, 4) return sim.decoColour()", "67174915" },
		{ "sim.decoColour(-1) return sim.decoColour()", "4294967295" },
	});
	// Both channels come from the -1 of the last row, which sets all 32 bits.
	ui::Colour colour = Model().GetColourSelectorColour();
	EXPECT_EQ(colour.Alpha, 255);
	EXPECT_EQ(colour.Blue, 255);
}

TEST_F(SimulationTableTest, SettingsReadWithoutArgumentsAndWriteTheFirst)
{
	// Calling without arguments reads, but an explicit nil writes a default. Some settings are
	// checked, some reduced to 0 or 1, as with gravityGrid(5), and airMode keeps even 77 as given.
	ExpectLines({
		{ "sim.gspeed(0)", "GSPEED must be at least 1" },
		{ "sim.gspeed(3) return sim.gspeed()", "3" },
		{ "sim.framerender(-1)", "Can't simulate a negative number of frames" },
		{ "sim.framerender(0) return sim.framerender()", "0" },
		{ "sim.waterEqualization == sim.waterEqualisation, sim.decoColor == sim.decoColour", "true, true" },
		{ "sim.waterEqualisation(1) return sim.waterEqualisation()", "1" },
		{ "sim.ambientAirTemp(300) return sim.ambientAirTemp()", "300" },
		{ "sim.ambientAirTemp(nil) return sim.ambientAirTemp() > 295.14", "true" },
		{ "sim.gravityGrid(5) return sim.gravityGrid()", "1" },
		{ "sim.edgeMode(1) return sim.edgeMode()", "1" },
		{ "sim.airMode(77) return sim.airMode()", "77" },
		{ "sim.gravityMode(nil) return sim.gravityMode()", "0" },
	});
	EXPECT_EQ(Model().GetEdgeMode(), 1);
	EXPECT_TRUE(Model().GetGravityGrid());
	EXPECT_NE(Run("sim.gspeed('fast')").find("bad argument #1"), std::string::npos);
}

TEST_F(SimulationTableTest, DrawingChecksWallsToolsAndBrushesAndRestoresTheRadius)
{
	Brush &brush = *Model().GetBrushList()[0];
	ui::Point radius = brush.GetRadius();
	// Brush ids count from 0, so the size of the list is the first invalid one.
	std::string count = std::to_string(Model().GetBrushList().size());
	std::string metal = std::to_string(Element("METL"));
	ExpectLines({
		{ ("sim.createParts(100, 100, 5, 5, " + metal + ", " + count + ")").c_str(),
			("Invalid brush id '" + count + "'").c_str() },
		{ "sim.createWalls(10, 10, 0, 0, 19)", "Unrecognised wall id '19'" },
		{ "sim.floodWalls(10, 10, -1)", "Unrecognised wall id '-1'" },
		{ "sim.floodWalls(10, 10, 4)", "0" },
		{ "sim.toolBrush(10, 10, 5, 5, sim.TOOL_WIND)", "0" },
		{ "sim.toolBox(10, 10, 20, 20, sim.TOOL_WIND)", "0" },
		{ "sim.toolBrush(10, 10, 5, 5, sim.TOOL_WIND + 1)", "Invalid tool id '9'" },
		{ "sim.toolLine(10, 10, 20, 20, 5, 5, -1)", "Invalid tool id '-1'" },
	});
	// Pixel (10, 10) lies in cell 10 / 4 = 2 on both axes; neither the refused wall calls nor the
	// flood with id 4 may have left a wall there.
	EXPECT_EQ(Sim().wallMap[2][2], 0);
	// A radius of 0 by 0 draws exactly one pixel, so the next pixel to the right stays empty.
	Run("sim.createParts(100, 100, 0, 0, " + metal + ")");
	EXPECT_EQ(Sim().parts[Sim().pmap[100][100] >> 9].type, Element("METL"));
	EXPECT_EQ(Sim().pmap[100][101], 0u);
	Run("sim.createBox(200, 200, 202, 201, " + metal + ")");
	// Both corners of the box belong to it: 200 to 202 by 200 to 201 is 3 * 2 pixels, plus the
	// single one drawn before.
	EXPECT_EQ(CountParticles(Element("METL")), 1 + 3 * 2);
	// The drawing calls borrow the player's own brush with their own radius, so it must be put
	// back afterwards.
	EXPECT_EQ(brush.GetRadius(), radius);
	// With no wall id the call draws WL_WALL. The pixels 40 to 47 by 40 to 43 fall into cells 10
	// and 11 of row 10.
	Run("sim.createWallBox(40, 40, 47, 43)");
	EXPECT_EQ(Sim().wallMap[10][10], WL_WALL);
	EXPECT_EQ(brush.GetRadius(), radius);
}

TEST_F(SimulationTableTest, TheWindToolBlowsAlongALineAndKeepsItsStrength)
{
	Tool *wind = Model().GetToolFromIdentifier("DEFAULT_UI_WIND");
	ASSERT_NE(wind, nullptr);
	float strength = wind->strength;
	// The closing 3 is a strength for this call alone. The tool object is shared with the game, so
	// its own strength has to return to what it was.
	Run("sim.toolLine(100, 100, 140, 100, 2, 2, sim.TOOL_WIND, 0, 3)");
	EXPECT_EQ(wind->strength, strength);
	// The line runs to the right from pixel (100, 100), which is cell 25 on both axes, so the air
	// there must move towards positive x.
	EXPECT_GT(Sim().velocityXMap[25][25], 0.0f);
}

TEST_F(SimulationTableTest, ResetTempAndClearRect)
{
	int metal = Create(100, 100, "METL");
	int last = Create(300, 200, "DUST");
	// Dust has to occupy the highest used slot, so that the checks below also show whether the
	// last particle is reached.
	ASSERT_EQ(Sim().lastParticleIndex, last);
	Sim().parts[metal].temp = 1000.0f;
	Sim().parts[last].temp = 1000.0f;
	// The argument 1 leaves out elements that conduct no heat.
	Run("sim.resetTemp(1)");
	EXPECT_EQ(Sim().parts[metal].temp, Sim().elements[Element("METL")].DefaultProperties.temp);
	bool dustConducts = Sim().elements[Element("DUST")].HeatConduct != 0;
	// The expectation follows the element's own HeatConduct, so the check holds whichever way dust
	// is defined.
	EXPECT_EQ(Sim().parts[last].temp == 1000.0f, !dustConducts);
	Run("sim.resetTemp()");
	EXPECT_EQ(Sim().parts[last].temp, Sim().elements[Element("DUST")].DefaultProperties.temp);
	// Takes a corner and a size, so 1 by 1 clears just this pixel; all four numbers are required.
	Run("sim.clearRect(300, 200, 1, 1)");
	EXPECT_EQ(Sim().parts[last].type, 0);
	EXPECT_EQ(Sim().parts[metal].type, Element("METL"));
	EXPECT_NE(Run("sim.clearRect(1, 2, 3)").find("bad argument #4"), std::string::npos);
}

TEST_F(SimulationTableTest, BrushPointsComeRowByRowInsideTheField)
{
	// Joins the points into one string, which makes their order part of the comparison.
	Run("function points(...) local s = '' for x, y in sim.brush(...) do s = s .. x .. ':' .. y .. ' ' end "
		"return s end");
	EXPECT_EQ(Run("points(10, 20, 0, 0, 0)"), "10:20 ");
	// The square brush is every pixel of its box; the points left of and above the field are passed over.
	EXPECT_EQ(Run("points(0, 0, 1, 1, 1)"), "0:0 1:0 0:1 1:1 ");
	EXPECT_NE(Run("points(0, 0, 1, 1, 99)").find("Invalid brush id '99'"), std::string::npos);
	Brush &brush = *Model().GetBrush();
	ui::Point radius = brush.GetRadius();
	// The loop runs with a radius of 9 by 9, and the current brush must have its own radius again
	// once the loop is over.
	Run("points(50, 50, 9, 9)");
	EXPECT_EQ(brush.GetRadius(), radius);
}
}

namespace
{
// Out-of-range, NaN and infinite numbers and wrong kinds, for functions that read leniently or range-check:
// each call gives its lenient result or its own error, and nothing breaks.
TEST_F(SimulationTableTest, StrangeNumbersGiveLenientResultsOrTheFunctionsErrors)
{
	// These are globals, so the lines run later can use them by name.
	Run("nan, inf = 0/0, 1/0");
	// Numbers are brought to 32 bits before they are checked: NaN and infinity act as 0 in the map
	// and count lookups, 2^31 turns into -2147483648, which is the value the error messages quote,
	// and 2^32 + 5 becomes 5, an empty pixel. Widths that turn negative this way write nothing.
	ExpectLines({
		{ "sim.partCreate(nan, inf, -inf, nan)", "-1" },
		{ "sim.partCreate(-1, 2^40 + 700, 10, 1)", "-1" },
		{ "sim.partID(nan, inf)", "nil" },
		{ "sim.partID(2^32 + 5, 2^32 + 5)", "nil" },
		{ "sim.partProperty(nan, 'temp')", "nil" },
		{ "sim.partPosition(inf)", "nil, nil" },
		{ "sim.pmap(nan, 0)", "" },
		{ "sim.pmap(inf, 0)", "" },
		{ "sim.elementCount(nan)", "0" },
		{ "sim.elementCount(inf)", "0" },
		{ "sim.can_move(1, 2^31)", "Invalid element ID (-2147483648)" },
		{ "next(sim.partNeighbours(nan, nan, inf))", "nil" },
		{ "sim.neighbours(0, 0, -2^31, -2^31)()", "" },
		{ "sim.pressure(nan, nan)", "0" },
		{ "sim.pressure(2^31, 0)", "coordinates out of range (-2147483648,0)" },
		{ "sim.pressure(0, 0, 2^31, 2^31, 1)", "" },
		{ "sim.resetPressure(-2^31, -2^31, -2^31, -2^31)", "" },
		{ "select('#', sim.createParts(300, 200, 2^31, -2^31))", "1" },
		{ "sim.clearRect(0, 0, -2^31, -2^31)", "" },
		{ "sim.decoColour(inf)", "" },
	});
}

// Values the table stores unchecked reach the frame and the renderer, which must cope with them.
TEST_F(SimulationTableTest, UncheckedValuesSurviveAFrame)
{
	// The six particles take slots 0 to 5, and the line below spoils a different property of each.
	for (int x = 0; x < 6; ++x)
	{
		Create(100 + x, 100, "DUST");
	}
	Run("sim.partProperty(0, 'x', 0/0) sim.partProperty(1, 'y', 1e30) sim.partProperty(2, 'vx', 1/0) "
		"sim.partProperty(3, 'ctype', 99999) sim.partProperty(4, 'tmp', -2^31) sim.partProperty(5, 'temp', -1/0) "
		"sim.airMode(99) sim.gravityMode(-7) sim.edgeMode(42) sim.waterEqualisation(5) sim.prettyVuzidos(3) "
		"sim.gravMap(0, 0, 1/0) sim.velocityX(5, 5, 0/0)");
	Model().SetPaused(false);
	// Two updates, so that the second starts from whatever the first made of the odd values.
	controller->Update();
	controller->Update();
	Model().GetRenderer()->RenderSimulation();
}
}

namespace
{
TEST_F(SimulationTableTest, SignProxiesFollowTheSignListByPosition)
{
	Sim().signs.emplace_back(String("first"), 10, 20, Sign::Left);
	Sim().signs.emplace_back(String("second"), 30, 40, Sign::Right);
	// Signs are numbered from 1 in Lua and found by position at each access, so after delete(1)
	// the proxy for 1 shows "second". Reading a missing sign gives nil, while writing to one is an
	// error. Empty text is refused when set but accepted by new, and long text is cut to 45
	// characters. The raw id 20 is reported as 19 because the list behind it counts from 0.
	ExpectLines({
		{ "sim.signs[1].text, sim.signs[2].x, sim.signs[2].justification", "first, 30, 2" },
		{ "sim.signs[3].text", "nil" },
		{ "sim.signs[3].text = 'x'", "Sign doesn't exist" },
		{ "sim.signs[1].x = 612", "Invalid X coordinate" },
		{ "sim.signs[1].y = -1", "Invalid Y coordinate" },
		{ "sim.signs[1].justification = 4", "Invalid justification" },
		{ "sim.signs[1].text = ''", "Text is empty" },
		{ "sim.signs[1].width = 5", "That property can't be directly set" },
		{ "sim.signs[1].colour = 5 return rawget(sim.signs[1], 'colour')", "nil" },
		{ "sim.signs.new('', 5, 5)", "3" },
		{ "sim.signs.new('x', 5, 5, 4)", "Invalid justification" },
		{ "sim.signs.new('x', 612, 5)", "Invalid X coordinate" },
		{ "sim.signs[1].text = string.rep('a', 60) return #sim.signs[1].text", "45" },
		{ "sim.signs.delete(1) return sim.signs[1].text", "second" },
		{ "sim.signs.delete(0)", "Sign doesn't exist" },
		{ "sim.signs[1].width > 0, sim.signs[1].displayText", "true, second" },
		{ "rawset(sim.signs[1], 'id', 20) return sim.signs[1].x",
			"Invalid sign ID (stop messing with things): 19" },
	});
	// Fills the list to its limit of 16; new then returns nil instead of raising an error.
	while (Sim().signs.size() < 16)
	{
		Sim().signs.emplace_back(String("more"), 1, 1, Sign::Left);
	}
	EXPECT_EQ(Run("sim.signs.new('17th', 5, 5)"), "nil");
}

TEST_F(SimulationTableTest, SaveAndUndoFunctions)
{
	// Coordinates are clamped to the field, 0 to 611 across. Without an open save getSaveID
	// returns no value at all, not a nil.
	ExpectLines({
		{ "select('#', sim.getSaveID())", "0" },
		{ "sim.adjustCoords(100, 50)", "100, 50" },
		{ "sim.adjustCoords(5000, -5)", "611, 0" },
	});
	// Compared relative to its size beforehand, so it does not matter how many entries the game
	// started with.
	size_t history = Model().GetHistory().size();
	Run("sim.takeSnapshot()");
	EXPECT_EQ(Model().GetHistory().size(), history + 1);
}
}

namespace
{
TEST_F(SimulationTableTest, StampsAreStoredLoadedAndDeletedByNameOrNumber)
{
	// Nothing is stored yet, so even number 0 is invalid. An unknown name or a wrong kind is no
	// error: loading gives nil and deleting gives -1.
	ExpectLines({
		{ "sim.loadStamp('nosuchstamp')", "nil" },
		{ "sim.loadStamp(0)", "Invalid stamp ID: 0" },
		{ "sim.loadStamp({})", "nil" },
		{ "sim.deleteStamp({})", "-1" },
		{ "sim.deleteStamp(0)", "Invalid stamp ID: 0" },
	});
	// Lies inside the 8 by 8 area from (16, 16) that is saved next, so the stamp holds exactly one
	// particle.
	Create(20, 20, "METL");
	std::string name = Run("sim.saveStamp(16, 16, 8, 8)");
	ASSERT_FALSE(name.empty());
	EXPECT_EQ(Client::Instance().GetStampCount(), 1);
	// Loading adds a copy and keeps the original, so the number of metal particles goes from 1 to
	// 2, and to 3 with the second load.
	EXPECT_EQ(Run("sim.loadStamp('" + name + "', 200, 100)"), "1");
	EXPECT_EQ(CountParticles(Element("METL")), 2);
	// Number 0 was refused above but names the stamp just saved, as numbers count from 0 through
	// the stored stamps.
	EXPECT_EQ(Run("sim.loadStamp(0, 300, 100)"), "1");
	EXPECT_EQ(CountParticles(Element("METL")), 3);
	EXPECT_EQ(Run("sim.deleteStamp('" + name + "')"), "");
	// The count shows that the stamp is really gone, which the empty result of the delete alone
	// does not.
	EXPECT_EQ(Client::Instance().GetStampCount(), 0);
}
}

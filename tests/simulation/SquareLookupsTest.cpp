// Tests of the vector looks at the position map around a pixel (TypesAround.h, KindsAround.h) against a plain
// scan of the same pixels: random maps of every density, squares at the field's edges and corners, a marker moved
// over every pixel of the square and of the ring just outside it, and intruders in a field of one kind.
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "simulation/elements/KindsAround.h"
#include "simulation/elements/TypesAround.h"

namespace
{
constexpr int FEW_TYPES = 6;
constexpr int RANDOM_SQUARES = 5000;

struct PositionMap
{
	std::unique_ptr<uint32_t[][XRES]> rows = std::make_unique<uint32_t[][XRES]>(YRES);

	PositionMapRows Rows() const
	{
		return rows.get();
	}
};

// A map where a pixel is empty with the given chance, and otherwise holds a random particle index and either one
// of a few types (so that squares of one type and of none both turn up) or any type the map can hold.
void FillRandomly(PositionMap& map, std::mt19937& random, double emptyChance, bool fewTypes)
{
	std::bernoulli_distribution empty(emptyChance);
	std::uniform_int_distribution<int> index(0, MAX_PARTICLES - 1);
	std::uniform_int_distribution<int> type(1, fewTypes ? FEW_TYPES : PMAPMASK);
	for (int y = 0; y < YRES; y++)
	{
		for (int x = 0; x < XRES; x++)
		{
			map.rows[y][x] = empty(random) ? 0 : PmapEntry(index(random), type(random));
		}
	}
}

// The pixels of the square of the given radius around (x, y), the own pixel included.
std::vector<uint32_t> SquareEntries(PositionMapRows pmap, int x, int y, int radius)
{
	std::vector<uint32_t> entries;
	for (int ry = -radius; ry <= radius; ry++)
	{
		for (int rx = -radius; rx <= radius; rx++)
		{
			entries.push_back(pmap[y + ry][x + rx]);
		}
	}
	return entries;
}

bool AnyTypeByScan(PositionMapRows pmap, int x, int y, int radius, std::initializer_list<int> types)
{
	for (uint32_t entry : SquareEntries(pmap, x, y, radius))
	{
		for (int t : types)
		{
			if (PmapType(entry) == t)
			{
				return true;
			}
		}
	}
	return false;
}

// Squares whose pixels reach the field's edges and corners, then random ones.
std::vector<std::pair<int, int>> Squares(std::mt19937& random, int radius)
{
	std::vector<std::pair<int, int>> squares;
	for (int x : {radius, radius + 1, XRES / 2, XRES - 2 - radius, XRES - 1 - radius})
	{
		for (int y : {radius, radius + 1, YRES / 2, YRES - 2 - radius, YRES - 1 - radius})
		{
			squares.emplace_back(x, y);
		}
	}
	std::uniform_int_distribution<int> column(radius, XRES - 1 - radius);
	std::uniform_int_distribution<int> row(radius, YRES - 1 - radius);
	for (int k = 0; k < RANDOM_SQUARES; k++)
	{
		squares.emplace_back(column(random), row(random));
	}
	return squares;
}

struct MapCase
{
	const char* name;
	double emptyChance;
	bool fewTypes;
};

void PrintTo(const MapCase& mapCase, std::ostream* out)
{
	*out << mapCase.name;
}

const MapCase MAP_CASES[] = {
	{"empty", 1.0, true},
	{"sparse, few types", 0.97, true},
	{"half full, few types", 0.5, true},
	{"full, few types", 0.0, true},
	{"half full, any type", 0.5, false},
	{"full, any type", 0.0, false},
};

class SquareLookups : public testing::TestWithParam<MapCase>
{
protected:
	void SetUp() override
	{
		FillRandomly(map, random, GetParam().emptyChance, GetParam().fewTypes);
	}

	std::mt19937 random{20261228};
	PositionMap map;
};

TEST_P(SquareLookups, TypesInTheSquareOfTwoAreTheOnesAScanFinds)
{
	const std::initializer_list<int> lists[] = {{1}, {2, 5}, {3, 4, 6, 1}, {PMAPMASK}, {7, 100, 300, 511}};
	PositionMapRows pmap = map.Rows();
	for (auto [x, y] : Squares(random, 2))
	{
		for (const auto& types : lists)
		{
			ASSERT_EQ(neighbourhood::AnyTypeInSquareOfTwo(pmap, x, y, types), AnyTypeByScan(pmap, x, y, 2, types))
				<< "at " << x << ", " << y << " for the list starting " << *types.begin();
		}
	}
}

TEST_P(SquareLookups, TypesInTheSquareOfOneAreTheOnesAScanFinds)
{
	const std::initializer_list<int> lists[] = {{1}, {2, 5}, {1, 2, 3, 4, 5, 6}, {PMAPMASK}};
	PositionMapRows pmap = map.Rows();
	for (auto [x, y] : Squares(random, 1))
	{
		if (x + 2 >= XRES)
		{
			continue;
		}
		for (const auto& types : lists)
		{
			ASSERT_EQ(neighbourhood::AnyTypeInSquareOfOne(pmap, x, y, types), AnyTypeByScan(pmap, x, y, 1, types))
				<< "at " << x << ", " << y << " for the list starting " << *types.begin();
		}
	}
}

// A lane test that looks at each entry alone, with no pattern in the lanes that the square's order could hide.
__m128i OddIndexOfType(__m128i entries, int t)
{
	__m128i types = _mm_and_si128(entries, _mm_set1_epi32(PMAPMASK));
	__m128i odd = _mm_and_si128(_mm_srli_epi32(entries, PMAPBITS), _mm_set1_epi32(1));
	return _mm_and_si128(_mm_cmpeq_epi32(types, _mm_set1_epi32(t)), _mm_cmpeq_epi32(odd, _mm_set1_epi32(1)));
}

TEST_P(SquareLookups, LanesOfTheSquareOfTwoAndItsKindsAreTheOnesAScanFinds)
{
	PositionMapRows pmap = map.Rows();
	for (auto [x, y] : Squares(random, 2))
	{
		for (int t : {1, 4, PMAPMASK})
		{
			bool byScan = false;
			bool kindByScan = false;
			for (uint32_t entry : SquareEntries(pmap, x, y, 2))
			{
				byScan = byScan || (PmapType(entry) == t && PmapIndex(entry) % 2 == 1);
				kindByScan = kindByScan || (entry && PmapType(entry) == t);
			}
			ASSERT_EQ(neighbourhood::AnyLaneOfTheSquareOfTwo(
						  pmap, x, y, [t](__m128i entries) { return OddIndexOfType(entries, t); }),
				byScan)
				<< "at " << x << ", " << y << " for type " << t;
			ASSERT_EQ(neighbourhood::AnyKindInSquareOfTwo(pmap, x, y, [t](int kind) { return kind == t; }), kindByScan)
				<< "at " << x << ", " << y << " for type " << t;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Maps, SquareLookups, testing::ValuesIn(MAP_CASES),
	[](const testing::TestParamInfo<MapCase>& info) {
		std::string name;
		for (const char* c = info.param.name; *c; c++)
		{
			if (std::isalnum(static_cast<unsigned char>(*c)))
			{
				name += *c;
			}
		}
		return name;
	});

// Visits every pixel (mx, my) of the field within 3 of a square's centre (x, y), at offset (rx, ry), for squares at
// the field's top left and bottom right corners and beside its left edge: the square of radius 2 and the ring
// around it, wherever the field holds them.
template<typename Visit>
void ForEachPixelAroundCornerSquares(Visit visit)
{
	for (auto [x, y] : {std::pair{2, 2}, std::pair{XRES - 3, YRES - 3}, std::pair{3, YRES - 4}})
	{
		for (int ry = -3; ry <= 3; ry++)
		{
			for (int rx = -3; rx <= 3; rx++)
			{
				int mx = x + rx;
				int my = y + ry;
				if (mx >= 0 && my >= 0 && mx < XRES && my < YRES)
				{
					visit(x, y, mx, my, rx, ry);
				}
			}
		}
	}
}

// One marked particle in an otherwise empty map, at every pixel of the square of radius 2 and of the ring around
// it, for a square at the field's top left and bottom right corners: found exactly inside.
TEST(SquareLookupsMarker, EachLookFindsTheMarkerInsideTheSquareAndNowhereElse)
{
	static constexpr int MARK = 9;
	PositionMap map;
	PositionMapRows pmap = map.Rows();
	ForEachPixelAroundCornerSquares([&](int x, int y, int mx, int my, int rx, int ry) {
		map.rows[my][mx] = PmapEntry(7, MARK);
		bool inside = rx >= -2 && rx <= 2 && ry >= -2 && ry <= 2;
		bool insideOne = rx >= -1 && rx <= 1 && ry >= -1 && ry <= 1;
		EXPECT_EQ(neighbourhood::AnyTypeInSquareOfTwo(pmap, x, y, {MARK}), inside) << rx << ", " << ry;
		EXPECT_EQ(neighbourhood::AnyLaneOfTheSquareOfTwo(
					  pmap, x, y, [](__m128i entries) { return OddIndexOfType(entries, MARK); }),
			inside)
			<< rx << ", " << ry;
		EXPECT_EQ(neighbourhood::AnyKindInSquareOfTwo(pmap, x, y, [](int kind) { return kind == MARK; }), inside)
			<< rx << ", " << ry;
		EXPECT_EQ(neighbourhood::AnyTypeInSquareOfOne(pmap, x, y, {MARK}), insideOne) << rx << ", " << ry;
		map.rows[my][mx] = 0;
	});
}

bool OnlyKindByScan(PositionMapRows pmap, int x, int y, int t)
{
	for (uint32_t entry : SquareEntries(pmap, x, y, 2))
	{
		if (entry && PmapType(entry) != t)
		{
			return false;
		}
	}
	return true;
}

constexpr int CLOUD_KIND = 49;

// Pixels that may sit amid a cloud of one kind, and whether they belong there: a particle of element 0 is no empty
// pixel, an element that differs from the cloud's only in a high bit is another, and the particle's index (up to
// the highest, whose entry is negative as a signed number) never matters.
struct Intruder
{
	const char* name;
	uint32_t entry;
	bool fits;
};

const Intruder INTRUDERS[] = {
	{"empty pixel", 0, true},
	{"same kind, highest index", PmapEntry(MAX_PARTICLES - 1, CLOUD_KIND), true},
	{"same kind, index 0", PmapEntry(0, CLOUD_KIND), true},
	{"element 0", PmapEntry(7, 0), false},
	{"element 0, highest index", PmapEntry(MAX_PARTICLES - 1, 0), false},
	{"next element", PmapEntry(7, CLOUD_KIND + 1), false},
	{"element a high bit apart", PmapEntry(7, CLOUD_KIND | 256), false},
	{"highest element", PmapEntry(MAX_PARTICLES - 1, PMAPMASK), false},
};

void FillWithKind(PositionMap& map, int t)
{
	for (int y = 0; y < YRES; y++)
	{
		for (int x = 0; x < XRES; x++)
		{
			map.rows[y][x] = PmapEntry((y * XRES + x) % MAX_PARTICLES, t);
		}
	}
}

// Each intruder at every pixel of the square and of the ring around it, for squares at the field's corners: the
// square is of one kind unless an intruder that does not belong lies inside it.
TEST(SquareLookupsOneKind, AnIntruderInsideTheSquareIsFoundJustWhenItIsOfAnotherKind)
{
	PositionMap map;
	FillWithKind(map, CLOUD_KIND);
	PositionMapRows pmap = map.Rows();
	for (const Intruder& intruder : INTRUDERS)
	{
		SCOPED_TRACE(intruder.name);
		ForEachPixelAroundCornerSquares([&](int x, int y, int mx, int my, int rx, int ry) {
			uint32_t kept = map.rows[my][mx];
			map.rows[my][mx] = intruder.entry;
			bool inside = rx >= -2 && rx <= 2 && ry >= -2 && ry <= 2;
			EXPECT_EQ(neighbourhood::OnlyKindInSquareOfTwo(pmap, x, y, CLOUD_KIND), !inside || intruder.fits)
				<< "at " << rx << ", " << ry;
			map.rows[my][mx] = kept;
		});
	}
}

// A cloud of one kind sprinkled with every intruder, so that squares of one kind and squares with one or a few
// intruders all turn up, against the scan; and the look for any other kind finds none in the cloud.
TEST(SquareLookupsOneKind, SquaresOfASprinkledCloudAreTheOnesAScanFinds)
{
	std::mt19937 random{20261229};
	PositionMap map;
	FillWithKind(map, CLOUD_KIND);
	std::bernoulli_distribution sprinkled(0.02);
	std::uniform_int_distribution<size_t> which(0, std::size(INTRUDERS) - 1);
	for (int y = 0; y < YRES; y++)
	{
		for (int x = 0; x < XRES; x++)
		{
			if (sprinkled(random))
			{
				map.rows[y][x] = INTRUDERS[which(random)].entry;
			}
		}
	}
	PositionMapRows pmap = map.Rows();
	std::vector<std::pair<int, int>> squares = Squares(random, 2);
	int mixed = 0;
	for (auto [x, y] : squares)
	{
		bool byScan = OnlyKindByScan(pmap, x, y, CLOUD_KIND);
		mixed += !byScan;
		ASSERT_EQ(neighbourhood::OnlyKindInSquareOfTwo(pmap, x, y, CLOUD_KIND), byScan) << "at " << x << ", " << y;
		ASSERT_EQ(neighbourhood::OnlyKindInSquareOfTwo(pmap, x, y, CLOUD_KIND + 1),
			OnlyKindByScan(pmap, x, y, CLOUD_KIND + 1))
			<< "at " << x << ", " << y;
	}
	// Both answers must have been met for the comparison to mean anything.
	EXPECT_GT(mixed, 0);
	EXPECT_LT(mixed, int(squares.size()));
}
}

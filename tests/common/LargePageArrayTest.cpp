#include "common/LargePageArray.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
constexpr uintptr_t LARGE_PAGE = uintptr_t(2) << 20;

struct Record
{
	int32_t a;
	float b;
};
}

TEST(LargePageArray, ComesZeroFilledAndOnALargePageBoundary)
{
	// Sizes below, at and above one large page, and one that leaves a partial last page.
	for (size_t count : {size_t(1), size_t(LARGE_PAGE / sizeof(Record)), size_t(LARGE_PAGE / sizeof(Record) * 3 + 5)})
	{
		auto records = MakeLargePageArray<Record[]>(count);
		ASSERT_NE(records.get(), nullptr);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(records.get()) % LARGE_PAGE, 0u) << count;
		for (size_t i = 0; i < count; i++)
		{
			ASSERT_TRUE(records[i].a == 0 && records[i].b == 0.0f) << count << " at " << i;
		}
		records[count - 1] = {7, 1.5f};
		EXPECT_EQ(records[count - 1].a, 7);
	}
}

TEST(LargePageArray, RowsIndexLikeATwoDimensionalArray)
{
	constexpr size_t WIDTH = 612, ROWS = 384;
	auto map = MakeLargePageArray<uint32_t[][WIDTH]>(ROWS);
	map[ROWS - 1][WIDTH - 1] = 9;
	EXPECT_EQ(&map[1][0] - &map[0][0], ptrdiff_t(WIDTH));
	EXPECT_EQ((&map[0][0])[ROWS * WIDTH - 1], 9u);
	EXPECT_EQ(map[0][0], 0u);
}

TEST(LargePageArray, AnEmptyArrayIsStillStorageAndAnImpossibleOneIsRefused)
{
	auto none = MakeLargePageArray<Record[]>(0);
	EXPECT_NE(none.get(), nullptr);
	// A size whose byte count wraps around must not come back as a small allocation.
	EXPECT_THROW(MakeLargePageArray<Record[]>(SIZE_MAX / sizeof(Record) + 2), std::bad_alloc);
	EXPECT_THROW(LargePages::Allocate(SIZE_MAX - 1), std::bad_alloc);
}

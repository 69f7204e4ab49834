// Tests of the FILT filter-mode name table.
#include "simulation/FilterModeNames.h"

#include <gtest/gtest.h>

namespace
{
TEST(FilterModeNames, NamesTheTwelveModesInOrder)
{
	const char* expected[] = { "set colour", "AND", "OR", "subtract colour", "red shift", "blue shift", "no effect",
		"XOR", "NOT", "old QRTZ scattering", "variable red shift", "variable blue shift" };
	// An ASSERT stops the test on a size mismatch, because the loop below runs to the table's size
	// and would index past the end of a shorter expected list.
	ASSERT_EQ(FilterModeNames.size(), std::size(expected));
	for (size_t mode = 0; mode < FilterModeNames.size(); mode++)
	{
		EXPECT_EQ(FilterModeNames[mode], ByteString(expected[mode]).WidenToString()) << mode;
	}
}
}

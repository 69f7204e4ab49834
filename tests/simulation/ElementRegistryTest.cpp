// Walks every record of the element table: identifiers, enabling, transitions and callbacks.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "simulation/Element.h"

namespace
{
// The identifier tail of every defined element number, from the same list as the PT_ constants.
const std::map<int, ByteString>& DefinedTails()
{
	static const std::map<int, ByteString> tails = {
#define QUARZEL_ELEMENT_TAIL(tail, number) {number, #tail},
		QUARZEL_ELEMENTS(QUARZEL_ELEMENT_TAIL)
#undef QUARZEL_ELEMENT_TAIL
	};
	return tails;
}

bool IsDefaultRecord(const Element& element)
{
	return element.Identifier == "DEFAULT_INVALID";
}

bool IsTransitionTarget(int target)
{
	if (target == NT || target == ST)
	{
		return true;
	}
	// Targets whose definitions are not built yet keep the default record and are not checked here.
	return target >= 0 && target < PT_NUM &&
		(IsDefaultRecord(GetElementTable()[target]) || GetElementTable()[target].Enabled);
}

class ElementRecordOfSlot : public testing::TestWithParam<int>
{
};

TEST_P(ElementRecordOfSlot, IsConsistent)
{
	const int number = GetParam();
	const Element& element = GetElementTable()[number];
	auto tail = DefinedTails().find(number);
	if (IsDefaultRecord(element))
	{
		EXPECT_EQ(element.Enabled, 0);
		EXPECT_TRUE(element.Name.empty());
		EXPECT_EQ(element.Update, nullptr);
		EXPECT_EQ(element.Graphics, &Element::defaultGraphics);
		return;
	}
	ASSERT_NE(tail, DefinedTails().end()) << "slot " << number << " is not a defined element number";
	EXPECT_EQ(element.Identifier, "DEFAULT_PT_" + tail->second);
	EXPECT_EQ(element.Enabled, number == PT_146 ? 0 : 1);
	if (number == PT_NONE)
	{
		EXPECT_TRUE(element.Name.empty());
		EXPECT_EQ(element.MenuSection, 11);
		EXPECT_NE(element.IconDraw, nullptr);
	}
	else
	{
		EXPECT_FALSE(element.Name.empty());
	}
	EXPECT_TRUE(IsTransitionTarget(element.LowPressureTransition));
	EXPECT_TRUE(IsTransitionTarget(element.HighPressureTransition));
	EXPECT_TRUE(IsTransitionTarget(element.LowTemperatureTransition));
	EXPECT_TRUE(IsTransitionTarget(element.HighTemperatureTransition));
	EXPECT_LE(element.PhotonReflectWavelengths, 0x3FFFFFFFu);
	EXPECT_EQ(element.DefaultProperties.type, 0) << "the type of a new particle is set by its creation";
}

INSTANTIATE_TEST_SUITE_P(AllSlots, ElementRecordOfSlot, testing::Range(0, PT_NUM));

TEST(ElementRegistry, IdentifiersOfDefinedRecordsAreUnique)
{
	std::set<ByteString> seen;
	for (const Element& element : GetElementTable())
	{
		if (!IsDefaultRecord(element))
		{
			EXPECT_TRUE(seen.insert(element.Identifier).second) << element.Identifier;
		}
	}
}

TEST(ElementRegistry, NumbersRunFromZeroToTheLastDefinedElementWithoutGaps)
{
	const std::map<int, ByteString>& tails = DefinedTails();
	ASSERT_EQ(tails.size(), size_t(DEFINED_ELEMENT_COUNT));
	EXPECT_EQ(tails.begin()->first, 0);
	EXPECT_EQ(tails.rbegin()->first, DEFINED_ELEMENT_COUNT - 1);
	EXPECT_EQ(PT_SPRK, 15);
	EXPECT_EQ(PT_LDTC, 186);
	EXPECT_EQ(tails.at(PT_116), "116");
}

TEST(ElementRegistry, SlotsAboveTheDefinedElementsHoldDefaultRecords)
{
	for (int number = DEFINED_ELEMENT_COUNT; number < PT_NUM; number++)
	{
		EXPECT_TRUE(IsDefaultRecord(GetElementTable()[number])) << number;
	}
}
}

// Tests of the HSV and RGB colour conversions.
#include "common/ColourConversion.h"

#include <gtest/gtest.h>

namespace
{
struct Triple
{
	int first, second, third;
	bool operator==(const Triple &) const = default;
};

std::ostream &operator<<(std::ostream &stream, const Triple &triple)
{
	return stream << "(" << triple.first << ", " << triple.second << ", " << triple.third << ")";
}

struct ConversionCase
{
	Triple from;
	Triple to;
};

Triple ToRgb(Triple hsv, Triple initial = {})
{
	Triple rgb = initial;
	HsvToRgb(hsv.first, hsv.second, hsv.third, rgb.first, rgb.second, rgb.third);
	return rgb;
}

Triple ToHsv(Triple rgb)
{
	Triple hsv = { -1, -1, -1 };
	RgbToHsv(rgb.first, rgb.second, rgb.third, hsv.first, hsv.second, hsv.third);
	return hsv;
}
}

// The first six cases come with the conversion's definition; the rest were computed by an independent
// script following the same single- and double-precision steps.
TEST(ColourConversionTest, HsvToRgb)
{
	const ConversionCase cases[] = {
		{ { 0, 255, 255 }, { 255, 0, 0 } },
		{ { 120, 255, 255 }, { 0, 255, 0 } },
		{ { 240, 255, 255 }, { 0, 0, 255 } },
		// The single-precision 1/60 puts hue 180 and 300 just past their sector's start.
		{ { 180, 255, 255 }, { 0, 254, 255 } },
		{ { 300, 255, 255 }, { 255, 0, 254 } },
		{ { 0, 0, 128 }, { 128, 128, 128 } },
		{ { 60, 255, 255 }, { 255, 255, 0 } },
		{ { 30, 128, 200 }, { 199, 149, 99 } },
		{ { 359, 255, 255 }, { 255, 0, 4 } },
		{ { 200, 100, 50 }, { 30, 43, 49 } },
		{ { 90, 255, 128 }, { 63, 128, 0 } },
	};
	for (const ConversionCase &conversion : cases)
	{
		EXPECT_EQ(ToRgb(conversion.from), conversion.to) << "from " << conversion.from;
	}
}

// A hue of 360 or more writes no sector; only the grey part is added to what the caller held.
TEST(ColourConversionTest, HsvToRgbBeyondTheCircleKeepsTheInputs)
{
	EXPECT_EQ(ToRgb({ 360, 255, 255 }, { 10, 20, 30 }), (Triple{ 10, 20, 30 }));
	EXPECT_EQ(ToRgb({ 400, 0, 255 }, { 1, 2, 3 }), (Triple{ 256, 257, 258 }));
}

TEST(ColourConversionTest, RgbToHsv)
{
	const ConversionCase cases[] = {
		{ { 255, 0, 0 }, { 0, 255, 255 } },
		{ { 0, 255, 255 }, { 180, 255, 255 } },
		{ { 10, 20, 30 }, { 210, 170, 30 } },
		{ { 77, 77, 77 }, { 0, 0, 77 } },
		{ { 0, 0, 0 }, { 0, 0, 0 } },
		{ { 0, 255, 0 }, { 120, 255, 255 } },
		{ { 0, 0, 255 }, { 240, 255, 255 } },
		{ { 255, 255, 0 }, { 60, 255, 255 } },
		{ { 255, 0, 255 }, { 300, 255, 255 } },
		{ { 200, 100, 50 }, { 20, 191, 200 } },
		{ { 50, 200, 100 }, { 140, 191, 200 } },
		{ { 100, 50, 200 }, { 260, 191, 200 } },
		{ { 255, 128, 128 }, { 0, 126, 255 } },
	};
	for (const ConversionCase &conversion : cases)
	{
		EXPECT_EQ(ToHsv(conversion.from), conversion.to) << "from " << conversion.from;
	}
}

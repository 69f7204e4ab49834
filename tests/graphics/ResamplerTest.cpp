// The separable resampler: row pipeline sizes, constant and linear images, shared lists, interleaved channels,
// the direct sum over the lists and failure paths.
#include "graphics/Resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Drives the resampler as its callers must: feed one source row with put_line, then call get_line
// until it returns null, and go on with the next row. Make builds a single-channel instance with
// samples limited to 0 to 1, and ResampleAll runs that loop and collects the output. The tests
// compare the collected rows with known pictures, with other instances, or with sums taken
// directly over the contributor lists. An instance uses up its source rows, so each run needs a
// fresh one.
Resampler Make(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight,
	const char *filter = "lanczos12", Resampler::Boundary_Op boundary = Resampler::BOUNDARY_CLAMP,
	std::shared_ptr<const Resampler::Contrib_List> listX = nullptr,
	std::shared_ptr<const Resampler::Contrib_List> listY = nullptr)
{
	return Resampler(sourceWidth, sourceHeight, destinationWidth, destinationHeight, boundary, 0.0f, 1.0f, filter,
		std::move(listX), std::move(listY), 0.75f, 0.75f, 0.0f, 0.0f);
}

// Feeds rows from value(x, y) and collects every destination row as it becomes available.
template<class Value>
std::vector<std::vector<float>> ResampleAll(Resampler &resampler, int sourceWidth, int sourceHeight,
	int destinationWidth, Value &&value)
{
	std::vector<std::vector<float>> rows;
	std::vector<float> row(sourceWidth);
	for (int y = 0; y < sourceHeight; ++y)
	{
		for (int x = 0; x < sourceWidth; ++x)
		{
			row[x] = value(x, y);
		}
		// A failed call is recorded but does not stop the loop, so the caller's row count check
		// reports it as well.
		EXPECT_TRUE(resampler.put_line(row.data()));
		// The number of rows ready after one source row varies: shrinking often gives none, and
		// enlarging can give several, so a single get_line call would leave rows behind.
		while (const float *line = resampler.get_line())
		{
			// The row is copied out, so the result does not depend on how long the resampler keeps
			// its pointer valid.
			rows.emplace_back(line, line + destinationWidth);
		}
	}
	return rows;
}

TEST(Resampler, DeliversEveryDestinationRowOfAConstantImageUnchanged)
{
	// The pairs cover shrinking, enlarging, and a single pixel as source and as target; the 1x1
	// source has nothing but its edge to filter from.
	const std::pair<int, int> sizes[][2] = {
		{ { 40, 30 }, { 10, 7 } },
		{ { 10, 7 }, { 40, 30 } },
		{ { 1, 1 }, { 5, 3 } },
		{ { 9, 9 }, { 1, 1 } },
		{ { 612, 384 }, { 153, 96 } },
	};
	for (const auto &size : sizes)
	{
		auto [sourceWidth, sourceHeight] = size[0];
		auto [destinationWidth, destinationHeight] = size[1];
		Resampler resampler = Make(sourceWidth, sourceHeight, destinationWidth, destinationHeight);
		ASSERT_EQ(resampler.status(), Resampler::STATUS_OKAY);
		auto rows = ResampleAll(resampler, sourceWidth, sourceHeight, destinationWidth, [](int, int) { return 0.4f; });
		ASSERT_EQ(int(rows.size()), destinationHeight) << sourceWidth << "x" << sourceHeight;
		for (const auto &row : rows)
		{
			for (float value : row)
			{
				// A constant survives only if the weights of every destination sum to one; the
				// tolerance covers the rounding of those sums.
				ASSERT_NEAR(value, 0.4f, 1e-5f);
			}
		}
		// Once all destination rows are out, a further call must return null and not repeat the
		// last one.
		EXPECT_EQ(resampler.get_line(), nullptr);
	}
}

TEST(Resampler, LinearRampStaysMonotonicAndInRange)
{
	Resampler resampler = Make(64, 4, 24, 4);
	auto rows = ResampleAll(resampler, 64, 4, 24, [](int x, int) { return float(x) / 63.0f; });
	ASSERT_EQ(rows.size(), 4u);
	for (const auto &row : rows)
	{
		for (size_t x = 1; x < row.size(); ++x)
		{
			// The comparison is strict, so a flat stretch, such as one caused by clamping at
			// either end, fails as well.
			EXPECT_GT(row[x], row[x - 1]);
		}
		// Column 12 of 24 has its centre at 12.5 * 64 / 24 - 0.5 = 32.8 in the source, which is
		// 0.52 on the ramp and within the tolerance.
		EXPECT_NEAR(row[12], 0.5f, 0.03f);
		EXPECT_GE(row.front(), 0.0f);
		EXPECT_LE(row.back(), 1.0f);
	}
}

TEST(Resampler, ResultsAreClampedToTheSampleRange)
{
	// A hard edge rings under a Lanczos filter; the sample range cuts the overshoot.
	Resampler resampler = Make(32, 1, 80, 1);
	auto rows = ResampleAll(resampler, 32, 1, 80, [](int x, int) { return x < 16 ? 0.0f : 1.0f; });
	ASSERT_EQ(rows.size(), 1u);
	for (float value : rows[0])
	{
		EXPECT_GE(value, 0.0f);
		EXPECT_LE(value, 1.0f);
	}
	// The outermost samples lie far from the edge in the middle, so they must keep the plain
	// values.
	EXPECT_FLOAT_EQ(rows[0].front(), 0.0f);
	EXPECT_FLOAT_EQ(rows[0].back(), 1.0f);
}

TEST(Resampler, SharedContributorListsGiveTheSameResult)
{
	Resampler first = Make(30, 20, 11, 13);
	Resampler second = Make(30, 20, 11, 13, "lanczos12", Resampler::BOUNDARY_CLAMP, first.get_clist_x(),
		first.get_clist_y());
	// The same pointer means the list is shared, not rebuilt or copied.
	EXPECT_EQ(second.get_clist_x(), first.get_clist_x());
	auto pattern = [](int x, int y) { return float((x * 7 + y * 3) % 10) / 10.0f; };
	// With identical weights and input the floats must match exactly, so no tolerance is used.
	EXPECT_EQ(ResampleAll(first, 30, 20, 11, pattern), ResampleAll(second, 30, 20, 11, pattern));
	// The list was made for a source 30 wide, and using it for 31 would weigh the wrong pixels;
	// the constructor reports this through the status.
	Resampler mismatched = Make(31, 20, 11, 13, "lanczos12", Resampler::BOUNDARY_CLAMP, first.get_clist_x());
	EXPECT_EQ(mismatched.status(), Resampler::STATUS_BAD_SIZE);
}

// Each channel of an interleaved instance equals, bit for bit, a single-channel instance over that channel alone,
// for destination widths below, at and across the blocks of columns summed side by side.
TEST(Resampler, InterleavedChannelsMatchOneInstanceEach)
{
	auto channelValue = [](int x, int y, int channel) {
		// The channel number shifts the pattern, so that mixed-up channels show. Subtracting 0.1
		// pushes some samples below zero, which brings the lower clamp into play.
		return float((x * 37 + y * 11 + channel * 5) % 23) / 23.0f - 0.1f;
	};
	for (int channels = 2; channels <= Resampler::MAX_CHANNELS; ++channels)
	{
		for (auto [sourceWidth, destinationWidth] : { std::pair{ 61, 5 }, std::pair{ 61, 8 }, std::pair{ 61, 21 },
				 std::pair{ 20, 45 } })
		{
			Resampler interleaved(sourceWidth, 9, destinationWidth, 4, Resampler::BOUNDARY_CLAMP, 0.0f, 1.0f,
				"lanczos12", nullptr, nullptr, 0.75f, 0.75f, 0.0f, 0.0f, channels);
			std::vector<std::vector<float>> rows;
			std::vector<float> row(size_t(sourceWidth) * channels);
			for (int y = 0; y < 9; ++y)
			{
				for (int x = 0; x < sourceWidth; ++x)
				{
					for (int channel = 0; channel < channels; ++channel)
					{
						// Channels of a pixel lie side by side: with three channels, channel 2 of
						// pixel 4 is at 4 * 3 + 2 = 14.
						row[size_t(x) * channels + channel] = channelValue(x, y, channel);
					}
				}
				ASSERT_TRUE(interleaved.put_line(row.data()));
				while (const float *line = interleaved.get_line())
				{
					rows.emplace_back(line, line + destinationWidth * channels);
				}
			}
			for (int channel = 0; channel < channels; ++channel)
			{
				// A new instance for each channel, because one that has taken all its source rows
				// accepts no more.
				Resampler single = Make(sourceWidth, 9, destinationWidth, 4);
				auto expected = ResampleAll(single, sourceWidth, 9, destinationWidth,
					[&](int x, int y) { return channelValue(x, y, channel); });
				ASSERT_EQ(expected.size(), rows.size());
				for (size_t y = 0; y < rows.size(); ++y)
				{
					for (int x = 0; x < destinationWidth; ++x)
					{
						// Exact equality on purpose: summing several columns at once must not
						// change the order of the additions, or the last bits would differ.
						EXPECT_EQ(rows[y][size_t(x) * channels + channel], expected[y][x])
							<< channels << " channels, " << sourceWidth << " to " << destinationWidth << ", channel "
							<< channel << " at " << x << ", " << y;
					}
				}
			}
		}
	}
}

// The direct sum over the instance's own lists, in their order, in single precision: first along each source
// row, then down the destination column, then clamped. The pipeline must give it bit for bit, whatever it does
// to go faster. Wrapping makes the first destination rows need the last source rows; runs of identical source
// rows (a run of 1: none) include one as long as the picture; a whole field's picture shrunk to a tile's width
// has the longest lists.
TEST(Resampler, EverySampleIsTheDirectSumOverItsLists)
{
	struct Case
	{
		int sourceWidth, sourceHeight, destinationWidth, destinationHeight, channels;
		Resampler::Boundary_Op boundary;
		// Number of consecutive source rows with the same content; a run equal to the source
		// height makes the whole picture one repeated row.
		int rowRun;
	};
	const Case cases[] = {
		{ 150, 90, 52, 31, 4, Resampler::BOUNDARY_CLAMP, 1 },
		{ 150, 90, 52, 31, 4, Resampler::BOUNDARY_WRAP, 1 },
		{ 150, 90, 52, 31, 4, Resampler::BOUNDARY_CLAMP, 7 },
		{ 20, 12, 47, 29, 4, Resampler::BOUNDARY_REFLECT, 1 },
		{ 20, 12, 47, 29, 4, Resampler::BOUNDARY_WRAP, 12 },
		{ 61, 40, 21, 13, 1, Resampler::BOUNDARY_WRAP, 1 },
		{ 61, 40, 21, 13, 3, Resampler::BOUNDARY_CLAMP, 3 },
		{ 612, 384, 210, 132, 4, Resampler::BOUNDARY_CLAMP, 1 },
		{ 612, 200, 210, 69, 4, Resampler::BOUNDARY_REFLECT, 40 },
	};
	for (const Case &test : cases)
	{
		const int channels = test.channels;
		auto value = [&](int x, int y, int channel) {
			// Integer division makes the runs: with 7, rows 0 to 6 all use 0. The values go from
			// -0.1 to 22 / 19 - 0.1 = 1.06, so both ends of the clamp are exercised.
			return float((x * 37 + (y / test.rowRun) * 11 + channel * 5) % 23) / 19.0f - 0.1f;
		};
		Resampler resampler(test.sourceWidth, test.sourceHeight, test.destinationWidth, test.destinationHeight,
			test.boundary, 0.0f, 1.0f, "lanczos12", nullptr, nullptr, 0.75f, 0.75f, 0.0f, 0.0f, channels);
		ASSERT_EQ(resampler.status(), Resampler::STATUS_OKAY);
		// All source rows are kept, since the direct sum needs them again after the resampler has
		// consumed them.
		std::vector<std::vector<float>> source(test.sourceHeight);
		std::vector<std::vector<float>> rows;
		for (int y = 0; y < test.sourceHeight; ++y)
		{
			for (int x = 0; x < test.sourceWidth; ++x)
			{
				for (int channel = 0; channel < channels; ++channel)
				{
					source[y].push_back(value(x, y, channel));
				}
			}
			ASSERT_TRUE(resampler.put_line(source[y].data()));
			while (const float *line = resampler.get_line())
			{
				rows.emplace_back(line, line + size_t(test.destinationWidth) * channels);
			}
		}
		ASSERT_EQ(int(rows.size()), test.destinationHeight);
		// The weights come from the instance itself, so this test checks how they are applied and
		// not whether they are right.
		const auto &columns = resampler.get_clist_x()->destinations;
		const auto &lines = resampler.get_clist_y()->destinations;
		// Holds each source row at destination width. These sums stay unclamped, because clamping
		// here as well as at the end would change the result wherever a partial sum overshoots.
		std::vector<std::vector<float>> across(test.sourceHeight);
		for (int y = 0; y < test.sourceHeight; ++y)
		{
			for (int x = 0; x < test.destinationWidth; ++x)
			{
				for (int channel = 0; channel < channels; ++channel)
				{
					float sum = 0.0f;
					// Floating-point addition depends on order, so the contributions must be added
					// in list order for the exact comparison to hold.
					for (const Resampler::Contrib &contribution : columns[x])
					{
						sum += source[y][size_t(contribution.pixel) * channels + channel] * contribution.weight;
					}
					across[y].push_back(sum);
				}
			}
		}
		for (int y = 0; y < test.destinationHeight; ++y)
		{
			for (int x = 0; x < test.destinationWidth; ++x)
			{
				for (int channel = 0; channel < channels; ++channel)
				{
					float sum = 0.0f;
					for (const Resampler::Contrib &contribution : lines[y])
					{
						// The pixel of a vertical contribution is a source row number, so it
						// selects a row of the horizontal sums.
						sum += across[contribution.pixel][size_t(x) * channels + channel] * contribution.weight;
					}
					ASSERT_EQ(rows[y][size_t(x) * channels + channel], std::min(std::max(sum, 0.0f), 1.0f))
						<< test.sourceWidth << "x" << test.sourceHeight << " to " << test.destinationWidth << "x"
						<< test.destinationHeight << ", " << channels << " channels, boundary " << test.boundary
						<< ", rows in runs of " << test.rowRun << ", at " << x << ", " << y << ", channel " << channel;
				}
			}
		}
	}
}

TEST(Resampler, BoundariesFoldOutsidePositionsIntoTheSource)
{
	for (auto boundary : { Resampler::BOUNDARY_WRAP, Resampler::BOUNDARY_REFLECT, Resampler::BOUNDARY_CLAMP })
	{
		// The source is only 5 by 3, so the wide filter reaches past both ends and each boundary
		// rule has positions to fold back.
		Resampler resampler = Make(5, 3, 17, 2, "lanczos12", boundary);
		for (const auto &list : { resampler.get_clist_x(), resampler.get_clist_y() })
		{
			for (const auto &contributions : list->destinations)
			{
				float total = 0.0f;
				for (const Resampler::Contrib &contribution : contributions)
				{
					EXPECT_GE(contribution.pixel, 0);
					// An index outside the source would make the resampler read past the row it
					// was given.
					EXPECT_LT(contribution.pixel, list->sourceSize);
					total += contribution.weight;
				}
				// Folding may move a weight to another pixel but must not drop it, or the picture
				// would darken or brighten near its borders.
				EXPECT_NEAR(total, 1.0f, 1e-5f);
			}
		}
	}
}

TEST(Resampler, FailurePaths)
{
	// The constructor does not throw; the error stays in the status, and the instance must refuse
	// rows and deliver none.
	Resampler badFilter = Make(4, 4, 2, 2, "no such filter");
	EXPECT_EQ(badFilter.status(), Resampler::STATUS_BAD_FILTER_NAME);
	const float row[4] = {};
	EXPECT_FALSE(badFilter.put_line(row));
	EXPECT_EQ(badFilter.get_line(), nullptr);

	// A zero side is refused as well as a negative one, and the pair of negatives covers a product
	// that would be positive.
	for (auto [width, height] : { std::pair{ 0, 4 }, std::pair{ 4, 0 }, std::pair{ -1, -1 } })
	{
		Resampler badSize = Make(4, 4, width, height);
		EXPECT_EQ(badSize.status(), Resampler::STATUS_BAD_SIZE);
		EXPECT_FALSE(badSize.put_line(row));
	}

	// The two counts lie just outside the permitted range of 1 to MAX_CHANNELS.
	for (int channels : { 0, Resampler::MAX_CHANNELS + 1 })
	{
		Resampler badChannels(4, 4, 2, 2, Resampler::BOUNDARY_CLAMP, 0.0f, 1.0f, "lanczos12", nullptr, nullptr, 0.75f,
			0.75f, 0.0f, 0.0f, channels);
		EXPECT_EQ(badChannels.status(), Resampler::STATUS_BAD_SIZE);
	}

	// The source has two rows, and both are accepted without a get_line call between them. A third
	// is one too many: it is refused, and the status changes from okay to say so.
	Resampler full = Make(4, 2, 2, 1);
	EXPECT_TRUE(full.put_line(row));
	EXPECT_TRUE(full.put_line(row));
	EXPECT_FALSE(full.put_line(row));
	EXPECT_EQ(full.status(), Resampler::STATUS_SCAN_BUFFER_FULL);
}
}

// The separable resampler: filter table, contributor lists per axis, and the row-by-row pipeline.
#include "graphics/Resampler.h"

#include <algorithm>
#include <immintrin.h>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <new>
#include <utility>

namespace
{
// Resizes a picture in two passes, across and then down, holding just the scaled rows that are
// still needed. The constructor gets a contributor list per axis, from the caller or a shared
// store, and derives from them the column blocks and the last use of each source row. put_line
// scales a source row into a slot; get_line sums the slots into the next output row and releases
// those it was the last to use. Rows go in from top to bottom, and a null from get_line can simply
// mean that more are needed. Failures stay in currentStatus and stop both calls.
struct Filter
{
	const char *name;
	double support;
	double (*weight)(double distance);
};

// The value at 0 is the limit, set apart to avoid 0 / 0. At other whole numbers rounding leaves a
// tiny residue rather than an exact zero.
double Sinc(double x)
{
	if (x == 0.0)
	{
		return 1.0;
	}
	double angle = x * std::numbers::pi;
	return std::sin(angle) / angle;
}

// A sinc faded out by a second one twelve times as wide. From distance 12 on the result is exactly
// zero, which MakeContributors relies on to drop pixels.
double Lanczos12(double distance)
{
	constexpr double lobes = 12.0;
	if (std::fabs(distance) >= lobes)
	{
		return 0.0;
	}
	return Sinc(distance) * Sinc(distance / lobes);
}

// The support must agree with the distance at which the weight function reaches zero: a smaller
// one would cut the filter short, a larger one would only cost empty evaluations.
constexpr Filter filters[] = {
	{ "lanczos12", 12.0, Lanczos12 },
};

// The result points into the static table, so it stays valid and may be compared by address. A
// null or unknown name gives null; the match is case-sensitive.
const Filter *FindFilter(const char *name)
{
	if (!name)
	{
		return nullptr;
	}
	for (const Filter &filter : filters)
	{
		if (!std::strcmp(filter.name, name))
		{
			return &filter;
		}
	}
	return nullptr;
}

// Maps a position outside 0 to size − 1 back into the range; size must be at least 1. For size 4,
// position −1 becomes 3 when wrapped, and 0 when reflected or clamped.
int ApplyBoundary(int position, int size, Resampler::Boundary_Op boundary)
{
	if (position >= 0 && position < size)
	{
		return position;
	}
	switch (boundary)
	{
	case Resampler::BOUNDARY_WRAP:
		// The remainder of a negative number is negative in C++, hence the added size and second
		// remainder.
		return ((position % size) + size) % size;
	case Resampler::BOUNDARY_REFLECT:
	{
		// The reflection repeats the edge pixel: for size 4 the period is 8, so position 4 gives 8
		// − 1 − 4 = 3 and position 5 gives 2.
		int period = 2 * size;
		int folded = ((position % period) + period) % period;
		return folded < size ? folded : period - 1 - folded;
	}
	case Resampler::BOUNDARY_CLAMP:
		break;
	}
	return position < 0 ? 0 : size - 1;
}

// Weights of the source pixels around each destination pixel's centre, mapped back into the source. Shrinking
// widens the filter by the reduction factor so that every source pixel contributes.
std::shared_ptr<const Resampler::Contrib_List> MakeContributors(int sourceSize, int destinationSize,
	const Filter &filter, Resampler::Boundary_Op boundary, double filterScale, double sourceOffset)
{
	auto list = std::make_shared<Resampler::Contrib_List>();
	list->sourceSize = sourceSize;
	list->destinations.resize(destinationSize);
	double ratio = double(destinationSize) / sourceSize;
	// Going from 100 pixels to 50, the ratio is 0.5 and the width 2 at filter scale 1, so a
	// support of 12 reaches 24 source pixels each way.
	double width = filterScale * (ratio < 1.0 ? 1.0 / ratio : 1.0);
	double radius = filter.support * width;
	for (int destination = 0; destination < destinationSize; ++destination)
	{
		// Pixel centres lie at half positions: at ratio 0.5, destination 0 maps to 0.5 / 0.5 − 0.5
		// = 0.5, midway between source pixels 0 and 1.
		double centre = (destination + 0.5) / ratio - 0.5 + sourceOffset;
		int first = int(std::floor(centre - radius));
		int last = int(std::ceil(centre + radius));
		std::vector<Resampler::Contrib> contributions;
		double total = 0.0;
		for (int position = first; position <= last; ++position)
		{
			double weight = filter.weight((position - centre) / width);
			if (weight == 0.0)
			{
				continue;
			}
			// Near an edge several positions can fold onto one pixel, so a list may name the same
			// pixel more than once and need not ascend.
			contributions.push_back({ ApplyBoundary(position, sourceSize, boundary), float(weight) });
			total += weight;
		}
		// A very small filter scale can miss every pixel. With scale 0.01 and ratio 0.5 the width
		// is 0.02, and pixels 0 and 1 are 25 filter units from centre 0.5; the nearest pixel then
		// stands in with full weight.
		if (contributions.empty() || total == 0.0)
		{
			contributions.assign(1, { ApplyBoundary(int(std::lround(centre)), sourceSize, boundary), 1.0f });
			total = 1.0;
		}
		for (Resampler::Contrib &contribution : contributions)
		{
			// Dividing by the total makes the weights add up to 1, apart from rounding, so an even
			// area keeps its brightness.
			contribution.weight = float(contribution.weight / total);
		}
		list->destinations[destination] = std::move(contributions);
	}
	return list;
}

// Asked once; an instance made before the C++ runtime's own start-up code has run still gets the right answer.
bool HasWideRegisters()
{
	static const bool wide = [] {
		__builtin_cpu_init();
		return __builtin_cpu_supports("avx") != 0;
	}();
	return wide;
}

// Only the sizes are compared: a list handed in by the caller takes the place of the filter,
// boundary, scale and offset for its axis.
bool Matches(const Resampler::Contrib_List &list, int sourceSize, int destinationSize)
{
	return list.sourceSize == sourceSize && int(list.destinations.size()) == destinationSize;
}

// The key of the shared store. The filter is compared by address, which works because FindFilter
// returns entries of one static table; scale and offset must be exactly equal to match.
struct Geometry
{
	int sourceSize;
	int destinationSize;
	const Filter *filter;
	Resampler::Boundary_Op boundary;
	double filterScale;
	double sourceOffset;

	bool operator==(const Geometry &) const = default;
};

// The same few sizes come again and again (every tile of a browser's grid), and the filter's weights cost a
// sine each: the lists of the last few geometries are kept. They are never changed once made, so instances on
// any thread may share them. The store is never destroyed: a thumbnail task may still be resizing on its own
// thread while the program exits.
std::shared_ptr<const Resampler::Contrib_List> SharedContributors(const Geometry &geometry)
{
	constexpr size_t KEPT_GEOMETRIES = 8;
	static std::mutex &mutex = *new std::mutex;
	static auto &kept = *new std::vector<std::pair<Geometry, std::shared_ptr<const Resampler::Contrib_List>>>;
	{
		// The lock covers only the search, so other threads need not wait while a missing list is
		// computed.
		std::lock_guard lock(mutex);
		for (const auto &[keptGeometry, list] : kept)
		{
			if (keptGeometry == geometry)
			{
				return list;
			}
		}
	}
	std::shared_ptr<const Resampler::Contrib_List> list = MakeContributors(geometry.sourceSize,
		geometry.destinationSize, *geometry.filter, geometry.boundary, geometry.filterScale, geometry.sourceOffset);
	// Two threads may have computed the same geometry at once. Both lists are then stored, which
	// costs a place but gives the same weights.
	std::lock_guard lock(mutex);
	if (kept.size() == KEPT_GEOMETRIES)
	{
		// The entry stored first goes, however recently it was used. Instances that hold its list
		// keep it alive through their own pointer.
		kept.erase(kept.begin());
	}
	kept.emplace_back(geometry, list);
	return list;
}
}

Resampler::Resampler(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight,
	Boundary_Op boundary, Sample sampleLow, Sample sampleHigh, const char *filterName,
	std::shared_ptr<const Contrib_List> contributorsX, std::shared_ptr<const Contrib_List> contributorsY,
	Sample filterScaleX, Sample filterScaleY, Sample sourceOffsetX, Sample sourceOffsetY, int channels) :
	sourceWidth(sourceWidth), sourceHeight(sourceHeight), destinationWidth(destinationWidth),
	destinationHeight(destinationHeight), channels(channels), sampleLow(sampleLow), sampleHigh(sampleHigh),
	contributorsX(std::move(contributorsX)), contributorsY(std::move(contributorsY))
{
	// The negated comparisons also turn away a NaN scale, which a plain <= 0 test would let
	// through.
	if (sourceWidth < 1 || sourceHeight < 1 || destinationWidth < 1 || destinationHeight < 1 ||
		!(filterScaleX > 0.0f) || !(filterScaleY > 0.0f) || channels < 1 || channels > MAX_CHANNELS)
	{
		currentStatus = STATUS_BAD_SIZE;
		return;
	}
	// The name must be known even when both lists are handed in.
	const Filter *filter = FindFilter(filterName);
	if (!filter)
	{
		currentStatus = STATUS_BAD_FILTER_NAME;
		return;
	}
	try
	{
		// The parameter of the same name has been moved from, so the member has to be named
		// through this.
		if (!this->contributorsX)
		{
			this->contributorsX =
				SharedContributors({ sourceWidth, destinationWidth, filter, boundary, filterScaleX, sourceOffsetX });
		}
		if (!this->contributorsY)
		{
			this->contributorsY =
				SharedContributors({ sourceHeight, destinationHeight, filter, boundary, filterScaleY, sourceOffsetY });
		}
		if (!Matches(*this->contributorsX, sourceWidth, destinationWidth) ||
			!Matches(*this->contributorsY, sourceHeight, destinationHeight))
		{
			currentStatus = STATUS_BAD_SIZE;
			return;
		}
		// For each output row, the highest source row it draws on. The whole list is searched
		// because folding at the edges breaks its order: with wrapping, the first output row can
		// need the last source row.
		lastRowNeeded.resize(destinationHeight);
		for (int row = 0; row < destinationHeight; ++row)
		{
			int last = 0;
			for (const Contrib &contribution : this->contributorsY->destinations[row])
			{
				last = std::max(last, contribution.pixel);
			}
			lastRowNeeded[row] = last;
		}
		// This has to be settled before MakeColumnBlocks, which uses it to decide whether to build
		// pairWeights.
		wideRegisters = HasWideRegisters();
		MakeColumnBlocks();
		MakeRowUsers();
		// Room for every source row now means that recording a row in put_line never has to
		// allocate.
		rowSlots.reserve(sourceHeight);
		outputRow.resize(size_t(destinationWidth) * size_t(channels));
		previousSource.resize(size_t(sourceWidth) * size_t(channels));
	}
	catch (const std::bad_alloc &)
	{
		currentStatus = STATUS_OUT_OF_MEMORY;
	}
}

// Groups neighbouring output columns so that their taps can be summed side by side. A block shares
// as many taps as its shortest list has: lists of 24 and 25 share 24, and ScaleColumn adds the
// last one. Columns that do not fill a block get none.
void Resampler::MakeColumnBlocks()
{
	const std::vector<std::vector<Contrib>> &columns = contributorsX->destinations;
	for (int first = 0; first + BLOCK_COLUMNS <= destinationWidth; first += BLOCK_COLUMNS)
	{
		size_t taps = columns[first].size();
		for (int column = first; column < first + BLOCK_COLUMNS; ++column)
		{
			taps = std::min(taps, columns[column].size());
		}
		// True while each column's shared taps read consecutive pixels. A pixel repeated at an
		// edge or a skipped zero weight breaks the run.
		bool neighbouring = true;
		for (int column = first; column < first + BLOCK_COLUMNS; ++column)
		{
			for (size_t tap = 1; tap < taps; ++tap)
			{
				neighbouring = neighbouring && columns[column][tap].pixel == columns[column][tap - 1].pixel + 1;
			}
		}
		// firstEntry is the length before this block's entries are added, and so the index of its
		// first one.
		columnBlocks.push_back({ first, int(taps), blockPixels.size(), neighbouring });
		// Entries are stored tap by tap, with the columns side by side: tap t of lane k is at
		// firstEntry + t × BLOCK_COLUMNS + k.
		for (size_t tap = 0; tap < taps; ++tap)
		{
			for (int column = first; column < first + BLOCK_COLUMNS; ++column)
			{
				// Stored as a sample offset rather than a pixel number: pixel 5 of a four-channel
				// row is offset 20.
				blockPixels.push_back(columns[column][tap].pixel * channels);
				blockWeights.push_back(columns[column][tap].weight);
			}
		}
	}
	// Only SumNeighbouringTapsWide reads these, and it runs under the same two conditions. Entry e
	// of blockWeights begins at 4e here.
	if (wideRegisters && channels == 4)
	{
		for (Sample weight : blockWeights)
		{
			pairWeights.insert(pairWeights.end(), 4, weight);
		}
	}
}

// Output rows are visited in ascending order, so the last write for a source row names its final
// user; −1 remains for a row that no output uses.
void Resampler::MakeRowUsers()
{
	lastUser.assign(sourceHeight, -1);
	size_t longestList = 0;
	for (int row = 0; row < destinationHeight; ++row)
	{
		for (const Contrib &contribution : contributorsY->destinations[row])
		{
			lastUser[contribution.pixel] = row;
		}
		longestList = std::max(longestList, contributorsY->destinations[row].size());
	}
	// Sized for the longest list, so SumRows can fill it without allocating; get_line catches no
	// exceptions.
	summedRows.reserve(longestList);
}

// Ends one source row's claim on its slot. Identical rows share a slot, which becomes free only
// when the last of them lets go.
void Resampler::ReleaseRow(int sourceRow)
{
	int slot = rowSlots[sourceRow];
	// A list can name a row twice, so a second release has to do nothing.
	if (slot < 0)
	{
		return;
	}
	rowSlots[sourceRow] = -1;
	if (--slotUsers[slot] == 0)
	{
		freeSlots.push_back(slot);
	}
}

// Reuses a released slot before adding one. Either way the user count is 0 until put_line raises
// it, and the old samples are still there for ScaleRow to overwrite.
int Resampler::TakeSlot()
{
	if (freeSlots.empty())
	{
		slots.emplace_back(size_t(destinationWidth) * size_t(channels));
		slotUsers.push_back(0);
		return int(slots.size()) - 1;
	}
	int slot = freeSlots.back();
	freeSlots.pop_back();
	return slot;
}

// Continues the given sums with the taps from firstTap on and stores the finished pixel. Starting
// at 0 with zero sums computes a whole column.
template<int CHANNELS>
void Resampler::ScaleColumn(const Sample *row, int column, size_t firstTap, const Sample *sums, Sample *scaled) const
{
	Sample columnSums[CHANNELS];
	std::copy(sums, sums + CHANNELS, columnSums);
	const std::vector<Contrib> &contributions = contributorsX->destinations[column];
	for (size_t tap = firstTap; tap < contributions.size(); ++tap)
	{
		const Sample *source = row + size_t(contributions[tap].pixel) * CHANNELS;
		for (int channel = 0; channel < CHANNELS; ++channel)
		{
			columnSums[channel] += source[channel] * contributions[tap].weight;
		}
	}
	std::copy(columnSums, columnSums + CHANNELS, scaled + size_t(column) * CHANNELS);
}

template<>
void Resampler::ScaleColumn<4>(const Sample *row, int column, size_t firstTap, const Sample *sums, Sample *scaled) const
{
	__m128 columnSums = _mm_loadu_ps(sums);
	const std::vector<Contrib> &contributions = contributorsX->destinations[column];
	for (size_t tap = firstTap; tap < contributions.size(); ++tap)
	{
		__m128 source = _mm_loadu_ps(row + size_t(contributions[tap].pixel) * 4);
		columnSums = _mm_add_ps(columnSums, _mm_mul_ps(source, _mm_set1_ps(contributions[tap].weight)));
	}
	_mm_storeu_ps(scaled + size_t(column) * 4, columnSums);
}

// Adds to sums, which ScaleRowOf therefore clears for each block.
template<int CHANNELS>
void Resampler::SumSharedTaps(const Sample *row, const ColumnBlock &block, Sample (&sums)[BLOCK_COLUMNS][CHANNELS]) const
{
	const int *pixels = blockPixels.data() + block.firstEntry;
	const Sample *weights = blockWeights.data() + block.firstEntry;
	for (int tap = 0; tap < block.sharedTaps; ++tap)
	{
		for (int lane = 0; lane < BLOCK_COLUMNS; ++lane)
		{
			const Sample *source = row + pixels[lane];
			for (int channel = 0; channel < CHANNELS; ++channel)
			{
				sums[lane][channel] += source[channel] * weights[lane];
			}
		}
		pixels += BLOCK_COLUMNS;
		weights += BLOCK_COLUMNS;
	}
}

// Four channels fill one register: a lane's pixel is one load, its four sums one register. The compiler left to
// itself shuffles the lanes about instead.
template<>
void Resampler::SumSharedTaps<4>(const Sample *row, const ColumnBlock &block, Sample (&sums)[BLOCK_COLUMNS][4]) const
{
	const int *pixels = blockPixels.data() + block.firstEntry;
	const Sample *weights = blockWeights.data() + block.firstEntry;
	__m128 lanes[BLOCK_COLUMNS];
	for (__m128 &lane : lanes)
	{
		lane = _mm_setzero_ps();
	}
	// The wide version fills sums itself, so the registers cleared above go unused.
	if (block.neighbouring && wideRegisters)
	{
		SumNeighbouringTapsWide(row, block, sums);
		return;
	}
	// The lane loops are unrolled so that the lanes' sums stay in registers rather than on the stack.
	if (block.neighbouring)
	{
		// Each lane walks its own run of pixels: no index to load per tap.
		const Sample *runs[BLOCK_COLUMNS];
		for (int lane = 0; lane < BLOCK_COLUMNS; ++lane)
		{
			// Only the first tap's offsets are read; tap t then lies 4t samples further on.
			runs[lane] = row + pixels[lane];
		}
		for (int tap = 0; tap < block.sharedTaps; ++tap)
		{
#pragma GCC unroll 8
			for (int lane = 0; lane < BLOCK_COLUMNS; ++lane)
			{
				__m128 source = _mm_loadu_ps(runs[lane] + 4 * tap);
				lanes[lane] = _mm_add_ps(lanes[lane], _mm_mul_ps(source, _mm_set1_ps(weights[lane])));
			}
			weights += BLOCK_COLUMNS;
		}
	}
	else
	{
		for (int tap = 0; tap < block.sharedTaps; ++tap)
		{
#pragma GCC unroll 8
			for (int lane = 0; lane < BLOCK_COLUMNS; ++lane)
			{
				__m128 source = _mm_loadu_ps(row + pixels[lane]);
				lanes[lane] = _mm_add_ps(lanes[lane], _mm_mul_ps(source, _mm_set1_ps(weights[lane])));
			}
			pixels += BLOCK_COLUMNS;
			weights += BLOCK_COLUMNS;
		}
	}
	for (int lane = 0; lane < BLOCK_COLUMNS; ++lane)
	{
		_mm_storeu_ps(sums[lane], lanes[lane]);
	}
}

// Lanes 2k and 2k + 1 share a register: the low half holds the even lane's pixel and sums, the high half the odd
// lane's. Consecutive entries of blockWeights repeated four times each are exactly such pairs of weights.
__attribute__((target("avx"))) void Resampler::SumNeighbouringTapsWide(const Sample *row, const ColumnBlock &block,
	Sample (&sums)[BLOCK_COLUMNS][4]) const
{
	// Lanes are handled in twos, which requires BLOCK_COLUMNS to be even.
	constexpr int PAIRS = BLOCK_COLUMNS / 2;
	const int *pixels = blockPixels.data() + block.firstEntry;
	const Sample *weights = pairWeights.data() + 4 * block.firstEntry;
	const Sample *runs[BLOCK_COLUMNS];
	for (int lane = 0; lane < BLOCK_COLUMNS; ++lane)
	{
		runs[lane] = row + pixels[lane];
	}
	__m256 pairs[PAIRS];
	for (__m256 &pair : pairs)
	{
		pair = _mm256_setzero_ps();
	}
	for (int tap = 0; tap < block.sharedTaps; ++tap)
	{
#pragma GCC unroll 4
		for (int pair = 0; pair < PAIRS; ++pair)
		{
			// The cast leaves the upper half undefined until the insert fills it with the odd
			// lane's pixel.
			__m256 source = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(runs[2 * pair] + 4 * tap)),
				_mm_loadu_ps(runs[2 * pair + 1] + 4 * tap), 1);
			// Each pair takes eight weights: four copies for the even lane, then four for the odd
			// one.
			pairs[pair] = _mm256_add_ps(pairs[pair], _mm256_mul_ps(source, _mm256_loadu_ps(weights + 8 * pair)));
		}
		weights += 4 * BLOCK_COLUMNS;
	}
	for (int pair = 0; pair < PAIRS; ++pair)
	{
		// Splits each register back into its two lanes, in the order ScaleRowOf expects.
		_mm_storeu_ps(sums[2 * pair], _mm256_castps256_ps128(pairs[pair]));
		_mm_storeu_ps(sums[2 * pair + 1], _mm256_extractf128_ps(pairs[pair], 1));
	}
}

template<int CHANNELS>
void Resampler::ScaleRowOf(const Sample *row, Sample *scaled) const
{
	for (const ColumnBlock &block : columnBlocks)
	{
		Sample sums[BLOCK_COLUMNS][CHANNELS] = {};
		SumSharedTaps<CHANNELS>(row, block, sums);
		for (int lane = 0; lane < BLOCK_COLUMNS; ++lane)
		{
			// The shared taps are already in the sums, so each column resumes at the first tap
			// beyond them.
			ScaleColumn<CHANNELS>(row, block.firstColumn + lane, size_t(block.sharedTaps), sums[lane], scaled);
		}
	}
	constexpr Sample zeros[CHANNELS] = {};
	// Columns left over after the last full block are computed singly from their first tap.
	int blocked = int(columnBlocks.size()) * BLOCK_COLUMNS;
	for (int column = blocked; column < destinationWidth; ++column)
	{
		ScaleColumn<CHANNELS>(row, column, 0, zeros, scaled);
	}
}

// Turns the channel count into a template argument, which gives the inner loops a fixed length.
// Counts other than 1 to 3 run as 4.
void Resampler::ScaleRow(const Sample *row, Sample *scaled) const
{
	switch (channels)
	{
	case 1:
		ScaleRowOf<1>(row, scaled);
		return;
	case 2:
		ScaleRowOf<2>(row, scaled);
		return;
	case 3:
		ScaleRowOf<3>(row, scaled);
		return;
	default:
		ScaleRowOf<4>(row, scaled);
		return;
	}
}

// A filter with negative weights can overshoot at sharp edges, which this cuts off. A low limit
// not below the high one turns limiting off.
Resampler::Sample Resampler::Limit(Sample value) const
{
	if (sampleLow < sampleHigh)
	{
		return std::min(std::max(value, sampleLow), sampleHigh);
	}
	return value;
}

// Takes the next source row. Its samples are scaled and copied before the return, so the caller
// may reuse the buffer.
bool Resampler::put_line(const Sample *row)
{
	if (currentStatus != STATUS_OKAY)
	{
		return false;
	}
	// One row too many sets a lasting status, after which get_line returns null as well, even for
	// rows it could have made.
	if (int(rowSlots.size()) == sourceHeight)
	{
		currentStatus = STATUS_SCAN_BUFFER_FULL;
		return false;
	}
	try
	{
		int slot = ScaleRepeatedOrNewRow(row);
		++slotUsers[slot];
		rowSlots.push_back(slot);
		// A row that no output uses is given up at once, yet still counts as received, since the
		// length of rowSlots is the number of rows put.
		if (lastUser[rowSlots.size() - 1] < 0)
		{
			ReleaseRow(int(rowSlots.size()) - 1);
		}
	}
	catch (const std::bad_alloc &)
	{
		currentStatus = STATUS_OUT_OF_MEMORY;
		return false;
	}
	return true;
}

// Pictures often hold runs of identical rows (empty space above a scene, a field of one material): a row the
// same bit for bit as the one before scales to the same samples, and takes the same slot while that one is held.
int Resampler::ScaleRepeatedOrNewRow(const Sample *row)
{
	size_t rowSamples = size_t(sourceWidth) * size_t(channels);
	// This is −1 when the row before has already been released, whose slot may no longer be
	// reused.
	int previous = rowSlots.empty() ? -1 : rowSlots.back();
	// A bitwise comparison is stricter than ==: 0.0 and −0.0 differ, which merely costs another
	// scaling.
	if (previous >= 0 && std::memcmp(previousSource.data(), row, rowSamples * sizeof(Sample)) == 0)
	{
		return previous;
	}
	int slot = TakeSlot();
	ScaleRow(row, slots[slot].data());
	std::copy(row, row + rowSamples, previousSource.begin());
	return slot;
}

// The returned row is the shared output buffer, overwritten by the next successful call. Null
// stands for a failure, for the end of the picture or for source rows still to come.
const Resampler::Sample *Resampler::get_line()
{
	// The end test comes before the lookup, which would otherwise read past lastRowNeeded.
	if (currentStatus != STATUS_OKAY || nextDestinationRow == destinationHeight ||
		lastRowNeeded[nextDestinationRow] >= int(rowSlots.size()))
	{
		return nullptr;
	}
	const std::vector<Contrib> &contributions = contributorsY->destinations[nextDestinationRow];
	SumRows(contributions);
	for (Sample &value : outputRow)
	{
		value = Limit(value);
	}
	// Rows are released only after the sum, since a freed slot can be overwritten by the next
	// put_line.
	for (const Contrib &contribution : contributions)
	{
		if (lastUser[contribution.pixel] == nextDestinationRow)
		{
			ReleaseRow(contribution.pixel);
		}
	}
	++nextDestinationRow;
	return outputRow.data();
}

// Row by row rather than column by column, a register's worth of samples at a time: each sample still sums in
// the list's order, but the samples' sums no longer wait on one another.
void Resampler::SumRows(const std::vector<Contrib> &contributions)
{
	constexpr size_t REGISTERS = 8;
	constexpr size_t STRIDE = 4 * REGISTERS;
	summedRows.clear();
	for (const Contrib &contribution : contributions)
	{
		// The slot is sure to be held: get_line has checked that the row has arrived, and it is
		// not released before its last user.
		summedRows.push_back(slots[rowSlots[contribution.pixel]].data());
	}
	size_t count = outputRow.size();
	// Three stages share the row, each starting where the one before stopped. Of 810 samples, the
	// wide one takes 768, the next 32 and the single-sample loop the last 10.
	size_t sample = wideRegisters ? SumRowsWide(contributions) : 0;
	for (; sample + STRIDE <= count; sample += STRIDE)
	{
		__m128 sums[REGISTERS];
		for (__m128 &sum : sums)
		{
			sum = _mm_setzero_ps();
		}
		for (size_t tap = 0; tap < contributions.size(); ++tap)
		{
			const Sample *scaled = summedRows[tap] + sample;
			__m128 weight = _mm_set1_ps(contributions[tap].weight);
#pragma GCC unroll 8
			for (size_t index = 0; index < REGISTERS; ++index)
			{
				sums[index] = _mm_add_ps(sums[index], _mm_mul_ps(_mm_loadu_ps(scaled + 4 * index), weight));
			}
		}
		for (size_t index = 0; index < REGISTERS; ++index)
		{
			_mm_storeu_ps(outputRow.data() + sample + 4 * index, sums[index]);
		}
	}
	for (; sample < count; ++sample)
	{
		Sample sum = 0.0f;
		for (size_t tap = 0; tap < contributions.size(); ++tap)
		{
			sum += summedRows[tap][sample] * contributions[tap].weight;
		}
		outputRow[sample] = sum;
	}
}

// The samples SumRows would take in registers of four, in registers of eight instead; returns how many it summed.
__attribute__((target("avx"))) size_t Resampler::SumRowsWide(const std::vector<Contrib> &contributions)
{
	constexpr size_t REGISTERS = 8;
	constexpr size_t STRIDE = 8 * REGISTERS;
	size_t count = outputRow.size();
	size_t sample = 0;
	// Takes whole strides of 64 samples only and never reads past the row; a row shorter than that
	// returns 0 and is left to SumRows.
	for (; sample + STRIDE <= count; sample += STRIDE)
	{
		__m256 sums[REGISTERS];
		for (__m256 &sum : sums)
		{
			sum = _mm256_setzero_ps();
		}
		for (size_t tap = 0; tap < contributions.size(); ++tap)
		{
			const Sample *scaled = summedRows[tap] + sample;
			__m256 weight = _mm256_set1_ps(contributions[tap].weight);
#pragma GCC unroll 8
			for (size_t index = 0; index < REGISTERS; ++index)
			{
				sums[index] = _mm256_add_ps(sums[index], _mm256_mul_ps(_mm256_loadu_ps(scaled + 8 * index), weight));
			}
		}
		for (size_t index = 0; index < REGISTERS; ++index)
		{
			_mm256_storeu_ps(outputRow.data() + sample + 8 * index, sums[index]);
		}
	}
	return sample;
}

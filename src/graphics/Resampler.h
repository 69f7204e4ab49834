// A separable image resampler for rows of float samples, fed and drained one row at a time. A row may hold
// several channels interleaved, each resampled as if on its own.
#pragma once

#include <memory>
#include <vector>

class Resampler
{
public:
	using Sample = float;

	enum Boundary_Op
	{
		BOUNDARY_WRAP = 0,
		BOUNDARY_REFLECT = 1,
		BOUNDARY_CLAMP = 2,
	};

	enum Status
	{
		STATUS_OKAY = 0,
		STATUS_OUT_OF_MEMORY = 1,
		STATUS_BAD_FILTER_NAME = 2,
		STATUS_SCAN_BUFFER_FULL = 3,
		STATUS_BAD_SIZE = 4,
	};

	struct Contrib
	{
		int pixel;
		Sample weight;
	};

	// For each destination coordinate of one axis, the source coordinates it is made of and their weights
	// (which sum to 1). Instances resampling the same geometry can share one list.
	struct Contrib_List
	{
		int sourceSize;
		std::vector<std::vector<Contrib>> destinations;
	};

	// Filter scale below 1 narrows the filter (a sharper result); the filter also widens by the reduction
	// factor when shrinking. Source offsets shift the sampling grid. When sampleLow < sampleHigh every result is
	// clamped to that range. Given contributor lists must have been made for the same sizes; without them the
	// instance computes its own. Rows hold 1 to MAX_CHANNELS channels, pixel by pixel; the channels of one
	// instance come out exactly as from one instance each, only faster.
	static constexpr int MAX_CHANNELS = 4;
	Resampler(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight,
		Boundary_Op boundary, Sample sampleLow, Sample sampleHigh, const char *filterName,
		std::shared_ptr<const Contrib_List> contributorsX, std::shared_ptr<const Contrib_List> contributorsY,
		Sample filterScaleX, Sample filterScaleY, Sample sourceOffsetX, Sample sourceOffsetY, int channels = 1);

	// Takes the next source row of sourceWidth pixels; false (and a status) when the instance is not usable,
	// all rows have been given already or memory ran out.
	bool put_line(const Sample *row);
	// The next destination row of destinationWidth pixels once every source row it needs has arrived, else
	// null. The row stays valid until the next call.
	const Sample *get_line();

	Status status() const
	{
		return currentStatus;
	}
	std::shared_ptr<const Contrib_List> get_clist_x() const
	{
		return contributorsX;
	}
	std::shared_ptr<const Contrib_List> get_clist_y() const
	{
		return contributorsY;
	}

private:
	int sourceWidth;
	int sourceHeight;
	int destinationWidth;
	int destinationHeight;
	int channels;
	Sample sampleLow;
	Sample sampleHigh;
	Status currentStatus = STATUS_OKAY;
	std::shared_ptr<const Contrib_List> contributorsX;
	std::shared_ptr<const Contrib_List> contributorsY;
	// Source rows, once resampled horizontally to destinationWidth samples, live in slots. A run of identical
	// source rows shares one slot, so that it is scaled once and the destination rows summing it read the same
	// samples again and again. A slot is free again once no source row still needed uses it.
	std::vector<std::vector<Sample>> slots;
	std::vector<int> slotUsers;
	std::vector<int> freeSlots;
	// The slot of each source row received so far; −1 once no destination row still to come needs it.
	std::vector<int> rowSlots;
	// Highest source row each destination row needs.
	std::vector<int> lastRowNeeded;
	// Last destination row each source row is needed by; −1 when none needs it.
	std::vector<int> lastUser;
	// The source row received last.
	std::vector<Sample> previousSource;
	// The source rows of the destination row being summed, in its list's order.
	std::vector<const Sample *> summedRows;
	int nextDestinationRow = 0;
	std::vector<Sample> outputRow;
	// The horizontal contributions of each block of BLOCK_COLUMNS neighbouring columns, tap by tap and column by
	// column within a tap, as far as the block's shortest list goes. The columns' sums are independent of one
	// another, so the processor works on a whole block at once; each column then adds the rest of its own list,
	// so its sum still adds in its list's order.
	static constexpr int BLOCK_COLUMNS = 8;
	struct ColumnBlock
	{
		int firstColumn;
		int sharedTaps;
		size_t firstEntry;
		// Every lane's shared taps are neighbouring source pixels, left to right.
		bool neighbouring;
	};
	std::vector<ColumnBlock> columnBlocks;
	std::vector<int> blockPixels;
	std::vector<Sample> blockWeights;
	// Where the processor has 256-bit registers, one register holds two lanes' four channels, or eight samples of
	// a destination row: the same single-precision products and sums in the same order, so the same results bit
	// for bit in half the instructions. Four-channel blocks then also keep each pair of lanes' weights of a tap
	// side by side, each repeated for the four channels.
	bool wideRegisters = false;
	std::vector<Sample> pairWeights;

	void MakeColumnBlocks();
	void MakeRowUsers();
	void ReleaseRow(int sourceRow);
	int TakeSlot();
	void SumRows(const std::vector<Contrib> &contributions);
	size_t SumRowsWide(const std::vector<Contrib> &contributions);
	void SumNeighbouringTapsWide(const Sample *row, const ColumnBlock &block, Sample (&sums)[BLOCK_COLUMNS][4]) const;
	int ScaleRepeatedOrNewRow(const Sample *row);
	void ScaleRow(const Sample *row, Sample *scaled) const;
	template<int CHANNELS>
	void SumSharedTaps(const Sample *row, const ColumnBlock &block, Sample (&sums)[BLOCK_COLUMNS][CHANNELS]) const;
	template<int CHANNELS>
	void ScaleRowOf(const Sample *row, Sample *scaled) const;
	template<int CHANNELS>
	void ScaleColumn(const Sample *row, int column, size_t firstTap, const Sample *sums, Sample *scaled) const;
	Sample Limit(Sample value) const;
};

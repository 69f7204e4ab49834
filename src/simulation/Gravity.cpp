// Newtonian gravity: the worker thread, the FFT convolution, the frame exchange and the wall mask.
#include "simulation/Gravity.h"

#include "simulation/CoordStack.h"
#include "simulation/WallType.h"

#include <fftw3.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <exception>
#include <iostream>
#include <vector>

namespace
{
// The convolution runs on a grid twice the field's size in each direction, so that the circular
// convolution of the transforms equals the plain one: the mass sits in the lower right quarter, the
// field is read from the upper left one, and every displacement between them lands inside the kernel.
constexpr int PADDED_WIDTH = 2 * XCELLS;
constexpr int PADDED_HEIGHT = 2 * YCELLS;
constexpr int PADDED_SIZE = PADDED_WIDTH * PADDED_HEIGHT;
constexpr int SPECTRUM_WIDTH = XCELLS + 1;
constexpr int SPECTRUM_SIZE = PADDED_HEIGHT * SPECTRUM_WIDTH;

// The gravitational constant 0.6673 of this model divided by the grid size, because the inverse
// transform does not normalise.
constexpr float KERNEL_SCALE = static_cast<float>(-0.6673 / PADDED_SIZE);
static_assert(KERNEL_SCALE == -1.1357911e-5f);

constexpr size_t MAP_BYTES = sizeof(float) * XCELLS * YCELLS;
constexpr size_t MASK_BYTES = sizeof(uint32_t) * XCELLS * YCELLS;

// The mask fill's stack has the shape, capacity and overflow exception of the flood fills' coordinate
// stack, but grows only as far as a fill needs.
constexpr size_t MASK_STACK_CAPACITY = CoordStack::CAPACITY;

// FFTW's planner and plan destruction are not thread-safe, and each solver plans on its own worker.
std::mutex& PlannerMutex()
{
	static std::mutex plannerMutex;
	return plannerMutex;
}

// The kernel for the displacement (dx, dy) = (j - XCELLS, i - YCELLS) from a mass to the cell it
// pulls: KERNEL_SCALE * (dx, dy) / d^3, and 0 for no displacement.
void FillKernels(float* kernelX, float* kernelY)
{
	for (int i = 0; i < PADDED_HEIGHT; i++)
	{
		for (int j = 0; j < PADDED_WIDTH; j++)
		{
			const int index = i * PADDED_WIDTH + j;
			const int dx = j - XCELLS;
			const int dy = i - YCELLS;
			if (dx == 0 && dy == 0)
			{
				kernelX[index] = 0.0f;
				kernelY[index] = 0.0f;
				continue;
			}
			const float distance = std::sqrt(static_cast<float>(double(dx) * dx + double(dy) * dy));
			const double inverseCube = 1.0 / (double(distance) * distance * distance);
			kernelX[index] = static_cast<float>(static_cast<float>(dx * KERNEL_SCALE) * inverseCube);
			kernelY[index] = static_cast<float>(static_cast<float>(dy * KERNEL_SCALE) * inverseCube);
		}
	}
}

using CellCoordinate = CoordStack::Coord;

// map AND mask, word by word: the bytes come out as AndBufferWithMask would leave them, without its
// division per byte, which would dominate the frame's exchange.
void AndMapWithMask(const Gravity::Map& map, const Gravity::MaskMap& mask)
{
	float* values = &map[0][0];
	const uint32_t* bits = &mask[0][0];
	for (int i = 0; i < XCELLS * YCELLS; i++)
	{
		values[i] = std::bit_cast<float>(std::bit_cast<uint32_t>(values[i]) & bits[i]);
	}
}
}

// The cells of one connected area free of gravity walls, while the mask is computed.
struct GravityRegion
{
	std::vector<CellCoordinate> cells;
	bool reachesBorder = false;
};

namespace
{
// One scanline fill of the mask computation. A cell is pushed only while it is unvisited, at most
// once from the span above it and once from the span below, so the stack stays far below its
// capacity; a popped cell that an earlier span has taken in the meantime is skipped.
class MaskFill
{
public:
	MaskFill(const uint8_t (*wallMap)[XCELLS], uint8_t (*visited)[XCELLS], GravityRegion& region)
		: wallMap(wallMap), visited(visited), region(region)
	{
	}

	// Whether the region reaches the border of the field.
	bool Run(int x, int y)
	{
		Push(x, y);
		while (!stack.empty())
		{
			const CellCoordinate cell = stack.back();
			stack.pop_back();
			if (!visited[cell.y][cell.x])
			{
				FillSpan(cell.x, cell.y);
			}
		}
		return reachesBorder;
	}

private:
	bool IsOpen(int x, int y) const
	{
		return !visited[y][x] && wallMap[y][x] != WL_GRVTY;
	}

	void Push(int x, int y)
	{
		if (stack.size() == MASK_STACK_CAPACITY)
		{
			throw CoordStackOverflowException();
		}
		stack.push_back({ uint16_t(x), uint16_t(y) });
	}

	void FillSpan(int x, int y)
	{
		int left = x;
		while (left > 0 && IsOpen(left - 1, y))
		{
			left--;
		}
		int right = x;
		while (right < XCELLS - 1 && IsOpen(right + 1, y))
		{
			right++;
		}
		if (left == 0 || right == XCELLS - 1 || y == 0 || y == YCELLS - 1)
		{
			reachesBorder = true;
		}
		for (int column = left; column <= right; column++)
		{
			visited[y][column] = 1;
			region.cells.push_back({ uint16_t(column), uint16_t(y) });
		}
		if (y >= 1)
		{
			PushOpenCells(left, right, y - 1);
		}
		if (y <= YCELLS - 2)
		{
			PushOpenCells(left, right, y + 1);
		}
	}

	void PushOpenCells(int left, int right, int y)
	{
		for (int column = left; column <= right; column++)
		{
			if (IsOpen(column, y))
			{
				Push(column, y);
			}
		}
	}

	const uint8_t (*wallMap)[XCELLS];
	uint8_t (*visited)[XCELLS];
	GravityRegion& region;
	std::vector<CellCoordinate> stack;
	bool reachesBorder = false;
};
}

Gravity::Gravity()
	: massMap(std::make_unique<float[][XCELLS]>(YCELLS)),
	  fieldStrength(std::make_unique<float[][XCELLS]>(YCELLS)),
	  fieldY(std::make_unique<float[][XCELLS]>(YCELLS)),
	  fieldX(std::make_unique<float[][XCELLS]>(YCELLS)),
	  mask(std::make_unique<uint32_t[][XCELLS]>(YCELLS)),
	  workerPreviousMass(std::make_unique<float[][XCELLS]>(YCELLS)),
	  workerMass(std::make_unique<float[][XCELLS]>(YCELLS)),
	  workerFieldX(std::make_unique<float[][XCELLS]>(YCELLS)),
	  workerFieldY(std::make_unique<float[][XCELLS]>(YCELLS)),
	  workerFieldStrength(std::make_unique<float[][XCELLS]>(YCELLS)),
	  workerMask(std::make_unique<uint32_t[][XCELLS]>(YCELLS))
{
	std::fill_n(&mask[0][0], XCELLS * YCELLS, UINT32_MAX);
}

Gravity::~Gravity()
{
	stop_grav_async();
	if (fftReady)
	{
		free_grav_plans();
	}
}

void Gravity::Clear()
{
	ZeroMainMaps();
	std::fill_n(&mask[0][0], XCELLS * YCELLS, UINT32_MAX);
	maskChanged = true;
	discardNextResult = true;
}

void Gravity::start_grav_async()
{
	if (enabled)
	{
		stop_grav_async();
	}
	stopRequested = 0;
	resultReady = 0;
	std::memcpy(workerMask.get(), mask.get(), MASK_BYTES);
	maskChanged = false;
	workerMaskChanged = 0;
	workerThread = std::thread(&Gravity::grav_worker_loop, this);
	enabled = true;
	ZeroMainMaps();
}

void Gravity::stop_grav_async()
{
	if (enabled)
	{
		{
			const std::lock_guard lock(mutex);
			stopRequested = 1;
		}
		condition.notify_one();
		workerThread.join();
		enabled = false;
	}
	ZeroMainMaps();
}

void Gravity::swap_grav_buffers()
{
	if (!enabled)
	{
		return;
	}
	std::unique_lock lock(mutex, std::try_to_lock);
	if (lock.owns_lock() && resultReady)
	{
		ExchangeWithWorker();
		lock.unlock();
		condition.notify_one();
	}
	// Without an exchange, the mass gathered in the last frame is dropped here.
	AndMapWithMask(fieldY, mask);
	AndMapWithMask(fieldX, mask);
	std::memset(massMap.get(), 0, MAP_BYTES);
}

// Holding mutex, with a finished computation waiting: takes its field unless a Clear came after the
// computation began, and hands over the mass of the frame and any new mask.
void Gravity::ExchangeWithWorker()
{
	if (resultChanged && !discardNextResult)
	{
		std::swap(fieldX, workerFieldX);
		std::swap(fieldY, workerFieldY);
		std::swap(fieldStrength, workerFieldStrength);
	}
	discardNextResult = false;
	resultReady = 0;
	std::swap(massMap, workerMass);
	if (maskChanged)
	{
		std::memcpy(workerMask.get(), mask.get(), MASK_BYTES);
		workerMaskChanged = 1;
		maskChanged = false;
	}
}

void Gravity::ZeroMainMaps()
{
	std::memset(fieldY.get(), 0, MAP_BYTES);
	std::memset(fieldX.get(), 0, MAP_BYTES);
	std::memset(fieldStrength.get(), 0, MAP_BYTES);
	std::memset(massMap.get(), 0, MAP_BYTES);
}

void Gravity::ZeroWorkerMaps()
{
	std::memset(workerPreviousMass.get(), 0, MAP_BYTES);
	std::memset(workerMass.get(), 0, MAP_BYTES);
	std::memset(workerFieldX.get(), 0, MAP_BYTES);
	std::memset(workerFieldY.get(), 0, MAP_BYTES);
	std::memset(workerFieldStrength.get(), 0, MAP_BYTES);
}

// The worker holds the mutex except while it waits, so the main thread's try-lock succeeds only
// between computations.
void Gravity::grav_worker_loop()
{
	ZeroWorkerMaps();
	ensure_grav_plans();
	std::unique_lock lock(mutex);
	for (;;)
	{
		compute_grav_field();
		resultReady = 1;
		if (stopRequested)
		{
			return;
		}
		condition.wait(lock, [this] { return stopRequested || !resultReady; });
		if (stopRequested)
		{
			return;
		}
	}
}

void Gravity::ensure_grav_plans()
{
	if (!fftReady)
	{
		prepare_grav_plans();
	}
}

void Gravity::prepare_grav_plans()
{
	const std::lock_guard planner(PlannerMutex());
	kernelX = fftwf_alloc_real(PADDED_SIZE);
	kernelY = fftwf_alloc_real(PADDED_SIZE);
	paddedMass = fftwf_alloc_real(PADDED_SIZE);
	paddedFieldX = fftwf_alloc_real(PADDED_SIZE);
	paddedFieldY = fftwf_alloc_real(PADDED_SIZE);
	kernelXSpectrum = fftwf_alloc_complex(SPECTRUM_SIZE);
	kernelYSpectrum = fftwf_alloc_complex(SPECTRUM_SIZE);
	massSpectrum = fftwf_alloc_complex(SPECTRUM_SIZE);
	fieldXSpectrum = fftwf_alloc_complex(SPECTRUM_SIZE);
	fieldYSpectrum = fftwf_alloc_complex(SPECTRUM_SIZE);

	// Measuring overwrites the buffers, so every plan is made before anything is filled in.
	fftwf_plan kernelXPlan = fftwf_plan_dft_r2c_2d(PADDED_HEIGHT, PADDED_WIDTH, kernelX, kernelXSpectrum, FFTW_MEASURE);
	fftwf_plan kernelYPlan = fftwf_plan_dft_r2c_2d(PADDED_HEIGHT, PADDED_WIDTH, kernelY, kernelYSpectrum, FFTW_MEASURE);
	forwardPlan = fftwf_plan_dft_r2c_2d(PADDED_HEIGHT, PADDED_WIDTH, paddedMass, massSpectrum, FFTW_MEASURE);
	inverseXPlan = fftwf_plan_dft_c2r_2d(PADDED_HEIGHT, PADDED_WIDTH, fieldXSpectrum, paddedFieldX, FFTW_MEASURE);
	inverseYPlan = fftwf_plan_dft_c2r_2d(PADDED_HEIGHT, PADDED_WIDTH, fieldYSpectrum, paddedFieldY, FFTW_MEASURE);

	FillKernels(kernelX, kernelY);

	fftwf_execute(kernelXPlan);
	fftwf_execute(kernelYPlan);
	fftwf_destroy_plan(kernelXPlan);
	fftwf_destroy_plan(kernelYPlan);
	fftwf_free(kernelX);
	fftwf_free(kernelY);
	kernelX = nullptr;
	kernelY = nullptr;
	std::fill_n(paddedMass, PADDED_SIZE, 0.0f);
	fftReady = true;
}

void Gravity::free_grav_plans()
{
	const std::lock_guard planner(PlannerMutex());
	fftwf_destroy_plan(forwardPlan);
	fftwf_destroy_plan(inverseXPlan);
	fftwf_destroy_plan(inverseYPlan);
	forwardPlan = inverseXPlan = inverseYPlan = nullptr;
	for (float* buffer : { kernelX, kernelY, paddedMass, paddedFieldX, paddedFieldY })
	{
		fftwf_free(buffer);
	}
	for (fftwf_complex* spectrum : { kernelXSpectrum, kernelYSpectrum, massSpectrum, fieldXSpectrum, fieldYSpectrum })
	{
		fftwf_free(spectrum);
	}
	kernelX = kernelY = paddedMass = paddedFieldX = paddedFieldY = nullptr;
	kernelXSpectrum = kernelYSpectrum = massSpectrum = fieldXSpectrum = fieldYSpectrum = nullptr;
	fftReady = false;
}

// fieldX(x, y) = -0.6673 * sum of m(x', y') * (x - x') / d^3 over the other cells, likewise fieldY:
// the field points toward the masses.
void Gravity::compute_grav_field()
{
	const bool massUnchanged = std::memcmp(workerMass.get(), workerPreviousMass.get(), MAP_BYTES) == 0;
	if (massUnchanged && !workerMaskChanged)
	{
		resultChanged = 0;
		std::swap(workerMass, workerPreviousMass);
		return;
	}
	resultChanged = 1;
	workerMaskChanged = 0;
	AndMapWithMask(workerMass, workerMask);
	for (int y = 0; y < YCELLS; y++)
	{
		std::copy_n(workerMass[y], XCELLS, paddedMass + (y + YCELLS) * PADDED_WIDTH + XCELLS);
	}
	fftwf_execute(forwardPlan);
	MultiplySpectra();
	fftwf_execute(inverseXPlan);
	fftwf_execute(inverseYPlan);
	CopyField();
	std::swap(workerMass, workerPreviousMass);
}

void Gravity::MultiplySpectra()
{
	for (int i = 0; i < SPECTRUM_SIZE; i++)
	{
		const float massReal = massSpectrum[i][0];
		const float massImaginary = massSpectrum[i][1];
		fieldXSpectrum[i][0] = massReal * kernelXSpectrum[i][0] - massImaginary * kernelXSpectrum[i][1];
		fieldXSpectrum[i][1] = massReal * kernelXSpectrum[i][1] + massImaginary * kernelXSpectrum[i][0];
		fieldYSpectrum[i][0] = massReal * kernelYSpectrum[i][0] - massImaginary * kernelYSpectrum[i][1];
		fieldYSpectrum[i][1] = massReal * kernelYSpectrum[i][1] + massImaginary * kernelYSpectrum[i][0];
	}
}

void Gravity::CopyField()
{
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			const float fx = paddedFieldX[y * PADDED_WIDTH + x];
			const float fy = paddedFieldY[y * PADDED_WIDTH + x];
			workerFieldX[y][x] = fx;
			workerFieldY[y][x] = fy;
			workerFieldStrength[y][x] = std::sqrt(static_cast<float>(double(fx) * fx + double(fy) * fy));
		}
	}
}

// Gravity acts in the areas free of gravity walls that reach the border of the field; areas that
// gravity walls enclose are shielded, and so are the walls themselves.
void Gravity::compute_grav_mask()
{
	assert(wallMap);
	auto visited = std::make_unique<uint8_t[][XCELLS]>(YCELLS);
	std::fill_n(&mask[0][0], XCELLS * YCELLS, 0u);
	GravityRegion region;
	for (int x = 0; x < XCELLS; x++)
	{
		for (int y = 0; y < YCELLS; y++)
		{
			if (wallMap[y][x] == WL_GRVTY || visited[y][x])
			{
				continue;
			}
			region.cells.clear();
			region.reachesBorder = grav_mask_fill(x, y, visited.get(), region);
			if (region.reachesBorder)
			{
				for (const CellCoordinate cell : region.cells)
				{
					mask[cell.y][cell.x] = UINT32_MAX;
				}
			}
		}
	}
	maskChanged = true;
}

bool Gravity::grav_mask_fill(int x, int y, uint8_t (*visited)[XCELLS], GravityRegion& region)
{
	try
	{
		return MaskFill(wallMap, visited, region).Run(x, y);
	}
	catch (const std::exception& error)
	{
		std::cerr << error.what() << '\n';
		return false;
	}
}

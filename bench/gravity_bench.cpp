// Benchmarks of Newtonian gravity: the worker's field computation, the frame exchange, and FFTW's own transforms.
#include "simulation/Gravity.h"
#include "simulation/WallType.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// Runs each computation only against a permit and times it, so that a benchmark can measure one
// computation at a time on the worker thread, where the solver plans and computes.
class TimedGravity : public Gravity
{
public:
	~TimedGravity() override
	{
		Allow(1 << 30);
		stop_grav_async();
	}

	void Allow(int computations)
	{
		const std::lock_guard lock(gateMutex);
		permits += computations;
		gate.notify_all();
	}

	// The duration of computation number index (from 0), once it has finished.
	double WaitForComputation(size_t index)
	{
		std::unique_lock lock(gateMutex);
		gate.wait(lock, [this, index] { return seconds.size() > index; });
		return seconds[index];
	}

protected:
	void compute_grav_field() override
	{
		{
			std::unique_lock lock(gateMutex);
			gate.wait(lock, [this] { return permits > 0; });
			permits--;
		}
		const Clock::time_point start = Clock::now();
		Gravity::compute_grav_field();
		const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
		const std::lock_guard lock(gateMutex);
		seconds.push_back(elapsed);
		gate.notify_all();
	}

private:
	std::mutex gateMutex;
	std::condition_variable gate;
	int permits = 0;
	std::vector<double> seconds;
};

bool Exchange(Gravity& gravity)
{
	const float* gathered = &gravity.massMap[0][0];
	gravity.swap_grav_buffers();
	return &gravity.massMap[0][0] != gathered;
}

// Field computation, timed on the worker. With a changing mass every computation runs the forward
// transform, the two products and the two inverse transforms; with an unchanged one, only the comparison.
void FieldComputation(benchmark::State& state, bool changeMass)
{
	TimedGravity gravity;
	gravity.Clear();
	gravity.start_grav_async();
	gravity.Allow(1);
	gravity.WaitForComputation(0);
	size_t computation = 1;
	for (auto _ : state)
	{
		const float mass = changeMass ? float(computation % 7 + 1) : 1.0f;
		do
		{
			gravity.massMap[40][50] = mass;
		} while (!Exchange(gravity));
		gravity.Allow(1);
		state.SetIterationTime(gravity.WaitForComputation(computation));
		computation++;
	}
}

void BM_FieldComputation(benchmark::State& state)
{
	FieldComputation(state, true);
}
BENCHMARK(BM_FieldComputation)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FieldComputationUnchangedMass(benchmark::State& state)
{
	FieldComputation(state, false);
}
BENCHMARK(BM_FieldComputationUnchangedMass)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The frame's exchange while the worker holds its lock: a failed try-lock, the mask and the cleared mass map.
void BM_FrameWhileWorkerBusy(benchmark::State& state)
{
	TimedGravity gravity;
	gravity.Clear();
	gravity.start_grav_async();
	for (auto _ : state)
	{
		gravity.massMap[40][50] = 1.0f;
		gravity.swap_grav_buffers();
	}
}
BENCHMARK(BM_FrameWhileWorkerBusy)->Unit(benchmark::kMicrosecond);

// The frame's exchange when a new field is ready: the pointer swaps and the wake-up of the worker on top.
void BM_FrameTakingANewField(benchmark::State& state)
{
	TimedGravity gravity;
	gravity.Clear();
	gravity.start_grav_async();
	gravity.Allow(1 << 30);
	int frame = 0;
	for (auto _ : state)
	{
		for (;;)
		{
			gravity.massMap[40][50] = float(frame++ % 2 + 1);
			const Clock::time_point start = Clock::now();
			const bool exchanged = Exchange(gravity);
			const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
			if (exchanged)
			{
				state.SetIterationTime(elapsed);
				break;
			}
		}
	}
}
BENCHMARK(BM_FrameTakingANewField)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The mask after a change of the gravity walls, on the main thread: an open field (one region) and a
// checkerboard of gravity walls (a region for every other cell).
void BM_GravityMask(benchmark::State& state)
{
	static uint8_t walls[YCELLS][XCELLS];
	const bool checkerboard = state.range(0);
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			walls[y][x] = checkerboard && (x + y) % 2 ? WL_GRVTY : 0;
		}
	}
	Gravity gravity;
	gravity.wallMap = walls;
	for (auto _ : state)
	{
		gravity.compute_grav_mask();
		benchmark::DoNotOptimize(gravity.mask[1][1]);
	}
}
BENCHMARK(BM_GravityMask)->ArgName("checkerboard")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// FFTW alone: one forward and one inverse real transform of the solver's grid, planned as the solver plans.
void BM_FftwForwardAndInverse(benchmark::State& state)
{
	constexpr int width = 2 * XCELLS;
	constexpr int height = 2 * YCELLS;
	float* real = fftwf_alloc_real(width * height);
	float* result = fftwf_alloc_real(width * height);
	fftwf_complex* spectrum = fftwf_alloc_complex(height * (XCELLS + 1));
	fftwf_plan forward = fftwf_plan_dft_r2c_2d(height, width, real, spectrum, FFTW_MEASURE);
	fftwf_plan inverse = fftwf_plan_dft_c2r_2d(height, width, spectrum, result, FFTW_MEASURE);
	for (int i = 0; i < width * height; i++)
	{
		real[i] = float(i % 17) * 0.25f;
	}
	for (auto _ : state)
	{
		fftwf_execute(forward);
		fftwf_execute(inverse);
		benchmark::DoNotOptimize(result[0]);
	}
	fftwf_destroy_plan(forward);
	fftwf_destroy_plan(inverse);
	fftwf_free(real);
	fftwf_free(result);
	fftwf_free(spectrum);
}
BENCHMARK(BM_FftwForwardAndInverse)->Unit(benchmark::kMicrosecond);
}

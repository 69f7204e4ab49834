// Newtonian gravity: the field of the cell masses, convolved by FFT on a worker thread of its own.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "simulation/SimulationConfig.h"

struct fftwf_plan_s;
struct GravityRegion;

// The main thread owns the public maps and meets the worker once a frame through a try-lock, so
// it never waits for a computation; start, stop and the destructor do wait for the current one.
class Gravity
{
public:
	// YCELLS rows of XCELLS cells, indexed [y][x].
	using Map = std::unique_ptr<float[][XCELLS]>;
	using MaskMap = std::unique_ptr<uint32_t[][XCELLS]>;

	Gravity();
	Gravity(const Gravity&) = delete;
	Gravity& operator=(const Gravity&) = delete;
	virtual ~Gravity();

	bool IsEnabled() const { return enabled; }

	// Zeroes the four main-thread maps and lifts every shield; the next exchange takes the mass but
	// drops the field of the computation then running.
	void Clear();
	void start_grav_async();
	void stop_grav_async();
	// The once-per-frame exchange; afterwards the four main-thread maps may be other buffers.
	void swap_grav_buffers();
	// Needs wallMap; a changed mask reaches the worker at the next exchange.
	void compute_grav_mask();

	// Main thread: mass gathered during the current frame; emptied by every exchange.
	Map massMap;
	// Main thread: length of the field vector.
	Map fieldStrength;
	// Main thread: vertical field, positive downwards.
	Map fieldY;
	// Main thread: horizontal field, positive to the right.
	Map fieldX;
	// Main thread: all ones where gravity acts, 0 in shielded cells; the renderer shows it.
	MaskMap mask;
	// The simulation's wall map, set by the simulation after construction.
	const uint8_t (*wallMap)[XCELLS] = nullptr;

protected:
	// Worker, holding mutex. Virtual only so that tests can hold the worker inside a computation; an
	// override must stop the worker in its own destructor.
	virtual void compute_grav_field();

private:
	void prepare_grav_plans();
	void ensure_grav_plans();
	void free_grav_plans();
	void grav_worker_loop();
	bool grav_mask_fill(int x, int y, uint8_t (*visited)[XCELLS], GravityRegion& region);
	void ExchangeWithWorker();
	void ZeroMainMaps();
	void ZeroWorkerMaps();
	void MultiplySpectra();
	void CopyField();

	bool enabled = false;
	Map workerPreviousMass;
	Map workerMass;
	Map workerFieldX;
	Map workerFieldY;
	Map workerFieldStrength;
	// The worker's copy of mask, so that compute_grav_mask and Clear never touch what it reads.
	MaskMap workerMask;
	int32_t resultChanged = 0;
	std::thread workerThread;
	// Guards the worker maps, workerMask, the pointer swaps, resultChanged, resultReady,
	// stopRequested and workerMaskChanged.
	std::mutex mutex;
	std::condition_variable condition;
	int32_t resultReady = 0;
	int32_t stopRequested = 0;
	// A new workerMask arrived: the next computation runs even on an unchanged mass.
	int32_t workerMaskChanged = 0;
	// Main thread only.
	bool discardNextResult = false;
	// Main thread only: mask differs from workerMask.
	bool maskChanged = false;

	// The FFT section, made on the worker thread. Real buffers hold 2 * YCELLS rows of 2 * XCELLS
	// floats; spectra hold 2 * YCELLS rows of XCELLS + 1 complex values.
	bool fftReady = false;
	float* kernelX = nullptr;
	float* kernelY = nullptr;
	float* paddedMass = nullptr;
	float* paddedFieldX = nullptr;
	float* paddedFieldY = nullptr;
	float (*kernelXSpectrum)[2] = nullptr;
	float (*kernelYSpectrum)[2] = nullptr;
	float (*massSpectrum)[2] = nullptr;
	float (*fieldXSpectrum)[2] = nullptr;
	float (*fieldYSpectrum)[2] = nullptr;
	fftwf_plan_s* forwardPlan = nullptr;
	fftwf_plan_s* inverseXPlan = nullptr;
	fftwf_plan_s* inverseYPlan = nullptr;
};

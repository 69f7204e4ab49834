// Telling the frames a core ran at full speed from those a neighbour slowed.
//
// On a shared machine another program on the same physical core can halve this core's throughput for a while.
// A run of independent register additions, timed before and after each frame, shows whether the core ran at full
// speed around it: frames whose two probes are as fast as the run's fastest probe (within 5 %) are the quiet
// frames, and their median is the code's own time, free of the neighbours. Each probe lasts about as long as a
// filled frame (about eight million cycles at four additions per cycle), so that a neighbour that comes and goes is
// likely to be caught by one of them.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <utility>
#include <vector>

namespace throughput
{
constexpr double QUIET_PROBE_MARGIN = 1.05;
constexpr long PROBE_ROUNDS = 2000000;

inline double ProbeSeconds()
{
	auto start = std::chrono::steady_clock::now();
	long rounds = PROBE_ROUNDS;
	asm volatile("1:\n"
				 "add $1, %%r8\n add $1, %%r9\n add $1, %%r10\n add $1, %%r11\n"
				 "add $1, %%r8\n add $1, %%r9\n add $1, %%r10\n add $1, %%r11\n"
				 "add $1, %%r8\n add $1, %%r9\n add $1, %%r10\n add $1, %%r11\n"
				 "add $1, %%r8\n add $1, %%r9\n add $1, %%r10\n add $1, %%r11\n"
				 "dec %0\n jnz 1b\n"
		: "+r"(rounds)
		:
		: "r8", "r9", "r10", "r11", "cc");
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct ProbedFrame
{
	double seconds;
	double probeBefore;
	double probeAfter;
};

// When the whole run was slowed the fastest probe is slow too, so it is worth reporting beside the quiet median.
inline double FastestProbe(const std::vector<ProbedFrame>& frames)
{
	double fastestProbe = 1e9;
	for (const ProbedFrame& frame : frames)
	{
		fastestProbe = std::min({fastestProbe, frame.probeBefore, frame.probeAfter});
	}
	return fastestProbe;
}

// The median of the quiet frames, and how many there were; 0 and 0 when there were none.
inline std::pair<double, size_t> QuietMedian(const std::vector<ProbedFrame>& frames)
{
	double limit = FastestProbe(frames) * QUIET_PROBE_MARGIN;
	std::vector<double> quiet;
	for (const ProbedFrame& frame : frames)
	{
		if (frame.probeBefore <= limit && frame.probeAfter <= limit)
		{
			quiet.push_back(frame.seconds);
		}
	}
	if (quiet.empty())
	{
		return {0.0, 0};
	}
	std::sort(quiet.begin(), quiet.end());
	return {quiet[quiet.size() / 2], quiet.size()};
}
}

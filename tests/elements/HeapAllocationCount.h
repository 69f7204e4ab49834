// The number of heap allocations made through operator new in this test program, and a counter of those made
// while it is alive.
#pragma once

#include <cstddef>
#include <cstdint>

namespace test
{
size_t HeapAllocationCount();

class HeapAllocationCounter
{
public:
	HeapAllocationCounter() : start(HeapAllocationCount())
	{
	}
	HeapAllocationCounter(const HeapAllocationCounter&) = delete;
	HeapAllocationCounter& operator=(const HeapAllocationCounter&) = delete;

	// Allocations since construction.
	int64_t Count() const
	{
		return int64_t(HeapAllocationCount() - start);
	}

private:
	size_t start;
};
}

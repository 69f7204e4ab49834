// Counts the heap allocations made while a counter is alive, through the test program's own operator new.
#pragma once

#include <cstdint>

namespace test
{
class HeapAllocationCounter
{
public:
	HeapAllocationCounter();
	~HeapAllocationCounter();
	HeapAllocationCounter(const HeapAllocationCounter&) = delete;
	HeapAllocationCounter& operator=(const HeapAllocationCounter&) = delete;

	// Allocations since construction.
	int64_t Count() const;

private:
	int64_t start;
};
}

// Replaces the program's global operator new and delete with ones that count allocations, so that tests can tell
// that a stretch of code allocated nothing.
#include "HeapAllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<size_t> allocations{0};

void* Allocate(std::size_t size)
{
	allocations.fetch_add(1, std::memory_order_relaxed);
	if (void* block = std::malloc(size ? size : 1))
	{
		return block;
	}
	throw std::bad_alloc();
}
}

size_t test::HeapAllocationCount()
{
	return allocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size)
{
	return Allocate(size);
}

void* operator new[](std::size_t size)
{
	return Allocate(size);
}

void operator delete(void* block) noexcept
{
	std::free(block);
}

void operator delete[](void* block) noexcept
{
	std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
	std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
	std::free(block);
}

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

// The library's sorts ask for temporary buffers without exceptions; those blocks come back through the delete
// above, so they must come from the same heap.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
	allocations.fetch_add(1, std::memory_order_relaxed);
	return std::malloc(size ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
	return operator new(size, std::nothrow);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
	std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
	std::free(block);
}

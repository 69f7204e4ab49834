// Replaces the global allocation functions of the element tests with counting ones over malloc and free.
#include "HeapAllocations.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Routes the global new and delete operators to malloc, posix_memalign and free, counting each
// request in one atomic total that tests read through HeapAllocations. Two base functions count
// and return null on failure; the nothrow operators use them directly, and the throwing operators
// go through wrappers that turn null into bad_alloc. Tests compare two readings, as the total is
// never reset.
std::atomic<uint64_t> allocations{ 0 };

void* Allocate(std::size_t size)
{
	// Counted before the attempt, so a failed request is included too. Relaxed order suffices
	// because only the number matters.
	allocations.fetch_add(1, std::memory_order_relaxed);
	// Asking for at least one byte keeps null reserved for failure, since malloc(0) may return
	// null.
	return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
	allocations.fetch_add(1, std::memory_order_relaxed);
	void* memory = nullptr;
	// posix_memalign refuses alignments smaller than a pointer, so with 8-byte pointers a request
	// for 4 is raised to 8. The size needs no rounding.
	std::size_t wanted = std::max(std::size_t(alignment), sizeof(void*));
	// Failure is reported through the return code, so the pointer is used only when that is 0.
	return posix_memalign(&memory, wanted, size ? size : 1) == 0 ? memory : nullptr;
}

// Counting happens in Allocate, so a call through this wrapper is counted once.
void* AllocateOrThrow(std::size_t size)
{
	if (void* memory = Allocate(size))
	{
		return memory;
	}
	throw std::bad_alloc();
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment)
{
	if (void* memory = AllocateAligned(size, alignment))
	{
		return memory;
	}
	throw std::bad_alloc();
}
}

uint64_t test::HeapAllocations()
{
	return allocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size)
{
	return AllocateOrThrow(size);
}

void* operator new[](std::size_t size)
{
	return AllocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
	return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
	return Allocate(size);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
	return AllocateAlignedOrThrow(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
	return AllocateAlignedOrThrow(size, alignment);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
	return AllocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
	return AllocateAligned(size, alignment);
}

void operator delete(void* memory) noexcept
{
	std::free(memory);
}

void operator delete[](void* memory) noexcept
{
	std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
	std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
	std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
	std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
	std::free(memory);
}

void operator delete(void* memory, std::align_val_t) noexcept
{
	// Memory from posix_memalign goes back through free, so the aligned forms need no separate
	// path.
	std::free(memory);
}

void operator delete[](void* memory, std::align_val_t) noexcept
{
	std::free(memory);
}

void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
	std::free(memory);
}

void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
	std::free(memory);
}

void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
	std::free(memory);
}

void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
	std::free(memory);
}

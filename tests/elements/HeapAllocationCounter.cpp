// The replaced global allocation functions of the element tests, which count every allocation so that the
// chain tests can tell whether a frame allocated. They allocate through malloc, as the standard ones do.
#include "HeapAllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Replaces the global new and delete operators so that every call to one of the new forms here
// raises one shared counter before memory is requested. A HeapAllocationCounter remembers the
// total at its construction and reports the growth since then. The counter is program-wide, so
// allocations by other threads are included.
std::atomic<int64_t> allocations{0};

void* Allocate(std::size_t size)
{
	// Relaxed order is enough, as the number guards no other data.
	allocations.fetch_add(1, std::memory_order_relaxed);
	// A zero size becomes 1 because malloc(0) may return null, which would look like a failure
	// here.
	if (void* block = std::malloc(size ? size : 1))
	{
		return block;
	}
	throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
	allocations.fetch_add(1, std::memory_order_relaxed);
	std::size_t align = static_cast<std::size_t>(alignment);
	// aligned_alloc expects a multiple of the alignment, so 20 bytes at alignment 16 become 32. A
	// size of 0 stays 0 and is replaced by one full alignment unit below.
	std::size_t rounded = (size + align - 1) / align * align;
	if (void* block = std::aligned_alloc(align, rounded ? rounded : align))
	{
		return block;
	}
	throw std::bad_alloc();
}
}

void* operator new(std::size_t size)
{
	return Allocate(size);
}

void* operator new[](std::size_t size)
{
	return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
	// The exception must be turned into null here, since leaving a noexcept function would end the
	// program.
	try
	{
		return Allocate(size);
	}
	catch (const std::bad_alloc&)
	{
		return nullptr;
	}
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
	try
	{
		return Allocate(size);
	}
	catch (const std::bad_alloc&)
	{
		return nullptr;
	}
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
	return AllocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
	return AllocateAligned(size, alignment);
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

void operator delete(void* block, std::align_val_t) noexcept
{
	// Blocks from aligned_alloc are released with plain free.
	std::free(block);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
	std::free(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
	std::free(block);
}

void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
	std::free(block);
}

namespace test
{
HeapAllocationCounter::HeapAllocationCounter() : start(allocations.load(std::memory_order_relaxed))
{
}

HeapAllocationCounter::~HeapAllocationCounter() = default;

int64_t HeapAllocationCounter::Count() const
{
	return allocations.load(std::memory_order_relaxed) - start;
}
}

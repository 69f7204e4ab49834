#include "common/LargePageArray.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace
{
constexpr size_t LARGE_PAGE = size_t(2) << 20;
}

void *LargePages::Allocate(size_t bytes)
{
	if (bytes > SIZE_MAX - LARGE_PAGE)
	{
		throw std::bad_alloc();
	}
	// aligned_alloc wants a whole number of alignments, and at least one for an empty array.
	size_t rounded = std::max(LARGE_PAGE, (bytes + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE);
	void *storage = std::aligned_alloc(LARGE_PAGE, rounded);
	if (!storage)
	{
		throw std::bad_alloc();
	}
#if defined(__linux__)
	// The advice must come before the first write: pages already touched stay small. A system without
	// large pages refuses it, and the storage simply stays on small ones.
	madvise(storage, rounded, MADV_HUGEPAGE);
#endif
	std::memset(storage, 0, bytes);
	return storage;
}

void LargePages::Release(void *storage) noexcept
{
	std::free(storage);
}

// Arrays of several megabytes that are walked every frame (the particle array, the pixel maps), placed on the
// system's 2 MB pages where it offers them. On 4 KB pages a full particle array spans over 3,000 pages, more
// than the processor's address cache holds, so every frame pays page-table walks that large pages spare.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

namespace LargePages
{
// Zero-filled storage of at least bytes, aligned to a large page and marked for large pages; never null
// (throws std::bad_alloc). Free it with Release.
void *Allocate(size_t bytes);
void Release(void *storage) noexcept;
}

struct LargePageDeleter
{
	void operator()(void *storage) const noexcept { LargePages::Release(storage); }
};

// Holds T[] or T[][N] like std::unique_ptr does, for element types that need no construction or destruction.
template <class Array>
using LargePageArray = std::unique_ptr<Array, LargePageDeleter>;

template <class Array>
LargePageArray<Array> MakeLargePageArray(size_t count)
{
	using Item = std::remove_extent_t<Array>;
	static_assert(std::is_unbounded_array_v<Array>);
	static_assert(std::is_trivially_default_constructible_v<Item> && std::is_trivially_destructible_v<Item>,
		"the storage comes zero-filled and is freed without destructors");
	if (count > SIZE_MAX / sizeof(Item))
	{
		throw std::bad_alloc();
	}
	void *storage = LargePages::Allocate(count * sizeof(Item));
	return LargePageArray<Array>(std::launder(static_cast<Item *>(storage)));
}

// Counts the allocations made through operator new in the element tests, to show that a frame allocates nothing.
#pragma once

#include <cstdint>

namespace test
{
// Every allocation through any form of operator new since the program started.
uint64_t HeapAllocations();
}

// The number of heap allocations made through operator new in this test program so far.
#pragma once

#include <cstddef>

namespace test
{
size_t HeapAllocationCount();
}

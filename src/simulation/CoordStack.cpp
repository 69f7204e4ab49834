// The per-thread coordinate stack of the scan-line fills.
#include "simulation/CoordStack.h"

#include <iostream>

// Keeps a fill's pending coordinates in one fixed buffer per thread, so a fill started inside
// another on that thread would clear the outer one's entries.
const char* CoordStackOverflowException::what() const noexcept
{
	return "Maximum number of entries in the coordinate stack was exceeded";
}

void ReportCoordStackOverflow(const CoordStackOverflowException& overflow)
{
	std::cerr << overflow.what() << std::endl;
}

CoordStack::CoordStack() : entries(std::make_unique<Coord[]>(CAPACITY))
{
}

CoordStack& CoordStack::Instance()
{
	thread_local CoordStack stack;
	return stack;
}

void CoordStack::push(int x, int y)
{
	if (size >= CAPACITY)
	{
		throw CoordStackOverflowException();
	}
	// The casts keep only coordinates from 0 to 65535 intact.
	entries[size++] = Coord{uint16_t(x), uint16_t(y)};
}

CoordStack::Coord CoordStack::pop()
{
	return entries[--size];
}

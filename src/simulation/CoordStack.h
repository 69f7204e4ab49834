// The coordinate stack shared by the scan-line fills of one thread, and its overflow exception.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>

#include "simulation/SimulationConfig.h"

class CoordStackOverflowException : public std::exception
{
public:
	const char* what() const noexcept override;
};

class CoordStack
{
public:
	static constexpr int CAPACITY = XRES * YRES;

	struct Coord
	{
		uint16_t x;
		uint16_t y;
	};

	CoordStack();

	// The calling thread's stack, made on its first use and freed when the thread ends.
	static CoordStack& Instance();

	// Throws CoordStackOverflowException when CAPACITY entries are held.
	void push(int x, int y);
	// The newest entry; the stack must not be empty.
	Coord pop();
	int getSize() const
	{
		return size;
	}
	void clear()
	{
		size = 0;
	}

private:
	std::unique_ptr<Coord[]> entries;
	int size = 0;
};

// Says on stderr that a fill ran out of stack.
void ReportCoordStackOverflow(const CoordStackOverflowException& overflow);

// Seeds the calling thread's stack with (x, y) and hands each entry it pops to visit(stack, entry), which pushes
// the entries still to visit, until the stack is empty. False when the stack overflowed, which is reported.
template <typename Visit>
bool RunStackFill(int x, int y, Visit visit)
{
	CoordStack& stack = CoordStack::Instance();
	stack.clear();
	try
	{
		stack.push(x, y);
		while (stack.getSize() > 0)
		{
			visit(stack, stack.pop());
		}
	}
	catch (const CoordStackOverflowException& overflow)
	{
		ReportCoordStackOverflow(overflow);
		return false;
	}
	return true;
}

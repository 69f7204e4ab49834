// The sign record's constructor.
#include "simulation/Sign.h"

#include <utility>

Sign::Sign(String text, int x, int y, Justification justification)
	: x(x), y(y), justification(justification), text(std::move(text))
{
}

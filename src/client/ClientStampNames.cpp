// Stamp names from the clock and the per-second counter.
#include "client/ClientStampNames.h"

namespace
{
constexpr int32_t stampsPerSecond = 256;
}

ByteString NextStampName(int32_t now, int32_t &lastStampTime, int32_t &lastStampCounter)
{
	if (now > lastStampTime)
	{
		lastStampTime = now;
		lastStampCounter = 0;
	}
	else if (++lastStampCounter >= stampsPerSecond)
	{
		// After second 100 with counter 255, another stamp at 100 becomes second 101, counter 0.
		// The counter thus never exceeds 255, "ff", and fits its two digits.
		lastStampTime++;
		lastStampCounter = 0;
	}
	ByteStringBuilder name;
	name << Format::Hex() << Format::Width(static_cast<uint32_t>(lastStampTime), 8)
		 << Format::Width(static_cast<uint32_t>(lastStampCounter), 2);
	return name.Build();
}

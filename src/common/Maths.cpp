// Masking of byte buffers (the gravity grids use it).
#include "common/Maths.h"

void AndBufferWithMask(uint8_t *buffer, const uint8_t *mask, uint32_t length, uint32_t maskLength)
{
	if (maskLength == 0)
	{
		return;
	}
	for (uint32_t i = 0; i < length; i++)
	{
		buffer[i] &= mask[i % maskLength];
	}
}

// libFuzzer target for the QZi image reader and the round trip through the writer of the images it reads.
#include "fuzz/QZiFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	FuzzTargets::QZiInput(data, size);
	return 0;
}

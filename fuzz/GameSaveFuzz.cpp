// libFuzzer target for the save readers of both formats, through the constructor that parses bytes at once.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	FuzzTargets::GameSaveInput(data, size);
	return 0;
}

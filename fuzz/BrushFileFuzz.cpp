// libFuzzer target for loading brush files and for the bitmap brushes made from them at several radii.
#include "fuzz/BrushFileFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	FuzzTargets::BrushFileInput(data, size);
	return 0;
}

// libFuzzer target for the BSON module: walking documents of any bytes, and building and re-reading copies.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	FuzzTargets::BsonInput(data, size);
	return 0;
}

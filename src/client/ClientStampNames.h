// Stamp names: 8 lower-case hexadecimal digits of the second the stamp was made, then 2 of a counter of the
// stamps made within that second.
#pragma once

#include <cstdint>

#include "common/String.h"

// The name of a stamp made at the second now, after the stamp of lastStampTime and lastStampCounter (both
// updated). Past 256 stamps in one second, and while the clock is behind a second already used, the names go
// on in the following seconds: they stay 10 characters and never repeat within a run.
ByteString NextStampName(int32_t now, int32_t &lastStampTime, int32_t &lastStampCounter);

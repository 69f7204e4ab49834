// GlobalRandom: the second process-wide generator, for the particle renderer, the air model's
// blocking pass, the MIX tool and the save preview.
#pragma once

#include "common/RandomGenerator.h"

// Seeded from the clock like RandomGenerator::Instance but drawn independently of it. One per thread,
// so a thumbnail drawn on a task thread does not race the main thread's renderer.
inline thread_local RandomGenerator GlobalRandom;

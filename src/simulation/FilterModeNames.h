// FilterModeNames: the shown names of the FILT filter modes, indexed by the mode a FILT particle keeps in "tmp".
#pragma once

#include "common/String.h"

#include <array>

constexpr int FILTER_MODE_COUNT = 12;

// The FILT wavelength transform implements the modes in this order.
extern const std::array<String, FILTER_MODE_COUNT> FilterModeNames;

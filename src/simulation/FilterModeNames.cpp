// The filter-mode name table, built before main and only read afterwards.
#include "simulation/FilterModeNames.h"

const std::array<String, FILTER_MODE_COUNT> FilterModeNames = {
	"set colour",
	"AND",
	"OR",
	"subtract colour",
	"red shift",
	"blue shift",
	"no effect",
	"XOR",
	"NOT",
	"old QRTZ scattering",
	"variable red shift",
	"variable blue shift",
};

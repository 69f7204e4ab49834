// UpdateInfo: the newer build that the service offers, as the start-up check found it.
#pragma once

#include <cstdint>

#include "common/String.h"

struct UpdateInfo
{
	enum Kind
	{
		KindStable,
		KindBeta,
		KindSnapshot
	};

	// Path of the update file on the alternative server.
	ByteString File;
	String Changelog;
	// Major, Minor and Build describe a stable or beta offer and are 0 for a snapshot; Snapshot the reverse.
	int32_t Major = 0;
	int32_t Minor = 0;
	int32_t Build = 0;
	int32_t Snapshot = 0;
	Kind Type = KindStable;
};

// FormatDate and FormatShortDate: Unix times as text in the local time zone.
#pragma once

#include "common/String.h"

#include <ctime>

// The time in the local time zone through strftime; at most 127 bytes, empty when the result does not fit.
ByteString FormatDate(std::time_t time, const ByteString &format);

// "%H:%M:%S" on the current day, "%d %B" within the current year, "%d %b %Y" otherwise. Days and years
// are compared in UTC while the text shows local time.
ByteString FormatShortDate(std::time_t time);

// BuildIdentity: the numbers and words that name this build of the program, as the service sees them.
#pragma once

#include <cstdint>

namespace BuildIdentity
{
inline constexpr int32_t MajorVersion = 95;
inline constexpr int32_t MinorVersion = 0;
inline constexpr int32_t BuildNumber = 345;
inline constexpr int32_t SnapshotNumber = 9;
inline constexpr int32_t ModNumber = 3;
inline constexpr const char *Platform = "LIN32";
inline constexpr const char *ProcessorFeature = "SSE2";
// "R" for a release build.
inline constexpr const char *ReleaseKind = "R";
}

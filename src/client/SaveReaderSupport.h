// What the current-format and the legacy save readers share: wall renumbering, sign texts, the legacy
// Game-of-Life numbers, byte access and the bounds of what a save of a given area can hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/GameSave.h"
#include "common/String.h"
#include "simulation/Particle.h"

namespace SaveReading
{
constexpr unsigned char WL_FAN = 5;

// Wall numbers of old programs (122 to 145) in today's numbering; 0 to 18 stay, anything else becomes 0.
unsigned char TranslateOldWall(unsigned char stored);

// A stored sign text as it is loaded: UTF-8 decoded with bad bytes kept, printable ASCII only, colour codes
// removed, line ends turned into spaces, cut to its first 45 characters.
String CleanSignText(const ByteString &stored);
// Old programs wrote the bare placeholders "{t}" and "{p}" where their labels are now part of the text.
String AddPlaceholderLabel(const String &text);

// The current Life type (0 to 23) of an element number that a Game-of-Life type had in old programs, or -1.
int LegacyLifeType(int type);

// Conversions of particles written by old programs that both readers apply; the callers test the versions.
// CONV and CRAY kept a second element number in a field of its own; today it sits above the ctype's low byte.
constexpr int SECOND_ELEMENT_SHIFT = 8;

void ShiftIntoCtype(Particle &particle, int32_t value, int shift);
// DUST that burned was a spark: EMBR with its old colour (tmp2 red, tmp green) in ctype.
void SparkFromDust(Particle &particle);
// A bursting firework becomes a spark of the firework colour its tmp chose.
void SparkFromFirework(Particle &particle);
// A BOMB fragment becomes a plain spark.
void SparkFromBomb(Particle &particle);
// Pipes kept their colour in ctype; today it sits in bits 18 and up of tmp, and ctype holds the stored element.
void RenumberPipe(Particle &particle);
// Filter modes above 3 did not exist yet; ctype was not its wavelength.
void ResetOldFilter(Particle &particle);
// QRTZ and PQRT kept their growth in tmp and their element in ctype.
void MoveQuartzFields(Particle &particle);
void MoveConveyorElement(Particle &particle);

uint32_t ReadLittle16(const unsigned char *bytes);
uint32_t ReadBig16(const unsigned char *bytes);
uint32_t ReadBig24(const unsigned char *bytes);
}

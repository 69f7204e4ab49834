// Helpers shared by the save readers.
#include "client/SaveReaderSupport.h"

#include <algorithm>
#include <array>

#include "simulation/elements/FireworkColours.h"
#include "common/CleanText.h"
#include "simulation/ElementNumbers.h"
#include "simulation/LifeRules.h"

namespace SaveReading
{
namespace
{
// Turns wall numbers, sign texts, Life element numbers and particle fields of old programs into
// current ones, and assembles integers from bytes. The particle helpers rewrite the particle in
// place and test no version, so the caller decides when each applies. Several overwrite fields
// they have just read, so the order of their statements matters and a particle must not pass
// through the same helper twice.
constexpr size_t maxSignTextLength = 45;

struct WallRenumbering
{
	unsigned char stored;
	unsigned char current;
};

constexpr std::array<WallRenumbering, 17> oldWalls = { {
	{ 122, 1 }, { 123, 2 }, { 124, 3 }, { 125, 4 }, { 127, 5 }, { 255, 5 }, { 128, 6 }, { 129, 7 }, { 130, 0 },
	{ 131, 8 }, { 132, 9 }, { 133, 10 }, { 134, 11 }, { 135, 12 }, { 140, 13 }, { 142, 14 }, { 145, 15 },
} };

constexpr unsigned char highestWall = 18;
}

unsigned char TranslateOldWall(unsigned char stored)
{
	for (const auto &wall : oldWalls)
	{
		if (wall.stored == stored)
		{
			return wall.current;
		}
	}
	// An unlisted 2 stays 2, while an unlisted 19 or 126 becomes 0.
	return stored > highestWall ? 0 : stored;
}

String CleanSignText(const ByteString &stored)
{
	String text = CleanText(stored.DecodeUtf8(true), true, true, true, false);
	// Cut last, so the limit counts cleaned characters.
	return text.substr(0, maxSignTextLength);
}

String AddPlaceholderLabel(const String &text)
{
	if (text == "{t}")
	{
		return "Temp: {t}";
	}
	if (text == "{p}")
	{
		return "Pressure: {p}";
	}
	return text;
}

int LegacyLifeType(int type)
{
	// Built on the first call only; a number's index in the table is its Life type.
	static const std::vector<int32_t> legacyLifeIds = BuildLegacyLifeIdTable();
	auto found = std::find(legacyLifeIds.begin(), legacyLifeIds.end(), type);
	return found == legacyLifeIds.end() ? -1 : int(found - legacyLifeIds.begin());
}

void ShiftIntoCtype(Particle &particle, int32_t value, int shift)
{
	// The value is OR-ed in, so bits already in ctype stay.
	particle.ctype = int32_t(uint32_t(particle.ctype) | uint32_t(value) << shift);
}

void SparkFromDust(Particle &particle)
{
	constexpr int redShift = 16;
	constexpr int greenShift = 8;
	particle.type = PT_EMBR;
	ShiftIntoCtype(particle, particle.tmp2, redShift);
	// Must read tmp before it is overwritten below.
	ShiftIntoCtype(particle, particle.tmp, greenShift);
	particle.tmp = 1;
}

void SparkFromFirework(Particle &particle)
{
	constexpr int firstColourStage = 4;
	particle.type = PT_EMBR;
	particle.ctype = int32_t(FireworkColour(particle.tmp - firstColourStage));
	particle.tmp = 1;
}

void SparkFromBomb(Particle &particle)
{
	particle.type = PT_EMBR;
	particle.ctype = 0;
	// Other values, such as 2, are kept.
	if (particle.tmp == 1)
	{
		particle.tmp = 0;
	}
}

void RenumberPipe(Particle &particle)
{
	constexpr uint32_t initialising = 0x20000;
	constexpr int colourShift = 18;
	constexpr uint32_t elementMask = 0xFF;
	uint32_t tmp = uint32_t(particle.tmp);
	if (particle.ctype == 1)
	{
		tmp |= initialising;
	}
	// A ctype of 3 adds 2 << 18, which is 0x80000; a ctype of 1 adds no colour bits.
	tmp |= (uint32_t(particle.ctype) - 1) << colourShift;
	particle.tmp = int32_t(tmp);
	particle.ctype = int32_t(tmp & elementMask);
}

void ResetOldFilter(Particle &particle)
{
	constexpr uint32_t lastOldMode = 3;
	constexpr int replacementMode = 6;
	// Compared as unsigned, so a negative tmp is replaced too.
	if (uint32_t(particle.tmp) > lastOldMode)
	{
		particle.tmp = replacementMode;
	}
	particle.ctype = 0;
}

void MoveQuartzFields(Particle &particle)
{
	// Each field is read before it is overwritten: tmp 7 and ctype 2 become tmp2 7, tmp 2 and
	// ctype 0.
	particle.tmp2 = particle.tmp;
	particle.tmp = particle.ctype;
	particle.ctype = 0;
}

void MoveConveyorElement(Particle &particle)
{
	ShiftIntoCtype(particle, particle.tmp, SECOND_ELEMENT_SHIFT);
	particle.tmp = 0;
}

uint32_t ReadLittle16(const unsigned char *bytes)
{
	return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8;
}

uint32_t ReadBig16(const unsigned char *bytes)
{
	return uint32_t(bytes[0]) << 8 | uint32_t(bytes[1]);
}

uint32_t ReadBig24(const unsigned char *bytes)
{
	return uint32_t(bytes[0]) << 16 | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]);
}
}

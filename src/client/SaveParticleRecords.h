// The particle records of the current save format: decoding one record from the "parts" data, and the corrections
// that bring particles written by older versions up to today's meaning of their fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "simulation/Particle.h"

namespace SaveReading
{
// Reads the record bytes of "parts" in order; a byte beyond its end raises ParseException code 1, "Ran past
// particle data buffer while loading " followed by the field being read.
class RecordReader
{
public:
	RecordReader(const unsigned char *data, size_t length) : data(data), length(length)
	{
	}

	// At least the four bytes every record has remain.
	bool HasRecord() const;
	uint32_t Byte(const char *field);
	uint32_t Little16(const char *field);

	size_t Position() const
	{
		return position;
	}

private:
	const unsigned char *data;
	size_t length;
	size_t position = 0;
};

// The next record, with every field it does not carry zero (x and y are the caller's). Throws ParseException.
Particle DecodeRecord(RecordReader &reader);

// Applies the changes that particles saved by version V need today (V is the header's version byte).
void CorrectForVersion(Particle &particle, int version);
}

// Decoding the particle records of the current save format and correcting particles of older versions.
//
// Sections: [record layout] [decoding] [version corrections]
#include "client/SaveParticleRecords.h"

#include "client/GameSave.h"
#include "client/SaveReaderSupport.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationConfig.h"

namespace SaveReading
{
namespace
{
// [record layout] -----------------------------------------------------------------------------------------------

// Field descriptor bits: which fields follow the type and descriptor, and in how many bytes.
constexpr uint32_t TEMPERATURE_TWO_BYTES = 0x0001;
constexpr uint32_t HAS_LIFE = 0x0002;
// Looked at only when HAS_LIFE is set.
constexpr uint32_t LIFE_TWO_BYTES = 0x0004;
constexpr uint32_t HAS_TMP = 0x0008;
constexpr uint32_t TMP_TWO_BYTES = 0x0010;
constexpr uint32_t HAS_CTYPE = 0x0020;
constexpr uint32_t HAS_DECORATION = 0x0040;
constexpr uint32_t HAS_VX = 0x0080;
constexpr uint32_t HAS_VY = 0x0100;
constexpr uint32_t CTYPE_FOUR_BYTES = 0x0200;
constexpr uint32_t HAS_TMP2 = 0x0400;
constexpr uint32_t TMP2_TWO_BYTES = 0x0800;
// Takes effect only when HAS_TMP and TMP_TWO_BYTES are set as well.
constexpr uint32_t TMP_FOUR_BYTES = 0x1000;
constexpr uint32_t HAS_PAVG = 0x2000;
constexpr uint32_t TYPE_TWO_BYTES = 0x4000;

// One type byte, two descriptor bytes and at least one temperature byte.
constexpr size_t minimumRecordSize = 4;
constexpr float oneByteTemperatureBase = 294.15f;
constexpr float velocityScale = 16.0f;
// A stored 127 means no motion; bytes 0 to 255 cover -7.9375 to 8 in steps of 1/16.
constexpr float velocityOffset = 127.0f;
constexpr float pavgScale = 64.0f;

// [decoding] ----------------------------------------------------------------------------------------------------

// Returns the field descriptor. The type's high byte and the temperature are covered only by the four-byte check
// of the record's start, so their reads are checked like every other field's.
uint32_t DecodeTypeAndTemperature(RecordReader &reader, Particle &particle)
{
	uint32_t type = reader.Byte("type");
	uint32_t descriptor = reader.Little16("type");
	if (descriptor & TYPE_TWO_BYTES)
	{
		// The type's high byte follows the descriptor, which tells whether it exists: low byte
		// 0x05 and high byte 0x01 give type 261.
		type |= reader.Byte("type") << 8;
	}
	particle.type = int32_t(type);
	if (descriptor & TEMPERATURE_TWO_BYTES)
	{
		// The two-byte form holds the temperature itself, not an offset from the base.
		particle.temp = float(reader.Little16("temp"));
	}
	else
	{
		// The byte is a signed offset: 0xF6 is -10 and gives 284.15, so this form reaches from
		// 166.15 to 421.15.
		particle.temp = float(int8_t(reader.Byte("temp"))) + oneByteTemperatureBase;
	}
	return descriptor;
}

void DecodeLifeAndTmp(RecordReader &reader, uint32_t descriptor, Particle &particle)
{
	if (descriptor & HAS_LIFE)
	{
		uint32_t life = reader.Byte("life");
		if (descriptor & LIFE_TWO_BYTES)
		{
			life |= reader.Byte("life") << 8;
		}
		particle.life = int32_t(life);
	}
	if (descriptor & HAS_TMP)
	{
		uint32_t tmp = reader.Byte("tmp");
		if (descriptor & TMP_TWO_BYTES)
		{
			tmp |= reader.Byte("tmp") << 8;
			if (descriptor & TMP_FOUR_BYTES)
			{
				// The upper two bytes are stored highest first, unlike the lower two: the bytes 44
				// 33 11 22 in hexadecimal give 0x11223344.
				tmp |= reader.Byte("tmp") << 24;
				tmp |= reader.Byte("tmp") << 16;
			}
		}
		particle.tmp = int32_t(tmp);
	}
}

void DecodeCtypeAndDecoration(RecordReader &reader, uint32_t descriptor, Particle &particle)
{
	if (descriptor & HAS_CTYPE)
	{
		uint32_t ctype = reader.Byte("ctype");
		if (descriptor & CTYPE_FOUR_BYTES)
		{
			// After the low byte the other three come highest first, a different order from tmp:
			// 44 11 22 33 gives 0x11223344.
			ctype |= reader.Byte("ctype") << 24;
			ctype |= reader.Byte("ctype") << 16;
			ctype |= reader.Byte("ctype") << 8;
		}
		particle.ctype = int32_t(ctype);
	}
	if (descriptor & HAS_DECORATION)
	{
		// One read per statement keeps the bytes in order, since the operands of | may be
		// evaluated in either order.
		uint32_t colour = reader.Byte("deco") << 24;
		colour |= reader.Byte("deco") << 16;
		colour |= reader.Byte("deco") << 8;
		colour |= reader.Byte("deco");
		particle.dcolour = colour;
	}
}

// Tests the type number as stored in the record, so DecodeTypeAndTemperature must have set it
// before.
bool StoresPavgScaled(int type)
{
	return type == PT_GLAS || type == PT_QRTZ || type == PT_TUNG;
}

void DecodeMotionAndRest(RecordReader &reader, uint32_t descriptor, Particle &particle)
{
	if (descriptor & HAS_VX)
	{
		particle.vx = (float(reader.Byte("vx")) - velocityOffset) / velocityScale;
	}
	if (descriptor & HAS_VY)
	{
		particle.vy = (float(reader.Byte("vy")) - velocityOffset) / velocityScale;
	}
	if (descriptor & HAS_TMP2)
	{
		uint32_t tmp2 = reader.Byte("tmp2");
		if (descriptor & TMP2_TWO_BYTES)
		{
			tmp2 |= reader.Byte("tmp2") << 8;
		}
		particle.tmp2 = int32_t(tmp2);
	}
	if (descriptor & HAS_PAVG)
	{
		particle.pavg0 = float(reader.Little16("pavg"));
		particle.pavg1 = float(reader.Little16("pavg"));
		if (StoresPavgScaled(particle.type))
		{
			// These types store 64ths, so a stored 96 becomes 1.5; other types keep the whole
			// number.
			particle.pavg0 /= pavgScale;
			particle.pavg1 /= pavgScale;
		}
	}
}

// [version corrections] -----------------------------------------------------------------------------------------

constexpr uint32_t SOAP_LINK_BITS = 2 | 4;
constexpr float DLAY_TEMPERATURE_SHIFT = 1.0f;
constexpr float PSTN_TEMPERATURE = 283.15f;

void CorrectPiston(Particle &particle, int version)
{
	// The two cutoffs are independent: a piston from version 86 or earlier with a nonzero ctype
	// gets both changes.
	if (version <= 86 && particle.ctype)
	{
		particle.life = 1;
	}
	if (version <= 90)
	{
		particle.temp = PSTN_TEMPERATURE;
	}
}

// Corrections of elements whose meaning changed before version 91.
bool CorrectEarlyElement(Particle &particle, int version)
{
	// Each case returns true even when the version calls for no change, which tells
	// CorrectForVersion that its own switch has nothing for this type.
	switch (particle.type)
	{
	case PT_DUST:
		if (particle.life > 0 && version <= 80)
		{
			// This changes the type to EMBR, but the case is already chosen, so no EMBR rule is
			// applied afterwards.
			SparkFromDust(particle);
		}
		return true;
	case PT_PHOT:
		if (version <= 89)
		{
			particle.flags |= FLAG_PHOTDECO;
		}
		return true;
	case PT_FIRW:
		if (version <= 80 && particle.tmp > 1)
		{
			SparkFromFirework(particle);
		}
		return true;
	case PT_DLAY:
		if (version <= 90)
		{
			particle.temp -= DLAY_TEMPERATURE_SHIFT;
		}
		return true;
	case PT_CONV:
		if (version <= 90 && particle.tmp)
		{
			MoveConveyorElement(particle);
		}
		return true;
	case PT_VINE:
		if (version <= 90)
		{
			particle.tmp = 1;
		}
		return true;
	case PT_FILT:
		if (version <= 88)
		{
			ResetOldFilter(particle);
		}
		return true;
	case PT_BOMB:
		if (particle.tmp && version <= 80)
		{
			SparkFromBomb(particle);
		}
		return true;
	case PT_QRTZ:
	case PT_PQRT:
		if (version <= 88)
		{
			MoveQuartzFields(particle);
		}
		return true;
	case PT_CRAY:
		if (version <= 90 && particle.tmp2)
		{
			// With ctype 5 and tmp2 3, ctype becomes 0x305. tmp2 is cleared only after its value
			// has been moved.
			ShiftIntoCtype(particle, particle.tmp2, SECOND_ELEMENT_SHIFT);
			particle.tmp2 = 0;
		}
		return true;
	case PT_PSTN:
		CorrectPiston(particle, version);
		return true;
	default:
		return false;
	}
}
}

bool RecordReader::HasRecord() const
{
	// Written as a sum because length - minimumRecordSize would wrap around for data shorter than
	// four bytes.
	return position + minimumRecordSize <= length;
}

uint32_t RecordReader::Byte(const char *field)
{
	// The check comes before the advance, so position never exceeds length. The uint32_t result
	// lets callers shift a byte by 24 without signed overflow.
	if (position >= length)
	{
		throw ParseException(ParseException::Corrupt,
			"Ran past particle data buffer while loading " + ByteString(field).WidenToString());
	}
	return data[position++];
}

uint32_t RecordReader::Little16(const char *field)
{
	// Read in its own statement so that the low byte is consumed first.
	uint32_t low = Byte(field);
	return low | Byte(field) << 8;
}

Particle DecodeRecord(RecordReader &reader)
{
	if (!reader.HasRecord())
	{
		throw ParseException(ParseException::Corrupt, "Ran past particle data buffer");
	}
	Particle particle{};
	// Each step starts where the one before it left the reader, so this order is the record's
	// layout. One byte too many or too few would misplace every later field and record.
	uint32_t descriptor = DecodeTypeAndTemperature(reader, particle);
	DecodeLifeAndTmp(reader, descriptor, particle);
	DecodeCtypeAndDecoration(reader, descriptor, particle);
	DecodeMotionAndRest(reader, descriptor, particle);
	return particle;
}

void CorrectForVersion(Particle &particle, int version)
{
	// The types handled there and those below do not overlap, so one particle gets the rule of one
	// type.
	if (CorrectEarlyElement(particle, version))
	{
		return;
	}
	switch (particle.type)
	{
	case PT_HSWC:
	case PT_PUMP:
	case PT_TSNS:
	case PT_PSNS:
		if (version <= 92)
		{
			particle.tmp = 0;
		}
		break;
	case PT_PIPE:
	case PT_PPIP:
		if (version <= 92)
		{
			RenumberPipe(particle);
		}
		break;
	case PT_SOAP:
		// Applies to every version: a ctype of 7 becomes 1, while tmp and tmp2 keep their values.
		particle.ctype = int32_t(uint32_t(particle.ctype) & ~SOAP_LINK_BITS);
		break;
	default:
		break;
	}
}
}

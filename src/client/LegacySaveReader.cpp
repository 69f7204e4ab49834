// The reader of the legacy save formats ("fuC" and "QZw"): a 12-byte header and a bzip2-compressed body of fixed
// sections whose layout depends on the version that wrote it.
//
// Sections: [limits] [body reading] [particle corrections] [reader] [entry point]
#include <algorithm>
#include <bzlib.h>
#include <cstring>

#include "client/GameSave.h"
#include "client/SaveDecompression.h"
#include "client/SaveReaderSupport.h"
#include "simulation/Element.h"
#include "simulation/ElementNumbers.h"
#include "simulation/LifeRules.h"
#include "simulation/SimulationConfig.h"

using namespace SaveReading;

namespace
{
// [limits] ------------------------------------------------------------------------------------------------------

constexpr int newestLegacyVersion = 95;
// Four bytes more than the header, so once the size test has passed, header bytes 0 to 11 can be
// read without another check.
constexpr int minimumSaveSize = 16;
constexpr int headerSize = 12;
// Equals 200 MiB; it caps the body length the header announces before anything is decompressed.
constexpr uint32_t bodyLengthLimit = 0xC800000;

// The most a body of W x H cells can hold: walls and both fan bytes per cell, a type byte per pixel, at most
// 14 bytes for each pixel's particle in the later sections, and 255 signs of the longest form. Nothing after
// that is ever read, so decompression stops there.
constexpr size_t bytesPerCell = 3;
// The 14 is 2 velocity, 2 life, 2 tmp, 1 tmp2, 4 decoration, 2 temperature and 1 ctype byte. A
// section that is added or widened must raise it, or large bodies would be cut before their end.
constexpr size_t bytesPerPixel = 1 + 14;
// One count byte, then up to 255 signs of a 6-byte header and 255 text bytes: 66556 bytes in all.
constexpr size_t signSectionSize = 1 + 255 * (6 + 255);

size_t LargestBody(int blockWidth, int blockHeight)
{
	size_t cells = size_t(blockWidth) * size_t(blockHeight);
	return cells * bytesPerCell + cells * GameSave::CellSize * GameSave::CellSize * bytesPerPixel + signSectionSize;
}

// Line numbers that name each section in the "Not enough data" messages.
enum SectionLine
{
	FAN_X_LINE = 1557,
	FAN_Y_LINE = 1565,
	TYPES_LINE = 1577,
	VELOCITIES_LINE = 1611,
	LIFE_LINE = 1628,
	OLD_LIFE_LINE = 1639,
	TMP_LINE = 1654,
	TMP2_LINE = 1684,
	DECO_ALPHA_LINE = 1700,
	DECO_RED_LINE = 1718,
	DECO_GREEN_LINE = 1736,
	DECO_BLUE_LINE = 1754,
	TEMPERATURE_LINE = 1774,
	CTYPE_LINE = 1816,
	SIGN_HEADER_LINE = 1964,
	SIGN_TEXT_LINE = 1975,
};

// [body reading] ------------------------------------------------------------------------------------------------

// Reads the decompressed body in place; every read that would reach its end names the section that failed.
class BodyReader
{
public:
	// Only the pointer is kept, so the buffer must outlive the reader and its copies.
	BodyReader(const unsigned char *data, size_t length) : data(data), length(length)
	{
	}

	// Returns a pointer to the next count bytes and moves past them. A read that ends exactly at
	// the last byte succeeds, and a count of 0 succeeds even at the end, where the pointer must
	// not be dereferenced.
	const unsigned char *Take(size_t count, SectionLine line)
	{
		// Position never passes length, so the subtraction cannot wrap, whereas position + count
		// could overflow.
		if (count > length - position)
		{
			throw ParseException(ParseException::Corrupt,
				String::Build("Not enough data at line ", int(line), " in \"src/client/GameSave\""));
		}
		const unsigned char *bytes = data + position;
		position += count;
		return bytes;
	}

	uint32_t Byte(SectionLine line)
	{
		return *Take(1, line);
	}

	uint32_t Big16(SectionLine line)
	{
		return ReadBig16(Take(2, line));
	}

	bool AtEnd() const
	{
		return position >= length;
	}

private:
	const unsigned char *data;
	size_t length;
	size_t position = 0;
};

// [particle corrections] ----------------------------------------------------------------------------------------

constexpr uint32_t OLD_WALL_FAN = 4;
constexpr uint32_t OLD_WALL_FAN_SINCE_44 = 127;
constexpr int LIFE_STATES_COLUMN = 9;
constexpr int PHOT_INITIAL_CTYPE = 0x3FFFFFFF;
constexpr int BIZR_INITIAL_CTYPE = 0x47FFFF;
constexpr int FUSE_INITIAL_TMP = 50;
// Element numbers of old versions that are diamond today (the second only while its life is 0).
constexpr int BECOMES_DIAMOND = 147;
constexpr int BECOMES_DIAMOND_WITHOUT_LIFE = 127;
constexpr uint32_t DIAMOND_DECORATION = 0xFF000000;
constexpr int LCRY_FULL_LIFE = 10;
constexpr int LCRY_ON_TMP = 3;

// Tells whether the stream holds a ctype byte for this stored type. Nothing in the body marks
// which particles have one, so a wrong version limit shifts each later read: PT_LAVA has no byte
// in version 33 and one from version 34.
bool CarriesCtype(int typeByte, int version)
{
	switch (typeByte)
	{
	case PT_CLNE:
		return true;
	case PT_SPRK:
		return version >= 21;
	case PT_LAVA:
		return version >= 34;
	case PT_PCLN:
	case PT_PIPE:
		return version >= 43;
	case PT_BCLN:
		return version >= 44;
	case PT_LIFE:
		return version >= 51;
	case PT_PBCN:
		return version >= 52;
	case PT_WIRE:
		return version >= 55;
	case PT_STOR:
		return version >= 59;
	case PT_CONV:
		return version >= 60;
	default:
		return false;
	}
}

// From version 67 on, tmp2 just copies life. Before that the state follows from life: 10 or more
// is clamped to 10 with tmp 3, 1 to 9 keeps its life and gets tmp 1, and the rest is zeroed.
void CorrectLiquidCrystal(Particle &particle, int version)
{
	if (version >= 67)
	{
		particle.tmp2 = particle.life;
		return;
	}
	if (particle.life >= LCRY_FULL_LIFE)
	{
		particle.life = LCRY_FULL_LIFE;
		particle.tmp2 = LCRY_FULL_LIFE;
		particle.tmp = LCRY_ON_TMP;
	}
	else if (particle.life > 0)
	{
		particle.tmp = 1;
	}
	else
	{
		particle.life = 0;
		particle.tmp2 = 0;
		particle.tmp = 0;
	}
}

// Steps 1 to 6 of the corrections: those that look at the particle's original type byte.
void CorrectOldIdentity(Particle &particle, int typeByte, int version)
{
	if (version <= 89 && particle.type == PT_PHOT)
	{
		particle.flags |= FLAG_PHOTDECO;
	}
	if (version <= 78 && particle.type == PT_SPNG && (particle.vx != 0.0f || particle.vy != 0.0f))
	{
		particle.flags |= FLAG_MOVABLE;
	}
	// Life must have been read by now, because type 127 becomes diamond only when its life is 0.
	if (version <= 47 && (typeByte == BECOMES_DIAMOND || (typeByte == BECOMES_DIAMOND_WITHOUT_LIFE && particle.life == 0)))
	{
		particle.type = PT_DMND;
		// Alpha 255 with red, green and blue at 0. No stored colour is lost, since decoration is
		// read only from version 49 on.
		particle.dcolour = DIAMOND_DECORATION;
	}
	int lifeType = LegacyLifeType(typeByte);
	// A result of 0 or more from LegacyLifeType is the Life rule that once had its own element
	// number. It moves into ctype, and the early return skips the cloner and liquid crystal steps.
	if (version <= 50 && lifeType >= 0)
	{
		particle.type = PT_LIFE;
		particle.ctype = lifeType;
		return;
	}
	bool isCloner = typeByte == PT_CLNE || typeByte == PT_PCLN || typeByte == PT_BCLN;
	int clonedLifeType = LegacyLifeType(particle.ctype);
	// A cloner that targets one of the old Life numbers now targets PT_LIFE, and the rule goes
	// into tmp, replacing the value read there.
	if (version <= 51 && isCloner && clonedLifeType >= 0)
	{
		particle.ctype = PT_LIFE;
		particle.tmp = clonedLifeType;
	}
	if (typeByte == PT_LCRY)
	{
		CorrectLiquidCrystal(particle, version);
	}
}

// Steps 7 to 10: those that look at the type as the earlier steps left it.
void CorrectOldBehaviour(Particle &particle, int version)
{
	int type = particle.type;
	if (version <= 80)
	{
		if (type == PT_BOMB && particle.tmp != 0)
		{
			SparkFromBomb(particle);
		}
		else if (type == PT_DUST && particle.life > 0)
		{
			SparkFromDust(particle);
		}
		else if (type == PT_FIRW && particle.tmp >= 2)
		{
			SparkFromFirework(particle);
		}
	}
	// The type is read again after each group because the helpers take the particle by reference
	// and may change it; a later step must see the new type.
	type = particle.type;
	if (version <= 88)
	{
		if (type == PT_FILT)
		{
			ResetOldFilter(particle);
		}
		else if (type == PT_QRTZ || type == PT_PQRT)
		{
			MoveQuartzFields(particle);
		}
	}
	type = particle.type;
	if (version <= 90)
	{
		if (type == PT_VINE)
		{
			particle.tmp = 1;
		}
		else if (type == PT_CONV && particle.tmp != 0)
		{
			MoveConveyorElement(particle);
		}
	}
	type = particle.type;
	if (version <= 92)
	{
		if (type == PT_PIPE || type == PT_PPIP)
		{
			RenumberPipe(particle);
		}
		else if (type == PT_HSWC || type == PT_PUMP)
		{
			particle.tmp = 0;
		}
	}
}

// [reader] ------------------------------------------------------------------------------------------------------

class LegacyReader
{
public:
	// The body is taken by value, so this reader advances its own position, while the save is held
	// by reference and filled in place.
	LegacyReader(GameSave &save, int version, bool twoByteTemperatures, bool hasTemperatures, BodyReader body)
		: save(save), version(version), twoByteTemperatures(twoByteTemperatures), hasTemperatures(hasTemperatures),
		  body(body)
	{
	}

	void Read();

private:
	void ReadWalls();
	void ReadFans(CellMap<float> &fanVelocity, SectionLine line);
	void ReadTypes();
	void ReadVelocities();
	void ReadLife();
	void ReadTmp();
	void ReadTmp2();
	void ReadDecoration();
	void ReadTemperatures();
	void ReadCtypesAndCorrect();
	void ReadSigns();

	// Takes the stored byte, not the translated one: a stored 4 is a fan, but TranslateWall
	// reverses it to 5 before any further mapping.
	bool IsFanCell(unsigned char stored) const
	{
		return stored == OLD_WALL_FAN || (version >= 44 && stored == OLD_WALL_FAN_SINCE_44);
	}
	unsigned char TranslateWall(unsigned char stored) const;
	int Width() const
	{
		return save.blockWidth;
	}
	int Height() const
	{
		return save.blockHeight;
	}
	// The index is not checked; callers stay below save.particlesCount.
	Particle &ParticleAt(int index)
	{
		return save.particles[index];
	}

	GameSave &save;
	int version;
	bool twoByteTemperatures;
	// False only for versions 34 to 43 whose settings byte is above 1; the section is then absent
	// and particles keep their default temperature.
	bool hasTemperatures;
	BodyReader body;
	// The stored wall bytes before translation, which decide the fan cells.
	std::vector<unsigned char> storedWalls;
	// Row 0 is not a legacy rule, so rule n is looked up at row n + 1.
	std::vector<LifeNeighbourRule> lifeRules = BuildLifeRuleTable();
};

// Particles are created in pixel order, so index order is the pixel order every per-particle section walks.
void LegacyReader::Read()
{
	// The sections have no markers or lengths, so this order is the format itself. Walls come
	// first because they decide which cells have fan bytes, types before the per-particle sections
	// because they create the particles, and ctypes late because the corrections need life and
	// tmp.
	ReadWalls();
	ReadFans(save.fanVelX, FAN_X_LINE);
	ReadFans(save.fanVelY, FAN_Y_LINE);
	ReadTypes();
	ReadVelocities();
	ReadLife();
	if (version >= 44)
	{
		ReadTmp();
	}
	if (version >= 53)
	{
		ReadTmp2();
	}
	if (version >= 49)
	{
		ReadDecoration();
	}
	if (version >= 34 && hasTemperatures)
	{
		ReadTemperatures();
	}
	ReadCtypesAndCorrect();
	ReadSigns();
}

unsigned char LegacyReader::TranslateWall(unsigned char stored) const
{
	constexpr unsigned char lastReversedWall = 8;
	unsigned char wall = stored;
	// Walls 1 to 8 were numbered the other way round: 1 becomes 8, 3 becomes 6 and 8 becomes 1.
	if (wall >= 1 && wall <= lastReversedWall)
	{
		wall = lastReversedWall + 1 - wall;
	}
	if (version >= 44)
	{
		return TranslateOldWall(wall);
	}
	constexpr unsigned char highestWall = 18;
	// Before version 44, numbers above 18 become 0 instead of going through TranslateOldWall.
	return wall > highestWall ? 0 : wall;
}

void LegacyReader::ReadWalls()
{
	size_t cells = size_t(Width()) * size_t(Height());
	// The header checks made sure that the body holds at least the wall section.
	const unsigned char *walls = body.Take(cells, FAN_X_LINE);
	storedWalls.assign(walls, walls + cells);
	for (int y = 0; y < Height(); y++)
	{
		for (int x = 0; x < Width(); x++)
		{
			save.blockMap[y][x] = TranslateWall(storedWalls[y * Width() + x]);
		}
	}
}

// Only fan cells have a byte here; other cells consume nothing and keep their velocity. A stored
// 127 means still air, 0 gives about -1.98 and 255 gives 2.
void LegacyReader::ReadFans(CellMap<float> &fanVelocity, SectionLine line)
{
	constexpr float fanOffset = 127.0f;
	constexpr float fanScale = 64.0f;
	for (int y = 0; y < Height(); y++)
	{
		for (int x = 0; x < Width(); x++)
		{
			if (IsFanCell(storedWalls[y * Width() + x]))
			{
				fanVelocity[y][x] = (float(body.Byte(line)) - fanOffset) / fanScale;
			}
		}
	}
}

// Each pixel has one type byte, and a zero consumes its byte without creating a particle. The
// particles array must have room for one entry per pixel.
void LegacyReader::ReadTypes()
{
	const auto &elements = GetElementTable();
	int pixelWidth = Width() * GameSave::CellSize;
	int pixelHeight = Height() * GameSave::CellSize;
	for (int y = 0; y < pixelHeight; y++)
	{
		for (int x = 0; x < pixelWidth; x++)
		{
			int type = int(body.Byte(TYPES_LINE));
			if (!type)
			{
				continue;
			}
			Particle particle{};
			particle.type = type;
			particle.x = float(x);
			particle.y = float(y);
			// Stands as the final temperature when the save has no temperature section.
			particle.temp = elements[type].DefaultProperties.temp;
			// These defaults cover values the stream may lack. The tmp of 50 survives only before
			// version 44, as ReadTmp overwrites it later; the ctypes of photons and PT_BIZR types
			// stay, because CarriesCtype gives them no byte.
			switch (type)
			{
			case PT_COAL:
			case PT_FUSE:
				particle.tmp = FUSE_INITIAL_TMP;
				break;
			case PT_PHOT:
				particle.ctype = PHOT_INITIAL_CTYPE;
				break;
			case PT_BIZR:
			case PT_BIZRG:
			case PT_BIZRS:
				particle.ctype = BIZR_INITIAL_CTYPE;
				break;
			default:
				break;
			}
			save.particles[save.particlesCount++] = particle;
		}
	}
}

void LegacyReader::ReadVelocities()
{
	constexpr float velocityOffset = 127.0f;
	constexpr float velocityScale = 16.0f;
	for (int i = 0; i < save.particlesCount; i++)
	{
		const unsigned char *pair = body.Take(2, VELOCITIES_LINE);
		ParticleAt(i).vx = (float(pair[0]) - velocityOffset) / velocityScale;
		ParticleAt(i).vy = (float(pair[1]) - velocityOffset) / velocityScale;
	}
}

// From version 44 on, life takes two bytes and reaches 65535. Older saves hold a quarter of it in
// one byte, so 25 becomes 100 and the most is 1020.
void LegacyReader::ReadLife()
{
	constexpr int oldLifeScale = 4;
	for (int i = 0; i < save.particlesCount; i++)
	{
		if (version >= 44)
		{
			ParticleAt(i).life = int32_t(body.Big16(LIFE_LINE));
		}
		else
		{
			ParticleAt(i).life = int32_t(body.Byte(OLD_LIFE_LINE)) * oldLifeScale;
		}
	}
}

void LegacyReader::ReadTmp()
{
	for (int i = 0; i < save.particlesCount; i++)
	{
		Particle &particle = ParticleAt(i);
		particle.tmp = int32_t(body.Big16(TMP_LINE));
		int lifeType = LegacyLifeType(particle.type);
		// Two-state Life cells of old versions stored no state: they were always full.
		if (particle.tmp == 0 && version <= 52 && lifeType >= 0 && lifeRules[lifeType + 1][LIFE_STATES_COLUMN] == 2)
		{
			particle.tmp = 1;
		}
		// Versions 51 and 52 kept the tmp2 of PT_PBCN in the tmp section; from version 53 on
		// ReadTmp2 reads it from its own.
		if (version >= 51 && version <= 52 && particle.type == PT_PBCN)
		{
			particle.tmp2 = particle.tmp;
			particle.tmp = 0;
		}
	}
}

// Only PT_PBCN, and PT_TRON from version 77, have a byte here. The test must match the writer's,
// as skipped particles consume nothing.
void LegacyReader::ReadTmp2()
{
	for (int i = 0; i < save.particlesCount; i++)
	{
		Particle &particle = ParticleAt(i);
		if (particle.type == PT_PBCN || (version >= 77 && particle.type == PT_TRON))
		{
			particle.tmp2 = int32_t(body.Byte(TMP2_LINE));
		}
	}
}

// The channels are stored as four whole passes over the particles, not as four bytes per particle.
// Each pass ORs its byte into place, which needs dcolour to start at 0: alpha 255 and red 16 give
// 0xFF100000.
void LegacyReader::ReadDecoration()
{
	const std::pair<SectionLine, int> passes[] = {
		{ DECO_ALPHA_LINE, 24 },
		{ DECO_RED_LINE, 16 },
		{ DECO_GREEN_LINE, 8 },
		{ DECO_BLUE_LINE, 0 },
	};
	for (const auto &[line, shift] : passes)
	{
		for (int i = 0; i < save.particlesCount; i++)
		{
			ParticleAt(i).dcolour |= body.Byte(line) << shift;
		}
	}
}

void LegacyReader::ReadTemperatures()
{
	constexpr int oldTemperatureScale = 14;
	constexpr int oneByteTemperatureScale = 39;
	constexpr float pumpTemperatureOffset = 0.15f;
	for (int i = 0; i < save.particlesCount; i++)
	{
		Particle &particle = ParticleAt(i);
		// The version is tested before the tag, so a "QZw" save of version 41 or lower also has
		// one byte per particle, times 14. Later "fuC" saves use one byte times 39, and a stored
		// 10 then means 390.
		if (version <= 41)
		{
			particle.temp = float(int(body.Byte(TEMPERATURE_LINE)) * oldTemperatureScale);
		}
		else if (!twoByteTemperatures)
		{
			particle.temp = float(int(body.Byte(TEMPERATURE_LINE)) * oneByteTemperatureScale);
		}
		else
		{
			particle.temp = float(body.Big16(TEMPERATURE_LINE));
			if (particle.type == PT_PUMP)
			{
				particle.temp += pumpTemperatureOffset;
			}
		}
	}
}

void LegacyReader::ReadCtypesAndCorrect()
{
	for (int i = 0; i < save.particlesCount; i++)
	{
		Particle &particle = ParticleAt(i);
		// Kept before any correction, because the stored type decides both the ctype byte and the
		// identity steps, while particle.type may change below. No earlier section alters the
		// type.
		int typeByte = particle.type;
		if (CarriesCtype(typeByte, version))
		{
			particle.ctype = int32_t(body.Byte(CTYPE_LINE));
		}
		CorrectOldIdentity(particle, typeByte, version);
		CorrectOldBehaviour(particle, version);
	}
}

// A sign is a 6-byte header, with two little-endian 16-bit coordinates, the justification and the
// text length, followed by that many text bytes. The count byte must be present even when there
// are no signs.
void LegacyReader::ReadSigns()
{
	constexpr size_t signHeaderSize = 6;
	constexpr size_t longestStoredText = 254;
	if (body.AtEnd())
	{
		throw ParseException(ParseException::Corrupt, "Ran past data buffer");
	}
	uint32_t count = body.Byte(SIGN_HEADER_LINE);
	// Only the signs that will be kept are built; the others are still walked, so a broken one fails the save.
	std::vector<Sign> kept;
	for (uint32_t i = 0; i < count; i++)
	{
		const unsigned char *header = body.Take(signHeaderSize, SIGN_HEADER_LINE);
		size_t stored = header[5];
		const char *text = reinterpret_cast<const char *>(body.Take(stored, SIGN_TEXT_LINE));
		// Signs already in the save count towards the limit too. The bytes were taken above, so
		// skipping a sign keeps the position right.
		if (save.signs.size() + kept.size() >= size_t(GameSave::MaxSigns))
		{
			continue;
		}
		// The text ends at the first NUL, at the stored length or after 254 bytes, whichever comes
		// first, so it needs no terminator in the body.
		ByteString bytes(text, strnlen(text, std::min(stored, longestStoredText)));
		kept.emplace_back(AddPlaceholderLabel(CleanSignText(bytes)), int(ReadLittle16(header)),
			int(ReadLittle16(header + 2)), Sign::Justification(header[4]));
	}
	// Appended only after all signs were read, so a broken sign leaves save.signs as it was.
	save.signs.insert(save.signs.end(), kept.begin(), kept.end());
}
}

// [entry point] -------------------------------------------------------------------------------------------------

void GameSave::ReadLegacy(const char *data, int size)
{
	// Runs before the tag is compared; a negative size fails here as well.
	if (size < minimumSaveSize)
	{
		throw ParseException(ParseException::Corrupt, "No save data");
	}
	// The tag matters beyond this check: "QZw" selects two-byte temperatures from version 42 on.
	bool twoByteTemperatures = !std::memcmp(data, "QZw", 3);
	if (!twoByteTemperatures && std::memcmp(data, "fuC", 3))
	{
		throw ParseException(ParseException::Corrupt, "Unknown format");
	}
	// Read as unsigned so that bytes above 127 do not turn negative in the version, sizes and
	// length.
	const auto *header = reinterpret_cast<const unsigned char *>(data);
	int version = header[4];
	if (version > newestLegacyVersion)
	{
		throw ParseException(ParseException::WrongVersion, "Save from newer version");
	}
	// Set before the remaining checks, so a later exception leaves the save partly filled.
	majorVersion = version;
	minorVersion = 0;

	unsigned char settings = header[3];
	bool hasTemperatures = true;
	if (version <= 33)
	{
		legacyEnable = true;
	}
	else if (version <= 43)
	{
		// In versions 34 to 43 the byte is a plain 0 or 1 for legacyEnable; a larger value means
		// that no temperatures were stored and leaves legacyEnable alone.
		if (settings <= 1)
		{
			legacyEnable = settings == 1;
		}
		else
		{
			hasTemperatures = false;
		}
	}
	else
	{
		// From here the byte is a bit field: bit 0 legacy, bit 1 paused, bits 2 and 3 gravity
		// mode, bits 4 to 6 air mode, bit 7 gravityEnable. For 0x97 in version 49, all three flags
		// are set and both modes are 1.
		legacyEnable = settings & 0x01;
		paused = settings & 0x02;
		if (version >= 46)
		{
			gravityMode = (settings >> 2) & 0x03;
			airMode = (settings >> 4) & 0x07;
		}
		if (version >= 49)
		{
			gravityEnable = settings & 0x80;
		}
	}

	int width = header[6];
	int height = header[7];
	// Must come before SetSize and LargestBody, which both work from these dimensions.
	if (width > MaxBlockWidth || height > MaxBlockHeight || header[5] != CellSize)
	{
		throw ParseException(ParseException::InvalidDimensions, "Save too large");
	}
	// Little-endian: the bytes 00 10 00 00 announce 4096.
	uint32_t announced = header[8] | uint32_t(header[9]) << 8 | uint32_t(header[10]) << 16 | uint32_t(header[11]) << 24;
	if (announced == 0 || announced > bodyLengthLimit)
	{
		throw ParseException(ParseException::InvalidDimensions, "Save data too large");
	}
	SetSize(width, height);

	// Only the first LargestBody bytes can ever be read, so a longer stream is cut there.
	DecompressedBody decompressed =
		DecompressBounded(data + headerSize, size_t(size - headerSize), announced, LargestBody(width, height));
	if (decompressed.result != BZ_OK)
	{
		throw ParseException(ParseException::Corrupt, String::Build("Cannot decompress: ", decompressed.result));
	}
	// ReadWalls relies on this test, since its own Take would blame the fan section.
	if (decompressed.length < size_t(width) * size_t(height))
	{
		throw ParseException(ParseException::Corrupt, "Save data corrupt (missing data)");
	}
	// The mode bits are not read for these versions, so values left in the save from before are
	// cleared.
	if (version <= 45)
	{
		gravityMode = 0;
		airMode = 0;
	}
	// The reader points into decompressed.data, which must stay alive until Read returns.
	BodyReader body(reinterpret_cast<const unsigned char *>(decompressed.data.get()), decompressed.length);
	LegacyReader(*this, version, twoByteTemperatures, hasTemperatures, body).Read();
}

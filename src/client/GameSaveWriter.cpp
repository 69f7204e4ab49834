// The writer of the current save format: header, bzip2-compressed BSON document, particle records and maps.
//
// Sections: [numbers] [minimum version] [cell maps] [particles] [document] [container]
#include "client/GameSave.h"

#include <bzlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

#include "client/Bson.h"
#include "common/Truncation.h"
#include "simulation/ElementNumbers.h"
#include "simulation/WallType.h"

namespace
{
// Goes into the header's version byte and into the document's origin block as majorVersion, so a
// change here reaches both places.
constexpr int SaveVersion = 95;
constexpr int SaveMinorVersion = 0;
// Four tag bytes, then version, cell size, width and height in one byte each, then the document's
// uncompressed length in four bytes: 4 + 4 + 4 = 12. The compressed data starts right after.
constexpr int HeaderSize = 12;
using Bytes = std::vector<unsigned char>;

// [numbers] -----------------------------------------------------------------------------------------------------

unsigned char ClampToByte(int32_t value)
{
	return static_cast<unsigned char>(std::clamp(value, 0, 255));
}

// Picks the byte that starts at bit shift: for 0x12345678 and shift 16 the result is 0x34.
// Negative fields arrive converted to unsigned, so their bits pass through unchanged.
unsigned char ByteOf(uint32_t value, int shift)
{
	return static_cast<unsigned char>((value >> shift) & 0xFF);
}

// Low byte first and only the low 16 bits: 300 (0x012C) becomes 2C 01.
void AppendLittle16(Bytes &bytes, uint32_t value)
{
	bytes.push_back(ByteOf(value, 0));
	bytes.push_back(ByteOf(value, 8));
}

// High byte first, unlike the 16-bit helper: 300 becomes 00 01 2C. Bits above the 24th are not
// kept.
void AppendBig24(Bytes &bytes, uint32_t value)
{
	bytes.push_back(ByteOf(value, 16));
	bytes.push_back(ByteOf(value, 8));
	bytes.push_back(ByteOf(value, 0));
}

void WriteLittle32(char *destination, uint32_t value)
{
	for (int i = 0; i < 4; i++)
	{
		destination[i] = static_cast<char>(ByteOf(value, 8 * i));
	}
}

// The pixel a coordinate belongs to, or -1 when it lies outside 0 to size - 1 after rounding (NaN included).
int PixelOf(float coordinate, int size)
{
	// Adding a half and truncating picks the nearest pixel: 5.4 gives 5.9 and pixel 5, 5.5 gives
	// 6.0 and pixel 6. With size 100, 99.5 becomes 100 and is refused.
	float rounded = coordinate + 0.5f;
	// Written as a negated range test because every comparison with NaN is false, so NaN takes the
	// -1 branch and never reaches the cast.
	if (!(rounded > -1.0f && rounded < static_cast<float>(size)))
	{
		return -1;
	}
	return static_cast<int>(rounded);
}

// [minimum version] ---------------------------------------------------------------------------------------------

struct Version
{
	int32_t major;
	int32_t minor;
};

// Collects the lowest version able to read the save while the content is encoded. It only ever
// goes up, so the order in which cells, particles and signs report their needs does not matter.
class MinimumVersion
{
public:
	void Raise(int32_t major, int32_t minor)
	{
		// Major decides first and minor breaks ties: from 91.4, a request for 91.5 or 92.0 is
		// taken, while from 93.0 a request for 92.0 changes nothing.
		if (major > version.major || (major == version.major && minor > version.minor))
		{
			version = { major, minor };
		}
	}

	Version Get() const
	{
		return version;
	}

private:
	// The floor for a save that uses none of the features tested below.
	Version version = { 90, 2 };
};

bool IsAnyOf(int type, std::initializer_list<int> types)
{
	return std::find(types.begin(), types.end(), type) != types.end();
}

// The tests are separate ifs, not a chain, because one particle can meet several of them and Raise
// keeps the highest. A PT_LSNS particle ends at 95.0 whatever the earlier tests asked for.
void RaiseForParticle(MinimumVersion &minimum, const Particle &particle)
{
	int type = particle.type;
	if (type > 255)
	{
		minimum.Raise(93, 0);
	}
	if (type == PT_RPEL && particle.ctype != 0)
	{
		minimum.Raise(91, 4);
	}
	if (type == PT_NWHL && particle.tmp != 0)
	{
		minimum.Raise(91, 5);
	}
	// A range over element numbers, so it depends on their order: an element numbered between
	// these two is covered as well.
	if (type >= PT_HEAC && type <= PT_LSNS)
	{
		minimum.Raise(92, 0);
	}
	if ((type == PT_FRAY || type == PT_INVIS) && particle.tmp != 0)
	{
		minimum.Raise(92, 0);
	}
	if (type == PT_PIPE || type == PT_PPIP)
	{
		minimum.Raise(93, 0);
	}
	if (IsAnyOf(type, { PT_TSNS, PT_PSNS, PT_PUMP, PT_HSWC }) && particle.tmp == 1)
	{
		minimum.Raise(93, 0);
	}
	// A large ctype counts only where it names an element. For types that use ctype as a plain
	// number, a value above 255 raises nothing here.
	if (GameSave::CtypeIsElement(type, particle.ctype) && particle.ctype > 255)
	{
		minimum.Raise(93, 0);
	}
	if (type == PT_STOR && particle.tmp > 255)
	{
		minimum.Raise(93, 0);
	}
	if (IsAnyOf(type, { PT_VIRS, PT_VRSS, PT_VRSG }) && particle.tmp2 >= 256 && particle.tmp2 <= 511)
	{
		minimum.Raise(93, 0);
	}
	if (type == PT_LDTC)
	{
		minimum.Raise(94, 0);
	}
	if ((type == PT_TSNS || type == PT_PSNS) && particle.tmp == 2)
	{
		minimum.Raise(94, 0);
	}
	if (type == PT_LSNS)
	{
		minimum.Raise(95, 0);
	}
}

// [cell maps] ---------------------------------------------------------------------------------------------------

struct CellMaps
{
	// One byte per cell, filled even when there is no wall at all, which is why anyWall is needed
	// to decide whether the map is worth writing.
	Bytes walls;
	// Two bytes, x then y, for fan cells only. Nothing in it says which cell a pair belongs to, so
	// a reader has to find the fan cells in the wall map, in the same column order.
	Bytes fans;
	Bytes pressure;
	Bytes velocityX;
	Bytes velocityY;
	Bytes ambientHeat;
	bool anyWall = false;
	bool anyFan = false;
};

// Maps -255..255 onto an unsigned 16-bit number in steps of 1/128: 0 becomes 32768, 1.0 becomes
// 32896, and the limits become 128 and 65408. The clamp keeps the result within two bytes.
uint32_t EncodeAir(float value)
{
	float limited = std::clamp(value, -255.0f, 255.0f);
	return static_cast<uint32_t>(TruncateToInt((limited + 256.0f) * 128.0f));
}

// Steps of 1/64 around 127: 0 gives 127 and 1.0 gives 191. Speeds beyond roughly 2 in either
// direction saturate at 0 or 255.
unsigned char EncodeFan(float velocity)
{
	return ClampToByte(TruncateToInt(velocity * 64.0f + 127.5f));
}

// Walls are laid out row by row; the air, heat and fan maps column by column (x outer, y inner).
CellMaps EncodeCellMaps(const GameSave &save, MinimumVersion &minimum)
{
	int width = save.blockWidth;
	int height = save.blockHeight;
	size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
	CellMaps maps;
	maps.walls.assign(cells, 0);
	maps.fans.reserve(2 * cells);
	maps.pressure.reserve(2 * cells);
	maps.velocityX.reserve(2 * cells);
	maps.velocityY.reserve(2 * cells);
	maps.ambientHeat.reserve(2 * cells);
	// The column order is part of the format, since the air, heat and fan bytes are simply
	// appended. Swapping the loops would transpose those maps but leave the walls right, because
	// walls are placed by index.
	for (int x = 0; x < width; x++)
	{
		for (int y = 0; y < height; y++)
		{
			unsigned char wall = save.blockMap[y][x];
			maps.walls[static_cast<size_t>(y) * width + x] = wall;
			maps.anyWall |= wall != 0;
			if (save.hasPressure)
			{
				AppendLittle16(maps.pressure, EncodeAir(save.pressure[y][x]));
				AppendLittle16(maps.velocityX, EncodeAir(save.velocityX[y][x]));
				AppendLittle16(maps.velocityY, EncodeAir(save.velocityY[y][x]));
			}
			if (save.hasAmbientHeat)
			{
				// Heat is rounded to a whole number: 295.65 is stored as 296, and the fraction is
				// lost.
				AppendLittle16(maps.ambientHeat, static_cast<uint32_t>(TruncateToInt(save.ambientHeat[y][x] + 0.5f)));
			}
			if (wall == WL_FAN)
			{
				maps.anyFan = true;
				maps.fans.push_back(EncodeFan(save.fanVelX[y][x]));
				maps.fans.push_back(EncodeFan(save.fanVelY[y][x]));
			}
			// Stasis walls are the one wall type that raises the minimum version, so this function
			// must run before the version is written to the document.
			if (wall == WL_STASIS)
			{
				minimum.Raise(94, 0);
			}
		}
	}
	return maps;
}

// [particles] ---------------------------------------------------------------------------------------------------

// The particles of each pixel as a chain through the particle indices, so that records come out pixel by pixel
// and, within a pixel, in index order, without sorting.
struct PixelChains
{
	// Marks both an empty pixel and the end of a chain. Zero would not do, because it is a valid
	// particle index.
	static constexpr int32_t End = -1;
	// first, last and counts have one entry per pixel, while next has one per particle index.
	// Particles 3, 7 and 9 on one pixel give first 3, next[3] = 7, next[7] = 9, last 9 and count
	// 3.
	std::vector<int32_t> first;
	std::vector<int32_t> last;
	std::vector<int32_t> next;
	std::vector<uint32_t> counts;
	int32_t total = 0;
};

// Particles outside the area or at a position that is not a number are left out.
PixelChains ChainParticles(const GameSave &save)
{
	int width = save.blockWidth * GameSave::CellSize;
	int height = save.blockHeight * GameSave::CellSize;
	size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
	PixelChains chains;
	chains.first.assign(pixels, PixelChains::End);
	chains.last.assign(pixels, PixelChains::End);
	chains.next.assign(GameSave::MaxParticles, PixelChains::End);
	chains.counts.assign(pixels, 0);
	int count = std::clamp(save.particlesCount, 0, GameSave::MaxParticles);
	for (int i = 0; i < count; i++)
	{
		const Particle &particle = save.particles[i];
		int x = PixelOf(particle.x, width);
		int y = PixelOf(particle.y, height);
		// Skipped particles get no count, no record and no record number, so the positions and the
		// records stay in step.
		if (particle.type == 0 || x < 0 || y < 0)
		{
			continue;
		}
		size_t pixel = static_cast<size_t>(y) * width + x;
		// The first particle on a pixel starts its chain and later ones are hung behind the last.
		// As i only rises, each chain comes out in index order.
		if (chains.last[pixel] == PixelChains::End)
		{
			chains.first[pixel] = i;
		}
		else
		{
			chains.next[chains.last[pixel]] = i;
		}
		chains.last[pixel] = i;
		chains.counts[pixel]++;
		chains.total++;
	}
	return chains;
}

// Writes a count for every pixel, empty ones included. The records carry no coordinates, so a
// particle's position follows only from these counts and the order of the records.
Bytes EncodePositions(const PixelChains &chains)
{
	Bytes positions;
	positions.reserve(3 * chains.counts.size());
	for (uint32_t count : chains.counts)
	{
		AppendBig24(positions, count);
	}
	return positions;
}

// Descriptor bits of a particle record: which fields follow and in how many bytes.
constexpr uint32_t TemperatureTwoBytes = 0x0001;
constexpr uint32_t HasLife = 0x0002;
constexpr uint32_t LifeTwoBytes = 0x0004;
constexpr uint32_t HasTmp = 0x0008;
constexpr uint32_t TmpTwoBytes = 0x0010;
constexpr uint32_t HasCtype = 0x0020;
constexpr uint32_t HasDecoration = 0x0040;
constexpr uint32_t HasVelocityX = 0x0080;
constexpr uint32_t HasVelocityY = 0x0100;
// Ctype has no two-byte form: it takes either one byte or all four.
constexpr uint32_t CtypeFourBytes = 0x0200;
constexpr uint32_t HasTmp2 = 0x0400;
constexpr uint32_t Tmp2TwoBytes = 0x0800;
// Set together with TmpTwoBytes, never instead of it, as the upper half of tmp is added to the
// two-byte form.
constexpr uint32_t TmpFourBytes = 0x1000;
constexpr uint32_t HasPressureAverage = 0x2000;
constexpr uint32_t TypeTwoBytes = 0x4000;

// Room for the largest record the encoder below produces.
constexpr size_t MaxRecordSize = 28;

void EncodeTemperature(Bytes &record, uint32_t &descriptor, float temperature)
{
	// Near 294.15 the temperature fits one signed byte, as a rounded distance from 294.15: 300.0
	// gives floor(6.35) = 6, and 290.0 gives floor(-3.65) = -4, stored as 0xFC. The limit of 127
	// keeps the result between -127 and 127.
	if (std::fabs(temperature - 294.15f) < 127.0f)
	{
		record.push_back(static_cast<unsigned char>(static_cast<int>(std::floor(temperature - 293.65f))));
		return;
	}
	descriptor |= TemperatureTwoBytes;
	// Farther away the rounded temperature itself is stored, not a distance: 1000.0 becomes E8 03.
	AppendLittle16(record, static_cast<uint32_t>(TruncateToInt(temperature + 0.5f)));
}

void EncodeLife(Bytes &record, uint32_t &descriptor, int32_t life)
{
	if (life == 0)
	{
		return;
	}
	descriptor |= HasLife;
	// Too large a life saturates at 65535, where cutting off its upper bits could turn a long life
	// into a short one.
	if (life > 65535)
	{
		descriptor |= LifeTwoBytes;
		record.push_back(255);
		record.push_back(255);
		return;
	}
	// A negative life is written as a single 0 byte, with HasLife still set.
	if (life < 0)
	{
		record.push_back(0);
		return;
	}
	record.push_back(ByteOf(life, 0));
	if (life & 0xFF00)
	{
		descriptor |= LifeTwoBytes;
		record.push_back(ByteOf(life, 8));
	}
}

void EncodeTmp(Bytes &record, uint32_t &descriptor, uint32_t tmp)
{
	if (tmp == 0)
	{
		return;
	}
	descriptor |= HasTmp;
	record.push_back(ByteOf(tmp, 0));
	if (tmp & 0xFFFFFF00)
	{
		descriptor |= TmpTwoBytes;
		record.push_back(ByteOf(tmp, 8));
		if (tmp & 0xFFFF0000)
		{
			// The upper half follows high byte first although the lower half is low byte first:
			// 0x12345678 comes out as 78 56 12 34. A reader has to follow this mixed order
			// exactly.
			descriptor |= TmpFourBytes;
			record.push_back(ByteOf(tmp, 24));
			record.push_back(ByteOf(tmp, 16));
		}
	}
}

void EncodeCtype(Bytes &record, uint32_t &descriptor, uint32_t ctype)
{
	if (ctype == 0)
	{
		return;
	}
	descriptor |= HasCtype;
	record.push_back(ByteOf(ctype, 0));
	if (ctype & 0xFFFFFF00)
	{
		// The low byte is already out, and the other three follow from the top down: 0x12345678
		// becomes 78 12 34 56, and 300 becomes 2C 00 00 01.
		descriptor |= CtypeFourBytes;
		record.push_back(ByteOf(ctype, 24));
		record.push_back(ByteOf(ctype, 16));
		record.push_back(ByteOf(ctype, 8));
	}
}

void EncodeDecoration(Bytes &record, uint32_t &descriptor, uint32_t colour)
{
	// The top byte decides whether there is a decoration. When it is 0 the colour is dropped, even
	// if the other three bytes are set.
	if (ByteOf(colour, 24) == 0)
	{
		return;
	}
	descriptor |= HasDecoration;
	record.push_back(ByteOf(colour, 24));
	record.push_back(ByteOf(colour, 16));
	record.push_back(ByteOf(colour, 8));
	record.push_back(ByteOf(colour, 0));
}

void EncodeVelocity(Bytes &record, uint32_t &descriptor, uint32_t bit, float velocity)
{
	// Speeds up to 0.001 are taken as rest and cost no byte. The negated form sends NaN the same
	// way.
	if (!(std::fabs(velocity) > 0.001f))
	{
		return;
	}
	descriptor |= bit;
	// Steps of 1/16 around 127: 1.0 gives 143.5 and is stored as 143, while 10.0 gives 287.5 and
	// saturates at 255.
	record.push_back(ClampToByte(TruncateToInt(velocity * 16.0f + 127.5f)));
}

void EncodeTmp2(Bytes &record, uint32_t &descriptor, uint32_t tmp2)
{
	if (tmp2 == 0)
	{
		return;
	}
	descriptor |= HasTmp2;
	record.push_back(ByteOf(tmp2, 0));
	if (tmp2 & 0xFF00)
	{
		descriptor |= Tmp2TwoBytes;
		record.push_back(ByteOf(tmp2, 8));
	}
}

// GLAS, QRTZ and TUNG keep pressure history with fractions that matter, so theirs is scaled; it means nothing
// without the pressure map.
void EncodePressureAverage(Bytes &record, uint32_t &descriptor, const Particle &particle, bool hasPressure)
{
	if (particle.pavg0 == 0.0f && particle.pavg1 == 0.0f)
	{
		return;
	}
	float first = particle.pavg0;
	float second = particle.pavg1;
	if (IsAnyOf(particle.type, { PT_GLAS, PT_QRTZ, PT_TUNG }))
	{
		// Returning before the descriptor bit is set keeps the record consistent, since no field
		// is announced that does not follow.
		if (!hasPressure)
		{
			return;
		}
		first *= 64.0f;
		second *= 64.0f;
	}
	descriptor |= HasPressureAverage;
	// Fractions are cut off here: for the three scaled types 1.5 is stored as 96, for the others
	// as 1.
	AppendLittle16(record, static_cast<uint32_t>(TruncateToInt(first)));
	AppendLittle16(record, static_cast<uint32_t>(TruncateToInt(second)));
}

// Appends one record: type, descriptor (filled in last), then the fields the descriptor announces.
void EncodeRecord(Bytes &records, const Particle &particle, bool hasPressure)
{
	auto type = static_cast<uint32_t>(particle.type);
	records.push_back(ByteOf(type, 0));
	// Kept as an index because the vector may reallocate while fields are appended, which would
	// leave a pointer dangling.
	size_t descriptorAt = records.size();
	records.push_back(0);
	records.push_back(0);
	uint32_t descriptor = 0;
	// The type's second byte comes after the descriptor, because a reader learns of it only from
	// TypeTwoBytes. Type 300 starts with 2C, then two descriptor bytes, then 01.
	if (type & 0xFF00)
	{
		descriptor |= TypeTwoBytes;
		records.push_back(ByteOf(type, 8));
	}
	// The order of these calls is the record layout, since nothing separates the fields. Type 5 at
	// temperature 300.0 with vx 1.0 and all else zero gives 05 80 00 06 8F: type, descriptor
	// 0x0080, temperature, velocity.
	EncodeTemperature(records, descriptor, particle.temp);
	EncodeLife(records, descriptor, particle.life);
	EncodeTmp(records, descriptor, static_cast<uint32_t>(particle.tmp));
	EncodeCtype(records, descriptor, static_cast<uint32_t>(particle.ctype));
	EncodeDecoration(records, descriptor, particle.dcolour);
	EncodeVelocity(records, descriptor, HasVelocityX, particle.vx);
	EncodeVelocity(records, descriptor, HasVelocityY, particle.vy);
	EncodeTmp2(records, descriptor, static_cast<uint32_t>(particle.tmp2));
	EncodePressureAverage(records, descriptor, particle, hasPressure);
	records[descriptorAt] = ByteOf(descriptor, 0);
	records[descriptorAt + 1] = ByteOf(descriptor, 8);
}

struct ParticleData
{
	Bytes positions;
	Bytes records;
	Bytes soapLinks;
	int32_t recordCount = 0;
	bool anyTypeAbove255 = false;
};

// Visits the chained particles pixel by pixel in row order.
template<class Visit>
void ForEachChained(const PixelChains &chains, Visit visit)
{
	for (int32_t head : chains.first)
	{
		for (int32_t i = head; i != PixelChains::End; i = chains.next[i])
		{
			visit(i);
		}
	}
}

// A bubble link names the linked particle by its 1-based record number; 0 when it has none or was not written.
Bytes EncodeSoapLinks(const GameSave &save, const PixelChains &chains, const std::vector<int32_t> &recordNumbers)
{
	Bytes links;
	ForEachChained(chains, [&](int32_t i) {
		const Particle &particle = save.particles[i];
		if (particle.type != PT_SOAP)
		{
			return;
		}
		// The range test guards the lookup, as tmp is used as an index only when the ctype flag
		// marks a link.
		bool linked = (particle.ctype & 2) && particle.tmp >= 0 && particle.tmp < GameSave::MaxParticles;
		AppendBig24(links, linked ? static_cast<uint32_t>(recordNumbers[particle.tmp]) : 0);
	});
	return links;
}

ParticleData EncodeParticles(const GameSave &save, MinimumVersion &minimum)
{
	PixelChains chains = ChainParticles(save);
	ParticleData data;
	data.positions = EncodePositions(chains);
	// 28 bytes is the sum of the widest forms: type 2, descriptor 2, temperature 2, life 2, tmp 4,
	// ctype 4, decoration 4, velocities 2, tmp2 2 and pressure average 4.
	data.records.reserve(static_cast<size_t>(chains.total) * MaxRecordSize);
	std::vector<int32_t> recordNumbers(GameSave::MaxParticles, 0);
	bool anySoap = false;
	ForEachChained(chains, [&](int32_t i) {
		const Particle &particle = save.particles[i];
		// Numbers follow the order of the records and start at 1, so the initial 0 still means
		// that a particle was not written.
		recordNumbers[i] = ++data.recordCount;
		EncodeRecord(data.records, particle, save.hasPressure);
		RaiseForParticle(minimum, particle);
		data.anyTypeAbove255 |= particle.type > 255;
		anySoap |= particle.type == PT_SOAP;
	});
	// Links need a second pass: a bubble may point to a particle whose record comes later, so all
	// numbers must be known first.
	if (anySoap)
	{
		data.soapLinks = EncodeSoapLinks(save, chains, recordNumbers);
	}
	return data;
}

// [document] ----------------------------------------------------------------------------------------------------

bool SignQualifies(const Sign &sign, const GameSave &save)
{
	return !sign.text.empty() && sign.x >= 0 && sign.x <= save.blockWidth * GameSave::CellSize && sign.y >= 0 &&
		sign.y <= save.blockHeight * GameSave::CellSize;
}

// Installs the writer's error hook for one document and puts the previous hook back afterwards.
class BuildHookScope
{
public:
	BuildHookScope() : previous(bson_set_error_hook(GameSave::OnBsonBuildError))
	{
	}
	// Runs on exceptions too, so a failed write does not leave the throwing hook installed.
	~BuildHookScope()
	{
		bson_set_error_hook(previous);
	}
	BuildHookScope(const BuildHookScope &) = delete;
	BuildHookScope &operator=(const BuildHookScope &) = delete;

private:
	bson_error_hook previous;
};

// Owns a document under construction; every addition is checked, so that a refused element cannot leave a
// document that silently lacks it.
class DocumentBuilder
{
public:
	DocumentBuilder()
	{
		bson_document_init(&document);
	}
	~DocumentBuilder()
	{
		bson_document_free(&document);
	}
	// A copy would free the same document a second time.
	DocumentBuilder(const DocumentBuilder &) = delete;
	DocumentBuilder &operator=(const DocumentBuilder &) = delete;

	bson_document *Get()
	{
		return &document;
	}

	void Int(const char *key, int32_t value)
	{
		Check(bson_add_int(&document, key, value));
	}
	void Bool(const char *key, bool value)
	{
		Check(bson_add_bool(&document, key, value));
	}
	void Text(const char *key, const char *text)
	{
		Check(bson_add_string(&document, key, text));
	}
	void Binary(const char *key, const Bytes &bytes)
	{
		constexpr int userDefinedSubtype = 0x80;
		Check(bson_add_binary(&document, key, userDefinedSubtype, bytes.data(), static_cast<int32_t>(bytes.size())));
	}
	void OpenObject(const char *key)
	{
		Check(bson_open_object(&document, key));
	}
	void OpenArray(const char *key)
	{
		Check(bson_open_array(&document, key));
	}
	void Close()
	{
		Check(bson_close_object(&document));
	}
	void Finish()
	{
		Check(bson_document_finish(&document));
	}

private:
	static void Check(int result)
	{
		// Throwing here abandons the whole document. The destructor frees it as the exception
		// passes.
		if (result < 0)
		{
			throw BuildException("Error building bson data");
		}
	}

	bson_document document;
};

void AddOrigin(DocumentBuilder &builder)
{
	builder.OpenObject("origin");
	builder.Int("majorVersion", SaveVersion);
	builder.Int("minorVersion", SaveMinorVersion);
	builder.Int("buildNum", 345);
	builder.Int("snapshotId", 9);
	builder.Int("modId", 3);
	builder.Text("releaseType", "R");
	builder.Text("platform", "LIN32");
	builder.Text("builtType", "SSE2");
	builder.Close();
}

void AddMinimumVersion(DocumentBuilder &builder, Version minimum, bool anyTypeAbove255)
{
	builder.OpenObject("minimumVersion");
	builder.Int("major", minimum.major);
	builder.Int("minor", minimum.minor);
	// The version needed for drawing is tracked apart from the one needed for full use: among
	// everything the writer checks, only a written type above 255 moves it.
	builder.Int("rendermajor", anyTypeAbove255 ? 93 : 92);
	builder.Int("renderminor", 0);
	builder.Close();
}

void AddNumberList(DocumentBuilder &builder, const char *key, const std::vector<int32_t> &numbers)
{
	if (numbers.empty())
	{
		return;
	}
	builder.OpenArray(key);
	for (int32_t number : numbers)
	{
		// Every element has the same key, so a reader must go through the array in order and
		// cannot look elements up by key.
		builder.Int("num", number);
	}
	builder.Close();
}

void AddEquipment(DocumentBuilder &builder, const GameSave &save)
{
	bool anyFlag = save.rocketBoots1 || save.rocketBoots2 || save.fan1 || save.fan2;
	if (!anyFlag && save.rocketBootsFigh.empty() && save.fanFigh.empty())
	{
		return;
	}
	builder.OpenObject("stkm");
	const std::pair<const char *, bool> flags[] = {
		{ "rocketBoots1", save.rocketBoots1 },
		{ "rocketBoots2", save.rocketBoots2 },
		{ "fan1", save.fan1 },
		{ "fan2", save.fan2 },
	};
	for (const auto &[key, set] : flags)
	{
		// Only set flags are written, so a missing key stands for false.
		if (set)
		{
			builder.Bool(key, true);
		}
	}
	AddNumberList(builder, "rocketBootsFigh", save.rocketBootsFigh);
	AddNumberList(builder, "fanFigh", save.fanFigh);
	builder.Close();
}

void AddParticles(DocumentBuilder &builder, const GameSave &save, const ParticleData &particles)
{
	// Without records the palette and the positions are left out as well, as they serve only to
	// interpret the records.
	if (particles.recordCount == 0)
	{
		return;
	}
	builder.Binary("parts", particles.records);
	if (!save.palette.empty())
	{
		builder.OpenArray("palette");
		for (const GameSave::PaletteItem &item : save.palette)
		{
			// The item's first part becomes the key and its number the value.
			builder.Int(item.first.c_str(), item.second);
		}
		builder.Close();
	}
	builder.Binary("partsPos", particles.positions);
}

void AddCellMaps(DocumentBuilder &builder, const GameSave &save, const CellMaps &maps)
{
	if (maps.anyWall)
	{
		builder.Binary("wallMap", maps.walls);
	}
	if (maps.anyFan)
	{
		builder.Binary("fanMap", maps.fans);
	}
	if (save.hasPressure)
	{
		builder.Binary("pressMap", maps.pressure);
		builder.Binary("vxMap", maps.velocityX);
		builder.Binary("vyMap", maps.velocityY);
	}
	// The map is encoded whenever the save has heat data, but it is written only when ambient heat
	// is also switched on.
	if (save.hasAmbientHeat && save.aheatEnable)
	{
		builder.Binary("ambientMap", maps.ambientHeat);
	}
}

void AddSigns(DocumentBuilder &builder, const std::vector<const Sign *> &signs)
{
	if (signs.empty())
	{
		return;
	}
	builder.OpenArray("signs");
	for (const Sign *sign : signs)
	{
		builder.OpenObject("sign");
		builder.Text("text", sign->text.EncodeUtf8().c_str());
		builder.Int("justification", sign->justification);
		builder.Int("x", sign->x);
		builder.Int("y", sign->y);
		builder.Close();
	}
	builder.Close();
}

void AddAuthors(DocumentBuilder &builder, const Json::Value &authors)
{
	if (!authors.isObject() || authors.empty())
	{
		return;
	}
	builder.OpenObject("authors");
	GameSave::ConvertJsonToBson(builder.Get(), authors, 0);
	builder.Close();
}

// [container] ---------------------------------------------------------------------------------------------------

// The header stores the size in single bytes, and readers refuse anything larger than the field.
void CheckWritable(const GameSave &save)
{
	if (save.blockWidth > GameSave::MaxBlockWidth || save.blockHeight > GameSave::MaxBlockHeight)
	{
		throw BuildException("Save too large");
	}
	if (!save.ContentMatchesSize())
	{
		throw BuildException("Save content does not match its size");
	}
}

// Returns an array allocated with new[] that the caller must release with delete[]. size is set
// only on success.
char *CompressIntoContainer(const GameSave &save, const char *document, uint32_t documentLength, unsigned int &size)
{
	unsigned int compressedLimit = 2 * documentLength;
	std::unique_ptr<char[]> buffer(new char[HeaderSize + static_cast<size_t>(compressedLimit)]);
	std::memcpy(buffer.get(), "QZM1", 4);
	buffer[4] = static_cast<char>(SaveVersion);
	buffer[5] = static_cast<char>(GameSave::CellSize);
	buffer[6] = static_cast<char>(save.blockWidth);
	buffer[7] = static_cast<char>(save.blockHeight);
	// The uncompressed length, which a reader needs to size its buffer before decompressing.
	WriteLittle32(buffer.get() + 8, documentLength);
	// Goes in as the room available and comes back as the bytes used. If the data does not fit,
	// bzip2 reports an error and the exception below is thrown.
	unsigned int compressedLength = compressedLimit;
	// bzip2 takes a non-const source but only reads it, hence the cast. Block size 9 is its
	// largest, and the final 0 selects the default work factor.
	int result = BZ2_bzBuffToBuffCompress(buffer.get() + HeaderSize, &compressedLength,
		const_cast<char *>(document), documentLength, 9, 0, 0);
	if (result != BZ_OK)
	{
		throw BuildException(String::Build("Save error, could not compress (ret ", result, ")"));
	}
	size = HeaderSize + compressedLength;
	// Copied into an array of the exact size, so the unused part of the working buffer is not kept
	// for as long as the caller holds the save.
	char *container = new char[size];
	std::memcpy(container, buffer.get(), size);
	return container;
}
}

void GameSave::OnBsonBuildError(const char *message)
{
	// Throwing the same type as the builder's own checks lets SerialiseRaw handle both kinds of
	// failure in one place.
	throw BuildException("BSON error when parsing save: " + ByteString(message).DecodeUtf8(true));
}

// Encodes everything first and builds the document second, because the minimum version stands near
// the document's start but is known only after all cells, particles and signs have been seen.
char *GameSave::WriteContainer(unsigned int &size)
{
	EnsureExpanded();
	// Must come before the encoders, which index the cell maps by blockWidth and blockHeight and
	// rely on the arrays having that size.
	CheckWritable(*this);
	MinimumVersion minimum;
	CellMaps maps = EncodeCellMaps(*this, minimum);
	ParticleData particleData = EncodeParticles(*this, minimum);
	std::vector<const Sign *> writtenSigns;
	for (const Sign &sign : signs)
	{
		if (!SignQualifies(sign, *this))
		{
			continue;
		}
		// Points into signs, so that list must not change until AddSigns has run.
		writtenSigns.push_back(&sign);
		bool needsVersion95 = false;
		// Called only for the flag it reports, and the text it returns is not used. Signs that are
		// not written are skipped above and so cannot raise the version.
		sign.GetDisplayText(nullptr, true, &needsVersion95);
		if (needsVersion95)
		{
			minimum.Raise(95, 0);
		}
	}

	// Declared before the builder so that it is destroyed after it: the hook stays in place until
	// the document has been freed.
	BuildHookScope hook;
	DocumentBuilder builder;
	AddOrigin(builder);
	AddMinimumVersion(builder, minimum.Get(), particleData.anyTypeAbove255);
	builder.Bool("waterEEnabled", waterEEnabled);
	builder.Bool("legacyEnable", legacyEnable);
	builder.Bool("gravityEnable", gravityEnable);
	builder.Bool("aheat_enable", aheatEnable);
	builder.Bool("paused", paused);
	builder.Int("gravityMode", gravityMode);
	builder.Int("airMode", airMode);
	builder.Int("edgeMode", edgeMode);
	AddEquipment(builder, *this);
	builder.Int("pmapbits", pmapbits);
	AddParticles(builder, *this, particleData);
	AddCellMaps(builder, *this, maps);
	if (!particleData.soapLinks.empty())
	{
		builder.Binary("soapLinks", particleData.soapLinks);
	}
	AddSigns(builder, writtenSigns);
	AddAuthors(builder, authors);
	// The size and data may be read only after this step, and the data belongs to the builder,
	// which therefore has to live until compression is done.
	builder.Finish();
	auto documentLength = static_cast<uint32_t>(bson_document_size(builder.Get()));
	return CompressIntoContainer(*this, bson_document_data(builder.Get()), documentLength, size);
}

// Reports a failure as nullptr plus a line on standard output. Exceptions other than
// BuildException, such as a failed allocation, still reach the caller.
char *GameSave::SerialiseRaw(unsigned int &size)
{
	try
	{
		return WriteContainer(size);
	}
	catch (const BuildException &error)
	{
		std::cout << error.what() << std::endl;
		return nullptr;
	}
}

std::vector<char> GameSave::Serialise()
{
	unsigned int size = 0;
	// Takes over the raw array, so it is released even if building the vector throws.
	std::unique_ptr<char[]> data(SerialiseRaw(size));
	if (!data)
	{
		// An empty vector means failure. A successful result always holds at least the 12 header
		// bytes.
		return {};
	}
	return std::vector<char>(data.get(), data.get() + size);
}

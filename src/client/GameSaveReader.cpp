// Save reading: recognising the format by its magic, and the reader of the current format (a 12-byte header and
// a bzip2-compressed BSON document).
//
// Sections: [limits] [document fields] [reader] [entry points]
#include <bzlib.h>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "client/Bson.h"
#include "client/GameSave.h"
#include "client/SaveDecompression.h"
#include "client/SaveParticleRecords.h"
#include "client/SaveReaderSupport.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationConfig.h"

using namespace SaveReading;

namespace
{
// [limits] ------------------------------------------------------------------------------------------------------

constexpr int saveVersion = 95;
constexpr int saveMinorVersion = 0;
// The header holds the magic in bytes 0 to 2, the format digit in 3, the version in 4, the cell
// size in 5, width and height in cells in 6 and 7, and the document length in 8 to 11, lowest byte
// first.
constexpr int headerSize = 12;
constexpr int minimumSaveSize = 16;
constexpr unsigned char formatVersionDigit = '1';
// This is 200 MiB. A header that announces this much or more is refused before anything is
// decompressed.
constexpr uint32_t documentLengthLimit = 0xC800000;
constexpr int userBinarySubtype = 0x80;
constexpr int maximumPaletteEntries = PT_NUM;

// The most a document can need for an area of W x H cells: the longest particle record (28 bytes) and its bubble
// link for every particle, the position counts, the cell maps, and room for the settings, signs, palette and
// authorship record. Streams that decompress to more are refused instead of being held in memory.
constexpr size_t longestParticleRecord = 28;
constexpr size_t bubbleLinkSize = 3;
constexpr size_t positionCountSize = 3;
// Per cell: one wall byte, two fan bytes, two bytes for each of pressure and the two velocities,
// and two for ambient heat, 11 in all.
constexpr size_t cellMapBytesPerCell = 1 + 2 + 2 * 3 + 2;
constexpr size_t documentAllowance = 32 * 1024 * 1024;

// The particle term uses MaxParticles even for a small area, because several particles may share a
// pixel. For the full 153 x 96 cells there are 14688 cells and 235008 pixels, giving 7285248 +
// 705024 + 161568 + 33554432 = 41706272 bytes.
size_t LargestDocument(int blockWidth, int blockHeight)
{
	size_t cells = size_t(blockWidth) * size_t(blockHeight);
	size_t pixels = cells * GameSave::CellSize * GameSave::CellSize;
	return size_t(GameSave::MaxParticles) * (longestParticleRecord + bubbleLinkSize) + pixels * positionCountSize
		+ cells * cellMapBytesPerCell + documentAllowance;
}

// [document fields] ---------------------------------------------------------------------------------------------

struct BinaryField
{
	const char *name;
	// The pointer is kept without copying the bytes, so the document has to outlive the decoding.
	// Null means the save has no usable field of this name.
	const unsigned char *data = nullptr;
	int32_t length = 0;

	bool Present() const
	{
		return data != nullptr;
	}
};

void PrintWrongType(const char *key)
{
	std::fprintf(stderr, "Wrong type for %s\n", key);
}

bool KeyIs(const bson_cursor &element, const char *name)
{
	return std::strcmp(bson_cursor_key(&element), name) == 0;
}

// Binary elements of the save carry the user subtype; anything else is reported and leaves the field unset.
void CheckBinary(const bson_cursor &element, BinaryField &field)
{
	int type = bson_cursor_type(&element);
	int subtype = bson_cursor_binary_subtype(&element);
	int32_t length = bson_cursor_binary_length(&element);
	if (type == BSON_BINDATA && subtype == userBinarySubtype)
	{
		field.length = length;
		// An empty binary also falls through to the message and does not set data, so on its own
		// it counts as absent and not as too short.
		if (length)
		{
			field.data = reinterpret_cast<const unsigned char *>(bson_cursor_binary_data(&element));
			return;
		}
	}
	std::fprintf(stderr, "Invalid datatype for %s: %d[%d] %d[%d] %d[%d]\n", field.name, type, type == BSON_BINDATA,
		subtype, subtype == userBinarySubtype, length, length > 0);
}

// On a wrong type the target keeps the value it had, normally the default that EnsureExpanded gave
// it. CheckInt follows the same rule.
void CheckBool(const bson_cursor &element, bool &flag)
{
	if (bson_cursor_type(&element) != BSON_BOOL)
	{
		PrintWrongType(bson_cursor_key(&element));
		return;
	}
	flag = bson_cursor_bool(&element);
}

void CheckInt(const bson_cursor &element, int32_t &value)
{
	if (bson_cursor_type(&element) != BSON_INT)
	{
		PrintWrongType(bson_cursor_key(&element));
		return;
	}
	value = bson_cursor_int(&element);
}

// Enters an embedded document or array; a level the BSON module refuses has already gone through its error hook.
bool Enter(const bson_cursor &element, bson_cursor &members)
{
	return bson_cursor_enter(&element, &members) == 0;
}

// Restores the thread's previous BSON error hook however reading ends.
class ParseErrorHook
{
public:
	ParseErrorHook() : previous(bson_set_error_hook(&GameSave::OnBsonParseError))
	{
	}
	~ParseErrorHook()
	{
		bson_set_error_hook(previous);
	}
	// A copy would put the previous hook back twice, the first time while reading may still be
	// going on.
	ParseErrorHook(const ParseErrorHook &) = delete;
	ParseErrorHook &operator=(const ParseErrorHook &) = delete;

private:
	bson_error_hook previous;
};

// Owns the decompressed buffer through the wrapped document.
class WrappedDocument
{
public:
	WrappedDocument(MallocBuffer data, size_t length)
	{
		// release() hands the buffer to the document, and the destructor frees it there. The
		// length fits 32 bits because ReadCurrent limits decompression to LargestDocument, about
		// 42 million bytes at most.
		bson_document_wrap(&document, data.release(), static_cast<int32_t>(length));
	}
	~WrappedDocument()
	{
		bson_document_free(&document);
	}
	// A copy would free the same buffer a second time.
	WrappedDocument(const WrappedDocument &) = delete;
	WrappedDocument &operator=(const WrappedDocument &) = delete;

	bson_document document;
};

// [reader] ------------------------------------------------------------------------------------------------------

class CurrentFormatReader
{
public:
	CurrentFormatReader(GameSave &save, int version) : save(save), version(version)
	{
	}

	// Reading takes two passes. ReadDocument walks the elements once, applies settings and
	// remembers where the binary fields lie; Decode then unpacks those fields. The split lets the
	// fields come in any order, although fan data needs the walls and bubble links need the
	// particles.
	void ReadDocument(const bson_document &document);
	void Decode();

private:
	void OfferElement(const bson_cursor &element);
	bool OfferSetting(const bson_cursor &element);
	void ReadSigns(const bson_cursor &element);
	Sign ReadSign(const bson_cursor &element);
	void ReadStickFigures(const bson_cursor &element);
	void ReadPalette(const bson_cursor &element);
	void ReadOrigin(const bson_cursor &element);
	void ReadMinimumVersion(const bson_cursor &element);
	void ReadAuthors(const bson_cursor &element);
	void DecodeWalls();
	void DecodeAirMap(const BinaryField &field, CellMap<float> &map, const char *error);
	void DecodeAmbientHeat();
	void DecodeParticles();
	void LinkBubbles(int count);
	void AddSigns();

	int Width() const
	{
		return save.blockWidth;
	}
	int Height() const
	{
		return save.blockHeight;
	}
	// True for 93.x and 94.1, false for 94.2 and 95.0. The minor number comes from the "origin"
	// element and is 0 until that has been read, so the answer depends on what has been visited so
	// far.
	bool OlderThan942() const
	{
		return save.majorVersion < 94 || (save.majorVersion == 94 && save.minorVersion < 2);
	}

	GameSave &save;
	int version;
	BinaryField parts{ "parts" };
	BinaryField partsPos{ "partsPos" };
	BinaryField wallMap{ "wallMap" };
	BinaryField pressMap{ "pressMap" };
	BinaryField vxMap{ "vxMap" };
	BinaryField vyMap{ "vyMap" };
	BinaryField ambientMap{ "ambientMap" };
	BinaryField fanMap{ "fanMap" };
	BinaryField soapLinks{ "soapLinks" };
	// The signs that will be kept; later ones are still checked for their messages, then dropped.
	std::vector<Sign> pendingSigns;
};

void CurrentFormatReader::ReadDocument(const bson_document &document)
{
	bson_cursor element;
	bson_cursor_init(&element, &document);
	while (bson_cursor_next(&element) != BSON_EOO)
	{
		OfferElement(element);
	}
}

// The element is tried against the binary fields, then the settings, then the handler table. A key
// found in none of them is ignored without a message.
void CurrentFormatReader::OfferElement(const bson_cursor &element)
{
	for (BinaryField *field : { &parts, &partsPos, &wallMap, &pressMap, &vxMap, &vyMap, &ambientMap, &fanMap, &soapLinks })
	{
		if (KeyIs(element, field->name))
		{
			CheckBinary(element, *field);
		}
	}
	if (OfferSetting(element))
	{
		return;
	}
	struct Handler
	{
		const char *key;
		void (CurrentFormatReader::*read)(const bson_cursor &);
	};
	static constexpr Handler handlers[] = {
		{ "signs", &CurrentFormatReader::ReadSigns },
		{ "stkm", &CurrentFormatReader::ReadStickFigures },
		{ "palette", &CurrentFormatReader::ReadPalette },
		{ "origin", &CurrentFormatReader::ReadOrigin },
		{ "minimumVersion", &CurrentFormatReader::ReadMinimumVersion },
		{ "authors", &CurrentFormatReader::ReadAuthors },
	};
	for (const auto &handler : handlers)
	{
		if (KeyIs(element, handler.key))
		{
			(this->*handler.read)(element);
			return;
		}
	}
}

// True means that the key was recognised, even if its value had the wrong type and was skipped, so
// the handler table need not be searched.
bool CurrentFormatReader::OfferSetting(const bson_cursor &element)
{
	const std::pair<const char *, bool *> flags[] = {
		{ "legacyEnable", &save.legacyEnable },
		{ "gravityEnable", &save.gravityEnable },
		{ "aheat_enable", &save.aheatEnable },
		{ "waterEEnabled", &save.waterEEnabled },
		{ "paused", &save.paused },
	};
	for (const auto &[key, flag] : flags)
	{
		if (KeyIs(element, key))
		{
			CheckBool(element, *flag);
			return true;
		}
	}
	const std::pair<const char *, int32_t *> modes[] = {
		{ "gravityMode", &save.gravityMode },
		{ "airMode", &save.airMode },
		{ "edgeMode", &save.edgeMode },
	};
	for (const auto &[key, mode] : modes)
	{
		if (KeyIs(element, key))
		{
			CheckInt(element, *mode);
			return true;
		}
	}
	if (!KeyIs(element, "pmapbits"))
	{
		return false;
	}
	// Position-map values inside particle fields are shifted by this many bits of a 32-bit word.
	int32_t pmapbits = save.pmapbits;
	CheckInt(element, pmapbits);
	// The value goes through a local copy, so the save never holds an unchecked one, and a wrong
	// type leaves the current value, which passes. Shifting a 32-bit word by 32 or more, or by a
	// negative amount, is undefined.
	if (pmapbits < 0 || pmapbits > 31)
	{
		throw ParseException(ParseException::Corrupt, "Invalid pmapbits value");
	}
	save.pmapbits = pmapbits;
	return true;
}

void CurrentFormatReader::ReadSigns(const bson_cursor &element)
{
	bson_cursor sign;
	if (bson_cursor_type(&element) != BSON_ARRAY)
	{
		PrintWrongType(bson_cursor_key(&element));
		return;
	}
	if (!Enter(element, sign))
	{
		return;
	}
	while (bson_cursor_next(&sign) != BSON_EOO)
	{
		// The array's items are expected under the key "sign", repeated for each one, and not
		// under running numbers; other keys are skipped.
		if (!KeyIs(sign, "sign"))
		{
			continue;
		}
		if (bson_cursor_type(&sign) != BSON_OBJECT)
		{
			PrintWrongType(bson_cursor_key(&sign));
			continue;
		}
		Sign read = ReadSign(sign);
		if (pendingSigns.size() < size_t(GameSave::MaxSigns))
		{
			pendingSigns.push_back(std::move(read));
		}
	}
}

Sign CurrentFormatReader::ReadSign(const bson_cursor &element)
{
	// Members that are missing or have the wrong type keep these defaults: no text, position 0, 0
	// and left justification.
	Sign sign(String(), 0, 0, Sign::Left);
	bson_cursor member;
	if (!Enter(element, member))
	{
		return sign;
	}
	while (bson_cursor_next(&member) != BSON_EOO)
	{
		int type = bson_cursor_type(&member);
		if (KeyIs(member, "text") && type == BSON_STRING)
		{
			sign.text = CleanSignText(ByteString(bson_cursor_string(&member)));
			if (OlderThan942())
			{
				sign.text = AddPlaceholderLabel(sign.text);
			}
		}
		else if (KeyIs(member, "justification") && type == BSON_INT)
		{
			sign.justification = Sign::Justification(bson_cursor_int(&member));
		}
		else if (KeyIs(member, "x") && type == BSON_INT)
		{
			sign.x = bson_cursor_int(&member);
		}
		else if (KeyIs(member, "y") && type == BSON_INT)
		{
			sign.y = bson_cursor_int(&member);
		}
		else
		{
			// A known name with a value of the wrong type ends up here too, and is reported as
			// unknown.
			std::fprintf(stderr, "Unknown sign property %s\n", bson_cursor_key(&member));
		}
	}
	return sign;
}

void CurrentFormatReader::ReadStickFigures(const bson_cursor &element)
{
	bson_cursor member;
	if (bson_cursor_type(&element) != BSON_OBJECT)
	{
		PrintWrongType(bson_cursor_key(&element));
		return;
	}
	if (!Enter(element, member))
	{
		return;
	}
	const std::pair<const char *, bool *> equipment[] = {
		{ "rocketBoots1", &save.rocketBoots1 },
		{ "rocketBoots2", &save.rocketBoots2 },
		{ "fan1", &save.fan1 },
		{ "fan2", &save.fan2 },
	};
	const std::pair<const char *, std::vector<int32_t> *> fighters[] = {
		{ "rocketBootsFigh", &save.rocketBootsFigh },
		{ "fanFigh", &save.fanFigh },
	};
	while (bson_cursor_next(&member) != BSON_EOO)
	{
		for (const auto &[key, flag] : equipment)
		{
			if (KeyIs(member, key))
			{
				CheckBool(member, *flag);
			}
		}
		// Numbers are appended, which is why EnsureExpanded empties both lists before a parse. An
		// entry that is not an array is skipped without a message, and so are items that are not
		// integers.
		for (const auto &[key, list] : fighters)
		{
			bson_cursor number;
			if (!KeyIs(member, key) || bson_cursor_type(&member) != BSON_ARRAY || !Enter(member, number))
			{
				continue;
			}
			while (bson_cursor_next(&number) != BSON_EOO)
			{
				if (bson_cursor_type(&number) == BSON_INT)
				{
					list->push_back(bson_cursor_int(&number));
				}
			}
		}
	}
}

// Each entry maps an element number of the writing program to an identifier; the loader renumbers through it, so
// a number outside the element table, or more entries than it has, cannot come from a real save.
void CurrentFormatReader::ReadPalette(const bson_cursor &element)
{
	// Emptied first, so a second parse, or a second palette element, replaces the entries instead
	// of adding to them. An element that is not an array leaves the palette empty.
	save.palette.clear();
	bson_cursor entry;
	if (bson_cursor_type(&element) != BSON_ARRAY || !Enter(element, entry))
	{
		return;
	}
	while (bson_cursor_next(&entry) != BSON_EOO)
	{
		if (bson_cursor_type(&entry) != BSON_INT)
		{
			continue;
		}
		int32_t number = bson_cursor_int(&entry);
		if (number < 0 || number >= PT_NUM)
		{
			throw ParseException(ParseException::Corrupt, "Invalid element number in palette");
		}
		if (save.palette.size() >= size_t(maximumPaletteEntries))
		{
			throw ParseException(ParseException::Corrupt, "Too many palette entries");
		}
		save.palette.emplace_back(ByteString(bson_cursor_key(&entry)), number);
	}
}

// Takes only the minor version; the major one comes from the header. ReadCurrent has set the minor
// number to 0, which stands if this element lacks it.
void CurrentFormatReader::ReadOrigin(const bson_cursor &element)
{
	bson_cursor member;
	if (bson_cursor_type(&element) != BSON_OBJECT)
	{
		PrintWrongType(bson_cursor_key(&element));
		return;
	}
	if (!Enter(element, member))
	{
		return;
	}
	while (bson_cursor_next(&member) != BSON_EOO)
	{
		if (KeyIs(member, "minorVersion") && bson_cursor_type(&member) == BSON_INT)
		{
			save.minorVersion = bson_cursor_int(&member);
		}
	}
}

void CurrentFormatReader::ReadMinimumVersion(const bson_cursor &element)
{
	bson_cursor member;
	if (bson_cursor_type(&element) != BSON_OBJECT)
	{
		PrintWrongType(bson_cursor_key(&element));
		return;
	}
	// A missing number asks for a version that no program has.
	int32_t major = INT_MAX;
	int32_t minor = INT_MAX;
	if (Enter(element, member))
	{
		while (bson_cursor_next(&member) != BSON_EOO)
		{
			if (bson_cursor_type(&member) != BSON_INT)
			{
				continue;
			}
			if (KeyIs(member, "major"))
			{
				major = bson_cursor_int(&member);
			}
			else if (KeyIs(member, "minor"))
			{
				minor = bson_cursor_int(&member);
			}
		}
	}
	// With the program at 95.0, a demand for 94.7 or 95.0 passes and 95.1 is refused. If "minor"
	// is missing, 94 still passes but 95 does not; if "major" is missing, the save is refused.
	if (major > saveVersion || (major == saveVersion && minor > saveMinorVersion))
	{
		throw ParseException(ParseException::WrongVersion,
			String::Build("Save from a newer version: Requires version ", major, ".", minor));
	}
}

void CurrentFormatReader::ReadAuthors(const bson_cursor &element)
{
	if (bson_cursor_type(&element) != BSON_OBJECT)
	{
		PrintWrongType(bson_cursor_key(&element));
		return;
	}
	save.authors = Json::Value();
	// The conversion takes a cursor it can modify, so it gets a copy of the const element. The
	// record was emptied first, so nothing of an earlier one remains.
	bson_cursor record = element;
	GameSave::ConvertBsonToJson(&record, save.authors, 0);
}

// A field the save lacks leaves its map at the zeros SetSize wrote. A field that is present but
// too short ends the parse with an exception, except for fan data and bubble links, which are used
// as far as they go.
void CurrentFormatReader::Decode()
{
	DecodeWalls();
	DecodeAirMap(pressMap, save.pressure, "Not enough pressure data");
	if (pressMap.Present())
	{
		save.hasPressure = true;
	}
	DecodeAirMap(vxMap, save.velocityX, "Not enough vx data");
	DecodeAirMap(vyMap, save.velocityY, "Not enough vy data");
	DecodeAmbientHeat();
	DecodeParticles();
	AddSigns();
}

void CurrentFormatReader::DecodeWalls()
{
	if (!wallMap.Present())
	{
		return;
	}
	if (size_t(wallMap.length) < size_t(Width()) * size_t(Height()))
	{
		throw ParseException(ParseException::Corrupt, "Not enough wall data");
	}
	constexpr float fanScale = 64.0f;
	constexpr float fanOffset = 127.0f;
	size_t fanPosition = 0;
	// Wall bytes lie row by row, but the fan pairs follow the fan cells column by column, so the
	// loops cannot be swapped. With fans at (0, 1) and (1, 0), the first pair belongs to (0, 1).
	for (int x = 0; x < Width(); x++)
	{
		for (int y = 0; y < Height(); y++)
		{
			unsigned char stored = wallMap.data[y * Width() + x];
			if (stored)
			{
				save.blockMap[y][x] = TranslateOldWall(stored);
			}
			if (save.blockMap[y][x] != WL_FAN || !fanMap.Present())
			{
				continue;
			}
			if (fanPosition + 2 > size_t(fanMap.length))
			{
				std::fprintf(stderr, "Not enough fan data\n");
				// Goes on to the next cell instead of stopping, because the remaining walls still
				// have to be translated. Fans without data keep velocity 0.
				continue;
			}
			// A stored 127 means no flow, 191 gives 1.0, and the ends of the byte range, 0 and
			// 255, give about -1.98 and 2.0.
			save.fanVelX[y][x] = (float(fanMap.data[fanPosition++]) - fanOffset) / fanScale;
			save.fanVelY[y][x] = (float(fanMap.data[fanPosition++]) - fanOffset) / fanScale;
		}
	}
}

// Cells of the 16-bit maps are stored column by column: cell (x, y) at 2 (x H + y).
void CurrentFormatReader::DecodeAirMap(const BinaryField &field, CellMap<float> &map, const char *error)
{
	if (!field.Present())
	{
		return;
	}
	if (size_t(field.length) < 2 * size_t(Width()) * size_t(Height()))
	{
		throw ParseException(ParseException::Corrupt, ByteString(error).WidenToString());
	}
	constexpr float pressureScale = 128.0f;
	constexpr float pressureOffset = 256.0f;
	for (int x = 0; x < Width(); x++)
	{
		for (int y = 0; y < Height(); y++)
		{
			uint32_t stored = ReadLittle16(field.data + 2 * (x * Height() + y));
			// Pressure and both velocities share this scale: 32768 is 0, 0 is -256, and 65535 is
			// just under 256. With 96 rows, cell (1, 2) is read from offset 2 x (96 + 2) = 196.
			map[y][x] = float(stored) / pressureScale - pressureOffset;
		}
	}
}

void CurrentFormatReader::DecodeAmbientHeat()
{
	if (!ambientMap.Present())
	{
		return;
	}
	if (size_t(ambientMap.length) < 2 * size_t(Width()) * size_t(Height()))
	{
		throw ParseException(ParseException::Corrupt, "Not enough ambient heat data");
	}
	for (int x = 0; x < Width(); x++)
	{
		for (int y = 0; y < Height(); y++)
		{
			// Stored in whole kelvin with no scale or offset, so 295 is read as 295.0.
			save.ambientHeat[y][x] = float(ReadLittle16(ambientMap.data + 2 * (x * Height() + y)));
		}
	}
	save.hasAmbientHeat = true;
}

// partsPos gives a three-byte count for each pixel, row by row, and parts holds the records in the
// same order without coordinates. Counts that begin 0, 2, 0 place the first two records at (1, 0).
// Without both fields the save has no particles.
void CurrentFormatReader::DecodeParticles()
{
	if (!parts.Present() || !partsPos.Present())
	{
		return;
	}
	int pixelWidth = Width() * GameSave::CellSize;
	int pixelHeight = Height() * GameSave::CellSize;
	if (size_t(partsPos.length) < size_t(pixelWidth) * size_t(pixelHeight) * positionCountSize)
	{
		throw ParseException(ParseException::Corrupt, "Not enough particle position data");
	}
	RecordReader reader(parts.data, size_t(parts.length));
	const unsigned char *count = partsPos.data;
	int index = 0;
	for (int y = 0; y < pixelHeight; y++)
	{
		for (int x = 0; x < pixelWidth; x++, count += positionCountSize)
		{
			for (uint32_t left = ReadBig24(count); left > 0; left--)
			{
				// A single count can reach 16777215, so the limit is tested for each record before
				// its slot is written.
				if (index >= GameSave::MaxParticles)
				{
					throw ParseException(ParseException::Corrupt, "Too many particles");
				}
				Particle particle = DecodeRecord(reader);
				if (particle.type >= PT_NUM)
				{
					throw ParseException(ParseException::Corrupt, "Invalid element number");
				}
				particle.x = float(x);
				particle.y = float(y);
				CorrectForVersion(particle, version);
				// Each record takes the next slot whatever its type, so record number n of a
				// bubble link is slot n - 1.
				save.particles[index++] = particle;
			}
		}
	}
	// Bytes left over mean that the counts and the records disagree, so the positions given out
	// cannot be relied on.
	if (reader.Position() != size_t(parts.length))
	{
		throw ParseException(ParseException::Corrupt, "Didn't reach end of particle data buffer");
	}
	// Set only once all records are in; a parse that fails earlier leaves the 0 from SetSize.
	save.particlesCount = index;
	LinkBubbles(index);
}

// Each SOAP particle names the next particle of its bubble by its 1-based record number, 0 for none.
void CurrentFormatReader::LinkBubbles(int count)
{
	constexpr uint32_t linksForward = 2;
	constexpr uint32_t linkedBack = 4;
	if (!soapLinks.Present())
	{
		return;
	}
	size_t position = 0;
	for (int i = 0; i < count; i++)
	{
		Particle &particle = save.particles[i];
		if (particle.type != PT_SOAP)
		{
			continue;
		}
		// When the links run out, the remaining SOAP particles stay unlinked and the save is still
		// accepted.
		if (position + bubbleLinkSize > size_t(soapLinks.length))
		{
			break;
		}
		uint32_t link = ReadBig24(soapLinks.data + position);
		// Moves on even when the link is 0 or out of range, since each SOAP particle has its own
		// entry and the later ones would otherwise shift.
		position += bubbleLinkSize;
		if (link == 0 || link - 1 >= uint32_t(count))
		{
			continue;
		}
		int next = int(link - 1);
		// If slot 3 holds link 8, slot 3 gets tmp 7 and the forward bit, and slot 7 gets tmp2 3
		// and the back bit. The bits are added with OR, so a particle in the middle of a bubble
		// ends up with both, 6.
		particle.tmp = next;
		particle.ctype = int32_t(uint32_t(particle.ctype) | linksForward);
		save.particles[next].ctype = int32_t(uint32_t(save.particles[next].ctype) | linkedBack);
		save.particles[next].tmp2 = i;
	}
}

void CurrentFormatReader::AddSigns()
{
	for (auto &sign : pendingSigns)
	{
		if (save.signs.size() >= size_t(GameSave::MaxSigns))
		{
			break;
		}
		save.signs.push_back(std::move(sign));
	}
}
}

// [entry points] ------------------------------------------------------------------------------------------------

void GameSave::OnBsonParseError(const char *message)
{
	// Throwing from the hook leaves the BSON code at once; unwinding through ReadCurrent frees the
	// document and restores the previous hook.
	throw ParseException(ParseException::Corrupt, "BSON error when parsing save: " + ByteString(message).DecodeUtf8(true));
}

void GameSave::Read(const char *data, int size)
{
	// Tested before the magic is compared, so the bytes read below exist and a null pointer with
	// size 0 is never followed.
	if (size < minimumSaveSize)
	{
		throw ParseException(ParseException::Corrupt, "No data");
	}
	if (!std::memcmp(data, "fuC", 3) || !std::memcmp(data, "QZw", 3))
	{
		ReadLegacy(data, size);
		return;
	}
	if (!std::memcmp(data, "QZM", 3))
	{
		if (data[3] != formatVersionDigit)
		{
			throw ParseException(ParseException::WrongVersion, "Save format from newer version");
		}
		ReadCurrent(data, size);
		return;
	}
	std::fprintf(stderr, "Got Magic number '%c%c%c'\n", data[0], data[1], data[2]);
	throw ParseException(ParseException::Corrupt, "Invalid save format");
}

void GameSave::ReadCurrent(const char *data, int size)
{
	// Repeated because this method is public and can be called without going through Read.
	if (size < minimumSaveSize)
	{
		throw ParseException(ParseException::Corrupt, "No data");
	}
	const auto *header = reinterpret_cast<const unsigned char *>(data);
	int version = header[4];
	majorVersion = version;
	minorVersion = 0;
	// A higher version is only noted and reading goes on; the save is refused only if its
	// "minimumVersion" element demands more than this program offers.
	if (version > saveVersion)
	{
		fromNewerVersion = true;
	}
	if (header[5] != CellSize)
	{
		throw ParseException(ParseException::InvalidDimensions, "Incorrect CELL size");
	}
	int width = header[6];
	int height = header[7];
	if (height > MaxBlockHeight || width > MaxBlockWidth)
	{
		throw ParseException(ParseException::InvalidDimensions, "Save too large");
	}
	// Comes after the size check and before decoding, which writes into these arrays. Both sizes
	// are single unsigned bytes, so they cannot be negative, and 0 is accepted.
	SetSize(width, height);
	// Bytes 00 10 00 00 give 4096. The casts keep the top byte from being shifted into the sign
	// bit of an int.
	uint32_t announced = header[8] | uint32_t(header[9]) << 8 | uint32_t(header[10]) << 16 | uint32_t(header[11]) << 24;
	if (announced >= documentLengthLimit)
	{
		throw ParseException(ParseException::InvalidDimensions, "Save data too large, refusing");
	}

	DecompressedBody body;
	try
	{
		body = DecompressBounded(data + headerSize, size_t(size - headerSize), announced, LargestDocument(width, height));
	}
	catch (const std::bad_alloc &)
	{
		// Turned into a ParseException because InitialiseFromBytes catches only that type.
		throw ParseException(ParseException::InternalError, "Unable to allocate memory");
	}
	if (body.result != BZ_OK)
	{
		throw ParseException(ParseException::Corrupt, String::Build("Unable to decompress (ret ", body.result, ")"));
	}
	if (body.truncated)
	{
		throw ParseException(ParseException::InvalidDimensions, "Save data too large, refusing");
	}

	// Declared before the document, so the hook is in place when the buffer is wrapped and, as
	// locals are destroyed in reverse order, is removed after the document has been freed.
	ParseErrorHook hook;
	WrappedDocument document(std::move(body.data), body.length);
	CurrentFormatReader reader(*this, version);
	reader.ReadDocument(document.document);
	reader.Decode();
}

// Writes the seed corpus of the fuzz targets: saves from the program's own writer, hand-built legacy saves of each
// version family, saves of both formats with signs beyond their area, each also in the form with an uncompressed
// body that the save target compresses itself, BSON documents, QZi images from the program's writer (again also
// uncompressed), an image without pixels and broken ones, and brush files of square and of bad lengths.
// Usage: MakeFuzzCorpus <corpus folder>, which must hold a folder per target.
#include <bzlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "client/Bson.h"
#include "client/GameSave.h"
#include "graphics/Pixel.h"
#include "graphics/PixelBuffer.h"
#include "simulation/ElementNumbers.h"

namespace
{
using Bytes = std::vector<char>;

// Bytes before the compressed body; the last four of them, 8 to 11, hold the body's uncompressed
// length.
constexpr size_t headerSize = 12;

// Ends the whole run on failure. A missing target folder leaves the stream failed, so the single
// check after the write covers opening as well.
void WriteFile(const std::string &path, const Bytes &bytes)
{
	std::ofstream file(path, std::ios::binary);
	file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
	if (!file)
	{
		std::fprintf(stderr, "cannot write %s\n", path.c_str());
		std::exit(1);
	}
}

// Takes the body's length from the header to size the buffer, so it works only on files whose
// bytes 8 to 11 are filled in, as Serialise, LegacySave and CurrentSignsOutside leave them.
Bytes Decompress(const Bytes &file)
{
	unsigned int length = 0;
	for (int i = 0; i < 4; i++)
	{
		// The length is little-endian: bytes 0x10, 0x01, 0, 0 give 272. Without the cast to
		// unsigned char, a byte of 0x80 or more would extend its sign into the higher bits.
		length |= uint32_t(static_cast<unsigned char>(file[8 + i])) << (8 * i);
	}
	// At least one byte, since an empty vector may give a null pointer, which bzip2 refuses.
	Bytes body(length ? length : 1);
	BZ2_bzBuffToBuffDecompress(body.data(), &length, const_cast<char *>(file.data() + headerSize),
		static_cast<unsigned int>(file.size() - headerSize), 0, 0);
	body.resize(length);
	return body;
}

// The header followed by the body compressed as the program's writers do it.
Bytes Compress(const Bytes &header, const Bytes &body)
{
	// Room for data that bzip2 makes larger: a body of 1000 bytes gets 1610. The call replaces
	// this value with the size it really wrote, to which the file is then cut.
	unsigned int length = static_cast<unsigned int>(body.size() + body.size() / 100 + 600);
	Bytes file = header;
	file.resize(header.size() + length);
	// Stands in for the null pointer an empty body may have; with a length of zero it is never
	// read.
	char nothing = 0;
	if (BZ2_bzBuffToBuffCompress(file.data() + header.size(), &length,
			const_cast<char *>(body.empty() ? &nothing : body.data()), static_cast<unsigned int>(body.size()), 9, 0,
			0) != BZ_OK)
	{
		std::fprintf(stderr, "cannot compress a seed\n");
		std::exit(1);
	}
	file.resize(header.size() + length);
	return file;
}

// A save as the program writes it, and the same with its body left uncompressed.
void WriteBothForms(const std::string &folder, const std::string &name, const Bytes &file)
{
	WriteFile(folder + "/GameSaveFuzz/" + name + ".qzs", file);
	// The header is kept unchanged, so its length field still matches the body that follows, now
	// as plain bytes.
	Bytes open(file.begin(), file.begin() + headerSize);
	Bytes body = Decompress(file);
	open.insert(open.end(), body.begin(), body.end());
	WriteFile(folder + "/GameSaveFuzz/" + name + "-open.qzs", open);
}

Particle MakeParticle(int type, float x, float y)
{
	// The braces set each field not assigned below to zero.
	Particle particle{};
	particle.type = type;
	particle.x = x;
	particle.y = y;
	particle.temp = 300.0f;
	return particle;
}

// Fills a field of 4 × 3 cells, 16 × 12 pixels, with values chosen to reach many optional parts of
// the format at once: maps, stacked and linked particles, signs, stick figure lists, palette and
// nested authors.
Bytes WrittenField()
{
	GameSave save(4, 3);
	save.legacyEnable = true;
	save.gravityEnable = true;
	save.aheatEnable = true;
	save.gravityMode = 2;
	save.airMode = 1;
	save.edgeMode = 1;
	save.hasPressure = true;
	save.hasAmbientHeat = true;
	save.blockMap[0][0] = 5;
	save.fanVelX[0][0] = 0.75f;
	save.fanVelY[0][0] = -0.5f;
	save.blockMap[1][2] = 18;
	save.blockMap[2][3] = 9;
	for (int y = 0; y < 3; y++)
	{
		for (int x = 0; x < 4; x++)
		{
			// Runs from -7 at x 0, y 2 to 10.5 at x 3, y 0, so both signs occur.
			save.pressure[y][x] = float(x - y) * 3.5f;
			save.velocityX[y][x] = float(x) * 0.25f;
			save.velocityY[y][x] = -float(y);
			save.ambientHeat[y][x] = 295.0f + float(x * y);
		}
	}
	Particle dust = MakeParticle(PT_DUST, 1, 1);
	// More than 16 bits can hold, so the life needs its upper bytes too.
	dust.life = 70000;
	// Four different bytes here and in ctype, so a lost or swapped byte changes the value.
	dust.tmp = 0x01020304;
	dust.ctype = 0x0A0B0C0D;
	dust.dcolour = 0xFF336699;
	dust.vx = 1.0f;
	dust.vy = -2.0f;
	dust.tmp2 = 0x1234;
	save.AddParticle(dust);
	// Shares pixel 1, 1 with the dust, which gives a stack of two particles on one pixel.
	save.AddParticle(MakeParticle(PT_WATR, 1, 1));
	Particle glass = MakeParticle(PT_GLAS, 5, 2);
	glass.pavg0 = 1.5f;
	glass.pavg1 = -0.5f;
	save.AddParticle(glass);
	Particle first = MakeParticle(PT_SOAP, 3, 4);
	first.ctype = 2;
	// The index of the second soap particle, counting the AddParticle calls from 0; the second's
	// tmp2 of 3 points back here. Adding a particle before these two means changing both numbers.
	first.tmp = 4;
	save.AddParticle(first);
	Particle second = MakeParticle(PT_SOAP, 4, 4);
	second.ctype = 4;
	second.tmp2 = 3;
	save.AddParticle(second);
	Particle pipe = MakeParticle(PT_PIPE, 10, 8);
	pipe.ctype = PT_WATR;
	pipe.temp = 5000.0f;
	save.AddParticle(pipe);
	// A type above 255 does not fit into one byte; the position is the last pixel of the area.
	save.AddParticle(MakeParticle(300, 15, 11));
	save.AddParticle(MakeParticle(PT_LSNS, 0, 11));
	save.AddSign(Sign("Temp: {t}", 2, 2, Sign::Left));
	// Placed at the area's width and height in pixels, one past the last pixel in both directions.
	save.AddSign(Sign("{t}", 16, 12, Sign::Right));
	save.rocketBoots1 = true;
	save.fan2 = true;
	save.rocketBootsFigh = { 1, 3 };
	save.fanFigh = { 2 };
	save.palette = { { "DEFAULT_PT_DUST", PT_DUST }, { "DEFAULT_PT_WATR", PT_WATR }, { "DEFAULT_PT_SOAP", PT_SOAP } };
	save.authors["type"] = "localsave";
	save.authors["username"] = "someone";
	save.authors["date"] = Json::UInt64(1700000000);
	// A link that is an object with links of its own; the plain number appended after it gives the
	// same array a second kind of entry.
	Json::Value linked;
	linked["type"] = "save";
	linked["id"] = 1234;
	linked["links"].append(55);
	save.authors["links"].append(linked);
	save.authors["links"].append(99);
	return save.Serialise();
}

// The smallest field, one cell without particles or signs.
Bytes WrittenEmpty()
{
	GameSave save(1, 1);
	return save.Serialise();
}

// The written field claiming an old version, so that the corrections of old particles run.
Bytes OldVersion(Bytes file, int version)
{
	// Byte 4 of the header is the version. The body stays as the current writer made it, and the
	// caller's bytes are untouched because the file is passed by value.
	file[4] = static_cast<char>(version);
	return file;
}

// A legacy body: walls, fan bytes, types, then the per-particle sections the version has, then the signs.
struct LegacyParticle
{
	// Index into the type section, 0 to 63 for the 2 × 2-cell area. Particles are listed by rising
	// pixel, because the later sections follow the list's order while the types follow the pixels.
	int pixel;
	int type;
	int ctype;
};

struct SeedSign
{
	int x;
	int y;
	int justification;
	std::string text;
};

// The last text has 255 characters, the most that the one-byte length in LegacySave can state.
const std::vector<SeedSign> insideSigns = { { 0, 0, 0, "{p}" }, { 2, 1, 1, "Hello\nsign" },
	{ 4, 2, 2, std::string(255, 's') } };

// Appends the sections in the fixed order of the format. They carry no markers, so each version
// test here decides where all later bytes lie; a section added or left out wrongly shifts
// everything after it.
Bytes LegacySave(const char *magic, int version, int settings, const std::vector<LegacyParticle> &particles, bool open,
	const std::vector<SeedSign> &signs = insideSigns)
{
	constexpr int width = 2;
	constexpr int height = 2;
	// One wall byte for each of the four cells.
	Bytes body = { 1, 4, 127, static_cast<char>(255) };
	// From version 44 on, wall 127 has fan bytes as well as wall 4, so both fan sections grow from
	// one byte to two.
	bool fan127 = version >= 44;
	body.insert(body.end(), fan127 ? 2 : 1, static_cast<char>(190));
	body.insert(body.end(), fan127 ? 2 : 1, static_cast<char>(64));
	// Sixteen pixels per cell, 64 types in all; zero marks a pixel without a particle.
	Bytes types(width * height * 16, 0);
	for (const auto &particle : particles)
	{
		types[particle.pixel] = static_cast<char>(particle.type);
	}
	body.insert(body.end(), types.begin(), types.end());
	size_t count = particles.size();
	// Writes one group of bytes per particle and adds the particle's index to each byte, so that
	// neighbours differ. For three particles, { 130, 120 } becomes 130, 120, 131, 121, 132, 122.
	auto append = [&](std::initializer_list<int> bytes) {
		for (size_t i = 0; i < count; i++)
		{
			for (int byte : bytes)
			{
				body.push_back(static_cast<char>(byte + int(i)));
			}
		}
	};
	append({ 130, 120 });
	if (version >= 44)
	{
		append({ 0, 20 });
		append({ 0, 1 });
	}
	else
	{
		append({ 10 });
	}
	// One extra byte for some elements only: the PBCN of legacy-v60 gets it, the one in legacy-v51
	// does not, and TRON has it from version 77 on.
	if (version >= 53)
	{
		for (const auto &particle : particles)
		{
			if (particle.type == PT_PBCN || (version >= 77 && particle.type == PT_TRON))
			{
				body.push_back(7);
			}
		}
	}
	if (version >= 49)
	{
		// Four separate calls make four sections, each running over all particles, instead of four
		// bytes side by side. The index wraps here: the second particle gets 255 + 1, stored as 0.
		append({ 255 });
		append({ 10 });
		append({ 20 });
		append({ 30 });
	}
	// Versions 34 to 43 carry temperatures only with settings of 0 or 1, so legacy-v40 has them
	// and legacy-v40-notemp, with settings 2, has none.
	bool temperatures = version < 34 || version > 43 || settings <= 1;
	if (version >= 34 && temperatures)
	{
		// Two bytes need both version 42 and the magic "QZw"; legacy-v49 is new enough but has the
		// other magic and gets one byte. The pair 1, 44 makes 300 with the high byte first.
		append(version >= 42 && std::string(magic) == "QZw" ? std::initializer_list<int>{ 1, 44 } : std::initializer_list<int>{ 25 });
	}
	for (const auto &particle : particles)
	{
		// Zero is a stored ctype, as for WIRE in legacy-v60; only a negative value leaves the byte
		// out.
		if (particle.ctype >= 0)
		{
			body.push_back(static_cast<char>(particle.ctype));
		}
	}
	body.push_back(static_cast<char>(signs.size()));
	for (const auto &sign : signs)
	{
		// Coordinates take two bytes, low byte first: 700 is 0x02BC and becomes 0xBC, 0x02. The
		// text follows its length without a terminator.
		body.insert(body.end(), { static_cast<char>(sign.x), static_cast<char>(sign.x >> 8), static_cast<char>(sign.y),
									static_cast<char>(sign.y >> 8), static_cast<char>(sign.justification),
									static_cast<char>(sign.text.size()) });
		body.insert(body.end(), sign.text.begin(), sign.text.end());
	}
	Bytes header = { magic[0], magic[1], magic[2], static_cast<char>(settings), static_cast<char>(version), 4, width, height, 0, 0, 0, 0 };
	for (int i = 0; i < 4; i++)
	{
		// The length of the body before compression, the same in both forms.
		header[8 + i] = static_cast<char>(body.size() >> (8 * i));
	}
	if (!open)
	{
		return Compress(header, body);
	}
	header.insert(header.end(), body.begin(), body.end());
	return header;
}

// The versions fall on both sides of the limits that LegacySave tests, and each family is written
// compressed and open.
void WriteLegacySaves(const std::string &folder)
{
	struct Family
	{
		const char *name;
		const char *magic;
		int version;
		int settings;
		std::vector<LegacyParticle> particles;
	};
	// ctype -1: the version stores no ctype byte for that element.
	const Family families[] = {
		{ "legacy-v33", "fuC", 33, 0, { { 0, PT_CLNE, PT_WATR }, { 5, PT_DUST, -1 }, { 17, 147, -1 } } },
		{ "legacy-v40", "fuC", 40, 1, { { 0, PT_SPRK, PT_METL }, { 1, PT_LAVA, PT_STNE }, { 9, 80, -1 } } },
		{ "legacy-v40-notemp", "QZw", 40, 2, { { 3, PT_PHOT, -1 } } },
		{ "legacy-v44", "QZw", 44, 0xFF, { { 0, PT_BCLN, 134 }, { 2, PT_PIPE, 3 }, { 20, 127, -1 } } },
		{ "legacy-v49", "fuC", 49, 0xFF, { { 0, PT_LCRY, -1 }, { 4, 78, -1 }, { 33, PT_BOMB, -1 } } },
		{ "legacy-v51", "QZw", 51, 0x03, { { 0, PT_LIFE, 2 }, { 1, PT_PBCN, -1 }, { 2, PT_CLNE, 142 } } },
		{ "legacy-v60", "QZw", 60, 0x15, { { 0, PT_PBCN, PT_DUST }, { 1, PT_STOR, PT_WATR }, { 7, PT_CONV, PT_SAND },
												  { 8, PT_WIRE, 0 }, { 9, PT_FIRW, -1 }, { 10, PT_PUMP, -1 } } },
		{ "legacy-v77", "QZw", 77, 0x41, { { 0, PT_TRON, -1 }, { 6, PT_FILT, -1 }, { 12, PT_QRTZ, -1 } } },
		{ "legacy-v95", "QZw", 95, 0x01, { { 0, PT_VINE, -1 }, { 1, PT_HSWC, -1 }, { 2, PT_SPNG, -1 } } },
	};
	for (const Family &family : families)
	{
		std::string base = folder + "/GameSaveFuzz/" + family.name;
		WriteFile(base + ".qzs", LegacySave(family.magic, family.version, family.settings, family.particles, false));
		WriteFile(base + "-open.qzs", LegacySave(family.magic, family.version, family.settings, family.particles, true));
	}
	// Old programs could leave a sign beyond the area; it is read as stored.
	const std::vector<SeedSign> signs = { { 3, 5, 1, "inside" }, { 700, 9, 0, "beyond" } };
	std::string base = folder + "/GameSaveFuzz/legacy-signs-outside";
	// No particles, so the per-particle sections are empty and the signs come right after the 64
	// zero types.
	WriteFile(base + ".qzs", LegacySave("QZw", 95, 0x01, {}, false, signs));
	WriteFile(base + "-open.qzs", LegacySave("QZw", 95, 0x01, {}, true, signs));
}

// The writer leaves out signs beyond the area, so this document is built by hand: one sign inside a 2 × 2-cell
// area, one to the right of it and one above it.
Bytes CurrentSignsOutside()
{
	// The area is 8 × 8 pixels. Unlike the legacy layout's two raw bytes, the document holds whole
	// integers, so -3 is stored as a negative number.
	const SeedSign signs[] = { { 3, 5, 1, "inside" }, { 700, 9, 0, "beyond" }, { 4, -3, 2, "above" } };
	bson_document document;
	bson_document_init(&document);
	bson_open_array(&document, "signs");
	for (const SeedSign &sign : signs)
	{
		bson_open_object(&document, "sign");
		bson_add_string(&document, "text", sign.text.c_str());
		bson_add_int(&document, "justification", sign.justification);
		bson_add_int(&document, "x", sign.x);
		bson_add_int(&document, "y", sign.y);
		bson_close_object(&document);
	}
	bson_close_array(&document);
	bson_document_finish(&document);
	const char *data = bson_document_data(&document);
	// Copied out before the document, which owns the data, is freed.
	Bytes body(data, data + bson_document_size(&document));
	bson_document_free(&document);
	Bytes header = { 'Q', 'Z', 'M', '1', 95, 4, 2, 2, 0, 0, 0, 0 };
	for (int i = 0; i < 4; i++)
	{
		header[8 + i] = static_cast<char>(body.size() >> (8 * i));
	}
	return Compress(header, body);
}

// One element of every type the module knows, nested a few levels deep.
Bytes EveryType()
{
	bson_document document;
	bson_document_init(&document);
	bson_add_int(&document, "int", -5);
	// Needs more than 32 bits, so a reader that cuts it to an int gets 0.
	bson_add_long(&document, "long", 1LL << 40);
	bson_add_bool(&document, "bool", 1);
	bson_add_string(&document, "text", "h\xC3\xA9llo");
	unsigned char binary[] = { 1, 2, 3, 4, 5 };
	// The same five bytes under two subtypes: one from the user-defined range, and 2, the old
	// binary form, which BSON gives an inner length of its own.
	bson_add_binary(&document, "user", 0x80, binary, 5);
	bson_add_binary(&document, "old", 2, binary, 5);
	bson_open_object(&document, "object");
	bson_open_array(&document, "array");
	// Array entries are named by their index in decimal, as BSON asks.
	bson_add_int(&document, "0", 1);
	bson_open_object(&document, "1");
	bson_add_string(&document, "deep", "x");
	bson_close_object(&document);
	bson_close_array(&document);
	bson_close_object(&document);
	bson_document_finish(&document);
	const char *data = bson_document_data(&document);
	Bytes bytes(data, data + bson_document_size(&document));
	bson_document_free(&document);
	// Types the module only steps over: double, undefined, object id, date, null, regular expression, code,
	// symbol, code with scope and timestamp, laid out by hand before the terminator.
	Bytes extra = {
		1, 'd', 0, 0, 0, 0, 0, 0, 0, static_cast<char>(0xF0), 0x3F,
		6, 'u', 0,
		7, 'o', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
		9, 't', 0, 1, 0, 0, 0, 0, 0, 0, 0,
		10, 'n', 0,
		11, 'r', 0, 'a', 0, 'i', 0,
		13, 'c', 0, 2, 0, 0, 0, 'f', 0,
		14, 's', 0, 2, 0, 0, 0, 'g', 0,
		15, 'w', 0, 15, 0, 0, 0, 2, 0, 0, 0, 'h', 0, 5, 0, 0, 0, 0,
		17, 'm', 0, 1, 0, 0, 0, 2, 0, 0, 0,
	};
	// Goes in before the last byte, the document's terminator, so the new elements belong to the
	// outermost document.
	bytes.insert(bytes.end() - 1, extra.begin(), extra.end());
	// A BSON document starts with its whole length, these four bytes and the terminator included;
	// the insertion made the stored one too small.
	uint32_t length = static_cast<uint32_t>(bytes.size());
	for (int i = 0; i < 4; i++)
	{
		bytes[i] = static_cast<char>(length >> (8 * i));
	}
	return bytes;
}

constexpr size_t imageHeaderSize = 8;

Bytes ImageHeader(int width, int height)
{
	// Three magic bytes, the version, then each side in two bytes, low byte first: 60000 is 0xEA60
	// and becomes 0x60, 0xEA.
	return { 'Q', 'Z', 'i', 1, static_cast<char>(width & 0xFF), static_cast<char>(width >> 8),
		static_cast<char>(height & 0xFF), static_cast<char>(height >> 8) };
}

// Small images, yet large and smooth enough for the writer, whose stream must fit into the three planes.
Bytes PackedImage(int width, int height, uint32_t (*pixel)(int x, int y))
{
	std::vector<uint32_t> pixels;
	for (int y = 0; y < height; y++)
	{
		for (int x = 0; x < width; x++)
		{
			pixels.push_back(pixel(x, y));
		}
	}
	unsigned length = 0;
	char *packed = PixelBuffer::PackQZi(pixels.data(), width, height, length);
	if (!packed)
	{
		std::fprintf(stderr, "the writer refused the %d x %d seed image\n", width, height);
		std::exit(1);
	}
	// Copied so that the writer's buffer, which comes from malloc, can be freed here.
	Bytes image(packed, packed + length);
	std::free(packed);
	return image;
}

// The image's header followed by its planes as they are.
Bytes OpenImage(const Bytes &image)
{
	int width = static_cast<unsigned char>(image[4]) | static_cast<unsigned char>(image[5]) << 8;
	int height = static_cast<unsigned char>(image[6]) | static_cast<unsigned char>(image[7]) << 8;
	// One byte per pixel in each of three planes: 384 bytes for the 16 × 8 gradient.
	unsigned int length = static_cast<unsigned int>(3 * width * height);
	Bytes open(image.begin(), image.begin() + imageHeaderSize);
	open.resize(imageHeaderSize + length);
	if (BZ2_bzBuffToBuffDecompress(open.data() + imageHeaderSize, &length,
			const_cast<char *>(image.data() + imageHeaderSize),
			static_cast<unsigned int>(image.size() - imageHeaderSize), 0, 0) != BZ_OK)
	{
		std::fprintf(stderr, "cannot decompress a seed image\n");
		std::exit(1);
	}
	return open;
}

void WriteImages(const std::string &folder)
{
	struct Written
	{
		const char *name;
		int width;
		int height;
		uint32_t (*pixel)(int x, int y);
	};
	// The code below uses entries 0 and 1 by index for the black and gradient seeds, so their
	// places must stay. The gradient's largest components are 240, 224 and 176, all within a byte.
	const Written written[] = {
		{ "black-32x32", 32, 32, [](int, int) { return 0u; } },
		{ "gradient-16x8", 16, 8, [](int x, int y) { return PixelRgb(x * 16, y * 32, (x + y) * 8); } },
		{ "stripes-9x7", 9, 7, [](int x, int) { return x % 3 ? PixelRgb(0, 64, 192) : PixelRgb(255, 128, 0); } },
		{ "column-1x60", 1, 60, [](int, int y) { return PixelRgb(y * 4, y * 4, y * 4); } },
	};
	const std::string base = folder + "/QZiFuzz/";
	for (const Written &image : written)
	{
		Bytes packed = PackedImage(image.width, image.height, image.pixel);
		WriteFile(base + "written-" + image.name + ".qzi", packed);
		WriteFile(base + "written-" + image.name + "-open.qzi", OpenImage(packed));
	}
	// Its planes outgrow the reader's first output chunk of 64 KiB; uncompressed, it would only slow the fuzzer.
	WriteFile(base + "written-black-200x120.qzi", PackedImage(200, 120, written[0].pixel));
	const Bytes gradient = PackedImage(written[1].width, written[1].height, written[1].pixel);
	Bytes otherVersion = gradient;
	otherVersion[3] = 7;
	WriteFile(base + "written-gradient-16x8-version7.qzi", otherVersion);
	// One byte less than the 16 that QZiInput takes as the smallest image.
	WriteFile(base + "bad-short.qzi", Bytes(gradient.begin(), gradient.begin() + 15));
	Bytes badMagic = gradient;
	badMagic[2] = 'I';
	WriteFile(base + "bad-magic.qzi", badMagic);
	WriteFile(base + "empty-zero-width.qzi", Compress(ImageHeader(0, 5), {}));
	// Three bytes of planes where a width of zero allows none.
	WriteFile(base + "bad-zero-width-with-pixels.qzi", Compress(ImageHeader(0, 5), Bytes(3, 1)));
	// These sides ask for about 12.9 billion bytes of planes, beyond 32 bits, while the stream
	// holds 30.
	WriteFile(base + "bad-huge.qzi", Compress(ImageHeader(65535, 65535), Bytes(30, 0)));
	// Here the claim of 1,440,000,000 bytes still fits an int, so an overflow check alone does not
	// catch it.
	WriteFile(base + "bad-large-claim.qzi", Compress(ImageHeader(60000, 8000), Bytes(3000, 1)));
	WriteFile(base + "bad-truncated.qzi",
		Bytes(gradient.begin(), gradient.begin() + imageHeaderSize + (gradient.size() - imageHeaderSize) / 2));
	Bytes trailing = gradient;
	trailing.push_back('!');
	WriteFile(base + "bad-trailing.qzi", trailing);
	// A 2 × 2 image needs exactly 12 bytes; this one has 11 and the next 13.
	WriteFile(base + "bad-too-few.qzi", Compress(ImageHeader(2, 2), Bytes(11, 9)));
	WriteFile(base + "bad-too-many.qzi", Compress(ImageHeader(2, 2), Bytes(13, 9)));
}

// A side × side brush image; bytes of 128 and more are brush pixels.
Bytes BrushImage(int side, int (*value)(int x, int y))
{
	Bytes image;
	for (int y = 0; y < side; y++)
	{
		for (int x = 0; x < side; x++)
		{
			image.push_back(static_cast<char>(value(x, y)));
		}
	}
	return image;
}

// One centre serves both axes, as the images are square: 7 for a side of 15, 7.5 for a side of 16.
double Distance(double x, double y, double centre)
{
	return std::hypot(x - centre, y - centre);
}

// Square images of odd and even sides, with weights above and values just below the brush threshold, and lengths
// that are no square.
void WriteBrushFiles(const std::string &folder)
{
	const std::string base = folder + "/BrushFileFuzz/";
	WriteFile(base + "square-1-dot.qzb", { static_cast<char>(255) });
	WriteFile(base + "square-2-corners.qzb", { static_cast<char>(200), 0, 0, static_cast<char>(130) });
	WriteFile(base + "square-3-cross.qzb", BrushImage(3, [](int x, int y) { return x == 1 || y == 1 ? 255 : 0; }));
	WriteFile(base + "square-15-disc.qzb", BrushImage(15, [](int x, int y) {
		// Truncated to whole steps. Inside, the weight falls from 255 to 255 - 7 * 16 = 143, still
		// a brush pixel; outside, it reaches 72 in the corners, below the threshold of 128.
		int distance = static_cast<int>(Distance(x, y, 7));
		return distance <= 7 ? 255 - distance * 16 : distance * 8;
	}));
	WriteFile(base + "square-16-ring.qzb", BrushImage(16, [](int x, int y) {
		double distance = Distance(x, y, 7.5);
		return distance >= 5 && distance <= 7.5 ? 255 : 0;
	}));
	WriteFile(base + "square-64-diagonals.qzb", BrushImage(64, [](int x, int y) {
		// Weights run from 128 to 191 on the diagonals, and the rest is 127, one below the
		// threshold.
		return std::abs(x - y) < 4 || x + y == 63 ? 128 + x : 127;
	}));
	WriteFile(base + "bad-length-2.qzb", Bytes(2, static_cast<char>(255)));
	// One less than 8 × 8; the next is one more than 16 × 16.
	WriteFile(base + "bad-length-63.qzb", Bytes(63, static_cast<char>(255)));
	WriteFile(base + "bad-length-257.qzb", Bytes(257, static_cast<char>(255)));
}
}

int main(int argc, char **argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
		return 1;
	}
	std::string folder = argv[1];
	Bytes field = WrittenField();
	Bytes empty = WrittenEmpty();
	WriteBothForms(folder, "written-field", field);
	WriteBothForms(folder, "written-empty", empty);
	// Each call gets its own copy of the field, so the two versions do not build on each other.
	WriteBothForms(folder, "written-field-v80", OldVersion(field, 80));
	WriteBothForms(folder, "written-field-v90", OldVersion(field, 90));
	WriteBothForms(folder, "current-signs-outside", CurrentSignsOutside());
	WriteLegacySaves(folder);
	// The body of a current save is itself a BSON document, so without its header it serves as a
	// seed for that target.
	WriteFile(folder + "/BsonFuzz/written-field.bson", Decompress(field));
	WriteFile(folder + "/BsonFuzz/written-empty.bson", Decompress(empty));
	WriteFile(folder + "/BsonFuzz/every-type.bson", EveryType());
	WriteImages(folder);
	WriteBrushFiles(folder);
	return 0;
}

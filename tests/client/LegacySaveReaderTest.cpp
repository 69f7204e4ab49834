// Tests of the legacy save reader on hand-built files of each version family: settings byte, walls and fans,
// per-particle sections, temperatures, conversions of old particles, signs and the failures.
#include "SaveFileBuilders.h"

#include "simulation/elements/FireworkColours.h"
#include "simulation/Element.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationConfig.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
// A particle of an old save as its sections store it.
struct OldParticle
{
	// Index in row order over the whole area, y * (4 * width) + x. In a save two cells wide, pixel
	// 9 is (1, 1).
	int pixel;
	int type;
	// 127 stands for rest: the reader is expected to give (byte - 127) / 16, so 159 means 2 and
	// 111 means -1.
	int vx = 127;
	int vy = 127;
	int life = 0;
	// Body() writes this and the fields below just for the versions, and in some cases the types,
	// that have the section. A value set here can therefore be absent from the file.
	int tmp = 0;
	int tmp2 = 0;
	uint32_t decoration = 0;
	// The raw stored number, one or two bytes wide depending on version and magic; it is not
	// converted to degrees here.
	int temperature = 0;
	int ctype = 0;
};

// Which sections a version writes, after the section table of the format.
bool HasCtypeByte(int type, int version)
{
	// The writer must agree with the reader on this table. One ctype byte too many or too few
	// would shift the sign section that follows.
	switch (type)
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

struct OldSave
{
	LegacyHeader header;
	std::vector<int> walls = { 0 };
	// Not derived from the walls: a test that stores a fan wall must also give its two bytes, or
	// the reader takes type bytes for fan velocities.
	std::vector<int> fanBytes;
	std::vector<OldParticle> particles;
	// Versions 34 to 43 have no temperature section when the settings byte is above 1, so tests of
	// those files must turn this off by hand.
	bool temperatures = true;
	// Everything from the sign count on.
	LegacyBody signs = LegacyBody().Bytes({ 0 });

	// Writes the uncompressed content field by field: the whole section of one property comes
	// before the next. Particles have to be listed by rising pixel and without duplicates, because
	// the types go out in pixel order while the other sections follow the list, and the two are
	// matched by position.
	FileBytes Body() const
	{
		int version = header.version;
		bool twoByteTemperatures = std::string(header.magic) == "QZw";
		LegacyBody body;
		for (int wall : walls)
		{
			body.Bytes({ wall });
		}
		for (int fan : fanBytes)
		{
			body.Bytes({ fan });
		}
		// One byte per pixel with 16 pixels to a cell, where 0 means empty. Empty pixels have a
		// type byte but no entry in the later sections.
		std::vector<int> types(size_t(header.width) * header.height * 16, 0);
		for (const auto &particle : particles)
		{
			types[particle.pixel] = particle.type;
		}
		for (int type : types)
		{
			body.Bytes({ type });
		}
		for (const auto &particle : particles)
		{
			// Velocity is the exception to one property at a time: x and y of a particle stand
			// side by side.
			body.Bytes({ particle.vx, particle.vy });
		}
		for (const auto &particle : particles)
		{
			// Life grew from one byte to two, high byte first, in version 44. The older single
			// byte counts in quarters, as OldLifeIsStoredInQuarters shows.
			if (version >= 44)
			{
				body.Big16(particle.life);
			}
			else
			{
				body.Bytes({ particle.life });
			}
		}
		// Before 44 there is no tmp section at all, so the reader has to supply an initial value.
		if (version >= 44)
		{
			for (const auto &particle : particles)
			{
				body.Big16(particle.tmp);
			}
		}
		if (version >= 53)
		{
			for (const auto &particle : particles)
			{
				// Just these types have a tmp2 byte, so the section is shorter than the particle
				// list. TRON joined in 77; writing its byte into a version-76 file would displace
				// the colours.
				if (particle.type == PT_PBCN || (version >= 77 && particle.type == PT_TRON))
				{
					body.Bytes({ particle.tmp2 });
				}
			}
		}
		if (version >= 49)
		{
			// Colour is split into four passes: the alpha of every particle, then red, green and
			// blue. 0x80112233 puts 0x80 in the first pass and 0x11, 0x22 and 0x33 in the next
			// three.
			for (int shift : { 24, 16, 8, 0 })
			{
				for (const auto &particle : particles)
				{
					body.Bytes({ int((particle.decoration >> shift) & 0xFF) });
				}
			}
		}
		if (version >= 34 && temperatures)
		{
			for (const auto &particle : particles)
			{
				// Two bytes need both a version from 42 on and the "QZw" magic. A "fuC" file of
				// version 60 still has one byte per particle.
				if (version >= 42 && twoByteTemperatures)
				{
					body.Big16(particle.temperature);
				}
				else
				{
					body.Bytes({ particle.temperature });
				}
			}
		}
		for (const auto &particle : particles)
		{
			if (HasCtypeByte(particle.type, version))
			{
				body.Bytes({ particle.ctype });
			}
		}
		FileBytes bytes = body.Get();
		bytes.insert(bytes.end(), signs.Get().begin(), signs.Get().end());
		return bytes;
	}

	// The header is used twice: its version and magic shape the body, and it is then written in
	// front of that body. Set it before calling this.
	FileBytes File() const
	{
		return LegacyFile(Body(), header);
	}
};

// Gives the smallest valid file as a start: one empty wall, no particles and a sign count of 0.
OldSave WithVersion(int version, const char *magic = "QZw")
{
	OldSave save;
	save.header.version = version;
	save.header.magic = magic;
	return save;
}

std::unique_ptr<GameSave> LoadOne(const OldSave &old)
{
	return LoadSave(old.File());
}

// The one particle of a save of one particle, read back.
Particle ReadParticle(int version, OldParticle particle, const char *magic = "QZw")
{
	OldSave old = WithVersion(version, magic);
	old.particles = { particle };
	auto save = LoadOne(old);
	if (!save || save->particlesCount != 1)
	{
		// ADD_FAILURE does not stop the test, so a blank particle is returned to keep the caller
		// from reading through a null save or a missing particle.
		ADD_FAILURE() << "no particle read";
		return Particle{};
	}
	return save->particles[0];
}

float DefaultTemperature(int type)
{
	// Taken from the element table, so the expectations follow a change of an element's default.
	return GetElementTable()[type].DefaultProperties.temp;
}

struct FailureCase
{
	const char *name;
	FileBytes file;
	int code;
	std::string message;
};

// GoogleTest finds this overload through the namespace of FailureCase and prints the name where it
// would otherwise dump the file bytes.
void PrintTo(const FailureCase &failure, std::ostream *stream)
{
	*stream << failure.name;
}

// Failures raised by the legacy reader when it is called directly, as the dispatch does.
class LegacySaveReaderFailures : public testing::TestWithParam<FailureCase>
{
};

TEST_P(LegacySaveReaderFailures, GiveTheirCodeAndMessage)
{
	// A valid save is made first and ReadLegacy is called on it directly, so the exception arrives
	// unhandled and its code can be checked along with its text.
	GameSave save(1, 1);
	try
	{
		save.ReadLegacy(GetParam().file.data(), static_cast<int>(GetParam().file.size()));
		ADD_FAILURE() << "no failure";
	}
	catch (const ParseException &error)
	{
		EXPECT_EQ(error.code, GetParam().code);
		EXPECT_EQ(std::string(error.what()), GetParam().message);
	}
}

FileBytes HeaderChanged(int byte, int value)
{
	FileBytes file = WithVersion(60).File();
	// The finished file is patched and its body left as it was. Bytes 4 to 7 are version, cell
	// size, width and height, so the reader must reject the header before it tries to match the
	// body to it.
	file[byte] = static_cast<char>(value);
	return file;
}

FileBytes Announcing(uint32_t length)
{
	OldSave old = WithVersion(60);
	// Replaces the uncompressed length stated in the header while the body keeps its real size,
	// which makes the two disagree.
	old.header.announced = length;
	return old.File();
}

// A version-60 body of one fan cell and one PBCN particle, which has every section, cut to its first bytes.
// Its layout: wall 0, fan x 1, fan y 2, types 3 to 18, velocities 19 and 20, life 21 and 22, tmp 23 and 24,
// tmp2 25, decoration 26 to 29, temperature 30 and 31, ctype 32, sign count 33.
FailureCase CutBody(size_t kept, int line)
{
	OldSave old = WithVersion(60);
	old.walls = { 4 };
	old.fanBytes = { 127, 127 };
	// PBCN at version 60 has both a tmp2 and a ctype byte, so with the fan wall this one particle
	// reaches each section.
	old.particles = { { 0, PT_PBCN } };
	// Guards the offsets above. If Body() changed its layout, the cuts would land in other
	// sections and the expected messages would no longer fit.
	FileBytes body = old.Body();
	EXPECT_EQ(body.size(), 34u);
	// The first missing byte has the offset kept: 25 leaves everything before tmp2 and makes the
	// tmp2 read fail.
	body.resize(kept);
	// The number is part of the expected text and is compared literally. Zero selects the other
	// message, used for a missing sign count.
	std::string message = line ? "Not enough data at line " + std::to_string(line) + " in \"src/client/GameSave\""
							   : "Ran past data buffer";
	return { "Cut", LegacyFile(body, old.header), 1, message };
}

FailureCase Named(const char *name, FailureCase failure)
{
	failure.name = name;
	return failure;
}

FailureCase CutSigns(const char *name, LegacyBody signs, int line)
{
	OldSave old = WithVersion(60);
	// The sections before the signs stay whole, so the failure has to come from the sign list
	// itself.
	old.signs = signs;
	return { name, old.File(), 1, "Not enough data at line " + std::to_string(line) + " in \"src/client/GameSave\"" };
}

FailureCase OldLifeCut()
{
	OldSave old = WithVersion(40);
	old.particles = { { 0, PT_DUST } };
	FileBytes body = old.Body();
	// wall, 16 types, 2 velocity bytes: the one-byte life is missing.
	body.resize(19);
	return { "OldLife", LegacyFile(body, old.header), 1, "Not enough data at line 1639 in \"src/client/GameSave\"" };
}

std::vector<FailureCase> FailureCases()
{
	// Cuts inside a section matter as much as cuts at its start: 20 leaves one of two velocity
	// bytes and 31 one of two temperature bytes. "SignHeader" gives 3 of the 6 bytes before a
	// sign's text, and "SignText" announces 5 characters but holds 3. An announced length of 5 is
	// too small for the real body, which bzip2 reports as -8.
	return {
		{ "FifteenBytes", FileBytes(15, 'f'), 1, "No save data" },
		{ "UnknownMagic", FileBytes{ 'A', 'B', 'C', 0, 60, 4, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0 }, 1, "Unknown format" },
		{ "Version96", HeaderChanged(4, 96), 2, "Save from newer version" },
		{ "Width154", HeaderChanged(6, 154), 3, "Save too large" },
		{ "Height97", HeaderChanged(7, 97), 3, "Save too large" },
		{ "CellSize3", HeaderChanged(5, 3), 3, "Save too large" },
		{ "AnnouncedZero", Announcing(0), 3, "Save data too large" },
		{ "AnnouncedBeyondLimit", Announcing(0xC800001), 3, "Save data too large" },
		{ "AnnouncedTooShort", Announcing(5), 1, "Cannot decompress: -8" },
		{ "NotBzip2", [] {
			 FileBytes file = WithVersion(60).File();
			 // Keeps the 12 header bytes and puts plain text where the compressed stream belongs.
			 // It lacks the bzip2 signature, hence error -5.
			 file.resize(12);
			 file.insert(file.end(), 8, 'x');
			 return file;
		 }(), 1, "Cannot decompress: -5" },
		{ "BodyShorterThanWalls", [] {
			 LegacyHeader header;
			 // 2 x 2 cells need four wall bytes and the body has three, so the size check fails
			 // before a section is read.
			 header.width = 2;
			 header.height = 2;
			 return LegacyFile(LegacyBody().Bytes({ 0, 0, 0 }).Get(), header);
		 }(), 1, "Save data corrupt (missing data)" },
		Named("FanX", CutBody(1, 1557)),
		Named("FanY", CutBody(2, 1565)),
		Named("Types", CutBody(10, 1577)),
		Named("Velocities", CutBody(20, 1611)),
		Named("Life", CutBody(22, 1628)),
		OldLifeCut(),
		Named("Tmp", CutBody(24, 1654)),
		Named("Tmp2", CutBody(25, 1684)),
		Named("DecorationAlpha", CutBody(26, 1700)),
		Named("DecorationRed", CutBody(27, 1718)),
		Named("DecorationGreen", CutBody(28, 1736)),
		Named("DecorationBlue", CutBody(29, 1754)),
		Named("Temperature", CutBody(31, 1774)),
		Named("Ctype", CutBody(32, 1816)),
		Named("SignCount", CutBody(33, 0)),
		CutSigns("SignHeader", LegacyBody().Bytes({ 1, 0, 0, 0 }), 1964),
		CutSigns("SignText", LegacyBody().Bytes({ 1 }).Little16(0).Little16(0).Bytes({ 0, 5 }).Text("abc"), 1975),
		CutSigns("LaterSignHeader", LegacyBody().Bytes({ 2 }).Sign(0, 0, 0, "a").Bytes({ 0 }), 1964),
	};
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, LegacySaveReaderFailures, testing::ValuesIn(FailureCases()),
	[](const testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST(LegacySaveReader, DispatchHandsBothMagicsToTheLegacyReader)
{
	for (const char *magic : { "fuC", "QZw" })
	{
		OldSave old = WithVersion(60, magic);
		old.particles = { { 0, PT_DUST } };
		auto save = LoadOne(old);
		ASSERT_TRUE(save) << magic;
		EXPECT_EQ(save->particlesCount, 1);
		EXPECT_EQ(save->majorVersion, 60);
		EXPECT_EQ(save->minorVersion, 0);
	}
	// A file of five bytes is refused with a message of its own, "No data", which differs from the
	// "No save data" that the legacy reader gives for 15 bytes.
	ReadOutcome tooShort = ReadSave(FileBytes{ 'f', 'u', 'C', 0, 60 });
	EXPECT_EQ(tooShort.message, "No data");
}

TEST(LegacySaveReader, SettingsByteByVersion)
{
	struct Case
	{
		int version, settings;
		bool legacy, paused, gravity;
		int gravityMode, airMode;
	};
	// Bits gain meaning with the version. At 46, 0x7E is 0111 1110: bit 0 clear means not legacy,
	// bit 1 is pause, bits 2 and 3 give gravity mode 3, and bits 4 to 6 give air mode 7. At 44 the
	// same upper bits are ignored, and bit 7 switches gravity on at 49. Version 33 counts as
	// legacy even with a settings byte of 0.
	const Case cases[] = {
		{ 33, 0, true, false, false, 0, 0 },
		{ 40, 2, false, false, false, 0, 0 },
		{ 40, 1, true, false, false, 0, 0 },
		{ 44, 0xFF, true, true, false, 0, 0 },
		{ 46, 0x7E, false, true, false, 3, 7 },
		{ 49, 0xFF, true, true, true, 3, 7 },
	};
	for (const Case &test : cases)
	{
		OldSave old = WithVersion(test.version);
		old.header.settings = test.settings;
		old.temperatures = !(test.version >= 34 && test.version <= 43 && test.settings > 1);
		auto save = LoadOne(old);
		ASSERT_TRUE(save);
		SCOPED_TRACE(test.version);
		EXPECT_EQ(save->legacyEnable, test.legacy);
		EXPECT_EQ(save->paused, test.paused);
		EXPECT_EQ(save->gravityEnable, test.gravity);
		EXPECT_EQ(save->gravityMode, test.gravityMode);
		EXPECT_EQ(save->airMode, test.airMode);
	}
}

TEST(LegacySaveReader, TemperaturesByVersionAndMagic)
{
	struct Case
	{
		int version;
		const char *magic;
		int settings, type, stored;
		float expected;
	};
	// Without a temperature section the element's default applies. A stored byte of 10 gives 140
	// before version 42 and 390 in a version-60 "fuC" file, while "QZw" stores 0x012C = 300
	// directly. For PUMP the same stored 300 becomes 300.15.
	const Case cases[] = {
		{ 33, "QZw", 0, PT_WATR, 0, DefaultTemperature(PT_WATR) },
		{ 40, "QZw", 2, PT_WATR, 0, DefaultTemperature(PT_WATR) },
		{ 40, "QZw", 1, PT_WATR, 10, 140.0f },
		{ 41, "fuC", 0, PT_WATR, 10, 140.0f },
		{ 60, "fuC", 0, PT_WATR, 10, 390.0f },
		{ 60, "QZw", 0, PT_WATR, 0x012C, 300.0f },
		{ 60, "QZw", 0, PT_PUMP, 0x012C, 300.15f },
	};
	for (const Case &test : cases)
	{
		OldSave old = WithVersion(test.version, test.magic);
		old.header.settings = test.settings;
		// Must follow the format's rule: version 33 has no section, and neither has version 40
		// with settings 2.
		old.temperatures = test.version >= 34 && test.settings <= 1;
		OldParticle particle{ 0, test.type };
		particle.temperature = test.stored;
		old.particles = { particle };
		auto save = LoadOne(old);
		ASSERT_TRUE(save);
		EXPECT_FLOAT_EQ(save->particles[0].temp, test.expected) << test.version << test.magic;
	}
}

TEST(LegacySaveReader, WallsAreRenumberedAndFanCellsReadTheirBytes)
{
	struct Case
	{
		int version, stored, wall;
		bool fanBytes;
	};
	// Version 43 drops 122 and 127, which 44 turns into walls 1 and 5. The numbers 4 and 127 are
	// fans with velocity bytes, but 255 becomes the same wall 5 without them; reading two bytes
	// there would shift the rest of the file. Numbers such as 126 and 130 become empty cells.
	const Case cases[] = {
		{ 30, 1, 8, false },
		{ 60, 1, 8, false },
		{ 60, 8, 1, false },
		{ 60, 9, 9, false },
		{ 60, 4, 5, true },
		{ 44, 127, 5, true },
		{ 43, 127, 0, false },
		{ 44, 255, 5, false },
		{ 60, 126, 0, false },
		{ 44, 122, 1, false },
		{ 43, 122, 0, false },
		{ 60, 130, 0, false },
		{ 60, 145, 15, false },
	};
	for (const Case &test : cases)
	{
		SCOPED_TRACE(testing::Message() << test.version << ": " << test.stored);
		OldSave old = WithVersion(test.version);
		old.walls = { test.stored };
		if (test.fanBytes)
		{
			// Fan velocity is (byte - 127) / 64: 191 gives 1 and 95 gives -0.5.
			old.fanBytes = { 127 + 64, 127 - 32 };
		}
		auto save = LoadOne(old);
		ASSERT_TRUE(save);
		EXPECT_EQ(save->blockMap[0][0], test.wall);
		EXPECT_FLOAT_EQ(save->fanVelX[0][0], test.fanBytes ? 1.0f : 0.0f);
		EXPECT_FLOAT_EQ(save->fanVelY[0][0], test.fanBytes ? -0.5f : 0.0f);
	}
}

TEST(LegacySaveReader, CellsAndPixelsAreInRowOrder)
{
	// 2 x 1 cells: cell (1, 0) holds a fan; pixel 9 of the 8 x 4 pixels is (1, 1), pixel 2 is (2, 0).
	OldSave old = WithVersion(60);
	old.header.width = 2;
	old.walls = { 0, 4 };
	old.fanBytes = { 191, 63 };
	OldParticle first{ 2, PT_STNE };
	first.vx = 127 + 32;
	// Life, tmp and temperature are chosen above 255, so each would come out wrong if the order of
	// its two bytes were swapped.
	first.life = 300;
	first.tmp = 0x1234;
	first.decoration = 0x80112233;
	first.temperature = 500;
	OldParticle second{ 9, PT_WATR };
	second.vy = 127 - 16;
	// Listed by rising pixel, 2 before 9, as Body() requires; the loaded particles are expected in
	// that order too.
	old.particles = { first, second };
	auto save = LoadOne(old);
	ASSERT_TRUE(save);
	EXPECT_EQ(save->blockMap[0][1], 5);
	EXPECT_FLOAT_EQ(save->fanVelX[0][1], 1.0f);
	EXPECT_FLOAT_EQ(save->fanVelY[0][1], -1.0f);
	ASSERT_EQ(save->particlesCount, 2);
	const Particle &dust = save->particles[0];
	EXPECT_EQ(dust.type, PT_STNE);
	EXPECT_FLOAT_EQ(dust.x, 2.0f);
	EXPECT_FLOAT_EQ(dust.y, 0.0f);
	EXPECT_FLOAT_EQ(dust.vx, 2.0f);
	EXPECT_FLOAT_EQ(dust.vy, 0.0f);
	EXPECT_EQ(dust.life, 300);
	EXPECT_EQ(dust.tmp, 0x1234);
	EXPECT_EQ(dust.dcolour, 0x80112233u);
	EXPECT_FLOAT_EQ(dust.temp, 500.0f);
	const Particle &water = save->particles[1];
	EXPECT_EQ(water.type, PT_WATR);
	EXPECT_FLOAT_EQ(water.x, 1.0f);
	EXPECT_FLOAT_EQ(water.y, 1.0f);
	EXPECT_FLOAT_EQ(water.vy, -1.0f);
}

TEST(LegacySaveReader, OldLifeIsStoredInQuarters)
{
	OldParticle particle{ 0, PT_STNE };
	particle.life = 25;
	// Version 43 is the last with one-byte life: 25 * 4 = 100.
	EXPECT_EQ(ReadParticle(43, particle).life, 100);
}

TEST(LegacySaveReader, ElementsStartWithTheirOldInitialValues)
{
	// Version 43 has no tmp section, so coal gets its initial 50. From 44 on the stored value
	// counts, as the 7 of the fuse shows.
	Particle coal = ReadParticle(43, { 0, PT_COAL });
	EXPECT_EQ(coal.tmp, 50);
	OldParticle fuse{ 0, PT_FUSE };
	fuse.tmp = 7;
	EXPECT_EQ(ReadParticle(44, fuse).tmp, 7);
	// Neither photons nor the BIZR types have a ctype byte in the file, so these values come from
	// the reader, even in version 95.
	EXPECT_EQ(ReadParticle(95, { 0, PT_PHOT }).ctype, 0x3FFFFFFF);
	for (int type : { PT_BIZR, PT_BIZRG, PT_BIZRS })
	{
		EXPECT_EQ(ReadParticle(60, { 0, type }).ctype, 0x47FFFF) << type;
	}
}

TEST(LegacySaveReader, TmpOfOldLifeAndBeacons)
{
	// Legacy id 78 is Life type 0 (two states); 142 is type 19, which has four.
	EXPECT_EQ(ReadParticle(52, { 0, 78 }).tmp, 1);
	EXPECT_EQ(ReadParticle(53, { 0, 78 }).tmp, 0);
	EXPECT_EQ(ReadParticle(52, { 0, 142 }).tmp, 0);
	OldParticle beacon{ 0, PT_PBCN };
	beacon.tmp = 9;
	beacon.ctype = PT_DUST;
	// Before beacons had a tmp2 section, their stored tmp stood for it: 9 moves to tmp2 and tmp
	// becomes 0. Version 53 stores both, so 9 and 4 stay where they are.
	Particle read = ReadParticle(51, beacon);
	EXPECT_EQ(read.tmp, 0);
	EXPECT_EQ(read.tmp2, 9);
	beacon.tmp2 = 4;
	Particle later = ReadParticle(53, beacon);
	EXPECT_EQ(later.tmp, 9);
	EXPECT_EQ(later.tmp2, 4);
}

TEST(LegacySaveReader, Tmp2OfTronFromVersion77)
{
	OldParticle tron{ 0, PT_TRON };
	tron.tmp2 = 6;
	EXPECT_EQ(ReadParticle(77, tron).tmp2, 6);
	// In a version-76 file the 6 is not written at all, so 0 must come back. A reader that
	// expected the byte here would take the first colour byte for it.
	EXPECT_EQ(ReadParticle(76, tron).tmp2, 0);
}

TEST(LegacySaveReader, CorrectionsOfOldParticles)
{
	struct Case
	{
		const char *name;
		int version;
		OldParticle stored;
		// Same order as the arguments of with(), so the stored and expected values of a row can be
		// compared column by column.
		int type, life, tmp, ctype, tmp2;
		uint32_t flags, decoration;
	};
	auto with = [](int type, int life, int tmp, int ctype, int tmp2 = 0, int vx = 127) {
		OldParticle particle{ 0, type };
		particle.life = life;
		particle.tmp = tmp;
		particle.ctype = ctype;
		particle.tmp2 = tmp2;
		particle.vx = vx;
		return particle;
	};
	// Several conversions are paired with the first version that no longer needs them, such as 89
	// and 90 for photons, so a shifted limit fails on one side. Sponge becomes movable just when
	// its velocity byte differs from 127. The conveyor packs its old tmp above ctype, 9 | 2 << 8 =
	// 521, and quartz hands its tmp to tmp2. Old burning dust turns into an ember with 3 << 8 as
	// ctype.
	const Case cases[] = {
		{ "PhotonFlag", 89, with(PT_PHOT, 0, 0, 0), PT_PHOT, 0, 0, 0x3FFFFFFF, 0, FLAG_PHOTDECO, 0 },
		{ "PhotonOf90", 90, with(PT_PHOT, 0, 0, 0), PT_PHOT, 0, 0, 0x3FFFFFFF, 0, 0, 0 },
		{ "MovingSponge", 78, with(PT_SPNG, 0, 0, 0, 0, 140), PT_SPNG, 0, 0, 0, 0, FLAG_MOVABLE, 0 },
		{ "StillSponge", 78, with(PT_SPNG, 0, 0, 0), PT_SPNG, 0, 0, 0, 0, 0, 0 },
		{ "MovingSpongeOf79", 79, with(PT_SPNG, 0, 0, 0, 0, 140), PT_SPNG, 0, 0, 0, 0, 0, 0 },
		{ "OldDiamond", 47, with(147, 3, 0, 0), PT_DMND, 3, 0, 0, 0, 0, 0xFF000000 },
		{ "OldDiamondWall", 47, with(127, 0, 0, 0), PT_DMND, 0, 0, 0, 0, 0, 0xFF000000 },
		{ "LivingDiamondWallNumber", 47, with(127, 2, 0, 0), 127, 2, 0, 0, 0, 0, 0 },
		// Life type 1 has two states, so its stored tmp of 0 already became 1.
		{ "OldLifeNumber", 50, with(79, 0, 0, 0), PT_LIFE, 0, 1, 1, 0, 0, 0 },
		{ "LifeNumberOf51Stays", 51, with(79, 0, 0, 0), 79, 0, 1, 0, 0, 0, 0 },
		{ "ClonerOfOldLife", 51, with(PT_CLNE, 0, 0, 134), PT_CLNE, 0, 12, PT_LIFE, 0, 0, 0 },
		{ "ClonerOf52", 52, with(PT_CLNE, 0, 0, 134), PT_CLNE, 0, 0, 134, 0, 0, 0 },
		{ "FullLiquidCrystal", 60, with(PT_LCRY, 15, 0, 0), PT_LCRY, 10, 3, 0, 10, 0, 0 },
		{ "DimLiquidCrystal", 60, with(PT_LCRY, 5, 0, 0), PT_LCRY, 5, 1, 0, 0, 0, 0 },
		{ "DarkLiquidCrystal", 60, with(PT_LCRY, 0, 7, 0), PT_LCRY, 0, 0, 0, 0, 0, 0 },
		{ "LiquidCrystalOf70", 70, with(PT_LCRY, 15, 0, 0), PT_LCRY, 15, 0, 0, 15, 0, 0 },
		{ "BombFragment", 80, with(PT_BOMB, 0, 1, 0), PT_EMBR, 0, 0, 0, 0, 0, 0 },
		{ "BurningDust", 80, with(PT_DUST, 4, 3, 0), PT_EMBR, 4, 1, 3 << 8, 0, 0, 0 },
		{ "BurningDustOf81", 81, with(PT_DUST, 4, 3, 0), PT_DUST, 4, 3, 0, 0, 0, 0 },
		{ "BurstFirework", 80, with(PT_FIRW, 0, 24, 0), PT_EMBR, 0, 1, int(FireworkColour(20)), 0, 0, 0 },
		{ "Filter", 88, with(PT_FILT, 0, 4, 0), PT_FILT, 0, 6, 0, 0, 0, 0 },
		{ "Quartz", 88, with(PT_QRTZ, 0, 4, 0), PT_QRTZ, 0, 0, 0, 4, 0, 0 },
		{ "Vine", 90, with(PT_VINE, 0, 0, 0), PT_VINE, 0, 1, 0, 0, 0, 0 },
		{ "Conveyor", 90, with(PT_CONV, 0, 2, 9), PT_CONV, 0, 0, 9 | 2 << 8, 0, 0, 0 },
		{ "Pipe", 92, with(PT_PIPE, 0, 0x15, 3), PT_PIPE, 0, 0x15 | 2 << 18, 0x15, 0, 0, 0 },
		{ "HeatSwitch", 92, with(PT_HSWC, 0, 1, 0), PT_HSWC, 0, 0, 0, 0, 0, 0 },
		{ "HeatSwitchOf93", 93, with(PT_HSWC, 0, 1, 0), PT_HSWC, 0, 1, 0, 0, 0, 0 },
	};
	for (const Case &test : cases)
	{
		SCOPED_TRACE(test.name);
		Particle particle = ReadParticle(test.version, test.stored);
		EXPECT_EQ(particle.type, test.type);
		EXPECT_EQ(particle.life, test.life);
		EXPECT_EQ(particle.tmp, test.tmp);
		EXPECT_EQ(particle.ctype, test.ctype);
		EXPECT_EQ(particle.tmp2, test.tmp2);
		EXPECT_EQ(particle.flags, test.flags);
		EXPECT_EQ(particle.dcolour, test.decoration);
	}
}

std::vector<Sign> ReadSigns(int version, const LegacyBody &signs, int width = 1, int height = 1)
{
	OldSave old = WithVersion(version);
	old.header.width = width;
	old.header.height = height;
	// One wall byte per cell is needed, because Body() writes the list as given and does not check
	// it against the header's size.
	old.walls.assign(size_t(width) * height, 0);
	old.signs = signs;
	auto save = LoadOne(old);
	return save ? save->signs : std::vector<Sign>{};
}

TEST(LegacySaveReader, SignsAreReadCleanedAndLabelled)
{
	// The last text is built with an explicit length of 7; from the bare literal the string would
	// end at the zero byte. After reading, the line break is a space, the byte 0x80 is gone, and
	// the text stops at the zero.
	std::vector<Sign> signs = ReadSigns(95,
		LegacyBody().Bytes({ 4 }).Sign(1, 2, 3, "{p}").Sign(4, 0, 1, "{t}").Sign(0, 4, 0, "a\nb\x80!").Sign(0, 0, 0, std::string("cut\0off", 7)));
	ASSERT_EQ(signs.size(), 4u);
	EXPECT_EQ(signs[0].text, String("Pressure: {p}"));
	EXPECT_EQ(signs[0].x, 1);
	EXPECT_EQ(signs[0].y, 2);
	EXPECT_EQ(signs[0].justification, Sign::Justification(3));
	EXPECT_EQ(signs[1].text, String("Temp: {t}"));
	EXPECT_EQ(signs[2].text, String("a b!"));
	EXPECT_EQ(signs[3].text, String("cut"));
}

TEST(LegacySaveReader, LongestSignTextKeeps254BytesAndReadingGoesOn)
{
	// 255 bytes is the most that a one-byte length can state. The visible text is cut to 45
	// characters, but the whole 255 must be consumed, or the second sign would be read from the
	// wrong place.
	std::string stored(254, 'a');
	stored += 'z';
	std::vector<Sign> signs = ReadSigns(60, LegacyBody().Bytes({ 2 }).Sign(0, 0, 0, stored).Sign(1, 1, 0, "next"));
	ASSERT_EQ(signs.size(), 2u);
	EXPECT_EQ(signs[0].text.EncodeUtf8(), std::string(45, 'a'));
	EXPECT_EQ(signs[1].text, String("next"));
	EXPECT_EQ(signs[1].x, 1);
}

TEST(LegacySaveReader, OnlySixteenSignsAreKept)
{
	LegacyBody body;
	body.Bytes({ 20 });
	for (int i = 0; i < 20; i++)
	{
		// The first 16 signs lie on the 16 pixels of a save four cells wide. The x of 999 marks
		// those that must not be kept.
		body.Sign(i < 16 ? i : 999, 0, 0, std::to_string(i));
	}
	std::vector<Sign> signs = ReadSigns(60, body, 4, 1);
	ASSERT_EQ(signs.size(), 16u);
	EXPECT_EQ(signs[15].text, String("15"));
}

TEST(LegacySaveReader, SignsBeyondTheAreaAreReadAsStored)
{
	struct Case
	{
		int x, y;
	};
	// The area is 4 x 4 pixels, so the list starts on its edge and goes far beyond it. 65535 must
	// come back as it is, which shows that the 16-bit coordinates are read as unsigned.
	const Case cases[] = { { 4, 4 }, { 5, 0 }, { 0, 5 }, { 700, 9 }, { 65535, 65535 } };
	LegacyBody body;
	body.Bytes({ int(std::size(cases)) });
	for (const Case &test : cases)
	{
		body.Sign(test.x, test.y, 0, "a");
	}
	std::vector<Sign> signs = ReadSigns(60, body);
	ASSERT_EQ(signs.size(), std::size(cases));
	for (size_t i = 0; i < signs.size(); i++)
	{
		EXPECT_EQ(signs[i].x, cases[i].x) << i;
		EXPECT_EQ(signs[i].y, cases[i].y) << i;
	}
}

TEST(LegacySaveReader, BytesAfterTheSignsAreIgnored)
{
	// The 100 extra bytes follow a complete sign list, so they must neither raise an error nor be
	// taken for more signs.
	std::vector<Sign> signs = ReadSigns(60, LegacyBody().Bytes({ 1 }).Sign(0, 0, 0, "a").Repeat(0x55, 100));
	ASSERT_EQ(signs.size(), 1u);
}

TEST(LegacySaveReader, TheLargestAreaIsRead)
{
	OldSave old = WithVersion(60);
	old.header.width = 153;
	old.header.height = 96;
	old.walls.assign(153 * 96, 0);
	// Wall 9 keeps its number when read, so finding it in the last cell tests the position and not
	// the renumbering.
	old.walls.back() = 9;
	// The last pixel of 612 x 384: row 383 and column 611, the far corner of the largest save the
	// reader accepts.
	old.particles = { { 612 * 384 - 1, PT_DUST } };
	auto save = LoadOne(old);
	ASSERT_TRUE(save);
	EXPECT_EQ(save->blockMap[95][152], 9);
	ASSERT_EQ(save->particlesCount, 1);
	EXPECT_FLOAT_EQ(save->particles[0].x, 611.0f);
	EXPECT_FLOAT_EQ(save->particles[0].y, 383.0f);
}
}

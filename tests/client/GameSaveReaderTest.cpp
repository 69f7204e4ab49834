// Tests of save reading: the dispatch by magic and the reader of the current format, on files built by hand.
#include "SaveFileBuilders.h"

#include "simulation/elements/FireworkColours.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationConfig.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
using Data = std::vector<unsigned char>;

// 3-byte big-endian particle counts for every pixel of a W x H-cell area, all 0 except those given.
Data PositionCounts(int width, int height, std::initializer_list<std::pair<int, int>> pixels)
{
	// A cell is 4 x 4 pixels and each pixel takes 3 bytes, so one cell needs 48 bytes. The pixel
	// index given by callers is y * (width * 4) + x. Starting the product with size_t keeps it out
	// of int arithmetic.
	Data counts(size_t(width) * height * 16 * 3, 0);
	for (const auto &[pixel, count] : pixels)
	{
		counts[pixel * 3] = static_cast<unsigned char>(count >> 16);
		counts[pixel * 3 + 1] = static_cast<unsigned char>(count >> 8);
		counts[pixel * 3 + 2] = static_cast<unsigned char>(count);
	}
	return counts;
}

// A 1 x 1-cell document holding the given records, all at pixel 0.
FileBytes ParticleDocument(const Data &records, int count = 1)
{
	// The count is what partsPos claims for pixel 0 and is not derived from the records. Passing a
	// count that disagrees with the records is how the failure cases make the reader run out of
	// data.
	return DocumentBuilder().Binary("parts", records).Binary("partsPos", PositionCounts(1, 1, { { 0, count } })).Finish();
}

// The smallest record: type, a descriptor without fields, the one-byte temperature.
Data PlainRecord(int type, int temperatureByte = 0)
{
	// The temperature byte is a signed offset from 294.15, so the default 0 stands for 294.15. The
	// type has one byte here, so only types up to 255 fit.
	return { static_cast<unsigned char>(type), 0, 0, static_cast<unsigned char>(temperatureByte) };
}

// Wraps a document in the container of the current format. The version is the header's version
// byte, and width and height are in cells; the remaining header fields keep the defaults of
// ContainerHeader.
FileBytes FileOf(const FileBytes &document, int version = 95, int width = 1, int height = 1)
{
	ContainerHeader header;
	header.version = version;
	header.width = width;
	header.height = height;
	return CurrentFile(document, header);
}

// Reads a file while standard error is captured, so that warnings which do not fail the load can
// be compared. The capture has to begin before ReadSave and end after it; the result goes out
// through the reference.
std::string StandardErrorOfReading(const FileBytes &file, ReadOutcome &outcome)
{
	testing::internal::CaptureStderr();
	outcome = ReadSave(file);
	return testing::internal::GetCapturedStderr();
}

FileBytes Bytes(const std::string &text)
{
	return FileBytes(text.begin(), text.end());
}

// Takes a valid file and overwrites one header byte. The cases below use byte 5 for the cell size,
// 6 for the width and 7 for the height.
FileBytes HeaderWith(int byte, int value)
{
	FileBytes file = FileOf(DocumentBuilder().Finish());
	file[byte] = static_cast<char>(value);
	return file;
}

// A file that must be refused, with the expected code and the full message. In the table code 1
// marks broken data, 2 a save from a newer version and 3 a cell size, area or announced length
// that is refused.
struct FailureCase
{
	const char *name;
	FileBytes file;
	int code;
	std::string message;
};

// GoogleTest finds this overload when it prints a parameter. Without it a failing case would be
// shown as raw bytes, and some of these files hold more than MAX_PARTICLES records.
void PrintTo(const FailureCase &failure, std::ostream *stream)
{
	*stream << failure.name;
}

class GameSaveReaderFailures : public testing::TestWithParam<FailureCase>
{
};

TEST_P(GameSaveReaderFailures, GiveTheirCodeAndMessage)
{
	ReadOutcome outcome = ReadSave(GetParam().file);
	EXPECT_FALSE(outcome.save);
	EXPECT_EQ(outcome.code, GetParam().code);
	EXPECT_EQ(outcome.message, GetParam().message);
}

// Replaces the announced uncompressed length in the header while the compressed stream stays true,
// so the two can be made to disagree.
FileBytes WithAnnounced(const FileBytes &document, uint32_t announced)
{
	ContainerHeader header;
	header.announced = announced;
	return CurrentFile(document, header);
}

FileBytes Truncated(FileBytes file, size_t kept)
{
	file.resize(kept);
	return file;
}

FileBytes NotBzip2()
{
	// The first 12 bytes are the header and the compressed stream follows. Keeping them and
	// putting plain text behind gives 20 bytes, enough to pass the check for short files, so the
	// decompressor is what refuses the data. Its -5 is bzip2's code for a wrong stream signature.
	FileBytes file = FileOf(DocumentBuilder().Finish());
	file.resize(12);
	file.insert(file.end(), { 'n', 'o', 't', ' ', 'b', 'z', 'i', 'p' });
	return file;
}

// A document whose one element has the type byte 0x13, which no BSON version defines.
FileBytes UnknownTypeDocument()
{
	// The length is 4 + 1 + 2 + 4 + 1 = 12, so the document is complete and the type byte is what
	// gets refused. The message gives it in decimal, 0x13 as 19.
	FileBytes document = { 12, 0, 0, 0, 0x13, 'a', 0, 1, 0, 0, 0, 0 };
	return FileOf(document);
}

// Leaves out any part that is not given. The reader then treats the absent part as 2147483647, the
// largest int, so an incomplete minimum version is refused and the number appears in the message.
FileBytes MinimumVersion(std::optional<int> major, std::optional<int> minor)
{
	DocumentBuilder builder;
	builder.Object("minimumVersion");
	if (major)
	{
		builder.Int("major", *major);
	}
	if (minor)
	{
		builder.Int("minor", *minor);
	}
	return FileOf(builder.Close().Finish());
}

// With the default 2 x 2 cells a wall map needs 4 bytes and a map of two-byte values needs 8. The
// cases pass 3 and 7, each one byte short.
FileBytes OneBinary(const char *key, size_t length, int width = 2, int height = 2)
{
	return FileOf(DocumentBuilder().Binary(key, Data(length, 0)).Finish(), 95, width, height);
}

FileBytes SignAt(int x, int y)
{
	return FileOf(DocumentBuilder()
			.Array("signs")
			.Object("sign")
			.Text("text", "a")
			.Int("x", x)
			.Int("y", y)
			.Close()
			.Close()
			.Finish());
}

// A record whose descriptor announces a field that the data then lacks.
FailureCase MissingField(const char *field, int descriptor)
{
	// The four bytes satisfy the type, the descriptor and the one-byte temperature, so reading
	// fails exactly at the first byte of the announced field. The descriptor is stored low byte
	// first: 0x0400 becomes 0x00, 0x04.
	Data record = { 1, static_cast<unsigned char>(descriptor), static_cast<unsigned char>(descriptor >> 8), 0 };
	return { field, FileOf(ParticleDocument(record)), 1,
		std::string("Ran past particle data buffer while loading ") + field };
}

std::vector<FailureCase> FailureCases()
{
	Data manyRecords;
	// The loop runs one step past the limit and makes MAX_PARTICLES + 1 records. The position
	// count in the case is the same number, so records and counts agree and the limit itself is
	// what fails.
	for (int i = 0; i <= MAX_PARTICLES; i++)
	{
		manyRecords.insert(manyRecords.end(), { 1, 0, 0, 0 });
	}
	Data record = PlainRecord(PT_DUST);
	Data recordAndOneMore = record;
	recordAndOneMore.push_back(0);
	// Each file breaks one rule, except where the order of checks is the point. The announced
	// length 0xC800000 is 200 * 1048576 bytes, so the limit itself is refused. Descriptor 0x4000
	// asks for a high type byte: {1, 0x00, 0x40, 0} spends its last byte on that and has none left
	// for the temperature, while {0, 0x00, 0x40, 2, 0} gives type 2 << 8 = 512. The bzip2 codes -7
	// and -8 mean an unexpected end and a full output buffer.
	return {
		{ "FifteenBytes", FileBytes(15, 'Q'), 1, "No data" },
		{ "NewerFormatDigit", Bytes("QZM2............"), 2, "Save format from newer version" },
		{ "UnknownMagic", Bytes("ABC............."), 1, "Invalid save format" },
		{ "CellSizeBeforeSize", [] {
			 // Both the cell size and the width are wrong here. The expected message names the
			 // cell size, which fixes the order of the two checks.
			 FileBytes file = HeaderWith(5, 3);
			 file[6] = static_cast<char>(200);
			 return file;
		 }(), 3, "Incorrect CELL size" },
		{ "Width154", HeaderWith(6, 154), 3, "Save too large" },
		{ "Height97", HeaderWith(7, 97), 3, "Save too large" },
		{ "AnnouncedLengthAtLimit", WithAnnounced(DocumentBuilder().Finish(), 0xC800000), 3,
			"Save data too large, refusing" },
		{ "NotBzip2", NotBzip2(), 1, "Unable to decompress (ret -5)" },
		{ "StreamCutShort", Truncated(FileOf(DocumentBuilder().Int("a", 1).Finish()), 24), 1,
			"Unable to decompress (ret -7)" },
		{ "StreamLongerThanAnnounced", WithAnnounced(DocumentBuilder().Int("a", 1).Finish(), 5), 1,
			"Unable to decompress (ret -8)" },
		{ "EmptyDocument", WithAnnounced(FileBytes(), 0), 1, "BSON error when parsing save: document too short" },
		{ "UnknownElementType", UnknownTypeDocument(), 1, "BSON error when parsing save: unknown type: 19" },
		{ "MinimumVersionWithoutMajor", MinimumVersion(std::nullopt, 0), 2,
			"Save from a newer version: Requires version 2147483647.0" },
		{ "MinimumVersionWithoutEither", MinimumVersion(std::nullopt, std::nullopt), 2,
			"Save from a newer version: Requires version 2147483647.2147483647" },
		{ "MinimumVersion95Point1", MinimumVersion(95, 1), 2, "Save from a newer version: Requires version 95.1" },
		{ "MinimumVersion96", MinimumVersion(96, 0), 2, "Save from a newer version: Requires version 96.0" },
		{ "ShortWallMap", OneBinary("wallMap", 3), 1, "Not enough wall data" },
		{ "ShortPressureMap", OneBinary("pressMap", 7), 1, "Not enough pressure data" },
		{ "ShortVxMap", OneBinary("vxMap", 7), 1, "Not enough vx data" },
		{ "ShortVyMap", OneBinary("vyMap", 7), 1, "Not enough vy data" },
		{ "ShortAmbientMap", OneBinary("ambientMap", 7), 1, "Not enough ambient heat data" },
		{ "ShortPositions", FileOf(DocumentBuilder().Binary("parts", record).Binary("partsPos", Data(47, 0)).Finish()), 1,
			"Not enough particle position data" },
		{ "TooManyParticles", FileOf(ParticleDocument(manyRecords, MAX_PARTICLES + 1)), 1, "Too many particles" },
		{ "RecordShorterThanFourBytes", FileOf(ParticleDocument(Data{ 1, 0, 0 })), 1, "Ran past particle data buffer" },
		{ "SecondRecordMissing", FileOf(ParticleDocument(record, 2)), 1, "Ran past particle data buffer" },
		{ "TypeHighByteThenNoTemperature", FileOf(ParticleDocument(Data{ 1, 0x00, 0x40, 0 })), 1,
			"Ran past particle data buffer while loading temp" },
		{ "SecondTemperatureByte", FileOf(ParticleDocument(Data{ 1, 0x01, 0x00, 0 })), 1,
			"Ran past particle data buffer while loading temp" },
		MissingField("life", 0x0002),
		MissingField("tmp", 0x0008),
		MissingField("ctype", 0x0020),
		MissingField("deco", 0x0040),
		MissingField("vx", 0x0080),
		MissingField("vy", 0x0100),
		MissingField("tmp2", 0x0400),
		MissingField("pavg", 0x2000),
		{ "OneByteTooMany", FileOf(ParticleDocument(recordAndOneMore)), 1, "Didn't reach end of particle data buffer" },
		{ "ElementNumberBeyondTable", FileOf(ParticleDocument(Data{ 0, 0x00, 0x40, 2, 0 })), 1, "Invalid element number" },
		{ "PmapbitsBeyondWord", FileOf(DocumentBuilder().Int("pmapbits", 32).Finish()), 1, "Invalid pmapbits value" },
		{ "NegativePmapbits", FileOf(DocumentBuilder().Int("pmapbits", -1).Finish()), 1, "Invalid pmapbits value" },
		{ "PaletteNumberBeyondTable",
			FileOf(DocumentBuilder().Array("palette").Int("DEFAULT_PT_DUST", PT_NUM).Close().Finish()), 1,
			"Invalid element number in palette" },
		{ "PaletteLongerThanTable", [] {
			 DocumentBuilder builder;
			 builder.Array("palette");
			 // Makes PT_NUM + 1 entries, all with the valid number 1, so the count is refused and
			 // not an element number.
			 for (int i = 0; i <= PT_NUM; i++)
			 {
				 builder.Int("DEFAULT_PT_DUST", 1);
			 }
			 return FileOf(builder.Close().Finish());
		 }(), 1, "Too many palette entries" },
	};
}

// The case name becomes part of the test name, so each name in the table must be unique and made
// of letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, GameSaveReaderFailures, testing::ValuesIn(FailureCases()),
	[](const testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST(GameSaveReader, UnknownMagicIsNamedOnStandardError)
{
	ReadOutcome outcome;
	std::string errors = StandardErrorOfReading(Bytes("ABCdefghijklmnop"), outcome);
	EXPECT_EQ(errors, "Got Magic number 'ABC'\n");
	EXPECT_EQ(outcome.code, 1);
}

// These are the largest accepted values: width 154, height 97 and minimum version 95.1 in the
// failure table are each one step further and refused.
TEST(GameSaveReader, AcceptsTheLargestAreaAndTheCurrentMinimumVersion)
{
	auto save = LoadSave(FileOf(DocumentBuilder()
			.Object("minimumVersion")
			.Int("major", 95)
			.Int("minor", 0)
			.Close()
			.Finish(),
		95, 153, 96));
	ASSERT_TRUE(save);
	EXPECT_EQ(save->blockWidth, 153);
	EXPECT_EQ(save->blockHeight, 96);
	EXPECT_EQ(save->particlesCount, 0);
}

// A newer version byte in the header sets a mark but does not stop the load. A minimumVersion of
// 96 inside the document, by contrast, refuses the save.
TEST(GameSaveReader, NewerVersionByteIsMarkedAndStillRead)
{
	auto save = LoadSave(FileOf(DocumentBuilder().Bool("paused", true).Finish(), 96));
	ASSERT_TRUE(save);
	EXPECT_TRUE(save->fromNewerVersion);
	EXPECT_EQ(save->majorVersion, 96);
	EXPECT_TRUE(save->paused);
}

TEST(GameSaveReader, SettingsAndOriginAreRead)
{
	auto save = LoadSave(FileOf(DocumentBuilder()
			.Object("origin")
			.Int("majorVersion", 95)
			.Int("minorVersion", 3)
			.Close()
			.Bool("waterEEnabled", true)
			.Bool("legacyEnable", true)
			.Bool("gravityEnable", true)
			.Bool("aheat_enable", true)
			.Bool("paused", true)
			.Int("gravityMode", 2)
			.Int("airMode", 4)
			.Int("edgeMode", 1)
			.Int("pmapbits", 9)
			.Finish(),
		94));
	ASSERT_TRUE(save);
	// The major version comes from the header byte, 94, even though origin says 95. The minor
	// version has no place in that byte and is taken from origin.
	EXPECT_EQ(save->majorVersion, 94);
	EXPECT_EQ(save->minorVersion, 3);
	EXPECT_FALSE(save->fromNewerVersion);
	EXPECT_TRUE(save->waterEEnabled && save->legacyEnable && save->gravityEnable && save->aheatEnable && save->paused);
	EXPECT_EQ(save->gravityMode, 2);
	EXPECT_EQ(save->airMode, 4);
	EXPECT_EQ(save->edgeMode, 1);
	EXPECT_EQ(save->pmapbits, 9);
}

// Each wrongly typed key gives one line, in document order, and loading goes on with the default:
// gravityMode 0, pmapbits 8 and a null authors value. A minimumVersion stored as text is skipped
// too, so "99" does not refuse the save.
TEST(GameSaveReader, WronglyTypedSettingsAreReportedAndLeftAlone)
{
	ReadOutcome outcome;
	std::string errors = StandardErrorOfReading(FileOf(DocumentBuilder()
										  .Int("paused", 1)
										  .Text("gravityMode", "2")
										  .Bool("pmapbits", true)
										  .Int("origin", 3)
										  .Text("minimumVersion", "99")
										  .Int("authors", 1)
										  .Int("stkm", 1)
										  .Int("signs", 1)
										  .Finish()),
		outcome);
	ASSERT_TRUE(outcome.save);
	EXPECT_EQ(errors, "Wrong type for paused\nWrong type for gravityMode\nWrong type for pmapbits\n"
					  "Wrong type for origin\nWrong type for minimumVersion\nWrong type for authors\n"
					  "Wrong type for stkm\nWrong type for signs\n");
	EXPECT_FALSE(outcome.save->paused);
	EXPECT_EQ(outcome.save->gravityMode, 0);
	EXPECT_EQ(outcome.save->pmapbits, 8);
	EXPECT_TRUE(outcome.save->authors.isNull());
}

TEST(GameSaveReader, UnknownKeysAreIgnoredSilently)
{
	ReadOutcome outcome;
	std::string errors = StandardErrorOfReading(FileOf(DocumentBuilder().Int("somethingNew", 5).Finish()), outcome);
	EXPECT_TRUE(outcome.save);
	EXPECT_EQ(errors, "");
}

TEST(GameSaveReader, BinaryOfWrongSubtypeIsReportedAndLoadsNoParticles)
{
	Data record = PlainRecord(PT_DUST);
	ReadOutcome outcome;
	std::string errors = StandardErrorOfReading(FileOf(DocumentBuilder()
										  .Binary("parts", record, 0)
										  .Binary("partsPos", PositionCounts(1, 1, { { 0, 1 } }))
										  .Int("wallMap", 3)
										  .Finish()),
		outcome);
	ASSERT_TRUE(outcome.save);
	// The line shows type, subtype and length, each followed by whether it was accepted. For
	// parts, 5 is the binary type, subtype 0 is refused and the length 4 is fine. For wallMap, 16
	// is the int type, and nothing about it is accepted.
	EXPECT_EQ(errors, "Invalid datatype for parts: 5[1] 0[0] 4[1]\nInvalid datatype for wallMap: 16[0] 0[0] 0[0]\n");
	// The position data is valid and counts one particle, but with parts refused there is no
	// record to read, and the load succeeds without particles.
	EXPECT_EQ(outcome.save->particlesCount, 0);
}

// Without partsPos nothing says which pixel a record belongs to, so the records are skipped and
// the load still succeeds.
TEST(GameSaveReader, PartsWithoutPositionsLoadNothing)
{
	auto save = LoadSave(FileOf(DocumentBuilder().Binary("parts", PlainRecord(PT_DUST)).Finish()));
	ASSERT_TRUE(save);
	EXPECT_EQ(save->particlesCount, 0);
}

TEST(GameSaveReader, WallsAreRenumberedAndFanCellsTakeTheirFanBytes)
{
	// 2 x 2 cells; cell (x, y) at y * 2 + x. Fan bytes follow the fan cells in x-outer, y-inner order.
	Data walls = { 255, 200, 122, 5 };
	// A fan byte b means (b - 127) / 64: 191 gives 1, 95 gives -0.5, 127 gives 0 and 255 gives 2.
	// Each fan cell takes two bytes, x then y.
	Data fans = { 127 + 64, 127 - 32, 127, 255 };
	auto save = LoadSave(FileOf(DocumentBuilder().Binary("wallMap", walls).Binary("fanMap", fans).Finish(), 95, 2, 2));
	ASSERT_TRUE(save);
	// blockMap is indexed [y][x]. The old numbers 255, 200 and 122 become 5, 0 and 1, while 5
	// stays. The renumbering has to come before the fan bytes are handed out, since cell (0, 0)
	// counts as a fan only after 255 has become 5.
	EXPECT_EQ(save->blockMap[0][0], 5);
	EXPECT_EQ(save->blockMap[0][1], 0);
	EXPECT_EQ(save->blockMap[1][0], 1);
	EXPECT_EQ(save->blockMap[1][1], 5);
	EXPECT_FLOAT_EQ(save->fanVelX[0][0], 1.0f);
	EXPECT_FLOAT_EQ(save->fanVelY[0][0], -0.5f);
	EXPECT_FLOAT_EQ(save->fanVelX[1][1], 0.0f);
	EXPECT_FLOAT_EQ(save->fanVelY[1][1], 2.0f);
}

// Two fan cells need four bytes and three are given. The first cell takes two of them; the single
// byte left over is not used for half a velocity, so the second cell stays at 0 and one warning is
// written.
TEST(GameSaveReader, FanCellsBeyondTheFanDataAreReportedAndStayStill)
{
	ReadOutcome outcome;
	std::string errors = StandardErrorOfReading(
		FileOf(DocumentBuilder().Binary("wallMap", Data{ 5, 5 }).Binary("fanMap", Data{ 191, 191, 191 }).Finish(), 95, 2, 1),
		outcome);
	ASSERT_TRUE(outcome.save);
	EXPECT_EQ(errors, "Not enough fan data\n");
	EXPECT_FLOAT_EQ(outcome.save->fanVelX[0][0], 1.0f);
	EXPECT_FLOAT_EQ(outcome.save->fanVelX[0][1], 0.0f);
}

TEST(GameSaveReader, AirAndHeatMapsAreReadColumnByColumn)
{
	// 2 x 1 cells: cell (0, 0) first, then (1, 0).
	Data pressure = { 0x00, 0x80, 0x80, 0xFF };
	// Pressure and velocity are two bytes, low byte first, read as value / 128 - 256. So 0x0080
	// gives 1 - 256 = -255, 0x0000 gives -256, 0x8000 gives 0 and 0x8100 gives 2.
	Data vx = { 0x80, 0x00, 0x00, 0x00 };
	Data vy = { 0x00, 0x81, 0x00, 0x80 };
	// Ambient heat uses the same byte order but no scale or offset: 0x012C is 300 and 0xFFFF is
	// 65535.
	Data heat = { 0x2C, 0x01, 0xFF, 0xFF };
	auto save = LoadSave(FileOf(DocumentBuilder()
			.Binary("pressMap", pressure)
			.Binary("vxMap", vx)
			.Binary("vyMap", vy)
			.Binary("ambientMap", heat)
			.Finish(),
		95, 2, 1));
	ASSERT_TRUE(save);
	EXPECT_TRUE(save->hasPressure);
	EXPECT_TRUE(save->hasAmbientHeat);
	EXPECT_FLOAT_EQ(save->pressure[0][0], 0.0f);
	EXPECT_FLOAT_EQ(save->pressure[0][1], 255.0f);
	EXPECT_FLOAT_EQ(save->velocityX[0][0], -255.0f);
	EXPECT_FLOAT_EQ(save->velocityX[0][1], -256.0f);
	EXPECT_FLOAT_EQ(save->velocityY[0][0], 2.0f);
	EXPECT_FLOAT_EQ(save->velocityY[0][1], 0.0f);
	EXPECT_FLOAT_EQ(save->ambientHeat[0][0], 300.0f);
	EXPECT_FLOAT_EQ(save->ambientHeat[0][1], 65535.0f);
}

// Only a pressure map sets hasPressure; a lone velocity map is accepted without it.
TEST(GameSaveReader, VelocityMapsAloneDoNotMarkPressure)
{
	auto save = LoadSave(FileOf(DocumentBuilder().Binary("vxMap", Data{ 0, 0x80 }).Finish()));
	ASSERT_TRUE(save);
	EXPECT_FALSE(save->hasPressure);
}

TEST(GameSaveReader, ARecordWithEveryFieldIsDecoded)
{
	// type 0x0105 (high byte follows the descriptor), descriptor with every field in its longest form.
	Data record = {
		0x05, 0xFF, 0x7F, 0x01,  // type low, descriptor 0x7FFF, type high
		0x2C, 0x01,              // temperature 300
		0x34, 0x12,              // life 0x1234
		0x04, 0x03, 0x01, 0x02,  // tmp: bits 0-7, 8-15, 24-31, 16-23 -> 0x01020304
		0x0D, 0x0A, 0x0B, 0x0C,  // ctype: bits 0-7, 24-31, 16-23, 8-15 -> 0x0A0B0C0D
		0x80, 0x11, 0x22, 0x33,  // decoration alpha, red, green, blue
		127 + 32, 127 - 16,      // vx 2, vy -1
		0x78, 0x56,              // tmp2 0x5678
		0x40, 0x00, 0x80, 0x00,  // pavg 64 and 128
	};
	// In an area 4 pixels wide, pixel 6 is x = 6 % 4 = 2 and y = 6 / 4 = 1, the position expected
	// below.
	Data counts = PositionCounts(1, 1, { { 6, 1 } });
	auto save = LoadSave(FileOf(DocumentBuilder().Binary("parts", record).Binary("partsPos", counts).Finish()));
	ASSERT_TRUE(save);
	ASSERT_EQ(save->particlesCount, 1);
	const Particle &particle = save->particles[0];
	EXPECT_EQ(particle.type, 0x0105);
	EXPECT_FLOAT_EQ(particle.x, 2.0f);
	EXPECT_FLOAT_EQ(particle.y, 1.0f);
	EXPECT_FLOAT_EQ(particle.temp, 300.0f);
	EXPECT_EQ(particle.life, 0x1234);
	EXPECT_EQ(particle.tmp, 0x01020304);
	EXPECT_EQ(particle.ctype, 0x0A0B0C0D);
	EXPECT_EQ(particle.dcolour, 0x80112233u);
	// Velocity bytes decode as (b - 127) / 16: 159 gives 2 and 111 gives -1.
	EXPECT_FLOAT_EQ(particle.vx, 2.0f);
	EXPECT_FLOAT_EQ(particle.vy, -1.0f);
	EXPECT_EQ(particle.tmp2, 0x5678);
	EXPECT_FLOAT_EQ(particle.pavg0, 64.0f);
	EXPECT_FLOAT_EQ(particle.pavg1, 128.0f);
	EXPECT_EQ(particle.flags, 0u);
}

TEST(GameSaveReader, ShortFieldFormsAndDefaults)
{
	// Signed one-byte temperature around 294.15; one-byte life, tmp, ctype, tmp2; tmp's four-byte bit alone does
	// nothing without its two-byte bit.
	Data record = { PT_DUST, 0x2A, 0x14, 0xFA, 7, 8, 9, 10 };
	// The descriptor is 0x142A: 0x0002 life, 0x0008 tmp, 0x0020 ctype, 0x0400 tmp2 and 0x1000, the
	// four-byte bit of tmp. The temperature byte 0xFA is -6, which gives 294.15 - 6 = 288.15.
	auto save = LoadSave(FileOf(ParticleDocument(record)));
	ASSERT_TRUE(save);
	const Particle &particle = save->particles[0];
	EXPECT_FLOAT_EQ(particle.temp, 288.15f);
	EXPECT_EQ(particle.life, 7);
	EXPECT_EQ(particle.tmp, 8);
	EXPECT_EQ(particle.ctype, 9);
	EXPECT_EQ(particle.tmp2, 10);
	EXPECT_FLOAT_EQ(particle.vx, 0.0f);
	EXPECT_EQ(particle.dcolour, 0u);
}

// For these three types the stored pavg is divided by 64: 0x0080 = 128 becomes 2 and 0x0040 = 64
// becomes 1. Other types keep the stored number, as the record with every field shows.
TEST(GameSaveReader, PavgOfGlassLikeElementsIsScaledDown)
{
	for (int type : { PT_GLAS, PT_QRTZ, PT_TUNG })
	{
		// Descriptor 0x2000 announces pavg alone, so the four bytes after the temperature are its
		// two values, low byte first.
		Data record = { static_cast<unsigned char>(type), 0x00, 0x20, 0, 0x80, 0x00, 0x40, 0x00 };
		auto save = LoadSave(FileOf(ParticleDocument(record)));
		ASSERT_TRUE(save);
		EXPECT_FLOAT_EQ(save->particles[0].pavg0, 2.0f) << type;
		EXPECT_FLOAT_EQ(save->particles[0].pavg1, 1.0f) << type;
	}
}

// Records carry no position of their own. The reader walks the pixels row by row and takes as many
// records from parts as the pixel's count says, so the order of the records decides who lands
// where.
TEST(GameSaveReader, ParticlesFollowPixelsInRowOrder)
{
	// Pixel 5 of a 4 x 4 area is (1, 1); pixel 4 is (0, 1); two particles share pixel 5.
	Data records = PlainRecord(PT_DUST);
	Data second = PlainRecord(PT_WATR);
	Data third = PlainRecord(PT_STNE);
	records.insert(records.end(), second.begin(), second.end());
	records.insert(records.end(), third.begin(), third.end());
	auto save = LoadSave(FileOf(
		DocumentBuilder().Binary("parts", records).Binary("partsPos", PositionCounts(1, 1, { { 4, 1 }, { 5, 2 } })).Finish()));
	ASSERT_TRUE(save);
	ASSERT_EQ(save->particlesCount, 3);
	EXPECT_EQ(save->particles[0].type, PT_DUST);
	EXPECT_FLOAT_EQ(save->particles[0].x, 0.0f);
	EXPECT_FLOAT_EQ(save->particles[0].y, 1.0f);
	EXPECT_EQ(save->particles[1].type, PT_WATR);
	EXPECT_EQ(save->particles[2].type, PT_STNE);
	EXPECT_FLOAT_EQ(save->particles[2].x, 1.0f);
}

// One particle record of the given fields, read from a save of the given version.
struct RecordFields
{
	int type;
	int life = 0;
	int tmp = 0;
	int ctype = 0;
	int tmp2 = 0;
	int temperature = 0;
};

// Builds a one-particle save and returns that particle as loaded. The layout is fixed: bytes 3 and
// 4 temperature, 5 life, 6 to 9 tmp, then ctype and tmp2. Life, ctype and tmp2 have one byte each,
// so values above 255 in RecordFields would be cut.
Particle ReadBack(const RecordFields &fields, int version)
{
	// Descriptor: two-byte temperature, life, four-byte tmp, one-byte ctype and tmp2.
	Data record = { static_cast<unsigned char>(fields.type), 0x01 | 0x02 | 0x08 | 0x10 | 0x20, 0x04 | 0x10, 0, 0, 0, 0, 0, 0, 0 };
	record[3] = static_cast<unsigned char>(fields.temperature & 0xFF);
	record[4] = static_cast<unsigned char>(fields.temperature >> 8);
	record[5] = static_cast<unsigned char>(fields.life);
	record[6] = static_cast<unsigned char>(fields.tmp);
	record[7] = static_cast<unsigned char>(fields.tmp >> 8);
	// In the four-byte form of tmp the highest byte comes before bits 16 to 23, so the shifts run
	// 0, 8, 24, 16.
	record[8] = static_cast<unsigned char>(fields.tmp >> 24);
	record[9] = static_cast<unsigned char>(fields.tmp >> 16);
	record.push_back(static_cast<unsigned char>(fields.ctype));
	record.push_back(static_cast<unsigned char>(fields.tmp2));
	auto save = LoadSave(FileOf(ParticleDocument(record), version));
	// A failed load gives a zeroed particle, so the caller's comparisons fail and no null pointer
	// is followed.
	return save ? save->particles[0] : Particle{};
}

TEST(GameSaveReader, VersionCorrectionsOfOldParticles)
{
	struct Case
	{
		const char *name;
		RecordFields fields;
		int version;
		// The expected values after loading, in the order type, life, tmp, ctype, tmp2. This is
		// not quite the order of the input, where the temperature closes RecordFields and the
		// version follows.
		int type, life, tmp, ctype, tmp2;
		float temperature;
		uint32_t flags;
	};
	// Several corrections are tried on both sides of their version limit: DUST at 80 and 81, PHOT
	// at 89 and 90, sensors at 92 and 93, PSTN at 86, 87 and 91. The others show how fields are
	// packed: DUST with tmp2 2, tmp 3 and ctype 0x40 gives the colour 0x020340, CONV moves tmp 2
	// into the second byte of ctype, and PIPE with ctype 3 stores 3 - 1 = 2 shifted by 18 in tmp.
	// SOAP loses its link bits even at 95, so 7 becomes 1.
	const Case cases[] = {
		{ "BurningDustBecomesSpark", { PT_DUST, 5, 3, 0x40, 2, 300 }, 80, PT_EMBR, 5, 1, 0x40 | 2 << 16 | 3 << 8, 2, 300, 0 },
		{ "BurningDustStaysIn81", { PT_DUST, 5, 3, 0x40, 2, 300 }, 81, PT_DUST, 5, 3, 0x40, 2, 300, 0 },
		{ "PhotonGetsDecoFlag", { PT_PHOT, 0, 0, 0, 0, 300 }, 89, PT_PHOT, 0, 0, 0, 0, 300, FLAG_PHOTDECO },
		{ "PhotonOf90Unchanged", { PT_PHOT, 0, 0, 0, 0, 300 }, 90, PT_PHOT, 0, 0, 0, 0, 300, 0 },
		{ "FireworkBecomesSpark", { PT_FIRW, 0, 24, 0, 0, 300 }, 80, PT_EMBR, 0, 1, int(FireworkColour(20)), 0, 300, 0 },
		{ "FireworkColourClamped", { PT_FIRW, 0, 2, 0, 0, 300 }, 80, PT_EMBR, 0, 1, 0xFF00FF, 0, 300, 0 },
		{ "FireworkRisingStays", { PT_FIRW, 0, 1, 0, 0, 300 }, 80, PT_FIRW, 0, 1, 0, 0, 300, 0 },
		{ "SwitchTmpCleared", { PT_HSWC, 0, 7, 0, 0, 300 }, 92, PT_HSWC, 0, 0, 0, 0, 300, 0 },
		{ "SensorTmpCleared", { PT_TSNS, 0, 7, 0, 0, 300 }, 92, PT_TSNS, 0, 0, 0, 0, 300, 0 },
		{ "SensorTmpKeptIn93", { PT_PSNS, 0, 7, 0, 0, 300 }, 93, PT_PSNS, 0, 7, 0, 0, 300, 0 },
		{ "DelayOneKelvinCooler", { PT_DLAY, 0, 0, 0, 0, 300 }, 90, PT_DLAY, 0, 0, 0, 0, 299, 0 },
		{ "ConveyorElementMoves", { PT_CONV, 0, 2, 9, 0, 300 }, 90, PT_CONV, 0, 0, 9 | 2 << 8, 0, 300, 0 },
		{ "PipeColourMoves", { PT_PIPE, 0, 0x15, 3, 0, 300 }, 92, PT_PIPE, 0, 0x15 | 2 << 18, 0x15, 0, 300, 0 },
		{ "PipeOfColourOneInitialises", { PT_PPIP, 0, 0x15, 1, 0, 300 }, 92, PT_PPIP, 0, 0x20015, 0x15, 0, 300, 0 },
		{ "VineTmpSet", { PT_VINE, 0, 0, 0, 0, 300 }, 90, PT_VINE, 0, 1, 0, 0, 300, 0 },
		{ "FilterModeReset", { PT_FILT, 0, 5, 7, 0, 300 }, 88, PT_FILT, 0, 6, 0, 0, 300, 0 },
		{ "FilterModeKept", { PT_FILT, 0, 3, 7, 0, 300 }, 88, PT_FILT, 0, 3, 0, 0, 300, 0 },
		{ "BombFragmentBecomesSpark", { PT_BOMB, 0, 1, 7, 0, 300 }, 80, PT_EMBR, 0, 0, 0, 0, 300, 0 },
		{ "BombFragmentKeepsOtherTmp", { PT_BOMB, 0, 4, 7, 0, 300 }, 80, PT_EMBR, 0, 4, 0, 0, 300, 0 },
		{ "QuartzFieldsMove", { PT_QRTZ, 0, 4, 7, 0, 300 }, 88, PT_QRTZ, 0, 7, 0, 4, 300, 0 },
		{ "SoapLinkBitsCleared", { PT_SOAP, 0, 0, 7, 0, 300 }, 95, PT_SOAP, 0, 0, 1, 0, 300, 0 },
		{ "CrayElementMoves", { PT_CRAY, 0, 0, 1, 3, 300 }, 90, PT_CRAY, 0, 0, 1 | 3 << 8, 0, 300, 0 },
		{ "OldPistonLifeAndTemperature", { PT_PSTN, 0, 0, 2, 0, 300 }, 86, PT_PSTN, 1, 0, 2, 0, 283.15f, 0 },
		{ "PistonTemperatureOnly", { PT_PSTN, 0, 0, 2, 0, 300 }, 87, PT_PSTN, 0, 0, 2, 0, 283.15f, 0 },
		{ "PistonOf91Unchanged", { PT_PSTN, 0, 0, 2, 0, 300 }, 91, PT_PSTN, 0, 0, 2, 0, 300, 0 },
	};
	for (const Case &test : cases)
	{
		SCOPED_TRACE(test.name);
		Particle particle = ReadBack(test.fields, test.version);
		EXPECT_EQ(particle.type, test.type);
		EXPECT_EQ(particle.life, test.life);
		EXPECT_EQ(particle.tmp, test.tmp);
		EXPECT_EQ(particle.ctype, test.ctype);
		EXPECT_EQ(particle.tmp2, test.tmp2);
		EXPECT_FLOAT_EQ(particle.temp, test.temperature);
		EXPECT_EQ(particle.flags, test.flags);
	}
}

TEST(GameSaveReader, BubbleLinksAreRebuilt)
{
	// Three SOAP particles in pixels 0, 1, 2: the first links to record 3, the second names no one, the third
	// names a record beyond the loaded ones.
	Data records;
	for (int i = 0; i < 3; i++)
	{
		Data record = PlainRecord(PT_SOAP);
		records.insert(records.end(), record.begin(), record.end());
	}
	// A link is a 3-byte big-endian record number counted from 1, with 0 for no link. The first
	// entry, 3, means particle index 2; the entry 9 exceeds the three loaded records and is
	// ignored.
	Data links = { 0, 0, 3, 0, 0, 0, 0, 0, 9 };
	auto save = LoadSave(FileOf(DocumentBuilder()
			.Binary("parts", records)
			.Binary("partsPos", PositionCounts(1, 1, { { 0, 1 }, { 1, 1 }, { 2, 1 } }))
			.Binary("soapLinks", links)
			.Finish()));
	ASSERT_TRUE(save);
	// A link is written at both ends. The first bubble gets ctype bit 2 and the partner's index in
	// tmp; the partner gets ctype bit 4 and the index back in tmp2. Since link 9 was ignored,
	// particle 2 has 4 and not 6.
	EXPECT_EQ(save->particles[0].tmp, 2);
	EXPECT_EQ(save->particles[0].ctype, 2);
	EXPECT_EQ(save->particles[2].ctype, 4);
	EXPECT_EQ(save->particles[2].tmp2, 0);
	EXPECT_EQ(save->particles[1].ctype, 0);
	EXPECT_EQ(save->particles[1].tmp, 0);
}

TEST(GameSaveReader, BubbleLinksStopWhereTheirDataEnds)
{
	Data records = PlainRecord(PT_SOAP);
	Data second = PlainRecord(PT_SOAP);
	records.insert(records.end(), second.begin(), second.end());
	auto save = LoadSave(FileOf(DocumentBuilder()
			.Binary("parts", records)
			.Binary("partsPos", PositionCounts(1, 1, { { 0, 2 } }))
			.Binary("soapLinks", Data{ 0, 0 })
			.Finish()));
	// Two bytes do not make up one link, so neither bubble is linked, and the short data is not an
	// error.
	ASSERT_TRUE(save);
	EXPECT_EQ(save->particles[0].ctype, 0);
	EXPECT_EQ(save->particles[1].ctype, 0);
}

// The version goes into the header byte and the minor version into origin, because that is where
// the reader takes each from. All the signs share one position and justification; the texts are
// what differ.
FileBytes SignsDocument(int version, int minorVersion, std::initializer_list<std::string> texts)
{
	DocumentBuilder builder;
	builder.Object("origin").Int("minorVersion", minorVersion).Close().Array("signs");
	for (const auto &text : texts)
	{
		builder.Object("sign").Text("text", text).Int("justification", 2).Int("x", 3).Int("y", 4).Close();
	}
	return FileOf(builder.Close().Finish(), version);
}

TEST(GameSaveReader, SignsAreReadCleanedAndCut)
{
	std::string sixty(60, 'x');
	// The newline becomes a space, and 0x0F is dropped together with the three bytes after it,
	// leaving "a bc". The literal is split before "c" because the hex escape would otherwise take
	// the c as another digit.
	auto save = LoadSave(SignsDocument(95, 0, { "a\nb\x0F\x01\x02\x03" "c", sixty, "{t}" }));
	ASSERT_TRUE(save);
	ASSERT_EQ(save->signs.size(), 3u);
	EXPECT_EQ(save->signs[0].text, String("a bc"));
	EXPECT_EQ(save->signs[0].x, 3);
	EXPECT_EQ(save->signs[0].y, 4);
	EXPECT_EQ(save->signs[0].justification, Sign::Right);
	// The text of 60 characters is cut to 45.
	EXPECT_EQ(save->signs[1].text.EncodeUtf8(), std::string(45, 'x'));
	EXPECT_EQ(save->signs[2].text, String("{t}"));
}

TEST(GameSaveReader, BarePlaceholdersOfOldVersionsGetLabels)
{
	struct Case
	{
		int version, minor;
		const char *temperature, *pressure;
	};
	// The limit lies at 94.2: saves below it get the labels, while 94.2 and later keep the bare
	// placeholders. The major and minor version are compared together, which 94.1 and 94.2 show.
	for (const Case &test : { Case{ 93, 0, "Temp: {t}", "Pressure: {p}" }, Case{ 94, 1, "Temp: {t}", "Pressure: {p}" },
			 Case{ 94, 2, "{t}", "{p}" }, Case{ 95, 0, "{t}", "{p}" } })
	{
		auto save = LoadSave(SignsDocument(test.version, test.minor, { "{t}", "{p}" }));
		ASSERT_TRUE(save);
		ASSERT_EQ(save->signs.size(), 2u);
		EXPECT_EQ(save->signs[0].text.EncodeUtf8(), test.temperature) << test.version << "." << test.minor;
		EXPECT_EQ(save->signs[1].text.EncodeUtf8(), test.pressure) << test.version << "." << test.minor;
	}
}

TEST(GameSaveReader, OnlySixteenSignsAreKept)
{
	DocumentBuilder builder;
	builder.Array("signs");
	for (int i = 0; i < 20; i++)
	{
		// Signs past the sixteenth may lie anywhere: they are dropped before their position matters.
		builder.Object("sign").Text("text", std::to_string(i)).Int("x", i < 16 ? i : 1000).Close();
	}
	// The area is 4 cells or 16 pixels wide, so the first sixteen signs, at x = 0 to 15, lie
	// inside it.
	auto save = LoadSave(FileOf(builder.Close().Finish(), 95, 4, 4));
	ASSERT_TRUE(save);
	ASSERT_EQ(save->signs.size(), 16u);
	EXPECT_EQ(save->signs[15].text, String("15"));
}

// An entry with a key other than "sign" is skipped silently, but a "sign" that is not an object is
// reported. Inside a sign, a known property of the wrong type is reported just like an unknown
// one, so x as text gives "Unknown sign property x" and stays 0.
TEST(GameSaveReader, OddSignEntriesAreSkippedOrReported)
{
	ReadOutcome outcome;
	std::string errors = StandardErrorOfReading(FileOf(DocumentBuilder()
										  .Array("signs")
										  .Int("other", 1)
										  .Int("sign", 1)
										  .Object("sign")
										  .Text("text", "kept")
										  .Text("x", "2")
										  .Int("colour", 3)
										  .Close()
										  .Close()
										  .Finish()),
		outcome);
	ASSERT_TRUE(outcome.save);
	EXPECT_EQ(errors, "Wrong type for sign\nUnknown sign property x\nUnknown sign property colour\n");
	ASSERT_EQ(outcome.save->signs.size(), 1u);
	EXPECT_EQ(outcome.save->signs[0].text, String("kept"));
	EXPECT_EQ(outcome.save->signs[0].x, 0);
}

TEST(GameSaveReader, SignsAnywhereAreReadAsStored)
{
	struct Case
	{
		int x, y;
	};
	// The area is 4 x 4 pixels, so (4, 4) is the first position outside it on both axes. The
	// reader neither drops nor clamps such signs, so code that uses the positions has to expect
	// any int.
	const Case cases[] = { { 4, 4 }, { 5, 0 }, { 0, -1 }, { INT_MAX, INT_MIN } };
	for (const Case &test : cases)
	{
		auto save = LoadSave(SignAt(test.x, test.y));
		ASSERT_TRUE(save);
		ASSERT_EQ(save->signs.size(), 1u);
		EXPECT_EQ(save->signs[0].x, test.x);
		EXPECT_EQ(save->signs[0].y, test.y);
	}
}

// A number in place of a flag is reported and the flag stays false. The arrays are more lenient:
// the text "4" between the numbers is skipped without a message, and so is fanFigh, which is not
// an array at all.
TEST(GameSaveReader, StickFigureEquipment)
{
	ReadOutcome outcome;
	std::string errors = StandardErrorOfReading(FileOf(DocumentBuilder()
										  .Object("stkm")
										  .Bool("rocketBoots1", true)
										  .Bool("fan2", true)
										  .Int("rocketBoots2", 1)
										  .Array("rocketBootsFigh")
										  .Int("num", 3)
										  .Text("num", "4")
										  .Int("num", 5)
										  .Close()
										  .Int("fanFigh", 7)
										  .Close()
										  .Finish()),
		outcome);
	ASSERT_TRUE(outcome.save);
	EXPECT_EQ(errors, "Wrong type for rocketBoots2\n");
	EXPECT_TRUE(outcome.save->rocketBoots1);
	EXPECT_FALSE(outcome.save->rocketBoots2);
	EXPECT_FALSE(outcome.save->fan1);
	EXPECT_TRUE(outcome.save->fan2);
	EXPECT_EQ(outcome.save->rocketBootsFigh, (std::vector<int32_t>{ 3, 5 }));
	EXPECT_TRUE(outcome.save->fanFigh.empty());
}

TEST(GameSaveReader, PaletteEntriesAndIgnoredForms)
{
	auto save = LoadSave(FileOf(DocumentBuilder()
			.Array("palette")
			.Int("DEFAULT_PT_DUST", 1)
			.Text("DEFAULT_PT_WATR", "2")
			.Int("DEFAULT_PT_LSNS", 185)
			.Close()
			.Finish()));
	ASSERT_TRUE(save);
	using Palette = std::vector<GameSave::PaletteItem>;
	// The text entry for WATR is left out, and the other entries keep their document order.
	EXPECT_EQ(save->palette, (Palette{ { "DEFAULT_PT_DUST", 1 }, { "DEFAULT_PT_LSNS", 185 } }));

	// A later key "palette" that is not an array empties the list read before it, so the last
	// occurrence decides.
	auto replaced = LoadSave(FileOf(DocumentBuilder()
			.Array("palette")
			.Int("DEFAULT_PT_DUST", 1)
			.Close()
			.Int("palette", 4)
			.Finish()));
	ASSERT_TRUE(replaced);
	EXPECT_TRUE(replaced->palette.empty());
}

TEST(GameSaveReader, AuthorshipRecordIsRead)
{
	auto save = LoadSave(FileOf(DocumentBuilder()
			.Object("authors")
			.Text("type", "save")
			.Int("id", 12)
			.Close()
			.Finish()));
	ASSERT_TRUE(save);
	EXPECT_EQ(save->authors["type"].asString(), "save");
	EXPECT_EQ(save->authors["id"].asInt(), 12);
}

// Constructed from bytes alone, a save just holds them: its signs are empty until EnsureExpanded
// parses the data. Code that reads the content must therefore expand first.
TEST(GameSaveReader, CollapsedSaveExpandsToTheSameContent)
{
	FileBytes file = SignsDocument(95, 0, { "one" });
	GameSave save(file);
	EXPECT_TRUE(save.Collapsed());
	EXPECT_TRUE(save.signs.empty());
	save.EnsureExpanded();
	ASSERT_EQ(save.signs.size(), 1u);
	EXPECT_EQ(save.signs[0].text, String("one"));
}

// The writer's own output read back: the same content within each field's quantisation.
TEST(GameSaveReader, WrittenSaveReadsBack)
{
	// The area is 3 x 2 cells, that is 12 x 8 pixels. The maps are indexed [y][x], so [1][2] is
	// the last cell.
	GameSave original(3, 2);
	original.waterEEnabled = true;
	original.paused = true;
	original.gravityMode = 1;
	original.edgeMode = 2;
	original.hasPressure = true;
	original.hasAmbientHeat = true;
	original.aheatEnable = true;
	// Type 5 is the fan wall. Fan bytes exist for such cells alone, so the velocities set next
	// would not come back with another wall here.
	original.blockMap[1][2] = 5;
	original.fanVelX[1][2] = 0.5f;
	original.fanVelY[1][2] = -1.0f;
	original.blockMap[0][1] = 9;
	original.pressure[1][0] = 12.5f;
	original.velocityX[0][2] = -3.25f;
	original.velocityY[1][1] = 7.0f;
	original.ambientHeat[0][0] = 400.4f;
	original.rocketBoots2 = true;
	original.fanFigh = { 2, 4 };
	original.palette = { { "DEFAULT_PT_DUST", PT_DUST }, { "DEFAULT_PT_SOAP", PT_SOAP } };
	original.authors["type"] = "localsave";
	original.authors["links"].append(Json::Value(17));

	Particle dust{};
	dust.type = PT_DUST;
	dust.x = 5;
	dust.y = 3;
	dust.temp = 500.0f;
	dust.life = 70;
	// tmp, ctype and tmp2 have a different value in each byte, so a lost or swapped byte in their
	// longer forms would show.
	dust.tmp = 0x01020304;
	dust.ctype = 0x0A0B0C0D;
	dust.dcolour = 0xFF102030;
	dust.vx = 1.5f;
	dust.vy = -0.25f;
	dust.tmp2 = 0x1234;
	original.AddParticle(dust);
	Particle soap{};
	soap.type = PT_SOAP;
	soap.x = 1;
	soap.y = 0;
	soap.temp = 294.15f;
	// The bubbles are linked by particle index, and the indexes follow the order of AddParticle:
	// DUST is 0, this one 1 and the next 2. So tmp points forward to 2, and the other bubble's
	// tmp2 points back to 1.
	soap.ctype = 2;
	soap.tmp = 2;
	original.AddParticle(soap);
	Particle other = soap;
	other.x = 2;
	other.ctype = 4;
	other.tmp = 0;
	other.tmp2 = 1;
	original.AddParticle(other);
	original.AddSign(Sign("hello", 12, 8, Sign::Middle));

	std::vector<char> bytes = original.Serialise();
	ASSERT_FALSE(bytes.empty());
	auto save = LoadSave(bytes);
	ASSERT_TRUE(save);
	EXPECT_TRUE(save->waterEEnabled && save->paused && save->aheatEnable);
	EXPECT_EQ(save->gravityMode, 1);
	EXPECT_EQ(save->edgeMode, 2);
	EXPECT_EQ(save->blockMap, original.blockMap);
	// The tolerances are one storage step of each field: 1/64 for fans, 1/128 for pressure and air
	// velocity, and 1/16 for particle velocity further down.
	EXPECT_NEAR(save->fanVelX[1][2], 0.5f, 1.0f / 64);
	EXPECT_NEAR(save->fanVelY[1][2], -1.0f, 1.0f / 64);
	EXPECT_NEAR(save->pressure[1][0], 12.5f, 1.0f / 128);
	EXPECT_NEAR(save->velocityX[0][2], -3.25f, 1.0f / 128);
	EXPECT_NEAR(save->velocityY[1][1], 7.0f, 1.0f / 128);
	// Ambient heat is stored as a whole number, so 400.4 comes back as 400.
	EXPECT_FLOAT_EQ(save->ambientHeat[0][0], 400.0f);
	EXPECT_TRUE(save->rocketBoots2);
	EXPECT_EQ(save->fanFigh, original.fanFigh);
	EXPECT_EQ(save->palette, original.palette);
	EXPECT_EQ(save->authors, original.authors);
	ASSERT_EQ(save->signs.size(), 1u);
	EXPECT_EQ(save->signs[0].text, String("hello"));
	// In an area of 12 x 8 pixels a sign at (12, 8) lies just outside, yet it is written and read
	// back unchanged.
	EXPECT_EQ(save->signs[0].x, 12);
	EXPECT_EQ(save->signs[0].justification, Sign::Middle);

	// Records come back in pixel order: the two SOAP particles of row 0 first, then the DUST of row 3.
	ASSERT_EQ(save->particlesCount, 3);
	const Particle &readDust = save->particles[2];
	EXPECT_EQ(readDust.type, PT_DUST);
	EXPECT_FLOAT_EQ(readDust.x, 5);
	EXPECT_FLOAT_EQ(readDust.y, 3);
	EXPECT_FLOAT_EQ(readDust.temp, 500.0f);
	EXPECT_EQ(readDust.life, 70);
	EXPECT_EQ(readDust.tmp, dust.tmp);
	EXPECT_EQ(readDust.ctype, dust.ctype);
	EXPECT_EQ(readDust.dcolour, dust.dcolour);
	EXPECT_NEAR(readDust.vx, 1.5f, 1.0f / 16);
	EXPECT_NEAR(readDust.vy, -0.25f, 1.0f / 16);
	EXPECT_EQ(readDust.tmp2, dust.tmp2);
	EXPECT_EQ(save->particles[0].type, PT_SOAP);
	// The links were renumbered for the new order. The first bubble is now index 0 and its partner
	// index 1, so tmp changes from 2 to 1 and the partner's tmp2 from 1 to 0.
	EXPECT_EQ(save->particles[0].tmp, 1);
	EXPECT_EQ(save->particles[0].ctype, 2);
	EXPECT_EQ(save->particles[1].ctype, 4);
	EXPECT_EQ(save->particles[1].tmp2, 0);
}
}

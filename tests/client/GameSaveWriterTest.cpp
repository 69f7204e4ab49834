// The current-format writer: header, document layout, particle records, maps, signs and minimum versions.
#include "WrittenSaveDecoder.h"

#include "common/ConversionError.h"
#include "simulation/ElementNumbers.h"
#include "simulation/WallType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Returned as a pair so that a test can compare major and minor in one expectation.
std::pair<int64_t, int64_t> MinimumVersionOf(const DecodedSave &decoded)
{
	const BsonNode &minimum = Member(decoded.document, "minimumVersion");
	return { Member(minimum, "major").integer, Member(minimum, "minor").integer };
}

// Repeated calls stack particles on pixel (0, 0), which lets one save hold several elements that
// each ask for a different version.
void AddAt00(GameSave &save, int type, int ctype, int tmp, int tmp2)
{
	Particle particle = MakeParticle(type, 0, 0);
	particle.ctype = ctype;
	particle.tmp = tmp;
	particle.tmp2 = tmp2;
	save.AddParticle(particle);
}

// The record bytes of a save holding only this particle at pixel (0, 0).
SaveBytes RecordOf(const Particle &particle, bool hasPressure = false)
{
	GameSave save(1, 1);
	// Set before writing because the pressure averages of glass depend on it; see the two glass
	// cases in FieldEncodings.
	save.hasPressure = hasPressure;
	save.AddParticle(particle);
	return Member(WriteAndDecode(save).document, "parts").binary;
}
}

TEST(GameSaveWriter, EmptySaveHasExactHeaderAndOnlyTheFixedElements)
{
	GameSave save(1, 1);
	std::vector<char> container = save.Serialise();
	DecodedSave decoded = DecodeWrittenSave(container);

	// The document of an empty save: 4 length bytes, "origin" 149, "minimumVersion" 77, the five booleans 71,
	// the three modes 44, "pmapbits" 14 and the terminator.
	const SaveBytes expectedHeader = { 'Q', 'Z', 'M', '1', 95, 4, 1, 1, 0x68, 0x01, 0x00, 0x00 };
	// The length 360 is 0x168, stored low byte first as 0x68, 0x01, 0, 0. The two bytes before it
	// are the width and height in cells.
	EXPECT_EQ(decoded.header, expectedHeader);
	EXPECT_EQ(decoded.documentLength, 360u);
	// Keys() gives the elements in file order, so this fixes their sequence as well as their
	// presence. Optional elements such as "parts", "signs" or "wallMap" must be missing from an
	// empty save.
	EXPECT_EQ(decoded.document.Keys(), (std::vector<std::string>{ "origin", "minimumVersion", "waterEEnabled",
		"legacyEnable", "gravityEnable", "aheat_enable", "paused", "gravityMode", "airMode", "edgeMode",
		"pmapbits" }));

	const BsonNode &origin = Member(decoded.document, "origin");
	EXPECT_EQ(origin.Keys(), (std::vector<std::string>{ "majorVersion", "minorVersion", "buildNum", "snapshotId",
		"modId", "releaseType", "platform", "builtType" }));
	EXPECT_EQ(Member(origin, "majorVersion").integer, 95);
	EXPECT_EQ(Member(origin, "minorVersion").integer, 0);
	EXPECT_EQ(Member(origin, "buildNum").integer, 345);
	EXPECT_EQ(Member(origin, "snapshotId").integer, 9);
	EXPECT_EQ(Member(origin, "modId").integer, 3);
	EXPECT_EQ(Member(origin, "releaseType").text, "R");
	EXPECT_EQ(Member(origin, "platform").text, "LIN32");
	EXPECT_EQ(Member(origin, "builtType").text, "SSE2");

	const BsonNode &minimum = Member(decoded.document, "minimumVersion");
	EXPECT_EQ(minimum.Keys(), (std::vector<std::string>{ "major", "minor", "rendermajor", "renderminor" }));
	// 90.2 is the floor for a save without special content; MinimumVersionFollowsContent shows
	// what raises it.
	EXPECT_EQ(Member(minimum, "major").integer, 90);
	EXPECT_EQ(Member(minimum, "minor").integer, 2);
	EXPECT_EQ(Member(minimum, "rendermajor").integer, 92);
	EXPECT_EQ(Member(minimum, "renderminor").integer, 0);
	EXPECT_EQ(Member(decoded.document, "pmapbits").integer, 8);
}

TEST(GameSaveWriter, SettingsAndEquipmentAreWritten)
{
	GameSave save(2, 1);
	save.waterEEnabled = true;
	save.aheatEnable = true;
	save.paused = true;
	save.gravityMode = 2;
	save.airMode = 4;
	save.edgeMode = 1;
	save.pmapbits = 9;
	// Just two pieces of equipment are switched on, so that the key list below also proves that
	// the ones left off are not written.
	save.rocketBoots2 = true;
	save.fan1 = true;
	save.fanFigh = { 3, 7 };
	DecodedSave decoded = WriteAndDecode(save);

	const BsonNode &document = decoded.document;
	EXPECT_EQ(Member(document, "waterEEnabled").type, BSON_BOOL);
	EXPECT_TRUE(Member(document, "waterEEnabled").boolean);
	EXPECT_FALSE(Member(document, "legacyEnable").boolean);
	EXPECT_FALSE(Member(document, "gravityEnable").boolean);
	EXPECT_TRUE(Member(document, "aheat_enable").boolean);
	EXPECT_TRUE(Member(document, "paused").boolean);
	EXPECT_EQ(Member(document, "gravityMode").integer, 2);
	EXPECT_EQ(Member(document, "airMode").integer, 4);
	EXPECT_EQ(Member(document, "edgeMode").integer, 1);
	EXPECT_EQ(Member(document, "pmapbits").integer, 9);
	// Width 2 and height 1 differ, so swapped bytes would be noticed.
	EXPECT_EQ(decoded.header[6], 2);
	EXPECT_EQ(decoded.header[7], 1);

	// "stkm" sits between the modes and "pmapbits".
	std::vector<std::string> keys = document.Keys();
	// Index 10 follows from the fixed order: "origin", "minimumVersion", five booleans and three
	// modes take 0 to 9.
	EXPECT_EQ(keys[10], "stkm");
	const BsonNode &equipment = Member(document, "stkm");
	EXPECT_EQ(equipment.Keys(), (std::vector<std::string>{ "rocketBoots2", "fan1", "fanFigh" }));
	EXPECT_TRUE(Member(equipment, "rocketBoots2").boolean);
	const BsonNode &fighters = Member(equipment, "fanFigh");
	ASSERT_EQ(fighters.members.size(), 2u);
	// Each entry of the list has the same key, "num", so the entries are told apart by position
	// and not looked up by name.
	EXPECT_EQ(fighters.members[0].key, "num");
	EXPECT_EQ(fighters.members[0].integer, 3);
	EXPECT_EQ(fighters.members[1].integer, 7);
}

TEST(GameSaveWriter, FieldEncodings)
{
	struct Case
	{
		const char *name;
		// A plain function pointer, so the table's lambdas cannot capture anything and must set
		// fields from constants.
		void (*set)(Particle &);
		// Layout: the type's low byte, two flag bytes with the low one first, the type's high byte
		// if flagged, the temperature, then the optional fields. A flag bit tells the reader that
		// a field follows, so each expected array checks the flag together with its bytes.
		SaveBytes record;
		bool hasPressure = false;
	};
	// Temperature is one byte as an offset from about 294 (300 gives 6) and two plain bytes when
	// the offset is too large (500 gives 0xF4, 0x01). Life is limited to 0 to 65535, yet -5 still
	// sets its flag and writes 0. Velocity is v * 16 + 127.5 cut to a byte: 1 gives 143 and -100
	// is limited to 0. Glass averages are scaled by 64, so 1.5 gives 0x60. Type 300 is 0x12C: 0x2C
	// in front, 0x01 after the flags.
	const Case cases[] = {
		{ "temperature 300 in one byte", [](Particle &p) { p.temp = 300.0f; }, { 1, 0x00, 0x00, 6 } },
		{ "temperature 500 in two", [](Particle &p) { p.temp = 500.0f; }, { 1, 0x01, 0x00, 0xF4, 0x01 } },
		{ "temperature 0 in two", [](Particle &p) { p.temp = 0.0f; }, { 1, 0x01, 0x00, 0x00, 0x00 } },
		{ "life above 65535", [](Particle &p) { p.life = 70000; }, { 1, 0x06, 0x00, 0, 255, 255 } },
		{ "negative life", [](Particle &p) { p.life = -5; }, { 1, 0x02, 0x00, 0, 0 } },
		{ "life of two bytes", [](Particle &p) { p.life = 300; }, { 1, 0x06, 0x00, 0, 0x2C, 0x01 } },
		{ "tmp of one byte", [](Particle &p) { p.tmp = 0x7F; }, { 1, 0x08, 0x00, 0, 0x7F } },
		{ "tmp of two bytes", [](Particle &p) { p.tmp = 0x1234; }, { 1, 0x18, 0x00, 0, 0x34, 0x12 } },
		{ "tmp of four bytes", [](Particle &p) { p.tmp = 0x0A0B0C0D; },
			{ 1, 0x18, 0x10, 0, 0x0D, 0x0C, 0x0A, 0x0B } },
		{ "ctype of one byte", [](Particle &p) { p.ctype = 5; }, { 1, 0x20, 0x00, 0, 5 } },
		{ "ctype of four bytes", [](Particle &p) { p.ctype = 0x0A0B0C0D; },
			{ 1, 0x20, 0x02, 0, 0x0D, 0x0A, 0x0B, 0x0C } },
		{ "decoration without alpha", [](Particle &p) { p.dcolour = 0x00FFFFFF; }, { 1, 0x00, 0x00, 0 } },
		{ "decoration", [](Particle &p) { p.dcolour = 0x80112233; }, { 1, 0x40, 0x00, 0, 0x80, 0x11, 0x22, 0x33 } },
		{ "velocities", [](Particle &p) { p.vx = 1.0f; p.vy = -100.0f; }, { 1, 0x80, 0x01, 0, 143, 0 } },
		{ "tiny velocity", [](Particle &p) { p.vx = 0.0005f; }, { 1, 0x00, 0x00, 0 } },
		{ "tmp2 keeps two bytes", [](Particle &p) { p.tmp2 = 0x12345; }, { 1, 0x00, 0x0C, 0, 0x45, 0x23 } },
		{ "tmp2 of one byte", [](Particle &p) { p.tmp2 = 9; }, { 1, 0x00, 0x04, 0, 9 } },
		{ "pressure averages truncated", [](Particle &p) { p.pavg0 = 3.7f; p.pavg1 = -2.0f; },
			{ 1, 0x00, 0x20, 0, 0x03, 0x00, 0xFE, 0xFF } },
		{ "glass averages scaled", [](Particle &p) { p.type = PT_GLAS; p.pavg0 = 1.5f; },
			{ PT_GLAS, 0x00, 0x20, 0, 0x60, 0x00, 0x00, 0x00 }, true },
		{ "glass averages need pressure", [](Particle &p) { p.type = PT_GLAS; p.pavg0 = 1.5f; },
			{ PT_GLAS, 0x00, 0x00, 0 } },
		{ "type above 255", [](Particle &p) { p.type = 300; }, { 0x2C, 0x00, 0x40, 0x01, 0 } },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		// Starting from dust with default fields gives the bare record { 1, 0, 0, 0 }, so a
		// difference from it comes from the field that the case sets. The glass and high-type
		// cases also replace the type.
		Particle particle = MakeParticle(PT_DUST, 0, 0);
		c.set(particle);
		EXPECT_EQ(RecordOf(particle, c.hasPressure), c.record);
	}
}

TEST(GameSaveWriter, RecordsFollowPixelsInRowOrderThenIndexOrder)
{
	GameSave save(1, 1);
	// Added out of pixel order on purpose. The third particle, (1.4, 1.6), rounds to (1, 2) and
	// shares the pixel of the first, so the order within one pixel is tested too.
	save.AddParticle(MakeParticle(PT_WATR, 1, 2));
	save.AddParticle(MakeParticle(PT_SAND, 3, 0));
	save.AddParticle(MakeParticle(PT_STNE, 1.4f, 1.6f));
	// Rounds to pixel (0, 0), which comes first.
	save.AddParticle(MakeParticle(PT_OIL, -0.4f, 0.2f));
	DecodedSave decoded = WriteAndDecode(save);

	SaveBytes positions = Member(decoded.document, "partsPos").binary;
	// One 3-byte count for each of the 16 pixels, including the empty ones.
	ASSERT_EQ(positions.size(), 16u * 3u);
	// Counts are in row order with the high byte first: pixel (1, 2) is entry 2 * 4 + 1 = 9 and
	// starts at byte 27.
	auto countAt = [&positions](int x, int y) {
		size_t at = 3 * static_cast<size_t>(y * 4 + x);
		return positions[at] << 16 | positions[at + 1] << 8 | positions[at + 2];
	};
	EXPECT_EQ(countAt(0, 0), 1);
	EXPECT_EQ(countAt(3, 0), 1);
	EXPECT_EQ(countAt(1, 2), 2);
	int total = 0;
	for (size_t i = 0; i < positions.size(); i += 3)
	{
		total += positions[i] << 16 | positions[i + 1] << 8 | positions[i + 2];
	}
	// The counts must add up to the number of records, since a reader uses them to share the
	// records out among the pixels.
	EXPECT_EQ(total, 4);

	SaveBytes records = Member(decoded.document, "parts").binary;
	// Oil at (0, 0), sand at (3, 0), then water and stone at (1, 2) in the order they were added.
	const SaveBytes expected = { PT_OIL, 0, 0, 0, PT_SAND, 0, 0, 0, PT_WATR, 0, 0, 0, PT_STNE, 0, 0, 0 };
	EXPECT_EQ(records, expected);
	EXPECT_EQ(Member(decoded.document, "parts").subtype, 0x80);
	EXPECT_EQ(Member(decoded.document, "partsPos").subtype, 0x80);
}

TEST(GameSaveWriter, ParticlesOutsideTheAreaOrNotANumberAreLeftOut)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float infinity = std::numeric_limits<float>::infinity();
	// The area covers pixels 0 to 3. 3.5 rounds to 4 and falls just outside, while NaN, infinities
	// and 1e30 have no pixel at all.
	const std::pair<float, float> positions[] = {
		{ 3.5f, 0 }, { 0, 3.5f }, { -1.5f, 0 }, { nan, 0 }, { 0, nan }, { infinity, 0 }, { -infinity, 0 }, { 1e30f, 0 },
	};
	for (auto [x, y] : positions)
	{
		SCOPED_TRACE(testing::Message() << x << ", " << y);
		GameSave save(1, 1);
		save.AddParticle(MakeParticle(PT_DUST, x, y));
		DecodedSave decoded = WriteAndDecode(save);
		// Both elements must go together: with no particle written, even the table of zero counts
		// is left out.
		EXPECT_EQ(decoded.document.Find("parts"), nullptr);
		EXPECT_EQ(decoded.document.Find("partsPos"), nullptr);
	}
}

TEST(GameSaveWriter, PaletteTravelsWithParticles)
{
	GameSave save(1, 1);
	save.palette = { { "DEFAULT_PT_DUST", 1 }, { "DEFAULT_PT_WATR", 2 } };
	// The palette is already set here but no particle is, so its absence shows that it is written
	// along with the particles and not on its own.
	DecodedSave empty = WriteAndDecode(save);
	EXPECT_EQ(empty.document.Find("palette"), nullptr);

	save.AddParticle(MakeParticle(PT_DUST, 0, 0));
	DecodedSave decoded = WriteAndDecode(save);
	std::vector<std::string> keys = decoded.document.Keys();
	auto parts = std::find(keys.begin(), keys.end(), "parts");
	ASSERT_NE(parts, keys.end());
	// The palette's place is between the records and their counts, hence the look at the two
	// neighbours after "parts".
	EXPECT_EQ(*(parts + 1), "palette");
	EXPECT_EQ(*(parts + 2), "partsPos");
	const BsonNode &palette = Member(decoded.document, "palette");
	EXPECT_EQ(palette.type, BSON_ARRAY);
	EXPECT_EQ(palette.Keys(), (std::vector<std::string>{ "DEFAULT_PT_DUST", "DEFAULT_PT_WATR" }));
	EXPECT_EQ(palette.members[1].integer, 2);
}

TEST(GameSaveWriter, CellMapsAreLaidOutAndQuantised)
{
	// Width and height differ so that a mix-up of row and column order gives wrong values.
	GameSave save(2, 3);
	save.hasPressure = true;
	save.hasAmbientHeat = true;
	// The ambient map needs this switch as well as hasAmbientHeat; MapsAreLeftOutWithoutContent
	// sets just the other one and gets no map.
	save.aheatEnable = true;
	save.pressure[0][0] = 300.0f;
	save.pressure[0][1] = -300.0f;
	save.pressure[1][0] = 1.0f;
	save.velocityX[2][1] = -0.5f;
	save.velocityY[0][0] = 255.0f;
	save.ambientHeat[1][1] = 295.6f;
	save.blockMap[2][0] = WL_WALL;
	save.blockMap[0][1] = WL_FAN;
	save.fanVelX[0][1] = 1.0f;
	save.fanVelY[0][1] = -3.0f;
	DecodedSave decoded = WriteAndDecode(save);

	// The air maps run down the columns, unlike the wall map: value (x, y) is entry x * 3 + y for
	// a height of 3, with two bytes each, low byte first. Cell (1, 2) is entry 5 and starts at
	// byte 10.
	auto value16 = [](const SaveBytes &map, int x, int y) {
		size_t at = 2 * static_cast<size_t>(x * 3 + y);
		return map[at] | map[at + 1] << 8;
	};
	const SaveBytes &pressure = Member(decoded.document, "pressMap").binary;
	ASSERT_EQ(pressure.size(), 12u);
	// Pressure is limited to -255 to 255 and stored as (p + 256) * 128. 300 becomes 511 * 128 =
	// 65408, -300 becomes 1 * 128, and a cell at rest holds 256 * 128.
	EXPECT_EQ(value16(pressure, 0, 0), 65408);
	EXPECT_EQ(value16(pressure, 1, 0), 128);
	EXPECT_EQ(value16(pressure, 0, 1), 257 * 128);
	EXPECT_EQ(value16(pressure, 1, 1), 256 * 128);
	// The velocities use the same scale: -0.5 gives 255.5 * 128 = 32704.
	EXPECT_EQ(value16(Member(decoded.document, "vxMap").binary, 1, 2), 32704);
	EXPECT_EQ(value16(Member(decoded.document, "vyMap").binary, 0, 0), 65408);
	// Ambient heat is rounded to whole degrees, so 295.6 is stored as 296.
	EXPECT_EQ(value16(Member(decoded.document, "ambientMap").binary, 1, 1), 296);
	EXPECT_EQ(value16(Member(decoded.document, "ambientMap").binary, 0, 0), 0);

	// Walls are one byte per cell in row order: the fan at (1, 0) is entry 1 and the wall at (0,
	// 2) is entry 4.
	const SaveBytes walls = { 0, WL_FAN, 0, 0, WL_WALL, 0 };
	EXPECT_EQ(Member(decoded.document, "wallMap").binary, walls);
	// One fan cell: (int)(1 * 64 + 127.5) and -3 * 64 + 127.5 limited to 0.
	EXPECT_EQ(Member(decoded.document, "fanMap").binary, (SaveBytes{ 191, 0 }));

	std::vector<std::string> keys = decoded.document.Keys();
	// The save has no signs or authorship record, which would add further elements, so the maps
	// are the last six.
	std::vector<std::string> tail(keys.end() - 6, keys.end());
	EXPECT_EQ(tail, (std::vector<std::string>{ "wallMap", "fanMap", "pressMap", "vxMap", "vyMap", "ambientMap" }));
}

TEST(GameSaveWriter, MapsAreLeftOutWithoutContent)
{
	GameSave save(2, 2);
	// Heat values are present but aheatEnable is off, and hasPressure was not set, so neither the
	// ambient map nor the three air maps may appear. The single wall is not a fan, which rules out
	// "fanMap".
	save.hasAmbientHeat = true;
	save.ambientHeat[0][0] = 400.0f;
	save.blockMap[1][1] = WL_WALL;
	DecodedSave decoded = WriteAndDecode(save);
	EXPECT_NE(decoded.document.Find("wallMap"), nullptr);
	for (const char *key : { "fanMap", "pressMap", "vxMap", "vyMap", "ambientMap" })
	{
		EXPECT_EQ(decoded.document.Find(key), nullptr) << key;
	}
}

TEST(GameSaveWriter, SoapLinksNameRecordNumbers)
{
	GameSave save(1, 1);
	Particle first = MakeParticle(PT_SOAP, 2, 2);
	// The value 2 in ctype marks tmp as a link to another particle, here index 1. The next
	// particle has ctype 4 and tmp 0: without the 2 its tmp must not be taken as a link to index
	// 0.
	first.ctype = 2;
	first.tmp = 1;
	Particle second = MakeParticle(PT_SOAP, 0, 0);
	second.ctype = 4;
	second.tmp = 0;
	Particle unlinked = MakeParticle(PT_SOAP, 3, 3);
	unlinked.ctype = 2;
	// Neither 5000 nor the -1 below is an index in this save. They must be written as no link and
	// must not be used to look up a record.
	unlinked.tmp = 5000;
	Particle negative = MakeParticle(PT_SOAP, 1, 3);
	negative.ctype = 2;
	negative.tmp = -1;
	save.AddParticle(first);
	save.AddParticle(second);
	save.AddParticle(unlinked);
	save.AddParticle(negative);
	// Dust takes a record number but has no entry in the link table, which holds 3 bytes, high
	// byte first, for each of the four soap records. Links count from 1 so that 0 can mean none.
	save.AddParticle(MakeParticle(PT_DUST, 1, 0));
	DecodedSave decoded = WriteAndDecode(save);

	// Record order: second (0, 0), dust (1, 0), first (2, 2), negative (1, 3), unlinked (3, 3). The first names
	// record 1; the others have no link, or one to a particle that was never written.
	const SaveBytes links = { 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0 };
	EXPECT_EQ(Member(decoded.document, "soapLinks").binary, links);

	GameSave noSoap(1, 1);
	noSoap.AddParticle(MakeParticle(PT_DUST, 0, 0));
	EXPECT_EQ(WriteAndDecode(noSoap).document.Find("soapLinks"), nullptr);
}

TEST(GameSaveWriter, SignsInsideTheAreaIncludingItsEdgeAreWritten)
{
	GameSave save(2, 1);
	// The save is 8 x 4 pixels, so (8, 4) is one past the last pixel both ways. Signs are accepted
	// there, although a particle at that spot would be left out.
	save.signs.emplace_back(String(U"edge \u00e9"), 8, 4, Sign::Right);
	save.signs.emplace_back(String("left of the area"), -1, 0, Sign::Left);
	// Inside the area but without text, so it is skipped like the two signs outside.
	save.signs.emplace_back(String(""), 1, 1, Sign::Left);
	save.signs.emplace_back(String("below the area"), 0, 5, Sign::Left);
	save.signs.emplace_back(String("origin"), 0, 0, Sign::Middle);
	DecodedSave decoded = WriteAndDecode(save);

	const BsonNode &signs = Member(decoded.document, "signs");
	EXPECT_EQ(signs.type, BSON_ARRAY);
	ASSERT_EQ(signs.members.size(), 2u);
	const BsonNode &edge = signs.members[0];
	EXPECT_EQ(edge.key, "sign");
	EXPECT_EQ(edge.Keys(), (std::vector<std::string>{ "text", "justification", "x", "y" }));
	// Text is stored as UTF-8: U+00E9 becomes the two bytes C3 A9.
	EXPECT_EQ(Member(edge, "text").text, "edge \xC3\xA9");
	EXPECT_EQ(Member(edge, "justification").integer, Sign::Right);
	EXPECT_EQ(Member(edge, "x").integer, 8);
	EXPECT_EQ(Member(edge, "y").integer, 4);
	EXPECT_EQ(Member(signs.members[1], "text").text, "origin");

	GameSave outside(1, 1);
	outside.signs.emplace_back(String("outside"), 5, 0, Sign::Left);
	// When no sign qualifies, the element is left out and not written as an empty list.
	EXPECT_EQ(WriteAndDecode(outside).document.Find("signs"), nullptr);
}

TEST(GameSaveWriter, MinimumVersionFollowsContent)
{
	struct Case
	{
		const char *name;
		// Fills a save of one cell, so a sign or particle at x 9 lies outside it and must not
		// raise the version.
		void (*fill)(GameSave &);
		int64_t major;
		int64_t minor;
		int64_t renderMajor;
	};
	// Many entries come in pairs around a condition, such as RPEL with and without ctype, or CLNE
	// holding 300, which is an element, and 600, which is not. A type above 255 is the one case
	// that also raises the render version. In "largest wins" the needs are 91.4, 94.0 and 91.5,
	// and 94.0 must win although it is neither the first nor the last.
	const Case cases[] = {
		{ "nothing", [](GameSave &) {}, 90, 2, 92 },
		{ "plain dust", [](GameSave &s) { AddAt00(s, PT_DUST, 0, 0, 0); }, 90, 2, 92 },
		{ "stasis wall", [](GameSave &s) { s.blockMap[0][0] = WL_STASIS; }, 94, 0, 92 },
		{ "type above 255", [](GameSave &s) { AddAt00(s, 256, 0, 0, 0); }, 93, 0, 93 },
		{ "RPEL with ctype", [](GameSave &s) { AddAt00(s, PT_RPEL, 1, 0, 0); }, 91, 4, 92 },
		{ "RPEL without ctype", [](GameSave &s) { AddAt00(s, PT_RPEL, 0, 0, 0); }, 90, 2, 92 },
		{ "NWHL with tmp", [](GameSave &s) { AddAt00(s, PT_NWHL, 0, 1, 0); }, 91, 5, 92 },
		{ "HEAC", [](GameSave &s) { AddAt00(s, PT_HEAC, 0, 0, 0); }, 92, 0, 92 },
		{ "RFGL", [](GameSave &s) { AddAt00(s, PT_RFGL, 0, 0, 0); }, 92, 0, 92 },
		{ "FRAY with tmp", [](GameSave &s) { AddAt00(s, PT_FRAY, 0, 3, 0); }, 92, 0, 92 },
		{ "INVIS with tmp", [](GameSave &s) { AddAt00(s, PT_INVIS, 0, 3, 0); }, 92, 0, 92 },
		{ "PIPE", [](GameSave &s) { AddAt00(s, PT_PIPE, 0, 0, 0); }, 93, 0, 92 },
		{ "PPIP", [](GameSave &s) { AddAt00(s, PT_PPIP, 0, 0, 0); }, 93, 0, 92 },
		{ "PUMP with tmp 1", [](GameSave &s) { AddAt00(s, PT_PUMP, 0, 1, 0); }, 93, 0, 92 },
		{ "HSWC with tmp 1", [](GameSave &s) { AddAt00(s, PT_HSWC, 0, 1, 0); }, 93, 0, 92 },
		{ "HSWC with tmp 2", [](GameSave &s) { AddAt00(s, PT_HSWC, 0, 2, 0); }, 90, 2, 92 },
		{ "CLNE of an element above 255", [](GameSave &s) { AddAt00(s, PT_CLNE, 300, 0, 0); }, 93, 0, 92 },
		{ "CLNE of a non-element", [](GameSave &s) { AddAt00(s, PT_CLNE, 600, 0, 0); }, 90, 2, 92 },
		{ "STOR with tmp above 255", [](GameSave &s) { AddAt00(s, PT_STOR, 0, 256, 0); }, 93, 0, 92 },
		{ "VIRS with tmp2 256", [](GameSave &s) { AddAt00(s, PT_VIRS, 0, 0, 256); }, 93, 0, 92 },
		{ "VRSG with tmp2 512", [](GameSave &s) { AddAt00(s, PT_VRSG, 0, 0, 512); }, 90, 2, 92 },
		{ "LDTC", [](GameSave &s) { AddAt00(s, PT_LDTC, 0, 0, 0); }, 94, 0, 92 },
		{ "TSNS with tmp 1", [](GameSave &s) { AddAt00(s, PT_TSNS, 0, 1, 0); }, 93, 0, 92 },
		{ "PSNS with tmp 2", [](GameSave &s) { AddAt00(s, PT_PSNS, 0, 2, 0); }, 94, 0, 92 },
		{ "LSNS", [](GameSave &s) { AddAt00(s, PT_LSNS, 0, 0, 0); }, 95, 0, 92 },
		{ "largest wins",
			[](GameSave &s) {
				AddAt00(s, PT_RPEL, 1, 0, 0);
				AddAt00(s, PT_LDTC, 0, 0, 0);
				AddAt00(s, PT_NWHL, 0, 1, 0);
			},
			94, 0, 92 },
		{ "sign with a placeholder",
			[](GameSave &s) { s.signs.emplace_back(String("T: {t} C"), 1, 1, Sign::Left); }, 95, 0, 92 },
		{ "sign with the aheat placeholder",
			[](GameSave &s) { s.signs.emplace_back(String("{aheat}"), 1, 1, Sign::Left); }, 95, 0, 92 },
		{ "sign with an unknown name",
			[](GameSave &s) { s.signs.emplace_back(String("{nothing} {"), 1, 1, Sign::Left); }, 90, 2, 92 },
		{ "link sign", [](GameSave &s) { s.signs.emplace_back(String("{c:123|{t}}"), 1, 1, Sign::Left); }, 90, 2, 92 },
		{ "placeholder sign outside the area",
			[](GameSave &s) { s.signs.emplace_back(String("{t}"), 9, 1, Sign::Left); }, 90, 2, 92 },
		{ "unwritten particle", [](GameSave &s) { Particle p = MakeParticle(PT_LSNS, 9, 0); s.AddParticle(p); }, 90, 2,
			92 },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		GameSave save(1, 1);
		c.fill(save);
		DecodedSave decoded = WriteAndDecode(save);
		EXPECT_EQ(MinimumVersionOf(decoded), std::make_pair(c.major, c.minor));
		EXPECT_EQ(Member(Member(decoded.document, "minimumVersion"), "rendermajor").integer, c.renderMajor);
	}
}

TEST(GameSaveWriter, AuthorshipRecordIsWrittenOnlyWithMembers)
{
	GameSave save(1, 1);
	// An object without members counts as no authorship record, so no "authors" element is
	// written.
	save.authors = Json::Value(Json::objectValue);
	EXPECT_EQ(WriteAndDecode(save).document.Find("authors"), nullptr);

	save.authors["id"] = 5;
	save.authors["type"] = "save";
	DecodedSave decoded = WriteAndDecode(save);
	const BsonNode &authors = Member(decoded.document, "authors");
	EXPECT_EQ(authors.type, BSON_OBJECT);
	EXPECT_EQ(decoded.document.Keys().back(), "authors");
	EXPECT_EQ(authors.Keys(), (std::vector<std::string>{ "id", "type" }));
}

TEST(GameSaveWriter, FailuresGiveEmptyResultsAndTheirMessage)
{
	struct Case
	{
		const char *name;
		// Breaks a valid one-cell save in a single way, so the message can be traced to that
		// defect.
		void (*spoil)(GameSave &);
		const char *message;
	};
	const Case cases[] = {
		{ "palette key that is not UTF-8",
			[](GameSave &s) {
				// The byte FF cannot occur in UTF-8. The particle is needed too, because without
				// particles the palette is not written and the bad key would go unnoticed.
				s.palette = { { "DEFAULT_PT_\xFF", 1 } };
				s.AddParticle(MakeParticle(PT_DUST, 0, 0));
			},
			"BSON error when parsing save: BSON error.\n" },
		{ "width beyond the field", [](GameSave &s) { s.blockWidth = 154; }, "Save too large\n" },
		{ "maps that do not match the size", [](GameSave &s) { s.blockHeight = 2; },
			"Save content does not match its size\n" },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		GameSave save(1, 1);
		c.spoil(save);
		// Capturing ends before the first expectation, so a failure report is not swallowed with
		// the output under test.
		testing::internal::CaptureStdout();
		std::vector<char> serialised = save.Serialise();
		unsigned int size = 12345;
		char *raw = save.SerialiseRaw(size);
		std::string printed = testing::internal::GetCapturedStdout();
		EXPECT_TRUE(serialised.empty());
		EXPECT_EQ(raw, nullptr);
		// Serialise and SerialiseRaw each print the message once, so it is expected twice in a
		// row.
		EXPECT_EQ(printed, std::string(c.message) + c.message);
		// WriteContainer reports the same failure by throwing; the two calls above turn it into an
		// empty vector and a null pointer.
		EXPECT_THROW(save.WriteContainer(size), BuildException);
	}
}

TEST(GameSaveWriter, SerialiseRawMatchesSerialise)
{
	GameSave save(3, 2);
	save.AddParticle(MakeParticle(PT_DUST, 5, 6));
	unsigned int size = 0;
	// The caller owns the returned array, and the array form of unique_ptr releases it with
	// delete[].
	std::unique_ptr<char[]> raw(save.SerialiseRaw(size));
	ASSERT_NE(raw, nullptr);
	std::vector<char> serialised = save.Serialise();
	EXPECT_EQ(std::vector<char>(raw.get(), raw.get() + size), serialised);
}

TEST(GameSaveWriter, SignTextBeyondUnicodeRaisesConversionError)
{
	GameSave save(1, 1);
	String text(U"x");
	// Code points end at 0x10FFFF, and a literal cannot spell a larger one, so the value is put in
	// by index.
	text[0] = 0x110000;
	save.signs.emplace_back(text, 0, 0, Sign::Left);
	// Unlike the build failures above, this error is not turned into an empty result: it leaves
	// Serialise as an exception.
	EXPECT_THROW(save.Serialise(), ConversionError);
}

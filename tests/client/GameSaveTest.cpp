// The in-memory save: construction, limits, copies, the collapsed state and the exceptions.
#include "WrittenSaveDecoder.h"

#include "simulation/ElementNumbers.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// Value is deduced from the map, so the same check serves block maps and float maps. A failed
// ASSERT_EQ returns from this helper only, and the calling test carries on.
template<class Value>
void ExpectZeroMap(const CellMap<Value> &map, int width, int height)
{
	ASSERT_EQ(map.size(), static_cast<size_t>(height));
	for (const std::vector<Value> &row : map)
	{
		EXPECT_EQ(row, std::vector<Value>(width, Value(0)));
	}
}

Sign MakeSign(const char *text, int x, int y)
{
	return Sign(ByteString(text).DecodeUtf8(true), x, y, Sign::Left);
}
}

TEST(GameSave, SizeConstructorGivesEmptyExpandedMaps)
{
	GameSave save(4, 3);
	EXPECT_EQ(save.blockWidth, 4);
	EXPECT_EQ(save.blockHeight, 3);
	ExpectZeroMap(save.blockMap, 4, 3);
	for (const CellMap<float> *map :
		{ &save.fanVelX, &save.fanVelY, &save.pressure, &save.velocityX, &save.velocityY, &save.ambientHeat })
	{
		ExpectZeroMap(*map, 4, 3);
	}
	EXPECT_NE(save.particles, nullptr);
	EXPECT_EQ(save.particlesCount, 0);
	EXPECT_EQ(save.pmapbits, 8);
	EXPECT_TRUE(save.signs.empty());
	EXPECT_TRUE(save.authors.isNull());
	EXPECT_FALSE(save.hasRawData);
	EXPECT_FALSE(save.Collapsed());
	EXPECT_TRUE(save.ContentMatchesSize());

	// This save was not built from bytes, so there is nothing to expand it from again. Collapse
	// must then leave it as it is, since dropping the particles would lose them for good.
	save.Collapse();
	EXPECT_FALSE(save.Collapsed());
	EXPECT_NE(save.particles, nullptr);
}

TEST(GameSave, AddParticleSkipsEmptyTypesAndStopsAtCapacity)
{
	GameSave save(1, 1);
	// Type 0 marks an empty particle, which must not take up a slot.
	Particle none = MakeParticle(0, 0, 0);
	save.AddParticle(none);
	EXPECT_EQ(save.particlesCount, 0);

	Particle dust = MakeParticle(PT_DUST, 1, 2);
	dust.tmp = 77;
	save.AddParticle(dust);
	ASSERT_EQ(save.particlesCount, 1);
	EXPECT_EQ(save.particles[0].tmp, 77);
	EXPECT_EQ(save.particles[0].x, 1.0f);

	// Starts at 1 because one dust particle is already stored, so the loop ends exactly at
	// capacity.
	for (int i = 1; i < GameSave::MaxParticles; i++)
	{
		save.AddParticle(dust);
	}
	EXPECT_EQ(save.particlesCount, 235008);
	// Water differs from the stored dust, so the check on slot 235007 would also notice a full
	// save overwriting its last particle instead of ignoring the new one.
	Particle last = MakeParticle(PT_WATR, 0, 0);
	save.AddParticle(last);
	EXPECT_EQ(save.particlesCount, 235008);
	EXPECT_EQ(save.particles[235007].type, PT_DUST);
}

TEST(GameSave, AddSignSkipsEmptyTextsAndStopsAtSixteen)
{
	GameSave save(1, 1);
	save.AddSign(MakeSign("", 0, 0));
	EXPECT_TRUE(save.signs.empty());
	for (int i = 0; i < 16; i++)
	{
		// Each sign gets its index as x, so signs[15].x == 15 proves that the sixteenth was kept
		// and not replaced by the seventeenth, which has x 0 and another text.
		save.AddSign(MakeSign("sign", i, 0));
	}
	save.AddSign(MakeSign("seventeenth", 0, 0));
	ASSERT_EQ(save.signs.size(), 16u);
	EXPECT_EQ(save.signs[15].x, 15);
	EXPECT_EQ(save.signs[15].text, String("sign"));
}

TEST(GameSave, ElementFieldPredicates)
{
	// The array size must equal the number of entries. A larger size would pad with zeros and make
	// type 0 count as listed.
	const std::array<int, 18> ctypeElements = { 6, 9, 15, 55, 74, 83, 85, 93, 99, 128, 153, 158, 161, 162, 167, 168,
		178, 186 };
	for (int type = 0; type < 512; type++)
	{
		bool listed = std::find(ctypeElements.begin(), ctypeElements.end(), type) != ctypeElements.end();
		// 511 is the highest value accepted as an element number. The next two lines check that
		// 512 and -1 are refused even for listed types.
		EXPECT_EQ(GameSave::CtypeIsElement(type, 511), listed) << type;
		EXPECT_FALSE(GameSave::CtypeIsElement(type, 512)) << type;
		EXPECT_FALSE(GameSave::CtypeIsElement(type, -1)) << type;
		EXPECT_EQ(GameSave::TmpIsElement(type), type == 83) << type;
		bool virus = type >= 174 && type <= 176;
		EXPECT_EQ(GameSave::Tmp2IsElement(type, 0), virus) << type;
		EXPECT_FALSE(GameSave::Tmp2IsElement(type, 512)) << type;
		EXPECT_FALSE(GameSave::Tmp2IsElement(type, -1)) << type;
	}
	EXPECT_TRUE(GameSave::CtypeIsElement(PT_CLNE, 0));
}

TEST(GameSave, CopyOfAnExpandedSaveIsDeep)
{
	GameSave source(3, 2);
	source.AddParticle(MakeParticle(PT_DUST, 4, 5));
	// Maps are indexed row first: [1][2] is x 2, y 1, the last cell of this 3 by 2 save.
	source.blockMap[1][2] = 8;
	source.pressure[0][1] = 2.5f;
	source.AddSign(MakeSign("hello", 1, 2));
	source.palette = { { "DEFAULT_PT_DUST", 1 } };
	source.authors["id"] = 4;
	source.fanFigh = { 2 };
	source.paused = true;
	source.hasPressure = true;
	source.pmapbits = 9;
	source.fromNewerVersion = true;
	source.translated = { 3, 1 };

	GameSave copy(source);
	EXPECT_EQ(copy.particlesCount, 1);
	EXPECT_EQ(copy.particles[0].x, 4.0f);
	EXPECT_NE(copy.particles.get(), source.particles.get());
	EXPECT_EQ(copy.blockMap, source.blockMap);
	EXPECT_EQ(copy.pressure, source.pressure);
	ASSERT_EQ(copy.signs.size(), 1u);
	EXPECT_EQ(copy.signs[0].text, String("hello"));
	EXPECT_EQ(copy.palette, source.palette);
	EXPECT_EQ(copy.authors, source.authors);
	EXPECT_EQ(copy.fanFigh, source.fanFigh);
	EXPECT_TRUE(copy.paused);
	EXPECT_TRUE(copy.hasPressure);
	EXPECT_EQ(copy.pmapbits, 9);
	// Unlike the other fields set above, this flag is not carried over: it is true in the source
	// and false in the copy.
	EXPECT_FALSE(copy.fromNewerVersion);
	EXPECT_EQ(copy.translated.x, 3.0f);

	// Writing to the copy and reading the source back shows that particles, maps and the JSON
	// authors share no storage.
	copy.particles[0].x = 9;
	copy.blockMap[1][2] = 0;
	copy.authors["id"] = 5;
	EXPECT_EQ(source.particles[0].x, 4.0f);
	EXPECT_EQ(source.blockMap[1][2], 8);
	EXPECT_EQ(source.authors["id"].asInt(), 4);
}

TEST(GameSave, ExceptionsCarryTheirTextAsUtf8)
{
	// The one character U+00E9 must come out of what() as the two bytes C3 A9.
	ParseException parse(ParseException::WrongVersion, String(U"newer \u00e9"));
	EXPECT_EQ(parse.code, 2);
	EXPECT_STREQ(parse.what(), "newer \xC3\xA9");
	BuildException build(String("Error building bson data"));
	EXPECT_STREQ(build.what(), "Error building bson data");
	// Reading through the base reference checks that what() is overridden, so handlers for
	// std::exception see the text too.
	const std::exception &base = build;
	EXPECT_STREQ(base.what(), "Error building bson data");
}

TEST(GameSave, SavesFromBytesCollapseAndExpandAgain)
{
	GameSave written(2, 2);
	written.AddParticle(MakeParticle(PT_DUST, 3, 4));
	written.AddSign(MakeSign("note", 1, 1));
	written.fanFigh = { 3 };
	written.paused = true;
	std::vector<char> bytes = written.Serialise();
	ASSERT_FALSE(bytes.empty());

	// Building from a vector leaves the save collapsed: the bytes are kept and the block size is
	// known, but particles and signs stay empty until EnsureExpanded.
	GameSave save(bytes);
	EXPECT_TRUE(save.Collapsed());
	EXPECT_TRUE(save.hasRawData);
	EXPECT_EQ(save.particles, nullptr);
	EXPECT_TRUE(save.signs.empty());
	EXPECT_EQ(save.blockWidth, 2);

	// Copying a collapsed save copies its bytes without expanding either one.
	GameSave collapsedCopy(save);
	EXPECT_TRUE(collapsedCopy.Collapsed());
	EXPECT_EQ(collapsedCopy.rawData, save.rawData);
	EXPECT_EQ(collapsedCopy.particles, nullptr);

	for (GameSave *expanded : { &save, &collapsedCopy })
	{
		// Every expansion parses the same bytes again; lists that the reader appends to must not pile up.
		for (int round = 0; round < 2; round++)
		{
			SCOPED_TRACE(round);
			expanded->EnsureExpanded();
			EXPECT_FALSE(expanded->Collapsed());
			ASSERT_EQ(expanded->particlesCount, 1);
			EXPECT_EQ(expanded->particles[0].x, 3.0f);
			ASSERT_EQ(expanded->signs.size(), 1u);
			EXPECT_EQ(expanded->signs[0].text, String("note"));
			EXPECT_EQ(expanded->fanFigh, std::vector<int32_t>{ 3 });
			EXPECT_TRUE(expanded->paused);
			// This change is made only in the expanded state, so collapsing must discard it. After
			// both rounds the last expansion still reports a translation of 0.
			expanded->Translate({ 1, 0 });
			expanded->Collapse();
			EXPECT_TRUE(expanded->Collapsed());
			EXPECT_TRUE(expanded->signs.empty());
			EXPECT_EQ(expanded->particles, nullptr);
		}
		expanded->EnsureExpanded();
		EXPECT_EQ(expanded->translated.x, 0.0f);
	}

	// The pointer and size constructor expands at once, unlike the vector ones.
	GameSave direct(bytes.data(), static_cast<int>(bytes.size()));
	EXPECT_FALSE(direct.Collapsed());
	EXPECT_EQ(direct.particlesCount, 1);
	std::vector<unsigned char> unsignedBytes(bytes.begin(), bytes.end());
	EXPECT_TRUE(GameSave(unsignedBytes).Collapsed());
}

TEST(GameSave, BadBytesFailAtConstructionWithTheirMessage)
{
	// Sixteen bytes are enough to reach the format check. With 15, as below, the report is "No
	// data" instead.
	const std::vector<char> notASave(16, 'A');
	// GoogleTest allows one active capture per stream, so each must be fetched before the next one
	// starts.
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	try
	{
		// The vector constructor has to reject bad bytes itself, although it ends up collapsed, so
		// that the error does not wait for a later expansion.
		GameSave save(notASave);
		ADD_FAILURE() << "no exception";
	}
	catch (const ParseException &error)
	{
		EXPECT_EQ(error.code, ParseException::Corrupt);
		EXPECT_STREQ(error.what(), "Invalid save format");
	}
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid save format\n");

	testing::internal::CaptureStdout();
	EXPECT_THROW(GameSave(notASave.data(), 15), ParseException);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "No data\n");
	testing::internal::CaptureStdout();
	EXPECT_THROW(GameSave(nullptr, -4), ParseException);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "No data\n");
}

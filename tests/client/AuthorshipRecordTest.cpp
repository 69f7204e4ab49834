// Tests of the authorship record's conversions between JSON and BSON: member types, the limits on linked
// records, and records read from files with missing or wrongly typed members.
#include "BsonTestSupport.h"
#include "SaveFileBuilders.h"
#include "WrittenSaveDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// The record written as the embedded document "authors", decoded independently.
BsonNode WriteRecord(const Json::Value &record)
{
	// The record's members are added between Object and Close, so they land inside "authors" and
	// not at the top level of the document.
	DocumentBuilder builder;
	builder.Object("authors");
	GameSave::ConvertJsonToBson(builder.Get(), record, 0);
	FileBytes bytes = builder.Close().Finish();
	// The copy is handed over to the wrapped document, which is why there is no std::free here,
	// just bson_document_free below.
	char *data = static_cast<char *>(std::malloc(bytes.size()));
	std::memcpy(data, bytes.data(), bytes.size());
	bson_document wrapped;
	bson_document_wrap(&wrapped, data, static_cast<int32_t>(bytes.size()));
	bson_cursor cursor;
	bson_cursor_init(&cursor, &wrapped);
	std::vector<BsonNode> top;
	// Must run before the free, because the cursor walks the wrapped bytes.
	ReadLevel(cursor, top);
	bson_document_free(&wrapped);
	// An empty top level gives an empty node, since front() on an empty vector is undefined.
	return top.empty() ? BsonNode{} : top.front();
}

// Reads the first element of a document (an "authors" document) into a JSON record.
Json::Value ReadRecord(const FileBytes &document)
{
	char *data = static_cast<char *>(std::malloc(document.size()));
	std::memcpy(data, document.data(), document.size());
	bson_document wrapped;
	bson_document_wrap(&wrapped, data, static_cast<int32_t>(document.size()));
	bson_cursor cursor;
	bson_cursor_init(&cursor, &wrapped);
	// Steps onto the first element. The conversion is given the cursor standing on the "authors"
	// object, not one that has already entered it.
	bson_cursor_next(&cursor);
	Json::Value record;
	GameSave::ConvertBsonToJson(&cursor, record, 0);
	bson_document_free(&wrapped);
	return record;
}

// Writes and reads with the production code on both sides. WriteRecord is the one to use when a
// test must know which of the two directions dropped something.
Json::Value RoundTrip(const Json::Value &record)
{
	DocumentBuilder builder;
	builder.Object("authors");
	GameSave::ConvertJsonToBson(builder.Get(), record, 0);
	return ReadRecord(builder.Close().Finish());
}

// The smallest linked record: an object with nothing but an id.
Json::Value Linked(int id)
{
	Json::Value record;
	record["id"] = id;
	return record;
}

// The double, the null and the empty object have no place in the result: the expected key list has
// just the four members with a string, an integer or a boolean.
TEST(AuthorshipRecord, MembersAreWrittenInNameOrderByType)
{
	Json::Value record;
	record["type"] = "save";
	record["id"] = 5;
	record["published"] = true;
	// An unsigned 64-bit value becomes a BSON long even though this number would fit in 32 bits;
	// the plain int of "id" stays a BSON int.
	record["date"] = Json::UInt64(1700000000);
	record["score"] = 2.5;
	record["nothing"] = Json::Value();
	record["extra"] = Json::Value(Json::objectValue);
	BsonNode written = WriteRecord(record);
	EXPECT_EQ(written.Keys(), (std::vector<std::string>{ "date", "id", "published", "type" }));
	EXPECT_EQ(written.Find("date")->type, BSON_LONG);
	EXPECT_EQ(written.Find("date")->integer, 1700000000);
	EXPECT_EQ(written.Find("id")->type, BSON_INT);
	EXPECT_EQ(written.Find("id")->integer, 5);
	EXPECT_EQ(written.Find("published")->type, BSON_BOOL);
	EXPECT_EQ(written.Find("type")->text, "save");
}

// Bare numbers go through a sorted set: 7, 3, 7 comes out as 3, 7, and both elements have the key
// "saveID".
TEST(AuthorshipRecord, LinkNumbersAreWrittenOnceInAscendingOrder)
{
	Json::Value record;
	for (int id : { 7, 3, 7 })
	{
		record["links"].append(id);
	}
	// links is a copy, because the node returned by WriteRecord dies at the end of this statement.
	BsonNode links = *WriteRecord(record).Find("links");
	ASSERT_EQ(links.type, BSON_ARRAY);
	ASSERT_EQ(links.members.size(), 2u);
	EXPECT_EQ(links.members[0].key, "saveID");
	EXPECT_EQ(links.members[0].integer, 3);
	EXPECT_EQ(links.members[1].integer, 7);
}

// Of the 45 records, the first 41 are written whole under "part". The ids of the other four, 141
// to 144, follow as "saveID" numbers, so no link is lost. The text is neither a record nor a
// number and adds no element, which keeps the count at 45.
TEST(AuthorshipRecord, OnlyFortyOneLinkedRecordsAreWrittenInFullAtTheTop)
{
	Json::Value record;
	for (int i = 0; i < 45; i++)
	{
		record["links"].append(Linked(100 + i));
	}
	record["links"].append("not a link");
	BsonNode links = *WriteRecord(record).Find("links");
	ASSERT_EQ(links.members.size(), 45u);
	for (int i = 0; i < 41; i++)
	{
		EXPECT_EQ(links.members[i].key, "part");
		EXPECT_EQ(links.members[i].Find("id")->integer, 100 + i);
	}
	for (int i = 41; i < 45; i++)
	{
		EXPECT_EQ(links.members[i].key, "saveID");
		EXPECT_EQ(links.members[i].integer, 100 + i);
	}
}

TEST(AuthorshipRecord, DeepLinksKeepOnlyTheirNumbers)
{
	// Record at level n links to the record at level n + 1, down to level 7.
	Json::Value record = Linked(7);
	// Builds from the inside out: each pass wraps the record made so far, so the loop ends with id
	// 0 outermost and id 7 innermost.
	for (int level = 6; level >= 0; level--)
	{
		Json::Value outer = Linked(level);
		outer["links"].append(record);
		record = outer;
	}
	Json::Value read = RoundTrip(record);
	const Json::Value *level = &read;
	for (int depth = 1; depth <= 5; depth++)
	{
		// The type has to be settled before the next line indexes the array.
		ASSERT_TRUE((*level)["links"].isArray()) << depth;
		level = &(*level)["links"][0];
		ASSERT_TRUE(level->isObject()) << depth;
		EXPECT_EQ((*level)["id"].asInt(), depth);
	}
	// Level 5 wrote the numbers found in level 6 and below, but it is read without its links.
	EXPECT_FALSE(level->isMember("links"));
	// Decodes the written bytes directly, since reading the record back drops the links of level 5
	// and would hide what was written there.
	BsonNode written = WriteRecord(record);
	const BsonNode *node = &written;
	// Five steps from level 0 end at level 5, whose array must hold the bare numbers 6 and 7.
	for (int depth = 0; depth < 5; depth++)
	{
		node = &node->Find("links")->members[0];
	}
	const BsonNode *deepest = node->Find("links");
	ASSERT_TRUE(deepest);
	ASSERT_EQ(deepest->members.size(), 2u);
	EXPECT_EQ(deepest->members[0].key, "saveID");
	EXPECT_EQ(deepest->members[0].integer, 6);
	EXPECT_EQ(deepest->members[1].integer, 7);
}

// The ids 1, 2 and 4 come from records, the outermost included, while 3 and 5 are bare numbers in
// "links". The 9 is in another member and isn't collected. A value that is not an object yields an
// empty set.
TEST(AuthorshipRecord, CollectLinkedIdsWalksEveryLevel)
{
	Json::Value record = Linked(1);
	record["other"] = 9;
	Json::Value inner = Linked(2);
	inner["links"].append(3);
	inner["links"].append(Linked(4));
	record["links"].append(inner);
	record["links"].append(5);
	EXPECT_EQ(GameSave::CollectLinkedIds(record), (std::set<int32_t>{ 1, 2, 3, 4, 5 }));
	EXPECT_TRUE(GameSave::CollectLinkedIds(Json::Value("text")).empty());
}

// "history" ends up under "links" whatever its own name. Of its three elements the "saveID" number
// and the "part" object are kept and "other" is dropped, which leaves two. An object outside an
// array, such as "nested", is dropped too.
TEST(AuthorshipRecord, ReadingTurnsBooleansIntoNumbersAndEveryArrayIntoLinks)
{
	FileBytes document = DocumentBuilder()
							 .Object("authors")
							 .Bool("published", true)
							 .Long("date", 1700000000)
							 .Text("username", "someone")
							 .Array("history")
							 .Int("saveID", 4)
							 .Int("other", 5)
							 .Object("part")
							 .Text("type", "stamp")
							 .Close()
							 .Close()
							 .Object("nested")
							 .Int("id", 1)
							 .Close()
							 .Close()
							 .Finish();
	Json::Value read = ReadRecord(document);
	// JsonCpp compares the type before the value, so this fails if the boolean stays a boolean.
	// The next line likewise requires the date to be unsigned.
	EXPECT_EQ(read["published"], Json::Value(1));
	EXPECT_EQ(read["date"], Json::Value(Json::UInt64(1700000000)));
	EXPECT_EQ(read["username"].asString(), "someone");
	EXPECT_FALSE(read.isMember("history"));
	EXPECT_FALSE(read.isMember("nested"));
	ASSERT_EQ(read["links"].size(), 2u);
	EXPECT_EQ(read["links"][0], Json::Value(4));
	EXPECT_EQ(read["links"][1]["type"].asString(), "stamp");
}

// The two limits differ. An array of records stops at 41 entries, and the number 99 after them is
// not taken either; an array of bare numbers goes on to 51.
TEST(AuthorshipRecord, ReadingStopsAtTheLinkLimits)
{
	DocumentBuilder many;
	many.Object("authors").Array("links");
	for (int i = 0; i < 45; i++)
	{
		many.Object("part").Int("id", i).Close();
	}
	many.Int("saveID", 99);
	Json::Value read = ReadRecord(many.Close().Close().Finish());
	EXPECT_EQ(read["links"].size(), 41u);

	DocumentBuilder numbers;
	numbers.Object("authors").Array("links");
	for (int i = 0; i < 60; i++)
	{
		numbers.Int("saveID", i);
	}
	Json::Value counted = ReadRecord(numbers.Close().Close().Finish());
	EXPECT_EQ(counted["links"].size(), 51u);
}

TEST(AuthorshipRecord, WronglyTypedOrUnreadableMembersAreLeftOut)
{
	// Laid out by hand: the BSON module refuses to build text that is not UTF-8.
	Bytes document = Document({ Element(BSON_OBJECT, "authors",
		Document({
			Element(BSON_STRING, "links", StringValue("not an array")),
			Element(BSON_INT, "links", Int32Value(3)),
			Element(BSON_STRING, "title", StringValue("bad \xC0 text")),
			Element(BSON_STRING, "bad \xFF key", StringValue("x")),
			Element(BSON_STRING, "type", StringValue("save")),
		})) });
	Json::Value read = ReadRecord(FileBytes(document.begin(), document.end()));
	// "type" comes last in the document, so finding it shows that reading continues past the four
	// members before it. Comparing whole records also rules out a null left behind under one of
	// their names.
	EXPECT_EQ(read, [] {
		Json::Value expected;
		expected["type"] = "save";
		return expected;
	}());
}

// The plain text arrives first under the same name. It must not occupy "links", or the array that
// follows would have nowhere to append its number.
TEST(AuthorshipRecord, LinksAfterAPlainLinksMemberStillFormAnArray)
{
	Json::Value read = ReadRecord(
		DocumentBuilder().Object("authors").Text("links", "x").Array("links").Int("saveID", 2).Close().Close().Finish());
	ASSERT_TRUE(read["links"].isArray());
	EXPECT_EQ(read["links"][0], Json::Value(2));
}

TEST(AuthorshipRecord, RecordOfAClientSurvivesWriteAndRead)
{
	Json::Value record;
	record["type"] = "localsave";
	record["username"] = "someone";
	record["title"] = "A title";
	// Needs more than 32 bits, and is unsigned because longs are read back as unsigned; a signed
	// value would make the comparison below fail.
	record["date"] = Json::UInt64(1234567890123ull);
	Json::Value stamp;
	stamp["type"] = "stamp";
	stamp["name"] = "stamps/0123abcd.stm";
	record["links"].append(stamp);
	record["links"].append(77);
	EXPECT_EQ(RoundTrip(record), record);
}

TEST(AuthorshipRecord, RecordsThatWouldMakeMillionsOfValuesAreRefused)
{
	DocumentBuilder builder;
	builder.Object("authors");
	// Runs 1048577 times, one more than 1 << 20. The elements share one name and would collapse
	// into a single JSON member, so the limit has to count elements as they are read.
	for (int i = 0; i <= (1 << 20); i++)
	{
		builder.Bool("a", true);
	}
	FileBytes document = builder.Close().Finish();
	ReadOutcome outcome = ReadSave(CurrentFile(document));
	EXPECT_EQ(outcome.code, 3);
	EXPECT_EQ(outcome.message, "Authorship record too large");
}
}

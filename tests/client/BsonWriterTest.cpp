// Tests of building BSON documents: exact bytes, key and text checks, growth, nesting limits and finishing.
#include "BsonTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Owns a document under construction for one test.
class BuiltDocument
{
public:
	BuiltDocument()
	{
		bson_document_init(&doc);
	}
	~BuiltDocument()
	{
		bson_document_free(&doc);
	}
	BuiltDocument(const BuiltDocument &) = delete;
	BuiltDocument &operator=(const BuiltDocument &) = delete;

	// Counts the bytes laid down so far as the distance from the start of the buffer to the write
	// position. Unlike bson_document_size, which reads 0 until the document is finished, this can
	// be compared in the middle of building to show that a refused add wrote nothing.
	int32_t Used() const
	{
		return static_cast<int32_t>(doc.cursor - doc.data);
	}

	bson_document doc;
};

// One row of the table: build runs on a freshly initialised document, and expected holds the whole
// finished document, including the leading length and the closing zero.
struct ExactBytesCase
{
	const char *name;
	std::function<void(bson_document *)> build;
	Bytes expected;
};

// Expected bytes laid out by hand from the BSON layout: int32 total length, elements (type, key, 0, value), 0.
const std::vector<ExactBytesCase> exactBytesCases = {
	{ "empty", [](bson_document *) {}, { 0x05, 0, 0, 0, 0 } },
	{ "int32", [](bson_document *d) { bson_add_int(d, "a", 1); },
		{ 0x0C, 0, 0, 0, 0x10, 'a', 0, 0x01, 0, 0, 0, 0 } },
	{ "negative int32", [](bson_document *d) { bson_add_int(d, "i", -2); },
		{ 0x0C, 0, 0, 0, 0x10, 'i', 0, 0xFE, 0xFF, 0xFF, 0xFF, 0 } },
	{ "empty key", [](bson_document *d) { bson_add_int(d, "", 0); },
		{ 0x0B, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0 } },
	{ "int64", [](bson_document *d) { bson_add_long(d, "b", 0x0102030405060708); },
		{ 0x10, 0, 0, 0, 0x12, 'b', 0, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0 } },
	{ "booleans", [](bson_document *d) { bson_add_bool(d, "t", 5); bson_add_bool(d, "f", 0); },
		{ 0x0D, 0, 0, 0, 0x08, 't', 0, 0x01, 0x08, 'f', 0, 0x00, 0 } },
	{ "string", [](bson_document *d) { bson_add_string(d, "s", "hi"); },
		{ 0x0F, 0, 0, 0, 0x02, 's', 0, 0x03, 0, 0, 0, 'h', 'i', 0, 0 } },
	{ "binary subtype 0x80", [](bson_document *d) { const unsigned char v[] = { 0xAA, 0xBB }; bson_add_binary(d, "d", 0x80, v, 2); },
		{ 0x0F, 0, 0, 0, 0x05, 'd', 0, 0x02, 0, 0, 0, 0x80, 0xAA, 0xBB, 0 } },
	{ "binary subtype 2", [](bson_document *d) { const unsigned char v[] = { 0xAA }; bson_add_binary(d, "d", 2, v, 1); },
		{ 0x12, 0, 0, 0, 0x05, 'd', 0, 0x05, 0, 0, 0, 0x02, 0x01, 0, 0, 0, 0xAA, 0 } },
	{ "empty array", [](bson_document *d) { bson_open_array(d, "x"); bson_close_array(d); },
		{ 0x0D, 0, 0, 0, 0x04, 'x', 0, 0x05, 0, 0, 0, 0, 0 } },
	{ "embedded document", [](bson_document *d) { bson_open_object(d, "o"); bson_add_int(d, "n", 7); bson_close_object(d); },
		{ 0x14, 0, 0, 0, 0x03, 'o', 0, 0x0C, 0, 0, 0, 0x10, 'n', 0, 0x07, 0, 0, 0, 0, 0 } },
	{ "array with repeated keys", [](bson_document *d) { bson_open_array(d, "a"); bson_add_int(d, "num", 1); bson_add_int(d, "num", 2); bson_close_array(d); },
		{ 0x1F, 0, 0, 0, 0x04, 'a', 0, 0x17, 0, 0, 0, 0x10, 'n', 'u', 'm', 0, 0x01, 0, 0, 0, 0x10, 'n', 'u', 'm', 0, 0x02, 0, 0, 0, 0, 0 } },
};

TEST(BsonWriter, SmallDocumentsHaveTheirExactBytes)
{
	for (const ExactBytesCase &c : exactBytesCases)
	{
		SCOPED_TRACE(c.name);
		BuiltDocument built;
		// The callback adds elements but does not finish, so the length and closing zero come from
		// the next call. For "int32" that gives 4 length bytes + 1 type + 2 for the key "a" + 4
		// value + 1 zero = 12, the leading 0x0C. Subtype 2 nests a second length: 4 + 1 payload
		// byte gives the outer 5.
		c.build(&built.doc);
		ASSERT_EQ(bson_document_finish(&built.doc), 0);
		EXPECT_EQ(DocumentBytes(built.doc), c.expected);
		EXPECT_EQ(built.doc.errorFlags, 0);
	}
}

TEST(BsonWriter, FinishingTwiceLeavesTheDocumentAndLaterAddsFail)
{
	BuiltDocument built;
	bson_add_int(&built.doc, "a", 1);
	ASSERT_EQ(bson_document_finish(&built.doc), 0);
	Bytes finished = DocumentBytes(built.doc);
	// A second finish must report success without appending another zero or rewriting the length,
	// hence the comparison with the saved bytes.
	EXPECT_EQ(bson_document_finish(&built.doc), 0);
	EXPECT_EQ(DocumentBytes(built.doc), finished);

	// Once finished, a document takes no more elements: ints, strings and nested objects are all
	// refused, and the finished bytes stay as they were.
	EXPECT_EQ(bson_add_int(&built.doc, "b", 2), -1);
	EXPECT_EQ(built.doc.errorFlags, BSON_ALREADY_FINISHED);
	EXPECT_EQ(bson_add_string(&built.doc, "c", "x"), -1);
	EXPECT_EQ(bson_open_object(&built.doc, "d"), -1);
	EXPECT_EQ(DocumentBytes(built.doc), finished);
}

// A leading dollar and a dot set warning flags but do not stop the add or the finish. "a$" sets
// nothing because the dollar counts at the first position only, while "$a.b.c" collects both flags
// in one value.
TEST(BsonWriter, OddKeysAreFlaggedAndAccepted)
{
	struct KeyCase
	{
		const char *key;
		int32_t flags;
	};
	const KeyCase cases[] = {
		{ "$set", BSON_FIELD_INIT_DOLLAR },
		{ "a.b", BSON_FIELD_HAS_DOT },
		{ "$a.b.c", BSON_FIELD_INIT_DOLLAR | BSON_FIELD_HAS_DOT },
		{ "a$", 0 },
	};
	for (const KeyCase &c : cases)
	{
		SCOPED_TRACE(c.key);
		BuiltDocument built;
		EXPECT_EQ(bson_add_int(&built.doc, c.key, 3), 0);
		EXPECT_EQ(built.doc.errorFlags, c.flags);
		ASSERT_EQ(bson_document_finish(&built.doc), 0);

		bson_cursor cursor;
		bson_cursor_init(&cursor, &built.doc);
		ASSERT_EQ(bson_cursor_next(&cursor), BSON_INT);
		EXPECT_STREQ(bson_cursor_key(&cursor), c.key);
	}
}

// Cases of the UTF-8 rules shared by keys and string values.
struct Utf8Case
{
	const char *text;
	bool valid;
};

// The rows sit on the edges of each sequence length. C2 80 is the lowest two-byte form, while C0
// 80 and C1 BF are overlong; E0 A0 80 is the lowest three-byte form and E0 9F 80 is overlong; F4
// 8F BF BF is U+10FFFF and F4 90 80 80 lies just above it. E2 82 stops before its third byte. The
// surrogate ED A0 80 is expected to be accepted.
const Utf8Case utf8Cases[] = {
	{ "plain ASCII", true },
	{ "", true },
	{ "\xC2\x80", true },
	{ "\xDF\xBF", true },
	{ "\xE0\xA0\x80", true },
	{ "\xEF\xBF\xBF", true },
	{ "\xED\xA0\x80", true },
	{ "\xF0\x90\x80\x80", true },
	{ "\xF4\x8F\xBF\xBF", true },
	{ "\x80", false },
	{ "\xBF", false },
	{ "\xC0", false },
	{ "\xC0\x80", false },
	{ "\xC1\xBF", false },
	{ "\xC2\x41", false },
	{ "\xC2\xC0", false },
	{ "\xE2\x82", false },
	{ "\xE0\x9F\x80", false },
	{ "\xF0\x8F\x80\x80", false },
	{ "\xF4\x90\x80\x80", false },
	{ "\xF5\x80\x80\x80", false },
	{ "\xF8\x88\x80\x80\x80", false },
	{ "\xFF", false },
	{ "ok\xE2\x82\xAC then \xC0", false },
};

TEST(BsonWriter, StringValuesMustBeUtf8)
{
	// The throwing hook proves that a bad string value is refused through the return value alone:
	// if bson_add_string called the hook, BsonError would end the test. Bad keys behave
	// differently, as the next test shows.
	ScopedErrorHook hook(ThrowingHook);
	for (const Utf8Case &c : utf8Cases)
	{
		SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
		BuiltDocument built;
		if (!c.valid)
		{
			// The position is taken before the add so that a refusal which had already written the
			// type byte or the key would show up. After the refusal the document can no longer be
			// finished either.
			int32_t usedBefore = built.Used();
			EXPECT_EQ(bson_add_string(&built.doc, "s", c.text), -1);
			EXPECT_EQ(built.doc.errorFlags, BSON_NOT_UTF8);
			EXPECT_EQ(built.Used(), usedBefore);
			EXPECT_EQ(bson_document_finish(&built.doc), -1);
			continue;
		}
		ASSERT_EQ(bson_add_string(&built.doc, "s", c.text), 0);
		ASSERT_EQ(bson_document_finish(&built.doc), 0);
		bson_cursor cursor;
		bson_cursor_init(&cursor, &built.doc);
		ASSERT_EQ(bson_cursor_next(&cursor), BSON_STRING);
		EXPECT_STREQ(bson_cursor_string(&cursor), c.text);
	}
}

// RecordingHook receives nothing but the message, so it has to collect into a variable outside the
// test. The list outlives each case, which is why the loop clears it before building.
std::vector<std::string> reportedMessages;

void RecordingHook(const char *message)
{
	reportedMessages.emplace_back(message);
}

TEST(BsonWriter, KeysMustBeUtf8AndABadOneIsReported)
{
	ScopedErrorHook hook(RecordingHook);
	for (const Utf8Case &c : utf8Cases)
	{
		// The empty key is already checked by the "empty key" row of exactBytesCases.
		if (c.text[0] == 0)
		{
			continue;
		}
		SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
		reportedMessages.clear();
		BuiltDocument built;
		int32_t usedBefore = built.Used();
		int result = bson_add_int(&built.doc, c.text, 1);
		if (c.valid)
		{
			EXPECT_EQ(result, 0);
			EXPECT_TRUE(reportedMessages.empty());
			continue;
		}
		EXPECT_EQ(result, -1);
		EXPECT_EQ(built.doc.errorFlags, BSON_NOT_UTF8);
		// Comparing the whole list checks both the text and that the hook ran exactly once for the
		// bad key.
		EXPECT_EQ(reportedMessages, std::vector<std::string>{ "BSON error." });
		EXPECT_EQ(built.Used(), usedBefore);
		EXPECT_EQ(bson_document_finish(&built.doc), -1);
	}
}

// The exception leaves bson_add_int from inside the hook while object "o" is still open. The flag
// is nevertheless set, so it is recorded before the hook runs, and the destructor of BuiltDocument
// then frees the half-built document.
TEST(BsonWriter, ThrowingHookLeavesTheDocumentFreeable)
{
	ScopedErrorHook hook(ThrowingHook);
	BuiltDocument built;
	bson_open_object(&built.doc, "o");
	EXPECT_THROW(bson_add_int(&built.doc, "\xFF", 1), BsonError);
	EXPECT_EQ(built.doc.errorFlags, BSON_NOT_UTF8);
}

TEST(BsonWriter, GrowsPastItsFirstBufferAndKeepsEveryElement)
{
	BuiltDocument built;
	constexpr int count = 2000;
	for (int i = 0; i < count; i++)
	{
		ASSERT_EQ(bson_add_int(&built.doc, ("k" + std::to_string(i)).c_str(), i * 7 - 3), 0);
	}
	std::vector<unsigned char> blob(100000);
	for (size_t i = 0; i < blob.size(); i++)
	{
		// The multiplier 31 is odd, so the pattern runs through 256 different byte values before
		// it repeats. Bytes shifted or lost while the buffer grows would therefore break the
		// comparison below.
		blob[i] = static_cast<unsigned char>(i * 31 + 5);
	}
	ASSERT_EQ(bson_add_binary(&built.doc, "blob", 0x80, blob.data(), static_cast<int32_t>(blob.size())), 0);
	ASSERT_EQ(bson_document_finish(&built.doc), 0);
	// After finishing, the size read from the document must agree with the write position, closing
	// zero included, and both must fit in the allocated capacity.
	EXPECT_EQ(bson_document_size(&built.doc), built.Used());
	EXPECT_GE(built.doc.capacity, built.Used());

	bson_cursor cursor;
	bson_cursor_init(&cursor, &built.doc);
	for (int i = 0; i < count; i++)
	{
		ASSERT_EQ(bson_cursor_next(&cursor), BSON_INT);
		// The right side is a std::string, so this compares the characters of the key and not two
		// pointers.
		ASSERT_EQ(bson_cursor_key(&cursor), "k" + std::to_string(i));
		ASSERT_EQ(bson_cursor_int(&cursor), i * 7 - 3);
	}
	ASSERT_EQ(bson_cursor_next(&cursor), BSON_BINDATA);
	ASSERT_EQ(bson_cursor_binary_length(&cursor), static_cast<int32_t>(blob.size()));
	const auto *data = reinterpret_cast<const unsigned char *>(bson_cursor_binary_data(&cursor));
	EXPECT_EQ(std::vector<unsigned char>(data, data + blob.size()), blob);
	EXPECT_EQ(bson_cursor_next(&cursor), BSON_EOO);
}

TEST(BsonWriter, ThirtyTwoLevelsMayBeOpenButNotThirtyThree)
{
	BuiltDocument built;
	for (int level = 0; level < BSON_MAX_NESTING; level++)
	{
		// Even levels open an object and odd levels an array, so both kinds count towards the same
		// limit. The reading loop further down expects the same alternation.
		ASSERT_EQ(level % 2 ? bson_open_array(&built.doc, "a") : bson_open_object(&built.doc, "o"), 0);
	}
	int32_t usedBefore = built.Used();
	// The refused open sets BSON_SIZE_OVERFLOW but writes nothing and does not use up a level. The
	// document can still be closed and finished, unlike after BSON_NOT_UTF8.
	EXPECT_EQ(bson_open_object(&built.doc, "deep"), -1);
	EXPECT_EQ(built.doc.errorFlags, BSON_SIZE_OVERFLOW);
	EXPECT_EQ(built.Used(), usedBefore);
	for (int level = 0; level < BSON_MAX_NESTING; level++)
	{
		// bson_close_object is used for the arrays as well; it closes whichever level was opened
		// last.
		ASSERT_EQ(bson_close_object(&built.doc), 0);
	}
	ASSERT_EQ(bson_document_finish(&built.doc), 0);

	WrappedDocument copy(DocumentBytes(built.doc));
	bson_cursor cursor = copy.Cursor();
	ASSERT_EQ(bson_cursor_next(&cursor), BSON_OBJECT);
	// The cursor already stands on the level 0 object. Each round enters the current element and
	// steps to the single element inside, so after the loop it stands on the deepest container,
	// which is entered once more and must be empty.
	for (int level = 1; level < BSON_MAX_NESTING; level++)
	{
		bson_cursor sub;
		ASSERT_EQ(bson_cursor_enter(&cursor, &sub), 0);
		cursor = sub;
		ASSERT_EQ(bson_cursor_next(&cursor), level % 2 ? BSON_ARRAY : BSON_OBJECT);
	}
	bson_cursor innermost;
	ASSERT_EQ(bson_cursor_enter(&cursor, &innermost), 0);
	EXPECT_EQ(bson_cursor_next(&innermost), BSON_EOO);
}

TEST(BsonWriter, ClosingOrFinishingOutOfTurnIsRefused)
{
	BuiltDocument built;
	EXPECT_EQ(bson_close_object(&built.doc), -1);
	EXPECT_EQ(bson_close_array(&built.doc), -1);
	ASSERT_EQ(bson_open_object(&built.doc, "o"), 0);
	// Finishing is refused while "o" is open, and the size stays 0 until a finish succeeds. The
	// refusal does no lasting harm: closing the object lets the next finish through.
	EXPECT_EQ(bson_document_finish(&built.doc), -1);
	EXPECT_EQ(bson_document_size(&built.doc), 0);
	ASSERT_EQ(bson_close_object(&built.doc), 0);
	ASSERT_EQ(bson_document_finish(&built.doc), 0);
	EXPECT_EQ(bson_close_object(&built.doc), -1);
	// The 13 bytes are 4 for the outer length, 1 type, 2 for the key "o", 5 for the empty inner
	// document and 1 closing zero.
	EXPECT_EQ(bson_document_size(&built.doc), 13);
}

TEST(BsonWriter, NegativeBinaryLengthIsRefused)
{
	BuiltDocument built;
	const char byte = 0;
	EXPECT_EQ(bson_add_binary(&built.doc, "b", 0x80, &byte, -1), -1);
	EXPECT_EQ(built.doc.errorFlags, BSON_SIZE_OVERFLOW);
	// The refusal leaves a flag behind but does not block finishing. The size of 5, a length and a
	// closing zero, shows that no part of the element was written.
	ASSERT_EQ(bson_document_finish(&built.doc), 0);
	EXPECT_EQ(bson_document_size(&built.doc), 5);
}

// The document is freed by hand here, without BuiltDocument, because its state after the free is
// what is examined. It counts as finished, so a later add is refused and does not write through
// the cleared data pointer.
TEST(BsonWriter, FreedDocumentIsEmptyAndFinished)
{
	bson_document doc;
	bson_document_init(&doc);
	bson_add_int(&doc, "a", 1);
	bson_document_free(&doc);
	EXPECT_EQ(bson_document_data(&doc), nullptr);
	EXPECT_EQ(bson_document_size(&doc), 0);
	EXPECT_EQ(doc.errorFlags, 0);
	EXPECT_NE(doc.finished, 0);
	EXPECT_EQ(bson_add_int(&doc, "b", 2), -1);
	EXPECT_EQ(bson_document_size(nullptr), 0);
}
} // namespace

// Tests of walking BSON documents: round trips, value conversions, stepping over every type, and broken input.
#include "BsonTestSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
Bytes DoubleValue(double value)
{
	uint64_t bits;
	std::memcpy(&bits, &value, sizeof(bits));
	Bytes bytes;
	for (int i = 0; i < 8; i++)
	{
		bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
	}
	return bytes;
}

// Appends the low half and then the high half: 2^32 + 5 becomes the int32 values 5 and 1. The
// value is made unsigned before the shift so that the sign is not spread into the upper bits.
Bytes Int64Value(int64_t value)
{
	Bytes bytes = Int32Value(static_cast<int32_t>(value));
	AppendInt32(bytes, static_cast<int32_t>(static_cast<uint64_t>(value) >> 32));
	return bytes;
}

// Walks the document with the throwing hook and returns the message it raised, or "" when it ended cleanly.
std::string WalkError(const Bytes &bytes)
{
	// Throwing leaves the walk at the first error. A hook that returns would let the walk carry
	// on, and there would be no message to return here.
	ScopedErrorHook hook(ThrowingHook);
	try
	{
		WalkDocument(bytes);
	}
	catch (const BsonError &error)
	{
		return error.what();
	}
	return "";
}

// Builds one document with the writer, copies its bytes out and reads them in the same order. A
// value must survive with its type, key and content, so an error on either side shows up at the
// element concerned.
TEST(BsonReader, EveryWrittenTypeRoundTrips)
{
	bson_document doc;
	bson_document_init(&doc);
	bson_add_int(&doc, "int", -123456789);
	bson_add_int(&doc, "intMax", std::numeric_limits<int32_t>::max());
	bson_add_long(&doc, "long", -0x123456789ABCDEF0);
	bson_add_bool(&doc, "yes", 1);
	bson_add_bool(&doc, "no", 0);
	// Covers UTF-8 sequences of two and three bytes.
	bson_add_string(&doc, "text", "caf\xC3\xA9 \xE2\x82\xAC");
	bson_add_string(&doc, "empty", "");
	// Starts with a zero byte, so treating the data as a C string at any point would lose it.
	const unsigned char payload[] = { 0, 1, 2, 0xFF, 0x80 };
	bson_add_binary(&doc, "parts", 0x80, payload, 5);
	// Subtype 2 stores a second length in front of its data. The reader must hide it: below,
	// length and data are the same as for "parts".
	bson_add_binary(&doc, "old", 2, payload, 5);
	bson_add_binary(&doc, "none", 0x80, nullptr, 0);
	bson_open_object(&doc, "origin");
	bson_add_int(&doc, "majorVersion", 95);
	bson_add_string(&doc, "platform", "LIN32");
	bson_close_object(&doc);
	bson_open_array(&doc, "signs");
	bson_open_object(&doc, "sign");
	bson_add_string(&doc, "text", "hello");
	bson_close_object(&doc);
	bson_add_int(&doc, "num", 4);
	bson_close_array(&doc);
	// Has to come before the bytes are copied, and the copy before the free.
	ASSERT_EQ(bson_document_finish(&doc), 0);
	WrappedDocument wrapped(DocumentBytes(doc));
	bson_document_free(&doc);

	bson_cursor cursor = wrapped.Cursor();
	// An ASSERT inside a lambda leaves just the lambda, so after a wrong type the test goes on
	// with the next checks.
	auto expectElement = [&cursor](int type, const char *key) {
		ASSERT_EQ(bson_cursor_next(&cursor), type);
		EXPECT_EQ(bson_cursor_type(&cursor), type);
		EXPECT_STREQ(bson_cursor_key(&cursor), key);
	};
	expectElement(BSON_INT, "int");
	EXPECT_EQ(bson_cursor_int(&cursor), -123456789);
	// An int32 element can be read as a long as well, with its sign kept.
	EXPECT_EQ(bson_cursor_long(&cursor), -123456789);
	expectElement(BSON_INT, "intMax");
	EXPECT_EQ(bson_cursor_int(&cursor), std::numeric_limits<int32_t>::max());
	expectElement(BSON_LONG, "long");
	EXPECT_EQ(bson_cursor_long(&cursor), -0x123456789ABCDEF0);
	expectElement(BSON_BOOL, "yes");
	EXPECT_TRUE(bson_cursor_bool(&cursor));
	expectElement(BSON_BOOL, "no");
	EXPECT_FALSE(bson_cursor_bool(&cursor));
	expectElement(BSON_STRING, "text");
	EXPECT_STREQ(bson_cursor_string(&cursor), "caf\xC3\xA9 \xE2\x82\xAC");
	expectElement(BSON_STRING, "empty");
	EXPECT_STREQ(bson_cursor_string(&cursor), "");

	for (const char *key : { "parts", "old" })
	{
		expectElement(BSON_BINDATA, key);
		EXPECT_EQ(bson_cursor_binary_subtype(&cursor), std::string(key) == "old" ? 2 : 0x80);
		ASSERT_EQ(bson_cursor_binary_length(&cursor), 5);
		EXPECT_EQ(std::memcmp(bson_cursor_binary_data(&cursor), payload, 5), 0);
	}
	expectElement(BSON_BINDATA, "none");
	EXPECT_EQ(bson_cursor_binary_length(&cursor), 0);

	expectElement(BSON_OBJECT, "origin");
	bson_cursor origin;
	// Entering gives the embedded document its own cursor and doesn't move the parent, which later
	// steps over the whole object by itself.
	ASSERT_EQ(bson_cursor_enter(&cursor, &origin), 0);
	ASSERT_EQ(bson_cursor_next(&origin), BSON_INT);
	EXPECT_EQ(bson_cursor_int(&origin), 95);
	ASSERT_EQ(bson_cursor_next(&origin), BSON_STRING);
	EXPECT_STREQ(bson_cursor_string(&origin), "LIN32");
	EXPECT_EQ(bson_cursor_next(&origin), BSON_EOO);
	// Stepping again at the end stays at the end.
	EXPECT_EQ(bson_cursor_next(&origin), BSON_EOO);

	expectElement(BSON_ARRAY, "signs");
	bson_cursor signs;
	ASSERT_EQ(bson_cursor_enter(&cursor, &signs), 0);
	ASSERT_EQ(bson_cursor_next(&signs), BSON_OBJECT);
	// Array members keep the keys they were written with instead of the usual "0", "1" and so on;
	// the save format relies on such names to tell the members apart.
	EXPECT_STREQ(bson_cursor_key(&signs), "sign");
	bson_cursor sign;
	ASSERT_EQ(bson_cursor_enter(&signs, &sign), 0);
	ASSERT_EQ(bson_cursor_next(&sign), BSON_STRING);
	EXPECT_STREQ(bson_cursor_string(&sign), "hello");
	EXPECT_EQ(bson_cursor_next(&sign), BSON_EOO);
	ASSERT_EQ(bson_cursor_next(&signs), BSON_INT);
	EXPECT_STREQ(bson_cursor_key(&signs), "num");
	EXPECT_EQ(bson_cursor_int(&signs), 4);
	EXPECT_EQ(bson_cursor_next(&signs), BSON_EOO);

	EXPECT_EQ(bson_cursor_next(&cursor), BSON_EOO);
	EXPECT_EQ(bson_cursor_next(&cursor), BSON_EOO);
	// After the end there is no element, and the key reads as an empty string, not as a null
	// pointer.
	EXPECT_STREQ(bson_cursor_key(&cursor), "");
}

// A new cursor already stands on the first element, so its key can be read before any step. The
// first next must report that element without moving, or "a" would be skipped in each loop of the
// form while (next).
TEST(BsonReader, FirstStepStaysOnTheFirstElement)
{
	WrappedDocument wrapped(Document({ Element(BSON_INT, "a", Int32Value(1)), Element(BSON_INT, "b", Int32Value(2)) }));
	bson_cursor cursor = wrapped.Cursor();
	EXPECT_STREQ(bson_cursor_key(&cursor), "a");
	EXPECT_EQ(bson_cursor_next(&cursor), BSON_INT);
	EXPECT_STREQ(bson_cursor_key(&cursor), "a");
	EXPECT_EQ(bson_cursor_next(&cursor), BSON_INT);
	EXPECT_STREQ(bson_cursor_key(&cursor), "b");
	EXPECT_EQ(bson_cursor_next(&cursor), BSON_EOO);
}

TEST(BsonReader, EmptyDocumentHasNoElements)
{
	EXPECT_EQ(WalkDocument({ 5, 0, 0, 0, 0 }), 0);
	// The header promises five bytes but the closing zero is absent. Running out of bytes exactly
	// where an element could start counts as the end, not as an error.
	EXPECT_EQ(WalkDocument({ 5, 0, 0, 0 }), 0);
}

// element is one complete encoded element, type byte first; the other fields are what the three
// numeric readers must return for it.
struct ConversionCase
{
	const char *name;
	Bytes element;
	int32_t asInt;
	int64_t asLong;
	bool asBool;
};

// The readers' conversions from each value type; doubles out of range give the lowest integer as the x86
// truncating conversion does.
constexpr int32_t lowestInt = std::numeric_limits<int32_t>::min();
constexpr int64_t lowestLong = std::numeric_limits<int64_t>::min();

// 1e10 doesn't fit an int32 and gives lowestInt, but it fits an int64 and is kept there. An int64
// read as an int keeps its low 32 bits, so 2^32 + 5 gives 5 and 2^32 gives 0, while the boolean is
// taken from the full value and stays true. Booleans, strings and dates read as the number 0; as a
// boolean, a type that is neither numeric nor boolean is true, except null.
const std::vector<ConversionCase> conversionCases = {
	{ "double 3.9", Element(BSON_DOUBLE, "v", DoubleValue(3.9)), 3, 3, true },
	{ "double -3.9", Element(BSON_DOUBLE, "v", DoubleValue(-3.9)), -3, -3, true },
	{ "double 0", Element(BSON_DOUBLE, "v", DoubleValue(0.0)), 0, 0, false },
	{ "double 1e10", Element(BSON_DOUBLE, "v", DoubleValue(1e10)), lowestInt, 10000000000, true },
	{ "double 1e30", Element(BSON_DOUBLE, "v", DoubleValue(1e30)), lowestInt, lowestLong, true },
	{ "double NaN", Element(BSON_DOUBLE, "v", DoubleValue(std::nan(""))), lowestInt, lowestLong, true },
	{ "int32 -7", Element(BSON_INT, "v", Int32Value(-7)), -7, -7, true },
	{ "int32 0", Element(BSON_INT, "v", Int32Value(0)), 0, 0, false },
	{ "int64 2^32 + 5", Element(BSON_LONG, "v", Int64Value((int64_t(1) << 32) + 5)), 5, (int64_t(1) << 32) + 5, true },
	{ "int64 2^32", Element(BSON_LONG, "v", Int64Value(int64_t(1) << 32)), 0, int64_t(1) << 32, true },
	{ "boolean true", Element(BSON_BOOL, "v", { 1 }), 0, 0, true },
	{ "boolean false", Element(BSON_BOOL, "v", { 0 }), 0, 0, false },
	{ "null", Element(BSON_NULL, "v", {}), 0, 0, false },
	{ "undefined", Element(BSON_UNDEFINED, "v", {}), 0, 0, true },
	{ "string", Element(BSON_STRING, "v", StringValue("12")), 0, 0, true },
	{ "date", Element(BSON_DATE, "v", Int64Value(99)), 0, 0, true },
};

TEST(BsonReader, ValuesConvertByType)
{
	for (const ConversionCase &c : conversionCases)
	{
		SCOPED_TRACE(c.name);
		WrappedDocument wrapped(Document({ c.element }));
		bson_cursor cursor = wrapped.Cursor();
		// The first byte of an encoded element is its type, so the table needs no separate field
		// for it.
		ASSERT_EQ(bson_cursor_next(&cursor), c.element[0]);
		EXPECT_EQ(bson_cursor_int(&cursor), c.asInt);
		EXPECT_EQ(bson_cursor_long(&cursor), c.asLong);
		EXPECT_EQ(bson_cursor_bool(&cursor), c.asBool);
	}
}

// Asking for the wrong type is not an error: the throwing hook is installed and must stay silent.
// Callers get an empty string, a zero, or a null pointer.
TEST(BsonReader, WronglyTypedReadsGiveEmptyValues)
{
	ScopedErrorHook hook(ThrowingHook);
	WrappedDocument wrapped(Document({
		Element(BSON_INT, "n", Int32Value(0x41414141)),
		Element(BSON_STRING, "s", StringValue("x")),
	}));
	bson_cursor cursor = wrapped.Cursor();
	ASSERT_EQ(bson_cursor_next(&cursor), BSON_INT);
	EXPECT_STREQ(bson_cursor_string(&cursor), "");
	EXPECT_EQ(bson_cursor_binary_length(&cursor), 0);
	EXPECT_EQ(bson_cursor_binary_subtype(&cursor), 0);
	EXPECT_EQ(bson_cursor_binary_data(&cursor), nullptr);
	bson_cursor sub;
	// A failed enter still has to set up sub, since a caller may step it without looking at the
	// result; it then behaves like an empty document.
	EXPECT_EQ(bson_cursor_enter(&cursor, &sub), -1);
	EXPECT_EQ(bson_cursor_next(&sub), BSON_EOO);
	ASSERT_EQ(bson_cursor_next(&cursor), BSON_STRING);
	EXPECT_EQ(bson_cursor_int(&cursor), 0);
	EXPECT_EQ(bson_cursor_long(&cursor), 0);
}

// Reading relies on knowing the size of each type, even those the program has no use for. One
// wrong size would put the cursor in the middle of a value, and the next type or key would not
// match.
TEST(BsonReader, StepsOverEveryTypeUpToEighteen)
{
	Bytes emptyDocument = { 5, 0, 0, 0, 0 };
	Bytes objectId(12, 0x11);
	// The first 18 elements are in the order of their type numbers and have the keys "a" to "r",
	// so the loop below can work out each key. The 15 in the code with scope counts itself: 4
	// bytes of length, 6 of string and 5 of empty document.
	Bytes bytes = Document({
		Element(BSON_DOUBLE, "a", DoubleValue(1.5)),
		Element(BSON_STRING, "b", StringValue("x")),
		Element(BSON_OBJECT, "c", emptyDocument),
		Element(BSON_ARRAY, "d", emptyDocument),
		Element(BSON_BINDATA, "e", { 1, 0, 0, 0, 0, 0x42 }),
		Element(BSON_UNDEFINED, "f", {}),
		Element(BSON_OID, "g", objectId),
		Element(BSON_BOOL, "h", { 1 }),
		Element(BSON_DATE, "i", Int64Value(7)),
		Element(BSON_NULL, "j", {}),
		Element(BSON_REGEX, "k", { 'a', 'b', 0, 'i', 0 }),
		Element(BSON_DBREF, "l", Concatenate({ StringValue("x"), objectId })),
		Element(BSON_CODE, "m", StringValue("f()")),
		Element(BSON_SYMBOL, "n", StringValue("sym")),
		Element(BSON_CODEWSCOPE, "o", Concatenate({ Int32Value(15), StringValue("x"), emptyDocument })),
		Element(BSON_INT, "p", Int32Value(3)),
		Element(BSON_TIMESTAMP, "q", Int64Value(8)),
		Element(BSON_LONG, "r", Int64Value(9)),
		Element(BSON_INT, "z", Int32Value(42)),
	});
	ScopedErrorHook hook(ThrowingHook);
	WrappedDocument wrapped(bytes);
	bson_cursor cursor = wrapped.Cursor();
	// Types run from 1 to 18 without a gap, so type 1 has the key "a" and type 18 the key "r".
	for (int type = BSON_DOUBLE; type <= BSON_LONG; type++)
	{
		ASSERT_EQ(bson_cursor_next(&cursor), type);
		EXPECT_EQ(bson_cursor_key(&cursor), std::string(1, static_cast<char>('a' + type - 1)));
	}
	// Reached correctly only if the size of type 18 was right as well.
	ASSERT_EQ(bson_cursor_next(&cursor), BSON_INT);
	EXPECT_STREQ(bson_cursor_key(&cursor), "z");
	EXPECT_EQ(bson_cursor_int(&cursor), 42);
	EXPECT_EQ(bson_cursor_next(&cursor), BSON_EOO);
}

// The type byte is reported as a signed char: 0x7F is 127, but 0x80 is -128 and 0xFF is -1.
TEST(BsonReader, UnknownTypesAreReportedWithTheirSignedNumber)
{
	struct TypeCase
	{
		unsigned char type;
		const char *message;
	};
	const TypeCase cases[] = {
		{ 0x13, "unknown type: 19" },
		{ 0x7F, "unknown type: 127" },
		{ 0x80, "unknown type: -128" },
		{ 0xFF, "unknown type: -1" },
	};
	for (const TypeCase &c : cases)
	{
		SCOPED_TRACE(c.message);
		Bytes bytes = Document({ Element(BSON_INT, "a", Int32Value(1)), Element(c.type, "b", Int32Value(2)) });
		EXPECT_EQ(WalkError(bytes), c.message);
		// The nested element has no value at all, so the type must be rejected before anything
		// behind the key is looked at. The message is the same one level down.
		Bytes nested = Document({ Element(BSON_OBJECT, "o", Document({ Element(c.type, "b", {}) })) });
		EXPECT_EQ(WalkError(nested), c.message);
	}
}

// The hook is given nothing but the message, so it needs a place outside the test to leave it. A
// test has to clear this before it starts.
std::vector<std::string> reportedMessages;

// Unlike ThrowingHook this one returns, which hands control back to the reader in the middle of
// the failing step.
void RecordingHook(const char *message)
{
	reportedMessages.emplace_back(message);
}

// The size of an unknown type can't be known, so "c" behind it is unreachable and the level ends
// there.
TEST(BsonReader, ReturningHookEndsTheLevelInsteadOfTheProcess)
{
	Bytes bytes = Document({
		Element(BSON_INT, "a", Int32Value(1)),
		Element(0x13, "b", {}),
		Element(BSON_INT, "c", Int32Value(3)),
	});
	ScopedErrorHook hook(RecordingHook);
	reportedMessages.clear();
	WrappedDocument wrapped(bytes);
	bson_cursor cursor = wrapped.Cursor();
	// Has to start before the failing step, because the reader prints the message itself even
	// though a hook is set.
	testing::internal::CaptureStderr();
	EXPECT_EQ(bson_cursor_next(&cursor), BSON_INT);
	EXPECT_EQ(bson_cursor_next(&cursor), BSON_EOO);
	// The level stays ended, and the checks below show that this second step reports nothing new.
	EXPECT_EQ(bson_cursor_next(&cursor), BSON_EOO);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: unknown type: 19\n");
	EXPECT_EQ(reportedMessages, std::vector<std::string>{ "unknown type: 19" });
}

TEST(BsonReader, WithoutAHookErrorsArePrintedAndTheLevelEnds)
{
	ScopedErrorHook hook(nullptr);
	// The string claims 100 bytes and the document has none for it. The element fails before it is
	// counted, hence the 0 below.
	Bytes bytes = Document({ Element(BSON_STRING, "s", Int32Value(100)) });
	testing::internal::CaptureStderr();
	EXPECT_EQ(WalkDocument(bytes), 0);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: invalid element length\n");
}

// A document with a nested level, so that cuts fall inside every kind of element.
Bytes SampleDocument()
{
	return Document({
		Element(BSON_INT, "a", Int32Value(1)),
		Element(BSON_STRING, "text", StringValue("hello")),
		Element(BSON_OBJECT, "o", Document({ Element(BSON_LONG, "l", Int64Value(5)), Element(BSON_BOOL, "b", { 1 }) })),
		Element(BSON_BINDATA, "parts", { 3, 0, 0, 0, 0x80, 7, 8, 9 }),
		Element(BSON_REGEX, "r", { 'x', 0, 0 }),
	});
}

// Offsets at which the sample document's top-level elements end.
std::vector<size_t> ElementEnds(const Bytes &bytes)
{
	// Gives 11, 27, 50, 65 and 71 for the sample document of 72 bytes: the first element takes 7
	// bytes after the 4 of the header, and the last ends just before the closing zero.
	std::vector<size_t> ends;
	WrappedDocument wrapped(bytes);
	bson_cursor cursor = wrapped.Cursor();
	while (bson_cursor_next(&cursor))
	{
		// A cursor is a plain value, so stepping a copy leaves the real walk in place. The
		// position the copy reaches is the end of the element the original stands on.
		bson_cursor probe = cursor;
		bson_cursor_next(&probe);
		ends.push_back(static_cast<size_t>(probe.current - wrapped.doc.data));
	}
	return ends;
}

// Cuts the document at each possible length while the header still claims the full one, so the
// reader must go by the bytes it really has.
TEST(BsonReader, TruncatedDocumentsEndAtElementBoundariesAndFailInsideElements)
{
	Bytes whole = SampleDocument();
	std::vector<size_t> ends = ElementEnds(whole);
	ASSERT_EQ(ends.size(), 5u);
	// Checks the helper itself: if its offsets were wrong, cuts would be sorted into the wrong
	// group below.
	ASSERT_EQ(ends.back(), whole.size() - 1);
	for (size_t length = 0; length < whole.size(); length++)
	{
		SCOPED_TRACE(length);
		Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
		// Length 4 is the bare header, a boundary in front of the first element, which ElementEnds
		// doesn't list.
		bool atBoundary = length == 4 || std::find(ends.begin(), ends.end(), length) != ends.end();
		std::string error = WalkError(cut);
		if (length < 4)
		{
			// With fewer than four bytes there is no complete length field to read.
			EXPECT_EQ(error, "document too short");
		}
		else if (atBoundary)
		{
			EXPECT_EQ(error, "");
		}
		else
		{
			// The message depends on the place of the cut: inside a key the closing zero is never
			// found, inside a value the bytes are too few.
			EXPECT_TRUE(error == "invalid element length" || error == "element runs past the end of its document") << error;
		}
	}
}

// message is compared in full, so a case fails even if the reader notices the damage but reports
// it as another kind.
struct BrokenCase
{
	const char *name;
	Bytes bytes;
	const char *message;
};

// Puts a freely chosen length in front of the bytes, with no check that it fits: WithLength(100, {
// 'a', 0 }) claims 100 bytes and has two. Document lengths count their own four bytes, string and
// binary lengths don't.
Bytes WithLength(int32_t length, const Bytes &rest)
{
	return Concatenate({ Int32Value(length), rest });
}

// Documents whose lengths or terminators lie; each gives the error named.
const std::vector<BrokenCase> brokenCases = {
	{ "key without its zero byte", Concatenate({ Int32Value(8), { BSON_INT, 'a', 'b', 'c' } }),
		"element runs past the end of its document" },
	{ "int32 cut short", Concatenate({ Int32Value(10), { BSON_INT, 'a', 0, 1, 2 } }), "invalid element length" },
	{ "string longer than the document", Document({ Element(BSON_STRING, "s", WithLength(100, { 'a', 0 })) }),
		"invalid element length" },
	{ "string of length 0", Document({ Element(BSON_STRING, "s", WithLength(0, {})) }), "invalid element length" },
	{ "string of negative length", Document({ Element(BSON_STRING, "s", WithLength(-5, { 'a', 0 })) }),
		"invalid element length" },
	{ "string without its zero byte", Document({ Element(BSON_STRING, "s", WithLength(2, { 'a', 'b' })) }),
		"invalid element length" },
	{ "string of maximum length", Document({ Element(BSON_STRING, "s", WithLength(std::numeric_limits<int32_t>::max(), { 'a', 0 })) }),
		"invalid element length" },
	{ "embedded document too short", Document({ Element(BSON_OBJECT, "o", WithLength(4, { 0 })) }),
		"invalid element length" },
	{ "embedded document longer than its parent", Document({ Element(BSON_OBJECT, "o", WithLength(50, { 0 })) }),
		"invalid element length" },
	{ "array of negative length", Document({ Element(BSON_ARRAY, "a", WithLength(-1, { 0 })) }),
		"invalid element length" },
	{ "member crossing the end of its embedded document", Document({ Element(BSON_OBJECT, "o", WithLength(8, { BSON_INT, 'n', 0, 1, 2, 3, 4, 0 })) }),
		"invalid element length" },
	{ "key crossing the end of its embedded document", Document({ Element(BSON_OBJECT, "o", WithLength(7, { BSON_INT, 'n', 'm', 0, 0 })) }),
		"element runs past the end of its document" },
	{ "binary longer than the document", Document({ Element(BSON_BINDATA, "b", WithLength(1000, { 0x80, 1 })) }),
		"invalid element length" },
	{ "binary of negative length", Document({ Element(BSON_BINDATA, "b", WithLength(-1, { 0x80, 1 })) }),
		"invalid element length" },
	{ "binary of subtype 2 too short for its inner length", Document({ Element(BSON_BINDATA, "b", WithLength(3, { 2, 1, 1, 1 })) }),
		"invalid element length" },
	{ "regular expression without its options", Concatenate({ Int32Value(9), { BSON_REGEX, 'r', 0, 'x', 0 } }),
		"invalid element length" },
	{ "code with scope too short", Document({ Element(BSON_CODEWSCOPE, "c", WithLength(5, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 })) }),
		"invalid element length" },
	{ "database pointer without its object id", Document({ Element(BSON_DBREF, "d", StringValue("x")) }),
		"invalid element length" },
	{ "object id cut short", Concatenate({ Int32Value(10), { BSON_OID, 'i', 0, 1, 2, 3, 4, 5 } }),
		"invalid element length" },
};

// An embedded document is bounded by its own length, not by its parent's. In "member crossing the
// end of its embedded document" the length 8 leaves 4 bytes after itself: type, 'n', zero and one
// byte of the int32. The other three bytes exist in the parent, yet the read must fail.
TEST(BsonReader, LyingLengthsAreReported)
{
	for (const BrokenCase &c : brokenCases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(WalkError(c.bytes), c.message);
	}
}

TEST(BsonReader, EmbeddedDocumentWithoutTerminatorEndsAtItsLength)
{
	// The length 11 is 4 for itself and 7 for the int element, which leaves no room for a closing
	// zero.
	Bytes bytes = Document({
		Element(BSON_OBJECT, "o", WithLength(11, Element(BSON_INT, "n", Int32Value(6)))),
		Element(BSON_INT, "after", Int32Value(9)),
	});
	ScopedErrorHook hook(ThrowingHook);
	WrappedDocument wrapped(bytes);
	bson_cursor cursor = wrapped.Cursor();
	ASSERT_EQ(bson_cursor_next(&cursor), BSON_OBJECT);
	bson_cursor sub;
	ASSERT_EQ(bson_cursor_enter(&cursor, &sub), 0);
	ASSERT_EQ(bson_cursor_next(&sub), BSON_INT);
	EXPECT_EQ(bson_cursor_int(&sub), 6);
	EXPECT_EQ(bson_cursor_next(&sub), BSON_EOO);
	// The parent moves on by the stated length. Looking for the absent zero instead would swallow
	// the start of "after".
	ASSERT_EQ(bson_cursor_next(&cursor), BSON_INT);
	EXPECT_EQ(bson_cursor_int(&cursor), 9);
}

// Objects nested levels deep under the key "o", laid out by hand.
Bytes Nested(int levels)
{
	// Wraps from the inside out, so the result holds one object per level and one leaf, levels + 1
	// elements altogether.
	Bytes bytes = Document({ Element(BSON_INT, "leaf", Int32Value(levels)) });
	for (int i = 0; i < levels; i++)
	{
		bytes = Document({ Element(BSON_OBJECT, "o", bytes) });
	}
	return bytes;
}

// At the limit of 32 the walk counts 32 objects and the leaf, 33 elements. With one more level it
// again counts 33, but now they are all objects: the innermost is seen and can't be entered, so
// the leaf is never reached.
TEST(BsonReader, NestingDeeperThanThirtyTwoLevelsIsRefused)
{
	EXPECT_EQ(WalkError(Nested(BSON_MAX_NESTING)), "");
	EXPECT_EQ(WalkDocument(Nested(BSON_MAX_NESTING)), BSON_MAX_NESTING + 1);
	EXPECT_EQ(WalkError(Nested(BSON_MAX_NESTING + 1)), "documents nested too deeply");
	EXPECT_EQ(WalkError(Nested(200)), "documents nested too deeply");

	// Without a hook the error is printed and the walk returns its count instead of leaving by an
	// exception.
	ScopedErrorHook hook(nullptr);
	testing::internal::CaptureStderr();
	EXPECT_EQ(WalkDocument(Nested(BSON_MAX_NESTING + 1)), BSON_MAX_NESTING + 1);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: documents nested too deeply\n");
}

TEST(BsonReader, TooShortOrMissingDataIsReported)
{
	ScopedErrorHook hook(ThrowingHook);
	bson_document empty;
	bson_document_wrap(&empty, nullptr, 0);
	bson_cursor cursor;
	// The hook throws out of init, and the next line still steps the cursor. Init must therefore
	// have put it into an ended state before it reports the error.
	EXPECT_THROW(bson_cursor_init(&cursor, &empty), BsonError);
	EXPECT_EQ(bson_cursor_next(&cursor), BSON_EOO);
	EXPECT_EQ(bson_document_size(&empty), 0);
	// Freeing a document that wraps a null pointer has to work too.
	bson_document_free(&empty);
}

TEST(BsonReader, ScrambledDocumentsNeverReadOutsideTheirBytes)
{
	Bytes sample = SampleDocument();
	// A fixed seed gives the same damage on each run, so a failing round can be repeated.
	std::mt19937 random(12345);
	for (int round = 0; round < 3000; round++)
	{
		// Starts from the intact sample each time, so damage doesn't add up over the rounds.
		Bytes bytes = sample;
		// Between one and four bytes are overwritten. A new value may equal the old one or fall
		// inside plain data, so a round can also end without an error.
		int flips = 1 + static_cast<int>(random() % 4);
		for (int i = 0; i < flips; i++)
		{
			bytes[random() % bytes.size()] = static_cast<unsigned char>(random());
		}
		std::string error = WalkError(bytes);
		// Nesting too deep isn't in the list: a level takes at least 6 bytes for type, key end and
		// length, so the sample's 72 bytes can't hold 33 of them.
		EXPECT_TRUE(error.empty() || error == "invalid element length" || error == "element runs past the end of its document" ||
			error.rfind("unknown type: ", 0) == 0)
			<< error;
	}
}

TEST(BsonReader, ErrorHookBelongsToItsThread)
{
	ScopedErrorHook hook(ThrowingHook);
	// Starts with a value the test must not find later, so the null pointer below proves that the
	// other thread really stored its result.
	bson_error_hook seenOnOtherThread = ThrowingHook;
	std::thread other([&] {
		// Setting a hook returns the previous one, which is the way to see what this thread had
		// before: nothing, although the main thread has a hook.
		seenOnOtherThread = bson_set_error_hook(RecordingHook);
		bson_set_error_hook(nullptr);
	});
	// The lambda writes to a local variable by reference, so it may be read only after the join.
	other.join();
	EXPECT_EQ(seenOnOtherThread, nullptr);
	// Sets the same hook again just to get the previous one back, which shows that the other
	// thread's two calls did not touch it.
	EXPECT_EQ(bson_set_error_hook(ThrowingHook), ThrowingHook);
}
} // namespace

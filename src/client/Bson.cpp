// The BSON module: document building, UTF-8 checks of keys and texts, and bounded cursors over stored documents.
//
// Sections: [errors] [byte access] [building] [reading]
#include "client/Bson.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
// [errors] ------------------------------------------------------------------------------------------------------

thread_local bson_error_hook errorHook = nullptr;

// The hook may throw, so callers bring their records into a consistent state before they call
// this. With no hook set on the thread, nothing happens here.
void CallErrorHook(const char *message)
{
	if (errorHook)
	{
		errorHook(message);
	}
}

// Out of memory while building: nothing sensible can follow unless the hook throws.
[[noreturn]] void FatalError(const char *message)
{
	CallErrorHook(message);
	std::fprintf(stderr, "error: %s\n", message);
	std::exit(-5);
}

// A stored document that breaks the format. The hook normally throws; if it returns, the level simply ends, so
// a bad file never takes the process down.
void ReportCorruption(bson_cursor *cursor, const char *message)
{
	// Moved before the hook runs, because a throwing hook skips the rest; from here on the cursor
	// reads as BSON_EOO.
	cursor->current = cursor->end;
	cursor->first = 0;
	CallErrorHook(message);
	std::fprintf(stderr, "error: %s\n", message);
}

// [byte access] -------------------------------------------------------------------------------------------------

uint32_t ReadUint32(const char *bytes)
{
	// Unsigned bytes keep a value of 0x80 or more from being sign-extended into the higher bits.
	// Building the number by shifts works at any alignment and host byte order: 10 01 00 00 (hex)
	// gives 0x110, or 272.
	const auto *u = reinterpret_cast<const unsigned char *>(bytes);
	return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

int32_t ReadInt32(const char *bytes)
{
	return static_cast<int32_t>(ReadUint32(bytes));
}

int64_t ReadInt64(const char *bytes)
{
	// Both halves are joined as unsigned numbers, so a set top bit in the low half does not spill
	// into the high half.
	return static_cast<int64_t>(uint64_t(ReadUint32(bytes)) | uint64_t(ReadUint32(bytes + 4)) << 32);
}

double ReadDouble(const char *bytes)
{
	uint64_t bits = static_cast<uint64_t>(ReadInt64(bytes));
	double value;
	// Copying the bits avoids the undefined behaviour of reading an integer object through a
	// double pointer.
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}

void WriteInt32(char *bytes, int32_t value)
{
	auto u = static_cast<uint32_t>(value);
	for (int i = 0; i < 4; i++)
	{
		bytes[i] = static_cast<char>(u >> (8 * i));
	}
}

void WriteInt64(char *bytes, int64_t value)
{
	WriteInt32(bytes, static_cast<int32_t>(value));
	WriteInt32(bytes + 4, static_cast<int32_t>(static_cast<uint64_t>(value) >> 32));
}

// Truncation as the x86 conversion instructions do it: NaN and values out of range give the lowest integer.
template<class Integer>
Integer TruncateDouble(double value)
{
	// The minimum is a power of two and so exact as a double, which the 64-bit maximum is not. For
	// int32_t the limit is 2147483648.0: 2147483647.9 still truncates to 2147483647, while
	// 2147483648.0 gives the minimum.
	constexpr double limit = -static_cast<double>(std::numeric_limits<Integer>::min());
	// Written as a negated range test because NaN fails both comparisons and so lands in this
	// branch; casting it would be undefined.
	if (!(value > -limit && value < limit))
	{
		return std::numeric_limits<Integer>::min();
	}
	return static_cast<Integer>(value);
}

// [building] ----------------------------------------------------------------------------------------------------

constexpr int32_t initialCapacity = 128;
// Capacities, offsets and the format's length fields are all int32_t, so no buffer may grow past
// this.
constexpr int64_t maximumCapacity = std::numeric_limits<int32_t>::max();

int32_t UsedBytes(const bson_document *doc)
{
	return static_cast<int32_t>(doc->cursor - doc->data);
}

// Grows the buffer by half again the required size so that a run of additions reallocates rarely.
int EnsureRoom(bson_document *doc, int64_t bytesNeeded)
{
	// Summed in 64 bits so that a huge request cannot wrap round and pass the check. In a new
	// document with 4 bytes used, a request for 200 requires 204 and grows the buffer from 128 to
	// 306.
	int64_t required = UsedBytes(doc) + bytesNeeded;
	if (required <= doc->capacity)
	{
		return 0;
	}
	if (required >= maximumCapacity)
	{
		doc->errorFlags |= BSON_SIZE_OVERFLOW;
		return -1;
	}
	// Half again may exceed int32_t although the required size fits: 1500000000 would become
	// 2250000000, which is cut to the maximum.
	double grown = 1.5 * static_cast<double>(required);
	auto capacity = static_cast<int32_t>(grown > static_cast<double>(maximumCapacity) ? maximumCapacity : grown);
	// Taken before realloc, which may free the old block and leave the cursor pointing into it.
	int32_t used = UsedBytes(doc);
	// Kept in a local until it is known to be non-null, so that if the hook throws, the document
	// still owns its old block.
	auto *data = static_cast<char *>(std::realloc(doc->data, static_cast<size_t>(capacity)));
	if (!data)
	{
		FatalError("realloc() failed");
	}
	doc->data = data;
	doc->cursor = data + used;
	doc->capacity = capacity;
	return 0;
}

// Length of the UTF-8 sequence that a byte starts; 0 for bytes that cannot start one.
int SequenceLength(unsigned char lead)
{
	if (lead < 0x80)
	{
		return 1;
	}
	// 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong forms of
	// ASCII characters.
	if (lead < 0xC2)
	{
		return 0;
	}
	if (lead < 0xE0)
	{
		return 2;
	}
	if (lead < 0xF0)
	{
		return 3;
	}
	return lead <= 0xF4 ? 4 : 0;
}

// The caller has made sure that length bytes are present. The second byte is looked at in the
// switch only for leads of three- and four-byte sequences.
bool IsValidSequence(const unsigned char *sequence, int length)
{
	for (int i = 1; i < length; i++)
	{
		if (sequence[i] < 0x80 || sequence[i] > 0xBF)
		{
			return false;
		}
	}
	// Overlong three- and four-byte forms and values above U+10FFFF; encoded surrogates are let through.
	switch (sequence[0])
	{
	case 0xE0:
		return sequence[1] >= 0xA0;
	case 0xF0:
		return sequence[1] >= 0x90;
	case 0xF4:
		return sequence[1] <= 0x8F;
	default:
		return true;
	}
}

bool IsValidUtf8(const char *text, size_t length)
{
	const auto *bytes = reinterpret_cast<const unsigned char *>(text);
	size_t position = 0;
	while (position < length)
	{
		int sequenceLength = SequenceLength(bytes[position]);
		// Without the second test, a text cut off inside a character would be read past its end:
		// E2 82 (hex) has two bytes left where the lead asks for three.
		if (sequenceLength == 0 || static_cast<size_t>(sequenceLength) > length - position)
		{
			return false;
		}
		if (!IsValidSequence(bytes + position, sequenceLength))
		{
			return false;
		}
		position += static_cast<size_t>(sequenceLength);
	}
	return true;
}

// Records the key's odd but accepted forms and refuses keys that are not UTF-8.
int CheckKey(bson_document *doc, const char *key, size_t keyLength)
{
	// An empty key is accepted; its terminating zero is what gets compared here.
	if (key[0] == '$')
	{
		doc->errorFlags |= BSON_FIELD_INIT_DOLLAR;
	}
	if (std::memchr(key, '.', keyLength))
	{
		doc->errorFlags |= BSON_FIELD_HAS_DOT;
	}
	if (!IsValidUtf8(key, keyLength))
	{
		// This flag stays set and makes bson_document_finish fail, unlike the dollar and dot
		// flags, which are mere notes. It is set before the hook gets a chance to throw.
		doc->errorFlags |= BSON_NOT_UTF8;
		CallErrorHook("BSON error.");
		return -1;
	}
	return 0;
}

// Wrapped and freed documents count as finished and have a null cursor, so this has to run before
// anything measures or writes through the cursor.
int RefuseIfFinished(bson_document *doc)
{
	if (doc->finished)
	{
		doc->errorFlags |= BSON_ALREADY_FINISHED;
		return -1;
	}
	return 0;
}

// Writes the type byte and the key, leaving room for a value of valueSize bytes after them.
int StartElement(bson_document *doc, int type, const char *key, int64_t valueSize)
{
	if (RefuseIfFinished(doc) < 0)
	{
		return -1;
	}
	size_t keyLength = std::strlen(key);
	// The whole element is reserved at once, which lets callers append the value without further
	// checks. An int under the key "id" takes 1 + 2 + 1 + 4 = 8 bytes.
	if (EnsureRoom(doc, 1 + static_cast<int64_t>(keyLength) + 1 + valueSize) < 0)
	{
		return -1;
	}
	// Checked before the first byte is written, so a refused key leaves no partial element behind.
	if (CheckKey(doc, key, keyLength) < 0)
	{
		return -1;
	}
	*doc->cursor++ = static_cast<char>(type);
	std::memcpy(doc->cursor, key, keyLength + 1);
	doc->cursor += keyLength + 1;
	return 0;
}

void AppendBytes(bson_document *doc, const void *bytes, size_t length)
{
	// memcpy requires valid pointers even for zero bytes, and an empty binary may come with null
	// data.
	if (length)
	{
		std::memcpy(doc->cursor, bytes, length);
	}
	doc->cursor += length;
}

void AppendInt32(bson_document *doc, int32_t value)
{
	WriteInt32(doc->cursor, value);
	doc->cursor += 4;
}

int OpenLevel(bson_document *doc, int type, const char *key)
{
	// Tested before the element is started; otherwise a refused level would leave a type byte and
	// key without a value.
	if (doc->openCount >= BSON_MAX_NESTING)
	{
		doc->errorFlags |= BSON_SIZE_OVERFLOW;
		return -1;
	}
	if (StartElement(doc, type, key, 4) < 0)
	{
		return -1;
	}
	// An offset stays correct when a later addition moves the buffer, which a pointer would not.
	// It is taken before the placeholder is appended and so refers to the length field itself.
	doc->openOffsets[doc->openCount++] = UsedBytes(doc);
	AppendInt32(doc, 0);
	return 0;
}

int AppendTerminator(bson_document *doc)
{
	if (RefuseIfFinished(doc) < 0 || EnsureRoom(doc, 1) < 0)
	{
		return -1;
	}
	*doc->cursor++ = 0;
	return 0;
}

// [reading] -----------------------------------------------------------------------------------------------------

// Smallest valid values of the length fields: a document holds its length and a terminator; code with scope
// holds its length, a string of at least the zero byte and a document.
constexpr int32_t minimumDocumentLength = 5;
constexpr int32_t minimumCodeWithScopeLength = 4 + 5 + 5;
constexpr int64_t objectIdSize = 12;

// Size of a value that is an int32 length followed by that many bytes of text ending in a zero byte, or -1.
int64_t CountedStringSize(const char *value, int64_t available, int64_t trailing)
{
	if (available < 4)
	{
		return -1;
	}
	// Widened to 64 bits so that the sums below cannot overflow, whatever length the data claims.
	int64_t length = ReadInt32(value);
	// The bounds test must come before the look at the last byte. "hi" is stored with length 3, so
	// its size is 7, or 19 when a 12-byte object id trails it.
	if (length < 1 || 4 + length + trailing > available || value[4 + length - 1] != 0)
	{
		return -1;
	}
	return 4 + length + trailing;
}

// Size of a value that is an int32 length counting itself, or -1.
int64_t SelfCountedSize(const char *value, int64_t available, int32_t minimum)
{
	if (available < 4)
	{
		return -1;
	}
	int64_t length = ReadInt32(value);
	// Only the outer length is judged here. The members of an embedded document are checked one at
	// a time once a cursor enters it.
	return length < minimum || length > available ? -1 : length;
}

int64_t BinarySize(const char *value, int64_t available)
{
	if (available < 5)
	{
		return -1;
	}
	int64_t length = ReadInt32(value);
	if (length < 0 || 5 + length > available)
	{
		return -1;
	}
	// In this subtype the length includes the repeated int32; a smaller value would make
	// bson_cursor_binary_length negative.
	if (static_cast<unsigned char>(value[4]) == BSON_BIN_BINARY_OLD && length < 4)
	{
		return -1;
	}
	return 5 + length;
}

int64_t FixedSize(int64_t size, int64_t available)
{
	return size > available ? -1 : size;
}

int64_t TerminatedSize(const char *value, int64_t available)
{
	const void *zero = std::memchr(value, 0, static_cast<size_t>(available));
	return zero ? static_cast<const char *>(zero) - value + 1 : -1;
}

// A regex is two zero-terminated texts in a row: pattern "ab" with options "i" takes 3 + 2 = 5
// bytes.
int64_t RegexSize(const char *value, int64_t available)
{
	int64_t pattern = TerminatedSize(value, available);
	if (pattern < 0)
	{
		return -1;
	}
	int64_t options = TerminatedSize(value + pattern, available - pattern);
	return options < 0 ? -1 : pattern + options;
}

// The type bytes run without a gap from 0 to BSON_LONG. Zero passes too, but CheckElement has
// already taken it as the end of the level.
bool IsKnownType(unsigned char type)
{
	return type <= BSON_LONG;
}

// Size of the value of a known type within available bytes, or -1 when it does not fit or its length is invalid.
int64_t ValueSize(int type, const char *value, int64_t available)
{
	switch (type)
	{
	case BSON_DOUBLE:
	case BSON_DATE:
	case BSON_TIMESTAMP:
	case BSON_LONG:
		return FixedSize(8, available);
	case BSON_STRING:
	case BSON_CODE:
	case BSON_SYMBOL:
		return CountedStringSize(value, available, 0);
	case BSON_OBJECT:
	case BSON_ARRAY:
		return SelfCountedSize(value, available, minimumDocumentLength);
	case BSON_CODEWSCOPE:
		return SelfCountedSize(value, available, minimumCodeWithScopeLength);
	case BSON_BINDATA:
		return BinarySize(value, available);
	case BSON_OID:
		return FixedSize(objectIdSize, available);
	case BSON_BOOL:
		return FixedSize(1, available);
	case BSON_REGEX:
		return RegexSize(value, available);
	case BSON_DBREF:
		return CountedStringSize(value, available, objectIdSize);
	case BSON_INT:
		return FixedSize(4, available);
	case BSON_UNDEFINED:
	case BSON_NULL:
		// These types have no value bytes. Zero is a valid size, which is why callers test for a
		// negative result.
		return 0;
	default:
		return -1;
	}
}

bool AtEnd(const bson_cursor *cursor)
{
	// The bound is tested first so that the byte at end is not read. A level that lacks its
	// terminator therefore still stops at its bound.
	return cursor->current >= cursor->end || *cursor->current == 0;
}

// Null when no zero byte comes before end. CheckElement tests for that; Value relies on the test
// having passed.
const char *KeyEnd(const bson_cursor *cursor)
{
	const char *key = cursor->current + 1;
	return static_cast<const char *>(std::memchr(key, 0, static_cast<size_t>(cursor->end - key)));
}

const char *Value(const bson_cursor *cursor)
{
	return KeyEnd(cursor) + 1;
}

// Total size of the element at the cursor, type byte and key included. Only called on checked elements.
int64_t ElementSize(const bson_cursor *cursor)
{
	const char *value = Value(cursor);
	return (value - cursor->current) + ValueSize(*cursor->current, value, cursor->end - value);
}

// Checks that the element the cursor has just reached lies wholly inside the cursor's bounds.
void CheckElement(bson_cursor *cursor)
{
	if (AtEnd(cursor))
	{
		return;
	}
	// The known-type test needs the unsigned value, since a negative char would pass as small. The
	// message prints it signed, so byte 0xFF reads "unknown type: -1".
	auto type = static_cast<unsigned char>(*cursor->current);
	if (!IsKnownType(type))
	{
		char message[32];
		std::snprintf(message, sizeof(message), "unknown type: %d", static_cast<int>(static_cast<signed char>(type)));
		ReportCorruption(cursor, message);
		return;
	}
	if (!KeyEnd(cursor))
	{
		ReportCorruption(cursor, "element runs past the end of its document");
		return;
	}
	// Each check relies on the one before: the value can be found only behind a terminated key,
	// and sized only for a known type. Once all pass, the readers need no bounds tests of their
	// own.
	const char *value = Value(cursor);
	if (ValueSize(type, value, cursor->end - value) < 0)
	{
		ReportCorruption(cursor, "invalid element length");
	}
}

// The data follows the length and the subtype byte, 5 bytes in, or 9 where the length is repeated.
const char *Payload(const bson_cursor *cursor)
{
	const char *value = Value(cursor);
	return static_cast<unsigned char>(value[4]) == BSON_BIN_BINARY_OLD ? value + 9 : value + 5;
}
} // namespace

// Returning the old hook lets a caller install its own for a while and put the previous one back.
bson_error_hook bson_set_error_hook(bson_error_hook hook)
{
	bson_error_hook previous = errorHook;
	errorHook = hook;
	return previous;
}

// Overwrites the record without freeing a buffer it may hold, so a document in use must be freed
// first.
int bson_document_init(bson_document *doc)
{
	*doc = bson_document{};
	doc->data = static_cast<char *>(std::malloc(initialCapacity));
	if (!doc->data)
	{
		FatalError("malloc() failed");
	}
	doc->capacity = initialCapacity;
	// A zero length marks the document as unfinished for bson_document_size until
	// bson_document_finish fills it in.
	WriteInt32(doc->data, 0);
	doc->cursor = doc->data + 4;
	return 0;
}

int bson_add_int(bson_document *doc, const char *key, int32_t value)
{
	if (StartElement(doc, BSON_INT, key, 4) < 0)
	{
		return -1;
	}
	AppendInt32(doc, value);
	return 0;
}

int bson_add_long(bson_document *doc, const char *key, int64_t value)
{
	if (StartElement(doc, BSON_LONG, key, 8) < 0)
	{
		return -1;
	}
	WriteInt64(doc->cursor, value);
	doc->cursor += 8;
	return 0;
}

int bson_add_bool(bson_document *doc, const char *key, int value)
{
	if (StartElement(doc, BSON_BOOL, key, 1) < 0)
	{
		return -1;
	}
	*doc->cursor++ = value ? 1 : 0;
	return 0;
}

int bson_add_string(bson_document *doc, const char *key, const char *text)
{
	// Comes before the text check so that bad text offered to a finished document does not mark it
	// as BSON_NOT_UTF8.
	if (RefuseIfFinished(doc) < 0)
	{
		return -1;
	}
	size_t length = std::strlen(text);
	if (!IsValidUtf8(text, length))
	{
		doc->errorFlags |= BSON_NOT_UTF8;
		return -1;
	}
	int64_t stored = static_cast<int64_t>(length) + 1;
	if (StartElement(doc, BSON_STRING, key, 4 + stored) < 0)
	{
		return -1;
	}
	// The stored length counts the zero byte. The cast loses nothing, as StartElement has refused
	// sizes that do not fit.
	AppendInt32(doc, static_cast<int32_t>(stored));
	AppendBytes(doc, text, length + 1);
	return 0;
}

int bson_add_binary(bson_document *doc, const char *key, int subtype, const void *data, int32_t length)
{
	if (length < 0)
	{
		doc->errorFlags |= BSON_SIZE_OVERFLOW;
		return -1;
	}
	// For the old subtype, 10 bytes of data are stored as length 14, the subtype, length 10 and
	// then the data, 19 bytes in all.
	bool repeatsLength = subtype == BSON_BIN_BINARY_OLD;
	int64_t prefix = repeatsLength ? 4 : 0;
	if (StartElement(doc, BSON_BINDATA, key, 5 + prefix + length) < 0)
	{
		return -1;
	}
	AppendInt32(doc, static_cast<int32_t>(prefix + length));
	*doc->cursor++ = static_cast<char>(subtype);
	if (repeatsLength)
	{
		AppendInt32(doc, length);
	}
	AppendBytes(doc, data, static_cast<size_t>(length));
	return 0;
}

int bson_open_object(bson_document *doc, const char *key)
{
	return OpenLevel(doc, BSON_OBJECT, key);
}

// An array differs from an object only in its type byte; the caller supplies the members' keys
// here as well.
int bson_open_array(bson_document *doc, const char *key)
{
	return OpenLevel(doc, BSON_ARRAY, key);
}

int bson_close_object(bson_document *doc)
{
	if (doc->openCount == 0 || AppendTerminator(doc) < 0)
	{
		return -1;
	}
	// The level is popped only after its terminator is in place, so a failed close leaves it open.
	int32_t offset = doc->openOffsets[--doc->openCount];
	// The length counts its own four bytes and the terminator, so an empty object gets 5.
	WriteInt32(doc->data + offset, UsedBytes(doc) - offset);
	return 0;
}

// Closes the innermost level whichever kind it is; the two close functions are interchangeable.
int bson_close_array(bson_document *doc)
{
	return bson_close_object(doc);
}

// Open levels would leave zero length placeholders behind, so a document with any is refused.
int bson_document_finish(bson_document *doc)
{
	if (doc->errorFlags & BSON_NOT_UTF8)
	{
		return -1;
	}
	// Finishing twice succeeds without adding a second terminator.
	if (doc->finished)
	{
		return 0;
	}
	if (doc->openCount > 0 || AppendTerminator(doc) < 0)
	{
		return -1;
	}
	WriteInt32(doc->data, UsedBytes(doc));
	doc->finished = 1;
	return 0;
}

const char *bson_document_data(const bson_document *doc)
{
	return doc ? doc->data : nullptr;
}

int32_t bson_document_size(const bson_document *doc)
{
	if (!doc || !doc->data || doc->capacity < 4)
	{
		return 0;
	}
	// For a wrapped document this is the length its data claims, which may differ from the length
	// given to bson_document_wrap.
	return ReadInt32(doc->data);
}

void bson_document_free(bson_document *doc)
{
	std::free(doc->data);
	doc->data = nullptr;
	doc->cursor = nullptr;
	doc->capacity = 0;
	doc->openCount = 0;
	doc->errorFlags = 0;
	// Later additions are refused instead of writing through the null cursor. A second free does
	// nothing, since free accepts null.
	doc->finished = 1;
}

void bson_document_wrap(bson_document *doc, char *data, int32_t length)
{
	*doc = bson_document{};
	doc->data = data;
	// Null data or a length below 1 gives an empty document, which bson_cursor_init reports as too
	// short.
	doc->capacity = data && length > 0 ? length : 0;
	doc->finished = 1;
}

void bson_cursor_init(bson_cursor *cursor, const bson_document *doc)
{
	// The bound is the buffer size, not the stored length, so a false length in the data cannot
	// widen it. In a finished document the terminator stops the walk before any spare capacity.
	cursor->end = doc->data + doc->capacity;
	cursor->first = 1;
	cursor->depth = 0;
	if (doc->capacity < 4)
	{
		ReportCorruption(cursor, "document too short");
		return;
	}
	cursor->current = doc->data + 4;
	// The first element is checked at once, so its type and key can be read even before the first
	// bson_cursor_next.
	CheckElement(cursor);
}

int bson_cursor_next(bson_cursor *cursor)
{
	if (cursor->first)
	{
		cursor->first = 0;
		return bson_cursor_type(cursor);
	}
	if (AtEnd(cursor))
	{
		return BSON_EOO;
	}
	// The current element passed CheckElement when it was reached, so its size is valid here. An
	// embedded document is stepped over whole, whether or not it was entered.
	cursor->current += ElementSize(cursor);
	CheckElement(cursor);
	return bson_cursor_type(cursor);
}

int bson_cursor_type(const bson_cursor *cursor)
{
	return AtEnd(cursor) ? BSON_EOO : *cursor->current;
}

const char *bson_cursor_key(const bson_cursor *cursor)
{
	return AtEnd(cursor) ? "" : cursor->current + 1;
}

int32_t bson_cursor_int(const bson_cursor *cursor)
{
	switch (bson_cursor_type(cursor))
	{
	case BSON_DOUBLE:
		return TruncateDouble<int32_t>(ReadDouble(Value(cursor)));
	case BSON_INT:
		return ReadInt32(Value(cursor));
	case BSON_LONG:
		// Keeps the low 32 bits, so 4294967297 reads as 1, whereas a double of that value gives
		// the lowest integer.
		return static_cast<int32_t>(ReadInt64(Value(cursor)));
	default:
		return 0;
	}
}

int64_t bson_cursor_long(const bson_cursor *cursor)
{
	switch (bson_cursor_type(cursor))
	{
	case BSON_DOUBLE:
		return TruncateDouble<int64_t>(ReadDouble(Value(cursor)));
	case BSON_INT:
		return ReadInt32(Value(cursor));
	case BSON_LONG:
		return ReadInt64(Value(cursor));
	default:
		return 0;
	}
}

bool bson_cursor_bool(const bson_cursor *cursor)
{
	switch (bson_cursor_type(cursor))
	{
	case BSON_EOO:
	case BSON_NULL:
		return false;
	case BSON_DOUBLE:
		return ReadDouble(Value(cursor)) != 0.0;
	case BSON_BOOL:
		return *Value(cursor) != 0;
	case BSON_INT:
		return ReadInt32(Value(cursor)) != 0;
	case BSON_LONG:
		return ReadInt64(Value(cursor)) != 0;
	default:
		// Types without a rule of their own count as true, even an empty string.
		return true;
	}
}

const char *bson_cursor_string(const bson_cursor *cursor)
{
	switch (bson_cursor_type(cursor))
	{
	case BSON_STRING:
	case BSON_CODE:
	case BSON_SYMBOL:
		// Points into the document's buffer and is valid as long as that is. Only the last byte
		// was checked to be zero, so a text with zero bytes inside appears cut short.
		return Value(cursor) + 4;
	default:
		return "";
	}
}

int32_t bson_cursor_binary_length(const bson_cursor *cursor)
{
	if (bson_cursor_type(cursor) != BSON_BINDATA)
	{
		return 0;
	}
	int32_t length = ReadInt32(Value(cursor));
	// Takes off the repeated length field: a stored 14 means 10 bytes of data.
	return static_cast<unsigned char>(Value(cursor)[4]) == BSON_BIN_BINARY_OLD ? length - 4 : length;
}

int bson_cursor_binary_subtype(const bson_cursor *cursor)
{
	if (bson_cursor_type(cursor) != BSON_BINDATA)
	{
		return 0;
	}
	return static_cast<unsigned char>(Value(cursor)[4]);
}

const char *bson_cursor_binary_data(const bson_cursor *cursor)
{
	return bson_cursor_type(cursor) == BSON_BINDATA ? Payload(cursor) : nullptr;
}

int bson_cursor_enter(const bson_cursor *cursor, bson_cursor *sub)
{
	sub->first = 1;
	sub->depth = cursor->depth + 1;
	// Puts sub at its end first, so that every failure below leaves it there. For the same reason
	// sub must not be the cursor being entered.
	sub->current = sub->end = cursor->end;
	int type = bson_cursor_type(cursor);
	if (type != BSON_OBJECT && type != BSON_ARRAY)
	{
		return -1;
	}
	// The top level has depth 0, so 32 nested levels can be entered and the 33rd is refused. The
	// error ends sub, while the outer cursor can go on.
	if (sub->depth > BSON_MAX_NESTING)
	{
		ReportCorruption(sub, "documents nested too deeply");
		return -1;
	}
	const char *value = Value(cursor);
	sub->current = value + 4;
	// The length was checked against the outer bound when the cursor reached this element, so an
	// inner level cannot extend past the one around it.
	sub->end = value + ReadInt32(value);
	// A broken first member is reported here but the result is still 0; sub then simply has no
	// members to give.
	CheckElement(sub);
	return 0;
}

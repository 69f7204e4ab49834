// The BSON module: builds little-endian BSON documents in a growing buffer and walks existing ones with cursors.
#pragma once

#include <cstdint>

// Error flags of a document under construction.
constexpr int32_t BSON_SIZE_OVERFLOW = 1;
constexpr int32_t BSON_NOT_UTF8 = 2;
constexpr int32_t BSON_FIELD_HAS_DOT = 4;
constexpr int32_t BSON_FIELD_INIT_DOLLAR = 8;
constexpr int32_t BSON_ALREADY_FINISHED = 16;

// Element type bytes.
constexpr int BSON_EOO = 0;
constexpr int BSON_DOUBLE = 1;
constexpr int BSON_STRING = 2;
constexpr int BSON_OBJECT = 3;
constexpr int BSON_ARRAY = 4;
constexpr int BSON_BINDATA = 5;
constexpr int BSON_UNDEFINED = 6;
constexpr int BSON_OID = 7;
constexpr int BSON_BOOL = 8;
constexpr int BSON_DATE = 9;
constexpr int BSON_NULL = 10;
constexpr int BSON_REGEX = 11;
constexpr int BSON_DBREF = 12;
constexpr int BSON_CODE = 13;
constexpr int BSON_SYMBOL = 14;
constexpr int BSON_CODEWSCOPE = 15;
constexpr int BSON_INT = 16;
constexpr int BSON_TIMESTAMP = 17;
constexpr int BSON_LONG = 18;

// Binary subtype whose payload repeats its length in a second int32.
constexpr int BSON_BIN_BINARY_OLD = 2;

// Embedded documents and arrays that may be open at once while building, and nested below the top level while
// reading.
constexpr int32_t BSON_MAX_NESTING = 32;

struct bson_document
{
	// Owned; allocated with malloc and released with free.
	char *data;
	// Next write position.
	char *cursor;
	// Buffer size; for a wrapped document, the length of the wrapped data.
	int32_t capacity;
	// Non-zero once finished; wrapped documents count as finished.
	int32_t finished;
	// Offsets from data of the length fields of the open embedded documents and arrays, innermost last.
	int32_t openOffsets[BSON_MAX_NESTING];
	int32_t openCount;
	// BSON_SIZE_OVERFLOW and the other error flags above.
	int32_t errorFlags;
};

// A position inside one level of a document. Every cursor is bounded: an element that would reach past end is
// reported as an error and ends the level, so a cursor never reads outside the data it was made for.
struct bson_cursor
{
	// The current element's type byte or the level's terminating zero byte; set to end after an error.
	const char *current;
	// Non-zero before the first step, which stays on the first element.
	int32_t first;
	// End of the wrapped data for a top-level cursor, end of the embedded document for an entered one.
	const char *end;
	// 0 for a top-level cursor, one more for each level entered.
	int32_t depth;
};

// Called with a message for every error the module reports. It may throw, which the module's functions let pass
// after leaving their records in a state that bson_document_free can release.
using bson_error_hook = void (*)(const char *message);

// The hook belongs to the calling thread, so a save read on a task thread and one written on the main thread
// each report through their own. Returns the thread's previous hook.
bson_error_hook bson_set_error_hook(bson_error_hook hook);

// Building. Every operation returns 0 on success and -1 on failure.
int bson_document_init(bson_document *doc);
int bson_add_int(bson_document *doc, const char *key, int32_t value);
int bson_add_long(bson_document *doc, const char *key, int64_t value);
int bson_add_bool(bson_document *doc, const char *key, int value);
int bson_add_string(bson_document *doc, const char *key, const char *text);
int bson_add_binary(bson_document *doc, const char *key, int subtype, const void *data, int32_t length);
int bson_open_object(bson_document *doc, const char *key);
int bson_open_array(bson_document *doc, const char *key);
int bson_close_object(bson_document *doc);
int bson_close_array(bson_document *doc);
int bson_document_finish(bson_document *doc);
const char *bson_document_data(const bson_document *doc);
// The length stored in the first four bytes; 0 for a missing buffer and for a document not yet finished.
int32_t bson_document_size(const bson_document *doc);
void bson_document_free(bson_document *doc);

// Reading. Broken data is reported through the error hook ("unknown type: <n>", "invalid element length",
// "element runs past the end of its document", "documents nested too deeply", "document too short") and ends
// the level being read; the module itself never recurses, and reading allocates nothing.
// data must come from malloc: the document owns it from now on and bson_document_free releases it.
void bson_document_wrap(bson_document *doc, char *data, int32_t length);
void bson_cursor_init(bson_cursor *cursor, const bson_document *doc);
// The type of the next element, or 0 at the end of the level or after an error.
int bson_cursor_next(bson_cursor *cursor);
int bson_cursor_type(const bson_cursor *cursor);
const char *bson_cursor_key(const bson_cursor *cursor);
int32_t bson_cursor_int(const bson_cursor *cursor);
int64_t bson_cursor_long(const bson_cursor *cursor);
bool bson_cursor_bool(const bson_cursor *cursor);
// The text of a string, code or symbol element; "" for elements of other types.
const char *bson_cursor_string(const bson_cursor *cursor);
// The binary readers give 0 (and no data) for elements that are not binary.
int32_t bson_cursor_binary_length(const bson_cursor *cursor);
int bson_cursor_binary_subtype(const bson_cursor *cursor);
const char *bson_cursor_binary_data(const bson_cursor *cursor);
// A cursor over the members of the current embedded document or array. Fails (-1), leaving sub at its end, when
// the current element is neither or when it lies deeper than BSON_MAX_NESTING levels.
int bson_cursor_enter(const bson_cursor *cursor, bson_cursor *sub);

// The bodies of the fuzz targets, shared by the libFuzzer entry points and by the test that replays the seed
// corpus and every crash input kept in fuzz/regressions/.
#pragma once

#include <bzlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/Bson.h"
#include "client/GameSave.h"

namespace FuzzTargets
{
// An input whose body (everything after the 12-byte header) starts like a bzip2 stream is read as it is, which
// reaches the header checks and bzip2. Any other body is compressed first, with the header's length set to match,
// so that mutations reach the BSON document and the legacy sections past bzip2's checksums; as it is, such an
// input would only ever fail at bzip2's magic. One read per input keeps the target fast: each read allocates the
// full particle array.
constexpr size_t headerSize = 12;

// Whatever loads is written again with the program's writer, and what the writer produces must load.
inline void ReadSave(const char *data, size_t size)
{
	std::vector<char> written;
	try
	{
		GameSave save(data, static_cast<int>(size));
		written = save.Serialise();
	}
	catch (const ParseException &)
	{
		return;
	}
	if (written.empty())
	{
		return;
	}
	try
	{
		GameSave reread(written.data(), static_cast<int>(written.size()));
	}
	catch (const ParseException &)
	{
		std::abort();
	}
}

inline std::vector<char> CompressedBody(const uint8_t *data, size_t size)
{
	const char *body = reinterpret_cast<const char *>(data) + headerSize;
	unsigned int bodyLength = static_cast<unsigned int>(size - headerSize);
	std::vector<char> file(data, data + headerSize);
	unsigned int compressedLength = bodyLength + bodyLength / 100 + 600;
	file.resize(headerSize + compressedLength);
	char nothing = 0;
	// Block size 1: the fastest, and inputs stay far below 100 k.
	int result = BZ2_bzBuffToBuffCompress(file.data() + headerSize, &compressedLength,
		const_cast<char *>(bodyLength ? body : &nothing), bodyLength, 1, 0, 0);
	if (result != BZ_OK)
	{
		std::abort();
	}
	file.resize(headerSize + compressedLength);
	for (int i = 0; i < 4; i++)
	{
		file[8 + i] = static_cast<char>(bodyLength >> (8 * i));
	}
	return file;
}

inline void GameSaveInput(const uint8_t *data, size_t size)
{
	constexpr size_t largestInput = 1 << 24;
	if (size > largestInput)
	{
		return;
	}
	constexpr size_t minimumSaveSize = 16;
	if (size < minimumSaveSize || !std::memcmp(data + headerSize, "BZh", 3))
	{
		ReadSave(reinterpret_cast<const char *>(data), size);
		return;
	}
	std::vector<char> file = CompressedBody(data, size);
	ReadSave(file.data(), file.size());
}

struct BsonFailure
{
};

inline void ThrowBsonFailure(const char *)
{
	throw BsonFailure();
}

// Reads every element of a level with every reader and copies it into the document being built.
inline void CopyLevel(bson_cursor &cursor, bson_document &copy)
{
	while (int type = bson_cursor_next(&cursor))
	{
		const char *key = bson_cursor_key(&cursor);
		// Unsigned sums: the values are arbitrary and only need to be read.
		volatile uint64_t sink = uint64_t(bson_cursor_long(&cursor)) + uint64_t(bson_cursor_int(&cursor)) + bson_cursor_bool(&cursor);
		sink = sink + std::strlen(bson_cursor_string(&cursor));
		const char *binary = bson_cursor_binary_data(&cursor);
		int32_t binaryLength = bson_cursor_binary_length(&cursor);
		for (int32_t i = 0; i < binaryLength; i++)
		{
			sink = sink + static_cast<unsigned char>(binary[i]);
		}
		bson_cursor members;
		switch (type)
		{
		case BSON_OBJECT:
		case BSON_ARRAY:
			if (bson_cursor_enter(&cursor, &members) == 0)
			{
				type == BSON_OBJECT ? bson_open_object(&copy, key) : bson_open_array(&copy, key);
				CopyLevel(members, copy);
				bson_close_object(&copy);
			}
			break;
		case BSON_INT:
			bson_add_int(&copy, key, bson_cursor_int(&cursor));
			break;
		case BSON_LONG:
			bson_add_long(&copy, key, bson_cursor_long(&cursor));
			break;
		case BSON_BOOL:
			bson_add_bool(&copy, key, bson_cursor_bool(&cursor));
			break;
		case BSON_STRING:
			bson_add_string(&copy, key, bson_cursor_string(&cursor));
			break;
		case BSON_BINDATA:
			bson_add_binary(&copy, key, bson_cursor_binary_subtype(&cursor), binary, binaryLength);
			break;
		default:
			break;
		}
	}
}

class OwnedDocument
{
public:
	OwnedDocument(const char *data, size_t size)
	{
		char *copy = static_cast<char *>(std::malloc(size ? size : 1));
		if (size)
		{
			std::memcpy(copy, data, size);
		}
		bson_document_wrap(&document, copy, static_cast<int32_t>(size));
	}
	OwnedDocument()
	{
		bson_document_init(&document);
	}
	~OwnedDocument()
	{
		bson_document_free(&document);
	}
	OwnedDocument(const OwnedDocument &) = delete;
	OwnedDocument &operator=(const OwnedDocument &) = delete;

	bson_document document;
};

// Walks a document of any bytes; whatever part of it reads cleanly is copied into a new document, and a copy
// that the module finishes must read back without a single error.
inline void BsonInput(const uint8_t *data, size_t size)
{
	constexpr size_t largestInput = 1 << 24;
	if (size > largestInput)
	{
		return;
	}
	bson_error_hook previous = bson_set_error_hook(&ThrowBsonFailure);
	OwnedDocument copy;
	try
	{
		OwnedDocument input(reinterpret_cast<const char *>(data), size);
		bson_cursor cursor;
		bson_cursor_init(&cursor, &input.document);
		CopyLevel(cursor, copy.document);
	}
	catch (const BsonFailure &)
	{
	}
	while (copy.document.openCount > 0)
	{
		bson_close_object(&copy.document);
	}
	if (bson_document_finish(&copy.document) == 0)
	{
		try
		{
			OwnedDocument reread(bson_document_data(&copy.document), static_cast<size_t>(bson_document_size(&copy.document)));
			OwnedDocument sink;
			bson_cursor cursor;
			bson_cursor_init(&cursor, &reread.document);
			CopyLevel(cursor, sink.document);
		}
		catch (const BsonFailure &)
		{
			std::abort();
		}
	}
	bson_set_error_hook(previous);
}
}

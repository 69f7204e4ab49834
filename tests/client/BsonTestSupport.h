// Helpers of the BSON tests: a hand layout of document bytes, owned wrapped documents, a throwing error hook and
// a walker that reads every element at every level.
#pragma once

#include "client/Bson.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

struct BsonError : std::runtime_error
{
	using std::runtime_error::runtime_error;
};

inline void ThrowingHook(const char *message)
{
	throw BsonError(message);
}

inline void AppendInt32(Bytes &bytes, int32_t value)
{
	for (int i = 0; i < 4; i++)
	{
		bytes.push_back(static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i)));
	}
}

inline void AppendText(Bytes &bytes, const std::string &text)
{
	bytes.insert(bytes.end(), text.begin(), text.end());
	bytes.push_back(0);
}

// An element laid out by hand: type byte, key and its zero byte, then the value bytes as given.
inline Bytes Element(int type, const std::string &key, const Bytes &value)
{
	Bytes bytes{ static_cast<unsigned char>(type) };
	AppendText(bytes, key);
	bytes.insert(bytes.end(), value.begin(), value.end());
	return bytes;
}

// A document: its length, the elements and the terminating zero byte.
inline Bytes Document(std::initializer_list<Bytes> elements)
{
	Bytes body;
	for (const Bytes &element : elements)
	{
		body.insert(body.end(), element.begin(), element.end());
	}
	Bytes bytes;
	AppendInt32(bytes, static_cast<int32_t>(body.size() + 5));
	bytes.insert(bytes.end(), body.begin(), body.end());
	bytes.push_back(0);
	return bytes;
}

inline Bytes Int32Value(int32_t value)
{
	Bytes bytes;
	AppendInt32(bytes, value);
	return bytes;
}

inline Bytes StringValue(const std::string &text)
{
	Bytes bytes;
	AppendInt32(bytes, static_cast<int32_t>(text.size() + 1));
	AppendText(bytes, text);
	return bytes;
}

inline Bytes Concatenate(std::initializer_list<Bytes> parts)
{
	Bytes bytes;
	for (const Bytes &part : parts)
	{
		bytes.insert(bytes.end(), part.begin(), part.end());
	}
	return bytes;
}

inline Bytes DocumentBytes(const bson_document &doc)
{
	const auto *data = reinterpret_cast<const unsigned char *>(bson_document_data(&doc));
	return Bytes(data, data + bson_document_size(&doc));
}

// A document wrapped around a malloc'd copy of exactly the given bytes, so that any read past them is caught by
// the address sanitizer.
class WrappedDocument
{
public:
	explicit WrappedDocument(const Bytes &bytes)
	{
		char *data = static_cast<char *>(std::malloc(bytes.empty() ? 1 : bytes.size()));
		if (!bytes.empty())
		{
			std::memcpy(data, bytes.data(), bytes.size());
		}
		bson_document_wrap(&doc, data, static_cast<int32_t>(bytes.size()));
	}
	~WrappedDocument()
	{
		bson_document_free(&doc);
	}
	WrappedDocument(const WrappedDocument &) = delete;
	WrappedDocument &operator=(const WrappedDocument &) = delete;

	bson_cursor Cursor() const
	{
		bson_cursor cursor;
		bson_cursor_init(&cursor, &doc);
		return cursor;
	}

	bson_document doc;
};

// Installs a hook for the test's duration and puts the previous one back.
class ScopedErrorHook
{
public:
	explicit ScopedErrorHook(bson_error_hook hook) : previous(bson_set_error_hook(hook))
	{
	}
	~ScopedErrorHook()
	{
		bson_set_error_hook(previous);
	}
	ScopedErrorHook(const ScopedErrorHook &) = delete;
	ScopedErrorHook &operator=(const ScopedErrorHook &) = delete;

private:
	bson_error_hook previous;
};

// Reads every element of a level and of every level below it with every reader, as a fuzz target would, and
// returns the number of elements seen.
inline int WalkLevel(bson_cursor &cursor)
{
	int seen = 0;
	while (int type = bson_cursor_next(&cursor))
	{
		seen++;
		volatile size_t sink = std::strlen(bson_cursor_key(&cursor)) + std::strlen(bson_cursor_string(&cursor));
		sink = sink + static_cast<size_t>(bson_cursor_int(&cursor) + bson_cursor_long(&cursor) + bson_cursor_bool(&cursor));
		const char *binary = bson_cursor_binary_data(&cursor);
		for (int32_t i = 0; i < bson_cursor_binary_length(&cursor); i++)
		{
			sink = sink + static_cast<size_t>(binary[i]);
		}
		sink = sink + static_cast<size_t>(bson_cursor_binary_subtype(&cursor));
		bson_cursor sub;
		if ((type == BSON_OBJECT || type == BSON_ARRAY) && bson_cursor_enter(&cursor, &sub) == 0)
		{
			seen += WalkLevel(sub);
		}
	}
	return seen;
}

inline int WalkDocument(const Bytes &bytes)
{
	WrappedDocument wrapped(bytes);
	bson_cursor cursor = wrapped.Cursor();
	return WalkLevel(cursor);
}

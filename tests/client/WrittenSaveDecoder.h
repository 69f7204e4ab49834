// An independent decoder of written saves for tests: header fields, bzip2 and the BSON document as a tree.
#pragma once

#include "client/Bson.h"
#include "client/GameSave.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using SaveBytes = std::vector<unsigned char>;

// One BSON element with whichever value its type carries; embedded documents and arrays keep their members.
struct BsonNode
{
	int type = 0;
	std::string key;
	int64_t integer = 0;
	bool boolean = false;
	std::string text;
	int subtype = 0;
	SaveBytes binary;
	std::vector<BsonNode> members;

	std::vector<std::string> Keys() const
	{
		std::vector<std::string> keys;
		for (const BsonNode &member : members)
		{
			keys.push_back(member.key);
		}
		return keys;
	}

	// The first member with the key, or null.
	const BsonNode *Find(const std::string &wanted) const
	{
		for (const BsonNode &member : members)
		{
			if (member.key == wanted)
			{
				return &member;
			}
		}
		return nullptr;
	}
};

inline void ReadLevel(bson_cursor &cursor, std::vector<BsonNode> &into)
{
	while (int type = bson_cursor_next(&cursor))
	{
		BsonNode node;
		node.type = type;
		node.key = bson_cursor_key(&cursor);
		node.integer = type == BSON_LONG ? bson_cursor_long(&cursor) : bson_cursor_int(&cursor);
		node.boolean = bson_cursor_bool(&cursor);
		node.text = bson_cursor_string(&cursor);
		if (type == BSON_BINDATA)
		{
			node.subtype = bson_cursor_binary_subtype(&cursor);
			const auto *data = reinterpret_cast<const unsigned char *>(bson_cursor_binary_data(&cursor));
			node.binary.assign(data, data + bson_cursor_binary_length(&cursor));
		}
		bson_cursor sub;
		if ((type == BSON_OBJECT || type == BSON_ARRAY) && bson_cursor_enter(&cursor, &sub) == 0)
		{
			ReadLevel(sub, node.members);
		}
		into.push_back(std::move(node));
	}
}

// The member with the key; a missing member fails the test and gives an empty node.
inline const BsonNode &Member(const BsonNode &node, const std::string &key)
{
	if (const BsonNode *found = node.Find(key))
	{
		return *found;
	}
	ADD_FAILURE() << "no member " << key;
	static const BsonNode missing;
	return missing;
}

struct DecodedSave
{
	SaveBytes header;
	uint32_t announcedLength = 0;
	uint32_t documentLength = 0;
	BsonNode document;
};

// Checks the container's framing and returns its parts; a failed check fails the test.
inline DecodedSave DecodeWrittenSave(const std::vector<char> &container)
{
	DecodedSave decoded;
	if (container.size() < 12)
	{
		ADD_FAILURE() << "container of " << container.size() << " bytes";
		return decoded;
	}
	decoded.header.assign(container.begin(), container.begin() + 12);
	for (int i = 0; i < 4; i++)
	{
		decoded.announcedLength |= uint32_t(decoded.header[8 + i]) << (8 * i);
	}
	unsigned int length = decoded.announcedLength;
	char *document = static_cast<char *>(std::malloc(length ? length : 1));
	int result = BZ2_bzBuffToBuffDecompress(document, &length, const_cast<char *>(container.data() + 12),
		static_cast<unsigned int>(container.size() - 12), 0, 0);
	EXPECT_EQ(result, BZ_OK);
	decoded.documentLength = length;
	bson_document wrapped;
	bson_document_wrap(&wrapped, document, static_cast<int32_t>(length));
	bson_cursor cursor;
	bson_cursor_init(&cursor, &wrapped);
	ReadLevel(cursor, decoded.document.members);
	bson_document_free(&wrapped);
	return decoded;
}

inline DecodedSave WriteAndDecode(GameSave &save)
{
	std::vector<char> container = save.Serialise();
	EXPECT_FALSE(container.empty());
	return DecodeWrittenSave(container);
}

// A particle with the fields that the record always carries at neutral values: the one-byte temperature 0.
inline Particle MakeParticle(int type, float x, float y)
{
	Particle particle{};
	particle.type = type;
	particle.x = x;
	particle.y = y;
	particle.temp = 294.15f;
	return particle;
}

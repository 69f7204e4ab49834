// Builders of save files for the reader tests: current-format containers around BSON documents built with the
// BSON module, legacy files laid out section by section, and helpers that read them and catch the failure.
#pragma once

#include "client/Bson.h"
#include "client/GameSave.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

using FileBytes = std::vector<char>;

inline FileBytes Bzip2(const FileBytes &body)
{
	unsigned int length = static_cast<unsigned int>(body.size() + body.size() / 100 + 600);
	FileBytes compressed(length);
	// bzip2 refuses a null source even when it is empty.
	char nothing = 0;
	char *source = body.empty() ? &nothing : const_cast<char *>(body.data());
	int result = BZ2_bzBuffToBuffCompress(compressed.data(), &length, source, static_cast<unsigned int>(body.size()), 9, 0, 0);
	EXPECT_EQ(result, BZ_OK);
	compressed.resize(length);
	return compressed;
}

inline void PutLittle32(FileBytes &bytes, size_t at, uint32_t value)
{
	for (int i = 0; i < 4; i++)
	{
		bytes[at + i] = static_cast<char>(value >> (8 * i));
	}
}

struct ContainerHeader
{
	int version = 95;
	int cellSize = 4;
	int width = 1;
	int height = 1;
	// The uncompressed length the header announces; the document's own length when not given.
	std::optional<uint32_t> announced;
};

// A current-format file: "QZM1", version, cell size, width, height, document length, bzip2 stream.
inline FileBytes CurrentFile(const FileBytes &document, const ContainerHeader &header = {})
{
	FileBytes file = { 'Q', 'Z', 'M', '1', static_cast<char>(header.version), static_cast<char>(header.cellSize),
		static_cast<char>(header.width), static_cast<char>(header.height), 0, 0, 0, 0 };
	PutLittle32(file, 8, header.announced.value_or(static_cast<uint32_t>(document.size())));
	FileBytes compressed = Bzip2(document);
	file.insert(file.end(), compressed.begin(), compressed.end());
	return file;
}

// A BSON document built with the module itself; Finish hands back its bytes.
class DocumentBuilder
{
public:
	DocumentBuilder()
	{
		bson_document_init(&document);
	}
	~DocumentBuilder()
	{
		bson_document_free(&document);
	}
	DocumentBuilder(const DocumentBuilder &) = delete;
	DocumentBuilder &operator=(const DocumentBuilder &) = delete;

	DocumentBuilder &Int(const char *key, int32_t value)
	{
		bson_add_int(&document, key, value);
		return *this;
	}
	DocumentBuilder &Long(const char *key, int64_t value)
	{
		bson_add_long(&document, key, value);
		return *this;
	}
	DocumentBuilder &Bool(const char *key, bool value)
	{
		bson_add_bool(&document, key, value);
		return *this;
	}
	DocumentBuilder &Text(const char *key, const std::string &value)
	{
		bson_add_string(&document, key, value.c_str());
		return *this;
	}
	DocumentBuilder &Binary(const char *key, const std::vector<unsigned char> &data, int subtype = 0x80)
	{
		bson_add_binary(&document, key, subtype, data.data(), static_cast<int32_t>(data.size()));
		return *this;
	}
	DocumentBuilder &Object(const char *key)
	{
		bson_open_object(&document, key);
		return *this;
	}
	DocumentBuilder &Array(const char *key)
	{
		bson_open_array(&document, key);
		return *this;
	}
	DocumentBuilder &Close()
	{
		bson_close_object(&document);
		return *this;
	}
	FileBytes Finish()
	{
		EXPECT_EQ(bson_document_finish(&document), 0);
		const char *data = bson_document_data(&document);
		return FileBytes(data, data + bson_document_size(&document));
	}
	bson_document *Get()
	{
		return &document;
	}

private:
	bson_document document;
};

// The outcome of reading bytes: the save, or the failure's code and text.
struct ReadOutcome
{
	std::unique_ptr<GameSave> save;
	int code = 0;
	std::string message;
};

inline ReadOutcome ReadSave(const FileBytes &file)
{
	ReadOutcome outcome;
	try
	{
		outcome.save = std::make_unique<GameSave>(file.data(), static_cast<int>(file.size()));
	}
	catch (const ParseException &error)
	{
		outcome.code = error.code;
		outcome.message = error.what();
	}
	return outcome;
}

// Reads a file that must load.
inline std::unique_ptr<GameSave> LoadSave(const FileBytes &file)
{
	ReadOutcome outcome = ReadSave(file);
	EXPECT_TRUE(outcome.save) << "code " << outcome.code << ": " << outcome.message;
	return std::move(outcome.save);
}

struct LegacyHeader
{
	const char *magic = "QZw";
	int settings = 0;
	int version = 60;
	int cellSize = 4;
	int width = 1;
	int height = 1;
	std::optional<uint32_t> announced;
};

inline FileBytes LegacyFile(const FileBytes &body, const LegacyHeader &header = {})
{
	FileBytes file = { header.magic[0], header.magic[1], header.magic[2], static_cast<char>(header.settings),
		static_cast<char>(header.version), static_cast<char>(header.cellSize), static_cast<char>(header.width),
		static_cast<char>(header.height), 0, 0, 0, 0 };
	PutLittle32(file, 8, header.announced.value_or(static_cast<uint32_t>(body.size())));
	FileBytes compressed = Bzip2(body);
	file.insert(file.end(), compressed.begin(), compressed.end());
	return file;
}

// Appends the sections of a legacy body in order.
class LegacyBody
{
public:
	LegacyBody &Bytes(std::initializer_list<int> values)
	{
		for (int value : values)
		{
			bytes.push_back(static_cast<char>(value));
		}
		return *this;
	}
	LegacyBody &Repeat(int value, size_t count)
	{
		bytes.insert(bytes.end(), count, static_cast<char>(value));
		return *this;
	}
	LegacyBody &Big16(int value)
	{
		return Bytes({ (value >> 8) & 0xFF, value & 0xFF });
	}
	LegacyBody &Little16(int value)
	{
		return Bytes({ value & 0xFF, (value >> 8) & 0xFF });
	}
	LegacyBody &Text(const std::string &text)
	{
		bytes.insert(bytes.end(), text.begin(), text.end());
		return *this;
	}
	LegacyBody &Sign(int x, int y, int justification, const std::string &text)
	{
		Little16(x).Little16(y).Bytes({ justification, static_cast<int>(text.size()) });
		return Text(text);
	}
	const FileBytes &Get() const
	{
		return bytes;
	}

private:
	FileBytes bytes;
};

// The authorship record of a save: conversions between its JSON value and the embedded BSON document "authors",
// with the limits that keep a deep history of linked saves small.
#include <cstring>

#include "client/Bson.h"
#include "client/GameSave.h"
#include "common/ConversionError.h"

namespace
{
// Linked records deeper than this keep only their save numbers.
constexpr int maximumLinkDepth = 5;
// Full linked records an array may hold at depth d: linkedRecordsBase / (d + 1)^2, plus one.
constexpr int linkedRecordsBase = 40;
// Elements of one array that reading looks at.
constexpr int maximumArrayElements = 51;
// Values one record read from a file may make. The limits above allow about 23,000 linked records, each of a
// few members and at most 51 links; a document built to exceed that by repeating members is refused rather
// than inflated in memory.
constexpr int maximumJsonValues = 1 << 20;

int LinkedRecordLimit(int depth)
{
	return linkedRecordsBase / ((depth + 1) * (depth + 1));
}

void WriteLinks(bson_document *document, const char *name, const Json::Value &links, int depth)
{
	bson_open_array(document, name);
	int objects = 0;
	std::set<int32_t> saveIds;
	for (const auto &element : links)
	{
		if (element.isInt())
		{
			saveIds.insert(element.asInt());
		}
		else if (element.isObject())
		{
			if (depth < maximumLinkDepth && objects <= LinkedRecordLimit(depth))
			{
				bson_open_object(document, "part");
				GameSave::ConvertJsonToBson(document, element, depth + 1);
				bson_close_object(document);
			}
			else
			{
				std::set<int32_t> nested = GameSave::CollectLinkedIds(element);
				saveIds.insert(nested.begin(), nested.end());
			}
			objects++;
		}
	}
	for (int32_t saveId : saveIds)
	{
		bson_add_int(document, "saveID", saveId);
	}
	bson_close_array(document);
}

class JsonBudget
{
public:
	void Spend()
	{
		if (++spent > maximumJsonValues)
		{
			throw ParseException(ParseException::InvalidDimensions, "Authorship record too large");
		}
	}

private:
	int spent = 0;
};

// The writer refuses keys and text that are not UTF-8, so a record holding them would make every later save of the
// field fail; the reader leaves such a member out, as if it were missing.
bool IsUtf8(const char *text)
{
	try
	{
		ByteString(text).DecodeUtf8(false);
		return true;
	}
	catch (const ConversionError &)
	{
		return false;
	}
}

void ReadRecord(const bson_cursor &element, Json::Value &record, int depth, JsonBudget &budget);

// Every array of a record, whatever its name, holds links: "part" documents and "saveID" numbers.
void ReadLinks(const bson_cursor &element, Json::Value &record, int depth, JsonBudget &budget)
{
	bson_cursor link;
	if (bson_cursor_enter(&element, &link) < 0)
	{
		return;
	}
	Json::Value &links = record["links"];
	if (!links.isArray())
	{
		links = Json::Value(Json::arrayValue);
	}
	int examined = 0;
	int linkedRecords = 0;
	while (bson_cursor_next(&link) != BSON_EOO)
	{
		const char *key = bson_cursor_key(&link);
		int type = bson_cursor_type(&link);
		if (type == BSON_OBJECT && !std::strcmp(key, "part"))
		{
			budget.Spend();
			Json::Value linked(Json::objectValue);
			ReadRecord(link, linked, depth + 1, budget);
			links.append(std::move(linked));
			linkedRecords++;
		}
		else if (type == BSON_INT && !std::strcmp(key, "saveID"))
		{
			budget.Spend();
			links.append(bson_cursor_int(&link));
		}
		examined++;
		if (linkedRecords > LinkedRecordLimit(depth) || examined >= maximumArrayElements)
		{
			break;
		}
	}
}

// "links" is kept for arrays: a plain value under that name would make every later use of the record fail.
void ReadRecord(const bson_cursor &element, Json::Value &record, int depth, JsonBudget &budget)
{
	bson_cursor member;
	if (bson_cursor_enter(&element, &member) < 0)
	{
		return;
	}
	while (bson_cursor_next(&member) != BSON_EOO)
	{
		const char *key = bson_cursor_key(&member);
		int type = bson_cursor_type(&member);
		if (!IsUtf8(key))
		{
			continue;
		}
		if (type == BSON_ARRAY)
		{
			if (depth < maximumLinkDepth)
			{
				ReadLinks(member, record, depth, budget);
			}
			continue;
		}
		if (!std::strcmp(key, "links"))
		{
			continue;
		}
		switch (type)
		{
		case BSON_STRING:
			if (IsUtf8(bson_cursor_string(&member)))
			{
				budget.Spend();
				record[key] = bson_cursor_string(&member);
			}
			break;
		case BSON_BOOL:
			budget.Spend();
			record[key] = bson_cursor_bool(&member) ? 1 : 0;
			break;
		case BSON_INT:
			budget.Spend();
			record[key] = bson_cursor_int(&member);
			break;
		case BSON_LONG:
			budget.Spend();
			record[key] = Json::UInt64(bson_cursor_long(&member));
			break;
		default:
			break;
		}
	}
}
}

void GameSave::ConvertJsonToBson(bson_document *document, const Json::Value &record, int depth)
{
	if (!record.isObject())
	{
		return;
	}
	for (const auto &name : record.getMemberNames())
	{
		const Json::Value &member = record[name];
		const char *key = name.c_str();
		switch (member.type())
		{
		case Json::stringValue:
			bson_add_string(document, key, member.asCString());
			break;
		case Json::booleanValue:
			bson_add_bool(document, key, member.asBool());
			break;
		case Json::intValue:
			bson_add_int(document, key, int32_t(member.asLargestInt()));
			break;
		case Json::uintValue:
			bson_add_long(document, key, int64_t(member.asLargestUInt()));
			break;
		case Json::arrayValue:
			WriteLinks(document, key, member, depth);
			break;
		default:
			break;
		}
	}
}

void GameSave::ConvertBsonToJson(bson_cursor *cursor, Json::Value &record, int depth)
{
	JsonBudget budget;
	ReadRecord(*cursor, record, depth, budget);
}

std::set<int32_t> GameSave::CollectLinkedIds(const Json::Value &record)
{
	std::set<int32_t> saveIds;
	if (!record.isObject())
	{
		return saveIds;
	}
	for (const auto &name : record.getMemberNames())
	{
		const Json::Value &member = record[name];
		if (name == "id" && member.isInt())
		{
			saveIds.insert(member.asInt());
		}
		if (!member.isArray())
		{
			continue;
		}
		for (const auto &element : member)
		{
			if (element.isInt())
			{
				saveIds.insert(element.asInt());
			}
			else if (element.isObject())
			{
				std::set<int32_t> nested = CollectLinkedIds(element);
				saveIds.insert(nested.begin(), nested.end());
			}
		}
	}
	return saveIds;
}

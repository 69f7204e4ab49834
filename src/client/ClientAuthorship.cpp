// Authorship of the simulation in the field: how new records link it and how placed records merge into it.
// A record that is no object, or whose "links" is no array, counts as having no links: nothing here throws.
#include "client/Client.h"

namespace
{
Json::Value Member(const Json::Value &record, const char *name)
{
	return record.isObject() ? record.get(name, Json::Value()) : Json::Value();
}

Json::Value Links(const Json::Value &record)
{
	Json::Value links = Member(record, "links");
	return links.isArray() ? links : Json::Value(Json::arrayValue);
}

// The record's links, made an empty array first when they were anything else.
Json::Value &MutableLinks(Json::Value &record)
{
	Json::Value &links = record["links"];
	if (!links.isArray())
	{
		links = Json::Value(Json::arrayValue);
	}
	return links;
}

bool Contains(const Json::Value &array, const Json::Value &element)
{
	for (const Json::Value &item : array)
	{
		if (item == element)
		{
			return true;
		}
	}
	return false;
}
}

void Client::WriteAuthorship(Json::Value &record) const
{
	if (!authors.size() || (!record.isObject() && !record.isNull()))
	{
		return;
	}
	if (Member(authors, "username") != Member(record, "username"))
	{
		MutableLinks(record).append(authors);
		return;
	}
	Json::Value links = Links(authors);
	if (links.size())
	{
		record["links"] = links;
	}
}

void Client::MergeAuthorship(Json::Value placed)
{
	if (!placed.size() || !placed.isObject())
	{
		return;
	}
	if (!authors.size())
	{
		authors = placed;
		return;
	}
	Json::Value placedLinks = Links(placed);
	if (placedLinks.size() == 1 && placedLinks[0] == authors)
	{
		return;
	}
	if (Member(authors, "username") != Member(placed, "username"))
	{
		Json::Value list(Json::arrayValue);
		list.append(placed);
		AddAuthorshipLinks(list);
		return;
	}
	if (placedLinks.size())
	{
		AddAuthorshipLinks(placedLinks);
	}
}

void Client::AddAuthorshipLinks(Json::Value list)
{
	if (!list.isArray() || (!authors.isObject() && !authors.isNull()))
	{
		return;
	}
	for (const Json::Value &element : list)
	{
		if (element == authors)
		{
			return;
		}
		if (!Contains(Links(authors), element))
		{
			MutableLinks(authors).append(element);
		}
	}
}

Json::Value Client::GetAuthorInfo() const
{
	return authors;
}

void Client::SetAuthorInfo(Json::Value record)
{
	authors = std::move(record);
}

// The blocking web calls about tags: adding one to a save, removing one, and the list of popular tags.
#include <exception>

#include "client/Client.h"
#include "client/ClientJson.h"
#include "client/ClientWebAddress.h"
#include "client/http/Request.h"
#include "client/http/StatusText.h"
#include "common/ConversionError.h"
#include "common/UrlEncode.h"

namespace
{
// AddTag and RemoveTag differ only in the operation word they hand to EditTag, which needs a
// signed-in user, while GetTags works without one. Each call clears the last error, blocks on one
// request and parses the JSON reply. Failures are left as text in the last error, so a caller has
// to look there as well as at the result.
const char couldNotRead[] = "Could not read response: ";
}

std::unique_ptr<std::list<ByteString>> Client::AddTag(int saveID, ByteString tag)
{
	return EditTag("add", saveID, std::move(tag));
}

std::unique_ptr<std::list<ByteString>> Client::RemoveTag(int saveID, ByteString tag)
{
	return EditTag("delete", saveID, std::move(tag));
}

// Returns null when there is no user, the server reports a failure or the reply is not JSON. Once
// the reply has been parsed the result is a list, possibly empty or cut short, with the last error
// set if reading stopped early.
std::unique_ptr<std::list<ByteString>> Client::EditTag(const char *operation, int saveID, ByteString tag)
{
	SetLastError(String());
	std::optional<User> user = RequireSignedInUser();
	if (!user)
	{
		return nullptr;
	}
	ByteString uri = MainServerUri(ByteString::Build("/Browse/EditTag.json?Op=", operation, "&ID=", saveID, "&Tag=")
		+ UrlEncode(tag) + "&Key=" + UrlEncode(user->SessionKey));
	int status = 0;
	ByteString body = http::Request::FetchBlockingAuth(uri, &status, ByteString::Build(user->UserID), user->SessionID, {});
	if (CheckServerReply(body, status, true) != WebCallOk)
	{
		return nullptr;
	}
	Json::Value document;
	try
	{
		document = ReadJsonDocument(body);
	}
	catch (const std::exception &error)
	{
		SetLastError(couldNotRead + ByteString(error.what()).DecodeUtf8(true));
		return nullptr;
	}
	auto tags = std::make_unique<std::list<ByteString>>();
	// A tag that cannot be read ends the list there; the tags before it are kept.
	try
	{
		// The const reference selects the lookup that yields null for a missing member instead of
		// inserting one.
		const Json::Value &reply = document;
		ForEachElement(reply["Tags"], [&tags](const Json::Value &element) { tags->push_back(element.asString()); });
	}
	catch (const std::exception &error)
	{
		SetLastError(couldNotRead + ByteString(error.what()).DecodeUtf8(true));
	}
	return tags;
}

std::vector<std::pair<ByteString, int>> Client::GetTags(int start, int count, String query, int &total)
{
	SetLastError(String());
	// Zeroed at once, so the caller gets a defined total on the early returns too.
	total = 0;
	std::vector<std::pair<ByteString, int>> tags;
	ByteString uri = MainServerUri(ByteString::Build("/Browse/Tags.json?Start=", start, "&Count=", count));
	try
	{
		if (!query.empty())
		{
			uri += "&Search_Query=" + UrlEncode(query.EncodeUtf8());
		}
	}
	catch (const ConversionError &error)
	{
		SetLastError(ByteString(error.what()).WidenToString());
		return tags;
	}
	int status = 0;
	ByteString body = http::Request::FetchBlocking(uri, &status, {});
	if (status != 200 || body.empty())
	{
		// A 200 reply with an empty body is reported as a malformed response, since the text for
		// 200 would not describe a failure.
		SetLastError(http::StatusText(status == 200 ? int(http::StatusMalformedResponse) : status));
		return tags;
	}
	try
	{
		const Json::Value document = ReadJsonDocument(body);
		total = document["TagTotal"].asInt();
		ForEachElement(document["Tags"], [&tags](const Json::Value &element) {
			// Count is read before the entry is made, so an unreadable count adds nothing. The
			// total and the earlier entries stay.
			int uses = element["Count"].asInt();
			tags.emplace_back(element["Tag"].asString(), uses);
		});
	}
	catch (const std::exception &error)
	{
		SetLastError(couldNotRead + ByteString(error.what()).DecodeUtf8(true));
	}
	return tags;
}

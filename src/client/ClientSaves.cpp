// The blocking web calls about online saves: search, information, data, upload, vote, favourite, delete,
// unpublish, publish, comment and report.
#include <exception>

#include "client/Client.h"
#include "client/ClientJson.h"
#include "client/ClientWebAddress.h"
#include "client/GameSave.h"
#include "client/SaveInfo.h"
#include "client/http/Request.h"
#include "client/http/StatusText.h"
#include "common/ConversionError.h"
#include "common/UrlEncode.h"

namespace
{
const char notAuthenticated[] = "Not authenticated";
const char couldNotRead[] = "Could not read response: ";
// The upload's answer is "OK", one separator byte, then the new id.
constexpr size_t uploadIdOffset = 3;

// With the session headers when somebody is signed in.
ByteString FetchAs(const User &user, ByteString uri, int &status, std::map<ByteString, ByteString> form = {})
{
	// A UserID of 0 means nobody is signed in; searching and viewing then still work, without the
	// session headers.
	if (user.UserID)
	{
		return http::Request::FetchBlockingAuth(std::move(uri), &status, ByteString::Build(user.UserID),
			user.SessionID, std::move(form));
	}
	return http::Request::FetchBlocking(std::move(uri), &status, std::move(form));
}

// The session key goes into a query: encoded, it stays one value whatever the stored text holds.
ByteString KeyQuery(const User &user)
{
	return "&Key=" + UrlEncode(user.SessionKey);
}

// A missing number reads as 0 because the entry is const and gives null for it. A member of the
// wrong kind throws, which SearchSaves catches outside its loop, so one bad entry ends the reading
// of the list.
std::unique_ptr<SaveInfo> ReadListEntry(const Json::Value &entry)
{
	int id = entry["ID"].asInt();
	int created = entry["Created"].asInt();
	int updated = entry["Updated"].asInt();
	int votesUp = entry["ScoreUp"].asInt();
	int votesDown = entry["ScoreDown"].asInt();
	ByteString userName = entry["Username"].asString();
	String name = JsonText(entry["Name"]);
	int version = entry["Version"].asInt();
	bool published = entry["Published"].asBool();
	auto save = std::make_unique<SaveInfo>(id, created, updated, votesUp, votesDown, userName, name);
	save->SetVersion(version);
	save->SetPublished(published);
	return save;
}

// The query "water" sorted by "date" gives one parameter whose decoded value is "water sort:date".
// Other sort values add no term, so with an empty query they leave the parameter empty. The name
// with its "&" and "=" stays outside the encoding, since these divide the address.
ByteString SearchQuery(const String &query, const ByteString &sort)
{
	if (query.empty() && sort.empty())
	{
		return ByteString();
	}
	ByteString parameter = "&Search_Query=";
	if (!query.empty())
	{
		parameter += UrlEncode(query.EncodeUtf8());
	}
	if (sort == "date")
	{
		if (!query.empty())
		{
			parameter += UrlEncode(" ");
		}
		parameter += UrlEncode("sort:") + UrlEncode(sort);
	}
	return parameter;
}
}

std::optional<User> Client::RequireSignedInUser()
{
	// This copy is what the caller sends, so the id and session of one call belong together even
	// if the signed-in user changes meanwhile.
	User user = GetSignedInUser();
	if (!user.UserID)
	{
		SetLastError(notAuthenticated);
		return std::nullopt;
	}
	return user;
}

// The common end of the calls that need a session: callers pass the user from RequireSignedInUser,
// and CheckServerReply both gives the result and records the last error. The json flag must match
// the kind of answer the address gives, JSON or a plain "OK".
WebCallStatus Client::SendWithSession(const User &user, ByteString uri, std::map<ByteString, ByteString> form,
	bool json)
{
	int status = 0;
	ByteString body = http::Request::FetchBlockingAuth(std::move(uri), &status, ByteString::Build(user.UserID),
		user.SessionID, std::move(form));
	return CheckServerReply(body, status, json);
}

std::vector<std::unique_ptr<SaveInfo>> Client::SearchSaves(int start, int count, String query, ByteString sort,
	ByteString category, int &total)
{
	// Cleared first, so that an error read afterwards belongs to this call; the total likewise is
	// 0 on every early return.
	SetLastError(String());
	total = 0;
	std::vector<std::unique_ptr<SaveInfo>> saves;
	ByteString uri = MainServerUri(ByteString::Build("/Browse.json?Start=", start, "&Count=", count));
	try
	{
		// Encoding the query can throw, and it is done before the fetch so that such a query sends
		// no request.
		uri += SearchQuery(query, sort);
	}
	catch (const ConversionError &error)
	{
		SetLastError(ByteString(error.what()).WidenToString());
		return saves;
	}
	if (!category.empty())
	{
		uri += "&Category=" + UrlEncode(category);
	}
	int status = 0;
	ByteString body = FetchAs(GetSignedInUser(), uri, status);
	// Called for the last error it records; its result is not used. The next test decides whether
	// there is a list to read, so a 302, which CheckServerReply accepts, still returns no saves.
	CheckServerReply(body, status, true);
	if (status != 200 || body.empty())
	{
		return saves;
	}
	try
	{
		Json::Value document = ReadJsonDocument(body);
		// Reading through a const reference selects the operator[] that gives null for a missing
		// member and inserts nothing.
		const Json::Value &reply = document;
		total = reply["Count"].asInt();
		// Entries pushed before a throw stay in the result, so a caller can receive a partial list
		// together with an error.
		ForEachElement(reply["Saves"], [&saves](const Json::Value &entry) { saves.push_back(ReadListEntry(entry)); });
	}
	catch (const std::exception &error)
	{
		SetLastError(couldNotRead + ByteString(error.what()).DecodeUtf8(true));
	}
	return saves;
}

std::unique_ptr<SaveInfo> Client::GetSave(int saveID, int saveDate)
{
	SetLastError(String());
	ByteString uri = MainServerUri(ByteString::Build("/Browse/View.json?ID=", saveID));
	// A date of 0 asks for the save without naming a version by date.
	if (saveDate)
	{
		uri += ByteString::Build("&Date=", saveDate);
	}
	int status = 0;
	ByteString body = FetchAs(GetSignedInUser(), uri, status);
	if (status != 200 || body.empty())
	{
		// An empty body with status 200 would otherwise be reported with the text for success, so
		// it is given the malformed-response status.
		SetLastError(http::StatusText(status == 200 ? int(http::StatusMalformedResponse) : status));
		return nullptr;
	}
	try
	{
		return ReadSaveInformation(body);
	}
	catch (const std::exception &error)
	{
		SetLastError(couldNotRead + ByteString(error.what()).DecodeUtf8(true));
		return nullptr;
	}
}

// Throws on unreadable JSON or a member of the wrong kind, and GetSave turns that into the last
// error. The dates are named differently from those of a search entry: "DateCreated" and "Date"
// here, "Created" and "Updated" in ReadListEntry.
std::unique_ptr<SaveInfo> Client::ReadSaveInformation(const ByteString &body)
{
	const Json::Value document = ReadJsonDocument(body);
	int id = document["ID"].asInt();
	int votesUp = document["ScoreUp"].asInt();
	int votesDown = document["ScoreDown"].asInt();
	int vote = document["ScoreMine"].asInt();
	ByteString userName = document["Username"].asString();
	String name = JsonText(document["Name"]);
	String description = JsonText(document["Description"]);
	int created = document["DateCreated"].asInt();
	int updated = document["Date"].asInt();
	bool published = document["Published"].asBool();
	bool favourite = document["Favourite"].asBool();
	int comments = document["Comments"].asInt();
	int views = document["Views"].asInt();
	int version = document["Version"].asInt();
	std::list<ByteString> tags;
	ForEachElement(document["Tags"], [&tags](const Json::Value &tag) { tags.push_back(tag.asString()); });
	auto save = std::make_unique<SaveInfo>(id, created, updated, votesUp, votesDown, vote, userName, name,
		description, published, tags);
	// The constructor takes none of these four values, so they are set on the finished object.
	save->favourite = favourite;
	save->comments = comments;
	save->views = views;
	save->SetVersion(version);
	return save;
}

std::vector<unsigned char> Client::GetSaveData(int saveID, int saveDate)
{
	SetLastError(String());
	// Save 123 with date 0 is "/123.qzs"; with date 456 it is "/123_456.qzs".
	ByteString file = saveDate ? ByteString::Build("/", saveID, "_", saveDate, ".qzs")
							   : ByteString::Build("/", saveID, ".qzs");
	int status = 0;
	// Save data is fetched from the static server without the session headers, whoever is signed
	// in.
	ByteString body = http::Request::FetchBlocking(StaticServerUri(file), &status, {});
	CheckServerReply(body, status, false);
	if (status != 200 || body.empty())
	{
		return {};
	}
	return std::vector<unsigned char>(body.begin(), body.end());
}

WebCallStatus Client::UploadSave(SaveInfo &save)
{
	SetLastError(String());
	std::optional<User> user = RequireSignedInUser();
	if (!user)
	{
		return WebCallFailed;
	}
	if (!save.GetGameSave())
	{
		SetLastError("Empty game save");
		return WebCallFailed;
	}
	// The old id is dropped before anything is sent, so a failure from here on leaves 0 and not
	// the id of an earlier upload. The new id is set only when the server has returned one.
	save.SetID(0);
	std::vector<char> data = save.GetGameSave()->Serialise();
	if (data.empty())
	{
		SetLastError("Cannot serialize game save");
		return WebCallFailed;
	}
	std::map<ByteString, ByteString> form;
	try
	{
		// The data is built from an iterator range, so zero bytes inside it are kept. Encoding the
		// name or description can throw, and that ends the upload before the request.
		form = { { "Name", save.GetName().EncodeUtf8() }, { "Description", save.GetDescription().EncodeUtf8() },
			{ "Data:save.bin", ByteString(data.begin(), data.end()) },
			{ "Publish", save.GetPublished() ? "Public" : "Private" } };
	}
	catch (const ConversionError &error)
	{
		SetLastError(ByteString(error.what()).WidenToString());
		return WebCallFailed;
	}
	int status = 0;
	// Fetched directly and not through SendWithSession, because the body is needed afterwards for
	// the new id.
	ByteString body = http::Request::FetchBlockingAuth(MainServerUri("/Save.api"), &status,
		ByteString::Build(user->UserID), user->SessionID, std::move(form));
	if (CheckServerReply(body, status, false) != WebCallOk)
	{
		return WebCallFailed;
	}
	// A missing, cut or garbled id is no id.
	int id = body.size() > uploadIdOffset ? ByteString(body.substr(uploadIdOffset)).ToNumber<int>(true) : 0;
	// For "OK 1234" the text from position 3 is "1234". A bare "OK" has only 2 bytes, passes
	// CheckServerReply, and fails here with 0.
	if (!id)
	{
		SetLastError("Server did not return Save ID");
		return WebCallFailed;
	}
	save.SetID(id);
	return WebCallOk;
}

WebCallStatus Client::VoteSave(int saveID, int direction)
{
	SetLastError(String());
	std::optional<User> user = RequireSignedInUser();
	if (!user)
	{
		return WebCallFailed;
	}
	// Only 1 is sent as "Up"; every other direction, 0 included, is sent as "Down". The answer is
	// checked as plain text, unlike those of the calls below.
	return SendWithSession(*user, MainServerUri("/Vote.api"),
		{ { "ID", ByteString::Build(saveID) }, { "Action", direction == 1 ? "Up" : "Down" } }, false);
}

WebCallStatus Client::FavouriteSave(int saveID, bool favourite)
{
	SetLastError(String());
	std::optional<User> user = RequireSignedInUser();
	if (!user)
	{
		return WebCallFailed;
	}
	ByteString uri = MainServerUri(ByteString::Build("/Browse/Favourite.json?ID=", saveID) + KeyQuery(*user));
	// Adding is what the address does without a mode; only removal has to be named.
	if (!favourite)
	{
		uri += "&Mode=Remove";
	}
	return SendWithSession(*user, uri, {}, true);
}

WebCallStatus Client::DeleteSave(int saveID)
{
	SetLastError(String());
	std::optional<User> user = RequireSignedInUser();
	if (!user)
	{
		return WebCallFailed;
	}
	// The same address serves UnpublishSave, and the Mode value alone decides between deleting and
	// unpublishing.
	return SendWithSession(*user,
		MainServerUri(ByteString::Build("/Browse/Delete.json?ID=", saveID, "&Mode=Delete") + KeyQuery(*user)), {}, true);
}

WebCallStatus Client::UnpublishSave(int saveID)
{
	SetLastError(String());
	std::optional<User> user = RequireSignedInUser();
	if (!user)
	{
		return WebCallFailed;
	}
	return SendWithSession(*user,
		MainServerUri(ByteString::Build("/Browse/Delete.json?ID=", saveID, "&Mode=Unpublish") + KeyQuery(*user)), {},
		true);
}

WebCallStatus Client::PublishSave(int saveID)
{
	SetLastError(String());
	std::optional<User> user = RequireSignedInUser();
	if (!user)
	{
		return WebCallFailed;
	}
	// The path is the one GetSave reads from; here it also carries the session key and the
	// ActionPublish form field.
	return SendWithSession(*user, MainServerUri(ByteString::Build("/Browse/View.json?ID=", saveID) + KeyQuery(*user)),
		{ { "ActionPublish", "bagels" } }, true);
}

WebCallStatus Client::AddComment(int saveID, String comment)
{
	SetLastError(String());
	std::optional<User> user = RequireSignedInUser();
	if (!user)
	{
		return WebCallFailed;
	}
	try
	{
		// The session travels only in the headers here, with no key in the query. The comment is
		// encoded inside the try, so text that cannot be encoded is reported as an error and never
		// sent.
		return SendWithSession(*user, MainServerUri(ByteString::Build("/Browse/Comments.json?ID=", saveID)),
			{ { "Comment", comment.EncodeUtf8() } }, true);
	}
	catch (const ConversionError &error)
	{
		SetLastError(ByteString(error.what()).WidenToString());
		return WebCallFailed;
	}
}

WebCallStatus Client::ReportSave(int saveID, String reason)
{
	SetLastError(String());
	std::optional<User> user = RequireSignedInUser();
	if (!user)
	{
		return WebCallFailed;
	}
	try
	{
		// Unlike AddComment, this address also gets the session key in its query.
		return SendWithSession(*user, MainServerUri(ByteString::Build("/Browse/Report.json?ID=", saveID) + KeyQuery(*user)),
			{ { "Reason", reason.EncodeUtf8() } }, true);
	}
	catch (const ConversionError &error)
	{
		SetLastError(ByteString(error.what()).WidenToString());
		return WebCallFailed;
	}
}

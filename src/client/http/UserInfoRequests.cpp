// The profile requests: the profile read from the answer's "User" object, and the profile's texts posted as a form.
#include "client/http/UserInfoRequests.h"

#include <exception>

#include "client/Client.h"
#include "client/ClientJson.h"
#include "client/ClientWebAddress.h"
#include "common/ConversionError.h"
#include "common/UrlEncode.h"

namespace http
{
namespace
{
const char couldNotRead[] = "Could not read response: ";

void ReportUnreadable(const std::exception &error)
{
	Client::Instance().SetLastError(couldNotRead + ByteString(error.what()).DecodeUtf8(true));
}

// Missing members read as 0 or empty; a member of the wrong kind throws.
std::unique_ptr<UserInfo> ReadProfile(const Json::Value &document)
{
	const Json::Value &user = document["User"];
	int id = user["ID"].asInt();
	int age = user["Age"].asInt();
	ByteString username = user["Username"].asString();
	String biography = JsonText(user["Biography"]);
	String location = JsonText(user["Location"]);
	ByteString website = user["Website"].asString();
	const Json::Value &saves = user["Saves"];
	int saveCount = saves["Count"].asInt();
	auto averageScore = static_cast<float>(saves["AverageScore"].asInt());
	int highestScore = saves["HighestScore"].asInt();
	const Json::Value &forum = user["Forum"];
	int topics = forum["Topics"].asInt();
	int replies = forum["Replies"].asInt();
	int reputation = forum["Reputation"].asInt();
	return std::make_unique<UserInfo>(id, age, username, biography, location, website, saveCount, averageScore,
		highestScore, topics, replies, reputation);
}

// A code point that UTF-8 cannot hold is left out rather than fail a request already registered.
ByteString FormText(const String &text)
{
	try
	{
		return text.EncodeUtf8();
	}
	catch (const ConversionError &)
	{
		String encodable;
		for (char32_t unit : text)
		{
			if (unit <= 0x10FFFF)
			{
				encodable.push_back(unit);
			}
		}
		return encodable.EncodeUtf8();
	}
}
}

// The name is one encoded query value, whatever it holds.
GetUserInfoRequest::GetUserInfoRequest(ByteString userName)
	: APIRequest(MainServerUri("/User.json?Name=" + UrlEncode(userName)))
{
}

std::unique_ptr<UserInfo> GetUserInfoRequest::Finish()
{
	Result result = APIRequest::Finish();
	if (!result.document)
	{
		return nullptr;
	}
	try
	{
		return ReadProfile(*result.document);
	}
	catch (const std::exception &error)
	{
		ReportUnreadable(error);
		return nullptr;
	}
}

SaveUserInfoRequest::SaveUserInfoRequest(UserInfo &info) : APIRequest(MainServerUri("/Profile.json"))
{
	AddPostData({ { "Biography", FormText(info.biography) }, { "Location", FormText(info.location) } });
}

bool SaveUserInfoRequest::Finish()
{
	Result result = APIRequest::Finish();
	if (!result.document)
	{
		return false;
	}
	try
	{
		const Json::Value &document = *result.document;
		return document["Status"].asInt() == 1;
	}
	catch (const std::exception &error)
	{
		ReportUnreadable(error);
		return false;
	}
}
}

// Helpers of the web-call tests: reply scripts built as JSON values, a listener that records what the client
// tells it, the bytes of a form part as the service logs them, and a request waited for until it is done.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "client/Client.h"
#include "client/http/Request.h"
#include "FakeService.h"

namespace web_call
{
inline std::string Text(const Json::Value &value)
{
	Json::StreamWriterBuilder builder;
	builder["indentation"] = "";
	return Json::writeString(builder, value);
}

// A reply of the service: status and body.
inline Json::Value Reply(int status, const std::string &body)
{
	Json::Value reply;
	reply["status"] = status;
	reply["body"] = body;
	return reply;
}

inline Json::Value Reply(const std::string &body)
{
	return Reply(200, body);
}

// The service logs form values byte by byte as Latin-1 text; this is how bytes read back through JSON.
inline std::string AsLogged(const std::string &bytes)
{
	std::string logged;
	for (unsigned char byte : bytes)
	{
		if (byte < 0x80)
		{
			logged.push_back(static_cast<char>(byte));
			continue;
		}
		logged.push_back(static_cast<char>(0xC0 | (byte >> 6)));
		logged.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
	}
	return logged;
}

// Records each notification as one line, in the order of the calls.
class RecordingListener : public ClientListener
{
public:
	std::vector<std::string> calls;

	void NotifyUpdateAvailable(Client *client) override
	{
		calls.push_back("update " + std::to_string(client->GetUpdateInfo().Type));
	}
	void NotifyAuthUserChanged(Client *client) override
	{
		calls.push_back("user " + std::to_string(client->GetSignedInUser().UserID));
	}
	void NotifyMessageOfTheDay(Client *client) override
	{
		calls.push_back("motd " + client->GetMessageOfTheDay().EncodeUtf8());
	}
	void NotifyNewNotification(Client *client, std::pair<String, ByteString> notification) override
	{
		(void)client;
		calls.push_back("note " + notification.first.EncodeUtf8() + " " + notification.second);
	}
};

// A started request that has ended, or null when it did not end within ten seconds (it is cancelled then).
template<class Kind = http::Request, class... Arguments>
Kind *DoneRequest(Arguments &&...arguments)
{
	auto *request = new Kind(std::forward<Arguments>(arguments)...);
	request->Start();
	if (!fake_service::WaitFor([request] { return request->CheckDone(); }, std::chrono::seconds(10)))
	{
		ADD_FAILURE() << "the request did not end";
		request->Cancel();
		return nullptr;
	}
	return request;
}

inline std::string Base64(const std::string &bytes)
{
	static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string text;
	for (size_t position = 0; position < bytes.size(); position += 3)
	{
		uint32_t group = static_cast<unsigned char>(bytes[position]) << 16;
		size_t left = bytes.size() - position;
		if (left > 1)
		{
			group |= static_cast<unsigned char>(bytes[position + 1]) << 8;
		}
		if (left > 2)
		{
			group |= static_cast<unsigned char>(bytes[position + 2]);
		}
		text.push_back(digits[(group >> 18) & 63]);
		text.push_back(digits[(group >> 12) & 63]);
		text.push_back(left > 1 ? digits[(group >> 6) & 63] : '=');
		text.push_back(left > 2 ? digits[group & 63] : '=');
	}
	return text;
}

inline User SignedInUser()
{
	User user(42, "sandy");
	user.SessionID = "sid42";
	user.SessionKey = "key42";
	return user;
}
}

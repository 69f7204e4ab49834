// Server replies and the last error: whether the service accepted a call, and why not in readable words.
#include <exception>
#include <optional>
#include <stdexcept>

#include "client/Client.h"
#include "client/ClientJson.h"
#include "client/http/StatusText.h"

namespace
{
const char errorPrefix[] = "Error: ";

// Each thread keeps the text of its own latest failure beside the client's shared one.
thread_local String threadLastError;

String HttpErrorText(int status)
{
	return String::Build("HTTP Error ", status, ": ", http::StatusText(status));
}

// A body "Error: <n>" names an HTTP status of the service's own; nothing when the rest is no whole number.
std::optional<int> StatusInErrorBody(const ByteString &body)
{
	if (body.compare(0, sizeof(errorPrefix) - 1, errorPrefix) != 0)
	{
		return std::nullopt;
	}
	try
	{
		return ByteString(body.substr(sizeof(errorPrefix) - 1)).ToNumber<int>();
	}
	catch (const std::exception &)
	{
		return std::nullopt;
	}
}
}

WebCallStatus Client::CheckServerReply(const ByteString &body, int status, bool json)
{
	SetLastError(String());
	if (status == 302)
	{
		return WebCallOk;
	}
	if (status != 200)
	{
		SetLastError(HttpErrorText(status));
		return WebCallFailed;
	}
	if (body.empty())
	{
		SetLastError(HttpErrorText(http::StatusMalformedResponse));
		return WebCallFailed;
	}
	if (!json)
	{
		if (body.compare(0, 2, "OK") == 0)
		{
			return WebCallOk;
		}
		SetLastError(body.DecodeUtf8(true));
		return WebCallFailed;
	}
	try
	{
		Json::Value reply = ReadJsonDocument(body);
		if (reply.size() == 0 || reply.get("Status", 1).asInt() == 1)
		{
			return WebCallOk;
		}
		SetLastError(JsonText(reply.get("Error", "Unspecified Error")));
		return WebCallFailed;
	}
	catch (const std::exception &error)
	{
		if (std::optional<int> errorStatus = StatusInErrorBody(body))
		{
			SetLastError(HttpErrorText(*errorStatus));
			return WebCallFailed;
		}
		SetLastError("Could not read response: " + ByteString(error.what()).DecodeUtf8(true));
		return WebCallFailed;
	}
}

String Client::GetLastError() const
{
	std::lock_guard lock(clientMutex);
	return lastError;
}

String Client::GetThreadLastError()
{
	return threadLastError;
}

void Client::SetLastError(String error)
{
	threadLastError = error;
	std::lock_guard lock(clientMutex);
	lastError = std::move(error);
}

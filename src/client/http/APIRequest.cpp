// http::APIRequest: session headers on the way out, the reply check and the JSON document on the way back.
#include "client/http/APIRequest.h"

#include <exception>

#include "client/Client.h"
#include "client/ClientJson.h"

namespace http
{
APIRequest::APIRequest(ByteString uri) : Request(std::move(uri))
{
	User user = Client::Instance().GetSignedInUser();
	SetSessionHeaders(ByteString::Build(user.UserID), user.SessionID);
}

APIRequest::Result APIRequest::Finish()
{
	Result result;
	ByteString body = Request::Finish(&result.status);
	Client::Instance().CheckServerReply(body, result.status, true);
	if (result.status != 200 || body.empty())
	{
		return result;
	}
	try
	{
		result.document = std::make_unique<Json::Value>(ReadJsonDocument(body));
	}
	catch (const std::exception &)
	{
	}
	return result;
}
}

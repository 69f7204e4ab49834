// http::APIRequest: a request to the main server that speaks for the signed-in user and whose answer is JSON.
#pragma once

#include <memory>

#include <json/json.h>

#include "client/http/Request.h"

namespace http
{
class APIRequest : public Request
{
public:
	struct Result
	{
		int status = 0;
		// Null unless the status is 200 and the body is a JSON document.
		std::unique_ptr<Json::Value> document;
	};

	// Carries the session headers of whoever is signed in now (the header "X-Auth-User" 0 when nobody is).
	explicit APIRequest(ByteString uri);

	// Ends the owner's use of the request like Request::Finish; the reply check leaves its text in the
	// client's last error.
	Result Finish();
};
}

// The profile requests on the main server: fetching a user's public profile and saving the signed-in user's
// own biography and location.
#pragma once

#include <memory>

#include "client/UserInfo.h"
#include "client/http/APIRequest.h"

namespace http
{
class GetUserInfoRequest : public APIRequest
{
public:
	explicit GetUserInfoRequest(ByteString userName);

	// Null when no profile could be read; the client's last error then says why.
	std::unique_ptr<UserInfo> Finish();
};

class SaveUserInfoRequest : public APIRequest
{
public:
	explicit SaveUserInfoRequest(UserInfo &info);

	// True when the server accepted the change.
	bool Finish();
};
}

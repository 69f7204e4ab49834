// Signing in: the user name and a hash of the password go to the service, which answers with the session.
#include <exception>
#include <string.h>

#include "client/Client.h"
#include "client/ClientJson.h"
#include "client/ClientWebAddress.h"
#include "client/MD5.h"
#include "client/http/Request.h"

namespace
{
constexpr size_t digestLength = 32;

// Storage the compiler may not leave out, for the texts that stand in for the password.
void Wipe(ByteString &text)
{
	explicit_bzero(text.data(), text.size());
	text.clear();
}

// MD5 of the user name, "-" and the MD5 of the password, both digests in lower-case hexadecimal.
ByteString PasswordHash(const ByteString &userName, const ByteString &password)
{
	char digest[digestLength + 1];
	Md5HexDigest(digest, password.c_str(), static_cast<unsigned>(password.size()));
	ByteString salted = userName + "-" + ByteString(digest, digestLength);
	explicit_bzero(digest, sizeof(digest));
	char hash[digestLength + 1];
	Md5HexDigest(hash, salted.c_str(), static_cast<unsigned>(salted.size()));
	Wipe(salted);
	ByteString result(hash, digestLength);
	explicit_bzero(hash, sizeof(hash));
	return result;
}
}

WebCallStatus Client::Login(const ByteString &userName, const ByteString &password, User &user)
{
	SetLastError(String());
	user.UserID = 0;
	user.Username.clear();
	user.SessionID.clear();
	user.SessionKey.clear();
	// No session headers: whoever is signed in, the sign-in speaks for the name given.
	auto *request = new http::Request(MainServerUri("/Login.json"));
	// Moved in, never copied, so that the one copy of the hash outside libcurl is the one wiped.
	std::map<ByteString, ByteString> form;
	form.emplace("Username", userName);
	form.emplace("Hash", PasswordHash(userName, password));
	request->AddPostData(form);
	Wipe(form["Hash"]);
	request->Start();
	int status = 0;
	ByteString body = request->Finish(&status);
	if (CheckServerReply(body, status, true) != WebCallOk)
	{
		return WebCallFailed;
	}
	try
	{
		const Json::Value reply = ReadJsonDocument(body);
		int userID = reply["UserID"].asInt();
		ByteString sessionID = reply["SessionID"].asString();
		ByteString sessionKey = reply["SessionKey"].asString();
		ByteString elevation = reply["Elevation"].asString();
		ForEachElement(reply["Notifications"], [this](const Json::Value &notification) {
			ByteString link = notification["Link"].asString();
			AddServerNotification({ JsonText(notification["Text"]), link });
		});
		user.Username = userName;
		user.UserID = userID;
		user.SessionID = sessionID;
		user.SessionKey = sessionKey;
		user.UserElevation = User::ElevationFromString(elevation);
	}
	catch (const std::exception &error)
	{
		SetLastError("Could not read response: " + ByteString(error.what()).DecodeUtf8(true));
		return WebCallFailed;
	}
	return WebCallOk;
}

// The start-up check: the post-update step, the request manager, the stamp index, and the two start-up
// requests whose replies bring the session check, server notifications, the message of the day and an update
// offer.
#include <exception>

#include "client/BuildIdentity.h"
#include "client/Client.h"
#include "client/ClientJson.h"
#include "client/ClientWebAddress.h"
#include "client/UpdateHooks.h"
#include "client/http/Request.h"
#include "client/http/RequestManager.h"
#include "client/http/StatusText.h"

namespace
{
// StartClient leaves two requests running in versionCheckRequest and alternateVersionCheckRequest,
// and PollServer looks in on them at each call until their replies have been taken. A reply goes
// through HandleStartupReply and, once parsed, to ApplyStartupReply. The main server's reply
// decides whether the user stays signed in, the alternative server's carries the message of the
// day and the update offers, and both may add notifications. Neither reply waits for the other, so
// they can be applied in either order.
const char mainStartupPath[] = "/Startup.json";
const char alternativeStartupPath[] = "/QZL/Startup.json";

// An offer of "Updates"."Stable" or "Updates"."Beta"; the members are read in this order, and a member of the
// wrong kind throws before anything is offered.
UpdateInfo ReadReleaseOffer(const Json::Value &offer, UpdateInfo::Kind kind)
{
	UpdateInfo info;
	info.Major = offer["Major"].asInt();
	info.Minor = offer["Minor"].asInt();
	info.Build = offer["Build"].asInt();
	info.File = offer["File"].asString();
	info.Changelog = JsonText(offer["Changelog"]);
	info.Type = kind;
	return info;
}

UpdateInfo ReadSnapshotOffer(const Json::Value &offer)
{
	UpdateInfo info;
	info.Snapshot = offer["Snapshot"].asInt();
	info.File = offer["File"].asString();
	info.Changelog = JsonText(offer["Changelog"]);
	info.Type = UpdateInfo::KindSnapshot;
	return info;
}
}

void Client::StartClient(ByteString proxy, bool disableNetwork)
{
	if (LookUpPrefBool("version.update", false))
	{
		// Cleared before the step runs, so that the next start does not go through it again.
		StorePref("version.update", false);
		FinishUpdate();
	}
	if (!disableNetwork)
	{
		http::RequestManager::Ref().Initialise(std::move(proxy));
	}
	ReadStampIndex();
	User user = GetSignedInUser();

	versionCheckRequest = new http::Request(MainServerUri(mainStartupPath));
	if (user.UserID)
	{
		versionCheckRequest->SetSessionHeaders(ByteString::Build(user.UserID), user.SessionID);
	}
	versionCheckRequest->Start();

	alternateVersionCheckRequest = new http::Request(AlternativeServerUri(alternativeStartupPath));
	usingAltUpdateServer = true;
	if (user.UserID)
	{
		alternateVersionCheckRequest->SetSessionHeaders(user.Username, "");
	}
	alternateVersionCheckRequest->Start();
}

void Client::PollServer()
{
	// A true result means the reply has been taken, whether it was usable or not. The pointer is
	// then cleared, so Finish is called once per request and a null pointer means that nothing is
	// pending.
	if (versionCheckRequest && HandleStartupReply(versionCheckRequest, true))
	{
		versionCheckRequest = nullptr;
	}
	if (alternateVersionCheckRequest && HandleStartupReply(alternateVersionCheckRequest, false))
	{
		alternateVersionCheckRequest = nullptr;
	}
}

bool Client::HandleStartupReply(http::Request *request, bool isMain)
{
	if (!request->CheckDone())
	{
		return false;
	}
	int status = 0;
	ByteString body = request->Finish(&status);
	if (status != 200)
	{
		// A failed main request is dropped silently and leaves the user signed in; a failure of
		// the alternative server takes the place of the message of the day.
		if (!isMain)
		{
			messageOfTheDay = String::Build("HTTP Error ", status, " while checking for updates: ", http::StatusText(status));
		}
		return true;
	}
	if (body.empty())
	{
		return true;
	}
	// What a reply applied before a part that cannot be read stays applied; the rest is dropped unannounced.
	try
	{
		ApplyStartupReply(ReadJsonDocument(body), isMain);
	}
	catch (const std::exception &)
	{
	}
	return true;
}

void Client::ApplyStartupReply(const Json::Value &reply, bool isMain)
{
	// A missing Session member reads as null and so as false, which signs the user out just as an
	// explicit false does.
	if (isMain && !reply["Session"].asBool())
	{
		SetSignedInUser(User());
	}
	ForEachElement(reply["Notifications"], [this](const Json::Value &notification) {
		ByteString link = notification["Link"].asString();
		AddServerNotification({ JsonText(notification["Text"]), link });
	});
	if (isMain)
	{
		return;
	}
	SetMessageOfTheDay(JsonText(reply["MessageOfTheDay"]));
	const Json::Value &updates = reply["Updates"];
	UpdateInfo stable = ReadReleaseOffer(updates["Stable"], UpdateInfo::KindStable);
	if (stable.Build > BuildIdentity::BuildNumber)
	{
		OfferUpdate(stable);
	}
	// The beta offer is read only while no update is on offer. The snapshot below is checked
	// regardless and, when newer, overwrites a stable or beta offer in updateInfo, so listeners
	// are told once, after the last choice.
	if (!updateAvailable)
	{
		UpdateInfo beta = ReadReleaseOffer(updates["Beta"], UpdateInfo::KindBeta);
		if (beta.Build > BuildIdentity::BuildNumber)
		{
			OfferUpdate(beta);
		}
	}
	UpdateInfo snapshot = ReadSnapshotOffer(updates["Snapshot"]);
	if (snapshot.Snapshot > BuildIdentity::SnapshotNumber)
	{
		OfferUpdate(snapshot);
	}
	if (updateAvailable)
	{
		notifyUpdateAvailable();
	}
}

void Client::OfferUpdate(const UpdateInfo &offer)
{
	updateAvailable = true;
	updateInfo = offer;
}

void Client::AddServerNotification(std::pair<String, ByteString> notification)
{
	// Stored as a copy first, because the next line moves the pair away.
	serverNotifications.push_back(notification);
	notifyNewNotification(std::move(notification));
}

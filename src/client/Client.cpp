// The Client object: construction, listeners, the signed-in user, the start-up news it keeps, and shut-down.
#include "client/Client.h"

#include <algorithm>

#include "client/SaveFile.h"
#include "client/http/Request.h"
#include "client/http/RequestManager.h"

Client &Client::Instance()
{
	static Client client;
	return client;
}

Client::Client() : messageOfTheDay(ByteString("Fetching the message of the day...").WidenToString())
{
	ReadPreferencesFile();
}

Client::~Client() = default;

bool Client::IsFirstRun() const
{
	return firstRun;
}

void Client::AddListener(ClientListener *listener)
{
	listeners.push_back(listener);
}

void Client::RemoveListener(ClientListener *listener)
{
	auto found = std::find(listeners.begin(), listeners.end(), listener);
	if (found != listeners.end())
	{
		listeners.erase(found);
	}
}

void Client::SetSignedInUser(const User &user)
{
	{
		std::lock_guard lock(clientMutex);
		authUser = user;
	}
	notifyAuthUserChanged();
}

User Client::GetSignedInUser() const
{
	std::lock_guard lock(clientMutex);
	return authUser;
}

String Client::GetMessageOfTheDay() const
{
	return messageOfTheDay;
}

void Client::SetMessageOfTheDay(String message)
{
	messageOfTheDay = std::move(message);
	notifyMessageOfTheDay();
}

UpdateInfo Client::GetUpdateInfo() const
{
	return updateInfo;
}

std::vector<std::pair<String, ByteString>> Client::GetServerNotifications() const
{
	return serverNotifications;
}

// The walk goes over a copy and skips any listener removed meanwhile, so that one which removes itself (or
// another) while it is told neither breaks the walk nor makes it skip the next one.
template<class Call>
void Client::TellListeners(Call call)
{
	std::vector<ClientListener *> registered = listeners;
	for (ClientListener *listener : registered)
	{
		if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
		{
			call(listener);
		}
	}
}

void Client::notifyUpdateAvailable()
{
	TellListeners([this](ClientListener *listener) { listener->NotifyUpdateAvailable(this); });
}

void Client::notifyAuthUserChanged()
{
	TellListeners([this](ClientListener *listener) { listener->NotifyAuthUserChanged(this); });
}

void Client::notifyMessageOfTheDay()
{
	TellListeners([this](ClientListener *listener) { listener->NotifyMessageOfTheDay(this); });
}

void Client::notifyNewNotification(std::pair<String, ByteString> notification)
{
	TellListeners([this, &notification](ClientListener *listener) { listener->NotifyNewNotification(this, notification); });
}

void Client::ShutDownClient()
{
	if (versionCheckRequest)
	{
		versionCheckRequest->Cancel();
		versionCheckRequest = nullptr;
	}
	if (alternateVersionCheckRequest)
	{
		alternateVersionCheckRequest->Cancel();
		alternateVersionCheckRequest = nullptr;
	}
	http::RequestManager::Ref().Shutdown();
	SavePreferences();
}

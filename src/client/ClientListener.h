// ClientListener: how screens hear from the client; each notification does nothing unless overridden.
#pragma once

#include <utility>

#include "common/String.h"

class Client;

class ClientListener
{
public:
	virtual ~ClientListener() = default;

	virtual void NotifyUpdateAvailable(Client *client)
	{
		(void)client;
	}
	virtual void NotifyAuthUserChanged(Client *client)
	{
		(void)client;
	}
	virtual void NotifyMessageOfTheDay(Client *client)
	{
		(void)client;
	}
	// The text and the link of one notification from the service.
	virtual void NotifyNewNotification(Client *client, std::pair<String, ByteString> notification)
	{
		(void)client;
		(void)notification;
	}
};

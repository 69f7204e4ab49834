// Notification: a message at the side of the game screen with an action run when it is clicked.
#pragma once

#include "common/String.h"

class GameController;

class Notification
{
public:
	explicit Notification(String message) : Message(std::move(message))
	{
	}
	virtual ~Notification() = default;
	virtual void Action();

	String Message;
};

// Offers the updater.
class UpdateNotification : public Notification
{
public:
	UpdateNotification(GameController *controller, String message);
	void Action() override;

private:
	GameController *controller;
};

// Opens its link in the desktop's browser.
class LinkNotification : public Notification
{
public:
	LinkNotification(ByteString link, String message);
	void Action() override;

private:
	ByteString link;
};

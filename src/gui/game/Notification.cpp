/*
 * Supplies the click actions: the base one does nothing, the update one asks the controller to
 * confirm, and the link one hands its URI to the platform.
 */
#include "gui/game/Notification.h"

#include "common/Platform.h"
#include "gui/game/GameController.h"

void Notification::Action()
{
}

UpdateNotification::UpdateNotification(GameController *controller, String message)
	: Notification(std::move(message)), controller(controller)
{
}

void UpdateNotification::Action()
{
	controller->ConfirmUpdate();
}

LinkNotification::LinkNotification(ByteString link, String message)
	: Notification(std::move(message)), link(std::move(link))
{
}

void LinkNotification::Action()
{
	Platform::OpenUri(link);
}

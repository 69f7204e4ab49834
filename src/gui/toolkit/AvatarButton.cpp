// The avatar button: one download per button, the picture drawn as it is, and a click made of a press and a
// left release on the button.
#include "gui/toolkit/AvatarButton.h"

#include "graphics/Canvas.h"
#include "graphics/PixelBuffer.h"
#include "gui/toolkit/ContextMenu.h"

namespace ui
{
namespace
{
constexpr int LEFT_BUTTON = 1;
constexpr int RIGHT_BUTTON = 3;
constexpr int OPAQUE = 255;
}

AvatarButton::AvatarButton(Point position, Point size, ByteString userName)
	: Component(position, size), userName(std::move(userName))
{
}

AvatarButton::~AvatarButton()
{
	delete avatar;
}

void AvatarButton::OnContextMenuAction(int)
{
}

void AvatarButton::Tick(float)
{
	// The flag is set with the request and is not cleared afterwards, so a download that brings no
	// picture is not started again on the next tick.
	if (!avatar && !avatarRequested && !userName.empty())
	{
		avatarRequested = true;
		RequestSetup(userName, size.X, size.Y);
		RequestStart();
	}
	RequestPoll();
}

void AvatarButton::Draw(const Point &screenPosition)
{
	Component::Draw(screenPosition);
	if (avatar)
	{
		GetCanvas()->DrawImage(avatar, screenPosition.X, screenPosition.Y, OPAQUE);
	}
}

void AvatarButton::OnMouseClick(int x, int y, int button)
{
	if (button != RIGHT_BUTTON)
	{
		pressed = true;
		return;
	}
	if (menu)
	{
		// The click arrives in the button's own coordinates, while Show wants a screen position,
		// so the button's screen position is added.
		menu->Show(GetScreenPos() + Point(x, y));
	}
}

void AvatarButton::OnMouseUnclick(int, int, int button)
{
	if (button != LEFT_BUTTON || !pressed)
	{
		return;
	}
	pressed = false;
	DoAction();
}

void AvatarButton::OnResponse(std::unique_ptr<PixelBuffer> image)
{
	// The button owns the raw pointer: an earlier picture is freed before release() hands over the
	// new one, and the destructor frees the last.
	delete avatar;
	avatar = image.release();
}

void AvatarButton::SetUsername(ByteString newUserName)
{
	// Once the request has gone out the name is frozen, so GetUsername keeps naming the user whose
	// picture was asked for.
	if (avatarRequested)
	{
		return;
	}
	userName = std::move(newUserName);
}

void AvatarButton::DoAction()
{
	if (actionCallback)
	{
		actionCallback();
	}
}
}

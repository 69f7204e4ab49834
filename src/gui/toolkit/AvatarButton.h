// ui::AvatarButton shows a user's avatar, downloaded once and scaled to the button, and runs a callback when it
// is clicked; until the picture arrives, or when it never does, it draws nothing.
#pragma once

#include "client/http/ImageRequest.h"
#include "client/http/RequestMonitor.h"
#include "gui/toolkit/Component.h"

#include <functional>
#include <memory>

class PixelBuffer;

namespace ui
{
class AvatarButton : public Component, public http::RequestMonitor<http::AvatarRequest>
{
public:
	// An empty name never asks for a picture.
	AvatarButton(Point position, Point size, ByteString userName);
	// A pending download is cancelled, so no late result arrives.
	~AvatarButton() override;

	// A menu, when wanted, is the owner's to give; the button ignores the chosen item.
	void OnContextMenuAction(int item) override;
	void Tick(float timeStep) override;
	void Draw(const Point &screenPosition) override;
	void OnMouseClick(int x, int y, int button) override;
	void OnMouseUnclick(int x, int y, int button) override;
	// A null image leaves the button without a picture.
	void OnResponse(std::unique_ptr<PixelBuffer> image) override;

	// Takes effect only until the picture has been asked for: the request is made once per button.
	void SetUsername(ByteString newUserName);
	ByteString GetUsername() const
	{
		return userName;
	}
	void SetActionCallback(std::function<void()> callback)
	{
		actionCallback = std::move(callback);
	}
	void DoAction();

private:
	PixelBuffer *avatar = nullptr;
	ByteString userName;
	bool avatarRequested = false;
	std::function<void()> actionCallback;
	bool pressed = false;
};
}

// LoginView: the sign-in window. It grows downwards by the height of the status text it shows, and closes through
// its controller once a sign-in has succeeded.
#pragma once

#include "gui/toolkit/Window.h"

namespace ui
{
class Button;
class Label;
class Textbox;
}
class LoginController;
class LoginModel;

class LoginView : public ui::Window
{
public:
	LoginView();

	void AttachController(LoginController *newController)
	{
		controller = newController;
	}
	void NotifyStatusChanged(LoginModel *sender);

	void OnTick(float timeStep) override;
	void OnDraw() override;
	// Escape or a press outside only closes the window: the signed-in user stays as it was.
	void OnTryExit(int exitMethod) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

private:
	LoginController *controller = nullptr;
	ui::Button *loginButton = nullptr;
	ui::Button *logoutButton = nullptr;
	ui::Label *titleLabel = nullptr;
	ui::Label *infoLabel = nullptr;
	ui::Textbox *usernameField = nullptr;
	ui::Textbox *passwordField = nullptr;
	ui::Point targetSize;

	friend class LoginViewTestAccess;
};

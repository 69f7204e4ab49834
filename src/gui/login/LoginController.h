// LoginController: the sign-in screen. Whatever user its window ends with becomes the client's signed-in user when
// it exits, which is how "Sign Out" signs out.
#pragma once

#include "common/String.h"
#include "gui/ChildScreen.h"

#include <functional>

class LoginModel;
class LoginView;

class LoginController : public ChildScreen
{
public:
	explicit LoginController(std::function<void()> onDone = nullptr);
	~LoginController() override;
	LoginController(const LoginController &) = delete;
	LoginController &operator=(const LoginController &) = delete;

	ui::Window *GetView() const override;
	void Login(const ByteString &userName, const ByteString &password);
	void Exit();

private:
	LoginView *view;
	LoginModel *model;
	std::function<void()> onDone;
};

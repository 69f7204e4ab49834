/*
 * Joins the sign-in window to its model: login requests go down to the model, which reports back
 * to the view directly as its observer. Exit then hands the model's user to the client.
 */
#include "gui/login/LoginController.h"

#include "client/Client.h"
#include "gui/login/LoginModel.h"
#include "gui/login/LoginView.h"

LoginController::LoginController(std::function<void()> onDone)
	: view(new LoginView()), model(new LoginModel()), onDone(std::move(onDone))
{
	view->AttachController(this);
	model->AddObserver(view);
}

LoginController::~LoginController()
{
	view->CloseActiveWindow();
	delete model;
	delete view;
}

ui::Window *LoginController::GetView() const
{
	return view;
}

void LoginController::Login(const ByteString &userName, const ByteString &password)
{
	model->Login(userName, password);
}

void LoginController::Exit()
{
	view->CloseActiveWindow();
	// The user is set before onDone runs, so the callback already finds the new one signed in.
	Client::Instance().SetSignedInUser(model->GetUser());
	if (onDone)
	{
		onDone();
	}
	HasExited = true;
}

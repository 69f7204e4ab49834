/*
 * Runs a sign-in attempt and tells the observing views about each stage, first the progress or
 * refusal text and then the outcome.
 */
#include "gui/login/LoginModel.h"

#include "client/Client.h"
#include "client/ClientSettings.h"
#include "gui/login/LoginView.h"

void LoginModel::AddObserver(LoginView *observer)
{
	observers.push_back(observer);
}

void LoginModel::Login(const ByteString &userName, const ByteString &password)
{
	if (userName.find('@') != ByteString::npos)
	{
		statusText = String::Build("Use your Quarzel account to log in, not your email. If you don't have a Quarzel "
								   "account, you can create one at https://",
			ClientSettings::Current().mainServer.DecodeUtf8(true), "/Register.html");
		status = false;
		Notify();
		return;
	}
	statusText = "Logging in...";
	status = false;
	// Sent before the blocking request, so the views already hold the progress text while it runs.
	Notify();
	Client &client = Client::Instance();
	status = client.Login(userName, password, user) == WebCallOk;
	statusText = status ? String("Logged in") : client.GetLastError();
	// With status true this makes LoginView exit through its controller, which reads the user, so
	// the user and status must be final by now.
	Notify();
}

void LoginModel::Notify()
{
	for (LoginView *observer : observers)
	{
		observer->NotifyStatusChanged(this);
	}
}

// LoginModel: one sign-in attempt after another against the online service, with the text and outcome its views
// show. The password passes through and is never kept.
#pragma once

#include "client/User.h"
#include "common/String.h"

#include <vector>

class LoginView;

class LoginModel
{
public:
	virtual ~LoginModel() = default;

	void AddObserver(LoginView *observer);
	// Blocks on the request; an e-mail address for a user name never reaches the service.
	void Login(const ByteString &userName, const ByteString &password);

	String GetStatusText() const
	{
		return statusText;
	}
	bool GetStatus() const
	{
		return status;
	}
	User GetUser() const
	{
		return user;
	}

private:
	std::vector<LoginView *> observers;
	String statusText;
	bool status = false;
	User user;

	void Notify();
};

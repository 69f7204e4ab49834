// ProfileActivity: one user's public profile from the online service, fetched and, for the signed-in user's own,
// saved back without ever blocking. It shows itself and deletes itself when it closes.
#pragma once

#include "client/UserInfo.h"
#include "client/http/RequestMonitor.h"
#include "client/http/UserInfoRequests.h"
#include "gui/toolkit/WindowActivity.h"

namespace ui
{
class Button;
class Label;
class ScrollPanel;
}

class ProfileActivity : public WindowActivity,
						public http::RequestMonitor<http::SaveUserInfoRequest>,
						public http::RequestMonitor<http::GetUserInfoRequest>
{
public:
	explicit ProfileActivity(ByteString userName);

	void OnTick(float timeStep) override;
	void OnDraw() override;
	void OnTryExit(int exitMethod) override;
	void OnResponse(bool saved) override;
	void OnResponse(std::unique_ptr<UserInfo> info) override;

private:
	ui::ScrollPanel *scrollPanel = nullptr;
	ui::Label *location = nullptr;
	ui::Label *bio = nullptr;
	ui::Button *saveButton = nullptr;
	UserInfo info;
	bool editable = false;
	bool loading = true;
	bool saving = false;
	bool doError = false;
	String doErrorMessage;

	void setUserInfo(UserInfo newInfo);
	void Save();
	void ResizeArea();

	friend class ProfileActivityTestAccess;
};

// PreviewController: the save preview of one online save. It owns the preview's model and window, turns the
// window's actions into model changes and web calls, and tells its opener when the preview has closed and
// whether the user chose to open the save.
#pragma once

#include "client/ClientListener.h"
#include "common/String.h"
#include "gui/ChildScreen.h"

#include <functional>

class LoginController;
class PreviewModel;
class PreviewView;
class SaveInfo;

class PreviewController : public ChildScreen, public ClientListener
{
public:
	// A date of 0 asks for the save's current version. An instant preview opens the save as soon as it is
	// there. The opener shows the window.
	PreviewController(int saveID, int saveDate, bool instant, std::function<void()> onDone);
	~PreviewController() override;
	PreviewController(const PreviewController &) = delete;
	PreviewController &operator=(const PreviewController &) = delete;

	void NotifyAuthUserChanged(Client *client) override;
	ui::Window *GetView() const override;

	// Owned by the model and valid until the controller goes; its GameSave is there once the bytes parsed.
	SaveInfo *GetSaveInfo() const;
	bool IsOpenRequested() const;
	int GetSaveID() const
	{
		return saveID;
	}
	// The per-frame step, from the window's tick.
	void Update();
	void Exit();
	void DoOpen();
	void OpenInBrowser();
	void ShowLogin();
	void FavouriteSave();
	// True when the service took the comment.
	bool SubmitComment(const String &comment);
	void Report(const String &message);
	// Each true when another page was asked for.
	bool NextCommentPage();
	bool PrevCommentPage();

private:
	int saveID;
	PreviewModel *model;
	PreviewView *view;
	// Owned; null while none is open.
	LoginController *loginWindow = nullptr;
	std::function<void()> onDone;

	// Closes the window, marks the preview as exited and tells the opener.
	void Finish();

	friend class PreviewControllerTestAccess;
};

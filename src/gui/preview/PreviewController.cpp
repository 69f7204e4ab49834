/*
 * Connects the preview's model and window to the signed-in account, the service and the opener.
 * The window's tick drives Update, which polls the downloads and closes the preview once an open
 * was requested and the save's bytes have parsed. Update, Exit and Report all close through
 * Finish, which sets HasExited before it calls the opener back.
 */
#include "gui/preview/PreviewController.h"

#include "client/Client.h"
#include "client/ClientWebAddress.h"
#include "client/SaveInfo.h"
#include "common/Platform.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/dialogs/InformationMessage.h"
#include "gui/login/LoginController.h"
#include "gui/preview/PreviewModel.h"
#include "gui/preview/PreviewModelException.h"
#include "gui/preview/PreviewView.h"

namespace
{
constexpr int SHORTEST_COMMENT = 4;

bool SignedIn()
{
	return Client::Instance().GetSignedInUser().UserID != 0;
}
}

PreviewController::PreviewController(int saveID, int saveDate, bool instant, std::function<void()> onDone)
	: saveID(saveID), model(new PreviewModel()), view(new PreviewView())
{
	model->AddObserver(view);
	// AttachController reads the save ID back through GetSaveID, so saveID has to be set by then;
	// the initialiser list does that.
	view->AttachController(this);
	// Has to come before UpdateSave, which leaves out the comments request when an open is already
	// requested.
	model->SetDoOpen(instant);
	model->UpdateSave(saveID, saveDate);
	if (SignedIn())
	{
		model->SetCommentBoxEnabled(true);
	}
	Client::Instance().AddListener(this);
	this->onDone = std::move(onDone);
}

PreviewController::~PreviewController()
{
	view->CloseActiveWindow();
	// Unregistered before the model is deleted, because NotifyAuthUserChanged writes to the model.
	Client::Instance().RemoveListener(this);
	delete loginWindow;
	delete model;
	delete view;
}

void PreviewController::NotifyAuthUserChanged(Client *)
{
	model->SetCommentBoxEnabled(SignedIn());
}

ui::Window *PreviewController::GetView() const
{
	return view;
}

SaveInfo *PreviewController::GetSaveInfo() const
{
	return model->GetSaveInfo();
}

bool PreviewController::IsOpenRequested() const
{
	return model->GetDoOpen();
}

void PreviewController::Update()
{
	model->Update();
	if (loginWindow && loginWindow->HasExited)
	{
		delete loginWindow;
		loginWindow = nullptr;
	}
	SaveInfo *save = model->GetSaveInfo();
	// HasExited keeps a later tick from calling the opener a second time. A save whose bytes
	// failed to parse has no GameSave and never gets through here.
	if (model->GetDoOpen() && save && save->GetGameSave() && !HasExited)
	{
		Finish();
	}
}

void PreviewController::Finish()
{
	view->CloseActiveWindow();
	HasExited = true;
	if (onDone)
	{
		onDone();
	}
}

void PreviewController::Exit()
{
	Finish();
}

void PreviewController::DoOpen()
{
	model->SetDoOpen(true);
}

void PreviewController::OpenInBrowser()
{
	Platform::OpenUri(MainServerUri(ByteString::Build("/Browse/View.html?ID=", saveID)));
}

// A sign-in window left with Escape never exits; it goes when the next one opens.
void PreviewController::ShowLogin()
{
	delete loginWindow;
	loginWindow = new LoginController();
	loginWindow->GetView()->MakeActiveWindow();
}

void PreviewController::FavouriteSave()
{
	SaveInfo *save = model->GetSaveInfo();
	// The record is needed because the new state is the opposite of the one stored in it.
	if (!save || !SignedIn())
	{
		return;
	}
	try
	{
		model->SetFavourite(!save->favourite);
	}
	catch (const PreviewModelException &error)
	{
		new ErrorMessage("Error", ByteString(error.what()).DecodeUtf8(true), {});
	}
}

bool PreviewController::SubmitComment(const String &comment)
{
	if (comment.size() < SHORTEST_COMMENT)
	{
		new ErrorMessage("Error", "Comment is too short", {});
		return false;
	}
	if (Client::Instance().AddComment(saveID, comment) != WebCallOk)
	{
		new ErrorMessage("Error submitting comment", Client::GetThreadLastError(), {});
		return false;
	}
	// Counted before the page is requested, so the page label sent by UpdateComments includes the
	// new comment: going from 20 to 21 makes it "of 2".
	model->CommentAdded();
	model->UpdateComments(1);
	return true;
}

void PreviewController::Report(const String &message)
{
	if (Client::Instance().ReportSave(saveID, message) != WebCallOk)
	{
		new ErrorMessage("Error", "Unable to file report: " + Client::GetThreadLastError(), {});
		return;
	}
	Finish();
	new InformationMessage("Information", "Report submitted", false);
}

bool PreviewController::NextCommentPage()
{
	// Refusing while a page is loading keeps quick wheel steps from skipping pages. On page 3 of 3
	// nothing is requested.
	if (model->GetCommentsPageNum() >= model->GetCommentsPageCount() || !model->GetCommentsLoaded() ||
		model->GetDoOpen())
	{
		return false;
	}
	model->UpdateComments(model->GetCommentsPageNum() + 1);
	return true;
}

bool PreviewController::PrevCommentPage()
{
	if (model->GetCommentsPageNum() <= 1 || !model->GetCommentsLoaded() || model->GetDoOpen())
	{
		return false;
	}
	model->UpdateComments(model->GetCommentsPageNum() - 1);
	return true;
}

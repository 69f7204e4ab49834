// The preview model's state, its three downloads and their polling; the answers are read in
// PreviewModelReplies.cpp.
#include "gui/preview/PreviewModel.h"

#include "client/Client.h"
#include "client/ClientWebAddress.h"
#include "client/GameSave.h"
#include "client/SaveInfo.h"
#include "client/http/Request.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/preview/PreviewModelException.h"
#include "gui/preview/PreviewView.h"
#include "gui/preview/SaveComment.h"

#include <algorithm>
#include <string>

namespace
{
// GetCommentsPageCount multiplies by 0.05, which is one twentieth; the two must change together.
constexpr int COMMENTS_PER_PAGE = 20;

// The session headers go on before Start. The caller keeps the pointer only to poll or cancel the
// request.
http::Request *StartRequest(const ByteString &uri, bool withSession)
{
	auto *request = new http::Request(uri);
	if (withSession)
	{
		User user = Client::Instance().GetSignedInUser();
		request->SetSessionHeaders(ByteString::Build(user.UserID), user.SessionID);
	}
	request->Start();
	return request;
}

// Takes the pointer by reference so that the caller's slot becomes null and is not polled again. A
// null slot is left alone.
void CancelRequest(http::Request *&request)
{
	if (request)
	{
		request->Cancel();
		request = nullptr;
	}
}
}

PreviewModel::~PreviewModel()
{
	CancelRequest(saveDataDownload);
	CancelRequest(saveInfoDownload);
	CancelRequest(commentsDownload);
	delete saveInfo;
	delete saveData;
	ClearComments();
}

void PreviewModel::AddObserver(PreviewView *view)
{
	observers.push_back(view);
	view->NotifySaveChanged(this);
	view->NotifyCommentsChanged(this);
	view->NotifyCommentsPageChanged(this);
	view->NotifyCommentBoxEnabledChanged(this);
}

// The count times 0.05 in single precision, rounded up: the same as the whole-number rule for every count up to
// 200,000. A count the service sent below 0 still leaves one page.
int PreviewModel::GetCommentsPageCount() const
{
	// 41 comments give 2.05, cut to 2 and raised to 3 pages; 40 give exactly 2; 0 gives 0, which
	// the last line lifts to 1.
	float pages = float(commentsTotal) * 0.05f;
	int whole = int(pages);
	if (pages > float(whole))
	{
		++whole;
	}
	return std::max(whole, 1);
}

void PreviewModel::SetCommentBoxEnabled(bool enabled)
{
	if (enabled == commentBoxEnabled)
	{
		return;
	}
	commentBoxEnabled = enabled;
	for (PreviewView *view : observers)
	{
		view->NotifyCommentBoxEnabledChanged(this);
	}
}

void PreviewModel::UpdateSave(int newSaveID, int newSaveDate)
{
	saveID = newSaveID;
	saveDate = newSaveDate;
	delete saveInfo;
	saveInfo = nullptr;
	delete saveData;
	saveData = nullptr;
	ClearComments();
	// Sent while the record and the comments are null, so that the views clear what they showed
	// before the new requests start.
	if (!observers.empty())
	{
		NotifySaveChanged();
		NotifyCommentsChanged();
	}
	// Save 1234 with date 0 reads "/1234.qzs"; with date 99 it reads "/1234_99.qzs".
	ByteString dataPath = saveDate ? ByteString::Build("/", saveID, "_", saveDate, ".qzs")
								   : ByteString::Build("/", saveID, ".qzs");
	saveDataDownload = StartRequest(StaticServerUri(dataPath), false);
	ByteString infoPath = ByteString::Build("/Browse/View.json?ID=", saveID);
	if (saveDate)
	{
		infoPath += ByteString::Build("&Date=", saveDate);
	}
	saveInfoDownload = StartRequest(MainServerUri(infoPath), true);
	// A preview that opens at once shows no comments. commentsLoaded then stays false, which also
	// makes later page requests do nothing.
	if (!doOpenRequested)
	{
		commentsLoaded = false;
		StartCommentsRequest();
	}
}

void PreviewModel::UpdateComments(int pageNumber)
{
	if (!commentsLoaded)
	{
		return;
	}
	ClearComments();
	// Lowered before the request starts, so a second call returns early and cannot overwrite the
	// pointer of a pending download.
	commentsLoaded = false;
	commentsPageNumber = pageNumber;
	if (!doOpenRequested)
	{
		StartCommentsRequest();
	}
	NotifyCommentsChanged();
	NotifyCommentsPageChanged();
}

// The start is counted in 64 bits: a page number from a huge comment count must not wrap round.
void PreviewModel::StartCommentsRequest()
{
	// Page 1 starts at 0 and page 3 at 40.
	int64_t start = (int64_t(commentsPageNumber) - 1) * COMMENTS_PER_PAGE;
	commentsDownload = StartRequest(MainServerUri(ByteString::Build("/Browse/Comments.json?ID=", saveID, "&Start=",
										ByteString(std::to_string(start)), "&Count=", COMMENTS_PER_PAGE)),
		true);
}

void PreviewModel::ClearComments()
{
	if (!saveComments)
	{
		return;
	}
	for (SaveComment *comment : *saveComments)
	{
		delete comment;
	}
	delete saveComments;
	saveComments = nullptr;
}

// Asks CheckDone before Finish so that the frame is not held up. The slot is null by the time the
// caller handles the answer, and body and status stay untouched when the result is false.
bool PreviewModel::TakeFinished(http::Request *&request, ByteString &body, int &status)
{
	if (!request || !request->CheckDone())
	{
		return false;
	}
	status = 0;
	body = request->Finish(&status);
	request = nullptr;
	// Only for the last error's text; whether the answer is usable is decided by its caller.
	Client::Instance().CheckServerReply(ByteString(), status, true);
	return true;
}

void PreviewModel::Update()
{
	ByteString body;
	int status = 0;
	if (TakeFinished(saveDataDownload, body, status))
	{
		SaveDataFinished(body, status);
	}
	if (TakeFinished(saveInfoDownload, body, status))
	{
		SaveInfoFinished(body, status);
	}
	if (TakeFinished(commentsDownload, body, status))
	{
		CommentsFinished(body, status);
	}
}

// The bytes and the record may arrive in either order. Whichever handler runs second finds the
// other part present and calls OnSaveReady.
void PreviewModel::SaveDataFinished(const ByteString &body, int status)
{
	if (status != 200 || body.empty())
	{
		// The text was set by CheckServerReply in TakeFinished just before; another client call in
		// between could replace it.
		NotifySaveLoadingError(Client::GetThreadLastError());
		return;
	}
	delete saveData;
	saveData = new std::vector<char>(body.begin(), body.end());
	if (saveInfo)
	{
		OnSaveReady();
	}
}

void PreviewModel::SaveInfoFinished(const ByteString &body, int status)
{
	if (status != 200 || body.empty())
	{
		NotifySaveLoadingError(Client::GetThreadLastError());
		return;
	}
	if (!ParseSaveInfo(body))
	{
		NotifySaveLoadingError("Could not parse save info");
		return;
	}
	// For a missing save, ParseSaveInfo has just dropped the bytes and started the placeholder
	// download, so saveData is null here and SaveDataFinished completes the save later.
	if (saveData)
	{
		OnSaveReady();
	}
}

void PreviewModel::CommentsFinished(const ByteString &body, int status)
{
	ClearComments();
	if (status == 200 && !body.empty())
	{
		ParseComments(body);
	}
	// Set after a failed download too; otherwise no further page could be requested. The comments
	// are then null and the views are still told.
	commentsLoaded = true;
	NotifyCommentsChanged();
	NotifyCommentsPageChanged();
}

// The service answered for a save it does not have: the fixed placeholder save is shown in its place.
void PreviewModel::StartPlaceholderDownload()
{
	// Both the pending request and bytes that already arrived are dropped, so the old data cannot
	// be joined to the placeholder's record.
	CancelRequest(saveDataDownload);
	delete saveData;
	saveData = nullptr;
	saveDataDownload = StartRequest(StaticServerUri("/2157797.qzs"), false);
}

// Needs both the record and the bytes. The views are notified whether or not the bytes parse, so a
// broken save still shows its name and description.
void PreviewModel::OnSaveReady()
{
	commentsTotal = saveInfo->comments;
	try
	{
		auto *gameSave = new GameSave(*saveData);
		if (gameSave->fromNewerVersion)
		{
			new ErrorMessage("This save is from a newer version",
				"Please update QZL in game or at https://" + ClientSettings::Current().mainServer.DecodeUtf8(true), {});
		}
		saveInfo->SetGameSave(gameSave);
	}
	catch (const ParseException &error)
	{
		new ErrorMessage("Error", ByteString(error.what()).DecodeUtf8(true), {});
		// The record is left without a GameSave, so the controller's Update does not finish an
		// open and the window disables its Open button.
		canOpen = false;
	}
	NotifySaveChanged();
	NotifyCommentsPageChanged();
	// If the page is still loading, CommentsFinished sends this notification when it arrives.
	if (commentsLoaded)
	{
		NotifyCommentsChanged();
	}
}

void PreviewModel::SetFavourite(bool favourite)
{
	if (!saveInfo)
	{
		return;
	}
	// The local flag changes only after the service agrees; on a refusal the exception leaves the
	// record and the views as they were.
	if (Client::Instance().FavouriteSave(saveInfo->GetID(), favourite) != WebCallOk)
	{
		String prefix = favourite ? String("Error, could not fav. the save: ") : String("Error, could not unfav. the save: ");
		throw PreviewModelException(prefix + Client::GetThreadLastError());
	}
	saveInfo->favourite = favourite;
	NotifySaveChanged();
}

void PreviewModel::CommentAdded()
{
	// The record is raised as well because OnSaveReady copies its count over commentsTotal; a
	// comment added while the bytes are still loading would otherwise be lost from the total.
	if (saveInfo)
	{
		saveInfo->comments++;
	}
	commentsTotal++;
}

void PreviewModel::NotifySaveChanged()
{
	for (PreviewView *view : observers)
	{
		view->NotifySaveChanged(this);
	}
}

void PreviewModel::NotifyCommentsChanged()
{
	for (PreviewView *view : observers)
	{
		view->NotifyCommentsChanged(this);
	}
}

void PreviewModel::NotifyCommentsPageChanged()
{
	for (PreviewView *view : observers)
	{
		view->NotifyCommentsPageChanged(this);
	}
}

void PreviewModel::NotifySaveLoadingError(const String &text)
{
	for (PreviewView *view : observers)
	{
		view->SaveLoadingError(text);
	}
}

// PreviewModel: one online save as the preview shows it: its record, its bytes and the GameSave made of them,
// and one page of its comments. The three downloads are requests of its own, polled once a frame from the main
// thread, so the window never waits for the service.
#pragma once

#include "common/String.h"

#include <cstdint>
#include <vector>

class PreviewView;
class SaveComment;
class SaveInfo;

namespace http
{
class Request;
}

class PreviewModel
{
public:
	PreviewModel() = default;
	// Cancels the pending requests; tells no observer.
	virtual ~PreviewModel();
	PreviewModel(const PreviewModel &) = delete;
	PreviewModel &operator=(const PreviewModel &) = delete;

	// Sends the new view the four notifications, in the order save, comments, page, comment box.
	void AddObserver(PreviewView *view);
	void SetDoOpen(bool doOpen)
	{
		doOpenRequested = doOpen;
	}
	bool GetDoOpen() const
	{
		return doOpenRequested;
	}
	bool GetCanOpen() const
	{
		return canOpen;
	}
	// Owned by the model; its GameSave is there once the bytes parsed.
	SaveInfo *GetSaveInfo() const
	{
		return saveInfo;
	}
	// Owned by the model; null while no page is there.
	std::vector<SaveComment *> *GetComments() const
	{
		return saveComments;
	}
	bool GetCommentsLoaded() const
	{
		return commentsLoaded;
	}
	int GetCommentsPageNum() const
	{
		return commentsPageNumber;
	}
	// At least 1.
	int GetCommentsPageCount() const;
	void SetCommentBoxEnabled(bool enabled);
	bool GetCommentBoxEnabled() const
	{
		return commentBoxEnabled;
	}

	// Once per model, with no request pending.
	void UpdateSave(int saveID, int saveDate);
	// Does nothing while a page is on its way.
	void UpdateComments(int pageNumber);
	// The per-frame poll; never waits.
	void Update();
	// Blocks for the service's answer; throws PreviewModelException when it refuses.
	void SetFavourite(bool favourite);
	void CommentAdded();

private:
	bool doOpenRequested = false;
	// Cleared when the save's bytes are no save.
	bool canOpen = true;
	// Not owned, in order of registration.
	std::vector<PreviewView *> observers;
	// Owned; null until the save's record has been read.
	SaveInfo *saveInfo = nullptr;
	// Owned; null until the save's bytes arrived.
	std::vector<char> *saveData = nullptr;
	// Owned with the records; null while no page is there.
	std::vector<SaveComment *> *saveComments = nullptr;
	// Each null when none is pending; a finished or cancelled request belongs to the request manager.
	http::Request *saveDataDownload = nullptr;
	http::Request *saveInfoDownload = nullptr;
	http::Request *commentsDownload = nullptr;
	int32_t saveID = 0;
	// 0 leaves the date out of the addresses.
	int32_t saveDate = 0;
	bool commentBoxEnabled = false;
	// The page asked for last has arrived, or failed.
	bool commentsLoaded = false;
	int32_t commentsTotal = 0;
	// Counted from 1.
	int32_t commentsPageNumber = 1;

	void StartCommentsRequest();
	void ClearComments();
	// Each true when a pending request has finished; it hands over the body and the status and is forgotten.
	static bool TakeFinished(http::Request *&request, ByteString &body, int &status);
	void SaveDataFinished(const ByteString &body, int status);
	void SaveInfoFinished(const ByteString &body, int status);
	void CommentsFinished(const ByteString &body, int status);
	// False when the body is no save record; the record is null then.
	bool ParseSaveInfo(const ByteString &body);
	void ParseComments(const ByteString &body);
	void StartPlaceholderDownload();
	void OnSaveReady();
	void NotifySaveChanged();
	void NotifyCommentsChanged();
	void NotifyCommentsPageChanged();
	void NotifySaveLoadingError(const String &text);
};

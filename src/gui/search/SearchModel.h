// SearchModel: the state of the online save browser (query, sort, filters, page, the page's saves, the popular
// tags, the selection and the save chosen in the preview). Pages and tags are fetched through the client's
// blocking calls on worker threads and taken over on the main thread by Update, so the window never waits.
#pragma once

#include "common/String.h"

#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

class SaveInfo;
class SearchView;

class SearchModel
{
public:
	using Tag = std::pair<ByteString, int>;

	SearchModel();
	// Waits for the fetches still running, so that no thread outlives the model.
	virtual ~SearchModel();
	SearchModel(const SearchModel &) = delete;
	SearchModel &operator=(const SearchModel &) = delete;

	// Sends the new window the current state: save list, page, sort, own filter, tag list.
	void AddObserver(SearchView *observer);
	// Starts fetching a page; false, with nothing changed, while a save-list fetch runs.
	bool UpdateSaveList(int page, String query);
	// Takes over finished fetches; once a tick.
	void Update();
	// The three setters change nothing while a save-list fetch runs, but always notify.
	void SetSort(ByteString newSort);
	void SetShowOwn(bool show);
	void SetShowFavourite(bool show);
	void SelectSave(int saveID);
	void DeselectSave(int saveID);
	void ClearSelected();
	// Keeps a copy of the record; null forgets the held one.
	void SetLoadedSave(const SaveInfo *save);
	// The model keeps ownership; null when none was chosen.
	SaveInfo *GetLoadedSave() const
	{
		return loadedSave.get();
	}

	// The records belong to the model and stay valid until the next save-list fetch starts.
	std::vector<SaveInfo *> GetSaveList() const;
	std::vector<Tag> GetTagList() const
	{
		return tagList;
	}
	int GetPageCount() const;
	bool GetShowTags() const
	{
		return showTags;
	}
	int GetPageNum() const
	{
		return currentPage;
	}
	String GetLastQuery() const
	{
		return lastQuery;
	}
	String GetLastError() const
	{
		return lastError;
	}
	ByteString GetSort() const
	{
		return sort;
	}
	bool GetShowOwn() const
	{
		return showOwn;
	}
	bool GetShowFavourite() const
	{
		return showFavourite;
	}
	std::vector<int> GetSelected() const
	{
		return selected;
	}
	bool GetSavesLoaded() const
	{
		return saveListLoaded;
	}

	static constexpr int PAGE_SIZE = 20;
	static constexpr int TAG_COUNT = 24;

private:
	// What a save-list fetch hands over: the saves, the server's total and the text of its own failure.
	struct SaveListResult
	{
		std::vector<std::unique_ptr<SaveInfo>> saves;
		int total = 0;
		String error;
	};

	std::unique_ptr<SaveInfo> loadedSave;
	ByteString sort = "best";
	String lastQuery;
	String lastError;
	// In the order selected, each id once.
	std::vector<int> selected;
	// Not owned.
	std::vector<SearchView *> observers;
	std::vector<std::unique_ptr<SaveInfo>> saveList;
	std::vector<Tag> tagList;
	int currentPage = 1;
	int resultCount = 0;
	bool showOwn = false;
	bool showFavourite = false;
	bool showTags = true;
	bool saveListLoaded = false;
	// Main thread only: a fetch was started and its result not yet taken over.
	bool saveListFetchRunning = false;
	bool tagListFetchRunning = false;
	// Set by each fetch thread once its result slot is written; the slot is read only after that.
	std::atomic<bool> saveListFetchDone = false;
	std::atomic<bool> tagListFetchDone = false;
	std::unique_ptr<SaveListResult> saveListResult;
	std::unique_ptr<std::vector<Tag>> tagListResult;
	std::thread saveListThread;
	std::thread tagListThread;

	void StartSaveListFetch();
	void StartTagListFetch();
	void TakeSaveList();
	void TakeTagList();

	void NotifySaveListChanged();
	void NotifyTagListChanged();
	void NotifyPageChanged();
	void NotifySortChanged();
	void NotifyShowOwnChanged();
	void NotifyShowFavouritesChanged();
	void NotifySelectedChanged();
};

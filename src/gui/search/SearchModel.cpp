// The save browser's model: the fetch threads and their hand-over, the filters, the selection and the page count.
#include "gui/search/SearchModel.h"

#include "client/Client.h"
#include "client/SaveInfo.h"
#include "gui/search/SearchView.h"

#include <algorithm>
#include <cmath>

namespace
{
// The client's way of saying that nothing went wrong that it could name.
const char UNSPECIFIED_ERROR[] = "Unspecified Error";

// "best" becomes "votes", and so does any other value that is not "new"; the browser's own names
// for the orders stay out of the request.
ByteString ServerSort(const ByteString &sort)
{
	return sort == "new" ? "date" : "votes";
}

// The own-saves filter wins over the favourites; without a signed-in user it asks for nothing.
ByteString Category(bool showOwn, bool showFavourite)
{
	ByteString category;
	if (showFavourite)
	{
		category = "Favourites";
	}
	User user = Client::Instance().GetSignedInUser();
	if (showOwn && user.UserID)
	{
		category = "by:" + user.Username;
	}
	return category;
}

// Joining a thread that was never started or was already joined throws, so both cases pass through
// here as no-ops. That lets the destructor and the fetch starters call it without knowing the
// thread's state.
void Join(std::thread &thread)
{
	if (thread.joinable())
	{
		thread.join();
	}
}
}

SearchModel::SearchModel() = default;

SearchModel::~SearchModel()
{
	// The workers write into members of this object, so they must have ended before those members
	// go. A std::thread destroyed while still joinable would also terminate the program.
	Join(saveListThread);
	Join(tagListThread);
}

void SearchModel::AddObserver(SearchView *observer)
{
	observers.push_back(observer);
	observer->NotifySaveListChanged(this);
	observer->NotifyPageChanged(this);
	observer->NotifySortChanged(this);
	observer->NotifyShowOwnChanged(this);
	observer->NotifyTagListChanged(this);
}

bool SearchModel::UpdateSaveList(int page, String query)
{
	// Refusing here keeps one save-list worker at a time, since they would share one result slot
	// and one done flag. The flag stays up until TakeSaveList runs, so a fetch that has finished
	// but was not taken over refuses too.
	if (saveListFetchRunning)
	{
		return false;
	}
	lastQuery = std::move(query);
	lastError = String();
	// An empty list that is not loaded is what the window shows as "Loading...". The records are
	// freed here, before the notifications, so observers that ask again get an empty list instead
	// of the old pointers. resultCount keeps the previous total until the new result is taken
	// over.
	saveListLoaded = false;
	saveList.clear();
	currentPage = page;
	// The tags belong to the plain front page. Page 2, a query, a filter or the date order each
	// turn them off.
	showTags = page == 1 && !showOwn && !showFavourite && sort == "best" && lastQuery.empty();
	NotifySaveListChanged();
	NotifyTagListChanged();
	NotifyPageChanged();
	selected.clear();
	NotifySelectedChanged();
	// A list that has arrived is kept for the model's lifetime; one that came back empty is asked
	// for again on the next visit to the front page.
	if (showTags && tagList.empty() && !tagListFetchRunning)
	{
		StartTagListFetch();
	}
	StartSaveListFetch();
	return true;
}

// The thread gets its own copies of what it asks for, so the main thread may go on as it likes.
void SearchModel::StartSaveListFetch()
{
	// Assigning to a thread that is still joinable terminates the program. The previous worker has
	// already set its done flag by now, so this wait is short.
	Join(saveListThread);
	// Both flags must be set before the thread starts. Cleared afterwards, the done flag could
	// wipe out a quick worker's signal, and the result would never be taken over.
	saveListFetchDone = false;
	saveListFetchRunning = true;
	// The offset counts from zero: page 1 starts at 0, page 3 at 40.
	int start = (currentPage - 1) * PAGE_SIZE;
	saveListThread = std::thread([this, start, query = lastQuery, serverSort = ServerSort(sort),
									 own = showOwn, favourite = showFavourite] {
		auto result = std::make_unique<SaveListResult>();
		result->saves = Client::Instance().SearchSaves(start, PAGE_SIZE, query, serverSort, Category(own, favourite),
			result->total);
		// The error is read on the worker, right after its own request, and travels with the
		// result.
		result->error = Client::GetThreadLastError();
		// The slot is filled before the flag is raised. Update reads the flag first, so once it
		// sees true the whole result is visible to the main thread.
		saveListResult = std::move(result);
		saveListFetchDone.store(true, std::memory_order_seq_cst);
	});
}

void SearchModel::StartTagListFetch()
{
	Join(tagListThread);
	tagListFetchDone = false;
	tagListFetchRunning = true;
	tagListThread = std::thread([this] {
		int total = 0;
		auto result = std::make_unique<std::vector<Tag>>(Client::Instance().GetTags(0, TAG_COUNT, String(), total));
		tagListResult = std::move(result);
		tagListFetchDone.store(true, std::memory_order_seq_cst);
	});
}

void SearchModel::Update()
{
	if (saveListFetchRunning && saveListFetchDone.load(std::memory_order_seq_cst))
	{
		TakeSaveList();
	}
	if (tagListFetchRunning && tagListFetchDone.load(std::memory_order_seq_cst))
	{
		TakeTagList();
	}
}

void SearchModel::TakeSaveList()
{
	// Cleared before the notifications, so the setters and UpdateSaveList accept changes again
	// from here on. The list counts as loaded even after a failure, which takes the window out of
	// its loading state.
	saveListFetchRunning = false;
	lastError = String();
	saveListLoaded = true;
	std::unique_ptr<SaveListResult> result = std::move(saveListResult);
	resultCount = 0;
	if (result)
	{
		saveList = std::move(result->saves);
		resultCount = result->total;
	}
	// An error is kept just for an empty page; the unspecified one is dropped, and the window then
	// reports that no saves were found.
	if (saveList.empty() && result && result->error != String(UNSPECIFIED_ERROR))
	{
		lastError = result->error;
	}
	NotifyPageChanged();
	NotifySaveListChanged();
}

void SearchModel::TakeTagList()
{
	tagListFetchRunning = false;
	std::unique_ptr<std::vector<Tag>> result = std::move(tagListResult);
	if (result)
	{
		tagList = std::move(*result);
	}
	NotifyTagListChanged();
}

void SearchModel::SetSort(ByteString newSort)
{
	// The notification goes out even when the change is refused, so a button the user has already
	// toggled is set back to the value still in force.
	if (!saveListFetchRunning)
	{
		sort = std::move(newSort);
	}
	NotifySortChanged();
}

void SearchModel::SetShowOwn(bool show)
{
	if (!saveListFetchRunning)
	{
		showOwn = show;
	}
	NotifyShowOwnChanged();
}

void SearchModel::SetShowFavourite(bool show)
{
	if (!saveListFetchRunning)
	{
		showFavourite = show;
	}
	NotifyShowFavouritesChanged();
}

void SearchModel::SelectSave(int saveID)
{
	if (std::find(selected.begin(), selected.end(), saveID) != selected.end())
	{
		return;
	}
	selected.push_back(saveID);
	NotifySelectedChanged();
}

void SearchModel::DeselectSave(int saveID)
{
	// std::erase returns how many ids it removed, so an id that was not selected causes no
	// notification.
	if (std::erase(selected, saveID))
	{
		NotifySelectedChanged();
	}
}

void SearchModel::ClearSelected()
{
	selected.clear();
	NotifySelectedChanged();
}

void SearchModel::SetLoadedSave(const SaveInfo *save)
{
	// The copy is made before the held record is destroyed, so passing the held record itself
	// works.
	loadedSave = save ? std::make_unique<SaveInfo>(*save) : nullptr;
}

std::vector<SaveInfo *> SearchModel::GetSaveList() const
{
	std::vector<SaveInfo *> saves;
	for (const std::unique_ptr<SaveInfo> &save : saveList)
	{
		saves.push_back(save.get());
	}
	return saves;
}

// Pages of 20, worked out in single precision; the front page has one more, and there is always one.
int SearchModel::GetPageCount() const
{
	// 41 results give 2.05 and so 3 pages, or 4 on the front page's terms. No results under a
	// filter give 0, which the last line raises to 1.
	int pages = int(std::ceil(float(resultCount) * 0.05f));
	if (!showOwn && !showFavourite && sort == "best" && lastQuery.empty())
	{
		++pages;
	}
	return std::max(pages, 1);
}

void SearchModel::NotifySaveListChanged()
{
	// Observers are called at once, in the order they were added, and read the new state back from
	// the model, so the fields must be set before this call. Adding an observer from inside a
	// notification would invalidate this loop.
	for (SearchView *observer : observers)
	{
		observer->NotifySaveListChanged(this);
	}
}

void SearchModel::NotifyTagListChanged()
{
	for (SearchView *observer : observers)
	{
		observer->NotifyTagListChanged(this);
	}
}

void SearchModel::NotifyPageChanged()
{
	for (SearchView *observer : observers)
	{
		observer->NotifyPageChanged(this);
	}
}

void SearchModel::NotifySortChanged()
{
	for (SearchView *observer : observers)
	{
		observer->NotifySortChanged(this);
	}
}

void SearchModel::NotifyShowOwnChanged()
{
	for (SearchView *observer : observers)
	{
		observer->NotifyShowOwnChanged(this);
	}
}

void SearchModel::NotifyShowFavouritesChanged()
{
	for (SearchView *observer : observers)
	{
		observer->NotifyShowFavouritesChanged(this);
	}
}

void SearchModel::NotifySelectedChanged()
{
	for (SearchView *observer : observers)
	{
		observer->NotifySelectedChanged(this);
	}
}

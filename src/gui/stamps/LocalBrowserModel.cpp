// The stamp browser's model: loading a page, the selection and the chosen stamp.
#include "gui/stamps/LocalBrowserModel.h"

#include "client/Client.h"
#include "client/SaveFile.h"
#include "gui/stamps/LocalBrowserView.h"

#include <algorithm>

LocalBrowserModel::~LocalBrowserModel()
{
	delete stamp;
}

void LocalBrowserModel::AddObserver(LocalBrowserView *view)
{
	observers.push_back(view);
	view->NotifySavesListChanged(this);
	view->NotifyPageChanged(this);
}

// The views drop their tiles (and with them the previous page's records) before the new records exist.
void LocalBrowserModel::UpdateSavesList(int page)
{
	// Drops the pointers without deleting the records, which go with the view's tiles in the
	// notification below.
	stampsList.clear();
	currentPage = page;
	NotifyPageChanged();
	NotifySavesListChanged();
	// The store counts from 0 and pages from 1, so page 3 starts at stamp 40.
	stampIDs = Client::Instance().GetStamps((page - 1) * STAMPS_PER_PAGE, STAMPS_PER_PAGE);
	for (const ByteString &name : stampIDs)
	{
		// A stamp that fails to load is skipped, so a page can hold fewer tiles than names.
		if (std::unique_ptr<SaveFile> file = Client::Instance().LoadStamp(name))
		{
			// From here until the notification below builds the tiles, no owner holds the record.
			stampsList.push_back(file.release());
		}
	}
	NotifySavesListChanged();
}

void LocalBrowserModel::SelectSave(ByteString name)
{
	if (std::find(selected.begin(), selected.end(), name) != selected.end())
	{
		return;
	}
	selected.push_back(std::move(name));
	NotifySelectedChanged();
}

void LocalBrowserModel::DeselectSave(ByteString name)
{
	// Observers hear of it only when the name really was selected.
	if (std::erase(selected, name) > 0)
	{
		NotifySelectedChanged();
	}
}

void LocalBrowserModel::ClearSelected()
{
	selected.clear();
	NotifySelectedChanged();
}

int LocalBrowserModel::GetPageCount() const
{
	int count = Client::Instance().GetStampCount();
	// Rounds up: 20 stamps make one page and 21 make two. An empty store still has page 1, which
	// SetPageRelative needs as a valid upper bound for its clamp.
	return std::max(1, (count + STAMPS_PER_PAGE - 1) / STAMPS_PER_PAGE);
}

void LocalBrowserModel::SetSave(SaveFile *file)
{
	delete stamp;
	// The record passed in belongs to a tile and dies with it, so the choice has to be a copy to
	// outlast the page.
	stamp = new SaveFile(*file);
}

void LocalBrowserModel::RescanStamps()
{
	Client::Instance().RebuildStampList();
}

void LocalBrowserModel::NotifyPageChanged()
{
	for (LocalBrowserView *view : observers)
	{
		view->NotifyPageChanged(this);
	}
}

void LocalBrowserModel::NotifySavesListChanged()
{
	for (LocalBrowserView *view : observers)
	{
		view->NotifySavesListChanged(this);
		view->NotifyPageChanged(this);
	}
}

void LocalBrowserModel::NotifySelectedChanged()
{
	for (LocalBrowserView *view : observers)
	{
		view->NotifySelectedChanged(this);
	}
}

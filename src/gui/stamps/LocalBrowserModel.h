// LocalBrowserModel: the stamp browser's state: one page of stamps loaded from the client's stamp store, the
// selected stamp names, the chosen stamp and whether it goes to the front of the stamp list.
#pragma once

#include "common/String.h"

#include <vector>

class LocalBrowserView;
class SaveFile;

class LocalBrowserModel
{
public:
	static constexpr int STAMPS_PER_PAGE = 20;

	LocalBrowserModel() = default;
	// Deletes the chosen stamp; the page records belong to the view's tiles.
	virtual ~LocalBrowserModel();
	LocalBrowserModel(const LocalBrowserModel &) = delete;
	LocalBrowserModel &operator=(const LocalBrowserModel &) = delete;

	// Tells the view the page at once.
	void AddObserver(LocalBrowserView *view);
	// Any page number; past the end the page is empty.
	void UpdateSavesList(int page);
	std::vector<SaveFile *> GetSavesList() const
	{
		return stampsList;
	}
	std::vector<ByteString> GetSelected() const
	{
		return selected;
	}
	void SelectSave(ByteString name);
	void DeselectSave(ByteString name);
	void ClearSelected();
	int GetPageNum() const
	{
		return currentPage;
	}
	// At least 1.
	int GetPageCount() const;
	SaveFile *GetSave() const
	{
		return stamp;
	}
	// Keeps a copy.
	void SetSave(SaveFile *file);
	bool GetMoveToFront() const
	{
		return moveToFront;
	}
	void SetMoveToFront(bool move)
	{
		moveToFront = move;
	}
	void RescanStamps();

private:
	// In the order of selection, each name once.
	std::vector<ByteString> selected;
	// Owned; null until a stamp is chosen.
	SaveFile *stamp = nullptr;
	std::vector<ByteString> stampIDs;
	// Created here, owned by the view's tiles.
	std::vector<SaveFile *> stampsList;
	std::vector<LocalBrowserView *> observers;
	int32_t currentPage = 1;
	bool moveToFront = true;

	void NotifyPageChanged();
	// Each view gets the list and then the page before the next is told.
	void NotifySavesListChanged();
	void NotifySelectedChanged();
};

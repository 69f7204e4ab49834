// SearchView: the online save browser's window: the search row, the grid of save tiles, the popular tags with
// the message of the day on the front page, and at the bottom the page row or, while saves are selected, the
// selection bar. It follows the model's notifications and the client's sign-in changes.
#pragma once

#include "client/ClientListener.h"
#include "gui/toolkit/Window.h"

#include <cstdint>
#include <vector>

namespace ui
{
class Button;
class Label;
class RichLabel;
class SaveButton;
class Spinner;
class Textbox;
}
class SaveInfo;
class SearchController;
class SearchModel;

class SearchView : public ui::Window, public ClientListener
{
public:
	SearchView();
	~SearchView() override;

	void AttachController(SearchController *newController)
	{
		controller = newController;
	}

	void NotifySaveListChanged(SearchModel *sender);
	void NotifyTagListChanged(SearchModel *sender);
	void NotifyPageChanged(SearchModel *sender);
	void NotifySortChanged(SearchModel *sender);
	void NotifyShowOwnChanged(SearchModel *sender);
	void NotifyShowFavouritesChanged(SearchModel *sender);
	void NotifySelectedChanged(SearchModel *sender);

	void NotifyAuthUserChanged(Client *sender) override;
	void NotifyMessageOfTheDay(Client *sender) override;
	// Fills the search box with the query and searches at once, from page 1.
	virtual void Search(String query);

	void OnTick(float timeStep) override;
	void OnTryOkay(int okayMethod) override;
	void OnMouseWheel(int x, int y, int delta) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

private:
	// A tile with what the selection bar needs of its save.
	struct SaveTile
	{
		ui::SaveButton *button;
		int saveID;
		bool published;
	};

	SearchController *controller = nullptr;
	// The current page's tiles in grid order; off the window while a new page loads.
	std::vector<SaveTile> saveTiles;
	std::vector<ui::Button *> tagButtons;
	// Tag buttons taken down, possibly inside one of their own actions: deleted on the next tick.
	std::vector<ui::Button *> retiredTagButtons;
	ui::Button *favouriteToggle;
	ui::Button *nextButton;
	ui::Button *previousButton;
	// Null while no such text is shown.
	ui::Label *statusLabel = nullptr;
	ui::Textbox *searchField;
	ui::Textbox *pageTextbox;
	ui::Label *pageLabel;
	ui::Label *pageCountLabel;
	ui::Label *tagsLabel;
	ui::RichLabel *motdLabel;
	ui::Button *sortButton;
	ui::Button *ownButton;
	ui::Spinner *loadingSpinner;
	ui::Button *removeSelected;
	ui::Button *unpublishSelected;
	ui::Button *favouriteSelected;
	ui::Button *clearSelection;
	bool pageJumpPending = false;
	// GetTicks milliseconds after which the typed page is applied.
	uint32_t pageJumpTime = 0;
	int pageCount = 0;
	// What the publish/unpublish button does: true while it reads "Publish".
	bool publish = false;

	void SearchTextChanged();
	void ClearSearchText();
	void PageTextChanged();
	void ApplyUserRights();
	void ShowPageRow(bool show);
	void ShowSelectionBar(bool show);
	void ApplyOwnerButtons(bool showOwn, bool showFavourite);
	void AddSaveTile(SaveInfo *save, int index, bool withTags, bool signedIn);
	void AddTagButton(const ByteString &tag, int count, int highestCount, int index);

	friend class SearchViewTestAccess;
};

// SearchController: drives the online save browser. It owns the model and the window, delays typed searches,
// opens the preview of a clicked save, and runs the actions on the selected saves in task windows. The game
// screen keeps one for the whole run and shows its window again on every opening.
#pragma once

#include "common/String.h"
#include "gui/ChildScreen.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class SaveInfo;
class SearchModel;
class SearchView;

class SearchController : public ChildScreen
{
public:
	// Opens the preview of a save, without showing it, and hands back the screen, which the browser then owns.
	// When the preview ends, chosen receives the save the user chose to open there, or null.
	using PreviewOpener = std::function<ChildScreen *(int saveID, int saveDate, bool instant,
		std::function<void(const SaveInfo *chosen)> chosen)>;
	// Milliseconds, wrapping modulo 2^32.
	using Clock = std::function<uint32_t()>;

	// onDone is told when the browser closes, by Escape or because a save was chosen.
	SearchController(std::function<void()> onDone, PreviewOpener openPreview, Clock clock = DefaultClock());
	~SearchController() override;
	SearchController(const SearchController &) = delete;
	SearchController &operator=(const SearchController &) = delete;

	ui::Window *GetView() const override;
	// Fills the search box with the query and searches at once.
	void SetQuery(String query);
	// The save chosen in the preview; the browser keeps ownership until ReleaseLoadedSave.
	SaveInfo *GetLoadedSave() const;
	void ReleaseLoadedSave();

	// Called by the window.
	void Update();
	// now false waits until 600 ms have passed without another call.
	void DoSearch(String query, bool now);
	void SetPage(int page);
	void SetPageRelative(int offset);
	void ChangeSort();
	void ShowOwn(bool show);
	void ShowFavourite(bool show);
	void Selected(int saveID, bool selected);
	void ClearSelection();
	void OpenSave(int saveID, int saveDate = 0);
	void SetInstantOpen(bool instant);
	void RemoveSelected();
	void UnpublishSelected(bool publish);
	void FavouriteSelected();
	// Reloads the current page as soon as the model takes a new fetch; safe from any thread.
	void Refresh();
	void Exit();

	static Clock DefaultClock();

private:
	SearchModel *model;
	SearchView *view;
	std::unique_ptr<ChildScreen> previewController;
	std::function<void()> onDone;
	PreviewOpener openPreview;
	Clock clock;
	double pendingQueryTime = 0;
	String pendingQuery;
	bool pendingQueryIssued = true;
	bool openInstantly = false;
	// Shared with the selection tasks, which may end after the browser is gone.
	std::shared_ptr<std::atomic<bool>> refreshRequested = std::make_shared<std::atomic<bool>>(false);

	void RemoveSelectedConfirmed();
	void UnpublishSelectedConfirmed(bool publish);
	void PreviewEnded(const SaveInfo *chosen);
	void CloseBrowser();
};

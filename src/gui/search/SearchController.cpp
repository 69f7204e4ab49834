// The browser's controller, with the four tasks that act on the selected saves.
#include "gui/search/SearchController.h"

#include "client/Client.h"
#include "client/SaveInfo.h"
#include "common/Platform.h"
#include "common/StringBuilder.h"
#include "graphics/Canvas.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/search/SearchModel.h"
#include "gui/search/SearchView.h"
#include "tasks/Task.h"
#include "tasks/TaskWindow.h"

#include <algorithm>
#include <vector>

namespace
{
// Milliseconds that must pass after the last edit before a typed search is sent.
constexpr uint32_t SEARCH_DELAY = 600;

using RefreshFlag = std::shared_ptr<std::atomic<bool>>;

// The work shared by the four tasks: one client call per id, in order, stopping at the first failure.
class SelectionTask : public Task
{
public:
	// The flag is shared and atomic because the task sets it on its own thread while the
	// controller reads it in Update, and sharing keeps it valid whichever of the two goes first.
	explicit SelectionTask(std::vector<int> saveIDs, RefreshFlag refresh = nullptr)
		: saveIDs(std::move(saveIDs)), refresh(std::move(refresh))
	{
	}

protected:
	virtual String Status(int saveID) const = 0;
	virtual bool Act(int saveID) = 0;
	virtual String Failure(int saveID) const = 0;

	// An empty list counts as success and never reaches the division. After a failure the ids
	// already done stay changed and the later ones are untouched, so a refresh is asked for in
	// that case too.
	bool DoWork() override
	{
		for (size_t done = 0; done < saveIDs.size(); ++done)
		{
			int saveID = saveIDs[done];
			SetStatus(Status(saveID));
			if (!Act(saveID))
			{
				// Must follow the failed call directly on this thread, because most of the failure
				// texts read the thread's last error.
				SetError(Failure(saveID));
				RequestRefresh();
				return false;
			}
			// The share of ids finished: with three ids it shows 33, 66 and 100.
			SetProgress(int(float(done + 1) / float(saveIDs.size()) * 100.0f));
		}
		RequestRefresh();
		return true;
	}

private:
	std::vector<int> saveIDs;
	// Null for the tasks after which the page stays as it is.
	RefreshFlag refresh;

	void RequestRefresh()
	{
		if (refresh)
		{
			refresh->store(true);
		}
	}
};

String Failed(const char *verb, int saveID)
{
	return String::Build("Failed to ", verb, " [", saveID, "]: ", Client::GetThreadLastError());
}

class RemoveSavesTask : public SelectionTask
{
public:
	using SelectionTask::SelectionTask;

protected:
	String Status(int saveID) const override
	{
		return String::Build("Deleting save [", saveID, "] ...");
	}
	bool Act(int saveID) override
	{
		return Client::Instance().DeleteSave(saveID) == WebCallOk;
	}
	String Failure(int saveID) const override
	{
		return Failed("delete", saveID);
	}
};

class UnpublishSavesTask : public SelectionTask
{
public:
	UnpublishSavesTask(std::vector<int> saveIDs, RefreshFlag refresh, bool publish)
		: SelectionTask(std::move(saveIDs), std::move(refresh)), publish(publish)
	{
	}

protected:
	String Status(int saveID) const override
	{
		return String::Build(publish ? "Publishing save [" : "Unpublishing save [", saveID, "]");
	}
	bool Act(int saveID) override
	{
		Client &client = Client::Instance();
		// One task serves both directions; the flag given at construction picks the call and the
		// texts.
		return (publish ? client.PublishSave(saveID) : client.UnpublishSave(saveID)) == WebCallOk;
	}
	String Failure(int saveID) const override
	{
		// A failed publish gives a hint about ownership in place of the client's error text.
		if (publish)
		{
			return String::Build("Failed to publish [", saveID, "], is this save yours?");
		}
		return Failed("unpublish", saveID);
	}

private:
	bool publish;
};

class FavouriteSavesTask : public SelectionTask
{
public:
	using SelectionTask::SelectionTask;

protected:
	String Status(int saveID) const override
	{
		return String::Build("Favouring save [", saveID, "]");
	}
	bool Act(int saveID) override
	{
		return Client::Instance().FavouriteSave(saveID, true) == WebCallOk;
	}
	String Failure(int saveID) const override
	{
		return Failed("favourite", saveID);
	}
};

class UnfavouriteSavesTask : public SelectionTask
{
public:
	using SelectionTask::SelectionTask;

protected:
	String Status(int saveID) const override
	{
		return String::Build("Unfavouring save [", saveID, "]");
	}
	bool Act(int saveID) override
	{
		return Client::Instance().FavouriteSave(saveID, false) == WebCallOk;
	}
	String Failure(int saveID) const override
	{
		return Failed("unfavourite", saveID);
	}
};

bool SignedIn()
{
	// A user id of 0 means that nobody is signed in.
	return Client::Instance().GetSignedInUser().UserID != 0;
}

// "<verb> n save?" or "<verb> n saves?".
String AreYouSure(const char *verb, size_t count)
{
	return String::Build("Are you sure you want to ", verb, " ", int(count), count > 1 ? " saves?" : " save?");
}
}

SearchController::Clock SearchController::DefaultClock()
{
	return Platform::MonotonicMilliseconds;
}

// The view is made an observer and given its controller before the first list is requested, so it
// is fully connected when results are announced. That first request is page 1 of an empty query
// and does not wait for the typing delay.
SearchController::SearchController(std::function<void()> onDone, PreviewOpener openPreview, Clock clock)
	: model(new SearchModel()), view(new SearchView()), onDone(std::move(onDone)),
	  openPreview(std::move(openPreview)), clock(std::move(clock))
{
	model->AddObserver(view);
	view->AttachController(this);
	model->UpdateSaveList(1, String());
}

SearchController::~SearchController()
{
	// The preview goes first, since its callback reaches the model through this controller; the
	// window is closed before it is deleted.
	previewController.reset();
	view->CloseActiveWindow();
	delete model;
	delete view;
}

ui::Window *SearchController::GetView() const
{
	return view;
}

void SearchController::SetQuery(String query)
{
	view->Search(std::move(query));
}

SaveInfo *SearchController::GetLoadedSave() const
{
	return model->GetLoadedSave();
}

void SearchController::ReleaseLoadedSave()
{
	model->SetLoadedSave(nullptr);
}

// Does the deferred work of the browser: a requested refresh, else a typed search that is due,
// then the model's own update, then the end of a preview. It has to be called regularly, because
// the other methods and the tasks only leave flags for it.
void SearchController::Update()
{
	if (refreshRequested->load())
	{
		// The flag is cleared only if the model accepts the request; otherwise the next call tries
		// again. An accepted refresh also counts as the pending search.
		if (model->UpdateSaveList(model->GetPageNum(), model->GetLastQuery()))
		{
			refreshRequested->store(false);
			pendingQueryIssued = true;
		}
	}
	else if (!pendingQueryIssued && double(clock()) > pendingQueryTime)
	{
		pendingQueryIssued = model->UpdateSaveList(1, pendingQuery);
	}
	model->Update();
	if (previewController && previewController->HasExited)
	{
		// The preview is deleted here and not in PreviewEnded, which the preview itself calls and
		// which would be destroying its own caller.
		previewController.reset();
		if (model->GetLoadedSave())
		{
			// Closing is the last step, so nothing in this method uses the controller after onDone
			// has run.
			CloseBrowser();
		}
	}
}

void SearchController::DoSearch(String query, bool now)
{
	// Kept even for an immediate search: if the model does not accept it, pendingQueryIssued stays
	// false and Update sends this text later.
	pendingQuery = query;
	if (now)
	{
		pendingQueryIssued = model->UpdateSaveList(1, std::move(query));
		return;
	}
	pendingQueryIssued = false;
	// Each edit replaces the text and restarts the wait. Edits at 1000 and 1300 lead to one
	// search, with the second text, once the clock has passed 1900.
	pendingQueryTime = double(uint32_t(clock() + SEARCH_DELAY));
}

void SearchController::SetPage(int page)
{
	// The current page and pages out of range are ignored, not clamped as in SetPageRelative.
	if (page != model->GetPageNum() && page > 0 && page <= model->GetPageCount())
	{
		model->UpdateSaveList(page, model->GetLastQuery());
	}
}

void SearchController::SetPageRelative(int offset)
{
	// On page 4 of 5 an offset of 3 gives page 5; on page 5 it changes nothing and no request is
	// made.
	int page = std::clamp(model->GetPageNum() + offset, 1, model->GetPageCount());
	if (page != model->GetPageNum())
	{
		model->UpdateSaveList(page, model->GetLastQuery());
	}
}

void SearchController::ChangeSort()
{
	// Any order other than "new" switches to "new". The list restarts at page 1, as a page number
	// means little in another order.
	model->SetSort(model->GetSort() == "new" ? "best" : "new");
	model->UpdateSaveList(1, model->GetLastQuery());
}

void SearchController::ShowOwn(bool show)
{
	if (SignedIn())
	{
		// The own and favourite filters exclude each other, so setting either one, even to false,
		// clears the other.
		model->SetShowFavourite(false);
		model->SetShowOwn(show);
	}
	else
	{
		model->SetShowOwn(false);
	}
	model->UpdateSaveList(1, model->GetLastQuery());
}

void SearchController::ShowFavourite(bool show)
{
	if (SignedIn())
	{
		model->SetShowOwn(false);
		model->SetShowFavourite(show);
	}
	else
	{
		model->SetShowFavourite(false);
	}
	model->UpdateSaveList(1, model->GetLastQuery());
}

void SearchController::Selected(int saveID, bool selected)
{
	// Selections serve only actions on the user's account, so they are ignored while nobody is
	// signed in.
	if (!SignedIn())
	{
		return;
	}
	if (selected)
	{
		model->SelectSave(saveID);
	}
	else
	{
		model->DeselectSave(saveID);
	}
}

void SearchController::ClearSelection()
{
	model->ClearSelected();
}

// The darkened strip stays in the screen image that the engine keeps beneath the preview.
void SearchController::OpenSave(int saveID, int saveDate)
{
	// An earlier preview is destroyed before the next is made, so two never exist together.
	previewController.reset();
	if (Canvas *canvas = ui::Window::GetCanvas())
	{
		canvas->FillRect(204, 404, 204, 20, 0, 0, 0, 150);
	}
	if (!openPreview)
	{
		return;
	}
	previewController.reset(openPreview(saveID, saveDate, openInstantly,
		[this](const SaveInfo *chosen) { PreviewEnded(chosen); }));
	if (previewController)
	{
		previewController->GetView()->MakeActiveWindow();
	}
}

void SearchController::PreviewEnded(const SaveInfo *chosen)
{
	// Only records the choice. Update closes the browser once the preview has exited if a save is
	// set; with null the browser stays open.
	model->SetLoadedSave(chosen);
}

void SearchController::SetInstantOpen(bool instant)
{
	// Passed to the previews opened from now on, until CloseBrowser resets it.
	openInstantly = instant;
}

void SearchController::RemoveSelected()
{
	size_t count = model->GetSelected().size();
	// The count in the question is taken now, but the ids are read only when the user confirms.
	new ConfirmPrompt("Delete saves", AreYouSure("delete", count), { [this] { RemoveSelectedConfirmed(); }, nullptr },
		"Confirm");
}

void SearchController::RemoveSelectedConfirmed()
{
	// The task gets its own copy of the ids, so the selection can be cleared while it runs.
	auto *task = new RemoveSavesTask(model->GetSelected(), refreshRequested);
	new TaskWindow("Removing saves", task, true);
	model->ClearSelected();
	// This reload is in addition to the one the task requests through the flag when it ends.
	model->UpdateSaveList(model->GetPageNum(), model->GetLastQuery());
}

void SearchController::UnpublishSelected(bool publish)
{
	size_t count = model->GetSelected().size();
	new ConfirmPrompt(publish ? String("Publish Saves") : String("Unpublish Saves"),
		AreYouSure(publish ? "publish" : "unpublish", count),
		{ [this, publish] { UnpublishSelectedConfirmed(publish); }, nullptr }, "Confirm");
}

void SearchController::UnpublishSelectedConfirmed(bool publish)
{
	// Unlike deletion, this keeps the selection and reloads the page only when the task has ended.
	auto *task = new UnpublishSavesTask(model->GetSelected(), refreshRequested, publish);
	new TaskWindow(publish ? String("Publishing Saves") : String("Unpublishing Saves"), task, true);
}

void SearchController::FavouriteSelected()
{
	std::vector<int> saveIDs = model->GetSelected();
	// In the favourites list the same action takes saves out instead of adding them. Neither task
	// gets the refresh flag, so the page stays as it is.
	if (model->GetShowFavourite())
	{
		new TaskWindow("Unfavouring saves", new UnfavouriteSavesTask(std::move(saveIDs)), true);
	}
	else
	{
		new TaskWindow("Favouring saves", new FavouriteSavesTask(std::move(saveIDs)), true);
	}
	model->ClearSelected();
}

void SearchController::Refresh()
{
	refreshRequested->store(true);
}

void SearchController::Exit()
{
	CloseBrowser();
}

void SearchController::CloseBrowser()
{
	// Instant opening holds for one visit only; the next opening of the browser has to ask for it
	// again.
	openInstantly = false;
	view->CloseActiveWindow();
	if (onDone)
	{
		onDone();
	}
}

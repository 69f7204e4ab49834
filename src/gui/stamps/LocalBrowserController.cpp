// The stamp browser's controller: paging, selection, the removal task and its window, rescanning and closing.
#include "gui/stamps/LocalBrowserController.h"

#include "client/Client.h"
#include "common/StringBuilder.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/stamps/LocalBrowserModel.h"
#include "gui/stamps/LocalBrowserView.h"
#include "tasks/Task.h"
#include "tasks/TaskWindow.h"

#include <algorithm>

namespace
{
// Removes the named stamps one by one on the task's thread. Its modal task window keeps everything else on the
// main thread away from the stamp store meanwhile.
class RemoveSavesTask : public Task
{
public:
	RemoveSavesTask(std::vector<ByteString> names, std::shared_ptr<LocalBrowserController *> controller)
		: names(std::move(names)), controller(std::move(controller))
	{
	}

protected:
	// Works only on the task's own copy of the names and touches neither the controller nor the
	// model; the window is brought up to date in After.
	bool DoWork() override
	{
		for (size_t index = 0; index < names.size(); index++)
		{
			SetStatus("Deleting stamp [" + names[index].DecodeUtf8(true) + "] ...");
			Client::Instance().RemoveStamp(names[index]);
			// index + 1 counts the stamps already handled, so the last one gives 100; three names
			// give 33, 66 and 100.
			SetProgress(int((index + 1) * 100 / names.size()));
		}
		return true;
	}
	// Writes the stamp index once for the whole batch, then reloads the page so that the removed
	// tiles go. The index is written even when the browser is gone, since only the reload needs
	// the controller.
	void After() override
	{
		Client::Instance().WriteStampIndex();
		if (*controller)
		{
			(*controller)->RefreshSavesList();
		}
	}

private:
	std::vector<ByteString> names;
	std::shared_ptr<LocalBrowserController *> controller;
};
}

LocalBrowserController::LocalBrowserController(std::function<void()> onDone)
	: view(nullptr), model(new LocalBrowserModel()), onDone(std::move(onDone)),
	  self(std::make_shared<LocalBrowserController *>(this))
{
	view = new LocalBrowserView();
	// The view's buttons and its OnTick call through this pointer, so it has to be set before the
	// window is used. AddObserver then reports a page that is still empty, and UpdateSavesList
	// loads page 1 and reports again.
	view->AttachController(this);
	model->AddObserver(view);
	model->UpdateSavesList(1);
}

LocalBrowserController::~LocalBrowserController()
{
	*self = nullptr;
	view->CloseActiveWindow();
	// The model's destructor notifies no view, so it can go while the view still exists.
	delete model;
	delete view;
}

ui::Window *LocalBrowserController::GetView() const
{
	return view;
}

SaveFile *LocalBrowserController::GetSave() const
{
	return model->GetSave();
}

bool LocalBrowserController::GetMoveToFront() const
{
	return model->GetMoveToFront();
}

void LocalBrowserController::SetMoveToFront(bool move)
{
	model->SetMoveToFront(move);
}

// Only stores the choice: this runs inside a tile's own action, and closing is left to Update on a
// later tick.
void LocalBrowserController::OpenSave(SaveFile *file)
{
	model->SetSave(file);
}

void LocalBrowserController::SetPage(int page)
{
	// The view passes 0 for text that is no number, which fails here. Leaving out the current page
	// avoids loading it again.
	if (page != model->GetPageNum() && page > 0 && page <= model->GetPageCount())
	{
		model->UpdateSavesList(page);
	}
}

void LocalBrowserController::SetPageRelative(int offset)
{
	// After removals the current page can lie past the last one; from page 3 of 2 either direction
	// then leads to page 2. At either end the clamp gives the current page again and nothing is
	// loaded.
	int page = std::clamp(model->GetPageNum() + offset, 1, model->GetPageCount());
	if (page != model->GetPageNum())
	{
		model->UpdateSavesList(page);
	}
}

void LocalBrowserController::Selected(ByteString name, bool selected)
{
	if (selected)
	{
		model->SelectSave(std::move(name));
		return;
	}
	model->DeselectSave(std::move(name));
}

void LocalBrowserController::RemoveSelected()
{
	size_t count = model->GetSelected().size();
	StringBuilder message;
	message << "Are you sure you want to delete " << int(count) << " stamp" << (count > 1 ? "s" : "") << "?";
	new ConfirmPrompt("Delete stamps", message.Build(),
		{ [controller = self] {
			 if (*controller)
			 {
				 (*controller)->removeSelectedC();
			 }
		 },
			{} },
		"Confirm");
}

void LocalBrowserController::removeSelectedC()
{
	// The selection is read when the prompt is confirmed, not when it opens, and GetSelected
	// returns a copy that the task can use on its thread.
	new TaskWindow("Removing stamps", new RemoveSavesTask(model->GetSelected(), self), true);
}

void LocalBrowserController::RescanStamps()
{
	new ConfirmPrompt("Rescan",
		"Rescanning the stamps folder can find stamps added to the stamps folder or recover stamps when the "
		"stamps.def file has been lost or damaged. However, be warned that this will mess up the current sorting "
		"order",
		{ [controller = self] {
			 if (*controller)
			 {
				 (*controller)->rescanStampsC();
			 }
		 },
			{} },
		"Confirm");
}

void LocalBrowserController::rescanStampsC()
{
	model->RescanStamps();
	model->UpdateSavesList(model->GetPageNum());
}

void LocalBrowserController::RefreshSavesList()
{
	// The selection has to go before the reload: clearing it makes the view show the page controls
	// again, and the reload then hides them if the page has become empty.
	ClearSelection();
	model->UpdateSavesList(model->GetPageNum());
}

void LocalBrowserController::ClearSelection()
{
	model->ClearSelected();
}

void LocalBrowserController::Update()
{
	if (model->GetSave())
	{
		Close();
	}
}

void LocalBrowserController::Exit()
{
	Close();
}

void LocalBrowserController::Close()
{
	// OnTick keeps calling Update while a stamp is chosen, so this guard is what limits onDone to
	// one call.
	if (HasExited)
	{
		return;
	}
	view->CloseActiveWindow();
	if (onDone)
	{
		// The controller must outlive this call, because HasExited is written after it.
		onDone();
	}
	HasExited = true;
}

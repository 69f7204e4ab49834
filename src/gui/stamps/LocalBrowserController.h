// LocalBrowserController: the stamp browser's controller. It turns the window's actions into changes of the
// model, confirmation prompts and the background removal of stamps, and closes the browser.
#pragma once

#include "common/String.h"
#include "gui/ChildScreen.h"

#include <functional>
#include <memory>

class LocalBrowserModel;
class LocalBrowserView;
class SaveFile;

class LocalBrowserController : public ChildScreen
{
public:
	// Loads page 1; the caller shows the view.
	explicit LocalBrowserController(std::function<void()> onDone);
	~LocalBrowserController() override;
	LocalBrowserController(const LocalBrowserController &) = delete;
	LocalBrowserController &operator=(const LocalBrowserController &) = delete;

	ui::Window *GetView() const override;
	// Null when none was chosen; the model keeps it.
	SaveFile *GetSave() const;
	bool GetMoveToFront() const;
	void SetMoveToFront(bool move);
	void OpenSave(SaveFile *file);
	// Out-of-range pages and the current page are ignored.
	void SetPage(int page);
	// Clamped into 1 … page count.
	void SetPageRelative(int offset);
	void Selected(ByteString name, bool selected);
	void RemoveSelected();
	void removeSelectedC();
	void RescanStamps();
	void rescanStampsC();
	void RefreshSavesList();
	void ClearSelection();
	// Once a frame: a chosen stamp closes the browser.
	void Update();
	// Closes the browser once; the chosen stamp stays null unless one was chosen already.
	void Exit();

private:
	LocalBrowserView *view;
	LocalBrowserModel *model;
	std::function<void()> onDone;
	// Shared with the prompts and the removal task, and cleared by the destructor, so that none of them reaches
	// a controller that is gone.
	std::shared_ptr<LocalBrowserController *> self;

	void Close();
};

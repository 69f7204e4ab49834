// LocalBrowserView: the stamp browser's window over the whole screen: one page of up to 20 stamp tiles, page
// navigation with a page box, "Rescan", and "Delete" while stamps are selected.
#pragma once

#include "gui/toolkit/Window.h"

#include <cstdint>
#include <vector>

class LocalBrowserController;
class LocalBrowserModel;

namespace ui
{
class Button;
class Label;
class SaveButton;
class Textbox;
}

class LocalBrowserView : public ui::Window
{
public:
	LocalBrowserView();

	void AttachController(LocalBrowserController *newController);
	void NotifySavesListChanged(LocalBrowserModel *model);
	void NotifyPageChanged(LocalBrowserModel *model);
	void NotifySelectedChanged(LocalBrowserModel *model);

	void OnTick(float timeStep) override;
	void OnMouseWheel(int x, int y, int delta) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	const std::vector<ui::SaveButton *> &GetStampButtons() const
	{
		return stampButtons;
	}

private:
	// Not owned.
	LocalBrowserController *controller = nullptr;
	// Components of the window.
	std::vector<ui::SaveButton *> stampButtons;
	ui::Button *rescanButton;
	ui::Button *previousButton;
	ui::Button *nextButton;
	ui::Label *pageLabel;
	ui::Label *pageCountLabel;
	ui::Textbox *pageTextbox;
	ui::Button *removeSelected;
	bool pageChangePending = false;
	// GetTicks milliseconds.
	uint32_t pageChangeDeadline = 0;
	int32_t pageCount = 0;

	void textChanged();
	void ShowPageControls(bool shown);
};

// TagsView: the tag editor's window, one row per tag of the save, with delete buttons for its author and for
// moderators, and a box to add a tag.
#pragma once

#include "gui/toolkit/Window.h"

#include <vector>

namespace ui
{
class Button;
class Label;
class Textbox;
}
class TagsController;
class TagsModel;

class TagsView : public ui::Window
{
public:
	TagsView();
	~TagsView() override;

	void AttachController(TagsController *newController)
	{
		controller = newController;
	}
	void NotifyTagsChanged(TagsModel *sender);

	void OnDraw() override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

private:
	TagsController *controller = nullptr;
	ui::Button *addButton = nullptr;
	ui::Button *closeButton = nullptr;
	ui::Label *title = nullptr;
	ui::Textbox *tagInput = nullptr;
	std::vector<ui::Component *> tags;
	// Rows taken out by the last rebuild. A rebuild can run inside a row button's own action, so a row is deleted
	// only at the rebuild after, or with the window.
	std::vector<ui::Component *> retiredTags;

	void AddTag();
	void RemoveTag(const ByteString &tag);

	friend class TagsViewTestAccess;
};

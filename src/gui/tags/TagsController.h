// TagsController: the tag editor over the game screen, for the online save that screen has loaded.
#pragma once

#include "common/String.h"
#include "gui/ChildScreen.h"

#include <functional>

class SaveInfo;
class TagsModel;
class TagsView;

class TagsController : public ChildScreen
{
public:
	TagsController(std::function<void()> onDone, SaveInfo *save);
	~TagsController() override;
	TagsController(const TagsController &) = delete;
	TagsController &operator=(const TagsController &) = delete;

	ui::Window *GetView() const override;
	// Both pass TagsModelException on to the caller.
	void AddTag(const ByteString &tag);
	void RemoveTag(const ByteString &tag);
	void Exit();

private:
	std::function<void()> onDone;
	TagsView *view;
	TagsModel *model;
};

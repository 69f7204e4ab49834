/*
 * Builds the tag editor's model and view, passes the view's requests to the model, and ends the
 * editor.
 */
#include "gui/tags/TagsController.h"

#include "gui/tags/TagsModel.h"
#include "gui/tags/TagsView.h"

TagsController::TagsController(std::function<void()> onDone, SaveInfo *save)
	: onDone(std::move(onDone)), view(nullptr), model(new TagsModel())
{
	view = new TagsView();
	view->AttachController(this);
	// Reports a null save first, for which the view lists nothing; SetSave then brings the tags.
	model->AddObserver(view);
	model->SetSave(save);
}

TagsController::~TagsController()
{
	view->CloseActiveWindow();
	delete model;
	delete view;
}

ui::Window *TagsController::GetView() const
{
	return view;
}

void TagsController::AddTag(const ByteString &tag)
{
	model->AddTag(tag);
}

void TagsController::RemoveTag(const ByteString &tag)
{
	model->RemoveTag(tag);
}

void TagsController::Exit()
{
	view->CloseActiveWindow();
	if (onDone)
	{
		onDone();
	}
	// Written after onDone, so the controller must survive that call.
	HasExited = true;
}

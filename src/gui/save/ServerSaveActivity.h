// ServerSaveActivity: the dialog that uploads the field as an online save of the signed-in user, in two forms:
// the full dialog with name, description, publish and paused settings, and the save-now form that re-uploads a
// save unchanged on a background task. Both stamp the save with an authorship record first.
#pragma once

#include "client/SaveInfo.h"
#include "gui/toolkit/WindowActivity.h"
#include "tasks/TaskListener.h"

#include <functional>
#include <memory>

class PixelBuffer;
class Task;
class ThumbnailRendererTask;

namespace ui
{
class Checkbox;
class Label;
class Textbox;
}

class ServerSaveActivity : public WindowActivity, public TaskListener
{
public:
	// The full dialog. The save holds a freshly built save of the field. Shows itself.
	ServerSaveActivity(SaveInfo save, std::function<void(SaveInfo &)> callback);
	// The save-now form: uploads the save as it is at once. The flag only chooses this form.
	ServerSaveActivity(SaveInfo save, bool saveNow, std::function<void(SaveInfo &)> callback);
	// A thumbnail still rendering is abandoned; the upload task has ended by then.
	~ServerSaveActivity() override;

	// The "Save" button: checks the name, asks before publishing another author's save, then uploads.
	void Save();
	void RefreshTitle(String name);
	void StampAuthorship();
	// Blocks the main thread until the service answers.
	void UploadNow();
	void OpenPublishingHelp();
	void OpenUploadRules();

	void NotifyDone(Task *task) override;
	void OnTick(float timeStep) override;
	void OnDraw() override;

private:
	// Null when none runs.
	ThumbnailRendererTask *thumbnailRenderer = nullptr;
	// Null until rendered.
	std::unique_ptr<PixelBuffer> thumbnail;
	// Always holds a game save.
	SaveInfo save;
	// May be empty.
	std::function<void(SaveInfo &)> callback;
	// The save-now form's; null in the full dialog.
	std::unique_ptr<Task> uploadTask;
	// The full dialog's components, owned by the window; null in the save-now form.
	ui::Label *titleLabel = nullptr;
	ui::Textbox *nameField = nullptr;
	ui::Textbox *descriptionField = nullptr;
	ui::Checkbox *publishedCheckbox = nullptr;
	ui::Checkbox *pausedCheckbox = nullptr;
	// Set by the publish prompt's confirmation, acted on at the next tick.
	bool publishConfirmed = false;

	void AddButtons();
	void CloseAndUpload();
};

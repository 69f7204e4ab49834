// LocalSaveActivity: the dialog that writes the field to a named save file in the folder "Saves", after a
// check of the name and a confirmation when the file exists, stamped with an authorship record.
#pragma once

#include "client/SaveFile.h"
#include "gui/toolkit/WindowActivity.h"

#include <functional>
#include <memory>
#include <optional>

class PixelBuffer;
class ThumbnailRendererTask;

namespace ui
{
class Textbox;
}

class LocalSaveActivity : public WindowActivity
{
public:
	// The save file holds a freshly built save of the field. Shows itself.
	LocalSaveActivity(SaveFile save, std::function<void(SaveFile *)> callback);
	// A thumbnail still rendering is abandoned.
	~LocalSaveActivity() override;

	// The "Save" button: checks the name, asks before overwriting, then writes.
	void Save();
	// Stamps, serialises and writes; on success runs the callback and closes.
	void WriteToDisk(ByteString path);

	void OnTick(float timeStep) override;
	void OnDraw() override;

private:
	SaveFile save;
	// Null when none runs.
	ThumbnailRendererTask *thumbnailRenderer = nullptr;
	// Null until rendered.
	std::unique_ptr<PixelBuffer> thumbnail;
	ui::Textbox *filenameField;
	std::function<void(SaveFile *)> callback;
	// Set by the overwrite prompt's confirmation, written at the next tick.
	std::optional<ByteString> confirmedPath;
};

// LoadFilesTask: lists a folder's save files on a task thread and reads each one; a file that cannot be read
// or parsed is kept with its loading error, so that the browser can show it without losing it.
#pragma once

#include "common/String.h"
#include "tasks/AbandonableTask.h"

#include <vector>

class SaveFile;

class LoadFilesTask : public AbandonableTask
{
public:
	LoadFilesTask(ByteString folder, ByteString search);
	// Deletes the records nobody took over: a browser that closed mid-listing abandons the task with them.
	~LoadFilesTask() override;

	// The records, in descending order of their lower-cased paths; owned until taken.
	std::vector<SaveFile *> TakeSaveFiles();

protected:
	bool DoWork() override;

private:
	ByteString folder;
	ByteString search;
	std::vector<SaveFile *> saveFiles;
};

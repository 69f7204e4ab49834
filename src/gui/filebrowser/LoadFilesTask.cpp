// Listing and reading local save files: the order of the paths, the display names, and the records of files
// that do not load.
#include "gui/filebrowser/LoadFilesTask.h"

#include "client/Client.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace
{
const char SAVE_EXTENSION[] = ".qzs";

ByteString LowerCase(ByteString text)
{
	for (char &character : text)
	{
		if (character >= 'A' && character <= 'Z')
		{
			character = char(character - 'A' + 'a');
		}
	}
	return text;
}

// The part after the last "/", cut before its last ".".
String DisplayNameOf(const ByteString &path)
{
	ByteString name = path.substr(path.find_last_of('/') + 1);
	size_t dot = name.find_last_of('.');
	if (dot != ByteString::npos)
	{
		name = name.substr(0, dot);
	}
	return name.DecodeUtf8(true);
}
}

LoadFilesTask::LoadFilesTask(ByteString folder, ByteString search) : folder(std::move(folder)), search(std::move(search))
{
}

LoadFilesTask::~LoadFilesTask()
{
	for (SaveFile *file : saveFiles)
	{
		delete file;
	}
}

std::vector<SaveFile *> LoadFilesTask::TakeSaveFiles()
{
	return std::exchange(saveFiles, {});
}

bool LoadFilesTask::DoWork()
{
	std::vector<ByteString> paths = Client::ListFolder(folder, search, SAVE_EXTENSION);
	// Sorted over the reversed sequence, so the list ends with the smallest lower-cased path.
	std::sort(paths.rbegin(), paths.rend(),
		[](const ByteString &a, const ByteString &b) { return LowerCase(a) < LowerCase(b); });
	SetProgress(-1);
	for (const ByteString &path : paths)
	{
		auto file = std::make_unique<SaveFile>(path);
		file->SetDisplayName(DisplayNameOf(path));
		try
		{
			std::vector<unsigned char> bytes = Client::ReadWholeFile(path);
			if (bytes.empty())
			{
				bool regular = std::filesystem::is_regular_file(std::string(path));
				file->SetLoadingError(regular ? String("The file is empty") : String("Could not read the file"));
			}
			else
			{
				file->SetGameSave(new GameSave(bytes));
			}
		}
		catch (const std::exception &error)
		{
			file->SetLoadingError(ByteString(error.what()).DecodeUtf8(true));
		}
		saveFiles.push_back(file.release());
	}
	return true;
}

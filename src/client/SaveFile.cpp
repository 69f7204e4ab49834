// SaveFile: the local save record and its owned GameSave.
#include "client/SaveFile.h"

#include <utility>

#include "client/GameSave.h"

// Keeps a local save's names, error text and owned GameSave. The constructor decodes the display
// name from the member, because the parameter of the same name has been moved from by then.
// Assignment copies first and then swaps, so a copy that throws leaves the target unchanged.
SaveFile::SaveFile(ByteString fileName) : fileName(std::move(fileName)), displayName(this->fileName.DecodeUtf8(true))
{
}

SaveFile::SaveFile(const SaveFile &other)
	: gameSave(other.gameSave ? std::make_unique<GameSave>(*other.gameSave) : nullptr), fileName(other.fileName),
	  displayName(other.displayName), loadingError(other.loadingError)
{
}

SaveFile &SaveFile::operator=(const SaveFile &other)
{
	if (this != &other)
	{
		SaveFile copy(other);
		std::swap(gameSave, copy.gameSave);
		std::swap(fileName, copy.fileName);
		std::swap(displayName, copy.displayName);
		std::swap(loadingError, copy.loadingError);
	}
	return *this;
}

// Defaulted here, where GameSave is complete, as unique_ptr needs for deleting it.
SaveFile::~SaveFile() = default;

GameSave *SaveFile::GetGameSave() const
{
	return gameSave.get();
}

void SaveFile::SetGameSave(GameSave *save)
{
	// Resetting to the pointer already held would delete the save still in use.
	if (save != gameSave.get())
	{
		gameSave.reset(save);
	}
}

ByteString SaveFile::GetFileName() const
{
	return fileName;
}

void SaveFile::SetFileName(ByteString name)
{
	fileName = std::move(name);
}

String SaveFile::GetDisplayName() const
{
	return displayName;
}

void SaveFile::SetDisplayName(String name)
{
	displayName = std::move(name);
}

String SaveFile::GetError() const
{
	return loadingError;
}

void SaveFile::SetLoadingError(String error)
{
	loadingError = std::move(error);
}

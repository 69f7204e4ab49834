// SaveFile: a local save or stamp, with the name it is shown by and its loaded GameSave or why loading failed.
#pragma once

#include <memory>

#include "common/String.h"

class GameSave;

class SaveFile
{
public:
	// The display name is the file name decoded from UTF-8, a byte that is not valid UTF-8 shown as itself.
	explicit SaveFile(ByteString fileName);
	// The copy holds its own copy of the save.
	SaveFile(const SaveFile &other);
	SaveFile &operator=(const SaveFile &other);
	virtual ~SaveFile();

	// The record keeps ownership.
	GameSave *GetGameSave() const;
	// Takes ownership; a save held before is deleted.
	void SetGameSave(GameSave *save);
	ByteString GetFileName() const;
	void SetFileName(ByteString name);
	String GetDisplayName() const;
	void SetDisplayName(String name);
	String GetError() const;
	void SetLoadingError(String error);

private:
	// Null when none was loaded.
	std::unique_ptr<GameSave> gameSave;
	ByteString fileName;
	String displayName;
	// Empty when the file loaded or loading was not tried.
	String loadingError;
};

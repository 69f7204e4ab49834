// SaveInfo: an online save as the web service describes it, with its GameSave once downloaded.
#pragma once

#include <list>
#include <memory>

#include "common/String.h"

class GameSave;

class SaveInfo
{
public:
	// For an entry of a save list.
	SaveInfo(int id, int createdDate, int updatedDate, int votesUp, int votesDown, ByteString userName, String name);
	// For a single save's full record.
	SaveInfo(int id, int createdDate, int updatedDate, int votesUp, int votesDown, int vote, ByteString userName,
		String name, String description, bool published, const std::list<ByteString> &tags);
	// Copies everything except favourite, which starts false; the copy holds its own copy of the save.
	SaveInfo(const SaveInfo &other);
	SaveInfo &operator=(const SaveInfo &other);
	~SaveInfo();

	int GetID() const;
	void SetID(int id);
	int GetVotesUp() const;
	void SetVotesUp(int votes);
	int GetVotesDown() const;
	void SetVotesDown(int votes);
	int GetVote() const;
	void SetVote(int vote);
	int GetVersion() const;
	void SetVersion(int version);
	bool GetPublished() const;
	void SetPublished(bool published);
	ByteString GetUserName() const;
	void SetUserName(ByteString userName);
	String GetName() const;
	void SetName(String name);
	String GetDescription() const;
	void SetDescription(String description);
	std::list<ByteString> GetTags() const;
	// Stores a sorted copy.
	void SetTags(const std::list<ByteString> &tags);
	// The record keeps ownership; null until the save has been fetched.
	GameSave *GetGameSave() const;
	// Deletes the save held before and takes ownership of the new one; null empties the record.
	void SetGameSave(GameSave *save);

	// Unix times in seconds.
	int createdDate;
	int updatedDate;
	bool favourite = false;
	int comments = 0;
	int views = 0;

private:
	int id;
	int votesUp;
	int votesDown;
	// 1 up, -1 down, 0 none.
	int vote = 0;
	// What the server reports; passed with id as the save's date to the thumbnail request.
	int version = 0;
	ByteString userName;
	String name;
	String description;
	bool published = false;
	// Always in ascending byte order, duplicates allowed.
	std::list<ByteString> tags;
	std::unique_ptr<GameSave> gameSave;
};

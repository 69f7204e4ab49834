// SaveInfo: the online save record, its sorted tags and its owned GameSave.
#include "client/SaveInfo.h"

#include <utility>

#include "client/GameSave.h"

namespace
{
// ByteString compares through char_traits<char>, which orders bytes as unsigned values and puts a text before
// any longer text it begins.
std::list<ByteString> SortedTags(const std::list<ByteString> &tags)
{
	std::list<ByteString> sorted = tags;
	// Duplicates survive the sort: b, a, b becomes a, b, b.
	sorted.sort();
	return sorted;
}
}

// The remaining fields keep the defaults of their declarations: no vote, version 0, unpublished,
// no tags and no GameSave.
SaveInfo::SaveInfo(int id, int createdDate, int updatedDate, int votesUp, int votesDown, ByteString userName,
	String name)
	: createdDate(createdDate), updatedDate(updatedDate), id(id), votesUp(votesUp), votesDown(votesDown),
	  userName(std::move(userName)), name(std::move(name))
{
}

// The tags are sorted on the way in, as in SetTags. The version, comment count and view count stay
// 0 until they are set separately.
SaveInfo::SaveInfo(int id, int createdDate, int updatedDate, int votesUp, int votesDown, int vote,
	ByteString userName, String name, String description, bool published, const std::list<ByteString> &tags)
	: createdDate(createdDate), updatedDate(updatedDate), id(id), votesUp(votesUp), votesDown(votesDown), vote(vote),
	  userName(std::move(userName)), name(std::move(name)), description(std::move(description)),
	  published(published), tags(SortedTags(tags))
{
}

// A member without an entry here takes its default in the copy, as favourite does, so a new field
// needs its own entry.
SaveInfo::SaveInfo(const SaveInfo &other)
	: createdDate(other.createdDate), updatedDate(other.updatedDate), comments(other.comments),
	  views(other.views), id(other.id), votesUp(other.votesUp), votesDown(other.votesDown), vote(other.vote),
	  version(other.version), userName(other.userName), name(other.name), description(other.description),
	  published(other.published), tags(SortedTags(other.tags)),
	  gameSave(other.gameSave ? std::make_unique<GameSave>(*other.gameSave) : nullptr)
{
}

SaveInfo &SaveInfo::operator=(const SaveInfo &other)
{
	// Without this test, assigning a record to itself would clear favourite, because the temporary
	// copy does not carry it.
	if (this != &other)
	{
		// All copying that can throw happens here, before this record changes. After the swaps the
		// temporary holds the old values and deletes the old GameSave when it goes out of scope.
		SaveInfo copy(other);
		std::swap(createdDate, copy.createdDate);
		std::swap(updatedDate, copy.updatedDate);
		// The temporary's flag is false, so assignment clears favourite whatever either side held.
		std::swap(favourite, copy.favourite);
		std::swap(comments, copy.comments);
		std::swap(views, copy.views);
		std::swap(id, copy.id);
		std::swap(votesUp, copy.votesUp);
		std::swap(votesDown, copy.votesDown);
		std::swap(vote, copy.vote);
		std::swap(version, copy.version);
		std::swap(userName, copy.userName);
		std::swap(name, copy.name);
		std::swap(description, copy.description);
		std::swap(published, copy.published);
		std::swap(tags, copy.tags);
		std::swap(gameSave, copy.gameSave);
	}
	return *this;
}

// Defaulted here because deleting the GameSave needs its complete type, which the header only
// declares.
SaveInfo::~SaveInfo() = default;

int SaveInfo::GetID() const
{
	return id;
}

void SaveInfo::SetID(int newId)
{
	id = newId;
}

int SaveInfo::GetVotesUp() const
{
	return votesUp;
}

void SaveInfo::SetVotesUp(int votes)
{
	votesUp = votes;
}

int SaveInfo::GetVotesDown() const
{
	return votesDown;
}

void SaveInfo::SetVotesDown(int votes)
{
	votesDown = votes;
}

int SaveInfo::GetVote() const
{
	return vote;
}

void SaveInfo::SetVote(int newVote)
{
	vote = newVote;
}

int SaveInfo::GetVersion() const
{
	return version;
}

void SaveInfo::SetVersion(int newVersion)
{
	version = newVersion;
}

bool SaveInfo::GetPublished() const
{
	return published;
}

void SaveInfo::SetPublished(bool newPublished)
{
	published = newPublished;
}

ByteString SaveInfo::GetUserName() const
{
	return userName;
}

void SaveInfo::SetUserName(ByteString newUserName)
{
	userName = std::move(newUserName);
}

String SaveInfo::GetName() const
{
	return name;
}

void SaveInfo::SetName(String newName)
{
	name = std::move(newName);
}

String SaveInfo::GetDescription() const
{
	return description;
}

void SaveInfo::SetDescription(String newDescription)
{
	description = std::move(newDescription);
}

std::list<ByteString> SaveInfo::GetTags() const
{
	// Returns a copy, so changing the result leaves the record alone; edited tags go back through
	// SetTags, which restores the order.
	return tags;
}

void SaveInfo::SetTags(const std::list<ByteString> &newTags)
{
	tags = SortedTags(newTags);
}

GameSave *SaveInfo::GetGameSave() const
{
	// The pointer is good until SetGameSave replaces the save or the record is assigned to or
	// destroyed.
	return gameSave.get();
}

void SaveInfo::SetGameSave(GameSave *save)
{
	// Passing back the pointer from GetGameSave must do nothing, since a reset would delete that
	// very save.
	if (save != gameSave.get())
	{
		gameSave.reset(save);
	}
}

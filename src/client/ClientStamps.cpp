// The stamps store: stamp files in "stamps", their order in the list and in the index "stamps/stamps.def".
#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "client/Client.h"
#include "client/ClientFileAccess.h"
#include "client/ClientStampNames.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"

namespace
{
const char stampsFolder[] = "stamps";
const char stampIndexPath[] = "stamps/stamps.def";
const char stampExtension[] = ".stm";
// Every record of the index holds this many bytes: the name, then zeros.
constexpr size_t indexRecordSize = 10;
// sizeof counts the closing zero, hence the 1 taken off: 10 + 5 - 1 = 14 characters.
constexpr size_t stampFileNameSize = indexRecordSize + sizeof(stampExtension) - 1;
constexpr mode_t fileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

ByteString StampPath(const ByteString &name)
{
	return ByteString(stampsFolder) + "/" + name + stampExtension;
}

bool IsStampFileName(const ByteString &name)
{
	// The size is tested first, so compare never starts beyond the end. The index "stamps.def" has
	// 10 characters and is passed over.
	return name.size() == stampFileNameSize && name.compare(indexRecordSize, ByteString::npos, stampExtension) == 0;
}
}

// A name already taken, by this run or by a stamp file left from an earlier one, is passed over.
ByteString Client::NextFreeStampName()
{
	int32_t now = static_cast<int32_t>(std::time(nullptr));
	while (true)
	{
		// The clock is read once, yet the loop moves on, because each call advances the counter or
		// the second.
		ByteString name = NextStampName(now, lastStampTime, lastStampCounter);
		bool listed = std::find(stampIDs.begin(), stampIDs.end(), name) != stampIDs.end();
		if (!listed && !PathExists(StampPath(name)))
		{
			return name;
		}
	}
}

ByteString Client::StoreStamp(GameSave *save)
{
	if (!save)
	{
		return ByteString();
	}
	ByteString name = NextFreeStampName();
	ByteString path = StampPath(name);
	CreateFolder(stampsFolder);
	Json::Value record(Json::objectValue);
	record["type"] = "stamp";
	record["username"] = GetSignedInUser().Username;
	record["name"] = path;
	record["date"] = Json::UInt64(std::time(nullptr));
	if (authors.size())
	{
		record["links"].append(authors);
	}
	// This replaces the authors in the caller's own GameSave, which keeps the record afterwards.
	save->authors = record;
	std::vector<char> bytes = save->Serialise();
	// A true result from WriteWholeFile is treated as failure. The name is listed only after the
	// file is written, so a failure leaves list and index unchanged.
	if (bytes.empty() || WriteWholeFile(bytes, path))
	{
		return ByteString();
	}
	stampIDs.push_front(name);
	WriteStampIndex();
	return name;
}

std::unique_ptr<SaveFile> Client::LoadStamp(ByteString name)
{
	std::unique_ptr<SaveFile> file = LoadSaveFile(StampPath(name));
	if (!file)
	{
		// A name with no loadable stamp is tried as a path of its own, and then gets no display
		// name here.
		return LoadSaveFile(name);
	}
	file->SetDisplayName(name.DecodeUtf8(true));
	return file;
}

void Client::RemoveStamp(ByteString name)
{
	auto found = std::find(stampIDs.begin(), stampIDs.end(), name);
	// Only a listed name has its file deleted.
	if (found != stampIDs.end())
	{
		unlink(StampPath(name).c_str());
		stampIDs.erase(found);
	}
	WriteStampIndex();
}

void Client::MoveStampToFront(ByteString name)
{
	auto found = std::find(stampIDs.begin(), stampIDs.end(), name);
	if (found != stampIDs.end())
	{
		stampIDs.erase(found);
	}
	// A name that was not listed is added, so this also serves to insert.
	stampIDs.push_front(name);
	WriteStampIndex();
}

int Client::GetStampCount() const
{
	return static_cast<int>(stampIDs.size());
}

std::vector<ByteString> Client::GetStamps(int start, int count) const
{
	int size = GetStampCount();
	if (start < 0 || start >= size || count <= 0)
	{
		return {};
	}
	// With 5 stamps, start 3 and count 10, this leaves 2. Subtracting avoids the overflow that
	// start + count could cause.
	count = std::min(count, size - start);
	auto first = std::next(stampIDs.begin(), start);
	return std::vector<ByteString>(first, std::next(first, count));
}

void Client::RebuildStampList()
{
	DIR *directory = opendir(stampsFolder);
	if (!directory)
	{
		// The list is cleared only once the folder is open, so a failure here keeps it.
		return;
	}
	stampIDs.clear();
	while (dirent *entry = readdir(directory))
	{
		ByteString name = entry->d_name;
		if (IsStampFileName(name))
		{
			stampIDs.push_back(name.substr(0, indexRecordSize));
		}
	}
	closedir(directory);
	// The order of readdir is unspecified. Generated names start with a fixed-width time, so
	// sorting puts the oldest first; any order made by MoveStampToFront is lost.
	stampIDs.sort();
	WriteStampIndex();
}

void Client::WriteStampIndex()
{
	CreateFolder(stampsFolder);
	std::vector<char> index;
	index.reserve(stampIDs.size() * indexRecordSize + 1);
	for (const ByteString &name : stampIDs)
	{
		size_t kept = std::min(name.size(), indexRecordSize);
		index.insert(index.end(), name.begin(), name.begin() + static_cast<ptrdiff_t>(kept));
		index.insert(index.end(), indexRecordSize - kept, '\0');
	}
	// The zero after the last record is the end mark ReadStampIndex stops at; two stamps take 21
	// bytes.
	index.push_back('\0');
	ReplaceFileWhole(stampIndexPath, index.data(), index.size(), fileMode);
}

void Client::ReadStampIndex()
{
	std::vector<unsigned char> index = ReadRegularFile(stampIndexPath).value_or(std::vector<unsigned char>());
	// A zero at the start of a record ends the list, as does the end of the data.
	for (size_t position = 0; position < index.size() && index[position]; position += indexRecordSize)
	{
		// A last record cut short is read as far as it goes.
		size_t end = std::min(position + indexRecordSize, index.size());
		auto recordEnd = std::find(index.begin() + static_cast<ptrdiff_t>(position),
			index.begin() + static_cast<ptrdiff_t>(end), '\0');
		// Names are appended without clearing, so the list must be empty beforehand or entries
		// would double.
		stampIDs.emplace_back(index.begin() + static_cast<ptrdiff_t>(position), recordEnd);
	}
}

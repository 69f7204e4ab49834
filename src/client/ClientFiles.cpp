// Local files and folders: folders, whole files, folder listings and loading save files.
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

#include "client/Client.h"
#include "client/ClientFileAccess.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"

namespace
{
// Entries of up to this many bytes are never listed: ".", ".." and names too short to hold an extension.
constexpr size_t shortestListedName = 5;
constexpr mode_t folderMode = S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;
// Less the umask, as any file a program creates.
constexpr mode_t fileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

// Serves both WriteWholeFile overloads. The result is the reverse of ReplaceFileWhole's: true
// means that the file was not written. An exception on the way, such as a failed allocation, is
// logged and reported as the same failure.
template<class Byte>
bool WriteBytes(const std::vector<Byte> &bytes, const ByteString &path)
{
	try
	{
		return !ReplaceFileWhole(path, reinterpret_cast<const char *>(bytes.data()), bytes.size(), fileMode);
	}
	catch (const std::exception &error)
	{
		std::cerr << "WriteFile:" << error.what() << std::endl;
		return true;
	}
}

// Changes only A to Z, whatever the locale, so the bytes of multi-byte UTF-8 characters stay
// intact and accented letters keep their case.
ByteString LowerCaseAscii(ByteString text)
{
	for (char &character : text)
	{
		if (character >= 'A' && character <= 'Z')
		{
			character = static_cast<char>(character - 'A' + 'a');
		}
	}
	return text;
}

// The length test comes first because the subtraction would wrap around for a text shorter than
// the ending. Case counts, and an empty ending fits every text.
bool EndsWith(const ByteString &text, const ByteString &ending)
{
	return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The folder must already end with a separator, since names are joined straight onto it. A folder
// that cannot be opened gives an empty list, and the order is whatever readdir yields.
std::vector<ByteString> ReadFolderEntries(const ByteString &folder)
{
	std::vector<ByteString> paths;
	DIR *directory = opendir(folder.c_str());
	if (!directory)
	{
		return paths;
	}
	while (dirent *entry = readdir(directory))
	{
		ByteString name = entry->d_name;
		if (name.size() >= shortestListedName)
		{
			paths.push_back(folder + name);
		}
	}
	closedir(directory);
	return paths;
}
}

// mkdir makes one level only: a missing parent gives -1, and so does a path that already exists.
int Client::CreateFolder(ByteString path)
{
	return mkdir(path.c_str(), folderMode) == 0 ? 0 : -1;
}

bool Client::WriteWholeFile(const std::vector<char> &bytes, ByteString path)
{
	return WriteBytes(bytes, path);
}

bool Client::WriteWholeFile(const std::vector<unsigned char> &bytes, ByteString path)
{
	return WriteBytes(bytes, path);
}

// Tests whether the path can be opened for reading, so a folder counts as existing while a file
// without read permission does not.
bool Client::PathExists(ByteString path)
{
	int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (descriptor < 0)
	{
		return false;
	}
	close(descriptor);
	return true;
}

// An empty result can mean an empty file as well as one that could not be read. Exceptions are
// logged and passed on to the caller.
std::vector<unsigned char> Client::ReadWholeFile(ByteString path)
{
	try
	{
		std::optional<std::vector<unsigned char>> content = ReadRegularFile(path);
		return content ? std::move(*content) : std::vector<unsigned char>();
	}
	catch (const std::exception &error)
	{
		std::cerr << "Readfile: " << error.what() << std::endl;
		throw;
	}
}

// The extension is always passed as a list of one, so even an empty one goes through EndsWith,
// which then accepts every path.
std::vector<ByteString> Client::ListFolder(ByteString folder, ByteString search, ByteString extension)
{
	return CollectFolderEntries(std::move(folder), LowerCaseAscii(std::move(search)), { std::move(extension) });
}

// With extensions given, the search text must already be in lower case, as ListFolder makes it,
// because it is looked up in a lower-cased path.
std::vector<ByteString> Client::CollectFolderEntries(ByteString folder, ByteString search,
	std::vector<ByteString> extensions)
{
	if (folder.empty() || (folder.back() != '/' && folder.back() != '\\'))
	{
		folder += "/";
	}
	std::vector<ByteString> result;
	for (const ByteString &path : ReadFolderEntries(folder))
	{
		bool extensionMatched = false;
		for (const ByteString &extension : extensions)
		{
			if (EndsWith(path, extension))
			{
				extensionMatched = true;
				if (search.empty() || LowerCaseAscii(path).find(search) != ByteString::npos)
				{
					result.push_back(path);
				}
				// Stopping at the first matching extension keeps a path from being listed twice
				// when several fit.
				break;
			}
		}
		if (!extensionMatched && extensions.empty() && (search.empty() || path.find(search) != ByteString::npos))
		{
			result.push_back(path);
		}
	}
	return result;
}

// Null means that the path could not be opened. Content that does not parse still gives a
// SaveFile, carrying the error text and no game save, so callers have to check for both. Only
// ParseException is handled here; other exceptions leave the method.
std::unique_ptr<SaveFile> Client::LoadSaveFile(ByteString path)
{
	if (!PathExists(path))
	{
		return nullptr;
	}
	auto file = std::make_unique<SaveFile>(path);
	try
	{
		file->SetGameSave(new GameSave(ReadWholeFile(path)));
	}
	catch (const ParseException &error)
	{
		std::cerr << "Client: Invalid save file '" << path << "': " << error.what() << std::endl;
		file->SetLoadingError(ByteString(error.what()).DecodeUtf8(true));
	}
	return file;
}

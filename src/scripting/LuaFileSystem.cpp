/*
 * Gives scripts file and folder operations by turning each call's arguments into paths, refusing
 * those with a zero byte, and passing the rest to the system. A wrong argument type raises a Lua
 * error, whereas a failed operation comes back as false, or as nil from List. The three queries
 * share ModeOf, and no state is kept between calls.
 */
#include "scripting/LuaFileSystem.h"

#include "client/Client.h"
#include "common/String.h"

#include <lua.hpp>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr mode_t REGULAR_FILE_BIT = 0x8000;
constexpr mode_t DIRECTORY_BIT = 0x4000;

// The length is taken along with the text so that zero bytes inside it survive for Usable to find.
// Numbers are accepted too, as Lua converts them to strings.
ByteString PathArgument(lua_State *L, int index)
{
	size_t length = 0;
	const char *path = luaL_checklstring(L, index, &length);
	return ByteString(path, length);
}

// A path with a zero byte would reach the system cut short, naming another file: it names none.
bool Usable(const ByteString &path)
{
	return path.find('\0') == ByteString::npos;
}

int PushResult(lua_State *L, bool success)
{
	lua_pushboolean(L, success);
	return 1;
}

// Returns the names in the order the system gives them, unsorted. An empty folder yields an empty
// table, while one that cannot be opened yields nil.
int List(lua_State *L)
{
	ByteString path = PathArgument(L, 1);
	DIR *folder = Usable(path) ? opendir(path.c_str()) : nullptr;
	if (!folder)
	{
		lua_pushnil(L);
		return 1;
	}
	// Read whole before anything is pushed, so that no Lua error can leave the folder open.
	std::vector<ByteString> names;
	while (dirent *entry = readdir(folder))
	{
		// strcmp gives 0 for equal names, so this keeps everything except the folder's entries for
		// itself and its parent.
		if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
		{
			names.emplace_back(entry->d_name);
		}
	}
	closedir(folder);
	lua_createtable(L, int(names.size()), 0);
	for (size_t index = 0; index < names.size(); ++index)
	{
		lua_pushlstring(L, names[index].data(), names[index].size());
		// Lua arrays start at 1, so names[0] goes to slot 1.
		lua_rawseti(L, -2, int(index + 1));
	}
	return 1;
}

// The mode bits of the path, links followed; 0 when the status cannot be read.
std::optional<mode_t> ModeOf(const ByteString &path)
{
	struct stat status;
	if (!Usable(path) || stat(path.c_str(), &status) != 0)
	{
		// No value, rather than a mode of 0, marks the failure; Exists depends on that, and the
		// two type queries turn it into 0 so that their bit test fails.
		return std::nullopt;
	}
	return status.st_mode;
}

int Exists(lua_State *L)
{
	return PushResult(L, ModeOf(PathArgument(L, 1)).has_value());
}

int IsFile(lua_State *L)
{
	return PushResult(L, (ModeOf(PathArgument(L, 1)).value_or(0) & REGULAR_FILE_BIT) != 0);
}

int IsDirectory(lua_State *L)
{
	return PushResult(L, (ModeOf(PathArgument(L, 1)).value_or(0) & DIRECTORY_BIT) != 0);
}

int MakeDirectory(lua_State *L)
{
	ByteString path = PathArgument(L, 1);
	// The folder call reports success as 0, and is not reached for an unusable path.
	return PushResult(L, Usable(path) && Client::CreateFolder(path) == 0);
}

int RemoveDirectory(lua_State *L)
{
	ByteString path = PathArgument(L, 1);
	// The system removes a directory only when it is empty, so a script must clear it first.
	return PushResult(L, Usable(path) && rmdir(path.c_str()) == 0);
}

int RemoveFile(lua_State *L)
{
	ByteString path = PathArgument(L, 1);
	return PushResult(L, Usable(path) && unlink(path.c_str()) == 0);
}

int Move(lua_State *L)
{
	ByteString from = PathArgument(L, 1);
	ByteString to = PathArgument(L, 2);
	// On POSIX systems an existing file at the target is replaced, and a move to another file
	// system fails.
	return PushResult(L, Usable(from) && Usable(to) && std::rename(from.c_str(), to.c_str()) == 0);
}

// Copies in blocks of up to 64 KiB and reports success only if every read, write and close worked.
// After a failure the partly written destination stays on disk.
bool CopyBytes(const ByteString &from, const ByteString &to)
{
	std::FILE *source = std::fopen(from.c_str(), "rb");
	if (!source)
	{
		return false;
	}
	// Opening for writing empties an existing file, so the source is opened first: a missing
	// source then leaves the destination untouched.
	std::FILE *destination = std::fopen(to.c_str(), "wb");
	if (!destination)
	{
		std::fclose(source);
		return false;
	}
	char buffer[65536];
	bool written = true;
	while (size_t length = std::fread(buffer, 1, sizeof(buffer), source))
	{
		if (std::fwrite(buffer, 1, length, destination) != length)
		{
			written = false;
			break;
		}
	}
	// fread returns 0 both at the end and on an error; only this flag tells them apart, and it
	// must be read before the file is closed.
	bool read = !std::ferror(source);
	bool sourceClosed = std::fclose(source) == 0;
	// Closing flushes the last buffered bytes, so a full disk may show up only here. The closes
	// are separate statements because joining them with && could skip the second.
	bool destinationClosed = std::fclose(destination) == 0;
	return written && read && sourceClosed && destinationClosed;
}

int Copy(lua_State *L)
{
	ByteString from = PathArgument(L, 1);
	ByteString to = PathArgument(L, 2);
	return PushResult(L, Usable(from) && Usable(to) && CopyBytes(from, to));
}

const luaL_Reg FUNCTIONS[] = {
	{ "list", List },
	{ "exists", Exists },
	{ "isFile", IsFile },
	{ "isDirectory", IsDirectory },
	{ "makeDirectory", MakeDirectory },
	{ "removeDirectory", RemoveDirectory },
	{ "removeFile", RemoveFile },
	{ "move", Move },
	{ "copy", Copy },
	{ nullptr, nullptr },
};
}

void RegisterFileSystemTable(lua_State *L)
{
	// luaL_register sets the global "fileSystem" and leaves the table on the stack, where the next
	// call takes it for "fs".
	luaL_register(L, "fileSystem", FUNCTIONS);
	lua_setglobal(L, "fs");
}

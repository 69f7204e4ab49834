// ScratchFolder: a new empty folder that becomes the working directory for one test and is removed after it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

// Holds the process-wide working directory from construction to destruction, so two of these must
// be nested, not overlapped.
class ScratchFolder
{
public:
	ScratchFolder() : previous(std::filesystem::current_path())
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "quarzel-client-XXXXXX").string();
		// mkdtemp replaces the six X in place, hence the writable string.
		if (!mkdtemp(pattern.data()))
		{
			throw std::runtime_error("cannot make a scratch folder");
		}
		path = pattern;
		std::filesystem::current_path(path);
	}

	~ScratchFolder()
	{
		// Step out of the folder before it is removed.
		std::filesystem::current_path(previous);
		std::error_code ignored;
		// The error_code overload keeps a failed removal from throwing out of the destructor.
		std::filesystem::remove_all(path, ignored);
	}

	ScratchFolder(const ScratchFolder &) = delete;
	ScratchFolder &operator=(const ScratchFolder &) = delete;

	std::filesystem::path path;

private:
	std::filesystem::path previous;
};

inline void WriteTextFile(const std::filesystem::path &path, const std::string &text)
{
	std::ofstream file(path, std::ios::binary);
	file << text;
}

inline std::string ReadTextFile(const std::filesystem::path &path)
{
	// A file that cannot be opened reads as an empty string.
	std::ifstream file(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

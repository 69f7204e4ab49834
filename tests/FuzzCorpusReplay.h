// Reading a fuzz target's seed corpus and crash inputs for the tests that replay them through the target's body;
// a test area including it needs QUARZEL_FUZZ_DIR (the folder fuzz/) defined.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace FuzzCorpusReplay
{
namespace fs = std::filesystem;

inline std::vector<fs::path> FilesUnder(const fs::path &folder)
{
	std::vector<fs::path> files;
	if (!fs::is_directory(folder))
	{
		return files;
	}
	for (const auto &entry : fs::recursive_directory_iterator(folder))
	{
		if (entry.is_regular_file())
		{
			files.push_back(entry.path());
		}
	}
	std::sort(files.begin(), files.end());
	return files;
}

inline std::vector<uint8_t> Contents(const fs::path &path)
{
	std::ifstream file(path, std::ios::binary);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline std::vector<fs::path> SeedFiles(const char *target)
{
	return FilesUnder(fs::path(QUARZEL_FUZZ_DIR) / "corpus" / target);
}

// The target's seeds, which must exist, then its kept crash inputs; each must pass through the body without an
// exception (a crash or an abort fails the whole test program).
inline void Replay(const char *target, void (*body)(const uint8_t *, size_t))
{
	std::vector<fs::path> files = SeedFiles(target);
	EXPECT_FALSE(files.empty()) << "no seed corpus for " << target;
	std::vector<fs::path> regressions = FilesUnder(fs::path(QUARZEL_FUZZ_DIR) / "regressions" / target);
	files.insert(files.end(), regressions.begin(), regressions.end());
	for (const fs::path &path : files)
	{
		SCOPED_TRACE(path.string());
		std::vector<uint8_t> bytes = Contents(path);
		EXPECT_NO_THROW(body(bytes.data(), bytes.size()));
	}
}
}

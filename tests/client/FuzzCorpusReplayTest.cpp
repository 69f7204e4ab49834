// Replays the seed corpus of the fuzz targets and every crash input found so far through the same target bodies:
// each file must either load or fail with a ParseException, never crash or raise anything else.
#include "fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
namespace fs = std::filesystem;

std::vector<fs::path> FilesUnder(const fs::path &folder)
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

std::vector<uint8_t> Contents(const fs::path &path)
{
	std::ifstream file(path, std::ios::binary);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Replay(const char *target, void (*body)(const uint8_t *, size_t))
{
	fs::path fuzz(QUARZEL_FUZZ_DIR);
	std::vector<fs::path> corpus = FilesUnder(fuzz / "corpus" / target);
	EXPECT_FALSE(corpus.empty()) << "no seed corpus for " << target;
	std::vector<fs::path> files = corpus;
	std::vector<fs::path> regressions = FilesUnder(fuzz / "regressions" / target);
	files.insert(files.end(), regressions.begin(), regressions.end());
	for (const fs::path &path : files)
	{
		SCOPED_TRACE(path.string());
		std::vector<uint8_t> bytes = Contents(path);
		EXPECT_NO_THROW(body(bytes.data(), bytes.size()));
	}
}

TEST(SaveCorpusReplay, GameSaveTarget)
{
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	Replay("GameSaveFuzz", &FuzzTargets::GameSaveInput);
	testing::internal::GetCapturedStderr();
	testing::internal::GetCapturedStdout();
}

TEST(SaveCorpusReplay, BsonTarget)
{
	testing::internal::CaptureStderr();
	Replay("BsonFuzz", &FuzzTargets::BsonInput);
	testing::internal::GetCapturedStderr();
}

// The written seeds load as they are: the corpus really starts the fuzzer from valid saves.
TEST(SaveCorpusReplay, WrittenSeedsAreValidSaves)
{
	fs::path folder = fs::path(QUARZEL_FUZZ_DIR) / "corpus" / "GameSaveFuzz";
	int valid = 0;
	for (const fs::path &path : FilesUnder(folder))
	{
		std::string name = path.filename().string();
		if (name.find("-open") != std::string::npos)
		{
			continue;
		}
		std::vector<uint8_t> bytes = Contents(path);
		testing::internal::CaptureStdout();
		try
		{
			GameSave save(reinterpret_cast<const char *>(bytes.data()), static_cast<int>(bytes.size()));
			valid++;
		}
		catch (const ParseException &error)
		{
			ADD_FAILURE() << name << ": " << error.what();
		}
		testing::internal::GetCapturedStdout();
	}
	EXPECT_GT(valid, 0);
}
}

// Replays the seed corpus of the fuzz targets and every crash input found so far through the same target bodies:
// each file must either load or fail with a ParseException, never crash or raise anything else.
#include "fuzz/FuzzTargets.h"
#include "tests/FuzzCorpusReplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
using FuzzCorpusReplay::Contents;
using FuzzCorpusReplay::Replay;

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
	int valid = 0;
	for (const std::filesystem::path &path : FuzzCorpusReplay::SeedFiles("GameSaveFuzz"))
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

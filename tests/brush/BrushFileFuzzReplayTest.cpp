// Replays the brush-file fuzz target's seed corpus and every crash input kept for it, and loads the seed folder
// itself as a brush folder: the square seeds become brushes, the bad lengths are skipped.
#include "fuzz/BrushFileFuzzTarget.h"
#include "tests/FuzzCorpusReplay.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
namespace fs = std::filesystem;

TEST(BrushFileCorpusReplay, BrushFileTarget)
{
	FuzzCorpusReplay::Replay("BrushFileFuzz", &FuzzTargets::BrushFileInput);
}

// A seed "square-<side>-….qzb" is a brush of radius side / 2 (an even side gains an empty column and row); a seed
// "bad-length-….qzb" is skipped for its size.
TEST(BrushFileCorpusReplay, SeedFolderLoadsItsSquaresAndSkipsTheBadLengths)
{
	const fs::path folder = fs::path(QUARZEL_FUZZ_DIR) / "corpus" / "BrushFileFuzz";
	std::multiset<int32_t> expectedRadii;
	std::set<std::string> expectedMessages;
	for (const fs::path &path : FuzzCorpusReplay::SeedFiles("BrushFileFuzz"))
	{
		const std::string name = path.filename().string();
		if (name.starts_with("square-"))
		{
			expectedRadii.insert(std::stoi(name.substr(7)) / 2);
		}
		else if (name.starts_with("bad-length-"))
		{
			expectedMessages.insert("Brushes: Skipping " + folder.string() + "/" + name + ". Invalid bitmap size");
		}
	}
	ASSERT_FALSE(expectedRadii.empty());
	ASSERT_FALSE(expectedMessages.empty());
	std::ostringstream messages;
	const auto brushes = LoadBrushFiles(folder.string(), messages);
	std::multiset<int32_t> radii;
	for (const auto &brush : brushes)
	{
		EXPECT_EQ(brush->GetRadius().X, brush->GetRadius().Y);
		radii.insert(brush->GetRadius().X);
	}
	std::set<std::string> lines;
	std::istringstream stream(messages.str());
	for (std::string line; std::getline(stream, line);)
	{
		lines.insert(line);
	}
	EXPECT_EQ(radii, expectedRadii);
	EXPECT_EQ(lines, expectedMessages);
}
}

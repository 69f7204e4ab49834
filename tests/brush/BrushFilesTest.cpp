// Brush files: which entries of the folder are listed, the side of an image, and loading that skips bad files.
#include "gui/game/BrushFiles.h"

#include "gui/game/Brush.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it at the end of the test.
class TemporaryFolder
{
public:
	TemporaryFolder()
	{
		std::string pattern = (fs::temp_directory_path() / "quarzel-brush-XXXXXX").string();
		// mkdtemp replaces the X characters in place, so the pattern must be a writable string; on
		// success it holds the name of the folder created.
		if (!mkdtemp(pattern.data()))
		{
			throw std::runtime_error("mkdtemp failed");
		}
		path = pattern;
	}
	~TemporaryFolder()
	{
		// With an error code, remove_all reports a failed removal here instead of throwing out of
		// the destructor, which would end the whole test program.
		std::error_code error;
		fs::remove_all(path, error);
	}
	// A copy would name the same folder, and whichever of the two was destroyed first would remove
	// it under the other.
	TemporaryFolder(const TemporaryFolder &) = delete;
	TemporaryFolder &operator=(const TemporaryFolder &) = delete;

	fs::path path;
};

void WriteFile(const fs::path &path, const std::vector<unsigned char> &bytes)
{
	std::ofstream file(path, std::ios::binary);
	file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	// A failed ASSERT_TRUE returns from this function alone: the calling test is marked as failed
	// but runs on.
	ASSERT_TRUE(file.good()) << path;
}

// Splits the messages into a set, so that comparisons don't depend on the order in which the
// folder's entries are visited.
std::set<std::string> Lines(const std::string &text)
{
	std::set<std::string> lines;
	std::istringstream stream(text);
	for (std::string line; std::getline(stream, line);)
	{
		lines.insert(line);
	}
	return lines;
}

// A multiset ignores the order of loading but still shows a brush that was loaded twice.
std::multiset<int32_t> Radii(const std::vector<std::unique_ptr<Brush>> &brushes)
{
	std::multiset<int32_t> radii;
	for (const auto &brush : brushes)
	{
		EXPECT_EQ(brush->GetRadius().X, brush->GetRadius().Y);
		radii.insert(brush->GetRadius().X);
	}
	return radii;
}

struct SideCase
{
	uint64_t bytes;
	// −1 where the count is not the square of a usable side.
	int32_t side;
};

// The side is the single-precision square root, truncated. Above 2^24 bytes the count itself is rounded
// to a float, yet the rounded root still lands on the exact side; the exact integer check then rejects
// the counts that only rounded to a square.
const SideCase sideCases[] = {
	{1, 1},
	{9, 3},
	{10, -1},
	{255, -1},
	{256, 16},
	{257, -1},
	{4096 * 4096, 4096},
	{4097 * 4097, 4097},
	{4097 * 4097 + 1, -1},
	{UINT64_MAX, -1},
};

TEST(BrushFileSide, SquareRootInSinglePrecision)
{
	for (const SideCase &side : sideCases)
	{
		SCOPED_TRACE(side.bytes);
		// 4097 * 4097 = 16785409 becomes 16785408 as a float, whose root rounds back to 4097. One
		// byte more also gives 4097, but 4097 squared is not 16785410, hence −1.
		EXPECT_EQ(BrushFileSide(side.bytes), side.side);
	}
}

TEST(BrushFiles, ListsOnlyLowerCaseExtensionAndLongEnoughNames)
{
	TemporaryFolder temporary;
	const fs::path folder = temporary.path / "Brushes";
	fs::create_directory(folder);
	for (const char *name : {"round.qzb", "a.qzb", ".qzb", "CAPS.QZB", "mixed.Qzb", "notes.txt", "round.qzb.bak"})
	{
		WriteFile(folder / name, {255});
	}
	// The listing is expected to include this folder, since it goes by name; a folder is turned
	// away only on loading.
	fs::create_directory(folder / "inner.qzb");

	const ByteString folderName = folder.string();
	const std::vector<ByteString> listed = ListBrushFiles(folderName);
	const std::set<ByteString> expected = {
		folderName + "/round.qzb", folderName + "/a.qzb", folderName + "/inner.qzb"};
	EXPECT_EQ(std::set<ByteString>(listed.begin(), listed.end()), expected);
	// The set above would hide an entry listed twice; the count does not.
	EXPECT_EQ(listed.size(), expected.size());

	// A trailing slash must not be doubled in the paths.
	const std::vector<ByteString> withSlash = ListBrushFiles(folderName + "/");
	EXPECT_EQ(std::set<ByteString>(withSlash.begin(), withSlash.end()), expected);
}

TEST(BrushFiles, GoodFilesLoadAndBadOnesAreSkippedWithTheirMessage)
{
	TemporaryFolder temporary;
	const fs::path folder = temporary.path / "Brushes";
	fs::create_directory(folder);
	// 256 bytes make a side of 16, padded to 17, so radius 8; 1 byte gives radius 0 and 9 bytes
	// radius 1. Neither 255 nor 300 is a square.
	WriteFile(folder / "good.qzb", std::vector<unsigned char>(256, 255));
	WriteFile(folder / "dot.qzb", {200});
	WriteFile(folder / "three.qzb", std::vector<unsigned char>(9, 128));
	WriteFile(folder / "truncated.qzb", std::vector<unsigned char>(255, 255));
	WriteFile(folder / "toolong.qzb", std::vector<unsigned char>(300, 255));
	// An empty file counts as one that could not be opened, not as a bad size.
	WriteFile(folder / "empty.qzb", {});
	fs::create_directory(folder / "folder.qzb");

	const ByteString folderName = folder.string();
	std::ostringstream messages;
	const auto brushes = LoadBrushFiles(folderName, messages);

	EXPECT_EQ(Radii(brushes), (std::multiset<int32_t>{8, 0, 1}));
	const std::set<std::string> expectedLines = {
		"Brushes: Skipping " + folderName + "/truncated.qzb. Invalid bitmap size",
		"Brushes: Skipping " + folderName + "/toolong.qzb. Invalid bitmap size",
		"Brushes: Skipping " + folderName + "/empty.qzb. Could not open",
		"Brushes: Skipping " + folderName + "/folder.qzb. Could not open",
	};
	EXPECT_EQ(Lines(messages.str()), expectedLines);

	const auto good = std::find_if(brushes.begin(), brushes.end(), [](const auto &brush) {
		return brush->GetRadius().X == 8;
	});
	// Stops the test before the end iterator could be dereferenced below.
	ASSERT_NE(good, brushes.end());
	const auto bitmap = (*good)->GetBitmap();
	// Rows are 17 wide: (15, 15) is the image's last pixel, while column 16 and row 16 are the
	// empty padding.
	EXPECT_NE(bitmap[15 + 15 * 17], 0);
	EXPECT_EQ(bitmap[16 + 15 * 17], 0);
	EXPECT_EQ(bitmap[15 + 16 * 17], 0);
}

TEST(BrushFiles, MissingFolderGivesNoBrushesAndNoMessage)
{
	TemporaryFolder temporary;
	std::ostringstream messages;
	const auto brushes = LoadBrushFiles((temporary.path / "Brushes").string(), messages);
	EXPECT_TRUE(brushes.empty());
	EXPECT_EQ(messages.str(), "");
	EXPECT_TRUE(ListBrushFiles((temporary.path / "Brushes").string()).empty());
}

TEST(BrushFiles, DefaultFolderIsBrushesInTheWorkingDirectory)
{
	TemporaryFolder temporary;
	fs::create_directory(temporary.path / "Brushes");
	WriteFile(temporary.path / "Brushes" / "odd.qzb", std::vector<unsigned char>(10, 255));
	WriteFile(temporary.path / "Brushes" / "dot.qzb", {255});
	const fs::path previous = fs::current_path();
	// The working directory belongs to the whole process, so it is put back before any check and
	// before the temporary folder is removed.
	fs::current_path(temporary.path);
	std::ostringstream messages;
	const auto brushes = LoadBrushFiles(BRUSH_FOLDER, messages);
	fs::current_path(previous);

	EXPECT_EQ(Radii(brushes), (std::multiset<int32_t>{0}));
	EXPECT_EQ(messages.str(), "Brushes: Skipping Brushes/odd.qzb. Invalid bitmap size\n");
}
}

// Local files and folders: creating folders, whole-file reading and writing, listings, loading save files.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/Client.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "ScratchFolder.h"

namespace
{
// gtest builds a new fixture for each test, so each starts with its own ScratchFolder. The tests
// use relative paths, and one counts the entries of ".", so they depend on the working directory
// being that fresh, empty folder.
class ClientFilesTest : public testing::Test
{
protected:
	ScratchFolder folder;
};

// Directory iteration has no defined order, so listings are sorted before they are compared. The
// order is by byte value, upper case before lower case: "Brushes/Square.qzb" comes before
// "Brushes/a.qzb", and expected lists must be written that way.
std::vector<ByteString> Sorted(std::vector<ByteString> paths)
{
	std::sort(paths.begin(), paths.end());
	return paths;
}

TEST_F(ClientFilesTest, FoldersAreMadeOnce)
{
	EXPECT_EQ(Client::CreateFolder("Saves"), 0);
	EXPECT_TRUE(std::filesystem::is_directory("Saves"));
	EXPECT_EQ(Client::CreateFolder("Saves"), -1);
	// A missing parent is not created on the way; it gives the same -1 as a folder that already
	// exists.
	EXPECT_EQ(Client::CreateFolder("Missing/Inner"), -1);
	EXPECT_EQ(std::filesystem::status("Saves").permissions() & std::filesystem::perms::others_write,
		std::filesystem::perms::none);
}

TEST_F(ClientFilesTest, WholeFilesAreWrittenAndReadBack)
{
	// The zero byte would cut the data short if it were handled as a C string, and '\xff' must
	// come back as 0xff, not as a negative number.
	std::vector<char> bytes = { 'a', '\0', 'b', '\xff' };
	// WriteWholeFile returns true on failure, so EXPECT_FALSE here means the write worked.
	EXPECT_FALSE(Client::WriteWholeFile(bytes, "data.bin"));
	EXPECT_EQ(Client::ReadWholeFile("data.bin"), (std::vector<unsigned char>{ 'a', 0, 'b', 0xff }));
	// Four bytes are replaced by one. Reading back exactly "z" shows that nothing of the longer
	// content stays behind.
	EXPECT_FALSE(Client::WriteWholeFile(std::vector<unsigned char>{ 'z' }, "data.bin"));
	EXPECT_EQ(ReadTextFile("data.bin"), "z");
	EXPECT_FALSE(Client::WriteWholeFile(std::vector<char>(), "empty.bin"));
	EXPECT_TRUE(Client::PathExists("empty.bin"));
	// An empty file and an unreadable one both read as an empty vector; PathExists is what tells
	// them apart.
	EXPECT_TRUE(Client::ReadWholeFile("empty.bin").empty());

	// The failed write must stay silent: the returned true is its one report.
	testing::internal::CaptureStderr();
	EXPECT_TRUE(Client::WriteWholeFile(bytes, "Missing/data.bin"));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_TRUE(Client::ReadWholeFile("Missing/data.bin").empty());
	// Only the two files written: no temporary file stays behind.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2);
}

TEST_F(ClientFilesTest, FoldersExistButDoNotRead)
{
	std::filesystem::create_directory("Folder");
	EXPECT_TRUE(Client::PathExists("Folder"));
	EXPECT_FALSE(Client::PathExists("missing"));
	testing::internal::CaptureStderr();
	EXPECT_TRUE(Client::ReadWholeFile("Folder").empty());
	EXPECT_TRUE(Client::ReadWholeFile("missing").empty());
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// One ListFolder call and the paths it should give, written in the order that Sorted produces.
struct ListingCase
{
	const char *folder;
	const char *search;
	const char *extension;
	std::vector<ByteString> expected;
};

TEST_F(ClientFilesTest, ListingsMatchExtensionAndSearch)
{
	std::filesystem::create_directory("Brushes");
	// "x.qz" and ".qzb", both four characters long, are in none of the expected lists, not even
	// the one without extensions, while "a.qzb" with five is listed.
	for (const char *name : { "a.qzb", "abc.QZB", "Round.qzb", "x.qz", ".qzb", "Square.qzb", "notes.txt" })
	{
		WriteTextFile(std::filesystem::path("Brushes") / name, "x");
	}
	// A folder whose name ends in the extension is listed just like a file.
	std::filesystem::create_directory("Brushes/sub.qzb");
	// The search ignores case and looks at the whole path: "BRUSH" matches through the folder
	// part, so nothing is filtered out. The extension does respect case, so ".qzb" leaves out
	// "abc.QZB". A trailing slash on the folder does not double the one in the results, and a
	// missing folder gives an empty list.
	const ListingCase cases[] = {
		{ "Brushes", "", ".qzb", { "Brushes/Round.qzb", "Brushes/Square.qzb", "Brushes/a.qzb", "Brushes/sub.qzb" } },
		{ "Brushes/", "", ".qzb", { "Brushes/Round.qzb", "Brushes/Square.qzb", "Brushes/a.qzb", "Brushes/sub.qzb" } },
		{ "Brushes", "BRUSH", ".qzb", { "Brushes/Round.qzb", "Brushes/Square.qzb", "Brushes/a.qzb", "Brushes/sub.qzb" } },
		{ "Brushes", "square", ".qzb", { "Brushes/Square.qzb" } },
		{ "Brushes", "", ".QZB", { "Brushes/abc.QZB" } },
		{ "Brushes", "", ".txt", { "Brushes/notes.txt" } },
		{ "Brushes", "", ".qz", {} },
		{ "Missing", "", ".qzb", {} },
	};
	for (const ListingCase &listing : cases)
	{
		SCOPED_TRACE(std::string(listing.folder) + " " + listing.search + " " + listing.extension);
		EXPECT_EQ(Sorted(Client::ListFolder(listing.folder, listing.search, listing.extension)), listing.expected);
	}
	// With no extensions every entry counts, and the search text is taken as it is.
	EXPECT_EQ(Sorted(Client::CollectFolderEntries("Brushes", "", {})),
		(std::vector<ByteString>{ "Brushes/Round.qzb", "Brushes/Square.qzb", "Brushes/a.qzb", "Brushes/abc.QZB",
			"Brushes/notes.txt", "Brushes/sub.qzb" }));
	EXPECT_EQ(Client::CollectFolderEntries("Brushes", "Round", {}), std::vector<ByteString>{ "Brushes/Round.qzb" });
	// The first extension a path ends with decides; a later one is not tried.
	EXPECT_EQ(Sorted(Client::CollectFolderEntries("Brushes", "round", { ".qzb", ".txt" })),
		std::vector<ByteString>{ "Brushes/Round.qzb" });
}

TEST_F(ClientFilesTest, SaveFilesLoadOrCarryTheirError)
{
	// A null pointer stands for a file that is not there; a file that cannot be parsed still gives
	// a SaveFile, which carries the error.
	EXPECT_EQ(Client::LoadSaveFile("missing.qzs"), nullptr);

	WriteTextFile("garbage.qzs", "this is no save");
	testing::internal::CaptureStderr();
	testing::internal::CaptureStdout();
	std::unique_ptr<SaveFile> damaged = Client::LoadSaveFile("garbage.qzs");
	// Taking the captured text ends the capture; what was printed to standard output is dropped,
	// and just standard error is compared.
	testing::internal::GetCapturedStdout();
	std::string message = testing::internal::GetCapturedStderr();
	ASSERT_NE(damaged, nullptr);
	EXPECT_EQ(damaged->GetGameSave(), nullptr);
	EXPECT_FALSE(damaged->GetError().empty());
	// Comparing the whole text also proves that nothing else was written to standard error.
	EXPECT_EQ(message, "Client: Invalid save file 'garbage.qzs': " + damaged->GetError().EncodeUtf8() + "\n");

	// Width and height differ, so swapping them on the way through the file would show.
	GameSave save(4, 3);
	EXPECT_FALSE(Client::WriteWholeFile(save.Serialise(), "good.qzs"));
	std::unique_ptr<SaveFile> good = Client::LoadSaveFile("good.qzs");
	ASSERT_NE(good, nullptr);
	ASSERT_NE(good->GetGameSave(), nullptr);
	// The sizes are read after EnsureExpanded, so the test says nothing about what they hold
	// before it.
	good->GetGameSave()->EnsureExpanded();
	EXPECT_EQ(good->GetGameSave()->blockWidth, 4);
	EXPECT_EQ(good->GetGameSave()->blockHeight, 3);
	EXPECT_TRUE(good->GetError().empty());
}
}

// The stamps store: names, the index file's bytes, storing, loading, listing, removing and rescanning.
#include <gtest/gtest.h>

#include <ctime>

#include "client/Client.h"
#include "client/ClientStampNames.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "FileSizeLimit.h"
#include "ScratchFolder.h"

namespace
{
// One row of the naming table: the clock reading and the last second and counter used go in, and
// the name plus the second and counter to remember come out.
struct StampNameCase
{
	int32_t now;
	int32_t lastTime;
	int32_t lastCounter;
	const char *name;
	int32_t nextTime;
	int32_t nextCounter;
};

TEST(StampNames, CountWithinASecondAndMoveOnPastTheCounter)
{
	// A name is the second as eight hex digits followed by the counter as two, both padded with
	// zeros: second 0xab with counter 0 gives 000000ab00. Counter 254 still moves to 255, written
	// ff, which is the last value two digits can hold.
	const StampNameCase cases[] = {
		{ 0x5f3a0001, 0, 0, "5f3a000100", 0x5f3a0001, 0 },
		{ 0x5f3a0001, 0x5f3a0001, 0, "5f3a000101", 0x5f3a0001, 1 },
		{ 0x5f3a0001, 0x5f3a0001, 1, "5f3a000102", 0x5f3a0001, 2 },
		{ 0x5f3a0002, 0x5f3a0001, 2, "5f3a000200", 0x5f3a0002, 0 },
		{ 0x5f3a0001, 0x5f3a0001, 254, "5f3a0001ff", 0x5f3a0001, 255 },
		// The 257th stamp of a second takes the next second.
		{ 0x5f3a0001, 0x5f3a0001, 255, "5f3a000200", 0x5f3a0002, 0 },
		// While the clock is behind that second, names go on there.
		{ 0x5f3a0001, 0x5f3a0002, 0, "5f3a000201", 0x5f3a0002, 1 },
		{ 0xab, 0, 0, "000000ab00", 0xab, 0 },
	};
	for (const StampNameCase &stamp : cases)
	{
		SCOPED_TRACE(stamp.name);
		// Working copies, because NextStampName writes the new second and counter back through
		// these arguments and the rows are const.
		int32_t time = stamp.lastTime;
		int32_t counter = stamp.lastCounter;
		EXPECT_EQ(NextStampName(stamp.now, time, counter), stamp.name);
		EXPECT_EQ(time, stamp.nextTime);
		EXPECT_EQ(counter, stamp.nextCounter);
	}
}

// The folder member stands before the client, so it is built first and destroyed last. The paths
// used by the tests are relative.
class StampsTest : public testing::Test
{
protected:
	ScratchFolder folder;
	Client client;

	std::string Index()
	{
		return ReadTextFile("stamps/stamps.def");
	}

	void WriteIndex(const std::string &bytes)
	{
		// An existing folder is no error for create_directory, so a test can write the index once
		// per row.
		std::filesystem::create_directory("stamps");
		WriteTextFile("stamps/stamps.def", bytes);
	}
};

struct IndexCase
{
	// In the order GetStamps lists them, newest move first.
	std::vector<ByteString> namesFrontFirst;
	std::string bytes;
};

TEST_F(StampsTest, TheIndexHoldsTenBytesPerName)
{
	using namespace std::string_literals;
	// A shorter name is filled up with zero bytes and one more zero byte ends the file, so two
	// names take 21 bytes. A name of twelve characters is cut to ten in the file, yet the list in
	// memory keeps it whole. The literals are split after the zero bytes because digits following
	// \0 would be read as part of an octal escape, and the s suffix keeps the zeros inside the
	// string.
	const IndexCase cases[] = {
		{ {}, "\0"s },
		{ { "0123456789" }, "0123456789\0"s },
		{ { "abc", "0123456789" }, "abc\0\0\0\0\0\0\0" "0123456789\0"s },
		{ { "0123456789ab" }, "0123456789\0"s },
		{ { "a", "b", "c" }, "a\0\0\0\0\0\0\0\0\0" "b\0\0\0\0\0\0\0\0\0" "c\0\0\0\0\0\0\0\0\0" "\0"s },
	};
	for (const IndexCase &index : cases)
	{
		Client fresh;
		// Goes through the names from the back, since each move puts its name ahead of the earlier
		// ones.
		for (auto name = index.namesFrontFirst.rbegin(); name != index.namesFrontFirst.rend(); ++name)
		{
			fresh.MoveStampToFront(*name);
		}
		fresh.WriteStampIndex();
		EXPECT_EQ(Index(), index.bytes);
		EXPECT_EQ(fresh.GetStamps(0, 10), index.namesFrontFirst);
	}
}

struct ReadIndexCase
{
	std::string bytes;
	std::vector<ByteString> names;
};

TEST_F(StampsTest, ReadingTheIndexTakesWholeAndCutRecords)
{
	using namespace std::string_literals;
	// A record that begins with a zero byte ends the list, and what follows it is ignored. The end
	// mark may also be missing: fifteen bytes without one give a full name and a second name of
	// five characters.
	const ReadIndexCase cases[] = {
		{ "\0"s, {} },
		{ ""s, {} },
		{ "5f3a000100" "5f3a000101\0"s, { "5f3a000100", "5f3a000101" } },
		{ "abc\0\0\0\0\0\0\0" "\0"s, { "abc" } },
		{ "5f3a000100" "5f3a0"s, { "5f3a000100", "5f3a0" } },
		{ "5f3a000100\0" "5f3a000101"s, { "5f3a000100" } },
	};
	for (const ReadIndexCase &index : cases)
	{
		WriteIndex(index.bytes);
		Client fresh;
		fresh.ReadStampIndex();
		EXPECT_EQ(fresh.GetStamps(0, 10), index.names);
	}
	// A missing index file counts as an empty list.
	std::filesystem::remove("stamps/stamps.def");
	Client fresh;
	fresh.ReadStampIndex();
	EXPECT_EQ(fresh.GetStampCount(), 0);
}

TEST_F(StampsTest, StoredStampsGoToTheFrontWithGrowingNames)
{
	// Author information of another user's save. It must come back as the single link of the
	// stamp, while the stamp itself names the signed-in user.
	Json::Value fieldRecord(Json::objectValue);
	fieldRecord["type"] = "save";
	fieldRecord["username"] = "alice";
	client.SetAuthorInfo(fieldRecord);
	client.SetSignedInUser(User(3, "bob"));
	// The clock is read before and after storing, and the second inside each name must lie between
	// the two. Three stamps are far too few to use up the 256 names of a second and push a name
	// past the later reading.
	int32_t before = static_cast<int32_t>(std::time(nullptr));
	std::vector<ByteString> names;
	for (int i = 0; i < 3; i++)
	{
		GameSave save(2, 2);
		names.push_back(client.StoreStamp(&save));
	}
	int32_t after = static_cast<int32_t>(std::time(nullptr));
	for (size_t i = 0; i < names.size(); i++)
	{
		ASSERT_EQ(names[i].size(), 10u);
		EXPECT_EQ(names[i].find_first_not_of("0123456789abcdef"), ByteString::npos);
		int32_t second = static_cast<int32_t>(std::stoul(names[i].substr(0, 8), nullptr, 16));
		EXPECT_GE(second, before);
		EXPECT_LE(second, after);
		EXPECT_TRUE(std::filesystem::is_regular_file("stamps/" + names[i] + ".stm"));
		if (i)
		{
			// Comparing as text is enough, because the names have a fixed width and use lower-case
			// hex digits.
			EXPECT_LT(names[i - 1], names[i]);
		}
	}
	EXPECT_EQ(client.GetStampCount(), 3);
	EXPECT_EQ(client.GetStamps(0, 1), std::vector<ByteString>{ names[2] });
	// Three names of ten bytes and the end mark.
	EXPECT_EQ(Index().size(), 31u);
	EXPECT_EQ(Index().substr(0, 10), names[2]);

	std::unique_ptr<SaveFile> loaded = client.LoadStamp(names[0]);
	ASSERT_NE(loaded, nullptr);
	ASSERT_NE(loaded->GetGameSave(), nullptr);
	EXPECT_EQ(loaded->GetDisplayName(), names[0].DecodeUtf8(true));
	loaded->GetGameSave()->EnsureExpanded();
	const Json::Value &authors = loaded->GetGameSave()->authors;
	EXPECT_EQ(authors["type"], Json::Value("stamp"));
	EXPECT_EQ(authors["username"], Json::Value("bob"));
	EXPECT_EQ(authors["name"], Json::Value("stamps/" + names[0] + ".stm"));
	EXPECT_GE(authors["date"].asInt64(), before);
	ASSERT_EQ(authors["links"].size(), 1u);
	EXPECT_EQ(authors["links"][0], fieldRecord);
}

TEST_F(StampsTest, ANameLeftByAnEarlierRunIsPassedOver)
{
	GameSave first(2, 2);
	ByteString name = client.StoreStamp(&first);
	// Building a client does not read the index, so the file on disk is what tells this one that a
	// name is taken.
	Client restarted;
	GameSave second(2, 2);
	ByteString next = restarted.StoreStamp(&second);
	EXPECT_NE(next, name);
	EXPECT_TRUE(std::filesystem::exists("stamps/" + name + ".stm"));
}

TEST_F(StampsTest, AFailedWriteLeavesNoStamp)
{
	GameSave save(8, 8);
	ByteString name;
	{
		// The limit object lasts for this block alone, so the checks below run without it.
		FileSizeLimit limit(8);
		name = client.StoreStamp(&save);
	}
	EXPECT_EQ(name, "");
	EXPECT_EQ(client.GetStampCount(), 0);
	EXPECT_FALSE(std::filesystem::exists("stamps/stamps.def"));
	// The folder has been made by now, as is_empty would throw without it. Its being empty shows
	// that no partly written stamp stays behind.
	EXPECT_TRUE(std::filesystem::is_empty("stamps"));
	EXPECT_EQ(client.StoreStamp(nullptr), "");
}

TEST_F(StampsTest, ListingCutsAtTheEnd)
{
	// Moved in from h to a, so the list reads a to h.
	for (const char *name : { "h", "g", "f", "e", "d", "c", "b", "a" })
	{
		client.MoveStampToFront(name);
	}
	// The arguments are a start and a count: from position 5 of eight names three are left,
	// however many are asked for. A start at the end, past it or below zero gives an empty list.
	EXPECT_EQ(client.GetStamps(5, 10), (std::vector<ByteString>{ "f", "g", "h" }));
	EXPECT_EQ(client.GetStamps(1, 2), (std::vector<ByteString>{ "b", "c" }));
	EXPECT_TRUE(client.GetStamps(8, 1).empty());
	EXPECT_TRUE(client.GetStamps(-1, 3).empty());
	Client small;
	for (const char *name : { "d", "c", "b", "a" })
	{
		small.MoveStampToFront(name);
	}
	EXPECT_TRUE(small.GetStamps(5, 10).empty());
}

TEST_F(StampsTest, RemovingAndMovingRewriteTheIndex)
{
	using namespace std::string_literals;
	std::filesystem::create_directory("stamps");
	WriteTextFile("stamps/unlisted.stm", "x");
	// A name that is not listed keeps its file, but the index is written all the same, here as a
	// lone end mark.
	client.RemoveStamp("unlisted");
	EXPECT_TRUE(std::filesystem::exists("stamps/unlisted.stm"));
	EXPECT_EQ(Index(), "\0"s);

	client.MoveStampToFront("aaaaaaaaaa");
	client.MoveStampToFront("bbbbbbbbbb");
	WriteTextFile("stamps/aaaaaaaaaa.stm", "x");
	// The name is already listed behind the other one, so it has to change places and not appear
	// twice.
	client.MoveStampToFront("aaaaaaaaaa");
	EXPECT_EQ(client.GetStamps(0, 5), (std::vector<ByteString>{ "aaaaaaaaaa", "bbbbbbbbbb" }));
	client.RemoveStamp("aaaaaaaaaa");
	EXPECT_FALSE(std::filesystem::exists("stamps/aaaaaaaaaa.stm"));
	EXPECT_EQ(client.GetStamps(0, 5), std::vector<ByteString>{ "bbbbbbbbbb" });
	EXPECT_EQ(Index(), "bbbbbbbbbb\0"s);
}

TEST_F(StampsTest, ARescanTakesTenCharacterStampFilesInOrder)
{
	// Without a stamps folder the rescan does nothing and does not create one.
	client.RebuildStampList();
	EXPECT_FALSE(std::filesystem::exists("stamps"));
	std::filesystem::create_directory("stamps");
	// Names of five and twelve characters and the .txt file must be passed over. The later name is
	// written first, so the sorted result cannot come from the order of creation.
	for (const char *name : { "5f3a000201.stm", "abcde.stm", "0123456789ab.stm", "5f3a000100.stm", "5f3a000100.txt" })
	{
		WriteTextFile(std::filesystem::path("stamps") / name, "x");
	}
	// A folder with a fitting name is listed too: the scan goes by the name and not by the kind of
	// entry.
	std::filesystem::create_directory("stamps/5f3a000300.stm");
	// No file backs this name, so it must vanish: a rescan replaces the list and does not add to
	// it.
	client.MoveStampToFront("kept");
	client.RebuildStampList();
	EXPECT_EQ(client.GetStamps(0, 10), (std::vector<ByteString>{ "5f3a000100", "5f3a000201", "5f3a000300" }));
	EXPECT_EQ(Index().size(), 31u);
}

TEST_F(StampsTest, LoadingFallsBackToTheNameAsAPath)
{
	GameSave save(3, 3);
	// WriteWholeFile returns false when the file was written.
	ASSERT_FALSE(Client::WriteWholeFile(save.Serialise(), "piece.stm"));
	std::unique_ptr<SaveFile> fallback = client.LoadStamp("piece.stm");
	ASSERT_NE(fallback, nullptr);
	EXPECT_EQ(fallback->GetFileName(), "piece.stm");
	EXPECT_NE(fallback->GetGameSave(), nullptr);
	EXPECT_EQ(client.LoadStamp("nowhere"), nullptr);
	// Loading by path does not enter the file in the list.
	EXPECT_EQ(client.GetStampCount(), 0);
}
}

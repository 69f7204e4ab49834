// SaveInfo: constructors, sorted tags, copies and the owned save.
#include "client/GameSave.h"
#include "client/SaveInfo.h"

#include <gtest/gtest.h>

namespace
{
// Only the tags vary between callers. Vote -1 and published true differ from what the short
// constructor leaves (0 and false), so a test can tell that the full constructor stored them.
SaveInfo FullRecord(const std::list<ByteString> &tags)
{
	return SaveInfo(12, 1000, 2000, 5, 2, -1, "author", String("Name"), String("About"), true, tags);
}
}

TEST(SaveInfo, ListEntryConstructorLeavesTheRestEmpty)
{
	SaveInfo info(7, 100, 200, 3, 4, "maker", String("Bridge"));
	EXPECT_EQ(info.GetID(), 7);
	EXPECT_EQ(info.createdDate, 100);
	EXPECT_EQ(info.updatedDate, 200);
	EXPECT_EQ(info.GetVotesUp(), 3);
	EXPECT_EQ(info.GetVotesDown(), 4);
	EXPECT_EQ(info.GetUserName(), ByteString("maker"));
	EXPECT_EQ(info.GetName(), String("Bridge"));
	EXPECT_EQ(info.GetVote(), 0);
	EXPECT_EQ(info.comments, 0);
	EXPECT_EQ(info.views, 0);
	EXPECT_EQ(info.GetVersion(), 0);
	EXPECT_FALSE(info.favourite);
	EXPECT_FALSE(info.GetPublished());
	EXPECT_TRUE(info.GetDescription().empty());
	EXPECT_TRUE(info.GetTags().empty());
	EXPECT_EQ(info.GetGameSave(), nullptr);
}

TEST(SaveInfo, FullConstructorSortsTagsByBytes)
{
	const std::list<ByteString> given = { "physics", "Art", "art", "art", "\xC3\xA9t\xC3\xA9", "ar" };
	SaveInfo info = FullRecord(given);
	EXPECT_EQ(info.GetVote(), -1);
	EXPECT_EQ(info.GetDescription(), String("About"));
	EXPECT_TRUE(info.GetPublished());
	EXPECT_FALSE(info.favourite);
	// Capitals come before small letters ('A' is 0x41, 'a' is 0x61), a prefix before the longer
	// word, and the leading byte 0xC3 after every ASCII letter, which holds only if bytes compare
	// as unsigned. Equal tags are both kept.
	EXPECT_EQ(info.GetTags(), (std::list<ByteString>{ "Art", "ar", "art", "art", "physics", "\xC3\xA9t\xC3\xA9" }));

	// SetTags has to sort as well, or the order would depend on which way the tags came in.
	info.SetTags({ "physics", "Art", "art", "art" });
	EXPECT_EQ(info.GetTags(), (std::list<ByteString>{ "Art", "art", "art", "physics" }));
}

TEST(SaveInfo, CopyStartsWithoutFavouriteAndOwnsItsSave)
{
	SaveInfo original = FullRecord({ "b", "a" });
	original.favourite = true;
	original.comments = 9;
	original.views = 99;
	original.SetVersion(4);
	// The copy is made after the fields are changed, so the favourite mark is the one that must
	// fall back to false while the counts and version carry over.
	SaveInfo plain(original);
	EXPECT_FALSE(plain.favourite);
	EXPECT_EQ(plain.comments, 9);
	EXPECT_EQ(plain.views, 99);
	EXPECT_EQ(plain.GetVersion(), 4);
	EXPECT_EQ(plain.GetID(), 12);
	EXPECT_EQ(plain.GetTags(), (std::list<ByteString>{ "a", "b" }));
	EXPECT_EQ(plain.GetGameSave(), nullptr);

	auto withSave = std::make_unique<SaveInfo>(original);
	// The info takes ownership of the raw pointer, so the test never deletes it.
	withSave->SetGameSave(new GameSave(3, 1));
	withSave->GetGameSave()->paused = true;
	SaveInfo copy(*withSave);
	ASSERT_NE(copy.GetGameSave(), nullptr);
	EXPECT_NE(copy.GetGameSave(), withSave->GetGameSave());
	EXPECT_TRUE(copy.GetGameSave()->paused);
	// With the source destroyed, a copy that merely shared its pointer would now be reading freed
	// memory. The width of 3 must come from a save of its own.
	withSave.reset();
	EXPECT_EQ(copy.GetGameSave()->blockWidth, 3);
}

TEST(SaveInfo, SettersReplaceTheirFields)
{
	SaveInfo info(1, 0, 0, 0, 0, "a", String("b"));
	info.SetID(2);
	info.SetVotesUp(3);
	info.SetVotesDown(4);
	info.SetVote(1);
	info.SetPublished(true);
	info.SetUserName("user");
	info.SetName(String("name"));
	info.SetDescription(String("text"));
	EXPECT_EQ(info.GetID(), 2);
	EXPECT_EQ(info.GetVotesUp(), 3);
	EXPECT_EQ(info.GetVotesDown(), 4);
	EXPECT_EQ(info.GetVote(), 1);
	EXPECT_TRUE(info.GetPublished());
	EXPECT_EQ(info.GetUserName(), ByteString("user"));
	EXPECT_EQ(info.GetName(), String("name"));
	EXPECT_EQ(info.GetDescription(), String("text"));
}

TEST(SaveInfo, SettingANullSaveDeletesTheOldOne)
{
	SaveInfo info(1, 0, 0, 0, 0, "a", String("b"));
	info.SetGameSave(new GameSave(1, 1));
	// The second call replaces a save the info already owns, and the null below replaces that one.
	info.SetGameSave(new GameSave(2, 2));
	EXPECT_EQ(info.GetGameSave()->blockWidth, 2);
	info.SetGameSave(nullptr);
	EXPECT_EQ(info.GetGameSave(), nullptr);
}

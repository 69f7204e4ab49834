// SaveFile: names, loading error and the owned save.
#include "client/GameSave.h"
#include "client/SaveFile.h"

#include <gtest/gtest.h>

TEST(SaveFile, NameWithInvalidUtf8ShowsEachBadByteAsItself)
{
	SaveFile file(ByteString("saves/caf\xC3\xA9 \xFF.qzs"));
	EXPECT_EQ(file.GetFileName(), ByteString("saves/caf\xC3\xA9 \xFF.qzs"));
	// C3 A9 is valid UTF-8 and decodes to U+00E9. FF can never occur in UTF-8, so it becomes
	// U+00FF, while the file name keeps the raw bytes.
	EXPECT_EQ(file.GetDisplayName(), String(U"saves/caf\u00e9 \u00ff.qzs"));
	EXPECT_TRUE(file.GetError().empty());
	EXPECT_EQ(file.GetGameSave(), nullptr);
}

TEST(SaveFile, SettersReplaceTheirField)
{
	SaveFile file(ByteString("a.qzs"));
	file.SetFileName("b.qzs");
	file.SetDisplayName(String("Bee"));
	file.SetLoadingError(String("Save too large"));
	EXPECT_EQ(file.GetFileName(), ByteString("b.qzs"));
	// The constructor filled both names from one string; here they differ, so each is stored on
	// its own.
	EXPECT_EQ(file.GetDisplayName(), String("Bee"));
	EXPECT_EQ(file.GetError(), String("Save too large"));
}

TEST(SaveFile, CopiesOwnTheirOwnSave)
{
	SaveFile empty(ByteString("none.qzs"));
	SaveFile emptyCopy(empty);
	EXPECT_EQ(emptyCopy.GetGameSave(), nullptr);
	EXPECT_EQ(emptyCopy.GetFileName(), ByteString("none.qzs"));

	auto original = std::make_unique<SaveFile>(ByteString("full.qzs"));
	original->SetGameSave(new GameSave(2, 3));
	// Marks the last cell of a save 2 blocks wide and 3 high; the row index comes first.
	original->GetGameSave()->blockMap[2][1] = 8;
	original->SetLoadingError(String("kept"));
	SaveFile copy(*original);
	ASSERT_NE(copy.GetGameSave(), nullptr);
	EXPECT_NE(copy.GetGameSave(), original->GetGameSave());
	EXPECT_EQ(copy.GetGameSave()->blockMap[2][1], 8);
	EXPECT_EQ(copy.GetError(), String("kept"));
	// Destroying the original first shows that the copy's save does not depend on it.
	original.reset();
	EXPECT_EQ(copy.GetGameSave()->blockWidth, 2);

	SaveFile assigned(ByteString("other.qzs"));
	assigned = copy;
	EXPECT_NE(assigned.GetGameSave(), copy.GetGameSave());
	EXPECT_EQ(assigned.GetFileName(), ByteString("full.qzs"));
}

TEST(SaveFile, SettingTheSameSaveAgainKeepsIt)
{
	SaveFile file(ByteString("a.qzs"));
	auto *save = new GameSave(1, 1);
	file.SetGameSave(save);
	// SaveFile owns the save it is given, so the test never deletes it. Passing the same pointer
	// again must not free it as the old value, or the read below would touch a deleted object.
	file.SetGameSave(save);
	EXPECT_EQ(file.GetGameSave()->blockWidth, 1);
}

// The saves named on the command line reach the game screen as the program hands them over: a readable save
// file replaces the field and becomes the current file; one that cannot be read shows its error and leaves the
// field as it was.
#include "GameTestSupport.h"

#include "CommandLine.h"
#include "SdlFrontEnd.h"
#include "StartUp.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"

#include <filesystem>
#include <fstream>

namespace
{
class CommandLineSavesTest : public ControllerTest
{
protected:
	void TearDown() override
	{
		ControllerTest::TearDown();
		std::filesystem::remove_all("Saves");
	}

	// The keywords as parsed from the program's arguments.
	static KeywordMap Keywords(std::vector<const char *> arguments)
	{
		arguments.insert(arguments.begin(), "quarzel");
		return ParseArguments(int(arguments.size()), arguments.data());
	}

	// Writes a save holding DUST at the given points as "Saves/<name>.qzs".
	void WriteSave(const char *name, const std::vector<std::pair<int, int>> &points)
	{
		for (auto [x, y] : points)
		{
			Sim().CreatePart(-1, x, y, PT_DUST);
		}
		std::vector<char> bytes = Sim().Save(true)->Serialise();
		Sim().ClearSim();
		std::filesystem::create_directories("Saves");
		std::ofstream(std::string("Saves/") + name + ".qzs", std::ios::binary).write(bytes.data(), bytes.size());
	}

	SdlFrontEnd sdlFrontEnd;
};

TEST_F(CommandLineSavesTest, AnOpenedSaveFileReplacesTheFieldAndBecomesTheCurrentFile)
{
	WriteSave("sand", { { 100, 50 }, { 101, 50 }, { 102, 50 } });
	Sim().CreatePart(-1, 10, 10, PT_WATR);

	OpenCommandLineSaves(Keywords({ "open", "sand" }), *controller, sdlFrontEnd);

	EXPECT_EQ(CountParticles(PT_DUST), 3);
	EXPECT_EQ(CountParticles(PT_WATR), 0);
	ASSERT_NE(Model().GetSaveFile(), nullptr);
	EXPECT_EQ(Model().GetSaveFile()->GetFileName(), "Saves/sand.qzs");
	EXPECT_EQ(TopWindowText(), "");
}

TEST_F(CommandLineSavesTest, AFileThatIsNoSaveShowsItsErrorAndLeavesTheField)
{
	std::filesystem::create_directories("Saves");
	std::ofstream("Saves/broken.qzs") << "not a save";
	Sim().CreatePart(-1, 10, 10, PT_WATR);

	OpenCommandLineSaves(Keywords({ "open", "broken" }), *controller, sdlFrontEnd);

	EXPECT_EQ(CountParticles(PT_WATR), 1);
	EXPECT_EQ(Model().GetSaveFile(), nullptr);
	EXPECT_NE(TopWindowText().find("Could not open save file:"), std::string::npos) << TopWindowText();
}
}

/*
 * Gives every game-screen test a clean start. One temporary folder is the working directory for
 * the whole run, while the engine is reset and the model's preference groups are emptied before
 * each test. The controller fixture builds on that, shows its view, and destroys the controller
 * before the engine is reset again. The helpers work on whatever window is on top or on the
 * controller's simulation.
 */
#include "GameTestSupport.h"

#include "gui/toolkit/Label.h"
#include "gui/toolkit/Panel.h"

#include <filesystem>
#include <fstream>

namespace
{
// Walks the tree depth first, so the texts come out in child order. A null component fails both
// casts and adds nothing.
void CollectLabelText(ui::Component *component, std::string &text)
{
	if (auto *label = dynamic_cast<ui::Label *>(component))
	{
		text += label->GetText().EncodeUtf8() + "\n";
	}
	if (auto *panel = dynamic_cast<ui::Panel *>(component))
	{
		for (int index = 0; index < panel->GetChildCount(); index++)
		{
			CollectLabelText(panel->GetChild(index), text);
		}
	}
}

// The client reads and writes its files in the working directory: the whole program runs in a folder of its own.
class TemporaryFolderEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "quarzel-game-XXXXXX").string();
		// mkdtemp replaces the X characters in place, so the folder's name can be read from the
		// pattern only afterwards.
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		folder = pattern;
		std::filesystem::current_path(folder);
	}
	void TearDown() override
	{
		// Leaves the folder before deleting it, so the process never stands in a removed
		// directory.
		std::filesystem::current_path(std::filesystem::temp_directory_path());
		std::filesystem::remove_all(folder);
	}

private:
	std::filesystem::path folder;
};

// GoogleTest takes ownership of the environment and deletes it.
const auto *environment = ::testing::AddGlobalTestEnvironment(new TemporaryFolderEnvironment);
}

void GameTest::SetUp()
{
	ui::Engine::ResetInstance();
	ui::Engine &engine = ui::Engine::Instance();
	// The engine only borrows the canvas and front end; the fixture owns both and outlives this
	// use.
	engine.canvas = canvas.get();
	engine.frontEnd = &frontEnd;
	engine.Begin(WINDOWW, WINDOWH);
	for (const char *key : MODEL_PREFERENCE_GROUPS)
	{
		Client::Instance().StorePref(key, Json::Value(Json::objectValue));
	}
	Client::Instance().SetAuthorInfo(Json::Value(Json::objectValue));
}

void GameTest::TearDown()
{
	ui::Engine::ResetInstance();
}

void GameTest::WriteFile(const std::string &path, const std::vector<unsigned char> &bytes)
{
	std::filesystem::path file(path);
	if (file.has_parent_path())
	{
		std::filesystem::create_directories(file.parent_path());
	}
	std::ofstream stream(file, std::ios::binary);
	stream.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

std::string GameTest::TopWindowText()
{
	ui::Window *top = ui::Engine::Instance().GetTopWindow();
	std::string text;
	if (!top || dynamic_cast<GameView *>(top))
	{
		return text;
	}
	for (int index = 0; index < top->GetComponentCount(); index++)
	{
		CollectLabelText(top->GetComponent(index), text);
	}
	return text;
}

void GameTest::DismissTopWindow()
{
	// The pointer is taken first, because after closing, the engine no longer reports this window
	// as the top one.
	ui::Window *top = ui::Engine::Instance().GetTopWindow();
	ui::Engine::Instance().CloseWindow();
	delete top;
}

void ControllerTest::SetUp()
{
	GameTest::SetUp();
	controller = std::make_unique<GameController>();
	ui::Engine::Instance().ShowWindow(controller->GetView());
}

void ControllerTest::TearDown()
{
	controller.reset();
	GameTest::TearDown();
}

int ControllerTest::CountParticles(int type) const
{
	Simulation &simulation = *controller->GetModel()->GetSimulation();
	int count = 0;
	// The last index is inclusive, hence the <= in the loop.
	for (int i = 0; i <= simulation.lastParticleIndex; i++)
	{
		count += simulation.parts[i].type == type;
	}
	return count;
}

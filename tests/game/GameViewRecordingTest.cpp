// Screenshots and recordings of the drawn field: file names and numbering, the PPM and PNG they hold, the
// recording interval, particle mode, the prompt, and files that cannot be written.
#include "GameTestSupport.h"

#include "graphics/Renderer.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace
{
constexpr int RETURN = 13;
constexpr int ESCAPE = 27;
constexpr uint32_t DUST_COLOUR = 0xFFE0A0;

std::vector<unsigned char> ReadBytes(const std::string &path)
{
	std::ifstream stream(path, std::ios::binary);
	return std::vector<unsigned char>((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

class GameViewRecordingTest : public ControllerTest
{
protected:
	void SetUp() override
	{
		ControllerTest::SetUp();
		View().SetRecordingClock([this] { return clock; });
		controller->SetPaused(true);
		Sim().CreatePart(-1, 100, 50, PT_DUST);
	}
	GameView &View()
	{
		return *controller->GetView();
	}
	// The next blocking prompt is answered by a key, a frame after it is shown.
	void AnswerPrompt(int key)
	{
		frontEnd.QueueFrame({});
		frontEnd.QueueFrame({ [key](ui::Engine &engine) { engine.onKeyPress(key, 0, false, false, false, false); } });
	}
	// A window shown or closed blocks input until the next tick.
	static void PressKey(int key, int scan, bool shift, bool ctrl)
	{
		ui::Engine::Instance().Tick();
		ui::Engine::Instance().onKeyPress(key, scan, false, shift, ctrl, false);
	}
	// One drawn frame's captures: the field as the renderer draws it, then what the frame records.
	void DrawFrame()
	{
		Model().GetRenderer()->ClearScreen();
		Model().GetRenderer()->RenderSimulation();
		View().TakeScreenshot();
		View().RecordFrame();
	}
	// The 612 × 384 picture of a binary PPM, as 0x00RRGGBB; empty when the header is not the field's.
	static std::vector<uint32_t> ReadPpm(const std::string &path)
	{
		std::vector<unsigned char> bytes = ReadBytes(path);
		const std::string header = "P6\n612 384\n255\n";
		if (bytes.size() != header.size() + XRES * YRES * 3 || !std::equal(header.begin(), header.end(), bytes.begin()))
		{
			return {};
		}
		std::vector<uint32_t> pixels;
		for (size_t i = header.size(); i < bytes.size(); i += 3)
		{
			pixels.push_back(uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2]);
		}
		return pixels;
	}
	static std::string FramePath(int64_t folder, const char *number)
	{
		return "recordings/" + std::to_string(folder) + "/frame_" + number + ".ppm";
	}

	int64_t clock = 1700000000;
};

TEST_F(GameViewRecordingTest, ARecordingWritesEveryIntervalthFrameAsPpmIntoItsFolder)
{
	AnswerPrompt(RETURN);
	EXPECT_EQ(controller->Record(true, false), 1700000000);
	ASSERT_TRUE(std::filesystem::is_directory("recordings/1700000000"));
	controller->SetRecordInterval(3);
	EXPECT_EQ(controller->GetRecordInterval(), 3);
	for (int frame = 0; frame < 7; frame++)
	{
		DrawFrame();
	}
	std::vector<std::string> written;
	for (const auto &entry : std::filesystem::directory_iterator("recordings/1700000000"))
	{
		written.push_back(entry.path().filename().string());
	}
	std::sort(written.begin(), written.end());
	EXPECT_EQ(written, (std::vector<std::string>{ "frame_000000.ppm", "frame_000001.ppm" }));
	std::vector<uint32_t> pixels = ReadPpm(FramePath(1700000000, "000000"));
	ASSERT_EQ(pixels.size(), size_t(XRES * YRES));
	EXPECT_EQ(pixels[50 * XRES + 100], DUST_COLOUR);
	EXPECT_EQ(pixels[60 * XRES + 300], 0u);

	EXPECT_EQ(controller->Record(false, false), 0);
	DrawFrame();
	EXPECT_FALSE(std::filesystem::exists(FramePath(1700000000, "000002")));
}

TEST_F(GameViewRecordingTest, ScreenshotsShareTheCaptureNumberAndSkipFilesThatExist)
{
	AnswerPrompt(RETURN);
	controller->Record(true, false);
	for (int frame = 0; frame < 12; frame++)
	{
		DrawFrame();
	}
	controller->Record(false, false);
	PressKey(0x4000003B, 59, false, false);
	DrawFrame();
	std::vector<unsigned char> png = ReadBytes("screenshot_000012.png");
	const unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
	ASSERT_GE(png.size(), sizeof signature);
	EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
	// F2 takes one screenshot only.
	DrawFrame();
	EXPECT_FALSE(std::filesystem::exists("screenshot_000013.png"));

	// A capture of an earlier run, or of a script, keeps its file.
	WriteFile("screenshot_000013.png", { 'o', 'l', 'd' });
	WriteFile("screenshot_000014.png", { 'o', 'l', 'd' });
	PressKey(0x4000003B, 59, false, false);
	DrawFrame();
	EXPECT_EQ(ReadBytes("screenshot_000013.png"), (std::vector<unsigned char>{ 'o', 'l', 'd' }));
	EXPECT_TRUE(std::filesystem::exists("screenshot_000015.png"));
	EXPECT_EQ(View().GetScreenshotIndex(), 16);
}

TEST_F(GameViewRecordingTest, TheKeysStartAndStopRecordingsAndDecliningChangesNothing)
{
	AnswerPrompt(ESCAPE);
	PressKey('r', 21, true, true);
	EXPECT_FALSE(std::filesystem::exists("recordings"));
	DrawFrame();
	EXPECT_EQ(View().GetScreenshotIndex(), 0);

	AnswerPrompt(RETURN);
	PressKey('r', 21, true, true);
	DrawFrame();
	EXPECT_TRUE(std::filesystem::exists(FramePath(1700000000, "000000")));
	PressKey('r', 21, true, true);
	clock = 1700000100;
	AnswerPrompt(RETURN);
	PressKey('r', 21, true, true);
	DrawFrame();
	EXPECT_TRUE(std::filesystem::exists(FramePath(1700000100, "000001")));
}

TEST_F(GameViewRecordingTest, AParticleRecordingCapturesEveryFrameUntilTheSimulationFrameEnds)
{
	AnswerPrompt(RETURN);
	PressKey('r', 21, true, false);
	EXPECT_TRUE(View().IsRecordingParticles());
	EXPECT_TRUE(Model().GetPaused());
	EXPECT_TRUE(Model().GetDebugStepping());
	// The interval does not thin a particle recording: every drawn frame is written.
	controller->SetRecordInterval(5);
	for (int frame = 0; frame < 3; frame++)
	{
		DrawFrame();
	}
	EXPECT_TRUE(std::filesystem::exists(FramePath(1700000000, "000002")));

	// The controller's stepping ends the recording with the simulation frame.
	int updates = 0;
	while (View().IsRecordingParticles() && updates < 1000)
	{
		controller->Update();
		updates++;
	}
	EXPECT_FALSE(View().IsRecordingParticles());
	EXPECT_FALSE(Model().GetDebugStepping());
	EXPECT_EQ(Sim().debugNextParticle, 0);
	DrawFrame();
	EXPECT_FALSE(std::filesystem::exists(FramePath(1700000000, "000003")));
}

TEST_F(GameViewRecordingTest, FramesThatCannotBeWrittenAreSkippedAndTheRecordingGoesOn)
{
	WriteFile("recordings", { 'x' });
	AnswerPrompt(RETURN);
	EXPECT_EQ(controller->Record(true, false), 1700000000);
	DrawFrame();
	DrawFrame();
	std::filesystem::remove("recordings");
	std::filesystem::create_directories("recordings/1700000000");
	DrawFrame();
	EXPECT_FALSE(std::filesystem::exists(FramePath(1700000000, "000000")));
	EXPECT_EQ(ReadPpm(FramePath(1700000000, "000002")).size(), size_t(XRES * YRES));
}
}

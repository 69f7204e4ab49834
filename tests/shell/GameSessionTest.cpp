// One session of the quarzel program in a real window, driven by real X input: an X server of the test's own,
// a data folder whose preferences file spares the first-run offer, and xdotool for the mouse and the keys.
// The user draws DUST, pauses, steps one frame, undoes and takes a stamp, with a screenshot (F2) after each
// step; each screenshot is decoded here, independently of the program's encoder, and kept in the build folder.
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr std::chrono::milliseconds DEADLINE(30000);
constexpr int FIELD_WIDTH = 612;
constexpr int FIELD_HEIGHT = 384;
// DUST as the renderer draws it: its element colour.
constexpr uint32_t DUST_COLOUR = 0xFFE0A0;

std::string ReadDisplayNumber(int descriptor)
{
	std::string number;
	auto end = std::chrono::steady_clock::now() + DEADLINE;
	while (std::chrono::steady_clock::now() < end)
	{
		pollfd ready{ descriptor, POLLIN, 0 };
		if (poll(&ready, 1, 100) != 1)
		{
			continue;
		}
		char character = 0;
		if (read(descriptor, &character, 1) != 1 || character == '\n')
		{
			return number;
		}
		number += character;
	}
	return "";
}

uint32_t BigEndian(const std::string &bytes, size_t at)
{
	auto byte = [&](size_t i) { return uint32_t(uint8_t(bytes[at + i])); };
	return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

int Paeth(int left, int up, int upLeft)
{
	int estimate = left + up - upLeft;
	int toLeft = std::abs(estimate - left);
	int toUp = std::abs(estimate - up);
	int toUpLeft = std::abs(estimate - upLeft);
	if (toLeft <= toUp && toLeft <= toUpLeft)
	{
		return left;
	}
	return toUp <= toUpLeft ? up : upLeft;
}

// A PNG of 8-bit RGB or RGBA: every chunk's CRC checked, the IDAT data inflated to exactly the rows' size and
// unfiltered. The pixels as 0x00RRGGBB, row by row; the failure is added to the test's report.
struct DecodedPng
{
	int width = 0;
	int height = 0;
	std::vector<uint32_t> pixels;
};

::testing::AssertionResult DecodePng(const std::string &file, DecodedPng &decoded)
{
	const std::string signature = "\x89PNG\r\n\x1A\n";
	if (file.compare(0, signature.size(), signature) != 0)
	{
		return ::testing::AssertionFailure() << "no PNG signature";
	}
	std::string data;
	int channels = 0;
	size_t at = signature.size();
	bool ended = false;
	while (!ended)
	{
		if (at + 12 > file.size())
		{
			return ::testing::AssertionFailure() << "truncated at byte " << at;
		}
		uint32_t length = BigEndian(file, at);
		if (at + 12 + length > file.size())
		{
			return ::testing::AssertionFailure() << "chunk past the end at byte " << at;
		}
		std::string type = file.substr(at + 4, 4);
		const auto *typeAndBody = reinterpret_cast<const Bytef *>(file.data() + at + 4);
		if (crc32(0, typeAndBody, 4 + length) != BigEndian(file, at + 8 + length))
		{
			return ::testing::AssertionFailure() << "bad CRC of chunk " << type;
		}
		std::string body = file.substr(at + 8, length);
		if (type == "IHDR")
		{
			decoded.width = int(BigEndian(body, 0));
			decoded.height = int(BigEndian(body, 4));
			if (body[8] != 8 || (body[9] != 2 && body[9] != 6))
			{
				return ::testing::AssertionFailure() << "not 8-bit RGB or RGBA";
			}
			channels = body[9] == 2 ? 3 : 4;
		}
		data += type == "IDAT" ? body : "";
		ended = type == "IEND";
		at += 12 + length;
	}
	size_t rowBytes = size_t(decoded.width) * channels;
	std::vector<unsigned char> raw((rowBytes + 1) * decoded.height + 1);
	uLongf rawSize = raw.size();
	if (channels == 0 || uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef *>(data.data()), data.size()) != Z_OK
		|| rawSize != raw.size() - 1)
	{
		return ::testing::AssertionFailure() << "the image data does not inflate to " << raw.size() - 1 << " bytes";
	}
	std::vector<unsigned char> previous(rowBytes), row(rowBytes);
	for (int y = 0; y < decoded.height; y++)
	{
		const unsigned char *line = &raw[y * (rowBytes + 1)];
		for (size_t i = 0; i < rowBytes; i++)
		{
			int left = i >= size_t(channels) ? row[i - channels] : 0;
			int upLeft = i >= size_t(channels) ? previous[i - channels] : 0;
			int predictors[] = { 0, left, previous[i], (left + previous[i]) / 2, Paeth(left, previous[i], upLeft) };
			if (line[0] > 4)
			{
				return ::testing::AssertionFailure() << "unknown filter " << int(line[0]);
			}
			row[i] = uint8_t(line[1 + i] + predictors[line[0]]);
		}
		for (size_t i = 0; i < rowBytes; i += channels)
		{
			decoded.pixels.push_back(uint32_t(row[i]) << 16 | uint32_t(row[i + 1]) << 8 | row[i + 2]);
		}
		previous = row;
	}
	return ::testing::AssertionSuccess();
}

class GameSessionTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		folder = MakeTemporaryFolder();
		int displayPipe[2];
		ASSERT_EQ(pipe(displayPipe), 0);
		server = std::make_unique<ChildProcess>(
			std::vector<std::string>{ "/usr/bin/Xvfb", "-displayfd", std::to_string(displayPipe[1]), "-screen", "0",
				"1024x768x24", "-nolisten", "tcp" },
			std::vector<std::string>{}, folder + "/xvfb.log");
		close(displayPipe[1]);
		display = ":" + ReadDisplayNumber(displayPipe[0]);
		close(displayPipe[0]);
		ASSERT_NE(display, ":") << ReadFile(folder + "/xvfb.log");
		data = folder + "/data";
		ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
		// Any preferences file means the program has run before: no first-run offer covers the game.
		std::ofstream(data + "/quarzel.pref") << "{}\n";
	}

	// Runs xdotool to its end; its standard output.
	std::string Xdotool(std::vector<std::string> arguments)
	{
		arguments.insert(arguments.begin(), "/usr/bin/xdotool");
		std::string output = folder + "/xdotool.out";
		ChildProcess tool(arguments, { "DISPLAY=" + display }, output);
		EXPECT_TRUE(tool.WaitForEnd(DEADLINE));
		return ReadFile(output);
	}

	std::string Screenshot(int number)
	{
		char name[32];
		std::snprintf(name, sizeof name, "screenshot_%06d.png", number);
		return data + "/" + name;
	}

	// F2, then waits for the screenshot's file (written whole, under its name only once complete) and decodes it.
	DecodedPng TakeScreenshot(ChildProcess &program, int number, const std::string &keepAs)
	{
		Xdotool({ "key", "F2" });
		std::string path = Screenshot(number);
		EXPECT_TRUE(program.WaitUntil([&] { return std::filesystem::exists(path); }, DEADLINE)) << path;
		return Decode(path, keepAs);
	}

	// F2 until the first screenshot is written; a key that came before the loop took input is lost.
	bool WaitForFirstScreenshot(ChildProcess &program, DecodedPng &picture)
	{
		constexpr std::chrono::milliseconds ONE_TRY(2000);
		for (int attempt = 0; attempt < 15; attempt++)
		{
			Xdotool({ "key", "F2" });
			if (program.WaitUntil([&] { return std::filesystem::exists(Screenshot(0)); }, ONE_TRY))
			{
				picture = Decode(Screenshot(0), "session-start.png");
				return true;
			}
		}
		return false;
	}

	// Keeps the file in the build folder and decodes it.
	DecodedPng Decode(const std::string &path, const std::string &keepAs)
	{
		std::string file = ReadFile(path);
		std::filesystem::create_directories(QUARZEL_TEST_DATA_DIR);
		std::ofstream(std::string(QUARZEL_TEST_DATA_DIR) + "/" + keepAs, std::ios::binary) << file;
		DecodedPng decoded;
		EXPECT_TRUE(DecodePng(file, decoded)) << path;
		EXPECT_EQ(decoded.width, FIELD_WIDTH) << path;
		EXPECT_EQ(decoded.height, FIELD_HEIGHT) << path;
		return decoded;
	}

	static int CountDust(const DecodedPng &picture)
	{
		return int(std::count(picture.pixels.begin(), picture.pixels.end(), DUST_COLOUR));
	}

	int StampFiles()
	{
		int count = 0;
		if (std::filesystem::is_directory(data + "/stamps"))
		{
			for (const auto &entry : std::filesystem::directory_iterator(data + "/stamps"))
			{
				count += entry.path().extension() == ".stm";
			}
		}
		return count;
	}

	void Drag(const std::string &window, int x0, int y0, int x1, int y1)
	{
		Xdotool({ "mousemove", "--window", window, std::to_string(x0), std::to_string(y0) });
		Xdotool({ "mousedown", "1" });
		for (int step = 1; step <= 4; step++)
		{
			Xdotool({ "mousemove", "--window", window, std::to_string(x0 + (x1 - x0) * step / 4),
				std::to_string(y0 + (y1 - y0) * step / 4) });
		}
		Xdotool({ "mouseup", "1" });
	}

	std::string folder;
	std::string data;
	std::string display;
	std::unique_ptr<ChildProcess> server;
};

TEST_F(GameSessionTest, DrawPauseStepUndoAndStampWithAScreenshotAfterEach)
{
	std::string output = folder + "/quarzel.log";
	ChildProcess program({ QUARZEL_EXECUTABLE, "ddir", data, "disable-network" },
		{ "DISPLAY=" + display, "SDL_VIDEODRIVER=x11" }, output);
	std::string window;
	ASSERT_TRUE(program.WaitUntil(
		[&] {
			window = Xdotool({ "search", "--onlyvisible", "--name", "Quarzel" });
			window = window.substr(0, window.find('\n'));
			return !window.empty();
		},
		DEADLINE))
		<< ReadFile(output);
	Xdotool({ "windowfocus", "--sync", window });
	// The window is mapped before the game's loop takes input: the first screenshot shows that it does.
	DecodedPng start;
	ASSERT_TRUE(WaitForFirstScreenshot(program, start)) << ReadFile(output);
	EXPECT_EQ(CountDust(start), 0);

	Drag(window, 100, 100, 200, 100);
	DecodedPng drawn = TakeScreenshot(program, 1, "session-drawn.png");
	EXPECT_GT(CountDust(drawn), 0);

	Xdotool({ "key", "space" });
	DecodedPng paused = TakeScreenshot(program, 2, "session-paused.png");
	EXPECT_GT(CountDust(paused), 0);

	Xdotool({ "key", "f" });
	DecodedPng stepped = TakeScreenshot(program, 3, "session-stepped.png");
	EXPECT_GT(CountDust(stepped), 0);

	Xdotool({ "key", "ctrl+z" });
	DecodedPng undone = TakeScreenshot(program, 4, "session-undone.png");
	EXPECT_EQ(CountDust(undone), 0);

	int stamps = StampFiles();
	Xdotool({ "key", "s" });
	Drag(window, 20, 20, 300, 200);
	ASSERT_TRUE(program.WaitUntil([&] { return StampFiles() == stamps + 1; }, DEADLINE)) << ReadFile(output);
	TakeScreenshot(program, 5, "session-stamped.png");

	kill(program.Id(), SIGTERM);
	EXPECT_TRUE(program.WaitForEnd(DEADLINE));
}
}

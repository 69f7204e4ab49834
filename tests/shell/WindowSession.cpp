// The X server, the program, xdotool and the independent PNG decoder of the real-window session tests.
#include "WindowSession.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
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

// xdotool's errors share its output: a window that goes away while the search looks at it gives an X error
// there, which is no window id. The first line that is one; empty when none is.
std::string FirstWindowId(const std::string &searchOutput)
{
	std::istringstream lines(searchOutput);
	std::string line;
	auto digit = [](char c) { return c >= '0' && c <= '9'; };
	while (std::getline(lines, line))
	{
		if (!line.empty() && std::all_of(line.begin(), line.end(), digit))
		{
			return line;
		}
	}
	return "";
}
}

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

void KeepInBuildFolder(const std::string &file, const std::string &name)
{
	std::filesystem::create_directories(QUARZEL_TEST_DATA_DIR);
	std::ofstream(std::string(QUARZEL_TEST_DATA_DIR) + "/" + name, std::ios::binary) << file;
}

void WindowSessionTest::SetUp()
{
	folder = MakeTemporaryFolder();
	output = folder + "/quarzel.log";
	int displayPipe[2];
	ASSERT_EQ(pipe(displayPipe), 0);
	server = std::make_unique<ChildProcess>(
		std::vector<std::string>{ "/usr/bin/Xvfb", "-displayfd", std::to_string(displayPipe[1]), "-screen", "0",
			"1024x768x24", "-nolisten", "tcp" },
		std::vector<std::string>{}, folder + "/xvfb.log");
	close(displayPipe[1]);
	display = ":" + ReadDisplayNumber(displayPipe[0], SESSION_DEADLINE);
	close(displayPipe[0]);
	ASSERT_NE(display, ":") << ReadFile(folder + "/xvfb.log");
	data = folder + "/data";
	ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
	// Any preferences file means the program has run before: no first-run offer covers the game.
	std::ofstream(data + "/quarzel.pref") << "{}\n";
}

std::unique_ptr<ChildProcess> WindowSessionTest::StartProgram()
{
	return std::make_unique<ChildProcess>(std::vector<std::string>{ QUARZEL_EXECUTABLE, "ddir", data, "disable-network" },
		std::vector<std::string>{ "DISPLAY=" + display, "SDL_VIDEODRIVER=x11" }, output);
}

std::string WindowSessionTest::WaitForWindow(ChildProcess &program)
{
	std::string window;
	bool found = program.WaitUntil(
		[&] {
			window = FirstWindowId(Xdotool({ "search", "--onlyvisible", "--name", "Quarzel" }));
			return !window.empty();
		},
		SESSION_DEADLINE);
	if (!found)
	{
		return "";
	}
	Xdotool({ "windowfocus", "--sync", window });
	return window;
}

std::string WindowSessionTest::Xdotool(std::vector<std::string> arguments)
{
	arguments.insert(arguments.begin(), "/usr/bin/xdotool");
	std::string toolOutput = folder + "/xdotool.out";
	ChildProcess tool(arguments, { "DISPLAY=" + display }, toolOutput);
	EXPECT_TRUE(tool.WaitForEnd(SESSION_DEADLINE));
	return ReadFile(toolOutput);
}

void WindowSessionTest::Drag(const std::string &window, int x0, int y0, int x1, int y1)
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

void WindowSessionTest::Click(const std::string &window, int x, int y)
{
	Xdotool({ "mousemove", "--window", window, std::to_string(x), std::to_string(y) });
	Xdotool({ "click", "1" });
}

int WindowSessionTest::FilesIn(const std::string &subfolder, const std::string &extension)
{
	int count = 0;
	if (std::filesystem::is_directory(data + "/" + subfolder))
	{
		for (const auto &entry : std::filesystem::directory_iterator(data + "/" + subfolder))
		{
			count += entry.path().extension() == extension;
		}
	}
	return count;
}

// The X server, the program, xdotool and the independent PNG decoder of the real-window session tests.
#include "WindowSession.h"

#include "common/ImageWriters.h"
#include "graphics/PixelBuffer.h"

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
// Runs the quarzel program on a private virtual X server and turns what its window shows into
// pixels a test can compare. SetUp has to succeed first, because it fills the folder, display,
// data and output members the other methods build their commands from. A test then starts the
// program, waits for its window and hands the window's id to the mouse and capture methods. A
// capture goes from xwd through ReadXwd into 0x00RRGGBB pixels; WaitForNext repeats this until the
// picture settles, and KeptAsPng sends the result through the program's encoder and back through
// DecodePng.
uint32_t BigEndian(const std::string &bytes, size_t at)
{
	// The cast to uint8_t comes before the widening because char may be signed: 0x89 would
	// otherwise become 0xFFFFFF89 and its sign bits would cover the other bytes in the OR.
	auto byte = [&](size_t i) { return uint32_t(uint8_t(bytes[at + i])); };
	return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// Picks the neighbour closest to left + up - upLeft. Ties go to left, then up, and the order must
// stay so, since the encoder has filtered with the same rule. For 10, 20 and 15 the estimate is
// 15, the distances are 5, 5 and 0, and upLeft wins.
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
		// all_of is true for an empty line, so emptiness is tested on its own.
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
	// compare cuts its range to the file's size, so a file shorter than the signature is simply
	// unequal.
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
		// Twelve bytes are the least a chunk can take: length, type and CRC of four bytes each
		// around an empty body.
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
		// The CRC covers the type and the body but not the length field, hence 4 + length bytes
		// starting at the type.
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
			// channels stays 0 until a header chunk has been read, and the check after the loop
			// rejects a file without one.
			channels = body[9] == 2 ? 3 : 4;
		}
		// The IDAT chunks are pieces of one zlib stream, so they are joined in file order and
		// inflated together.
		data += type == "IDAT" ? body : "";
		ended = type == "IEND";
		at += 12 + length;
	}
	size_t rowBytes = size_t(decoded.width) * channels;
	// Each row has a filter byte in front. The one spare byte at the end exposes a stream that is
	// too long: for 629 x 424 RGB the rows need 1888 x 424 = 800512 bytes, and a stream of 800513
	// fills the buffer and fails the size check.
	std::vector<unsigned char> raw((rowBytes + 1) * decoded.height + 1);
	uLongf rawSize = raw.size();
	if (channels == 0 || uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef *>(data.data()), data.size()) != Z_OK
		|| rawSize != raw.size() - 1)
	{
		return ::testing::AssertionFailure() << "the image data does not inflate to " << raw.size() - 1 << " bytes";
	}
	// The zeros in previous stand for the row above the first one, as the filters expect.
	std::vector<unsigned char> previous(rowBytes), row(rowBytes);
	for (int y = 0; y < decoded.height; y++)
	{
		const unsigned char *line = &raw[y * (rowBytes + 1)];
		for (size_t i = 0; i < rowBytes; i++)
		{
			// The filters look back one whole pixel, to the same channel, and take 0 to the left
			// of the first pixel.
			int left = i >= size_t(channels) ? row[i - channels] : 0;
			int upLeft = i >= size_t(channels) ? previous[i - channels] : 0;
			int predictors[] = { 0, left, previous[i], (left + previous[i]) / 2, Paeth(left, previous[i], upLeft) };
			// This must come before the filter byte is used as an index into the five predictors.
			if (line[0] > 4)
			{
				return ::testing::AssertionFailure() << "unknown filter " << int(line[0]);
			}
			// The sum wraps at 256, as the filters require: 200 + 100 gives 44.
			row[i] = uint8_t(line[1 + i] + predictors[line[0]]);
		}
		for (size_t i = 0; i < rowBytes; i += channels)
		{
			// The pixels are appended, so decoded has to arrive without any. An alpha byte is
			// stepped over and takes no part in comparisons.
			decoded.pixels.push_back(uint32_t(row[i]) << 16 | uint32_t(row[i + 1]) << 8 | row[i + 2]);
		}
		previous = row;
	}
	return ::testing::AssertionSuccess();
}

DecodedPng ReadXwd(const std::string &file)
{
	// The header fields are 32-bit numbers with the most significant byte first, whatever the byte
	// order of the pixels.
	auto field = [&](size_t index) {
		const auto *bytes = reinterpret_cast<const unsigned char *>(file.data() + 4 * index);
		return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
	};
	DecodedPng picture;
	if (file.size() < 100 || field(11) != 32)
	{
		return picture;
	}
	int width = int(field(4));
	int height = int(field(5));
	bool mostSignificantFirst = field(7) == 1;
	// The pixels follow the header and a colour table of 12-byte entries: a header of 107 bytes
	// and 256 colours put them at 107 + 3072 = 3179.
	size_t pixelsFrom = field(0) + size_t(field(19)) * 12;
	size_t lineBytes = field(12);
	if (file.size() < pixelsFrom + lineBytes * height)
	{
		return picture;
	}
	for (int y = 0; y < height; ++y)
	{
		for (int x = 0; x < width; ++x)
		{
			const auto *bytes = reinterpret_cast<const unsigned char *>(file.data() + pixelsFrom + lineBytes * y + 4 * x);
			// The unused byte of a pixel is the first one in one byte order and the last one in
			// the other.
			uint32_t pixel = mostSignificantFirst
				? uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3]
				: uint32_t(bytes[2]) << 16 | uint32_t(bytes[1]) << 8 | bytes[0];
			picture.pixels.push_back(pixel);
		}
	}
	// The size is set only here, so a rejected file gives 0 x 0 as well as no pixels.
	picture.width = width;
	picture.height = height;
	return picture;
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
	// With the test's own copy of the write end still open, the pipe would not reach its end if
	// the server died without writing a number.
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
	// The focus has to be in place before the id is returned, or keys sent next could miss the
	// window.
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
		// Multiplying before dividing keeps the steps even and ends exactly on the target: from 10
		// to 21 the stops are 12, 15, 18 and 21.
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
			// extension() includes the dot, so the caller passes it too, as in ".png".
			count += entry.path().extension() == extension;
		}
	}
	return count;
}

DecodedPng WindowSessionTest::CaptureWindow(const std::string &window)
{
	std::string path = folder + "/window.xwd";
	ChildProcess capture({ "/usr/bin/xwd", "-silent", "-id", window, "-out", path }, { "DISPLAY=" + display },
		folder + "/xwd.log");
	EXPECT_TRUE(capture.WaitForEnd(SESSION_DEADLINE));
	return ReadXwd(ReadFile(path));
}

DecodedPng WindowSessionTest::WaitForNext(ChildProcess &program, const std::string &window, const DecodedPng &before,
	const std::string &name, const std::function<bool(const DecodedPng &)> &shows)
{
	DecodedPng shown;
	DecodedPng earlier;
	// Set back by the full interval so that the first poll captures at once.
	auto earlierTime = std::chrono::steady_clock::now() - STABLE_FOR;
	bool settled = program.WaitUntil(
		[&] {
			auto now = std::chrono::steady_clock::now();
			if (now - earlierTime < STABLE_FOR)
			{
				return false;
			}
			shown = CaptureWindow(window);
			// The first capture never counts, since earlier is still empty. Captures A, B, B
			// settle at the third, provided B differs from the picture before.
			bool same = !shown.pixels.empty() && shown.pixels != before.pixels && shown.pixels == earlier.pixels;
			earlier = shown;
			earlierTime = now;
			return same && (!shows || shows(shown));
		},
		SESSION_DEADLINE);
	// A timeout does not end the test here; the last capture is still kept, so it can be looked
	// at.
	EXPECT_TRUE(settled) << name << "\n" << ReadFile(folder + "/xwd.log") << ReadFile(output);
	return KeptAsPng(shown, name);
}

DecodedPng WindowSessionTest::KeptAsPng(const DecodedPng &picture, const std::string &name)
{
	DecodedPng decoded;
	if (picture.pixels.empty())
	{
		ADD_FAILURE() << "no capture for " << name;
		return decoded;
	}
	std::vector<char> png = EncodePng(PixelBuffer(picture.pixels.data(), picture.width, picture.height));
	std::string file(png.begin(), png.end());
	KeepInBuildFolder(file, name);
	EXPECT_TRUE(DecodePng(file, decoded)) << name;
	EXPECT_EQ(decoded.width, WINDOW_WIDTH) << name;
	EXPECT_EQ(decoded.height, WINDOW_HEIGHT) << name;
	// The returned picture is the decoded one, so this comparison ties what the test goes on to
	// examine to what the X server held.
	EXPECT_EQ(decoded.pixels, picture.pixels) << name;
	return decoded;
}

// Listing and reading brush files into bitmap brushes, skipping the files that cannot be brushes.
#include "gui/game/BrushFiles.h"

#include "gui/game/BitmapBrush.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>

namespace
{
std::filesystem::path FileSystemPath(const ByteString &path)
{
	return std::filesystem::path(static_cast<const std::string &>(path));
}

bool EndsWith(const ByteString &text, const ByteString &end)
{
	return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The file's bytes, or none when it cannot be opened or read. Anything but a regular file reads as
// nothing: a folder named like a brush file opens on Linux but has no size to read.
std::vector<unsigned char> ReadBrushFileBytes(const ByteString &path)
{
	std::error_code error;
	if (!std::filesystem::is_regular_file(FileSystemPath(path), error))
	{
		return {};
	}
	std::ifstream file(path, std::ios::binary | std::ios::ate);
	const std::streamoff length = file ? static_cast<std::streamoff>(file.tellg()) : -1;
	if (length <= 0)
	{
		return {};
	}
	try
	{
		std::vector<unsigned char> bytes(static_cast<size_t>(length));
		file.seekg(0);
		file.read(reinterpret_cast<char *>(bytes.data()), length);
		return file ? bytes : std::vector<unsigned char>{};
	}
	catch (const std::bad_alloc &exception)
	{
		// Too large to hold: reported like any other read failure so the remaining files still load.
		std::cerr << "Readfile: " << exception.what() << '\n';
		return {};
	}
}

std::unique_ptr<Brush> LoadBrushFile(const ByteString &path, std::ostream &messages)
{
	const std::vector<unsigned char> bytes = ReadBrushFileBytes(path);
	if (bytes.empty())
	{
		messages << "Brushes: Skipping " << path << ". Could not open\n";
		return nullptr;
	}
	const int32_t side = BrushFileSide(bytes.size());
	if (side < 0)
	{
		messages << "Brushes: Skipping " << path << ". Invalid bitmap size\n";
		return nullptr;
	}
	return std::make_unique<BitmapBrush>(bytes, ui::Point(side, side));
}
}

int32_t BrushFileSide(uint64_t byteCount)
{
	const auto side = static_cast<uint64_t>(std::sqrt(static_cast<float>(byteCount)));
	if (side > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) || side * side != byteCount)
	{
		return -1;
	}
	return static_cast<int32_t>(side);
}

std::vector<ByteString> ListBrushFiles(const ByteString &folder)
{
	const bool hasSeparator = EndsWith(folder, "/") || EndsWith(folder, "\\");
	const ByteString prefix = hasSeparator ? folder : ByteString(folder + "/");
	std::vector<ByteString> paths;
	std::error_code error;
	std::filesystem::directory_iterator entry(FileSystemPath(folder), error);
	for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
	{
		const ByteString name = entry->path().filename().string();
		if (name.size() >= 5 && EndsWith(name, BRUSH_FILE_EXTENSION))
		{
			paths.push_back(prefix + name);
		}
	}
	return paths;
}

std::vector<std::unique_ptr<Brush>> LoadBrushFiles(const ByteString &folder, std::ostream &messages)
{
	std::vector<std::unique_ptr<Brush>> brushes;
	for (const ByteString &path : ListBrushFiles(folder))
	{
		if (auto brush = LoadBrushFile(path, messages))
		{
			brushes.push_back(std::move(brush));
		}
	}
	return brushes;
}

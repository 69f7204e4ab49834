// The body of the brush-file fuzz target, shared by its libFuzzer entry point and by the test that replays its seed
// corpus and every crash input kept in fuzz/regressions/BrushFileFuzz/.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "gui/game/BitmapBrush.h"
#include "gui/game/BrushFiles.h"

namespace FuzzTargets
{
// The process's own folder under the system's temporary folder with its one brush file, made on first use and
// removed at exit; every input overwrites the file.
class BrushFolder
{
public:
	BrushFolder()
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "quarzel-brushfuzz-XXXXXX").string();
		if (!mkdtemp(pattern.data()))
		{
			std::abort();
		}
		path = pattern;
		file = path / "input.qzb";
		if (!std::ofstream(file, std::ios::binary))
		{
			std::abort();
		}
	}
	~BrushFolder()
	{
		std::error_code error;
		std::filesystem::remove_all(path, error);
	}
	BrushFolder(const BrushFolder &) = delete;
	BrushFolder &operator=(const BrushFolder &) = delete;

	std::filesystem::path path;
	std::filesystem::path file;
};

inline const BrushFolder &InputFolder()
{
	static const BrushFolder folder;
	return folder;
}

// Written over in place, then cut to the input's length: ext4 flushes a file cut to nothing and written again at
// every close, which made the target six times slower.
inline void WriteBrushFile(const std::filesystem::path &path, const uint8_t *data, size_t size)
{
	std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
	file.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
	file.close();
	std::error_code error;
	std::filesystem::resize_file(path, size, error);
	if (!file || error)
	{
		std::abort();
	}
}

// Inputs stay far below 2^24 bytes, where the single-precision root of a square is exact; the double-precision
// root is then an independent judge of which lengths are squares.
inline bool IsSquare(size_t size)
{
	const auto root = static_cast<uint64_t>(std::llround(std::sqrt(static_cast<double>(size))));
	return root * root == size;
}

// Both masks hold size.X × size.Y bytes for the clamped radius, and the outline only marks brush pixels.
inline void CheckMasks(const Brush &brush, ui::Point radius)
{
	const ui::Point clamped(std::clamp(radius.X, 0, Brush::MAX_RADIUS), std::clamp(radius.Y, 0, Brush::MAX_RADIUS));
	const ui::Point size = brush.GetSize();
	if (brush.GetRadius() != clamped || size != ui::Point(2 * clamped.X + 1, 2 * clamped.Y + 1))
	{
		std::abort();
	}
	const auto bitmap = brush.GetBitmap();
	const auto outline = brush.GetOutline();
	if (bitmap.size() != static_cast<size_t>(size.X) * static_cast<size_t>(size.Y) || outline.size() != bitmap.size())
	{
		std::abort();
	}
	for (size_t i = 0; i < bitmap.size(); i++)
	{
		if (outline[i] && !bitmap[i])
		{
			std::abort();
		}
	}
}

// Exactly a non-empty square file loads, silently; anything else is skipped with a message. A brush made from the
// same bytes matches the loaded one, and after a few radius changes back at its own radius it is the file's image
// again. The radius components are signed bytes of the input, so shrinking, growing, zero and negative components
// all occur; radii up to the clamp would only slow the fuzzer down.
inline void BrushFileInput(const uint8_t *data, size_t size)
{
	constexpr size_t largestInput = 1 << 20;
	if (size > largestInput)
	{
		return;
	}
	const BrushFolder &folder = InputFolder();
	WriteBrushFile(folder.file, data, size);
	std::ostringstream messages;
	const std::vector<std::unique_ptr<Brush>> brushes = LoadBrushFiles(folder.path.string(), messages);
	const int32_t side = BrushFileSide(size);
	const bool usable = size > 0 && IsSquare(size);
	if ((side >= 0) != IsSquare(size) || brushes.size() != (usable ? 1u : 0u) || messages.str().empty() != usable)
	{
		std::abort();
	}
	if (side < 0)
	{
		return;
	}
	const ui::Point ownRadius(side / 2, side / 2);
	BitmapBrush brush(std::vector<unsigned char>(data, data + size), ui::Point(side, side));
	CheckMasks(brush, ownRadius);
	const std::vector<unsigned char> image(brush.GetBitmap().begin(), brush.GetBitmap().end());
	if (usable && !std::ranges::equal(brushes.front()->GetBitmap(), image))
	{
		std::abort();
	}
	constexpr size_t radiusChanges = 3;
	for (size_t i = 0; i + 1 < size && i < 2 * radiusChanges; i += 2)
	{
		const ui::Point radius(static_cast<int8_t>(data[i]), static_cast<int8_t>(data[i + 1]));
		brush.SetRadius(radius);
		CheckMasks(brush, radius);
	}
	brush.SetRadius(ownRadius);
	CheckMasks(brush, ownRadius);
	if (!std::ranges::equal(brush.GetBitmap(), image))
	{
		std::abort();
	}
}
}

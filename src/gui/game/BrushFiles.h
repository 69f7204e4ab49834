// Brush files: the ".qzb" files of the folder "Brushes", each a raw square image that becomes a bitmap brush.
#pragma once

#include "common/String.h"

#include <cstdint>
#include <iostream>
#include <memory>
#include <vector>

class Brush;

inline constexpr char BRUSH_FOLDER[] = "Brushes";
inline constexpr char BRUSH_FILE_EXTENSION[] = ".qzb";

// The side n of the square image held in byteCount bytes, taken as the single-precision square root
// truncated; -1 when n * n is not byteCount.
int32_t BrushFileSide(uint64_t byteCount);

// The paths folder + "/" + name of the folder's entries whose names are at least five bytes long and end in
// ".qzb" (case-sensitive), in the order the directory gives them; a missing folder gives none.
std::vector<ByteString> ListBrushFiles(const ByteString &folder);

// One bitmap brush per usable brush file of the folder, in listing order. A file that is empty, cannot be
// read or is not a square image is skipped with the line "Brushes: Skipping <path>. Could not open" or
// "Brushes: Skipping <path>. Invalid bitmap size" on messages; the others still load.
std::vector<std::unique_ptr<Brush>> LoadBrushFiles(const ByteString &folder = BRUSH_FOLDER,
	std::ostream &messages = std::cout);

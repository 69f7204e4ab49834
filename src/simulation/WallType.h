// The wall types of the cell grid and their static table (WallRecord, BuildWallTable).
#pragma once

#include "common/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class PixelBuffer;

// Wall ids, in the order of the wall table. WL_ERASE is both the empty cell and the eraser tool;
// WL_ERASEA is a drawing value only and never stays in the wall map.
constexpr int WL_ERASE = 0;
constexpr int WL_CNDTW = 1;
constexpr int WL_EWALL = 2;
constexpr int WL_DTECT = 3;
constexpr int WL_STRM = 4;
constexpr int WL_FAN = 5;
constexpr int WL_LIQD = 6;
constexpr int WL_ABSRB = 7;
constexpr int WL_WALL = 8;
constexpr int WL_AIR = 9;
constexpr int WL_POWDR = 10;
constexpr int WL_CNDTR = 11;
constexpr int WL_EHOLE = 12;
constexpr int WL_GAS = 13;
constexpr int WL_GRVTY = 14;
constexpr int WL_ENRGY = 15;
constexpr int WL_NOAIR = 16;
constexpr int WL_ERASEA = 17;
constexpr int WL_STASIS = 18;
constexpr int WL_NUM = 19;

// The wall ids that carry electricity, as a bit mask over the ids (1, 2, 3, 6, 11, 12, 18).
constexpr uint32_t CONDUCTIVE_WALLS = 0x4184E;

constexpr bool IsConductiveWall(int wall)
{
	return wall >= 0 && wall < WL_NUM && ((CONDUCTIVE_WALLS >> wall) & 1u);
}

// Renders the icon of wall wallId at the given size; the caller owns the image.
using WallIconCallback = std::unique_ptr<PixelBuffer> (*)(int wallId, int width, int height);

// Paints with the renderer's Renderer::WallIcon; defined by the renderer library. The simulation does not
// depend on the renderer, so the reference is weak: the address is resolved when the program is linked, and
// every wall record holds it as its IconCallback when the renderer's wall pass is part of the program, null
// when it is not. Nothing is set at run time, so no start-up order and no thread can see a record without it.
[[gnu::weak]] std::unique_ptr<PixelBuffer> RendererWallIcon(int wallId, int width, int height);

struct WallRecord
{
	uint32_t Colour;      // 0x00RRGGBB, the main colour
	uint32_t GlowColour;  // 0x00RRGGBB, the second colour of some drawing styles
	int32_t DrawStyle;    // 0 to 4, read by the renderer
	WallIconCallback IconCallback;
	String Name;
	ByteString Identifier;
	String Description;
};

// A new table of the WL_NUM records in id order, each with RendererWallIcon as its icon callback.
std::vector<WallRecord> BuildWallTable();

// The process-wide copy for the renderer's icons and the tool menus, built before main.
extern const std::vector<WallRecord> RendererWallTable;

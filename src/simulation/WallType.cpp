// The static wall table and its process-wide copy for the renderer.
#include "simulation/WallType.h"

// Builds the static wall table from literals, returning a new, independent vector on each call. A
// record's position is its wall id, so the ninth row, "WALL", sits at index 8 and answers to
// WL_WALL. Every row stores the address of RendererWallIcon, a weak reference that is null in a
// program linked without the renderer's wall pass, so test it before calling.
std::vector<WallRecord> BuildWallTable()
{
	// Rows are filled by position in WallRecord's field order, so two swapped colours, or a name
	// swapped with a description, would still compile. A row inserted in the middle would shift
	// the later ids away from the WL_ constants and from the bits of CONDUCTIVE_WALLS.
	return {
		{ 0x808080, 0x000000, 0, RendererWallIcon, "ERASE", "DEFAULT_WL_ERASE", "Erases walls." },
		{ 0xC0C0C0, 0x101010, 0, RendererWallIcon, "CONDUCTIVE WALL", "DEFAULT_WL_CNDTW", "Blocks everything. Conductive." },
		{ 0x808080, 0x808080, 0, RendererWallIcon, "EWALL", "DEFAULT_WL_EWALL", "E-Wall. Becomes transparent when electricity is connected." },
		{ 0xFF8080, 0xFF2008, 1, RendererWallIcon, "DETECTOR", "DEFAULT_WL_DTECT", "Detector. Generates electricity when a particle is inside." },
		{ 0x808080, 0x000000, 0, RendererWallIcon, "STREAMLINE", "DEFAULT_WL_STRM", "Streamline. Set start point of a streamline." },
		{ 0x8080FF, 0x000000, 1, RendererWallIcon, "FAN", "DEFAULT_WL_FAN", "Fan. Accelerates air. Use the line tool to set direction and strength." },
		{ 0xC0C0C0, 0x101010, 2, RendererWallIcon, "LIQUID WALL", "DEFAULT_WL_LIQD", "Allows liquids, blocks all other particles. Conductive." },
		{ 0x808080, 0x000000, 1, RendererWallIcon, "ABSORB WALL", "DEFAULT_WL_ABSRB", "Absorbs particles but lets air currents through." },
		{ 0x808080, 0x000000, 3, RendererWallIcon, "WALL", "DEFAULT_WL_WALL", "Basic wall, blocks everything." },
		{ 0x3C3C3C, 0x000000, 1, RendererWallIcon, "AIRONLY WALL", "DEFAULT_WL_AIR", "Allows air, but blocks all particles." },
		{ 0x575757, 0x000000, 1, RendererWallIcon, "VUZIDO WALL", "DEFAULT_WL_POWDR", "Allows vuzidos, blocks all other particles." },
		{ 0xFFFF22, 0x101010, 2, RendererWallIcon, "CONDUCTOR", "DEFAULT_WL_CNDTR", "Conductor. Allows all particles to pass through and conducts electricity." },
		{ 0x242424, 0x101010, 0, RendererWallIcon, "EHOLE", "DEFAULT_WL_EHOLE", "E-Hole. absorbs particles, releases them when powered." },
		{ 0x579777, 0x000000, 1, RendererWallIcon, "GAS WALL", "DEFAULT_WL_GAS", "Allows gases, blocks all other particles." },
		{ 0xFFEE00, 0xAA9900, 4, RendererWallIcon, "GRAVITY WALL", "DEFAULT_WL_GRVTY", "Gravity wall. Newtonian Gravity has no effect inside a box drawn with this." },
		{ 0xFFAA00, 0xAA5500, 4, RendererWallIcon, "ENERGY WALL", "DEFAULT_WL_ENRGY", "Allows energy particles, blocks all other particles." },
		{ 0xDCDCDC, 0x000000, 1, RendererWallIcon, "AIRBLOCK WALL", "DEFAULT_WL_NOAIR", "Allows all particles, but blocks air." },
		{ 0x808080, 0x000000, 0, RendererWallIcon, "ERASEALL", "DEFAULT_WL_ERASEA", "Erases walls, particles, and signs." },
		{ 0x800080, 0x000000, 0, RendererWallIcon, "STASIS WALL", "DEFAULT_WL_STASIS", "Freezes particles inside the wall in place until powered." },
	};
}

// The header's extern declaration gives this const object external linkage; without it the name
// would be private to this source.
const std::vector<WallRecord> RendererWallTable = BuildWallTable();

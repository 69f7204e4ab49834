// The table of the 18 menu sections.
#include "simulation/MenuSection.h"

// Row position is the section number: Walls at 0 matches SC_WALL, Favorites fills 14, and the two
// rows with visible 0 land on SC_HIDDEN and SC_HIDDEN_SECOND, so reordering rows renumbers
// sections.
std::vector<MenuSection> BuildMenuSectionTable()
{
	return {
		{0xE041, "Walls", 1},
		{0xE042, "Electronics", 1},
		{0xE056, "Powered Materials", 1},
		{0xE019, "Sensors", 1},
		{0xE062, "Force", 1},
		{0xE043, "Explosives", 1},
		{0xE045, "Gases", 1},
		{0xE044, "Liquids", 1},
		{0xE050, "Vuzidos", 1},
		{0xE051, "Solids", 1},
		{0xE046, "Radioactive", 1},
		{0xE04C, "Special", 1},
		{0xE052, "Game Of Life", 1},
		{0xE057, "Tools", 1},
		{0xE067, "Favorites", 1},
		{0xE064, "Decoration tools", 1},
		{0xE048, "Mirvane", 0},
		{0xE048, "Mirvane!", 0},
	};
}

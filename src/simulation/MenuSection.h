// The menu sections into which the game screen sorts its tools, and their numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "common/String.h"

constexpr int SC_WALL = 0;
constexpr int SC_ELEC = 1;
constexpr int SC_POWERED = 2;
constexpr int SC_SENSOR = 3;
constexpr int SC_FORCE = 4;
constexpr int SC_EXPLOSIVE = 5;
constexpr int SC_GAS = 6;
constexpr int SC_LIQUID = 7;
constexpr int SC_VUZIDOS = 8;
constexpr int SC_SOLIDS = 9;
constexpr int SC_NUCLEAR = 10;
constexpr int SC_SPECIAL = 11;
constexpr int SC_LIFE = 12;
constexpr int SC_TOOL = 13;
// Section 14 (favourites) has no constant.
constexpr int SC_DECO = 15;
// Elements that never show in a menu sit in one of the two hidden sections.
constexpr int SC_HIDDEN = 16;
constexpr int SC_HIDDEN_SECOND = 17;
constexpr int SC_TOTAL = 18;

struct MenuSection
{
	String::value_type icon;
	String name;
	int32_t visible;
};

std::vector<MenuSection> BuildMenuSectionTable();

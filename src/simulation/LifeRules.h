// The Game-of-Life type table (names, colours, texts), the neighbour rule rows of the 24 Life types and the
// element numbers that older saves gave them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/String.h"

constexpr int NGOL = 24;

struct LifeRule
{
	String Name;
	uint32_t Colour;
	String Description;
};

// Entries 0 to 8: the action for that many full-state neighbours (0 nothing, 1 survive, 2 birth, 3 both);
// entry 9: the number of states of the type.
using LifeNeighbourRule = std::array<int32_t, 10>;

std::vector<LifeRule> BuildLifeTypeTable();
// Row r belongs to Life type r - 1; row 0 is a filler.
std::vector<LifeNeighbourRule> BuildLifeRuleTable();
// By Life type: the element number that older saves used for a cell of that type.
std::vector<int32_t> BuildLegacyLifeIdTable();

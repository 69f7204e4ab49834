// The Life type table, the neighbour rule rows (one per Life type after a filler row) and the legacy numbers.
#include "simulation/LifeRules.h"

// Supplies three constant tables for the Life types, each returned by value as a newly built
// vector. Position links the first two: the type at index n has its rule in row n + 1 of the rule
// table. Inserting or moving a type therefore means changing the same place in both.
std::vector<LifeRule> BuildLifeTypeTable()
{
	return {
		{"GOL", 0x0CAC00, "Game Of Life: Begin 3/Stay 23"},
		{"HLIF", 0xFF0000, "High Life: B36/S23"},
		{"ASIM", 0x0000FF, "Assimilation: B345/S4567"},
		{"2x2", 0xFFFF00, "2x2: B36/S125"},
		{"DANI", 0x00FFFF, "Day and Night: B3678/S34678"},
		{"AMOE", 0xFF00FF, "Amoeba: B357/S1358"},
		{"MOVE", 0xFFFFFF, "'Move' particles. Does not move things.. it is a life type: B368/S245"},
		{"PGOL", 0xE05010, "Pseudo Life: B357/S238"},
		{"DMOE", 0x500000, "Diamoeba: B35678/S5678"},
		{"34", 0x500050, "34: B34/S34"},
		{"LLIF", 0x505050, "Long Life: B345/S5"},
		{"STAN", 0x5000FF, "Stains: B3678/S235678"},
		{"SEED", 0xFBEC7D, "Seeds: B2/S"},
		{"MAZE", 0xA8E4A0, "Maze: B3/S12345"},
		{"COAG", 0x9ACD32, "Coagulations: B378/S235678"},
		{"WALL", 0x0047AB, "Walled cities: B45678/S2345"},
		{"GNAR", 0xE5B73B, "Gnarl: B1/S1"},
		{"REPL", 0x259588, "Replicator: B1357/S1357"},
		{"MYST", 0x0C3C00, "Mystery: B3458/S05678"},
		{"LOTE", 0xFF0000, "Living on the Edge: B37/S3458/4"},
		{"FRG2", 0x00FF00, "Like Frogs rule: B3/S124/3"},
		{"STAR", 0x0000FF, "Like Star Wars rule: B278/S3456/6"},
		{"FROG", 0x00AA00, "Frogs: B34/S12/3"},
		{"BRAN", 0xCCCC00, "Brian 6: B246/S6/3"},
	};
}

// Columns 0 to 8 stand for the number of neighbours: 1 lets a cell stay, 2 lets one be born, 3
// does both and 0 neither. The last column is the number of states, 2 unless the description ends
// in a third figure. HLIF, B36/S23, is type 1 and so row 2: column 2 holds 1, column 3 holds 3 and
// column 6 holds 2.
std::vector<LifeNeighbourRule> BuildLifeRuleTable()
{
	return {
		{0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
		{0, 0, 1, 3, 0, 0, 0, 0, 0, 2},
		{0, 0, 1, 3, 0, 0, 2, 0, 0, 2},
		{0, 0, 0, 2, 3, 3, 1, 1, 0, 2},
		{0, 1, 1, 2, 0, 1, 2, 0, 0, 2},
		{0, 0, 0, 3, 1, 0, 3, 3, 3, 2},
		{0, 1, 0, 3, 0, 3, 0, 2, 1, 2},
		{0, 0, 1, 2, 1, 1, 2, 0, 2, 2},
		{0, 0, 1, 3, 0, 2, 0, 2, 1, 2},
		{0, 0, 0, 2, 0, 3, 3, 3, 3, 2},
		{0, 0, 0, 3, 3, 0, 0, 0, 0, 2},
		{0, 0, 0, 2, 2, 3, 0, 0, 0, 2},
		{0, 0, 1, 3, 0, 1, 3, 3, 3, 2},
		{0, 0, 2, 0, 0, 0, 0, 0, 0, 2},
		{0, 1, 1, 3, 1, 1, 0, 0, 0, 2},
		{0, 0, 1, 3, 0, 1, 1, 3, 3, 2},
		{0, 0, 1, 1, 3, 3, 2, 2, 2, 2},
		{0, 3, 0, 0, 0, 0, 0, 0, 0, 2},
		{0, 3, 0, 3, 0, 3, 0, 3, 0, 2},
		{1, 0, 0, 2, 2, 3, 1, 1, 3, 2},
		{0, 0, 0, 3, 1, 1, 0, 2, 1, 4},
		{0, 1, 1, 2, 1, 0, 0, 0, 0, 3},
		{0, 0, 2, 1, 1, 1, 1, 2, 2, 6},
		{0, 1, 1, 2, 2, 0, 0, 0, 0, 3},
		{0, 0, 2, 0, 2, 0, 3, 0, 0, 3},
	};
}

// Holds 24 numbers, as many as there are Life types. They have gaps, so an index can't be found by
// subtraction: 89 is at index 11 and 134 at 12.
std::vector<int32_t> BuildLegacyLifeIdTable()
{
	return {
		78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89,
		134, 135, 136, 137, 138, 139, 140,
		// 141 never was a Life type.
		142, 143, 144, 145, 146,
	};
}

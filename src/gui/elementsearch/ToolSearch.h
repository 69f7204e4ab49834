// ToolSearch: ranking tools against a query, by name, description and the description of their first menu.
#pragma once

#include "common/String.h"

#include <map>
#include <vector>

class Menu;
class Tool;

struct ToolMatch
{
	// Position in the searched list.
	int32_t toolIndex;
	// 0 the tool's name, 1 its description, 2 its menu's description.
	int32_t fieldClass;
	// 0 the whole field, 1 a prefix of it, 2 contained in it.
	int32_t matchKind;
};

// A–Z lowered, every other character kept.
String LowerCaseAscii(String text);

// One record per matching entry of the list, best first: by field class, then match kind, then index.
std::vector<ToolMatch> RankTools(const std::vector<Tool *> &tools, const std::vector<Menu *> &menus,
	const String &query);

// Ranking tools against a query: nine tests per tool in increasing order, so each tool keeps the best record.
#include "gui/elementsearch/ToolSearch.h"

#include "gui/game/Menu.h"
#include "gui/game/Tool.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace
{
// The values are sort keys, with the better match lower, so their order decides the ranking in
// RankTools.
enum MatchKind
{
	WHOLE = 0,
	PREFIX = 1,
	CONTAINED = 2,
};

// The tests run from the strictest to the loosest, as a whole match would pass the others too. For
// the query "wat", "water" is a prefix match and "salt water" a contained one. Case counts here,
// so both texts must be lowered beforehand.
std::optional<int32_t> MatchOf(const String &field, const String &query)
{
	if (field == query)
	{
		return WHOLE;
	}
	if (field.size() >= query.size() && field.compare(0, query.size(), query) == 0)
	{
		return PREFIX;
	}
	if (field.find(query) != String::npos)
	{
		return CONTAINED;
	}
	return std::nullopt;
}
}

// Only A to Z change; other characters, accented capitals included, must match exactly.
String LowerCaseAscii(String text)
{
	for (char32_t &character : text)
	{
		if (character >= U'A' && character <= U'Z')
		{
			character = character - U'A' + U'a';
		}
	}
	return text;
}

std::vector<ToolMatch> RankTools(const std::vector<Tool *> &tools, const std::vector<Menu *> &menus,
	const String &query)
{
	String lowerQuery = LowerCaseAscii(query);
	// A tool in several menus keeps the description of the first.
	std::map<const Tool *, String> menuTexts;
	for (const Menu *menu : menus)
	{
		String description = LowerCaseAscii(menu->GetDescription());
		for (const Tool *tool : menu->GetToolList())
		{
			menuTexts.emplace(tool, description);
		}
	}
	std::vector<ToolMatch> matches;
	for (size_t index = 0; index < tools.size(); index++)
	{
		const Tool *tool = tools[index];
		std::vector<String> fields = { LowerCaseAscii(tool->GetName()), LowerCaseAscii(tool->GetDescription()) };
		// A tool that is in no menu is tested by its name and description alone.
		if (auto menuText = menuTexts.find(tool); menuText != menuTexts.end())
		{
			fields.push_back(menuText->second);
		}
		// The position in fields is the rank of the field: name 0, description 1, menu text 2.
		// Stopping at the first field that matches lists a tool at most once, under its best
		// field.
		for (size_t fieldClass = 0; fieldClass < fields.size(); fieldClass++)
		{
			if (std::optional<int32_t> kind = MatchOf(fields[fieldClass], lowerQuery))
			{
				matches.push_back({ int32_t(index), int32_t(fieldClass), *kind });
				break;
			}
		}
	}
	// The field outranks the kind of match: a name that merely contains the query (0, 2) comes
	// before a description equal to it (1, 0). The tool index settles ties, so equal matches keep
	// the order of the tool list although std::sort is not stable.
	std::sort(matches.begin(), matches.end(), [](const ToolMatch &a, const ToolMatch &b) {
		return std::tie(a.fieldClass, a.matchKind, a.toolIndex) < std::tie(b.fieldClass, b.matchKind, b.toolIndex);
	});
	return matches;
}

// Menu: one tool menu of the game screen, with the tools it owns.
#pragma once

#include "common/String.h"

#include <vector>

class Tool;

class Menu
{
public:
	Menu(int icon, String description, int visible);
	// Deletes every tool still listed.
	virtual ~Menu();
	Menu(const Menu &) = delete;
	Menu &operator=(const Menu &) = delete;

	void AddTool(Tool *tool)
	{
		tools.push_back(tool);
	}
	// Forgets the tools without deleting them: the favourites menu lists tools of other menus.
	void ClearTools()
	{
		tools.clear();
	}
	int GetIcon() const
	{
		return icon;
	}
	String GetDescription() const
	{
		return description;
	}
	const std::vector<Tool *> &GetToolList() const
	{
		return tools;
	}
	bool GetVisible() const
	{
		return visible;
	}

private:
	int icon;
	String description;
	std::vector<Tool *> tools;
	bool visible;
};

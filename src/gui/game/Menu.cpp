/*
 * Turns any non-zero visibility number into true and deletes the tools still listed on
 * destruction.
 */
#include "gui/game/Menu.h"

#include "gui/game/Tool.h"

Menu::Menu(int icon, String description, int visible)
	: icon(icon), description(std::move(description)), visible(visible != 0)
{
}

Menu::~Menu()
{
	for (Tool *tool : tools)
	{
		delete tool;
	}
}

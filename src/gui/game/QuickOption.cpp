/*
 * Gives the base class its defaults, an empty action and a toggle that reads true, and deletes the
 * listeners on destruction.
 */
#include "gui/game/QuickOption.h"

void QuickOptionListener::OnValueChanged(QuickOption *)
{
}

QuickOption::QuickOption(String icon, String description, GameModel *model)
	: model(model), icon(std::move(icon)), description(std::move(description))
{
}

QuickOption::~QuickOption()
{
	for (QuickOptionListener *listener : listeners)
	{
		delete listener;
	}
}

void QuickOption::Perform()
{
}

bool QuickOption::GetToggle() const
{
	return true;
}

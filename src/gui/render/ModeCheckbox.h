// ModeCheckbox: a check box of the render options screen that stands for one render mode, display mode bit or
// colour mode.
#pragma once

#include "gui/toolkit/Checkbox.h"

#include <cstdint>

class ModeCheckbox : public ui::Checkbox
{
public:
	ModeCheckbox(ui::Point position, ui::Point size, String toolTip, uint32_t mode)
		: ui::Checkbox(position, size, String(), std::move(toolTip)), mode(mode)
	{
	}

	uint32_t mode;
};

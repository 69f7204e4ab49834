// The FILT mode window: its column of mode buttons and what pressing one sets.
#include "gui/game/FiltConfigWindow.h"

#include "graphics/Canvas.h"
#include "gui/dialogs/DialogFrame.h"
#include "gui/game/InterfaceTools.h"
#include "gui/toolkit/Button.h"
#include "simulation/FilterModeNames.h"
#include "simulation/Simulation.h"

#include <algorithm>

namespace
{
constexpr int WIDTH = 150;
constexpr int HEIGHT = 200;
constexpr int CENTRE = 1;
constexpr int BUTTON_HEIGHT = 17;
constexpr int BUTTON_SPACING = 16;
// The first button starts at 100 - 96 = 4 and the next at 20. Twelve fit in the window's height,
// the twelfth starting at 180; a thirteenth would end at 213, past 200.
constexpr int FIRST_BUTTON_ABOVE_CENTRE = 96;
constexpr int WIDTH_PADDING = 15;
}

FiltConfigWindow::FiltConfigWindow(ConfigTool *tool, Simulation *simulation)
	: ui::Window(ui::Point(-1, -1), ui::Point(WIDTH, HEIGHT)), configTool(tool), sim(simulation)
{
	// "Cancel" only widens the column; there is no such button.
	int width = Canvas::TextWidth("Cancel");
	// One width serves the whole column, so the longest name decides it.
	for (const String &name : FilterModeNames)
	{
		width = std::max(width, Canvas::TextWidth(name));
	}
	width += WIDTH_PADDING;
	for (int mode = 0; mode < FILTER_MODE_COUNT; mode++)
	{
		ui::Point position(WIDTH / 2 - width / 2, HEIGHT / 2 - FIRST_BUTTON_ABOVE_CENTRE + BUTTON_SPACING * mode);
		// Buttons are 17 high but 16 apart, so neighbours share one row of pixels.
		ui::Button *button = DialogFrame::AddButton(*this, position, ui::Point(width, BUTTON_HEIGHT),
			FilterModeNames[mode], [this, mode] { SetMode(mode); });
		button->style.horizontalAlign = CENTRE;
		// The alignment was changed after the button got its text, so the text is laid out again.
		button->LayoutText(button->GetText());
	}
	MakeActiveWindow();
}

// The particle may have moved on or died while the window was open, so its identity is checked
// before its index is used; on a mismatch nothing is written and the tool drops its target.
void FiltConfigWindow::SetMode(int mode)
{
	if (configTool->IsSameParticle(*sim))
	{
		sim->parts[configTool->configPartId].tmp = mode;
		return;
	}
	configTool->Reset();
}

void FiltConfigWindow::OnTryExit(int)
{
	CloseActiveWindow();
	MarkForDeletion();
}

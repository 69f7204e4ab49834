// The render options window: the strip's controls, refreshing the boxes from the renderer, drawing the field
// live with the separator lines and the tip, and the digit keys that load presets.
#include "gui/render/RenderView.h"

#include "graphics/Canvas.h"
#include "graphics/Icon.h"
#include "graphics/RenderModes.h"
#include "graphics/Renderer.h"
#include "gui/render/ModeCheckbox.h"
#include "gui/render/RenderController.h"
#include "gui/render/RenderModel.h"
#include "gui/toolkit/Button.h"

#include <algorithm>

namespace
{
constexpr int VIEW_WIDTH = 612;
constexpr int VIEW_HEIGHT = 424;
constexpr int STRIP_TOP = 384;
constexpr int MAXIMUM_PRESENCE = 120;
// From here on the tip is drawn opaque.
constexpr int OPAQUE_PRESENCE = 52;
// A mask of eight bits. Its box is ticked only while all eight are set in the render flags: with
// 0x4f300 it stays clear, because 0x80 is missing.
constexpr uint32_t RENDER_SPARK_GLOW = 0x4f380;
constexpr int PRESET_BUTTON_WIDTH = 30;
constexpr int PRESET_BUTTON_HEIGHT = 13;
constexpr int MODE_BOX_WIDTH = 30;
constexpr int MODE_BOX_HEIGHT = 16;
// The one preset without a digit of its own; it is reached with shift and 1.
constexpr int SHIFTED_PRESET = 10;

String Widen(const char *text)
{
	return ByteString(text).WidenToString();
}
}

// Builds the strip below STRIP_TOP in two rows. The separators at 130, 200, 270 and 340 bound the
// groups: render boxes left of 130, display boxes between 130 and 270 with a line at 200, colour
// boxes between 270 and 340, and the preset buttons to the right. A control that is moved or added
// has to stay within its group's lines, which are drawn separately in OnDraw.
RenderView::RenderView()
	: ui::Window(ui::Point(0, 0), ui::Point(VIEW_WIDTH, VIEW_HEIGHT)), separatorPositions{ 130, 200, 270, 340 }
{
	// The presets run from the right edge to the left in columns 39 apart, with 0 after 9 as on
	// the keyboard's digit row.
	AddPresetButton(1, ui::Point(575, 390), 31, "Velocity display mode preset");
	AddPresetButton(2, ui::Point(575, 408), 30, "Pressure display mode preset");
	AddPresetButton(3, ui::Point(536, 390), 33, "Persistent display mode preset");
	AddPresetButton(4, ui::Point(536, 408), 24, "Fire display mode preset");
	AddPresetButton(5, ui::Point(497, 390), 27, "Blob display mode preset");
	AddPresetButton(6, ui::Point(497, 408), 34, "Heat display mode preset");
	AddPresetButton(7, ui::Point(458, 390), 26, "Fancy display mode preset");
	AddPresetButton(8, ui::Point(458, 408), 28, "Nothing display mode preset");
	AddPresetButton(9, ui::Point(419, 390), 36, "Heat gradient display mode preset");
	AddPresetButton(0, ui::Point(419, 408), 29, "Alternative Velocity display mode preset");
	AddPresetButton(10, ui::Point(380, 390), 35, "Life display mode preset");

	AddModeCheckbox(RENDER_EFFE, ui::Point(1, 388), 23, "Adds Special flare effects to some elements", renderModes);
	AddModeCheckbox(RENDER_FIRE, ui::Point(1, 406), 24, "Fire effect for gasses", renderModes);
	AddModeCheckbox(RENDER_GLOW, ui::Point(33, 388), 25, "Glow effect on some elements", renderModes);
	AddModeCheckbox(RENDER_BLUR, ui::Point(33, 406), 26, "Blur effect for liquids", renderModes);
	AddModeCheckbox(RENDER_BLOB, ui::Point(65, 388), 27, "Makes everything be drawn like a blob", renderModes);
	AddModeCheckbox(RENDER_BASC, ui::Point(65, 406), 28,
		"Basic rendering, without this, most things will be invisible", renderModes);
	AddModeCheckbox(RENDER_SPARK_GLOW, ui::Point(97, 388), 23, "Glow effect on sparks", renderModes);

	AddModeCheckbox(DISPLAY_AIRC, ui::Point(135, 388), 29, "Displays pressure as red and blue, and velocity as white",
		displayModes);
	AddModeCheckbox(DISPLAY_AIRP, ui::Point(135, 406), 30, "Displays pressure, red is positive and blue is negative",
		displayModes);
	AddModeCheckbox(DISPLAY_AIRV, ui::Point(167, 388), 31,
		"Displays velocity and positive pressure: up/down adds blue, right/left adds red, still pressure adds green",
		displayModes);
	AddModeCheckbox(DISPLAY_AIRH, ui::Point(167, 406), 34, "Displays the temperature of the air like heat display does",
		displayModes);
	AddModeCheckbox(DISPLAY_WARP, ui::Point(205, 406), 32,
		"Gravity lensing, Newtonian Gravity bends light with this on", displayModes);
	AddModeCheckbox(DISPLAY_EFFE, ui::Point(205, 388), 23,
		"Enables moving solids, stickmen guns, and premium(tm) graphics", displayModes);
	AddModeCheckbox(DISPLAY_PERS, ui::Point(237, 388), 33, "Element paths persist on the screen for a while",
		displayModes);

	AddModeCheckbox(COLOUR_HEAT, ui::Point(275, 388), 34,
		"Displays temperatures of the elements, dark blue is coldest, pink is hottest", colourModes);
	AddModeCheckbox(COLOUR_LIFE, ui::Point(275, 406), 35, "Displays the life value of elements in greyscale gradients",
		colourModes);
	AddModeCheckbox(COLOUR_GRAD, ui::Point(307, 406), 36,
		"Changes colors of elements slightly to show heat diffusing through them", colourModes);
	AddModeCheckbox(COLOUR_BASC, ui::Point(307, 388), 28,
		"No special effects at all for anything, overrides all other options and deco", colourModes);
}

void RenderView::AddPresetButton(int preset, ui::Point position, int icon, const char *toolTipText)
{
	auto *button =
		new ui::Button(position, ui::Point(PRESET_BUTTON_WIDTH, PRESET_BUTTON_HEIGHT), String(), Widen(toolTipText));
	button->SetIcon(static_cast<Icon>(icon));
	// The controller is looked up at the click, not here, so the buttons can be built before
	// AttachController; it must be attached before the window takes input.
	button->SetActionCallback({ [this, preset] { controller->LoadRenderPreset(preset); }, {}, {} });
	AddComponent(button);
}

// A box's click ticks or unticks it first; the refresh that follows then shows what the renderer really holds.
ModeCheckbox *RenderView::AddModeCheckbox(uint32_t mode, ui::Point position, int icon, const char *toolTipText,
	std::vector<ModeCheckbox *> &list)
{
	auto *box = new ModeCheckbox(position, ui::Point(MODE_BOX_WIDTH, MODE_BOX_HEIGHT), Widen(toolTipText), mode);
	box->SetIcon(static_cast<Icon>(icon));
	// The address of the list tells the callback which kind of mode the box stands for, so the
	// list passed in must be one of this window's three member vectors.
	std::vector<ModeCheckbox *> *kind = &list;
	box->SetActionCallback([this, box, kind] {
		if (kind == &renderModes)
		{
			box->ticked ? controller->SetRenderMode(box->mode) : controller->UnsetRenderMode(box->mode);
		}
		else if (kind == &displayModes)
		{
			box->ticked ? controller->SetDisplayMode(box->mode) : controller->UnsetDisplayMode(box->mode);
		}
		else
		{
			// Colour modes replace each other instead of adding up: ticking a box sends its mode
			// alone, and unticking it sends 0.
			controller->SetColourMode(box->ticked ? box->mode : 0);
		}
	});
	list.push_back(box);
	AddComponent(box);
	return box;
}

void RenderView::AttachController(RenderController *newController)
{
	controller = newController;
}

void RenderView::NotifyRendererChanged(RenderModel *model)
{
	// Kept for OnDraw, which draws the field with it on each frame; null leaves the field blank.
	renderer = model->GetRenderer();
}

void RenderView::NotifyRenderChanged(RenderModel *model)
{
	uint32_t flags = model->GetRenderMode();
	for (ModeCheckbox *box : renderModes)
	{
		// A mode may have several bits, and a part of them is not enough: with flags 5, a box for
		// 4 is ticked and a box for 6 is not.
		box->ticked = (flags & box->mode) == box->mode;
	}
}

void RenderView::NotifyDisplayChanged(RenderModel *model)
{
	uint32_t flags = model->GetDisplayMode();
	for (ModeCheckbox *box : displayModes)
	{
		box->ticked = (flags & box->mode) == box->mode;
	}
}

void RenderView::NotifyColourChanged(RenderModel *model)
{
	uint32_t mode = model->GetColourMode();
	for (ModeCheckbox *box : colourModes)
	{
		// Compared as a whole and not bit by bit, so choosing one colour mode clears the box of
		// the one before.
		box->ticked = box->mode == mode;
	}
}

void RenderView::ToolTip(ui::Point, const String &text)
{
	// Only notes the request. OnTick uses it up, so the tip goes on growing only if this is called
	// again before each tick.
	toolTip = text;
	toolTipRequested = true;
}

// The tip grows about one unit a frame while its control is hovered and fades once the mouse has left.
void RenderView::OnTick(float timeStep)
{
	if (toolTipRequested)
	{
		toolTipRequested = false;
		if (toolTipPresence < MAXIMUM_PRESENCE)
		{
			// With a time step of 1 this adds 2 and the fade below takes 1 away, a net gain of 1.
			// At 119 the sum is capped at 120 and falls back to 119, where it stays while the
			// control is hovered.
			toolTipPresence = std::min(MAXIMUM_PRESENCE, toolTipPresence + std::max(2, int(2 * timeStep)));
		}
	}
	if (toolTipPresence > 0)
	{
		// Runs on hovered ticks too, which is why the growth above has to be the larger of the
		// two. The text is kept when the presence reaches 0; OnDraw just stops showing it.
		toolTipPresence = std::max(0, toolTipPresence - std::max(1, int(timeStep)));
	}
}

void RenderView::OnDraw()
{
	Canvas *canvas = GetCanvas();
	// The order of drawing matters from here on: the field goes over the cleared area, and the
	// lines and the tip go over the field.
	canvas->ClearRect(-1, -1, 630, 425);
	if (renderer)
	{
		renderer->ClearScreen();
		renderer->RenderSimulation();
		renderer->RenderZoom();
	}
	canvas->DrawLine(0, STRIP_TOP, 611, STRIP_TOP, 200, 200, 200, 255);
	for (int x : separatorPositions)
	{
		canvas->DrawLine(x, STRIP_TOP, x, VIEW_HEIGHT, 200, 200, 200, 255);
	}
	canvas->DrawLine(VIEW_WIDTH, 0, VIEW_WIDTH, VIEW_HEIGHT, 255, 255, 255, 255);
	if (toolTipPresence > 0 && !toolTip.empty())
	{
		// The two cases meet without a jump: a presence of 51 gives 5 * 51 = 255, the same as the
		// opaque case, and 10 gives 50. A tip left at 119 therefore stays opaque for a while
		// before it visibly fades.
		int alpha = toolTipPresence < OPAQUE_PRESENCE ? 5 * toolTipPresence : 255;
		// With the window's height of 424 the text starts at 372, 12 pixels above the strip.
		canvas->DrawText(6, size.Y - 52, toolTip, 255, 255, 255, alpha);
	}
}

void RenderView::OnMouseDown(int x, int y, int)
{
	// A press on the strip's top line (y 384) or on the right border (x 612) still counts as
	// inside.
	if (x > VIEW_WIDTH || y < STRIP_TOP)
	{
		controller->Exit();
	}
}

void RenderView::OnTryExit(int)
{
	controller->Exit();
}

void RenderView::OnKeyPress(int key, int, bool repeat, bool shift, bool, bool)
{
	// A held key loads its preset once, not again with each repeat.
	if (repeat)
	{
		return;
	}
	// Tested before the plain digits, since '1' would otherwise load preset 1 with shift held too.
	if (shift && key == '1')
	{
		controller->LoadRenderPreset(SHIFTED_PRESET);
		return;
	}
	if (key >= '0' && key <= '9')
	{
		controller->LoadRenderPreset(key - '0');
	}
}

// The options window: its fixed layout, the scale entries that fit the desktop, refreshing every control from
// the model, and opening the data folder.
#include "gui/options/OptionsView.h"

#include "common/Platform.h"
#include "common/StringBuilder.h"
#include "graphics/Canvas.h"
#include "gui/options/OptionsController.h"
#include "gui/options/OptionsModel.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Checkbox.h"
#include "gui/toolkit/DropDown.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/ScrollPanel.h"

#include <climits>
#include <functional>
#include <unistd.h>

namespace
{
constexpr int WINDOW_WIDTH = 320;
constexpr int WINDOW_HEIGHT = 340;
constexpr int ROW_HEIGHT = 16;
// Space kept free at the right end of a row, taken off the width of boxes and their help texts.
constexpr int RIGHT_ROOM = 12;
// Added to the width of the text alone, so it also has to cover what the box draws besides its
// text.
constexpr int BESIDE_GAP = 20;
constexpr int LEFT = 0;
const ui::Colour TITLE_COLOUR(140, 140, 255, 255);
// The grey colour escape: byte 0x08 and the letter g.
const char GREY[] = "\bg";

// A one-pixel outline of its own rectangle; one pixel high it is a horizontal line.
class Separator : public ui::Component
{
public:
	Separator(ui::Point position, ui::Point size) : ui::Component(position, size)
	{
	}
	void Draw(const ui::Point &screenPosition) override
	{
		GetCanvas()->DrawRect(screenPosition.X, screenPosition.Y, size.X, size.Y, 255, 255, 255, 180);
	}
};

String Widen(const char *text)
{
	return ByteString(text).WidenToString();
}

// The escape colours what follows it, so a caption placed in front keeps its normal colour, as in
// a box text ending in its version note.
String Grey(const char *text)
{
	return Widen(GREY) + Widen(text);
}

// The label is returned without an owner; the callers here hand it to the window or the scroll
// panel.
ui::Label *LeftLabel(ui::Point position, ui::Point size, const String &text)
{
	auto *label = new ui::Label(position, size, text);
	label->style.horizontalAlign = LEFT;
	return label;
}
}

// Only builds and places the controls. They hold no settings until the model's first notification,
// and their callbacks need the controller attached afterwards.
OptionsView::OptionsView() : ui::Window(ui::Point(-1, -1), ui::Point(WINDOW_WIDTH, WINDOW_HEIGHT))
{
	ui::Label *title = LeftLabel(ui::Point(4, 1), ui::Point(304, 22), "Simulation Options");
	title->textColour = TITLE_COLOUR;
	AddComponent(title);
	AddComponent(new Separator(ui::Point(0, 22), ui::Point(WINDOW_WIDTH, 1)));
	// Fits between the line at 22 and the OK button: 23 + 301 = 324. The width of 318 leaves one
	// pixel free on each side.
	scrollPanel = new ui::ScrollPanel(ui::Point(1, 23), ui::Point(318, 301));
	// The last row ends at 413 + 16 = 429, with four pixels to spare, and 433 - 301 = 132 pixels
	// can be scrolled. A row added at the end needs a larger height here.
	scrollPanel->innerSize = ui::Point(320, 433);
	AddComponent(scrollPanel);

	// These four rows are 30 pixels apart: the box at 6 has its help at 20, which ends at 36 where
	// the next box starts.
	heatSimulation = AddCheckbox(8, 6, "Heat simulation ", "Introduced in version 34",
		"Can cause odd behaviour when disabled", true, &OptionsController::SetHeatSimulation);
	ambientHeatSimulation = AddCheckbox(8, 36, "Ambient heat simulation ", "Introduced in version 50",
		"Can cause odd / broken behaviour with many saves", true, &OptionsController::SetAmbientHeatSimulation);
	newtonianGravity = AddCheckbox(8, 66, "Newtonian gravity ", "Introduced in version 48",
		"May cause poor performance on older computers", true, &OptionsController::SetNewtonianGravity);
	waterEqualisation = AddCheckbox(8, 96, "Water equalisation ", "Introduced in version 61",
		"May cause poor performance with a lot of water", true, &OptionsController::SetWaterEqualisation);

	// The number in each pair is what the setter receives, so labels may be reworded freely but
	// the numbers must stay what the simulation expects.
	airMode = AddDropDown(225, 129, 80,
		{ { "On", 0 }, { "Pressure off", 1 }, { "Velocity off", 2 }, { "Off", 3 }, { "No Update", 4 } },
		&OptionsController::SetAirMode);
	AddHelp(8, 129, 224, "Air Simulation Mode");
	gravityMode = AddDropDown(225, 149, 80, { { "Vertical", 0 }, { "Off", 1 }, { "Radial", 2 } },
		&OptionsController::SetGravityMode);
	AddHelp(8, 149, 224, "Gravity Simulation Mode");
	edgeMode = AddDropDown(225, 169, 80, { { "Void", 0 }, { "Solid", 1 }, { "Loop", 2 } },
		&OptionsController::SetEdgeMode);
	AddHelp(8, 169, 224, "Edge Mode");
	scrollPanel->AddChild(new Separator(ui::Point(0, 189), ui::Point(WINDOW_WIDTH, 1)));

	// Created empty and assigned first, because AddScaleEntries adds its options through this
	// member.
	scale = AddDropDown(8, 193, 40, {}, &OptionsController::SetScale);
	AddScaleEntries();
	AddHelp(51, 193, 280, Grey("- Window scale factor for larger screens"));
	resizable = AddCheckbox(8, 213, "Resizable", nullptr, "- Allow resizing and maximizing window", false,
		&OptionsController::SetResizable);
	fullscreen = AddCheckbox(8, 233, "Fullscreen", nullptr, "- Fill the entire screen", false,
		&OptionsController::SetFullscreen);
	// This box and the next are indented by 15 pixels under "Fullscreen". The link is only visual:
	// nothing here disables them while it is off.
	altFullscreen = AddCheckbox(23, 253, "Change Resolution", nullptr, "- Set optimial screen resolution", false,
		&OptionsController::SetAltFullscreen);
	forceIntegerScaling = AddCheckbox(23, 273, "Force Integer Scaling", nullptr, "- Less blurry", false,
		&OptionsController::SetForceIntegerScaling);
	fastQuit = AddCheckbox(8, 293, "Fast Quit", nullptr, "- Always exit completely when hitting close", false,
		&OptionsController::SetFastQuit);
	showAvatars = AddCheckbox(8, 313, "Show Avatars", nullptr, "- Disable if you have a slow connection", false,
		&OptionsController::SetShowAvatars);
	mouseClickRequired = AddCheckbox(8, 333, "Sticky Categories", nullptr, "- Switch between categories by clicking",
		false, &OptionsController::SetMouseClickRequired);
	includePressure = AddCheckbox(8, 353, "Include Pressure", nullptr, "- When saving, copying, stamping, etc.",
		false, &OptionsController::SetIncludePressure);
	perfectCircle = AddCheckbox(8, 373, "Perfect Circle", nullptr,
		"- Better circle brush, without incorrect points on edges", false, &OptionsController::SetPerfectCircle);
	decoSpace = AddDropDown(8, 393, 60, { { "sRGB", 0 }, { "Linear", 1 }, { "Gamma 2.2", 2 }, { "Gamma 1.8", 3 } },
		&OptionsController::SetDecoSpace);
	AddHelp(71, 393, 280, Grey("- Colour space used by decoration tools"));

	auto *dataFolder = new ui::Button(ui::Point(8, 413), ui::Point(90, ROW_HEIGHT), "Open Data Folder", "");
	dataFolder->SetActionCallback({ [this] { OpenDataFolder(); }, {}, {} });
	scrollPanel->AddChild(dataFolder);
	AddHelp(101, 413, 207, Grey("- Open the data and preferences folder"));

	// Added to the window rather than the panel, so it stays in place while the rows scroll. It
	// fills the bottom: 324 + 16 = 340.
	auto *okay = new ui::Button(ui::Point(0, 324), ui::Point(WINDOW_WIDTH, ROW_HEIGHT), "OK", "");
	okay->SetActionCallback({ [this] { controller->Exit(); }, {}, {} });
	AddComponent(okay);
	// The same button serves as both return and escape button. There is nothing to cancel, since
	// each change is applied as soon as it is made.
	returnButton = okay;
	escapeButton = okay;
}

// Adds a box and its help text, and binds the box to one controller method given as a member
// pointer. A null version leaves the note out; help must be a real string in either placement.
ui::Checkbox *OptionsView::AddCheckbox(int x, int y, const char *text, const char *version, const char *help,
	bool helpBelow, void (OptionsController::*setter)(bool))
{
	String boxText = Widen(text);
	if (version)
	{
		boxText += Grey(version);
	}
	// The box takes the rest of the row: at x = 8 it is 320 - 8 - 12 = 300 wide, at x = 23 it is
	// 285.
	auto *box = new ui::Checkbox(ui::Point(x, y), ui::Point(WINDOW_WIDTH - x - RIGHT_ROOM, ROW_HEIGHT), boxText, "");
	// The controller and the tick are read when the callback runs, so binding works although no
	// controller is attached yet.
	box->SetActionCallback([this, box, setter] { std::invoke(setter, controller, box->ticked); });
	scrollPanel->AddChild(box);
	if (helpBelow)
	{
		// Only 14 pixels down, so the help tucks two pixels into the 16 pixel row of its box.
		AddHelp(24, y + 14, WINDOW_WIDTH - 24 - RIGHT_ROOM, Grey(help));
		return box;
	}
	// Measured from the actual text, so captions of different lengths keep the same gap. A 50
	// pixel caption at x = 8 puts the help at 78, with 320 - 78 - 12 = 230 pixels left for it.
	int helpX = x + Canvas::TextWidth(boxText) + BESIDE_GAP;
	AddHelp(helpX, y, WINDOW_WIDTH - helpX - RIGHT_ROOM, Grey(help));
	return box;
}

// Takes the entries by value, so the loop can move the labels out of its own copy. An empty list
// is allowed, and the returned pointer lets the caller add options later.
ui::DropDown *OptionsView::AddDropDown(int x, int y, int width, std::vector<std::pair<String, int>> entries,
	void (OptionsController::*setter)(int))
{
	auto *dropDown = new ui::DropDown(ui::Point(x, y), ui::Point(width, ROW_HEIGHT));
	for (auto &entry : entries)
	{
		dropDown->AddOption(std::move(entry));
	}
	dropDown->SetActionCallback(
		[this, dropDown, setter] { std::invoke(setter, controller, dropDown->GetOption().second); });
	scrollPanel->AddChild(dropDown);
	return dropDown;
}

void OptionsView::AddHelp(int x, int y, int width, const String &text)
{
	scrollPanel->AddChild(LeftLabel(ui::Point(x, y), ui::Point(width, ROW_HEIGHT), text));
}

// Scale 1 always; each further one only while its window fits the desktop. A current scale that none of them
// is stays choosable as "current".
void OptionsView::AddScaleEntries()
{
	ui::Engine &engine = ui::Engine::Instance();
	int current = engine.scale;
	bool currentListed = false;
	// A 600 × 400 screen on a 1920 × 1080 desktop lists 1 and 2, as 3 × 400 = 1200 is too high.
	// The test for factor 1 keeps the list from being empty on a small desktop. The loop ends
	// because the products grow, which needs a positive screen size.
	for (int factor = 1; factor == 1 || (factor * engine.screenWidth <= engine.maxScreenWidth &&
											factor * engine.screenHeight <= engine.maxScreenHeight);
		 factor++)
	{
		scale->AddOption({ String::Build(factor), factor });
		currentListed = currentListed || factor == current;
	}
	if (!currentListed)
	{
		// With 1 and 2 listed and a scale of 5 in use, this entry carries the 5, so
		// NotifySettingsChanged has an option to select and the scale is not lost.
		scale->AddOption({ "current", current });
	}
}

void OptionsView::AttachController(OptionsController *newController)
{
	// Stored without taking ownership: the controller owns this window and deletes it.
	controller = newController;
}

// Re-reads the whole set on each change instead of being told which one changed. A new control
// needs its line here, or it would not follow the model.
void OptionsView::NotifySettingsChanged(OptionsModel *model)
{
	// Writing the field directly runs no action callback, so refreshing a box does not call its
	// setter again.
	heatSimulation->ticked = model->GetHeatSimulation();
	ambientHeatSimulation->ticked = model->GetAmbientHeatSimulation();
	newtonianGravity->ticked = model->GetNewtonianGravity();
	waterEqualisation->ticked = model->GetWaterEqualisation();
	airMode->SetOption(model->GetAirMode());
	gravityMode->SetOption(model->GetGravityMode());
	decoSpace->SetOption(model->GetDecoSpace());
	edgeMode->SetOption(model->GetEdgeMode());
	scale->SetOption(model->GetScale());
	resizable->ticked = model->GetResizable();
	fullscreen->ticked = model->GetFullscreen();
	altFullscreen->ticked = model->GetAltFullscreen();
	forceIntegerScaling->ticked = model->GetForceIntegerScaling();
	fastQuit->ticked = model->GetFastQuit();
	showAvatars->ticked = model->GetShowAvatars();
	mouseClickRequired->ticked = model->GetMouseClickRequired();
	includePressure->ticked = model->GetIncludePressure();
	perfectCircle->ticked = model->GetPerfectCircle();
}

void OptionsView::OnDraw()
{
	Canvas *canvas = GetCanvas();
	// Clears slightly beyond the frame before drawing it, which sets the window off from what lies
	// behind.
	canvas->ClearRect(position.X - 2, position.Y - 2, size.X + 3, size.Y + 3);
	canvas->DrawRect(position.X, position.Y, size.X, size.Y, 255, 255, 255, 255);
}

void OptionsView::OnTryExit(int)
{
	// Goes through the controller rather than closing the window directly, so that onDone runs on
	// this way out too.
	controller->Exit();
}

// The opener gets the folder as its one argument, without a shell; the frame waits for it.
void OptionsView::OpenDataFolder()
{
	char folder[PATH_MAX];
	// The working directory is taken as the data folder. getcwd returns null when the path does
	// not fit the buffer or the directory is gone, and then the button does nothing.
	if (!getcwd(folder, sizeof(folder)))
	{
		return;
	}
	Platform::OpenUri(folder);
}

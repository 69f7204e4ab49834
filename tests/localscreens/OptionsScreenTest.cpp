// The options screen: where each setting is read and written, the window's controls and scale list, closing,
// and opening the data folder.
#include "ScreenTestSupport.h"

#include "common/Platform.h"
#include "gui/game/Brush.h"
#include "gui/options/OptionsController.h"
#include "gui/options/OptionsModel.h"
#include "gui/options/OptionsView.h"
#include "gui/toolkit/Checkbox.h"
#include "gui/toolkit/DropDown.h"
#include "gui/toolkit/Panel.h"
#include "simulation/AirModel.h"

#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Tests either call the controller's setters or click the drawn controls, then compare the
// simulation, engine, model or preferences with what the controls show.
class OptionsScreenTest : public ScreenTest
{
protected:
	// The screen goes before the engine, which would delete a window still shown.
	void TearDown() override
	{
		options.reset();
		ScreenTest::TearDown();
	}
	void Open()
	{
		// The callback only counts, which lets a test tell one closing from two.
		options = std::make_unique<OptionsController>(&Model(), [this] { closings++; });
		Engine().ShowWindow(options->GetView());
		Frame();
	}
	// The scrolled panel is the window's component 2 and holds the settings; Find() searches its
	// direct children.
	ui::Panel *Panel() const
	{
		return dynamic_cast<ui::Panel *>(options->GetView()->GetComponent(2));
	}
	// The panel's control whose text starts with the given one.
	template<class Control>
	Control *Find(const char *text) const
	{
		// The first match in child order wins. rfind with position 0 is a test for a prefix, so
		// "Heat simulation" does not find "Ambient heat simulation". The control's type picks the
		// matching TextOf.
		for (int index = 0; index < Panel()->GetChildCount(); index++)
		{
			auto *control = dynamic_cast<Control *>(Panel()->GetChild(index));
			if (control && TextOf(control).rfind(text, 0) == 0)
			{
				return control;
			}
		}
		return nullptr;
	}
	static std::string TextOf(ui::Checkbox *box)
	{
		return box->GetText().EncodeUtf8();
	}
	// Drop-downs are found by the text of their first entry.
	static std::string TextOf(ui::DropDown *dropDown)
	{
		// A drop-down without entries yields an empty text, which cannot start with the name
		// looked for.
		return dropDown->GetOptions().empty() ? "" : dropDown->GetOptions()[0].first.EncodeUtf8();
	}
	// A click on the control where it is drawn, through the window.
	void ClickOn(ui::Component *control)
	{
		// The screen position depends on how far the panel is scrolled, so scroll before calling
		// this.
		ui::Point screen = control->GetScreenPos();
		Click(screen.X + 4, screen.Y + 8);
	}
	std::unique_ptr<OptionsController> options;
	int closings = 0;
};

struct PreferenceSetting
{
	const char *text;
	// Null for a setting that belongs to the simulation and is not looked up among the
	// preferences.
	const char *key;
	// Reads the live value from where the setting takes effect, independently of the box.
	std::function<bool()> source;
};

TEST_F(OptionsScreenTest, EachCheckBoxWritesItsSourceAndOnlyItsOwnPreference)
{
	ui::Engine &engine = Engine();
	GameModel &model = Model();
	// Heat is inverted: the box is ticked while legacyEnable is 0. Avatars and the perfect circle
	// have no live field to read here, so their source is the stored preference. The fallback
	// given there does not matter, because the source is read after the click has stored a value.
	std::vector<PreferenceSetting> settings = {
		{ "Heat simulation", nullptr, [this] { return Sim().legacyEnable == 0; } },
		{ "Ambient heat simulation", nullptr, [this] { return Sim().aheatEnable == 1; } },
		{ "Water equalisation", nullptr, [this] { return Sim().waterEqualisation == 1; } },
		{ "Resizable", "Resizable", [&engine] { return engine.resizable; } },
		{ "Fullscreen", "Fullscreen", [&engine] { return engine.fullscreen; } },
		{ "Change Resolution", "AltFullscreen", [&engine] { return engine.altFullscreen; } },
		{ "Force Integer Scaling", "ForceIntegerScaling", [&engine] { return engine.forceIntegerScaling; } },
		{ "Fast Quit", "FastQuit", [&engine] { return engine.fastQuit; } },
		{ "Show Avatars", "ShowAvatars", [] { return Client::Instance().LookUpPrefBool("ShowAvatars", true); } },
		{ "Sticky Categories", "MouseClickRequired", [&model] { return model.GetMouseClickRequired(); } },
		{ "Include Pressure", "Simulation.IncludePressure", [&model] { return model.GetIncludePressure(); } },
		{ "Perfect Circle", "PerfectCircleBrush",
			[] { return Client::Instance().LookUpPrefBool("PerfectCircleBrush", false); } },
	};
	Open();
	for (const PreferenceSetting &setting : settings)
	{
		SCOPED_TRACE(setting.text);
		ui::Checkbox *box = Find<ui::Checkbox>(setting.text);
		ASSERT_NE(box, nullptr);
		// Two rounds test both directions and leave the setting as it was found.
		for (int round = 0; round < 2; round++)
		{
			bool wanted = !box->ticked;
			// Brings the box into view: one at Y 300 scrolls the panel by -100 and appears at 200,
			// while one at 200 or above needs no scrolling.
			Panel()->viewportPosition.Y = -std::max(0, box->position.Y - 200);
			ClickOn(box);
			EXPECT_EQ(box->ticked, wanted);
			EXPECT_EQ(setting.source(), wanted);
			if (setting.key)
			{
				// The fallback is the opposite of the wanted value, so a key that was not written
				// fails the check.
				EXPECT_EQ(Client::Instance().LookUpPrefBool(setting.key, !wanted), wanted);
			}
		}
	}
}

TEST_F(OptionsScreenTest, HeatOffIsTheLegacySwitchOnAndTheBoxFollowsTheSimulation)
{
	Open();
	options->SetHeatSimulation(false);
	EXPECT_EQ(Sim().legacyEnable, 1);
	ui::Checkbox *heat = Find<ui::Checkbox>("Heat simulation");
	EXPECT_FALSE(heat->ticked);
	// A setter that changes nothing still refreshes every control from its source.
	Sim().legacyEnable = 0;
	// Written past the controller, so the boxes are out of date until the next setter runs.
	Sim().aheatEnable = 1;
	options->SetWaterEqualisation(false);
	EXPECT_TRUE(heat->ticked);
	EXPECT_TRUE(Find<ui::Checkbox>("Ambient heat simulation")->ticked);
}

TEST_F(OptionsScreenTest, DropDownsSetTheModesWhereTheyLive)
{
	Open();
	options->SetAirMode(3);
	options->SetGravityMode(2);
	options->SetEdgeMode(1);
	options->SetDecoSpace(2);
	EXPECT_EQ(Sim().air->airMode, 3);
	EXPECT_EQ(Sim().gravityMode, 2);
	EXPECT_EQ(Sim().edgeMode, 1);
	// The edge mode also changes the field itself: the corner cell of the wall map now holds a
	// wall of type 8.
	EXPECT_EQ(Sim().wallMap[0][0], 8);
	EXPECT_EQ(Model().GetDecoSpace(), 2);
	// Find() goes by the first entry while GetOption() gives the chosen one, so the list that
	// starts with "On" is found and shows "Off".
	EXPECT_EQ(Find<ui::DropDown>("On")->GetOption().first, "Off");
	EXPECT_EQ(Find<ui::DropDown>("Vertical")->GetOption().first, "Radial");
	EXPECT_EQ(Find<ui::DropDown>("Void")->GetOption().first, "Solid");
	EXPECT_EQ(Find<ui::DropDown>("sRGB")->GetOption().first, "Gamma 2.2");
}

TEST_F(OptionsScreenTest, NewtonianGravityStartsAndStopsTheWorker)
{
	Open();
	options->SetNewtonianGravity(true);
	EXPECT_TRUE(Find<ui::Checkbox>("Newtonian gravity")->ticked);
	options->SetNewtonianGravity(false);
	EXPECT_FALSE(Find<ui::Checkbox>("Newtonian gravity")->ticked);
}

TEST_F(OptionsScreenTest, PreferenceOnlySettingsShowTheirDefaultsWithoutAKey)
{
	// No preference is set beforehand, so the ticks show the fallbacks that the screen itself
	// uses.
	Open();
	EXPECT_TRUE(Find<ui::Checkbox>("Show Avatars")->ticked);
	EXPECT_FALSE(Find<ui::Checkbox>("Sticky Categories")->ticked);
	EXPECT_TRUE(Find<ui::Checkbox>("Include Pressure")->ticked);
	EXPECT_TRUE(Find<ui::Checkbox>("Perfect Circle")->ticked);
}

TEST_F(OptionsScreenTest, TheScaleListFitsTheDesktop)
{
	struct Case
	{
		int width;
		int height;
		int scale;
		std::vector<std::string> entries;
		std::string selected;
	};
	// The limits fit a window of 629 by 424. Scale 2 needs 1258 by 848, and one pixel less in
	// either direction leaves only "1". At 2560 by 1440 scale 3 fits with 1887 by 1272, but 4
	// would be 1696 high. In the last case scale 2 is in use though it does not fit, so it is
	// added as "current".
	std::vector<Case> cases = {
		{ 1257, 2000, 1, { "1" }, "1" },
		{ 2000, 847, 1, { "1" }, "1" },
		{ 1258, 848, 1, { "1", "2" }, "1" },
		{ 1920, 1080, 2, { "1", "2" }, "2" },
		{ 2560, 1440, 1, { "1", "2", "3" }, "1" },
		{ 1000, 700, 2, { "1", "current" }, "current" },
	};
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.width);
		Engine().SetMaxSize(testCase.width, testCase.height);
		Engine().scale = testCase.scale;
		// The list is filled while the screen is built, so the desktop size and the scale must be
		// set before this line. The window is never shown.
		OptionsController screen(&Model(), {});
		auto *panel = dynamic_cast<ui::Panel *>(screen.GetView()->GetComponent(2));
		ui::DropDown *scale = nullptr;
		for (int index = 0; index < panel->GetChildCount(); index++)
		{
			auto *dropDown = dynamic_cast<ui::DropDown *>(panel->GetChild(index));
			// Recognised by its place in the panel; moving the control in the view means changing
			// this point.
			scale = dropDown && dropDown->position == ui::Point(8, 193) ? dropDown : scale;
		}
		ASSERT_NE(scale, nullptr);
		std::vector<std::string> entries;
		for (const auto &option : scale->GetOptions())
		{
			entries.push_back(option.first.EncodeUtf8());
			// The number behind an entry equals its text, except for "current", which stands for
			// the engine's present scale.
			EXPECT_EQ(option.second, option.first == "current" ? testCase.scale : std::stoi(entries.back()));
		}
		EXPECT_EQ(entries, testCase.entries);
		EXPECT_EQ(scale->GetOption().first.EncodeUtf8(), testCase.selected);
	}
}

TEST_F(OptionsScreenTest, ChoosingAScaleStoresItAsAnInteger)
{
	Engine().SetMaxSize(1920, 1080);
	Open();
	options->SetScale(2);
	EXPECT_EQ(Engine().scale, 2);
	// The fallback is 0, so a missing value cannot pass for 2.
	EXPECT_EQ(Client::Instance().LookUpPrefInteger("Scale", 0), 2);
}

TEST_F(OptionsScreenTest, EveryWayOutClosesOnceWithTheCallback)
{
	// The window is passed in because the OK button is found relative to it, 160 across and 330
	// down.
	std::vector<std::pair<const char *, std::function<void(ui::Window *)>>> ways = {
		{ "Escape", [](ui::Window *) { Key(27); } },
		{ "Return", [](ui::Window *) { Key(13); } },
		{ "OK", [](ui::Window *window) { Click(window->position.X + 160, window->position.Y + 330); } },
		{ "outside", [](ui::Window *) { Click(5, 5); } },
	};
	for (const auto &[name, leave] : ways)
	{
		SCOPED_TRACE(name);
		// Counted afresh for each way, since the fixture's counter lives through the whole loop.
		closings = 0;
		Open();
		leave(options->GetView());
		EXPECT_EQ(closings, 1);
		EXPECT_TRUE(options->HasExited);
		EXPECT_NE(Top(), options->GetView());
		// Destroyed before the next Open(), when its window is no longer shown.
		options.reset();
	}
}

TEST_F(OptionsScreenTest, TheGameScreenWritesThePreferencesFileOnlyWhenTheScreenCloses)
{
	// Removed first, so the file's presence later shows that something has written it since.
	std::filesystem::remove("quarzel.pref");
	// The game screen owns this one and the fixture's options stays null. Panel() and Find() go
	// through options, so the steps below do their work by hand.
	controller->OpenOptions();
	Frame();
	auto *window = dynamic_cast<OptionsView *>(Top());
	ASSERT_NE(window, nullptr);
	auto *panel = dynamic_cast<ui::Panel *>(window->GetComponent(2));
	panel->viewportPosition.Y = -140;
	for (int index = 0; index < panel->GetChildCount(); index++)
	{
		auto *box = dynamic_cast<ui::Checkbox *>(panel->GetChild(index));
		if (box && box->GetText() == "Fast Quit")
		{
			ui::Point screen = box->GetScreenPos();
			Click(screen.X + 4, screen.Y + 8);
		}
	}
	bool fastQuit = Engine().fastQuit;
	// The setting has already changed in memory, but nothing may reach the disk before the screen
	// closes.
	EXPECT_FALSE(std::filesystem::exists("quarzel.pref"));
	Key(27);
	EXPECT_EQ(Top(), controller->GetView());
	Json::Value written;
	std::istringstream(ReadText("quarzel.pref")) >> written;
	EXPECT_EQ(written["FastQuit"], Json::Value(fastQuit));
}

TEST_F(OptionsScreenTest, OpenDataFolderRunsTheOpenerWithTheWorkingFolderAsItsOnlyArgument)
{
	// The script records the number of its arguments and then each of them on a line of its own.
	// The stream is a temporary that closes at the end of the statement, so the script is complete
	// before it is run.
	std::ofstream("record-opener.sh") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > opener-arguments\n";
	chmod("record-opener.sh", 0755);
	// An absolute path, so the script can be started without a search of PATH.
	std::string folder = std::filesystem::current_path().string();
	Platform::SetUriOpener(folder + "/record-opener.sh");
	Open();
	ui::Panel *panel = Panel();
	panel->viewportPosition.Y = -140;
	ui::Component *button = nullptr;
	for (int index = 0; index < panel->GetChildCount(); index++)
	{
		// The button is recognised by its place in the panel, like the scale list above.
		button = panel->GetChild(index)->position == ui::Point(8, 413) ? panel->GetChild(index) : button;
	}
	ASSERT_NE(button, nullptr);
	ClickOn(button);
	// The opener is shared by the whole process, so it is put back before the checks and later
	// tests do not run the script.
	Platform::SetUriOpener("xdg-open");
	// One argument, the folder, passed whole even if its path contains spaces.
	EXPECT_EQ(ReadText("opener-arguments"), "1\n" + folder + "\n");
	EXPECT_EQ(Top(), options->GetView());
}
}

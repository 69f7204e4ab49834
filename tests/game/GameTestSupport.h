// Every game-screen test runs in a fresh temporary folder of its own process (the client keeps its files in
// the working directory) with a fresh engine, a canvas and the headless front end.
#pragma once

#include "client/Client.h"
#include "graphics/Canvas.h"
#include "graphics/WindowSize.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "gui/game/GameView.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/HeadlessFrontEnd.h"
#include "simulation/Simulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The preferences that the game model reads or writes, by their first part. Each test starts with an empty
// object in each: nested keys are then missing, and a plain key holds no value of its kind.
inline const std::vector<const char *> MODEL_PREFERENCE_GROUPS = {
	"Renderer", "Simulation", "Decoration", "PerfectCircleBrush", "MouseClickRequired", "Favorites",
};

class GameTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Writes a file below the working folder, making its folder first.
	static void WriteFile(const std::string &path, const std::vector<unsigned char> &bytes);
	// The texts of the labels of the engine's top window, joined by new lines; empty when the game view is on top.
	static std::string TopWindowText();
	// Closes and deletes the dialog on top, as its own buttons would.
	static void DismissTopWindow();

	std::unique_ptr<Canvas> canvas = std::make_unique<Canvas>();
	ui::HeadlessFrontEnd frontEnd;
};

// A controller whose view is shown as the engine's first window, as the program does.
class ControllerTest : public GameTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	GameModel &Model()
	{
		return *controller->GetModel();
	}
	Simulation &Sim()
	{
		return *controller->GetModel()->GetSimulation();
	}
	int CountParticles(int type) const;

	std::unique_ptr<GameController> controller;
};

// Measuring guides for a line being drawn: lines across the field through both ends, their coordinates and lengths.
#pragma once

#include "debug/DebugInfo.h"

class GameController;
class GameView;

class DebugLines : public DebugInfo
{
public:
	DebugLines(int id, GameView *view, GameController *controller);
	void Draw() override;

private:
	GameView *view;
	GameController *controller;
};

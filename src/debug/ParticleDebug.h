// The particle stepper: advances a paused simulation particle by particle, on F with Alt, Shift or alone.
#pragma once

#include "debug/DebugInfo.h"

class GameModel;
class Simulation;

class ParticleDebug : public DebugInfo
{
public:
	ParticleDebug(int id, Simulation *sim, GameModel *model);
	void Draw() override;
	bool KeyPress(int key, int scan, bool shift, bool ctrl, bool alt, ui::Point mouse) override;
	bool TakesKeys() const override
	{
		return true;
	}

	// Mode 0 runs until an update changes the particle list; mode 1 runs up to the particle at (x, y), a field point.
	void Debug(int mode, int x, int y);

private:
	// Pass after pass from start until one changes the particle list or the list ends.
	void StepUntilChange(int start);
	void StepToPoint(int start, int x, int y);
	void FinishFrameAfter(int end);

	Simulation *sim;
	GameModel *model;
};

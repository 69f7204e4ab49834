// A debug overlay: drawn over the finished game frame and offered key presses while its flag bit is set.
#pragma once

#include "common/Point.h"

class DebugInfo
{
public:
	explicit DebugInfo(int id) :
		ID(id)
	{
	}
	virtual ~DebugInfo() = default;

	virtual void Draw() = 0;
	// True lets the key go on to the game, false consumes it.
	virtual bool KeyPress(int key, int scan, bool shift, bool ctrl, bool alt, ui::Point mouse);
	// Overlays that leave KeyPress as it is are not offered keys.
	virtual bool TakesKeys() const
	{
		return false;
	}

	// The overlay's bit in the controller's debug flags.
	const int ID;
};

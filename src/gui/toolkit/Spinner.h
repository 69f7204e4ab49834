// ui::Spinner, the busy indicator: 24 spokes on a circle, fading from black to light grey, turning slowly.
#pragma once

#include "gui/toolkit/Component.h"

namespace ui
{
class Spinner : public Component
{
public:
	Spinner(Point position, Point size);
	~Spinner() override;

	// A quarter radian every fourth tick.
	void Tick(float timeStep) override;
	void Draw(const Point &screenPosition) override;

	float GetAngle() const
	{
		return angle;
	}

private:
	// Radians.
	float angle = 0;
	int tickCount = 0;
};
}

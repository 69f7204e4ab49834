// ui::ProgressBar, a framed bar filled to a percentage with a status text over it; progress −1 sweeps a block
// from left to right instead.
#pragma once

#include "gui/toolkit/Component.h"

namespace ui
{
class ProgressBar : public Component
{
public:
	// A progress above 100 is stored as 100.
	ProgressBar(Point position, Point size, int progress, String status);
	~ProgressBar() override;

	// Moves the sweep by the time step, whatever the progress.
	void Tick(float timeStep) override;
	void Draw(const Point &screenPosition) override;

	// Values above 100 become 100; others, −1 and below 0 included, are kept.
	void SetProgress(int newProgress);
	int GetProgress() const
	{
		return progress;
	}
	void SetStatus(String newStatus)
	{
		status = std::move(newStatus);
	}
	const String &GetStatus() const
	{
		return status;
	}

private:
	int progress;
	// 0 to 100.
	float sweepPosition = 0;
	String status;
};
}

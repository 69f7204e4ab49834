// EllipseBrush: the filled ellipse, plain or with the rounder "perfect circle" rim.
#pragma once

#include "gui/game/Brush.h"

class EllipseBrush : public Brush
{
public:
	EllipseBrush(ui::Point radius, bool perfectCircle);

protected:
	void GenerateBitmap() override;

private:
	bool perfectCircle;
};

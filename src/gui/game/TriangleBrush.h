// TriangleBrush: an isosceles triangle with its apex at the top centre and its base on the bottom row.
#pragma once

#include "gui/game/Brush.h"

class TriangleBrush : public Brush
{
public:
	explicit TriangleBrush(ui::Point radius);

protected:
	void GenerateBitmap() override;
};

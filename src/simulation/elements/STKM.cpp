// STKM: the first player's stick figure; here the leg reset shared by every figure kind.
#include "simulation/elements/STKM.h"

#include <algorithm>

#include "simulation/Simulation.h"
#include "simulation/elements/StickFigure.h"

namespace
{
// Joint offsets from the figure's pixel: first knee, first foot, second knee, second foot.
constexpr int LEG_OFFSETS[4][2] = {{-1, 6}, {-3, 12}, {1, 6}, {3, 12}};
}

void Element_STKM::initLegs(Simulation& sim, StickFigure& figure, int i)
{
	int px = PixelOf(sim.parts[i].x);
	int py = PixelOf(sim.parts[i].y);
	for (int joint = 0; joint < 4; joint++)
	{
		float jointX = float(px + LEG_OFFSETS[joint][0]);
		float jointY = float(py + LEG_OFFSETS[joint][1]);
		float* point = &figure.joints[joint * 4];
		point[0] = jointX;
		point[1] = jointY;
		point[2] = jointX;
		point[3] = jointY;
	}
	std::fill(std::begin(figure.jointAccel), std::end(figure.jointAccel), 0.0f);
	figure.framesSinceEmit = 0;
	figure.present = 0;
	figure.controls = 0;
	figure.lastControls = 0;
	figure.fan = 0;
	figure.rocketBoots = 0;
}

// The fire planes: the kernel that spreads each cell over 12 × 12 pixels, and the spreading and cooling pass.
#include "graphics/Renderer.h"

#include "graphics/Pixel.h"
#include "graphics/WindowSize.h"

#include <algorithm>
#include <cmath>

namespace
{
// 255 / 16: the kernel sums the bumps of a cell's 16 pixels.
constexpr float KERNEL_SCALE = 15.9375f;
constexpr float KERNEL_FALLOFF = -0.1f;
// The kernel's top-left pixel lies this far above and left of its cell's top-left pixel.
constexpr int KERNEL_REACH = 4;
constexpr int COOLING_LOSS = 4;
constexpr int COOLING_CENTRE_WEIGHT = 8;
// Scripts choose the intensity freely. At this weight (halved too, under a highlighted element) any colour of 1
// or more already adds up to full, so saturating there changes no pixel and keeps the blend's products, up to
// 255 times it, inside an int.
constexpr float MAX_KERNEL_WEIGHT = 4194304.0f;

int SaturatedWeight(float weight)
{
	if (std::isnan(weight))
	{
		return 0;
	}
	return int(std::clamp(weight, -MAX_KERNEL_WEIGHT, MAX_KERNEL_WEIGHT));
}

// One plane's cell after cooling: its own old value weighted 8 and its neighbours 1 each, over 16, less 4.
// Neighbours above and to the left have been cooled already in this pass; the caller passes them so.
void CoolCell(uint8_t (*plane)[XCELLS], int cx, int cy, int old)
{
	int sum = COOLING_CENTRE_WEIGHT * old;
	for (int dy = -1; dy <= 1; ++dy)
	{
		int y = cy + dy;
		if (y < 0 || y >= YCELLS)
		{
			continue;
		}
		for (int dx = -1; dx <= 1; ++dx)
		{
			int x = cx + dx;
			if ((dx == 0 && dy == 0) || x < 0 || x >= XCELLS)
			{
				continue;
			}
			sum += plane[y][x];
		}
	}
	plane[cy][cx] = uint8_t(std::max((sum >> 4) - COOLING_LOSS, 0));
}
}

void Renderer::PrepareAlpha(int, float intensity)
{
	float bumps[FIRE_KERNEL_SIZE][FIRE_KERNEL_SIZE] = {};
	for (int cx = 4; cx < 8; ++cx)
	{
		for (int cy = 4; cy < 8; ++cy)
		{
			for (int dx = -4; dx < 4; ++dx)
			{
				for (int dy = -4; dy < 4; ++dy)
				{
					bumps[cy + dy][cx + dx] += std::exp(KERNEL_FALLOFF * float(dx * dx + dy * dy));
				}
			}
		}
	}
	float scale = KERNEL_SCALE * intensity;
	for (int row = 0; row < FIRE_KERNEL_SIZE; ++row)
	{
		for (int column = 0; column < FIRE_KERNEL_SIZE; ++column)
		{
			fireKernel[row][column] = SaturatedWeight(bumps[row][column] * scale);
		}
	}
}

void Renderer::RenderFire()
{
	if (!(renderFlags & uint32_t(FIREMODE)))
	{
		return;
	}
	uint32_t *pixels = TargetPixels();
	for (int cy = 0; cy < YCELLS; ++cy)
	{
		for (int cx = 0; cx < XCELLS; ++cx)
		{
			int red = fireRed[cy][cx], green = fireGreen[cy][cx], blue = fireBlue[cy][cx];
			if (red || green || blue)
			{
				int top = cy * CELL - KERNEL_REACH, left = cx * CELL - KERNEL_REACH;
				for (int row = std::max(0, -top); row < FIRE_KERNEL_SIZE; ++row)
				{
					uint32_t *line = pixels + (top + row) * WINDOWW;
					for (int column = std::max(0, -left); column < FIRE_KERNEL_SIZE; ++column)
					{
						int alpha = fireKernel[row][column];
						if (highlightElement)
						{
							alpha /= 2;
						}
						uint32_t &pixel = line[left + column];
						pixel = AddedPixel(pixel, red, green, blue, alpha);
					}
				}
			}
			CoolCell(fireRed, cx, cy, red);
			CoolCell(fireGreen, cx, cy, green);
			CoolCell(fireBlue, cx, cy, blue);
		}
	}
}

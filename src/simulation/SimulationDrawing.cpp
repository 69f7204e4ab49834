// Drawing particles: one pixel under the replace-mode rules, brushes, lines, boxes and rectangles, and the
// lightning and Tesla-coil sizes that the brush gives those two elements.
#include <algorithm>
#include <vector>

#include "common/RandomGenerator.h"
#include "simulation/DrawingGeometry.h"
#include "simulation/DrawingModes.h"
#include "simulation/Simulation.h"

namespace
{
// A lightning bolt's extra value is its brush size, capped; each size step of 4 holds back the next bolt
// by a frame.
constexpr int LIGHTNING_SIZE_LIMIT = 55;
constexpr int LIGHTNING_SIZE_PER_FRAME = 4;
// A Tesla coil's extra value grows with the brush: 7 + 4 per radius step, capped.
constexpr int TESLA_BASE_SIZE = 7;
constexpr int TESLA_SIZE_PER_RADIUS = 4;
constexpr int TESLA_SIZE_LIMIT = 300;
// The extra value of a Tesla coil drawn by a box, whatever its size.
constexpr int TESLA_BOX_SIZE = TESLA_BASE_SIZE;

int ToolValue(int t, int v)
{
	return (v << PMAPBITS) | t;
}

// The radii are summed in 64 bits so that a script's huge rectangle cannot overflow.
int LightningSize(int rx, int ry)
{
	return int(std::min<int64_t>(int64_t(rx) + ry, LIGHTNING_SIZE_LIMIT));
}

int TeslaSize(int rx, int ry)
{
	return int(std::min<int64_t>(TESLA_SIZE_PER_RADIUS * (int64_t(rx) + ry) + TESLA_BASE_SIZE, TESLA_SIZE_LIMIT));
}
}

int Simulation::ReplaceTarget(int x, int y) const
{
	uint32_t photon = photons[y][x];
	uint32_t particle = pmap[y][x];
	if (replaceModeElement == 0)
	{
		if (photon)
		{
			return PmapIndex(photon);
		}
		return particle ? PmapIndex(particle) : -1;
	}
	// A photon of another element hides whatever lies beneath it.
	if (photon)
	{
		return PmapType(photon) == replaceModeElement ? PmapIndex(photon) : -1;
	}
	return particle && PmapType(particle) == replaceModeElement ? PmapIndex(particle) : -1;
}

int Simulation::CreatePartFlags(int x, int y, int c, int flags)
{
	if (flags == -1)
	{
		flags = replaceModeFlags;
	}
	int t = c & PMAPMASK;
	int v = c >> PMAPBITS;
	if (t != PT_SPRK)
	{
		particleOrderDirty = 1;
	}
	if (flags & REPLACE_MODE)
	{
		int target = ReplaceTarget(x, y);
		if (target < 0)
		{
			return 0;
		}
		if (c == 0)
		{
			DeletePartAt(x, y);
		}
		else
		{
			CreatePart(target, x, y, t, -1);
		}
		return 0;
	}
	if (c == 0)
	{
		DeletePartAt(x, y);
		return 0;
	}
	if (flags & SPECIFIC_DELETE)
	{
		if (ReplaceTarget(x, y) >= 0)
		{
			DeletePartAt(x, y);
		}
		return 0;
	}
	int mode = (flags & DRAW_WITHOUT_CHECKS) ? -3 : -2;
	return CreatePart(mode, x, y, t, v) == -1 ? 1 : 0;
}

int Simulation::CreatePartFlagsChecked(int x, int y, int c, int flags)
{
	return InBounds(x, y) ? CreatePartFlags(x, y, c, flags) : 0;
}

// Lightning ignores the brush shape: one bolt at the centre, sized by the brush.
int Simulation::CreateParts(int x, int y, int c, Brush* brush, int flags)
{
	if (flags == -1)
	{
		flags = replaceModeFlags;
	}
	if (!brush)
	{
		return 0;
	}
	ui::Point radius = brush->GetRadius();
	if (c == PT_LIGH)
	{
		if (frameCount < nextLightningFrame)
		{
			return 1;
		}
		int size = LightningSize(radius.X, radius.Y);
		nextLightningFrame = frameCount + size / LIGHTNING_SIZE_PER_FRAME;
		return InBounds(x, y) ? CreatePartFlags(x, y, ToolValue(PT_LIGH, size), flags) : 0;
	}
	if (c == PT_TESC)
	{
		c = ToolValue(PT_TESC, TeslaSize(radius.X, radius.Y));
	}
	drawing::ForEachBrushPixel(*brush, x, y, drawing::RowOrder::BottomFirst,
		[&](int px, int py) { CreatePartFlags(px, py, c, flags); });
	return 0;
}

void Simulation::CreateLine(int x1, int y1, int x2, int y2, int c, Brush* brush, int flags)
{
	if (!brush)
	{
		return;
	}
	drawing::WalkLine(x1, y1, x2, y2, drawing::ThinLineRule(*brush, drawing::LineExtraPoints::UpToEnd),
		[&](int x, int y) { CreateParts(x, y, c, brush, flags); });
}

// Lightning in a box is gated per pixel, but the first pixel that passes opens the gate for the rest.
void Simulation::CreateBox(int x1, int y1, int x2, int y2, int c, int flags)
{
	if (flags == -1)
	{
		flags = replaceModeFlags;
	}
	if (c == PT_TESC)
	{
		c = ToolValue(PT_TESC, TESLA_BOX_SIZE);
	}
	drawing::ForEachBoxPixel(x1, y1, x2, y2, drawing::RowOrder::BottomFirst, [&](int x, int y) {
		if (c == PT_LIGH)
		{
			if (frameCount < nextLightningFrame)
			{
				return;
			}
			nextLightningFrame = frameCount;
		}
		CreatePartFlags(x, y, c, flags);
	});
}

int Simulation::CreatePartsRect(int x, int y, int rx, int ry, int c, int flags)
{
	if (flags == -1)
	{
		flags = replaceModeFlags;
	}
	if (c == PT_LIGH)
	{
		if (frameCount < nextLightningFrame)
		{
			return 1;
		}
		int size = LightningSize(rx, ry);
		nextLightningFrame = frameCount + size / LIGHTNING_SIZE_PER_FRAME;
		c = ToolValue(PT_LIGH, size);
		rx = 0;
		ry = 0;
	}
	else if (c == PT_TESC)
	{
		c = ToolValue(PT_TESC, TeslaSize(rx, ry));
	}
	bool failed = false;
	drawing::ForEachFieldPixel(int64_t(x) - rx, int64_t(y) - ry, int64_t(x) + rx, int64_t(y) + ry,
		drawing::RowOrder::TopFirst, [&](int px, int py) {
			if (CreatePartFlags(px, py, c, flags))
			{
				failed = true;
			}
		});
	return failed ? 0 : 1;
}

void Simulation::CreatePartsAlongLine(int x1, int y1, int x2, int y2, int c)
{
	int t = c & PMAPMASK;
	int v = c >> PMAPBITS;
	drawing::WalkLine(x1, y1, x2, y2, drawing::LineExtraPoints::UpToEnd,
		[&](int x, int y) { CreatePartSimple(x, y, t, v); });
}

// The n inner points divide the line evenly, each truncated from its predecessor; every inner point is
// jittered just before the segment that ends at it is drawn.
void Simulation::CreateJaggedLine(int x1, int y1, int x2, int y2, int n, int jitter, int c)
{
	if (n < 0)
	{
		return;
	}
	std::vector<int> pointX(size_t(n) + 2);
	std::vector<int> pointY(size_t(n) + 2);
	pointX[0] = x1;
	pointY[0] = y1;
	pointX[n + 1] = x2;
	pointY[n + 1] = y2;
	float stepX = float((double(x2) - x1) / (n + 1.0));
	float stepY = float((double(y2) - y1) / (n + 1.0));
	for (int k = 1; k <= n; k++)
	{
		pointX[k] = int(float(pointX[k - 1]) + stepX);
		pointY[k] = int(float(pointY[k - 1]) + stepY);
	}
	RandomGenerator& random = RandomGenerator::Instance();
	for (int k = 0; k <= n; k++)
	{
		if (k != n)
		{
			pointX[k + 1] += random.Between(0, jitter - 1) - jitter / 2;
			pointY[k + 1] += random.Between(0, jitter - 1) - jitter / 2;
		}
		CreatePartsAlongLine(pointX[k], pointY[k], pointX[k + 1], pointY[k + 1], c);
	}
}

#include "gui/game/LineWalk.h"

#include <cstdlib>
#include <utility>

// The other coordinate steps when the error, grown by |other difference| / walked length each step, reaches a
// half; the error then drops by one.
std::vector<ui::Point> LineWalk(ui::Point position1, ui::Point position2, bool singlePixel)
{
	int x1 = position1.X, y1 = position1.Y, x2 = position2.X, y2 = position2.Y;
	bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
	if (steep)
	{
		std::swap(x1, y1);
		std::swap(x2, y2);
	}
	if (x1 > x2)
	{
		std::swap(x1, x2);
		std::swap(y1, y2);
	}
	int length = x2 - x1;
	float errorStep = length ? std::abs(y2 - y1) / float(length) : 0.0f;
	int other = y1;
	int direction = y1 < y2 ? 1 : -1;
	float error = 0.0f;
	std::vector<ui::Point> points;
	auto add = [&](int along, int across) {
		points.push_back(steep ? ui::Point(across, along) : ui::Point(along, across));
	};
	for (int along = x1; along <= x2; along++)
	{
		add(along, other);
		error += errorStep;
		if (error < 0.5f)
		{
			continue;
		}
		other += direction;
		bool passedEnd = direction > 0 ? other > y2 : other < y2;
		if (singlePixel && !passedEnd)
		{
			add(along, other);
		}
		error -= 1.0f;
	}
	return points;
}

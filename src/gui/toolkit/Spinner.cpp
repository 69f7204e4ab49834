// The spinner's turning and its spokes.
#include "gui/toolkit/Spinner.h"

#include "common/Truncation.h"
#include "graphics/Canvas.h"

#include <cmath>

namespace ui
{
namespace
{
constexpr int SPOKES = 24;
// 24 spokes span 5.75 radians from first to last, so a gap of about 0.53 closes the circle.
constexpr float SPOKE_STEP = 0.25f;
constexpr int TICKS_PER_TURN_STEP = 4;
// The last spoke has t = 5.75, which gives a grey of 244; a steeper factor could leave the 0 to
// 255 range.
constexpr float GREY_PER_RADIAN = 42.5f;
constexpr int SPOKE_LENGTH = 3;
}

Spinner::Spinner(Point position, Point size) : Component(position, size)
{
}

Spinner::~Spinner() = default;

void Spinner::Tick(float)
{
	if (++tickCount == TICKS_PER_TURN_STEP)
	{
		tickCount = 0;
		// One turn step equals the spacing of the spokes, so each spoke but the last moves to
		// where its neighbour was.
		angle += SPOKE_STEP;
	}
}

void Spinner::Draw(const Point &screenPosition)
{
	Component::Draw(screenPosition);
	Canvas *canvas = GetCanvas();
	float centreX = float(screenPosition.X + size.X / 2);
	float centreY = float(screenPosition.Y + size.Y / 2);
	float inner = float(size.X / 2);
	float outer = float(size.X / 2 + SPOKE_LENGTH);
	for (int i = 0; i < SPOKES; ++i)
	{
		float t = SPOKE_STEP * float(i);
		float theta = t + angle;
		float sine = std::sin(theta);
		float cosine = std::cos(theta);
		// The shade follows t and not theta, so it travels round with its spoke.
		int grey = TruncateToInt(GREY_PER_RADIAN * t);
		canvas->DrawLine(TruncateToInt(centreX + inner * sine), TruncateToInt(centreY + inner * cosine),
			TruncateToInt(centreX + outer * sine), TruncateToInt(centreY + outer * cosine), grey, grey, grey, 255);
	}
}
}

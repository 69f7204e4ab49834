// The slider: the value under the mouse, and the track, gradient and handle.
#include "gui/toolkit/Slider.h"

#include "common/Truncation.h"
#include "graphics/Canvas.h"

#include <algorithm>

namespace ui
{
namespace
{
// The track's ends lie this far in from the slider's sides.
constexpr int TRACK_START = 3;
// Presses from size.X − 2 rightwards pick the last step straight away.
constexpr int TRACK_END_MARGIN = 2;
}

Slider::Slider(Point position, Point size, int steps) : Component(position, size), steps(steps)
{
}

Slider::~Slider() = default;

void Slider::SetValue(int newValue)
{
	// The constructor stores its count unchecked, and std::clamp needs an upper bound no lower
	// than the lower one, hence the inner max.
	value = std::clamp(newValue, 0, std::max(steps, 0));
}

void Slider::SetSteps(int newSteps)
{
	steps = std::max(newSteps, 0);
	value = std::min(value, steps);
}

// With a track of no width the value is 0 below its end and steps from it.
int Slider::ValueAt(int x) const
{
	int width = size.X;
	int clamped = std::max(x, TRACK_START);
	// Past the track the fraction below would exceed 1 and the result would exceed steps, so this
	// region is answered first.
	if (clamped >= width - TRACK_END_MARGIN)
	{
		return steps;
	}
	int track = width - 2 * TRACK_START;
	if (track <= 0)
	{
		return 0;
	}
	// With a width of 106 the track is 100 pixels, so x = 53 and 10 steps give 50 / 100 × 10 = 5.
	float fraction = float(clamped - TRACK_START) / float(track);
	return TruncateToInt(float(steps) * fraction);
}

void Slider::Follow(int x)
{
	int newValue = ValueAt(x);
	// Dragging within the columns of one step stays silent. The new value is stored first, so the
	// callback reads it through GetValue.
	if (newValue != value)
	{
		value = newValue;
		if (actionCallback)
		{
			actionCallback();
		}
	}
}

void Slider::OnMouseClick(int x, int, int)
{
	mouseDown = true;
	Follow(x);
}

void Slider::OnMouseMoved(int x, int, int, int)
{
	if (mouseDown)
	{
		Follow(x);
	}
}

void Slider::OnMouseUp(int, int, int)
{
	mouseDown = false;
}

void Slider::SetColour(Colour start, Colour end)
{
	gradientStart = start;
	gradientEnd = end;
	// Draw reads entries 0 to size.X − 11, which fit as long as the width stays the one used here.
	int entries = size.X - 7;
	if (entries <= 0)
	{
		gradient.reset();
		return;
	}
	uint32_t colours[] = { uint32_t(start.Red) << 16 | uint32_t(start.Green) << 8 | start.Blue,
		uint32_t(end.Red) << 16 | uint32_t(end.Green) << 8 | end.Blue };
	float positions[] = { 0, 1 };
	gradient.reset(Canvas::GenerateGradient(colours, positions, 2, entries));
}

void Slider::Draw(const Point &screenPosition)
{
	Component::Draw(screenPosition);
	Canvas *canvas = GetCanvas();
	int x = screenPosition.X;
	int y = screenPosition.Y;
	int w = size.X;
	int h = size.Y;
	if (gradient && h > 10 && w > 10)
	{
		const unsigned char *table = gradient.get();
		for (int i = 3; i < h - 7; ++i)
		{
			for (int j = 3; j < w - 7; ++j)
			{
				const unsigned char *entry = table + 3 * (j - 3);
				canvas->BlendPixel(x + j + 2, y + i + 2, entry[0], entry[1], entry[2], 255);
			}
		}
	}
	canvas->DrawRect(x + 3, y + 3, w - 6, h - 6, 255, 255, 255, 255);
	int handle = TRACK_START;
	// Without steps the division below would be by zero, so the handle rests at the start.
	if (steps > 0)
	{
		// The inverse of ValueAt: width 106, 10 steps and value 5 give 3 + 50 = 53, and the
		// 4-pixel handle is centred there.
		handle += TruncateToInt(float(w - 6) / float(steps) * float(value));
	}
	canvas->FillRect(x + handle - 2, y + 1, 4, h - 2, 20, 20, 20, 255);
	canvas->DrawRect(x + handle - 2, y + 1, 4, h - 2, 200, 200, 200, 255);
}
}

// ui::Slider, a horizontal track with a handle that picks an integer from 0 to a number of steps by clicking and
// dragging, over an optional colour gradient.
#pragma once

#include "gui/toolkit/Component.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace ui
{
class Slider : public Component
{
public:
	Slider(Point position, Point size, int steps);
	~Slider() override;

	void Draw(const Point &screenPosition) override;
	// Only while a press lasts, also outside the slider.
	void OnMouseMoved(int x, int y, int dx, int dy) override;
	void OnMouseUp(int x, int y, int button) override;
	void OnMouseClick(int x, int y, int button) override;

	int GetValue() const
	{
		return value;
	}
	// Clamped to 0 … steps; runs no callback.
	void SetValue(int newValue);
	int GetSteps() const
	{
		return steps;
	}
	// A negative count becomes 0; a value above the new count is lowered to it.
	void SetSteps(int newSteps);
	// Rebuilds the track's gradient, one entry per pixel column.
	void SetColour(Colour start, Colour end);
	// Runs whenever the user changes the value.
	void SetActionCallback(std::function<void()> callback)
	{
		actionCallback = std::move(callback);
	}

private:
	struct FreeTable
	{
		void operator()(unsigned char *table) const
		{
			std::free(table);
		}
	};

	int steps;
	int value = 0;
	bool mouseDown = false;
	// Red, green and blue per entry; null for none.
	std::unique_ptr<unsigned char, FreeTable> gradient;
	std::function<void()> actionCallback;
	Colour gradientStart = Colour(0, 0, 0, 0);
	Colour gradientEnd = Colour(0, 0, 0, 0);

	int ValueAt(int x) const;
	void Follow(int x);
};
}

// ui::ScrollPanel, a panel that scrolls its content vertically: the wheel with inertia, a thin scroll bar at the
// right edge that grows in while the mouse is inside, dragging its thumb and paging by pressing beside it.
#pragma once

#include "gui/toolkit/Panel.h"

namespace ui
{
class ScrollPanel : public Panel
{
public:
	ScrollPanel(Point position, Point size);

	void Draw(const Point &screenPosition) override;
	void PanelTick(float timeStep) override;
	void PanelMouseMoved(int x, int y, int dx, int dy) override;
	void PanelMouseUp(int x, int y, int button) override;
	void PanelMouseClick(int x, int y, int button) override;
	void PanelMouseWheelInside(int x, int y, int delta) override;

	// −1 at the top (also when nothing can scroll), 1 at the bottom, else 0.
	int GetScrollLimit() const;
	// Not clamped until the next tick.
	void SetScrollPosition(int offset);
	float GetOffset() const
	{
		return offsetY;
	}
	float GetVelocity() const
	{
		return velocityY;
	}
	int GetScrollBarWidth() const
	{
		return scrollBarWidth;
	}
	int GetMaxOffset() const
	{
		return maxOffset;
	}

private:
	int scrollBarWidth = 0;
	// max(0, content height − height), recomputed every tick.
	int maxOffset = 0;
	// viewportPosition.Y follows it, truncated and negated.
	float offsetY = 0;
	// Pixels per tick, given by the wheel.
	float velocityY = 0;
	bool overThumb = false;
	// The mouse has been in the scroll bar's column since the last release.
	bool inBarColumn = false;
	bool dragging = false;
	int dragStartOffset = 0;
	int clickY = 0;
	// Paging: 0 none, PRESS_RECORDED, −1 up, 1 down.
	int clickLocation = 0;

	float ThumbHeight() const;
	float ThumbTop() const;
};
}

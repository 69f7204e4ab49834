// The scroll panel: wheel inertia and clamping each tick, the scroll bar's growth, dragging the thumb and paging.
#include "gui/toolkit/ScrollPanel.h"

#include "common/Truncation.h"
#include "graphics/Canvas.h"

#include <algorithm>

namespace ui
{
namespace
{
constexpr float WHEEL_SPEED = 2;
constexpr float FRICTION = 0.98f;
constexpr float STOP_SPEED = 0.5f;
constexpr int MAX_BAR_WIDTH = 6;
// Any value other than 0 marks a press as pending; PanelTick replaces it with −1 or 1 while
// paging, or 0 when there is nothing to page.
constexpr int PRESS_RECORDED = 100;
// Each paging tick moves the view by this part of the thumb's height.
constexpr float PAGE_STEP = 0.1f;
}

ScrollPanel::ScrollPanel(Point position, Point size) : Panel(position, size)
{
}

// The height over the content height times the height; empty content counts as filling the panel.
float ScrollPanel::ThumbHeight() const
{
	float height = float(size.Y);
	if (innerSize.Y <= 0)
	{
		return height;
	}
	// A panel 200 high over content of 800 has a thumb of 200 ÷ 800 × 200 = 50.
	return height / float(innerSize.Y) * height;
}

float ScrollPanel::ThumbTop() const
{
	// Also keeps the division below from dividing by zero when the content fits. For a thumb of 50
	// in a panel of 200, offset 300 of 600 gives 0.5 × 150 = 75.
	if (viewportPosition.Y >= 0 || maxOffset == 0)
	{
		return 0;
	}
	return offsetY / float(maxOffset) * (float(size.Y) - ThumbHeight());
}

int ScrollPanel::GetScrollLimit() const
{
	// The top is tested first, so content that fits, where both ends coincide, reports −1.
	if (viewportPosition.Y == 0)
	{
		return -1;
	}
	return viewportPosition.Y == -maxOffset ? 1 : 0;
}

void ScrollPanel::SetScrollPosition(int offset)
{
	// The position is kept twice: negated in whole pixels for the view, and as a float that
	// carries fractions between ticks. No limit is applied here; the next PanelTick brings it into
	// range.
	viewportPosition.Y = -offset;
	offsetY = float(offset);
}

void ScrollPanel::PanelMouseWheelInside(int, int, int delta)
{
	if (delta != 0)
	{
		// A positive delta makes the speed negative, which lowers the offset and moves the view
		// towards the top.
		velocityY -= WHEEL_SPEED * float(delta);
	}
}

void ScrollPanel::PanelTick(float)
{
	// Friction alone would never quite stop the motion. A delta of 1 starts at speed 2 and falls
	// below 0.5 after 69 ticks.
	if (-STOP_SPEED < velocityY && velocityY < STOP_SPEED)
	{
		velocityY = 0;
	}
	// Worked out afresh each tick, since the content may have changed size; dragging, drawing and
	// the limit check all use this value.
	maxOffset = std::max(0, innerSize.Y - size.Y);
	float oldOffset = offsetY;
	float newOffset = offsetY + velocityY;
	offsetY = newOffset;
	velocityY *= FRICTION;
	bool sameWhole = TruncateToInt(newOffset) == TruncateToInt(oldOffset);
	if (newOffset < 0)
	{
		offsetY = 0;
		velocityY = 0;
		viewportPosition.Y = 0;
	}
	else if (newOffset > float(maxOffset))
	{
		offsetY = float(maxOffset);
		if (!sameWhole)
		{
			velocityY = 0;
		}
		viewportPosition.Y = -maxOffset;
	}
	else if (!sameWhole)
	{
		viewportPosition.Y = -TruncateToInt(newOffset);
	}
	if (mouseInside)
	{
		if (scrollBarWidth <= MAX_BAR_WIDTH - 1)
		{
			++scrollBarWidth;
		}
	}
	else if (scrollBarWidth > 0 && !dragging)
	{
		--scrollBarWidth;
	}
	// Pages while the button is held on the bar outside the thumb, a tenth of the thumb's height
	// per tick: 5 for a thumb of 50. Once the thumb reaches the pressed point, clickLocation
	// becomes 0 and paging ends. A step past either end is corrected by the next tick.
	if (inBarColumn && clickLocation != 0 && !dragging)
	{
		float thumbHeight = ThumbHeight();
		float thumbTop = ThumbTop();
		float step = 0;
		if (thumbTop >= float(clickY))
		{
			clickLocation = -1;
			step = -PAGE_STEP * thumbHeight;
		}
		else if (float(clickY) >= thumbTop + thumbHeight)
		{
			clickLocation = 1;
			step = PAGE_STEP * thumbHeight;
		}
		else
		{
			clickLocation = 0;
		}
		offsetY += step;
		viewportPosition.Y = TruncateToInt(float(viewportPosition.Y) - step);
	}
}

void ScrollPanel::PanelMouseClick(int, int y, int)
{
	if (overThumb)
	{
		dragging = true;
		// The drag is measured from this offset and from the pressed y stored below.
		dragStartOffset = TruncateToInt(offsetY);
	}
	clickLocation = PRESS_RECORDED;
	clickY = y;
}

void ScrollPanel::PanelMouseUp(int, int, int)
{
	dragging = false;
	inBarColumn = false;
	clickLocation = 0;
}

void ScrollPanel::PanelMouseMoved(int x, int y, int, int)
{
	if (maxOffset <= 0 || innerSize.Y <= 0)
	{
		return;
	}
	if (dragging)
	{
		// Moving the pointer to or beyond the left edge puts the view back where the drag began.
		if (x <= 0)
		{
			offsetY = float(dragStartOffset);
			viewportPosition.Y = -dragStartOffset;
		}
		else
		{
			// Pointer travel is scaled from panel to content: 10 pixels in a panel of 200 over
			// content of 800 move the view by 40. Measuring from the start of the drag keeps
			// rounding errors from adding up.
			int offset = TruncateToInt(float(y - clickY) / float(size.Y) * float(innerSize.Y) + float(dragStartOffset));
			viewportPosition.Y = -offset;
			offsetY = float(offset);
		}
	}
	if (size.X - scrollBarWidth < x && x < size.X)
	{
		float thumbTop = ThumbTop();
		overThumb = thumbTop < float(y) && float(y) < thumbTop + ThumbHeight();
		inBarColumn = true;
	}
	else
	{
		overThumb = false;
	}
}

void ScrollPanel::Draw(const Point &screenPosition)
{
	Panel::Draw(screenPosition);
	if (maxOffset <= 0 || innerSize.Y <= 0)
	{
		return;
	}
	Canvas *canvas = GetCanvas();
	int x = screenPosition.X + size.X - scrollBarWidth;
	canvas->FillRect(x, screenPosition.Y, scrollBarWidth, size.Y, 125, 125, 125, 100);
	// The added 1 keeps the thumb at least one pixel high, however long the content is.
	canvas->FillRect(x, TruncateToInt(float(screenPosition.Y) + ThumbTop()), scrollBarWidth,
		TruncateToInt(ThumbHeight() + 1), 255, 255, 255, 255);
}
}

// Brush: the byte mask a tool is applied in, centred on the point drawn; the base class is the filled rectangle.
#pragma once

#include "common/Point.h"

#include <cstdint>
#include <span>
#include <vector>

class Renderer;

class Brush
{
public:
	// Each radius component is clamped to 0..MAX_RADIUS. At that radius a brush centred anywhere in the
	// 612 x 384 field already covers all of it, its masks stay at 2049 x 2049 bytes, and the shapes' integer
	// and double arithmetic stays exact; a script's negative or huge radius thus cannot overflow or exhaust memory.
	static constexpr int32_t MAX_RADIUS = 1024;

	explicit Brush(ui::Point radius);
	virtual ~Brush() = default;
	Brush(const Brush &) = delete;
	Brush &operator=(const Brush &) = delete;

	// Regenerates the bitmap and the outline for the new (clamped) radius.
	virtual void SetRadius(ui::Point newRadius);

	// The cursor over the field, in the renderer's contrast drawing; positions are field pixels. Defined with
	// the renderer and not virtual (no shape draws its cursor differently), so that the brushes' virtual table,
	// which the simulation's code needs, does not need the renderer.
	// The outline of the rectangle spanned by the two corners.
	void RenderRect(Renderer *renderer, ui::Point position1, ui::Point position2);
	void RenderLine(Renderer *renderer, ui::Point position1, ui::Point position2);
	// The brush outline centred on the position.
	void RenderPoint(Renderer *renderer, ui::Point position);
	// A cross of four short lines around the position, its centre pixel left free.
	void RenderFill(Renderer *renderer, ui::Point position);

	ui::Point GetRadius() const
	{
		return radius;
	}
	// Always (2 * radius.X + 1, 2 * radius.Y + 1).
	ui::Point GetSize() const
	{
		return size;
	}
	// size.X * size.Y bytes, row-major (x + y * size.X); a pixel belongs to the brush when its byte is not 0.
	// The centre is pixel (radius.X, radius.Y). Valid until the next SetRadius.
	std::span<const unsigned char> GetBitmap() const
	{
		return bitmap;
	}
	// Same layout as the bitmap: 255 on the shape's edge pixels, 0 elsewhere.
	std::span<const unsigned char> GetOutline() const
	{
		return outline;
	}

	// Rebuilds the outline from the bitmap.
	void UpdateOutline();

protected:
	// Fills the bitmap for the current size; this base version sets every byte to 255.
	virtual void GenerateBitmap();

	// Invariant: both masks hold size.X * size.Y bytes once construction is done.
	std::vector<unsigned char> outline;
	std::vector<unsigned char> bitmap;
	ui::Point size;
	ui::Point radius;
};

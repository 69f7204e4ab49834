// BitmapBrush: a brush whose shape is an image read from a brush file, resampled to the radius.
#pragma once

#include "gui/game/Brush.h"

#include <vector>

class BitmapBrush : public Brush
{
public:
	// bytes holds a size.X x size.Y image, row-major; bytes of 128 or more are brush pixels and keep their
	// value as the weight for resampling. An even side gets an empty extra column or row so the brush has
	// a centre pixel. Throws std::invalid_argument for a negative size or fewer bytes than the image needs.
	BitmapBrush(const std::vector<unsigned char> &bytes, ui::Point size);

protected:
	void GenerateBitmap() override;

private:
	// Never changes after construction, so every radius resamples from the file's own image.
	ui::Point sourceSize;
	std::vector<unsigned char> sourceBitmap;
};

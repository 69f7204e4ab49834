// The bitmap brush: the file's image, copied at its own size and resampled bilinearly at any other.
#include "gui/game/BitmapBrush.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace
{
// Builds a brush mask from image bytes in two stages. The constructor checks the size, pads even
// sides by one (4 becomes 5, and 0 becomes 1) and stores the pixels that reach the threshold. Its
// closing SetRadius call then runs GenerateBitmap, as does each later change of radius, to copy or
// resample that stored image.
int32_t OddSide(int32_t side)
{
	return side % 2 == 1 ? side : side + 1;
}

// Hands the size back so that the check can run in the initializer list, before the bitmap is
// allocated. Surplus bytes are accepted and ignored.
ui::Point CheckedImageSize(const std::vector<unsigned char> &bytes, ui::Point imageSize)
{
	// A side of INT32_MAX could not be made odd.
	constexpr int32_t largestSide = std::numeric_limits<int32_t>::max() - 1;
	if (imageSize.X < 0 || imageSize.Y < 0 || imageSize.X > largestSide || imageSize.Y > largestSide)
	{
		throw std::invalid_argument("Brush image size is out of range");
	}
	// Multiplied in 64 bits, because 65536 x 65536 would wrap to 0 in 32 and let an empty vector
	// pass.
	if (bytes.size() < static_cast<uint64_t>(imageSize.X) * static_cast<uint64_t>(imageSize.Y))
	{
		throw std::invalid_argument("Brush image has fewer bytes than its size needs");
	}
	return imageSize;
}
}

BitmapBrush::BitmapBrush(const std::vector<unsigned char> &bytes, ui::Point imageSize) :
	Brush(ui::Point(0, 0)),
	sourceSize(OddSide(CheckedImageSize(bytes, imageSize).X), OddSide(imageSize.Y))
{
	const int32_t imageWidth = imageSize.X;
	sourceBitmap.assign(static_cast<size_t>(sourceSize.X) * sourceSize.Y, 0);
	for (int32_t y = 0; y < imageSize.Y; ++y)
	{
		for (int32_t x = 0; x < imageWidth; ++x)
		{
			const unsigned char value = bytes[x + static_cast<size_t>(y) * imageWidth];
			if (value >= 128)
			{
				// The two rows differ in length when the width was padded: in a 4 x 4 image pixel
				// (1, 2) is read at 9 and written at 11. The padding stays 0.
				sourceBitmap[x + static_cast<size_t>(y) * sourceSize.X] = value;
			}
		}
	}
	// Needs sourceBitmap filled, as it generates the mask. A side of 5 gives radius 2 and size 5
	// again, hence a plain copy; sides above 2049 are clamped and resampled.
	SetRadius(ui::Point((sourceSize.X - 1) / 2, (sourceSize.Y - 1) / 2));
}

void BitmapBrush::GenerateBitmap()
{
	const int32_t width = size.X;
	const int32_t height = size.Y;
	if (width == sourceSize.X && height == sourceSize.Y)
	{
		bitmap = sourceBitmap;
		return;
	}
	bitmap.assign(static_cast<size_t>(width) * height, 0);
	const int32_t sourceWidth = sourceSize.X;
	const int32_t sourceHeight = sourceSize.Y;
	auto source = [this, sourceWidth](int32_t x, int32_t y) {
		return static_cast<float>(sourceBitmap[x + static_cast<size_t>(y) * sourceWidth]);
	};
	// Linear interpolation between two samples one source pixel apart; at the last column or row there is
	// no second sample and the first is taken as it is.
	auto lerp = [](float first, float second, int32_t low, int32_t high, float position) {
		if (high == low)
		{
			return first;
		}
		return first + (second - first) / static_cast<float>(high - low) * (position - static_cast<float>(low));
	};
	// Shrinking 5 columns to 3 samples at 0, 1.67 and 3.33.
	const float xStep = static_cast<float>(sourceWidth) / static_cast<float>(width);
	const float yStep = static_cast<float>(sourceHeight) / static_cast<float>(height);
	for (int32_t y = 0; y < height; ++y)
	{
		const float fy = static_cast<float>(y) * yStep;
		const auto y0 = static_cast<int32_t>(std::floor(fy));
		const int32_t y1 = std::min(y0 + 1, sourceHeight - 1);
		for (int32_t x = 0; x < width; ++x)
		{
			const float fx = static_cast<float>(x) * xStep;
			const auto x0 = static_cast<int32_t>(std::floor(fx));
			const int32_t x1 = std::min(x0 + 1, sourceWidth - 1);
			const float top = lerp(source(x0, y0), source(x1, y0), x0, x1, fx);
			const float bottom = lerp(source(x0, y1), source(x1, y1), x0, x1, fx);
			const float value = lerp(top, bottom, y0, y1, fy);
			// Halfway between 255 and 0 is 127.5, which stays empty.
			bitmap[x + static_cast<size_t>(y) * width] = value > 128.0f ? 255 : 0;
		}
	}
}

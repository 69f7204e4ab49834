// PixelBuffer storage, resizing (nearest neighbour and resampled) and block downscaling of raw pixel arrays.
#include "graphics/PixelBuffer.h"

#include "graphics/Pixel.h"
#include "graphics/Resampler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace
{
// Truncation toward zero that saturates instead of overflowing; NaN gives 0.
int TruncateToInt(float value)
{
	// NaN is the one value that differs from itself; converting it to int would be undefined.
	if (!(value == value))
	{
		return 0;
	}
	// The constant rounds to 2^31 as a float, so this catches every value too large for an int.
	if (value >= 2147483647.0f)
	{
		return std::numeric_limits<int>::max();
	}
	if (value <= -2147483648.0f)
	{
		return std::numeric_limits<int>::min();
	}
	return int(value);
}

// The fraction is dropped: width 100 for an old size of 200 × 50 gives 0.5 · 50 = 25.
int HeightForWidth(int width, int oldWidth, int oldHeight)
{
	return TruncateToInt(float(width) / float(oldWidth) * float(oldHeight));
}

int WidthForHeight(int height, int oldWidth, int oldHeight)
{
	return TruncateToInt(float(height) / float(oldHeight) * float(oldWidth));
}
}

std::unique_ptr<uint32_t[]> AllocatePixels(int width, int height)
{
	// Multiplied in 64 bits, since the product of two ints can overflow 32 bits before the limit
	// is tested.
	int64_t count = int64_t(width) * int64_t(height);
	if (width < 0 || height < 0 || count > MAX_PIXEL_COUNT)
	{
		throw std::bad_array_new_length();
	}
	return std::unique_ptr<uint32_t[]>(new uint32_t[size_t(count)]());
}

PixelBuffer::PixelBuffer(int width, int height) : pixels(AllocatePixels(width, height)), width(width), height(height)
{
}

PixelBuffer::PixelBuffer(const uint32_t *source, int width, int height) : PixelBuffer(width, height)
{
	// The delegated constructor has already zeroed the array, so a null source leaves a black
	// image.
	if (source)
	{
		std::copy(source, source + size_t(width) * size_t(height), pixels.get());
	}
}

PixelBuffer::PixelBuffer(const PixelBuffer &other) : width(other.width), height(other.height)
{
	// A moved-from source has no pixels; its copy is likewise 0 × 0 with a null array.
	if (other.pixels)
	{
		pixels = AllocatePixels(width, height);
		std::copy(other.pixels.get(), other.pixels.get() + size_t(width) * size_t(height), pixels.get());
	}
}

PixelBuffer &PixelBuffer::operator=(const PixelBuffer &other)
{
	if (this != &other)
	{
		// The copy is complete before anything here changes, so a failed allocation leaves this
		// buffer intact.
		PixelBuffer copy(other);
		*this = std::move(copy);
	}
	return *this;
}

PixelBuffer::PixelBuffer(PixelBuffer &&other) noexcept :
	pixels(std::move(other.pixels)), width(std::exchange(other.width, 0)), height(std::exchange(other.height, 0))
{
}

PixelBuffer &PixelBuffer::operator=(PixelBuffer &&other) noexcept
{
	// The size moves together with the array, so the source never reports a size for pixels it no
	// longer has. Moving a buffer onto itself keeps its contents.
	pixels = std::move(other.pixels);
	width = std::exchange(other.width, 0);
	height = std::exchange(other.height, 0);
	return *this;
}

void PixelBuffer::Resize(int newWidth, int newHeight, bool resample, bool fixedRatio)
{
	if (newWidth == -1 && newHeight == -1)
	{
		return;
	}
	if (newHeight == -1)
	{
		newHeight = HeightForWidth(newWidth, width, height);
	}
	else if (newWidth == -1)
	{
		newWidth = WidthForHeight(newHeight, width, height);
	}
	else if (fixedRatio)
	{
		// Compares the aspect ratios by cross-multiplication, avoiding division. For 200 × 100
		// into a 100 × 100 box, 10000 > 20000 is false, so the width stays and the height becomes
		// 50.
		if (int64_t(newWidth) * height > int64_t(newHeight) * width)
		{
			newWidth = WidthForHeight(newHeight, width, height);
		}
		else
		{
			newHeight = HeightForWidth(newWidth, width, height);
		}
	}
	std::unique_ptr<uint32_t[]> resized = resample
		? ResamplePixels(pixels.get(), width, height, newWidth, newHeight)
		: ResizePixelsNearest(pixels.get(), width, height, newWidth, newHeight);
	// Only the resampling path returns null. The old image is replaced after this test, so width
	// and height still match the array on failure.
	if (!resized)
	{
		return;
	}
	pixels = std::move(resized);
	width = newWidth;
	height = newHeight;
}

void PixelBuffer::Scale(float factor, bool resample)
{
	// Both sides are truncated first, and the fixed ratio may then shrink one further: 5 × 3 at
	// 0.5 gives a 2 × 1 box, which becomes 1 × 1.
	Resize(TruncateToInt(float(width) * factor), TruncateToInt(float(height) * factor), resample, true);
}

std::unique_ptr<uint32_t[]> ResizePixelsNearest(const uint32_t *pixels, int sourceWidth, int sourceHeight,
	int destinationWidth, int destinationHeight)
{
	std::unique_ptr<uint32_t[]> result = AllocatePixels(destinationWidth, destinationHeight);
	if (!pixels || sourceWidth <= 0 || sourceHeight <= 0)
	{
		return result;
	}
	for (int row = 0; row < destinationHeight; ++row)
	{
		// Evaluated left to right: the division must floor to a whole source row before the
		// multiplication by the row length. Two source rows stretched to four are taken as 0, 0,
		// 1, 1.
		const uint32_t *sourceRow = pixels + int64_t(row) * sourceHeight / destinationHeight * sourceWidth;
		uint32_t *destinationRow = result.get() + int64_t(row) * destinationWidth;
		for (int column = 0; column < destinationWidth; ++column)
		{
			destinationRow[column] = sourceRow[int64_t(column) * sourceWidth / destinationWidth];
		}
	}
	return result;
}

// The three colour channels go through one instance, interleaved with an unused fourth, so that each pixel's
// channels are filtered together; each channel comes out as from an instance of its own.
std::unique_ptr<uint32_t[]> ResamplePixels(const uint32_t *pixels, int sourceWidth, int sourceHeight,
	int destinationWidth, int destinationHeight)
{
	if (!pixels || sourceWidth < 1 || sourceHeight < 1 || destinationWidth < 1 || destinationHeight < 1)
	{
		return nullptr;
	}
	constexpr int colourChannels = 3;
	constexpr int channelCount = 4;
	constexpr float filterScale = 0.75f;
	// Allocated first so that a destination beyond the size limit fails before any filter work.
	std::unique_ptr<uint32_t[]> result = AllocatePixels(destinationWidth, destinationHeight);
	Resampler resampler(sourceWidth, sourceHeight, destinationWidth, destinationHeight, Resampler::BOUNDARY_CLAMP,
		0.0f, 1.0f, "lanczos12", nullptr, nullptr, filterScale, filterScale, 0.0f, 0.0f, channelCount);
	std::vector<float> samples(size_t(sourceWidth) * channelCount);
	int destinationRow = 0;
	for (int sourceRow = 0; sourceRow < sourceHeight; ++sourceRow)
	{
		const uint32_t *source = pixels + int64_t(sourceRow) * sourceWidth;
		for (int column = 0; column < sourceWidth; ++column)
		{
			for (int channel = 0; channel < colourChannels; ++channel)
			{
				// Channel 0 is the low byte, blue; the packing below uses the same shifts. The
				// fourth slot keeps the 0 it got from the vector.
				samples[size_t(column) * channelCount + channel] =
					float((source[column] >> (8 * channel)) & 0xFF) * (1.0f / 255.0f);
			}
		}
		if (!resampler.put_line(samples.data()))
		{
			std::printf("Out of memory!\n");
			return nullptr;
		}
		// One source row can complete no, one or several destination rows, so the finished ones
		// are drained before the next is put in.
		while (const float *row = resampler.get_line())
		{
			uint32_t *destination = result.get() + int64_t(destinationRow) * destinationWidth;
			for (int column = 0; column < destinationWidth; ++column)
			{
				uint32_t pixel = 0;
				for (int channel = 0; channel < colourChannels; ++channel)
				{
					float value = row[size_t(column) * channelCount + channel];
					// Lanczos weights can be negative, so values can overshoot 0..1; without the
					// clamp they would spill into neighbouring channels.
					pixel |= uint32_t(std::clamp(int(value * 255.0f + 0.5f), 0, 255)) << (8 * channel);
				}
				destination[column] = pixel;
			}
			++destinationRow;
		}
	}
	return result;
}

uint32_t *DownscalePixels(const uint32_t *pixels, int width, int height, int &newWidth, int &newHeight,
	int factor)
{
	// Set before any test, so every failing return reports 0 × 0; the real size is stored only at
	// the end.
	newWidth = 0;
	newHeight = 0;
	if (!pixels || factor < 1 || width < 0 || height < 0)
	{
		return nullptr;
	}
	// Rounds up so that a partial block gets a pixel: width 10 with factor 4 gives 13 / 4 = 3.
	int resultWidth = int((int64_t(width) + factor - 1) / factor);
	int resultHeight = int((int64_t(height) + factor - 1) / factor);
	if (int64_t(resultWidth) * resultHeight > MAX_PIXEL_COUNT)
	{
		return nullptr;
	}
	// Asking for at least one byte keeps an empty result distinct from a failed allocation, since
	// malloc(0) may return null.
	auto *result = static_cast<uint32_t *>(std::malloc(std::max<size_t>(1, size_t(resultWidth) * resultHeight * 4)));
	if (!result)
	{
		return nullptr;
	}
	for (int blockY = 0; blockY < resultHeight; ++blockY)
	{
		for (int blockX = 0; blockX < resultWidth; ++blockX)
		{
			int64_t count = 0, red = 0, green = 0, blue = 0;
			// Held in 64 bits because start + factor can exceed an int when the factor is large.
			int64_t startX = int64_t(blockX) * factor, startY = int64_t(blockY) * factor;
			for (int64_t y = startY; y < startY + factor && y < height; ++y)
			{
				for (int64_t x = startX; x < startX + factor && x < width; ++x)
				{
					uint32_t pixel = pixels[y * width + x];
					// Zero pixels add nothing to the sums and are not counted, so a bright pixel
					// among black ones keeps its full colour instead of fading.
					count += pixel != 0;
					red += PixelRed(pixel);
					green += PixelGreen(pixel);
					blue += PixelBlue(pixel);
				}
			}
			// With a count of 0 or 1 the sums already are the result, and skipping the division
			// also avoids dividing by zero. Otherwise half the count is added to round: 10 and 13
			// give (23 + 1) / 2 = 12.
			if (count >= 2)
			{
				red = (red + count / 2) / count;
				green = (green + count / 2) / count;
				blue = (blue + count / 2) / count;
			}
			result[int64_t(blockY) * resultWidth + blockX] = PixelRgb(int(red), int(green), int(blue));
		}
	}
	newWidth = resultWidth;
	newHeight = resultHeight;
	return result;
}

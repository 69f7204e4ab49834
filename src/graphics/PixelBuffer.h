// PixelBuffer, the owned image of 0x00RRGGBB pixels, and the resizing operations on raw pixel arrays.
#pragma once

#include <cstdint>
#include <memory>

// The most pixels any array of this subsystem may hold; beyond it allocation fails with
// std::bad_array_new_length before anything is allocated.
constexpr int64_t MAX_PIXEL_COUNT = 0x1FFFFFFF;

// A zero-filled array of width × height pixels; throws std::bad_array_new_length for a negative size or a
// product above MAX_PIXEL_COUNT.
std::unique_ptr<uint32_t[]> AllocatePixels(int width, int height);

class PixelBuffer
{
public:
	PixelBuffer(int width, int height);
	// Copies width × height pixels; the array stays the caller's.
	PixelBuffer(const uint32_t *pixels, int width, int height);
	PixelBuffer(const PixelBuffer &other);
	PixelBuffer &operator=(const PixelBuffer &other);
	// A moved-from buffer is 0 × 0 without pixels.
	PixelBuffer(PixelBuffer &&other) noexcept;
	PixelBuffer &operator=(PixelBuffer &&other) noexcept;
	~PixelBuffer() = default;

	int Width() const
	{
		return width;
	}
	int Height() const
	{
		return height;
	}
	// Row-major, pixel (x, y) at y · Width() + x; null only for a moved-from buffer.
	uint32_t *Pixels()
	{
		return pixels.get();
	}
	const uint32_t *Pixels() const
	{
		return pixels.get();
	}

	// −1 for one side keeps the aspect ratio from the other; both −1 change nothing. With fixedRatio the result
	// fits inside the box. A failed resample leaves the buffer as it was; the nearest path throws
	// std::bad_array_new_length for a size beyond the limit.
	void Resize(int newWidth, int newHeight, bool resample, bool fixedRatio);
	void Scale(float factor, bool resample);

	// Glyphs of the built-in font with their cell's top row at y − 2; each returns x plus the glyph's width.
	// SetCharacter writes the whole cell (the glyph on a black box), BlendCharacter blends and AddCharacter adds
	// with the glyph's coverage as alpha.
	int SetCharacter(int x, int y, uint32_t c, int r, int g, int b, int a);
	int BlendCharacter(int x, int y, uint32_t c, int r, int g, int b, int a);
	int AddCharacter(int x, int y, uint32_t c, int r, int g, int b, int a);

	// The QZi image format. PackQZi returns a malloc'd image and its size, or null (sizes outside 0..65535, or a
	// compressed stream that does not fit into the 3 · width · height bytes of its payload). UnpackQZi returns a
	// calloc'd pixel array with its size (an image with a side of 0 too), or null after a message on standard
	// output. The caller frees both.
	static char *PackQZi(const uint32_t *pixels, int width, int height, unsigned &length);
	static uint32_t *UnpackQZi(const char *data, int length, int &width, int &height);

private:
	// Owned; width × height of them.
	std::unique_ptr<uint32_t[]> pixels;
	int32_t width;
	int32_t height;
};

// Lanczos resampling (filter "lanczos12", scale 0.75, clamped edges) of each colour channel; null for a size
// below 1 or, after "Out of memory!" on standard output, when a row cannot be resampled.
std::unique_ptr<uint32_t[]> ResamplePixels(const uint32_t *pixels, int sourceWidth, int sourceHeight,
	int destinationWidth, int destinationHeight);

// Destination pixel (k, i) takes source pixel (k · sourceWidth / destinationWidth, i · sourceHeight /
// destinationHeight). An empty source gives a black destination. Throws as AllocatePixels.
std::unique_ptr<uint32_t[]> ResizePixelsNearest(const uint32_t *pixels, int sourceWidth, int sourceHeight,
	int destinationWidth, int destinationHeight);

// Each factor × factor block (partial blocks at the right and bottom included) becomes the rounded mean of its
// non-black pixels. Returns a malloc'd array of newWidth × newHeight pixels (the caller frees it), or null with
// both sizes 0 for a factor below 1, a negative size or a result beyond the pixel limit.
uint32_t *DownscalePixels(const uint32_t *pixels, int width, int height, int &newWidth, int &newHeight,
	int factor);

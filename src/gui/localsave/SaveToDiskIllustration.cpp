// The save-to-disk illustration, painted once from simple shapes into the program's RGBA image layout.
#include "gui/localsave/SaveToDiskIllustration.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr int SIDE = 200;

struct Rgba
{
	uint8_t red;
	uint8_t green;
	uint8_t blue;
	uint8_t alpha;
};

class Picture
{
public:
	Picture() : pixels(size_t(SIDE) * SIDE, Rgba{ 0, 0, 0, 0 })
	{
	}
	void Set(int x, int y, Rgba colour)
	{
		if (x >= 0 && y >= 0 && x < SIDE && y < SIDE)
		{
			pixels[size_t(y) * SIDE + size_t(x)] = colour;
		}
	}
	void Fill(int left, int top, int width, int height, Rgba colour)
	{
		for (int y = top; y < top + height; y++)
		{
			for (int x = left; x < left + width; x++)
			{
				Set(x, y, colour);
			}
		}
	}
	std::vector<unsigned char> Bytes() const
	{
		std::vector<unsigned char> bytes = { SIDE, SIDE };
		for (const Rgba &pixel : pixels)
		{
			bytes.insert(bytes.end(), { pixel.red, pixel.green, pixel.blue, pixel.alpha });
		}
		return bytes;
	}

private:
	std::vector<Rgba> pixels;
};

// The framed picture: a dark field with a sand heap, water beside it and a spark of fire.
void PaintFramedSimulation(Picture &picture)
{
	picture.Fill(50, 10, 100, 66, Rgba{ 230, 230, 230, 255 });
	picture.Fill(53, 13, 94, 60, Rgba{ 10, 10, 16, 255 });
	for (int x = 0; x < 94; x++)
	{
		int heap = int(24 - std::abs(x - 30) * 0.8);
		for (int y = 0; y < heap; y++)
		{
			picture.Set(53 + x, 72 - y, Rgba{ 255, 224, 160, 255 });
		}
		if (x > 58)
		{
			picture.Fill(53 + x, 62, 1, 11, Rgba{ 32, 48, 208, 255 });
		}
	}
	picture.Fill(118, 30, 5, 5, Rgba{ 255, 96, 32, 255 });
}

// The arrow: a shaft and a head narrowing to its point above the disc.
void PaintArrow(Picture &picture)
{
	const Rgba green{ 40, 200, 60, 255 };
	picture.Fill(92, 82, 16, 40, green);
	for (int row = 0; row < 22; row++)
	{
		int halfWidth = 22 - row;
		picture.Fill(100 - halfWidth, 122 + row, 2 * halfWidth, 1, green);
	}
}

// The disc: a grey ring with a darker hub, lit from the top left.
void PaintDisc(Picture &picture)
{
	const double centreX = 100;
	const double centreY = 172;
	for (int y = 144; y < SIDE; y++)
	{
		for (int x = 70; x < 130; x++)
		{
			double distance = std::hypot(x - centreX, (y - centreY) * 2.0);
			if (distance > 30)
			{
				continue;
			}
			uint8_t shade = uint8_t(distance < 7 ? 90 : 200 - int((x - 70 + y - 144) * 0.8));
			picture.Set(x, y, Rgba{ shade, shade, shade, 255 });
		}
	}
}
}

const unsigned char *SaveToDiskIllustration()
{
	static const std::vector<unsigned char> bytes = [] {
		Picture picture;
		PaintFramedSimulation(picture);
		PaintArrow(picture);
		PaintDisc(picture);
		return picture.Bytes();
	}();
	return bytes.data();
}

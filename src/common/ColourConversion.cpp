// HSV and RGB conversion with the exact single- and double-precision steps the colours depend on.
#include "common/ColourConversion.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float OneOver255 = 1.0f / 255.0f;
constexpr float OneOver60 = 1.0f / 60.0f;

// The product with 255 is taken in double precision from the single-precision value.
int ToByte(float unit)
{
	return static_cast<int>(static_cast<double>(unit) * 255.0);
}

void Assign(int &red, int &green, int &blue, int r, int g, int b)
{
	red = r;
	green = g;
	blue = b;
}
}

// With C the chroma and X = C (1 - |hh mod 2 - 1|) the second-largest component, the sector of
// hh = hue / 60 places C, X and 0; m = v - C lifts all three to the value.
void HsvToRgb(int hue, int saturation, int value, int &red, int &green, int &blue)
{
	float valueUnit = value * OneOver255;
	float hh = hue * OneOver60;
	float chroma = saturation * valueUnit * OneOver255;
	float second = static_cast<float>(chroma * (1.0 - std::fabs(std::fmod(static_cast<double>(hh), 2.0) - 1.0)));
	int c = ToByte(chroma);
	int x = ToByte(second);
	if (hh < 1.0f)
	{
		Assign(red, green, blue, c, x, 0);
	}
	else if (hh < 2.0f)
	{
		Assign(red, green, blue, x, c, 0);
	}
	else if (hh < 3.0f)
	{
		Assign(red, green, blue, 0, c, x);
	}
	else if (hh < 4.0f)
	{
		Assign(red, green, blue, 0, x, c);
	}
	else if (hh < 5.0f)
	{
		Assign(red, green, blue, x, 0, c);
	}
	else if (hh < 6.0f)
	{
		Assign(red, green, blue, c, 0, x);
	}
	int m = ToByte(valueUnit - chroma);
	red += m;
	green += m;
	blue += m;
}

// The hue is measured from the channel opposite the minimum, which is looked for in the order
// red, blue, green.
void RgbToHsv(int red, int green, int blue, int &hue, int &saturation, int &value)
{
	float r = red * OneOver255;
	float g = green * OneOver255;
	float b = blue * OneOver255;
	float maximum = std::max({ r, g, b });
	float minimum = std::min({ r, g, b });
	value = ToByte(maximum);
	if (maximum == minimum)
	{
		hue = 0;
		saturation = 0;
		return;
	}
	float span = minimum - maximum;
	float sector;
	if (r == minimum)
	{
		sector = 3.0f + (g - b) / span;
	}
	else if (b == minimum)
	{
		sector = 1.0f + (r - g) / span;
	}
	else
	{
		sector = 5.0f + (b - r) / span;
	}
	hue = static_cast<int>(60.0 * static_cast<double>(sector));
	saturation = ToByte((maximum - minimum) / maximum);
}

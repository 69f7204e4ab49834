// NONE: element 0, the empty pixel, whose record is the eraser's menu entry. Its Properties are cleared:
// the wall rules read them for an empty pixel, which is no solid.
#include "simulation/elements/NONE.h"

#include "graphics/PixelBuffer.h"
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

void Element::Element_NONE()
{
	Identifier = "DEFAULT_PT_NONE";
	Name = "";
	Colour = 0x000000;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;
	Description = "Erases particles.";
	Properties = 0;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 1.0f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Graphics = &Element::defaultGraphics;
	IconDraw = &Element_NONE::iconGenerator;
}

namespace
{
constexpr uint32_t CROSS_RED = 0xFE0000;
constexpr int FIRST_ROW = 3;
constexpr int SMALLEST_CROSS = 4;

void SetInside(PixelBuffer& icon, int x, int y)
{
	if (x >= 0 && x < icon.Width() && y < icon.Height())
	{
		icon.Pixels()[y * icon.Width() + x] = CROSS_RED;
	}
}
}

// Two diagonal strokes, each two pixels wide, crossing between columns 12 and 14.
std::unique_ptr<PixelBuffer> Element_NONE::iconGenerator(int, int width, int height)
{
	auto icon = std::make_unique<PixelBuffer>(width, height);
	int rows = (width - 4) / 2;
	if (rows < SMALLEST_CROSS)
	{
		return icon;
	}
	for (int y = FIRST_ROW; y < rows; y++)
	{
		SetInside(*icon, 19 - y, y);
		SetInside(*icon, 20 - y, y);
		SetInside(*icon, y + 6, y);
		SetInside(*icon, y + 7, y);
	}
	return icon;
}

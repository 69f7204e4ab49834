// Air and gravity displays of the Renderer: cells coloured by pressure, air velocity or ambient heat, and the
// dotted lines of the Newtonian gravity field.
#include "graphics/Renderer.h"

#include "common/Maths.h"
#include "graphics/Pixel.h"
#include "graphics/RendererArithmetic.h"
#include "graphics/WindowSize.h"
#include "simulation/Simulation.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float PRESSURE_RANGE = 8.0f;
constexpr float VELOCITY_RANGE = 8.0f;
constexpr float COMBINED_PRESSURE_RANGE = 16.0f;
// The combined display weighs the velocity component along a channel's own axis more.
constexpr float COMBINED_MAJOR_RANGE = 24.0f;
constexpr float COMBINED_MINOR_RANGE = 20.0f;
constexpr float HEAT_SHADE = 0.7f;
constexpr int HIGHLIGHT_DIMMING = 10;

constexpr float GRAVITY_THRESHOLD = 0.001f;
constexpr float GRAVITY_ALPHA_SCALE = 20.0f;
constexpr float GRAVITY_POINT_SPACING = 0.5f;
constexpr int GRAVITY_POINTS = 4;
// Every alpha from 256 up turns each channel to 255 alike; larger ones would only overflow the arithmetic.
constexpr int SATURATING_ALPHA = 256;

struct AirColour
{
	int r, g, b;
};

// ScaleToByte(v, 0, max). A script may leave NaN in a map; it shows as 0 instead of going through an undefined
// conversion.
int Scaled(float value, float max)
{
	return ScaleToByte(std::isnan(value) ? 0.0f : value, 0.0f, max);
}

AirColour PressureColour(float pressure)
{
	if (pressure > 0.0f)
	{
		return { Scaled(pressure, PRESSURE_RANGE), 0, 0 };
	}
	return { 0, 0, Scaled(-pressure, PRESSURE_RANGE) };
}

AirColour VelocityColour(float pressure, float vx, float vy)
{
	return { Scaled(std::fabs(vx), VELOCITY_RANGE), Scaled(pressure, PRESSURE_RANGE),
		Scaled(std::fabs(vy), VELOCITY_RANGE) };
}

AirColour AmbientHeatColour(float heat)
{
	uint32_t colour = Renderer::HeatColour(heat);
	return { int(float(PixelRed(colour)) * HEAT_SHADE), int(float(PixelGreen(colour)) * HEAT_SHADE),
		int(float(PixelBlue(colour)) * HEAT_SHADE) };
}

AirColour CombinedColour(float pressure, float vx, float vy)
{
	int over = pressure > 0.0f ? Scaled(pressure, COMBINED_PRESSURE_RANGE) : 0;
	int under = pressure <= 0.0f ? Scaled(-pressure, COMBINED_PRESSURE_RANGE) : 0;
	float ax = std::fabs(vx), ay = std::fabs(vy);
	int red = Scaled(ax, COMBINED_MAJOR_RANGE) + Scaled(ay, COMBINED_MINOR_RANGE);
	int green = Scaled(ax, COMBINED_MINOR_RANGE) + Scaled(ay, COMBINED_MAJOR_RANGE);
	return { std::min(255, red + over), std::min(255, green), std::min(255, red + under) };
}

// The first display bit that is set decides, in the order pressure, velocity, heat, combined.
AirColour CellColour(uint32_t displayFlags, float pressure, float vx, float vy, float heat)
{
	if (displayFlags & DISPLAY_AIRP)
	{
		return PressureColour(pressure);
	}
	if (displayFlags & DISPLAY_AIRV)
	{
		return VelocityColour(pressure, vx, vy);
	}
	if (displayFlags & DISPLAY_AIRH)
	{
		return AmbientHeatColour(heat);
	}
	return CombinedColour(pressure, vx, vy);
}

void FillCell(uint32_t *pixels, int cx, int cy, uint32_t colour)
{
	for (int j = 0; j < CELL; ++j)
	{
		std::fill_n(pixels + (cy * CELL + j) * WINDOWW + cx * CELL, CELL, colour);
	}
}
}

void Renderer::RenderAir()
{
	if (!simulation->aheatEnable && (displayFlags & DISPLAY_AIRH))
	{
		return;
	}
	if (!(displayFlags & DISPLAY_AIR))
	{
		return;
	}
	uint32_t *pixels = TargetPixels();
	for (int cy = 0; cy < YCELLS; ++cy)
	{
		for (int cx = 0; cx < XCELLS; ++cx)
		{
			AirColour colour = CellColour(displayFlags, simulation->pressureMap[cy][cx],
				simulation->velocityXMap[cy][cx], simulation->velocityYMap[cy][cx],
				simulation->ambientHeatMap[cy][cx]);
			if (highlightElement)
			{
				colour = { colour.r / HIGHLIGHT_DIMMING, colour.g / HIGHLIGHT_DIMMING, colour.b / HIGHLIGHT_DIMMING };
			}
			FillCell(pixels, cx, cy, PixelRgb(colour.r, colour.g, colour.b));
		}
	}
}

void Renderer::DrawGravityField()
{
	for (int cy = 0; cy < YCELLS; ++cy)
	{
		for (int cx = 0; cx < XCELLS; ++cx)
		{
			float gx = simulation->gravityFieldX[cy][cx];
			float gy = simulation->gravityFieldY[cy][cx];
			if (!(std::fabs(gx) > GRAVITY_THRESHOLD || std::fabs(gy) > GRAVITY_THRESHOLD))
			{
				continue;
			}
			int alpha = renderer::SaturatedInteger((std::fabs(gx) + std::fabs(gy)) * GRAVITY_ALPHA_SCALE);
			alpha = std::min(alpha, SATURATING_ALPHA);
			// The points run against the field from the cell's corner, half a field vector apart.
			float xf = float(cx * CELL), yf = float(cy * CELL);
			for (int point = 0; point < GRAVITY_POINTS; ++point)
			{
				xf -= gx * GRAVITY_POINT_SPACING;
				yf -= gy * GRAVITY_POINT_SPACING;
				int x = 0, y = 0;
				if (renderer::NearPixel(xf, x) && renderer::NearPixel(yf, y))
				{
					AddPixel(x, y, 255, 255, 255, alpha);
				}
			}
		}
	}
}

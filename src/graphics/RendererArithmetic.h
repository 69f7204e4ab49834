// Conversions the renderer's passes share: float coordinates of particle data to pixels, without undefined casts.
#pragma once

#include <cmath>
#include <cstdint>

namespace renderer
{
// Particle and figure data come from saves and scripts: a coordinate may be NaN or far beyond any screen. Such
// points are not drawn; a line towards one would only be walked off the screen, or has no integer end at all.
constexpr float FAR_COORDINATE = 1 << 20;

// The truncation of v toward zero when it lies in 0..limit − 1; false for anything else, NaN included.
inline bool FieldCoordinate(float v, int limit, int &coordinate)
{
	if (!(v > -1.0f && v < float(limit)))
	{
		return false;
	}
	coordinate = int(v);
	return true;
}

// The truncation of v toward zero when |v| < FAR_COORDINATE; false otherwise, NaN included.
inline bool NearInteger(float v, int &value)
{
	if (!(v > -FAR_COORDINATE && v < FAR_COORDINATE))
	{
		return false;
	}
	value = int(v);
	return true;
}

// The pixel of a particle coordinate, (int)(v + 0.5f), under the same condition.
inline bool NearPixel(float v, int &pixel)
{
	return NearInteger(v + 0.5f, pixel);
}

// The truncation of v toward zero, saturated to ±2^30 and 0 for NaN: for temperatures and other values that
// enter colour arithmetic, where any integer will do once the value is absurd.
inline int SaturatedInteger(float v)
{
	constexpr float limit = 1 << 30;
	if (std::isnan(v))
	{
		return 0;
	}
	if (v >= limit)
	{
		return 1 << 30;
	}
	if (v <= -limit)
	{
		return -(1 << 30);
	}
	return int(v);
}
}

// The frame pass and its whole-picture effects: trail, gravity lensing, EMP flash, gravity zones, zoom window.
#include "graphics/Renderer.h"

#include "graphics/Pixel.h"
#include "graphics/PixelBuffer.h"
#include "graphics/RendererArithmetic.h"
#include "graphics/WindowSize.h"
#include "simulation/Gravity.h"
#include "simulation/Simulation.h"

#include <algorithm>
#include <emmintrin.h>

namespace
{
constexpr int FLASH_LIMIT = 40;
constexpr int ZONE_ALPHA = 120;
constexpr uint32_t ZONE_DIAGONAL = 0xFFC800;
constexpr uint32_t ZONE_CELL = 0x202020;
constexpr int ZOOM_FRAME_GREY = 192;

// A negative coordinate cast to unsigned becomes a huge number, so one comparison per axis rejects
// both ends: -1 turns into 4294967295 and fails.
bool OnScreen(int x, int y)
{
	return unsigned(x) < unsigned(WINDOWW) && unsigned(y) < unsigned(WINDOWH);
}

// The source pixel of one colour channel bent by the gravity field (gx, gy) at strength factor.
bool LensSource(int x, int y, float gx, float gy, float factor, int &index)
{
	// The index is written only when both axes yield a coordinate. On false it keeps whatever it
	// held, possibly uninitialised, so the caller must not read it.
	int sourceX, sourceY;
	if (!renderer::FieldCoordinate((float(x) + 0.5f) - factor * gx, XRES, sourceX) ||
		!renderer::FieldCoordinate((float(y) + 0.5f) - factor * gy, YRES, sourceY))
	{
		return false;
	}
	index = sourceY * WINDOWW + sourceX;
	return true;
}

// Where the field does not bend (both components zero), every channel's source is the pixel itself: the cell's
// row of pixels takes the saturated sum of each channel with the warped one, the top byte cleared.
void AddUnbent(uint32_t *pixels, const uint32_t *warped)
{
	static_assert(CELL == 4, "a cell's row of pixels is one register");
	// The sum saturates byte by byte, so 200 + 100 gives 255 and no carry spills into the
	// neighbouring channel.
	__m128i sum = _mm_adds_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels)),
		_mm_loadu_si128(reinterpret_cast<const __m128i *>(warped)));
	_mm_storeu_si128(reinterpret_cast<__m128i *>(pixels), _mm_and_si128(sum, _mm_set1_epi32(0x00FFFFFF)));
}
}

void Renderer::RenderSimulation()
{
	if (displayFlags & DISPLAY_PERS)
	{
		// This runs before the target is swapped, so the old trail goes into the ordinary picture
		// and is not bent by the lensing.
		ApplyPersistentTrail();
	}
	Canvas *setAside = target;
	bool warped = displayFlags & DISPLAY_WARP;
	if (warped)
	{
		target = warpBuffer.get();
		// The lensing adds this buffer to the picture, so anything left from an earlier frame
		// would be added again.
		target->Clear();
	}
	RenderAir();
	if (showGravityField)
	{
		DrawGravityField();
	}
	DrawWalls();
	RenderParticles();
	if (displayFlags & DISPLAY_PERS)
	{
		// The trail is taken here, after the particles but before the fire, flash, zones and
		// signs, which therefore leave no trail of their own.
		StorePersistentTrail();
	}
	RenderFire();
	RenderFlash();
	if (showGravityZones)
	{
		DrawGravityZones();
	}
	DrawSigns();
	if (warped)
	{
		// The target has to be restored first, because the lensing reads the warp buffer and adds
		// it to the current target.
		target = setAside;
		RenderGravityLensing();
	}
}

void Renderer::ApplyPersistentTrail()
{
	std::copy_n(persistentBuffer.get(), size_t(WINDOWW) * PERSISTENT_ROWS, TargetPixels());
}

void Renderer::StorePersistentTrail()
{
	const uint32_t *pixels = TargetPixels();
	for (size_t i = 0; i < size_t(WINDOWW) * PERSISTENT_ROWS; ++i)
	{
		uint32_t pixel = pixels[i];
		int red = PixelRed(pixel), green = PixelGreen(pixel), blue = PixelBlue(pixel);
		// Each channel loses 1 per store and stops at 0, so a channel at 200 fades out after 200
		// stores if nothing redraws it.
		persistentBuffer[i] = PixelRgb(red ? red - 1 : 0, green ? green - 1 : 0, blue ? blue - 1 : 0);
	}
}

void Renderer::RenderGravityLensing()
{
	if (!simulation || !simulation->gravityFieldX || !simulation->gravityFieldY)
	{
		return;
	}
	const uint32_t *warped = warpBuffer->Pixels();
	uint32_t *pixels = TargetPixels();
	// Each pixel is written once and read only from the warped picture, so the order of the pixels is free.
	for (int y = 0; y < YRES; ++y)
	{
		for (int cx = 0; cx < XCELLS; ++cx)
		{
			float gx = simulation->gravityFieldX[y / CELL][cx];
			float gy = simulation->gravityFieldY[y / CELL][cx];
			int start = y * WINDOWW + cx * CELL;
			if (gx == 0.0f && gy == 0.0f)
			{
				AddUnbent(pixels + start, warped + start);
				continue;
			}
			for (int x = cx * CELL; x < (cx + 1) * CELL; ++x)
			{
				int red, green, blue;
				// The three strengths pull the channels apart into a colour fringe. With gx = 8
				// and x = 100, red is sampled at 94.5, green at 93.5 and blue at 92.5. If one
				// source is rejected, the whole pixel stays as it was.
				if (!LensSource(x, y, gx, gy, 0.75f, red) || !LensSource(x, y, gx, gy, 0.875f, green) ||
					!LensSource(x, y, gx, gy, 1.0f, blue))
				{
					continue;
				}
				uint32_t &pixel = pixels[y * WINDOWW + x];
				pixel = PixelRgb(std::min(255, PixelRed(pixel) + PixelRed(warped[red])),
					std::min(255, PixelGreen(pixel) + PixelGreen(warped[green])),
					std::min(255, PixelBlue(pixel) + PixelBlue(warped[blue])));
			}
		}
	}
}

void Renderer::RenderFlash()
{
	if (!simulation || simulation->empFlash <= 0 || !(renderFlags & uint32_t(EFFECT)))
	{
		return;
	}
	// The cap fixes the strongest flash: at t = 40 alpha is 92, red 100 and green 160, so the
	// limits of 255 below are not reached.
	int t = std::min(simulation->empFlash, FLASH_LIMIT);
	int alpha = std::min(255, int(t * 2.318181818181818));
	int red = std::min(255, int(2.5 * t));
	int green = std::min(255, int(1.5 * t + 100));
	int blue = 255;
	uint32_t *pixels = TargetPixels();
	for (int y = 0; y < YRES; ++y)
	{
		for (int x = 0; x < XRES; ++x)
		{
			uint32_t &pixel = pixels[y * WINDOWW + x];
			pixel = PixelRgb(BlendChannel(red, PixelRed(pixel), alpha), BlendChannel(green, PixelGreen(pixel), alpha),
				BlendChannel(blue, PixelBlue(pixel), alpha));
		}
	}
}

void Renderer::DrawGravityZones()
{
	if (!simulation || !simulation->gravity || !simulation->gravity->mask)
	{
		return;
	}
	for (int cy = 0; cy < YCELLS; ++cy)
	{
		for (int cx = 0; cx < XCELLS; ++cx)
		{
			if (!simulation->gravity->mask[cy][cx])
			{
				continue;
			}
			for (int j = 0; j < CELL; ++j)
			{
				for (int i = 0; i < CELL; ++i)
				{
					// The diagonal runs from pixel (0, 0) to (3, 3) of a cell, so it continues
					// unbroken into a marked cell diagonally below and to the right.
					uint32_t colour = i == j ? ZONE_DIAGONAL : ZONE_CELL;
					BlendPixelUnchecked(cx * CELL + i, cy * CELL + j, PixelRed(colour), PixelGreen(colour),
						PixelBlue(colour), ZONE_ALPHA);
				}
			}
		}
	}
}

void Renderer::ClearScreen()
{
	// This clears canvas itself, whatever target points to at the time.
	canvas->Clear();
}

void Renderer::UpdateSampleColour(int x, int y)
{
	sampledColour = OnScreen(x, y) ? TargetPixels()[y * WINDOWW + x] : 0;
}

std::unique_ptr<PixelBuffer> Renderer::CopySimulationArea() const
{
	auto area = std::make_unique<PixelBuffer>(XRES, YRES);
	const uint32_t *pixels = target->Pixels();
	for (int y = 0; y < YRES; ++y)
	{
		// Rows are copied one at a time because the strides differ: WINDOWW in the source, XRES in
		// the copy.
		std::copy_n(pixels + y * WINDOWW, XRES, area->Pixels() + y * XRES);
	}
	return area;
}

void Renderer::RenderZoom()
{
	if (!zoomEnabled)
	{
		return;
	}
	int size = zoomScopeSize, factor = zoomFactor;
	int windowX = zoomWindowX, windowY = zoomWindowY, scopeX = zoomScopeX, scopeY = zoomScopeY;
	int side = size * factor;
	// Clearing must come before the blocks are drawn, since the gaps between them are not written
	// again and show as grid lines.
	ClearRect(windowX - 1, windowY - 1, side + 1, side + 1);
	DrawRect(windowX - 2, windowY - 2, side + 3, side + 3, ZOOM_FRAME_GREY, ZOOM_FRAME_GREY, ZOOM_FRAME_GREY, 255);
	DrawRect(windowX - 1, windowY - 1, side + 1, side + 1, 0, 0, 0, 255);
	uint32_t *pixels = TargetPixels();
	for (int i = 0; i < size; ++i)
	{
		for (int j = 0; j < size; ++j)
		{
			if (!OnScreen(scopeX + j, scopeY + i))
			{
				continue;
			}
			uint32_t source = pixels[(scopeY + i) * WINDOWW + scopeX + j];
			// Each block is one pixel smaller than its step. With factor 8, windowX 100 and j = 2
			// it covers x from 116 to 122 and leaves 123 as a gap. A factor of 1 draws no blocks.
			for (int blockY = 0; blockY < factor - 1; ++blockY)
			{
				for (int blockX = 0; blockX < factor - 1; ++blockX)
				{
					int x = windowX + j * factor + blockX, y = windowY + i * factor + blockY;
					if (OnScreen(x, y))
					{
						pixels[y * WINDOWW + x] = source;
					}
				}
			}
		}
	}
	// One-pixel contrast lines: the contrast overlay keeps to the field by itself.
	for (int i = -1; i <= size; ++i)
	{
		ContrastLine(scopeX + i, scopeY - 1, scopeX + i, scopeY - 1);
		ContrastLine(scopeX + i, scopeY + size, scopeX + i, scopeY + size);
	}
	// The rows above already cover the corners, running from -1 to size, so the sides run from 0
	// to size - 1 and each outline pixel gets its contrast once.
	for (int i = 0; i < size; ++i)
	{
		ContrastLine(scopeX - 1, scopeY + i, scopeX - 1, scopeY + i);
		ContrastLine(scopeX + size, scopeY + i, scopeX + size, scopeY + i);
	}
}

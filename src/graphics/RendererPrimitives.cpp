// The Renderer's drawing primitives: the Canvas operations applied to the current target, and the blob.
#include "graphics/Renderer.h"

#include "graphics/Pixel.h"
#include "graphics/RendererEffectQuads.h"
#include "graphics/WindowSize.h"

namespace
{
// Sides get a heavier alpha than corners (112 against 64), so the blob fades with distance from
// its centre.
constexpr int BLOB_SIDE_ALPHA = 112;
constexpr int BLOB_CORNER_ALPHA = 64;
constexpr int BLOB_GREY = 36;
}

// Clipping and blending are left to whatever target currently points at, which must be set before
// any primitive here is called.
void Renderer::BlendPixel(int x, int y, int r, int g, int b, int a)
{
	target->BlendPixel(x, y, r, g, b, a);
}

void Renderer::AddPixel(int x, int y, int r, int g, int b, int a)
{
	target->AddPixel(x, y, r, g, b, a);
}

// Blobs cover whole fields: away from the screen's edges the neighbours need no test and blend in lanes.
void Renderer::BlendNeighbours(int x, int y, int r, int g, int b, int sideAlpha, int cornerAlpha)
{
	// The right-hand bound is tighter by QUAD_OVERHANG than the neighbours themselves need, as the
	// lane version works in groups of pixels. Both alphas must pass Exact because one call blends
	// sides and corners together; if either fails, all eight pixels take the slower path.
	if (x >= 1 && y >= 1 && x + 1 + renderer::QUAD_OVERHANG < WINDOWW && y + 1 < WINDOWH &&
		PackedBlend::Exact(r, g, b, sideAlpha) &&
		PackedBlend::Exact(r, g, b, cornerAlpha))
	{
		// The pointer is to the centre pixel, which assumes rows lie exactly WINDOWW pixels apart.
		renderer::BlendNeighboursInLanes(TargetPixels() + y * WINDOWW + x, r, g, b, sideAlpha, cornerAlpha);
		return;
	}
	// No bounds are tested on this path: at x = 0 the left column goes out as -1, for the target's
	// BlendPixel to deal with.
	BlendPixel(x + 1, y, r, g, b, sideAlpha);
	BlendPixel(x - 1, y, r, g, b, sideAlpha);
	BlendPixel(x, y + 1, r, g, b, sideAlpha);
	BlendPixel(x, y - 1, r, g, b, sideAlpha);
	BlendPixel(x + 1, y - 1, r, g, b, cornerAlpha);
	BlendPixel(x - 1, y - 1, r, g, b, cornerAlpha);
	BlendPixel(x + 1, y + 1, r, g, b, cornerAlpha);
	BlendPixel(x - 1, y + 1, r, g, b, cornerAlpha);
}

// Only the eight surrounding pixels are blended; the pixel at (x, y) itself keeps its colour.
void Renderer::DrawBlob(int x, int y, int r, int g, int b)
{
	BlendNeighbours(x, y, r, g, b, BLOB_SIDE_ALPHA, BLOB_CORNER_ALPHA);
}

void Renderer::DrawBlob(int x, int y)
{
	DrawBlob(x, y, BLOB_GREY, BLOB_GREY, BLOB_GREY);
}

void Renderer::DrawLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a)
{
	target->DrawLine(x1, y1, x2, y2, r, g, b, a);
}

void Renderer::DrawRect(int x, int y, int width, int height, int r, int g, int b, int a)
{
	target->DrawRect(x, y, width, height, r, g, b, a);
}

void Renderer::FillRect(int x, int y, int width, int height, int r, int g, int b, int a)
{
	target->FillRect(x, y, width, height, r, g, b, a);
}

void Renderer::ClearRect(int x, int y, int width, int height)
{
	target->ClearRect(x, y, width, height);
}

void Renderer::ContrastLine(int x1, int y1, int x2, int y2)
{
	target->ContrastLine(x1, y1, x2, y2);
}

void Renderer::ContrastDottedRect(int x, int y, int width, int height)
{
	target->ContrastDottedRect(x, y, width, height);
}

void Renderer::ContrastBitmap(const unsigned char *mask, int x, int y, int width, int height)
{
	target->ContrastBitmap(mask, x, y, width, height);
}

// The pixels pass straight through as a bare pointer, so the caller must make sure they match
// width and height.
void Renderer::DrawPixels(const uint32_t *pixels, int x, int y, int width, int height, int a)
{
	target->DrawPixels(pixels, x, y, width, height, a);
}

void Renderer::DrawImage(const PixelBuffer *image, int x, int y, int a)
{
	target->DrawImage(image, x, y, a);
}

int Renderer::DrawChar(int x, int y, uint32_t c, int r, int g, int b, int a)
{
	return target->DrawChar(x, y, c, r, g, b, a);
}

// Callers with unbounded coordinates must limit them first, as DrawSigns does, so that advancing
// glyph positions cannot overflow int.
int Renderer::DrawText(int x, int y, const String &text, int r, int g, int b, int a)
{
	return target->DrawText(x, y, text, r, g, b, a);
}

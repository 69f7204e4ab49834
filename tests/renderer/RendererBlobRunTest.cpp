// A run of blobs drawn as one against the same blobs drawn one by one with BlendedPixel: a flat pixel, then its four
// sides, then its four corners, blob after blob.
#include "graphics/Pixel.h"
#include "graphics/RendererBlobRun.h"
#include "graphics/RendererEffectQuads.h"
#include "graphics/WindowSize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr int SIDE_ALPHA = 223;
constexpr int CORNER_ALPHA = 112;

struct Blob
{
	int x, y;
	int r, g, b;
};

void DrawOneByOne(std::vector<uint32_t> &pixels, const Blob &blob)
{
	auto blend = [&](int dx, int dy, int alpha) {
		uint32_t &pixel = pixels[(blob.y + dy) * WINDOWW + blob.x + dx];
		pixel = BlendedPixel(pixel, blob.r, blob.g, blob.b, alpha);
	};
	pixels[blob.y * WINDOWW + blob.x] = PixelRgb(blob.r, blob.g, blob.b);
	blend(1, 0, SIDE_ALPHA);
	blend(-1, 0, SIDE_ALPHA);
	blend(0, 1, SIDE_ALPHA);
	blend(0, -1, SIDE_ALPHA);
	blend(1, -1, CORNER_ALPHA);
	blend(-1, -1, CORNER_ALPHA);
	blend(1, 1, CORNER_ALPHA);
	blend(-1, 1, CORNER_ALPHA);
}

// The way the particle pass feeds a run: a blob that does not extend it draws the run first and starts another.
void DrawInRuns(std::vector<uint32_t> &pixels, const std::vector<Blob> &blobs, bool wideLanes)
{
	renderer::BlobRun run(SIDE_ALPHA, CORNER_ALPHA);
	for (const Blob &blob : blobs)
	{
		if (!run.Continues(blob.x, blob.y))
		{
			run.Draw(pixels.data(), wideLanes);
			run.Start(blob.x, blob.y);
		}
		run.Append(blob.r, blob.g, blob.b);
	}
	run.Draw(pixels.data(), wideLanes);
	EXPECT_TRUE(run.Empty());
}

// A screen of every byte value, top bytes included, so that a lane mixed up with its neighbour shows.
std::vector<uint32_t> NoisyScreen()
{
	std::vector<uint32_t> pixels(size_t(WINDOWW) * WINDOWH);
	uint32_t state = 12345;
	for (uint32_t &pixel : pixels)
	{
		state = state * 1664525u + 1013904223u;
		pixel = state;
	}
	return pixels;
}

struct RunCase
{
	const char *name;
	std::vector<Blob> blobs;
};

std::vector<Blob> Row(int x, int y, int count)
{
	std::vector<Blob> blobs;
	for (int k = 0; k < count; ++k)
	{
		blobs.push_back({ x + k, y, (k * 37) % 256, 255 - (k * 11) % 256, k % 2 ? 0 : 255 });
	}
	return blobs;
}

std::vector<RunCase> Cases()
{
	std::vector<RunCase> cases = {
		{ "one blob", { { 10, 10, 200, 100, 50 } } },
		{ "two blobs", Row(20, 5, 2) },
		{ "an odd run", Row(1, 1, 7) },
		{ "a full run", Row(100, 200, renderer::BlobRun::CAPACITY) },
		{ "more than a full run", Row(3, 300, 2 * renderer::BlobRun::CAPACITY + 5) },
		{ "a run to the right edge", Row(WINDOWW - 4 - 20, WINDOWH - 2, 20) },
	};
	// Blobs that overlap without extending a run: two on one pixel, a step back, the row below, a gap.
	std::vector<Blob> broken = Row(50, 50, 5);
	broken.push_back({ 54, 50, 1, 2, 3 });
	broken.push_back({ 53, 50, 90, 80, 70 });
	broken.push_back({ 54, 51, 255, 255, 255 });
	broken.push_back({ 55, 51, 0, 0, 0 });
	broken.push_back({ 57, 51, 128, 64, 32 });
	cases.push_back({ "broken runs", broken });
	return cases;
}

TEST(RendererBlobRun, DrawsEveryPixelAsTheBlobsOneByOne)
{
	std::vector<bool> lanes = { false };
	if (renderer::HasWideIntegerLanes())
	{
		lanes.push_back(true);
	}
	for (bool wideLanes : lanes)
	{
		for (const RunCase &test : Cases())
		{
			std::vector<uint32_t> expected = NoisyScreen(), drawn = NoisyScreen();
			for (const Blob &blob : test.blobs)
			{
				DrawOneByOne(expected, blob);
			}
			DrawInRuns(drawn, test.blobs, wideLanes);
			for (size_t i = 0; i < expected.size(); ++i)
			{
				ASSERT_EQ(drawn[i], expected[i]) << test.name << (wideLanes ? ", wide lanes" : ", narrow lanes")
												 << ": pixel (" << i % WINDOWW << ", " << i / WINDOWW << ")";
			}
		}
	}
}
}

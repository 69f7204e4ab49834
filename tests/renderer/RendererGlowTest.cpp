// The glow of the particle pass: rows of neighbouring glowing particles of mixed colours, at the screen's edges and
// among other effects, drawn in the widest lanes the processor has and in 128-bit lanes.
#include "RendererScenes.h"
#include "RendererTestSupport.h"

#include "common/GlobalRandom.h"
#include "graphics/RendererEffectQuads.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{
using test::TEST_ELEMENT;

// A particle's look from its own fields: the mode from ctype, the colour from tmp, the alpha from life, so that
// neighbouring particles of one element glow in different colours.
int LookFromFields(Renderer *, Particle *particle, int, int, int &pixelMode, int &cola, int &colr, int &colg,
	int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	pixelMode = particle->ctype;
	cola = particle->life;
	colr = PixelRed(uint32_t(particle->tmp));
	colg = PixelGreen(uint32_t(particle->tmp));
	colb = PixelBlue(uint32_t(particle->tmp));
	firea = cola;
	firer = colr;
	fireg = colg;
	fireb = colb;
	return 0;
}

struct GlowingParticle
{
	int x, y, mode, alpha;
	uint32_t colour;
};

// Rows of neighbouring particles, one to 24 long, starting anywhere or hard by one of the screen's edges, each
// particle of its own colour and alpha; a few alphas at the ends of the range.
std::vector<GlowingParticle> GlowSoup(std::mt19937 &random, const std::vector<int> &modes)
{
	std::vector<GlowingParticle> soup;
	auto below = [&](int limit) { return int(random() % uint32_t(limit)); };
	auto near = [&](int limit) {
		switch (below(3))
		{
		case 0:
			return below(7);
		case 1:
			return limit - 1 - below(7);
		default:
			return below(limit);
		}
	};
	for (int run = 0; run < 60; ++run)
	{
		int x = near(XRES), y = near(YRES), length = 1 + below(24);
		for (int k = 0; k < length && x + k < XRES; ++k)
		{
			int alpha = below(4) == 0 ? (below(2) ? 255 : below(3)) : below(256);
			int mode = modes[size_t(below(int(modes.size())))];
			soup.push_back({ x + k, y, mode, alpha, uint32_t(random() & 0xFFFFFFu) });
		}
	}
	return soup;
}

void Place(test::Scene &scene, const GlowingParticle &glowing)
{
	int i = test::PlaceParticle(*scene.simulation, TEST_ELEMENT, float(glowing.x), float(glowing.y));
	Particle &particle = scene.simulation->parts[i];
	particle.ctype = glowing.mode;
	particle.life = glowing.alpha;
	particle.tmp = int(glowing.colour);
}

// The adds of a glowing particle pixel by pixel: the centre at 192/255 of its alpha and its four sides at 96/255,
// then the ring (the cross's arms out to 5 and the pixels off them up to 5 away on each axis and 7 in sum) at 1/51.
void DirectGlow(std::vector<uint32_t> &screen, const GlowingParticle &glowing)
{
	int r = PixelRed(glowing.colour), g = PixelGreen(glowing.colour), b = PixelBlue(glowing.colour);
	auto add = [&](int x, int y, int alpha) {
		if (x >= 0 && x < WINDOWW && y >= 0 && y < WINDOWH)
		{
			uint32_t &pixel = screen[size_t(y * WINDOWW + x)];
			pixel = AddedPixel(pixel, r, g, b, alpha);
		}
	};
	if (glowing.mode & PMODE_FLAT)
	{
		screen[size_t(glowing.y * WINDOWW + glowing.x)] = glowing.colour;
	}
	if (glowing.mode & PMODE_ADD)
	{
		add(glowing.x, glowing.y, glowing.alpha);
	}
	int centre = glowing.alpha * 192 / 255, side = glowing.alpha * 96 / 255, ring = glowing.alpha / 51;
	add(glowing.x, glowing.y, centre);
	for (auto [dx, dy] : { std::pair{ -1, 0 }, std::pair{ 1, 0 }, std::pair{ 0, -1 }, std::pair{ 0, 1 } })
	{
		add(glowing.x + dx, glowing.y + dy, side);
	}
	for (int dy = -5; dy <= 5; ++dy)
	{
		for (int dx = -5; dx <= 5; ++dx)
		{
			bool onArm = dx == 0 || dy == 0;
			if ((dx || dy) && (onArm || std::abs(dx) + std::abs(dy) <= 7))
			{
				add(glowing.x + dx, glowing.y + dy, ring);
			}
		}
	}
}

class RendererGlow : public testing::TestWithParam<bool>
{
protected:
	void SetUp() override
	{
		renderer::AllowWideIntegerLanes(GetParam());
	}
	void TearDown() override
	{
		renderer::AllowWideIntegerLanes(true);
	}
};

TEST(RendererGlowAlphas, EveryAlphaSplitsAsTheDivisionsDo)
{
	for (int alpha = 0; alpha <= 255; ++alpha)
	{
		renderer::GlowAlphas alphas = renderer::SplitGlowAlpha(alpha);
		EXPECT_EQ(alphas.centre, alpha * 192 / 255) << alpha;
		EXPECT_EQ(alphas.side, alpha * 96 / 255) << alpha;
		EXPECT_EQ(alphas.ring, alpha / 51) << alpha;
	}
}

// Every pixel of the screen, over a background of arbitrary bytes (top bytes included), against the adds made one
// pixel at a time in the particles' order.
TEST_P(RendererGlow, RowsOfMixedGlowsAddAsPixelByPixel)
{
	const std::vector<int> modes = { PMODE_GLOW, PMODE_GLOW | PMODE_ADD, PMODE_GLOW | PMODE_ADD | FIRE_ADD,
		PMODE_FLAT | PMODE_GLOW };
	std::mt19937 random(20261228);
	for (int trial = 0; trial < 3; ++trial)
	{
		test::Scene scene;
		scene.renderer->SetRenderModes({ RENDER_GLOW, RENDER_BASC, RENDER_FIRE });
		test::DefineElement(*scene.simulation, TEST_ELEMENT, 0xFFFFFF, TYPE_SOLID, &LookFromFields);
		std::vector<GlowingParticle> soup = GlowSoup(random, modes);
		for (const GlowingParticle &glowing : soup)
		{
			Place(scene, glowing);
		}
		std::vector<uint32_t> expected(size_t(WINDOWW * WINDOWH));
		for (uint32_t &pixel : expected)
		{
			pixel = random();
		}
		std::copy(expected.begin(), expected.end(), scene.canvas->Pixels());
		for (const GlowingParticle &glowing : soup)
		{
			DirectGlow(expected, glowing);
		}
		scene.renderer->RenderParticles();
		int wrong = 0;
		for (int y = 0; y < WINDOWH; ++y)
		{
			for (int x = 0; x < WINDOWW; ++x)
			{
				uint32_t drawn = scene.Pixel(x, y), wanted = expected[size_t(y * WINDOWW + x)];
				if (drawn != wanted && ++wrong <= 5)
				{
					ADD_FAILURE() << "trial " << trial << " (" << x << ", " << y << "): " << std::hex << drawn
								  << " instead of " << wanted;
				}
			}
		}
		EXPECT_EQ(wrong, 0) << "trial " << trial;
	}
}

uint64_t ScreenHash(const test::Scene &scene)
{
	uint64_t hash = 1469598103934665603ull;
	for (int i = 0; i < WINDOWW * WINDOWH; ++i)
	{
		hash ^= scene.canvas->Pixels()[i];
		hash *= 1099511628211ull;
	}
	return hash;
}

struct ModeCase
{
	const char *name;
	std::vector<uint32_t> renderModes;
	std::vector<uint32_t> displayModes;
	uint64_t hash;
};

// Rows of glows whose draws interleave, in the particles' order, with sparks, flares, blobs and blurred pixels on
// the same pixels, over three frames of fire planes and persistent displays; pinned from the pixel-by-pixel glow.
TEST_P(RendererGlow, GlowsAmongOtherEffectsKeepTheirFrames)
{
	const std::vector<int> modes = { PMODE_GLOW | PMODE_ADD | FIRE_ADD, PMODE_GLOW | PMODE_BLEND,
		PMODE_GLOW | PMODE_BLOB, PMODE_GLOW | PMODE_ADD | PMODE_BLUR, PMODE_SPARK | PMODE_ADD,
		PMODE_FLARE | PMODE_GLOW | PMODE_ADD, PMODE_FLAT | FIRE_BLEND, PMODE_GLOW | FIRE_ADD | FIRE_FAINT };
	const ModeCase cases[] = {
		{ "fancy", { RENDER_FIRE, RENDER_FAINT, RENDER_GLOW, RENDER_BLUR, RENDER_EFFE, RENDER_BASC },
			{ DISPLAY_WARP }, 0x292a39d3b304076eull },
		{ "persistent glow", { RENDER_GLOW, RENDER_EFFE, RENDER_BASC }, { DISPLAY_PERS }, 0xdba1a2e58421c45eull },
		{ "glow over blobs", { RENDER_GLOW, RENDER_FIRE, RENDER_BLOB, RENDER_EFFE }, {}, 0x19189ac763f805e0ull },
		{ "glow with blur and fire", { RENDER_GLOW, RENDER_BLUR, RENDER_FIRE, RENDER_FAINT }, {},
			0xc7d7b492124c0eabull },
	};
	for (const ModeCase &modeCase : cases)
	{
		GlobalRandom = RandomGenerator(3, 5);
		std::mt19937 random(77);
		test::Scene scene;
		scene.renderer->SetRenderModes(modeCase.renderModes);
		scene.renderer->SetDisplayModes(modeCase.displayModes);
		test::DefineElement(*scene.simulation, TEST_ELEMENT, 0xFFFFFF, TYPE_SOLID, &LookFromFields);
		for (const GlowingParticle &glowing : GlowSoup(random, modes))
		{
			Place(scene, glowing);
		}
		for (int frame = 0; frame < 3; ++frame)
		{
			scene.renderer->ClearScreen();
			scene.renderer->RenderSimulation();
		}
		uint64_t hash = ScreenHash(scene);
		EXPECT_EQ(hash, modeCase.hash) << modeCase.name << ": 0x" << std::hex << hash;
	}
}

INSTANTIATE_TEST_SUITE_P(Lanes, RendererGlow, testing::Bool(),
	[](const testing::TestParamInfo<bool> &info) { return std::string(info.param ? "Wide" : "Narrow"); });
}

// Decoration: the colour painted onto particles under the seven modes, with its brush, line, box and fill
// forms, and the colour spaces in which the smudge averages.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "simulation/CoordStack.h"
#include "simulation/DrawingGeometry.h"
#include "simulation/DrawingModes.h"
#include "simulation/Simulation.h"

namespace
{
// 1/255 as the single-precision factor that turns a given channel into the 0..1 scale.
constexpr float GIVEN_CHANNEL_SCALE = 0.003921569f;
// The add, subtract, multiply and divide modes move a channel by this fraction of the given colour.
constexpr float BLEND_FRACTION = 0.01f;
// A smudge onto an undecorated particle starts three steps of 255 less opaque than its neighbours.
constexpr float SMUDGE_NEW_ALPHA_DROP = 0.011764706f;
// A fill follows pixels whose channel differences from the followed colour sum to less than this.
constexpr int FILL_SIMILARITY = 15;

constexpr int SMUDGE_REACH = 2;
constexpr int SMUDGE_MARGIN = CELL;

// The four channels of a decoration on the 0..1 scale.
struct Channels
{
	float alpha;
	float red;
	float green;
	float blue;
};

Channels StoredChannels(uint32_t colour)
{
	return Channels{float((colour >> 24) & 0xFF) / 255.0f, float((colour >> 16) & 0xFF) / 255.0f,
		float((colour >> 8) & 0xFF) / 255.0f, float(colour & 0xFF) / 255.0f};
}

uint32_t ChannelByte(float value)
{
	int rounded = int(value * 255.0f + 0.5f);
	return uint32_t(std::clamp(rounded, 0, 255));
}

uint32_t PackChannels(const Channels& channels)
{
	return ChannelByte(channels.alpha) << 24 | ChannelByte(channels.red) << 16 | ChannelByte(channels.green) << 8 |
		ChannelByte(channels.blue);
}

uint32_t GivenColour(int r, int g, int b, int a)
{
	return PackChannels(Channels{a * GIVEN_CHANNEL_SCALE, r * GIVEN_CHANNEL_SCALE, g * GIVEN_CHANNEL_SCALE,
		b * GIVEN_CHANNEL_SCALE});
}

float Power(float value, double exponent)
{
	return float(std::pow(double(value), exponent));
}

float ToLinear(float c, int space)
{
	switch (space)
	{
	case DECOSPACE_SRGB:
		return c <= 0.04045f ? c * 0.07739938f : Power((c + 0.055f) * 0.94786733f, 2.4);
	case DECOSPACE_GAMMA22:
		return Power(c, 2.2);
	case DECOSPACE_GAMMA18:
		return Power(c, 1.8);
	default:
		return c;
	}
}

float FromLinear(float c, int space)
{
	switch (space)
	{
	case DECOSPACE_SRGB:
		return c <= 0.0031308f ? c * 12.92f : Power(c, 0.41666666) * 1.055f - 0.055f;
	case DECOSPACE_GAMMA22:
		return Power(c, 0.45454544);
	case DECOSPACE_GAMMA18:
		return Power(c, 0.5555556);
	default:
		return c;
	}
}

// The modes that move each colour channel by a fraction s of the given channel c; alpha stays.
float Blend(int mode, float current, float c, float s)
{
	switch (mode)
	{
	case DECO_ADD:
		return current + c * s;
	case DECO_SUBTRACT:
		return current - c * s;
	case DECO_MULTIPLY:
		return current * (1.0f + c * s);
	default:
		return current / (1.0f + c * s);
	}
}

uint32_t Blended(uint32_t colour, int r, int g, int b, int a, int mode)
{
	Channels channels = StoredChannels(colour);
	float s = a * GIVEN_CHANNEL_SCALE * BLEND_FRACTION;
	channels.red = Blend(mode, channels.red, r * GIVEN_CHANNEL_SCALE, s);
	channels.green = Blend(mode, channels.green, g * GIVEN_CHANNEL_SCALE, s);
	channels.blue = Blend(mode, channels.blue, b * GIVEN_CHANNEL_SCALE, s);
	return PackChannels(channels);
}

// The average of the decorated particles on the outer ring of the 5 x 5 square around (x, y); the inner
// diamond is left out. The colour stays when none is decorated.
uint32_t Smudged(const Simulation& sim, int x, int y, uint32_t colour)
{
	Channels sum = {0.0f, 0.0f, 0.0f, 0.0f};
	int count = 0;
	for (int dx = -SMUDGE_REACH; dx <= SMUDGE_REACH; dx++)
	{
		for (int dy = -SMUDGE_REACH; dy <= SMUDGE_REACH; dy++)
		{
			if (std::abs(dx) + std::abs(dy) <= SMUDGE_REACH)
			{
				continue;
			}
			uint32_t entry = sim.pmap[y + dy][x + dx];
			uint32_t neighbour = entry ? sim.parts[PmapIndex(entry)].dcolour : 0;
			if (!neighbour)
			{
				continue;
			}
			Channels channels = StoredChannels(neighbour);
			sum.alpha += ToLinear(channels.alpha, sim.decoSpace);
			sum.red += ToLinear(channels.red, sim.decoSpace);
			sum.green += ToLinear(channels.green, sim.decoSpace);
			sum.blue += ToLinear(channels.blue, sim.decoSpace);
			count++;
		}
	}
	if (!count)
	{
		return colour;
	}
	Channels average = {FromLinear(sum.alpha / count, sim.decoSpace), FromLinear(sum.red / count, sim.decoSpace),
		FromLinear(sum.green / count, sim.decoSpace), FromLinear(sum.blue / count, sim.decoSpace)};
	if (!colour)
	{
		average.alpha -= SMUDGE_NEW_ALPHA_DROP;
	}
	return PackChannels(average);
}

bool InSmudgeArea(int x, int y)
{
	return x >= SMUDGE_MARGIN && x <= XRES - 1 - SMUDGE_MARGIN && y >= SMUDGE_MARGIN && y <= YRES - 1 - SMUDGE_MARGIN;
}

// The particle that decoration at the pixel colours: the photon over the particle of pmap; -1 when empty.
int DecorationTarget(const Simulation& sim, int x, int y)
{
	uint32_t entry = sim.photons[y][x] ? sim.photons[y][x] : sim.pmap[y][x];
	return entry ? PmapIndex(entry) : -1;
}

bool IsSimilar(const uint32_t* frame, int x, int y, int sr, int sg, int sb)
{
	uint32_t pixel = frame[y * Simulation::RENDERED_FRAME_WIDTH + x];
	int red = int((pixel >> 16) & 0xFF);
	int green = int((pixel >> 8) & 0xFF);
	int blue = int(pixel & 0xFF);
	return std::abs(sr - red) + std::abs(sg - green) + std::abs(sb - blue) < FILL_SIMILARITY;
}
}

void Simulation::SetDecoSpace(int space)
{
	bool known = space == DECOSPACE_LINEAR || space == DECOSPACE_GAMMA22 || space == DECOSPACE_GAMMA18;
	decoSpace = known ? space : DECOSPACE_SRGB;
}

void Simulation::ApplyDecoration(int x, int y, int r, int g, int b, int a, int mode)
{
	int target = DecorationTarget(*this, x, y);
	if (target < 0)
	{
		return;
	}
	uint32_t& colour = parts[target].dcolour;
	switch (mode)
	{
	case DECO_DRAW:
		colour = GivenColour(r, g, b, a);
		break;
	case DECO_CLEAR:
		colour = 0;
		break;
	case DECO_ADD:
	case DECO_SUBTRACT:
	case DECO_MULTIPLY:
	case DECO_DIVIDE:
		colour = Blended(colour, r, g, b, a, mode);
		break;
	case DECO_SMUDGE:
		if (InSmudgeArea(x, y))
		{
			colour = Smudged(*this, x, y, colour);
		}
		break;
	default:
		break;
	}
}

void Simulation::ApplyDecorationBrush(int x, int y, int r, int g, int b, int a, int mode, Brush* brush)
{
	if (!brush)
	{
		return;
	}
	drawing::ForEachBrushPixel(*brush, x, y, drawing::RowOrder::TopFirst,
		[&](int px, int py) { ApplyDecoration(px, py, r, g, b, a, mode); });
}

void Simulation::ApplyDecorationLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a, int mode, Brush* brush)
{
	if (!brush)
	{
		return;
	}
	drawing::WalkLine(x1, y1, x2, y2, drawing::ThinLineRule(*brush, drawing::LineExtraPoints::PastEnd),
		[&](int x, int y) { ApplyDecorationBrush(x, y, r, g, b, a, mode, brush); });
}

void Simulation::ApplyDecorationBox(int x1, int y1, int x2, int y2, int r, int g, int b, int a, int mode)
{
	drawing::ForEachBoxPixel(x1, y1, x2, y2, drawing::RowOrder::TopFirst,
		[&](int x, int y) { ApplyDecoration(x, y, r, g, b, a, mode); });
}

// The area follows the picture, not the particles: whatever looks alike on screen, empty space included.
void Simulation::ApplyDecorationFill(const uint32_t* renderedFrame, int x, int y, int r, int g, int b, int a, int sr,
	int sg, int sb)
{
	if (!renderedFrame || !InBounds(x, y))
	{
		return;
	}
	std::unique_ptr<uint8_t[][XRES]> visited(new (std::nothrow) uint8_t[YRES][XRES]());
	if (!visited || !IsSimilar(renderedFrame, x, y, sr, sg, sb))
	{
		return;
	}
	uint32_t colour = GivenColour(r, g, b, a);
	auto similar = [&](int px, int py) { return IsSimilar(renderedFrame, px, py, sr, sg, sb); };
	auto unvisitedSimilar = [&](int px, int py) { return !visited[py][px] && similar(px, py); };
	RunStackFill(x, y, [&](CoordStack& stack, CoordStack::Coord entry) {
		int py = entry.y;
		int x1 = entry.x;
		int x2 = entry.x;
		while (x1 > 0 && unvisitedSimilar(x1 - 1, py))
		{
			x1--;
		}
		// Only the first step to the right looks at the visited map.
		if (x2 < XRES - 1 && !visited[py][x2 + 1])
		{
			while (x2 < XRES - 1 && similar(x2 + 1, py))
			{
				x2++;
			}
		}
		for (int px = x1; px <= x2; px++)
		{
			int target = DecorationTarget(*this, px, py);
			if (target >= 0)
			{
				parts[target].dcolour = colour;
			}
			visited[py][px] = 1;
		}
		for (int childY : {py - 1, py + 1})
		{
			for (int px = x1; childY >= 0 && childY < YRES && px <= x2; px++)
			{
				if (unvisitedSimilar(px, childY))
				{
					stack.push(px, childY);
				}
			}
		}
	});
}

// The 37 built-in icons: which private-use glyphs each draws, where, and in which normal and inverted colours.
#include "graphics/Canvas.h"

#include <array>

namespace
{
struct IconColour
{
	uint8_t r, g, b;
};

constexpr IconColour WHITE{ 255, 255, 255 };
constexpr IconColour BLACK{ 0, 0, 0 };

// One glyph of an icon, placed relative to the icon's own position, with a colour for each of the
// two backgrounds.
struct IconLayer
{
	uint32_t glyph;
	int dx, dy;
	IconColour normal, inverted;
};

// An icon as a stack of up to three glyphs, drawn in array order, so a later layer lies over an
// earlier one.
struct IconPicture
{
	// Only the first layerCount entries are meaningful; the remaining ones are zero-filled and
	// must not be drawn.
	std::array<IconLayer, 3> layers;
	int layerCount;
	// The normal set adds its glyphs (so overlapping bars mix on a dark background) instead of blending them.
	bool addWhenNormal = false;
	// Text drawn after the glyphs at (x + 2, y) in the first layer's colour.
	bool voteText = false;
};

constexpr IconLayer Plain(uint32_t glyph, int dx, int dy, IconColour normal, IconColour inverted)
{
	return { glyph, dx, dy, normal, inverted };
}

// The count is written by hand here and in Two, as nothing derives it from the layers given. Both
// flags keep their false defaults.
constexpr IconPicture One(IconLayer layer)
{
	return { { layer }, 1 };
}

// The first layer is the lower one, so a coloured filling goes first and its outline second.
constexpr IconPicture Two(IconLayer first, IconLayer second)
{
	return { { first, second }, 2 };
}

// Indexed by the Icon value, so the rows must stay in the order of the enumeration: a row inserted
// in the middle shifts every icon after it. Too many rows fail to compile, but too few do not: the
// missing ones at the end become pictures with a layerCount of 0, which draw nothing.
constexpr std::array<IconPicture, ICON_COUNT> icons = { {
	One(Plain('t', 0, -1, WHITE, BLACK)),
	One(Plain(0xE001, 0, -1, WHITE, BLACK)),
	One(Plain(0xE011, 0, -1, WHITE, BLACK)),
	One(Plain(0xE002, 0, -1, WHITE, BLACK)),
	{ { Plain(0xE04B, -11, 0, { 0, 187, 18 }, { 0, 100, 0 }) }, 1, false, true },
	One(Plain(0xE04A, 0, -1, { 187, 40, 0 }, { 100, 10, 0 })),
	One(Plain(0xE003, 0, -1, WHITE, BLACK)),
	One(Plain(0xE012, 0, -1, WHITE, BLACK)),
	One(Plain(0xE004, 0, 0, WHITE, BLACK)),
	{ { Plain(0xE058, 0, 0, { 255, 0, 0 }, { 255, 0, 0 }), Plain(0xE059, 0, 0, { 0, 255, 0 }, { 0, 255, 0 }),
		  Plain(0xE05A, 0, 0, { 0, 0, 255 }, { 0, 0, 255 }) },
		3, true },
	One(Plain(0xE04F, 0, 0, WHITE, BLACK)),
	One(Plain(0xE010, 0, -1, WHITE, BLACK)),
	{ { Plain(0xE029, 0, -1, { 144, 48, 32 }, { 44, 48, 32 }), Plain(0xE028, 0, -1, { 32, 144, 32 }, { 32, 44, 32 }),
		  Plain(0xE027, 0, -1, WHITE, { 128, 128, 128 }) },
		3 },
	One(Plain(0xE026, 0, -1, WHITE, { 32, 32, 32 })),
	Two(Plain(0xE014, 0, -1, { 192, 160, 64 }, { 192, 160, 64 }), Plain(0xE013, 0, -1, WHITE, { 32, 32, 32 })),
	One(Plain(0xE04C, 0, -1, { 192, 160, 64 }, { 100, 80, 32 })),
	Two(Plain(0xE00E, 0, -1, { 30, 30, 180 }, { 30, 30, 180 }), Plain(0xE00F, 0, -1, WHITE, WHITE)),
	Two(Plain(0xE006, 0, -1, { 159, 47, 31 }, { 159, 47, 31 }), Plain(0xE005, 0, -1, WHITE, BLACK)),
	Two(Plain(0xE006, 0, -1, { 32, 144, 32 }, { 32, 144, 32 }), Plain(0xE009, 0, -1, WHITE, BLACK)),
	One(Plain(0xE063, 0, -1, { 255, 255, 0 }, { 140, 140, 0 })),
	Two(Plain(0xE00B, 0, -1, { 32, 64, 128 }, { 32, 64, 128 }), Plain(0xE00A, 0, -1, WHITE, BLACK)),
	Two(Plain(0xE00C, 0, -1, { 160, 144, 32 }, { 160, 144, 32 }), Plain(0xE004, 0, -1, WHITE, BLACK)),
	One(Plain(0xE02A, 0, -1, { 230, 230, 230 }, { 20, 20, 20 })),
	One(Plain(0xE061, 1, -1, { 255, 255, 160 }, { 255, 255, 160 })),
	Two(Plain(0xE01B, 1, 0, { 255, 0, 0 }, { 255, 0, 0 }), Plain(0xE01C, 1, 0, { 255, 255, 64 }, { 255, 255, 64 })),
	One(Plain(0xE05F, 1, -1, { 200, 255, 255 }, { 200, 255, 255 })),
	One(Plain(0xE044, 1, -1, { 100, 150, 255 }, { 50, 70, 180 })),
	One(Plain(0xE03F, 1, -1, { 55, 255, 55 }, { 55, 180, 55 })),
	One(Plain(0xE05B, 1, 0, { 255, 255, 200 }, { 50, 50, 0 })),
	Two(Plain(0xE054, 1, 0, { 255, 55, 55 }, { 180, 55, 55 }), Plain(0xE055, 1, 0, { 55, 255, 55 }, { 55, 180, 55 })),
	One(Plain(0xE019, 1, 0, { 255, 212, 32 }, { 180, 160, 16 })),
	One(Plain(0xE018, 1, -1, { 128, 160, 255 }, { 128, 160, 255 })),
	One(Plain(0xE05E, 1, -1, WHITE, WHITE)),
	One(Plain(0xE01A, 1, 0, { 212, 212, 212 }, { 20, 20, 20 })),
	Two(Plain(0xE03E, 3, -1, { 255, 0, 0 }, { 255, 0, 0 }), Plain(0xE03D, 3, -1, WHITE, BLACK)),
	One(Plain(0xE060, 0, 0, WHITE, BLACK)),
	One(Plain(0xE053, 1, 0, { 205, 50, 205 }, { 255, 50, 255 })),
} };
}

// Draws the layers from the bottom up, each at its own offset from (x, y), then the optional text.
// The alpha applies to each glyph separately, so a translucent icon lets its lower layers show
// through the upper ones.
void Canvas::DrawIcon(int x, int y, Icon icon, uint8_t alpha, bool invert)
{
	int index = int(icon);
	// Both bounds are tested because an Icon converted from a number can be negative or too large,
	// and either would read outside the table. ICON_COUNT itself is already the first value too
	// large.
	const IconPicture &picture = icons[index >= 0 && index < ICON_COUNT ? index : NoIcon];
	for (int i = 0; i < picture.layerCount; ++i)
	{
		const IconLayer &layer = picture.layers[i];
		IconColour colour = invert ? layer.inverted : layer.normal;
		// Adding suits a dark background only. On a light one the sums would run towards white and
		// the glyphs would fade away, so the inverted set is blended.
		if (picture.addWhenNormal && !invert)
		{
			AddChar(x + layer.dx, y + layer.dy, layer.glyph, colour.r, colour.g, colour.b, alpha);
		}
		else
		{
			DrawChar(x + layer.dx, y + layer.dy, layer.glyph, colour.r, colour.g, colour.b, alpha);
		}
	}
	if (picture.voteText)
	{
		// The text ignores the layer's own offset: with x at 50, the glyph at offset -11 starts at
		// 39 and the text at 52.
		IconColour colour = invert ? picture.layers[0].inverted : picture.layers[0].normal;
		DrawText(x + 2, y, "Vote", colour.r, colour.g, colour.b, alpha);
	}
}

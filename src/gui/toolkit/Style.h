// ui::Style, the look of a component: text alignment, colours for its four states, margins, border sides,
// an icon and an optional texture.
#pragma once

#include "common/Colour.h"
#include "graphics/Icon.h"
#include "graphics/PixelBuffer.h"

#include <cstdint>
#include <memory>

namespace ui
{
// Four values, one per side, in the order top, right, bottom, left.
struct Border
{
	int32_t Top = 0;
	int32_t Right = 0;
	int32_t Bottom = 0;
	int32_t Left = 0;

	constexpr bool operator==(const Border &other) const = default;
};

class Style
{
public:
	Style() = default;
	// A copy owns a copy of the texture, so that every style owns its texture alone.
	Style(const Style &other);
	Style &operator=(const Style &other);
	Style(Style &&other) noexcept = default;
	Style &operator=(Style &&other) noexcept = default;
	~Style() = default;

	// Null when the style has no texture.
	PixelBuffer *GetTexture() const
	{
		return texture.get();
	}
	// Keeps a copy of the picture; null leaves the style without a texture.
	void SetTexture(const PixelBuffer *picture);

	// 0 top, 1 middle, 2 bottom.
	int32_t verticalAlign = 1;
	// 0 left, 1 centre, 2 right.
	int32_t horizontalAlign = 1;

	Colour backgroundHover = Colour(20, 20, 20, 255);
	Colour backgroundNormal = Colour(0, 0, 0, 255);
	Colour backgroundPressed = Colour(255, 255, 255, 255);
	Colour backgroundDisabled = Colour(10, 10, 10, 255);
	Colour textHover = Colour(255, 255, 255, 255);
	Colour textNormal = Colour(255, 255, 255, 255);
	Colour textPressed = Colour(0, 0, 0, 255);
	Colour textDisabled = Colour(100, 100, 100, 255);
	Colour borderHover = Colour(255, 255, 255, 255);
	Colour borderNormal = Colour(200, 200, 200, 255);
	Colour borderPressed = Colour(235, 235, 235, 255);
	// Drawn only by widgets that set it (the game screen's tool buttons mark their favourites with it).
	Colour highlightColour = Colour(0, 0, 0, 0);
	Colour borderDisabled = Colour(100, 100, 100, 255);

	// Space between the widget's edge and its text.
	Border margin = Border{ 1, 4, 1, 4 };
	// Which sides of the border are drawn: non-zero for a drawn side.
	Border border = Border{ 1, 1, 1, 1 };
	// Drawn before the text; NoIcon for none.
	Icon icon = NoIcon;

private:
	std::unique_ptr<PixelBuffer> texture;
};
}

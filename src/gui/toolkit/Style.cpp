// Copying a style and its texture.
#include "gui/toolkit/Style.h"

namespace ui
{
namespace
{
std::unique_ptr<PixelBuffer> CopyOf(const PixelBuffer *picture)
{
	if (!picture)
	{
		return nullptr;
	}
	return std::make_unique<PixelBuffer>(*picture);
}
}

// Written out because a unique_ptr cannot be copied. A field added to the class must be added here
// too, or copies will get its default value.
Style::Style(const Style &other)
	: verticalAlign(other.verticalAlign), horizontalAlign(other.horizontalAlign),
	  backgroundHover(other.backgroundHover), backgroundNormal(other.backgroundNormal),
	  backgroundPressed(other.backgroundPressed), backgroundDisabled(other.backgroundDisabled),
	  textHover(other.textHover), textNormal(other.textNormal), textPressed(other.textPressed),
	  textDisabled(other.textDisabled), borderHover(other.borderHover), borderNormal(other.borderNormal),
	  borderPressed(other.borderPressed), highlightColour(other.highlightColour),
	  borderDisabled(other.borderDisabled), margin(other.margin), border(other.border), icon(other.icon),
	  texture(CopyOf(other.texture.get()))
{
}

Style &Style::operator=(const Style &other)
{
	if (this != &other)
	{
		// The copy is made before anything is overwritten, so a failed allocation leaves this
		// style as it was. The move then hands over the new texture.
		Style copy(other);
		*this = std::move(copy);
	}
	return *this;
}

void Style::SetTexture(const PixelBuffer *picture)
{
	// The copy is complete before the old texture is freed, so a style may be given its own
	// texture.
	texture = CopyOf(picture);
}
}

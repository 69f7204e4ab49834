// Signs: a text anchored at a pixel of the field, the link kinds it may spell and the text shown for it.
#pragma once

#include <cstdint>
#include <utility>

#include "common/String.h"

class Simulation;

enum SignLink : int32_t
{
	LinkNone = 0,
	LinkSave = 1,
	LinkThread = 2,
	LinkButton = 3,
	LinkSearch = 4,
};

struct Sign
{
	enum Justification : int32_t
	{
		Left = 0,
		Middle = 1,
		Right = 2,
		None = 3,
	};

	// Width in pixels of a text in the built-in font, colour escapes taking no room (Canvas::TextWidth). The
	// font belongs to the graphics library, which the simulation does not link, so the caller supplies it.
	using TextWidthFunction = int (*)(const String& text);

	int32_t x;
	int32_t y;
	Justification justification;  // saves and scripts may store other values; they place the sign as Middle
	String text;                  // as typed, placeholders and link syntax included

	Sign(String text, int x, int y, Justification justification);

	// The index of the bar that ends the link's target and its kind; (0, LinkNone) when the text is no link.
	std::pair<int, SignLink> SplitLink() const;

	// The shown text: a link's caption, or the text with its placeholders expanded from sim (which may be
	// null) at the anchor. Sets *usesPlaceholders to true when a placeholder was expanded; never clears it.
	String GetDisplayText(Simulation* sim, bool colourLinks, bool* usesPlaceholders) const;
	// The same, and the rectangle on the field in which the sign is drawn and clicked.
	String GetDisplayText(Simulation* sim, int& x0, int& y0, int& width, int& height, bool colourLinks,
		bool* usesPlaceholders, TextWidthFunction textWidth) const;
};

// ui::RichLabel, a one-line-per-newline text whose mark-up "{a:data|text}" makes clickable regions; a click on
// a region with action "a" opens its data as a link. Mark-up errors are shown in red in place of the text.
#pragma once

#include "gui/toolkit/Component.h"
#include "gui/toolkit/LineWrapper.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace ui
{
class RichLabel : public Component
{
public:
	struct RichTextRegion
	{
		// Positions in the display text.
		int start = 0;
		int finish = 0;
		// The action letter.
		int action = 0;
		String actionData;
	};

	RichLabel(Point position, Point size, String text);
	~RichLabel() override;

	void Draw(const Point &screenPosition) override;
	// Any button: opens the data of every link region around the boundary nearest the point.
	void OnMouseClick(int x, int y, int button) override;

	void SetText(String text);
	String GetText() const
	{
		return textSource;
	}
	String GetDisplayText() const
	{
		return displayText;
	}
	const std::vector<RichTextRegion> &GetRegions() const
	{
		return regions;
	}

private:
	LineWrapper textWrapper;
	String textSource;
	String displayText;
	// In the order in which they closed: inner regions before their outer one.
	std::vector<RichTextRegion> regions;

	// Never lets an exception out: an error becomes the display text.
	void ParseRichText();
	void Parse();
};

class RichTextParseException : public std::exception
{
public:
	explicit RichTextParseException(const String &message) : message(message.EncodeUtf8())
	{
	}
	const char *what() const noexcept override
	{
		return message.c_str();
	}

private:
	std::string message;
};
}

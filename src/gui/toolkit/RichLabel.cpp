// The rich label: the mark-up's state machine, error display, drawing and the link clicks.
#include "gui/toolkit/RichLabel.h"

#include "common/Platform.h"
#include "graphics/Canvas.h"

#include <algorithm>
#include <cctype>

namespace ui
{
namespace
{
// This bounds the nesting depth, not the number of regions: closing a region makes room for
// another.
constexpr size_t MAX_OPEN_REGIONS = 256;
constexpr char32_t LINK_ACTION = 'a';
// Colour code 8 followed by "r" draws in red.
constexpr char32_t COLOUR_CODE = 8;

// A region passes through ActionLetter, Colon and Data, then returns to Text for its visible part.
// In "{a:data|here}" the '|' makes that return, and the '}' is handled in Text.
enum class State
{
	Text,
	ActionLetter,
	Colon,
	Data,
};

// The server writes the links, so only web and save links are handed to the desktop opener: it would open local
// files and other handlers as well.
bool IsOpenableLink(const ByteString &link)
{
	ByteString lower = link;
	std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
	for (const char *scheme : { "http://", "https://", "qzsave:" })
	{
		if (lower.rfind(scheme, 0) == 0)
		{
			return true;
		}
	}
	return false;
}

// Data that cannot be written as UTF-8 is no link at all.
void Open(const String &data)
{
	ByteString link;
	try
	{
		link = data.EncodeUtf8();
	}
	catch (const std::exception &)
	{
		return;
	}
	if (IsOpenableLink(link))
	{
		Platform::OpenUri(link);
	}
}
}

RichLabel::RichLabel(Point position, Point size, String text) : Component(position, size), textSource(std::move(text))
{
	ParseRichText();
}

RichLabel::~RichLabel() = default;

void RichLabel::SetText(String text)
{
	textSource = std::move(text);
	ParseRichText();
}

void RichLabel::ParseRichText()
{
	try
	{
		Parse();
	}
	catch (const RichTextParseException &exception)
	{
		displayText = String(1, COLOUR_CODE) + "r" + "[Parse exception: " + ByteString(exception.what()).DecodeUtf8(true) +
			"]";
		// Regions closed before the error would point into text that is no longer shown, so they
		// must go as well.
		regions.clear();
	}
	// Both outcomes reach this point, so layout and wrapper always match the text on display,
	// error messages included.
	LayoutText(displayText);
	textWrapper.Update(displayText, false, 0);
}

// Copies the visible characters to the output and records each region by its positions there. "Go
// {a:data|here}!" becomes "Go here!" with one region from 3 to 7. Errors are thrown and left to
// ParseRichText.
void RichLabel::Parse()
{
	regions.clear();
	displayText.clear();
	if (textSource.empty())
	{
		return;
	}
	String output;
	String data;
	std::vector<RichTextRegion> open;
	State state = State::Text;
	for (char32_t c : textSource)
	{
		// A zero character ends the text early; a region still open at that point counts as
		// unclosed.
		if (c == 0)
		{
			break;
		}
		switch (state)
		{
		case State::Text:
			if (c == '{')
			{
				if (open.size() == MAX_OPEN_REGIONS)
				{
					throw RichTextParseException("Too many nested regions");
				}
				open.push_back(RichTextRegion{ int(output.size()), int(output.size()), 0, String() });
				state = State::ActionLetter;
			}
			else if (c == '}')
			{
				if (open.empty())
				{
					throw RichTextParseException("Unexpected '}'");
				}
				open.back().actionData = data;
				regions.push_back(open.back());
				open.pop_back();
			}
			else
			{
				output.push_back(c);
				if (!open.empty())
				{
					open.back().finish = int(output.size());
				}
			}
			break;
		case State::ActionLetter:
			open.back().action = int(c);
			state = State::Colon;
			break;
		case State::Colon:
			if (c != ':')
			{
				throw RichTextParseException("Expected ':'");
			}
			data.clear();
			state = State::Data;
			break;
		case State::Data:
			if (c == '|')
			{
				state = State::Text;
			}
			else
			{
				data.push_back(c);
			}
			break;
		}
	}
	// The states other than Text occur only inside an open region, so this check also catches a
	// text that stops in the middle of a region's header.
	if (!open.empty())
	{
		throw RichTextParseException("Unclosed region");
	}
	displayText = output;
}

void RichLabel::Draw(const Point &screenPosition)
{
	Component::Draw(screenPosition);
	const Colour &colour = style.textNormal;
	GetCanvas()->DrawText(screenPosition.X + textPosition.X, screenPosition.Y + textPosition.Y, displayText, colour.Red,
		colour.Green, colour.Blue, 255);
}

void RichLabel::OnMouseClick(int x, int y, int)
{
	// Draw shifts the text by textPosition, so the same shift is taken off before asking the
	// wrapper.
	int position = textWrapper.PointToIndex(x - textPosition.X, y - textPosition.Y).rawIndex;
	for (const RichTextRegion &region : regions)
	{
		// Both ends count as inside. With regions 0 to 3 and 3 to 6, a click at position 3 opens
		// both.
		if (region.start <= position && position <= region.finish && region.action == int(LINK_ACTION))
		{
			Open(region.actionData);
		}
	}
}
}

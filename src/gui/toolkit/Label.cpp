// The label: re-wrapping, the selection kept in raw positions and drawn on the display text through the
// visible-character positions, mouse selection, the copy keys and the context menu.
#include "gui/toolkit/Label.h"

#include "common/CleanText.h"
#include "graphics/Canvas.h"
#include "gui/toolkit/ContextMenu.h"
#include "gui/toolkit/FrontEnd.h"

#include <algorithm>

namespace ui
{
namespace
{
constexpr int LINE_HEIGHT = 12;
constexpr int HEIGHT_PADDING = 3;
constexpr int RIGHT_BUTTON = 3;
constexpr int SCAN_A = 4;
constexpr int SCAN_C = 6;
constexpr int COPY_ITEM = 0;
constexpr char32_t SELECTION_MARK = 1;
// Selection rectangles start a pixel above the line and are 10 pixels high.
constexpr int SELECTION_HEIGHT = 10;
}

// Inside the body, size is the parameter, so the −1 is still readable after ApplyAutoHeight has
// overwritten the member; autoHeight remembers it for later texts.
Label::Label(Point position, Point size, String text) : Component(position, size), text(std::move(text))
{
	autoHeight = size.Y == -1;
	WrapBoth();
	ApplyAutoHeight();
	UpdateSelection();
	LayoutDisplayText();
	menu = std::make_unique<ContextMenu>(this);
	menu->AddItem(ContextMenuItem{ COPY_ITEM, "Copy", true });
}

Label::~Label() = default;

// The display wrapper falls back to the text when no display text is set, so it holds what is
// drawn in both cases, while textWrapper serves the raw positions of the selection.
void Label::WrapBoth()
{
	int width = size.X - style.margin.Left - style.margin.Right;
	textWrapper.Update(text, multiline, width);
	displayWrapper.Update(displayText.empty() ? text : displayText, multiline, width);
}

void Label::ApplyAutoHeight()
{
	if (autoHeight)
	{
		// The lines of the text count, not those of the display text: three lines give 12 × 3 + 3
		// = 39.
		size.Y = LINE_HEIGHT * textWrapper.WrappedLines() + HEIGHT_PADDING;
	}
}

void Label::LayoutDisplayText()
{
	LayoutText(displayWrapper.WrappedText());
}

void Label::Refresh()
{
	// Wrapping comes first because the height, the clamped selection and the layout are all read
	// from the wrappers.
	WrapBoth();
	ApplyAutoHeight();
	UpdateSelection();
	LayoutDisplayText();
}

void Label::SetText(String newText)
{
	text = std::move(newText);
	Refresh();
}

void Label::SetDisplayText(String newText)
{
	displayText = std::move(newText);
	selecting = false;
	selectionStart = LineWrapper::Index{};
	selectionEnd = LineWrapper::Index{};
	Refresh();
}

String Label::GetText()
{
	return text;
}

void Label::SetMultiline(bool isMultiline)
{
	multiline = isMultiline;
	Refresh();
}

// Leaves autoHeight as it is, so on a label of fixed height a later SetText does not fit the
// height again.
void Label::AutoHeight()
{
	WrapBoth();
	size.Y = LINE_HEIGHT * textWrapper.WrappedLines() + HEIGHT_PADDING;
}

void Label::WrapText()
{
	WrapBoth();
	ApplyAutoHeight();
}

void Label::UpdateSelection()
{
	int length = int(text.size());
	for (LineWrapper::Index *end : { &selectionStart, &selectionEnd })
	{
		if (end->rawIndex < 0)
		{
			*end = LineWrapper::Index{};
		}
		else if (end->rawIndex > length)
		{
			*end = textWrapper.EndIndex();
		}
	}
	// Starts again from the unmarked wrapped text, so marks of an earlier selection do not pile
	// up.
	shownText = displayWrapper.WrappedText();
	if (HasSelection())
	{
		// The selection's wrapped indexes belong to textWrapper; the visible position is what
		// carries it over to the display text, whose breaks and colour codes may lie elsewhere.
		int a = displayWrapper.ClearToIndex(selectionStart.clearIndex).wrappedIndex;
		int b = displayWrapper.ClearToIndex(selectionEnd.clearIndex).wrappedIndex;
		shownText.insert(size_t(a), 1, SELECTION_MARK);
		// The first mark has moved everything behind it by one: a selection from 2 to 5 puts its
		// marks at 2 and 6.
		shownText.insert(size_t(b) + 1, 1, SELECTION_MARK);
	}
}

void Label::ClearSelection()
{
	selecting = false;
	selectionStart = LineWrapper::Index{};
	selectionEnd = LineWrapper::Index{};
	UpdateSelection();
}

void Label::SelectAll()
{
	selectionStart = LineWrapper::Index{};
	selectionEnd = textWrapper.EndIndex();
	UpdateSelection();
}

void Label::CopySelection()
{
	if (!HasSelection())
	{
		return;
	}
	// Raw positions index the text itself, not the display text; a selection from 3 to 7 copies 4
	// code points, and PushToClipboard then cleans them.
	PushToClipboard(text.substr(size_t(selectionStart.rawIndex), size_t(selectionEnd.rawIndex - selectionStart.rawIndex)));
}

void Label::PushToClipboard(const String &part)
{
	ClipboardPush(CleanText(part, false, true, false, false).EncodeUtf8());
}

void Label::OnContextMenuAction(int item)
{
	if (item == COPY_ITEM)
	{
		CopySelection();
	}
}

void Label::Tick(float)
{
	// A selection, or a drag still in progress, lasts only while the label has the focus.
	if (!IsFocused() && (HasSelection() || selecting))
	{
		ClearSelection();
	}
}

void Label::Draw(const Point &screenPosition)
{
	// The first Draw wraps once more, which takes in a width or margin changed since construction.
	if (!drawn)
	{
		LayoutDisplayText();
		WrapBoth();
		ApplyAutoHeight();
		UpdateSelection();
		drawn = true;
	}
	Canvas *canvas = GetCanvas();
	Point origin = screenPosition + textPosition;
	if (HasSelection())
	{
		int startX = 0;
		int startY = 0;
		int endX = 0;
		int endY = 0;
		int startLine = displayWrapper.IndexToPoint(displayWrapper.ClearToIndex(selectionStart.clearIndex), startX, startY);
		int endLine = displayWrapper.IndexToPoint(displayWrapper.ClearToIndex(selectionEnd.clearIndex), endX, endY);
		auto fill = [&](int x, int y, int width) {
			canvas->FillRect(origin.X + x, origin.Y + y - 1, width, SELECTION_HEIGHT, 255, 255, 255, 255);
		};
		// A selection within one line is a single rectangle. Over several lines, the first reaches
		// from its start to the text's right edge, the middle ones are full width and the last
		// ends at endX.
		if (startLine == endLine)
		{
			fill(startX, startY, endX - startX);
		}
		else
		{
			fill(startX, startY, textSize.X - startX);
			for (int line = startLine + 1; line < endLine; ++line)
			{
				fill(0, (line - 1) * LINE_HEIGHT, textSize.X);
			}
			fill(0, endY, endX);
		}
	}
	canvas->DrawText(origin.X, origin.Y, shownText, textColour.Red, textColour.Green, textColour.Blue, 255);
}

void Label::OnMouseClick(int x, int y, int button)
{
	if (button == RIGHT_BUTTON)
	{
		if (menu)
		{
			menu->Show(GetScreenPos() + Point(x, y));
		}
		return;
	}
	selecting = true;
	// The anchor stays where the button went down; start and end both begin there, so a plain
	// click leaves an empty selection.
	selectionAnchor = textWrapper.PointToIndex(x - textPosition.X, y - textPosition.Y);
	selectionStart = selectionAnchor;
	selectionEnd = selectionAnchor;
	UpdateSelection();
}

void Label::OnMouseMoved(int x, int y, int, int)
{
	if (!selecting)
	{
		return;
	}
	selectionPoint = textWrapper.PointToIndex(x - textPosition.X, y - textPosition.Y);
	// Keeps start at or before end whichever way the mouse is dragged, as HasSelection and
	// CopySelection need: an anchor at 7 and a pointer at 3 select from 3 to 7.
	if (selectionPoint.rawIndex < selectionAnchor.rawIndex)
	{
		selectionStart = selectionPoint;
		selectionEnd = selectionAnchor;
	}
	else
	{
		selectionStart = selectionAnchor;
		selectionEnd = selectionPoint;
	}
	UpdateSelection();
}

// Ends the drag wherever the button is released; Panel sends this event to its enabled children
// without a hit test.
void Label::OnMouseUp(int, int, int)
{
	selecting = false;
}

void Label::OnKeyPress(int, int scan, bool repeat, bool, bool ctrl, bool)
{
	if (repeat || !ctrl)
	{
		return;
	}
	if (scan == SCAN_C)
	{
		CopySelection();
	}
	else if (scan == SCAN_A)
	{
		SelectAll();
	}
}
}

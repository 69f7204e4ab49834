// The text box: typing, the editing keys, cut and paste, the input types and the limit, and drawing the border,
// caret and placeholder over the label's text.
#include "gui/toolkit/Textbox.h"

#include "common/CleanText.h"
#include "graphics/Canvas.h"
#include "gui/toolkit/ContextMenu.h"
#include "gui/toolkit/FrontEnd.h"
#include "gui/toolkit/Window.h"

namespace ui
{
namespace
{
constexpr int RIGHT_BUTTON = 3;
constexpr int SCAN_A = 4;
constexpr int SCAN_C = 6;
constexpr int SCAN_V = 25;
constexpr int SCAN_X = 27;
// The window system's key codes.
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_RETURN = 13;
constexpr int KEY_DELETE = 127;
constexpr int KEY_RIGHT = 0x4000004F;
constexpr int KEY_LEFT = 0x40000050;
constexpr int KEY_HOME = 0x4000004A;
constexpr int KEY_END = 0x4000004D;
constexpr int COPY_ITEM = 0;
constexpr int CUT_ITEM = 1;
constexpr int PASTE_ITEM = 2;
constexpr char32_t MASK_GLYPH = 0xE00D;
// The room an icon takes.
constexpr int ICON_ROOM = 13;
constexpr int PLACEHOLDER_ALPHA = 170;
constexpr int CARET_TOP = 2;
constexpr int CARET_BOTTOM = 9;

bool IsSeparator(char32_t c)
{
	return c == ' ' || c == '.' || c == ',' || c == '!' || c == '?' || c == '\n';
}
}

Textbox::Textbox(Point position, Point size, String text, String placeholder)
	: Label(position, size, ""), placeholder(std::move(placeholder))
{
	// The label starts empty, and this one call sets backingText, the shown text and the cursor
	// together. The qualified name makes plain that no override in a derived class runs during
	// construction.
	Textbox::SetText(std::move(text));
	ResetMenu(true);
}

Textbox::~Textbox() = default;

void Textbox::ResetMenu(bool cutAndCopyEnabled)
{
	// Taking the three items out before adding them keeps one of each when SetHidden comes through
	// here again.
	menu->RemoveItem(COPY_ITEM);
	menu->RemoveItem(CUT_ITEM);
	menu->RemoveItem(PASTE_ITEM);
	menu->AddItem(ContextMenuItem{ CUT_ITEM, "Cut", cutAndCopyEnabled });
	menu->AddItem(ContextMenuItem{ COPY_ITEM, "Copy", cutAndCopyEnabled });
	menu->AddItem(ContextMenuItem{ PASTE_ITEM, "Paste", true });
}

void Textbox::SetHidden(bool hidden)
{
	// Cut and Copy would put the hidden text on the clipboard, so they are disabled while masked.
	// OnKeyPress tests masked for their shortcuts.
	ResetMenu(!hidden);
	masked = hidden;
}

String Textbox::ShownForm() const
{
	// One glyph per character keeps the length equal, so cursor and selection indexes mean the
	// same in both forms.
	return masked ? String(backingText.size(), MASK_GLYPH) : backingText;
}

void Textbox::SetText(String newText)
{
	backingText = std::move(newText);
	// The label gets its text before the caret is placed, because the caret is measured on the
	// wrapped text.
	Label::SetText(ShownForm());
	cursor = int(backingText.size());
	PlaceCaret();
}

String Textbox::GetText()
{
	return backingText;
}

void Textbox::SetPlaceholder(String newPlaceholder)
{
	placeholder = std::move(newPlaceholder);
}

int Textbox::Room() const
{
	int room = size.X;
	if (style.icon != NoIcon)
	{
		room -= ICON_ROOM;
	}
	// A box 100 wide with an icon and side margins of 4 leaves 100 − 13 − 8 = 79 pixels.
	return room - style.margin.Left - style.margin.Right;
}

void Textbox::PlaceCaret()
{
	if (cursor == 0)
	{
		caretX = 0;
		caretY = 0;
		return;
	}
	UpdateCursorPosition();
}

void Textbox::UpdateCursorPosition()
{
	// The cursor counts characters of the text, so it is first turned into the wrapper's own
	// index, whose point becomes the caret.
	textWrapper.IndexToPoint(textWrapper.ClearToIndex(cursor), caretX, caretY);
}

void Textbox::FocusAndSelectAll()
{
	if (parentWindow)
	{
		parentWindow->SetFocusedComponent(this);
	}
	SelectAll();
}

bool Textbox::CharacterValid(char32_t character) const
{
	switch (inputType)
	{
	case Number:
		if (character == '-')
		{
			// With "12" in the box a minus is valid at cursor 0 but not at cursor 1.
			return cursor == 0 && (backingText.empty() || backingText[0] != '-');
		}
		return '0' <= character && character <= '9';
	case Numeric:
		return '0' <= character && character <= '9';
	case Multiline:
		if (character == '\n')
		{
			return true;
		}
		return 32 <= character && character <= 126;
	case All:
	default:
		return 32 <= character && character <= 126;
	}
}

bool Textbox::StringValid(const String &candidate) const
{
	for (char32_t character : candidate)
	{
		if (!CharacterValid(character))
		{
			return false;
		}
	}
	return true;
}

// Runs for plain cursor moves too, with changed false, to renew the layout and caret. The label's
// text has to be up to date before WrapText, and the caret comes after the layout it is measured
// on.
void Textbox::AfterTextChange(bool changed)
{
	if (changed && inputType == Numeric)
	{
		// The last character is kept, so "007" becomes "7" and "000" becomes "0".
		while (backingText.size() > 1 && backingText[0] == '0')
		{
			backingText.erase(0, 1);
		}
	}
	// Removing zeros does not move the cursor, so it may lie past the end: "05" with cursor 2
	// becomes "5" with cursor 1.
	cursor = std::min(cursor, int(backingText.size()));
	if (changed)
	{
		if (masked)
		{
			Label::SetText(ShownForm());
		}
		else
		{
			text = backingText;
		}
	}
	WrapText();
	UpdateSelection();
	LayoutText(displayWrapper.WrappedText());
	PlaceCaret();
	// The callback comes last, so it finds text, cursor and caret already in agreement.
	if (changed && actionCallback)
	{
		actionCallback();
	}
}

bool Textbox::DeleteSelection()
{
	int start = GetSelectionStart();
	int end = GetSelectionEnd();
	// The ends come from the label's selection, so they are checked against backingText before
	// erasing. Selecting 2 to 5 in "abcdefg" leaves "abfg" with the cursor at 2.
	if (start < 0 || end > int(backingText.size()))
	{
		return false;
	}
	backingText.erase(size_t(start), size_t(end - start));
	cursor = start;
	return true;
}

void Textbox::OnTextInput(const String &input)
{
	// One character that the input type rejects refuses the whole string.
	if (!StringValid(input) || readOnly)
	{
		return;
	}
	// The selection goes before the limit and width are tested, so typing over part of a full box
	// works: with limit 5 and two of five characters selected, three remain and there is room
	// again.
	if (HasSelection() && !DeleteSelection())
	{
		return;
	}
	bool belowLimit = limit == -1 || int(backingText.size()) < limit;
	bool fits = multiline || Canvas::TextWidth(backingText + input) <= Room();
	if (belowLimit && fits)
	{
		backingText.insert(size_t(cursor), input);
		cursor += int(input.size());
	}
	ClearSelection();
	// Reported as a change even if the input did not fit, since the selection may have been
	// removed.
	AfterTextChange(true);
}

bool Textbox::DeleteBack(bool word)
{
	if (backingText.empty() || cursor == 0)
	{
		return false;
	}
	if (!word)
	{
		backingText.erase(size_t(cursor - 1), 1);
		--cursor;
		return true;
	}
	// First the separators are skipped leftwards, then the word. In "one two" with cursor 7, p
	// stops at the space, index 3, so indexes 4 to 6 go and the cursor becomes 4.
	int p = std::min(cursor, int(backingText.size()) - 1);
	while (p >= 0 && IsSeparator(backingText[size_t(p)]))
	{
		--p;
	}
	while (p >= 0 && !IsSeparator(backingText[size_t(p)]))
	{
		--p;
	}
	if (cursor > p + 1)
	{
		backingText.erase(size_t(p + 1), size_t(cursor - (p + 1)));
		cursor = p + 1;
	}
	return true;
}

bool Textbox::DeleteForward(bool word)
{
	int length = int(backingText.size());
	if (backingText.empty() || cursor >= length)
	{
		return false;
	}
	if (!word)
	{
		backingText.erase(size_t(cursor), 1);
		return true;
	}
	// The separators after the cursor go together with the word behind them: "one two" with cursor
	// 3 becomes "one". The cursor stays where it is.
	int end = cursor;
	while (end < length && IsSeparator(backingText[size_t(end)]))
	{
		++end;
	}
	while (end < length && !IsSeparator(backingText[size_t(end)]))
	{
		++end;
	}
	backingText.erase(size_t(cursor), size_t(end - cursor));
	return true;
}

void Textbox::OnKeyPress(int key, int scan, bool repeat, bool, bool ctrl, bool)
{
	// These shortcuts return early because Cut and Paste finish through AfterClipboardEdit, and
	// the other two edit nothing. Other keys with Ctrl fall through, which is how Ctrl with
	// Backspace or Delete reaches word deletion. Holding the keys repeats a paste but not a copy
	// or cut.
	if (ctrl)
	{
		if (scan == SCAN_C && !masked && !repeat)
		{
			CopySelection();
			return;
		}
		if (scan == SCAN_V && !readOnly)
		{
			Paste();
			return;
		}
		if (scan == SCAN_X && !masked && !repeat && !readOnly)
		{
			Cut();
			return;
		}
		if (scan == SCAN_A)
		{
			SelectAll();
			return;
		}
	}
	bool changed = false;
	switch (key)
	{
	case KEY_HOME:
		cursor = 0;
		ClearSelection();
		break;
	case KEY_END:
		cursor = int(backingText.size());
		ClearSelection();
		break;
	case KEY_LEFT:
		if (cursor > 0)
		{
			--cursor;
		}
		ClearSelection();
		break;
	case KEY_RIGHT:
		if (cursor < int(backingText.size()))
		{
			++cursor;
		}
		ClearSelection();
		break;
	case KEY_RETURN:
		// Return passes through the typing checks, so it adds a newline only where the input type
		// allows one. OnTextInput has already run the callback, so changed stays false to avoid a
		// second call.
		OnTextInput("\n");
		break;
	case KEY_BACKSPACE:
	case KEY_DELETE:
		if (readOnly)
		{
			break;
		}
		if (HasSelection())
		{
			if (!DeleteSelection())
			{
				return;
			}
			changed = true;
		}
		else
		{
			changed = key == KEY_BACKSPACE ? DeleteBack(ctrl) : DeleteForward(ctrl);
		}
		if (changed)
		{
			// The ends of the old selection no longer fit the shortened text.
			ClearSelection();
		}
		break;
	default:
		break;
	}
	AfterTextChange(changed);
}

void Textbox::OnKeyRelease(int, int, bool, bool, bool, bool)
{
}

void Textbox::AfterClipboardEdit()
{
	ClearSelection();
	if (masked)
	{
		Label::SetText(ShownForm());
	}
	else
	{
		text = backingText;
	}
	WrapText();
	UpdateSelection();
	LayoutText(displayWrapper.WrappedText());
	PlaceCaret();
	if (actionCallback)
	{
		actionCallback();
	}
}

void Textbox::Cut()
{
	String part;
	if (HasSelection())
	{
		int start = GetSelectionStart();
		int end = GetSelectionEnd();
		if (start < 0 || end > int(backingText.size()))
		{
			return;
		}
		// The part is taken before the erase, since PushToClipboard still needs it afterwards.
		part = backingText.substr(size_t(start), size_t(end - start));
		backingText.erase(size_t(start), size_t(end - start));
		cursor = start;
	}
	else
	{
		if (backingText.empty())
		{
			return;
		}
		part = backingText;
		backingText.clear();
		cursor = 0;
	}
	PushToClipboard(part);
	AfterClipboardEdit();
}

void Textbox::Paste()
{
	bool digitsOnly = inputType == Number || inputType == Numeric;
	// Unlike typing, a paste is not refused for a character that does not fit the input type; it
	// is cleaned and then shortened.
	String pasted = CleanText(ClipboardPull().DecodeUtf8(true), true, true, inputType != Multiline, digitsOnly);
	if (HasSelection() && !DeleteSelection())
	{
		return;
	}
	if (limit != -1)
	{
		// SetText may have left more text than the limit. The lower bound of 0 keeps a negative
		// difference from turning into a huge size_t. With limit 10 and 7 characters present, 3
		// are kept.
		int allowed = std::max(0, limit - int(backingText.size()));
		pasted = pasted.substr(0, size_t(allowed));
	}
	if (!multiline && Canvas::TextWidth(backingText + pasted) > Room())
	{
		// Characters are taken one by one while they fit: 20 free pixels and glyphs 6 wide keep
		// three of them, 18 pixels in all.
		int room = Room() - Canvas::TextWidth(backingText);
		int width = 0;
		size_t kept = 0;
		while (kept < pasted.size() && width + Canvas::CharWidth(pasted[kept]) <= room)
		{
			width += Canvas::CharWidth(pasted[kept]);
			++kept;
		}
		pasted = pasted.substr(0, kept);
	}
	backingText.insert(size_t(cursor), pasted);
	cursor += int(pasted.size());
	AfterClipboardEdit();
}

void Textbox::SetCursorFromPoint(int x, int y)
{
	// The mouse position is relative to the box, but the wrapper expects it relative to the text.
	cursor = textWrapper.PointToIndex(x - textPosition.X, y - textPosition.Y).rawIndex;
	PlaceCaret();
}

void Textbox::OnMouseClick(int x, int y, int button)
{
	// The right button leaves the cursor alone, so a Paste chosen from the menu still goes to the
	// old place.
	if (button != RIGHT_BUTTON)
	{
		mouseDown = true;
		SetCursorFromPoint(x, y);
	}
	Label::OnMouseClick(x, y, button);
}

void Textbox::OnMouseMoved(int x, int y, int dx, int dy)
{
	// Window sends moves to live components wherever the mouse is, so a drag goes on outside the
	// box.
	if (mouseDown)
	{
		SetCursorFromPoint(x, y);
	}
	Label::OnMouseMoved(x, y, dx, dy);
}

void Textbox::OnMouseUp(int x, int y, int button)
{
	mouseDown = false;
	Label::OnMouseUp(x, y, button);
}

void Textbox::OnContextMenuAction(int item)
{
	if (item == COPY_ITEM)
	{
		CopySelection();
	}
	else if (item == CUT_ITEM && !readOnly)
	{
		Cut();
	}
	else if (item == PASTE_ITEM && !readOnly)
	{
		Paste();
	}
}

void Textbox::Tick(float timeStep)
{
	Label::Tick(timeStep);
}

void Textbox::Draw(const Point &screenPosition)
{
	// The label is drawn first so that the border, caret and icon lie over it.
	Label::Draw(screenPosition);
	Canvas *canvas = GetCanvas();
	if (IsFocused())
	{
		if (showBorder)
		{
			canvas->DrawRect(screenPosition.X, screenPosition.Y, size.X, size.Y, 255, 255, 255, 255);
		}
		int x = screenPosition.X + textPosition.X + caretX;
		int y = screenPosition.Y + textPosition.Y + caretY;
		canvas->DrawLine(x, y - CARET_TOP, x, y + CARET_BOTTOM, 255, 255, 255, 255);
	}
	else
	{
		if (text.empty())
		{
			canvas->DrawText(screenPosition.X + textPosition.X, screenPosition.Y + textPosition.Y, placeholder,
				textColour.Red, textColour.Green, textColour.Blue, PLACEHOLDER_ALPHA);
		}
		if (showBorder)
		{
			canvas->DrawRect(screenPosition.X, screenPosition.Y, size.X, size.Y, 160, 160, 160, 255);
		}
	}
	if (style.icon != NoIcon)
	{
		canvas->DrawIcon(screenPosition.X + iconPosition.X, screenPosition.Y + iconPosition.Y, style.icon, 255, false);
	}
}
}

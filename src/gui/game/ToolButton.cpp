// The tool button: any mouse button presses it, and its release over the button picks the slot before the action.
#include "gui/game/ToolButton.h"

#include "graphics/Canvas.h"
#include "gui/game/FavoriteList.h"

namespace
{
constexpr int LEFT_BUTTON = 1;
constexpr int MIDDLE_BUTTON = 2;
constexpr int RIGHT_BUTTON = 3;
constexpr size_t SHOWN_CHARACTERS = 7;
constexpr uint32_t FAVOURITE_MARK = 0xE068;
// A background at least this bright (blue + 3 green + 2 red) gets black text.
constexpr int LIGHT_BACKGROUND = 544;

// The default case covers -1, no slot, with the same black the constructor sets.
ui::Colour SelectionColour(int state)
{
	switch (state)
	{
	case 0:
		return ui::Colour(255, 0, 0, 255);
	case 1:
		return ui::Colour(0, 0, 255, 255);
	case 2:
		return ui::Colour(0, 255, 0, 255);
	case 3:
		return ui::Colour(0, 255, 255, 255);
	default:
		return ui::Colour(0, 0, 0, 255);
	}
}
}

ToolButton::ToolButton(ui::Point position, ui::Point size, String text, ByteString toolIdentifier, String toolTip) :
	ui::Button(position, size, text, toolTip),
	toolIdentifier(std::move(toolIdentifier))
{
	style.borderNormal = ui::Colour(0, 0, 0, 255);
	style.borderHover = ui::Colour(255, 0, 0, 255);
	style.highlightColour = ui::Colour(255, 255, 0, 255);
	// The layout is redone for the shortened text, since that is what Draw prints at textPosition.
	displayText = text.substr(0, SHOWN_CHARACTERS);
	ui::Component::LayoutText(displayText);
}

void ToolButton::SetSelectionState(int state)
{
	currentSelection = state;
	style.borderNormal = SelectionColour(state);
}

void ToolButton::OnMouseClick(int, int, int)
{
	pressed = true;
}

void ToolButton::OnMouseUp(int, int, int)
{
	pressed = false;
}

// Acts only while pressed is still set, so a release must arrive here before OnMouseUp clears the
// flag.
void ToolButton::OnMouseUnclick(int, int, int button)
{
	if (!pressed)
	{
		return;
	}
	pressed = false;
	// Button numbers and slot numbers differ: right is button 3 but slot 1, and middle is button 2
	// and slot 2. Other buttons leave the slot as it was, yet still run the action.
	if (button == LEFT_BUTTON)
	{
		SetSelectionState(0);
	}
	else if (button == RIGHT_BUTTON)
	{
		SetSelectionState(1);
	}
	else if (button == MIDDLE_BUTTON)
	{
		SetSelectionState(2);
	}
	// Runs last so that the action can read the new slot through GetSelectionState.
	DoAction();
}

void ToolButton::Draw(const ui::Point &screenPosition)
{
	Canvas *canvas = GetCanvas();
	int x = screenPosition.X;
	int y = screenPosition.Y;
	const ui::Colour &background = style.backgroundNormal;
	if (style.GetTexture())
	{
		canvas->DrawImage(style.GetTexture(), x + 2, y + 2, 255);
	}
	else
	{
		canvas->FillRect(x + 2, y + 2, size.X - 4, size.Y - 4, background.Red, background.Green, background.Blue,
			background.Alpha);
	}

	// The hover colour shows only on a button without a slot; otherwise the slot's colour stays
	// visible under the mouse.
	const ui::Colour &border = mouseInside && currentSelection == -1 ? style.borderHover : style.borderNormal;
	canvas->DrawRect(x, y, size.X, size.Y, border.Red, border.Green, border.Blue, border.Alpha);

	if (FavoriteList::Instance().IsFavorite(toolIdentifier))
	{
		const ui::Colour &mark = style.highlightColour;
		canvas->DrawChar(x, y, FAVOURITE_MARK, mark.Red, mark.Green, mark.Blue, mark.Alpha);
	}

	// Green weighs most. Pure green gives 765 and black text, pure red gives 510 and white text.
	// The background colour decides this even when an icon is drawn over it.
	int brightness = background.Blue + 3 * background.Green + 2 * background.Red;
	int shade = brightness >= LIGHT_BACKGROUND ? 0 : 255;
	canvas->DrawText(x + textPosition.X, y + textPosition.Y, displayText, shade, shade, shade, 255);
}

// The sign window: its layout, the edits it writes into the simulation's sign list, and the move of a sign.
#include "gui/game/SignWindow.h"

#include "graphics/Canvas.h"
#include "gui/dialogs/DialogFrame.h"
#include "gui/game/GameModel.h"
#include "gui/game/InterfaceTools.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/DropDown.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Textbox.h"
#include "simulation/Sign.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationConfig.h"

#include <cstdint>

namespace
{
constexpr int WIDTH = 250;
constexpr int HEIGHT = 87;
constexpr int LEFT = 0;
constexpr int MIDDLE = 1;
constexpr int CENTRE = 1;
constexpr int TEXT_LIMIT = 45;
const ui::Colour TITLE_COLOUR(140, 140, 255, 255);
const ui::Point JUSTIFICATION_POSITION(52, 48);
const ui::Point JUSTIFICATION_SIZE(55, 16);
constexpr int BUTTON_HEIGHT = 16;
constexpr int FRAME_GREY = 192;
constexpr int TEXT_INSET = 3;
constexpr int POINTER_PIXELS = 4;
// Anchors above this row have their box below them, and their pointer runs down.
constexpr int LOWEST_ROW_POINTING_DOWN = 19;
// Text this far out is off the screen and is not walked, so that no glyph position overflows.
constexpr int64_t FARTHEST_TEXT = int64_t(1) << 30;

// Takes 64 bits so that a sum can be tested before it is narrowed; whatever passes fits in an int.
bool Reachable(int64_t coordinate)
{
	return coordinate > -FARTHEST_TEXT && coordinate < FARTHEST_TEXT;
}

bool InField(ui::Point point)
{
	return point.X >= 0 && point.X < XRES && point.Y >= 0 && point.Y < YRES;
}
}

SignWindow::SignWindow(SignTool *signTool, Simulation *simulation, int editedSign, ui::Point position)
	: ui::Window(ui::Point(-1, -1), ui::Point(WIDTH, HEIGHT)), tool(signTool), sim(simulation), signID(editedSign),
	  signPosition(position)
{
	const Sign *sign = EditedSign();
	if (sign)
	{
		// Apply writes signPosition back into the sign, so it must start at the sign's own anchor;
		// the clicked point would shift the sign on OK.
		signPosition = ui::Point(sign->x, sign->y);
	}
	AddComponents(sign != nullptr);
	MakeActiveWindow();
}

void SignWindow::AddComponents(bool existing)
{
	const Sign *sign = EditedSign();
	DialogFrame::AddTitle(*this, ui::Point(4, 5), ui::Point(WIDTH - 8, 15), existing ? String("Edit sign") : String("New sign"),
		TITLE_COLOUR);
	returnButton = DialogFrame::AddButton(*this, ui::Point(0, HEIGHT - BUTTON_HEIGHT), ui::Point(WIDTH, BUTTON_HEIGHT),
		"OK", [this] { Apply(); });

	AddComponent(new ui::Label(ui::Point(8, 48), ui::Point(40, 15), "Pointer:"));
	justification = new ui::DropDown(JUSTIFICATION_POSITION, JUSTIFICATION_SIZE);
	justification->AddOption({ " Left", Sign::Left });
	justification->AddOption({ " Middle", Sign::Middle });
	justification->AddOption({ " Right", Sign::Right });
	justification->AddOption({ " None", Sign::None });
	justification->SetOption(sign ? int(sign->justification) : int(Sign::Middle));
	AddComponent(justification);

	textField = new ui::Textbox(ui::Point(8, 25), ui::Point(WIDTH - 16, 17), sign ? sign->text : String(),
		"[message]");
	textField->style.horizontalAlign = LEFT;
	textField->style.verticalAlign = MIDDLE;
	textField->SetLimit(TEXT_LIMIT);
	textField->LayoutText(textField->GetText());
	AddComponent(textField);
	SetFocusedComponent(textField);
	// A new sign is not in the list until Apply adds it, so there is nothing yet to edit live,
	// move or delete, and both button members are left unset here.
	if (!existing)
	{
		return;
	}
	textField->SetActionCallback([this] { WriteLiveEdit(); });
	// 52 + 55 + 3 = 110, and (250 - 110 - 8) / 2 - 2 = 64, so Move covers columns 110 to 173.
	int moveX = JUSTIFICATION_POSITION.X + JUSTIFICATION_SIZE.X + 3;
	int moveWidth = (WIDTH - moveX - 8) / 2 - 2;
	moveButton = new ui::Button(ui::Point(moveX, 48), ui::Point(moveWidth, BUTTON_HEIGHT), "Move", "");
	moveButton->SetActionCallback({ [this] { StartMove(); }, nullptr, nullptr });
	AddComponent(moveButton);
	// 52 + 55 + 64 + 6 = 177, which leaves 250 - 177 - 9 = 64 columns: the same width as Move,
	// three pixels to its right.
	int deleteX = JUSTIFICATION_POSITION.X + JUSTIFICATION_SIZE.X + moveWidth + 6;
	deleteButton = DialogFrame::AddButton(*this, ui::Point(deleteX, 48), ui::Point(WIDTH - deleteX - 9, BUTTON_HEIGHT),
		"Delete", [this] { DeleteSign(); });
	deleteButton->style.horizontalAlign = CENTRE;
	deleteButton->LayoutText(deleteButton->GetText());
}

// Looks the sign up by index on every call, because adding or erasing signs can invalidate a kept
// pointer. Gives null for a new sign, whose index is -1, and for an index past the end of the
// list.
Sign *SignWindow::EditedSign() const
{
	if (signID < 0 || size_t(signID) >= sim->signs.size())
	{
		return nullptr;
	}
	return &sim->signs[size_t(signID)];
}

int SignWindow::SelectedJustification() const
{
	int selected = justification->GetOption().second;
	if (selected >= 0)
	{
		return selected;
	}
	// A justification from a save that no option shows is kept as it is.
	const Sign *sign = EditedSign();
	return sign ? int(sign->justification) : int(Sign::Middle);
}

// An empty message adds no sign. Index -1 appends a new one, any other index replaces that sign,
// and an index no longer in the list writes nothing.
void SignWindow::Apply()
{
	String text = textField->GetText();
	if (text.empty())
	{
		return;
	}
	auto justified = Sign::Justification(SelectedJustification());
	if (signID == -1)
	{
		sim->signs.emplace_back(text, signPosition.X, signPosition.Y, justified);
		return;
	}
	if (Sign *sign = EditedSign())
	{
		*sign = Sign(text, signPosition.X, signPosition.Y, justified);
	}
}

// Runs when the text changes, so that DrawSigns shows the edit before OK is pressed. The pointer
// choice is written along with it; changed on its own, it waits for the next edit, Move or OK.
void SignWindow::WriteLiveEdit()
{
	if (Sign *sign = EditedSign())
	{
		sign->text = textField->GetText();
		sign->justification = Sign::Justification(SelectedJustification());
	}
}

// Only switches the window into its moving state. From then on the Dispatch overrides do the work:
// mouse motion carries the sign, a press puts it down, and wheel and key input is held back.
void SignWindow::StartMove()
{
	Sign *sign = EditedSign();
	if (!sign)
	{
		return;
	}
	movingSign = signID;
	sign->justification = Sign::Justification(SelectedJustification());
	signMoving = true;
}

void SignWindow::DeleteSign()
{
	// Erasing needs an index inside the list, and EditedSign is null for any other.
	if (EditedSign())
	{
		sim->signs.erase(sim->signs.begin() + signID);
	}
}

void SignWindow::DispatchMouseMove(int x, int y, int dx, int dy)
{
	if (!signMoving)
	{
		ui::Window::DispatchMouseMove(x, y, dx, dy);
		return;
	}
	ui::Point point = tool->gameModel->AdjustZoomCoords(ui::Point(x, y));
	// A point outside the field is ignored, so the sign stays at the last place inside it. The
	// index is checked again before the list is read.
	if (!InField(point) || movingSign < 0 || size_t(movingSign) >= sim->signs.size())
	{
		return;
	}
	Sign &sign = sim->signs[size_t(movingSign)];
	sign.x = point.X;
	sign.y = point.Y;
	// Kept in step with the sign, because Apply rebuilds it from this point and would otherwise
	// return it to its old place.
	signPosition = point;
}

void SignWindow::DispatchMouseDown(int x, int y, int button)
{
	// The press that ends a move is used up here, so it cannot also reach a button under the
	// pointer. Its release comes after the flag is cleared and is passed on as usual.
	if (signMoving)
	{
		signMoving = false;
		return;
	}
	ui::Window::DispatchMouseDown(x, y, button);
}

void SignWindow::DispatchMouseUp(int x, int y, int button)
{
	if (!signMoving)
	{
		ui::Window::DispatchMouseUp(x, y, button);
	}
}

void SignWindow::DispatchMouseWheel(int x, int y, int delta)
{
	if (!signMoving)
	{
		ui::Window::DispatchMouseWheel(x, y, delta);
	}
}

void SignWindow::DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	// While a sign is being moved the window is not drawn, so keys must not edit the text or
	// trigger anything in it unseen.
	if (!signMoving)
	{
		ui::Window::DispatchKeyPress(key, scan, repeat, shift, ctrl, alt);
	}
}

void SignWindow::DispatchKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	if (!signMoving)
	{
		ui::Window::DispatchKeyRelease(key, scan, repeat, shift, ctrl, alt);
	}
}

// The signs are drawn over the game screen's frozen image, so that edits and moves show at once.
void SignWindow::DispatchDraw()
{
	// Drawn first so that the window lies on top of the signs. During a move the window is left
	// out, which keeps the whole field in view.
	DrawSigns();
	if (!signMoving)
	{
		ui::Window::DispatchDraw();
	}
}

void SignWindow::DrawSigns() const
{
	Canvas *canvas = GetCanvas();
	for (const Sign &sign : sim->signs)
	{
		int x = 0, y = 0, width = 0, height = 0;
		// The call fills in the box through its four references as well as returning the text to
		// show.
		String text = sign.GetDisplayText(sim, x, y, width, height, true, nullptr, &Canvas::TextWidth);
		canvas->ClearRect(x, y, width + 1, height);
		canvas->DrawRect(x, y, width + 1, height, FRAME_GREY, FRAME_GREY, FRAME_GREY, 255);
		// Widened before the inset is added, since a coordinate near the limit of int would
		// overflow in the sum.
		int64_t textX = int64_t(x) + TEXT_INSET, textY = int64_t(y) + TEXT_INSET;
		if (Reachable(textX) && Reachable(textY))
		{
			canvas->DrawText(int(textX), int(textY), text, 255, 255, 255, 255);
		}
		if (sign.justification == Sign::None)
		{
			continue;
		}
		// The sideways step is 1 for justification 0, 0 for 1 and -1 for 2. None has no pointer
		// and was skipped above.
		int64_t stepX = 1 - int64_t(sign.justification);
		int64_t stepY = sign.y < LOWEST_ROW_POINTING_DOWN ? 1 : -1;
		for (int k = 0; k < POINTER_PIXELS; k++)
		{
			// The pointer starts on the anchor itself: from (100, 50) with justification 0 it runs
			// through (101, 49) and (102, 48) to (103, 47). The steps are 64-bit, so the sums
			// cannot overflow before they are tested.
			int64_t px = sign.x + k * stepX, py = sign.y + k * stepY;
			if (Reachable(px) && Reachable(py))
			{
				canvas->BlendPixel(int(px), int(py), FRAME_GREY, FRAME_GREY, FRAME_GREY, 255);
			}
		}
	}
}

void SignWindow::OnDraw()
{
	DialogFrame::Draw(*this);
}

void SignWindow::OnTryExit(int)
{
	CloseActiveWindow();
	MarkForDeletion();
}

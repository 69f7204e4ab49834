// Mouse, text and focus events: scripts first, then the signs whose links a click follows.
#include "gui/game/GameController.h"

#include "client/ClientWebAddress.h"
#include "common/Platform.h"
#include "graphics/Canvas.h"
#include "gui/game/GameModel.h"
#include "gui/game/GameView.h"
#include "gui/game/Tool.h"
#include "scripting/CommandInterface.h"
#include "scripting/Event.h"
#include "simulation/Simulation.h"

#include <charconv>

namespace
{
constexpr int FIELD_RIGHT = XRES - 1;
constexpr int FIELD_BOTTOM = YRES - 1;
constexpr int LEFT_BUTTON = 1;
// The link's argument starts after "{c:", "{t:" or "{s:".
constexpr int LINK_ARGUMENT_START = 3;

bool InField(int x, int y)
{
	return x <= FIELD_RIGHT && y <= FIELD_BOTTOM;
}

// A save link's number: the whole argument read as a decimal integer, 0 when it does not read whole.
int SaveLinkNumber(const ByteString &argument)
{
	int number = 0;
	auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), number);
	// Both tests are needed: "12a" parses as 12 but stops at the letter, while an empty or
	// overflowing argument reports an error. All of these give 0.
	if (error != std::errc() || end != argument.data() + argument.size())
	{
		return 0;
	}
	return number;
}
}

bool GameController::SignToolHeld(int button) const
{
	Tool *leftTool = GetActiveTool(SLOT_LEFT);
	return button == LEFT_BUTTON && leftTool && leftTool->GetIdentifier() == "DEFAULT_UI_SIGN";
}

int GameController::GetSignAt(ui::Point position) const
{
	Simulation *simulation = model->GetSimulation();
	// Walking from the back lets the sign added last win where boxes overlap.
	for (int index = int(simulation->signs.size()) - 1; index >= 0; index--)
	{
		int left, top, width, height;
		simulation->signs[index].GetDisplayText(simulation, left, top, width, height, true, nullptr,
			Canvas::TextWidth);
		// Both edges count as inside: a box at left 10 with width 20 takes X from 10 to 30.
		if (position.X >= left && position.X <= left + width && position.Y >= top && position.Y <= top + height)
		{
			return index;
		}
	}
	return -1;
}

std::pair<int, int> GameController::GetSignSplit(int index) const
{
	// The index is not checked here, so callers must pass one that exists, such as a result of
	// GetSignAt other than -1.
	auto [position, kind] = model->GetSimulation()->signs[index].SplitLink();
	return { position, int(kind) };
}

String GameController::GetSignText(int index) const
{
	return model->GetSimulation()->signs[index].text;
}

bool GameController::MouseMove(int x, int y, int dx, int dy)
{
	MouseMoveEvent event(x, y, dx, dy);
	return interpreter->HandleEvent(int(EventType::mousemove), event);
}

bool GameController::MouseDown(int x, int y, int button)
{
	MouseDownEvent event(x, y, button);
	bool goOn = interpreter->HandleEvent(int(EventType::mousedown), event);
	if (!goOn || !InField(x, y))
	{
		return goOn;
	}
	if (view->IsSelecting() || view->IsZoomFollowing())
	{
		return true;
	}
	// Signs are placed in field coordinates, so a press inside the zoom window has to be mapped to
	// the field point it shows.
	ui::Point point = model->AdjustZoomCoords(ui::Point(x, y));
	if (SignToolHeld(button))
	{
		return true;
	}
	pressedSign = GetSignAt(point);
	if (pressedSign == -1)
	{
		return true;
	}
	// A press on a link is the link's: no stroke starts under it.
	return GetSignSplit(pressedSign).first == 0;
}

bool GameController::MouseUp(int x, int y, int button, int reason)
{
	MouseUpEvent event(x, y, button, reason);
	bool goOn = interpreter->HandleEvent(int(EventType::mouseup), event);
	// A lost focus or a stroke leaving the zoom window follows no link and leaves pressedSign
	// alone, so the real release that comes later can still act.
	if (reason != MouseUpEvent::RELEASED)
	{
		return goOn;
	}
	// The order of the operands matters: a release that a script swallowed must not open anything.
	bool followed = goOn && FollowSignLink(x, y, button);
	// Cleared only now because FollowSignLink reads it to see that the press, too, was on a sign.
	pressedSign = -1;
	return goOn && !followed;
}

bool GameController::FollowSignLink(int x, int y, int button)
{
	if (pressedSign == -1 || !InField(x, y) || view->IsSelecting())
	{
		return false;
	}
	ui::Point point = model->AdjustZoomCoords(ui::Point(x, y));
	if (SignToolHeld(button))
	{
		return false;
	}
	// The sign under the release acts, whichever was pressed.
	int index = GetSignAt(point);
	if (index == -1)
	{
		return false;
	}
	auto [bar, kind] = GetSignSplit(index);
	if (bar == 0)
	{
		return false;
	}
	const Sign &sign = model->GetSimulation()->signs[index];
	// The bar's index is also the argument's end: in "{t:123|Open}" it is 6, so 6 - 3 = 3
	// characters from index 3 give "123".
	String argument = sign.text.substr(LINK_ARGUMENT_START, bar - LINK_ARGUMENT_START);
	switch (kind)
	{
	case LinkSave:
		// A zero number opens nothing, yet the click still counts as followed and is kept from the
		// view.
		if (int id = SaveLinkNumber(argument.EncodeUtf8()); id != 0)
		{
			OpenSavePreview(id, 0, false);
		}
		break;
	case LinkThread:
		Platform::OpenUri(MainServerUri("/Discussions/Thread/View.html?Thread=" + argument.EncodeUtf8()));
		break;
	case LinkButton:
		// The spark appears at the sign's own position, not at the point clicked. The argument
		// plays no part for this kind.
		model->GetSimulation()->CreatePart(-1, sign.x, sign.y, PT_SPRK);
		break;
	case LinkSearch:
		OpenSearch(argument);
		break;
	default:
		break;
	}
	return true;
}

bool GameController::MouseWheel(int x, int y, int delta)
{
	MouseWheelEvent event(x, y, delta);
	return interpreter->HandleEvent(int(EventType::mousewheel), event);
}

bool GameController::TextInput(String text)
{
	// The text is moved into the event, so it must not be read after this line.
	TextInputEvent event(std::move(text));
	return interpreter->HandleEvent(int(EventType::textinput), event);
}

void GameController::Blur()
{
	// Scripts see the release of a button still held before the focus goes.
	MouseUp(0, 0, 0, MouseUpEvent::FOCUS_LOST);
	BlurEvent event;
	// Neither result is used: scripts can watch the focus go but cannot keep it.
	interpreter->HandleEvent(int(EventType::blur), event);
}

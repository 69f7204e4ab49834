/*
 * Builds the sign-in window and keeps it in step with the model. The "Sign in" button sends both
 * fields through the controller to the model, whose notifications come back with a status text and
 * outcome. A text changes only the target height, and each tick moves the real size towards it and
 * carries the buttons along. The controller must be attached before a button is pressed or a
 * successful status arrives.
 */
#include "gui/login/LoginView.h"

#include "client/Client.h"
#include "common/InterfaceColours.h"
#include "graphics/Canvas.h"
#include "gui/login/LoginController.h"
#include "gui/login/LoginModel.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Textbox.h"

namespace
{
constexpr int WIDTH = 200;
constexpr int HEIGHT = 87;
constexpr int BUTTON_HEIGHT = 17;
constexpr int LEFT = 0;
constexpr int CENTRE = 1;
constexpr int RIGHT = 2;
constexpr int TOP = 0;
constexpr int MIDDLE = 1;
constexpr int TAB = 9;
constexpr int EASING = 5;

ui::Textbox *MakeBox(ui::Point position, String text, String placeholder, Icon icon)
{
	auto *box = new ui::Textbox(position, ui::Point(184, 17), std::move(text), std::move(placeholder));
	box->style.horizontalAlign = LEFT;
	box->style.verticalAlign = MIDDLE;
	box->style.icon = icon;
	// Laid out again now that the alignment and icon are set, as the constructor ran before them.
	box->LayoutText(box->GetText());
	return box;
}

// One step of the window's easing towards its target: a fifth of the way, at least one pixel.
int EaseTowards(int current, int target)
{
	int difference = target - current;
	if (!difference)
	{
		return current;
	}
	// Division truncates towards zero, so a difference below five gives 0 and falls back to one
	// pixel. Going from 87 to 105 the steps are 3, 3, 2, 2 and then 1 until the target is met.
	int step = difference / EASING;
	return current + (step ? step : (difference > 0 ? 1 : -1));
}
}

LoginView::LoginView() : ui::Window(ui::Point(-1, -1), ui::Point(WIDTH, HEIGHT)), targetSize(WIDTH, HEIGHT)
{
	infoLabel = new ui::Label(ui::Point(8, 67), ui::Point(184, 16), "");
	infoLabel->style.horizontalAlign = CENTRE;
	infoLabel->style.verticalAlign = TOP;
	infoLabel->SetMultiline(true);
	// Visibility also tells NotifyStatusChanged whether the window has already grown for a text.
	infoLabel->visible = false;
	AddComponent(infoLabel);

	loginButton = new ui::Button(ui::Point(100, HEIGHT - BUTTON_HEIGHT), ui::Point(100, BUTTON_HEIGHT), "Sign in", "");
	loginButton->style.horizontalAlign = RIGHT;
	loginButton->style.verticalAlign = MIDDLE;
	loginButton->style.textNormal = ui::Colour(255, 255, 50, 255);
	loginButton->LayoutText("Sign in");
	loginButton->SetActionCallback({ [this] {
		// The controller is read when the button is pressed, not when the window is built, since
		// it is still null in this constructor.
		controller->Login(usernameField->GetText().EncodeUtf8(), passwordField->GetText().EncodeUtf8());
	}, nullptr, nullptr });
	AddComponent(loginButton);
	returnButton = loginButton;

	// One pixel wider than its half, so its right border falls on the left border of "Sign in" at
	// 100.
	logoutButton = new ui::Button(ui::Point(0, HEIGHT - BUTTON_HEIGHT), ui::Point(101, BUTTON_HEIGHT), "Sign Out", "");
	logoutButton->style.horizontalAlign = LEFT;
	logoutButton->style.verticalAlign = MIDDLE;
	logoutButton->LayoutText("Sign Out");
	logoutButton->SetActionCallback({ [this] { controller->Exit(); }, nullptr, nullptr });
	AddComponent(logoutButton);

	titleLabel = new ui::Label(ui::Point(4, 5), ui::Point(184, 16), "Server login");
	titleLabel->style.horizontalAlign = LEFT;
	titleLabel->style.verticalAlign = MIDDLE;
	titleLabel->LayoutText("Server login");
	AddComponent(titleLabel);

	usernameField = MakeBox(ui::Point(8, 25), Client::Instance().GetSignedInUser().Username.DecodeUtf8(true),
		"[username]", IconUsername);
	AddComponent(usernameField);
	passwordField = MakeBox(ui::Point(8, 46), "", "[password]", IconPassword);
	passwordField->SetHidden(true);
	AddComponent(passwordField);
	SetFocusedComponent(usernameField);
}

void LoginView::NotifyStatusChanged(LoginModel *sender)
{
	if (infoLabel->visible)
	{
		// Drops the growth made for the previous text, so that heights replace each other instead
		// of adding up as "Logging in..." gives way to the result.
		targetSize.Y = HEIGHT;
	}
	infoLabel->SetText(sender->GetStatusText());
	infoLabel->AutoHeight();
	if (!sender->GetStatusText().empty())
	{
		// AutoHeight must have run by now. A 16 pixel label gives 87 + 18 = 105, which puts the
		// buttons at 88, five pixels below the label's end at 83.
		targetSize.Y += infoLabel->size.Y + 2;
		infoLabel->visible = true;
	}
	// The model clears its status before the progress notification, so this holds only after a
	// successful request.
	if (sender->GetStatus())
	{
		controller->Exit();
	}
}

void LoginView::OnTick(float)
{
	size.X = EaseTowards(size.X, targetSize.X);
	size.Y = EaseTowards(size.Y, targetSize.Y);
	// The buttons follow the current height rather than the target, so they stay on the bottom
	// edge while the window grows.
	loginButton->position.Y = size.Y - BUTTON_HEIGHT;
	logoutButton->position.Y = size.Y - BUTTON_HEIGHT;
}

void LoginView::OnDraw()
{
	Canvas *canvas = GetCanvas();
	canvas->ClearRect(position.X - 2, position.Y - 2, size.X + 3, size.Y + 3);
	canvas->DrawRect(position.X, position.Y, size.X, size.Y, 255, 255, 255, 255);
}

void LoginView::OnTryExit(int)
{
	CloseActiveWindow();
}

void LoginView::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
	if (key != TAB || repeat)
	{
		return;
	}
	// Tab moves from the user name to the password, and from anywhere else to the user name.
	SetFocusedComponent(IsFocused(usernameField) ? static_cast<ui::Component *>(passwordField) : usernameField);
}

// The quick-option column, the decoration colour row and the notification buttons, each rebuilt whole from the
// model's lists.
#include "gui/game/GameView.h"

#include "graphics/Canvas.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "gui/game/Notification.h"
#include "gui/game/QuickOption.h"
#include "gui/game/ToolButton.h"

namespace
{
// The column starts one pixel right of the 612-pixel field; with 15-pixel buttons it ends at 628,
// one short of the window's width.
constexpr int COLUMN_X = 613;
constexpr int BUTTON_SIZE = 15;
constexpr int OPTION_SPACING = 16;
constexpr int PRESET_X = 5;
constexpr int PRESET_SPACING = 31;
// The colour row lies just below the field's 384 rows. Its buttons are 30 wide at a spacing of 31,
// so they start at x 5, 36 and 67 with a one-pixel gap.
constexpr int PRESET_Y = 385;
const ui::Point PRESET_SIZE(30, 18);
constexpr int LOWEST_NOTIFICATION_Y = 361;
constexpr int NOTIFICATION_SPACING = 17;
// Messages end at x 590 whatever their length, which leaves two pixels before the close button at
// 592.
constexpr int NOTIFICATION_RIGHT = 590;
constexpr int CLOSE_X = 592;
constexpr int MESSAGE_PADDING = 8;
constexpr char32_t CLOSE_GLYPH = 0xE02A;
const ui::Colour NOTIFICATION_HOVER(255, 175, 0, 255);
const ui::Colour NOTIFICATION_NORMAL(255, 216, 32, 255);

void ColourNotification(ui::Button *button)
{
	button->style.textHover = NOTIFICATION_HOVER;
	button->style.borderHover = NOTIFICATION_HOVER;
	button->style.textNormal = NOTIFICATION_NORMAL;
	button->style.borderNormal = NOTIFICATION_NORMAL;
}
}

// Keeps a quick option's button in step with the option.
class GameView::OptionListener : public QuickOptionListener
{
public:
	explicit OptionListener(ui::Button *button) : button(button)
	{
	}
	void OnValueChanged(QuickOption *option) override
	{
		// Only toggles have a state to show; a button for another type of option stays as it was
		// built.
		if (option->GetType() != QuickOption::TOGGLE)
		{
			return;
		}
		button->SetTogglable(true);
		button->SetToggleState(option->GetToggle());
	}

private:
	ui::Button *button;
};

// Rebuilds the column from nothing. Each button leaves the window before it is deleted, so the
// window is not left holding a dead pointer. Option k sits at y 1 + 16k: 1, 17, 33.
void GameView::NotifyQuickOptionsChanged(GameModel *sender)
{
	for (ui::Button *button : quickOptionButtons)
	{
		RemoveComponent(button);
		delete button;
	}
	quickOptionButtons.clear();
	std::vector<QuickOption *> options = sender->GetQuickOptions();
	for (int k = 0; k < int(options.size()); k++)
	{
		QuickOption *option = options[k];
		auto *button = new ui::Button(ui::Point(COLUMN_X, 1 + OPTION_SPACING * k), ui::Point(BUTTON_SIZE, BUTTON_SIZE),
			option->GetIcon(), option->GetDescription());
		button->SetActionCallback({ [option] {
										// The option changes first and its listeners are told
										// afterwards, so that a toggle's listener reads the new
										// state and not the old one.
										option->Perform();
										for (QuickOptionListener *listener : option->GetListeners())
										{
											listener->OnValueChanged(option);
										}
									},
			{}, {} });
		option->AddListener(new OptionListener(button));
		AddComponent(button);
		quickOptionButtons.push_back(button);
	}
}

void GameView::NotifyColourPresetsChanged(GameModel *sender)
{
	for (ToolButton *preset : colourPresets)
	{
		// The presets are in the window only while the selector is shown, so membership is tested
		// before removal. The view deletes them in either case.
		if (preset->GetParentWindow())
		{
			RemoveComponent(preset);
		}
		delete preset;
	}
	colourPresets.clear();
	std::vector<ui::Colour> colours = sender->GetColourPresets();
	bool shown = sender->GetColourSelectorVisibility();
	for (int k = 0; k < int(colours.size()); k++)
	{
		auto *preset = new ToolButton(ui::Point(PRESET_X + PRESET_SPACING * k, PRESET_Y), PRESET_SIZE, String(),
			ByteString(), "Decoration Presets.");
		preset->style.backgroundNormal = colours[k];
		// The index is captured by value, while the colour is read from the button at the time of
		// the click.
		preset->SetActionCallback({ [this, preset, k] {
									   c->SetActiveColourPreset(k);
									   c->SetColour(preset->style.backgroundNormal);
								   },
			{}, {} });
		// A hidden preset is still kept in the list, from which ShowOrHideColourRow adds it later.
		if (shown)
		{
			AddComponent(preset);
		}
		colourPresets.push_back(preset);
	}
	// The old mark went with the deleted buttons, so it is set again on the new ones.
	MarkActiveColourPreset(sender);
}

void GameView::NotifyColourActivePresetChanged(GameModel *sender)
{
	MarkActiveColourPreset(sender);
}

void GameView::MarkActiveColourPreset(GameModel *sender)
{
	int active = sender->GetActiveColourPreset();
	for (int k = 0; k < int(colourPresets.size()); k++)
	{
		// State 0 marks the active preset and -1 clears the others. An active index of -1 equals
		// no k, so it clears the whole row.
		colourPresets[k]->SetSelectionState(k == active ? 0 : -1);
	}
}

void GameView::NotifyColourSelectorVisibilityChanged(GameModel *sender)
{
	// Adding is unconditional in ShowOrHideColourRow, so the row is taken out first. Presets
	// rebuilt while the selector is visible are already in the window and would otherwise be added
	// twice.
	ShowOrHideColourRow(false);
	if (!sender->GetColourSelectorVisibility())
	{
		return;
	}
	ShowOrHideColourRow(true);
	c->SetActiveColourPreset(-1);
}

void GameView::ShowOrHideColourRow(bool visible)
{
	// The presets and the picker are gathered as plain buttons so that they enter and leave the
	// window together.
	std::vector<ui::Button *> row(colourPresets.begin(), colourPresets.end());
	row.push_back(colourPicker);
	for (ui::Button *button : row)
	{
		if (visible)
		{
			AddComponent(button);
		}
		else if (button->GetParentWindow())
		{
			RemoveComponent(button);
		}
	}
}

void GameView::NotifyColourSelectorColourChanged(GameModel *sender)
{
	colourPicker->style.backgroundNormal = sender->GetColourSelectorColour();
	colourPicker->style.backgroundHover = sender->GetColourSelectorColour();
	NotifyToolListChanged(sender);
}

// Rebuilds the stack from the bottom up: the first notification lies at y 361, the next at 344,
// then 327. Each one puts two buttons in the list, message then close, and both are removed at the
// next change.
void GameView::NotifyNotificationsChanged(GameModel *sender)
{
	for (ui::Button *button : notificationComponents)
	{
		RemoveComponent(button);
		delete button;
	}
	notificationComponents.clear();
	int y = LOWEST_NOTIFICATION_Y;
	for (Notification *notification : sender->GetNotifications())
	{
		// The width follows the text and the left edge moves to suit: a text 100 pixels wide gives
		// a button of 108, starting at 590 - 108 = 482.
		int width = Canvas::TextWidth(notification->Message) + MESSAGE_PADDING;
		auto *message = new ui::Button(ui::Point(NOTIFICATION_RIGHT - width, y), ui::Point(width, BUTTON_SIZE),
			notification->Message, String());
		message->SetActionCallback({ [notification] { notification->Action(); }, {}, {} });
		auto *close = new ui::Button(ui::Point(CLOSE_X, y), ui::Point(BUTTON_SIZE, BUTTON_SIZE),
			String(1, CLOSE_GLYPH), String());
		close->style.margin.Top -= 1;
		close->style.margin.Left -= 1;
		close->SetText(close->GetText());
		close->SetActionCallback({ [this, notification] { c->RemoveNotification(notification); }, {}, {} });
		for (ui::Button *button : { message, close })
		{
			ColourNotification(button);
			notificationComponents.push_back(button);
			AddComponent(button);
		}
		y -= NOTIFICATION_SPACING;
	}
}

// The save tile: its name and score strings, fetching or rendering the thumbnail once, drawing the online and
// local forms, the click rules with their three hot areas, and the selection.
#include "gui/toolkit/SaveButton.h"

#include "client/Client.h"
#include "client/SaveFile.h"
#include "client/SaveInfo.h"
#include "common/StringBuilder.h"
#include "common/Truncation.h"
#include "graphics/Canvas.h"
#include "graphics/PixelBuffer.h"
#include "gui/toolkit/ContextMenu.h"
#include "tasks/ThumbnailRendererTask.h"

#include <algorithm>

namespace ui
{
namespace
{
constexpr int LEFT_BUTTON = 1;
constexpr int RIGHT_BUTTON = 3;
constexpr int OPAQUE = 255;

constexpr int ONLINE_MENU = 0;
constexpr int LOCAL_MENU = 1;
constexpr int OPEN_ITEM = 0;
constexpr int SELECT_ITEM = 1;
// The last two numbers serve both menus: this one is "View History" online and "Rename" for a
// local file, and the callbacks set by the owner give it its effect.
constexpr int ALT_ITEM = 2;
constexpr int ALT_ALT_ITEM = 3;

// The box is the field's 612 × 384 shape; this is 1 ÷ 384 as the tile has always computed it.
constexpr float BOX_SCALE = 0.0026041667f;
constexpr float FIELD_WIDTH = 612.0f;
constexpr float FIELD_HEIGHT = 384.0f;
// The name line and the author line below the picture.
constexpr int TEXT_ROOM = 25;
constexpr int NAME_ROOM = 21;
constexpr int AUTHOR_ROOM = 10;
// A name wider than the tile is cut to this much less than the tile's width.
constexpr int NAME_CUT = 22;

// A bar this long stands for the larger vote count; below 8 votes the bars are shorter still.
constexpr int FULL_BAR_VOTES = 33;
constexpr float ONE_BY_FULL_BAR = 0.030303031f;
constexpr int FEW_VOTES = 7;

// Glyphs of the built-in font: the score's badge and outline, the history icon and the padlock.
constexpr char32_t BADGE_LEFT = 0xE03B;
constexpr char32_t BADGE_MIDDLE = 0xE03C;
constexpr char32_t BADGE_RIGHT = 0xE039;
constexpr char32_t BADGE_END = 0xE03A;
// Each badge glyph has its outline this many code points lower, such as 0xE03B and 0xE02D.
constexpr char32_t FRAME_OFFSET = 14;
// Moves a digit to its glyph in the badge: '0' is 0x30 and becomes 0xE02F.
constexpr char32_t DIGIT_OFFSET = 0xDFFF;
constexpr char32_t HISTORY_GLYPH = 0xE026;
constexpr char32_t PADLOCK_BODY = 0xE04D;
constexpr char32_t PADLOCK_COLOUR = 0xE04E;

// The selection box in the top-right corner.
constexpr int CHECK_RIGHT = 20;
constexpr int CHECK_TOP = 6;
constexpr int CHECK_SIZE = 14;
constexpr int CHECK_END_RIGHT = 5;
constexpr int CHECK_BOTTOM = 20;

const Colour SELECTED_TINT(100, 170, 255, 100);
const Colour GREY(180, 180, 180, 255);
const Colour FRAME_HOVER(210, 230, 255, 255);
const Colour WHITE(255, 255, 255, 255);
const Colour VOTE_UP_BACKGROUND(0, 107, 10, 255);
const Colour VOTE_DOWN_BACKGROUND(107, 10, 0, 255);
const Colour VOTE_UP(57, 187, 57, 255);
const Colour VOTE_DOWN(187, 57, 57, 255);
const Colour AUTHOR_HOVER(200, 230, 255, 255);
const Colour AUTHOR(100, 130, 160, 255);
const Colour BADGE_BACKGROUND(16, 72, 16, 255);
const Colour BADGE_FRAME(192, 192, 192, 255);
const Colour HISTORY_ICON(200, 100, 80, 255);
const Colour PADLOCK(212, 151, 81, 255);

void Fill(Canvas *canvas, int x, int y, int width, int height, const Colour &colour)
{
	canvas->FillRect(x, y, width, height, colour.Red, colour.Green, colour.Blue, colour.Alpha);
}

void Outline(Canvas *canvas, int x, int y, int width, int height, const Colour &colour)
{
	canvas->DrawRect(x, y, width, height, colour.Red, colour.Green, colour.Blue, colour.Alpha);
}

void Text(Canvas *canvas, int x, int y, const String &text, const Colour &colour)
{
	canvas->DrawText(x, y, text, colour.Red, colour.Green, colour.Blue, colour.Alpha);
}

void Glyph(Canvas *canvas, int x, int y, char32_t glyph, const Colour &colour)
{
	canvas->DrawChar(x, y, glyph, colour.Red, colour.Green, colour.Blue, colour.Alpha);
}

// Scales a vote count to a bar length in pixels, rounding towards zero before taking off one.
// SetVotes passes a factor to divide by for large counts and one to multiply by for small ones.
int BarLength(int count, float factor, bool divide)
{
	float scaled = divide ? float(count) / factor : float(count) * factor;
	return TruncateToInt(scaled) - 1;
}
}

SaveButton::SaveButton(Point position, Point size, SaveInfo *save) : Component(position, size), save(save)
{
	SetName(save->GetName());
	SetVotes(save->GetVotesUp(), save->GetVotesDown());
}

// No votes are set for a local file, so its score strings stay empty and its bars 0; Draw takes
// the local form, which reads neither.
SaveButton::SaveButton(Point position, Point size, SaveFile *file) : Component(position, size), file(file)
{
	SetName(file->GetDisplayName());
}

SaveButton::~SaveButton()
{
	// Tick clears this pointer when it takes a result, so only a task whose picture was not
	// collected is abandoned. This comes before the record is deleted, because the task was
	// created with that record's game save.
	if (thumbnailRenderer)
	{
		thumbnailRenderer->Abandon();
	}
	delete thumbnail;
	delete save;
	delete file;
}

void SaveButton::SetName(const String &fullName)
{
	name = fullName;
	if (Canvas::TextWidth(name) > size.X)
	{
		// The cut is made short of the full width to leave room for the dots. A negative index is
		// raised to 0 first, since as a size_t it would become huge and keep the whole name.
		int fitting = Canvas::CharIndexAtPosition(name, size.X - NAME_CUT);
		name = name.substr(0, size_t(std::max(fitting, 0))) + "...";
	}
}

// Builds the score badge as three strings drawn over one another, then the lengths of the two vote
// bars. The score is the difference of the votes, but the bars are scaled by the larger count.
void SaveButton::SetVotes(int votesUp, int votesDown)
{
	StringBuilder score;
	score << votesUp - votesDown;
	String scoreText = score.Build();
	// One left glyph, a middle one for each further character, then a right and an end glyph: a
	// score of "-12" takes five. The text has at least one character, so the subtraction cannot
	// wrap round.
	votesBackground = String(1, BADGE_LEFT) + String(scoreText.size() - 1, BADGE_MIDDLE) + String(1, BADGE_RIGHT) +
		String(1, BADGE_END);
	votesFrame = votesBackground;
	for (char32_t &glyph : votesFrame)
	{
		glyph -= FRAME_OFFSET;
	}
	votesText = scoreText;
	for (char32_t &character : votesText)
	{
		// The minus sign is kept as an ordinary character; only digits move to the badge glyphs.
		if (character != '-')
		{
			character += DIGIT_OFFSET;
		}
	}
	int most = std::max(votesUp, votesDown);
	// Without votes there is nothing to scale, and the factor further down would divide by zero.
	// The bars keep their initial 0.
	if (most == 0)
	{
		return;
	}
	if (most > FULL_BAR_VOTES)
	{
		// With 100 votes up and 50 down the factor is about 3.03; the down bar is 50 ÷ 3.03 =
		// 16.5, cut to 16, less one, so 15.
		float factor = float(most) * ONE_BY_FULL_BAR;
		voteBarUp = BarLength(votesUp, factor, true);
		voteBarDown = BarLength(votesDown, factor, true);
		return;
	}
	float factor = float(FULL_BAR_VOTES) / float(most);
	if (most <= FEW_VOTES)
	{
		// Few votes should not fill the bar. With 4 as the larger count the factor is 33 ÷ 4 =
		// 8.25, divided by 8 − 4 to give 2.0625, and 4 votes make a bar of 8 − 1 = 7. At 7 votes
		// the divisor is 1.
		factor /= float(FEW_VOTES + 1 - most);
	}
	voteBarUp = BarLength(votesUp, factor, false);
	voteBarDown = BarLength(votesDown, factor, false);
}

Point SaveButton::BoxSize() const
{
	// A tile 121 high leaves 96 for the picture, a scale of 0.25, and so a box of 153 × 96. The
	// tile's width plays no part.
	float scale = float(size.Y - TEXT_ROOM) * BOX_SCALE;
	return Point(TruncateToInt(scale * FIELD_WIDTH), TruncateToInt(scale * FIELD_HEIGHT));
}

void SaveButton::AddContextMenu(int menuKind)
{
	if (menuKind != ONLINE_MENU && menuKind != LOCAL_MENU)
	{
		return;
	}
	menu = std::make_unique<ContextMenu>(this);
	menu->AddItem(ContextMenuItem{ OPEN_ITEM, "Open", true });
	if (menuKind == LOCAL_MENU)
	{
		menu->AddItem(ContextMenuItem{ ALT_ITEM, "Rename", true });
		menu->AddItem(ContextMenuItem{ ALT_ALT_ITEM, "Delete", true });
		return;
	}
	// The sign-in is checked only while the menu is built; signing in later does not add the item
	// to an existing menu.
	if (Client::Instance().GetSignedInUser().UserID != 0)
	{
		menu->AddItem(ContextMenuItem{ SELECT_ITEM, "Select", true });
	}
	menu->AddItem(ContextMenuItem{ ALT_ITEM, "View History", true });
	menu->AddItem(ContextMenuItem{ ALT_ALT_ITEM, "More by this user", true });
}

void SaveButton::OnContextMenuAction(int item)
{
	switch (item)
	{
	case OPEN_ITEM:
		DoAction();
		break;
	case SELECT_ITEM:
		selected = !selected;
		SelectionChanged();
		break;
	case ALT_ITEM:
		DoAltAction();
		break;
	case ALT_ALT_ITEM:
		DoAltAltAction();
		break;
	default:
		break;
	}
}

// Gets the picture over several ticks: the first that can starts a rendering or download, later
// ones poll it, and once a picture is there nothing more is done.
void SaveButton::Tick(float)
{
	if (thumbnail)
	{
		return;
	}
	if (!thumbnailRequested)
	{
		StartThumbnail();
	}
	RequestPoll();
	if (thumbnailRenderer)
	{
		thumbnailRenderer->Poll();
		if (thumbnailRenderer->GetDone())
		{
			// The member is cleared before the result is taken, so neither a later tick nor the
			// destructor touches the finished task again.
			ThumbnailRendererTask *finished = thumbnailRenderer;
			thumbnailRenderer = nullptr;
			SetThumbnail(finished->Finish());
		}
	}
	// This must happen in the tick that received the picture, because later ticks return at the
	// top.
	if (thumbnail && file)
	{
		thumbSize = Point(thumbnail->Width(), thumbnail->Height());
	}
}

void SaveButton::StartThumbnail()
{
	Point box = BoxSize();
	// A game save already in memory is rendered even for an online save; downloading is the second
	// choice.
	GameSave *gameSave = save ? save->GetGameSave() : file ? file->GetGameSave() : nullptr;
	if (gameSave)
	{
		// Local saves shrink by a whole factor, so their pixels stay sharp; they render without fire.
		bool local = !save;
		thumbnailRenderer = new ThumbnailRendererTask(gameSave, box.X, box.Y, local, true, !local);
		thumbnailRenderer->Start();
		thumbnailRequested = true;
		return;
	}
	// If there is neither a game save nor an ID, thumbnailRequested stays false and the next tick
	// tries again. This lets a game save that turns up later still be rendered.
	if (save && save->GetID() != 0)
	{
		RequestSetup(save->GetID(), save->GetVersion(), box.X, box.Y);
		RequestStart();
		thumbnailRequested = true;
	}
}

void SaveButton::OnResponse(std::unique_ptr<PixelBuffer> image)
{
	SetThumbnail(std::move(image));
}

void SaveButton::SetThumbnail(std::unique_ptr<PixelBuffer> image)
{
	// The tile owns the picture through a raw pointer, so the old one is deleted before the new
	// one is taken over. Deleting null is harmless.
	delete thumbnail;
	thumbnail = image.release();
}

void SaveButton::Draw(const Point &screenPosition)
{
	Component::Draw(screenPosition);
	Canvas *canvas = GetCanvas();
	int x = screenPosition.X;
	int y = screenPosition.Y;
	// The tint goes down first so that picture and text stay on top of it; the selection box comes
	// last, over everything. A selected tile that is not selectable shows neither.
	if (selected && selectable)
	{
		Fill(canvas, x, y, size.X, size.Y, SELECTED_TINT);
	}
	if (save)
	{
		DrawOnline(x, y);
	}
	else if (file)
	{
		DrawLocal(x, y);
	}
	if (mouseInside && selectable)
	{
		canvas->ClearRect(x + size.X - CHECK_RIGHT, y + CHECK_TOP, CHECK_SIZE, CHECK_SIZE);
		Outline(canvas, x + size.X - CHECK_RIGHT, y + CHECK_TOP, CHECK_SIZE, CHECK_SIZE, WHITE);
		if (selected)
		{
			Fill(canvas, x + size.X - CHECK_RIGHT + 2, y + CHECK_TOP + 2, CHECK_SIZE - 4, CHECK_SIZE - 4, WHITE);
		}
	}
}

void SaveButton::DrawOnline(int x, int y)
{
	Canvas *canvas = GetCanvas();
	int width = size.X;
	int height = size.Y;
	Point box = BoxSize();
	// Box and vote bar are centred as one. The bar is 7 wide and shares one column with the box's
	// frame, adding 6 to the width, so a numbered save's box moves 3 to the left.
	int boxX = x + (width - box.X) / 2;
	int boxY = y + (height - NAME_ROOM - box.Y) / 2;
	bool numbered = save->GetID() != 0;
	if (thumbnail && numbered)
	{
		canvas->DrawImage(thumbnail, boxX - 3, boxY, OPAQUE);
	}
	else if (thumbnail)
	{
		// Rendered here from the save itself, so it is centred by its own size.
		canvas->DrawImage(thumbnail, x + (width - thumbnail->Width()) / 2,
			y + (height - NAME_ROOM - thumbnail->Height()) / 2, OPAQUE);
	}
	const Colour &frame = mouseInside ? FRAME_HOVER : GREY;
	if (numbered)
	{
		Outline(canvas, boxX - 3, boxY, box.X, box.Y, frame);
		int barX = boxX - 3 + box.X - 1;
		int middle = y + (height - 20) / 2;
		Outline(canvas, barX, boxY, 7, box.Y, frame);
		Fill(canvas, barX + 1, y + (height - 20 - box.Y) / 2 + 1, 5, (box.Y + 1) / 2 - 1, VOTE_UP_BACKGROUND);
		Fill(canvas, barX + 1, middle, 5, box.Y / 2 - 1, VOTE_DOWN_BACKGROUND);
		// Both bars start at the middle line: votes up grow upwards from it, votes down grow
		// downwards.
		Fill(canvas, barX + 2, middle - voteBarUp, 3, voteBarUp, VOTE_UP);
		Fill(canvas, barX + 2, middle, 3, voteBarDown, VOTE_DOWN);
	}
	else
	{
		Outline(canvas, boxX, boxY, box.X, box.Y, frame);
	}
	Text(canvas, x + (width - Canvas::TextWidth(name)) / 2, y + height - NAME_ROOM, name,
		mouseInside && !mouseOverUser ? WHITE : GREY);
	String author = save->GetUserName().DecodeUtf8(true);
	Text(canvas, x + (width - Canvas::TextWidth(author)) / 2, y + height - AUTHOR_ROOM, author,
		mouseOverUser ? AUTHOR_HOVER : AUTHOR);
	if (showVotes)
	{
		int badgeEnd = x + (width - box.X) / 2 + box.X - 7;
		// The badge is placed by its right end, so a longer score extends to the left and stays
		// clear of the box's edge.
		int badgeX = badgeEnd - Canvas::TextWidth(votesBackground);
		int badgeY = y + (height - box.Y) / 2 + box.Y - 23;
		Text(canvas, badgeX, badgeY, votesBackground, BADGE_BACKGROUND);
		Text(canvas, badgeX, badgeY, votesFrame, BADGE_FRAME);
		Text(canvas, badgeX + 3, badgeY, votesText, WHITE);
		if (mouseOverHistory)
		{
			int iconY = y + (height - box.Y) / 2 + box.Y - 15;
			// The white patch lies behind the icon, so it must be filled before the glyph is
			// drawn.
			Fill(canvas, x + 1, iconY + 1, 7, 8, WHITE);
			Glyph(canvas, x, iconY, HISTORY_GLYPH, HISTORY_ICON);
		}
	}
	if (!save->GetPublished())
	{
		// The padlock is two glyphs in different colours at the same place, the second drawn over
		// the first.
		Glyph(canvas, x, y - 2, PADLOCK_BODY, WHITE);
		Glyph(canvas, x, y - 2, PADLOCK_COLOUR, PADLOCK);
	}
}

void SaveButton::DrawLocal(int x, int y)
{
	Canvas *canvas = GetCanvas();
	int width = size.X;
	int height = size.Y;
	// The size is 0 × 0 until Tick records it, so the picture's corner is only meaningful once
	// there is a thumbnail.
	int pictureX = x + (width - thumbSize.X) / 2;
	int pictureY = y + (height - NAME_ROOM - thumbSize.Y) / 2;
	if (thumbnail)
	{
		canvas->DrawImage(thumbnail, pictureX, pictureY, OPAQUE);
	}
	else if (!file->GetGameSave())
	{
		// The reader's own message says why, as far as it fits; opening the file shows it whole.
		String error = file->GetError().empty() ? String("Error loading save") : file->GetError();
		if (Canvas::TextWidth(error) > width)
		{
			int fitting = Canvas::CharIndexAtPosition(error, width - NAME_CUT);
			error = error.substr(0, size_t(std::max(fitting, 0))) + "...";
		}
		Text(canvas, x + (width - Canvas::TextWidth(error)) / 2, y + (height - 28) / 2, error, GREY);
	}
	Point box = BoxSize();
	const Colour &hover = mouseInside ? FRAME_HOVER : GREY;
	Outline(canvas, x + (width - box.X) / 2, y + (height - NAME_ROOM - box.Y) / 2, box.X, box.Y, hover);
	if (thumbSize.X != 0)
	{
		canvas->ContrastDottedRect(pictureX, pictureY, thumbSize.X, thumbSize.Y);
	}
	Text(canvas, x + (width - Canvas::TextWidth(name)) / 2, y + height - NAME_ROOM, name, mouseInside ? WHITE : GREY);
}

void SaveButton::OnMouseMovedInside(int x, int y, int, int)
{
	// The lowest 10 rows count across the whole width, not just over the letters.
	mouseOverUser = y >= size.Y - AUTHOR_ROOM;
	// These rows match the icon in DrawOnline: when the box is 25 lower than the tile, 12 +
	// (height − 25) − 15 puts it at height − 28. Without the badge there is no icon, so the area
	// is off too.
	mouseOverHistory = showVotes && y >= size.Y - 28 && y < size.Y - 18 && x >= 1 && x <= 8;
}

void SaveButton::OnMouseEnter(int, int)
{
	mouseInside = true;
}

void SaveButton::OnMouseLeave(int, int)
{
	mouseInside = false;
	mouseOverUser = false;
	mouseOverHistory = false;
}

void SaveButton::OnMouseClick(int x, int y, int button)
{
	// The right button returns before pressed is set, so it opens the menu and never starts a
	// click.
	if (button == RIGHT_BUTTON)
	{
		if (menu)
		{
			menu->Show(GetScreenPos() + Point(x, y));
		}
		return;
	}
	pressed = true;
	if (button != LEFT_BUTTON && selectable)
	{
		selected = !selected;
		SelectionChanged();
	}
}

// Carries out the left click on release. The selection box is tested first, then the history icon,
// then the author line; the rest of the tile runs the main action.
void SaveButton::OnMouseUnclick(int x, int y, int button)
{
	if (button != LEFT_BUTTON)
	{
		return;
	}
	// On a tile 100 wide this covers x from 80 to 94 and y from 6 to 20, one more each way than
	// the box drawn.
	bool onCheckBox = x >= size.X - CHECK_RIGHT && x < size.X - CHECK_END_RIGHT && y >= CHECK_TOP && y <= CHECK_BOTTOM;
	if (onCheckBox && selectable)
	{
		selected = !selected;
		SelectionChanged();
		return;
	}
	// A release is ignored unless a press was recorded on this tile, so letting go here after
	// pressing elsewhere opens nothing.
	if (!pressed)
	{
		return;
	}
	pressed = false;
	if (mouseOverHistory)
	{
		DoAltAction();
	}
	else if (mouseOverUser)
	{
		DoAltAltAction();
	}
	else
	{
		DoAction();
	}
}

void SaveButton::SelectionChanged()
{
	if (menu)
	{
		menu->SetItem(SELECT_ITEM, selected ? String("Deselect") : String("Select"));
	}
	// The menu can toggle the selection outside selection mode as well; its label then changes,
	// but the owner is not called.
	if (selectable && actionCallback.selectedAction)
	{
		actionCallback.selectedAction();
	}
}

void SaveButton::DoAction()
{
	// Calling an empty std::function throws, so each callback is tested first.
	if (actionCallback.action)
	{
		actionCallback.action();
	}
}

void SaveButton::DoAltAction()
{
	if (actionCallback.altAction)
	{
		actionCallback.altAction();
	}
}

void SaveButton::DoAltAltAction()
{
	if (actionCallback.altAltAction)
	{
		actionCallback.altAltAction();
	}
}
}

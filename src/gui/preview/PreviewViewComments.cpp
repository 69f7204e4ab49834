// The preview window's comments: the page's list in the comments panel, and the comment box with its hint,
// its growing height and its submission.
#include "gui/preview/PreviewView.h"

#include "client/Client.h"
#include "client/SaveInfo.h"
#include "common/GlobalRandom.h"
#include "graphics/Canvas.h"
#include "gui/preview/PreviewController.h"
#include "gui/preview/PreviewModel.h"
#include "gui/preview/SaveComment.h"
#include "gui/toolkit/AvatarButton.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/ScrollPanel.h"
#include "gui/toolkit/Textbox.h"

#include <algorithm>
#include <cctype>

namespace
{
// Keeps the comment list and the comment box in step with the model and with what the user types.
// The model's notifications rebuild the widgets from scratch: old ones leave their parent and are
// deleted before new ones are made. Typing runs the hint check and then the height calculation,
// which only records a target rectangle. MoveCommentBox closes the distance step by step and fits
// the comments panel above the box. The box and its hint label are created and deleted together,
// so a test for one covers both.
constexpr int W = 516;
constexpr int H = 342;

// Takes the component out of the window and deletes it, when there is one.
template<class Widget>
void DeleteComponent(ui::Window &window, Widget *&component)
{
	if (component)
	{
		window.RemoveComponent(component);
		delete component;
		// The pointer is taken by reference, so the window's own member becomes null and later
		// null tests in the other methods hold.
		component = nullptr;
	}
}

// Only A to Z change, as the C locale lower-cases.
String LowerAscii(String text)
{
	for (char32_t &character : text)
	{
		// std::tolower is only defined for values that fit an unsigned char (and EOF), so wider
		// characters must not reach it.
		if (character <= 127)
		{
			character = char32_t(std::tolower(int(character)));
		}
	}
	return text;
}

// Matches anywhere in the text, not whole words: "devoted" contains "vote".
bool Contains(const String &text, const String &part)
{
	return text.find(part) != String::npos;
}

// Rounds a step of the comment box's slide towards zero, but never below one pixel.
int SlideStep(int distance)
{
	int step = distance / 5;
	// A distance of 1 to 4 divides to 0, which would leave the box short of its target for good.
	// 40 gives 8, 3 gives 1 and -7 gives -1. A distance of 0 would give -1, so callers test for it
	// first.
	if (step == 0)
	{
		step = distance > 0 ? 1 : -1;
	}
	return step;
}
}

void PreviewView::ClearComments()
{
	for (ui::Component *component : commentComponents)
	{
		// The panel must let go of the child before it is deleted, or it would keep a dangling
		// pointer.
		commentsPanel->RemoveChild(component);
		delete component;
	}
	commentComponents.clear();
	// These labels are also in commentComponents and are already deleted by now. DispatchDraw
	// walks this list, so it must not keep them.
	commentTextComponents.clear();
	commentsPanel->innerSize = ui::Point(0, 0);
}

void PreviewView::NotifyCommentsChanged(PreviewModel *model)
{
	ClearComments();
	std::vector<SaveComment *> *comments = model->GetComments();
	if (!comments)
	{
		// With no list the panel stays empty and scrollToEnd stays set, so it still applies when
		// the page arrives.
		return;
	}
	int offset = 0;
	for (int index = 0; index < int(comments->size()); ++index)
	{
		AddComment(model, index, offset);
	}
	commentsPanel->innerSize = ui::Point(commentsPanel->size.X, offset + 4);
	if (scrollToEnd)
	{
		scrollToEnd = false;
		// Comes after innerSize is set, because the scroll position refers to the new content
		// height.
		commentsPanel->SetScrollPosition(offset);
	}
}

void PreviewView::AddComment(PreviewModel *model, int index, int &offset)
{
	const SaveComment &comment = *(*model->GetComments())[size_t(index)];
	// Both layouts end at the same right edge: 31 + 171 with avatars and 5 + 197 without are each
	// 202.
	int left = showAvatars ? 31 : 5;
	int width = showAvatars ? W - 345 : W - 319;
	if (showAvatars)
	{
		auto *avatar = new ui::AvatarButton(ui::Point(2, offset + 7), ui::Point(26, 26), comment.authorName);
		// The callback keeps its own copy of the name, so it does not depend on the model's
		// comment still existing when the avatar is clicked.
		ByteString authorName = comment.authorName;
		avatar->SetActionCallback([this, authorName] { OpenProfile(authorName); });
		commentComponents.push_back(avatar);
		commentsPanel->AddChild(avatar);
	}
	auto *nameLabel = new ui::Label(ui::Point(left, offset + 3), ui::Point(width, 16),
		comment.authorNameFormatted.DecodeUtf8(true));
	nameLabel->style.horizontalAlign = 0;
	nameLabel->style.verticalAlign = 2;
	User user = Client::Instance().GetSignedInUser();
	SaveInfo *save = model->GetSaveInfo();
	// The signed-in user's colour wins over the save author's when they are the same person. A
	// zero UserID never matches here.
	if (user.UserID && comment.authorName == user.Username)
	{
		nameLabel->textColour = ui::Colour(255, 255, 100);
	}
	else if (save && comment.authorName == save->GetUserName())
	{
		nameLabel->textColour = ui::Colour(255, 100, 100);
	}
	commentComponents.push_back(nameLabel);
	commentsPanel->AddChild(nameLabel);

	auto *textLabel = new ui::Label(ui::Point(left, offset + 21), ui::Point(width, -1), comment.comment);
	textLabel->SetMultiline(true);
	textLabel->style.horizontalAlign = 0;
	textLabel->style.verticalAlign = 0;
	textLabel->textColour = ui::Colour(180, 180, 180);
	commentComponents.push_back(textLabel);
	commentTextComponents.push_back(textLabel);
	commentsPanel->AddChild(textLabel);
	// The label was given a height of -1 to fit its text, so its real height is read only now. A
	// text 40 high moves the next comment down by 60.
	offset += textLabel->size.Y + 20;
}

void PreviewView::RemoveCommentBox()
{
	DeleteComponent(*this, addCommentBox);
	DeleteComponent(*this, commentHintLabel);
}

void PreviewView::NotifyCommentBoxEnabledChanged(PreviewModel *model)
{
	// Clearing both forms first lets this run repeatedly and switch either way between the login
	// button and the box.
	RemoveCommentBox();
	DeleteComponent(*this, submitCommentButton);
	if (!model->GetCommentBoxEnabled())
	{
		submitCommentButton = new ui::Button(ui::Point(306, H - 19), ui::Point(W - 306, 19), "Login to comment", String());
		submitCommentButton->SetActionCallback({ [this] { controller->ShowLogin(); }, {}, {} });
		AddComponent(submitCommentButton);
		return;
	}
	// The target equals the box's starting rectangle, otherwise the next MoveCommentBox would
	// slide it towards an older target.
	SetCommentBoxTarget(310, H - 19, W - 354, 17);
	addCommentBox = new ui::Textbox(ui::Point(310, H - 19), ui::Point(W - 354, 17), String(), "Add Comment");
	addCommentBox->style.horizontalAlign = 0;
	addCommentBox->SetMultiline(true);
	addCommentBox->SetActionCallback([this] {
		// The check must come first, as the height calculation reads hintShown.
		CheckComment();
		CommentBoxAutoHeight();
	});
	AddComponent(addCommentBox);

	submitCommentButton = new ui::Button(ui::Point(W - 40, H - 19), ui::Point(40, 19), "Submit", String());
	submitCommentButton->SetActionCallback({ [this] { SubmitComment(); }, {}, {} });
	AddComponent(submitCommentButton);

	commentHintLabel = new ui::Label(ui::Point(310, H - 19), ui::Point(W - 354, 16), "If you see this it is a bug");
	commentHintLabel->style.horizontalAlign = 0;
	commentHintLabel->textColour = ui::Colour(255, 0, 0);
	commentHintLabel->visible = false;
	AddComponent(commentHintLabel);
}

void PreviewView::SetCommentBoxTarget(float x, float y, float width, float height)
{
	commentBoxPositionX = x;
	commentBoxPositionY = y;
	commentBoxSizeX = width;
	commentBoxSizeY = height;
}

// Hints only: what the user typed is never changed or held back.
void PreviewView::CheckComment()
{
	if (!commentHintLabel)
	{
		return;
	}
	String text = LowerAscii(addCommentBox->GetText());
	if (!userIsAuthor && (Contains(text, "stolen") || Contains(text, "copied")))
	{
		// The wording is picked at random only when a hint first appears, so it does not change
		// with each further key. CommentBoxAutoHeight makes the label visible.
		if (!hintShown)
		{
			commentHintLabel->SetText(GlobalRandom.Next32() & 1 ? String("Stolen? Report the save instead")
																: String("Please report stolen saves"));
			hintShown = true;
		}
		return;
	}
	if (userIsAuthor && Contains(text, "vote"))
	{
		commentHintLabel->SetText("Do not ask for votes");
		hintShown = true;
		return;
	}
	bool listed = std::any_of(listedWords.begin(), listedWords.end(),
		[&text](const String &word) { return Contains(text, word); });
	if (!listed)
	{
		// Clearing the flag lets CommentBoxAutoHeight return a short text to the single row.
		hintShown = false;
		commentHintLabel->visible = false;
		return;
	}
	if (!hintShown)
	{
		commentHintLabel->SetText(GlobalRandom.Next32() & 1 ? String("Please do not swear")
															: String("Bad language may be deleted"));
		hintShown = true;
	}
}

void PreviewView::CommentBoxAutoHeight()
{
	if (!addCommentBox)
	{
		return;
	}
	int textWidth = Canvas::TextWidth(addCommentBox->GetText());
	// One row holds text up to 147 wide, since 147 + 14 is below 162. A hint forces the raised
	// layout even for short text, because the label needs the row the box leaves.
	if (!hintShown && textWidth + 14 < W - 354)
	{
		commentBoxHeight = 20;
		addCommentBox->style.verticalAlign = 1;
		SetCommentBoxTarget(310, H - 19, W - 354, 17);
		commentHintLabel->visible = false;
		return;
	}
	// The box grows by the tick's slide, so its height goes back to where the slide has got to.
	int current = addCommentBox->size.Y;
	addCommentBox->style.verticalAlign = 0;
	addCommentBox->AutoHeight();
	int wrapped = addCommentBox->size.Y;
	addCommentBox->size.Y = current;
	commentBoxHeight = wrapped + 24;
	// Raised, the box is 202 wide and would cover the submit button, so it ends above the button
	// row. With wrapped at 36 it runs from y 283 to 321, while the buttons start at 323.
	SetCommentBoxTarget(310, float(H - (wrapped + 23)), W - 314, float(wrapped + 2));
	// The hint shares the box's original row, so it waits until the box's bottom edge has risen
	// above 328.
	if (hintShown && !commentHintLabel->visible && addCommentBox->position.Y + current < H - 14)
	{
		commentHintLabel->visible = true;
	}
}

void PreviewView::SubmitComment()
{
	if (!addCommentBox)
	{
		return;
	}
	String comment = addCommentBox->GetText();
	submitCommentButton->enabled = false;
	addCommentBox->SetText(String());
	addCommentBox->SetPlaceholder("Submitting comment");
	SetFocusedComponent(nullptr);
	if (!controller->SubmitComment(comment))
	{
		// A failed submission gives the user the text back.
		addCommentBox->SetText(comment);
	}
	addCommentBox->SetPlaceholder("Add comment");
	submitCommentButton->enabled = true;
	CommentBoxAutoHeight();
}

// One step towards the target rectangle for each of x, y, width and height, in that order.
void PreviewView::MoveCommentBox()
{
	if (!addCommentBox)
	{
		return;
	}
	int distance = int(commentBoxPositionX) - addCommentBox->position.X;
	if (distance)
	{
		addCommentBox->position.X += SlideStep(distance);
	}
	distance = int(commentBoxPositionY) - addCommentBox->position.Y;
	if (distance)
	{
		addCommentBox->position.Y += SlideStep(distance);
	}
	distance = int(commentBoxSizeX) - addCommentBox->size.X;
	if (distance)
	{
		addCommentBox->size.X += SlideStep(distance);
		addCommentBox->ResetDrawn();
		// The wrapping depends on the width, so the target height is worked out again before the
		// height step below uses it.
		CommentBoxAutoHeight();
		addCommentBox->UpdateCursorPosition();
	}
	distance = int(commentBoxSizeY) - addCommentBox->size.Y;
	if (distance)
	{
		addCommentBox->size.Y += SlideStep(distance);
		addCommentBox->ResetDrawn();
	}
	// Follows the box on every call, so the comments give up room as it rises: a box at 323 leaves
	// the panel 322 high.
	commentsPanel->size.Y = addCommentBox->position.Y - 1;
}

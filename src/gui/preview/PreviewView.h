// PreviewView: the save preview's window: on the left the save's picture with its name, author, date, views,
// vote bars and description; on the right one page of comments in a scrolling panel; along the bottom the
// action buttons and the comment box. The model pushes every change into it; every action goes to the
// controller, except the profile windows and the report prompt, which it opens itself.
#pragma once

#include "common/String.h"
#include "gui/toolkit/Window.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class PixelBuffer;
class PreviewController;
class PreviewModel;

namespace ui
{
class AvatarButton;
class Button;
class Component;
class CopyTextButton;
class Label;
class ScrollPanel;
class Textbox;
}

class PreviewView : public ui::Window
{
public:
	PreviewView();
	~PreviewView() override;

	// Adds the save-ID line, which needs the controller's save id.
	void AttachController(PreviewController *newController);
	void NotifySaveChanged(PreviewModel *model);
	void NotifyCommentsChanged(PreviewModel *model);
	void NotifyCommentsPageChanged(PreviewModel *model);
	void NotifyCommentBoxEnabledChanged(PreviewModel *model);
	// Shown on the next tick, which then closes the preview.
	void SaveLoadingError(String message);

	void DispatchDraw() override;
	void OnTick(float timeStep) override;
	void OnDraw() override;
	void OnTryExit(int exitMethod) override;
	void OnMouseUp(int x, int y, int button) override;
	void OnMouseWheel(int x, int y, int delta) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

private:
	// Not owned.
	PreviewController *controller = nullptr;
	// Null until the save has been rendered.
	std::unique_ptr<PixelBuffer> savePreview;
	ui::Button *openButton = nullptr;
	ui::Button *browserOpenButton = nullptr;
	ui::Button *favButton = nullptr;
	ui::Button *reportButton = nullptr;
	// The comment box's "Submit", or "Login to comment", or null.
	ui::Button *submitCommentButton = nullptr;
	// Null while commenting is off.
	ui::Textbox *addCommentBox = nullptr;
	ui::Label *commentHintLabel = nullptr;
	ui::Label *saveNameLabel = nullptr;
	ui::Label *authorDateLabel = nullptr;
	// Only with avatars.
	ui::AvatarButton *avatarButton = nullptr;
	ui::Label *pageInfo = nullptr;
	ui::Label *saveDescriptionLabel = nullptr;
	ui::Label *viewsLabel = nullptr;
	ui::Label *saveIDLabel = nullptr;
	ui::Label *saveIDCaptionLabel = nullptr;
	ui::CopyTextButton *saveIDButton = nullptr;
	ui::ScrollPanel *commentsPanel = nullptr;
	// Children of the comments panel, deleted by the window whenever it rebuilds the comments.
	std::vector<ui::Component *> commentComponents;
	std::vector<ui::Label *> commentTextComponents;
	int32_t votesUp = 0;
	int32_t votesDown = 0;
	// The signed-in user wrote this save.
	bool userIsAuthor = false;
	bool loadError = false;
	String loadErrorText;
	bool showAvatars = true;
	// The next page is shown scrolled to its end.
	bool scrollToEnd = false;
	// The height of the strip the comment box takes.
	int32_t commentBoxHeight = 20;
	// Where the comment box is moving to, a little each tick.
	float commentBoxPositionX = 0;
	float commentBoxPositionY = 0;
	float commentBoxSizeX = 0;
	float commentBoxSizeY = 0;
	bool hintShown = false;
	// Lower case; walked in its order.
	std::set<String> listedWords;

	void ShowReportPrompt();
	void OpenProfile(const ByteString &userName);
	void RemoveCommentBox();
	void SetCommentBoxTarget(float x, float y, float width, float height);
	void CheckComment();
	void CommentBoxAutoHeight();
	void SubmitComment();
	void MoveCommentBox();
	void ClearComments();
	void AddComment(PreviewModel *model, int index, int &offset);
	void DrawVoteBars(int x, int y);
	// The page turns at the ends of the comments panel.
	void TurnPageForward();
	void TurnPageBack();

	friend class PreviewViewTestAccess;
};

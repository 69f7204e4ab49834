// ui::SaveButton, the tile that stands for one save in a grid of saves: its thumbnail (downloaded for an online
// save, rendered on a task thread for a local one), its name, for online saves the author and the vote bar with
// an optional score badge, and a selection mark when its screen is in selection mode.
#pragma once

#include "client/http/ImageRequest.h"
#include "client/http/RequestMonitor.h"
#include "gui/toolkit/Component.h"

#include <functional>
#include <memory>

class PixelBuffer;
class SaveFile;
class SaveInfo;
class ThumbnailRendererTask;

namespace ui
{
class SaveButton : public Component, public http::RequestMonitor<http::ThumbnailRequest>
{
public:
	// Each may be empty. What the two alternatives mean depends on the owner: for online saves the history and
	// more saves by the author, for local files rename and delete.
	struct ActionCallback
	{
		std::function<void()> action;
		std::function<void()> altAction;
		std::function<void()> altAltAction;
		std::function<void()> selectedAction;
	};

	// The tile owns the record and deletes it with itself.
	SaveButton(Point position, Point size, SaveInfo *save);
	SaveButton(Point position, Point size, SaveFile *file);
	// A rendering still running is abandoned and a pending download cancelled, so no late result arrives.
	~SaveButton() override;

	// Menu kinds: 0 for online saves, 1 for local files; any other kind makes no menu.
	void AddContextMenu(int menuKind);
	void OnContextMenuAction(int item) override;
	void Tick(float timeStep) override;
	void Draw(const Point &screenPosition) override;
	void OnMouseMovedInside(int x, int y, int dx, int dy) override;
	void OnMouseEnter(int x, int y) override;
	void OnMouseLeave(int x, int y) override;
	void OnMouseClick(int x, int y, int button) override;
	void OnMouseUnclick(int x, int y, int button) override;
	// A null image leaves the tile without a picture.
	void OnResponse(std::unique_ptr<PixelBuffer> image) override;

	void SetActionCallback(ActionCallback callback)
	{
		actionCallback = std::move(callback);
	}
	void SetSelectable(bool newSelectable)
	{
		selectable = newSelectable;
	}
	void SetShowVotes(bool newShowVotes)
	{
		showVotes = newShowVotes;
	}
	bool GetSelected() const
	{
		return selected;
	}
	// Runs no callback.
	void SetSelected(bool newSelected)
	{
		selected = newSelected;
	}

	// The local file's record, null for an online save; the tile keeps it.
	SaveFile *GetSaveFile() const
	{
		return file;
	}
	void DoAction();
	void DoAltAction();
	void DoAltAltAction();

private:
	SaveFile *file = nullptr;
	SaveInfo *save = nullptr;
	PixelBuffer *thumbnail = nullptr;
	// Recorded for local files only.
	Point thumbSize = Point(0, 0);
	String name;
	String votesText;
	String votesBackground;
	String votesFrame;
	int voteBarUp = 0;
	int voteBarDown = 0;
	bool thumbnailRequested = false;
	bool mouseOverUser = false;
	bool mouseOverHistory = false;
	bool showVotes = false;
	ThumbnailRendererTask *thumbnailRenderer = nullptr;
	ActionCallback actionCallback;
	bool pressed = false;
	bool mouseInside = false;
	bool selected = false;
	bool selectable = false;

	// The thumbnail box: the field's shape, as high as the tile less its two text lines.
	Point BoxSize() const;
	void StartThumbnail();
	void SetThumbnail(std::unique_ptr<PixelBuffer> image);
	void SetName(const String &fullName);
	void SetVotes(int votesUp, int votesDown);
	void SelectionChanged();
	void DrawOnline(int x, int y);
	void DrawLocal(int x, int y);
};
}

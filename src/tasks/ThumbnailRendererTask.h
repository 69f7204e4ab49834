// ThumbnailRendererTask renders a private copy of a save with the shared save renderer on a task thread and
// scales the picture to the size a screen asked for. Its owner takes the picture with Finish, or abandons it.
#pragma once

#include "tasks/AbandonableTask.h"

#include <memory>

class GameSave;
class PixelBuffer;

class ThumbnailRendererTask : public AbandonableTask
{
public:
	// Copies the save on the calling (GUI) thread, so that the caller may change or delete its own. A height of
	// −1 lets the width decide with the picture's ratio. With autoRescale the picture shrinks by a whole factor
	// to fit the box; otherwise it is resized to fit it.
	ThumbnailRendererTask(GameSave *save, int width, int height, bool autoRescale, bool decorations, bool fire);
	~ThumbnailRendererTask() override;

	// Waits for the end of the work, polls once, deletes the task and hands out the picture: null when the save
	// could not be rendered. The task must not be used afterwards.
	std::unique_ptr<PixelBuffer> Finish();

	// With autoRescale, the picture's size once the work is done; read after Poll has reported the end.
	int GetWidth() const
	{
		return width;
	}
	int GetHeight() const
	{
		return height;
	}

protected:
	bool DoWork() override;

private:
	std::unique_ptr<GameSave> save;
	int width;
	int height;
	bool decorations;
	bool fire;
	bool autoRescale;
	// Null before the work ends and when rendering failed.
	std::unique_ptr<PixelBuffer> thumbnail;

	void Rescale();
};

// The thumbnail task: one render through the save renderer's mutex, then the resize to the asked size.
#include "tasks/ThumbnailRendererTask.h"

#include "client/GameSave.h"
#include "common/Truncation.h"
#include "graphics/PixelBuffer.h"
#include "simulation/SaveRenderer.h"

#include <algorithm>
#include <cmath>

ThumbnailRendererTask::ThumbnailRendererTask(GameSave *save, int width, int height, bool autoRescale,
	bool decorations, bool fire)
	: save(std::make_unique<GameSave>(*save)), width(width), height(height), decorations(decorations), fire(fire),
	  autoRescale(autoRescale)
{
}

ThumbnailRendererTask::~ThumbnailRendererTask() = default;

std::unique_ptr<PixelBuffer> ThumbnailRendererTask::Finish()
{
	WaitForWork();
	Poll();
	std::unique_ptr<PixelBuffer> picture = std::move(thumbnail);
	delete this;
	return picture;
}

bool ThumbnailRendererTask::DoWork()
{
	thumbnail = SaveRenderer::Instance().RenderWithDefaultModes(save.get(), decorations, fire);
	if (!thumbnail)
	{
		return false;
	}
	if (autoRescale)
	{
		Rescale();
		return true;
	}
	// A box with a side of 0 or less has no room for a picture.
	if (width <= 0 || (height <= 0 && height != -1))
	{
		thumbnail.reset();
		return false;
	}
	thumbnail->Resize(width, height, true, true);
	return true;
}

// The factor is the larger of the two quotients, each rounded up in single precision.
void ThumbnailRendererTask::Rescale()
{
	if (width <= 0 || height <= 0)
	{
		thumbnail.reset();
		return;
	}
	int pictureWidth = thumbnail->Width();
	int pictureHeight = thumbnail->Height();
	float factorX = std::ceil(float(pictureWidth) / float(width));
	float factorY = std::ceil(float(pictureHeight) / float(height));
	int factor = std::max({ TruncateToInt(factorX), TruncateToInt(factorY), 1 });
	int newWidth = pictureWidth / factor;
	int newHeight = pictureHeight / factor;
	thumbnail->Resize(newWidth, newHeight, true, true);
	width = newWidth;
	height = newHeight;
}

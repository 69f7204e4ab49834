// The render options model: each change goes to the renderer, then every view is refreshed from it.
#include "gui/render/RenderModel.h"

#include "graphics/Renderer.h"
#include "gui/render/RenderView.h"

namespace
{
// Merges the modes into one set of bits: {1, 4} gives 5, a repeated mode changes nothing and an
// empty list gives 0.
uint32_t Combined(const std::vector<uint32_t> &modes)
{
	uint32_t flags = 0;
	for (uint32_t mode : modes)
	{
		flags |= mode;
	}
	return flags;
}
}

void RenderModel::AddObserver(RenderView *view)
{
	observers.push_back(view);
	// The new view is brought into step at once, so it need not wait for the first change.
	view->NotifyRendererChanged(this);
	view->NotifyRenderChanged(this);
	view->NotifyDisplayChanged(this);
	view->NotifyColourChanged(this);
}

// Views keep the raw pointer they read here, so a renderer must be replaced through this call
// before it is deleted. All views have the new pointer before any mode is announced.
void RenderModel::SetRenderer(Renderer *newRenderer)
{
	renderer = newRenderer;
	for (RenderView *view : observers)
	{
		view->NotifyRendererChanged(this);
	}
	NotifyRender();
	NotifyDisplay();
	NotifyColour();
}

void RenderModel::SetRenderMode(uint32_t mode)
{
	if (renderer)
	{
		renderer->AddRenderMode(mode);
	}
	// Sent even when there was no renderer to change: the click has already flipped the box, and
	// this refresh sets it back.
	NotifyRender();
}

void RenderModel::UnsetRenderMode(uint32_t mode)
{
	if (renderer)
	{
		renderer->RemoveRenderMode(mode);
	}
	NotifyRender();
}

void RenderModel::SetDisplayMode(uint32_t mode)
{
	if (renderer)
	{
		renderer->AddDisplayMode(mode);
	}
	NotifyDisplay();
}

void RenderModel::UnsetDisplayMode(uint32_t mode)
{
	if (renderer)
	{
		renderer->RemoveDisplayMode(mode);
	}
	NotifyDisplay();
}

void RenderModel::SetColourMode(uint32_t mode)
{
	if (renderer)
	{
		renderer->SetColourMode(mode);
	}
	NotifyColour();
}

uint32_t RenderModel::GetRenderMode() const
{
	return renderer ? Combined(renderer->GetRenderModes()) : 0;
}

uint32_t RenderModel::GetDisplayMode() const
{
	return renderer ? Combined(renderer->GetDisplayModes()) : 0;
}

uint32_t RenderModel::GetColourMode() const
{
	return renderer ? renderer->GetColourMode() : 0;
}

void RenderModel::LoadRenderPreset(int preset)
{
	// All three settings are replaced before any view is told, so no view is refreshed from a
	// half-loaded preset.
	DisplayPreset record = renderer->presets[size_t(preset)];
	renderer->SetRenderModes(record.renderModes);
	renderer->SetDisplayModes(record.displayModes);
	renderer->SetColourMode(record.colourMode);
	NotifyRender();
	NotifyDisplay();
	NotifyColour();
}

void RenderModel::NotifyRender()
{
	for (RenderView *view : observers)
	{
		view->NotifyRenderChanged(this);
	}
}

void RenderModel::NotifyDisplay()
{
	for (RenderView *view : observers)
	{
		view->NotifyDisplayChanged(this);
	}
}

void RenderModel::NotifyColour()
{
	for (RenderView *view : observers)
	{
		view->NotifyColourChanged(this);
	}
}

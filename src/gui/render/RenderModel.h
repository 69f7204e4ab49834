// RenderModel: applies the render options screen's changes to the renderer and tells its views.
#pragma once

#include <cstdint>
#include <vector>

class Renderer;
class RenderView;

class RenderModel
{
public:
	RenderModel() = default;
	virtual ~RenderModel() = default;

	// Tells the view the renderer and the three kinds of mode at once.
	void AddObserver(RenderView *view);
	void SetRenderer(Renderer *newRenderer);
	Renderer *GetRenderer() const
	{
		return renderer;
	}

	// Without a renderer only the views are told.
	void SetRenderMode(uint32_t mode);
	void UnsetRenderMode(uint32_t mode);
	void SetDisplayMode(uint32_t mode);
	void UnsetDisplayMode(uint32_t mode);
	void SetColourMode(uint32_t mode);
	// The combined flags; 0 without a renderer.
	uint32_t GetRenderMode() const;
	uint32_t GetDisplayMode() const;
	uint32_t GetColourMode() const;
	// One of the renderer's presets 0 to 10.
	void LoadRenderPreset(int preset);

private:
	std::vector<RenderView *> observers;
	// Not owned; null until SetRenderer.
	Renderer *renderer = nullptr;

	void NotifyRender();
	void NotifyDisplay();
	void NotifyColour();
};

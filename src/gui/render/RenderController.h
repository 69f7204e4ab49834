// RenderController: the render options screen's controller; it owns the model and the window and passes the
// window's changes on.
#pragma once

#include "gui/ChildScreen.h"

#include <cstdint>
#include <functional>

class Renderer;
class RenderModel;
class RenderView;

class RenderController : public ChildScreen
{
public:
	RenderController(Renderer *renderer, std::function<void()> onDone);
	// Closes the window if it is on top, then deletes the model and the window.
	~RenderController() override;
	RenderController(const RenderController &) = delete;
	RenderController &operator=(const RenderController &) = delete;

	ui::Window *GetView() const override;

	void SetRenderMode(uint32_t mode);
	void UnsetRenderMode(uint32_t mode);
	void SetDisplayMode(uint32_t mode);
	void UnsetDisplayMode(uint32_t mode);
	void SetColourMode(uint32_t mode);
	void LoadRenderPreset(int preset);
	// Closes the screen once: a press outside the strip reaches both the window's press and exit handlers.
	void Exit();

private:
	RenderView *view;
	RenderModel *model;
	std::function<void()> onDone;
};

// The render options controller: construction, forwarding and closing.
#include "gui/render/RenderController.h"

#include "gui/render/RenderModel.h"
#include "gui/render/RenderView.h"

// Joins the options view to the render model: changes made in the view pass through here to the
// model, which the view observes. The view is registered before the renderer is set, so it can
// hear whatever that announces.
RenderController::RenderController(Renderer *renderer, std::function<void()> onDone)
	: view(new RenderView()), model(new RenderModel()), onDone(std::move(onDone))
{
	view->AttachController(this);
	model->AddObserver(view);
	model->SetRenderer(renderer);
}

RenderController::~RenderController()
{
	view->CloseActiveWindow();
	delete model;
	delete view;
}

ui::Window *RenderController::GetView() const
{
	return view;
}

void RenderController::SetRenderMode(uint32_t mode)
{
	model->SetRenderMode(mode);
}

void RenderController::UnsetRenderMode(uint32_t mode)
{
	model->UnsetRenderMode(mode);
}

void RenderController::SetDisplayMode(uint32_t mode)
{
	model->SetDisplayMode(mode);
}

void RenderController::UnsetDisplayMode(uint32_t mode)
{
	model->UnsetDisplayMode(mode);
}

void RenderController::SetColourMode(uint32_t mode)
{
	model->SetColourMode(mode);
}

void RenderController::LoadRenderPreset(int preset)
{
	model->LoadRenderPreset(preset);
}

void RenderController::Exit()
{
	// After a completed exit further calls do nothing, so onDone is not repeated. The view and
	// model live on until the destructor.
	if (HasExited)
	{
		return;
	}
	view->CloseActiveWindow();
	// Calling an empty std::function would throw.
	if (onDone)
	{
		onDone();
	}
	HasExited = true;
}

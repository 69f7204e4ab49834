// The save thumbnail renderer: loads a save into its own field and draws one frame of it.
#include "simulation/SaveRenderer.h"

#include <algorithm>
#include <exception>

#include "client/GameSave.h"
#include "graphics/Canvas.h"
#include "graphics/PixelBuffer.h"
#include "graphics/Renderer.h"
#include "graphics/WindowSize.h"
#include "simulation/Simulation.h"

namespace
{
// Frames of particles and fire drawn before the shown one, so that flames and glows look as on a running field.
constexpr int FIRE_ROUNDS = 15;

constexpr int PLACEHOLDER_SIZE = 64;
constexpr int PLACEHOLDER_MARK_POSITION = 32;
constexpr uint32_t PLACEHOLDER_MARK = 'x';

std::unique_ptr<PixelBuffer> Placeholder()
{
	auto image = std::make_unique<PixelBuffer>(PLACEHOLDER_SIZE, PLACEHOLDER_SIZE);
	image->BlendCharacter(PLACEHOLDER_MARK_POSITION, PLACEHOLDER_MARK_POSITION, PLACEHOLDER_MARK, 255, 255, 255, 255);
	return image;
}
}

SaveRenderer::SaveRenderer() :
	canvas(std::make_unique<Canvas>()),
	sim(std::make_unique<Simulation>()),
	renderer(std::make_unique<Renderer>(canvas.get(), sim.get()))
{
	renderer->decorationsShown = 1;
	renderer->blackDecorationsOnly = true;
}

SaveRenderer::~SaveRenderer() = default;

SaveRenderer &SaveRenderer::Instance()
{
	static SaveRenderer *instance = new SaveRenderer;
	return *instance;
}

std::unique_ptr<PixelBuffer> SaveRenderer::Render(GameSave *save, bool decorations, bool fire)
{
	if (!save)
	{
		return nullptr;
	}
	std::lock_guard lock(mutex);
	return RenderLocked(*save, decorations, fire);
}

std::unique_ptr<PixelBuffer> SaveRenderer::RenderData(const char *data, int length, bool decorations, bool fire)
{
	std::lock_guard lock(mutex);
	std::unique_ptr<GameSave> save;
	try
	{
		save = std::make_unique<GameSave>(data, length);
	}
	catch (const std::exception &)
	{
		return Placeholder();
	}
	return RenderLocked(*save, decorations, fire);
}

// Modes change only between renders, so that a thumbnail on a task thread is drawn under one set of them.
void SaveRenderer::CopyModes(const Renderer &other)
{
	std::lock_guard lock(mutex);
	renderer->SetRenderModes(other.GetRenderModes());
	renderer->SetDisplayModes(other.GetDisplayModes());
	renderer->SetColourMode(other.GetColourMode());
}

void SaveRenderer::ResetModes()
{
	std::lock_guard lock(mutex);
	renderer->ResetModes();
}

std::unique_ptr<PixelBuffer> SaveRenderer::RenderWithDefaultModes(GameSave *save, bool decorations, bool fire)
{
	if (!save)
	{
		return nullptr;
	}
	std::lock_guard lock(mutex);
	renderer->ResetModes();
	return RenderLocked(*save, decorations, fire);
}

std::unique_ptr<PixelBuffer> SaveRenderer::RenderLocked(GameSave &save, bool decorations, bool fire)
{
	bool wasCollapsed = save.Collapsed();
	canvas->Clear();
	sim->ClearSim();
	std::unique_ptr<PixelBuffer> thumbnail;
	if (sim->Load(&save, true) == 0)
	{
		thumbnail = DrawLoadedField(save.blockWidth, save.blockHeight, decorations, fire);
	}
	if (wasCollapsed)
	{
		save.Collapse();
	}
	return thumbnail;
}

std::unique_ptr<PixelBuffer> SaveRenderer::DrawLoadedField(int blockWidth, int blockHeight, bool decorations,
	bool fire)
{
	renderer->decorationsShown = 1;
	renderer->blackDecorationsOnly = !decorations;
	renderer->ClearAccumulation();
	if (fire)
	{
		for (int round = 0; round < FIRE_ROUNDS; round++)
		{
			renderer->RenderParticles();
			renderer->RenderFire();
			renderer->ClearScreen();
		}
	}
	renderer->RenderSimulation();
	renderer->RenderZoom();

	// Nothing of a save is loaded beyond the field, and the canvas ends not far beyond it.
	int width = std::clamp(blockWidth, 0, XCELLS) * CELL;
	int height = std::clamp(blockHeight, 0, YCELLS) * CELL;
	auto thumbnail = std::make_unique<PixelBuffer>(width, height);
	const uint32_t *pixels = canvas->Pixels();
	for (int y = 0; y < height; y++)
	{
		std::copy_n(pixels + y * WINDOWW, width, thumbnail->Pixels() + y * width);
	}
	return thumbnail;
}
